// Computer teams' minelayers and patrol ships take their work from the map's
// AI paths: a minelayer drives to the start of one of its team's "MLay"
// routes and mines it once; a patrol ship patrols one of its team's "Patrol"
// routes for good.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "FeatureLists.h"
#include "HostLink.h"
#include "RulesEngine.h"

namespace {

using namespace layout;

constexpr float kAtRouteStart = 5.0f;
using RouteName = char[kNameSize];

// A route from 1 to the team's route count; route 0 when the team has none.
int ChooseRoute(int routes) {
  double r = std::floor(GetRandomFloat(static_cast<float>(routes) + 1.0f));
  if (!(r >= 1.0)) r = 1.0;
  return static_cast<int>(std::min(r, static_cast<double>(routes)));
}

void NameRoute(RouteName& name, int team, const char* kind, int route) {
  std::snprintf(name, sizeof name, "%d%s%d", team, kind, route);
}

float DistanceToRouteStart(Handle h, const char* route) { return PathPointDistance(h, route, 0); }

void WorkMinelayer(RulesEngine& e, Handle layer, int t, int n) {
  bool& laid = e.Bool(kMinelayerLaid, t, n);
  bool& sent = e.Bool(kMinelayerSent, t, n);
  int& route = e.Int(kMinelayerRoute, t, n);
  RouteName name;
  if (!laid && !sent) {
    route = ChooseRoute(e.Int(kMinelayerRouteCount, t));
    NameRoute(name, t, "MLay", route);
    Goto(layer, name, 1);
    sent = true;
    SetIndependence(layer, 0);
  }
  if (sent && !laid) {
    NameRoute(name, t, "MLay", route);
    if (DistanceToRouteStart(layer, name) < kAtRouteStart) {
      Mine(layer, name, 1);
      laid = true;
      sent = false;
    }
  }
}

void WorkPatrolShip(RulesEngine& e, Handle ship, int t, int n) {
  bool& patrolling = e.Bool(kPatrolShipPatrolling, t, n);
  if (patrolling) return;
  RouteName name;
  NameRoute(name, t, "Patrol", ChooseRoute(e.Int(kPatrolRouteCount, t)));
  Patrol(ship, name, 1);
  patrolling = true;
}

template <typename Work>
void WorkTeam(RulesEngine& e, TeamList& list, int t, Work work) {
  for (int n = 0; n < list.Count(t); ++n) {
    if (IsAround(list.Entry(t, n))) work(e, list.Entry(t, n), t, n);
  }
}

}  // namespace

void RulesEngine::UpdateMinelayersAndPatrols() {
  TeamList minelayers = MinelayerList(*this);
  TeamList patrolShips = PatrolShipList(*this);
  minelayers.Upkeep();
  patrolShips.Upkeep();
  if (minelayers.Empty() && patrolShips.Empty()) return;
  for (int t = 0; t < kEngineTeams; ++t) {
    WorkTeam(*this, minelayers, t, WorkMinelayer);
    WorkTeam(*this, patrolShips, t, WorkPatrolShip);
  }
}
