// The eleventh campaign mission as a player meets it: the ORLA11 module on
// its sample map, the player climbing out of his craft and taking over the
// base's shuttle fighter, moved about the base to inspect it and to run the
// upload, and what the base does about it: warnings, a blown cover, alarms,
// the countdown and the endings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Game.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA11Slots.h"

using namespace mission_harness;

namespace {

using namespace colour;

constexpr const char* kWinDebriefing = "ORLA11wn1.des";
constexpr const char* kTimeDebriefing = "ORLA11fl1.des";
constexpr const char* kAlarmDebriefing = "ORLA11fl3.des";

MissionSetup Orla11(std::function<void(qxs::World&)> prepare = {}) {
  return MissionSetup{Deliverable("ORLA11"), SampleMap("orla11"), std::move(prepare)};
}

// The player climbs out of his craft, leaves it parked, and takes over the
// shuttle fighter.
constexpr const char* kDisguise =
    "at 1 hop-out player\n"
    "at 2 enter odf svfigt11\n";

// ---- the scenarios ----

// The briefing's three shots 6 s apart; the cover blown 30 s after the
// tower was reached with the warning made good, the upload running on; the
// drop zone tested from 120 s after the upload, though the player was there
// long before.
void WinsAtTheDropZoneOnceItIsTested(const RunRecord& r) {
  const int first = r.FrameOf("AudioMessage Nmisn11-C.wav");
  ASSERT_GT(first, 0);
  EXPECT_NEAR(r.FrameOf("AudioMessage Nmisn11-D.wav"), first + 61, 1);
  EXPECT_NEAR(r.FrameOf("AudioMessage Nmisn11-E.wav"), first + 122, 2);
  EXPECT_NEAR(r.FrameOf("AudioMessage Nmisn11-G.wav"), first + 183, 3);
  const int tower = r.FrameOf("AudioMessage Nmisn11-D1.wav");
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn11-C5.wav"), tower) << "the warning on record: the short chain";
  EXPECT_NEAR(r.FrameOf("AudioMessage Nmisn11-C7.wav"), tower + 300, 3) << "the cover blown";
  const int uploaded = r.FrameOf("AudioMessage Nmisn11-D4.wav");
  EXPECT_NEAR(uploaded, tower + 450, 1);
  EXPECT_EQ(r.FrameOf("AddObjective misn1206.otf 0xFFFFFFFF"), -1) << "blown while uploading: no raid objective";
  EXPECT_NEAR(r.outcome.frame, uploaded + 1200, 2);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn11-Win1.wav"), r.outcome.frame);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) / 10.0f + 7.0f);
}

// The countdown of 1200 s runs out: lost with 15 s to go.
void LosesWhenTheCountdownRunsOut(const RunRecord& r) {
  EXPECT_NEAR(r.outcome.frame, 12001, 2);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn11-Fail2.wav"), r.outcome.frame);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) / 10.0f + 15.0f);
}

// An alarm loses in its frame, 10 s on.
std::function<void(const RunRecord&)> LosesToTheAlarm(const std::string& message) {
  return [message](const RunRecord& r) {
    EXPECT_EQ(r.FrameOf("AudioMessage " + message), r.outcome.frame);
    EXPECT_EQ(r.outcome.frame, 31) << "the scenario acts before frame 31";
    EXPECT_FLOAT_EQ(r.outcome.when, 3.1f + 10.0f);
  };
}

const MissionSpec kOrla11Spec = {
    "ORLA11",
    "ORLA11",
    "ORLA11Editor",
    "orla11",
    // Saved in the briefing's and the hangar's cameras, and mid-upload
    // after the cover is blown with the countdown running on.
    {{"win", Won, kWinDebriefing, {150, 330, 850}, WinsAtTheDropZoneOnceItIsTested},
     {"lose-time", Lost, kTimeDebriefing, {}, LosesWhenTheCountdownRunsOut},
     {"lose-alarm-damage", Lost, kAlarmDebriefing, {}, LosesToTheAlarm("Nmisn11-Fail1.wav")},
     {"lose-alarm-fighter", Lost, kAlarmDebriefing, {}, LosesToTheAlarm("Nmisn11-Fail3.wav")},
     {"lose-alarm-checkpoint", Lost, kAlarmDebriefing, {}, LosesToTheAlarm("Nmisn11-Fail1.wav")}},
    12200};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla11Spec);

