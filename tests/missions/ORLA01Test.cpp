// The first campaign mission as a player meets it: the ORLA01 module loaded
// from disk onto its sample map, driven frame by frame while the tests move
// units, shoot and kill them, end messages and cancel cut-scenes, and check
// what the mission builds, orders, shows and says, and how it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EndingChecks.h"
#include "EngineLayout.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA01Slots.h"

using namespace mission_harness;

namespace {

using namespace colour;

// Saved elements the tests look at.
constexpr int kRecyclerHandle = orla01::kRecycler;
constexpr int kStartingScrapGivenBool = orla01::kStartingScrapGiven;

constexpr const char* kWinDebriefing = "ORLA01wn.des";
constexpr const char* kLossDebriefing = "ORLA01fl.des";

MissionSetup Orla01(std::function<void(qxs::World&)> prepare = {}, const std::string& build = "ORLA01") {
  return MissionSetup{Deliverable(build), SampleMap("orla01"), std::move(prepare)};
}

// An opening whose two cut-scenes each run their path: the opening message
// outlasts them, and a camera path takes 30 frames.
void SlowOpening(qxs::World& w) {
  w.SetAudioLength("Nmisn01-A.wav", 1000.0f);
  w.cameraPathFrames = 30;
}

class ORLA01Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(Orla01(std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  // Plays the default opening to the hand-over of the recycler (both
  // cut-scenes end with the opening message, 5 s in) and one frame more.
  void PlayOpening() {
    ASSERT_TRUE(run->RunUntilCalled("SetTeamNum", "", 200));
    run->Frame();
  }
  // The player's recycler turns out a scavenger, which the mission files.
  Handle BuildScavenger() {
    EXPECT_TRUE(run->Apply("build avscav 1 near odf avrecy1 15"));
    return run->Newest("avscav");
  }
  int FrameOfFirst(const std::string& call, const std::string& arg0 = {}) { return run->FrameOfFirst(call, arg0); }
  std::vector<int> FramesOf(const std::string& call, const std::string& arg0, const std::string& arg2) {
    return run->FramesOf(call, arg0, 2, arg2);
  }
  std::string OrderOf(Handle unit) { return run->OrderOf(unit); }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the opening ----

TEST_F(ORLA01Test, OpeningBuildsTheSetPiecesOnceAndHandsTheRecyclerOver) {
  Open([](qxs::World& w) { w.ifaceInts["options.play.difficulty"] = 2; });
  PlayOpening();
  run->Frames(30);
  const std::vector<std::pair<std::string, int>> kBuilt = {
      {"avtank", 1},   {"avltnkNL", 1}, {"avhraz", 1},    {"avfigh", 1},    {"QXRgysr", 1},   {"avrecy1", 1},
      {"apcamr", 2},   {"abcomm", 1},   {"abhang", 1},    {"apQXRpopg", 1}, {"abspow", 3},    {"abtowe", 2},
      {"spabtowe", 1}, {"abmbld", 1},   {"apQXRtech", 1}, {"avlandart", 1}, {"avslowtank", 1}};
  for (const auto& [odf, count] : kBuilt) EXPECT_EQ(run->log().Count("BuildObject", odf), count) << odf;
  for (const char* pilotless : {"avtank", "avltnkNL", "avhraz", "avfigh"}) {
    EXPECT_FALSE(run->Obj(run->Newest(pilotless))->pilot) << pilotless;
  }
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn01-A.wav"), 1);
  EXPECT_EQ(run->log().Count("SetObjectiveName"), 2);
  EXPECT_EQ(run->log().Count("CameraReady"), 1);

  // The recycler drove from beside the geyser, turned a quarter from +z.
  const Handle recycler = run->Newest("avrecy1");
  const qxs::Object& r = *run->Obj(recycler);
  const Handle geyser = run->Newest("QXRgysr");
  EXPECT_EQ(r.who, geyser);
  EXPECT_FLOAT_EQ(r.where.posit.x, run->Obj(geyser)->where.posit.x - 5.0f);
  EXPECT_NEAR(r.where.front.x, 1.0f, 1e-5f);
  EXPECT_NEAR(r.where.front.z, 0.0f, 1e-5f);
  EXPECT_EQ(r.team, 1) << "handed over when the opening ended";

  // The scrap comes as soon as the recycler's capacity counts for team 1: in
  // the hand-over frame, before the engine has filed the recycler for team 1,
  // and the recycler it has not filed yet is not taken for lost.
  const int handOver = FrameOfFirst("SetTeamNum");
  EXPECT_EQ(FrameOfFirst("SetTeamScrap"), handOver);
  EXPECT_EQ(run->log().Count("SetTeamScrap"), 1);
  EXPECT_FALSE(run->Started("Nmisn01-Fail1.wav"));
  EXPECT_EQ(run->world().teams[1].scrap, 5);
  SavedBlocks saved = run->Peek();
  EXPECT_EQ(saved.EngineInt(layout::kCurrentPilots.first + 1), 2);
  EXPECT_TRUE(saved.Bool(kStartingScrapGivenBool));
  EXPECT_EQ(saved.HandleAt(kRecyclerHandle), saved.EngineHandle(layout::kRecycler.first + 1))
      << "the mission follows the engine's recycler of team 1";
}

TEST_F(ORLA01Test, OtherTeamsTakeTheDifficultyPlusOneAsSkill) {
  Open([](qxs::World& w) { w.ifaceInts["options.play.difficulty"] = 2; });
  PlayOpening();
  EXPECT_EQ(run->Obj(run->Newest("QXRgysr"))->skill, 3);
  EXPECT_EQ(run->Obj(run->Newest("avtank"))->skill, 0) << "team 1 is the player's";
}

TEST_F(ORLA01Test, RecyclerTakesTheWorldsOwnVariant) {
  Open([](qxs::World& w) {
    w.Files().Add("avrecy1a.odf", "[GameObjectClass]\nclassLabel = recyclervehicle\nQXRClasslabel = recycler\n");
  });
  run->Frame();
  EXPECT_EQ(run->log().Count("BuildObject", "avrecy1a"), 1) << "the map's world letter is a";
  EXPECT_EQ(run->log().Count("BuildObject", "avrecy1"), 0);
}

// Each cut-scene ends on the first of: its path done, the player's cancel,
// the opening message's end, the object it follows gone. With the slow
// opening the first runs its path to frame 31 and the second to frame 61;
// each cause below acts 10 frames into its cut-scene.
TEST_F(ORLA01Test, EachCutSceneEndsOnAnyOfItsFourCauses) {
  struct Case {
    const char* cause;
    std::function<void(MissionRun&, const char* followed)> act;
    int firstEnds, secondEnds;
  };
  const std::vector<Case> kCases = {
      {"path done", [](MissionRun&, const char*) {}, 31, 61},
      {"cancelled", [](MissionRun& r, const char*) { r.CancelCamera(); }, 11, 42},
      {"message ended", [](MissionRun& r, const char*) { r.FinishAudio("Nmisn01-A.wav"); }, 11, 42},
      {"followed object gone", [](MissionRun& r, const char* followed) { r.Kill(r.Newest(followed)); }, 11, 42}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cause);
    Open(SlowOpening);
    run->Frames(10);
    const Handle tank = run->Newest("avslowtank");
    c.act(*run, "avlandart");
    ASSERT_TRUE(run->RunUntilCalled("CameraPath", "LanderCam2", 40));
    EXPECT_EQ(FrameOfFirst("CameraPath", "LanderCam2"), c.firstEnds);
    EXPECT_EQ(FrameOfFirst("Goto", std::to_string(tank)), c.firstEnds) << "the tank drives";

    Open(SlowOpening);
    ASSERT_TRUE(run->RunUntilCalled("CameraPath", "LanderCam2", 40));
    run->Frames(10);
    c.act(*run, "avslowtank");
    ASSERT_TRUE(run->RunUntilCalled("CameraFinish", "", 40));
    EXPECT_EQ(FrameOfFirst("CameraFinish"), c.secondEnds);
    EXPECT_EQ(run->CountAround("avslowtank"), 0);
    EXPECT_EQ(run->Obj(run->Newest("avrecy1"))->team, 1);
    EXPECT_TRUE(run->Started("Nmisn01-B.wav"));
    EXPECT_FALSE(run->Playing("Nmisn01-A.wav")) << "the opening message is stopped";
  }
}

TEST_F(ORLA01Test, NoScrapWhileTeamOneHoldsNone) {
  Open([](qxs::World& w) {
    w.Files().Add("avrecy1.odf", "[GameObjectClass]\nclassLabel = recyclervehicle\nQXRClasslabel = recycler\n");
  });
  PlayOpening();
  run->Frames(300);
  EXPECT_EQ(run->log().Count("SetTeamScrap"), 0);
  SavedBlocks saved = run->Peek();
  EXPECT_FALSE(saved.Bool(kStartingScrapGivenBool));
  EXPECT_EQ(saved.HandleAt(kRecyclerHandle), run->Newest("avrecy1")) << "still the recycler it built";
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

// ---- filing and the fighters ----

TEST_F(ORLA01Test, OnlyTheFirstScavengerBuiltAfterTheMapsOwnIsFiled) {
  Open([](qxs::World& w) {
    ASSERT_TRUE(w.AddMapLine("object avscav 1 at -30 -30 label mapscav"));
    ASSERT_TRUE(w.AddMapLine("object svfigh 2 at 900 900 label mapfighter"));
  });
  PlayOpening();
  EXPECT_EQ(run->Obj(run->ByLabel("mapfighter"))->command, 0) << "the map's own fighter is left alone";
  const Handle first = BuildScavenger();
  EXPECT_TRUE(run->Apply("build avscav 1 near odf avrecy1 25"));
  const Handle later = run->Newest("avscav");
  run->Frame();
  // The map's scavenger and the later one may die: neither is the escort.
  run->Kill(run->ByLabel("mapscav"));
  run->Kill(later);
  run->Frames(3);
  EXPECT_FALSE(run->Started("Nmisn01-Fail1.wav"));
  run->Kill(first);
  run->Frame();
  EXPECT_TRUE(run->Started("Nmisn01-Fail1.wav"));
}

TEST_F(ORLA01Test, FirstFighterPatrolsAsAnObjectiveAndLaterOnesAttackOrPatrolByTheScavengersPlace) {
  Open();
  PlayOpening();
  const Handle scavenger = BuildScavenger();
  run->MoveToPath(scavenger, "scrapfield", 2);  // at the marked scrap, 190 from the field's edge
  run->Frame();
  const Handle first = run->Newest("svfigh");
  ASSERT_NE(first, 0) << "reaching the marked scrap brings the first fighter";
  EXPECT_TRUE(run->Started("Nmisn01-C.wav"));
  EXPECT_EQ(OrderOf(first), std::to_string(qxs::kCmdGoto) + " enemy1patrol");
  EXPECT_TRUE(run->Obj(first)->objectiveOn);

  // Away from the field's edge a new fighter patrols; near it, it attacks.
  EXPECT_TRUE(run->Apply("build svfigh 2 path enemy2spawn"));
  EXPECT_EQ(OrderOf(run->Newest("svfigh")), std::to_string(qxs::kCmdGoto) + " enemy2patrol");
  EXPECT_FALSE(run->Obj(run->Newest("svfigh"))->objectiveOn);
  run->MoveToPath(scavenger, "scrapfield", 1);
  EXPECT_TRUE(run->Apply("build svfigh 2 path enemy2spawn"));
  const Handle attacker = run->Newest("svfigh");
  EXPECT_EQ(OrderOf(attacker), std::to_string(qxs::kCmdAttack) + " " + std::to_string(scavenger));
  run->MoveToPath(scavenger, "scrapfield", 2);
  run->Frame();
  EXPECT_EQ(OrderOf(attacker), std::to_string(qxs::kCmdAttack) + " " + std::to_string(scavenger))
      << "decided once, as it entered";
}

TEST_F(ORLA01Test, FighterStreamComesThirtySecondsAfterItsFirstThenEveryFortyFive) {
  Open();
  PlayOpening();
  const Handle scavenger = BuildScavenger();
  run->MoveToPath(scavenger, "scrapfield", 2);
  run->Frames(5);
  EXPECT_EQ(run->CountSince(0, "BuildObject", "svfigh"), 1) << "no stream while the scavenger is past the edge";
  run->MoveToPath(scavenger, "scrapfield", 0);
  run->Frame();
  const int start = run->world().Frame();
  run->Frames(1300);
  std::vector<int> stream = FramesOf("BuildObject", "abstor", "path enemy2spawn");
  ASSERT_GE(stream.size(), 4u);
  EXPECT_EQ(stream[0], start);
  EXPECT_NEAR(stream[1] - stream[0], 300, 1) << "30 s: the first frame past it";
  EXPECT_NEAR(stream[2] - stream[1], 450, 1);
  EXPECT_NEAR(stream[3] - stream[2], 450, 1);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

TEST_F(ORLA01Test, SecondScavengerResetsTheStreamAndBringsHealingAndTheAmbush) {
  Open();
  PlayOpening();
  const Handle first = BuildScavenger();
  run->MoveToPath(first, "scrapfield", 2);
  run->Frame();
  run->MoveToPath(first, "scrapfield", 0);
  run->Frames(100);
  run->Damage(first, 500, run->Newest("svfigh"));
  run->Frame();
  EXPECT_TRUE(run->Started("Nmisn01-D.wav")) << "shot, it falls back";
  EXPECT_EQ(OrderOf(first), std::to_string(qxs::kCmdFollow) + " " + std::to_string(run->Newest("abcomm")));
  EXPECT_EQ(run->Objectives(), std::vector<std::string>{std::string("misn02b2.otf ") + kWhite});

  run->MoveNear(first, run->Newest("abcomm"), 30.0f);
  run->Frame();
  const int sent = run->world().Frame();
  const Handle second = run->Newest("avscav");
  ASSERT_NE(second, first);
  EXPECT_TRUE(run->Obj(second)->objectiveOn);
  EXPECT_EQ(OrderOf(second), std::to_string(qxs::kCmdRetreat) + " scav2retreat");
  EXPECT_TRUE(run->Started("Nmisn01-E.wav"));

  run->Frames(500);
  std::vector<int> stream = FramesOf("BuildObject", "abstor", "path enemy2spawn");
  ASSERT_GE(stream.size(), 2u);
  EXPECT_NEAR(stream.back(), sent + 450, 1) << "the next fighter 45 s after the second scavenger";
  std::vector<int> ambush = FramesOf("BuildObject", "abstor", "path enemy3spawn");
  ASSERT_EQ(ambush.size(), 1u);
  EXPECT_NEAR(ambush[0], sent + 50, 1);
  const qxs::Event* attack = run->log().Last("Attack");
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->Arg(1), std::to_string(second));

  std::vector<int> healing;
  for (const qxs::Event* e : run->log().All("AddHealth", std::to_string(first))) healing.push_back(e->frame);
  ASSERT_GE(healing.size(), 3u);
  EXPECT_NEAR(healing[0], sent + 10, 1);
  EXPECT_NEAR(healing[1] - healing[0], 10, 1);
  EXPECT_EQ(run->Obj(first)->health, run->Obj(first)->maxHealth) << "the damage healed";
}

// ---- objectives ----

TEST_F(ORLA01Test, FirstObjectiveFollowsThePlayerInAndOutOfACraft) {
  Open();
  PlayOpening();
  const Handle craft = run->Player();
  EXPECT_EQ(run->Objectives(),
            (std::vector<std::string>{std::string("misn02b1a.otf ") + kGreen, std::string("misn02b1b.otf ") + kWhite,
                                      std::string("misn02b1c.otf ") + kWhite}));
  ASSERT_NE(run->HopOut(), 0);
  run->Frame();
  EXPECT_EQ(run->Objectives()[0], std::string("misn02b1a.otf ") + kWhite) << "on foot";
  run->EnterCraft(craft);
  run->Frame();
  EXPECT_EQ(run->Objectives()[0], std::string("misn02b1a.otf ") + kGreen);
  BuildScavenger();
  run->Frame();
  EXPECT_EQ(run->Objectives()[1], std::string("misn02b1b.otf ") + kGreen) << "a scavenger is filed";
}

// ---- endings ----

namespace {

// The win: the win message starts as the second scavenger reaches the
// bunker, with the objective done, and the mission is won when it ends.
void WinsWhenTheWinMessageEnds(const RunRecord& r) {
  const int message = r.FrameOf("AudioMessage Nmisn01-Win1.wav");
  ASSERT_GT(message, 0);
  EXPECT_EQ(r.outcome.frame, message + 50) << "5 s of message";
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) / 10.0f);
  EXPECT_GT(r.FrameOf("AddObjective misn02b3.otf 0xFF00FF00"), 0);
  ExpectOpeningEndsAt(r, 51);
}

// Every way of losing: the failed objective and the fail message together,
// the loss when the message ends.
void LosesWhenTheFailMessageEnds(const RunRecord& r) {
  const int message = r.FrameOf("AudioMessage Nmisn01-Fail1.wav");
  ASSERT_GT(message, 0);
  EXPECT_EQ(r.outcome.frame, message + 50);
  EXPECT_EQ(r.FrameOf("AddObjective misn02b4.otf 0xFFFF0000"), message);
}

const MissionSpec kOrla01Spec = {"ORLA01",
                                 "ORLA01",
                                 "ORLA01Editor",
                                 "orla01",
                                 {{"win", Won, kWinDebriefing, {}, WinsWhenTheWinMessageEnds},
                                  {"lose-player", Lost, kLossDebriefing, {}, LosesWhenTheFailMessageEnds},
                                  {"lose-scavenger", Lost, kLossDebriefing, {}, LosesWhenTheFailMessageEnds},
                                  {"lose-second-scavenger", Lost, kLossDebriefing, {}, LosesWhenTheFailMessageEnds},
                                  // Saved during the fail message, too.
                                  {"lose-bunker", Lost, kLossDebriefing, {10, 31, 50}, LosesWhenTheFailMessageEnds},
                                  {"lose-recycler", Lost, kLossDebriefing, {}, LosesWhenTheFailMessageEnds}},
                                 3000};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla01Spec);

}  // namespace

