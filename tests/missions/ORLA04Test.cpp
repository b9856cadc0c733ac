// The fourth campaign mission as a player meets it: the ORLA04Editor module
// on its sample map, driven frame by frame while the tests move the player
// past the mine spots and onto the structure, look it over, destroy waves,
// raiders and the enemy's buildings, and check what the mission builds,
// orders, says and shows, and how it ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EngineLayout.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA04Slots.h"

using namespace mission_harness;

namespace {

constexpr const char* kWinDebriefing = "ORLA04wn1.des";
// The sample map runs at two frames a second.
constexpr int kFramesPerSecond = 2;

MissionSetup Orla04(std::function<void(qxs::World&)> prepare = {}) {
  return MissionSetup{Deliverable("ORLA04Editor"), SampleMap("orla04"), std::move(prepare)};
}

// ---- 1. the scenarios ----

// How many objects of that ODF the run built.
int Built(const RunRecord& r, const std::string& odf) {
  int count = 0;
  for (const std::string& line : r.trace) {
    const size_t call = line.find(' ');
    count += line.compare(call + 1, std::string::npos, "BuildObject " + odf) == 0;
  }
  return count;
}

// The full win: each defence wave comes on time, a raider hands the
// structure over, and the convoy's arrival wins 15 s later.
void WinsAfterEveryWave(const RunRecord& r) {
  const int approach = r.FrameOf("AudioMessage Nmisn04-B.wav");
  ASSERT_GT(approach, 0);
  EXPECT_GT(r.FrameOf("AudioMessage Nmisn04-I.wav"), r.FrameOf("AudioMessage Nmisn04-F.wav"))
      << "the structure passes to the player after the defence is beaten";
  EXPECT_EQ(r.FrameOf("WinMission"), r.outcome.frame);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) / kFramesPerSecond + 15.0f);
  EXPECT_EQ(Built(r, "svturr"), 6) << "two at the base, two in each of waves 1 and 2";
  EXPECT_EQ(Built(r, "avtank"), 5) << "the convoy";
}

// With the enemy's recycler and factory destroyed early, no attack wave is
// ever built, and still the convoy comes and the mission is won.
void WinsWithoutTheAttackWaves(const RunRecord& r) {
  EXPECT_GT(r.FrameOf("AudioMessage Nmisn04-K.wav"), 0);
  EXPECT_EQ(Built(r, "avtank"), 5) << "the convoy";
  EXPECT_EQ(Built(r, "svhraz"), 3);
  EXPECT_EQ(Built(r, "svfigh"), 4) << "the harassers and the counter-attack's fighters";
  EXPECT_EQ(Built(r, "svtank"), 1) << "the counter-attack's tank";
}

// clang-format off
const MissionSpec kOrla04Spec = {"ORLA04",
                                 "",
                                 "ORLA04Editor",
                                 "orla04",
                                 {{"win", Won, kWinDebriefing, {}, WinsAfterEveryWave},
                                  // Saved in the intro, with the mines armed, and in the final camera.
                                  {"win-base-destroyed", Won, kWinDebriefing, {3, 20, 42}, WinsWithoutTheAttackWaves},
                                  {"lose-recycler", Lost, "ORLA04fl1.des"},
                                  // Saved while the camera is on the structure.
                                  {"lose-structure", Lost, "ORLA04fl2.des", {6}}},
                                 800};
// clang-format on
const bool kSuiteRegistered = RegisterMissionSuite(kOrla04Spec);

