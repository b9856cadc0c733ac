// The second faction's second mission as a player meets it: the KOR02Editor
// module on its sample map, driven frame by frame while the tests drive the
// APCs and the player to the ambush places and the pad, destroy units, and
// check which ambushes come out, what they are ordered to do, what the
// objectives show and how the mission ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EndingChecks.h"
#include "KOR02Slots.h"
#include "MissionHarness.h"
#include "MissionSuite.h"

using namespace mission_harness;

namespace {

using namespace colour;

const MissionSpec kKor02Spec = {
    "KOR02",
    "",
    "KOR02Editor",
    "kor02",
    {// In the intro, in the platoon scene, between the arrivals and during the win messages.
     {"win", Won, "misns2w1.des", {30, 170, 255, 290}, EndsAfterMessage("misns215.wav")},
     {"lose-apc", Lost, "misns2l1.des", {155}, EndsAfterMessage("misns212.wav")},
     // An APC lost during the win messages: the win's messages end first.
     {"lose-during-win", Won, "misns2w1.des", {}, EndsAfterMessage("misns215.wav")}},
    600};
const bool kSuiteRegistered = RegisterMissionSuite(kKor02Spec);

std::string AttackOn(Handle target) { return std::to_string(qxs::kCmdAttack) + " " + std::to_string(target); }

class KOR02Test : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<MissionRun>(MissionSetup{Deliverable("KOR02Editor"), SampleMap("kor02"), {}});
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frame();
  }
  Handle Slot(int k) { return run->Peek().HandleAt(k); }
  Handle Apc(int k) { return Slot(kor02::kFirstApc + k - 1); }
  void Go(const std::string& line) {
    ASSERT_TRUE(run->Apply(line)) << line;
    run->Frame();
  }
  // The units of that ODF built from frame 2 on.
  int BuiltLater(const std::string& odf) {
    int count = 0;
    for (const qxs::Event* e : run->log().All("BuildObject", odf)) count += e->frame > 1 ? 1 : 0;
    return count;
  }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

TEST(KOR02Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace kor02;
  ExpectPinned(SlotPins{.readElsewhere = {},
                        .unseenByTheSavedBytes = {{"kSetPiecesBuilt", kSetPiecesBuilt, 2},
                                                  {"kApcLost", kApcLost, 5},
                                                  {"kAmbushTwoLaunched", kAmbushTwoLaunched, 7},
                                                  {"kAmbushFourLaunched", kAmbushFourLaunched, 9},
                                                  {"kNetFourLaunched", kNetFourLaunched, 18},
                                                  {"kFightersClear", kFightersClear, 25},
                                                  {"kFirstApcArrived", kFirstApcArrived, 27},
                                                  {"kRebuildObjectives", kRebuildObjectives, 30},
                                                  {"kPlatoonSceneOver", kPlatoonSceneOver, 37},
                                                  {"kAmbushTwo", kAmbushTwo, 16},
                                                  {"kMainGroup", kMainGroup, 26},
                                                  {"kFirstEnemyCamera", kFirstEnemyCamera, 77},
                                                  {"kNetFour", kNetFour, 87},
                                                  {"kEnemyNearFirstFighter", kEnemyNearFirstFighter, 104},
                                                  {"kLossMessage", kLossMessage, 8},
                                                  {"kFirstWinMessage", kFirstWinMessage, 11}}});
  MissionRun run(MissionSetup{Deliverable("KOR02Editor"), SampleMap("kor02"), {}});
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 38, 9, 105, 12);
  SavedBlocks saved = run.Peek();
  EXPECT_FLOAT_EQ(saved.Float(kSpareTimer), 1.0e8f);
  EXPECT_FLOAT_EQ(saved.Float(kFighterSortie), 1.0e10f);
  EXPECT_FLOAT_EQ(saved.Float(kPlatoonScene), 1.0e9f);
  EXPECT_EQ(saved.Float(kArtilleryMarking), 99999997952.0f);
  EXPECT_FLOAT_EQ(saved.Float(kFirstAttack), 0.1f + 10.0f);
}

TEST_F(KOR02Test, TheLanderWaitsAboveThePadsTapAndTheIntroFollowsTheFirstApc) {
  const qxs::Object* pad = run->Obj(run->Newest("sblpadprop"));
  ASSERT_NE(pad, nullptr);
  const qxs::Object* tap = run->Obj(run->Newest("sbpadtap"));
  ASSERT_NE(tap, nullptr);
  const qxs::Event* lander = run->log().First("BuildObject", "svtrans_lnto");
  ASSERT_NE(lander, nullptr);
  EXPECT_NE(lander->Arg(2).find("375"), std::string::npos) << lander->Arg(2);
  EXPECT_EQ(run->log().First("CameraPath")->Arg(0), "cinpath1");
  EXPECT_EQ(run->log().First("CameraPath")->Arg(3), std::to_string(Apc(1)));
  EXPECT_EQ(run->log().First("SetObjectiveName")->Arg(1), "Launch Pad");
  EXPECT_EQ(run->Obj(run->Newest("bvtank")), nullptr) << "no enemy before the first attack";
}

