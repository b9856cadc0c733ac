// The second faction's raid as a player meets it: the KOR03 module on its
// sample map (2 frames a second), driven while the tests move the player to
// the alarm, the patrol's routes, the mine fields, the forbidden zone and
// home, destroy the recycler and the strike squad, and check what comes out,
// what it is ordered to do and how the mission ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndingChecks.h"
#include "KOR03Slots.h"
#include "MissionHarness.h"
#include "MissionSuite.h"

using namespace mission_harness;

namespace {

using namespace colour;

constexpr int kTickRate = 2;  // the sample map's

const MissionSpec kKor03Spec = {
    "KOR03",
    "KOR03",
    "KOR03Editor",
    "kor03",
    {// With the strike squad out, and while the home message plays.
     {"win", Won, "misns3w1.des", {1, 12, 33}, EndsAfterMessage("misns303.wav", 0.0f, kTickRate)},
     {"lose-deadline",
      Lost,
      "misns3l1.des",
      {1205},
      [](const RunRecord& r) {
        // The build is at 0.5 s; each message comes in the first frame past its time.
        EXPECT_EQ(r.FrameOf("AudioMessage misns307.wav"), 242) << "120 s on";
        EXPECT_EQ(r.FrameOf("AudioMessage misns308.wav"), 562) << "280 s on";
        EXPECT_EQ(r.FrameOf("AudioMessage misns309.wav"), 762) << "380 s on";
        EXPECT_EQ(r.FrameOf("AudioMessage misns304.wav"), 1202) << "the first frame past 600 s after the build";
        EndsAfterMessage("misns304.wav", 0.0f, kTickRate)(r);
      }},
     {"lose-zone", Lost, "misns3l2.des", {25, 45}, EndsAfterMessage("misns306.wav", 0.0f, kTickRate)},
     {"lose-zone-unwarned", Lost, "misns3l2.des", {}, EndsAfterMessage("misns306.wav", 0.0f, kTickRate)}},
    1400};
const bool kSuiteRegistered = RegisterMissionSuite(kKor03Spec);

MissionSetup Kor03() { return MissionSetup{Deliverable("KOR03"), SampleMap("kor03"), {}}; }

std::string AttackOn(Handle target) { return std::to_string(qxs::kCmdAttack) + " " + std::to_string(target); }

class KOR03Test : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<MissionRun>(Kor03());
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frame();
  }
  void Go(const std::string& line) {
    ASSERT_TRUE(run->Apply(line)) << line;
    run->Frame();
  }
  Handle Slot(int k) { return run->Peek().HandleAt(k); }
  int Built(const std::string& odf) { return run->log().Count("BuildObject", odf); }
  void KillRecycler() { Go("kill odf avrecy"); }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

TEST(KOR03Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace kor03;
  ExpectPinned(SlotPins{.readElsewhere = {},
                        .unseenByTheSavedBytes = {{"kFirstRunnerMayGainEscorts", kFirstRunnerMayGainEscorts, 1},
                                                  {"kFirstRunnersEscorts", kFirstRunnersEscorts, 5},
                                                  {"kRebuildObjectives", kRebuildObjectives, 8},
                                                  {"kFourthRunnersEscorts", kFourthRunnersEscorts, 9},
                                                  {"kSetPiecesBuilt", kSetPiecesBuilt, 11},
                                                  {"kRecyclerDestroyed", kRecyclerDestroyed, 15},
                                                  {"kForbiddenZoneEntered", kForbiddenZoneEntered, 17},
                                                  {"kFirstReminderPlayed", kFirstReminderPlayed, 18},
                                                  {"kFirstMineFieldLaid", kFirstMineFieldLaid, 23},
                                                  {"kPatrolReleased", kPatrolReleased, 26},
                                                  {"kFirstEscort", kFirstEscort, 16},
                                                  {"kFirstPatrolUnit", kFirstPatrolUnit, 30},
                                                  {"kForbiddenZoneMessage", kForbiddenZoneMessage, 4},
                                                  {"kHomeMessage", kHomeMessage, 6}}});
  MissionRun run(Kor03());
  ASSERT_TRUE(run.Ready()) << run.Error();
  SavedBlocks fresh = run.Peek();
  const std::pair<int, float> kSetUp[] = {{kDeadline, 99999.0f},
                                          {kFirstReminder, 1e7f},
                                          {kNextPatrolTriggerTest, 1e13f},
                                          {kNextPatrolContactTest, 1e15f},
                                          {kNextSquadOrders, 1e10f}};
  for (const auto& [slot, value] : kSetUp) EXPECT_EQ(fresh.Float(slot), value) << "float " << slot;
  run.Frame();
  ExpectBlockCounts(run, 27, 7, 36, 7);
  SavedBlocks built = run.Peek();
  EXPECT_FLOAT_EQ(built.Float(kDeadline), 0.5f + 600.0f);
  EXPECT_FLOAT_EQ(built.Float(kFirstReminder + 2), 0.5f + 380.0f);
  EXPECT_FLOAT_EQ(built.Float(kNextSquadOrders), 0.5f + 15.0f);
}

