// The second faction's first mission as a player meets it: the KOR01 module
// on its sample map, driven frame by frame while the tests spot the convoy,
// drive the enemy recycler along its pass, let it deploy, destroy buildings,
// and check what the mission builds, orders, says and shows, and how it ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineLayout.h"
#include "KOR01Slots.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "Random.h"

using namespace mission_harness;

namespace {

using namespace colour;

// Saved elements the tests look at.
constexpr int kPassInt = kor01::kPass;
// The slot constants are copied into plain ints so they can be passed to the SavedBlocks accessors
// used below.
constexpr int kCavalryPathInt = kor01::kCavalryPath;
constexpr int kConvoyDepartureFloat = kor01::kConvoyDeparture;
constexpr int kFirstReinforcementFloat = kor01::kFirstReinforcement;

// The convoy sets out in the first frame past 180 s.
constexpr int kConvoyFrame = 1802;

// Indexed by Pass(), which the start test holds to 0, 1 or 2; the order of these names is also the
// order of the per-pass messages in the cut-off test.
const char* const kPassPaths[] = {"upperpath", "midpath", "lowerpath"};

// Every run uses the kor01 sample map; only the deliverable's name can be changed, and it defaults
// to the KOR01 build.
MissionSetup Kor01(const std::string& build = "KOR01") {
  return MissionSetup{Deliverable(build), SampleMap("kor01"), {}};
}

class KOR01Test : public ::testing::Test {
 protected:
  // Each test starts from a fresh mission stepped one frame, so the set pieces built in frame 1
  // already exist; calling SetUp again replaces the run wholesale.
  void SetUp() override {
    run = std::make_unique<MissionRun>(Kor01());
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frame();
  }
  // Reads a fresh snapshot each call; the pass is drawn in frame 1 and is read here as fixed from
  // then on.
  int Pass() { return run->Peek().Int(kPassInt); }
  Handle EnemyRecycler() { return run->Newest("avrecy"); }
  // Advances by the difference from the world's current frame, so the world ends on exactly that
  // frame number.
  void RunToFrame(int frame) { run->Frames(frame - run->world().Frame()); }
  // A player unit comes within 160 of the enemy recycler.
  void SpotConvoy() {
    // 120 keeps the player well inside the 160 spotting range.
    run->MoveNear(run->Player(), EnemyRecycler(), 120.0f);
    run->Frame();
  }
  // The convoy, spotted as it sets out, falls back to the geyser: the
  // recycler deploys in the frame after the move.
  void TurnConvoyBackToTheGeyser() {
    // Running to frame 1807 puts the recycler five frames into its march, since the convoy sets
    // out at frame 1802 (180.1 s at 10 frames per second, and 1801 is only equal to it).
    RunToFrame(kConvoyFrame + 5);
    SpotConvoy();
    // Moving the spotted recycler within 20 of the geyser is what sets off the deployment, which
    // lands in the following frame.
    run->MoveNear(EnemyRecycler(), run->ByLabel("eggeizr10"), 20.0f);
    run->Frame();
  }
  // The spotted recycler reaches the geyser, then unfolds into its building.
  void DeployAtGeyser() {
    // Assumes the convoy was already spotted; an unspotted recycler at the geyser never deploys.
    run->MoveNear(EnemyRecycler(), run->ByLabel("eggeizr10"), 20.0f);
    run->Frame();
    // The unfold swaps the vehicle for its building, so EnemyRecycler no longer names the deployed
    // outpost afterwards.
    ASSERT_TRUE(run->Apply("unfold odf avrecy abrecy"));
    run->Frame();
  }
  int FrameOfFirst(const std::string& call, const std::string& arg0 = {}) { return run->FrameOfFirst(call, arg0); }
  // Frame-1 builds are the set pieces, so skipping them leaves only later builds such as
  // reinforcement waves, in log order.
  std::vector<int> BuildFramesNear(const std::string& odf) {
    std::vector<int> frames;
    for (const qxs::Event* e : run->log().All("BuildObject", odf)) {
      if (e->frame > 1) frames.push_back(e->frame);
    }
    return frames;
  }
  std::string OrderOf(Handle unit) { return run->OrderOf(unit); }
  // Orders compare as text: the goto command number, a space, then a path name, or a handle in
  // decimal in the overload below.
  std::string Goto(const std::string& path) { return std::to_string(qxs::kCmdGoto) + " " + path; }
  std::string Goto(Handle h) { return std::to_string(qxs::kCmdGoto) + " " + std::to_string(h); }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the start ----

TEST_F(KOR01Test, SetPiecesAreBuiltOnceWithTheirNamesAndTheConvoyIsTimed) {
  // Five frames let the start's builds, messages and saved values settle before they are counted.
  run->Frames(5);
  const std::vector<std::pair<std::string, int>> kBuilt = {
      {"avmuf", 1},  {"absilo", 1}, {"avrecy", 1}, {"svrecy", 1}, {"ablpow", 2}, {"abtowe", 2}, {"avturr", 3},
      {"avfigh", 3}, {"avtank", 4}, {"apcamr", 6}, {"svwalk", 1}, {"svtank", 2}, {"svfigh", 1}, {"svturr", 2}};
  // Each ODF must be built exactly its listed count, so both a missing build and a repeated one
  // fail.
  for (const auto& [odf, count] : kBuilt) EXPECT_EQ(run->log().Count("BuildObject", odf), count) << odf;
  // Four tanks are built but only two are counted around, since two leave at once.
  EXPECT_EQ(run->CountAround("avtank"), 2) << "two of the four tanks leave at once";
  EXPECT_EQ(run->log().Count("AudioMessage", "misns101.wav"), 1);

  std::vector<std::string> names;
  // Arg(1) is the displayed name; the order of the calls is checked too.
  for (const qxs::Event* e : run->log().All("SetObjectiveName")) names.push_back(e->Arg(1));
  EXPECT_EQ(names, (std::vector<std::string>{"Walker Cut Off", "American Outpost", "Upper Pass Exit",
                                             "Middle Pass Exit", "Lower Pass Exit", "Home Base"}));
  std::vector<std::string> scrap;
  // Each entry is team=scrap, in call order; the pattern shows each team set twice.
  for (const qxs::Event* e : run->log().All("SetTeamScrap")) scrap.push_back(e->Arg(0) + "=" + e->Arg(1));
  EXPECT_EQ(scrap, (std::vector<std::string>{"2=50", "1=20", "1=20", "2=50"}));
  EXPECT_EQ(OrderOf(run->Newest("svrecy")), Goto(run->ByLabel("recygeyser")));
  EXPECT_EQ(OrderOf(run->Newest("avmuf")), Goto(run->ByLabel("avmufgeyser")));
  // The factory leaves for its geyser as soon as it stands, before the silo is built.
  const std::vector<std::string> calls = run->CallsInFrame(1, {"BuildObject", "Goto"});
  const std::string factoryGoto = "Goto " + std::to_string(run->Newest("avmuf"));
  EXPECT_TRUE(AppearInOrder(calls, {"BuildObject avmuf", factoryGoto, "BuildObject absilo"}))
      << ::testing::PrintToString(calls);

  SavedBlocks saved = run->Peek();
  // The departure time is stored in seconds: 0.1 + 180 = 180.1.
  EXPECT_FLOAT_EQ(saved.Float(kConvoyDepartureFloat), 0.1f + 180.0f);
  EXPECT_GE(saved.Int(kPassInt), 0);
  EXPECT_LE(saved.Int(kPassInt), 2);
  EXPECT_GE(saved.Int(kCavalryPathInt), 0);
  EXPECT_LE(saved.Int(kCavalryPathInt), 3);
  // At 10 frames per second, 1e11 s lies far beyond any run these tests make.
  EXPECT_FLOAT_EQ(saved.Float(kFirstReinforcementFloat), 1e11f) << "no reinforcement before an event";
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misns101.otf", kWhite), Line("misns102.otf", kWhite),
                                                         Line("misns103.otf", kWhite)}));
}

