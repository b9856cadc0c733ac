#include <algorithm>
#include <chrono>
#include <filesystem>

#include "Game.h"
#include "Scenario.h"
#include "host/StandInFixture.h"

using qxs::Outcome;

TEST_F(StandInTest, BuildReportsTheObjectBeforeReturningAndHandlesAreNeverReused) {
  Handle seenDuringAdd = 0;
  // If IsAround fails inside the callback, -1 is recorded, which shows the object was reported
  // before it existed.
  plugin.onAdded = [&](Handle h) { seenDuringAdd = IsAround(h) ? h : -1; };
  Handle a = BuildObject("avtank", 1, At(0, 0));
  EXPECT_EQ(seenDuringAdd, a) << "the plug-in hears of the object while BuildObject runs";
  RemoveObject(a);
  // ODF names match in any case, and a fresh handle is larger than a removed one, never a reuse of
  // it.
  Handle b = BuildObject("AVTANK", 1, At(0, 0));
  EXPECT_NE(a, b);
  EXPECT_GT(b, a);
  // An unknown ODF, an empty name or a path name that matches no path builds nothing and returns
  // handle 0.
  EXPECT_EQ(BuildObject("nothing", 1, At(0, 0)), 0);
  EXPECT_EQ(BuildObject("", 1, At(0, 0)), 0);
  EXPECT_EQ(BuildObject("avtank", 1, "no path"), 0);
}

TEST_F(StandInTest, NestedBuildsInsideObjectAddedAreDeliveredToo) {
  int depth = 0;
  // Only the first callback builds, so the silo's own add does not build again; without the depth
  // check the nesting would never end.
  plugin.onAdded = [&](Handle) {
    if (depth++ == 0) BuildObject("abstor", 0, At(-4000, -4000));
  };
  Handle h = BuildObject("avtank", 2, At(5, 5));
  // The tank's event comes first because RecordingPlugin logs it before it calls onAdded, which
  // builds the silo.
  ASSERT_EQ(plugin.events.size(), 2u);
  EXPECT_EQ(plugin.events[0], "added " + std::to_string(h));
  EXPECT_EQ(world.ObjectCount(), 2);
}

TEST_F(StandInTest, ABuildingsTapsAreMadeWithItAndReportedFirst) {
  // Tap slots 1, 3 and 4 are read by GetTap as indexes 0, 2 and 3; slot 4 names an ODF that is not
  // present.
  world.Files().Add("abcomm.odf",
                    "[GameObjectClass]\nclassLabel = commtower\ntapOdf1 = abtap\ntapOdf3 = abtap\n"
                    "tapOdf4 = nothing\n");
  world.Files().Add("abtap.odf", "[GameObjectClass]\nclassLabel = powered\ntapOdf1 = abtap\n");
  Handle tapSeenByTheBuilding = -1;
  // Reads the building's first tap while its own add is being heard, which shows the taps exist by
  // then.
  plugin.onAdded = [&](Handle h) {
    if (world.Find(h)->odf == "abcomm") tapSeenByTheBuilding = GetTap(h, 0);
  };
  Handle comm = BuildObject("abcomm", 4, At(30, 40));
  Handle tap0 = GetTap(comm, 0), tap2 = GetTap(comm, 2);
  ASSERT_NE(tap0, 0);
  ASSERT_NE(tap2, 0);
  EXPECT_EQ(GetTap(comm, 1), 0);
  EXPECT_EQ(GetTap(comm, 3), 0) << "a tap ODF that does not exist makes no tap";
  EXPECT_EQ(tapSeenByTheBuilding, tap0);
  // Each tap is reported before the building that made it.
  EXPECT_EQ(plugin.events, (std::vector<std::string>{"added " + std::to_string(tap0), "added " + std::to_string(tap2),
                                                     "added " + std::to_string(comm)}));
  EXPECT_EQ(GetTeamNum(tap2), 4);
  Vector where;
  GetPosition(tap2, where);
  EXPECT_EQ(where.x, 30.0f);
  EXPECT_EQ(GetTap(tap0, 0), 0) << "a tap has no taps of its own";
  // Only the one BuildObject call is logged; the taps made with it are not.
  EXPECT_EQ(world.log.Count("BuildObject"), 1);
  RemoveObject(comm);
  EXPECT_TRUE(IsAround(tap0)) << "taps outlive their building";
}

