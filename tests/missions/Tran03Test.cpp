// The third training mission as a player meets it: the Training03Editor
// module on its sample map, driven while the tests select, undeploy, move and
// deploy the recycler, turn out a scavenger, spend the team's scrap and
// destroy the fighter; checked in the lines it plays and how it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EndingChecks.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "Tran03Slots.h"

using namespace mission_harness;

namespace {

constexpr const char* kLossDebriefing = "tran03l1.des";

void WinsTwentySecondsAfterTheScrapComesBack(const RunRecord& r) {
  const int line = r.FrameOf("AudioMessage tran0315.wav");
  ASSERT_GT(line, 0);
  EXPECT_EQ(r.outcome.frame, line);
  EXPECT_NEAR(r.outcome.when, static_cast<float>(line) / 10.0f + 20.0f, 0.11f);
  EXPECT_GT(r.FrameOf("AudioMessage tran0308.wav"), 0) << "the attack came";
}

const MissionSpec kTran03Spec = {"Tran03",
                                 "",
                                 "Training03Editor",
                                 "tran03",
                                 {// Saved on the way to the goal, during the attack and with the fighter gone.
                                  {"win", Won, "tran03w1.des", {25, 55, 65}, WinsTwentySecondsAfterTheScrapComesBack},
                                  {"lose-recycler", Lost, kLossDebriefing, {15}, EndsTheFrameAfter(20, 10.0f)},
                                  {"lose-scavenger", Lost, kLossDebriefing, {55}, EndsTheFrameAfter(60, 10.0f)}},
                                 400};
const bool kSuiteRegistered = RegisterMissionSuite(kTran03Spec);

class Tran03Test : public ::testing::Test {
 protected:
  void Open() {
    run = std::make_unique<MissionRun>(MissionSetup{Deliverable("Training03Editor"), SampleMap("tran03"), {}});
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frame();
  }
  void Do(const std::string& action) {
    ASSERT_TRUE(run->Apply(action));
    run->Frame();
  }
  // The recycler selected, undeployed, brought to the goal and deployed there.
  void DeployAtTheGoal() {
    Do("select odf avrect3");
    Do("undeploy odf avrect3");
    Do("move odf avrect3 path goalgeyser");
    Do("deploy odf avrect3");
  }
  int Count(const std::string& audio) { return run->log().Count("AudioMessage", audio); }
  int FighterHealth() { return static_cast<int>(run->Obj(run->Newest("svfigh"))->health); }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

TEST(Tran03Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace tran03;
  ExpectPinned(SlotPins{.readElsewhere = {},
                        .unseenByTheSavedBytes = {{"kScavengerFiled", kScavengerFiled, 1},
                                                  {"kBuilt", kBuilt, 2},
                                                  {"kRecyclerSelected", kRecyclerSelected, 14},
                                                  {"kUndeployed", kUndeployed, 15},
                                                  {"kNearGoal", kNearGoal, 16},
                                                  {"kSelectedNearGoal", kSelectedNearGoal, 17},
                                                  {"kDeployedAtGoal", kDeployedAtGoal, 18},
                                                  {"kSelectedAfterDeploying", kSelectedAfterDeploying, 19},
                                                  {"kAttackLaunched", kAttackLaunched, 20},
                                                  {"kFighterDestroyed", kFighterDestroyed, 21},
                                                  {"kWon", kWon, 22},
                                                  {"kLost", kLost, 23}}});
  MissionRun run(MissionSetup{Deliverable("Training03Editor"), SampleMap("tran03"), {}});
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 25, 1, 4, 4);
  EXPECT_EQ(run.Peek().HandleAt(kRecycler), run.Newest("avrect3")) << "filed by the engine in the frame it is built";
}

// Moved to the goal without ever being undeployed: the goal is never reached.
TEST_F(Tran03Test, ARecyclerThatStaysDeployedNeverReachesTheGoalStep) {
  Open();
  Do("select odf avrect3");
  Do("move odf avrect3 path goalgeyser");
  run->Frames(10);
  EXPECT_EQ(Count("tran0303.wav"), 1);
  EXPECT_EQ(Count("tran0304.wav"), 0);
  EXPECT_EQ(Count("tran0305.wav"), 0);
  EXPECT_EQ(Count("tran0307.wav"), 0);
}

// The last selection step, unlike the others, counts whether or not the
// recycler still stands: one destroyed while the player selects it gets its
// line, beside the loss.
TEST_F(Tran03Test, TheSelectionAfterDeployingCountsEvenForADestroyedRecycler) {
  Open();
  Do("select odf avrect3");
  Do("deselect odf avrect3");
  Do("undeploy odf avrect3");
  Do("move odf avrect3 path goalgeyser");
  Do("deploy odf avrect3");
  ASSERT_EQ(Count("tran0307.wav"), 1);
  ASSERT_EQ(Count("tran0309.wav"), 0);
  ASSERT_TRUE(run->Apply("kill odf avrect3 stays"));
  Do("select odf avrect3");
  EXPECT_EQ(Count("tran0309.wav"), 1);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Lost);
  EXPECT_EQ(run->Outcome().debriefing, kLossDebriefing);
}

// Full strength until the attack; then damage stays.
TEST_F(Tran03Test, TheFighterIsToppedUpUntilTheAttack) {
  Open();
  Do("damage odf svfigh 300");
  const int hurt = FighterHealth();
  run->Frame();
  EXPECT_EQ(FighterHealth(), std::min(hurt + 50, 1000));
  run->Frames(10);
  EXPECT_EQ(FighterHealth(), 1000);
  DeployAtTheGoal();
  Do("build avscav 1 path scav");
  Do("scrap 1 2");
  ASSERT_EQ(Count("tran0308.wav"), 1);
  Do("damage odf svfigh 300");
  run->Frames(10);
  EXPECT_EQ(FighterHealth(), 700);
}

// The team starts with its 7 scrap (the recycler built in the same frame
// holds it), and the attack waits until a scavenger is out and the scrap has
// dropped below 5.
TEST_F(Tran03Test, TheAttackWaitsForTheScrapToDropBelowFive) {
  Open();
  EXPECT_EQ(run->world().teams[1].scrap, 7);
  DeployAtTheGoal();
  Do("build avscav 1 path scav");
  run->Frames(5);
  EXPECT_EQ(Count("tran0308.wav"), 0) << "7 scrap";
  Do("scrap 1 5");
  EXPECT_EQ(Count("tran0308.wav"), 0) << "5 scrap";
  Do("scrap 1 4");
  EXPECT_EQ(Count("tran0308.wav"), 1);
}

// Without a scavenger the attack never comes and nothing ends the mission.
TEST_F(Tran03Test, NoScavengerNoAttackNoEnd) {
  Open();
  DeployAtTheGoal();
  Do("scrap 1 2");
  run->Frames(300);
  EXPECT_EQ(Count("tran0308.wav"), 0);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

// A scavenger filed during the attack is the one the loss watches.
TEST_F(Tran03Test, ALaterScavengerReplacesTheFirst) {
  Open();
  DeployAtTheGoal();
  Do("build avscav 1 path scav");
  Do("scrap 1 2");
  ASSERT_EQ(Count("tran0308.wav"), 1);
  Do("build avscav 1 path goalgeyser");
  EXPECT_EQ(run->Peek().HandleAt(tran03::kScavenger), run->Newest("avscav"));
  Do("kill oldest avscav");
  run->Frames(5);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running) << "the first scavenger is off file";
  Do("kill odf avscav");
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Lost);
  EXPECT_EQ(run->Outcome().debriefing, kLossDebriefing);
}
