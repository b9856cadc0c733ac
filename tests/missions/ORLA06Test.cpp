// The sixth campaign mission as a player meets it: the ORLA06 module on its
// sample map, driven frame by frame while the tests move the player, damage
// and kill units, sit the player in a parked enemy vehicle and cancel the
// cut-scenes, and check what the mission says, builds, orders and shows.
//
// On the sample map the intro ends with its message at frame 51 and the base is
// built in that frame. The cases that wait for the mission's longer timers run
// the host at two frames a second (OpenQuick), so that they play few frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EndingChecks.h"
#include "EngineLayout.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA06Slots.h"

using namespace mission_harness;
using namespace colour;

namespace {

constexpr const char* kWinDebriefing = "ORLA06wn1.des";
constexpr const char* kLossDebriefing = "ORLA06fl1.des";
constexpr int kBaseFrame = 51;
constexpr int kQuickTickRate = 2;

// ---- 1. the scenarios ----

// The win and the loss each come with their voice, 15 s on.
void EndsWithItsVoice(const char* voice, const RunRecord& r) {
  const int frame = r.FrameOf(std::string("AudioMessage ") + voice);
  ASSERT_GT(frame, 0);
  EXPECT_EQ(r.outcome.frame, frame);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(frame) / 10.0f + 15.0f);
}

const MissionSpec kOrla06Spec = {"ORLA06",
                                 "ORLA06",
                                 "ORLA06Editor",
                                 "orla06",
                                 // Saved in the intro, after the join, in the radar camera and after the arrival.
                                 {{"win",
                                   Won,
                                   kWinDebriefing,
                                   {20, 300, 330, 410},
                                   [](const RunRecord& r) {
                                     EndsWithItsVoice("Nmisn06-win.wav", r);
                                     ExpectOpeningEndsAt(r, 51, "Nmisn06-A.wav", 9.0f);
                                   }},
                                  {"lose-recycler",
                                   Lost,
                                   kLossDebriefing,
                                   {},
                                   [](const RunRecord& r) {
                                     EndsWithItsVoice("NMisn06-Fail1.wav", r);
                                     EXPECT_EQ(r.FrameOf("AddObjective misn0703.otf 0xFFFF0000"), r.outcome.frame)
                                         << "the recycler never deployed";
                                   }}},
                                 1000};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla06Spec);

MissionSetup Orla06(std::function<void(qxs::World&)> prepare = {}) {
  return MissionSetup{Deliverable("ORLA06"), SampleMap("orla06"), std::move(prepare)};
}

