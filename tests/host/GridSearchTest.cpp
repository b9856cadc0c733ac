// The stand-in's searches near a point (CountUnitsNearObject, FindNearestObject,
// FindNearestEnemy, FindNearestToPath) look only at the grid squares around
// it. They must answer exactly as a walk over every object does, wherever the
// objects stand: on the squares' borders, on both sides of them, far off the
// map, at positions that are not numbers, and after they move.
#include <cmath>
#include <limits>
#include <vector>

#include "Game.h"
#include "StandInFixture.h"

namespace {

constexpr float kSquare = 64.0f;  // the grid's square, as the world keeps it
constexpr float kFar = 1.0e10f;   // the searches' "no distance"
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

float Distance(const Vector& a, const Vector& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The answers of a walk over every object, in handle order.
int WalkedCount(const qxs::World& w, Handle from, float radius, int team) {
  int count = 0;
  for (Handle h : w.Handles()) {
    const qxs::Object& o = *w.Find(h);
    if (h == from || o.team != team) continue;
    if (Distance(w.Find(from)->where.posit, o.where.posit) > radius) continue;
    ++count;
  }
  return count;
}

Handle WalkedNearest(const qxs::World& w, Handle from, bool enemiesOnly) {
  const qxs::Object& f = *w.Find(from);
  Handle best = 0;
  float bestDistance = kFar;
  for (Handle h : w.Handles()) {
    const qxs::Object& o = *w.Find(h);
    if (h == from || o.removing) continue;
    if (enemiesOnly && (o.team == 0 || o.health <= 0 || w.teams[f.team].allied[o.team])) continue;
    const float d = Distance(f.where.posit, o.where.posit);
    if (d < bestDistance) {
      bestDistance = d;
      best = h;
    }
  }
  return best;
}

// The nearest unit (craft or person) of any team.
Handle WalkedNearestUnitToPoint(const qxs::World& w, float x, float z) {
  Handle best = 0;
  float bestDistance = kFar;
  for (Handle h : w.Handles()) {
    const qxs::Object& o = *w.Find(h);
    if (o.classSig != "CLASS_WINGMAN" && o.classSig != "CLASS_PERSON") continue;
    const float dx = o.where.posit.x - x, dz = o.where.posit.z - z;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d < bestDistance) {
      bestDistance = d;
      best = h;
    }
  }
  return best;
}

class GridSearchTest : public StandInTest {
 protected:
  Handle Place(float x, float y, float z, int team) {
    Matrix m;
    m.posit = Vector{x, y, z};
    return world.Build("avtank", team, m);
  }

