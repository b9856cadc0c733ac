// The second training mission as a player meets it: the Training02Editor
// module on its sample map, driven while the tests select and let go of the
// turret, move it to the range, give it the engage order and destroy the
// drones; checked in the lines it plays, its reminders and how it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndingChecks.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "Tran02Slots.h"

using namespace mission_harness;

namespace {

constexpr const char* kLossDebriefing = "tran02l1.des";

// The win is called with "tran0210.wav", for 10 s on.
void WinsTenSecondsAfterTheDroneIsGone(const RunRecord& r) {
  const int line = r.FrameOf("AudioMessage tran0210.wav");
  ASSERT_GT(line, 0);
  EXPECT_EQ(r.outcome.frame, line);
  EXPECT_NEAR(r.outcome.when, static_cast<float>(line) / 10.0f + 10.0f, 0.11f);
}

// The engage order with the drone gone loses 2 s on; the win called in the
// same frame does not replace it.
void TheEngageLossHolds(const RunRecord& r) {
  const int order = r.FrameOf("AudioMessage tran0209.wav");
  ASSERT_GT(order, 0);
  EXPECT_EQ(r.outcome.frame, order);
  EXPECT_EQ(r.FrameOf("AudioMessage tran0210.wav"), order) << "the win is called too";
  EXPECT_NEAR(r.outcome.when, static_cast<float>(order) / 10.0f + 2.0f, 0.11f);
}

const MissionSpec kTran02Spec = {
    "Tran02",
    "",
    "Training02Editor",
    "tran02",
    {// Saved before the prompt, between the selections, before the order and with the drone about to go.
     {"win", Won, "tran02w1.des", {5, 27, 45, 58}, WinsTenSecondsAfterTheDroneIsGone},
     {"lose-turret", Lost, kLossDebriefing, {25}, EndsTheFrameAfter(30, 5.0f)},
     {"lose-engage-dead-drone", Lost, kLossDebriefing, {48}, TheEngageLossHolds}},
    400};
const bool kSuiteRegistered = RegisterMissionSuite(kTran02Spec);

class Tran02Test : public ::testing::Test {
 protected:
  void Open() {
    run = std::make_unique<MissionRun>(MissionSetup{Deliverable("Training02Editor"), SampleMap("tran02"), {}});
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frame();
  }
  void Do(const std::string& action) {
    ASSERT_TRUE(run->Apply(action));
    run->Frame();
  }
  // The prompt, the turret selected and brought to the range.
  void BringTheTurretToTheRange() {
    run->Frames(15);
    Do("select odf avturr");
    Do("move odf avturr path nparr");
  }
  int Count(const std::string& audio) { return run->log().Count("AudioMessage", audio); }
  std::vector<int> FramesOf(const std::string& audio) { return run->FramesOf("AudioMessage", audio, 0, audio); }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

TEST(Tran02Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace tran02;
  ExpectPinned(SlotPins{.readElsewhere = {},
                        .unseenByTheSavedBytes = {{"kTurretLost", kTurretLost, 1},
                                                  {"kDeselectedAtRange", kDeselectedAtRange, 2},
                                                  {"kBuilt", kBuilt, 3},
                                                  {"kAtRange", kAtRange, 13},
                                                  {"kSelectionOpen", kSelectionOpen, 16},
                                                  {"kSelected", kSelected, 17},
                                                  {"kSelectedAgain", kSelectedAgain, 19},
                                                  {"kEngaged", kEngaged, 20},
                                                  {"kWon", kWon, 21}}});
  MissionRun run(MissionSetup{Deliverable("Training02Editor"), SampleMap("tran02"), {}});
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 23, 2, 6, 6);
}

// The prompt 1 s after the build; its reminder 30 s later, then every 15 s.
TEST_F(Tran02Test, ThePromptComesAfterASecondAndItsReminderEveryFifteen) {
  Open();
  run->Frames(650);
  const std::vector<int> prompt = FramesOf("tran0204a.wav");
  ASSERT_EQ(prompt.size(), 1u);
  EXPECT_NEAR(prompt[0], run->FrameOfFirst("AudioMessage", "tran0201.wav") + 10, 1);
  const std::vector<int> reminders = FramesOf("tran0204.wav");
  ASSERT_GE(reminders.size(), 3u);
  EXPECT_NEAR(reminders[0] - prompt[0], 300, 1);
  EXPECT_NEAR(reminders[1] - reminders[0], 150, 1);
  EXPECT_NEAR(reminders[2] - reminders[1], 150, 1);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

// Never deselected on the way: the range still counts, the deselection's line
// never plays, and step 8's reminder ("tran0208.wav" again) plays only once.
TEST_F(Tran02Test, TheRangeCountsWithoutDeselectingAndStepEightRemindsOnce) {
  Open();
  BringTheTurretToTheRange();
  EXPECT_EQ(Count("tran0207.wav"), 1);
  EXPECT_EQ(Count("misn0109.wav"), 0);
  EXPECT_EQ(Count("tran0208.wav"), 1) << "still selected at the range: selected again at once";
  run->Frames(800);
  EXPECT_EQ(Count("tran0208.wav"), 2) << "step 8's reminder plays once";
  EXPECT_EQ(run->Peek().Float(tran02::kReminderAt), 99999.0f);
}

// Only the first drone counts: destroying the second wins nothing.
TEST_F(Tran02Test, TheSecondDronePlaysNoPart) {
  Open();
  BringTheTurretToTheRange();
  Do("select odf avturr");
  Do("order odf avturr 3");
  const Handle drone = run->Peek().HandleAt(tran02::kDrone);
  EXPECT_EQ(run->OrderOf(drone),
            std::to_string(qxs::kCmdGoto) + " " + std::to_string(run->Peek().HandleAt(tran02::kTurret)));
  Do("kill odf avhaul");  // the newest: the second drone
  run->Frames(20);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
  Do("kill oldest avhaul");
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
}

// The turret lost: one loss, 5 s on, however long the mission runs.
TEST_F(Tran02Test, TheTurretLostLosesOnce) {
  Open();
  run->Frames(5);
  Do("kill odf avturr");
  run->Frames(30);
  EXPECT_EQ(run->log().Count("LoseMission"), 1);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Lost);
  EXPECT_EQ(run->Outcome().debriefing, kLossDebriefing);
}