class ORLA06Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(Orla06(std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  void OpenQuick(std::function<void(qxs::World&)> prepare = {}) {
    Open([prepare](qxs::World& w) {
      w.tickRate = kQuickTickRate;
      if (prepare) prepare(w);
    });
  }
  float TimeOf(const std::string& call, const std::string& arg0 = {}) {
    const qxs::Event* e = run->log().First(call, arg0);
    return e ? e->time : -1.0f;
  }
  // Plays to the frame of the base build.
  void PlayIntro() { ASSERT_TRUE(run->RunUntilCalled("BuildObject", "sbtowe", 100)); }
  Handle Slot(int k) { return run->Peek().HandleAt(k); }
  bool Flag(int k) { return run->Peek().Bool(k); }
  // The player drives to the rendezvous and waits for the next check.
  void GoToRendezvous() { ASSERT_TRUE(run->Apply("move player path fennoch")); }
  void Join() {
    GoToRendezvous();
    ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn06-B.wav", 80));
  }
  void KillRadarAndWaitForArrival() {
    ASSERT_TRUE(run->Apply("kill odf sbcomm"));
    ASSERT_TRUE(run->RunUntilCalled("BuildObject", "avrecy6", 20));
  }
  bool RadarMarked() {
    for (const qxs::Event* e : run->log().All("SetObjectiveName")) {
      if (e->Arg(1) == "Radar Array") return true;
    }
    return false;
  }
  float LastTimeOf(const std::string& call) { return run->log().Last(call)->time; }
  std::vector<std::string> Console() {
    std::vector<std::string> lines;
    for (const qxs::Event* e : run->log().All("IFace_ConsoleCmd")) lines.push_back(e->Arg(0));
    return lines;
  }
  std::string OrderOf(Handle h) { return run->OrderOf(h); }
  static std::string Order(int command, const std::string& what) { return std::to_string(command) + " " + what; }
  static std::string Order(int command, Handle target) { return Order(command, std::to_string(target)); }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- 2. the saved layout ----

TEST(ORLA06Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla06;
  ExpectPinned(SlotPins{.readElsewhere = {{"kIntroMessage", kIntroMessage, 0}},
                        .unseenByTheSavedBytes = {{"kIntroOver", kIntroOver, 2},
                                                  {"kRainWasOn", kRainWasOn, 4},
                                                  {"kBaseAlerted", kBaseAlerted, 9},
                                                  {"kTanksJoined", kTanksJoined, 18},
                                                  {"kRunnerOfSecondPair", kRunnerOfSecondPair, 29},
                                                  {"kRadarDestroyed", kRadarDestroyed, 32},
                                                  {"kRecyclerArrived", kRecyclerArrived, 35},
                                                  {"kSecondPairMarkTwo", kSecondPairMarkTwo, 45},
                                                  {"kAlarmWithSoldiers", kAlarmWithSoldiers, 52},
                                                  {"kPilotEjected", kPilotEjected, 276},
                                                  {"kMissionEnded", kMissionEnded, 290},
                                                  {"kCrewOrdered", kCrewOrdered, 303}}});
  MissionRun run(Orla06());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 304, 29, 202, 8);
}

// ---- 3. the intro ----

TEST_F(ORLA06Test, RainOnBeforeTheIntroIsOffDuringItAndOnAfterwards) {
  const std::vector<std::string> kNight = {"sky.bolt.enable 0", "sky.fogcolor 0 0 0",      "sky.ambientcolor 0 0 0",
                                           "sun.angle 18",      "sky.visibilityrange 600", "sky.fogrange 500 600"};
  const std::vector<std::string> kDay = {"sky.fogcolor 148 134 33", "sky.ambientcolor 127 127 127",
                                         "sky.bolt.enable 1",       "sun.angle 11",
                                         "sky.fogrange 30 100",     "sky.visibilityrange 250"};
  for (const int rain : {1, 0}) {
    SCOPED_TRACE(rain ? "rain on" : "rain off");
    Open([rain](qxs::World& w) { w.ifaceInts["options.graphics.rain"] = rain; });
    run->Frames(20);
    EXPECT_EQ(run->world().ifaceInts["options.graphics.rain"], 0) << "no rain during the intro";
    PlayIntro();
    EXPECT_EQ(run->world().ifaceInts["options.graphics.rain"], rain);
    std::vector<std::string> expected;
    if (rain) expected.push_back("options.graphics.rain 0");
    expected.insert(expected.end(), kNight.begin(), kNight.end());
    expected.insert(expected.end(), kDay.begin(), kDay.end());
    if (rain) expected.push_back("options.graphics.rain 1");
    EXPECT_EQ(Console(), expected);
    EXPECT_EQ(run->FrameOfFirst("IFace_ConsoleCmd", "sky.fogcolor 148 134 33"), kBaseFrame);
  }
}

TEST_F(ORLA06Test, CancellingTheIntroAppliesTheDaySettingsAndRemovesTheMarker) {
  Open([](qxs::World& w) { w.SetAudioLength("Nmisn06-intro.wav", 100.0f); });
  run->Frames(10);
  const Handle marker = run->Newest("venspin");
  ASSERT_NE(marker, 0);
  EXPECT_FLOAT_EQ(run->Obj(marker)->where.posit.y, 200.0f);
  run->CancelCamera();
  run->Frame();
  const int frame = run->world().Frame();
  EXPECT_EQ(run->FrameOfFirst("CameraFinish"), frame);
  EXPECT_EQ(run->FrameOfFirst("StopAudioMessage"), frame);
  EXPECT_EQ(run->FrameOfFirst("IFace_ConsoleCmd", "sky.visibilityrange 250"), frame);
  EXPECT_EQ(run->FrameOfFirst("RemoveObject", std::to_string(marker)), frame);
  EXPECT_EQ(run->FrameOfFirst("BuildObject", "sbcomm"), frame) << "the base comes in the same frame";
}

// The glide's progress lives in the plug-in, not in the saved game: a game
// loaded during the intro glides again from the start offset, where a new
// game starts it, and its intro runs out that much later.
TEST_F(ORLA06Test, ALoadMidGlideStartsTheGlideAgainFromItsStartOffset) {
  auto slowMessage = [](qxs::World& w) { w.SetAudioLength("Nmisn06-intro.wav", 1000.0f); };
  OpenQuick(slowMessage);
  run->Frames(21);
  EXPECT_NEAR(run->world().camera.offset.y, 40.0f - 0.2f * 20, 1e-3f) << "gliding down 0.4 a second";
  ASSERT_TRUE(run->RunUntilCalled("CameraFinish", "", 200));
  const int uninterrupted = run->FrameOfFirst("CameraFinish");

  OpenQuick(slowMessage);
  run->Frames(21);
  ASSERT_TRUE(run->SaveAndLoad());
  run->Frame();
  EXPECT_FLOAT_EQ(run->world().camera.offset.y, 40.0f);
  EXPECT_FLOAT_EQ(run->world().camera.offset.x, 0.0f);
  ASSERT_TRUE(run->RunUntilCalled("CameraFinish", "", 200));
  EXPECT_EQ(run->FrameOfFirst("CameraFinish"), uninterrupted + 20);
}

// ---- 4. the base ----

TEST_F(ORLA06Test, BaseIsBuiltOnceWithItsTapsOrdersAndTimers) {
  OpenQuick([](qxs::World& w) { w.ifaceInts["options.play.difficulty"] = 1; });
  PlayIntro();
  run->Frames(5);
  const SavedBlocks s = run->Peek();
  const std::vector<std::pair<std::string, int>> kBuilt = {
      {"qxrtapgysr", 6}, {"sbtowe", 2},    {"sbcomm", 1},    {"sblpow", 3}, {"sbcafe", 2}, {"apcamr", 1},
      {"avfigh", 1},     {"avtank", 3},    {"avturr", 2},    {"avslf6", 1}, {"svrecy", 1}, {"svmuf", 1},
      {"sbbarr", 3},     {"svfighv", 11},  {"svturr", 7},    {"svtank", 2}, {"svapc6", 2}, {"svhaul", 1},
      {"svcnst", 1},     {"apQXRrepa", 5}, {"apQXRammo", 3}, {"svtank7", 1}};
  for (const auto& [odf, count] : kBuilt) EXPECT_EQ(run->log().Count("BuildObject", odf), count) << odf;
  EXPECT_TRUE(run->ConsoleLines("ERROR: ").empty());
  for (int parked : {orla06::kParkedTankOne, orla06::kParkedFighter, orla06::kParkedTurretTwo}) {
    EXPECT_FALSE(run->Obj(s.HandleAt(parked))->pilot) << parked;
  }

  // The enemy's recycler geyser is turned to face +x; its recycler and
  // factory drive onto their geysers.
  const qxs::Object& geyser = *run->Obj(run->ByLabel("sovrecgeyser"));
  EXPECT_NEAR(geyser.where.front.x, 1.0f, 1e-5f);
  EXPECT_EQ(OrderOf(run->Newest("svrecy")), Order(qxs::kCmdGoto, run->ByLabel("sovrecgeyser")));
  EXPECT_EQ(OrderOf(run->Newest("svmuf")), Order(qxs::kCmdGoto, run->ByLabel("sovmufgeyser")));
  EXPECT_EQ(run->Obj(run->Newest("svrecy"))->objectiveName, "Utah");
  EXPECT_EQ(run->Obj(run->Newest("svrecy"))->skill, 2) << "the difficulty plus one";

  // The rendezvous tanks wait, taken for the player's.
  for (int tank : {orla06::kRendezvousTankOne, orla06::kRendezvousTankTwo}) {
    const qxs::Object& t = *run->Obj(s.HandleAt(tank));
    EXPECT_EQ(t.team, 2);
    EXPECT_EQ(t.perceivedTeam, 1);
    EXPECT_EQ(t.command, qxs::kCmdStop);
    EXPECT_EQ(t.independence, 0);
  }
  EXPECT_EQ(OrderOf(s.HandleAt(orla06::kThirdPatrolOne)), Order(qxs::kCmdPatrol, "patrol_path1"));
  EXPECT_EQ(OrderOf(s.HandleAt(orla06::kFirstPatrolOne)), "0 0") << "the first pair is left to itself";
  EXPECT_EQ(run->world().teams[1].scrap, 0) << "team 1 holds no scrap yet";
  EXPECT_EQ(run->log().Count("SetTeamScrap", "1"), 1);
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn06-A.wav", 30));
  EXPECT_NEAR(TimeOf("AudioMessage", "Nmisn06-A.wav") - TimeOf("BuildObject", "sbcomm"), 9.0f, 0.5f);
  EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn0700.otf", kWhite)});
}

// ---- 5. the rendezvous ----

TEST_F(ORLA06Test, TheJoinedTanksAreTeamOneTanksKeepingTheirState) {
  OpenQuick();
  PlayIntro();
  const Handle wing = Slot(orla06::kRendezvousTankTwo);
  run->Damage(wing, 500);
  Join();
  EXPECT_NEAR(TimeOf("AudioMessage", "Nmisn06-B.wav") - TimeOf("AudioMessage", "Nmisn06-A.wav"), 15.0f, 0.5f)
      << "the first check, 15 s after the opening message";
  const SavedBlocks s = run->Peek();
  for (int joined : {orla06::kJoinedTankOne, orla06::kJoinedTankTwo}) {
    const qxs::Object* t = run->Obj(s.HandleAt(joined));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->team, 1);
    EXPECT_EQ(t->odf, "avtank");
    EXPECT_EQ(t->command, qxs::kCmdStop);
  }
  EXPECT_EQ(run->Obj(s.HandleAt(orla06::kJoinedTankTwo))->health, 1500) << "the damage stays";
  EXPECT_EQ(run->Obj(wing), nullptr) << "the old tank is gone";
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misn0700.otf", kGreen), Line("misn0701.otf", kWhite)}));
  EXPECT_EQ(run->Obj(run->Newest("apcamr"))->objectiveName, "KOR Outpost");

  // A load clears the slots of the tanks that are gone, and keeps the intro
  // message's id, which is no object.
  const Handle introMessage = s.HandleAt(orla06::kIntroMessage);
  EXPECT_NE(introMessage, 0);
  ASSERT_TRUE(run->SaveAndLoad());
  const SavedBlocks loaded = run->Peek();
  EXPECT_EQ(loaded.HandleAt(orla06::kRendezvousTankOne), 0);
  EXPECT_EQ(loaded.HandleAt(orla06::kIntroMessage), introMessage);
  EXPECT_EQ(run->Obj(loaded.HandleAt(orla06::kJoinedTankOne))->odf, "avtank");
}

