// A team's pilots as objects enter: buildings bring room for pilots (and the
// pilots in it), new units take their pilots from the team, pilots on foot and
// recycle points are listed for the pilot and recycler-slot updates.
#include "FeatureLists.h"
#include "ObjectFacts.h"
#include "RulesEngine.h"
#include "SavedCounters.h"

namespace {

// Objects that enter before the second update were placed with the map; their
// pilots are not charged.
constexpr int kLastMapUpdate = 1;

}  // namespace

void RulesEngine::CountPilotHoldAndCost(const ObjectFacts& o) {
  if (!o.HasTeam()) return;
  const int t = o.team;
  int hold = 0;
  if (LookupInt(o.odfFile, "GameObjectClass", "pilotHold", hold, 0) && hold != 0) {
    CountBy(maxPilots(t), hold);
    CountBy(currentPilots(t), hold);
  }

  int cost = 0;
  if (!LookupInt(o.odfFile, "GameObjectClass", "pilotCost", cost, 0) || cost == 0) return;
  PilotCostList(*this).Append(t, o.handle);
  if (IsPlayer(o.handle) || !IsAliveAndPilot2(o.handle) || updateCount() <= kLastMapUpdate) return;
  if (currentPilots(t) >= cost) {
    CountBy(currentPilots(t), -static_cast<long long>(cost));
  } else if (GetPlayerHandle(t) != 0) {
    // A team whose player must find pilots gets the unit empty.
    RemovePilotAI(o.handle);
  }
}

void RulesEngine::FileRecyclePoint(const ObjectFacts& o) {
  if (!o.HasTeam() || !o.NameBegins("QXRrecyclepoint")) return;
  if (RecyclePointList(*this).Append(o.team, o.handle) < 0) return;
  Handle tap = Hnd(layout::kRecyclerTap, o.team);
  if (IsAround(tap)) ResetTeamSlot(tap);
}

void RulesEngine::FilePilotOnFoot(const ObjectFacts& o) {
  if (o.HasTeam() && o.LabelBegins("pilo")) PilotUnitList(*this).Append(o.team, o.handle);
}