class ORLA04Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(Orla04(std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  // The player cancels the intro; the base is built as it ends.
  void SkipIntro() {
    run->Frame();
    run->CancelCamera();
    ASSERT_TRUE(run->RunUntilCalled("SetPlan", "misn05.aip", 3));
  }
  // Plays a stretch of a sample scenario from the current frame on.
  void Play(const std::string& scenario, int untilFrame) {
    qxs::Scenario s;
    std::string error;
    ASSERT_TRUE(s.Parse(SampleScenario("orla04", scenario), &error)) << error;
    while (run->world().Frame() < untilFrame) {
      ASSERT_TRUE(s.ApplyDue(run->game()));
      run->Frame();
    }
  }
  int Roamers(int team) { return run->Peek().EngineInt(layout::kRoamerList.count.first + team); }
  Handle Roamer(int team, int n) { return run->Peek().EngineHandle(layout::kRoamerList.entriesFirst + 128 * team + n); }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- 2. the saved layout ----

TEST(ORLA04Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla04;
  ExpectPinned(SlotPins{.readElsewhere = {{"kIntroMessage", kIntroMessage, 0}},
                        .unseenByTheSavedBytes = {{"kIntroOver", kIntroOver, 2},
                                                  {"kFinalCamera", kFinalCamera, 4},
                                                  {"kVictory", kVictory, 5},
                                                  {"kWon", kWon, 10},
                                                  {"kLost", kLost, 11},
                                                  {"kFirstDefenceWaveSent", kFirstDefenceWaveSent, 20},
                                                  {"kFirstTurretArrivalPending", kFirstTurretArrivalPending, 29},
                                                  {"kFirstAttackWaveSent", kFirstAttackWaveSent, 33},
                                                  {"kFirstAttackOrder", kFirstAttackOrder, 37},
                                                  {"kEnemyRecyclerDestroyed", kEnemyRecyclerDestroyed, 46},
                                                  {"kRebuildObjectives", kRebuildObjectives, 52},
                                                  {"kFirstMinePresent", kFirstMinePresent, 53},
                                                  {"kFirstMineRearm", kFirstMineRearm, 6}}});
  MissionRun run(Orla04());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 117, 80, 115, 4);
}

// ---- 3. the mission's own behaviour ----

// Every object an ending depends on stands once the base is built, and the
// recycler built in that frame is already the engine's recycler of team 1.
TEST_F(ORLA04Test, TheSampleMapBuildsWhatTheEndingsNeedAndTheRecyclerIsFollowedAtOnce) {
  Open();
  SkipIntro();
  EXPECT_EQ(run->ConsoleLines("ERROR: "), std::vector<std::string>{});
  SavedBlocks saved = run->Peek();
  const Handle recycler = run->Newest("avrecy4");
  ASSERT_NE(recycler, 0);
  EXPECT_EQ(saved.HandleAt(orla04::kRecycler), recycler);
  EXPECT_EQ(saved.EngineHandle(layout::kRecycler.first + 1), recycler);
  EXPECT_EQ(saved.HandleAt(orla04::kStructure), run->Newest("oblemnos"));
  EXPECT_EQ(saved.HandleAt(orla04::kEnemyRecycler), run->Newest("svrecy"));
  EXPECT_EQ(saved.HandleAt(orla04::kEnemyFactory), run->Newest("svmuf"));
  EXPECT_EQ(run->Obj(run->Newest("apcamr"))->objectiveName, "Volcano");
  EXPECT_EQ(run->Obj(recycler)->objectiveName, "Wyoming");
  EXPECT_EQ(run->Obj(run->Newest("svrecy"))->objectiveName, "Wyoming") << "any team's recycler is named";
  run->Frames(30);
  EXPECT_FALSE(run->Started("Nmisn04-Fail1.wav"));
}

// A mine spot holds a mine only while a unit of the player's side is within
// 400 of it (the mine, of team 3, keeps no spot armed), and one that went
// comes back no sooner than 3 s later; the highest difficulty lays heavy mines.
TEST_F(ORLA04Test, AMineSpotArmsWithAUnitNearAndRearmsOnlyAfterThreeSeconds) {
  struct Case {
    int difficulty;
    const char* mine;
  };
  for (const Case& c : {Case{0, "QXRoboltmine"}, Case{2, "QXRoboltmineH"}}) {
    SCOPED_TRACE(c.mine);
    Open([&c](qxs::World& w) { w.ifaceInts["options.play.difficulty"] = c.difficulty; });
    SkipIntro();
    run->Frames(10);
    EXPECT_EQ(run->CountAround(c.mine), 0) << "nothing of the player's side near any spot";

    ASSERT_TRUE(run->Apply("move player at 600 0"));  // 200 from "mine_1" and from "mine_2"
    run->Frame();
    ASSERT_EQ(run->CountAround(c.mine), 2);
    const qxs::Object* mine = run->Obj(run->Newest(c.mine));
    EXPECT_EQ(mine->team, 3);
    EXPECT_FLOAT_EQ(mine->where.posit.x, 600.0f);

    ASSERT_TRUE(run->Apply("move player at 1100 0"));  // 538 from both
    run->Frame();
    EXPECT_EQ(run->CountAround(c.mine), 0) << "a spot whose nearest unit is beyond 400 holds no mine";
    ASSERT_TRUE(run->Apply("move player at 600 0"));
    run->Frames(3 * kFramesPerSecond);
    EXPECT_EQ(run->CountAround(c.mine), 0) << "not within 3 s";
    run->Frame();
    EXPECT_EQ(run->CountAround(c.mine), 2);
  }
}

// Pairs of fighters from the enemy recycler go for the player's recycler, the
// next pair as soon as both of the last are dead, until the structure has been
// looked over or 90 s have passed since the player reached it.
TEST_F(ORLA04Test, HarassingPairsFollowOneAnotherUntilTheStructureIsInspected) {
  struct Case {
    const char* how;
    bool inspect;
  };
  auto pair = [this] {
    const SavedBlocks saved = run->Peek();
    return std::pair<Handle, Handle>{saved.HandleAt(orla04::kHarasser1), saved.HandleAt(orla04::kHarasser2)};
  };
  auto killPair = [this](const std::pair<Handle, Handle>& p) {
    run->Kill(p.first);
    run->Kill(p.second);
  };
  for (const Case& c : {Case{"inspected", true}, Case{"90 s after reaching it", false}}) {
    SCOPED_TRACE(c.how);
    Open();
    SkipIntro();
    run->Frames(3);  // 1 s after the base
    const auto first = pair();
    ASSERT_NE(first.first, 0);
    ASSERT_NE(first.second, 0);
    const std::string attackRecycler =
        std::to_string(qxs::kCmdAttack) + " " + std::to_string(run->Peek().HandleAt(orla04::kRecycler));
    EXPECT_EQ(run->OrderOf(first.second), attackRecycler);
    if (c.inspect) {  // each fighter goes for the recycler as soon as it stands
      std::vector<std::string> wanted;
      for (const Handle fighter : {first.first, first.second}) {
        wanted.push_back("BuildObject svfigh");
        wanted.push_back("Attack " + std::to_string(fighter));
        wanted.push_back("SetIndependence " + std::to_string(fighter));
      }
      std::vector<std::string> calls;
      for (int f = run->world().Frame() - 3; f <= run->world().Frame(); ++f) {
        for (std::string& call : run->CallsInFrame(f, {"BuildObject", "Attack", "SetIndependence"})) {
          calls.push_back(std::move(call));
        }
      }
      EXPECT_TRUE(AppearInOrder(calls, wanted)) << ::testing::PrintToString(calls);
    }
    run->Kill(first.first);
    run->Frames(3);
    EXPECT_EQ(pair(), first) << "not while one of the pair lives";
    run->Kill(first.second);
    run->Frames(2);
    auto next = pair();
    EXPECT_NE(next.first, first.first) << "the next pair at once";
    EXPECT_EQ(run->OrderOf(next.first), attackRecycler);

    ASSERT_TRUE(run->Apply("move player at 900 0"));  // the structure reached
    run->Frame();
    if (c.inspect) {
      ASSERT_TRUE(run->Apply("inspect odf oblemnos"));
      run->Frame();
    } else {
      run->Frames(85 * kFramesPerSecond);
      killPair(next);
      run->Frames(2);
      ASSERT_NE(pair(), next) << "still coming 85 s after";
      next = pair();
      run->Frames(6 * kFramesPerSecond);
    }
    killPair(next);
    run->Frames(5);
    EXPECT_EQ(pair(), next) << "no pair after the harassment is over";
  }
}

// The ten swaps draw within one second, where the draws repeat: every swap
// exchanges a time with itself, and the waves keep their order.
TEST_F(ORLA04Test, TheDefenceWavesComeTenNinetyHundredThirtyAndHundredNinetySecondsAfterTheApproach) {
  Open();
  SkipIntro();
  ASSERT_TRUE(run->Apply("move player at 600 0"));
  run->Frame();
  ASSERT_TRUE(run->Started("Nmisn04-B.wav"));
  run->Frame();  // the schedule follows in the next frame
  const float scheduled = run->world().Time();
  SavedBlocks saved = run->Peek();
  const float kDelays[] = {10.0f, 90.0f, 130.0f, 190.0f};
  for (int k = 0; k < 4; ++k)
    EXPECT_NEAR(saved.Float(orla04::kFirstDefenceWaveTime + k), scheduled + kDelays[k], 1e-3f);
}

// The defence turrets are filed as they enter, before their slots hold
// them; they still stay at their posts, while the base's turrets roam.
TEST_F(ORLA04Test, NoDefenceTurretJoinsTheRoamers) {
  Open();
  SkipIntro();
  ASSERT_TRUE(run->Apply("move player at 600 0"));
  ASSERT_TRUE(run->RunUntil([&] { return run->CountAround("svturr") == 6; }, 200)) << "waves 1 and 2 are out";
  SavedBlocks saved = run->Peek();
  const int roamers = Roamers(2);
  ASSERT_EQ(roamers, 2) << "the base's two turrets";
  for (int slot : {orla04::kWave1Turret1, orla04::kWave1Turret2, orla04::kWave2Turret1, orla04::kWave2Turret2}) {
    const Handle turret = saved.HandleAt(slot);
    ASSERT_NE(turret, 0);
    for (int n = 0; n < roamers; ++n) EXPECT_NE(Roamer(2, n), turret) << "slot " << slot;
  }
  EXPECT_EQ(run->OrderOf(saved.HandleAt(orla04::kWave2Turret1)), std::to_string(qxs::kCmdGoto) + " defendrim3");
}

// Raiders whose three are all destroyed within 45 s of the defence being
// beaten are sent again; after that they are not.
TEST_F(ORLA04Test, RaidersComeAgainWhenAllThreeDieWithinTheirWindow) {
  Open();
  Play("win-base-destroyed", 33);  // the enemy recycler destroyed: the raiders are out
  ASSERT_EQ(run->log().Count("BuildObject", "svhraz"), 3);
  for (int k = 0; k < 3; ++k) run->Kill(run->Newest("svhraz"));
  run->Frame();
  EXPECT_EQ(run->log().Count("BuildObject", "svhraz"), 6);
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn04-G.wav"), 2);
  run->Frames(45 * kFramesPerSecond);  // past their 45 s
  for (int k = 0; k < 3; ++k) run->Kill(run->Newest("svhraz"));
  run->Frames(3);
  EXPECT_EQ(run->log().Count("BuildObject", "svhraz"), 6);
}

// The camera on the structure tests the player's cancel only while it runs:
// a cancel during the final camera ends that one, and the win follows.
TEST_F(ORLA04Test, CancellingTheFinalCameraEndsItWithTheWin) {
  Open();
  Play("win-base-destroyed", 42);
  ASSERT_TRUE(run->Started("Nmisn04-Win1.wav"));
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running) << "the convoy's leader is still 250 from the recycler";
  run->CancelCamera();
  run->Frame();
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  EXPECT_EQ(run->Outcome().frame, run->world().Frame());
}