// At the "KOR Outpost" nav, well away from the volcano and from enemy
// fighters, the player is told of a fighter left by the volcano; 20 s on,
// within 56 of it, its pilot is warned, and 10 s later he climbs out and
// leaves the craft to the player.
TEST_F(ORLA06Test, TheOutpostOpensTheFighterGiftAndItsPilotLeavesItToThePlayer) {
  OpenQuick();
  PlayIntro();
  Join();
  ASSERT_TRUE(run->Apply("move player path cam1_spawn"));
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn06-B2.wav", 30));
  EXPECT_EQ(run->FrameOfFirst("AudioMessage", "Nmisn06-C.wav"), run->FrameOfFirst("AudioMessage", "Nmisn06-B2.wav"))
      << "the outpost opens the gift at once";
  const SavedBlocks s = run->Peek();
  const Handle fighter = s.HandleAt(orla06::kGiftFighter);
  ASSERT_NE(run->Obj(fighter), nullptr);
  EXPECT_EQ(run->Obj(fighter)->team, 1);
  EXPECT_EQ(run->Obj(fighter)->command, qxs::kCmdStop);
  EXPECT_EQ(run->Obj(fighter)->independence, 0);
  const qxs::Object& tap = *run->Obj(s.HandleAt(orla06::kVolcanoTapOne));
  EXPECT_LT(std::hypot(run->Obj(fighter)->where.posit.x - tap.where.posit.x,
                       run->Obj(fighter)->where.posit.z - tap.where.posit.z),
            100.0f)
      << "by the volcano";
  EXPECT_EQ(run->Obj(s.HandleAt(orla06::kNavVolcanoPeak))->objectiveName, "Volcano Peak");

  run->MoveNear(run->Player(), fighter, 30.0f);
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn06-C2.wav", 60));
  // Two stages of 10 s, each seen in the frame after it is due.
  EXPECT_NEAR(TimeOf("AudioMessage", "Nmisn06-C2.wav") - TimeOf("AudioMessage", "Nmisn06-C.wav"), 21.0f, 0.1f);
  EXPECT_TRUE(run->Obj(fighter)->pilot);
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn06-C3.wav", 30));
  EXPECT_NEAR(TimeOf("AudioMessage", "Nmisn06-C3.wav") - TimeOf("AudioMessage", "Nmisn06-C2.wav"), 10.0f, 0.6f);
  EXPECT_EQ(run->FrameOfFirst("EjectPilot"), run->FrameOfFirst("AudioMessage", "Nmisn06-C3.wav"));
  EXPECT_FALSE(run->Obj(fighter)->pilot) << "the craft is the player's to take";
}

