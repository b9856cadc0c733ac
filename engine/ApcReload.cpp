// APCs carry their soldiers as the local ammunition of slot 0. An APC that has
// dropped them all is sent to the nearest barracks or recycler of its own or
// an allied team, held there for its reload time and then filled up again.
// One whose team has no barracks waits until one stands; one whose pilot has
// left is set aside until a pilot is back; one that carries no soldiers at
// all is never touched.
#include <limits>

#include "FeatureLists.h"
#include "HostLink.h"
#include "OdfLookup.h"
#include "RulesEngine.h"
#include "TimeBase.h"

namespace {

using namespace layout;

constexpr int kSoldierSlot = 0;
constexpr float kReloadReach = 50.0f;  // an APC this close to its barracks reloads
constexpr float kNoCandidate = std::numeric_limits<float>::infinity();

// Stop priorities: 0 lets the unit go again, 1 holds it while it reloads,
// 2 stops it where it is.
enum StopHow : int { kRelease = 0, kHold = 1, kHalt = 2 };

class ApcReload {
 public:
  explicit ApcReload(RulesEngine& e) : e_(e), apcs_(ApcList(e)), barracks_(BarracksList(e)) {}

  void Update() {
    barracks_.Upkeep();
    apcs_.Upkeep();
    if (apcs_.Empty()) return;
    for (int t = 0; t < kEngineTeams; ++t) {
      for (int n = 0; n < apcs_.Count(t); ++n) {
        if (IsAround(apcs_.Entry(t, n))) Run(t, n);
      }
    }
  }

 private:
  bool& Flag(ListRows rows, int t, int n) { return e_.Bool(rows, t, n); }
  bool SharesBarracks(int t, int k) { return k == t || IsTeamAllied(k, t); }

  void Run(int t, int n) {
    if (!Flag(kApcSkip, t, n) && !Flag(kApcNoBarracks, t, n)) TestEmpty(t, n);
    if (Flag(kApcNoBarracks, t, n) && !Flag(kApcReturning, t, n) && BarracksStandFor(t)) {
      Flag(kApcNoBarracks, t, n) = false;
    }
    if (Flag(kApcReturning, t, n)) Return(t, n);
  }

  void TestEmpty(int t, int n) {
    const Handle apc = apcs_.Entry(t, n);
    if (GetMaxLocalAmmo(apc, kSoldierSlot) == 0.0f) {
      Flag(kApcSkip, t, n) = true;
      return;
    }
    if (GetCurLocalAmmo(apc, kSoldierSlot) != 0.0f || Flag(kApcReturning, t, n)) return;
    if (!Flag(kApcEmptyAnnounced, t, n)) Announce(t, n);
    const Handle target = NearestBarracks(t, apc);
    e_.Hnd(kApcTarget, t, n) = target;
    if (IsAround(target)) {
      if (!IsPlayer(apc)) Goto(apc, target, 1);
      SetIndependence(apc, 0);
      Flag(kApcReturning, t, n) = true;
    } else {
      Flag(kApcNoBarracks, t, n) = true;
      Stop(apc, kHalt);
      SetIndependence(apc, 0);
    }
  }

  // The message is played even when the APC's ODF names none.
  void Announce(int t, int n) {
    Flag(kApcEmptyAnnounced, t, n) = true;
    OdfFileName file;
    OdfFileOf(apcs_.Entry(t, n), file);
    char message[kNameSize] = {};
    LookupString(file, "CraftClass", "deployedMsg", message, sizeof message, "");
    if (GetLocalPlayerTeamNumber() == t) AudioMessage(message, false);
  }

  // The first barracks of the APC's own team, unless one of that team or an
  // allied team stands nearer.
  Handle NearestBarracks(int t, Handle apc) {
    Handle nearest = 0;
    float best = kNoCandidate;
    if (barracks_.Count(t) > 0) {
      nearest = barracks_.Entry(t, 0);
      best = DistanceBetween(apc, nearest);
    }
    for (int k = 1; k < kEngineTeams; ++k) {
      if (!SharesBarracks(t, k)) continue;
      for (int m = 0; m < barracks_.Count(k); ++m) {
        const float d = DistanceBetween(apc, barracks_.Entry(k, m));
        if (d < best) {
          best = d;
          nearest = barracks_.Entry(k, m);
        }
      }
    }
    return nearest;
  }