class ORLA11Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    saved.reset();
    run = std::make_unique<MissionRun>(Orla11(std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  // The mission's handle slot as a save would write it. A save is dear, so
  // the blocks are read again only once the game has moved on.
  Handle Slot(int slot) {
    const std::pair<int, size_t> now{run->world().Frame(), run->log().Events().size()};
    if (!saved || now != savedAt) {
      saved = std::make_unique<SavedBlocks>(run->Peek());
      savedAt = {run->world().Frame(), run->log().Events().size()};
    }
    return saved->HandleAt(slot);
  }
  // The whole seconds the cockpit's countdown shows.
  int CockpitSeconds() { return static_cast<int>(std::ceil(run->world().cockpitClock.Seconds(run->world().Time()))); }
  int Count(const std::string& call, const std::string& arg0 = {}) { return run->log().Count(call, arg0); }
  int FrameOfFirst(const std::string& call, const std::string& arg0 = {}) { return run->FrameOfFirst(call, arg0); }
  std::vector<int> FramesOf(const std::string& call, const std::string& arg0) {
    std::vector<int> frames;
    for (const qxs::Event* e : run->log().All(call, arg0)) frames.push_back(e->frame);
    return frames;
  }

  std::unique_ptr<MissionRun> run;
  std::unique_ptr<SavedBlocks> saved;
  std::pair<int, size_t> savedAt;
};

}  // namespace

// ---- the base ----

TEST_F(ORLA11Test, BaseIsBuiltOnceWithTheShuttleFighterAndTheCountdown) {
  Open();
  run->Frames(2);
  const std::vector<std::pair<std::string, int>> kBuilt = {
      {"sbcheckt1", 1}, {"sbhang", 1}, {"svmuf", 1},  {"sbsilo", 4}, {"sbcheckt2", 1},  {"sbbarr", 9},
      {"sbcafe", 1},    {"svscav", 4}, {"sbcomm", 1}, {"apcamr", 7}, {"qxrtapgysr", 6}, {"svfigh", 10},
      {"svtank", 4},    {"svapc", 1},  {"svartl", 4}, {"svturr", 7}, {"svfigt11", 1}};
  for (const auto& [odf, count] : kBuilt) EXPECT_EQ(run->CountAround(odf), count) << odf;
  EXPECT_TRUE(run->ConsoleLines("ERROR: ").empty());

  const qxs::Object* fighter = run->Obj(run->Newest("svfigt11"));
  const qxs::Object* spawnTap = run->Obj(Slot(orla11::kSpawnGeyserTap));
  ASSERT_NE(spawnTap, nullptr);
  EXPECT_FLOAT_EQ(spawnTap->where.posit.x, run->Obj(run->ByLabel("spawn_geyser"))->where.posit.x);
  EXPECT_FLOAT_EQ(fighter->where.posit.x, spawnTap->where.posit.x) << "built at the spawn geyser's tap";
  EXPECT_EQ(fighter->weaponMask, 3);
  EXPECT_EQ(run->OrderOf(fighter->handle), std::to_string(qxs::kCmdGoto) + " first_path");
  EXPECT_FALSE(run->Obj(run->Newest("svartl"))->pilot) << "the artillery stands without pilots";

  const qxs::Object* checkpoint = run->Obj(run->Newest("sbcheckt1"));
  EXPECT_EQ(checkpoint->objectiveName, "Check Point");
  EXPECT_TRUE(checkpoint->objectiveOn);
  EXPECT_EQ(run->Obj(Slot(orla11::kNavDropZone))->objectiveName, "Drop Zone");
  EXPECT_EQ(run->Obj(Slot(orla11::kNavDropZone))->team, 1);
  EXPECT_EQ(run->Obj(Slot(orla11::kNavGoal))->team, 3) << "the checkpoints' navs are not the player's yet";
  EXPECT_EQ(run->Obj(Slot(orla11::kGuardTank1))->command, qxs::kCmdDefend);
  EXPECT_EQ(run->Obj(Slot(orla11::kPatrolFighter4_2))->command, qxs::kCmdDefend);
  EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn1200.otf", kWhite)});
  EXPECT_EQ(Count("StartCockpitTimer", "1200"), 1);
  EXPECT_EQ(CockpitSeconds(), 1200);
  EXPECT_EQ(Count("CameraPath", "start_camera_path"), 1);
  EXPECT_EQ(Slot(orla11::kEnemyFactory), run->Newest("svmuf")) << "team 2's factory as the engine has it";
}

