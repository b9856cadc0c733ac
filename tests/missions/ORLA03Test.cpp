// The third campaign mission as a player meets it: the relic found at the
// site the clock chose, its guards, the enemy tug and the five waves, and
// the relic brought home for the win; or the relic never found, taken home
// by the enemy or destroyed, or the player's recycler lost. The sample map
// runs at two frames a second; every scenario takes its places from the
// relic, wherever it lies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EngineLayout.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA03Slots.h"
#include "Random.h"

using namespace mission_harness;

namespace {

using namespace colour;

MissionSetup Orla03(std::function<void(qxs::World&)> prepare = {}) {
  return MissionSetup{Deliverable("ORLA03"), SampleMap("orla03"), std::move(prepare)};
}

// ---- the scenarios ----

// The sample map builds every set piece an ending depends on: no "ERROR: "
// line names one that could not be built.
void NothingFailedToBuild(const RunRecord& r) { EXPECT_EQ(r.FrameOf("PrintConsoleMessage"), -1); }

// The win waits for the last of its messages: the delivery's, or the
// enemy's retreat's.
std::function<void(const RunRecord&)> WinsWhenMessageEnds(const char* message) {
  return [message](const RunRecord& r) {
    NothingFailedToBuild(r);
    const int started = r.FrameOf(std::string("AudioMessage ") + message);
    ASSERT_GT(started, 0);
    EXPECT_EQ(r.outcome.frame, started + 10) << "5 s of message";
    EXPECT_GT(r.FrameOf("AddObjective misn0403.otf 0xFF00FF00"), 0) << "the relic delivered";
    EXPECT_GT(r.FrameOf("AddObjective misn0401.otf 0xFF00FF00"), 0) << "the enemy beaten";
  };
}

// Four reminders 85 s apart from 90 s after the reveal, the loss as the
// deadline's message ends.
void LosesAfterTheFourthReminder(const RunRecord& r) {
  NothingFailedToBuild(r);
  std::vector<int> reminders;
  for (const std::string& line : r.trace) {
    if (line.find("AudioMessage Nmisn03-O.wav") != std::string::npos) reminders.push_back(std::stoi(line));
  }
  ASSERT_EQ(reminders.size(), 4u);
  const int reveal = r.FrameOf("AudioMessage Nmisn03-F.wav");
  EXPECT_EQ(reminders[0] - reveal, 181);
  for (size_t k = 1; k < reminders.size(); ++k) EXPECT_EQ(reminders[k] - reminders[k - 1], 171);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn03-fail1.wav"), reminders[3] + 171);
  EXPECT_EQ(r.outcome.frame, reminders[3] + 171 + 10);
}

// Home with the relic: four messages together, the loss when they end.
void LosesAsTheTugHomeMessagesEnd(const RunRecord& r) {
  NothingFailedToBuild(r);
  const int home = r.FrameOf("AudioMessage Nmisn03-fail3a.wav");
  ASSERT_GT(home, 0);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn03-fail3d.wav"), home);
  EXPECT_EQ(r.FrameOf("CameraPath korreliccam"), home);
  EXPECT_EQ(r.outcome.frame, home + 10);
  EXPECT_GT(home, r.FrameOf("AudioMessage Nmisn03-P.wav")) << "it headed home with the relic first";
}

const MissionSpec kOrla03Spec = {
    "ORLA03",
    "ORLA03",
    "ORLA03Editor",
    "orla03",
    // Saved in the discovery camera, with the relic carried home while the
    // delivery message (the one the win waits for) plays, and while the
    // enemy pulls back and its two messages play.
    {{"win", Won, "ORLA03wn1.des", {14, 76}, WinsWhenMessageEnds("Nmisn03-Tug2.wav")},
     {"win-after-fifth-wave", Won, "ORLA03wn1.des", {528}, WinsWhenMessageEnds("Nmisn03-Win1.wav")},
     {"lose-relic-not-found", Lost, "ORLA03fl1.des", {}, LosesAfterTheFourthReminder},
     {"lose-recycler", Lost, "ORLA03fl2.des", {}, NothingFailedToBuild},
     {"lose-relic-taken", Lost, "ORLA03fl3.des", {}, LosesAsTheTugHomeMessagesEnd},
     {"lose-relic-destroyed", Lost, "ORLA03fl4.des", {}, NothingFailedToBuild}},
    1000,
    // The editor build must draw the site the game build drew.
    [](qxs::World&) { setenv(kFixedClockVariable, "1000", 1); }};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla03Spec);

