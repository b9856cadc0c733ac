// The second faction's fifth mission as a player meets it: the KOR05 module
// on its sample map (one frame a second), driven while the tests cut the
// intro short or let it play, destroy the artillery, the walker and the power
// plants, and check the raids, the enemy recycler's arrival, the three waves
// and the endings. Raid intervals come from the runtime's generator, which
// the mission never seeds: the tests seed it the same before each run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "EngineLayout.h"
#include "KOR05Slots.h"
#include "MissionHarness.h"
#include "MissionSuite.h"

using namespace mission_harness;

namespace {

using namespace colour;

// A frame's game time on the sample map, in seconds.
float TimeOf(int frame) { return static_cast<float>(frame); }

constexpr unsigned kSeed = 5;

// Every run starts from the runtime's generator seeded alike, as a new game
// of the game's own process would.
void SeedGenerator(qxs::World&) { std::srand(kSeed); }

MissionSetup Kor05(std::function<void(qxs::World&)> prepare = {}) {
  return MissionSetup{Deliverable("KOR05"), SampleMap("kor05"), [prepare](qxs::World& w) {
                        SeedGenerator(w);
                        if (prepare) prepare(w);
                      }};
}

// The sample map's "sbtowe5" is missing, as an installation without that
// ODF would be: its one "ERROR: " line is the only one.
void OnlyTheMisspeltTowerFailsToBuild(const RunRecord& r) {
  int failures = 0;
  for (const std::string& line : r.trace) {
    if (line.find("PrintConsoleMessage ERROR: ") == std::string::npos) continue;
    ++failures;
    EXPECT_NE(line.find("\"sbtowe5\""), std::string::npos) << line;
  }
  EXPECT_EQ(failures, 1);
}

// Each ending comes with its message and its debriefing 10 s on.
std::function<void(const RunRecord&)> EndsTenSecondsAfter(const char* message) {
  return [message](const RunRecord& r) {
    OnlyTheMisspeltTowerFailsToBuild(r);
    EXPECT_EQ(r.FrameOf(std::string("AudioMessage ") + message), r.outcome.frame);
    EXPECT_FLOAT_EQ(r.outcome.when, TimeOf(r.outcome.frame) + 10.0f);
  };
}

// The scenarios are played in both builds; saving and loading is checked by
// a case of its own, which seeds the runtime's generator before each run.
const MissionSpec kKor05Spec = {"KOR05",
                                "KOR05",
                                "KOR05Editor",
                                "kor05",
                                {{"win", Won, "misns5w1.des", {}, EndsTenSecondsAfter("misns508.wav")},
                                 {"lose-recycler", Lost, "misns5l1.des", {}, EndsTenSecondsAfter("misns507.wav")}},
                                700,
                                SeedGenerator};
const bool kSuiteRegistered = RegisterMissionSuite(kKor05Spec);

class KOR05Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(Kor05(std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frame();
  }
  void SetUp() override { Open(); }
  // The last frame run.
  int Now() { return run->world().Frame(); }
  void RunToFrame(int frame) { run->Frames(frame - Now()); }
  // The player cuts the intro short; the walker comes 10 s later.
  void CutIntro() {
    run->CancelCamera();
    run->Frame();
  }
  void LaunchWalker() {
    CutIntro();
    ASSERT_TRUE(run->RunUntil([&] { return run->Newest("avwalk") != 0; }, 20));
  }
  SavedBlocks Saved() { return run->Peek(); }
  std::string Attack(Handle target) { return std::to_string(qxs::kCmdAttack) + " " + std::to_string(target); }
  std::string Goto(Handle target) { return std::to_string(qxs::kCmdGoto) + " " + std::to_string(target); }
  std::vector<int> BuildFrames(const std::string& odf) {
    std::vector<int> frames;
    for (const qxs::Event* e : run->log().All("BuildObject", odf)) frames.push_back(e->frame);
    return frames;
  }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the saved layout ----

TEST(KOR05Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace kor05;
  ExpectPinned(SlotPins{.readElsewhere = {},
                        .unseenByTheSavedBytes = {{"kEnemyRecyclerArrived", kEnemyRecyclerArrived, 1},
                                                  {"kRebuildObjectives", kRebuildObjectives, 2},
                                                  {"kSetPiecesBuilt", kSetPiecesBuilt, 4},
                                                  {"kWaveTimerStarted", kWaveTimerStarted, 6},
                                                  {"kEnemyRecyclerIsTarget", kEnemyRecyclerIsTarget, 7},
                                                  {"kFirstArtilleryRetargeted", kFirstArtilleryRetargeted, 8},
                                                  {"kSecondArtilleryRetargeted", kSecondArtilleryRetargeted, 9},
                                                  {"kWon", kWon, 10},
                                                  {"kLost", kLost, 11},
                                                  {"kSecondIntroMessageStarted", kSecondIntroMessageStarted, 12},
                                                  {"kArtilleryAndWalkerDestroyed", kArtilleryAndWalkerDestroyed, 14},
                                                  {"kApcReachedFactory", kApcReachedFactory, 15},
                                                  {"kWalkerTime", kWalkerTime, 0},
                                                  {"kWalker", kWalker, 0},
                                                  {"kFiledWalker", kFiledWalker, 13},
                                                  {"kIntroMessage", kIntroMessage, 5}}});
  MissionRun run(Kor05());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 16, 5, 16, 6);
}

// Saved and loaded during the intro camera, between the waves and after the
// third, each run from a generator seeded alike (the load itself leaves the
// generator as it was), the game goes on as the
// uninterrupted one does: the same raids, waves and ending.
TEST(KOR05SavedAndLoaded, EndsAlikeFromEveryFrameChosen) {
  const Play play{SampleScenario("kor05", "win"), {}, 700};
  const RunRecord whole = PlayThrough(Kor05(), play);
  ASSERT_EQ(whole.outcome.kind, Won);
  for (int frame : {2, 250, 507}) {
    SCOPED_TRACE("saved and loaded at frame " + std::to_string(frame));
    const RunRecord resumed = PlayThrough(Kor05(), play, frame);
    EXPECT_EQ(Describe(resumed.outcome), Describe(whole.outcome));
    EXPECT_EQ(resumed.trace, whole.trace);
  }
}

// ---- the start ----

// The sample map builds what the endings depend on: the player's recycler at
// once (filed by the engine in the frame it is built, so no loss comes with
// it) and the enemy recycler 70 s in. The misspelt tower is named once and
// the mission goes on without it.
TEST_F(KOR05Test, BaseIsBuiltOnceAndTheMissingTowerIsNamedOnce) {
  const std::vector<std::pair<std::string, int>> kBuilt = {{"svrecy", 1}, {"svmuf", 1},  {"svscav", 2}, {"sblpow", 3},
                                                           {"sbtowe", 2}, {"svmine", 1}, {"svtank", 1}, {"svltnk", 1},
                                                           {"avturr", 1}, {"sbhang", 1}, {"avartl", 2}};
  for (const auto& [odf, count] : kBuilt) EXPECT_EQ(run->CountAround(odf), count) << odf;
  EXPECT_EQ(run->ConsoleLines("ERROR: "),
            std::vector<std::string>{"ERROR: could not build \"sbtowe5\" for team 1 at path \"sbtowe2\""});
  EXPECT_EQ(run->log().First("AddTeamScrap")->Arg(1), "10");
  EXPECT_EQ(run->Obj(run->Newest("avartl"))->skill, 1) << "difficulty 0 plus one";
  EXPECT_EQ(Saved().HandleAt(kor05::kOwnRecycler), run->Newest("svrecy"));
  EXPECT_FLOAT_EQ(Saved().Float(kor05::kEnemyRecyclerArrival), TimeOf(1) + 70.0f);
  EXPECT_EQ(run->log().Count("LoseMission"), 0) << "the recycler is filed in the frame it is built";
  run->Frames(80);
  EXPECT_EQ(run->ConsoleLines("ERROR: ").size(), 1u);
  EXPECT_EQ(run->log().Count("BuildObject", "svrecy"), 1);
  ASSERT_NE(run->Newest("avrecy"), 0);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

// The camera circles the hangar until the player cuts it short or the second
// message ends; either way the same orders follow.
TEST_F(KOR05Test, IntroEndsWhenCancelledOrAfterBothMessages) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "both messages played");
    Open();
    const Handle hangar = run->Newest("sbhang");
    if (cancel) {
      CutIntro();
    } else {
      run->FinishAudio("misns501.wav");
      run->Frame();
      EXPECT_TRUE(run->Playing("misns503.wav"));
      run->Frames(3);
      EXPECT_EQ(run->log().Count("CameraFinish"), 0) << "the second message still plays";
      run->FinishAudio("misns503.wav");
      run->Frame();
      EXPECT_EQ(run->log().Count("StopAudioMessage"), 1);
    }
    const int ended = Now();
    const qxs::Event* path = run->log().Last("CameraPath");
    EXPECT_EQ(path->args, (std::vector<std::string>{"campath", "5000", "10000", std::to_string(hangar)}));
    EXPECT_EQ(run->log().Count("CameraFinish"), 1);
    EXPECT_EQ(run->OrderOf(run->Newest("svrecy")), Goto(run->ByLabel("eggeizr11")));
    EXPECT_EQ(run->OrderOf(run->Newest("svmuf")), Goto(run->ByLabel("eggeizr12")));
    const SavedBlocks saved = Saved();
    EXPECT_EQ(run->OrderOf(saved.HandleAt(kor05::kFirstArtillery)), Attack(saved.HandleAt(kor05::kPowerPlantThree)));
    EXPECT_EQ(run->OrderOf(saved.HandleAt(kor05::kSecondArtillery)), Attack(saved.HandleAt(kor05::kPowerPlantTwo)));
    EXPECT_FLOAT_EQ(Saved().Float(kor05::kNextRaid), TimeOf(ended) + 180.0f);
    EXPECT_FLOAT_EQ(Saved().Float(kor05::kWalkerTime), TimeOf(ended) + 10.0f);
    run->Frame();
    EXPECT_EQ(run->Objectives(),
              (std::vector<std::string>{Line("misns501.otf", kWhite), Line("misns502.otf", kWhite)}));
    run->Frames(12);
    EXPECT_EQ(BuildFrames("avwalk"), std::vector<int>{ended + 11}) << "the first frame past 10 s";
    EXPECT_EQ(Saved().EngineInt(layout::kCurrentPilots.first + 2), 30) << "team 2's pilots with the walker";
  }
}

