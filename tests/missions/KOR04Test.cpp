// The second faction's relic run as a player meets it: the KOR04 module on
// its sample map (2 frames a second), driven while the tests turn out tugs,
// bring them to the goal or destroy them, and check the relics they carry,
// the cockpit timer, the roamers and how the mission ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EndingChecks.h"
#include "EngineLayout.h"
#include "KOR04Slots.h"
#include "MissionHarness.h"
#include "MissionSuite.h"

using namespace mission_harness;

namespace {

using namespace colour;

constexpr int kTickRate = 2;  // the sample map's

// The ending comes in the frame that follows the scenario's decisive change
// (a change made "at F" comes before the update of frame F + 1), `delay`
// seconds later in game time.
std::function<void(const RunRecord&)> DecidedAt(int frame, float delay) {
  return [frame, delay](const RunRecord& r) {
    EXPECT_EQ(r.outcome.frame, frame);
    EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(frame) / kTickRate + delay);
  };
}

const MissionSpec kKor04Spec = {"KOR04",
                                "KOR04",
                                "KOR04Editor",
                                "kor04",
                                {// Under the cockpit timer, and with tugs on their way.
                                 {"win", Won, "misns4w1.des", {1, 500, 945}, DecidedAt(1121, 10.0f)},
                                 {"lose-tugs", Lost, "misns4l1.des", {900}, DecidedAt(941, 15.0f)}},
                                1300};
const bool kSuiteRegistered = RegisterMissionSuite(kKor04Spec);

MissionSetup Kor04() { return MissionSetup{Deliverable("KOR04"), SampleMap("kor04"), {}}; }

class KOR04Test : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<MissionRun>(Kor04());
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frame();
  }
  // A tug turned out by the player's side, as a factory would.
  Handle NewTug() {
    EXPECT_TRUE(run->Apply("build svhaul 1 path spawn1"));
    return run->Newest("svhaul");
  }
  Handle Slot(int k) { return run->Peek().HandleAt(k); }
  int Int(int k) { return run->Peek().Int(k); }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

TEST(KOR04Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace kor04;
  ExpectPinned(SlotPins{.readElsewhere = {{"kFirstTug", kFirstTug, 10},
                                          {"kTugsNeeded", kTugsNeeded, 3},
                                          {"kTugsRegistered", kTugsRegistered, 4}},
                        .unseenByTheSavedBytes = {{"kFirstTugSentOn", kFirstTugSentOn, 2},
                                                  {"kLost", kLost, 12},
                                                  {"kCockpitTimerRunOut", kCockpitTimerRunOut, 14},
                                                  {"kWon", kWon, 18},
                                                  {"kSetPiecesBuilt", kSetPiecesBuilt, 20},
                                                  {"kFirstTugCounted", kFirstTugCounted, 22},
                                                  {"kFirstTugDelivered", kFirstTugDelivered, 32}}});
  MissionRun run(Kor04());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 42, 6, 31, 7);
  SavedBlocks saved = run.Peek();
  EXPECT_EQ(saved.Int(kTugsNeeded), 5);
  for (int k = 0; k < kTugPlaces; ++k) EXPECT_EQ(saved.Bool(kFirstTugCounted + k), k < 5) << k;
  EXPECT_FLOAT_EQ(saved.Float(kNextTug), 0.5f + 420.0f);
  EXPECT_EQ(saved.Float(kSpareTimer), 99999.0f);
}

