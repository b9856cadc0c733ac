// Bookkeeping for an object leaving the world: the counts that its entry
// raised go down again, a pilot who walked back into the recycler and a unit
// recycled there give their pilots back, and a wreck goes off. The object's
// list entries stay; every feature drops entries of gone objects on its next
// update.
#include <algorithm>
#include <climits>

#include "FeatureLists.h"
#include "HostLink.h"
#include "ObjectFacts.h"
#include "RulesEngine.h"
#include "SavedCounters.h"

namespace {

using namespace layout;

// A pilot this close to the recycler's tap when last seen has gone in.
constexpr float kPilotEnteredDistance = 50.0f;
// So has one a little farther off whose nearest object is that tap.
constexpr float kPilotNearTapDistance = 70.0f;
// A unit this close to the tap under the recycle command was recycled there.
constexpr float kRecycledDistance = 50.0f;

void GiveBackPilotHold(RulesEngine& e, const ObjectFacts& o) {
  int hold = 0;
  if (LookupInt(o.odfFile, "GameObjectClass", "pilotHold", hold, 0) && hold != 0) {
    CountBy(e.maxPilots(o.team), -static_cast<long long>(hold));
  }
}

bool WentIntoRecycler(Handle pilot, Handle tap, float lastDistance) {
  if (lastDistance < kPilotEnteredDistance) return true;
  return lastDistance < kPilotNearTapDistance && tap != 0 && NearestObject(pilot) == tap;
}

void ReturnPilotOnFoot(RulesEngine& e, const ObjectFacts& o) {
  if (!o.LabelBegins("pilo")) return;
  const int t = o.team;
  TeamList pilots = PilotUnitList(e);
  for (int n = 0; n < pilots.Count(t); ++n) {
    if (pilots.Entry(t, n) != o.handle) continue;
    if (!WentIntoRecycler(o.handle, e.Hnd(kRecyclerTap, t), e.Float(kPilotUnitDistance, t, n))) continue;
    if (e.currentPilots(t) < e.maxPilots(t)) ++e.currentPilots(t);
  }
}

// The whole cost comes back, even past the limit; the pilot-limit update
// brings the count back within it.
void RefundRecycledUnit(RulesEngine& e, const ObjectFacts& o) {
  int cost = 0;
  LookupInt(o.odfFile, "GameObjectClass", "pilotCost", cost, 0);
  if (cost == 0 || IsPlayer(o.handle)) return;
  const int t = o.team;
  TeamList costs = PilotCostList(e);
  for (int n = 0; n < costs.Count(t); ++n) {
    if (costs.Entry(t, n) != o.handle) continue;
    if (e.Float(kPilotCostDistance, t, n) >= kRecycledDistance) continue;
    if (e.Int(kPilotCostCommand, t, n) != CommandRecycle) continue;
    if (e.currentPilots(t) < e.maxPilots(t)) CountBy(e.currentPilots(t), cost);
  }
}

void ExplodeWreck(const ObjectFacts& o) {
  if (o.LabelBegins("wrck")) BuildObject("QXRwrckxpl", o.team, o.where.posit);
}

void CountBarracksGone(RulesEngine& e, const ObjectFacts& o) {
  if (!o.IsClass("CLASS_BARRACKS")) return;
  int& count = e.Int(kBarracksCount, o.team);
  if (count <= 0) return;
  --count;
  if (count <= 0) e.Bool(kHasBarracks, o.team) = false;
}

}  // namespace

void RulesEngine::ObjectRemoved(Handle h) {
  const ObjectFacts o = ReadObjectFacts(h);
  CountDown(Int(layout::kObjectCount));
  if (o.HasTeam()) {
    GiveBackPilotHold(*this, o);
    ReturnPilotOnFoot(*this, o);
    RefundRecycledUnit(*this, o);
  }
  ExplodeWreck(o);
  if (o.HasTeam()) CountBarracksGone(*this, o);
}