TEST_F(KOR01Test, OtherTeamsTakeTheDifficultyPlusOneAsSkill) {
  // Skill is difficulty plus one for the other teams, so 1 at difficulty 0, while the player's
  // walker keeps 0.
  EXPECT_EQ(run->Obj(run->Newest("avmuf"))->skill, 1) << "difficulty 0";
  EXPECT_EQ(run->Obj(run->Newest("svwalk"))->skill, 0) << "team 1 is the player's";
}

// ---- the convoy ----

TEST_F(KOR01Test, ConvoySetsOutAfterThreeMinutesAlongItsPassWithItsEscorts) {
  // The pass is read before running on, since it is fixed from frame 1.
  const int pass = Pass();
  RunToFrame(kConvoyFrame - 1);
  EXPECT_EQ(run->log().Count("AudioMessage", "misns125.wav"), 0);
  run->Frame();
  EXPECT_EQ(FrameOfFirst("AudioMessage", "misns125.wav"), kConvoyFrame);
  const Handle recycler = EnemyRecycler();
  EXPECT_EQ(OrderOf(recycler), Goto(kPassPaths[pass]));
  int escorts = 0;
  // An escort counts when a Follow event names the recycler and the follower is a fighter or tank;
  // five such escorts, each set to independence 1.
  for (const char* odf : {"avfigh", "avtank"}) {
    for (const qxs::Event* e : run->log().All("Follow")) {
      const qxs::Object* o = run->Obj(std::stoi(e->Arg(0)));
      if (o && o->odf == odf && e->Arg(1) == std::to_string(recycler)) {
        ++escorts;
        EXPECT_EQ(o->independence, 1);
      }
    }
  }
  EXPECT_EQ(escorts, 5);
}