TEST_F(StandInTest, RemovedObjectCanStillBeQueriedDuringObjectRemoved) {
  Handle h = BuildObject("avtank", 3, At(10, 20));
  std::string odf;
  int team = -1;
  // While ObjectRemoved runs, the removed object still answers queries about its ODF and team.
  plugin.onRemoved = [&](Handle gone) {
    char name[kInfoTextSize];
    GetObjInfo(gone, InfoOdfName, name);
    odf = name;
    team = GetTeamNum(gone);
    RemoveObject(gone);  // a plug-in removing it again must not recurse
  };
  RemoveObject(h);
  EXPECT_EQ(odf, "avtank");
  EXPECT_EQ(team, 3);
  EXPECT_FALSE(IsAround(h));
  EXPECT_EQ(plugin.events.back(), "removed " + std::to_string(h));
}

TEST_F(StandInTest, GoneAndZeroHandlesAnswerNeutrally) {
  Handle gone = BuildObject("avtank", 1, At(0, 0));
  RemoveObject(gone);
  // Handle 0, a removed handle, a negative value and one never issued must all get the same
  // neutral answers.
  for (Handle h : {Handle{0}, gone, Handle{-5}, Handle{999999}}) {
    SCOPED_TRACE(h);
    Handle copy = h;
    EXPECT_FALSE(IsAround(h));
    EXPECT_FALSE(IsAlive(copy));
    EXPECT_FALSE(IsPlayer(h));
    EXPECT_EQ(GetHealth(h), 0.0f);
    EXPECT_STREQ(GetLabel(h), "");
    // The buffer is filled with junk first, so the check shows that a failed GetObjInfo leaves it
    // empty.
    char text[kInfoTextSize] = "junk";
    EXPECT_FALSE(GetObjInfo(h, InfoOdfName, text));
    EXPECT_STREQ(text, "");
    Handle other = BuildObject("avtank", 1, At(1, 1));
    HostServices services = qxs::MakeHostServices();
    // Distances from something that is not there come out huge, not 0.
    EXPECT_GT(services.GetObjectDistance(copy, other), 100000.0f);
    EXPECT_GT(services.GetPathPointDistance(copy, "anywhere", 0), 100000.0f);
    // These calls must return without effect, and GetPosition must zero the vector it is given.
    RemoveObject(h);
    SetTeamNum(h, 4);
    SelfDamage(h, 1e20f);
    Vector v{1, 2, 3};
    GetPosition(h, v);
    EXPECT_EQ(v.x, 0.0f);
    // Removing the helper on each pass means every iteration starts with only the object built in
    // it.
    RemoveObject(other);
  }
}

TEST_F(StandInTest, TeamsAreAlwaysZeroToFifteen) {
  // Team 40 is clamped to 15 and -3 to 0; player 99 has no handle, and team -1 is allied with no
  // one.
  Handle h = BuildObject("avtank", 40, At(0, 0));
  EXPECT_EQ(GetTeamNum(h), 15);
  SetTeamNum(h, -3);
  EXPECT_EQ(GetTeamNum(h), 0);
  EXPECT_EQ(GetPlayerHandle(99), 0);
  EXPECT_FALSE(IsTeamAllied(-1, 3));
  EXPECT_TRUE(IsTeamAllied(3, 3)) << "a team is allied with itself";
}

// A team's capacity is what its objects give when it is asked: a recycler
// built or handed over in this very frame counts at once (a mission sets its
// starting scrap right after building its recycler), and one gone counts no more.
TEST_F(StandInTest, ScrapCapacityFollowsTheObjectsWhenAsked) {
  const HostServices services = qxs::MakeHostServices();
  // Built on team 0, the recycler adds nothing to team 1 until SetTeamNum hands it over.
  const Handle recycler = BuildObject("avrecy", 0, At(0, 0));
  EXPECT_EQ(services.GetTeamScrapCapacity(1), 0);
  SetTeamNum(recycler, 1);
  EXPECT_EQ(services.GetTeamScrapCapacity(1), 40) << "within the hand-over frame";
  EXPECT_EQ(services.GetTeamScrapCapacity(0), 0);
  services.SetTeamScrap(1, 30);
  EXPECT_EQ(services.GetTeamScrap(1), 30);
  // 30 + 25 = 55 is cut to the capacity of 40.
  services.AddTeamScrap(1, 25);
  EXPECT_EQ(services.GetTeamScrap(1), 40) << "kept within the capacity";
  BuildObject("avrecy", 1, At(50, 0));
  // Two recyclers give 2 × 40 = 80.
  EXPECT_EQ(services.GetTeamScrapCapacity(1), 80);
  RemoveObject(recycler);
  EXPECT_EQ(services.GetTeamScrapCapacity(1), 40);
  // SetTeamScrap is kept within the capacity too: 70 becomes 40 once one recycler is gone.
  services.SetTeamScrap(1, 70);
  EXPECT_EQ(services.GetTeamScrap(1), 40);
}

