// KOR07 as a player meets it: the prison broken open, the soldiers fetched by
// the APC, the neutral buildings taken over one soldier each, the enemy's rig
// at work, and each ending; saved and loaded during a capture camera and in
// the rig's chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndingChecks.h"
#include "KOR07Slots.h"
#include "MissionHarness.h"
#include "MissionSuite.h"

using namespace mission_harness;
using namespace colour;

namespace {

// The win comes 10 s after the enemy recycler falls, with its message.
void WinsTenSecondsOn(const RunRecord& r) {
  EXPECT_EQ(r.FrameOf("AudioMessage misns712.wav"), r.outcome.frame);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) / 10.0f + 10.0f);
  EXPECT_LT(r.FrameOf("AudioMessage misns725.wav"), r.outcome.frame) << "the recycler was taken first";
}

const MissionSpec kKor07Spec = {
    "KOR07",
    "",
    "KOR07Editor",
    "kor07",
    {// 85: the recycler's capture camera, the soldier on his way.
     {"win", Won, "misns7w1.des", {20, 50, 85}, WinsTenSecondsOn},
     // 65: the rig's power plant in its slot; 120: the second tower ordered.
     {"win-rig",
      Won,
      "misns7w1.des",
      {65, 120},
      [](const RunRecord& r) {
        WinsTenSecondsOn(r);
        EXPECT_EQ(r.FrameOf("RemoveObject avcnst"), 211) << "the rig leaves after its chain's second tower";
      }},
     {"lose-soldiers", Lost, "misns7f1.des", {31}, EndsAt("AudioMessage misns711.wav", 10.0f)},
     {"lose-apc", Lost, "misns7f2.des", {35}, EndsAt("AudioMessage misns716.wav", 10.0f)}},
    500};
const bool kSuiteRegistered = RegisterMissionSuite(kKor07Spec);

class KOR07Test : public ::testing::Test {
 protected:
  void Open() {
    run = std::make_unique<MissionRun>(MissionSetup{Deliverable("KOR07Editor"), SampleMap("kor07"), {}});
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frame();
  }
  // The prison falls and the APC fetches `aboard` soldiers; the others die.
  void BreakOut(int aboard) {
    ASSERT_TRUE(run->Apply("kill odf abbarr7"));
    run->Frames(25);
    const char* spots[] = {"con1_spot", "con2_spot", "con3_spot"};
    for (int k = 0; k < 3; ++k) {
      if (k < aboard) {
        ASSERT_TRUE(run->Apply(std::string("move odf svapc7 path ") + spots[k]));
      } else {
        ASSERT_TRUE(run->Apply("kill odf sssold"));
      }
      run->Frames(3);
    }
    run->Frames(5);
    ASSERT_TRUE(run->Peek().Bool(kor07::kEscapePhase));
  }
  // The APC drives to the building; the soldier gets out and walks there
  // (to the hangar's geyser for the hangar, the older of the two "sbhang").
  void TryCapture(const std::string& odf) {
    const bool hangar = odf == "sbhang";
    const std::string building = (hangar ? "oldest " : "odf ") + odf;
    const std::string goal = hangar ? "label con_geyser" : building;
    ASSERT_TRUE(run->Apply("move odf svapc7 near " + building + " 30"));
    run->Frames(35);
    if (run->CountAround("sssold") > 0) {
      ASSERT_TRUE(run->Apply("move odf sssold near " + goal + " 5"));
    }
    run->Frames(3);
  }
  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the saved layout ----

TEST(KOR07Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace kor07;
  ExpectPinned(SlotPins{
      .readElsewhere = {{"kPowerOrdered", kPowerOrdered, 57}, {"kSecondTowerOrdered", kSecondTowerOrdered, 58}},
      .unseenByTheSavedBytes = {{"kRecyclerCaptured", kRecyclerCaptured, 4},
                                {"kThreeAboard", kThreeAboard, 18},
                                {"kFactoryCaptured", kFactoryCaptured, 27},
                                {"kHangarCaptured", kHangarCaptured, 32},
                                {"kFirstSoldierDied", kFirstSoldierDied, 37},
                                {"kEscapePhase", kEscapePhase, 40},
                                {"kMissionOver", kMissionOver, 43},
                                {"kBarracksPhase", kBarracksPhase, 75},
                                {"kPlayerHasFactory", kPlayerHasFactory, 88},
                                {"kSuppliesAt", kSuppliesAt, 4},
                                {"kSecondFighterAt", kSecondFighterAt, 10},
                                {"kBarracksCheckAt", kBarracksCheckAt, 18},
                                {"kSecondTowerDroppedAt", kSecondTowerDroppedAt, 24},
                                {"kTurretSlot2", kTurretSlot2, 15},
                                {"kPowerSlot2", kPowerSlot2, 27},
                                {"kEnemiesNearApc", kEnemiesNearApc, 3}}});
  MissionRun run(MissionSetup{Deliverable("KOR07Editor"), SampleMap("kor07"), {}});
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 96, 35, 76, 7);
}

