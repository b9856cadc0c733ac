// The tenth campaign mission as a player meets it: the ORLA10 module on its
// sample map, the column of transports moved, its nav cameras, turrets and
// pads destroyed, and what the mission builds, orders, says and how it ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA10Slots.h"

using namespace mission_harness;

namespace {

using namespace colour;

constexpr const char* kWinDebriefing = "ORLA10wn1.des";
constexpr const char* kLossDebriefing = "misn11l1.des";

// Builds the setup from the ORLA10 deliverable and the orla10 sample map; prepare is moved in
// unchanged, and every test here leaves it empty.
MissionSetup Orla10(std::function<void(qxs::World&)> prepare = {}) {
  return MissionSetup{Deliverable("ORLA10"), SampleMap("orla10"), std::move(prepare)};
}

// ---- the scenarios ----

// Won in the frame the win message starts, for 15 s on.
void WinsFifteenSecondsOn(const RunRecord& r) {
  // FrameOf gives -1 for a call that never happened, so this assertion fails both on a missing win
  // message and on one in frame 0.
  const int message = r.FrameOf("AudioMessage Nmisn10-Win.wav");
  ASSERT_GT(message, 0);
  EXPECT_EQ(r.outcome.frame, message);
  // Frames run ten to the second: a win message in frame 1001 gives 100.1 s plus the 15 s delay,
  // 115.1.
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(message) / 10.0f + 15.0f);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn10-Fail1.wav"), -1) << "no transport was lost";
}

// Lost in the frame both fail messages start, for 15 s on.
void LosesFifteenSecondsOn(const RunRecord& r) {
  // Both fail messages and the recorded outcome must share one frame; Fail2 is only checked
  // against Fail1's frame.
  const int message = r.FrameOf("AudioMessage Nmisn10-Fail1.wav");
  ASSERT_GT(message, 0);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn10-Fail2.wav"), message);
  EXPECT_EQ(r.outcome.frame, message);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(message) / 10.0f + 15.0f);
}

// Once transport 3 has left the column, the loss turns the objective red.
void LosesWithTheObjectiveFailed(const RunRecord& r) {
  // The red objective line (0xFFFF0000) has to be logged in the very frame the loss is recorded,
  // not earlier or later.
  LosesFifteenSecondsOn(r);
  EXPECT_EQ(r.FrameOf("AddObjective misn1102.otf 0xFFFF0000"), r.outcome.frame);
}

void LosesWithTheObjectiveLeftAlone(const RunRecord& r) {
  LosesFifteenSecondsOn(r);
  // -1 means the red misn1102 line is never logged at all, since transport 3's own loss happens
  // before it leaves the column.
  EXPECT_EQ(r.FrameOf("AddObjective misn1102.otf 0xFFFF0000"), -1);
}

// Saved after transport 3 changed sides (frame 311) and during the attack on
// the first pad (frames 360 to 400).
const MissionSpec kOrla10Spec = {"ORLA10",
                                 "ORLA10",
                                 "ORLA10Editor",
                                 "orla10",
                                 {{"win", Won, kWinDebriefing, {315, 325, 380}, WinsFifteenSecondsOn},
                                  {"lose-transport1", Lost, kLossDebriefing, {}, LosesWithTheObjectiveFailed},
                                  {"lose-transport2", Lost, kLossDebriefing, {}, LosesWithTheObjectiveFailed},
                                  {"lose-transport3", Lost, kLossDebriefing, {}, LosesWithTheObjectiveLeftAlone}},
                                 1200};
// The call runs during static initialisation, so the suite is registered without any test calling
// it; the stored value is never read.
const bool kSuiteRegistered = RegisterMissionSuite(kOrla10Spec);