// The hold's timer runs 420 s; the first tug stops and hides it, and a tug
// comes every 45 s after until five have come, each sent to pick up the
// relic built where it stands.
TEST_F(KOR04Test, TugsComeEveryFortyFiveSecondsAfterTheTimerWhichTheFirstStopsAndHides) {
  const qxs::Event* timer = run->log().First("StartCockpitTimer");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Arg(0) + " " + timer->Arg(1) + " " + timer->Arg(2), "420 300 0");
  run->Frames(1300);
  std::vector<int> tugFrames;
  for (const qxs::Event* e : run->log().All("BuildObject", "svhaul")) tugFrames.push_back(e->frame);
  ASSERT_EQ(tugFrames.size(), 5u);
  EXPECT_EQ(tugFrames[0], 842) << "the first frame past 420.5 s";
  for (size_t k = 1; k < tugFrames.size(); ++k) EXPECT_NEAR(tugFrames[k] - tugFrames[k - 1], 90.5, 0.5);
  for (const char* call : {"StopCockpitTimer", "HideCockpitTimer"}) {
    EXPECT_EQ(run->log().Count(call), 1) << call;
    EXPECT_EQ(run->FrameOfFirst(call), tugFrames[0]) << call;
  }
  EXPECT_EQ(run->FrameOfFirst("AudioMessage", "misns402.wav"), tugFrames[0]);
  EXPECT_EQ(run->CountAround("hbsavchunk"), 5);
  const Handle tug = run->Newest("svhaul");
  const Handle relic = run->Newest("hbsavchunk");
  EXPECT_EQ(run->Obj(relic)->team, 0);
  EXPECT_TRUE(run->Obj(tug)->objectiveOn);
  EXPECT_EQ(run->OrderOf(tug), std::to_string(qxs::kCmdPickup) + " " + std::to_string(relic));
  EXPECT_EQ(run->log().Count("SetObjectiveName", std::to_string(relic)), 1);
  EXPECT_EQ(run->log().Last("SetObjectiveName")->Arg(1), "Alien Relic");
}

// The bridge group destroyed counts only once the player has reached the
// bridge (which brings team 2's base out); then the first objective turns
// green, team 2 takes its plan, and 150 s later, once the third tug stands,
// four rocket tanks come for the bridge.
TEST_F(KOR04Test, TheBridgeClearedBringsThePlanAndLaterTheRocketTanks) {
  run->Frames(205);  // the bridge group is out at 100 s
  ASSERT_EQ(run->CountAround("avhraz"), 1);
  for (const char* line : {"kill oldest avtank", "kill odf avtank", "kill odf avhraz"}) ASSERT_TRUE(run->Apply(line));
  run->Frames(3);
  EXPECT_FALSE(run->Started("misns405.wav")) << "the player is not at the bridge";
  ASSERT_TRUE(run->Apply("move player path sbridge"));
  run->Frame();
  const int cleared = run->world().Frame();
  EXPECT_EQ(run->CountAround("avrecy"), 1) << "team 2's base at the bridge";
  EXPECT_TRUE(run->Started("misns405.wav"));
  EXPECT_EQ(run->world().teams[2].plan, "misns4.aip");
  run->Frame();
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misns401.otf", kGreen), Line("misns402.otf", kWhite)}));

  run->Frames(cleared + 310 - run->world().Frame());
  EXPECT_EQ(run->CountAround("avrckt"), 0) << "150 s on, but no third tug yet";
  for (int k = 0; k < 3; ++k) NewTug();
  run->Frame();
  ASSERT_EQ(run->CountAround("avrckt"), 4);
  for (int k = kor04::kFirstRocketTank; k < kor04::kFirstRocketTank + 4; ++k) {
    EXPECT_EQ(run->OrderOf(Slot(k)), std::to_string(qxs::kCmdGoto) + " sbridge") << k;
  }
  run->Frames(5);
  EXPECT_EQ(run->log().Count("BuildObject", "avrckt"), 4) << "once";
}

// The third tug near the warning point brings the rocket tanks at once.
TEST_F(KOR04Test, TheThirdTugNearTheWarningPointBringsTheRocketTanks) {
  for (int k = 0; k < 3; ++k) NewTug();
  run->Frames(3);
  EXPECT_EQ(run->CountAround("avrckt"), 0);
  run->MoveToPath(Slot(kor04::kFirstTug + 1), "warn1");
  run->Frames(3);
  EXPECT_EQ(run->CountAround("avrckt"), 0) << "the second tug is not the one";
  run->MoveToPath(Slot(kor04::kFirstTug + 2), "warn1");
  run->Frame();
  EXPECT_EQ(run->CountAround("avrckt"), 4);
  EXPECT_FALSE(run->Started("misns409.wav")) << "the warning is the player's";
  run->MoveToPath(run->Player(), "warn1");
  run->Frames(3);
  EXPECT_EQ(run->log().Count("AudioMessage", "misns409.wav"), 1);
}