class ORLA03Test : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(Orla03(std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frame();
  }
  void Apply(const std::string& line) { EXPECT_TRUE(run->Apply(line)) << line; }
  void RunTo(int frame) { run->Frames(frame - run->world().Frame()); }
  // Plays a sample scenario up to the frame (its steps due by then applied).
  void PlayScenarioTo(const std::string& name, int frame) {
    qxs::Scenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.Parse(SampleScenario("orla03", name), &error)) << error;
    while (run->world().Frame() < frame) {
      ASSERT_TRUE(scenario.ApplyDue(run->game()));
      run->Frame();
    }
  }
  Handle Relic() { return run->Newest("obdata"); }
  std::string Order(int command, Handle who) { return std::to_string(command) + " " + std::to_string(who); }

  FixedClock clock{1000};
  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the saved layout ----

TEST(ORLA03Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla03;
  ExpectPinned(SlotPins{.readElsewhere = {{"kTugs", kTugs, 67},
                                          {"kRelicSite", kRelicSite, 4},
                                          {"kWaveState", kWaveState, 5},
                                          {"kTugCount", kTugCount, 21}},
                        .unseenByTheSavedBytes = {{"kSetPiecesBuilt", kSetPiecesBuilt, 1},
                                                  {"kEnemyBeaten", kEnemyBeaten, 2},
                                                  {"kRelicDelivered", kRelicDelivered, 3},
                                                  {"kEnemyTugHome", kEnemyTugHome, 12},
                                                  {"kEnemyTugCarriesRelic", kEnemyTugCarriesRelic, 15},
                                                  {"kFirstWaveDestroyed", kFirstWaveDestroyed, 16},
                                                  {"kEnemyEndHandled", kEnemyEndHandled, 27},
                                                  {"kEnemyRecyclerLostHandled", kEnemyRecyclerLostHandled, 28},
                                                  {"kEnemyRecyclerSecondMessage", kEnemyRecyclerSecondMessage, 39},
                                                  {"kFirstWaveApproach", kFirstWaveApproach, 44},
                                                  {"kRelicDiscovered", kRelicDiscovered, 50},
                                                  {"kWon", kWon, 56},
                                                  {"kLost", kLost, 57},
                                                  {"kFirstWaveDestroyedMessage", kFirstWaveDestroyedMessage, 58},
                                                  {"kFirstEnemyTurretPlaced", kFirstEnemyTurretPlaced, 64},
                                                  {"kFirstEnemyTurretAt", kFirstEnemyTurretAt, 12},
                                                  {"kEnemyTug", kEnemyTug, 21},
                                                  {"kWaveFive", kWaveFive, 50},
                                                  {"kRemindersGiven", kRemindersGiven, 7},
                                                  {"kDeadlineMessage", kDeadlineMessage, 16}}});
  MissionRun run(Orla03());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 68, 17, 195, 22);
  const SavedBlocks saved = run.Peek();
  EXPECT_EQ(saved.Int(kWaveState), 1);
  // The timers that wait for an event, each the nearest float of its value.
  EXPECT_EQ(saved.Float(kNextReminder), 1e15f);
  EXPECT_EQ(saved.Float(kEnemyTugAt), 1e12f);
  EXPECT_EQ(saved.Float(kDiscoveryCameraEndsAt), 1e10f);
  EXPECT_EQ(saved.Float(kWaveAt + 1), 99999.0f);
}