// Each test owns one MissionRun and a cached SavedBlocks snapshot, keyed by the frame and the
// log's size when it was taken.
class ORLA10Test : public ::testing::Test {
 protected:
  void Open() {
    // The cache is dropped before a new run starts: in a loop over cases, a fresh run can reach
    // the same frame and log size as the old one, and Slot would then hand back the old run's
    // handles.
    saved.reset();
    run = std::make_unique<MissionRun>(Orla10());
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  // The object the mission named so for the player.
  Handle Named(const std::string& name) {
    // Scans every handle and returns the first whose objective name matches exactly; 0 when none
    // does, which the callers assert against.
    for (Handle h : run->world().Handles()) {
      if (run->Obj(h)->objectiveName == name) return h;
    }
    return 0;
  }
  // The mission's handle slot as a save would write it. A save is dear, so
  // the blocks are read again only once the game has moved on.
  Handle Slot(int slot) {
    // Keying on the log's size as well as the frame means a logged call within the same frame also
    // forces a fresh read.
    const std::pair<int, size_t> now{run->world().Frame(), run->log().Events().size()};
    if (!saved || now != savedAt) {
      saved = std::make_unique<SavedBlocks>(run->Peek());
      savedAt = {run->world().Frame(), run->log().Events().size()};
    }
    // Read from the snapshot, so a slot names what the save holds, which may be a handle whose
    // object is already gone.
    return saved->HandleAt(slot);
  }
  // The object of that ODF standing at the start of the path.
  const qxs::Object* AtPath(const std::string& odf, const std::string& path) {
    // A missing path leaves p null, and the loop then matches nothing and returns nullptr.
    const qxs::Path* p = run->world().FindPath(path);
    for (Handle h : run->world().Handles()) {
      const qxs::Object* o = run->Obj(h);
      // Matches only on exact x and z equality with the path's first point; height is ignored, so
      // an object moved off the spot no longer matches.
      if (p && o->odf == odf && o->where.posit.x == p->points[0].first && o->where.posit.z == p->points[0].second) {
        return o;
      }
    }
    return nullptr;
  }
  std::string OrderOf(Handle unit) { return run->OrderOf(unit); }
  // Formats the text OrderOf returns: command 3 with target base1 gives "3 base1".
  static std::string Order(int command, const std::string& what) { return std::to_string(command) + " " + what; }
  // A handle is printed as its number, so command 3 on handle 17 gives "3 17".
  static std::string Order(int command, Handle who) { return Order(command, std::to_string(who)); }

  std::unique_ptr<MissionRun> run;
  // Null until Slot is first called, and after each Open.
  std::unique_ptr<SavedBlocks> saved;
  // Meaningful only while saved is set; compared whole against the current frame and log size.
  std::pair<int, size_t> savedAt;
};

// The column past the second check point and the second blockade, with the
// player near the first pad: its attack starts in the last frame played.
constexpr const char* kToThePadAttack =
    "at 2 move oldest avhaul path check2 1\n"
    "at 3 kill odf svturr\n"  // the turret at "svturr3"
    "at 4 kill odf svturr\n"  // the second blockade's
    "at 5 move player path ablpad1\n";

}  // namespace

// ---- the opening ----

