// AI plans with their pilot trickle, the roamer hand-over and the pilot ODF
// choice, against the stand-in host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TeamPlans.h"
#include "World.h"

namespace {

// Every test gets its own qxs::World, handed to qxs::Install before the body and replaced by
// nullptr after it. The host calls made by engine code therefore land in this world's files, log
// and team records, and engine is a new RulesEngine for each test.
class TeamPlansTest : public ::testing::Test {
 protected:
  void SetUp() override { qxs::Install(&world); }
  void TearDown() override { qxs::Install(nullptr); }

  qxs::World world;
  std::unique_ptr<RulesEngine> engine = std::make_unique<RulesEngine>();
};

}  // namespace

// The pilot trickle is read from the plan file's [Cheat] section, and each missing key takes its
// default: amount 0, delay 15. A file without that section, one with only pilotAmount, and no file
// at all all leave the delay at 15.
TEST_F(TeamPlansTest, PlanTakesItsPilotTrickleOrTheDefaults) {
  struct Case {
    const char* file;  // nullptr: no such file
    int amount, delay;
  } cases[] = {
      {"[Plan]\nname = attack\n", 0, 15},
      {"[Cheat]\npilotAmount = 3\npilotDelay = 40\n", 3, 40},
      {"[Cheat]\npilotAmount = 2\n", 2, 15},
      {nullptr, 0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(missing file)");
    // Removing the file first makes every case start without it, so the nullptr case really has
    // none and no case reads the file of the one before.
    world.Files().Remove("misn13.aip");
    if (c.file) world.Files().Add("misn13.aip", c.file);
    // The 99 would survive if SetTeamPlan only wrote the keys it found, so each case shows that
    // the amount is always written, even as the default 0.
    engine->Int(layout::kPilotAmount, 2) = 99;
    // A missing plan file is still accepted: the name is stored and only the trickle falls back to
    // its defaults.
    EXPECT_TRUE(SetTeamPlan(*engine, 2, "misn13.aip"));
    EXPECT_STREQ(engine->planName[2], "misn13.aip");
    EXPECT_EQ(engine->Int(layout::kPilotAmount, 2), c.amount);
    EXPECT_EQ(engine->Int(layout::kPilotDelay, 2), c.delay);
    EXPECT_EQ(world.openOdfs, 0) << "the plan file is closed again";
  }
}

// The two-argument form targets team 2 and the three-argument form the given team. Both reach the
// host through SetPlan, whose logged argument 1 is the team number as text, and both read the
// file's trickle, as team 6's delay of 20 shows.
TEST_F(TeamPlansTest, FormsGiveThePlanToTheirTeamThroughTheHost) {
  world.Files().Add("misn05.aip", "[Cheat]\npilotAmount = 1\npilotDelay = 20\n");
  EXPECT_TRUE(SetTeamPlan(*engine, "misn05.aip"));
  EXPECT_TRUE(SetTeamPlan(*engine, 6, "misn05.aip"));
  auto plans = world.log.All("SetPlan");
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0]->Arg(1), "2") << "the enemy-plan form gives team 2 its plan";
  EXPECT_EQ(plans[1]->Arg(1), "6");
  EXPECT_EQ(world.teams[2].plan, "misn05.aip");
  EXPECT_EQ(engine->Int(layout::kPilotDelay, 6), 20);
}

// An empty or null name returns false. A 100-character name is accepted, but only its first 63
// characters are kept in planName.
TEST_F(TeamPlansTest, EmptyLongAndOutOfRangePlans) {
  EXPECT_FALSE(SetTeamPlan(*engine, 3, "")) << "an empty plan name is reported";
  EXPECT_FALSE(SetTeamPlan(*engine, 3, nullptr));
  std::string longName(100, 'p');
  EXPECT_TRUE(SetTeamPlan(*engine, 4, longName.c_str()));
  EXPECT_EQ(std::string(engine->planName[4]), longName.substr(0, 63));
  // Counted here so the comparison below shows that neither refused team, 16 or -1, reached the
  // host.
  int calls = world.log.Count("SetPlan");
  EXPECT_FALSE(SetTeamPlan(*engine, 16, "misn05.aip"));
  EXPECT_FALSE(SetTeamPlan(*engine, -1, "misn05.aip"));
  EXPECT_EQ(world.log.Count("SetPlan"), calls) << "no team outside 0-15 is touched";
}