// A tug is sent along the escort path once it is seen carrying its relic.
TEST_F(KOR04Test, ATugCarryingItsRelicIsSentAlongTheEscortPathOnce) {
  const Handle tug = NewTug();
  run->Frames(3);
  EXPECT_EQ(run->log().Count("Goto", std::to_string(tug)), 0);
  ASSERT_TRUE(run->Apply("carry odf hbsavchunk by odf svhaul"));
  run->Frames(3);
  EXPECT_EQ(run->OrderOf(tug), std::to_string(qxs::kCmdGoto) + " escort");
  EXPECT_EQ(run->log().Count("Goto", std::to_string(tug)), 1);
}

TEST_F(KOR04Test, ATugThatDeliveredAndIsDestroyedLaterCountsAsLost) {
  const Handle tug = NewTug();
  run->MoveToPath(tug, "goal");
  run->Frames(2);
  EXPECT_EQ(Int(kor04::kTugsDelivered), 1);
  run->Kill(tug);
  run->Frame();
  EXPECT_TRUE(run->Started("misns403.wav"));
  EXPECT_EQ(Int(kor04::kTugsLost), 1);
  EXPECT_EQ(Int(kor04::kTugsDelivered), 1);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running) << "one loss of five needed";
}

// The map's turret tank of team 2 roams from the start; one turned out for
// team 3 joins too, one of the player's does not.
// The third tug near "warn1" brings the counter-attack: four rocket tanks,
// each sent to the bridge as soon as it stands.
TEST_F(KOR04Test, TheCounterAttacksRocketTanksEachLeaveForTheBridgeAsTheyStand) {
  for (int k = 0; k < 3; ++k) NewTug();
  ASSERT_TRUE(run->Apply("move odf svhaul path warn1"));
  run->Frame();
  std::vector<std::string> wanted;
  for (int k = 0; k < 4; ++k) {
    const Handle rocket = Slot(kor04::kFirstRocketTank + k);
    ASSERT_NE(rocket, 0) << k;
    EXPECT_EQ(run->OrderOf(rocket), std::to_string(qxs::kCmdGoto) + " sbridge");
    wanted.push_back("BuildObject avrckt");
    wanted.push_back("Goto " + std::to_string(rocket));
  }
  const std::vector<std::string> calls = run->CallsInFrame(run->world().Frame(), {"BuildObject", "Goto"});
  EXPECT_TRUE(AppearInOrder(calls, wanted)) << ::testing::PrintToString(calls);
}

TEST_F(KOR04Test, TurretTanksOfOtherTeamsRoamFromTheFirstFrame) {
  auto roamers = [&](int team) { return run->Peek().EngineInt(layout::kRoamerList.count.first + team); };
  EXPECT_EQ(roamers(2), 1);
  ASSERT_TRUE(run->Apply("build avturr 3 path spawn3"));
  ASSERT_TRUE(run->Apply("build avturr 1 path spawn1"));
  run->Frame();
  EXPECT_EQ(roamers(3), 1);
  EXPECT_EQ(roamers(1), 0);
}

