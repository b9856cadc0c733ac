// The second faction's sixth mission as a player meets it: the KOR06 module
// on its sample map (one frame a second), driven while the tests let
// minelayers finish their orders, shoot them, bring the player near the
// reinforcement points, the silo and the target, and destroy the target or
// the player's recycler.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KOR06Slots.h"
#include "MissionHarness.h"
#include "MissionSuite.h"

using namespace mission_harness;

namespace {

using namespace colour;

float TimeOf(int frame) { return static_cast<float>(frame); }

MissionSetup Kor06(std::function<void(qxs::World&)> prepare = {}) {
  return MissionSetup{Deliverable("KOR06"), SampleMap("kor06"), std::move(prepare)};
}

// The sample map builds every set piece, the target and the player's
// recycler among them: no "ERROR: " line.
void NothingFailedToBuild(const RunRecord& r) { EXPECT_EQ(r.FrameOf("PrintConsoleMessage"), -1); }

// The win comes as the win message ends (5 s), at once.
void WinsAsTheMessageEnds(const RunRecord& r) {
  NothingFailedToBuild(r);
  const int message = r.FrameOf("AudioMessage misns609.wav");
  ASSERT_GT(message, 0);
  EXPECT_EQ(r.outcome.frame, message + 5);
  EXPECT_FLOAT_EQ(r.outcome.when, TimeOf(r.outcome.frame));
}

void LosesTwoSecondsOn(const RunRecord& r) {
  NothingFailedToBuild(r);
  EXPECT_FLOAT_EQ(r.outcome.when, TimeOf(r.outcome.frame) + 2.0f);
}

const MissionSpec kKor06Spec = {"KOR06",
                                "KOR06",
                                "KOR06Editor",
                                "kor06",
                                {{"win", Won, "misns6w1.des", {1, 14, 17, 25, 43}, WinsAsTheMessageEnds},
                                 {"lose-recycler", Lost, "misns6l1.des", {10}, LosesTwoSecondsOn}},
                                200};
const bool kSuiteRegistered = RegisterMissionSuite(kKor06Spec);

class KOR06Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(Kor06(std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frame();
  }
  void SetUp() override { Open(); }
  // The last frame run.
  int Now() { return run->world().Frame(); }
  void RunToFrame(int frame) { run->Frames(frame - Now()); }
  SavedBlocks Saved() { return run->Peek(); }
  Handle Minelayer(int k) { return Saved().HandleAt(kor06::kFirstMinelayer + k); }
  // The paths the Mine orders named, in order.
  std::vector<std::string> MinePaths() {
    std::vector<std::string> paths;
    for (const qxs::Event* e : run->log().All("Mine")) paths.push_back(e->Arg(1));
    return paths;
  }
  std::vector<std::string> GotoPaths(Handle unit) {
    std::vector<std::string> paths;
    for (const qxs::Event* e : run->log().All("Goto", std::to_string(unit))) paths.push_back(e->Arg(1));
    return paths;
  }
  void MovePlayerTo(const std::string& path, int point = 0) { run->MoveToPath(run->Player(), path, point); }
  void MovePlayerAt(float x, float z) {
    ASSERT_TRUE(run->Apply("move player at " + std::to_string(x) + " " + std::to_string(z)));
  }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the saved layout ----

TEST(KOR06Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace kor06;
  ExpectPinned(
      SlotPins{.readElsewhere = {{"kNextMinePath", kNextMinePath, 3}},
               .unseenByTheSavedBytes = {{"kWinPending", kWinPending, 2},
                                         {"kLost", kLost, 3},
                                         {"kSetPiecesBuilt", kSetPiecesBuilt, 5},
                                         {"kWon", kWon, 6},
                                         {"kMinefieldWarned", kMinefieldWarned, 8},
                                         {"kArtilleryWarned", kArtilleryWarned, 10},
                                         {"kFirstReinforcementPointClosed", kFirstReinforcementPointClosed, 12},
                                         {"kCounterAttackLaunched", kCounterAttackLaunched, 16},
                                         {"kFirstReinforcementCheck", kFirstReinforcementCheck, 1},
                                         {"kWinMessage", kWinMessage, 4}}});
  MissionRun run(Kor06());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 17, 6, 16, 5);
}

// ---- the start ----

// Each minelayer is filed with the path whose point 1 is nearest, ordered to
// every path nearer than the last on the way: the last order stands.
TEST_F(KOR06Test, BaseIsBuiltAndEachMinelayerFiledWithItsNearestPath) {
  const std::vector<std::pair<std::string, int>> kBuilt = {{"avmine", 3}, {"abmbld", 1}, {"avartl", 2}, {"avturr", 4},
                                                           {"svrecy", 1}, {"absilo", 2}, {"ablpow", 3}, {"abtowe", 6},
                                                           {"abhang", 1}, {"apcamr", 1}, {"svwalk", 3}};
  for (const auto& [odf, count] : kBuilt) EXPECT_EQ(run->CountAround(odf), count) << odf;
  EXPECT_TRUE(run->ConsoleLines("ERROR: ").empty());
  EXPECT_EQ(run->log().Count("Defend"), 6);
  EXPECT_EQ(run->log().First("SetTeamScrap")->Arg(1), "20");
  EXPECT_EQ(run->log().Count("LoseMission"), 0) << "the recycler is filed in the frame it is built";

  const std::vector<std::vector<std::string>> kGotos = {{"s1"}, {"s1", "s2"}, {"s1", "s2", "s3"}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(run->Obj(Minelayer(k))->where.posit.x, -400.0f + 400.0f * static_cast<float>(k));
    EXPECT_EQ(GotoPaths(Minelayer(k)), kGotos[static_cast<size_t>(k)]) << "minelayer " << k;
  }
  EXPECT_EQ(Saved().Int(kor06::kNextMinePath), 2) << "the last minelayer filed sets the cycle";
  EXPECT_EQ(run->Obj(Minelayer(0))->skill, 1);
  run->Frame();
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misns601.otf", kWhite), Line("misns602.otf", kWhite)}));
}

// A minelayer that enters the world later is ordered to "s1" and then to
// each nearer path; it takes the slot of the path it ends with.
TEST_F(KOR06Test, NewMinelayerIsOrderedToS1ThenToANearerPath) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> kCases = {
      {"-400 650", {"s1"}}, {"0 650", {"s1", "s2"}}, {"400 650", {"s1", "s2", "s3"}}};
  for (size_t k = 0; k < kCases.size(); ++k) {
    SCOPED_TRACE(kCases[k].first);
    ASSERT_TRUE(run->Apply("build avmine 2 at " + kCases[k].first));
    const Handle added = run->Newest("avmine");
    EXPECT_EQ(GotoPaths(added), kCases[k].second);
    EXPECT_EQ(Minelayer(static_cast<int>(k)), added);
    EXPECT_EQ(Saved().Int(kor06::kNextMinePath), static_cast<int>(k));
  }
  ASSERT_TRUE(run->Apply("build avmine 1 at 0 650"));
  EXPECT_EQ(run->log().Count("Goto", std::to_string(run->Newest("avmine"))), 0) << "the player's is not filed";
}