TEST_F(ORLA01Test, PlayerDyingBeforeAnyScavengerIsFiledDoesNotLose) {
  Open();
  PlayOpening();
  run->Kill(run->Player());
  run->Kill(run->Player());  // the pilot who bailed out, too
  run->Frames(200);
  EXPECT_FALSE(run->Started("Nmisn01-Fail1.wav"));
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

TEST_F(ORLA01Test, LossDuringTheWinMessageEndsBothInOneFrameAndTheLossHolds) {
  RunRecord r = PlayThrough(
      Orla01(), Play{SampleScenario("orla01", "win") + "at 125 kill player\nat 125 kill player\n", {}, 3000});
  EXPECT_EQ(r.outcome.kind, qxs::Outcome::Lost) << Describe(r.outcome);
  EXPECT_EQ(r.outcome.debriefing, kLossDebriefing);
  EXPECT_EQ(r.FrameOf("WinMission"), r.outcome.frame)
      << "both wait on the fail message, the last one started; the loss test runs first";
}

// ---- save and load ----

TEST_F(ORLA01Test, SavedAndLoadedAnywhereEndsAlike) {
  // A slow opening, so that each cut-scene can be saved alone: the first runs
  // to frame 31, the second to 61.
  const std::string scenario =
      "at 70 build avscav 1 near odf avrecy1 15\n"
      "at 80 move odf avscav path scrapfield 2\n"
      "at 90 move odf avscav path scrapfield 0\n"
      "at 200 damage odf avscav 100 by odf svfigh\n"
      "at 500 move odf avscav near odf abcomm 30\n"
      "at 520 move odf avscav path scav2retreat\n";
  RunRecord r = ExpectSameOutcomeWhenSavedAt(Orla01(SlowOpening), Play{scenario, {}, 3000},
                                             {15, 45, 61, 62, 150, 400, 501, 525, 560});
  ASSERT_EQ(r.outcome.kind, qxs::Outcome::Won) << Describe(r.outcome);
  EXPECT_EQ(r.FrameOf("CameraPath LanderCam2"), 31);
  EXPECT_EQ(r.FrameOf("CameraFinish"), 61);
  EXPECT_GE(r.FrameOf("AudioMessage Nmisn01-Win1.wav"), 520);
  EXPECT_LT(r.FrameOf("AudioMessage Nmisn01-Win1.wav"), 525) << "frame 525 saves during the win message";
}

TEST(ORLA01Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla01;
  ExpectPinned(SlotPins{.readElsewhere = {{"kWaitedMessage", kWaitedMessage, 1}},
                        .unseenByTheSavedBytes = {{"kSetPiecesBuilt", kSetPiecesBuilt, 1},
                                                  {"kFirstScavengerFiled", kFirstScavengerFiled, 5},
                                                  {"kWon", kWon, 13},
                                                  {"kLost", kLost, 14},
                                                  {"kStartingScrapGiven", kStartingScrapGiven, 15},
                                                  {"kRecyclerHandedOver", kRecyclerHandedOver, 16}}});
  MissionRun run(Orla01());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 17, 3, 14, 3);
}