TEST_F(KOR01Test, SpottedConvoyTurnsBackAndItsFirstEscortGoesForTheSpotter) {
  RunToFrame(kConvoyFrame + 5);
  SpotConvoy();
  EXPECT_TRUE(run->Started("misns114.wav"));
  EXPECT_EQ(OrderOf(EnemyRecycler()), Goto("retreat1"));
  // The last Attack is the first escort's: Arg(0) is the attacker and Arg(1) the spotted player.
  const qxs::Event* attack = run->log().Last("Attack");
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->Arg(1), std::to_string(run->Player()));
  const Handle firstEscort = std::stoi(attack->Arg(0));
  const qxs::Event* follow = run->log().Last("Follow");
  EXPECT_EQ(follow->Arg(1), std::to_string(firstEscort)) << "the second escort follows the first";
  // Three more frames must not repeat the spotting message.
  run->Frames(3);
  EXPECT_EQ(run->log().Count("AudioMessage", "misns114.wav"), 1) << "spotted once";
}

TEST_F(KOR01Test, NavCamerasNeverSpotTheConvoy) {
  RunToFrame(kConvoyFrame + 5);
  // Passing each camera place in turn leaves the convoy unspotted, though the pass exit still
  // plays its own message.
  for (const char* place : {"walkcam1", "halfwaymid", "exitmouth"}) {
    run->MoveToPath(EnemyRecycler(), place);
    run->Frames(3);
  }
  EXPECT_FALSE(run->Started("misns114.wav"));
  EXPECT_TRUE(run->Started("misns124.wav")) << "at the pass exit";
}

TEST_F(KOR01Test, UnspottedConvoyNeverDeploysAtTheGeyser) {
  RunToFrame(kConvoyFrame + 5);
  // Within 10 of the geyser, even closer than the spotted case, nothing happens without the
  // spotting: no message, no plan.
  run->MoveNear(EnemyRecycler(), run->ByLabel("eggeizr10"), 10.0f);
  run->Frames(5);
  EXPECT_FALSE(run->Started("misns106.wav"));
  EXPECT_EQ(run->log().Count("SetPlan"), 0);
}