TEST_F(ORLA11Test, AGeyserTheMapLacksGetsNoTapAndTheMissionGoesOn) {
  Open([](qxs::World& w) { w.Remove(w.FindByLabel("choke_geyser")); });
  run->Frames(2);
  EXPECT_EQ(run->ConsoleLines("ERROR: "),
            std::vector<std::string>{"ERROR: no geyser labelled \"choke_geyser\" for its tap"});
  EXPECT_EQ(run->CountAround("qxrtapgysr"), 5);
  EXPECT_EQ(Slot(orla11::kChokeGeyserTap), 0);
}

// The tower is repaired every second from the start, whether or not the
// host sends a fresh load before the first frame.
TEST_F(ORLA11Test, TowerIsRepairedFromTheStartOnBothStartPaths) {
  for (bool freshLoad : {true, false}) {
    SCOPED_TRACE(freshLoad ? "fresh load" : "no fresh load");
    qxs::Game game;
    ASSERT_TRUE(game.world().LoadSharedData(SampleMap("common")));
    ASSERT_TRUE(game.world().LoadMapFolder(SampleMap("orla11")));
    std::string error;
    ASSERT_TRUE(game.Load(Deliverable("ORLA11"), true, &error)) << error;
    game.StartNew(freshLoad);
    game.Frame();
    Handle tower = 0;
    for (Handle h : game.world().Handles()) {
      if (game.world().Find(h)->odf == "sbcomm") tower = h;
    }
    ASSERT_NE(tower, 0);
    game.world().Damage(tower, 1000);
    game.Frames(25);
    std::vector<int> repairs;
    for (const qxs::Event* e : game.world().log.All("AddHealth", std::to_string(tower))) repairs.push_back(e->frame);
    ASSERT_EQ(repairs.size(), 3u);
    EXPECT_EQ(repairs[0], 2) << "from the first frame after the build";
    EXPECT_NEAR(repairs[2] - repairs[1], 10, 1) << "every second";
    EXPECT_EQ(game.world().Find(tower)->health, game.world().Find(tower)->maxHealth - 400);
  }
}

// ---- alarms ----

