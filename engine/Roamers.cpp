// Roaming units: each takes goals near an enemy base, a scrap field or its own
// base, drives there, and on arrival (or when it runs into an enemy base)
// holds its ground or side-steps, then waits about five minutes before its
// next goal. The goals are chosen among the teams' listed buildings.
#include <algorithm>
#include <climits>
#include <cmath>

#include "GlobalList.h"
#include "HostLink.h"
#include "RulesEngine.h"
#include "TeamPlans.h"
#include "TimeBase.h"

namespace {

using namespace layout;

enum GoalKind : int { kOwnBase = 0, kScrap = 1, kEnemyBase = 2 };

constexpr const char* kGoalMarker = "QXRDummytap";
constexpr int kMarkerTeam = 0;
constexpr int kTeamDraws = 100;
constexpr int kPointTries = 100;
constexpr int kPointDraws = 50;        // draws per try to find a point level with the unit
constexpr float kLevelHeight = 20.0f;  // a goal point this much above or below the unit is redrawn
constexpr float kEnemyNear = 200.0f;
constexpr long long kWaitSeconds = 300;

// What differs between a goal at an enemy base and one at the unit's own base.
struct BaseGoal {
  bool nearestReference;  // pick 0 takes the nearest building, else the farthest
  float anchorRange;      // the anchor lies this close to the reference
  float pointMin, pointMax;
  float radiusBase, radiusRange;
};
constexpr BaseGoal kEnemyBaseGoal{true, 200.0f, 50.0f, 200.0f, 100.0f, 150.0f};
constexpr BaseGoal kOwnBaseGoal{false, 100.0f, 50.0f, 150.0f, 0.0f, 5.0f};

float Rnd(float range) { return GetRandomFloat(range); }

// The integer part of rnd(range), kept within 0 to last.
int Draw(float range, int last) {
  const float v = Rnd(range);
  if (!(v >= 0.0f)) return 0;
  return v >= static_cast<float>(last) ? last : static_cast<int>(v);
}

float HorizontalDistance(const Vector& a, const Vector& b) {
  const float dx = b.x - a.x;
  const float dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

Vector PositionOf(Handle h) {
  Vector v;
  GetPosition(h, v);
  return v;
}

int WaitFrames(int tickRate) { return PeriodFrames(kWaitSeconds, tickRate); }

void RemoveIfAround(Handle h) {
  if (IsAround(h)) RemoveObject(h);
}

struct Goal {
  bool found = false;
  Vector point;
  float radius = 0.0f;
};

class Roaming {
 public:
  explicit Roaming(RulesEngine& e)
      : e_(e), buildings_(e, kBuildingList), roamers_(e, kRoamerList, RoamerListFields()) {}

  void Upkeep() {
    buildings_.Upkeep();
    if (roamers_.Empty()) return;
    DropGoalsOfLostUnits();
    roamers_.Upkeep();
  }

  bool Idle() const { return roamers_.Empty(); }

  void Update(int t, int n) {
    const Handle unit = roamers_.Entry(t, n);
    if (!IsAround(unit) || IsPlayer(unit)) return;
    EndWaitWhenDue(t, n);
    if (!e_.Bool(kRoamerMoving, t, n) && e_.Bool(kRoamerRoams, t, n)) ChooseGoal(unit, t, n);
    if (e_.Bool(kRoamerMoving, t, n) && !e_.Bool(kRoamerWaiting, t, n) && e_.Bool(kRoamerRoams, t, n)) {
      GoOn(unit, t, n);
    }
  }

  int Count(int t) { return roamers_.Count(t); }

 private:
  // A unit that died on its way would leave its goal marker standing for good.
  void DropGoalsOfLostUnits() {
    for (int t = 0; t < kEngineTeams; ++t) {
      for (int n = 0; n < roamers_.Count(t); ++n) {
        if (!IsAround(roamers_.Entry(t, n))) RemoveIfAround(e_.Hnd(kRoamerGoal, t, n));
      }
    }
  }

  void EndWaitWhenDue(int t, int n) {
    if (!e_.Bool(kRoamerWaiting, t, n)) return;
    // A wait of no frames (a tick rate of 0 or below) never comes round: the
    // unit holds where it waits.
    const long long period = e_.Int(kRoamerWait, t, n);
    if (period == 0 || e_.updateCount() % period != 0) return;
    e_.Bool(kRoamerMoving, t, n) = false;
    e_.Bool(kRoamerWaiting, t, n) = false;
  }

  void ChooseGoal(Handle unit, int t, int n) {
    const int kind = Draw(3.0f, kEnemyBase);
    e_.Int(kRoamerGoalKind, t, n) = kind;
    const int pick = Draw(3.0f, 2);
    Goal goal;
    if (kind == kEnemyBase) {
      const int u = EnemyTeamWithBuildings(t);
      if (u >= 0) goal = BaseGoalOf(unit, u, pick, kEnemyBaseGoal);
    } else if (kind == kScrap) {
      goal = ScrapGoal(unit, pick);
    } else {
      goal = BaseGoalOf(unit, t, pick, kOwnBaseGoal);
    }
    if (!goal.found) return;  // tried again next update
    Handle& marker = e_.Hnd(kRoamerGoal, t, n);
    marker = BuildObject(kGoalMarker, kMarkerTeam, goal.point);
    Goto(unit, marker, 0);
    e_.Float(kRoamerGoalRadius, t, n) = goal.radius;
    e_.Bool(kRoamerMoving, t, n) = true;
  }

  // A random team with at least one building that is not allied with t; -1 when the draws find none.
  int EnemyTeamWithBuildings(int t) {
    for (int i = 0; i < kTeamDraws; ++i) {
      const int u = Draw(15.0f, kEngineTeams - 1);
      if (buildings_.Count(u) > 0 && !IsTeamAllied(t, u)) return u;
    }
    return -1;
  }

  // A random building of team u; 0 when u has none.
  Handle RandomBuilding(int u) {
    const int count = buildings_.Count(u);
    return count > 0 ? buildings_.Entry(u, Draw(static_cast<float>(count), count - 1)) : 0;
  }

  Handle ProductionBuildingOrRandom(int u) {
    for (Handle b : {e_.recycler(u), e_.factory(u), e_.constructionRig(u), e_.armory(u)}) {
      if (IsAround(b)) return b;
    }
    return RandomBuilding(u);
  }

  // The building of u nearest to the unit (or farthest from it).
  Handle NearestOrFarthestBuilding(Handle unit, int u, bool nearest) {
    Handle best = 0;
    float bestDistance = nearest ? 100000.0f : 0.0f;
    for (int m = 0; m < buildings_.Count(u); ++m) {
      const Handle b = buildings_.Entry(u, m);
      const float d = ObjectDistance(unit, b);
      if (nearest ? d < bestDistance : d > bestDistance) {
        bestDistance = d;
        best = b;
      }
    }
    return best;
  }

  Handle Reference(Handle unit, int u, int pick, const BaseGoal& how) {
    if (pick == 2) return ProductionBuildingOrRandom(u);
    if (pick == 1) return RandomBuilding(u);
    return NearestOrFarthestBuilding(unit, u, how.nearestReference);
  }

  // A building of u close to the reference; a team's only building always serves.
  Handle Anchor(Handle reference, int u, float range) {
    const int count = buildings_.Count(u);
    if (count == 1) return buildings_.Entry(u, 0);
    for (int i = 0; i < count; ++i) {
      const Handle b = RandomBuilding(u);
      if (ObjectDistance(b, reference) <= range) return b;
    }
    return 0;
  }

  Goal BaseGoalOf(Handle unit, int u, int pick, const BaseGoal& how) {
    Goal goal;
    if (buildings_.Count(u) == 0) return goal;
    const Handle anchor = Anchor(Reference(unit, u, pick, how), u, how.anchorRange);
    if (!anchor) return goal;
    const Vector from = PositionOf(unit);
    const Vector centre = PositionOf(anchor);
    const float reach = ObjectDistance(unit, anchor) + 10.0f;
    for (int i = 0; i < kPointTries && !goal.found; ++i) {
      Vector p = GetPositionNear(centre, how.pointMin, how.pointMax);
      for (int redraw = 1; redraw < kPointDraws && std::fabs(p.y - from.y) >= kLevelHeight; ++redraw) {
        p = GetPositionNear(centre, how.pointMin, how.pointMax);
      }
      if (reach > HorizontalDistance(from, p)) {
        goal.found = true;
        goal.point = p;
      }
    }
    if (goal.found) goal.radius = Rnd(how.radiusRange) + how.radiusBase;
    return goal;
  }

  // A map without scrap sends the unit to the world's origin.
  Goal ScrapGoal(Handle unit, int pick) {
    GlobalList scrap = ScrapList(e_);
    Goal goal;
    goal.found = true;
    const int count = scrap.Count();
    if (count > 0) {
      Handle piece = 0;
      if (pick == 1) {
        piece = scrap.Entry(Draw(static_cast<float>(count), count - 1));
      } else {
        piece = NearestOrFarthestScrap(scrap, unit, pick == 0);
      }
      goal.point = GetPositionNear(PositionOf(piece), 10.0f, 50.0f);
    }
    goal.radius = Rnd(50.0f) + 5.0f;
    return goal;
  }

  Handle NearestOrFarthestScrap(GlobalList& scrap, Handle unit, bool nearest) {
    Handle best = 0;
    float bestDistance = 0.0f;
    for (int m = 0; m < scrap.Count(); ++m) {
      const float d = ObjectDistance(unit, scrap.Entry(m));
      if (best == 0 || (nearest ? d < bestDistance : d > bestDistance)) {
        bestDistance = d;
        best = scrap.Entry(m);
      }
    }
    return best;
  }

  // Whether a building of a team not allied with t stands within 200 of the unit.
  bool EnemyBaseNear(Handle unit, int t) {
    for (int u = 0; u < kEngineTeams; ++u) {
      if (IsTeamAllied(t, u)) continue;
      for (int m = 0; m < buildings_.Count(u); ++m) {
        if (ObjectDistance(unit, buildings_.Entry(u, m)) < kEnemyNear) return true;
      }
    }
    return false;
  }

  void GoOn(Handle unit, int t, int n) {
    const bool enemyNear = EnemyBaseNear(unit, t);
    const bool sidestep = enemyNear && Rnd(2.0f) < 1.0f;
    Handle& goal = e_.Hnd(kRoamerGoal, t, n);
    const bool arrived = e_.Float(kRoamerGoalRadius, t, n) >= ObjectDistance(unit, goal);
    if (!arrived && !enemyNear) return;
    if (sidestep) {
      e_.Bool(kRoamerMoving, t, n) = false;  // a new goal next update
    } else {
      if (enemyNear) {
        StepAside(unit);
      } else {
        Defend(unit, 0);
      }
      e_.Bool(kRoamerWaiting, t, n) = true;
      e_.Int(kRoamerWait, t, n) = WaitFrames(e_.tickRate);
    }
    RemoveIfAround(goal);
    goal = 0;  // nothing later may take a handle the host could give to another object
  }

  // The host takes the order with it; the marker is not needed once given.
  void StepAside(Handle unit) {
    const Vector p = GetPositionNear(PositionOf(unit), 10.0f, 50.0f);
    const Handle marker = BuildObject(kGoalMarker, kMarkerTeam, p);
    Goto(unit, marker, 1);
    RemoveIfAround(marker);
  }

  RulesEngine& e_;
  TeamList buildings_;
  TeamList roamers_;
};

}  // namespace

void RulesEngine::UpdateRoamers() {
  Roaming roaming(*this);
  roaming.Upkeep();
  if (roaming.Idle()) return;
  for (int t = 0; t < kEngineTeams; ++t) {
    for (int n = 0; n < roaming.Count(t); ++n) roaming.Update(t, n);
  }
}
