// Armory launches: a powerup next to a team's armory that starts moving away
// from it has just been launched. The owning team hears the armory's launch
// sounds, and an armory with a "build" animation plays it once.
#include "AnimationNames.h"
#include "HostLink.h"
#include "OdfLookup.h"
#include "RulesEngine.h"

namespace {

using namespace layout;

enum ArmoryState : int { kIdle = 0, kAnnounced = 1, kBuilding = 2 };

constexpr float kPowerupSearchRadius = 10.0f;
constexpr float kUnmeasured = 100000.0f;
// A powerup must move this far from where it was first measured to count as
// launched, and must still be this close (both distances added) to the armory.
constexpr float kLaunchMovement = 0.6f;
constexpr float kLaunchReach = 40.0f;
// The announced powerup stays announced until it is this far from the armory.
constexpr float kLaunchedRange = 10.0f;
constexpr float kBuildEndFrame = 10.0f;

// The sound key of the armory's ODF that goes with the powerup's class.
const char* SoundKeyForPowerup(Handle powerup) {
  char powerupClass[kInfoTextSize] = {};
  GetObjInfo(powerup, InfoClass, powerupClass);
  if (ClassIs(powerupClass, "CLASS_POWERUP_RELOAD")) return "ammoSound";
  if (ClassIs(powerupClass, "CLASS_POWERUP_REPAIR")) return "repaSound";
  if (ClassIs(powerupClass, "CLASS_POWERUP_CAMERA") || ClassIs(powerupClass, "CLASS_NAVBEACON")) return "navSound";
  if (ClassIs(powerupClass, "CLASS_WEAPON")) return "weaponSound";
  if (ClassIs(powerupClass, "CLASS_DAYWRECKER")) return "bombSound";
  return "otherSound";
}

void PlayArmorySound(const char* armoryFile, const char* key) {
  char sound[kNameSize] = {};
  if (LookupString(armoryFile, "ArmoryClass", key, sound, sizeof sound) && sound[0] && DoesFileExist(sound)) {
    AudioMessage(sound, false);
  }
}

class Armory {
 public:
  Armory(RulesEngine& e, int t) : e_(e), t_(t), armory_(e.armory(t)) {}

  void Update() {
    const Handle powerup = GetNearestPowerup(armory_, true, kPowerupSearchRadius);
    MeasurePowerup(powerup);
    ForgetLaunchedWhenFar();
    if (IsLaunch(powerup)) Announce(powerup);
    if (state() == kBuilding && GetAnimationFrame(armory_, "build") >= kBuildEndFrame) StopBuildAnimation();
  }

 private:
  int& state() { return e_.Int(kArmoryState, t_); }
  bool& distanceTaken() { return e_.Bool(kArmoryDistanceTaken, t_); }
  float& firstDistance() { return e_.Float(kArmoryFirstDistance, t_); }
  float& currentDistance() { return e_.Float(kArmoryCurrentDistance, t_); }
  Handle& launched() { return e_.Hnd(kArmoryLaunched, t_); }

  // The first distance is taken afresh once the powerup has moved, so only a
  // powerup moving away between two frames looks like a launch.
  void MeasurePowerup(Handle powerup) {
    if (!distanceTaken()) {
      firstDistance() = kUnmeasured;
      currentDistance() = kUnmeasured;
    }
    if (!powerup) {
      distanceTaken() = false;
      return;
    }
    if (!distanceTaken()) {
      firstDistance() = DistanceBetween(armory_, powerup);
      distanceTaken() = true;
    }
    currentDistance() = DistanceBetween(armory_, powerup);
    if (currentDistance() != firstDistance()) distanceTaken() = false;
  }

  void ForgetLaunchedWhenFar() {
    if (IsAround(launched()) && DistanceBetween(armory_, launched()) > kLaunchedRange) launched() = 0;
  }

  bool IsLaunch(Handle powerup) {
    return powerup != 0 && state() == kIdle && powerup != launched() &&
           currentDistance() > firstDistance() + kLaunchMovement && currentDistance() + firstDistance() < kLaunchReach;
  }

  void Announce(Handle powerup) {
    state() = kAnnounced;
    launched() = powerup;
    OdfFileName file;
    OdfFileOf(armory_, file);
    if (GetLocalPlayerTeamNumber() == t_) {
      PlayArmorySound(file, "buildingSound");
      PlayArmorySound(file, SoundKeyForPowerup(powerup));
    }
    if (NamesBuildAnimation(file)) {
      SetAnimation(armory_, "build", 1);
      StartAnimation(armory_);
      state() = kBuilding;
    } else {
      // Without an animation to wait for, the armory is ready for the next
      // launch at once; the same powerup is still not announced twice.
      state() = kIdle;
    }
  }

  void StopBuildAnimation() {
    SetAnimation(armory_, nullptr, 1);
    StartAnimation(armory_);
    state() = kIdle;
  }

  RulesEngine& e_;
  const int t_;
  const Handle armory_;
};

}  // namespace

void RulesEngine::UpdateArmories() {
  for (int t = 0; t < kEngineTeams; ++t) {
    if (IsAround(armory(t))) Armory(*this, t).Update();
  }
}
