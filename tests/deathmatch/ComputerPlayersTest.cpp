// Computer players and roaming units: their teams, craft and timing, whom the
// computer players go for, how they come back, and a sample game with both
// played to its kill limit through the module.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DeathmatchFixture.h"
#include "ScenarioGame.h"

namespace {

using DM = Deathmatch;

// Test helpers that step the world, read the module's computer-player and roaming-unit handle
// slots, list builds from the event log, and place or move objects on the ground.
class ComputerPlayersTest : public DeathmatchFixture {
 protected:
  // Steps single frames until the world reaches the given frame; it does nothing if the world is
  // already there or past it. Later calls carry on from where the last one stopped.
  void RunTo(int frame) {
    while (world.Frame() < frame) Frame();
  }
  // Reads handle slot DM::kBot + k. The tests read 0 as an empty slot, as when a build failed or a
  // slot was cleared.
  Handle Bot(int k) { return dm->Hnd(DM::kBot + k); }
  Handle Roamer(int k) { return dm->Hnd(DM::kRoamer + k); }
  // The objects built from the ODF for the computer teams 11-15 (the host's
  // own craft is one too): the frame and team of each, in order.
  std::vector<std::pair<int, int>> ComputerBuildsOf(const std::string& odf) {
    // Each matching BuildObject event gives its frame and its team, taken from argument 1. Teams
    // below 11 are skipped. For example, a build on team 12 at frame 10 gives {10, 12}.
    std::vector<std::pair<int, int>> out;
    for (const qxs::Event* e : world.log.All("BuildObject", odf)) {
      if (std::stoi(e->Arg(1)) >= 11) out.emplace_back(e->frame, std::stoi(e->Arg(1)));
    }
    return out;
  }
  // Y comes from the floor height at (x, z), so the object sits on the ground there.
  Handle Place(const char* odf, int team, float x, float z) {
    Matrix m;
    m.posit = Vector{x, world.FloorAt(x, z), z};
    return world.Build(odf, team, m);
  }
  // Writes the position straight into the object, so no BuildObject event is logged and
  // ComputerBuildsOf is unaffected.
  void MoveTo(Handle h, float x, float z) { world.Find(h)->where.posit = Vector{x, world.FloorAt(x, z), z}; }
  // A new game whose one computer player stands at (kFarX, kFarZ), far from
  // the map's own objects.
  Handle LoneComputerPlayerFarOut() {
    // Option 9 is what the tests treat as the count of computer players. The first one is built at
    // frame 5, so RunTo(5) is the earliest frame its slot is filled.
    Fresh();
    Ivar(9, 1);
    Make();
    RunTo(5);
    const Handle bot = Bot(0);
    EXPECT_NE(bot, 0);
    // When no bot was built, nothing is moved and 0 is returned, so each caller's ASSERT_NE stops
    // that case.
    if (bot) MoveTo(bot, kFarX, kFarZ);
    return bot;
  }
  static constexpr float kFarX = 2000.0f, kFarZ = 2000.0f;
};

using BuildList = std::vector<std::pair<int, int>>;

}  // namespace

