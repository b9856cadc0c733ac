// Launch pads call in a transport at regular intervals while their team is
// short of pilots and owns a barracks. The transport is built high above the
// pad, comes down and lands (deploys) on it, delivers pilots and scrap once,
// waits, takes off again and is removed after as long a flight as it came in
// on. A pad for which no transport ODF exists sends nothing any more.
#include <algorithm>
#include <cstdio>

#include "FeatureLists.h"
#include "HostLink.h"
#include "NameRows.h"
#include "RulesEngine.h"

namespace {

using namespace layout;

constexpr float kArrivalHeight = 375.0f;  // above the floor at the landing point
constexpr const char* kRaceTransport = "%cvtrans_lnto";
constexpr const char* kDefaultTransport = "avtrans_lnto";

// The pad's own transport when that ODF exists, else its race's, else the
// default one; false when none of them exists.
bool ChooseTransportOdf(const char (&row)[kEngineNameSize], char race, char (&odf)[kNameSize]) {
  NameText own;
  ReadNameRow(row, own);
  if (own[0] && DoesODFExist(own)) {
    std::snprintf(odf, sizeof odf, "%s", own);
    return true;
  }
  if (race != '\0') {
    std::snprintf(odf, sizeof odf, kRaceTransport, race);
    if (DoesODFExist(odf)) return true;
  }
  std::snprintf(odf, sizeof odf, "%s", kDefaultTransport);
  return DoesODFExist(odf);
}

class LaunchPads {
 public:
  explicit LaunchPads(RulesEngine& e) : e_(e), pads_(LaunchPadList(e)) {}

  void Update() {
    pads_.Upkeep();
    if (pads_.Empty()) return;
    for (int t = 0; t < kEngineTeams; ++t) {
      for (int n = 0; n < pads_.Count(t); ++n) {
        if (IsAround(pads_.Entry(t, n)) && !e_.Bool(kLaunchPadDisabled, t, n)) Run(t, n);
      }
    }
  }

 private:
  float& Clock(int t, int n) { return e_.Float(kLaunchPadClock, t, n); }
  float& Flight(int t, int n) { return e_.Float(kLaunchPadFlight, t, n); }
  bool& Active(int t, int n) { return e_.Bool(kLaunchPadActive, t, n); }
  bool& Landed(int t, int n) { return e_.Bool(kLaunchPadLanded, t, n); }

  bool NeedsPilots(int t) { return e_.currentPilots(t) < e_.maxPilots(t) && e_.Bool(kHasBarracks, t); }

  void Run(int t, int n) {
    const char race = GetRace(pads_.Entry(t, n));
    if (NeedsPilots(t) || Active(t, n)) Clock(t, n) += 1.0f;
    if (Clock(t, n) == e_.Float(kLaunchPadInterval, t, n)) {
      // The last transport has not left yet: the pad waits a frame short of its call.
      if (IsAround(e_.Hnd(kLaunchPadTransport, t, n))) {
        Clock(t, n) -= 1.0f;
        return;
      }
      CallTransport(t, n, race);
    }
    Handle transport = e_.Hnd(kLaunchPadTransport, t, n);
    if (IsAlive(transport)) {
      Fly(t, n, transport);
    } else {
      Lost(t, n);
    }
  }

  void CallTransport(int t, int n, char race) {
    const Handle pad = pads_.Entry(t, n);
    const Handle tap0 = GetTap(pad, 0);
    Vector at;
    GetPosition(IsAround(tap0) ? tap0 : pad, at);
    char odf[kNameSize];
    if (!ChooseTransportOdf(e_.launchPadTransportName[t][n], race, odf)) {
      e_.Bool(kLaunchPadDisabled, t, n) = true;
      return;
    }
    at.y = TerrainFindFloor(at.x, at.z) + kArrivalHeight;
    e_.Hnd(kLaunchPadTransport, t, n) = BuildObject(odf, t, at);
    Active(t, n) = true;
    Flight(t, n) = 0.0f;
  }

  // With interval I, flight F and down time D the transport lands at clock
  // I + F, lifts off at I + F + D and is gone at I + 2F + D, when the clock
  // goes back to 2F + D: the next one is called I frames after this one.
  void Fly(int t, int n, Handle transport) {
    const float interval = e_.Float(kLaunchPadInterval, t, n);
    const float downTime = e_.Float(kLaunchPadDownTime, t, n);
    const bool deployed = IsDeployed(transport);
    if (!deployed && !Landed(t, n)) Flight(t, n) += 1.0f;
    if (deployed && !Landed(t, n)) {
      Landed(t, n) = true;
      Deliver(t, n);
    }
    const float flight = Flight(t, n);
    if (Landed(t, n) && downTime > 0.0f && Clock(t, n) == flight + downTime + interval) Deploy(transport);
    if (IsDeployed(transport)) return;
    if (downTime > 0.0f && Landed(t, n) && Clock(t, n) == 2.0f * flight + downTime + interval) {
      RemoveObject(transport);
      Clock(t, n) = 2.0f * flight + downTime;
      Active(t, n) = false;
      Landed(t, n) = false;
      Flight(t, n) = 0.0f;
    }
  }

  // Pilots up to the team's limit; scrap as it comes.
  void Deliver(int t, int n) {
    const long long pilots = static_cast<long long>(e_.currentPilots(t)) + e_.Int(kLaunchPadPilotAmount, t, n);
    e_.currentPilots(t) = static_cast<int>(std::min<long long>(pilots, e_.maxPilots(t)));
    const int scrap = e_.Int(kLaunchPadScrapAmount, t, n);
    if (scrap > 0) AddScrap(t, scrap);
  }

  // A transport lost on its way counts as a call spent: the pad starts its
  // interval again rather than keep a clock that has already passed it.
  void Lost(int t, int n) {
    if (Active(t, n)) Clock(t, n) = 0.0f;
    Active(t, n) = false;
    Landed(t, n) = false;
    Flight(t, n) = 0.0f;
  }

  RulesEngine& e_;
  TeamList pads_;
};

}  // namespace

void RulesEngine::UpdateLaunchPads() { LaunchPads(*this).Update(); }
