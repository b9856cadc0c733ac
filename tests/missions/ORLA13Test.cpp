// The thirteenth campaign mission as a player meets it: the ORLA13 module on
// its sample map (one frame a second), driven while the tests bring an APC
// to each rescue site, kill stranded pilots, let the alien waves come on a
// fixed clock and fetch the barracks pilots home; checked in what the mission
// builds, orders, shows, plays and how it ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "EndingChecks.h"
#include "EngineLayout.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA13Slots.h"
#include "Random.h"
#include "Scenario.h"

using namespace mission_harness;
using namespace colour;

namespace {

// The waves' choices are drawn from the clock: the suite plays them on one
// second, so that every run and every loaded game draws alike.
constexpr long long kClock = 1000000;
// Set for the rest of the test: every game loaded from the run draws alike.
void OnFixedClock(qxs::World&) { setenv(kFixedClockVariable, std::to_string(kClock).c_str(), 1); }

// The win: the APC brings the barracks pilots to the recycler, for 10 s on.
void WinsAsTheBarracksPilotsComeHome(const RunRecord& r) {
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn13-Win.wav"), r.outcome.frame);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) + 10.0f);
  EXPECT_GT(r.FrameOf("BuildObject sspilo"), 0);
  EXPECT_GT(r.FrameOf("AddObjective misn1402.otf 0xFF00FF00"), 0) << "the three rescues done";
}

const MissionSpec kOrla13Spec = {
    "ORLA13",
    "ORLA13",
    "ORLA13Editor",
    "orla13",
    {// Saved mid-boarding of the first rescue, in the barracks camera and as
     // the barracks pilots walk to the APC.
     {"win", Won, "ORLA13wn1.des", {22, 1270, 1452}, WinsAsTheBarracksPilotsComeHome},
     {"lose-recycler", Lost, "ORLA13fl1.des", {}, EndsAt("AudioMessage Nmisn13-Fail1.wav", 10.0f, 1)},
     // Saved with the player's factory standing, before the objectives show it.
     {"lose-recycler-after-factory",
      Lost,
      "ORLA13fl1.des",
      {6},
      [](const RunRecord& r) {
        EndsAt("AudioMessage Nmisn13-Fail1.wav", 10.0f, 1)(r);
        EXPECT_EQ(r.FrameOf("AddObjective misn1401.otf 0xFF00FF00"), 7) << "the factory's objective done";
      }},
     {"lose-pilot", Lost, "ORLA13fl2.des", {}, EndsAt("AudioMessage Nmisn13-Fail2.wav", 15.0f, 1)},
     {"lose-apc", Lost, "ORLA13fl3.des", {}, EndsAt("AudioMessage Nmisn13-Fail3.wav", 10.0f, 1)},
     // The barracks gone as the fifth wave comes: lost 5 s on.
     {"lose-barracks", Lost, "ORLA13fl3.des", {1445}, EndsAt("AudioMessage Nmisn13-L.wav", 5.0f, 1)}},
    1600,
    OnFixedClock};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla13Spec);

// Where each choice of a wave lands its three aliens.
const std::vector<std::string> kWavePaths[3] = {{"path alien1", "path alien2", "path alien5"},
                                                {"path alien3", "path alien4", "path alien1"},
                                                {"path alien5", "path alien6", "path alien3"}};