// The checkpoint watches the craft the player came in, not the player: on
// foot at the checkpoint he raises nothing, and once disguised his parked
// craft may be damaged.
TEST_F(ORLA11Test, ParkedStartingCraftRaisesNoAlarm) {
  Open();
  ASSERT_TRUE(run->PlayTo("at 1 hop-out player\nat 5 move player path checktower1\n", 50));
  EXPECT_EQ(Count("AudioMessage", "Nmisn11-Fail1.wav"), 0);
  ASSERT_TRUE(run->PlayTo("at 50 enter odf svfigt11\nat 60 damage odf avfigh 600\n", 100));
  EXPECT_EQ(Count("AudioMessage", "Nmisn11-Fail1.wav"), 0);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

// The checkpoint's alarm ends the mission itself and the alarm's close
// ends it again in the same frame; the first wave comes 5 s later, within
// the 10 s before the game ends (the next would come 120 s on).
TEST_F(ORLA11Test, CheckpointAlarmLosesTwiceInItsFrameAndWavesFollow) {
  Open();
  ASSERT_TRUE(run->PlayTo("at 10 move player path checktower1\n", 11));
  EXPECT_EQ(FramesOf("LoseMission", ""), (std::vector<int>{11, 11}));
  EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn1200.otf", kRed)});
  ASSERT_TRUE(run->RunToEnd(1300));
  EXPECT_EQ(run->world().EndFrame(), 11 + 100);
  const std::vector<int> waves = FramesOf("BuildObject", "svltnk");
  ASSERT_EQ(waves.size(), 2u) << "two light tanks a wave";
  EXPECT_NEAR(waves[0], 11 + 50, 1);
  EXPECT_EQ(Count("BuildObject", "svfigh"), 10 + 2) << "and two fighters";
  EXPECT_EQ(run->OrderOf(run->Newest("svltnk")), std::to_string(qxs::kCmdAttack) + " " + std::to_string(run->Player()));
  EXPECT_EQ(FramesOf("LoseMission", ""), (std::vector<int>{11, 11})) << "no later call";
}

// ---- the shuttle fighter and the patrols ----

// Until the player takes it over, the fighter waits at the checkpoint for
// 20 s, flies back to its geyser and is built there anew.
TEST_F(ORLA11Test, ShuttleFighterWaitsAtTheCheckpointAndIsBuiltAnewAtItsGeyser) {
  Open();
  run->Frame();
  const Handle fighter = run->Newest("svfigt11");
  run->MoveNear(fighter, Slot(orla11::kCheckpointTower1), 70.0f);
  run->Frame();
  EXPECT_EQ(run->OrderOf(fighter), std::to_string(qxs::kCmdStop) + " 0");
  const int halted = run->world().Frame();
  ASSERT_TRUE(run->RunUntilCalled("Goto", std::to_string(fighter), 300));
  EXPECT_NEAR(run->world().Frame() - 1, halted + 200, 1);
  EXPECT_EQ(run->OrderOf(fighter), std::to_string(qxs::kCmdGoto) + " first_path");
  run->Frames(150);
  EXPECT_EQ(run->Newest("svfigt11"), fighter) << "not home yet";
  run->MoveNear(fighter, Slot(orla11::kSpawnGeyserTap), 50.0f);
  run->Frames(31);
  const Handle anew = run->Newest("svfigt11");
  EXPECT_NE(anew, fighter);
  EXPECT_EQ(run->Obj(fighter), nullptr);
  EXPECT_EQ(run->Obj(anew)->weaponMask, 3);
  EXPECT_EQ(run->OrderOf(anew), std::to_string(qxs::kCmdGoto) + " first_path");
}

// The first patrol sets out once the briefing is over and moves on stage by
// stage; the fighters it sends take turns between paths 2 and 3 at the
// centre geyser, every 10 s.
TEST_F(ORLA11Test, FirstPatrolMovesOnStageByStageAndSetsTheOthersGoing) {
  Open();
  ASSERT_TRUE(run->PlayTo(std::string(kDisguise) + "at 110 cancel-camera\n", 120));
  auto order = [&](int slot) { return run->OrderOf(Slot(slot)); };
  const std::string kGoto = std::to_string(qxs::kCmdGoto) + " ";
  EXPECT_EQ(order(orla11::kPatrolFighter1_1), kGoto + "path1_to") << "the briefing is over";
  run->MoveNear(Slot(orla11::kPatrolFighter1_1), Slot(orla11::kCheckpointTower1), 30.0f);
  run->MoveNear(Slot(orla11::kPatrolFighter1_2), Slot(orla11::kCheckpointTower1), 50.0f);
  run->Frame();
  EXPECT_EQ(order(orla11::kPatrolFighter1_2), kGoto + "path1_from");
  run->MoveNear(Slot(orla11::kPatrolFighter1_1), Slot(orla11::kCenterGeyserTap), 10.0f);
  run->MoveNear(Slot(orla11::kPatrolFighter1_2), Slot(orla11::kCenterGeyserTap), 20.0f);
  run->MoveNear(Slot(orla11::kPatrolFighter2_1), Slot(orla11::kCenterGeyserTap), 30.0f);
  run->Frame();
  const int third = run->world().Frame();
  EXPECT_EQ(order(orla11::kPatrolFighter1_1), kGoto + "path2");
  EXPECT_EQ(order(orla11::kPatrolFighter1_2), std::to_string(qxs::kCmdPatrol) + " path5");
  EXPECT_EQ(order(orla11::kPatrolFighter2_1), kGoto + "path3");
  run->MoveNear(Slot(orla11::kPatrolFighter1_1), Slot(orla11::kCheck2GeyserTap), 300.0f);
  run->Frame();
  EXPECT_EQ(order(orla11::kPatrolFighter2_2), kGoto + "path2");
  EXPECT_EQ(order(orla11::kPatrolFighter4_1), kGoto + "path4");

  // Fighter 2_1's first turn comes 15 s after the third stage, at the tap:
  // path 3, then 10 s later path 2.
  const std::string fighter = std::to_string(Slot(orla11::kPatrolFighter2_1));
  run->Frames(260);
  std::vector<int> turns;
  std::vector<std::string> paths;
  for (const qxs::Event* e : run->log().All("Goto", fighter)) {
    if (e->frame > third) {
      turns.push_back(e->frame);
      paths.push_back(e->Arg(1));
    }
  }
  ASSERT_GE(turns.size(), 2u);
  EXPECT_NEAR(turns[0], third + 150, 1);
  EXPECT_NEAR(turns[1] - turns[0], 100, 1);
  EXPECT_EQ(paths[0], "path3");
  EXPECT_EQ(paths[1], "path2");
}

// ---- the inspection ----

// Each order of visits, with the frame the cover is blown (the base's
// response starts then) after the last move. "near" is within reach of a
// building but not at it (no inspection, no upload).
TEST_F(ORLA11Test, InspectionOrdersBlowTheCoverWhenTheRulesSay) {
  struct Case {
    const char* order;
    std::vector<std::string> moves;  // 30 frames apart, from frame 10
    int blownAfter;                  // frames after the last move
  };
  const std::vector<Case> kCases = {
      {"in order, then the tower", {"path svguntower2", "path svmuf", "path silo1", "near odf sbcomm 100"}, 603},
      {"silo too early, made good, then the tower",
       {"path svguntower2", "path silo1", "path svmuf", "near odf sbcomm 100"},
       302},
      {"a further wrong step", {"path svguntower2", "path silo1", "path svguntower2"}, 201},
      {"factory first, then the silo", {"path svmuf", "path silo1"}, 0},
      {"factory first, then the tower", {"path svmuf", "near odf sbcomm 100"}, 0},
      {"the tower first", {"near odf sbcomm 100"}, 151},
      {"a warning never made good", {"path svmuf"}, 1503},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.order);
    Open();
    std::string scenario = kDisguise;
    int at = 10;
    for (const std::string& move : c.moves) {
      scenario += "at " + std::to_string(at) + " move player " + move + "\n";
      at += 30;
    }
    const int lastMove = at - 30 + 1;  // the frame that sees it
    ASSERT_TRUE(run->PlayTo(scenario, at));
    ASSERT_TRUE(run->RunUntil([&] { return Count("SetPerceivedTeam") > 0; }, 1600));
    EXPECT_NEAR(FrameOfFirst("SetPerceivedTeam"), lastMove + c.blownAfter, 2);
    EXPECT_EQ(FrameOfFirst("AudioMessage", "Nmisn11-C7.wav"), FrameOfFirst("SetPerceivedTeam"));
    EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running) << "a blown cover does not end the mission";
  }
}

