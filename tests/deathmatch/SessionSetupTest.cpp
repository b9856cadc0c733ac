// The session set-up: map options, plans and alliances, the session's
// settings, the game mode and its objects, the objective line and the
// respawn points.
#include <cstring>
#include <limits>

#include "DeathmatchFixture.h"

namespace {

using DM = Deathmatch;

// Adds to DeathmatchFixture a step that brings a session up and two readers of what the set-up
// showed.
class DeathmatchSessionTest : public DeathmatchFixture {
 protected:
  // The set-up as the first frame runs it.
  Deathmatch& SetUpSession() {
    // Every Ivar, Svar, file and path a test wants read must be in place before Make; the single
    // Frame after it is what runs the set-up.
    Make();
    Frame();
    return *dm;
  }
  // The objective file shown last, or an empty string when nothing has been shown yet.
  std::string LastObjective() { return world.objectives.empty() ? "" : world.objectives.back().file; }
  // True only when a message-box line equals the text exactly and carries exactly this colour; a
  // line matching in just one of the two does not count.
  bool Warned(const std::string& text, unsigned long colour) {
    for (const auto& [line, c] : world.messageBox) {
      if (line == text && c == colour) return true;
    }
    return false;
  }
};

}  // namespace

// Each case pairs the game type in ivar 7 and the map type in ivar 53 with the objective file and
// warning the session must end with.
TEST_F(DeathmatchSessionTest, GameTypeAndMapTypeDecideTheMode) {
  struct Case {
    int gameType, mapType;
    const char* objective;
    bool mismatch;
  } cases[] = {
      {0, 0, "mpobjective_dm.otf", false},
      {1, 0, "mpobjective_koth.otf", false},
      {0, 2, "mpobjective_ctf.otf", false},
      {3, 3, "mpobjective_loot.otf", false},
      {2, 1, "mpobjective_dm.otf", true},
      {5, 0, "mpobjective_race.otf", false},
      {6, 0, "mpobjective_race.otf", false},
      {0, 4, "mpobjective_race.otf", false},
      {4, 4, "mpobjective_race.otf", false},
      {4, 0, "mpobjective_dm.otf", false},
      // A race game type on a race map is a race, not a mismatch.
      {5, 4, "mpobjective_race.otf", false},
      {6, 4, "mpobjective_race.otf", false},
      {7, 4, "mpobjective_dm.otf", true},
      {7, 1, "mpobjective_dm.otf", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "game type " << c.gameType << " map type " << c.mapType);
    // Each case needs its own world and module, so the fixture is torn down, the world replaced
    // and the fixture set up again before any ivar is written; otherwise one case's objectives and
    // warnings would still be there in the next.
    TearDown();
    world = qxs::World();
    SetUp();
    Ivar(0, 0);
    // The byte above the game type carries the vehicle set: 1 | (2 << 8) is 513, which the set-up
    // reads back as game type 1 and vehicle set 2.
    Ivar(7, c.gameType | (2 << 8));
    Ivar(53, c.mapType);
    SetUpSession();
    EXPECT_EQ(LastObjective(), c.objective);
    EXPECT_EQ(Warned("-- WARNING: Game Type Mismatch! Using Game Type Deathmatch!", 0xFFFFFF00), c.mismatch);
    // On a mismatch the stored game type falls back to 0, not just the objective shown.
    EXPECT_EQ(dm->Int(DM::kGameType), c.mismatch ? 0 : c.gameType);
    EXPECT_EQ(dm->Int(DM::kVehicleSet), 2);
    EXPECT_TRUE(dm->Bool(DM::kSessionSetUp));
    EXPECT_EQ(dm->Int(DM::kRaceLeader), -1);
  }
}