// ---- the fight ----

// Each piece turns to the next building once its first target is down, but
// only from the walker's launch on.
TEST_F(KOR05Test, ArtilleryRetargetsAsThePowerPlantsFall) {
  CutIntro();
  const SavedBlocks saved = Saved();
  const Handle first = saved.HandleAt(kor05::kFirstArtillery);
  const Handle second = saved.HandleAt(kor05::kSecondArtillery);
  run->Kill(saved.HandleAt(kor05::kPowerPlantThree));
  run->Frames(3);
  EXPECT_EQ(run->OrderOf(first), Attack(saved.HandleAt(kor05::kPowerPlantThree))) << "not before the walker";
  LaunchWalker();
  run->Frame();
  EXPECT_EQ(run->OrderOf(first), Attack(saved.HandleAt(kor05::kPowerPlantOne)));
  EXPECT_EQ(run->OrderOf(second), Attack(saved.HandleAt(kor05::kPowerPlantTwo)));
  run->Kill(saved.HandleAt(kor05::kPowerPlantTwo));
  run->Frame();
  EXPECT_EQ(run->OrderOf(second), Attack(saved.HandleAt(kor05::kHangar)));
  run->Kill(saved.HandleAt(kor05::kPowerPlantOne));
  run->Frames(3);
  EXPECT_EQ(run->log().Count("Attack", std::to_string(first)), 2) << "each piece turns once";
  EXPECT_EQ(run->log().Count("Attack", std::to_string(second)), 2);
}