TEST_F(StandInTest, PlayerOnFootClimbsBackIntoItsCraft) {
  world.Files().Add("aspilo.odf", "[GameObjectClass]\nclassLabel = person\n");
  Handle craft = BuildObject("avtank", 1, At(10, 20));
  world.SetPlayer(1, craft);
  // HopOut returns the pilot's handle and leaves the craft's pilot flag false.
  Handle pilot = world.HopOut(1);
  ASSERT_NE(pilot, 0);
  EXPECT_FALSE(world.Find(craft)->pilot) << "the craft stands empty";
  // EnterCraft makes the craft the local player again and removes the pilot object.
  world.EnterCraft(craft);
  EXPECT_EQ(world.LocalPlayer(), craft);
  EXPECT_TRUE(world.Find(craft)->pilot);
  EXPECT_EQ(world.Find(pilot), nullptr) << "the pilot climbed in";
}

TEST_F(StandInTest, TheFirstEndingHolds) {
  // The loss at 12 s stays the result even though a win at 13 s follows it.
  world.End(Outcome::Lost, 12.0f, "ORLA01fl.des");
  world.End(Outcome::Won, 13.0f, "ORLA01wn.des");
  EXPECT_EQ(world.Result().kind, Outcome::Lost);
  EXPECT_EQ(world.Result().debriefing, "ORLA01fl.des");
  EXPECT_EQ(world.log.Count("WinMission"), 1) << "the later call is still logged";
}

TEST_F(StandInTest, AudioIsDoneAfterItsLengthOrWhenFinished) {
  // A 3-second message stays unfinished at 2.9 s, and the test expects two more clock steps to
  // carry it past its length.
  world.SetAudioLength("long.wav", 3.0f);
  int id = AudioMessage("long.wav", false);
  EXPECT_FALSE(IsAudioMessageDone(id));
  while (world.Time() < 2.9f) world.AdvanceClock();
  EXPECT_FALSE(IsAudioMessageDone(id));
  world.AdvanceClock();
  world.AdvanceClock();
  EXPECT_TRUE(IsAudioMessageDone(id));
  // FinishAudio ends a message at once, whatever its length; handle 0 also counts as done.
  int other = AudioMessage("", false);
  world.FinishAudio(other);
  EXPECT_TRUE(IsAudioMessageDone(other));
  EXPECT_TRUE(IsAudioMessageDone(0));
}

TEST_F(StandInTest, RestoredWorldRenumbersHandlesAndConvertsSavedOnes) {
  Handle tank = BuildObject("avtank", 1, At(3, 4));
  Handle store = BuildObject("abstor", 2, At(5, 6));
  // The tank's handle is stored inside another object, so the restore must rewrite that reference
  // as well as the player slot.
  world.Find(store)->taps[0] = tank;
  world.SetPlayer(1, tank);
  // The copy issues new handles, and ConvertHandle maps each old handle to its new one.
  qxs::World copy = world.RestoredCopy();
  Handle newTank = copy.ConvertHandle(tank);
  Handle newStore = copy.ConvertHandle(store);
  EXPECT_NE(newTank, tank);
  ASSERT_NE(copy.Find(newTank), nullptr);
  EXPECT_EQ(copy.Find(newStore)->taps[0], newTank);
  EXPECT_EQ(copy.Player(1), newTank);
  // Both 0 and a value that never named an object convert to 0.
  EXPECT_EQ(copy.ConvertHandle(0), 0);
  EXPECT_EQ(copy.ConvertHandle(123456), 0) << "a value that was no object converts to none";
}