// ---- the mission's own behaviour ----

// Timers no step has set wait: the supplies, the barracks and the rig's
// departure do not start on the first frames.
TEST_F(KOR07Test, TimersNotYetSetWaitFromTheFirstFrame) {
  Open();
  const SavedBlocks saved = run->Peek();
  for (int f : {kor07::kSuppliesAt, kor07::kSecondFighterAt, kor07::kBarracksCheckAt, kor07::kSecondTowerDroppedAt}) {
    EXPECT_FLOAT_EQ(saved.Float(f), 99999.0f) << "float " << f;
  }
  ASSERT_TRUE(run->Apply("move player near odf abwpow 5"));
  run->Frames(30);
  EXPECT_EQ(run->CountAround("avcns7"), 0) << "no barracks rig before the first rig has left";
  EXPECT_EQ(run->CountAround("apammo"), 0);
}

TEST_F(KOR07Test, TheWinOutranksTheApcLostInTheSameFrame) {
  Open();
  ASSERT_TRUE(run->Apply("kill odf avrecy"));
  ASSERT_TRUE(run->Apply("kill odf svapc7"));
  run->Frame();
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  EXPECT_EQ(run->Outcome().debriefing, "misns7w1.des");
  run->Frames(5);
  EXPECT_FALSE(run->Started("misns716.wav"));
}

// Each soldier aboard serves one capture, in the order the APC tries them.
TEST_F(KOR07Test, EachSoldierAboardAllowsOneCapture) {
  struct Case {
    int aboard;
    const char* message;
    bool recycler, factory, hangar;
  };
  const Case kCases[] = {{3, "misns704.wav", true, true, true},
                         {2, "misns705.wav", true, true, false},
                         {1, "misns706.wav", true, false, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.aboard);
    Open();
    BreakOut(c.aboard);
    EXPECT_TRUE(run->Started(c.message));
    TryCapture("svrecy");
    TryCapture("svmuf");
    TryCapture("sbhang");
    const SavedBlocks saved = run->Peek();
    EXPECT_EQ(saved.Bool(kor07::kRecyclerCaptured), c.recycler);
    EXPECT_EQ(saved.Bool(kor07::kFactoryCaptured), c.factory);
    EXPECT_EQ(saved.Bool(kor07::kHangarCaptured), c.hangar);
    EXPECT_EQ(run->Obj(run->Newest("svmuf"))->team, c.factory ? 1 : 0);
  }
}

TEST_F(KOR07Test, TheSupplyHangarOnlyAfterTheFactory) {
  Open();
  BreakOut(3);
  TryCapture("sbhang");
  EXPECT_FALSE(run->Peek().Bool(kor07::kHangarCaptureUnderWay)) << "the factory is not taken yet";
  TryCapture("svmuf");
  TryCapture("sbhang");
  EXPECT_TRUE(run->Peek().Bool(kor07::kHangarCaptured));
  EXPECT_EQ(run->Objectives().back(), Line("misns706.otf", kGreen));
  run->Frames(160);  // the supplies come 15 s after the hangar's message
  EXPECT_EQ(run->CountAround("apammo"), 3);
  EXPECT_EQ(run->log().Count("AudioMessage", "misns721.wav"), 1);
}

TEST_F(KOR07Test, AFactoryOfHisOwnRulesOutTheNeutralFactory) {
  Open();
  BreakOut(3);
  TryCapture("svrecy");
  ASSERT_TRUE(run->Apply("build svmuf 1 path svsilo"));
  run->Frame();
  EXPECT_TRUE(run->Peek().Bool(kor07::kPlayerHasFactory));
  TryCapture("svmuf");
  TryCapture("sbhang");
  EXPECT_FALSE(run->Peek().Bool(kor07::kFactoryCaptureUnderWay));
  EXPECT_FALSE(run->Peek().Bool(kor07::kHangarCaptureUnderWay));
}

TEST_F(KOR07Test, CancellingTheCameraCompletesTheCapture) {
  Open();
  BreakOut(3);
  ASSERT_TRUE(run->Apply("move odf svapc7 near odf svrecy 30"));
  run->Frames(35);
  ASSERT_EQ(run->CountAround("sssold"), 1) << "the soldier is out";
  run->CancelCamera();
  run->Frame();
  EXPECT_TRUE(run->Peek().Bool(kor07::kRecyclerCaptured));
  EXPECT_EQ(run->CountAround("sssold"), 0);
  EXPECT_EQ(run->Obj(run->Newest("svrecy"))->team, 1);
  EXPECT_EQ(run->log().Count("CameraFinish"), 2) << "the prison's camera and the capture's";
}