// Each option is written out of range or in raw units; the checks below show how the set-up holds
// or scales each one.
TEST_F(DeathmatchSessionTest, SessionOptionsAreReadAndBounded) {
  Ivar(9, 300);
  Ivar(52, 9);
  Ivar(27, 12);
  Ivar(22, 7);
  Ivar(13, 4);
  Ivar(54, 2);
  Ivar(60, 3);
  Ivar(16, 5);
  Ivar(19, 1);
  Ivar(25, 1);
  Svar(12, std::string(100, 'r'));
  SetUpSession();
  // 300 asked is held to 256.
  EXPECT_EQ(dm->Int(DM::kBotsWanted), 256);
  // 9 defenders asked is held to 5, and 12 roamers asked to 8 two lines down.
  EXPECT_EQ(dm->Int(DM::kFlagDefenders), 5);
  EXPECT_EQ(dm->Int(DM::kRoamersWanted), 8);
  // A skill of 7 comes back as 3.
  EXPECT_EQ(dm->Int(DM::kComputerSkill), 3);
  // Ivar 13 is scaled by ten: 4 gives 40.
  EXPECT_EQ(dm->Int(DM::kSpawnKillWindow), 40);
  // Ivar 54 is scaled by 600: 2 gives 1200.
  EXPECT_EQ(dm->Int(DM::kHillMovePeriod), 1200);
  EXPECT_EQ(dm->Int(DM::kLivesPerPlayer), 3);
  EXPECT_EQ(dm->Int(DM::kPilotOption16), 1);
  EXPECT_TRUE(dm->Bool(DM::kOneShotKills));
  EXPECT_TRUE(dm->Bool(DM::kDirectRespawnOption));
  // 15 × 10 × 60 is 9000, and the one frame already run leaves 8999.
  EXPECT_EQ(dm->Int(DM::kFramesLeft), 15 * 10 * 60 - 1) << "the time limit in frames, less the frame run";
  EXPECT_FLOAT_EQ(world.gravity, 10.0f);
  // The roamer ODF is kept as characters in the session's integer slots from kRoamerOdf on, so it
  // is read through a char pointer.
  const char* roamer = reinterpret_cast<const char*>(&dm->Int(DM::kRoamerOdf));
  EXPECT_EQ(std::strlen(roamer), 63u) << "the session's text is cut to its 64-character field";
  EXPECT_EQ(world.log.Count("SetPlan", "dmbots.aip"), 1);
  EXPECT_EQ(dm->Engine().Int(layout::kPilotAmount, 12), 2);
  EXPECT_EQ(dm->Engine().Int(layout::kPilotDelay, 12), 30);
  EXPECT_EQ(world.teams[12].scrap, 0) << "scrap 20 is asked for; the team has no capacity here";
  // The scrap is still set once for team 12, though it ends at 0.
  EXPECT_EQ(world.log.Count("SetTeamScrap", "12"), 1);
}

// Offline, the 6 bots and skill 1 asked are overridden, and gravity is stored doubled as 25,
// giving 12.5.
TEST_F(DeathmatchSessionTest, OfflineHasNoComputerPlayersStandardGravityAndSkillThree) {
  world.networkOn = false;
  Ivar(9, 6);
  Ivar(22, 1);
  SetUpSession();
  EXPECT_EQ(dm->Int(DM::kBotsWanted), 0);
  EXPECT_EQ(dm->Int(DM::kGravityTimesTwo), 25);
  EXPECT_FLOAT_EQ(world.gravity, 12.5f);
  EXPECT_EQ(dm->Int(DM::kComputerSkill), 3);
  EXPECT_NE(world.Player(1), 0) << "offline, this machine spawns its player";
}