TEST_F(StandInTest, ScriptedRandomValuesComeFirstThenTheSeededSource) {
  // A queued share of 0.25 drawn over a range of 10 gives 2.5.
  world.QueueRandom(0.25f);
  EXPECT_EQ(GetRandomFloat(10.0f), 2.5f) << "a queued value is the share of the range drawn";
  qxs::World a, b;
  // Two worlds seeded alike draw the same values, and a negative range draws from [-4, 0].
  a.Seed(7);
  b.Seed(7);
  EXPECT_EQ(a.Random(100.0f), b.Random(100.0f));
  float negative = a.Random(-4.0f);
  EXPECT_LE(negative, 0.0f);
  EXPECT_GE(negative, -4.0f);
}

TEST(ScenarioTest, ScavengerLoadsDeploymentAndTargetsAreSetAsPlayWouldSetThem) {
  qxs::Game game;
  qxs::World& w = game.world();
  w.Files().Add("avtank.odf", "[GameObjectClass]\nclassLabel = wingman\n");
  Handle a = w.Build("avtank", 1, Matrix{}), b = w.Build("avtank", 2, Matrix{});
  const std::string sa = std::to_string(a), sb = std::to_string(b);
  qxs::Scenario scenario;
  // Loads a with 12 scrap, deploys a, has a target b, and loads b with 0; all four lines are due
  // at frame 0.
  ASSERT_TRUE(scenario.Parse("at 0 load handle " + sa + " 12\nat 0 deploy handle " + sa + "\nat 0 target handle " + sa +
                             " handle " + sb + "\nat 0 load handle " + sb + " 0\n"));
  EXPECT_TRUE(scenario.ApplyDue(game));
  EXPECT_EQ(GetScavengerCurScrap(a), 12);
  EXPECT_EQ(GetScavengerCurScrap(b), 0);
  EXPECT_TRUE(IsDeployed(a));
  EXPECT_EQ(GetTarget(a), b);

  qxs::Scenario later;
  // A target line without a second object clears a's target to 0.
  ASSERT_TRUE(later.Parse("at 0 undeploy handle " + sa + "\nat 0 target handle " + sa + "\n"));
  EXPECT_TRUE(later.ApplyDue(game));
  EXPECT_FALSE(IsDeployed(a));
  EXPECT_EQ(GetTarget(a), 0);
}

// The user's target is what the local player's own object aims at: another
// unit's target is not, and a target that is gone is none.
TEST(ScenarioTest, TheUserTargetIsThePlayersOwn) {
  qxs::Game game;
  qxs::World& w = game.world();
  w.Files().Add("avtank.odf", "[GameObjectClass]\nclassLabel = wingman\n");
  Handle player = w.Build("avtank", 1, Matrix{}), other = w.Build("avtank", 1, Matrix{});
  Handle drone = w.Build("avtank", 2, Matrix{});
  // With no player set, there is no user target.
  EXPECT_EQ(GetUserTarget(), 0) << "no player";
  w.SetPlayer(1, player);
  const std::string sd = std::to_string(drone);
  qxs::Scenario scenario;
  // Another unit's target does not count as the user's target.
  ASSERT_TRUE(scenario.Parse("at 0 target handle " + std::to_string(other) + " handle " + sd + "\n"));
  EXPECT_TRUE(scenario.ApplyDue(game));
  EXPECT_EQ(GetUserTarget(), 0);
  qxs::Scenario aimed;
  // "target player" sets the local player's own target.
  ASSERT_TRUE(aimed.Parse("at 0 target player handle " + sd + "\n"));
  EXPECT_TRUE(aimed.ApplyDue(game));
  EXPECT_EQ(GetUserTarget(), drone);
  // Once the drone is killed, the user target is 0 again.
  w.Kill(drone);
  EXPECT_EQ(GetUserTarget(), 0);
}

