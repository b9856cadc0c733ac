// Command posts carry a motion sensor on their tap 1. While a post has power
// the sensor is a working "QXRcommandtap" that counts the enemy units in its
// scan range and warns the post's side when more arrive, at most once every
// ten seconds; without power it is swapped for an inert "QXRdummytap". A gone
// post's sensor and tap 0 go with it.
#include "FeatureLists.h"
#include "NameRows.h"
#include "OdfLookup.h"
#include "PowerAnimation.h"
#include "PowerRule.h"
#include "RulesEngine.h"
#include "TimeBase.h"

namespace {

using namespace layout;

constexpr const char* kWorkingSensor = "QXRcommandtap";
constexpr const char* kDummySensor = "QXRdummytap";
constexpr const char* kSensorClass = "CLASS_MOTIONSENSOR";
constexpr int kSensorTap = 1;
constexpr float kDestroyingDamage = 1e20f;
constexpr int kWarningPauseSeconds = 10;

// What the post's tap 1 is now. A post without a tap 1 has its new sensor
// built at the post itself.
struct Sensor {
  Handle handle = 0;
  Vector where;
  char classText[kInfoTextSize] = {};
  float range = 0.0f;
};

// The scan range comes from the ODF of the tap's own name as the host reports
// it (a ":n" suffix is not cut), or from that ODF's class-label ODF.
float ScanRangeOf(Handle sensor) {
  char rawName[kInfoTextSize] = {};
  GetObjInfo(sensor, InfoOdfName, rawName);
  float range = 0.0f;
  if (!rawName[0]) return range;
  OdfFileName file;
  MakeOdfFileName(rawName, file);
  LookupFloat(file, "MotionSensorClass", "rangeScan", range, 0.0f);
  return range;
}

// The range is read every frame from the sensor the frame begins with, so
// that the saved range is always that sensor's, even one a saved game holds
// wrong.
Sensor ReadSensor(Handle post, Handle tap) {
  Sensor s;
  s.handle = tap;
  GetPosition(IsAround(tap) ? tap : post, s.where);
  GetObjInfo(tap, InfoClass, s.classText);
  s.range = ScanRangeOf(tap);
  return s;
}

bool IsWorkingSensor(const Sensor& s) { return ClassIs(s.classText, kSensorClass); }

int EnemiesInRange(Handle post, int t, float range) {
  int count = 0;
  for (int k = 0; k < kEngineTeams; ++k) {
    if (!IsTeamAllied(t, k)) count += CountUnitsNearObject(post, range, k, nullptr);
  }
  return count;
}

class CommandPosts {
 public:
  explicit CommandPosts(RulesEngine& e) : e_(e), posts_(CommandPostList(e)) {}

  void Update() {
    if (posts_.Empty()) return;
    ClearAwayAfterGonePosts();
    posts_.Upkeep();
    for (int t = 0; t < kEngineTeams; ++t) {
      for (int n = 0; n < posts_.Count(t); ++n) {
        if (IsAround(posts_.Entry(t, n))) Run(t, n);
      }
    }
  }

 private:
  // The post itself is gone; its taps are not, so the ones it last had are
  // taken down before its entry is dropped.
  void ClearAwayAfterGonePosts() {
    for (int t = 0; t < kEngineTeams; ++t) {
      for (int n = 0; n < posts_.Count(t); ++n) {
        if (IsAround(posts_.Entry(t, n))) continue;
        const Handle tap0 = e_.Hnd(kCommandPostTap0, t, n);
        if (IsAround(tap0)) RemoveObject(tap0);
        const Handle sensor = e_.Hnd(kCommandPostSensorTap, t, n);
        if (IsAround(sensor)) SelfDamage(sensor, kDestroyingDamage);
      }
    }
  }

  void Run(int t, int n) {
    const Handle post = posts_.Entry(t, n);
    const PowerNeeds needs{e_.Bool(kCommandPostRequiresQX1Power, t, n), e_.Bool(kCommandPostRequiresQX2Power, t, n),
                           e_.Bool(kCommandPostRequiresLungPower, t, n)};
    TakeLungReferenceOnce(post, needs, e_.Int(kCommandPostTapCount, t, n));
    e_.Hnd(kCommandPostTap0, t, n) = GetTap(post, 0);
    e_.Hnd(kCommandPostSensorTap, t, n) = GetTap(post, kSensorTap);
    const bool powered = HasPower(post, t, needs, e_.Int(kCommandPostTapCount, t, n));
    const Sensor sensor = ReadSensor(post, e_.Hnd(kCommandPostSensorTap, t, n));
    e_.Float(kCommandPostRange, t, n) = sensor.range;
    if (powered) {
      if (!IsWorkingSensor(sensor)) {
        if (IsAround(sensor.handle)) RemoveObject(sensor.handle);
        FitSensor(t, n, kWorkingSensor, sensor.where);
      }
    } else if (IsWorkingSensor(sensor)) {
      SelfDamage(sensor.handle, kDestroyingDamage);
      FitSensor(t, n, kDummySensor, sensor.where);
    }
    if (e_.Bool(kCommandPostAnimated, t, n))
      ShowPowerByAnimation(post, powered, e_.Bool(kCommandPostLoopPlaying, t, n));
    if (powered) Watch(t, n, sensor.range);
  }

  // This frame still watches with the range of the sensor the post had; the
  // new sensor's is read in the next frame.
  void FitSensor(int t, int n, const char* odf, const Vector& where) {
    const Handle fresh = BuildObject(odf, t, where);
    e_.Hnd(kCommandPostSensorTap, t, n) = fresh;
    SetTap(posts_.Entry(t, n), kSensorTap, fresh);
  }

  // Only a rise in the count warns, and only once the last warning's pause
  // has run out; the count is kept either way.
  void Watch(int t, int n, float range) {
    const int count = EnemiesInRange(posts_.Entry(t, n), t, range);
    float& cooldown = e_.Float(kCommandPostCooldown, t, n);
    if (cooldown > 0.0f) cooldown -= 1.0f;
    int& lastCount = e_.Int(kCommandPostLastCount, t, n);
    if (count > lastCount && cooldown <= 0.0f) Warn(t, n);
    lastCount = count;
  }

  // A missing sound file still starts the pause.
  void Warn(int t, int n) {
    const int local = GetLocalPlayerTeamNumber();
    NameText sound;
    ReadNameRow(e_.commandPostWarningSound[t][n], sound);
    if (IsEngineTeam(local) && IsTeamAllied(t, local) && DoesFileExist(sound)) AudioMessage(sound, false);
    e_.Float(kCommandPostCooldown, t, n) = static_cast<float>(PeriodFrames(kWarningPauseSeconds, e_.tickRate));
  }

  RulesEngine& e_;
  TeamList posts_;
};

}  // namespace

void RulesEngine::UpdateCommandPosts() { CommandPosts(*this).Update(); }