// The table has ten places: an eleventh tug gets no relic and no place, and
// the slots after the table (the bridge's camera first) stay as they were.
TEST_F(KOR04Test, AnEleventhTugLeavesTheSlotsAfterTheTableAlone) {
  const Handle bridge = Slot(kor04::kNavBridge);
  ASSERT_NE(bridge, 0);
  for (int k = 0; k < 10; ++k) NewTug();
  run->Frame();
  EXPECT_EQ(Int(kor04::kTugsRegistered), 10);
  const Handle eleventh = NewTug();
  run->Frame();
  SavedBlocks saved = run->Peek();
  EXPECT_EQ(saved.Int(kor04::kTugsRegistered), 10);
  EXPECT_EQ(saved.HandleAt(kor04::kNavBridge), bridge);
  for (int k = kor04::kFirstBridgeUnit; k < kor04::kHandleCount; ++k) EXPECT_EQ(saved.HandleAt(k), 0) << k;
  EXPECT_EQ(run->CountAround("hbsavchunk"), 10);
  EXPECT_EQ(run->log().Count("Pickup", std::to_string(eleventh)), 0);
}

// Two tugs reaching the goal in one frame step from three deliveries to
// five: the win still comes.
TEST_F(KOR04Test, TwoDeliveriesInOneFrameStillWin) {
  for (int k = 0; k < 5; ++k) NewTug();
  run->Frame();
  for (int k = 0; k < 3; ++k) run->MoveToPath(Slot(kor04::kFirstTug + k), "goal");
  run->Frames(2);
  EXPECT_EQ(Int(kor04::kTugsDelivered), 3);
  for (int k = 3; k < 5; ++k) run->MoveToPath(Slot(kor04::kFirstTug + k), "goal");
  run->Frame();
  EXPECT_EQ(Int(kor04::kTugsDelivered), 5);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  EXPECT_EQ(run->Outcome().debriefing, "misns4w1.des");
  run->Frame();
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misns401.otf", kWhite), Line("misns402.otf", kGreen)}));
}

// Tugs lost after the win still call the loss, once for each tug past a
// third of those needed; the win, called first, holds.
TEST_F(KOR04Test, TugsLostAfterTheWinCallTheLossWhichTheWinOutlasts) {
  for (int k = 0; k < 5; ++k) NewTug();
  run->Frame();
  for (int k = 0; k < 4; ++k) run->MoveToPath(Slot(kor04::kFirstTug + k), "goal");
  run->Frame();
  ASSERT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  for (int k = 0; k < 3; ++k) {
    run->Kill(run->Newest("svhaul"));
    run->Frame();
  }
  EXPECT_EQ(run->log().Count("LoseMission"), 2) << "at the second and the third loss";
  EXPECT_EQ(run->log().Last("LoseMission")->Arg(1), "misns4l1.des");
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  EXPECT_EQ(run->log().Count("WinMission"), 1);
}

// A saved game whose tug counts lie outside the table was damaged: the load
// is refused, naming the count, which is brought into the table all the same
// (a host that plays on never indexes past it).
TEST_F(KOR04Test, TugCountsOutsideTheTableRefuseTheLoad) {
  for (int k = 0; k < 3; ++k) NewTug();
  run->Frame();
  qxs::SavedGame saved = run->game().Save();
  ASSERT_TRUE(saved.saveResult);
  auto intAt = [&](int index) {
    return saved.bytes.size() - sizeof(int) * static_cast<size_t>(kor04::kIntCount - index);
  };
  struct Case {
    int slot, value, bounded;
    const char* part;
  } cases[] = {
      {kor04::kTugsRegistered, 1000, 10, "tug list length, int 4 (1000, outside 0-10)"},
      {kor04::kTugsNeeded, -7, 0, "tugs needed, int 3 (-7, outside 0-10)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    qxs::SavedGame damaged = saved;
    std::memcpy(damaged.bytes.data() + intAt(c.slot), &c.value, sizeof(int));
    EXPECT_FALSE(run->LoadSaved(damaged));
    EXPECT_EQ(run->ConsoleLines("ERROR: saved game: the mission's blocks cannot be read at its "),
              std::vector<std::string>{std::string("ERROR: saved game: the mission's blocks cannot be read at its ") +
                                       c.part + "; it is not loaded."});
    EXPECT_EQ(Int(c.slot), c.bounded);
    NewTug();
    run->Frames(5);
    EXPECT_LE(Int(kor04::kTugsRegistered), 10) << "never past the table";
  }
}