// A tug is ordered to pick an object up; a scenario has it take the object
// and let it go where it stands.
TEST(ScenarioTest, PickupIsAnOrderAndTheScenarioCarriesAndDrops) {
  qxs::Game game;
  qxs::World& w = game.world();
  w.Files().Add("avtank.odf", "[GameObjectClass]\nclassLabel = tug\n");
  const Handle tug = w.Build("avtank", 2, Matrix{});
  const Handle relic = w.Build("avtank", 0, Matrix{});
  // Pickup only sets the order, kCmdPickup with the relic as its target, and logs its arguments.
  Pickup(tug, relic, 1);
  EXPECT_EQ(w.Find(tug)->command, qxs::kCmdPickup);
  EXPECT_EQ(GetCurrentWho(tug), relic);
  EXPECT_EQ(w.log.Last("Pickup")->args, (std::vector<std::string>{std::to_string(tug), std::to_string(relic), "1"}));
  EXPECT_EQ(w.Find(relic)->carrier, 0) << "the order alone carries nothing";

  const std::string sr = std::to_string(relic), st = std::to_string(tug);
  qxs::Scenario scenario;
  // Carries at frame 0, drops at frame 1, then tries to drop again at frame 2.
  ASSERT_TRUE(scenario.Parse("at 0 carry handle " + sr + " by handle " + st + "\nat 1 drop handle " + sr +
                             "\nat 2 drop handle " + sr + "\n"));
  EXPECT_TRUE(scenario.ApplyDue(game));
  // Moving the tug and ending the frame brings the carried relic to x = 40.
  w.Find(tug)->where.posit.x = 40.0f;
  w.AfterFrame();
  EXPECT_EQ(w.Find(relic)->where.posit.x, 40.0f) << "carried";
  // Moving the clock forward makes the "at 1" drop line due.
  w.AdvanceClock();
  EXPECT_TRUE(scenario.ApplyDue(game));
  // After the drop, the tug's move to 80 no longer moves the relic.
  w.Find(tug)->where.posit.x = 80.0f;
  w.AfterFrame();
  EXPECT_EQ(w.Find(relic)->where.posit.x, 40.0f) << "dropped where it stood";
  // The second drop fails because nothing carries the relic any more, so ApplyDue returns false.
  w.AdvanceClock();
  EXPECT_FALSE(scenario.ApplyDue(game)) << "nothing carries it any more";
}

TEST_F(StandInTest, DamageIsLoggedAndDestroysAtNoHealthLeft) {
  Handle h = BuildObject("avtank", 1, At(0, 0));
  // 2000 − 2.5 = 1997.5, which is held as 1997.
  DamageF(h, 2.5f);
  EXPECT_EQ(world.Find(h)->health, 1997);
  // Damage of 1997 leaves no health, and the object is removed.
  DamageF(h, 1997.0f);
  EXPECT_FALSE(IsAround(h));
  // Damage to an object that is gone is still logged, with "(no object)" added.
  DamageF(h, 1.0f);
  ASSERT_EQ(world.log.Count("DamageF"), 3);
  EXPECT_EQ(world.log.All("DamageF")[0]->args, (std::vector<std::string>{std::to_string(h), "2.5"}));
  EXPECT_EQ(world.log.All("DamageF")[2]->args, (std::vector<std::string>{std::to_string(h), "1", "(no object)"}))
      << "damage to a gone object is asked of nothing";
}

// Scenario lines that make units, and the lines that cannot be applied: a console line each, nothing built.
TEST(ScenarioActions, BuildAppliesOrSaysWhyNot) {
  qxs::Game game;
  qxs::World& w = game.world();
  w.Files().Add("avscav.odf", "[GameObjectClass]\nclassLabel = scavenger\n");
  w.Files().Add("aspilo.odf", "[GameObjectClass]\nclassLabel = person\n");
  // Path point 1 of field is (200, 50); there is no point 2.
  w.AddPath("field", {{100.0f, 0.0f}, {200.0f, 50.0f}});
  // The map line makes the player's scavenger, which the "near player" line builds beside.
  ASSERT_TRUE(w.AddMapLine("object avscav 1 at 0 0 player"));
  qxs::Scenario scenario;
  // Two lines build; a missing path point, an unknown ODF and an unknown path each fail, so
  // ApplyDue returns false with three console lines.
  ASSERT_TRUE(
      scenario.Parse("at 0 build avscav 1 path field 1\n"
                     "at 0 build avscav 2 near player 10\n"
                     "at 0 build avscav 1 path field 2\n"
                     "at 0 build nosuch 1 at 0 0\n"
                     "at 0 build avscav 1 path nowhere\n"));
  EXPECT_FALSE(scenario.ApplyDue(game));
  std::vector<Handle> scavengers;
  // The scavengers are collected in the order Handles lists them: the map's first, then the two
  // built.
  for (Handle h : w.Handles()) {
    if (w.Find(h)->odf == "avscav") scavengers.push_back(h);
  }
  ASSERT_EQ(scavengers.size(), 3u) << "the map's and two built";
  EXPECT_FLOAT_EQ(w.Find(scavengers[1])->where.posit.x, 200.0f);
  EXPECT_FLOAT_EQ(w.Find(scavengers[1])->where.posit.z, 50.0f);
  EXPECT_EQ(w.Find(scavengers[2])->team, 2);
  EXPECT_FLOAT_EQ(w.Find(scavengers[2])->where.posit.x, 10.0f);
  EXPECT_EQ(w.console.size(), 3u) << "no point 2, no ODF, no path";
}