// The recycler is built and read back from the engine in the same frame:
// it is there at once, so the kill does not fire on the build frame.
TEST_F(KOR03Test, TheRecyclerBuiltAndReadInOneFrameIsNoKill) {
  const Handle recycler = run->Newest("avrecy");
  ASSERT_NE(recycler, 0);
  EXPECT_EQ(Slot(kor03::kEnemyRecycler), recycler);
  EXPECT_EQ(run->OrderOf(recycler), std::to_string(qxs::kCmdGoto) + " " + std::to_string(run->ByLabel("avrecygeyser")));
  const std::vector<std::string> calls = run->CallsInFrame(1, {"BuildObject", "Goto"});
  EXPECT_TRUE(AppearInOrder(calls, {"BuildObject avrecy", "Goto " + std::to_string(recycler), "BuildObject avturr"}))
      << "sent at once, before the turrets: " << ::testing::PrintToString(calls);
  EXPECT_FALSE(run->Started("misns302.wav"));
  EXPECT_EQ(run->log().Count("BuildObject", "avtank"), 0) << "no runners";
  const qxs::Object* turret = run->Obj(run->Newest("avturr"));
  EXPECT_NEAR(turret->where.front.x, -1.0f, 1e-4f) << "the last turret faces 270 degrees, given as 27000";
  std::vector<std::string> names;
  for (const qxs::Event* e : run->log().All("SetObjectiveName")) names.push_back(e->Arg(1));
  EXPECT_EQ(names, (std::vector<std::string>{"Home Base", "Morvane Outpost"}));
  EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misns301.otf", kWhite)});
}

// After the kill the raid's dangers are over: no alarm at the enemy base, no
// forbidden zone and no deadline.
TEST_F(KOR03Test, AfterTheKillNoAlarmNoZoneLossAndNoDeadline) {
  KillRecycler();
  EXPECT_TRUE(run->Started("misns302.wav"));
  EXPECT_EQ(Built("avtank") + Built("avfigh"), 4) << "the runners";
  run->Frame();
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misns302.otf", kWhite), Line("misns301.otf", kGreen)}));
  Go("move player path bdspawntrig");
  Go("move player path don'tgohere");
  Go("move player path iwarnedyou");
  run->Frames(1220 - run->world().Frame());
  for (const char* message : {"misns310.wav", "misns305.wav", "misns306.wav", "misns304.wav", "misns309.wav"}) {
    EXPECT_FALSE(run->Started(message)) << message;
  }
  EXPECT_EQ(Built("avtank") + Built("avfigh"), 4) << "no strike squad";
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

// The patrol's contact raises the alarm without the alarm's message; the
// squad is built at the next 8-second pass and ordered at the pass after.
TEST_F(KOR03Test, APatrolContactBringsTheSquadAtTheNextPassUnorderedUntilTheOneAfter) {
  Go("move player path patroltrig1");
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "misns219.wav", 20));
  EXPECT_EQ(run->CountAround("bvfigh"), 2);
  Go("move player near odf bvfigh 100");
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "misns220.wav", 10));
  EXPECT_FALSE(run->Started("misns310.wav"));
  EXPECT_EQ(run->OrderOf(run->Newest("bvfigh")), AttackOn(run->Player()));
  ASSERT_TRUE(run->RunUntil([&] { return run->CountAround("avtank") == 3; }, 40));
  const int built = run->world().Frame();
  const Handle member = run->Newest("avfigh");
  EXPECT_EQ(run->CountAround("avfigh"), 2);
  EXPECT_NE(run->OrderOf(member), AttackOn(run->Player()));
  run->Frames(15);
  EXPECT_NE(run->OrderOf(member), AttackOn(run->Player()));
  ASSERT_TRUE(run->RunUntilCalled("Attack", std::to_string(member), 3));
  EXPECT_NEAR(run->world().Frame() - built, 16.5, 0.5) << "at the next pass, 8 s later";
}

// The kill stands the alarm down, but a patrol released before it that has
// not yet met the player can still raise it: the strike squad comes out again
// at the next pass, without the alarm's message.
TEST_F(KOR03Test, APatrolReleasedBeforeTheKillCanStillRaiseTheAlarm) {
  Go("move player path patroltrig1");
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "misns219.wav", 20));
  KillRecycler();
  run->Frames(20);
  EXPECT_EQ(run->CountAround("avtank"), 2) << "the runners only";
  Go("move player near odf bvfigh 100");
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "misns220.wav", 10));
  ASSERT_TRUE(run->RunUntil([&] { return run->CountAround("avtank") == 2 + 3; }, 20));
  EXPECT_EQ(run->CountAround("avfigh"), 2 + 2);
  EXPECT_FALSE(run->Started("misns310.wav"));
}