TEST_F(ORLA11Test, InspectionsShowEachStepAndItsCameraAndAWarningAlertsTheBase) {
  Open();
  ASSERT_TRUE(run->PlayTo("at 3 cancel-camera\nat 10 move player path svguntower2\n", 11));
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misn1200.otf", kGreen), Line("misn1201.otf", kGreen),
                                                         Line("misn1202.otf", kWhite), Line("misn1203.otf", kWhite),
                                                         Line("misn1204.otf", kWhite)}));
  EXPECT_EQ(Count("AudioMessage", "Nmisn11-C2.wav"), 1);
  EXPECT_EQ(run->world().camera.object, run->Player()) << "the camera on the player";
  run->Frames(51);
  EXPECT_EQ(FramesOf("CameraFinish", "").back(), 62) << "5 s later";
  ASSERT_TRUE(run->PlayTo("at 80 move player near oldest sbsilo 100\n", 85));
  EXPECT_EQ(run->Objectives()[3], Line("misn1203.otf", kYellow)) << "the silo too early";
  EXPECT_EQ(Count("AudioMessage", "Nmisn11-O1.wav"), 1);
  EXPECT_EQ(run->OrderOf(Slot(orla11::kShadowingFighter)),
            std::to_string(qxs::kCmdFollow) + " " + std::to_string(run->Player()))
      << "a fighter shadows the player from the nearer end";
  EXPECT_EQ(run->OrderOf(Slot(orla11::kTurret1)), std::to_string(qxs::kCmdGoto) + " turret1_path");
}

// ---- the disguise ----

