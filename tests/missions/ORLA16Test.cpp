// The sixteenth campaign mission as a player meets it: the ORLA16 module on
// its sample map, driven frame by frame while the tests approach and fell the
// towers, shoot their guards, field artillery and destroy the crystals, and
// check the guards, the minefield and its detonation, the counter-attackers
// and the endings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EndingChecks.h"
#include "HostFunctions.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA16Slots.h"

using namespace mission_harness;

namespace {

void WinsFourSecondsAfterTheLastCrystal(const RunRecord& r) {
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn16-Win1.wav"), 123);
  EXPECT_FLOAT_EQ(r.outcome.when, 12.3f + 4.0f);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn16-B.wav"), 37) << "the last tower's fall";
  ExpectOpeningEndsAt(r, 51);
}

void LosesTwentySecondsAfterTheRecycler(const RunRecord& r) {
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn16-Fail1.wav"), 31);
  EXPECT_FLOAT_EQ(r.outcome.when, 3.1f + 20.0f);
}

const MissionSpec kOrla16Spec = {"ORLA16",
                                 "ORLA16",
                                 "ORLA16Editor",
                                 "orla16",
                                 // Saved in the opening's chain of shots, and while the mines go off.
                                 {{"win", Won, "ORLA16wn1.des", {10, 60}, WinsFourSecondsAfterTheLastCrystal},
                                  {"lose-recycler", Lost, "ORLA16fl1.des", {20}, LosesTwentySecondsAfterTheRecycler}},
                                 400};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla16Spec);

class ORLA16Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(MissionSetup{Deliverable("ORLA16"), SampleMap("orla16"), std::move(prepare)});
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  void KillAllTowers() {
    for (int k = 0; k < orla16::kTowers; ++k) ASSERT_TRUE(run->Apply("kill odf hbgpow by player"));
  }
  // The frames on which a mine took the detonation's damage.
  std::vector<int> DetonationFrames() {
    std::vector<int> frames;
    for (const qxs::Event* e : run->log().All("Damage")) {
      if (e->Arg(1) == "10000") frames.push_back(e->frame);
    }
    return frames;
  }
  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the saved layout ----

TEST(ORLA16Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla16;
  ExpectPinned(SlotPins{.readElsewhere = {{"kOpeningMessage", kOpeningMessage, 41},
                                          {"kTowerFallMessage", kTowerFallMessage, 114},
                                          {"kTowerCount", kTowerCount, 3},
                                          {"kGuardsPerTower", kGuardsPerTower, 4},
                                          {"kNextMine", kNextMine, 5}},
                        .unseenByTheSavedBytes = {{"kMinefieldLaid", kMinefieldLaid, 2},
                                                  {"kOpeningOver", kOpeningOver, 12},
                                                  {"kLost", kLost, 14},
                                                  {"kWon", kWon, 15},
                                                  {"kDetonating", kDetonating, 18},
                                                  {"kAllTowersDown", kAllTowersDown, 19},
                                                  {"kFirstGuardsSpawned", kFirstGuardsSpawned, 20},
                                                  {"kFirstTowerDown", kFirstTowerDown, 27},
                                                  {"kFirstFactoryDemolished", kFirstFactoryDemolished, 37},
                                                  {"kFirstDemolition", kFirstDemolition, 13},
                                                  {"kFirstArtillery", kFirstArtillery, 116},
                                                  {"kFirstCounterAttacker", kFirstCounterAttacker, 244}}});
  MissionRun run(MissionSetup{Deliverable("ORLA16"), SampleMap("orla16"), {}});
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 41, 17, 379, 6);
}

// ---- the base ----