class ORLA13Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = OnFixedClock) {
    run = std::make_unique<MissionRun>(MissionSetup{Deliverable("ORLA13"), SampleMap("orla13"), std::move(prepare)});
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  // Plays the sample map's winning scenario on to that frame.
  void PlayWinTo(int frame) {
    if (!scenarioRead) {
      ASSERT_TRUE(scenario.Parse(SampleScenario("orla13", "win")));
    }
    scenarioRead = true;
    while (run->world().Frame() < frame) {
      ASSERT_TRUE(scenario.ApplyDue(run->game()));
      run->Frame();
    }
  }
  // The opening skipped: the first rescue opens 15 s later.
  void OpenFirstRescue() {
    run->Frame();
    run->CancelCamera();
    ASSERT_TRUE(run->RunUntilCalled("SetObjectiveName", "", 30));
  }
  Handle Slot(int slot) { return run->Peek().HandleAt(slot); }
  std::vector<Handle> Pilots() {
    SavedBlocks saved = run->Peek();
    return {saved.HandleAt(orla13::kFirstPilot), saved.HandleAt(orla13::kFirstPilot + 1),
            saved.HandleAt(orla13::kFirstPilot + 2)};
  }
  // The landing paths of the aliens built in the last frame.
  std::vector<std::string> LastWavePaths() {
    std::vector<std::string> paths;
    for (const qxs::Event* e : run->log().All("BuildObject", "hvsav")) {
      if (e->frame == run->world().Frame()) paths.push_back(e->Arg(2));
    }
    return paths;
  }

  std::unique_ptr<MissionRun> run;
  qxs::Scenario scenario;
  bool scenarioRead = false;
};

}  // namespace

// ---- the saved layout ----

TEST(ORLA13Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla13;
  ExpectPinned(SlotPins{.readElsewhere = {{"kFirstApc", kFirstApc, 0},
                                          {"kFirstEnemyVehicle", kFirstEnemyVehicle, 128},
                                          {"kCameraShotMessage", kCameraShotMessage, 260},
                                          {"kApcCount", kApcCount, 3},
                                          {"kEnemyVehicleCount", kEnemyVehicleCount, 4}},
                        .unseenByTheSavedBytes = {{"kRescueThreeDone", kRescueThreeDone, 6},
                                                  {"kNoApcNearRescueOne", kNoApcNearRescueOne, 7},
                                                  {"kBarracksCamera", kBarracksCamera, 13},
                                                  {"kBarracksRescueOpen", kBarracksRescueOpen, 19},
                                                  {"kApcChosen", kApcChosen, 21},
                                                  {"kWon", kWon, 23},
                                                  {"kLost", kLost, 24},
                                                  {"kRescueEndCamera", kRescueEndCamera, 25},
                                                  {"kBoardingCamera", kBoardingCamera, 28},
                                                  {"kRescueOneBoarding", kRescueOneBoarding, 31},
                                                  {"kRescueThreeBoarding", kRescueThreeBoarding, 33},
                                                  {"kPlayerFactory", kPlayerFactory, 256},
                                                  {"kChosenApc", kChosenApc, 269}}});
  MissionRun run(MissionSetup{Deliverable("ORLA13"), SampleMap("orla13"), {}});
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 34, 10, 279, 6);
}

// ---- the build and the opening ----