TEST_F(ComputerPlayersTest, TeamsAndTimingByGameOptions) {
  // The bots column lists {frame, team}: one computer player every 5 frames from frame 5. The
  // roamers column lists the roaming units, at frames 40 and 80. Alliance or a rabbit hunt moves
  // every computer player onto one shared team (15 or 14), and then the roaming units take team
  // 13. Game type 3 builds no roaming units.
  struct Case {
    const char* name;
    int allied, rabbitHunt, gameType;
    BuildList bots, roamers;
  } cases[] = {
      {"plain", 0, 0, 0, {{5, 11}, {10, 12}, {15, 13}}, {{40, 15}, {80, 15}}},
      {"teams 1-11 allied", 1, 0, 0, {{5, 15}, {10, 15}, {15, 15}}, {{40, 13}, {80, 13}}},
      {"rabbit hunt", 0, 1, 0, {{5, 14}, {10, 14}, {15, 14}}, {{40, 13}, {80, 13}}},
      {"both", 1, 1, 0, {{5, 14}, {10, 14}, {15, 14}}, {{40, 13}, {80, 13}}},
      {"loot", 0, 0, 3, {{5, 11}, {10, 12}, {15, 13}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Ivar(9, 3);
    // Option 27 sets two roaming units. Svar 12 names their craft, hvsav, and no world letter is
    // added to that name.
    Ivar(27, 2);
    Svar(12, "hvsav");
    Ivar(50, c.allied);
    Ivar(23, c.rabbitHunt);
    Ivar(7, c.gameType);
    Make();
    // Frame 130 is well past the last expected build at frame 80.
    RunTo(130);
    EXPECT_EQ(ComputerBuildsOf("avtanka"), c.bots) << "the map's world letter gives avtank its variant";
    EXPECT_EQ(ComputerBuildsOf("hvsav"), c.roamers);
    EXPECT_EQ(dm->Int(DM::kBotsPresent), 3);
    EXPECT_EQ(dm->Int(DM::kRoamersPresent), static_cast<int>(c.roamers.size()));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NE(Bot(k), 0);
      // Each computer player gets exactly one pilot, keyed by its handle.
      EXPECT_EQ(world.log.Count("AddPilotByHandle", std::to_string(Bot(k))), 1);
    }
  }
}

// Player 2 joins last, so its vehicle set two picks the craft for the computer players.
TEST_F(ComputerPlayersTest, CraftOfTheLastSpawnedTeamInVehicleSetTwo) {
  struct Case {
    const char* setTwoOfTeam2;
    const char* built;
  } cases[] = {
      {"", "avtanka"},       // set 0, then the map's craft, with the letter
      {"svtank", "svtank"},  // no "svtanka": the name itself
      {"avtank", "avtanka"},
      {"nosuchcraft", nullptr}  // nothing built; the slot stays empty until rebuilt
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setTwoOfTeam2);
    Fresh();
    Ivar(9, 1);
    Make();
    // This is set before the join, so the join and the first build at frame 5 both see it.
    world.teams[2].playerOdf[2] = c.setTwoOfTeam2;
    world.JoinPlayer(2, 2, "Bee");
    dm->PlayerJoined(2, 2, true);
    RunTo(5);
    if (c.built) {
      ASSERT_NE(Bot(0), 0);
      EXPECT_EQ(Obj(Bot(0)).odf, c.built);
      EXPECT_EQ(Obj(Bot(0)).team, 11);
    } else {
      EXPECT_EQ(Bot(0), 0);
      // A failed build still counts the player as present, with its slot left at 0.
      EXPECT_EQ(dm->Int(DM::kBotsPresent), 1);
    }
  }
}

// Rebuilds are checked on frames that are multiples of 5, and one slot is handled per check. Slot
// 0 is rebuilt at frame 20 and slot 1 at frame 25. A craft left empty gets a lifespan of 300.
TEST_F(ComputerPlayersTest, ALostComputerPlayerIsRebuiltInItsSlotOnePerFiveFrames) {
  Ivar(9, 3);
  Make();
  RunTo(15);
  const Handle first = Bot(0), second = Bot(1);
  // Both pilots are gone (sniped), their craft stay; the third slot is empty.
  world.SetPilotAboard(first, false);
  world.SetPilotAboard(second, false);
  RunTo(19);
  EXPECT_EQ(Bot(0), first) << "only every fifth frame";
  RunTo(20);
  EXPECT_NE(Bot(0), first);
  EXPECT_NE(Bot(0), 0);
  EXPECT_EQ(Bot(1), second) << "one slot per period";
  ASSERT_NE(world.Find(first), nullptr) << "the craft stays a while";
  EXPECT_EQ(world.log.Last("SetLifespan", std::to_string(first))->Arg(1), "300");
  RunTo(25);
  EXPECT_NE(Bot(1), second);
  EXPECT_EQ(world.log.Count("SetLifespan", std::to_string(second)), 1);

  // Clearing the slot by hand tests the empty-slot path. That path makes a new craft without a
  // lifespan, because there is no old craft to expire.
  dm->Hnd(DM::kBot + 2) = 0;
  RunTo(30);
  EXPECT_NE(Bot(2), 0) << "an empty slot is rebuilt";
  EXPECT_EQ(world.log.Count("SetLifespan", "0"), 0) << "and gets no lifespan";
  EXPECT_EQ(dm->Int(DM::kBotsPresent), 3);
}

