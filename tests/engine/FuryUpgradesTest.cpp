// Fury upgrades: once a minute of updates every fury unit that is not a
// player may become a heavier unit of the first alien team, keeping its damage.
#include <string>

#include "EngineFixture.h"
#include "FeatureLists.h"

namespace {

using namespace layout;

// Fury units are built on this team, and the list check in Fury() and the player test look them up
// under it.
constexpr int kFuryTeam = 2;

class FuryUpgradesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    // The unit starts with maxHealth 1000, so health set to 700 later means 300 damage to carry
    // over.
    Odf("hvfury", "[GameObjectClass]\nclassLabel = wingman\nQXRClasslabel = fury\nmaxHealth = 1000\n");
    Frame();
  }

  Handle Fury() {
    Handle h = Build("hvfury", kFuryTeam, At(30, 40));
    EXPECT_TRUE(FuryList(*engine).Contains(kFuryTeam, h));
    return h;
  }
  // Runs the update numbered `update`, with the next roll giving `roll`.
  void UpdateNumber(int update, float roll) {
    // Frame() runs the next update, so a count of update - 1 makes the coming frame the numbered
    // one, as UpdateNumber's comment says.
    engine->updateCount() = update - 1;
    world.QueueRandom(roll);
    Frame();
  }
  // The object that stands where the fury unit stood, if it was replaced.
  Handle Replacement() const {
    // hvsav is checked before hvmother, and the last standing one of the first kind found is
    // taken; 0 means neither kind stands.
    for (const char* odf : {"hvsav", "hvmother"}) {
      if (!Standing(odf).empty()) return Standing(odf).back();
    }
    return 0;
  }
};

}  // namespace

// At tick rate 10 a minute is 600 updates, so 600 and 1200 roll while 599 and 601 do not; at tick
// rate 20 only 1200 does; tick rate 0 never rolls, not even at update 0. Roll 0.05 replaces the
// unit whenever it is rolled.
TEST_F(FuryUpgradesTest, UnitsAreRolledOnlyEverySixtySecondsOfUpdates) {
  struct Case {
    int tickRate, update;
    bool rolled;
  } cases[] = {{10, 599, false}, {10, 600, true},  {10, 601, false}, {10, 1200, true},
               {20, 600, false}, {20, 1200, true}, {0, 600, false},  {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("tick rate " + std::to_string(c.tickRate) + ", update " + std::to_string(c.update));
    engine->tickRate = c.tickRate;
    Handle fury = Fury();
    UpdateNumber(c.update, 0.05f);
    EXPECT_EQ(Around(fury), !c.rolled);
    // Every hvsav made and any fury still standing are cleared so that the next case starts with
    // none.
    for (Handle made : Standing("hvsav")) world.Remove(made);
    if (Around(fury)) world.Remove(fury);
  }
}

// Rolls 0.0005 give hvmother, 0.001 and 0.05 give hvsav, and 0.1 and 0.2 leave the unit. The 300
// damage carries over: hvsav 2400 - 300 = 2100, hvmother 12000 - 300 = 11700.
TEST_F(FuryUpgradesTest, TheRollChoosesTheReplacementAndTheDamageIsCarriedOver) {
  struct Case {
    float roll;
    const char* becomes;  // nullptr: the unit stays
    int maxHealth;
  } cases[] = {{0.05f, "hvsav", 2400},
               {0.0005f, "hvmother", 12000},
               {0.001f, "hvsav", 2400},
               {0.2f, nullptr, 1000},
               {0.1f, nullptr, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    Handle fury = Fury();
    world.Find(fury)->health = 700;
    UpdateNumber(600, c.roll);
    if (!c.becomes) {
      EXPECT_TRUE(Around(fury));
      EXPECT_EQ(Replacement(), 0);
      world.Remove(fury);
      continue;
    }
    EXPECT_FALSE(Around(fury));
    Handle made = Replacement();
    ASSERT_NE(made, 0);
    EXPECT_EQ(OdfOf(made), c.becomes);
    EXPECT_EQ(GetCurHealth(made), c.maxHealth - 300);
    // The replacement takes the fury's x and z, here (30, 40).
    EXPECT_EQ(world.Find(made)->where.posit.x, 30.0f);
    EXPECT_EQ(world.Find(made)->where.posit.z, 40.0f);
    world.Remove(made);
    // The list drops the replaced handle only after a further frame.
    Frame();
    EXPECT_FALSE(FuryList(*engine).Contains(kFuryTeam, fury)) << "the replaced unit leaves the list";
  }
}

// Team 5 is taken for 'h' and 'H', and team 6 when team 5 has 'i' but team 6 has 'G'. With 'a' and
// 's' neither qualifies and the unit joins team 15.
TEST_F(FuryUpgradesTest, TheReplacementJoinsTheFirstAlienTeamElseTeamFifteen) {
  struct Case {
    char race5, race6;
    int team;
  } cases[] = {{'h', 'g', 5}, {'i', 'G', 6}, {'H', 0, 5}, {'a', 's', 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.race5) + "," + std::string(1, c.race6));
    world.teams[5].race = c.race5;
    world.teams[6].race = c.race6;
    Fury();
    UpdateNumber(600, 0.05f);
    Handle made = Replacement();
    ASSERT_NE(made, 0);
    EXPECT_EQ(GetTeamNum(made), c.team);
    world.Remove(made);
  }
}

// Even the hvmother roll leaves a unit that is its team's player in place.
TEST_F(FuryUpgradesTest, APlayersFuryIsNeverReplaced) {
  Handle fury = Fury();
  world.SetPlayer(kFuryTeam, fury);
  UpdateNumber(600, 0.0005f);
  EXPECT_TRUE(Around(fury));
  EXPECT_EQ(Replacement(), 0);
}

// Without hvmother.odf the 0.0005 roll cannot build; the fury is not removed (no RemoveObject at
// all) and stays in the fury list.
TEST_F(FuryUpgradesTest, AReplacementThatCannotBeBuiltLeavesTheUnitInPlace) {
  world.Files().Remove("hvmother.odf");
  Handle fury = Fury();
  UpdateNumber(600, 0.0005f);
  EXPECT_TRUE(Around(fury));
  EXPECT_EQ(world.log.Count("RemoveObject"), 0);
  EXPECT_TRUE(FuryList(*engine).Contains(kFuryTeam, fury));
}