// Without the tanks nothing of the rendezvous opens: no join, so no runner and
// no gift; the radar and the enemy recycler still win, and nothing loses
// before the player's recycler has arrived.
TEST_F(ORLA06Test, BothRendezvousTanksDeadFirstStillWins) {
  OpenQuick();
  PlayIntro();
  const SavedBlocks s = run->Peek();
  run->Kill(s.HandleAt(orla06::kRendezvousTankOne));
  run->Kill(s.HandleAt(orla06::kRendezvousTankTwo));
  GoToRendezvous();
  run->Kill(s.HandleAt(orla06::kFirstPatrolOne));
  run->MoveNear(run->Player(), s.HandleAt(orla06::kFirstPatrolTwo), 10.0f);
  run->Frames(70);
  EXPECT_FALSE(run->Started("Nmisn06-B.wav"));
  EXPECT_EQ(run->log().Count("Retreat"), 0) << "no runner";
  EXPECT_FALSE(run->Started("Nmisn06-C.wav"));
  EXPECT_EQ(run->log().Count("LoseMission"), 0);
  ASSERT_TRUE(run->Apply("kill odf sbcomm"));
  ASSERT_TRUE(run->Apply("kill odf svrecy"));
  EXPECT_TRUE(run->RunUntilDecided(20));
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
}