TEST_F(ORLA10Test, ColumnAndBaseAreBuiltOnceAndSetOffFifteenSecondsOn) {
  Open();
  run->Frame();
  run->Frame();
  const std::vector<std::pair<std::string, int>> kBuilt = {
      {"avslf", 1},  {"abbarr", 5},  {"absilo", 2},     {"avhaul", 3},       {"hbsavchunk", 3},
      {"svturr", 5}, {"svwalk8", 1}, {"sblpadprop", 1}, {"svtrans_lnto", 1}, {"sbspow", 4},
      {"sbtowe", 2}, {"apcamr", 3},  {"ablpadprop", 2}, {"svartl", 2},       {"avtank", 2}};
  // Streaming odf names the failing entry; every odf is checked even after one fails.
  for (const auto& [odf, count] : kBuilt) EXPECT_EQ(run->CountAround(odf), count) << odf;
  // The whole list of ERROR lines is compared, so any second failed build fails the test.
  EXPECT_EQ(run->ConsoleLines("ERROR: "),
            std::vector<std::string>{"ERROR: could not build \"abl\" for team 1 at path \"avhaul0\""})
      << "the sample map has no \"abl\": nothing is built and the mission goes on";
  // The scavenger's order names the object labelled slfgeyser by its handle number.
  EXPECT_EQ(OrderOf(run->Newest("avslf")), Order(qxs::kCmdGoto, run->ByLabel("slfgeyser")));

  // Headings are given in degrees: 90 faces +x, 0 faces +z.
  ASSERT_NE(AtPath("abbarr", "abbarr1"), nullptr);
  // The front vector is a unit vector, so a heading of 90 puts nearly all of it in x; the
  // tolerance absorbs rounding from the angle conversion.
  EXPECT_NEAR(AtPath("abbarr", "abbarr1")->where.front.x, 1.0f, 1e-4f) << "abbarr1 at 90 degrees";
  EXPECT_NEAR(AtPath("abbarr", "abbarr5")->where.front.z, 1.0f, 1e-4f) << "abbarr5 at 0 degrees";

  for (int k = 1; k <= 3; ++k) {
    const Handle transport = Named("Transport " + std::to_string(k));
    ASSERT_NE(transport, 0) << k;
    EXPECT_TRUE(run->Obj(transport)->objectiveOn);
    // The relic slots must be consecutive: transport k reads kRelic1 + k - 1, so transport 3 reads
    // kRelic1 + 2. No frame passes in the loop, so every Slot call here reuses one snapshot.
    EXPECT_EQ(OrderOf(transport), Order(qxs::kCmdPickup, Slot(orla10::kRelic1 + k - 1))) << "it picks up its relic";
    EXPECT_EQ(run->Obj(Slot(orla10::kRelic1 + k - 1))->objectiveName, "Alien Relic");
  }
  EXPECT_EQ(run->Obj(run->Newest("svwalk8"))->skill, 3);
  const qxs::Event* lander = run->log().First("BuildObject", "svtrans_lnto");
  ASSERT_NE(lander, nullptr);
  // Arg(2) is the third argument of the logged call, the build position.
  EXPECT_EQ(lander->Arg(2), "-600 375 600") << "375 above the enemy pad's tap 0";
  EXPECT_EQ(run->world().userTarget, Named("Waypoint 1"));
  EXPECT_EQ(run->log().First("SetTeamScrap")->Arg(1), "50");
  EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn1101.otf", kWhite)});
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn10-A.wav"), 1);

  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn10-K.wav", 200));
  // Message K marks the set-off, 15 s (150 frames) after the start; the tolerance of 1 allows the
  // frame the timer is armed in.
  EXPECT_NEAR(run->FrameOfFirst("AudioMessage", "Nmisn10-K.wav"), 151, 1);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(OrderOf(Named("Transport " + std::to_string(k))), Order(qxs::kCmdGoto, "base1")) << k;
  }
}

// ---- transport 3 ----

// Transport 3 leaves at "Waypoint 1", reached or destroyed; only its
// destruction (or transport 1 or the player there) moves the player's target
// on to "Waypoint 2". Fifteen seconds later it changes sides.
TEST_F(ORLA10Test, Transport3LeavesAtTheFirstWaypointReachedOrDestroyedAndChangesSides) {
  struct Case {
    const char* cause;
    const char* line;
    bool targetMovesOn;
  };
  // Only the destroyed camera moves the user target on to Waypoint 2; transport 3 merely reaching
  // it leaves the target on Waypoint 1.
  const std::vector<Case> kCases = {{"transport 3 there", "move odf avhaul path apcamr3", false},
                                    {"the camera destroyed", "kill oldest apcamr", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cause);
    Open();
    // Two frames first, so the column exists before the names are looked up.
    run->Frames(2);
    const Handle transport3 = Named("Transport 3");
    const Handle waypoint2 = Named("Waypoint 2");
    ASSERT_TRUE(run->Apply(c.line));
    run->Frame();
    // The frame transport 3 leaves; its change of sides must come 150 frames (15 s) after it.
    const int left = run->world().Frame();
    EXPECT_EQ(OrderOf(transport3), Order(qxs::kCmdGoto, "brackhold"));
    EXPECT_EQ(run->world().userTarget == waypoint2, c.targetMovesOn);

    // An empty argument matches any SetTeamNum call.
    ASSERT_TRUE(run->RunUntilCalled("SetTeamNum", "", 200));
    EXPECT_NEAR(run->FrameOfFirst("SetTeamNum"), left + 150, 1);
    EXPECT_EQ(run->Obj(transport3)->team, 2);
    for (const char* message : {"Nmisn10-B.wav", "Nmisn10-C.wav", "Nmisn10-D.wav", "Nmisn10-E.wav"}) {
      // All four messages start in the frame of the change of sides.
      EXPECT_EQ(run->FrameOfFirst("AudioMessage", message), run->FrameOfFirst("SetTeamNum")) << message;
    }
    for (int turret : {orla10::kFirstBlockadeTurret, orla10::kThirdTurret}) {
      EXPECT_EQ(run->Obj(Slot(turret))->command, qxs::kCmdDefend);
      EXPECT_EQ(run->Obj(Slot(turret))->priority, 0);
    }
    EXPECT_EQ(OrderOf(run->Newest("svfigh")), Order(qxs::kCmdGoto, "strike_path1"));
    EXPECT_EQ(run->Obj(run->Newest("svfigh"))->priority, 0);
    EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn1102.otf", kWhite)});
  }
}