// The kill alone triggers the rebuild: no frame is run between the kill and the checks.
TEST_F(ComputerPlayersTest, AKilledComputerPlayerIsRebuiltAtOnceOnItsTeam) {
  Ivar(9, 2);
  Make();
  RunTo(10);
  const Handle lost = Bot(1);
  world.Kill(lost, world.Player(1));
  EXPECT_NE(Bot(1), 0);
  EXPECT_NE(Bot(1), lost);
  // Slot 1 keeps its own team, 12, and the kill is credited to team 1.
  EXPECT_EQ(Obj(Bot(1)).team, 12);
  EXPECT_EQ(world.teams[1].kills, 1);
}

// Option 9 asks for 300, but only 256 are built. At one per 5 frames, the 256th comes at frame
// 1280, which is inside 5 * 256 + 10.
TEST_F(ComputerPlayersTest, AtMost256ComputerPlayers) {
  Ivar(9, 300);
  Make();
  RunTo(5 * 256 + 10);
  EXPECT_EQ(dm->Int(DM::kBotsPresent), 256);
  EXPECT_EQ(ComputerBuildsOf("avtanka").size(), 256u);
  for (int k = 0; k < 256; ++k) ASSERT_NE(Bot(k), 0) << k;
}

// The roaming unit is removed at frame 40 and stays missing through frame 79. It returns at frame
// 80, the next multiple of 40.
TEST_F(ComputerPlayersTest, ALostRoamingUnitIsRebuiltOnTheNextFourSecondTurn) {
  Ivar(27, 1);
  Svar(12, "hvsav");
  Make();
  RunTo(40);
  const Handle unit = Roamer(0);
  ASSERT_NE(unit, 0);
  EXPECT_EQ(Obj(unit).team, 15);
  world.Remove(unit);
  RunTo(41);
  EXPECT_EQ(Roamer(0), 0);
  RunTo(79);
  EXPECT_EQ(Roamer(0), 0);
  RunTo(80);
  EXPECT_NE(Roamer(0), 0);
  EXPECT_EQ(dm->Int(DM::kRoamersPresent), 1);
}

// The first name is 63 characters ("hv" plus 61). The second is one character longer. Both are
// copied over the roaming-unit name, which the module keeps in its int slots read as bytes. The
// built name must be the 63-character one in both cases.
TEST_F(ComputerPlayersTest, RoamingUnitNamesFillingTheirFieldStayInIt) {
  const std::string name63 = "hv" + std::string(61, 'q');
  for (const std::string& stored : {name63, name63 + "r"}) {
    SCOPED_TRACE(stored.size());
    Fresh();
    // Gives the 63-character name a definition, so its build can succeed.
    world.Files().Add(name63 + ".odf", "[GameObjectClass]\nclassLabel = wingman\nmaxHealth = 100\n");
    Ivar(27, 1);
    Make();
    Frame();
    char* field = reinterpret_cast<char*>(&dm->Int(DM::kRoamerOdf));
    std::memset(field, 0, kNameSize);
    std::memcpy(field, stored.data(), std::min<size_t>(stored.size(), kNameSize));
    RunTo(40);
    ASSERT_NE(Roamer(0), 0);
    EXPECT_EQ(Obj(Roamer(0)).odf, name63) << "no room for the world letter; a full field ends at 63";
  }
}

