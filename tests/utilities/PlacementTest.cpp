/*
 * Checks the routines that place units, working from a fixture world whose terrain slopes with x
 * and z and whose path "spot" starts at (100, 40). BuildUnitAtPath is checked for heading, terrain
 * height, world-letter ODF variants, pilot charging, grouping and its failure cases.
 * BuildUnitNearObject is checked for copying a vehicle's matrix and squaring a building to +Z. The
 * vector helpers BuildMatrixFacing and NormalizeVector are checked last. Every placement drops an
 * "abstor" marker first, and the tests expect that marker gone afterwards.
 */
#include <cmath>
#include <string>

#include "Placement.h"
#include "Vectors.h"
#include "utilities/UtilitiesFixture.h"

namespace {

class PlacementTest : public UtilitiesTest {
 protected:
  void SetUp() override {
    UtilitiesTest::SetUp();
    // Ground height is 0.5x + 0.25z, so at the path start (100, 40) it is 50 + 10 = 60, which is
    // the y expected below.
    world.terrain = [](float x, float z) { return 0.5f * x + 0.25f * z; };
    // Only the first point matters to placement; the second point gives the path a direction that
    // the heading tests show is not used for facing.
    world.AddPath("spot", {{100.0f, 40.0f}, {0.0f, 0.0f}});
    // From update 2 on, pilots are charged, as the pilot-charging test below shows, so the other
    // tests see charges by default.
    engine->updateCount() = 2;
  }
};

}  // namespace

TEST_F(PlacementTest, HeadingTurnsBuildingsAndVehiclesOnTheTerrainAtThePathStart) {
  struct Case {
    const char* odf;
    Heading heading;
    Vector front;
  } cases[] = {{"abcomm", Degrees(90), {1, 0, 0}},
               {"abcomm", Degrees(0), {0, 0, 1}},
               {"abcomm", Hundredths(18000), {0, 0, -1}},
               {"avtank", Degrees(90), {1, 0, 0}},
               {"avtank", Degrees(270), {-1, 0, 0}}};
  for (const Case& c : cases) {
    Handle h = BuildUnitAtPath(*engine, c.odf, 1, "spot", c.heading);
    // The heading in hundredths labels each failure, so two rows with the same ODF can be told
    // apart.
    const std::string what = std::string(c.odf) + " heading " + std::to_string(c.heading.InHundredths());
    ASSERT_NE(h, 0) << what;
    const qxs::Object* o = world.Find(h);
    ExpectNear(o->where.front, c.front, what.c_str());
    ExpectNear(o->where.up, {0, 1, 0}, what.c_str());
    ExpectNear(o->where.posit, {100.0f, 60.0f, 40.0f}, what.c_str());  // on the terrain at (100, 40)
    // The w of the position row stays 1 for a placed unit.
    EXPECT_EQ(o->where.positw, 1.0f);
  }
  // Each of the five placements makes one abstor marker and removes it, which accounts for exactly
  // five RemoveObject calls.
  EXPECT_EQ(CountOf("abstor"), 0) << "every placement marker is removed";
  EXPECT_EQ(world.log.Count("RemoveObject"), 5);
}