  // Some barracks of the APC's own team, or of a team allied with it, stands
  // first in its list. Team 0 is left out, as the search leaves it out.
  bool BarracksStandFor(int t) {
    if (barracks_.Count(t) > 0 && IsAround(barracks_.Entry(t, 0))) return true;
    for (int k = 1; k < kEngineTeams; ++k) {
      if (k != t && IsTeamAllied(t, k) && barracks_.Count(k) > 0 && IsAround(barracks_.Entry(k, 0))) return true;
    }
    return false;
  }

  void Return(int t, int n) {
    const Handle apc = apcs_.Entry(t, n);
    if (!IsAround(e_.Hnd(kApcTarget, t, n))) {
      Flag(kApcReturning, t, n) = false;
      Stop(apc, kHalt);
    }
    FollowPilot(t, n);
    float distance = DistanceBetween(apc, e_.Hnd(kApcTarget, t, n));
    if (IsPlayer(apc)) distance = ChooseNearerBarracks(t, n, distance);
    Reload(t, n, distance);
  }

  void FollowPilot(int t, int n) {
    const Handle apc = apcs_.Entry(t, n);
    const bool manned = IsNotDeadAndPilot2(apc) || IsPlayer(apc);
    if (!manned && !Flag(kApcPilotLost, t, n)) {
      Flag(kApcSkip, t, n) = true;
      Flag(kApcPilotLost, t, n) = true;
    } else if (manned && Flag(kApcSkip, t, n) && Flag(kApcPilotLost, t, n)) {
      Flag(kApcPilotLost, t, n) = false;
      Stop(apc, kHalt);
      SetIndependence(apc, 0);
      Flag(kApcReturning, t, n) = false;
      if (BarracksStandFor(t)) Flag(kApcSkip, t, n) = false;
    }
  }

  // A player drives where he likes, so his APC takes whichever barracks he
  // comes nearest to.
  float ChooseNearerBarracks(int t, int n, float distance) {
    const Handle apc = apcs_.Entry(t, n);
    Handle& target = e_.Hnd(kApcTarget, t, n);
    for (int k = 1; k < kEngineTeams; ++k) {
      if (!SharesBarracks(t, k)) continue;
      for (int m = 0; m < barracks_.Count(k); ++m) {
        const Handle candidate = barracks_.Entry(k, m);
        const float d = DistanceBetween(apc, candidate);
        if (d >= distance) continue;
        if (candidate != target) SetIndependence(apc, 0);
        target = candidate;
        if (IsAround(candidate)) distance = d;
      }
    }
    return distance;
  }

  // A computer APC counts its reload wherever it is held; a player's counts
  // only while he stays at the barracks.
  void Reload(int t, int n, float distance) {
    const Handle apc = apcs_.Entry(t, n);
    float& counter = e_.Float(kApcReloadCounter, t, n);
    const bool atBarracks = distance < kReloadReach;
    if (counter > 0.0f) {
      Stop(apc, kHold);
      if (!IsPlayer(apc) || atBarracks) counter += 1.0f;
      if (counter > FrameSpan(e_.Float(kApcReloadTime, t, n), e_.tickRate)) {
        AddLocalAmmo(apc, GetMaxLocalAmmo(apc, kSoldierSlot), kSoldierSlot);
        Stop(apc, kRelease);
        Flag(kApcReturning, t, n) = false;
        Flag(kApcEmptyAnnounced, t, n) = false;
        counter = 0.0f;
      }
    }
    if (atBarracks && counter == 0.0f && Flag(kApcReturning, t, n)) counter = 1.0f;
  }

  RulesEngine& e_;
  TeamList apcs_;
  TeamList barracks_;
};

}  // namespace

void RulesEngine::UpdateApcReload() { ApcReload(*this).Update(); }