TEST_F(KOR01Test, DeploymentGivesThePlanMarksTheOutpostAndTurnsTheFirstObjectiveRed) {
  TurnConvoyBackToTheGeyser();
  EXPECT_TRUE(run->Started("misns106.wav"));
  EXPECT_EQ(OrderOf(EnemyRecycler()), Goto(run->ByLabel("eggeizr10")));
  EXPECT_EQ(run->world().teams[2].plan, "misn09.aip");
  // The deployment marks the recycler, silo and factory as objectives.
  for (const char* odf : {"avrecy", "absilo", "avmuf"}) EXPECT_TRUE(run->Obj(run->Newest(odf))->objectiveOn) << odf;
  run->Frame();
  EXPECT_EQ(run->Objectives()[0], Line("misns101.otf", kRed));

  // After the unfold the new building is marked as well.
  ASSERT_TRUE(run->Apply("unfold odf avrecy abrecy"));
  run->Frame();
  EXPECT_TRUE(run->Obj(run->Newest("abrecy"))->objectiveOn) << "the building is marked anew";

  // Red it stays, through the losses of the outpost, until the win.
  run->Kill(run->Newest("avmuf"));
  run->Kill(run->Newest("absilo"));
  run->Frames(2);
  EXPECT_EQ(run->Objectives()[0], Line("misns101.otf", kRed));
  run->Kill(run->Newest("abrecy"));
  run->Frames(2);
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misns102.otf", kGreen), Line("misns103.otf", kGreen)}));
}

TEST_F(KOR01Test, TurretTanksRoamOnlyOnceTheRecyclerHasDeployed) {
  // A fresh snapshot each call, so turret tanks built since the last look are seen.
  auto roamers = [&] { return run->Peek().EngineInt(layout::kRoamerList.count.first + 2); };
  // Built before any deployment, a team-2 turret tank is not added to the roamers.
  ASSERT_TRUE(run->Apply("build avturr 2 path avturr1"));
  run->Frame();
  EXPECT_EQ(roamers(), 0);
  RunToFrame(kConvoyFrame + 5);
  SpotConvoy();
  DeployAtGeyser();
  ASSERT_TRUE(run->Apply("build avturr 2 path avturr1"));
  ASSERT_TRUE(run->Apply("build svturr 1 path turr1"));
  EXPECT_EQ(roamers(), 1) << "the team-2 turret tank only";
}

// Each wave comes in the first frame past its time, near the factory; the
// three late waves also need the silo.
TEST_F(KOR01Test, ReinforcementsComeOnTheirTimesAfterTheDeployment) {
  TurnConvoyBackToTheGeyser();
  // The deployment is the frame before the current one, so each wave is measured from there.
  const int deployed = run->world().Frame() - 1;
  // 2100 frames covers the last wave, a fighter at 2000.
  run->Frames(2100);
  std::vector<int> tanks = BuildFramesNear("avtank");
  std::vector<int> fighters = BuildFramesNear("avfigh");
  std::vector<int> turrets = BuildFramesNear("avturr");
  // Worked case: the first tank wave at 250 frames (25 s) is expected at deployed + 251, give or
  // take one.
  std::vector<int> wanted = {250, 900, 1000, 1900, 1950};
  ASSERT_EQ(tanks.size(), wanted.size());
  // The deployment is the frame after the move; a time is passed in the first frame beyond it.
  for (size_t k = 0; k < wanted.size(); ++k) EXPECT_NEAR(tanks[k] - deployed, wanted[k] + 1, 1) << "tank " << k;
  wanted = {300, 350, 950, 2000};
  ASSERT_EQ(fighters.size(), wanted.size());
  for (size_t k = 0; k < wanted.size(); ++k) EXPECT_NEAR(fighters[k] - deployed, wanted[k] + 1, 1) << "fighter " << k;
  wanted = {600, 750};
  ASSERT_EQ(turrets.size(), wanted.size());
  for (size_t k = 0; k < wanted.size(); ++k) EXPECT_NEAR(turrets[k] - deployed, wanted[k] + 1, 1) << "turret " << k;
}

