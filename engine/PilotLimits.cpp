// First-edition pilot rules: a team builds piloted units only while it has
// pilots. The hidden "QXRlimitpilots" marker is what lets the host build, so
// it stands while the team has pilots (and always for teams on the host's own
// rules); when the pilots run out it goes, the team hears so and its
// production stops. Pilots on foot and units that cost pilots are measured
// against the team's recycler every frame, because once they leave the world
// their removal can only go by what was last seen of them.
#include <algorithm>

#include "FeatureLists.h"
#include "HostLink.h"
#include "OdfLookup.h"
#include "RulesEngine.h"
#include "VoiceEvents.h"

namespace {

using namespace layout;

constexpr const char* kPilotLimitOdf = "QXRlimitpilots";
constexpr const char* kPilotsGoneEvent = "EVENT_SOUND_11";
// The team slots in which a team's production buildings stand.
constexpr int kFirstBuildingSlot = 1;
constexpr int kLastBuildingSlot = 13;

void MeasurePilotUnits(RulesEngine& e, TeamList& pilots, int t) {
  const Handle tap = e.Hnd(kRecyclerTap, t);
  for (int n = 0; n < pilots.Count(t); ++n) {
    e.Float(kPilotUnitDistance, t, n) = ObjectDistance(pilots.Entry(t, n), tap);
  }
}

void MeasurePilotCostUnits(RulesEngine& e, TeamList& costs, int t) {
  const Handle tap = e.Hnd(kRecyclerTap, t);
  for (int n = 0; n < costs.Count(t); ++n) {
    const Handle unit = costs.Entry(t, n);
    e.Float(kPilotCostDistance, t, n) = ObjectDistance(unit, tap);
    e.Int(kPilotCostCommand, t, n) = GetCurrentCommand(unit);
  }
}

void KeepPilotsWithinLimit(RulesEngine& e, int t) {
  e.maxPilots(t) = std::max(e.maxPilots(t), 0);
  e.currentPilots(t) = std::clamp(e.currentPilots(t), 0, e.maxPilots(t));
}

void BuildMarkerIfGone(RulesEngine& e, int t) {
  Handle& marker = e.Hnd(kPilotLimitMarker, t);
  if (!IsAround(marker)) marker = BuildObject(kPilotLimitOdf, t, e.FarPosition);
}

bool IsProductionBuilding(Handle h) {
  char classText[kInfoTextSize] = {};
  GetObjInfo(h, InfoClass, classText);
  return ClassIs(classText, "CLASS_RECYCLER") || ClassIs(classText, "CLASS_FACTORY");
}

void StopProduction(int t) {
  for (int slot = kFirstBuildingSlot; slot <= kLastBuildingSlot; ++slot) {
    const Handle h = GetObjectByTeamSlot(t, slot);
    if (h && IsProductionBuilding(h)) SetCommand(h, CommandStopProduction, 0, 0, nullptr, 0);
  }
}

void AnnouncePilotsGone(RulesEngine& e, int t) {
  PlayVoiceEvent(e, t, kPilotsGoneEvent);
  Handle& marker = e.Hnd(kPilotLimitMarker, t);
  RemoveObject(marker);
  marker = 0;
  StopProduction(t);
}

void ApplyPilotLimit(RulesEngine& e, int t) {
  KeepPilotsWithinLimit(e, t);
  bool& everAvailable = e.Bool(kPilotsEverAvailable, t);
  if (e.currentPilots(t) > 0) BuildMarkerIfGone(e, t);
  if (e.maxPilots(t) > 0) everAvailable = true;
  if (IsAround(e.Hnd(kPilotLimitMarker, t)) && e.currentPilots(t) == 0 && everAvailable) AnnouncePilotsGone(e, t);
  if (e.maxPilots(t) == 0) everAvailable = false;
}

}  // namespace

void RulesEngine::UpdatePilotLimits() {
  TeamList pilots = PilotUnitList(*this);
  TeamList costs = PilotCostList(*this);
  pilots.Upkeep();
  costs.Upkeep();
  for (int t = 0; t < kEngineTeams; ++t) {
    if (!useQX1Pilots(t)) {
      // Teams on the host's own pilot rules may always build.
      BuildMarkerIfGone(*this, t);
      continue;
    }
    MeasurePilotUnits(*this, pilots, t);
    MeasurePilotCostUnits(*this, costs, t);
    ApplyPilotLimit(*this, t);
  }
}
