/*
 * Checks what happens as an object is built, before any frame runs. A barracks adds its pilotHold
 * to both the limit and the pilot count. A unit with a pilotCost goes onto its team's pilot-cost
 * list and is charged only from the second update on. Pilots on foot and recycle points go onto
 * their own team lists. Each test builds through the fixture and reads back engine fields and list
 * entries.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FeatureLists.h"

namespace {

using namespace layout;

class PilotsAtEntryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Odf("avtank", "[GameObjectClass]\nclassLabel = wingman\npilotCost = 3\n");
    Odf("abbarr", "[GameObjectClass]\nclassLabel = barracks\npilotHold = 5\n");
    // A building that still names a pilotCost, used to show that only piloted units pay.
    Odf("abwall", "[GameObjectClass]\nclassLabel = i76building\npilotCost = 1\n");
    Odf("player", "[GameObjectClass]\nclassLabel = wingman\n");
  }
};

}  // namespace

TEST_F(PilotsAtEntryTest, PilotHoldBringsRoomAndPilots) {
  // abbarr2 has no pilotHold of its own and takes abbarr's 5 through its classLabel, while abnone
  // adds 0. So 4 and 1 become 9 and 6, then 14 and 11.
  Odf("abbarr2", "[GameObjectClass]\nclassLabel = abbarr\n");  // inherited from the class-label ODF
  Odf("abnone", "[GameObjectClass]\nclassLabel = barracks\npilotHold = 0\n");
  engine->maxPilots(2) = 4;
  engine->currentPilots(2) = 1;
  Build("abbarr", 2);
  EXPECT_EQ(engine->maxPilots(2), 9);
  EXPECT_EQ(engine->currentPilots(2), 6);
  Build("abbarr2", 2);
  Build("abnone", 2);
  EXPECT_EQ(engine->maxPilots(2), 14);
  EXPECT_EQ(engine->currentPilots(2), 11);
}

// The map's own units come before the second update and are not charged.
TEST_F(PilotsAtEntryTest, PilotCostIsChargedFromTheSecondUpdateOn) {
  struct Case {
    int updates;
    bool teamHasPlayer;
    int pilots;
    int pilotsAfter;
    bool keepsPilot;
  } cases[] = {
      {0, true, 5, 5, true},  {1, true, 5, 5, true},  {2, true, 5, 2, true},  {2, true, 3, 0, true},
      {2, true, 2, 2, false}, {2, false, 2, 2, true}, {9, false, 4, 1, true},
  };
  // Each case uses a new team, so a player set in one case does not carry into the next.
  int team = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "update " << c.updates << " player " << c.teamHasPlayer << " pilots "
                                      << c.pilots);
    if (c.teamHasPlayer) world.SetPlayer(team, Build("player", team));
    engine->updateCount() = c.updates;
    engine->currentPilots(team) = c.pilots;
    Handle tank = Build("avtank", team);
    EXPECT_EQ(engine->currentPilots(team), c.pilotsAfter);
    EXPECT_EQ(IsAliveAndPilot2(tank), c.keepsPilot);
    EXPECT_EQ(Entries(PilotCostList(*engine), team), (std::vector<Handle>{tank})) << "listed whether charged or not";
    ++team;
  }
}

// The wall is listed but costs nothing, and the player ODF, having no pilotCost, is not listed at
// all.
TEST_F(PilotsAtEntryTest, OnlyPilotedUnitsPay) {
  engine->updateCount() = 5;
  engine->currentPilots(3) = 4;
  Handle wall = Build("abwall", 3);  // a building carries no pilot
  EXPECT_EQ(engine->currentPilots(3), 4);
  EXPECT_EQ(Entries(PilotCostList(*engine), 3), (std::vector<Handle>{wall}));
  Build("player", 3);  // no pilotCost
  EXPECT_EQ(PilotCostList(*engine).Count(3), 1);
}

// The full list keeps its count and leaves out the tank, yet 10 pilots still drop by 3 to 7.
TEST_F(PilotsAtEntryTest, AFullPilotCostListStillCharges) {
  engine->updateCount() = 2;
  engine->currentPilots(4) = 10;
  engine->Int(kPilotCostList.count, 4) = kListEntries;
  Handle tank = Build("avtank", 4);
  EXPECT_EQ(engine->currentPilots(4), 7);
  EXPECT_EQ(engine->Int(kPilotCostList.count, 4), kListEntries);
  EXPECT_FALSE(PilotCostList(*engine).Contains(4, tank));
  EXPECT_EQ(PilotCostList(*engine).Count(5), 0) << "nothing written into the next team's list";
}

TEST_F(PilotsAtEntryTest, PilotsOnFootAndRecyclePointsAreListed) {
  Odf("aspilo", "[GameObjectClass]\nclassLabel = person\nQXRClasslabel = pilot\n");
  Odf("QXRrecyclepoint", "[GameObjectClass]\nclassLabel = i76building\n");
  Odf("avrecy", "[GameObjectClass]\nclassLabel = recyclervehicle\nQXRClasslabel = recycler\ntapOdf1 = avtap\n");
  Odf("avtap", "[GameObjectClass]\nclassLabel = powered\n");
  Handle pilot = Build("aspilo", 6);
  Build("player", 6);
  EXPECT_EQ(Entries(PilotUnitList(*engine), 6), (std::vector<Handle>{pilot}));

  // Until a recycler tap is known, a listed recycle point resets nothing. Once avrecy has built
  // its tap, the suffixed lowercase name is still listed, and the reset names that tap.
  Handle first = Build("QXRrecyclepoint", 6);
  EXPECT_EQ(world.log.Count("ResetTeamSlot"), 0) << "no recycler tap yet";
  Handle recycler = Build("avrecy", 6);
  Handle tap = GetTap(recycler, 0);
  ASSERT_EQ(engine->Hnd(kRecyclerTap, 6), tap);
  Handle second = Build("qxrrecyclepoint:2", 6);
  EXPECT_EQ(Entries(RecyclePointList(*engine), 6), (std::vector<Handle>{first, second}));
  ASSERT_EQ(world.log.Count("ResetTeamSlot"), 1);
  EXPECT_EQ(world.log.First("ResetTeamSlot")->Arg(0), std::to_string(tap));

  world.log.Clear();
  // With the list forced full, the new point is not listed and no reset is logged.
  engine->Int(kRecyclePointList.count, 6) = kListEntries;
  Build("QXRrecyclepoint", 6);
  EXPECT_EQ(world.log.Count("ResetTeamSlot"), 0) << "a point that is not listed resets nothing";
}