TEST_F(KOR03Test, MineFieldsOfElevenElevenAndTwelve) {
  const std::pair<const char*, int> kFields[] = {{"minetrig1b", 11}, {"minetrig2", 11}, {"minetrig3b", 12}};
  int laid = 0;
  for (const auto& [trigger, mines] : kFields) {
    Go(std::string("move player path ") + trigger);
    run->Frames(2);
    EXPECT_EQ(Built("QXRprox") - laid, mines) << trigger;
    laid = Built("QXRprox");
  }
  EXPECT_EQ(run->log().All("BuildObject", "QXRprox").back()->Arg(2), "path mine34");
}

// The alarm's squad members each go for the player as they stand; a single
// survivor stops the rebuild.
TEST_F(KOR03Test, OneSquadSurvivorStopsTheRebuild) {
  Go("move player path bdspawntrig");
  EXPECT_TRUE(run->Started("misns310.wav"));
  std::vector<std::string> wanted;
  for (int k = 0; k < 5; ++k) {
    const Handle member = Slot(kor03::kFirstSquadMember + k);
    EXPECT_EQ(run->OrderOf(member), AttackOn(run->Player())) << k;
    wanted.push_back("BuildObject " + run->Obj(member)->odf);
    wanted.push_back("Attack " + std::to_string(member));
  }
  const std::vector<std::string> calls = run->CallsInFrame(run->world().Frame(), {"BuildObject", "Attack"});
  EXPECT_TRUE(AppearInOrder(calls, wanted)) << ::testing::PrintToString(calls);
  for (const char* line : {"kill odf avtank", "kill odf avtank", "kill odf avtank", "kill odf avfigh"}) {
    ASSERT_TRUE(run->Apply(line));
  }
  run->Frames(40);
  EXPECT_EQ(Built("avtank"), 3) << "one fighter still stands";
  Go("kill odf avfigh");
  ASSERT_TRUE(run->RunUntil([&] { return Built("avtank") == 6; }, 20));
  EXPECT_EQ(run->CountAround("avfigh"), 2);
}

// Escorts come to the runners the player comes near, once each; a runner
// that is gone is far from everything and gains none. (The four leave from
// one place, and the stand-in does not drive them apart.)
TEST_F(KOR03Test, EscortsJoinTheRunnersThePlayerNearsButNotAGoneOne) {
  KillRecycler();
  const Handle first = Slot(kor03::kFirstRunner);
  run->Kill(Slot(kor03::kFirstRunner + 1));
  run->MoveNear(run->Player(), first, 200.0f);
  run->Frame();
  const Handle escort = Slot(kor03::kFirstEscort + 1);
  ASSERT_NE(escort, 0);
  EXPECT_EQ(run->Obj(escort)->odf, "avtank");
  EXPECT_EQ(run->OrderOf(escort), std::to_string(qxs::kCmdFollow) + " " + std::to_string(first));
  SavedBlocks saved = run->Peek();
  const std::pair<int, bool> kEscorted[] = {{kor03::kFirstRunnersEscorts, true},
                                            {kor03::kFirstRunnersEscorts + 1, false},
                                            {kor03::kFirstRunnersEscorts + 2, true},
                                            {kor03::kFourthRunnersEscorts, true}};
  for (const auto& [slot, escorted] : kEscorted) EXPECT_EQ(saved.Bool(slot), escorted) << "bool " << slot;
  EXPECT_EQ(saved.HandleAt(kor03::kFirstEscort + 2), 0);
  run->Frames(5);
  EXPECT_EQ(Built("avtank") + Built("avfigh"), 4 + 6) << "each pair once";
}

// The forbidden zone's loss has begun when the recycler falls and the player
// reaches home: the loss, whose message ends first, ends the game in its
// frame (it names no delay), before the win's message is over.
TEST_F(KOR03Test, AZoneLossUnderWayHoldsOverALaterWin) {
  Go("move player path iwarnedyou");
  EXPECT_TRUE(run->Started("misns306.wav"));
  KillRecycler();
  Go("move player path homesweethome");
  EXPECT_TRUE(run->Started("misns303.wav"));
  ASSERT_TRUE(run->RunToEnd(30));
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Lost);
  EXPECT_EQ(run->Outcome().debriefing, "misns3l2.des");
  EXPECT_EQ(run->world().EndFrame(), run->Outcome().frame);
  EXPECT_EQ(run->log().Count("LoseMission"), 1) << "called in one frame, the last";
  EXPECT_EQ(run->log().Count("WinMission"), 0);
}