TEST_F(KOR01Test, WavesWaitForTheirBuildingsAndTheLateOnesForTheSilo) {
  TurnConvoyBackToTheGeyser();
  run->Kill(run->Newest("absilo"));
  run->Frames(2100);
  // Without the silo, the late tank waves at 1900 and 1950 and the fighter wave at 2000 never
  // come, leaving three of each kind.
  EXPECT_EQ(BuildFramesNear("avtank").size(), 3u) << "the two late tank waves need the silo";
  EXPECT_EQ(BuildFramesNear("avfigh").size(), 3u);

  run->Kill(run->Newest("avmuf"));
  // Counts every BuildObject so that any build at all after the factory dies is caught.
  const int before = run->log().Count("BuildObject");
  run->Frames(50);
  EXPECT_EQ(run->log().Count("BuildObject"), before) << "nothing without a factory";
}

// A wave whose time passes while the factory is down is not lost: it stays
// due, and the next factory team 2 puts up sends it at once.
TEST_F(KOR01Test, WavesDueWhileTheFactoryIsDownComeFromTheNextFactory) {
  TurnConvoyBackToTheGeyser();
  const int deployed = run->world().Frame() - 1;
  run->Kill(run->Newest("avmuf"));
  RunToFrame(deployed + 400);  // past the first three waves' times: 25, 30 and 35 s
  EXPECT_TRUE(BuildFramesNear("avtank").empty());
  EXPECT_TRUE(BuildFramesNear("avfigh").empty());

  // Rebuilding the factory releases the due waves at once: one tank (250) and two fighters (300,
  // 350), all in this frame.
  ASSERT_TRUE(run->Apply("build avmuf 2 path avmuf"));
  run->Frame();
  const int rebuilt = run->world().Frame();
  EXPECT_EQ(BuildFramesNear("avtank"), std::vector<int>{rebuilt});
  EXPECT_EQ(BuildFramesNear("avfigh"), (std::vector<int>{rebuilt, rebuilt}));
  run->Frames(5);
  // Five more frames add nothing, so each due wave is sent once.
  EXPECT_EQ(BuildFramesNear("avtank").size() + BuildFramesNear("avfigh").size(), 3u) << "each wave once";
}

TEST_F(KOR01Test, RecyclerDestroyedOnTheRoadBringsScavengersAndTheSameStream) {
  RunToFrame(kConvoyFrame + 5);
  run->Kill(EnemyRecycler());
  run->Frame();
  // The loss is the frame before the current one; the escorts are re-ordered in the frame after
  // it.
  const int lost = run->world().Frame() - 1;
  EXPECT_TRUE(run->Started("misns105.wav"));
  EXPECT_EQ(run->world().teams[2].plan, "misn14.aip");
  EXPECT_EQ(run->CountAround("avscav"), 2);
  EXPECT_TRUE(run->Obj(run->Newest("absilo"))->objectiveOn);
  EXPECT_TRUE(run->Obj(run->Newest("avmuf"))->objectiveOn);
  for (const qxs::Event* e : run->log().All("Goto")) {
    if (e->frame == lost + 1) {
      // Arg(2) of every goto issued in that frame must be 1000.
      EXPECT_EQ(e->Arg(2), "1000") << "the escorts' last order";
    }
  }
  run->Frames(420);
  std::vector<int> fighters = BuildFramesNear("avfigh");
  ASSERT_GE(fighters.size(), 2u);
  // 35 s is 350 frames; first past it is 351 after the loss, and the next wave follows 50 frames
  // later at 401.
  EXPECT_NEAR(fighters[0] - lost, 351, 1) << "35 s on this road, not 30";
  EXPECT_NEAR(fighters[1] - lost, 401, 1);
  EXPECT_EQ(run->Objectives()[0], Line("misns101.otf", kGreen));
}

TEST_F(KOR01Test, WalkerAndConvoyAtTheCutOffEachSpeakOnce) {
  RunToFrame(kConvoyFrame + 5);
  run->MoveToPath(run->Newest("svwalk"), "walkcam1");
  run->Frames(3);
  EXPECT_EQ(run->log().Count("AudioMessage", "misns123.wav"), 1);

  const char* const kPassing[] = {"misns117.wav", "misns116.wav", "misns115.wav"};
  // The walker is moved off the cut-off first so that only the convoy's arrival speaks there.
  run->MoveToPath(run->Newest("svwalk"), "spawnwalker1");
  run->MoveToPath(EnemyRecycler(), "walkcam1");
  run->Frames(3);
  EXPECT_EQ(run->log().Count("AudioMessage", kPassing[Pass()]), 1) << "the message of its pass";
}