// ---- the relic ----

// The site follows the clock drawn at the start: the relic, the guards'
// patrol paths, the site's nav camera and the discovery camera all take its
// digit. The clock is set for each site to a second whose draw gives it.
TEST(ORLA03Sites, EachSiteMovesTheRelicThePatrolsAndBothCamerasTogether) {
  for (int index = 0; index < orla03::kRelicSites; ++index) {
    long long seconds = 1000;
    for (; seconds < 1200; ++seconds) {
      FixedClock draw(seconds);
      if (RandomIntUpTo(orla03::kRelicSites - 1) == index) break;
    }
    FixedClock clock(seconds);
    const std::string n = std::to_string(index + 1);
    SCOPED_TRACE("site " + n);
    MissionRun run(Orla03());
    ASSERT_TRUE(run.Ready()) << run.Error();
    run.Frames(2);
    ASSERT_EQ(run.Peek().Int(orla03::kRelicSite), index);
    const qxs::Path* start = run.world().FindPath("relicstart" + n);
    ASSERT_NE(start, nullptr);
    const qxs::Object* relic = run.Obj(run.Newest("obdata"));
    EXPECT_EQ(relic->where.posit.x, start->points[0].first);
    EXPECT_EQ(relic->where.posit.z, start->points[0].second);

    ASSERT_TRUE(run.Apply("move player near odf obdata 100"));
    run.Frames(8);  // found 3 s in
    EXPECT_EQ(run.log().Count("Patrol"), 4 + 6);
    int onA = 0, onB = 0;
    for (const qxs::Event* e : run.log().All("Patrol")) {
      onA += e->Arg(1) == "relicpatrolpath" + n + "a";
      onB += e->Arg(1) == "relicpatrolpath" + n + "b";
    }
    EXPECT_EQ(onA, 3);
    EXPECT_EQ(onB, 3);
    EXPECT_EQ(run.log().Count("CameraPath", "reliccin" + n), 1);
    const qxs::Event* camera = run.log().Last("BuildObject", "apcamr");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Arg(2), "path reliccam" + n);
  }
}

// Any unit of the player's within 320 finds the relic, before the site is
// revealed too; the reminders then never start.
TEST_F(ORLA03Test, DiscoveryBeforeTheRevealStopsTheReminders) {
  RunTo(10);
  Apply("build avscout 1 near odf obdata 200");
  run->Frame();
  EXPECT_TRUE(run->Started("Nmisn03-Ga.wav"));
  EXPECT_FALSE(run->Started("Nmisn03-F.wav")) << "not revealed yet";
  Apply("move player near odf obdata 450");  // the guards come, and the reveal
  run->Frames(2);
  ASSERT_TRUE(run->Started("Nmisn03-F.wav"));
  run->Frames(220);  // past the first reminder's time
  EXPECT_FALSE(run->Started("Nmisn03-O.wav"));
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misn0401.otf", kWhite), Line("misn0403.otf", kWhite),
                                                         Line("misn0405.otf", kGreen)}));
}

// 85 s after the fourth reminder the mission is lost even when the relic was
// found meanwhile. Not when it is won and waits for its messages: neither
// the deadline nor the relic's destruction then loses it.
TEST_F(ORLA03Test, TheDeadlineStandsUnlessTheMissionIsWon) {
  PlayScenarioTo("lose-relic-not-found", 712);
  ASSERT_EQ(run->Peek().Int(orla03::kRemindersGiven), 4);
  const qxs::SavedGame afterReminders = run->game().Save();
  {
    SCOPED_TRACE("found after the fourth reminder");
    Apply("move player near odf obdata 100");
    run->Frame();
    EXPECT_TRUE(run->Started("Nmisn03-Ga.wav"));
    EXPECT_TRUE(run->RunUntilDecided(300));
    EXPECT_EQ(run->Outcome().debriefing, "ORLA03fl1.des");
  }
  {
    SCOPED_TRACE("won and waiting");
    ASSERT_TRUE(run->LoadSaved(afterReminders));
    run->world().SetAudioLength("Nmisn03-Tug2.wav", 1000.0f);
    Apply("kill odf svrecy");
    Apply("kill odf svfigh");  // the first wave
    Apply("kill odf svfigh");
    Apply("build avhaul 1 near odf avrecy3 40");
    Apply("carry odf obdata by odf avhaul");
    run->Frames(2);
    ASSERT_TRUE(run->Peek().Bool(orla03::kWon));
    RunTo(900);  // the deadline was frame 877
    EXPECT_FALSE(run->Started("Nmisn03-fail1.wav"));
    run->Kill(Relic());
    run->Frames(5);
    EXPECT_EQ(run->log().Count("LoseMission"), 0);
    EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running) << "the delivery message still plays";
    run->FinishAudio();
    run->Frame();
    EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  }
}

