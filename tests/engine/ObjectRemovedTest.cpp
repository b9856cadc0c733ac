// Objects leaving the world: pilots who walked into the recycler, units
// recycled there, room for pilots, barracks, wrecks and the object count.
#include <climits>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FeatureLists.h"

using namespace layout;

namespace {

// Every case builds for this team, whose recycler tap SetUp places at (0,0), so the At() distances
// below are distances from the tap.
constexpr int kTeam = 3;

class ObjectRemovedTest : public EngineTest {
 protected:
  // The session set-up frame runs first, and only then are the team's pilot rules and recycler tap
  // written, so every frame a case runs sees both.
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    Odf("sspilo", "[GameObjectClass]\nclassLabel = person\nQXRClasslabel = pilot\n");
    Odf("svtank", "[GameObjectClass]\nclassLabel = wingman\npilotCost = 3\n");
    Odf("sbtap", "[GameObjectClass]\nclassLabel = powered\n");
    Odf("sbbarr", "[GameObjectClass]\nclassLabel = barracks\npilotHold = 5\n");
    Odf("rock", "[GameObjectClass]\nclassLabel = boulder\n");
    // A boulder whose QXRClasslabel marks it as a big wreck, unlike the plain rock above.
    Odf("apwrck", "[GameObjectClass]\nclassLabel = boulder\nQXRClasslabel = wrckbig\n");
    Frame();  // the session set-up
    engine->useQX1Pilots(kTeam) = true;
    engine->Hnd(kRecyclerTap, kTeam) = Build("sbtap", kTeam, At(0, 0));
  }

  // Writes the count and limit straight into the engine fields, with no frame, so a case can set
  // the starting state exactly.
  void Pilots(int current, int limit) {
    engine->currentPilots(kTeam) = current;
    engine->maxPilots(kTeam) = limit;
  }
};

}  // namespace

// What was measured in the last frame decides: the object is gone when the
// engine hears of it.
TEST_F(ObjectRemovedTest, APilotWhoReachedTheRecyclerReturnsWithinTheLimit) {
  // The cases show that a lone pilot has the wider reach. At 60 it counts alone but not with a
  // rock 2 away, at 49 it counts either way, and at 75 it never counts. At 10 of 10 nothing is
  // added.
  struct Case {
    float distance;
    bool somethingNearer;  // another object stands nearer to the pilot than the tap
    int pilots, limit;
    int pilotsAfter;
  } cases[] = {
      {49, true, 5, 10, 6}, {60, false, 5, 10, 6}, {60, true, 5, 10, 5}, {75, false, 5, 10, 5}, {49, true, 10, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.distance << (c.somethingNearer ? " beside a rock" : "") << ", " << c.pilots
                                      << " of " << c.limit);
    Handle pilot = Build("sspilo", kTeam, At(c.distance, 0));
    Handle rock = c.somethingNearer ? Build("rock", 0, At(c.distance + 2, 0)) : 0;
    Pilots(c.pilots, c.limit);
    // This frame measures the pilot's distance. Remove then makes the engine hear of the pilot,
    // and the refund is decided on that measurement.
    Frame();
    world.Remove(pilot);
    EXPECT_EQ(engine->currentPilots(kTeam), c.pilotsAfter);
    // The rock goes so that the next case starts with only its own objects.
    if (rock) world.Remove(rock);
  }
}