// Any alarm before the join stops it for good.
TEST_F(ORLA06Test, AnAlarmStopsTheJoinForGood) {
  struct Case {
    const char* how;
    std::function<void(MissionRun&)> alarm;
    const char* voice;
  };
  const std::vector<Case> kCases = {
      {"approach", [](MissionRun& r) { EXPECT_TRUE(r.Apply("move player path turret1_spot")); }, "Nmisn06-F.wav"},
      {"damage after the sighting",
       [](MissionRun& r) {
         EXPECT_TRUE(r.Apply("damage odf sbtowe 200"));
         r.Frames(5);
         EXPECT_FALSE(r.Peek().Bool(orla06::kBaseAlerted)) << "not yet seen";
         EXPECT_TRUE(r.Apply("move player near label camera_geyser 50"));
       },
       nullptr},
      {"allied unit", [](MissionRun& r) { EXPECT_TRUE(r.Apply("move oldest avtank path turret1_spot")); },
       "Nmisn06-G.wav"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    OpenQuick();
    PlayIntro();
    c.alarm(*run);
    // The alerted base marks its radar in the frame of the alarm.
    ASSERT_TRUE(run->RunUntil([&] { return RadarMarked(); }, 60));
    EXPECT_TRUE(Flag(orla06::kBaseAlerted));
    if (c.voice) {
      EXPECT_TRUE(run->Started(c.voice));
    }
    EXPECT_TRUE(run->Obj(run->Newest("sbcomm"))->objectiveOn);
    GoToRendezvous();
    // Past the first rendezvous checks (from 29 s on), and 10 s more.
    run->Frames(20);
    run->RunUntil([&] { return run->world().Time() > 40.0f; }, 80);
    EXPECT_FALSE(run->Started("Nmisn06-B.wav"));
    EXPECT_FALSE(Flag(orla06::kTanksJoined));
  }
}

// ---- 6. the hut crews ----

// While the player sits in a parked vehicle, five pilots come out and board
// the parked vehicles still empty, and the two parked turrets (parked without
// pilots) are crewed: each is replaced by a manned "svturr" that defends. A
// parked turret the player has taken is left to him.
TEST_F(ORLA06Test, AlarmByDamageWithThePlayerInAParkedVehicleSendsFivePilots) {
  for (const bool playerTookTurretTwo : {false, true}) {
    SCOPED_TRACE(playerTookTurretTwo ? "turret 2 the player's" : "both turrets parked");
    OpenQuick();
    PlayIntro();
    ASSERT_TRUE(run->Apply("move player near label camera_geyser 50"));
    run->Frame();
    ASSERT_TRUE(Flag(orla06::kRadarSpotted));
    const SavedBlocks parked = run->Peek();
    const Handle seat = parked.HandleAt(orla06::kParkedTankTwo);
    run->EnterCraft(seat);
    const Handle turretTwo = parked.HandleAt(orla06::kParkedTurretTwo);
    if (playerTookTurretTwo) {
      ASSERT_TRUE(run->Apply("team handle " + std::to_string(turretTwo) + " 1"));
    }
    run->Frame();
    ASSERT_TRUE(Flag(orla06::kPlayerInParkedVehicle));
    ASSERT_TRUE(run->Apply("damage odf sbcafe 200"));
    run->Frame();
    ASSERT_TRUE(Flag(orla06::kBaseAlerted));
    EXPECT_FALSE(Flag(orla06::kAlarmWithSoldiers));
    ASSERT_TRUE(run->RunUntilCalled("BuildObject", "sspilo", 50));
    EXPECT_EQ(run->log().Count("BuildObject", "sspilo"), 5);
    EXPECT_EQ(run->log().Count("BuildObject", "sssold"), 0);

    // The first tank and the fighter are boarded and go for the player; the
    // second tank is his, and its pilot stays on foot.
    const SavedBlocks s = run->Peek();
    for (int boarded : {orla06::kParkedTankOne, orla06::kParkedFighter}) {
      const qxs::Object& v = *run->Obj(s.HandleAt(boarded));
      EXPECT_TRUE(v.pilot);
      EXPECT_EQ(v.team, 2);
      EXPECT_EQ(OrderOf(v.handle), Order(qxs::kCmdAttack, run->Player()));
    }
    EXPECT_EQ(run->Obj(seat)->team, 1);
    EXPECT_NE(run->Obj(s.HandleAt(orla06::kFirstHutCrew + 1)), nullptr);
    EXPECT_EQ(run->CountAround("sspilo"), 3);
    for (int crewed : {orla06::kCrewedTurretOne, orla06::kCrewedTurretTwo}) {
      const Handle h = s.HandleAt(crewed);
      if (playerTookTurretTwo && crewed == orla06::kCrewedTurretTwo) {
        EXPECT_EQ(h, 0);
        EXPECT_EQ(run->Obj(turretTwo)->team, 1) << "still the player's, as it stood";
        continue;
      }
      const qxs::Object* t = run->Obj(h);
      ASSERT_NE(t, nullptr) << crewed;
      EXPECT_EQ(t->odf, "svturr");
      EXPECT_TRUE(t->pilot);
      EXPECT_EQ(t->team, 2);
      EXPECT_EQ(t->command, qxs::kCmdDefend);
    }
    EXPECT_EQ(run->Obj(parked.HandleAt(orla06::kParkedTurretOne)), nullptr) << "replaced";
  }
}

TEST_F(ORLA06Test, AlarmByDamageOtherwiseSendsTwoSoldiersAfterThePlayer) {
  OpenQuick();
  PlayIntro();
  ASSERT_TRUE(run->Apply("move player near label camera_geyser 50"));
  ASSERT_TRUE(run->Apply("damage odf svtank 200"));  // a parked tank
  run->Frame();
  ASSERT_TRUE(Flag(orla06::kAlarmWithSoldiers));
  ASSERT_TRUE(run->RunUntilCalled("BuildObject", "sssold", 50));
  run->Frame();
  const SavedBlocks s = run->Peek();
  for (int soldier : {orla06::kFirstHutCrew + 2, orla06::kFirstHutCrew + 4}) {
    EXPECT_EQ(run->Obj(s.HandleAt(soldier))->odf, "sssold");
    EXPECT_EQ(OrderOf(s.HandleAt(soldier)), Order(qxs::kCmdAttack, run->Player()));
  }
  const Handle radar = s.HandleAt(orla06::kRadar);
  EXPECT_EQ(OrderOf(s.HandleAt(orla06::kParkedTankOne)), Order(qxs::kCmdGoto, radar));
  EXPECT_EQ(OrderOf(s.HandleAt(orla06::kParkedTankTwo)), Order(qxs::kCmdGoto, radar));
  EXPECT_EQ(OrderOf(s.HandleAt(orla06::kParkedTurretOne)), Order(qxs::kCmdRetreat, "turret1_spot"));
  EXPECT_FALSE(run->Obj(s.HandleAt(orla06::kParkedFighter))->pilot) << "no one boards the fighter";
}

// ---- 7. runners ----

TEST_F(ORLA06Test, ALoneUnitCaughtRunsToTheRecyclerAndItsPairComesBackAsTanks) {
  OpenQuick();
  PlayIntro();
  Join();
  const SavedBlocks s = run->Peek();
  const Handle runner = s.HandleAt(orla06::kFirstPatrolTwo);
  run->Kill(s.HandleAt(orla06::kFirstPatrolOne));
  run->MoveNear(run->Player(), runner, 20.0f);
  run->Frame();
  const Handle recycler = s.HandleAt(orla06::kEnemyRecycler);
  EXPECT_EQ(OrderOf(runner), Order(qxs::kCmdRetreat, recycler));
  EXPECT_EQ(run->Obj(runner)->objectiveName, "Runner");
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn06-D.wav", 10)) << "the joined tanks warn of it";
  run->MoveNear(runner, recycler, 50.0f);
  run->Frame();
  EXPECT_FALSE(run->Obj(runner)->objectiveOn);
  EXPECT_TRUE(run->Started("Nmisn06-I.wav"));
  run->Kill(runner);
  run->Frame();
  EXPECT_EQ(run->log().Count("BuildObject", "svtank"), 4) << "two parked, two rebuilt";
  EXPECT_EQ(OrderOf(run->Newest("svtank")), Order(qxs::kCmdPatrol, "patrol_path1"));
  EXPECT_FALSE(run->Started("Nmisn06-E.wav")) << "it arrived before it died";
}

// A runner killed on its way: the joined tanks report it while one of them
// lives, and the pair's running flag and mark go. With neither tank alive the
// death goes unreported and the runner stays marked until its pair is rebuilt
// at the enemy recycler, which starts the pair afresh.
TEST_F(ORLA06Test, ARunnerKilledWithNoJoinedTankAliveStaysMarkedUntilItsPairIsRebuilt) {
  struct Case {
    const char* name;
    bool joinedTankAlive;
    bool recyclerStands;
  };
  for (const Case& c : {Case{"a joined tank alive", true, true}, Case{"no joined tank, recycler gone", false, false},
                        Case{"no joined tank", false, true}}) {
    SCOPED_TRACE(c.name);
    OpenQuick();
    PlayIntro();
    Join();
    const SavedBlocks s = run->Peek();
    if (!c.joinedTankAlive) {
      run->Kill(s.HandleAt(orla06::kJoinedTankOne));
      run->Kill(s.HandleAt(orla06::kJoinedTankTwo));
    }
    const Handle runner = s.HandleAt(orla06::kFirstPatrolTwo);
    run->Kill(s.HandleAt(orla06::kFirstPatrolOne));
    run->MoveNear(run->Player(), runner, 20.0f);
    run->Frame();
    ASSERT_EQ(OrderOf(runner), Order(qxs::kCmdRetreat, s.HandleAt(orla06::kEnemyRecycler)));
    ASSERT_TRUE(Flag(orla06::kFirstPairMarkTwo));
    if (!c.recyclerStands) {
      ASSERT_TRUE(run->Apply("remove odf svrecy"));
    }
    const int fighters = run->log().Count("BuildObject", "svfighv");
    run->Kill(runner);
    run->Frames(5);

    EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn06-E.wav"), c.joinedTankAlive ? 1 : 0);
    const bool marked = !c.joinedTankAlive && !c.recyclerStands;
    EXPECT_EQ(Flag(orla06::kRunnerOfFirstPair), marked);
    EXPECT_EQ(Flag(orla06::kFirstPairMarkTwo), marked);
    EXPECT_EQ(run->log().Count("BuildObject", "svfighv"), fighters + (c.recyclerStands ? 2 : 0));
    if (c.recyclerStands) {
      EXPECT_EQ(OrderOf(run->Peek().HandleAt(orla06::kFirstPatrolTwo)), Order(qxs::kCmdPatrol, "patrol_path1"));
    }
  }
}

// ---- 8. the radar falls ----

TEST_F(ORLA06Test, RadarCameraRunsTwoPathsAndACancelShowsTheNextObjectives) {
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "to its end");
    OpenQuick();
    PlayIntro();
    ASSERT_TRUE(run->Apply("kill odf sbcomm"));
    ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn06-H.wav", 5));
    const float fell = TimeOf("AudioMessage", "Nmisn06-H.wav");
    EXPECT_EQ(TimeOf("CameraPath", "radar_path"), fell);
    if (cancel) {
      run->Frames(10);
      run->CancelCamera();
      ASSERT_TRUE(run->RunUntilCalled("CameraFinish", "", 1));
      EXPECT_LT(LastTimeOf("CameraFinish"), fell + 10.0f) << "ended by the cancel, on the first path";
      EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misn0701.otf", kGreen), Line("misn0703.otf", kWhite),
                                                             Line("misn0702.otf", kWhite)}));
      continue;
    }
    ASSERT_TRUE(run->RunUntilCalled("CameraFinish", "", 50));
    EXPECT_NEAR(TimeOf("CameraPath", "movie_cam_spawn"), fell + 10.0f, 0.5f);
    EXPECT_EQ(run->log().First("CameraPath", "movie_cam_spawn")->Arg(2), "0") << "held still";
    EXPECT_NEAR(LastTimeOf("CameraFinish"), fell + 20.0f, 0.5f);
    EXPECT_EQ(TimeOf("StopAudioMessage", run->log().First("AudioMessage", "Nmisn06-H.wav")->Arg(2)),
              LastTimeOf("CameraFinish"));
    EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn0700.otf", kWhite)}) << "left as they were";
    EXPECT_NEAR(TimeOf("BuildObject", "avrecy6"), fell + 7.5f, 0.5f) << "the recycler arrives";
  }
}