// A scenario is checked as it is read: a step with an argument missing, a
// number out of its range or one that is not a number at all is an error
// naming its line, and nothing of the scenario is played.
TEST(ScenarioTest, ArgumentsAreCheckedWhenTheScenarioIsRead) {
  struct Row {
    const char* step;
    const char* error;
  } rows[] = {
      {"at 0 load player -4", "load: scrap '-4' is not a whole number from 0 to 2147483647"},
      {"at 0 build avscav 1 path field -3", "build: path point '-3' is not a whole number"},
      {"at 0 build avscav 16 at 0 0", "build: team '16' is not a whole number from 0 to 15"},
      {"at 0 build avscav 1", "build: no place"},
      {"at 0 score player 1e30", "score: points '1e30' is not a whole number"},
      {"at 0 score player 99999999999", "score: points '99999999999' is not a whole number"},
      {"at 0 score player", "score: no points"},
      {"at 0 team player 1e30", "team: team '1e30' is not a whole number"},
      {"at 0 damage player inf", "damage: amount 'inf' is not a finite decimal number within the float range"},
      {"at 0 damage player 1e39", "damage: amount '1e39' is not a finite decimal number within the float range"},
      {"at 0 damage player", "damage: no amount"},
      {"at 0 move player at 5 nan", "move: z 'nan' is not a finite decimal number within the float range"},
      {"at 0 move player near label x 1e40",
       "move: distance '1e40' is not a finite decimal number within the float range"},
      {"at 0 move player at 0x10 0", "move: x '0x10' is not a finite decimal number within the float range"},
      {"at 0 move player at 1.5x 0", "move: x '1.5x' is not a finite decimal number within the float range"},
      {"at 0 move handle -1 at 0 0", "move: handle '-1' is not a whole number"},
      {"at 0 kill team 99", "kill: team '99' is not a whole number from 0 to 15"},
      {"at 0 kill player extra", "kill: unexpected 'extra'"},
      {"at 0 kill", "kill: no object"},
      {"at 0 carry player label x", "carry: no 'by'"},
      {"at 0 join 5", "join: no team"},
      {"at 0 leave 16", "leave: team '16'"},
      {"at 0 set ivar network.session.ivar7 1.5", "set: value '1.5' is not a whole number"},
      {"at 5 set ivar a.b +-1", "set: value '+-1' is not a whole number"},
      {"at 5 score player +-1", "score: points '+-1' is not a whole number"},
      {"at 5 scrap 1 +-1", "scrap: scrap '+-1' is not a whole number"},
      {"at 5 scrap -+1 5", "scrap: team '-+1' is not a whole number"},
      {"at +-5 finish-audio", "expected 'at <frame> <action>'"},
      {"at 0 set gravity 3", "set: set takes iface, ivar or svar"},
      {"at 0 explode player", "explode: unknown action"},
      {"at 99999999999 finish-audio", "expected 'at <frame> <action>'"},
      {"at -1 finish-audio", "expected 'at <frame> <action>'"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.step);
    qxs::Scenario scenario;
    std::string error;
    EXPECT_FALSE(scenario.Parse(std::string("at 0 finish-audio\n") + r.step + "\n", &error));
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    EXPECT_NE(error.find(r.error), std::string::npos) << error;
  }
  qxs::Scenario names;
  // A multi-word name, negative points, an out-of-range team and numbers below the normal float
  // range all parse.
  EXPECT_TRUE(
      names.Parse("at 3 join 7 4 Long Player Name\nat 4 score team 4 -20\nat 5 team player -3\n"
                  "at 6 move player at 1e-40 -1e-50\n"))
      << "a name of several words; negative points; a team the host brings into range; numbers too small for a "
         "normal float";
}