// Rebuilt after the intro, at each arrival and at the loss: lost lines red
// first, then the APCs on the road, then those at the pad in green.
TEST_F(KOR02Test, ObjectivesAreRebuiltAfterTheIntroEachArrivalAndTheLoss) {
  EXPECT_TRUE(run->Objectives().empty());
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "misns202.wav", 100));
  run->Frame();
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misns201.otf", kWhite), Line("misns202.otf", kWhite),
                                                         Line("misns203.otf", kWhite)}));
  Go("move oldest svapc2 path sblpad");
  EXPECT_TRUE(run->Started("misns216.wav"));
  run->Frame();
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misns202.otf", kWhite), Line("misns203.otf", kWhite),
                                                         Line("misns201.otf", kGreen)}));
  Go("kill second svapc2");
  EXPECT_TRUE(run->Started("misns212.wav"));
  run->Frame();
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misns202.otf", kRed), Line("misns203.otf", kWhite),
                                                         Line("misns201.otf", kGreen)}));
}

// Whichever sets the ambush off first, the player at its path or an APC at
// its nav point, is the only one: each brings the group out with its own orders.
TEST_F(KOR02Test, APathTriggerAndItsNavTriggerShareOneLatch) {
  struct Case {
    const char* first;
    const char* second;
    int firstTargetApc;  // the APC the group's first raider goes for
  };
  const Case kCases[] = {{"move player path bdsp2", "move oldest svapc2 path nav1", 3},
                         {"move oldest svapc2 path nav1", "move player path bdsp2", 1}};
  for (const Case& c : kCases) {
    SetUp();
    Go(c.first);
    ASSERT_EQ(run->CountAround("bvraz"), 3) << c.first;
    const Handle raider = Slot(kor02::kAmbushTwo);
    EXPECT_EQ(run->OrderOf(raider), AttackOn(Apc(c.firstTargetApc))) << c.first;
    EXPECT_EQ(run->Obj(raider)->independence, 1);
    Go(c.second);
    run->Frames(3);
    EXPECT_EQ(run->CountAround("bvraz"), 3) << c.second << " builds nothing more";
    EXPECT_EQ(run->CountAround("bvtank"), 1);
  }
}

// The Part's "bdsp2" trigger took any object: it is a team-1 unit's, as at
// every other path.
TEST_F(KOR02Test, ATeamTwoUnitNearTheSecondAmbushSetsOffNothing) {
  Go("build bvtank 2 at -1500 1100");  // 100 from "bdsp2"
  run->Frames(5);
  EXPECT_EQ(run->CountAround("bvraz"), 0);
  Go("move player path bdsp2");
  EXPECT_EQ(run->CountAround("bvraz"), 3);
}

TEST_F(KOR02Test, NoPlatoonSceneWhileAFirstAttackerLives) {
  ASSERT_TRUE(run->RunUntil([&] { return run->Newest("bvraz") != 0; }, 150));
  run->Frame();
  Go("kill odf bvtank");
  run->Frames(150);
  EXPECT_FALSE(run->Started("misns203.wav"));
  EXPECT_FALSE(run->Started("misns204.wav"));
  EXPECT_EQ(run->CountAround("bvtank"), 0);
  Go("kill odf bvraz");
  EXPECT_TRUE(run->Started("misns203.wav"));
  const int cleared = run->world().Frame();
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "misns204.wav", 40));
  EXPECT_NEAR(run->FrameOfFirst("AudioMessage", "misns204.wav") - cleared, 30, 1) << "3 s after the last attacker";
  EXPECT_TRUE(run->Started("misns205.wav"));
  EXPECT_EQ(run->CountAround("bvtank"), 11);
  EXPECT_EQ(run->log().Last("CameraPath")->Arg(0), "platooncam");
  // Both messages end: two tanks go for the APCs, the others leave.
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "misns206.wav", 60));
  EXPECT_EQ(run->CountAround("bvtank"), 2);
  EXPECT_EQ(run->log().Count("CameraFinish"), 2);
}

// APCs at the third nav bring out both artillery groups and the mine field;
// the artillery is marked 15 s later, and once it is all destroyed the main
// group comes for the APCs.
TEST_F(KOR02Test, TheThirdNavBringsOutTheArtilleryItsMarkingAndThenTheMainGroup) {
  Go("move oldest svapc2 path nav3");
  const int reached = run->world().Frame();
  EXPECT_EQ(BuiltLater("QXRprox"), 64);
  EXPECT_EQ(run->CountAround("bvartl"), 4) << "two at \"bdsp3\", two at \"bdsp4\"";
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "misns210.wav", 200));
  EXPECT_NEAR(run->FrameOfFirst("AudioMessage", "misns210.wav") - reached, 150, 1);
  EXPECT_EQ(run->log().Count("SetObjectiveOn"), 4);
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(run->Apply("kill odf bvartl"));
  run->Frame();
  EXPECT_EQ(BuiltLater("bvtank"), 1 + 2 + 4) << "the first attacker, the artillery's two, the main group's four";
  EXPECT_EQ(run->OrderOf(run->Newest("bvtank")), AttackOn(Apc(2)));
}

