// The seventh campaign mission as a player meets it: the ORLA07 module on its
// sample map, driven frame by frame while the tests move the player and the
// walkers, cripple a walker, break the alliance by straying from "Colorado
// Base", bring the player's own units and inspect the relics, and check what
// the mission says, builds, orders and shows.
//
// On the sample map the intro ends with its message at frame 51 and the bases
// are built in that frame. The cases that wait for the mission's long timers
// run the host at fewer frames a second, so that they play few frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EndingChecks.h"
#include "EngineLayout.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA07Slots.h"

using namespace mission_harness;
using namespace colour;

namespace {

constexpr const char* kWinDebriefing = "ORLA07w1.des";
constexpr const char* kLossDebriefing = "ORLA07f1.des";

// ---- 1. the scenarios ----

// The win: both voices, 30 s on, in the frame the last condition is met.
void WinsWithBothVoices(const RunRecord& r) {
  const int frame = r.FrameOf("AudioMessage Nmisn07-Wina.wav");
  ASSERT_GT(frame, 0);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn07-Winb.wav"), frame);
  EXPECT_EQ(r.outcome.frame, frame);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(frame) / 10.0f + 30.0f);
}

const MissionSpec kOrla07Spec = {
    "ORLA07",
    "ORLA07",
    "ORLA07Editor",
    "orla07",
    {// Saved in the intro and with the base fallen.
     {"win",
      Won,
      kWinDebriefing,
      {20, 150},
      [](const RunRecord& r) {
        WinsWithBothVoices(r);
        ExpectOpeningEndsAt(r, 51);
        EXPECT_GT(r.FrameOf("AddObjective misn0802.otf 0xFFFFFFFF"), 0) << "the relic site comes next";
        EXPECT_GT(r.FrameOf("AudioMessage Nmisn07-Q.wav"), 0) << "a relic inspected after the base fell";
      }},
     // Saved after the visit to the relic site.
     {"win-relic-first",
      Won,
      kWinDebriefing,
      {310},
      [](const RunRecord& r) {
        WinsWithBothVoices(r);
        EXPECT_GT(r.FrameOf("AudioMessage Nmisn07-L.wav"), 0) << "a relic inspected before";
        const int visit = r.FrameOf("AudioMessage Nmisn07-P.wav");
        EXPECT_EQ(visit, 301) << "the site is first checked 30 s in, the player long there";
        EXPECT_EQ(r.FrameOf("RemoveObject mufshold"), r.outcome.frame) << "won in the frame the base falls";
      }},
     // Saved with the carrier sent against the player's factory.
     {"win-factory",
      Won,
      kWinDebriefing,
      {58},
      [](const RunRecord& r) {
        WinsWithBothVoices(r);
        EXPECT_EQ(r.FrameOf("AddObjective misn0800.otf 0xFF00FF00"), 102) << "the factory seen at the next check";
      }},
     {"lose-recycler",
      Lost,
      kLossDebriefing,
      {},
      [](const RunRecord& r) {
        const int voice = r.FrameOf("AudioMessage Nmisn03-fail2a.wav");
        ASSERT_GT(voice, 0);
        EXPECT_EQ(r.outcome.frame, voice);
        EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(voice) / 10.0f + 15.0f);
      }}},
    1000};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla07Spec);

MissionSetup Orla07(int tickRate = 10, std::function<void(qxs::World&)> prepare = {}) {
  return MissionSetup{Deliverable("ORLA07"), SampleMap("orla07"), [tickRate, prepare](qxs::World& w) {
                        w.tickRate = tickRate;
                        if (prepare) prepare(w);
                      }};
}