TEST_F(ORLA10Test, Transport3NoLongerCountsForTheLossOnceItHasLeftTheColumn) {
  Open();
  // The line at 10 acts in frame 11, so transport 3 leaves there and would change sides near frame
  // 161; frame 20 kills it well before that.
  ASSERT_TRUE(run->PlayTo("at 10 move odf avhaul path apcamr3\n", 20));
  run->Kill(Named("Transport 3"));  // before it changes sides
  // 200 frames carry the run past frame 161, where the change of sides is still ordered.
  run->Frames(200);
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn10-Fail1.wav"), 0);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
  ASSERT_EQ(run->log().Count("SetTeamNum"), 1) << "the change of sides is still ordered";
  EXPECT_EQ(run->log().Last("SetTeamNum")->args.back(), "(no object)") << "of a transport that is gone";
}

// At the enemy pad transport 3 and its relic are taken away and the lander
// takes off; it is removed 30 s later, whole until then.
TEST_F(ORLA10Test, Transport3IsFlownAwayFromTheEnemyPad) {
  Open();
  // 100 frames give the lander time to come down; the deployed check stops the test if it has not.
  ASSERT_TRUE(run->PlayTo("at 10 move odf avhaul path apcamr3\n", 100));
  const Handle lander = run->Newest("svtrans_lnto");
  ASSERT_TRUE(run->Obj(lander)->deployed) << "the lander has come down";
  const Handle relic3 = Slot(orla10::kRelic3);
  ASSERT_TRUE(run->Apply("move odf avhaul near odf sblpadprop 30"));
  run->Frame();
  const int away = run->world().Frame();
  EXPECT_EQ(run->FrameOfFirst("Deploy", std::to_string(lander)), away);
  EXPECT_EQ(run->Obj(Named("Transport 3")), nullptr);
  EXPECT_EQ(run->Obj(relic3), nullptr);
  // 200 damage is applied and one frame later health is full again, so the lander is restored each
  // frame while it takes off.
  run->Damage(lander, 200);
  run->Frame();
  EXPECT_EQ(run->Obj(lander)->health, run->Obj(lander)->maxHealth) << "kept whole";
  EXPECT_TRUE(run->Obj(lander)->takingOff);
  ASSERT_TRUE(run->RunUntil([&] { return run->Obj(lander) == nullptr; }, 400));
  // Removal comes 300 frames, 30 s, after the take-off.
  EXPECT_NEAR(run->world().Frame(), away + 300, 1);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running) << "transport 3 gone is no loss";
}

// ---- the pads ----