// The net's second artillery group latches the fourth ambush as well as the
// third: an APC at the third nav later builds no second group over it.
TEST_F(KOR02Test, TheNetsArtilleryGroupIsNotBuiltAgainByTheFourthAmbush) {
  Go("move player path bdnet4");
  EXPECT_EQ(run->CountAround("bvartl"), 2);
  EXPECT_TRUE(run->Started("misns209.wav")) << "the player is the net's nearest enemy";
  const Handle artillery = Slot(kor02::kAmbushFour);
  EXPECT_EQ(run->OrderOf(artillery), AttackOn(Apc(3)));
  EXPECT_TRUE(run->Peek().Bool(kor02::kAmbushFourLaunched));
  Go("move oldest svapc2 path nav3");
  run->Frames(3);
  EXPECT_EQ(run->log().Count("AudioMessage", "misns209.wav"), 1);
  EXPECT_EQ(run->CountAround("bvartl"), 2);
  EXPECT_EQ(Slot(kor02::kAmbushFour), artillery);
  EXPECT_EQ(BuiltLater("QXRprox"), 0) << "the third ambush stays latched, as written";
}

TEST_F(KOR02Test, AnEnemyCameraLostSendsTheFightersFortyFiveSecondsLater) {
  Go("move player path bdnet9");
  EXPECT_TRUE(run->Started("misns207.wav"));
  EXPECT_EQ(run->CountAround("apcamr"), 7 + 8);
  EXPECT_EQ(run->CountAround("bvartl"), 2) << "the player on a camera's place brings the artillery out";
  Go("move player at 0 0");
  Go("kill odf apcamr");
  EXPECT_TRUE(run->Started("misns208.wav"));
  const int lost = run->world().Frame();
  run->Frames(440);
  EXPECT_EQ(run->CountAround("svfigh"), 5) << "the player's own only";
  ASSERT_TRUE(run->RunUntil([&] { return run->CountAround("svfigh") == 7; }, 20));
  EXPECT_GE(run->world().Frame() - lost, 450);
  const Handle second = run->Newest("svfigh");
  ASSERT_NE(second, 0);
  EXPECT_EQ(run->Obj(second)->team, 2);
  EXPECT_EQ(run->OrderOf(second), std::to_string(qxs::kCmdGoto) + " bdnet12");

  // A fighter at its camera brings out the main group in full, each unit sent
  // against an APC and made independent.
  const int tanks = run->CountAround("bvtank");
  const int raiders = run->CountAround("bvraz");
  run->MoveToPath(Slot(kor02::kFirstSortieFighter), "bdnet9");
  run->Frame();
  EXPECT_EQ(run->CountAround("bvtank"), tanks + 4);
  EXPECT_EQ(run->CountAround("bvraz"), raiders + 3);
  const Handle last = Slot(kor02::kMainGroup + 6);
  EXPECT_EQ(run->Obj(last)->odf, "bvraz");
  EXPECT_EQ(run->OrderOf(last), AttackOn(Apc(1)));
  EXPECT_EQ(run->Obj(last)->independence, 1);
}

// At the win every enemy still out from the ambushes falls back to the main
// group's place; the first attackers, in the slots before them, keep on.
TEST_F(KOR02Test, AtTheWinTheAmbushesFallBackButNotTheFirstAttackers) {
  ASSERT_TRUE(run->RunUntil([&] { return run->Newest("bvraz") != 0; }, 150));
  Go("move player path bdsp2");
  ASSERT_EQ(run->CountAround("bvraz"), 1 + 3);
  for (const char* apc : {"oldest", "second", "odf"}) Go(std::string("move ") + apc + " svapc2 path sblpad");
  ASSERT_TRUE(run->Started("misns213.wav"));
  std::vector<Handle> fellBack;
  for (const qxs::Event* e : run->log().All("Retreat")) {
    EXPECT_EQ(e->Arg(1) + " " + e->Arg(2), "bdspmain 1000");
    fellBack.push_back(std::stoi(e->Arg(0)));
  }
  EXPECT_EQ(fellBack.size(), 4u + 3u) << "the second ambush and the pad's raiders";
  for (const int attacker : {kor02::kFirstAttacker, kor02::kSecondAttacker}) {
    const Handle h = Slot(attacker);
    EXPECT_EQ(std::count(fellBack.begin(), fellBack.end(), h), 0) << "first attacker " << h;
    EXPECT_EQ(run->OrderOf(h).rfind(std::to_string(qxs::kCmdAttack) + " ", 0), 0u);
  }
}