// The recycler is read from the engine in the frame that builds it: the
// engine has filed it by then, as the host reports it while building.
TEST_F(ORLA16Test, TheSampleMapBuildsEverythingAndTheRecyclerIsKnownInTheBuildFrame) {
  Open();
  run->Frame();
  EXPECT_EQ(run->ConsoleLines("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(run->Peek().HandleAt(orla16::kOwnRecycler), run->Newest("avrecy"));
  for (const auto& [odf, count] : std::vector<std::pair<std::string, int>>{
           {"hbfact", 4}, {"hbcrys", 3}, {"hbgpow", 7}, {"apcamr", 2}, {"avfigh", 2}, {"avturr", 2}}) {
    EXPECT_EQ(run->log().Count("BuildObject", odf), count) << odf;
  }
  std::vector<std::string> names;
  for (const qxs::Event* e : run->log().All("SetObjectiveName")) names.push_back(e->Arg(1));
  const std::vector<std::string> kNames = {"Texas",   "Furies Factory", "Home Base", "Tower 1", "Tower 2",
                                           "Tower 3", "Tower 4",        "Tower 5",   "Tower 6", "Tower 7"};
  EXPECT_EQ(names, kNames);
  run->Frames(60);
  EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn1701.otf", colour::kWhite)});
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

TEST_F(ORLA16Test, TheOpeningRunsItsSevenShotsInTurn) {
  Open([](qxs::World& w) {
    w.cameraPathFrames = 3;
    w.SetAudioLength("Nmisn16-A.wav", 100.0f);
  });
  run->Frames(40);
  std::vector<std::string> paths;
  for (const qxs::Event* e : run->log().All("CameraPath")) paths.push_back(e->Arg(0));
  const std::vector<std::string> kShots = {"cineractive1", "cineractive2", "cineractive3", "cineractive5",
                                           "cineractive6", "cineractive4", "cineractive7"};
  EXPECT_EQ(paths, kShots);
  EXPECT_EQ(run->log().Count("CameraFinish"), 1) << "after the seventh";
  run->FinishAudio("Nmisn16-A.wav");
  run->Frame();
  EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn1701.otf", colour::kWhite)});
}

// A cancel in any shot ends the opening in that frame: the message stops and
// the objectives come, whether or not the chain would have run on.
TEST_F(ORLA16Test, TheOpeningEndsInTheFrameThePlayerCancelsIt) {
  for (const char* shot : {"cineractive2", "cineractive7"}) {
    SCOPED_TRACE(shot);
    Open([](qxs::World& w) {
      w.cameraPathFrames = 3;
      w.SetAudioLength("Nmisn16-A.wav", 100.0f);
    });
    ASSERT_TRUE(run->RunUntilCalled("CameraPath", shot, 40));
    run->CancelCamera();
    run->Frame();
    EXPECT_TRUE(run->Peek().Bool(orla16::kOpeningOver));
    EXPECT_FALSE(run->Playing("Nmisn16-A.wav"));
    EXPECT_EQ(run->log().Count("StopAudioMessage"), 1);
    run->Frame();
    EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn1701.otf", colour::kWhite)});
  }
}

// ---- endings ----

// The crystals are all the win asks for; after it the factories are
// demolished one after another, the last 3.2 s on, within the 4 s the win
// leaves before the game ends.
TEST_F(ORLA16Test, TheCrystalsBeforeTheTowersWinAtOnceAndTheFactoriesFall) {
  Open();
  run->Frames(5);
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(run->Apply("kill odf hbcrys by player"));
  run->Frame();
  EXPECT_EQ(run->FrameOfFirst("WinMission"), 6);
  EXPECT_EQ(run->log().Count("BuildObject", "QXRboltmine"), 0) << "no minefield";
  run->Frames(40);
  std::vector<int> demolitions;
  for (const qxs::Event* e : run->log().All("Damage")) {
    if (e->Arg(1) == "200000") demolitions.push_back(e->frame);
  }
  EXPECT_EQ(demolitions, (std::vector<int>{12, 17, 32, 39}));
  EXPECT_EQ(run->world().EndFrame(), 6 + 40);
  EXPECT_EQ(run->CountAround("hbfact"), 0);
  EXPECT_TRUE(run->RunUntilDecided(100));
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
}

// A crystal the map cannot build counts as destroyed: named once.
TEST_F(ORLA16Test, ACrystalTheMapLacksIsNamed) {
  Open([](qxs::World& w) { w.Files().Remove("hbcrys.odf"); });
  run->Frame();
  EXPECT_EQ(run->ConsoleLines("ERROR: ").size(), 3u);
  EXPECT_EQ(run->log().Count("WinMission"), 1);
}

// ---- the minefield ----

TEST_F(ORLA16Test, TheMinefieldIsLaidOnceByWhicheverTriggerComesFirst) {
  // An enemy of factory 2 near an approach lays it at the next test, 3 s apart.
  Open();
  run->Frames(5);
  ASSERT_TRUE(run->Apply("move player path pt2"));
  run->Frames(100);
  EXPECT_EQ(run->log().Count("BuildObject", "QXRboltmine"), orla16::kMines);
  EXPECT_EQ(run->FrameOfFirst("BuildObject", "QXRboltmine"), 102) << "the first test, 10 s in";
  KillAllTowers();
  run->Frames(5);
  EXPECT_EQ(run->log().Count("BuildObject", "QXRboltmine"), orla16::kMines) << "not laid again";

  // The last tower's fall lays it; an approach after that lays nothing more.
  Open();
  run->Frames(5);
  KillAllTowers();
  run->Frame();
  EXPECT_EQ(run->log().Count("BuildObject", "QXRboltmine"), orla16::kMines);
  ASSERT_TRUE(run->Apply("move player path pt2"));
  run->Frames(150);
  EXPECT_EQ(run->log().Count("BuildObject", "QXRboltmine"), orla16::kMines);
}

// One mine every tenth of the tick rate, in frames; a rate below 10 (or a
// host that reports 0) sets one off a frame.
TEST_F(ORLA16Test, TheMinesGoOffAtATenthOfTheTickRate) {
  struct Case {
    const char* name;
    std::function<void(qxs::World&)> prepare;
    int period;
  };
  const std::vector<Case> kCases = {{"10 a second", {}, 1},
                                    {"20 a second", [](qxs::World& w) { w.tickRate = 20; }, 2},
                                    {"5 a second", [](qxs::World& w) { w.tickRate = 5; }, 1},
                                    {"a host that reports 0", [](qxs::World& w) { w.misreportedTickRate = 0; }, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Open(c.prepare);
    run->Frames(5);
    KillAllTowers();
    run->Frames(64 * c.period + 10);
    const std::vector<int> frames = DetonationFrames();
    ASSERT_EQ(frames.size(), static_cast<size_t>(orla16::kMines));
    for (size_t k = 1; k < frames.size(); ++k) EXPECT_EQ(frames[k] - frames[k - 1], c.period) << k;
    EXPECT_EQ(run->CountAround("QXRboltmine"), 0);
    EXPECT_FALSE(run->Peek().Bool(orla16::kDetonating));
  }
}

// ---- guards, spawns, counter-attackers ----

TEST_F(ORLA16Test, GuardsSpawnOnApproachAndAShotGuardTurnsOnItsShooter) {
  Open();
  run->Frames(5);
  EXPECT_EQ(run->log().Count("Defend2"), 0);
  ASSERT_TRUE(run->Apply("move player at -700 650"));  // 269 from tower 1, 390 from tower 2
  run->Frames(30);
  const std::vector<const qxs::Event*> orders = run->log().All("Defend2");
  ASSERT_EQ(orders.size(), 2u) << "two guards below the hardest difficulty";
  const Handle guard = run->Newest("hvsat");
  EXPECT_EQ(run->Obj(guard)->command, CommandDefend);
  EXPECT_EQ(run->Obj(guard)->who, run->Peek().HandleAt(orla16::kFirstTower)) << "it defends tower 1";
  run->Frames(30);
  EXPECT_EQ(run->log().Count("Defend2"), 2) << "the guards come once";
  const Handle player = run->Player();
  run->Damage(guard, 10.0f, player);
  run->Frame();
  EXPECT_EQ(run->OrderOf(guard), std::to_string(qxs::kCmdAttack) + " " + std::to_string(player));
}

// An enemy of factory 1 within 360 of point 1 of "savspawn" brings one craft
// out beside each factory, defending it; tested every 5 s from 30 s on, once.
TEST_F(ORLA16Test, AnEnemyNearTheSpawnBringsOutOneCraftAtEachFactoryOnce) {
  Open();
  run->Frame();
  std::vector<std::string> factories;
  for (int k = 0; k < orla16::kFactories; ++k) {
    factories.push_back(std::to_string(run->Peek().HandleAt(orla16::kFirstFactory + k)));
  }
  const auto ambushOrders = [this, &factories] {
    std::vector<std::string> orders;
    for (const qxs::Event* e : run->log().All("Defend2")) {
      for (const std::string& factory : factories) {
        if (e->Arg(1) == factory) orders.push_back(factory + " " + e->Arg(2));
      }
    }
    return orders;
  };
  run->Frames(400);
  EXPECT_TRUE(ambushOrders().empty()) << "the player far from the spawn";
  ASSERT_TRUE(run->Apply("move player at 0 700"));  // 300 from point 1
  run->Frames(60);
  EXPECT_EQ(ambushOrders(), (std::vector<std::string>{factories[0] + " 1", factories[1] + " 1", factories[2] + " 1",
                                                      factories[3] + " 1"}));
  EXPECT_TRUE(run->Peek().Bool(orla16::kFactoryAmbushSent));
  run->Frames(200);
  EXPECT_EQ(ambushOrders().size(), 4u) << "once";
}

// A tower felled before anyone came near never gets its guards.
TEST_F(ORLA16Test, ATowerFelledBeforeItsGuardsCameNeverGetsThem) {
  Open();
  run->Frames(5);
  ASSERT_TRUE(run->Apply("kill oldest hbgpow by player"));  // tower 1
  run->Frame();
  ASSERT_TRUE(run->Apply("move player at -700 650"));  // 269 from tower 1, 390 from tower 2
  run->Frames(30);
  EXPECT_EQ(run->log().Count("Defend2"), 0);
  EXPECT_TRUE(run->Peek().Bool(orla16::kFirstTowerDown));
}

TEST_F(ORLA16Test, AFallenFactorySendsNoMoreCraft) {
  Open();
  run->Frames(5);
  ASSERT_TRUE(run->Apply("kill oldest hbfact by player"));
  run->Frames(100);
  EXPECT_EQ(run->log().Count("BuildObject", "hvsat") + run->log().Count("BuildObject", "hvsav"), 0)
      << "factory 1's spawn at 10 s built nothing";
  run->Frames(910);
  EXPECT_EQ(run->log().Count("BuildObject", "hvsat") + run->log().Count("BuildObject", "hvsav"), 1)
      << "factory 2's at 100 s";
}

TEST_F(ORLA16Test, EachArtilleryPieceDrawsOneCounterAttacker) {
  Open();
  run->Frames(5);
  ASSERT_TRUE(run->Apply("build avartl 1 path avturr1"));
  const Handle first = run->Newest("avartl");
  ASSERT_TRUE(run->Apply("build avartl 1 path avturr2"));
  const Handle second = run->Newest("avartl");
  ASSERT_TRUE(run->Apply("build avtank 1 path avtank1"));
  run->Frames(10);
  ASSERT_EQ(run->log().Count("BuildObject", "hvsav"), 2);
  std::vector<std::string> targets;
  for (Handle h : run->world().Handles()) {
    if (run->Obj(h)->odf == "hvsav") targets.push_back(run->OrderOf(h));
  }
  const std::string attack = std::to_string(qxs::kCmdAttack) + " ";
  EXPECT_EQ(targets, (std::vector<std::string>{attack + std::to_string(first), attack + std::to_string(second)}));
  run->Kill(run->Newest("hvsav"));
  run->Frame();
  EXPECT_EQ(run->log().Count("BuildObject", "hvsav"), 3) << "a fallen counter-attacker is replaced";
  run->Kill(first);
  run->Frames(3);
  EXPECT_EQ(run->log().Count("BuildObject", "hvsav"), 3);
}

// The artillery list holds 128 pieces: one more is not filed and draws no
// counter-attacker. A piece that comes once a slot is free takes it, and
// the slot's counter-attacker, while it lives, is the slot's still.
TEST_F(ORLA16Test, ArtilleryBeyondTheListsHundredAndTwentyEightDrawsNoCounter) {
  Open();
  run->Frames(5);
  for (int k = 0; k <= orla16::kArtillerySlots; ++k) ASSERT_TRUE(run->Apply("build avartl 1 path avturr1"));
  const Handle unfiled = run->Newest("avartl");
  run->Frame();
  EXPECT_EQ(run->log().Count("BuildObject", "hvsav"), orla16::kArtillerySlots);
  SavedBlocks saved = run->Peek();
  for (int k = 0; k < orla16::kArtillerySlots; ++k) ASSERT_NE(saved.HandleAt(orla16::kFirstArtillery + k), unfiled);
  const Handle lost = saved.HandleAt(orla16::kFirstArtillery + 5);
  run->Kill(lost);
  run->Frames(2);
  EXPECT_EQ(run->log().Count("BuildObject", "hvsav"), orla16::kArtillerySlots) << "the unfiled piece stays unfiled";
  ASSERT_TRUE(run->Apply("build avartl 1 path avturr2"));
  const Handle latest = run->Newest("avartl");
  run->Frame();
  EXPECT_EQ(run->Peek().HandleAt(orla16::kFirstArtillery + 5), latest);
  EXPECT_EQ(run->log().Count("BuildObject", "hvsav"), orla16::kArtillerySlots);
  run->Kill(saved.HandleAt(orla16::kFirstCounterAttacker + 5));
  run->Frame();
  EXPECT_EQ(run->log().Count("BuildObject", "hvsav"), orla16::kArtillerySlots + 1);
  EXPECT_EQ(run->OrderOf(run->Newest("hvsav")), std::to_string(qxs::kCmdAttack) + " " + std::to_string(latest));
}