// ---- the minelayers ----

// The cycle of six paths is shared: it moves on only when a minelayer,
// found idle at a check (every 3 s from 10 s in), gets its next path.
TEST_F(KOR06Test, IdleMinelayersShareTheSixPathCycle) {
  RunToFrame(11);
  EXPECT_TRUE(MinePaths().empty()) << "all three still on their way";
  run->Frames(8);
  EXPECT_TRUE(MinePaths().empty()) << "checked, none idle";
  ASSERT_TRUE(run->Apply("idle oldest avmine"));
  run->Frames(3);
  EXPECT_EQ(MinePaths(), std::vector<std::string>{"s3"});
  EXPECT_EQ(run->log().Last("Mine")->Arg(0), std::to_string(Minelayer(0)));
  for (int k = 1; k < 3; ++k) ASSERT_TRUE(run->Apply("idle handle " + std::to_string(Minelayer(k))));
  run->Frames(3);
  EXPECT_EQ(MinePaths(), (std::vector<std::string>{"s3", "m1", "m2"})) << "in handle order";
  run->Frames(6);
  EXPECT_EQ(MinePaths().size(), 3u) << "each still laying";
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(run->Apply("idle handle " + std::to_string(Minelayer(k))));
  run->Frames(3);
  EXPECT_EQ(MinePaths(), (std::vector<std::string>{"s3", "m1", "m2", "m3", "s1", "s2"})) << "round to the start";
  EXPECT_EQ(Saved().Int(kor06::kNextMinePath), 2);
}