// The recycler built at the arrival is the engine's recycler of team 1 in
// that very frame: with the enemy recycler gone first, the win comes then.
TEST_F(ORLA06Test, EnemyRecyclerGoneBeforeTheRadarWinsInTheArrivalFrame) {
  OpenQuick();
  PlayIntro();
  ASSERT_TRUE(run->Apply("kill odf svrecy"));
  run->Frames(10);
  EXPECT_EQ(run->log().Count("WinMission"), 0);
  KillRadarAndWaitForArrival();
  const int arrival = run->FrameOfFirst("BuildObject", "avrecy6");
  EXPECT_EQ(run->FrameOfFirst("WinMission"), arrival);
  EXPECT_EQ(Slot(orla06::kRecycler), run->Newest("avrecy6"));
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  EXPECT_EQ(run->world().teams[2].plan, "misn07.aip");
  EXPECT_EQ(run->log().First("AddTeamScrap", "1")->Arg(1), "30");
  EXPECT_EQ(run->log().First("AddTeamScrap", "2")->Arg(1), "60");
  const SavedBlocks saved = run->Peek();
  EXPECT_EQ(saved.EngineInt(layout::kCurrentPilots.first + 1), 20);
  EXPECT_EQ(saved.EngineInt(layout::kCurrentPilots.first + 2), 40);
}

