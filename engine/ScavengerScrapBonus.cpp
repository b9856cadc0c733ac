// In network games the scrap that a scavenger unloads is credited to its team
// once more, times the session's scrap factor.
#include <algorithm>
#include <climits>

#include "ClassLists.h"
#include "HostLink.h"
#include "RulesEngine.h"

namespace {

using namespace layout;

void AddTeamScrap(int team, long long amount) {
  AddScrap(team, static_cast<int>(std::clamp<long long>(amount, INT_MIN, INT_MAX)));
}

}  // namespace

void RulesEngine::UpdateScavengerScrapBonus() {
  TeamList scavengers(*this, kScavengerList, ScavengerFields());
  scavengers.Upkeep();
  // Only network games pay the bonus; offline the loads are left as they were.
  if (!IsNetworkOn()) return;
  for (int t = 0; t < kEngineTeams; ++t) {
    for (int n = 0; n < scavengers.Count(t); ++n) {
      const int load = GetScavengerCurScrap(scavengers.Entry(t, n));
      int& lastLoad = Int(kScavengerLastScrap, t, n);
      if (load < lastLoad) AddTeamScrap(t, (static_cast<long long>(lastLoad) - load) * Int(kScrapFactor));
      lastLoad = load;
    }
  }
}