// The artillery and the walker all destroyed are announced once, and the
// first objective turns green.
TEST_F(KOR05Test, ArtilleryAndWalkerDestroyedTurnTheFirstObjectiveGreen) {
  LaunchWalker();
  ASSERT_TRUE(run->Apply("kill oldest avartl"));
  ASSERT_TRUE(run->Apply("kill odf avartl"));
  run->Frames(3);
  EXPECT_FALSE(run->Started("misns504.wav")) << "the walker still stands";
  run->Kill(run->Newest("avwalk"));
  run->Frame();
  EXPECT_TRUE(run->Started("misns504.wav"));
  run->Frames(5);
  EXPECT_EQ(run->log().Count("AudioMessage", "misns504.wav"), 1);
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misns501.otf", kGreen), Line("misns502.otf", kWhite)}));
}

// Once the engine is past its set-up, team 2's walker is filed and its
// raiders and tanks go for the player's recycler; turret tanks of every team
// but the player's roam from any frame.
TEST_F(KOR05Test, NewUnitsAreFiledAndSentOnlyPastTheSetUp) {
  Open([](qxs::World& w) {
    ASSERT_TRUE(w.AddMapLine("object bvltnk 2 at 0 500"));
    ASSERT_TRUE(w.AddMapLine("object avturr 3 at 0 600"));
  });
  auto roamers = [&](int team) { return Saved().EngineInt(layout::kRoamerList.count.first + team); };
  run->Frames(2);
  EXPECT_EQ(run->OrderOf(run->Newest("bvltnk")), "0 0") << "a map's own tank is not sent";
  EXPECT_EQ(roamers(2), 1) << "the base's turret tank";
  EXPECT_EQ(roamers(3), 1);
  const Handle recycler = run->Newest("svrecy");
  for (const char* line : {"build bvltnk 2 path spawn5", "build BVHRAZ 2 path spawn6", "build avfigh 2 path spawn5",
                           "build avwalk 2 path spawn3", "build avturr 2 path spawn1", "build svltnk 1 path svltnk",
                           "build bvltnk 3 path spawn5"}) {
    ASSERT_TRUE(run->Apply(line)) << line;
  }
  const std::vector<std::pair<std::string, std::string>> kOrders = {
      {"bvltnk", "0 0"}, {"avfigh", Goto(recycler)}, {"svltnk", "0 0"}, {"avwalk", "0 0"}};
  for (const auto& [odf, order] : kOrders) EXPECT_EQ(run->OrderOf(run->Newest(odf)), order) << odf;
  EXPECT_EQ(run->OrderOf(run->Newest("BVHRAZ")), Goto(recycler)) << "any case";
  EXPECT_EQ(run->log().Count("Goto", std::to_string(run->Newest("bvltnk"))), 0) << "team 3's stays";
  EXPECT_EQ(Saved().HandleAt(kor05::kFiledWalker), run->Newest("avwalk"));
  EXPECT_EQ(roamers(2), 2);
}