TEST_F(ORLA10Test, SecondCheckPointTargetsTheLaunchPadAndSendsAFighterAtTransport2) {
  Open();
  // Point 0 of check2 is tried first to show that only point 1 sets off message F.
  ASSERT_TRUE(run->PlayTo("at 2 move oldest avhaul path check2 0\n", 5));
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn10-F.wav"), 0) << "point 0 of \"check2\" is not the check point";
  ASSERT_TRUE(run->Apply("move oldest avhaul path check2 1"));
  run->Frame();
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn10-F.wav"), 1);
  EXPECT_EQ(run->world().userTarget, Named("Launch Pad"));
  EXPECT_FALSE(run->Obj(Named("Transport 3"))->objectiveOn);
  EXPECT_EQ(OrderOf(run->Newest("svfigh")), Order(qxs::kCmdAttack, Named("Transport 2")));
  run->Frames(5);
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn10-K.wav"), 0) << "on to the pads only past the second blockade";
  // Only the second blockade's turret sends the column on to the pads.
  run->Kill(Slot(orla10::kSecondBlockadeTurret));
  run->Frame();
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn10-K.wav"), 1);
  EXPECT_EQ(OrderOf(Named("Transport 1")), Order(qxs::kCmdGoto, "base2"));
  EXPECT_EQ(OrderOf(Named("Transport 3")), Order(qxs::kCmdGoto, "base2")) << "still in the column";
}

TEST_F(ORLA10Test, AttackTanksComeBackAsAPairOnlyWhenBothAreDeadAndTheFirstPadStands) {
  Open();
  // The last scenario line is at 5 and acts in frame 6, the frame the pad attack starts.
  ASSERT_TRUE(run->PlayTo(kToThePadAttack, 6));
  const Handle pad = Slot(orla10::kFirstPad);
  ASSERT_EQ(run->CountAround("svtank"), 2);
  EXPECT_EQ(run->Obj(pad)->health, run->Obj(pad)->maxHealth - 1) << "scratched as the attack starts";
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn10-G.wav"), 1);
  const Handle first = Slot(orla10::kFirstAttackTank);
  const Handle second = Slot(orla10::kSecondAttackTank);
  EXPECT_EQ(OrderOf(first), Order(qxs::kCmdAttack, pad));
  EXPECT_EQ(OrderOf(second), Order(qxs::kCmdAttack, pad));

  run->Kill(first);
  run->Frames(3);
  // Two builds so far: only the first pair; one dead tank is not enough for a new pair.
  EXPECT_EQ(run->log().Count("BuildObject", "svtank"), 2) << "one tank still stands";
  run->Kill(second);
  run->Frame();
  // Killing the second tank brings a new pair in the next frame, four builds in all.
  EXPECT_EQ(run->log().Count("BuildObject", "svtank"), 4);
  EXPECT_EQ(run->CountAround("svtank"), 2);
  EXPECT_EQ(OrderOf(run->Newest("svtank")), Order(qxs::kCmdAttack, pad));

  run->Kill(pad);
  // Frames have passed since the first read, so the slots are read afresh and name the replacement
  // pair.
  run->Kill(Slot(orla10::kFirstAttackTank));
  run->Kill(Slot(orla10::kSecondAttackTank));
  run->Frames(3);
  EXPECT_EQ(run->log().Count("BuildObject", "svtank"), 4) << "the pad has fallen";
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn10-H.wav"), 1);
}

// The escape comes 40 s after the first pad falls; the last strike 15 s
// after transport 2 reaches the "Launch Pad" camera, or that camera is
// destroyed.
TEST_F(ORLA10Test, LaunchPadCameraDestroyedCountsAsTransport2ReachingIt) {
  Open();
  // The scenario kills the first pad (the oldest ablpadprop) at 10, so it falls in frame 11.
  ASSERT_TRUE(run->PlayTo(std::string(kToThePadAttack) + "at 10 kill oldest ablpadprop\n", 12));
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn10-I.wav", 500));
  EXPECT_NEAR(run->FrameOfFirst("AudioMessage", "Nmisn10-I.wav"),
              run->FrameOfFirst("AudioMessage", "Nmisn10-H.wav") + 400, 1);
  const Handle pad2 = Slot(orla10::kSecondPad);
  EXPECT_EQ(run->Obj(pad2)->objectiveName, "Launch Pad 2");
  EXPECT_TRUE(run->Obj(pad2)->objectiveOn);
  EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn1103.otf", kWhite)});
  EXPECT_EQ(OrderOf(Named("Transport 2")), Order(qxs::kCmdGoto, "escape"));

  run->Kill(Named("Launch Pad"));
  run->Frame();
  const int reached = run->world().Frame();
  ASSERT_TRUE(run->RunUntilCalled("BuildObject", "apcamr", 300));
  EXPECT_NEAR(run->world().Frame() - 1, reached + 150, 1);
  // One fighter came at the second check point; the last strike adds three.
  EXPECT_EQ(run->log().Count("BuildObject", "svfigh"), 4) << "the check point's fighter, then three";
  EXPECT_EQ(OrderOf(run->Newest("svfigh")), Order(qxs::kCmdAttack, run->Player()));
  EXPECT_EQ(run->log().Last("BuildObject", "apcamr")->Arg(2), "path last_camera");
}