// The interceptors come once, at the first check that finds a minelayer
// shot by an enemy.
TEST_F(KOR06Test, InterceptorsComeOnceForTheFirstMinelayerShot) {
  ASSERT_TRUE(run->Apply("damage odf avmine 10 by player"));
  RunToFrame(11);
  EXPECT_EQ(run->CountAround("bvraz"), 0) << "before the first check";
  run->Frame();
  ASSERT_EQ(run->CountAround("bvraz"), 2);
  for (const qxs::Event* e : run->log().All("BuildObject", "bvraz")) EXPECT_EQ(e->frame, 12);
  for (const qxs::Event* e : run->log().All("Attack")) EXPECT_EQ(e->Arg(1), std::to_string(run->Player()));
  ASSERT_TRUE(run->Apply("damage oldest avmine 10 by player"));
  run->Frames(10);
  EXPECT_EQ(run->log().Count("BuildObject", "bvraz"), 2);
}

// ---- the reinforcement points ----

// The far points re-arm 300 s after their last check, the near ones 300 s
// after the build; while the player stays, each sends again when it re-arms.
TEST_F(KOR06Test, ReinforcementPointsSendTanksAndReArm) {
  struct Case {
    const char* path;
    int check;  // float slot
    bool fromLastCheck;
  };
  const Case kCases[] = {{"counter2", kor06::kFirstReinforcementCheck, true},
                         {"counter3", kor06::kFirstReinforcementCheck + 1, true},
                         {"counter4", kor06::kFirstReinforcementCheck + 2, false},
                         {"counter5", kor06::kFirstReinforcementCheck + 3, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    Open();
    run->Frames(4);
    MovePlayerTo(c.path);
    const float lastCheck = Saved().Float(c.check);
    ASSERT_TRUE(run->RunUntil([&] { return run->CountAround("bvturr") > 0; }, 5));
    const int built = Now();
    EXPECT_EQ(run->CountAround("bvtank"), 2);
    EXPECT_EQ(run->Obj(run->Newest("bvturr"))->where.posit.x, run->world().FindPath(c.path)->points[0].first);
    const float rearm = (c.fromLastCheck ? lastCheck : TimeOf(built)) + 300.0f;
    EXPECT_FLOAT_EQ(Saved().Float(c.check), rearm);
    RunToFrame(static_cast<int>(rearm));
    EXPECT_EQ(run->CountAround("bvturr"), 1);
    run->Frame();
    EXPECT_EQ(run->CountAround("bvturr"), 2) << "re-armed";
    EXPECT_EQ(run->CountAround("bvtank"), 4);
  }
}

// A game started without the fresh load, whose floats hold 0, and one with
// it, whose floats hold 99999, both check the points from the first frame.
TEST(KOR06Start, ReinforcementPointsWorkOnBothStartPaths) {
  for (const bool freshLoad : {true, false}) {
    SCOPED_TRACE(freshLoad ? "fresh load" : "first update");
    qxs::Game game;
    ASSERT_TRUE(game.world().LoadSharedData(SampleMap("common")));
    ASSERT_TRUE(game.world().LoadMapFolder(SampleMap("kor06")));
    std::string error;
    ASSERT_TRUE(game.Load(Deliverable("KOR06"), true, &error)) << error;
    game.StartNew(freshLoad);
    game.Frame();
    const qxs::Path* point = game.world().FindPath("counter2");
    ASSERT_NE(point, nullptr);
    game.world().Find(game.world().LocalPlayer())->where.posit = {point->points[0].first, 0, point->points[0].second};
    for (int k = 0; k < 5; ++k) game.Frame();
    EXPECT_EQ(game.world().log.Count("BuildObject", "bvturr"), 1);
  }
}

// ---- the player's way in ----

TEST_F(KOR06Test, WarningsCounterAttackAndTargetEachComeOnce) {
  MovePlayerTo("m2", 1);
  run->Frames(2);
  MovePlayerAt(-200.0f, 1700.0f);  // within 160 of the first artillery piece
  run->Frames(2);
  MovePlayerTo("absilo2");
  run->Frames(2);
  MovePlayerAt(0.0f, 1780.0f);
  run->Frames(2);
  for (const char* message : {"misns602.wav", "misns605.wav", "misns603.wav"}) {
    EXPECT_EQ(run->log().Count("AudioMessage", message), 1) << message;
  }
  std::vector<std::string> attackers;
  for (const qxs::Event* e : run->log().All("Goto")) {
    if (e->Arg(1) == "counter_attack_path") attackers.push_back(run->Obj(std::stoi(e->Arg(0)))->odf);
  }
  EXPECT_EQ(attackers, (std::vector<std::string>{"bvltnk", "bvltnk", "bvtank", "bvtank", "bvrckt"}));
  EXPECT_TRUE(run->Obj(run->Newest("abmbld"))->objectiveOn);
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misns601.otf", kGreen), Line("misns602.otf", kWhite)}));
  EXPECT_EQ(run->log().Count("SetObjectiveOn"), 1);
}

TEST_F(KOR06Test, PlanChangesTwoMinutesIn) {
  RunToFrame(121);
  EXPECT_EQ(run->world().teams[2].plan, "");
  run->Frame();
  EXPECT_EQ(run->world().teams[2].plan, "misns6.aip");
}

// ---- the endings ----

// The win message plays once and the mission is won once as it ends, though
// the target stays gone; the recycler lost while it plays brings no loss.
TEST_F(KOR06Test, TargetDestroyedWinsOnceAfterItsMessage) {
  run->Kill(run->Newest("abmbld"));
  run->Frame();
  const int destroyed = Now();
  EXPECT_TRUE(run->Playing("misns609.wav"));
  run->Kill(run->Newest("svrecy"));
  run->Frames(3);
  EXPECT_EQ(run->Objectives().back(), Line("misns602.otf", kGreen));
  EXPECT_EQ(run->log().Count("LoseMission"), 0) << "not while the win is pending";
  run->FinishAudio("misns609.wav");
  run->Frames(20);
  const qxs::Event* win = run->log().First("WinMission");
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->frame, destroyed + 4);
  EXPECT_EQ(win->Arg(1), "misns6w1.des");
  EXPECT_FLOAT_EQ(std::stof(win->Arg(0)), TimeOf(win->frame)) << "won as the message ends";
  EXPECT_EQ(run->log().Count("WinMission"), 1);
  EXPECT_EQ(run->log().Count("AudioMessage", "misns609.wav"), 1);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
}

// An installation without the target's ODF builds no target: the build is named in
// one "ERROR: " line, and the mission, which wins on the target's absence,
// is won as its message ends.
TEST_F(KOR06Test, ATargetNeverBuiltIsNamedAndWinsAtOnce) {
  Open([](qxs::World& w) { w.Files().Remove("abmbld.odf"); });
  EXPECT_EQ(run->ConsoleLines("ERROR: "),
            std::vector<std::string>{"ERROR: could not build \"abmbld\" for team 2 at path \"abmbld\""});
  EXPECT_TRUE(run->Started("misns609.wav"));
  EXPECT_TRUE(run->RunUntilDecided(10));
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
}