// Values near the int limit or below zero; each must saturate or floor rather than wrap.
TEST_F(DeathmatchSessionTest, ExtremeSessionValuesStayInRange) {
  // 2,000,000,000 × 10 does not fit an int, so the window is held at INT32_MAX.
  Ivar(13, 2000000000);
  // A negative hill period is floored to 0.
  Ivar(54, -5);
  Ivar(1, 2000000000);
  Ivar(9, -4);
  Ivar(27, -1);
  Ivar(52, -2);
  Ivar(0, 2000000000);
  // Game type 1 scales the goal by 60, which for 2,000,000,000 would overflow; the goal is held at
  // INT32_MAX.
  Ivar(7, 1);
  SetUpSession();
  EXPECT_EQ(dm->Int(DM::kSpawnKillWindow), INT32_MAX);
  EXPECT_EQ(dm->Int(DM::kHillMovePeriod), 0);
  EXPECT_EQ(dm->Int(DM::kFramesLeft), INT32_MAX - 1) << "less the frame run";
  EXPECT_EQ(dm->Int(DM::kBotsWanted), 0);
  EXPECT_EQ(dm->Int(DM::kRoamersWanted), 0);
  EXPECT_EQ(dm->Int(DM::kFlagDefenders), 0);
  EXPECT_EQ(dm->Int(DM::kGoal), INT32_MAX);
}