// In one of the base's own combat vehicles the disguised player is found
// out: every patrol and guard attacks him, again every 180 s, and the
// mission goes on.
TEST_F(ORLA11Test, BaseCombatVehicleAfterTheDisguiseBringsAttacksEvery180Seconds) {
  Open();
  ASSERT_TRUE(run->PlayTo(kDisguise, 10));
  const Handle tank = Slot(orla11::kTankAtPtank1);
  run->EnterCraft(tank);
  run->Frame();
  const Handle patrol = Slot(orla11::kPatrolFighter2_1);
  EXPECT_EQ(run->OrderOf(patrol), std::to_string(qxs::kCmdAttack) + " " + std::to_string(tank));
  EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn1206.otf", kWhite)});
  run->Frames(1805);
  std::vector<int> attacks;
  for (const qxs::Event* e : run->log().All("Attack", std::to_string(patrol))) attacks.push_back(e->frame);
  ASSERT_EQ(attacks.size(), 2u);
  EXPECT_NEAR(attacks[1] - attacks[0], 1801, 1);
  EXPECT_EQ(Count("AddObjective", "misn1206.otf"), 1) << "the raid's objective shows once";
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

// ---- the upload ----

// Between 60 and 68 from the tower the warning repeats every 5 s; beyond 68
// the upload stops, and its 45 s start again from the next approach.
TEST_F(ORLA11Test, UploadWarnsBetween60And68AndStartsAgainBeyond) {
  Open();
  ASSERT_TRUE(run->PlayTo(
      std::string(kDisguise) + "at 10 move player path svcom_tower\nat 20 move player near odf sbcomm 64\n", 200));
  const std::vector<int> warnings = FramesOf("AudioMessage", "Nmisn11-D2.wav");
  ASSERT_GE(warnings.size(), 3u);
  EXPECT_EQ(warnings[0], 21);
  EXPECT_NEAR(warnings[1] - warnings[0], 52, 1);
  EXPECT_NEAR(warnings[2] - warnings[1], 52, 1);
  EXPECT_EQ(Count("AudioMessage", "Nmisn11-D3.wav"), 0);
  ASSERT_TRUE(run->PlayTo("at 200 move player near odf sbcomm 70\nat 300 move player path svcom_tower\n", 302));
  EXPECT_EQ(FrameOfFirst("AudioMessage", "Nmisn11-D3.wav"), 201);
  EXPECT_EQ(FramesOf("AudioMessage", "Nmisn11-D1.wav"), (std::vector<int>{11, 301}));
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn11-D4.wav", 500));
  EXPECT_NEAR(FrameOfFirst("AudioMessage", "Nmisn11-D4.wav"), 301 + 450, 1);
  EXPECT_EQ(Count("StopCockpitTimer"), 1);
  EXPECT_EQ(CockpitSeconds(), 1200 - 75) << "the countdown stopped as the upload ended";
}

// The upload done with the cover still whole: 10 s later every patrol and
// guard attacks, and from the next frame on four tanks come from the spawn
// geysers, again whenever the first three of them are dead; the turrets
// move out with the first four.
TEST_F(ORLA11Test, AfterTheUploadThePatrolsAttackAndTheResponseTanksKeepComing) {
  Open();
  ASSERT_TRUE(run->PlayTo(std::string(kDisguise) + "at 10 move player path svguntower2\n"
                                                   "at 40 move player path svmuf\n"
                                                   "at 70 move player path silo1\n"
                                                   "at 100 move player path svcom_tower\n",
                          101));
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn11-D4.wav", 500));
  const int uploaded = FrameOfFirst("AudioMessage", "Nmisn11-D4.wav");
  EXPECT_EQ(Count("SetPerceivedTeam"), 0) << "the cover is whole";
  EXPECT_EQ(Count("BuildObject", "svtank"), 4) << "no response yet";
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn11-C7.wav", 120));
  const int response = FrameOfFirst("AudioMessage", "Nmisn11-C7.wav");
  EXPECT_NEAR(response, uploaded + 100, 1) << "10 s on";
  const std::string attack = std::to_string(qxs::kCmdAttack) + " " + std::to_string(run->Player());
  for (int slot : {orla11::kPatrolFighter1_1, orla11::kPatrolFighter4_2, orla11::kGuardTank2}) {
    EXPECT_EQ(run->OrderOf(Slot(slot)), attack) << slot;
  }
  run->Frame();
  EXPECT_EQ(FramesOf("BuildObject", "svtank").size(), 8u);
  EXPECT_EQ(FramesOf("BuildObject", "svtank").back(), response + 1);
  EXPECT_EQ(run->OrderOf(Slot(orla11::kFirstResponseTank + 3)), attack);
  EXPECT_EQ(run->OrderOf(Slot(orla11::kTurret1)), std::to_string(qxs::kCmdGoto) + " turret1_path");

  run->Kill(Slot(orla11::kFirstResponseTank));
  run->Kill(Slot(orla11::kFirstResponseTank + 1));
  run->Frames(3);
  EXPECT_EQ(Count("BuildObject", "svtank"), 8) << "the third stands";
  run->Kill(Slot(orla11::kFirstResponseTank + 2));
  run->Frame();
  EXPECT_EQ(Count("BuildObject", "svtank"), 12);
  EXPECT_EQ(FramesOf("BuildObject", "svtank").back(), run->world().Frame());
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

// ---- the checkpoints' navs ----

// Looking at checkpoint 2 from beside it, the disguised player is given its
// navs, once; far from it again he loses them.
TEST_F(ORLA11Test, CheckpointNavsAreGivenOnceAndTakenBack) {
  Open();
  ASSERT_TRUE(run->PlayTo(std::string(kDisguise) + "at 10 move player near odf sbcheckt2 60\n", 15));
  EXPECT_EQ(Count("AudioMessage", "Nmisn11-Nav.wav"), 0) << "not looked at";
  ASSERT_TRUE(run->Apply("inspect odf sbcheckt2"));
  run->Frame();
  EXPECT_EQ(Count("AudioMessage", "Nmisn11-Nav.wav"), 1);
  std::vector<std::string> names;
  for (int slot = orla11::kNavStart; slot <= orla11::kNavGoal; ++slot) {
    EXPECT_EQ(run->Obj(Slot(slot))->team, 1) << slot;
    names.push_back(run->Obj(Slot(slot))->objectiveName);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Check Point", "Check Point", "Check Point", "Check Point", ""}));
  EXPECT_EQ(run->Obj(Slot(orla11::kNavCenter))->team, 3) << "checkpoint 1's nav is not given here";
  const int built = Count("BuildObject", "apcamr");
  run->Frames(20);
  EXPECT_EQ(Count("BuildObject", "apcamr"), built) << "given once while he stays";

  ASSERT_TRUE(run->Apply("move player path apcamr20"));
  run->Frames(12);
  EXPECT_EQ(Count("AudioMessage", "Nmisn11-D6.wav"), 1);
  for (int slot = orla11::kNavStart; slot <= orla11::kNavGoal; ++slot) {
    EXPECT_EQ(run->Obj(Slot(slot))->team, 3) << slot;
    EXPECT_EQ(run->Obj(Slot(slot))->objectiveName, "") << slot;
  }
}

TEST(ORLA11Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla11;
  ExpectPinned(SlotPins{.readElsewhere = {},
                        .unseenByTheSavedBytes = {{"kBaseBuilt", kBaseBuilt, 3},
                                                  {"kNearTower", kNearTower, 8},
                                                  {"kSiloInspected", kSiloInspected, 12},
                                                  {"kUploadComplete", kUploadComplete, 21},
                                                  {"kCoverBlown", kCoverBlown, 30},
                                                  {"kBriefingDone", kBriefingDone, 37},
                                                  {"kDisguised", kDisguised, 43},
                                                  {"kAlarm", kAlarm, 48},
                                                  {"kSiloCameraDone", kSiloCameraDone, 57},
                                                  {"kFirstPatrolStage4", kFirstPatrolStage4, 64},
                                                  {"kPathToggle4_2", kPathToggle4_2, 85},
                                                  {"kWon", kWon, 86},
                                                  {"kLost", kLost, 87},
                                                  {"kAttackOrdered", kAttackOrdered, 94},
                                                  {"kNextDropZoneTest", kNextDropZoneTest, 8},
                                                  {"kNextPathTest1_1", kNextPathTest1_1, 17},
                                                  {"kEnemyFactory", kEnemyFactory, 56}}});
  MissionRun run(Orla11());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 95, 28, 57, 4);
  const SavedBlocks saved = run.Peek();
  EXPECT_FLOAT_EQ(saved.Float(kNextAlarmWave), 99999.0f);
  EXPECT_FLOAT_EQ(saved.Float(kNextTowerRepair), 0.1f) << "armed at the build: due from the next frame";
}