// The bot stands at (2000, 2000), and each object is placed along its own axis at the listed
// distance. A pilot wins when nearer than 1.2 times the enemy: 80 < 120 gives the pilot, while 130
// > 120 keeps the enemy. A pilot inside that bound is preferred even to a nearer power-up. Going
// for a pilot or power-up is a detour: a goto command with kBotHeadingForPickup set.
TEST_F(ComputerPlayersTest, WhomAComputerPlayerGoesFor) {
  enum Expect { Enemy, Pilot, Powerup, Host, OtherBot };
  struct Case {
    const char* name;
    float enemyAt, pilotAt, powerupAt, playerOnFootAt, otherBotAt;  // distances, 0 none
    bool teamsAllied;
    Expect goes;
    bool detour;
  } cases[] = {
      {"pilot nearer than 1.2 x the enemy", 100, 80, 0, 0, 0, false, Pilot, true},
      {"pilot farther", 100, 130, 0, 0, 0, false, Enemy, false},
      {"power-up nearer", 100, 0, 80, 0, 0, false, Powerup, true},
      {"pilot before power-up", 100, 90, 50, 0, 0, false, Pilot, true},
      {"a player on foot is never the enemy", 0, 0, 0, 30, 0, false, Host, false},
      {"no enemy: the nearest unallied computer player", 0, 0, 0, 30, 60, false, OtherBot, false},
      {"no enemy, teams 1-11 allied: the player in a craft", 0, 0, 0, 30, 60, true, Host, false},
  };
  constexpr float kX = kFarX, kZ = kFarZ;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle bot = LoneComputerPlayerFarOut();
    ASSERT_NE(bot, 0);
    Handle enemy = c.enemyAt ? Place("avtank", 5, kX + c.enemyAt, kZ) : 0;
    Handle pilot = c.pilotAt ? Place("aspilo", 0, kX, kZ + c.pilotAt) : 0;
    Handle powerup = c.powerupAt ? Place("apammo", 0, kX - c.powerupAt, kZ) : 0;
    if (c.playerOnFootAt) world.SetPlayer(2, Place("aspilo", 2, kX, kZ - c.playerOnFootAt));
    Handle other = 0;
    if (c.otherBotAt) {
      other = Place("avtanka", 12, kX - c.otherBotAt, kZ);
      // Makes the placed craft a second computer player in slot 1, on team 12, so retargeting can
      // choose it.
      dm->Int(DM::kBotsPresent) = 2;
      dm->Hnd(DM::kBot + 1) = other;
    }
    dm->Bool(DM::kTeamsAllied) = c.teamsAllied;
    dm->RetargetComputerPlayer(0);
    // The array follows the order of the Expect enum, so c.goes indexes it directly.
    const Handle expected[] = {enemy, pilot, powerup, world.Player(1), other};
    const qxs::Object& o = Obj(bot);
    EXPECT_EQ(o.command, c.detour ? qxs::kCmdGoto : qxs::kCmdAttack);
    EXPECT_EQ(o.who, expected[c.goes]);
    EXPECT_EQ(dm->Hnd(DM::kBotTarget), expected[c.goes]);
    EXPECT_EQ(dm->Bool(DM::kBotHeadingForPickup), c.detour);
  }
}

// The pilot, at 80, is nearer than 1.2 times the enemy's 100, so the bot starts on a detour.
// Detours are checked on frames that are multiples of 32. In the last case the count goes from 149
// to 150 at frame 32, which still passes. The detour ends at the check on frame 64.
TEST_F(ComputerPlayersTest, ADetourEndsWhenItsGoalDiesIsReachedOrTakesTooLong) {
  enum End { GoalDies, GoalReached, TooManyChecks };
  for (End end : {GoalDies, GoalReached, TooManyChecks}) {
    SCOPED_TRACE(end);
    const Handle bot = LoneComputerPlayerFarOut();
    const Handle enemy = Place("avtank", 5, 2100, 2000);
    const Handle pilot = Place("aspilo", 0, 2000, 2080);
    dm->RetargetComputerPlayer(0);
    ASSERT_EQ(Obj(bot).who, pilot);
    if (end == GoalDies) world.Kill(pilot);
    // Puts the pilot 1.5 from the bot, which counts as reached.
    if (end == GoalReached) MoveTo(pilot, 2000, 2001.5f);
    if (end == TooManyChecks) dm->Int(DM::kBotGoalChecks) = 149;
    RunTo(31);
    EXPECT_EQ(Obj(bot).command, qxs::kCmdGoto) << "checked every 32 frames";
    RunTo(32);
    if (end == TooManyChecks) {
      EXPECT_EQ(dm->Int(DM::kBotGoalChecks), 150);
      EXPECT_EQ(Obj(bot).command, qxs::kCmdGoto) << "150 checks are still within the limit";
      RunTo(64);
    }
    EXPECT_EQ(Obj(bot).command, qxs::kCmdAttack);
    EXPECT_EQ(Obj(bot).who, enemy);
    EXPECT_FALSE(dm->Bool(DM::kBotHeadingForPickup));
  }
}