// The waves start 120 s after the filed walker is gone, and at once count
// down when no walker was ever filed; then every 180 s, hovercraft first.
TEST_F(KOR05Test, WavesStartTwoMinutesAfterTheFiledWalkerIsGone) {
  for (const bool filed : {true, false}) {
    SCOPED_TRACE(filed ? "walker filed" : "no walker filed");
    // Without its class the walker is never filed: the waves count down as it comes.
    Open(filed ? std::function<void(qxs::World&)>{}
               : [](qxs::World& w) { w.Files().Add("avwalk.odf", "[GameObjectClass]\nclassLabel = wingman\n"); });
    LaunchWalker();
    int gone = Now();
    if (filed) {
      EXPECT_FLOAT_EQ(Saved().Float(kor05::kNextWave), kNever);
      run->Frames(30);
      run->Kill(run->Newest("avwalk"));
      run->Frame();
      gone = Now();
    }
    EXPECT_FLOAT_EQ(Saved().Float(kor05::kNextWave), TimeOf(gone) + 120.0f);
    const Handle recycler = run->Newest("svrecy");
    RunToFrame(gone + 122);
    EXPECT_EQ(BuildFrames("bvhraz"), std::vector<int>(3, gone + 121));
    EXPECT_EQ(run->OrderOf(run->Newest("bvhraz")), Goto(recycler));
    EXPECT_EQ(run->FrameOfFirst("AudioMessage", "misns505.wav"), gone + 121);
    RunToFrame(gone + 121 + 181 + 1);
    EXPECT_EQ(BuildFrames("bvltnk"), std::vector<int>(3, gone + 121 + 181));
    EXPECT_EQ(Saved().Int(kor05::kWavesSent), 2);
    EXPECT_FALSE(Saved().Bool(kor05::kEnemyRecyclerIsTarget));
  }
}