// Soldiers still on foot with no enemy within 160 of the APC count as dead.
TEST_F(KOR07Test, StragglersWithNoEnemyNearAreLost) {
  Open();
  ASSERT_TRUE(run->Apply("kill odf abbarr7"));
  run->Frames(25);
  ASSERT_TRUE(run->Apply("move odf svapc7 path con1_spot"));
  run->Frames(3);
  ASSERT_TRUE(run->Apply("move odf svapc7 path svapc"));
  run->Frames(60);
  EXPECT_EQ(run->CountAround("sssold"), 0);
  const SavedBlocks saved = run->Peek();
  EXPECT_TRUE(saved.Bool(kor07::kFirstSoldierDied + 1));
  EXPECT_TRUE(saved.Bool(kor07::kFirstSoldierDied + 2));
  EXPECT_TRUE(run->Started("misns706.wav")) << "one aboard, two lost";
}

// The rig's chain: the tower at "tower1_spot", then a power plant that takes
// the first free power-plant slot, then the second tower. A load in the chain
// orders nothing twice.
TEST_F(KOR07Test, TheRigsPowerPlantTakesTheFirstFreeSlotAndTheRigGoesOn) {
  Open();
  ASSERT_TRUE(run->Apply("damage odf abbarr7 600"));
  run->Frame();
  EXPECT_EQ(run->OrderOf(run->Newest("avcnst")), "13 tower1_spot");
  ASSERT_TRUE(run->Apply("dropoff odf avcnst"));
  run->Frame();
  ASSERT_TRUE(run->SaveAndLoad());
  run->Frames(60);
  EXPECT_EQ(run->OrderOf(run->Newest("avcnst")), "13 power1_spot");
  ASSERT_TRUE(run->Apply("dropoff odf avcnst"));
  run->Frame();
  const SavedBlocks saved = run->Peek();
  EXPECT_EQ(saved.HandleAt(kor07::kPowerSlot2), run->Newest("abwpow"));
  ASSERT_TRUE(run->SaveAndLoad());
  run->Frames(110);  // the second tower is ordered 5 s after the power plant's drop-off, dropped 5 s later
  EXPECT_EQ(run->OrderOf(run->Newest("avcnst")), "13 tower2_spot");
  EXPECT_EQ(run->Peek().HandleAt(kor07::kPowerOrdered), 1) << "the flag survives the handle conversion";
  EXPECT_EQ(run->FramesOf("Build", "", 3, "abwpow").size(), 1u) << "the power plant is ordered once";
  EXPECT_EQ(run->FramesOf("Build", "", 3, "abtowe").size(), 2u) << "the first tower and the second";
}

// The second tower standing, the rig leaves once the player is out of its
// sight; the barracks come only after that, with a second rig, when the
// player nears the enemy recycler: it builds them at "barrack_spot", a
// turret tank is sent to its post, and a minute later both hold their ground.
TEST_F(KOR07Test, AfterTheRigLeavesTheBarracksComeWhenThePlayerNearsTheRecycler) {
  Open();
  ASSERT_TRUE(run->Apply("damage odf abbarr7 600"));
  for (const std::string spot : {"tower1_spot", "power1_spot", "tower2_spot"}) {
    ASSERT_TRUE(run->RunUntil([&] { return run->OrderOf(run->Newest("avcnst")) == "13 " + spot; }, 120)) << spot;
    ASSERT_TRUE(run->Apply("dropoff odf avcnst"));
  }
  ASSERT_TRUE(run->RunUntil([&] { return run->CountAround("avcnst") == 0; }, 80)) << "the rig leaves";
  run->Frames(150);
  EXPECT_EQ(run->CountAround("avcns7"), 0) << "not while the player is far from the recycler";

  ASSERT_TRUE(run->Apply("move player near odf avrecy 100"));
  ASSERT_TRUE(run->RunUntil([&] { return run->CountAround("avcns7") == 1; }, 60));
  const Handle rig = run->Newest("avcns7");
  EXPECT_EQ(run->log().Last("Build", std::to_string(rig))->Arg(3), "abbarr");
  ASSERT_TRUE(run->RunUntil([&] { return run->OrderOf(rig) == "13 barrack_spot"; }, 210));
  const Handle turret = run->Newest("bvturr");
  ASSERT_NE(turret, 0);
  EXPECT_EQ(run->FramesOf("Goto", std::to_string(turret), 1, "base_turret_spot1").size(), 1u);
  const std::string defend = std::to_string(qxs::kCmdDefend) + " 0";
  ASSERT_TRUE(run->RunUntil([&] { return run->OrderOf(turret) == defend; }, 610));
  EXPECT_EQ(run->OrderOf(rig), defend);
  run->Frames(20);
  EXPECT_EQ(run->CountAround("avcns7"), 1) << "one barracks rig";
}