TEST(ScenarioTest, EverySampleScenarioReads) {
  int read = 0;
  // Looks only at .scn files in the immediate subfolders of QX_DATA_DIR.
  for (const auto& folder : std::filesystem::directory_iterator(QX_DATA_DIR)) {
    if (!folder.is_directory()) continue;
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
      if (file.path().extension() != ".scn") continue;
      qxs::Scenario scenario;
      std::string error;
      EXPECT_TRUE(scenario.LoadFile(file.path().string(), &error)) << file.path() << ": " << error;
      ++read;
    }
  }
  // Requiring more than 20 files means an empty or misplaced data folder fails rather than passing
  // vacuously.
  EXPECT_GT(read, 20);
}

// An object leaves in constant time: a map of many scrap pieces, whose
// mission removes the oldest piece for each new one past the object limit,
// plays at the pace of a small one. Half of 40,000 removed one by one, in a
// world whose searches are in use, take a moment (a walk over the world per
// removal took minutes), and every search still sees exactly who is left.
TEST_F(StandInTest, RemovingObjectsFromAHugeWorldTakesConstantTime) {
  world.Files().Add("npscrp.odf", "[GameObjectClass]\nclassLabel = scrap\n");
  constexpr int kPieces = 40000;
  std::vector<Handle> pieces;
  pieces.reserve(kPieces);
  for (int k = 0; k < kPieces; ++k) {
    // 400 pieces to a row, 5 units apart: piece k stands at (k % 400 × 5, k / 400 × 5).
    pieces.push_back(
        world.Build("npscrp", 0, At(static_cast<float>(k % 400) * 5.0f, static_cast<float>(k / 400) * 5.0f)));
  }
  // Piece 1 is carried by piece 0, which the removal loop deletes.
  world.Find(pieces[1])->carrier = pieces[0];
  ASSERT_EQ(world.TeamObjects(0).size(), static_cast<size_t>(kPieces));
  world.AdvanceClock();  // every object is handed to the grids to look at again
  const auto start = std::chrono::steady_clock::now();
  // Removes every even-indexed piece, 20,000 in all, through the grid searches that AdvanceClock
  // made active.
  for (int k = 0; k < kPieces; k += 2) world.Remove(pieces[static_cast<size_t>(k)]);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 5.0) << "20,000 removals";
  EXPECT_EQ(world.ObjectCount(), kPieces / 2);
  EXPECT_EQ(world.TeamObjects(0).size(), static_cast<size_t>(kPieces / 2));
  const std::vector<Handle> left = world.Handles();
  ASSERT_EQ(left.size(), static_cast<size_t>(kPieces / 2));
  EXPECT_TRUE(std::is_sorted(left.begin(), left.end()));
  // pieces[0] is gone, so pieces[1] is the smallest handle left.
  EXPECT_EQ(left.front(), pieces[1]);
  EXPECT_EQ(world.Find(pieces[1])->carrier, pieces[0]) << "kept, naming an object that is gone";
  const HostServices services = qxs::MakeHostServices();
  // Find still shows the old carrier handle, but GetCarrier reports 0 because that object is gone.
  EXPECT_EQ(services.GetCarrier(pieces[1]), 0) << "a carrier that is gone carries nothing";
  world.AfterFrame();
  EXPECT_EQ(world.Find(pieces[1])->carrier, 0) << "let go as the frame ends";
  Handle added = world.Build("npscrp", 0, At(2.0f, 0.0f));
  EXPECT_EQ(world.Handles().back(), added);
  // The new piece at (2, 0) is 3 units from pieces[1] at (5, 0); the nearest other piece left,
  // pieces[401] at (5, 5), is 5 units away.
  EXPECT_EQ(services.FindNearestObject(pieces[1]), added)
      << "the grid sees the new piece beside the one left at (5, 0)";
}