TEST_F(KOR01Test, HalfwayPlaysTheMessageOfThePointReached) {
  const std::vector<std::pair<std::string, std::string>> kPoints = {
      {"halfwayupper", "misns102.wav"}, {"halfwaymid", "misns103.wav"}, {"halfwaylower", "misns104.wav"}};
  for (const auto& [point, message] : kPoints) {
    SCOPED_TRACE(point);
    // Restarting the mission for each point keeps the message counts apart.
    SetUp();
    RunToFrame(kConvoyFrame + 5);
    run->MoveToPath(EnemyRecycler(), point);
    run->Frames(3);
    EXPECT_EQ(run->log().Count("AudioMessage", message), 1);
    // Exactly one of the three halfway messages plays, the one for the point reached.
    EXPECT_EQ(run->log().Count("AudioMessage", "misns102.wav") + run->log().Count("AudioMessage", "misns103.wav") +
                  run->log().Count("AudioMessage", "misns104.wav"),
              1);
  }
}

TEST_F(KOR01Test, SafePointLosesOnlyAfterThePassExit) {
  RunToFrame(kConvoyFrame + 5);
  // Reaching the safe point without having passed the exit leaves the mission running after 100
  // frames.
  run->MoveToPath(EnemyRecycler(), "safepoint");
  run->Frames(100);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running) << "not by way of its pass";
}

// ---- the cavalry ----

TEST_F(KOR01Test, CavalryRidesInThreeMinutesAfterTheRecyclerDies) {
  RunToFrame(kConvoyFrame + 5);
  run->Kill(EnemyRecycler());
  run->Frame();
  const int died = run->world().Frame() - 1;
  const int path = run->Peek().Int(kCavalryPathInt);
  // 1805 frames covers 180 s plus the one frame needed to pass it, 1801 after the death.
  run->Frames(1805);
  ASSERT_TRUE(run->Started("misns122.wav"));
  EXPECT_NEAR(FrameOfFirst("AudioMessage", "misns122.wav") - died, 1801, 1);
  // Even cavalry paths (0 or 2) ride cavpath1, odd ones cavpath2.
  const std::string route = path % 2 == 0 ? "cavpath1" : "cavpath2";
  std::vector<Handle> riders;
  for (const qxs::Event* e : run->log().All("Goto")) {
    if (e->Arg(1) == route) riders.push_back(std::stoi(e->Arg(0)));
  }
  // Exactly three riders take the route: a fighter first, then a tank.
  ASSERT_EQ(riders.size(), 3u);
  EXPECT_EQ(run->Obj(riders[0])->odf, "avfigh");
  EXPECT_EQ(run->Obj(riders[1])->odf, "avtank");

  // First path: near the walker's cut-off; second: arriving at the base.
  const char* message = path % 2 == 0 ? "misns118.wav" : "misns119.wav";
  // Moving the tank to the place its path passes should play that path's message and not the
  // other.
  run->MoveToPath(riders[1], path % 2 == 0 ? "walkcam1" : "apcamr0");
  run->Frames(3);
  EXPECT_EQ(run->log().Count("AudioMessage", message), 1);
  EXPECT_EQ(run->log().Count("AudioMessage", "misns118.wav") + run->log().Count("AudioMessage", "misns119.wav"), 1);
}