// Everything the endings depend on is built; the recycler is the engine's
// from the build frame on; the enemy's vehicles are listed as they come.
TEST_F(ORLA13Test, TheBuildFrameFilesTheRecyclerAndListsTheEnemysVehicles) {
  Open();
  run->Frame();
  EXPECT_EQ(run->ConsoleLines("ERROR: "), std::vector<std::string>{});
  SavedBlocks saved = run->Peek();
  const Handle recycler = run->Newest("avrecy");
  EXPECT_EQ(saved.HandleAt(orla13::kRecycler), recycler);
  EXPECT_EQ(saved.EngineHandle(layout::kRecycler.first + 1), recycler);
  EXPECT_EQ(saved.HandleAt(orla13::kBarracks), run->Newest("sbbarr"));
  EXPECT_EQ(saved.Int(orla13::kEnemyVehicleCount), 5) << "recycler, factory, armory, two scavengers";
  EXPECT_EQ(run->Obj(run->Newest("sbbarr"))->maxHealth, 100000);
  EXPECT_NEAR(run->Obj(recycler)->where.front.x, 0.9063f, 1e-3f) << "65 degrees";
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

// The id of the opening message sits in a handle slot: a load keeps it, so
// the end of the opening still stops that message.
TEST_F(ORLA13Test, TheOpeningStopsItsMessageAlsoAfterALoad) {
  Open([](qxs::World& w) {
    OnFixedClock(w);
    w.SetAudioLength("Nmisn13-A.wav", 100.0f);
  });
  run->Frames(5);
  ASSERT_TRUE(run->SaveAndLoad());
  ASSERT_TRUE(run->RunUntilCalled("CameraFinish", "", 40));
  EXPECT_EQ(run->world().Frame(), 30) << "12 s and 15 s of shots";
  EXPECT_FALSE(run->Playing("Nmisn13-A.wav"));
  EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn1401.otf", kWhite)});
}

// The player's factory completes the first objective; the list, shown
// before the factory is checked, follows in the next frame with the open
// rescue's line kept.
TEST_F(ORLA13Test, ThePlayersFactoryCompletesTheFirstObjective) {
  Open();
  OpenFirstRescue();
  run->Frame();
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misn1401.otf", kWhite), Line("misn1402.otf", kWhite)}));
  ASSERT_TRUE(run->Apply("build avmuf 1 near odf avrecy 60"));
  run->Frame();
  EXPECT_TRUE(run->Peek().Bool(orla13::kFactoryBuilt));
  run->Frame();
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misn1401.otf", kGreen), Line("misn1402.otf", kWhite)}));
}

// ---- the rescues ----

// With no APC near the first site (none filed, or none within 240), the
// player near its camera hears the hint; an APC within 240 keeps it quiet.
TEST_F(ORLA13Test, ThePlayerNearTheFirstSiteWithoutAnApcHearsTheHint) {
  struct Case {
    const char* apc;  // where an APC stands, or nothing
    bool hint;
  };
  const Case kCases[] = {{nullptr, true}, {"200", false}, {"300", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.apc ? c.apc : "no APC");
    Open();
    OpenFirstRescue();
    if (c.apc) {
      ASSERT_TRUE(run->Apply(std::string("build avapc 1 near odf apcamr ") + c.apc));
    }
    ASSERT_TRUE(run->Apply("move player near odf apcamr 100"));
    run->Frames(2);
    EXPECT_EQ(run->Started("Nmisn13-E.wav"), c.hint);
    EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running) << "rescues wait for an APC";
  }
}

// Once boarding has begun a pilot lost on the way loses nothing; boarding
// ends 25 s later, the pilots still on their way taken away.
TEST_F(ORLA13Test, APilotKilledAfterBoardingBeganDoesNotLose) {
  Open();
  OpenFirstRescue();
  ASSERT_TRUE(run->Apply("build avapc 1 near odf apcamr 60"));
  run->Frame();
  const Handle apc = run->Newest("avapc");
  EXPECT_EQ(Slot(orla13::kChosenApc), apc);
  const std::vector<Handle> pilots = Pilots();
  for (Handle p : pilots) EXPECT_EQ(run->OrderOf(p), std::to_string(qxs::kCmdGoto) + " " + std::to_string(apc));
  EXPECT_TRUE(run->Started("Nmisn13-C.wav"));
  run->Kill(pilots[0]);
  run->MoveNear(pilots[1], apc, 5.0f);
  run->Frame();
  EXPECT_EQ(run->Obj(pilots[1]), nullptr) << "boarded";
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn13-D1.wav", 30));
  EXPECT_EQ(run->Obj(pilots[2]), nullptr) << "taken away as boarding ended";
  EXPECT_EQ(run->CountAround("apcamr"), 4) << "the site's camera goes too";
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
  EXPECT_FALSE(run->Started("Nmisn13-Fail2.wav"));
}