// ---- the endings ----

// The three arrival marks stay set once reached.
TEST_F(ORLA10Test, ArrivalsAtDifferentTimesStillWin) {
  std::string scenario = SampleScenario("orla10", "win");
  // find returns npos when "at 1000" is absent, and substr then keeps the whole scenario.
  scenario = scenario.substr(0, scenario.find("at 1000"));
  scenario +=
      "at 1000 move player path ablpad2\n"
      "at 1010 move player path ablpad1\n"
      "at 1020 move oldest avhaul path ablpad2\n"
      "at 1030 move oldest avhaul path check2 1\n"
      "at 1040 move odf avhaul path ablpad2\n";
  const RunRecord r = PlayThrough(Orla10(), Play{scenario, {}, 1200});
  ASSERT_EQ(r.outcome.kind, qxs::Outcome::Won) << Describe(r.outcome);
  // The last arrival is scheduled at 1040 and acts in 1041, the frame the win is recorded.
  EXPECT_EQ(r.outcome.frame, 1041) << "a scenario's line acts in the frame after its number";
}

// Win and loss are latched apart: a transport lost after the win still
// calls the loss, and the host keeps the win.
TEST_F(ORLA10Test, TransportLostAfterTheWinCallsTheLossAndTheWinHolds) {
  Open();
  // The sample win scenario is played to frame 1001, where the win is already recorded.
  ASSERT_TRUE(run->PlayTo(SampleScenario("orla10", "win"), 1001));
  ASSERT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  run->Kill(Named("Transport 1"));
  run->Frames(2);
  // LoseMission is called once even after the win, yet the outcome stays Won with the win's
  // debriefing.
  EXPECT_EQ(run->log().Count("LoseMission"), 1);
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn10-Fail1.wav"), 1);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  EXPECT_EQ(run->Outcome().debriefing, kWinDebriefing);
}

TEST(ORLA10Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla10;
  // Each entry pins a named slot constant to its number, for slots that the saved bytes alone do
  // not reveal.
  ExpectPinned(SlotPins{.readElsewhere = {},
                        .unseenByTheSavedBytes = {{"kWon", kWon, 1},
                                                  {"kLost", kLost, 2},
                                                  {"kFirstPadLost", kFirstPadLost, 3},
                                                  {"kLastStrikeLaunched", kLastStrikeLaunched, 5},
                                                  {"kTransport2Arrived", kTransport2Arrived, 8},
                                                  {"kMapBuilt", kMapBuilt, 10},
                                                  {"kTransport3LeftColumn", kTransport3LeftColumn, 11},
                                                  {"kTransport3FlownAway", kTransport3FlownAway, 20}}});
  MissionRun run(Orla10());
  ASSERT_TRUE(run.Ready()) << run.Error();
  // One frame arms the timers before the blocks are read.
  run.Frame();
  ExpectBlockCounts(run, 21, 6, 21, 4);
  const SavedBlocks saved = run.Peek();
  EXPECT_FLOAT_EQ(saved.Float(kEscapeAt), 999999.0f) << "this mission's timers wait further off";
  // The set-off is armed in the first frame at 0.1 s, plus 15 s: 15.1.
  EXPECT_FLOAT_EQ(saved.Float(kSetOffAt), 15.1f);
}