// The win and the losses keep latches of their own: a loss after the win
// is still called, and the host keeps the win.
TEST_F(ORLA04Test, TheFirstEndingHolds) {
  Open();
  Play("win-base-destroyed", 45);
  ASSERT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  run->Kill(run->Newest("oblemnos"));
  run->Frame();
  EXPECT_EQ(run->log().Count("LoseMission"), 1) << "the structure's loss is called";
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  EXPECT_EQ(run->Outcome().debriefing, kWinDebriefing);
}

// The glide's progress is the camera's and is never saved: a game loaded in
// the intro glides again from its start offset, past the same marker, and
// the intro still ends with its message.
TEST_F(ORLA04Test, ALoadDuringTheIntroGlidesAgainFromTheStart) {
  Open([](qxs::World& w) { w.SetAudioLength("Nmisn04-intro.wav", 20.0f); });
  run->Frames(10);
  EXPECT_LT(run->world().camera.offset.y, 19.0f) << "gliding down";
  ASSERT_TRUE(run->SaveAndLoad());
  run->Frame();
  EXPECT_FLOAT_EQ(run->world().camera.offset.y, 20.0f);
  EXPECT_EQ(run->world().camera.object, run->Newest("marsspin"));
  run->Frames(20);
  EXPECT_EQ(run->log().Count("SetPlan"), 0) << "still in the intro";
  ASSERT_TRUE(run->RunUntilCalled("SetPlan", "misn05.aip", 20));
  EXPECT_EQ(run->world().Frame(), 1 + 20 * kFramesPerSecond) << "the message's 20 s, as without the load";
  EXPECT_EQ(run->CountAround("marsspin"), 0);
}