class ORLA07Test : public ::testing::Test {
 protected:
  void Open(int tickRate = 10, std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(Orla07(tickRate, std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  // Plays to the frame of the base build.
  void PlayIntro() { ASSERT_TRUE(run->RunUntilCalled("BuildObject", "svwalk", 100)); }
  void RunToTime(float seconds) {
    run->RunUntil([&] { return run->world().Time() >= seconds; }, 100000);
  }
  float TimeOf(const std::string& call, const std::string& arg0 = {}) {
    const qxs::Event* e = run->log().First(call, arg0);
    return e ? e->time : -1.0f;
  }
  bool Allied(int a, int b) { return run->world().teams[a].allied[b]; }
  std::string OrderOf(Handle h) { return run->OrderOf(h); }
  static std::string Order(int command, const std::string& what) { return std::to_string(command) + " " + what; }
  static std::string Order(int command, Handle target) { return Order(command, std::to_string(target)); }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- 2. the saved layout ----

TEST(ORLA07Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla07;
  ExpectPinned(SlotPins{.readElsewhere = {{"kIntroMessage", kIntroMessage, 0}},
                        .unseenByTheSavedBytes = {{"kIntroOver", kIntroOver, 4},
                                                  {"kBaseBuilt", kBaseBuilt, 6},
                                                  {"kEnemyBaseDestroyed", kEnemyBaseDestroyed, 10},
                                                  {"kAllianceBroken", kAllianceBroken, 17},
                                                  {"kTeamThreeRecyclerDamaged", kTeamThreeRecyclerDamaged, 22},
                                                  {"kWalkerThreeAttacked", kWalkerThreeAttacked, 37},
                                                  {"kWalkerThreeCrippled", kWalkerThreeCrippled, 40},
                                                  {"kLost", kLost, 45},
                                                  {"kRelicSiteReached", kRelicSiteReached, 46},
                                                  {"kVoiceGPlayed", kVoiceGPlayed, 49},
                                                  {"kWalkerThreeStopCheck", kWalkerThreeStopCheck, 23},
                                                  {"kRuinHealAt", kRuinHealAt, 32},
                                                  {"kWalkerThree", kWalkerThree, 21},
                                                  {"kCarrier", kCarrier, 45},
                                                  {"kTanksCounted", kTanksCounted, 4}}});
  MissionRun run(Orla07());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 50, 33, 51, 5);
}

// ---- 3. the mission's own behaviour ----

// The player's recycler, built in the frame of the base, is the engine's
// recycler of team 1 in that frame. The heals of team 3's recycler and of the
// ruin run from then on.
TEST_F(ORLA07Test, BasesAreBuiltOnceWithNavsTapsOrdersAndHeals) {
  Open(10, [](qxs::World& w) { w.ifaceInts["options.play.difficulty"] = 2; });
  PlayIntro();
  EXPECT_EQ(run->CountAround("venusclouds"), 0);
  EXPECT_EQ(run->log().Count("BuildObject", "venusclouds"), 5);
  const SavedBlocks base = run->Peek();
  EXPECT_EQ(base.HandleAt(orla07::kRecycler), run->Newest("avrecy7"));
  EXPECT_EQ(base.HandleAt(orla07::kRecycler), base.EngineHandle(layout::kRecycler.first + 1));
  EXPECT_TRUE(run->ConsoleLines("ERROR: ").empty());
  const std::vector<std::pair<std::string, int>> kBuilt = {
      {"avrecy7", 1},   {"avcnst7", 1},    {"svrecy", 1},     {"svmuf", 1},      {"sblpow", 3},
      {"sbtowe", 3},    {"svwalk", 2},     {"apcamr", 3},     {"qxrtapgysr", 7}, {"avrecy", 1},
      {"svtank", 2},    {"svfigh", 4},     {"hbrelic01", 1},  {"hbrelic02", 2},  {"hbrelic03", 1},
      {"hbrelic04", 1}, {"hbcerbruin", 1}, {"hbcerbclaw", 3}, {"hbcerbgrab", 3}};
  for (const auto& [odf, count] : kBuilt) EXPECT_EQ(run->log().Count("BuildObject", odf), count) << odf;
  std::vector<std::string> names;
  for (const qxs::Event* e : run->log().All("SetObjectiveName")) names.push_back(e->Arg(1));
  EXPECT_EQ(names, (std::vector<std::string>{"Utah", "Utah", "Drop Zone", "Colorado Base", "KOR Main Base", "Utah"}))
      << "every recycler is Utah, whichever side";
  for (const char* walker : {"svwalk"}) {
    const qxs::Object& w = *run->Obj(run->Newest(walker));
    EXPECT_EQ(w.command, qxs::kCmdDefend);
    EXPECT_EQ(w.weaponMask, 1);
    EXPECT_EQ(w.skill, 3);
  }
  EXPECT_EQ(OrderOf(run->Newest("avrecy")), Order(qxs::kCmdGoto, run->ByLabel("attack_geyser")));
  EXPECT_EQ(run->Obj(run->Newest("avrecy"))->team, 3);
  EXPECT_EQ(OrderOf(run->Newest("svrecy")), Order(qxs::kCmdGoto, run->ByLabel("korrecycle_geyser")));
  EXPECT_TRUE(Allied(1, 3) && Allied(2, 3));
  EXPECT_FALSE(Allied(1, 2));
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misn0800.otf", kWhite), Line("misn0801.otf", kWhite)}));
  EXPECT_TRUE(run->Started("Nmisn07-A.wav"));

  run->Frames(12);
  EXPECT_EQ(run->log().Count("AddHealth", std::to_string(run->Newest("avrecy"))), 1)
      << "team 3's recycler, each second";
  EXPECT_EQ(run->log().Count("AddHealth", std::to_string(run->Newest("hbcerbruin"))), 1) << "the ruin, each second";
  EXPECT_EQ(run->log().Count("LoseMission"), 0);
}

// At one frame a second. Near "Colorado Base" (within 320 of it) the alliance
// holds, and the proximity check sends the patrols at the player and his
// recycler. Farther off, even within 560, the next alliance check breaks it:
// the voices, team 3's recycler damaged and removed with the nav, a new enemy
// plan; the walkers are followed from tap to tap. Seven minutes on, the enemy
// plays against the player's mix of units.
TEST_F(ORLA07Test, StrayingFromColoradoBaseBreaksTheAllianceAndTheEnemyFollowsThePlayersMix) {
  Open(1);
  PlayIntro();
  const SavedBlocks base = run->Peek();
  // The second walker waits at its tap while the alliance holds: the tap
  // check due at 290 s passes it by.
  RunToTime(250.0f);
  run->MoveNear(base.HandleAt(orla07::kWalkerTwo), base.HandleAt(orla07::kTapTwo), 30.0f);
  RunToTime(300.0f);
  EXPECT_EQ(run->log().Count("UnAlly"), 0) << "the player stayed 200 from the nav";
  EXPECT_FALSE(run->Started("Nmisn07-T.wav")) << "no tracking before the break";
  const std::vector<const qxs::Event*> fighters = run->log().All("BuildObject", "svfigh");
  ASSERT_EQ(fighters.size(), 7u) << "four in the patrols, three sent down the second walker's path";
  EXPECT_NEAR(fighters[4]->time, 100.0f, 1.0f);
  EXPECT_EQ(OrderOf(base.HandleAt(orla07::kFirstPatrolTank)), Order(qxs::kCmdAttack, run->Player()));
  EXPECT_EQ(OrderOf(base.HandleAt(orla07::kSecondPatrolTank)),
            Order(qxs::kCmdAttack, base.HandleAt(orla07::kRecycler)));
  EXPECT_NEAR(TimeOf("AudioMessage", "Nmisn07-B.wav"), 201.0f, 1.0f);

  ASSERT_TRUE(run->Apply("move player at 600 0"));  // 400 from the nav
  const Handle teamThree = base.HandleAt(orla07::kTeamThreeRecycler);
  ASSERT_TRUE(run->RunUntilCalled("UnAlly", "3", 11));
  const float broke = TimeOf("UnAlly");
  EXPECT_FALSE(Allied(2, 3));
  EXPECT_TRUE(Allied(1, 3));
  const SavedBlocks atBreak = run->Peek();
  EXPECT_EQ(run->Obj(atBreak.HandleAt(orla07::kSecondPatrolFighterOne))->odf, "svltnk")
      << "the fighter built before it goes untracked";
  EXPECT_EQ(run->CountAround("svfigh"), 8);
  const qxs::Object& walker = *run->Obj(atBreak.HandleAt(orla07::kWalkerThree));
  EXPECT_EQ(walker.weaponMask, 1);
  EXPECT_EQ(OrderOf(walker.handle), Order(qxs::kCmdAttack, teamThree));

  // The second walker at its tap is seen in the frame of the break; its nav
  // follows 20 s later, and the first walker's once it nears its own.
  EXPECT_EQ(run->FrameOfFirst("AudioMessage", "Nmisn07-T.wav"), run->FrameOfFirst("UnAlly"));
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn07-S.wav", 25));
  EXPECT_NEAR(TimeOf("AudioMessage", "Nmisn07-S.wav") - TimeOf("AudioMessage", "Nmisn07-T.wav"), 20.0f, 1.0f);
  EXPECT_EQ(run->log().Last("SetObjectiveName")->Arg(1), "Nav Alpha 1");
  run->MoveNear(atBreak.HandleAt(orla07::kWalkerOne), atBreak.HandleAt(orla07::kTapThree), 30.0f);

  // The new plan comes with "Nmisn07-F.wav", 20 s after the recycler's removal.
  ASSERT_TRUE(run->RunUntil([&] { return run->Started("Nmisn07-F.wav"); }, 60));
  EXPECT_EQ(run->world().teams[2].plan, "misn08.aip");
  EXPECT_EQ(run->Peek().EngineInt(layout::kCurrentPilots.first + 2), 40);
  ASSERT_TRUE(run->RunUntil([&] { return run->Started("Nmisn07-U.wav"); }, 20));
  EXPECT_EQ(run->log().Count("BuildObject", "apcamr"), 5) << "the second walker's nav too";
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn07-G.wav", 40));
  EXPECT_NEAR(TimeOf("AudioMessage", "Nmisn07-D.wav") - broke, 10.0f, 1.0f);
  EXPECT_NEAR(TimeOf("AudioMessage", "Nmisn07-Ea.wav") - broke, 17.0f, 2.0f);
  EXPECT_EQ(TimeOf("AudioMessage", "Nmisn07-Eb.wav"), TimeOf("AudioMessage", "Nmisn07-Ea.wav"));
  const float damaged = TimeOf("Damage", std::to_string(teamThree));
  EXPECT_NEAR(damaged - broke, 30.0f, 3.0f);
  EXPECT_EQ(run->log().First("Damage", std::to_string(teamThree))->Arg(1), "20000");
  EXPECT_NEAR(TimeOf("RemoveObject", std::to_string(atBreak.HandleAt(orla07::kNavColoradoBase))) - damaged, 15.0f,
              1.0f);

  // The player's units near the stop geyser: more fighters than tanks, and
  // then more tanks.
  for (const char* unit : {"avfighV:1", "avfighV:1", "avtankV:1"}) {
    ASSERT_TRUE(run->Apply(std::string("build ") + unit + " 1 near label stop_geyser2 40"));
  }
  ASSERT_TRUE(run->RunUntilCalled("SetPlan", "misn08b.aip", 450));
  EXPECT_NEAR(TimeOf("SetPlan", "misn08b.aip") - TimeOf("SetPlan", "misn08.aip"), 420.0f, 1.0f);
  const SavedBlocks counted = run->Peek();
  EXPECT_EQ(counted.Int(orla07::kFightersCounted), 2);
  EXPECT_EQ(counted.Int(orla07::kTanksCounted), 1);
  for (int k = 0; k < 2; ++k) ASSERT_TRUE(run->Apply("build avtankV:1 1 near label stop_geyser2 60"));
  ASSERT_TRUE(run->RunUntilCalled("SetPlan", "misn08a.aip", 450));
  EXPECT_EQ(run->world().teams[2].plan, "misn08a.aip");
}

// At one frame a second. The player 400 from "Colorado Base" at the first
// proximity check (45 s) brings the alliance check forward to 55 s, which
// breaks the alliance: the three fighters due at 100 s stay home and
// "Nmisn07-B.wav", due at 200 s, is never said.
TEST_F(ORLA07Test, AnEarlyBreakKeepsTheThreeFightersHomeAndLeavesVoiceBUnsaid) {
  Open(1);
  PlayIntro();
  RunToTime(40.0f);
  ASSERT_TRUE(run->Apply("move player at 600 0"));
  ASSERT_TRUE(run->RunUntilCalled("UnAlly", "3", 30));
  EXPECT_NEAR(TimeOf("UnAlly"), 56.0f, 1.0f);
  RunToTime(210.0f);
  EXPECT_EQ(run->log().Count("BuildObject", "svfigh"), 4 + 1) << "the patrols' and the break's, no more";
  EXPECT_FALSE(run->Started("Nmisn07-B.wav"));
  EXPECT_FALSE(run->Peek().Bool(orla07::kFightersSent));
}

// At two frames a second. The player near a walker starts its tracking and
// arms the stop-geyser checks of all three walkers; a crippled walker fires
// its third weapon, and at the stop geyser it goes for the player's recycler
// and comes back as "svwalk7".
TEST_F(ORLA07Test, ACrippledWalkerAtTheStopGeyserAttacksAndIsRebuilt) {
  Open(2);
  PlayIntro();
  const SavedBlocks base = run->Peek();
  run->MoveNear(run->Player(), base.HandleAt(orla07::kWalkerOne), 200.0f);
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn07-N.wav", 150));
  // Saved and loaded here: the intro's clouds are gone and their slots are
  // cleared; the intro message's id, no object, is kept.
  ASSERT_TRUE(run->SaveAndLoad());
  const SavedBlocks approached = run->Peek();
  EXPECT_EQ(approached.HandleAt(orla07::kFirstCloud), 0);
  EXPECT_EQ(approached.HandleAt(orla07::kIntroMessage), base.HandleAt(orla07::kIntroMessage));
  EXPECT_NE(approached.HandleAt(orla07::kIntroMessage), 0);
  EXPECT_FLOAT_EQ(approached.Float(orla07::kWalkerOneStopCheck), 100.0f);
  EXPECT_FLOAT_EQ(approached.Float(orla07::kWalkerTwoStopCheck), 105.0f);
  EXPECT_FLOAT_EQ(approached.Float(orla07::kWalkerThreeStopCheck), 110.0f) << "walker 21's check is armed too";
  const Handle walker = approached.HandleAt(orla07::kWalkerOne);
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn07-O.wav", 50));
  EXPECT_NEAR(TimeOf("AudioMessage", "Nmisn07-O.wav") - TimeOf("AudioMessage", "Nmisn07-N.wav"), 20.0f, 0.5f);

  run->Damage(walker, 6500);  // 1500 of 8000 left
  run->Frame();
  EXPECT_EQ(run->Obj(walker)->weaponMask, 4);
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn07-K.wav", 20));
  EXPECT_NEAR(TimeOf("AudioMessage", "Nmisn07-K.wav") - run->log().Last("SetWeaponMask", std::to_string(walker))->time,
              6.0f, 1.0f);

  run->MoveNear(walker, approached.HandleAt(orla07::kStopTapThree), 30.0f);
  ASSERT_TRUE(run->RunUntilCalled("BuildObject", "svwalk7", 100));
  const SavedBlocks attacked = run->Peek();
  const qxs::Object& rebuilt = *run->Obj(attacked.HandleAt(orla07::kWalkerOne));
  EXPECT_EQ(rebuilt.odf, "svwalk7");
  EXPECT_EQ(rebuilt.team, 2);
  EXPECT_EQ(rebuilt.health, 1500);
  EXPECT_EQ(OrderOf(rebuilt.handle), Order(qxs::kCmdAttack, approached.HandleAt(orla07::kRecycler)));
  EXPECT_EQ(run->Obj(walker), nullptr);
  EXPECT_NEAR(run->world().Time(), 100.0f, 1.0f) << "checked at once from 100 s on";
  EXPECT_TRUE(attacked.Bool(orla07::kWalkerOneAttacked));
}

// Units the player's side builds and an enemy carrier are filed as they come:
// the carrier goes for the player's turret first; the player's factory, once
// it stands, completes the first objective.
TEST_F(ORLA07Test, ACarrierAttacksThePlayersTurretAndTheFactoryCompletesTheFirstObjective) {
  Open();
  PlayIntro();
  ASSERT_TRUE(run->Apply("build avturr 1 path cam1"));
  const Handle turret = run->Newest("avturr");
  ASSERT_TRUE(run->Apply("build svapc 2 path svmuf"));
  run->Frame();
  EXPECT_EQ(OrderOf(run->Newest("svapc")), Order(qxs::kCmdAttack, turret));
  ASSERT_TRUE(run->Apply("kill odf svapc"));
  run->Frame();
  EXPECT_FALSE(run->Peek().Bool(orla07::kCarrierOrdered)) << "free for the next carrier";

  ASSERT_TRUE(run->Apply("build abmuf 1 path avcnst"));
  run->Frames(60);
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misn0800.otf", kGreen), Line("misn0801.otf", kWhite)}));
}

// The win and the loss look only at their own flags: the other's call comes
// all the same in the first one's delay, and the first holds to its time.
TEST_F(ORLA07Test, WinAndLossIgnoreEachOtherAndTheFirstHolds) {
  for (const bool winFirst : {true, false}) {
    SCOPED_TRACE(winFirst ? "won first" : "lost first");
    Open(2);
    PlayIntro();
    RunToTime(31.0f);  // the relic site is looked at every 3 s from 30 s on
    ASSERT_TRUE(run->Apply("kill odf svrecy"));
    ASSERT_TRUE(run->Apply("kill odf svmuf"));
    if (!winFirst) {
      ASSERT_TRUE(run->Apply("kill odf avrecy7"));
    }
    ASSERT_TRUE(run->Apply("move player near odf hbcerbruin 20"));
    ASSERT_TRUE(run->RunUntilCalled(winFirst ? "WinMission" : "LoseMission", "", 100));
    if (winFirst) {
      ASSERT_TRUE(run->Apply("kill odf avrecy7"));
    }
    ASSERT_TRUE(run->RunToEnd(100));
    EXPECT_EQ(run->log().Count("WinMission"), 1);
    EXPECT_EQ(run->log().Count("LoseMission"), 1);
    EXPECT_EQ(run->Outcome().kind, winFirst ? qxs::Outcome::Won : qxs::Outcome::Lost);
    EXPECT_EQ(run->world().EndFrame(), run->Outcome().frame + (winFirst ? 60 : 30)) << "30 s or 15 s on";
  }
}

// ---- 4. saved and loaded ----

// At two frames a second: saved with a walker tracked, and during team 3's
// reprieve (the break's voices have played; its recycler is damaged at about
// frame 633).
TEST_F(ORLA07Test, SavedAndLoadedWithAWalkerTrackedAndDuringTheReprieveEndsAlike) {
  const std::string scenario =
      "at 60 move player near odf svwalk 100\n"  // walker 20: tracked from 67 s; the alliance breaks at 286 s
      "at 640 kill odf svrecy\n"
      "at 640 kill odf svmuf\n"
      "at 645 move player near odf hbcerbruin 20\n";
  RunRecord r = ExpectSameOutcomeWhenSavedAt(Orla07(2), Play{scenario, {}, 800}, {150, 620});
  ASSERT_EQ(r.outcome.kind, qxs::Outcome::Won) << Describe(r.outcome);
  EXPECT_LT(r.FrameOf("AudioMessage Nmisn07-N.wav"), 150);
  EXPECT_LT(r.FrameOf("AudioMessage Nmisn07-Ea.wav"), 620) << "saved after the alliance broke";
}

// A map with nothing on it: each piece that cannot be built is named once,
// and the mission, whose recycler cannot be built, is lost; saved and loaded
// it plays on.
TEST_F(ORLA07Test, OnAnEmptyMapEveryMissingPieceIsNamedAndTheMissionIsLost) {
  run = std::make_unique<MissionRun>(MissionSetup{Deliverable("ORLA07"), "", {}});
  ASSERT_TRUE(run->Ready()) << run->Error();
  run->Frames(40);
  ASSERT_TRUE(run->SaveAndLoad());
  EXPECT_TRUE(run->RunUntilDecided(100));
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Lost);
  EXPECT_EQ(run->ConsoleLines("ERROR: ").size(), 4u + 11u + 2u + 1u + 5u + 18u) << "the taps and every set piece";
  run->Frames(20);
}