// A destroyed APC still in the world never qualifies, however near: the
// live one is chosen. The rescue ends with the camera made ready for its
// shot of the APC, then the end message.
TEST_F(ORLA13Test, ADestroyedApcIsNotChosenAndTheRescueEndsOnItsCamera) {
  Open();
  OpenFirstRescue();
  ASSERT_TRUE(run->Apply("build avapc 1 near odf apcamr 30"));
  const Handle wreck = run->Newest("avapc");
  ASSERT_TRUE(run->Apply("kill handle " + std::to_string(wreck) + " stays"));
  ASSERT_TRUE(run->Apply("build avapc 1 near odf apcamr 60"));
  const Handle apc = run->Newest("avapc");
  run->Frame();
  EXPECT_EQ(Slot(orla13::kChosenApc), apc);
  for (Handle p : Pilots()) EXPECT_EQ(run->OrderOf(p), std::to_string(qxs::kCmdGoto) + " " + std::to_string(apc));

  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn13-D1.wav", 40));
  std::vector<std::string> calls;
  for (const qxs::Event& e : run->log().Events()) {
    if (e.frame != run->world().Frame()) continue;
    if (e.call == "CameraReady" || e.Arg(0) == "Nmisn13-D1.wav") calls.push_back(e.call);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"CameraReady", "AudioMessage"}));
}

// ---- the waves, the surrender and the barracks ----

// Each wave draws one of three choices from the clock and names it on the
// console; three clocks play the three choices. The third wave makes the
// enemy give up: its vehicles turn neutral and flee, its barracks, towers
// and power plants join the player. The fifth opens the barracks rescue,
// whose pilots come out when the APC reaches the barracks; bringing them
// home wins, and a loss after that changes nothing.
TEST_F(ORLA13Test, TheWavesTheSurrenderAndTheBarracksRescue) {
  Open();
  PlayWinTo(700);
  std::set<int> choices;
  for (long long clock : {1000000ll, 1000004ll, 1000012ll}) {
    FixedClock draw(clock);
    ASSERT_TRUE(run->RunUntilCalled("PrintConsoleMessage", "", 200));
    const std::string line = run->ConsoleLines("x is: ").back();
    const int choice = line.back() - '0';
    ASSERT_TRUE(choice >= 0 && choice <= 2) << line;
    choices.insert(choice);
    EXPECT_EQ(LastWavePaths(), kWavePaths[choice]) << line;
  }
  EXPECT_EQ(choices, (std::set<int>{0, 1, 2}));

  for (const char* odf : {"svrecy", "svmuf", "svslf", "svscav"}) {
    const Handle vehicle = run->Newest(odf);
    EXPECT_EQ(run->Obj(vehicle)->team, 0) << odf;
    EXPECT_EQ(run->OrderOf(vehicle), std::to_string(qxs::kCmdRetreat) + " escape") << odf;
  }
  for (const char* odf : {"sbbarr", "sbtowe", "sblpow"}) EXPECT_EQ(run->Obj(run->Newest(odf))->team, 1) << odf;
  EXPECT_EQ(run->Obj(run->Newest("sbhqcp"))->team, 2) << "the command post stays";

  FixedClock clock(kClock);
  PlayWinTo(1451);
  EXPECT_EQ(run->Obj(run->Newest("sbbarr"))->objectiveName, "Rescue KOR");
  EXPECT_EQ(run->Objectives().back(), Line("misn1403.otf", kWhite));
  EXPECT_EQ(run->CountAround("sspilo"), 3);
  const Handle apc = run->Newest("avapc");
  run->MoveNear(run->Newest("sspilo"), apc, 5.0f);
  run->Frame();
  EXPECT_EQ(run->CountAround("sspilo"), 2) << "one boarded";
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running) << "the barracks rescue loses nothing as it opens";
  PlayWinTo(1470);
  ASSERT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  run->Kill(run->Newest("avrecy"));
  run->Frame();
  EXPECT_EQ(run->log().Count("LoseMission"), 1) << "the loss has a latch of its own";
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won) << "the first ending holds";
}