// Each case sets game type, map type and ivar 0 and gives the stored goal and the start of the
// objective line.
TEST_F(DeathmatchSessionTest, GoalIsScaledAndTheObjectiveShowsThePlayersFigure) {
  struct Case {
    int gameType, mapType, ivar0;
    bool oneWay;
    int goal;
    const char* line;
  } cases[] = {
      {1, 0, 5, false, 300, "Objective: Be King of the Hill for 5 Minutes!"},
      {2, 0, 3, false, 60, "Objective: Capture the Enemy's flag 3 times to win!"},
      {3, 0, 7, false, 7, "Objective: Bring 7 Goals back to your Launch Pad!"},
      {0, 4, 5, true, 1, "Objective: Complete 1 laps to win the Race!!"},
      {5, 4, 5, true, 1, "Objective: Complete 1 laps to win the Race!!"},
      {5, 0, 5, false, 5, "Objective: Complete 5 laps to win the Race!!"},
      {0, 0, 10, false, 10, "Objective: Destroy 10 enemies!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TearDown();
    world = qxs::World();
    SetUp();
    // RaceIsOneWay in the map's trn makes the race one lap whatever ivar 0 asks, so 5 becomes 1;
    // without it the 5 laps stay.
    if (c.oneWay) world.Files().Add("deathmatch.trn", "[DLL]\nRaceIsOneWay = true\n");
    Ivar(7, c.gameType);
    Ivar(53, c.mapType);
    Ivar(0, c.ivar0);
    SetUpSession();
    EXPECT_EQ(dm->Int(DM::kGoal), c.goal);
    std::string shown = LastObjective();
    // Only the leading text is compared; the rest of the line carries the hint checked next.
    EXPECT_EQ(shown.substr(0, std::strlen(c.line)), c.line) << "shown at the first spawn";
    EXPECT_NE(shown.find("Hit the letter 'o' to hide this \nobjective text"), std::string::npos);
    world.objectives.clear();
    // Showing again after a clear checks that later showings use the figure the player set, 5
    // minutes or 3 captures, not the stored 300 or 60.
    dm->ShowObjectives();
    EXPECT_EQ(LastObjective(), shown) << "every later showing gives the same figure";
    EXPECT_FLOAT_EQ(world.objectives.back().seconds, -1.0f);
  }
}

TEST_F(DeathmatchSessionTest, DefaultAlliesStopAtTheFirstMissingEntryAndSkipBadTeams) {
  // Entry1 allies 2 and 3; Entry2 names team 20, outside 1-15, and is skipped; Entry3 is not a
  // number; Entry4 is missing, so Entry5 is never read.
  world.Files().Add("deathmatch.trn", "[DefaultAllies]\nEntry1 = 2_3\nEntry2 = 4_20\nEntry3 = x_5\nEntry5 = 6_7\n");
  SetUpSession();
  EXPECT_TRUE(world.teams[2].allied[3]);
  // Team 4 gains no ally from the out-of-range 20.
  EXPECT_FALSE(world.teams[4].allied[14]);
  EXPECT_EQ(world.log.Count("Ally"), 1) << "only Entry1 names two teams 1-15; reading stops at Entry4";
}

TEST_F(DeathmatchSessionTest, AlliedSessionAlliesTeamsOneToEleven) {
  // A non-zero ivar 50 makes the session allied.
  Ivar(50, 1);
  SetUpSession();
  EXPECT_TRUE(world.teams[1].allied[11]);
  EXPECT_TRUE(world.teams[11].allied[2]);
  EXPECT_FALSE(world.teams[1].allied[12]);
  // Teams 1 to 11 give 11 × 10 = 110 ordered pairs.
  EXPECT_EQ(world.log.Count("Ally"), 110 + 1) << "every ordered pair, and the map's default pair";
}

TEST_F(DeathmatchSessionTest, StartingPlanWhoseFileIsMissingIsIgnored) {
  // AIP3 names a file that does not exist and is dropped with no SetPlan; AIP4's file exists, so
  // team 4 gets it and its name lands in the engine's plan table.
  world.Files().Add("deathmatch.trn", "[DLL]\nSetStartingAIP3 = nothere.aip\nSetStartingAIP4 = dmbots.aip\n");
  SetUpSession();
  EXPECT_EQ(world.log.Count("SetPlan"), 1);
  EXPECT_EQ(world.log.Count("SetPlan", "dmbots.aip"), 1);
  EXPECT_STREQ(dm->Engine().planName[4], "dmbots.aip");
}

// The tweaked list ends the game only when ivar 55 and ivar 65 are both 0; either one set lets the
// session run.
TEST_F(DeathmatchSessionTest, TheTweakedVehicleListEndsTheGame) {
  struct Case {
    int ivar55, ivar65;
    bool ends;
  } cases[] = {{0, 0, true}, {3, 0, false}, {0, 1, false}};
  for (const Case& c : cases) {
    TearDown();
    world = qxs::World();
    SetUp();
    Svar(4, "qxrdmvehiclesTWK2.TXT");
    Ivar(55, c.ivar55);
    Ivar(65, c.ivar65);
    SetUpSession();
    EXPECT_EQ(world.log.Count("AddToMessagesBox2", "-- Cheater Cheater, Neener Neener!"), c.ends ? 1 : 0);
    // A caught session schedules game over 5 seconds on; otherwise the value stays -1.
    EXPECT_FLOAT_EQ(world.doGameoverSeconds, c.ends ? 5.0f : -1.0f);
  }
}

// The world has a hill path but no hill object, and the marker ODF asked does not exist.
TEST_F(DeathmatchSessionTest, HillStandsAtTheFirstHillPathPointWhenTheMapHasNone) {
  world.AddPath("kothpath", {{30.0f, 40.0f}, {50.0f, 40.0f}});
  Svar(27, "nosuchmarker");
  Ivar(7, 1);
  SetUpSession();
  Handle hill = dm->Hnd(DM::kHill);
  Handle marker = dm->Hnd(DM::kHillMarker);
  ASSERT_NE(hill, 0);
  ASSERT_NE(marker, 0);
  // The hill is built at the path's first point, (30, 40).
  EXPECT_FLOAT_EQ(Obj(hill).where.posit.x, 30.0f);
  EXPECT_FLOAT_EQ(Obj(hill).where.posit.z, 40.0f);
  EXPECT_EQ(Obj(marker).odf, "kothmarker") << "a marker ODF that does not exist falls back";
  // The path is kept whole; its second point has x 50.
  ASSERT_EQ(dm->HillPath().size(), 2u);
  EXPECT_FLOAT_EQ(dm->HillPath()[1].first, 50.0f);
  EXPECT_EQ(dm->Int(DM::kHillPointIndex), 0) << "the first frame puts the hill on the path's first point";
}

// With no game type set, the map's koth and kothmarker objects are removed and no hill path is
// kept.
TEST_F(DeathmatchSessionTest, HillObjectsOfTheMapGoUnlessTheGameIsKingOfTheHill) {
  Handle hill = world.PlaceMapObject("koth", 0, Matrix{}, "koth");
  Handle marker = world.PlaceMapObject("kothmarker", 0, Matrix{}, "kothmarker");
  SetUpSession();
  EXPECT_EQ(world.Find(hill), nullptr);
  EXPECT_EQ(world.Find(marker), nullptr);
  EXPECT_TRUE(dm->HillPath().empty());
}

// spawnBuilds counts pspwn_1 builds logged with a non-zero fourth argument: the map's two bases
// give 2, capture the flag adds the local team's base, and race builds 15.
TEST_F(DeathmatchSessionTest, ModeObjectsOfCaptureTheFlagLootAndRace) {
  struct Case {
    int gameType;
    bool teamplay;
    int spawnBuilds;
  } cases[] = {{2, false, 2 + 1}, {2, true, 2 + 1}, {3, false, 2}, {5, false, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "game type " << c.gameType << " team play " << c.teamplay);
    TearDown();
    world = qxs::World();
    SetUp();
    world.teamplay = c.teamplay;
    // Team base paths for teams 1 and 6 go in before the module is made so the set-up can read
    // them.
    world.AddPath("teambase1", {{-300.0f, 10.0f}});
    world.AddPath("teambase6", {{300.0f, 10.0f}});
    Ivar(7, c.gameType);
    SetUpSession();
    // The map has "base1" and "base2"; capture the flag adds one at the local team's base.
    int built = 0;
    for (const qxs::Event* e : world.log.All("BuildObject", "pspwn_1")) built += e->Arg(3) != "0";
    EXPECT_EQ(built, c.spawnBuilds);
    if (c.gameType == 5) {
      EXPECT_EQ(Builds("nparr"), 15) << "a start point for each team without one";
      for (Handle h : world.Handles()) EXPECT_NE(world.Find(h)->odf, "nparr") << "each start marker is removed";
    }
  }
}

// With server false this machine is a client.
TEST_F(DeathmatchSessionTest, ClientLeavesItsPlayerToTheServer) {
  world.server = false;
  Handle before = world.Player(1);
  SetUpSession();
  EXPECT_EQ(world.Find(before), nullptr) << "the map's player object is removed";
  EXPECT_EQ(world.log.Count("SetAsUser"), 0);
  EXPECT_EQ(RespawnPoints().count, 1) << "the respawn points are built all the same";
}

TEST_F(DeathmatchSessionTest, RespawnPathsNameTheirOdfAndDelay) {
  qxs::World fresh;
  // A world made fresh, without the fixture's map, so only the paths added here feed the respawn
  // table; it is attached back to the fixture and the host clock before the module is made.
  world = std::move(fresh);
  world.Attach(this);
  world.SetTimeWord(&Host().gameTime);
  // Only apammo has an ODF file, which lets the ghost_7 record show that a point with no ODF is
  // still kept.
  world.Files().Add("apammo.odf", "[GameObjectClass]\nclassLabel = powerup\n");
  // A trailing _number, or _number followed by more text, gives the delay; 0 or a non-number gives
  // 10; apammo with no suffix and the base, path, king and lavafield names make no record.
  const char* paths[] = {"apammo_15", "apammo_0",        "apammo_x", "apammo",       "base1_3",
                         "path_5",    "apammo_20_extra", "king_4",   "lavafield1_2", "ghost_7"};
  for (const char* p : paths) world.AddPath(p, {{1.0f, 1.0f}});
  Make();
  // Called directly with no frame, so nothing else of the set-up runs.
  dm->SetupRespawnPoints();
  RespawnPointTable& table = RespawnPoints();
  struct Expect {
    const char* path;
    const char* odf;
    float delay;
  } expected[] = {{"apammo_15", "apammo", 15.0f},
                  {"apammo_0", "apammo", 10.0f},
                  {"apammo_x", "apammo", 10.0f},
                  {"apammo_20_extra", "apammo", 20.0f},
                  {"ghost_7", "ghost", 7.0f}};
  // Five of the ten paths make records, in the order added.
  ASSERT_EQ(table.count, 5);
  for (int k = 0; k < table.count; ++k) {
    EXPECT_STREQ(table.points[k].path, expected[k].path);
    EXPECT_STREQ(table.points[k].odf, expected[k].odf);
    EXPECT_FLOAT_EQ(table.points[k].delay, expected[k].delay);
  }
  EXPECT_NE(table.objects[0], 0);
  EXPECT_EQ(table.objects[4], 0) << "an ODF that does not exist still has its record";
}

TEST_F(DeathmatchSessionTest, RespawnPointsStopAtAHundredAndRebuildAfterTheirDelay) {
  // 120 paths of 2 seconds each, more than the table holds.
  for (int k = 0; k < 120; ++k) world.AddPath("apammo_2_" + std::to_string(k), {{static_cast<float>(k), 0.0f}});
  SetUpSession();
  RespawnPointTable& table = RespawnPoints();
  // The table fills to kCapacity and the rest are not added.
  EXPECT_EQ(table.count, RespawnPointTable::kCapacity);
  Handle first = table.objects[0];
  // The map's own apammo_15 is read before the added paths, so the first record has a 15-second
  // delay.
  ASSERT_STREQ(table.points[0].path, "apammo_15");
  world.Kill(first);
  // Killing the object and running one frame marks the point waiting, due the frame's time plus
  // 15.
  Frame();
  EXPECT_EQ(table.points[0].waiting, 1);
  float due = table.points[0].due;
  EXPECT_NEAR(due, world.Time() + 15.0f, 0.01f);
  while (world.Time() <= due) Frame();
  // The loop stops at the first frame past due; by then a new object with a new handle stands
  // there and the wait is cleared.
  EXPECT_NE(table.objects[0], first);
  EXPECT_TRUE(world.Find(table.objects[0]));
  EXPECT_EQ(table.points[0].waiting, 0);
}

TEST_F(DeathmatchSessionTest, EveryLoadResetsTheTauntState) {
  Make();
  TauntState& taunts = Taunts();
  // The state is dirtied first so the reset can be seen.
  taunts.lastShown[3] = 7;
  std::snprintf(taunts.teamName, sizeof taunts.teamName, "%s", "Computer Team 2");
  taunts.nameSet = false;
  // LoadState(true) sets every last-shown slot to -1, the team name back to Bots and nameSet to
  // true.
  dm->LoadState(true);
  EXPECT_EQ(taunts.lastShown[3], -1);
  EXPECT_EQ(taunts.lastShown[11], -1);
  EXPECT_STREQ(taunts.teamName, "Bots");
  EXPECT_TRUE(taunts.nameSet);
}

// With a random computer skill each unit draws one of 0 to 3. A host whose
// draw lies outside the range asked (or is no number) gives the nearest end,
// never a skill no unit has.
TEST_F(DeathmatchSessionTest, ASkillDrawOutsideItsRangeIsHeldWithinIt) {
  // Ivar 22 of 4 is kept as 4, the random setting this test needs.
  Ivar(22, 4);
  SetUpSession();
  ASSERT_EQ(dm->Int(DM::kComputerSkill), 4);
  struct Case {
    float share;  // of the 4 the draw asks
    int skill;
  } cases[] = {{0.6f, 2}, {1.0f, 3}, {1e30f, 3}, {-1e30f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    // The queued value is the next draw the host gives, taken by the unit built next.
    world.QueueRandom(c.share);
    const Handle unit = world.Build("avtank", 5, Matrix{});
    EXPECT_EQ(Obj(unit).skill, c.skill);
  }
}
