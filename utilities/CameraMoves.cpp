#include "CameraMoves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "HostLink.h"
#include "MissionKit.h"

namespace {

constexpr int kNoEndTime = 999999999;
constexpr float kRadiansPerDegree = 0.017453292f;
// An orbit angle past this is taken back by this much before it advances.
constexpr float kAngleWrap = 359.0f;

CameraStepState gCamera;

float Length(const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Without a tick rate (a host that reports 0 or below) there are no steps a
// second to share a move among: the camera holds where it is.
bool HasStepRate() { return gCamera.rate > 0; }
float StepsPerSecond() { return static_cast<float>(gCamera.rate); }
// A step's share of an amount per second.
float PerStep(float perSecond) { return HasStepRate() ? perSecond / StepsPerSecond() : 0.0f; }

void EndMove() {
  gCamera.done = true;
  gCamera.active = false;
  gCamera.timed = false;
  CameraFinish();
}

// Shows the camera at the current offset; ends the move when the camera
// sequence ends, the player cancels, or the target is gone.
bool ShowStep(Handle object, Handle target) {
  bool over = CameraObject(object, gCamera.offset.x, gCamera.offset.y, gCamera.offset.z, target);
  return over || CameraCancelled() || !IsAround(target);
}

// Whole seconds, kept within the "no end" time.
int WholeSeconds(float seconds) {
  if (!(seconds < static_cast<float>(kNoEndTime))) return kNoEndTime;
  return static_cast<int>(seconds);
}

float Wrapped(float degrees) { return degrees > kAngleWrap ? degrees - kAngleWrap : degrees; }

}  // namespace

CameraStepState& CameraMoves() { return gCamera; }

void SetSky(std::span<const char* const> settings) {
  for (const char* setting : settings) IFace_ConsoleCmd(setting, true);
}

Handle BuildIntroMarker(const GlideIntro& intro) { return BuildObject(intro.markerOdf, kNeutralTeam, intro.markerAt); }

// The glide takes its step first, whatever else ends the intro.
bool GlideIntroStep(const Vector& start, Handle marker, const Vector& end, float speed, int message) {
  const bool glided = GlideCameraStep(start, marker, marker, end, speed);
  return glided || IsAudioMessageDone(message) || CameraCancelled() || !IsAround(marker);
}

bool GlideCameraStep(const Vector& start, Handle object, Handle target, const Vector& end, float speed) {
  EnableHighTPS(gCamera.rate);
  if (!gCamera.active) {
    gCamera.offset = start;
    gCamera.step = Vector{};
    gCamera.endTime = kNoEndTime;
    gCamera.done = false;
    gCamera.active = true;
    gCamera.timed = false;
  }
  gCamera.offset.x += gCamera.step.x;
  gCamera.offset.y += gCamera.step.y;
  gCamera.offset.z += gCamera.step.z;
  bool over = ShowStep(object, target) || GameTime() > static_cast<float>(gCamera.endTime);
  if (over) EndMove();

  Vector d{end.x - start.x, end.y - start.y, end.z - start.z};
  float duration = Length(d) / (speed * 0.01f);
  // A glide of no length (or no speed) has nowhere to go: it ends at once.
  if (!(duration > 0.0f) || !std::isfinite(duration)) {
    gCamera.step = Vector{};
    if (!over) EndMove();
    return gCamera.done;
  }
  // Each step covers half of its share of the way, so the offset moves at
  // half the given speed; the end time still follows the full speed.
  const float perStep = HasStepRate() ? 0.5f / (duration * StepsPerSecond()) : 0.0f;
  gCamera.step = Vector{d.x * perStep, d.y * perStep, d.z * perStep};
  if (!gCamera.timed) {
    gCamera.endTime = WholeSeconds(GameTime() + duration);
    gCamera.timed = true;
  }
  return gCamera.done;
}

bool OrbitCameraStep(Handle object, float x0, float y0, float z0, Handle target, float a, float b, float c) {
  float r = Length(Vector{x0, y0, z0});
  if (!gCamera.active) {
    gCamera.offset = Vector{x0, y0, z0};
    gCamera.done = false;
    gCamera.active = true;
  }
  if (ShowStep(object, target)) EndMove();
  gCamera.angle1 = Wrapped(gCamera.angle1) + PerStep(a + b);
  gCamera.angle2 = Wrapped(gCamera.angle2) + PerStep(a + c);
  gCamera.angle3 = Wrapped(gCamera.angle3) + PerStep(b + c);
  gCamera.offset =
      Vector{r * portable_sin(gCamera.angle1 * kRadiansPerDegree), r * portable_cos(gCamera.angle2 * kRadiansPerDegree),
             r * portable_cos(gCamera.angle3 * kRadiansPerDegree)};
  return gCamera.done;
}

void RampPerSecond(int& value, int perSecond, int tickRate) {
  if (tickRate <= 0) return;
  const long long next = static_cast<long long>(value) + perSecond / tickRate;
  value =
      static_cast<int>(std::clamp<long long>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