// The escorts turn on a tug of the player's that is listed (team 1's from
// its entry, of class "CLASS_TUG"); the enemy tug, sent to pick the relic
// up, heads for the drop-off only once it carries it.
TEST_F(ORLA03Test, EscortsTurnOnAListedTugAndTheEnemyTugLeavesOnlyWithTheRelic) {
  Apply("move player near odf obdata 100");
  RunTo(412);  // the enemy tug comes 200 s after the discovery
  const Handle tug = run->Newest("svhaul");
  ASSERT_NE(tug, 0);
  EXPECT_EQ(run->OrderOf(tug), Order(qxs::kCmdPickup, Relic()));
  const Handle escort = run->Newest("svfigh");
  EXPECT_EQ(run->OrderOf(escort), Order(qxs::kCmdFollow, tug));

  Apply("build avhaul 2 near odf avrecy3 40");
  const Handle captured = run->Newest("avhaul");
  Apply("team handle " + std::to_string(captured) + " 1");
  Apply("carry odf obdata by handle " + std::to_string(captured));
  run->Frames(2);
  Apply("carry odf obdata by player");
  run->Frames(2);
  EXPECT_FALSE(run->Started("Nmisn03-Tug1.wav")) << "neither a captured tug nor the player's craft is listed";
  EXPECT_EQ(run->OrderOf(escort), Order(qxs::kCmdFollow, tug));
  EXPECT_EQ(run->OrderOf(tug), Order(qxs::kCmdPickup, Relic())) << "the enemy tug has nothing to take home";

  Apply("build avhaul 1 near odf avrecy3 60");
  const Handle own = run->Newest("avhaul");
  Apply("carry odf obdata by handle " + std::to_string(own));
  run->Frame();
  EXPECT_TRUE(run->Started("Nmisn03-Tug1.wav"));
  EXPECT_EQ(run->OrderOf(escort), Order(qxs::kCmdAttack, own));
  EXPECT_EQ(run->log().Count("Goto", std::to_string(tug)), 0);

  Apply("carry odf obdata by handle " + std::to_string(tug));
  run->Frame();
  EXPECT_EQ(run->OrderOf(tug), std::to_string(qxs::kCmdGoto) + " dropoff");
  EXPECT_TRUE(run->Started("Nmisn03-P.wav"));
  EXPECT_EQ(run->Obj(tug)->objectiveName, "KOR Tug");
}

// The nav cameras at the three geysers are healed by 1000 every frame; the
// one over the enemy base is not.
TEST_F(ORLA03Test, TheGeyserNavCamerasAreHealedEveryFrame) {
  const SavedBlocks saved = run->Peek();
  const int kGeyserCameras[] = {orla03::kNavSouthWestGeyser, orla03::kNavNorthWestGeyser, orla03::kNavNorthEastGeyser};
  for (int slot : kGeyserCameras) run->Damage(saved.HandleAt(slot), 60.0f);
  const Handle enemyBase = saved.HandleAt(orla03::kNavEnemyBase);
  run->Damage(enemyBase, 60.0f);
  run->Frame();
  for (int slot : kGeyserCameras) {
    const qxs::Object* camera = run->Obj(saved.HandleAt(slot));
    ASSERT_NE(camera, nullptr) << "slot " << slot;
    EXPECT_EQ(camera->health, camera->maxHealth) << "slot " << slot;
  }
  EXPECT_EQ(run->Obj(enemyBase)->health, run->Obj(enemyBase)->maxHealth - 60);
}