  // Every object searches round itself, at every radius of the table, for
  // every team; and finds its nearest object, enemy and team object.
  void ExpectSearchesAsWalked(const std::vector<float>& radii) {
    const HostServices services = qxs::MakeHostServices();
    for (Handle h : world.Handles()) {
      for (float radius : radii) {
        for (int team = 0; team < 4; ++team) {
          ASSERT_EQ(CountUnitsNearObject(h, radius, team, nullptr), WalkedCount(world, h, radius, team))
              << "object " << h << " radius " << radius << " team " << team;
        }
      }
      Handle self = h;
      ASSERT_EQ(services.FindNearestObject(self), WalkedNearest(world, h, false)) << "object " << h;
      ASSERT_EQ(services.FindNearestEnemy(self), WalkedNearest(world, h, true)) << "object " << h;
    }
  }
};

// A table of positions: on the borders of squares and a little to either
// side, several to one point, at the map's edges and past them, and not
// numbers at all.
TEST_F(GridSearchTest, AnswersAsAWalkWhereverTheObjectsStand) {
  const float nudge = 0.001f;
  // clang-format off
  const std::vector<Vector> places = {
      {0, 0, 0}, {kSquare, 0, 0}, {kSquare - nudge, 0, 0}, {kSquare + nudge, 0, 0}, {-kSquare, 0, -kSquare},
      {2 * kSquare, 0, 2 * kSquare}, {2 * kSquare, 0, 2 * kSquare}, {2 * kSquare, 30, 2 * kSquare},
      {-nudge, 0, -nudge}, {127.999f, 0, 64.0f}, {-640, 0, 640}, {5000, 0, -5000}, {-4000, 0, -4000},
      {999999, 0, 999999}, {1000000, 0, -1000000}, {1000001, 0, 0}, {-3.0e7f, 0, 5}, {2.0e30f, 0, 0},
      {0, 0, kInf}, {kNaN, 0, 10}, {10, kNaN, 10}, {20, -kInf, 20}, {100, 1.0e9f, 100}};
  // clang-format on
  int team = 0;
  for (const Vector& p : places) Place(p.x, p.y, p.z, team++ % 4);
  world.teams[1].allied[2] = world.teams[2].allied[1] = true;
  ExpectSearchesAsWalked(
      {0.0f, nudge, 1.0f, kSquare, kSquare + nudge, 90.5f, 200.0f, 5000.0f, 1.0e6f, 3.0e9f, kInf, -1.0f, kNaN});
}

TEST_F(GridSearchTest, AnswersAsAWalkAfterObjectsMoveAndGo) {
  std::vector<Handle> placed;
  for (int i = 0; i < 40; ++i) {
    placed.push_back(Place(static_cast<float>(i % 8) * 50.0f - 200.0f, 0.0f, static_cast<float>(i / 8) * 70.0f, i % 3));
  }
  const std::vector<float> radii = {0.0f, 49.9f, 50.0f, 75.0f, 150.0f, 1000.0f};
  ExpectSearchesAsWalked(radii);
  // Moved by a call, by play (through the world's object), across squares
  // and off the map; handed to another team; removed.
  Matrix across;
  across.posit = Vector{640.0f, 0.0f, -640.0f};
  SetPosition(placed[0], across);
  world.Find(placed[1])->where.posit = Vector{kSquare, 0.0f, kSquare};
  world.Find(placed[2])->where.posit.x += 3 * kSquare;
  world.Find(placed[3])->where.posit = Vector{kNaN, 0.0f, 0.0f};
  world.Find(placed[4])->where.posit = Vector{-2.0e6f, 0.0f, 0.0f};
  world.SetTeam(placed[5], 3);
  RemoveObject(placed[6]);
  ExpectSearchesAsWalked(radii);
  // And back: the grid follows them home.
  world.Find(placed[3])->where.posit = Vector{0.0f, 0.0f, 0.0f};
  world.Find(placed[4])->where.posit = Vector{1.0f, 0.0f, 1.0f};
  ExpectSearchesAsWalked(radii);
}

// Units of every team are looked at; buildings, cameras and mines are not.
TEST_F(GridSearchTest, NearestUnitToAPathPointAnswersAsAWalk) {
  world.Files().Add("avtank.odf", "[GameObjectClass]\nclassLabel = wingman\n");
  world.Files().Add("aspilo.odf", "[GameObjectClass]\nclassLabel = person\n");
  world.Files().Add("abtowe.odf", "[GameObjectClass]\nclassLabel = turret\n");
  const HostServices services = qxs::MakeHostServices();
  const char* const kKinds[] = {"avtank", "aspilo", "abtowe"};
  for (int i = 0; i < 30; ++i) {
    Matrix m;
    m.posit = Vector{static_cast<float>((i * 37) % 500) - 250.0f, 0.0f, static_cast<float>((i * 53) % 500) - 250.0f};
    world.Build(kKinds[i % 3], i % 4, m);
  }
  Place(kSquare, 0.0f, kSquare, 2);
  Place(kSquare, 0.0f, kSquare, 1);  // as near as the one before: the first one built wins
  Place(kNaN, 0.0f, 0.0f, 1);
  Matrix onThePoint;
  world.Build("abtowe", 1, onThePoint);  // a building on point 0 itself is passed over
  const std::vector<std::pair<float, float>> points = {
      {0, 0}, {kSquare, kSquare}, {-250, 250}, {3000, -3000}, {63.9f, 64.1f}};
  for (const auto& [x, z] : points) {
    world.AddPath("probe", {{x, z}});
    const Handle nearest = services.FindNearestToPath("probe", 1);
    EXPECT_EQ(nearest, WalkedNearestUnitToPoint(world, x, z)) << "point " << x << " " << z;
    EXPECT_NE(nearest, 0);
  }
}

}  // namespace