// The raid intervals come from the runtime's generator: 50 + 10 x (a draw
// modulo 4) seconds, the same for the same seed.
TEST(KOR05Raids, IntervalsAreFiftyToEightySecondsAndFollowTheSeed) {
  auto intervals = [](unsigned seed) {
    MissionRun run(Kor05([seed](qxs::World&) { std::srand(seed); }));
    EXPECT_TRUE(run.Ready()) << run.Error();
    run.Frame();
    run.CancelCamera();
    run.Frames(1200);
    std::vector<int> gaps;
    int last = -1;
    for (const qxs::Event* e : run.log().All("BuildObject", "avfigh")) {
      if (last >= 0) gaps.push_back(e->frame - last - 1);  // a time is passed in the first frame beyond it
      last = e->frame;
    }
    return gaps;
  };
  const std::vector<int> first = intervals(1);
  ASSERT_GE(first.size(), 6u);
  std::set<int> seen;
  for (int gap : first) {
    EXPECT_TRUE(gap == 50 || gap == 60 || gap == 70 || gap == 80) << gap;
    seen.insert(gap);
  }
  EXPECT_GE(seen.size(), 2u) << "the draws vary within a game";
  EXPECT_EQ(intervals(1), first) << "never seeded by the mission";
}

// 70 s in: two APCs for the factory, the recycler and its two escorts, each
// escort defending with priority 1; the first APC near the factory is
// announced once.
TEST_F(KOR05Test, EnemyRecyclerArrivesWithApcsAndEscorts) {
  CutIntro();
  RunToFrame(71);  // 70 s after the first frame: passed in frame 72
  EXPECT_EQ(run->Newest("avrecy"), 0);
  run->Frame();
  EXPECT_EQ(BuildFrames("avapc"), std::vector<int>(2, 72));
  const Handle factory = run->Newest("svmuf");
  EXPECT_EQ(run->OrderOf(run->Newest("avapc")), Attack(factory));
  EXPECT_EQ(run->OrderOf(Saved().HandleAt(kor05::kFirstApc)), Attack(factory));
  std::vector<std::string> defends;
  for (const qxs::Event* e : run->log().All("Defend")) {
    defends.push_back(run->Obj(std::stoi(e->Arg(0)))->odf + " " + e->Arg(2));
  }
  EXPECT_EQ(defends, (std::vector<std::string>{"bvtank 1", "bvtank 1"}));
  EXPECT_EQ(Saved().HandleAt(kor05::kEnemyRecycler), run->Newest("avrecy"));
  EXPECT_TRUE(Saved().Bool(kor05::kEnemyRecyclerArrived));

  run->MoveNear(Saved().HandleAt(kor05::kFirstApc), factory, 50.0f);
  run->Frames(3);
  EXPECT_EQ(run->log().Count("AudioMessage", "misns505.wav"), 1);
}