// ---- the enemy ----

// The recycler is read from the engine in the frame that builds it, so the
// player's recycler is there from the first frame; a map without its place
// loses at once. A map without the enemy recycler's place gets one "ERROR: "
// line naming it, and the enemy counts as beaten at once (the ending's test
// as it stands).
TEST_F(ORLA03Test, TheRecyclersStandFromTheFrameThatBuildsThem) {
  const SavedBlocks saved = run->Peek();
  EXPECT_NE(saved.HandleAt(orla03::kPlayerRecycler), 0);
  EXPECT_EQ(saved.HandleAt(orla03::kPlayerRecycler), run->Newest("avrecy3"));
  EXPECT_EQ(saved.HandleAt(orla03::kPlayerRecycler), saved.EngineHandle(layout::kRecycler.first + 1));
  EXPECT_EQ(run->Obj(run->Newest("avrecy3"))->objectiveName, "Wyoming");
  EXPECT_FALSE(run->Started("Nmisn03-fail2a.wav"));
  EXPECT_FALSE(saved.Bool(orla03::kEnemyBeaten));

  Open([](qxs::World& w) { w.AddPath("recyspawn", {}); });
  EXPECT_TRUE(run->Started("Nmisn03-fail2a.wav"));
  EXPECT_EQ(run->Outcome().debriefing, "ORLA03fl2.des");

  Open([](qxs::World& w) { w.AddPath("sovrecy", {}); });
  EXPECT_EQ(run->ConsoleLines("ERROR: "),
            std::vector<std::string>{"ERROR: could not build \"svrecy\" for team 2 at path \"sovrecy\""});
  EXPECT_TRUE(run->Started("Nmisn03-Ta.wav"));
  EXPECT_TRUE(run->Peek().Bool(orla03::kEnemyBeaten));
}

// The fifth wave's tank is tested on the factory: with the recycler gone it
// comes at the factory, and no fighter with it.
TEST_F(ORLA03Test, FifthWaveTankComesAtTheFactoryOnceTheRecyclerIsGone) {
  // The waves of the sample scenario, the relic left alone.
  std::string waves;
  std::string line;
  std::istringstream scenario(SampleScenario("orla03", "win-after-fifth-wave"));
  while (std::getline(scenario, line)) {
    if (line.find(" kill ") != std::string::npos) waves += line + "\n";
  }
  qxs::Scenario steps;
  ASSERT_TRUE(steps.Parse(waves, nullptr));
  while (run->world().Frame() < 465) {
    ASSERT_TRUE(steps.ApplyDue(run->game()));
    run->Frame();
  }
  Apply("kill odf svrecy");
  RunTo(523);
  ASSERT_EQ(run->Peek().Int(orla03::kWaveState), 6);
  const Handle tank = run->Newest("svtank");
  ASSERT_NE(tank, 0);
  const qxs::Object* factory = run->Obj(run->Newest("svmuf"));
  EXPECT_EQ(run->Obj(tank)->where.posit.x, factory->where.posit.x);
  EXPECT_EQ(run->Obj(tank)->where.posit.z, factory->where.posit.z);
  EXPECT_EQ(run->OrderOf(tank), std::to_string(qxs::kCmdGoto) + " " + std::to_string(run->Newest("avrecy3")));
  EXPECT_EQ(run->CountSince(520, "BuildObject", "svfigh"), 0);
  EXPECT_TRUE(run->Peek().Bool(orla03::kEnemyBeaten)) << "the recycler and the fourth wave were all it had";
}