TEST_F(ObjectRemovedTest, AUnitRecycledAtTheRecyclerGivesItsWholeCostBack) {
  // Cost 3 takes 9 of 10 to 12, past the limit. A team already at its limit gets nothing, and so
  // does a unit that is not under CommandRecycle, is 60 away, or is the player's craft.
  struct Case {
    const char* what;
    int command;
    float distance;
    bool player;
    int pilots, limit;
    int pilotsAfter;
  } cases[] = {
      {"recycled", CommandRecycle, 30, false, 9, 10, 12},       {"at the limit", CommandRecycle, 30, false, 10, 10, 10},
      {"another command", qxs::kCmdGoto, 30, false, 9, 10, 9},  {"too far", CommandRecycle, 60, false, 9, 10, 9},
      {"a player's craft", CommandRecycle, 30, true, 9, 10, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Handle tank = Build("svtank", kTeam, At(0, c.distance));
    world.Find(tank)->command = c.command;
    if (c.player) world.SetPlayer(kTeam, tank);
    Pilots(c.pilots, c.limit);
    Frame();
    world.Remove(tank);
    EXPECT_EQ(engine->currentPilots(kTeam), c.pilotsAfter);
  }
  // 12 of 10 becomes 10 after one frame, so the per-frame update is what clamps a refund that
  // overshot.
  Pilots(12, 10);
  Frame();
  EXPECT_EQ(engine->currentPilots(kTeam), 10) << "the update brings a refund past the limit back within it";

  // 9 plus INT_MAX would overflow an int; the count is expected to saturate at INT_MAX instead.
  Odf("svhuge", "[GameObjectClass]\nclassLabel = wingman\npilotCost = 2147483647\n");
  Handle huge = Build("svhuge", kTeam, At(0, 10));
  world.Find(huge)->command = CommandRecycle;
  Pilots(9, 10);
  Frame();
  world.Remove(huge);
  EXPECT_EQ(engine->currentPilots(kTeam), INT_MAX) << "an outsize cost stops at the largest count";
}

// Two barracks with pilotHold 5 each take the limit from 4 to 14 and the pilots from 2 to 12.
// Removing one takes only its 5 off the limit, leaving 9.
TEST_F(ObjectRemovedTest, BarracksTakeTheirRoomForPilotsAndTheirCountAlong) {
  Pilots(2, 4);
  Handle first = Build("sbbarr", kTeam), second = Build("sbbarr", kTeam);
  ASSERT_EQ(engine->maxPilots(kTeam), 14);
  ASSERT_EQ(engine->Int(kBarracksCount, kTeam), 2);
  world.Remove(first);
  EXPECT_EQ(engine->maxPilots(kTeam), 9);
  EXPECT_EQ(engine->currentPilots(kTeam), 12) << "the pilots stay until the update limits them";
  EXPECT_EQ(engine->Int(kBarracksCount, kTeam), 1);
  EXPECT_TRUE(engine->Bool(kHasBarracks, kTeam));
  // A third barracks arrives before the second is removed, so kHasBarracks stays true until the
  // last one goes.
  Handle third = Build("sbbarr", kTeam);
  world.Remove(second);
  EXPECT_TRUE(engine->Bool(kHasBarracks, kTeam));
  world.Remove(third);
  EXPECT_EQ(engine->Int(kBarracksCount, kTeam), 0);
  EXPECT_FALSE(engine->Bool(kHasBarracks, kTeam)) << "the last barracks is gone";

  // The count is forced to 0 while a barracks still stands, to show that removing it does not take
  // the count below zero.
  Handle fourth = Build("sbbarr", kTeam);
  engine->Int(kBarracksCount, kTeam) = 0;
  world.Remove(fourth);
  EXPECT_EQ(engine->Int(kBarracksCount, kTeam), 0) << "never below 0";
}

// At's third argument becomes the height: the blast is expected at x 100, y 5, z 200, on the
// wreck's team 2.
TEST_F(ObjectRemovedTest, AWreckGoesOffWhereItLay) {
  Handle wreck = Build("apwrck", 2, At(100, 200, 5));
  Handle rock = Build("rock", 2, At(10, 20));
  // Removing a plain boulder builds no blast.
  world.Remove(rock);
  EXPECT_EQ(Built("QXRwrckxpl"), 0);
  world.Remove(wreck);
  const std::vector<Handle> blasts = Standing("QXRwrckxpl");
  ASSERT_EQ(blasts.size(), 1u);
  const qxs::Object* blast = world.Find(blasts[0]);
  EXPECT_EQ(blast->team, 2);
  EXPECT_FLOAT_EQ(blast->where.posit.x, 100.0f);
  EXPECT_FLOAT_EQ(blast->where.posit.y, 5.0f);
  EXPECT_FLOAT_EQ(blast->where.posit.z, 200.0f);
}

// Building adds one to kObjectCount and removing takes one off. ObjectRemoved on handle 0 and on
// an already removed handle still each take one off, for count - 2 in all, and team 0's pilots
// stay 0.
TEST_F(ObjectRemovedTest, EveryRemovalCountsEvenWithoutAnObject) {
  const int count = engine->Int(kObjectCount);
  Handle rock = Build("rock", 0);
  EXPECT_EQ(engine->Int(kObjectCount), count + 1);
  world.Remove(rock);
  EXPECT_EQ(engine->Int(kObjectCount), count);
  engine->ObjectRemoved(0);
  engine->ObjectRemoved(rock);
  EXPECT_EQ(engine->Int(kObjectCount), count - 2);
  EXPECT_EQ(engine->currentPilots(0), 0);
}