// The removed target is still in kBotTarget at frame 31. The check at frame 32 replaces it with
// the remaining enemy at 300.
TEST_F(ComputerPlayersTest, AComputerPlayerWhoseTargetIsGoneTakesANewOne) {
  const Handle bot = LoneComputerPlayerFarOut();
  const Handle first = Place("avtank", 5, 2100, 2000);
  const Handle second = Place("avtank", 6, 2300, 2000);
  dm->RetargetComputerPlayer(0);
  ASSERT_EQ(Obj(bot).who, first);
  world.Remove(first);
  RunTo(31);
  EXPECT_EQ(dm->Hnd(DM::kBotTarget), first);
  RunTo(32);
  EXPECT_EQ(Obj(bot).command, qxs::kCmdAttack);
  EXPECT_EQ(Obj(bot).who, second);
}

// Hunters share team 14. A computer player made the rabbit moves to team 15 and keeps the target
// it had, which is player 2.
TEST_F(ComputerPlayersTest, InARabbitHuntEveryComputerPlayerAttacksEachNewRabbit) {
  Ivar(9, 2);
  Ivar(23, 1);
  Make();
  RunTo(10);
  auto expectAllAttack = [&](Handle rabbit, int skip) {
    for (int k = 0; k < 2; ++k) {
      if (k == skip) continue;
      EXPECT_EQ(Obj(Bot(k)).command, qxs::kCmdAttack) << k;
      EXPECT_EQ(Obj(Bot(k)).who, rabbit) << k;
    }
  };
  EXPECT_EQ(Obj(Bot(0)).team, 14);
  EXPECT_EQ(Obj(Bot(1)).team, 14);
  expectAllAttack(world.Player(1), -1);  // the server's player is the first rabbit

  world.JoinPlayer(2, 2, "Bee");
  dm->PlayerJoined(2, 2, true);
  dm->MakeRabbit(world.Player(2));
  expectAllAttack(world.Player(2), -1);

  const Handle botRabbit = Bot(0);
  dm->MakeRabbit(botRabbit);
  EXPECT_EQ(Obj(botRabbit).team, 15);
  expectAllAttack(botRabbit, 0);
  EXPECT_EQ(Obj(botRabbit).who, world.Player(2)) << "the rabbit itself is left to its own target";

  // A hunter killed is rebuilt at once, and attacks the rabbit from the start.
  world.Kill(Bot(1), world.Player(1));
  expectAllAttack(botRabbit, 0);
}

// ---------------------------------------------------------------- the module

namespace {

// The outcome of a finished scenario: the game-over note and frame, the sorted teams of
// computer-player craft, and the count of roaming units.
struct BotGame {
  std::string note;
  int gameoverFrame = -1;
  std::vector<int> botTeams;
  int roamers = 0;
};

BotGame PlayBots(bool teamPlay, int saveAt) {
  std::unique_ptr<qxs::Game> game = dmtest::PlayScenario(dmtest::kMap, "bots.scn", teamPlay, 100, saveAt);
  const qxs::World& w = game->world();
  BotGame out;
  out.note = w.gameoverNote;
  if (const qxs::Event* e = w.log.First("DoGameover")) out.gameoverFrame = e->frame;
  for (Handle h : w.Handles()) {
    const qxs::Object* o = w.Find(h);
    // Only avtanka craft on teams 11 and up are counted as computer players, which leaves out the
    // player's own craft.
    if (o->odf == "avtanka" && o->team >= 11) out.botTeams.push_back(o->team);
    if (o->odf == "hvsav") ++out.roamers;
  }
  std::sort(out.botTeams.begin(), out.botTeams.end());
  return out;
}

}  // namespace

// Each saveAt value and both play modes must end the same way, at frame 46, with three computer
// players on teams 11 to 13 and two roaming units.
TEST(ComputerPlayersGameTest, ThreeComputerPlayersAndTwoRoamingUnitsToTheKillLimit) {
  for (bool teamPlay : {false, true}) {
    for (int saveAt : {-1, 7, 21, 44, 60}) {
      SCOPED_TRACE(std::string(teamPlay ? "team play" : "single play") + ", saved at " + std::to_string(saveAt));
      BotGame g = PlayBots(teamPlay, saveAt);
      EXPECT_EQ(g.note, teamPlay ? "Team 1 won by score limit." : "kill limit: Host");
      EXPECT_EQ(g.gameoverFrame, 46);
      EXPECT_EQ(g.botTeams, (std::vector<int>{11, 12, 13}));
      EXPECT_EQ(g.roamers, 2);
    }
  }
}