// The pass and the cavalry's path are drawn back to back, in one second,
// from the generator seeded from the clock before each draw: both are the
// first draw of that second. Clocks are chosen that give each of the passes.
TEST(KOR01Draws, PassAndCavalryPathFollowFromOneDraw) {
  for (int pass = 0; pass < 3; ++pass) {
    long long seconds = 1000000;
    // Scans clocks upward from 1,000,000 s, drawing once under each, until the first draw gives
    // this pass.
    for (;; ++seconds) {
      const FixedClock draw(seconds);
      if (RandomIntUpTo(2) == pass) break;
    }
    SCOPED_TRACE("clock " + std::to_string(seconds));
    // The same second is fixed again and drawn again, giving the cavalry path the mission should
    // store; the clock stays in scope while the mission runs.
    const FixedClock clock(seconds);
    const int path = RandomIntUpTo(3);
    MissionRun run(Kor01());
    ASSERT_TRUE(run.Ready()) << run.Error();
    run.Frame();
    const SavedBlocks saved = run.Peek();
    EXPECT_EQ(saved.Int(kPassInt), pass);
    EXPECT_EQ(saved.Int(kCavalryPathInt), path);
  }
}

// ---- endings ----

namespace {

// Each ending comes once its last message is done, 5 s after it starts.
std::function<void(const RunRecord&)> EndsAfter(const char* lastMessage) {
  // The captured pointer is to a string literal, which lives for the whole program.
  return [lastMessage](const RunRecord& r) {
    const int message = r.FrameOf(std::string("AudioMessage ") + lastMessage);
    // A missing message fails here, since FrameOf gives -1 when nothing matched.
    ASSERT_GT(message, 0);
    // 50 frames is 5 s at 10 frames per second, the same rate the next check uses to turn the
    // frame into seconds.
    EXPECT_EQ(r.outcome.frame, message + 50) << "5 s of message";
    EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) / 10.0f);
  };
}

const MissionSpec kKor01Spec = {
    "KOR01",
    "KOR01",
    "KOR01Editor",
    "kor01",
    {{"win", Won, "misns1w1.des", {1, 2, 1000, 1805, 1812, 1835, 1841, 1915, 1925}, EndsAfter("misns110.wav")},
     {"win-before-deploying", Won, "misns1w1.des", {1821, 1835}, EndsAfter("misns110.wav")},
     {"lose-escape", Lost, "misns1l1.des", {1815, 1840, 1855}, EndsAfter("misns111.wav")},
     {"lose-recycler", Lost, "misns1l2.des", {}, EndsAfter("misns113.wav")}},
    2500};
// Registration happens at static initialisation, through the constant's initializer.
const bool kSuiteRegistered = RegisterMissionSuite(kKor01Spec);

}  // namespace

TEST_F(KOR01Test, EscapeShowsTheRecyclerAndTurnsTheFirstObjectiveRed) {
  RunRecord r = PlayThrough(Kor01(), Play{SampleScenario("kor01", "lose-escape"), {}, 2500});
  const int escaped = r.FrameOf("AudioMessage misns109.wav");
  ASSERT_GT(escaped, 0);
  // Camera ready and the focus on the recycler come in the same frame as the escape message.
  EXPECT_EQ(r.FrameOf("CameraReady"), escaped);
  EXPECT_EQ(r.FrameOf("CameraObject"), escaped);
  // The first objective is re-added in red one frame after that message.
  EXPECT_EQ(r.FrameOf("AddObjective misns101.otf 0xFFFF0000"), escaped + 1);
  EXPECT_EQ(r.FrameOf("CameraFinish"), -1) << "the camera stays on it to the end";
}

TEST(KOR01Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace kor01;
  // Each pin names a slot constant and the value it must equal.
  ExpectPinned(SlotPins{.readElsewhere = {},
                        .unseenByTheSavedBytes = {{"kSetPiecesBuilt", kSetPiecesBuilt, 8},
                                                  {"kWon", kWon, 9},
                                                  {"kRecyclerDeployed", kRecyclerDeployed, 12},
                                                  {"kFirstReinforcementSent", kFirstReinforcementSent, 54},
                                                  {"kRecyclerLostOnTheRoad", kRecyclerLostOnTheRoad, 65},
                                                  {"kFirstReinforcement", kFirstReinforcement, 16},
                                                  {"kWinMessage", kWinMessage, 9}}});
  MissionRun run(Kor01());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  // The frame-1 block sizes must match the layout the saved game expects.
  ExpectBlockCounts(run, 66, 27, 45, 10);
}
