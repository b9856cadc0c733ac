// A team that has lost its recycler gets its recycler slot back through a
// recycle point of the map, so that it can field a recycler again.
#include "FeatureLists.h"
#include "RulesEngine.h"

namespace {

constexpr int kRecyclerSlot = 1;

bool NeedsRecyclerSlot(RulesEngine& e, TeamList& points, int t) {
  return !IsAround(e.Hnd(layout::kRecyclerTap, t)) && points.Count(t) > 0 && GetObjectByTeamSlot(t, kRecyclerSlot) == 0;
}

}  // namespace

void RulesEngine::UpdateRecyclerSlots() {
  TeamList points = RecyclePointList(*this);
  for (int t = 0; t < kEngineTeams; ++t) {
    if (!NeedsRecyclerSlot(*this, points, t)) continue;
    const int first = points.UpkeepToFirstKept(t);
    if (first >= 0) ResetTeamSlot(points.Entry(t, first));
  }
}