TEST_F(PlacementTest, WorldLetterVariantIsBuiltAndTheBaseOdfIsCharged) {
  world.Files().Add("avtanka.odf", "[GameObjectClass]\nclassLabel = wingman\npilotCost = 7\n");
  // Appending the one-letter world suffix would make 64 characters, so the base name must be used
  // even though the variant file exists.
  std::string longName = "av" + std::string(61, 'x');  // 63 characters: no room for the letter
  world.Files().Add(longName + ".odf", "[GameObjectClass]\npilotCost = 1\n");
  world.Files().Add(longName + "a.odf", "[GameObjectClass]\npilotCost = 9\n");
  struct Case {
    const char* letter;
    std::string odf;
    const char* built;
    int cost;
  } cases[] = {{"a", "avtank", "avtanka", 2},  // the variant exists
               {"b", "avtank", "avtank", 2},   // it does not
               {"", "avtank", "avtank", 2},    // the map names no world
               {"a", "avfigh", "avfigh", 3},   // pilot cost from the class-label ODF
               {"a", "abcomm", "abcomm", 0},   // buildings keep their ODF
               {"a", longName, longName.c_str(), 1}};
  for (const Case& c : cases) {
    // An empty letter clears the buffer, which stands for a map with no world.
    std::snprintf(WorldLetterBuffer(), kNameSize, "%s", c.letter);
    engine->currentPilots(1) = 0;
    Handle h = BuildUnitAtPath(*engine, c.odf.c_str(), 1, "spot");
    ASSERT_NE(h, 0) << c.odf;
    EXPECT_EQ(world.Find(h)->odf, c.built) << c.odf << " letter " << c.letter;
    // avtanka's own pilotCost of 7 is never charged; the base avtank's 2 is. avfigh has no
    // pilotCost, so it takes 3 from wingman.odf, the ODF its classLabel names.
    EXPECT_EQ(engine->currentPilots(1), c.cost) << c.odf;
  }
  // Every ODF opened while reading costs and labels must be closed again.
  EXPECT_EQ(world.openOdfs, 0);
}

TEST_F(PlacementTest, PilotsAreChargedFromTheSecondUpdateUnlessThePilotIsLeftOut) {
  struct Case {
    int updateCount;
    bool noPilot;
    int pilots;
  } cases[] = {{1, false, 0}, {2, false, 2}, {5, false, 2}, {2, true, 0}};
  for (const Case& c : cases) {
    engine->updateCount() = c.updateCount;
    engine->currentPilots(1) = 0;
    Handle h = BuildUnitAtPath(*engine, "avtank", 1, "spot", {}, PlacementOptions{.group = 3, .noPilot = c.noPilot});
    ASSERT_NE(h, 0);
    EXPECT_EQ(engine->currentPilots(1), c.pilots) << "update " << c.updateCount << " noPilot " << c.noPilot;
    EXPECT_EQ(IsNotDeadAndPilot2(h), !c.noPilot) << "noPilot removes the pilot AI";
    EXPECT_EQ(world.Find(h)->group, -1) << "a group of 0 or more leaves the unit ungrouped";
  }
  // Without options a vehicle gets a non-negative group, unlike the group = 3 rows above.
  Handle grouped = BuildUnitAtPath(*engine, "avtank", 1, "spot");
  EXPECT_GE(world.Find(grouped)->group, 0) << "the usual form puts a vehicle into the best group";
  engine->currentPilots(1) = 0;
  BuildUnitAtPath(*engine, "avtank", 16, "spot");
  BuildUnitAtPath(*engine, "avtank", -1, "spot");
  // Teams outside 0..kEngineTeams-1 build the unit but must not charge any team, not even a
  // neighbouring one.
  for (int t = 0; t < kEngineTeams; ++t) EXPECT_EQ(engine->currentPilots(t), 0) << "no team's pilots for team 16 or -1";
}

TEST_F(PlacementTest, MissingPathOrOdfBuildsNothingAndLeavesNoMarker) {
  struct Case {
    const char* odf;
    const char* path;
  } cases[] = {{"avtank", "nowhere"}, {"avnothing", "spot"}, {"abnothing", "spot"},
               {"avtank", nullptr},   {nullptr, "spot"},     {"", "spot"}};
  int objects = world.ObjectCount();
  for (const Case& c : cases) {
    EXPECT_EQ(BuildUnitAtPath(*engine, c.odf, 1, c.path), 0) << (c.odf ? c.odf : "null");
  }
  EXPECT_EQ(world.ObjectCount(), objects);
  EXPECT_EQ(engine->currentPilots(1), 0);
  // Without the marker's ODF, the placement cannot find a spot, so even a valid unit on a valid
  // path fails.
  world.Files().Remove("abstor.odf");
  EXPECT_EQ(BuildUnitAtPath(*engine, "avtank", 1, "spot"), 0) << "without a marker there is no place";
  EXPECT_EQ(world.ObjectCount(), objects);
  EXPECT_EQ(world.openOdfs, 0);
}