TEST_F(ORLA06Test, LossAndWinInOneFrameLose) {
  OpenQuick();
  PlayIntro();
  KillRadarAndWaitForArrival();
  run->Frames(3);
  ASSERT_TRUE(run->Apply("unfold odf avrecy6 abrecy6"));
  run->Frame();
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misn0703.otf", kGreen), Line("misn0702.otf", kWhite)}))
      << "the deployed recycler is seen";
  ASSERT_TRUE(run->Apply("kill odf abrecy6"));
  ASSERT_TRUE(run->Apply("kill odf svrecy"));
  run->Frame();
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Lost);
  EXPECT_EQ(run->log().Count("WinMission"), 0);
  EXPECT_EQ(run->log().Count("AddObjective", "misn0703.otf"), 1) << "no failed line once it deployed";
  run->Frames(5);
  EXPECT_EQ(run->log().Count("LoseMission"), 1) << "ended once";
}

// ---- 9. the sample map and missing data ----

// A recycler or factory the map cannot build at the arrival is named on the
// console like every other set piece; without its recycler the mission is
// lost.
TEST_F(ORLA06Test, AnArrivalTheMapCannotBuildIsNamed) {
  OpenQuick([](qxs::World& w) {
    w.Files().Remove("avmuf6.odf");
    w.AddPath("recycle_spawn", {});
  });
  PlayIntro();
  ASSERT_TRUE(run->Apply("kill odf sbcomm"));
  ASSERT_TRUE(run->RunUntilCalled("LoseMission", "", 40));
  EXPECT_EQ(run->ConsoleLines("ERROR: "),
            (std::vector<std::string>{"ERROR: could not build \"avrecy6\" for team 1 at path \"recycle_spawn\"",
                                      "ERROR: could not build \"avmuf6\" for team 1 at path \"muf_spawn\""}));
  EXPECT_EQ(run->Outcome().debriefing, "ORLA06fl1.des");
}