// ---- the endings ----

namespace {

// The intro cut short, the walker destroyed at once: the third wave comes
// 120 + 2 x 180 s later, in this frame.
constexpr int kWalkerKilledFrame = 16;
constexpr int kThirdWaveFrame = kWalkerKilledFrame + 1 + 121 + 181 + 181;

}  // namespace

TEST_F(KOR05Test, EnemyRecyclerWinsOnlyOnceTheThirdWaveMarksIt) {
  for (const bool early : {true, false}) {
    SCOPED_TRACE(early ? "destroyed before the third wave" : "destroyed after it");
    Open();
    LaunchWalker();
    RunToFrame(kWalkerKilledFrame);
    run->Kill(run->Newest("avwalk"));
    if (early) {
      RunToFrame(kThirdWaveFrame - 10);
      run->Kill(run->Newest("avrecy"));
    }
    RunToFrame(kThirdWaveFrame - 1);
    EXPECT_EQ(run->log().Count("WinMission"), 0);
    run->Frame();
    EXPECT_EQ(BuildFrames("avscav"), std::vector<int>(2, kThirdWaveFrame));
    EXPECT_EQ(run->log().Count("BuildObject", "apcamr"), 1);
    EXPECT_EQ(run->world().teams[2].plan, "misns5.aip");
    EXPECT_TRUE(run->Started("misns506.wav"));
    if (early) {
      // Marked and gone: the win comes at once.
      EXPECT_EQ(run->FrameOfFirst("WinMission"), kThirdWaveFrame);
      continue;
    }
    EXPECT_TRUE(run->Obj(run->Newest("avrecy"))->objectiveOn);
    run->Frame();
    EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misns501.otf", kWhite), Line("misns502.otf", kGreen),
                                                           Line("misns503.otf", kWhite)}));
    EXPECT_EQ(run->log().Count("WinMission"), 0);
    run->Kill(run->Newest("avrecy"));
    run->Frame();
    const qxs::Event* win = run->log().First("WinMission");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->frame, kThirdWaveFrame + 2);
    EXPECT_EQ(win->Arg(1), "misns5w1.des");
    EXPECT_EQ(run->FrameOfFirst("AudioMessage", "misns508.wav"), kThirdWaveFrame + 2);
    run->Frame();
    EXPECT_EQ(run->Objectives().back(), Line("misns503.otf", kGreen));
  }
}

// Whichever ending comes first, the other never follows.
TEST_F(KOR05Test, WinAndLossExcludeEachOther) {
  LaunchWalker();
  run->Kill(run->Newest("avwalk"));
  RunToFrame(kThirdWaveFrame + 20);
  run->Kill(run->Newest("svrecy"));
  run->Frame();
  EXPECT_EQ(run->log().Count("LoseMission"), 1);
  EXPECT_EQ(run->log().First("LoseMission")->Arg(1), "misns5l1.des");
  run->Kill(run->Newest("avrecy"));  // in the loss's delay
  run->Frames(5);
  EXPECT_EQ(run->log().Count("WinMission"), 0);
  EXPECT_FALSE(run->Started("misns508.wav"));

  Open();
  LaunchWalker();
  run->Kill(run->Newest("avwalk"));
  RunToFrame(kThirdWaveFrame + 20);
  run->Kill(run->Newest("avrecy"));
  run->Frame();
  run->Kill(run->Newest("svrecy"));
  run->Frames(5);
  EXPECT_EQ(run->log().Count("WinMission"), 1);
  EXPECT_EQ(run->log().Count("LoseMission"), 0);
  EXPECT_FALSE(run->Started("misns507.wav"));
}