TEST_F(PlacementTest, NearObjectVehiclesTakeItsMatrixBuildingsFacePlusZAtItsHeight) {
  // Facing (1, 0, 1) gives a diagonal front, so the vehicle and building rows below can be told
  // apart.
  Matrix near = BuildMatrixFacing(Vector{30.0f, 80.0f, -20.0f}, Vector{1.0f, 0.0f, 1.0f});
  Handle tower = world.Build("abcomm", 2, near);
  Handle tank = BuildUnitNearObject(*engine, "avtank", 2, tower);
  ASSERT_NE(tank, 0);
  const qxs::Object* t = world.Find(tank);
  ExpectNear(t->where.front, near.front, "vehicle front");
  ExpectNear(t->where.posit, near.posit, "vehicle position");
  EXPECT_GE(t->group, 0);
  EXPECT_EQ(engine->currentPilots(2), 2);

  Handle silo = BuildUnitNearObject(*engine, "abcomm", 2, tower);
  ASSERT_NE(silo, 0);
  const qxs::Object* s = world.Find(silo);
  ExpectNear(s->where.front, {0, 0, 1}, "building front");
  ExpectNear(s->where.right, {1, 0, 0}, "building right");
  // The building keeps the tower's y of 80 and is not set onto the terrain.
  ExpectNear(s->where.posit, {30.0f, 80.0f, -20.0f}, "no floor correction");
  EXPECT_EQ(s->group, -1);

  int objects = world.ObjectCount();
  EXPECT_EQ(BuildUnitNearObject(*engine, "abnothing", 2, tower), 0);
  EXPECT_EQ(BuildUnitNearObject(*engine, nullptr, 2, tower), 0);
  // A failed building leaves nothing behind: neither the unit nor its marker.
  EXPECT_EQ(world.ObjectCount(), objects) << "the marker of a failed building is removed";
  EXPECT_EQ(engine->currentPilots(2), 2);

  // Nothing is built where a gone object stood, nor for no object at all.
  world.Remove(tower);
  for (Handle gone : {tower, Handle{0}}) {
    EXPECT_EQ(BuildUnitNearObject(*engine, "avtank", 2, gone), 0);
    EXPECT_EQ(BuildUnitNearObject(*engine, "abcomm", 2, gone), 0);
  }
  // Only the tower's own removal changes the count.
  EXPECT_EQ(world.ObjectCount(), objects - 1);
  EXPECT_EQ(engine->currentPilots(2), 2) << "no pilots charged for what was not built";
}

TEST(VectorTest, FacingsAndNormalizing) {
  // Facing straight up leaves +x as right and turns up to -z.
  Matrix up = BuildMatrixFacing(Vector{1, 2, 3}, Vector{0, 1, 0});
  ExpectNear(up.right, {1, 0, 0}, "straight up: right");
  ExpectNear(up.up, {0, 0, -1}, "straight up: up");
  ExpectNear(up.posit, {1, 2, 3}, "position");
  // All three w terms of the direction rows must be zero.
  EXPECT_EQ(up.rightw + up.upw + up.frontw, 0.0f);

  // Dividing (3, 0, -4) by its length of 5 gives (0.6, 0, -0.8).
  ExpectNear(NormalizeVector(Vector{3, 0, -4}), {0.6f, 0, -0.8f}, "3-4-5");
  // Squaring 1e-30 underflows a float to zero, and -1e-40 is already subnormal, so these rows
  // reach the zero-length path the same way an exact zero does.
  for (Vector tiny : {Vector{}, Vector{1e-30f, 0, 0}, Vector{0, -1e-40f, 0}}) {
    Vector n = NormalizeVector(tiny);
    EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) << "a zero vector stays finite";
  }
  ExpectNear(NormalizeVector(Vector{}), {0, 0, 0}, "zero stays zero");
}
