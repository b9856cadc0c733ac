// Cut-scene camera moves relative to an object, one step per frame: a glide
// from one offset to another, and an orbit on three turning angles. Each step
// reports when the move is over (it ran out, the player cancelled, or the
// target is gone); the next call after that starts a new move. The caller
// starts the sequence with CameraReady before the first step.
#pragma once

#include <span>

#include "HostFunctions.h"

// The moves' state: one per plug-in, never saved, shared by both moves (a
// mission that uses both shares rate, active, done and offset).
struct CameraStepState {
  int rate = 10;            // steps per second; the glide has the host write it
  bool active = false;      // a move is under way
  bool done = false;        // the move ended in the last step
  Vector offset;            // the camera offset of the next step
  Vector step;              // glide: change of the offset per step
  int endTime = 999999999;  // glide: game time (whole seconds) after which it ends
  bool timed = false;       // glide: endTime is set for this glide
  float angle1 = 0.0f;      // orbit angles in degrees; they carry over to the next orbit
  float angle2 = 0.0f;
  float angle3 = 0.0f;
};

CameraStepState& CameraMoves();

// One step of a glide from `start` to `end` (offsets from `object`) at `speed`
// hundredths of a distance unit per second. True when the glide is over. A
// tick rate of 0 or below moves the camera nothing a step; the glide still
// ends at its time.
bool GlideCameraStep(const Vector& start, Handle object, Handle target, const Vector& end, float speed);

// One frame of an intro that glides the camera over a marker, from `start` to
// `end` (offsets from the marker): true once the glide is over, the intro's
// message `message` is done, the player cancels, or the marker is gone.
bool GlideIntroStep(const Vector& start, Handle marker, const Vector& end, float speed, int message);

// A mission's night-glide intro: a marker (no one's) built over the map and
// the camera gliding past it while the intro's voice plays, under the sky the
// intro sets; the mission's sky is set again when it ends. A Mission runs it
// with RunGlideIntro, one frame at a time.
struct GlideIntro {
  const char* markerOdf;
  Vector markerAt;
  const char* voice;
  Vector start;  // the glide's first and last offsets from the marker
  Vector end;
  float speed;
  std::span<const char* const> nightSky = {};  // console settings, in order, as it starts
  std::span<const char* const> daySky = {};    // and as it ends
  bool voicePlaysOn = false;                   // the voice is not cut short when the glide ends
};

// The moments at which a mission's own intro step runs.
enum class IntroMoment {
  kBeforeNight,  // first of all, before the night sky
  kMarkerBuilt,  // right after the marker is built
  kDayBack,      // after the day sky, before the marker is removed
  kMarkerGone,   // last of all
};
struct NoIntroStep {
  void operator()(IntroMoment /*moment*/) const {}
};

// Hands each console setting to the host, in order.
void SetSky(std::span<const char* const> settings);
// The intro's marker, no one's, where the intro puts it.
Handle BuildIntroMarker(const GlideIntro& intro);

// One step of an orbit at the distance of (x0, y0, z0) from `object`; a, b and
// c are turning rates in degrees per second, combined in pairs, shared among
// the steps a second of the rate the last glide received (10 until a glide
// has run; a rate of 0 or below turns nothing). True when the orbit is over.
bool OrbitCameraStep(Handle object, float x0, float y0, float z0, Handle target, float a, float b, float c);

// A camera height or distance that moves `perSecond` units each second, one
// step a frame: value += perSecond / tickRate, the division truncated toward
// zero (-150 at 10 frames a second sinks 15 a frame). A tick rate of 0 or
// below (a faulty host, a damaged saved game) leaves the value where it is;
// the value stops at the ends of the int range.
void RampPerSecond(int& value, int perSecond, int tickRate);