// Every object an ending waits for stands on the sample map (the base's test
// finds no "ERROR: " line there). Where one cannot be built, the console names
// it and the ending treats it as destroyed; on a map with nothing on it each
// missing piece is named once, and the mission plays on, saves and loads, to
// the one ending it can reach.
TEST_F(ORLA06Test, MissingMapDataIsNamedAndTheMissionPlaysOn) {
  OpenQuick([](qxs::World& w) { w.Files().Remove("sbcomm.odf"); });
  PlayIntro();
  EXPECT_EQ(run->ConsoleLines("ERROR: "),
            std::vector<std::string>{"ERROR: could not build \"sbcomm\" for team 2 at path \"sbradar1\""});
  run->Frame();
  EXPECT_EQ(run->FrameOfFirst("AudioMessage", "Nmisn06-H.wav"), run->FrameOfFirst("BuildObject", "sbtowe"))
      << "the radar counts as destroyed in the frame of the base";

  run = std::make_unique<MissionRun>(MissionSetup{Deliverable("ORLA06"), "", {}});
  ASSERT_TRUE(run->Ready()) << run->Error();
  run->Frames(60);
  EXPECT_EQ(run->ConsoleLines("ERROR: ").size(), 6u + 10u + 9u + 38u) << "the taps and every set piece";
  ASSERT_TRUE(run->SaveAndLoad());
  EXPECT_TRUE(run->RunUntilDecided(100));
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Lost) << "no recycler can arrive";
}