// Each unit is filed in its own team's roamer list with its wait in updates, which is seconds
// times the tick rate of 10: 15.0 gives 150 and 2.5 gives 25. Only a unit whose ODF class label is
// turrettank gets the roam flag.
TEST_F(TeamPlansTest, RoamerFilesTurretTanksToRoamAndIgnoresAFullList) {
  world.Files().Add("svturr.odf", "[GameObjectClass]\nclassLabel = turrettank\n");
  world.Files().Add("svtank.odf", "[GameObjectClass]\nclassLabel = wingman\n");
  Handle turret = world.Build("svturr", 2, Matrix{});
  Handle tank = world.Build("svtank", 2, Matrix{});
  AddRoamer(*engine, turret, 15.0f);
  AddRoamer(*engine, tank, 2.5f);
  // The TeamList view reads the engine's storage each time, so this same object shows the entries
  // added further down.
  TeamList roamers(*engine, layout::kRoamerList, RoamerListFields());
  ASSERT_EQ(roamers.Count(2), 2);
  EXPECT_EQ(roamers.Entry(2, 0), turret);
  EXPECT_EQ(engine->Int(layout::kRoamerWait, 2, 0), 150);
  EXPECT_TRUE(engine->Bool(layout::kRoamerRoams, 2, 0));
  EXPECT_EQ(engine->Int(layout::kRoamerWait, 2, 1), 25);
  EXPECT_FALSE(engine->Bool(layout::kRoamerRoams, 2, 1)) << "only turret tanks choose goals by themselves";

  // Entries 2 up to kListEntries - 1 fill the list. The turret added after that is dropped, and
  // the last entry still holds the tank with no roam flag, so nothing was overwritten.
  for (int k = 2; k < kListEntries; ++k) AddRoamer(*engine, tank, 15.0f);
  ASSERT_EQ(roamers.Count(2), kListEntries);
  AddRoamer(*engine, turret, 15.0f);
  EXPECT_EQ(roamers.Count(2), kListEntries) << "the 129th unit is not filed";
  EXPECT_EQ(roamers.Entry(2, kListEntries - 1), tank);
  EXPECT_FALSE(engine->Bool(layout::kRoamerRoams, 2, kListEntries - 1));
  // Team 3 got nothing, because entries go only to the unit's own team.
  EXPECT_EQ(engine->Int(layout::kRoamerList.count, 3), 0);
}

// Offline, the name is the race letter plus "spilo". Online, the two session values pick a suffix:
// both set gives "_p", only ivar16 gives none, only ivar62 gives "_mp", and neither gives "_m".
// The first ODF found is chosen, trying the race name with the suffix, then "aspilo" with the
// suffix, then "aspilo". "aspilo" comes back even when no file exists.
TEST_F(TeamPlansTest, PilotOdfFollowsTheSessionAndFallsBackByRace) {
  struct Case {
    bool network;
    int ivar16, ivar62;
    char race;
    std::vector<const char*> odfs;
    const char* expected;
  } cases[] = {
      {false, 1, 1, 's', {"sspilo", "aspilo"}, "sspilo"},  // offline ignores the session
      {false, 0, 0, 's', {"aspilo"}, "aspilo"},
      {false, 0, 0, 's', {}, "aspilo"},
      {true, 1, 1, 'b', {"bspilo_p", "aspilo_p"}, "bspilo_p"},
      {true, 1, 0, 'b', {"bspilo", "aspilo"}, "bspilo"},
      {true, 0, 1, 'b', {"bspilo_mp", "aspilo_mp"}, "bspilo_mp"},
      {true, 0, 0, 'b', {"bspilo_m"}, "bspilo_m"},
      {true, 0, 1, 'b', {"aspilo_mp"}, "aspilo_mp"},
      {true, 0, 1, 'b', {"aspilo"}, "aspilo"},
      {true, 0, 0, 'b', {}, "aspilo"},
  };
  for (const Case& c : cases) {
    // A fresh world for each case keeps the ODFs added for earlier cases from being found.
    qxs::World w;
    qxs::Install(&w);
    w.networkOn = c.network;
    w.sessionInts["network.session.ivar16"] = c.ivar16;
    w.sessionInts["network.session.ivar62"] = c.ivar62;
    for (const char* odf : c.odfs) w.Files().Add(std::string(odf) + ".odf", "[GameObjectClass]\n");
    const char* name = PilotOdfName(c.race);
    EXPECT_STREQ(name, c.expected) << c.network << c.ivar16 << c.ivar62 << " " << c.race;
    // Every call writes its choice into the same buffer, so a caller that keeps a name across
    // calls must copy it.
    EXPECT_EQ(name, PilotOdfBuffer()) << "the choice lives in the plug-in's pilot ODF buffer";
  }
}
