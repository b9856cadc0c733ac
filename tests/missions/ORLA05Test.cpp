// The fifth campaign mission as a player meets it, in both builds: the
// ORLA05 module on its sample map (two frames a second), driven frame by
// frame while the tests move the player to the object, the stamps, the
// enemy's recycler and the "Dust Off" nav, have the player look objects
// over, destroy the ambush, the alarm post and the recycler, and check what
// the mission builds, says and shows, and how it ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EndingChecks.h"
#include "EngineLayout.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA05Slots.h"
#include "Random.h"

using namespace mission_harness;

namespace {

// The sample map runs at two frames a second: a 5 s message lasts 10 frames.
constexpr int kFramesPerSecond = 2;
constexpr int kMessageFrames = 5 * kFramesPerSecond;

MissionSetup Orla05(std::function<void(qxs::World&)> prepare = {}, const std::string& build = "ORLA05") {
  return MissionSetup{Deliverable(build), SampleMap("orla05"), std::move(prepare)};
}

// ---- 1. the scenarios ----

void WinsAtDustOff(const RunRecord& r) {
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn05-Win.wav"), r.outcome.frame);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) / kFramesPerSecond + 5.0f);
  EXPECT_GT(r.FrameOf("AudioMessage Nmisn05-R.wav"), r.FrameOf("AudioMessage Nmisn05-N.wav"))
      << "identified in the countdown's early phase, with the simulation still to come";
  EXPECT_GT(r.FrameOf("BuildObject avtrans_lnto"), 0) << "the lander that takes the player out";
}

// Each loss comes as the last of its messages ends.
std::function<void(const RunRecord&)> LosesAsItsMessageEnds(const std::string& lastMessage) {
  return [lastMessage](const RunRecord& r) {
    const int message = r.FrameOf("AudioMessage " + lastMessage);
    ASSERT_GT(message, 0) << lastMessage;
    EXPECT_EQ(r.outcome.frame, message + kMessageFrames);
    EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) / kFramesPerSecond);
  };
}

// A deadline's reminders come `seconds` apart and its fail message `last`
// seconds after the final one; the loss as that message ends.
std::function<void(const RunRecord&)> LosesAfterReminders(const std::string& reminder, int count, float seconds,
                                                          float last) {
  return [=](const RunRecord& r) {
    ExpectRemindersApart(r, reminder, count, seconds, "Nmisn05-Fail1.wav", last, kFramesPerSecond);
    LosesAsItsMessageEnds("Nmisn05-Fail1.wav")(r);
  };
}

// The countdown's 1410 s run out; the simulation (386 s in) and the timed
// messages came on the way.
void LosesWhenTheCountdownRunsOut(const RunRecord& r) {
  const int start = r.FrameOf("AudioMessage Nmisn05-N.wav");
  ASSERT_GT(start, 0);
  EXPECT_NEAR(r.FrameOf("AudioMessage Nmisn05-U.wav"), start + 386 * kFramesPerSecond, 1);
  EXPECT_NEAR(r.FrameOf("AudioMessage Nmisn05-X.wav"), start + 1260 * kFramesPerSecond, 1);
  EXPECT_NEAR(r.FrameOf("AudioMessage Nmisn05-AD.wav"), start + 1410 * kFramesPerSecond, 1);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn05-Y.wav"), -1);
  EXPECT_EQ(r.outcome.frame, r.FrameOf("AudioMessage Nmisn05-Fail3.wav") + kMessageFrames);
}

// Near the enemy recycler, then still far from the pad 120 s later.
void LosesByTheYRoute(const RunRecord& r) {
  const int near = r.FrameOf("AudioMessage Nmisn05-Z.wav");
  ASSERT_GT(near, 0);
  EXPECT_NEAR(r.FrameOf("AudioMessage Nmisn05-Y.wav"), near + 120 * kFramesPerSecond, 1);
  EXPECT_EQ(r.outcome.frame, r.FrameOf("AudioMessage Nmisn05-Fail3.wav") + kMessageFrames);
}

// clang-format off
const MissionSpec kOrla05Spec = {"ORLA05",
                                 "ORLA05",
                                 "ORLA05Editor",
                                 "orla05",
                                 // Saved in the opening, the object's and the ambush's cameras and
                                 // under the cockpit timer, and in loss 5's messages (and in the
                                 // simulation: below).
                                 {{"win", Won, "ORLA05wn1.des", {5, 20, 90, 220}, WinsAtDustOff},
                                  {"lose-object", Lost, "ORLA05fl1.des", {}, LosesAfterReminders("Nmisn05-S.wav", 2, 20.0f, 20.0f)},
                                  {"lose-identify", Lost, "ORLA05fl2.des", {}, LosesAfterReminders("Nmisn05-E.wav", 2, 10.0f, 10.0f)},
                                  {"lose-stamps", Lost, "ORLA05fl3.des", {}, LosesAfterReminders("Nmisn05-H.wav", 3, 40.0f, 40.0f)},
                                  {"lose-countdown", Lost, "ORLA05fl4.des", {}, LosesWhenTheCountdownRunsOut},
                                  {"lose-pad", Lost, "ORLA05fl4.des", {}, LosesByTheYRoute},
                                  {"lose-recycler", Lost, "ORLA05fl5.des", {25}, LosesAsItsMessageEnds("Nmisn05-Fail3.wav")},
                                  {"lose-reminders", Lost, "ORLA05fl6.des", {}, LosesAfterReminders("Nmisn05-T.wav", 4, 15.0f, 0.0f)}},
                                 3100};
// clang-format on
const bool kSuiteRegistered = RegisterMissionSuite(kOrla05Spec);

// A clock at which the mission's draw of 0 to 3 gives `value`.
long long ClockDrawing(int value) {
  for (long long seconds = 1000000;; ++seconds) {
    const FixedClock draw(seconds);
    if (RandomIntUpTo(3) == value) return seconds;
  }
}

class ORLA05Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(Orla05(std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frame();
  }
  Handle Slot(int k) { return run->Peek().HandleAt(k); }
  // The player looks the launch pad over; its messages come 2 s later.
  void IdentifyPad() {
    ASSERT_TRUE(run->Apply("inspect odf sblpadprop"));
    run->Frames(3 * kFramesPerSecond);
  }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- 2. the saved layout ----

TEST(ORLA05Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla05;
  ExpectPinned(SlotPins{.readElsewhere = {{"kFirstSimulationMessage", kFirstSimulationMessage, 13},
                                          {"kCloseMessageC", kCloseMessageC, 18},
                                          {"kCloseMessageD", kCloseMessageD, 19},
                                          {"kAmbushMessage", kAmbushMessage, 21},
                                          {"kApproachMessage", kApproachMessage, 38},
                                          {"kIdentificationMessage", kIdentificationMessage, 39},
                                          {"kFirstStampMessage", kFirstStampMessage, 40},
                                          {"kCountdownMessageN", kCountdownMessageN, 43},
                                          {"kCountdownMessageO", kCountdownMessageO, 44},
                                          {"kLoss5MessageA", kLoss5MessageA, 81},
                                          {"kLoss5MessageB", kLoss5MessageB, 82},
                                          {"kAmbushOverMessageL", kAmbushOverMessageL, 98},
                                          {"kAmbushOverMessageM", kAmbushOverMessageM, 99},
                                          {"kLoss6Message", kLoss6Message, 100},
                                          {"kFirstPatrolSpawn", kFirstPatrolSpawn, 4},
                                          {"kDustOffPoint", kDustOffPoint, 7}},
                        .unseenByTheSavedBytes = {{"kSetPiecesPending", kSetPiecesPending, 1},
                                                  {"kStampRemindersStopped", kStampRemindersStopped, 2},
                                                  {"kLoss2Started", kLoss2Started, 15},
                                                  {"kAllStampsIdentified", kAllStampsIdentified, 16},
                                                  {"kLoss5Started", kLoss5Started, 23},
                                                  {"kRebuildObjectives", kRebuildObjectives, 25},
                                                  {"kAmbushDestroyed", kAmbushDestroyed, 29},
                                                  {"kCountdownRunning", kCountdownRunning, 43},
                                                  {"kEarlyPhase", kEarlyPhase, 44},
                                                  {"kOpening", kOpening, 47},
                                                  {"kFirstPatrolPlaced", kFirstPatrolPlaced, 50},
                                                  {"kFirstCounterAttackSent", kFirstCounterAttackSent, 57},
                                                  {"kPadIdentified", kPadIdentified, 60},
                                                  {"kPadKnown", kPadKnown, 66},
                                                  {"kObjectIdentified", kObjectIdentified, 69},
                                                  {"kAlarmRaised", kAlarmRaised, 73},
                                                  {"kSimulationCamera", kSimulationCamera, 81},
                                                  {"kEarlyPadMessages", kEarlyPadMessages, 89},
                                                  {"kLoss4Started", kLoss4Started, 92},
                                                  {"kFifthSimulationMessageDone", kFifthSimulationMessageDone, 97},
                                                  {"kLanderCamera", kLanderCamera, 99},
                                                  {"kCountdownDeadline", kCountdownDeadline, 6},
                                                  {"kMessageXAt", kMessageXAt, 13},
                                                  {"kFirstReinforcementTest", kFirstReinforcementTest, 21},
                                                  {"kRecyclerApproachDeadline", kRecyclerApproachDeadline, 33},
                                                  {"kSecondCounterAttack", kSecondCounterAttack, 47},
                                                  {"kPatrol3Leader", kPatrol3Leader, 91},
                                                  {"kFirstEnemyPlatoonTank", kFirstEnemyPlatoonTank, 111},
                                                  {"kLoss2Message", kLoss2Message, 11},
                                                  {"kFirstLoss4Message", kFirstLoss4Message, 13}}});
  MissionRun run(Orla05());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 100, 35, 121, 18);
}

// ---- 3. the mission's own behaviour ----

// Every object an ending depends on stands after the first frame, and the
// recycler built in that frame is already the engine's recycler of team 1.
TEST_F(ORLA05Test, TheSampleMapBuildsWhatTheEndingsNeedAndTheRecyclerIsFollowedAtOnce) {
  Open();
  EXPECT_EQ(run->ConsoleLines("ERROR: "), std::vector<std::string>{});
  SavedBlocks saved = run->Peek();
  const Handle recycler = run->Newest("avrecy5");
  ASSERT_NE(recycler, 0);
  EXPECT_EQ(saved.HandleAt(orla05::kRecycler), recycler);
  EXPECT_EQ(saved.EngineHandle(layout::kRecycler.first + 1), recycler);
  for (int slot : {orla05::kObject, orla05::kEnemyRecycler, orla05::kEnemyPad, orla05::kEnemyLander,
                   orla05::kAmbushFighter1, orla05::kAmbushFighter2, orla05::kAlarmTurret, orla05::kStamp01,
                   orla05::kStamp02, orla05::kStamp03, orla05::kGeyser}) {
    EXPECT_NE(saved.HandleAt(slot), 0) << "slot " << slot;
  }
  const qxs::Object* lander = run->Obj(saved.HandleAt(orla05::kEnemyLander));
  const qxs::Object* padTap = run->Obj(run->Newest("sblpadtap"));
  ASSERT_NE(padTap, nullptr);
  EXPECT_FLOAT_EQ(lander->where.posit.x, padTap->where.posit.x);
  EXPECT_EQ(run->Obj(saved.HandleAt(orla05::kGeyser))->objectiveName, "5th Platoon");
  EXPECT_EQ(run->Obj(saved.HandleAt(orla05::kEnemyRecycler))->objectiveName, "Wyoming")
      << "any team's recycler is named";
  run->Frames(20);
  EXPECT_FALSE(run->Started("Nmisn05-Fail2.wav"));
}

// The stamps regain 1000 health every frame, up to their full strength.
TEST_F(ORLA05Test, TheStampsAreHealedByAThousandEveryFrame) {
  Open();
  const int kStamps[] = {orla05::kStamp01, orla05::kStamp02, orla05::kStamp03};
  for (int slot : kStamps) run->Damage(Slot(slot), 2500.0f);
  for (int expected : {500 + 1000, 500 + 2000}) {
    run->Frame();
    for (int slot : kStamps) EXPECT_EQ(run->Obj(Slot(slot))->health, expected) << "slot " << slot;
  }
  run->Frame();
  for (int slot : kStamps) EXPECT_EQ(run->Obj(Slot(slot))->health, run->Obj(Slot(slot))->maxHealth);
}

// The alarm places each patrol at the spawn its draw chose: a "svtank" at
// choice 2, else a "svfigh". The draws are made back to back in one second,
// so all three patrols take the same choice.
TEST_F(ORLA05Test, APatrolSpawnedAtChoiceTwoIsATank) {
  struct Case {
    int choice;
    const char* odf;
  };
  for (const Case& c : {Case{2, "svtank"}, Case{0, "svfigh"}}) {
    SCOPED_TRACE(c.odf);
    const FixedClock clock(ClockDrawing(c.choice));
    Open();
    run->Kill(Slot(orla05::kAlarmTurret));
    run->Frame();
    SavedBlocks saved = run->Peek();
    const int leaders[] = {orla05::kPatrol1Leader, orla05::kPatrol2Leader, orla05::kPatrol3Leader};
    for (int k = 0; k < 3; ++k) {
      const std::string spawn = "path pat" + std::to_string(k + 1) + "sp" + std::to_string(c.choice + 1);
      EXPECT_EQ(run->FramesOf("BuildObject", "abstor", 2, spawn).size(), 1u) << spawn;
      const qxs::Object* leader = run->Obj(saved.HandleAt(leaders[k]));
      ASSERT_NE(leader, nullptr);
      EXPECT_EQ(leader->odf, c.odf);
      EXPECT_EQ(run->OrderOf(leader->handle), std::to_string(qxs::kCmdPatrol) + " patrol" + std::to_string(k + 1));
    }
    EXPECT_EQ(saved.Int(orla05::kDustOffPoint), c.choice);
  }
}

// The object counts as reached at 100, or once it is identified from afar.
TEST_F(ORLA05Test, TheObjectCountsAsReachedAtAHundredOrWhenIdentified) {
  struct Case {
    const char* how;
    const char* act;
    bool closeMessages;
  };
  for (const Case& c :
       {Case{"within 100", "move player at 905 0", true}, Case{"identified", "inspect odf obheph", false}}) {
    SCOPED_TRACE(c.how);
    Open();
    ASSERT_TRUE(run->Apply("move player at 300 0"));
    run->Frame();
    ASSERT_TRUE(run->Apply(c.act));
    run->Frame();
    EXPECT_TRUE(run->Peek().Bool(orla05::kObjectReached));
    EXPECT_EQ(run->Started("Nmisn05-C.wav"), c.closeMessages);
    run->Frames(6 * kFramesPerSecond);
    EXPECT_EQ(run->Started("Nmisn05-F.wav"), !c.closeMessages) << "identification's message, 5 s on";
  }
}

// The last "Nmisn05-S.wav" reminder makes its deadline final: reaching the
// object after it does not stop the loss 20 s later.
TEST_F(ORLA05Test, TheObjectsDeadlineHoldsOnceTheSecondReminderHasPlayed) {
  Open();
  ASSERT_TRUE(run->Apply("move player at 300 0"));
  ASSERT_TRUE(run->RunUntil([&] { return run->log().Count("AudioMessage", "Nmisn05-S.wav") == 2; }, 400));
  run->Frame();
  ASSERT_TRUE(run->Apply("move player at 950 0"));
  run->Frame();
  ASSERT_TRUE(run->Started("Nmisn05-C.wav"));
  EXPECT_TRUE(run->RunUntilDecided(100));
  EXPECT_EQ(run->Outcome().debriefing, "ORLA05fl1.des");
}

// The pad identified before the countdown has begun: its messages 2 s on,
// without "Nmisn05-R.wav" (no simulation is pending), and "Dust Off" at once.
TEST_F(ORLA05Test, ThePadIdentifiedBeforeTheCountdownPlacesDustOffAtOnce) {
  Open();
  IdentifyPad();
  EXPECT_TRUE(run->Started("Nmisn05-AB.wav"));
  EXPECT_TRUE(run->Started("Nmisn05-AC.wav"));
  EXPECT_FALSE(run->Started("Nmisn05-R.wav"));
  const qxs::Object* nav = run->Obj(Slot(orla05::kNavDustOff));
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->objectiveName, "Dust Off");
  EXPECT_EQ(run->FrameOfFirst("AudioMessage", "Nmisn05-AB.wav"),
            run->FrameOfFirst("SetObjectiveName", std::to_string(nav->handle)));
}

// "Dust Off" is built again after its loss only when the early pad messages
// placed it. The late ones come once the early phase is over, 1260 s into
// the countdown: here a saved game from then is loaded.
TEST_F(ORLA05Test, DustOffIsRebuiltOnlyAfterTheEarlyPadMessages) {
  for (bool early : {true, false}) {
    SCOPED_TRACE(early ? "early" : "late");
    Open();
    if (!early) {
      qxs::SavedGame saved = run->game().Save();
      const SavedBlocks blocks(run->world().stream.Records(), saved.bytes);
      ASSERT_TRUE(blocks.Part("bools"));
      saved.bytes[blocks.Part("bools")->offset + orla05::kEarlyPhase] = 0;
      ASSERT_TRUE(run->LoadSaved(saved));
    }
    IdentifyPad();
    ASSERT_EQ(run->log().Count("AudioMessage", "Nmisn05-AB.wav"), 1);
    ASSERT_EQ(run->log().Count("BuildObject", "apcamr"), 1);
    run->Kill(Slot(orla05::kNavDustOff));
    run->Frames(2);
    EXPECT_EQ(run->log().Count("BuildObject", "apcamr"), early ? 2 : 1);
    run->Frames(30 * kFramesPerSecond);
    EXPECT_EQ(run->Started("Nmisn05-AD.wav"), !early) << "the late messages' last, 30 s on";
  }
}

// The win needs the recycler and the player within 80 of "Dust Off" on the
// same frame.
TEST_F(ORLA05Test, TheWinNeedsTheRecyclerAndThePlayerAtDustOffTogether) {
  Open();
  IdentifyPad();
  ASSERT_TRUE(run->Apply("move player near odf apcamr 10"));
  run->Frame();
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
  ASSERT_TRUE(run->Apply("move player at 0 0"));
  ASSERT_TRUE(run->Apply("move odf avrecy5 near odf apcamr 79"));
  run->Frame();
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
  ASSERT_TRUE(run->Apply("move player near odf apcamr 79"));
  run->Frame();
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  EXPECT_TRUE(run->Started("Nmisn05-Win.wav"));
}

// The cockpit timer counts the countdown down once its first two messages
// end; the simulation hides it, and stops and hides it again as it ends. A
// game saved in the simulation plays on alike, to the frame the test stops.
TEST(ORLA05Timer, TheSimulationHidesAndStopsTheCockpitTimer) {
  struct Seen {
    bool shown = false, running = false, countsUp = true;
    float seconds = 0.0f;
  };
  Seen before, during, after, later;
  auto look = [](MissionRun& r) {
    const qxs::CockpitTimer& t = r.world().cockpitClock;
    return Seen{t.shown, t.running, t.countsUp, t.Seconds(r.world().Time())};
  };
  const Play play{SampleScenario("orla05", "lose-countdown"),
                  [&](MissionRun& r) {
                    const int frame = r.world().Frame();
                    if (frame == 950) before = look(r);
                    if (frame == 960) during = look(r);
                    if (frame == 970) after = look(r);
                    if (frame == 979) later = look(r);
                  },
                  980};
  const RunRecord r = ExpectSameOutcomeWhenSavedAt(Orla05(), play, {958});
  const int timerAt = r.FrameOf("AudioMessage Nmisn05-N.wav") + kMessageFrames;
  EXPECT_TRUE(before.shown && before.running && !before.countsUp);
  EXPECT_NEAR(before.seconds, 540.0f - static_cast<float>(950 - timerAt) / kFramesPerSecond, 0.6f);
  EXPECT_FALSE(during.shown) << "hidden as the simulation starts";
  EXPECT_TRUE(during.running);
  EXPECT_FALSE(after.shown);
  EXPECT_FALSE(after.running) << "stopped as it ends";
  EXPECT_FLOAT_EQ(later.seconds, after.seconds) << "a stopped timer holds its time";
}

// The object's camera rises 150 a second, whatever the tick rate; a host
// that reports no tick rate leaves it where it is rather than dividing by 0.
TEST_F(ORLA05Test, TheObjectCameraRisesAHundredFiftyASecond) {
  struct Case {
    const char* host;
    int reportedRate;
    int afterTwoSeconds;
  };
  for (const Case& c : {Case{"2 frames a second", 2, 800 + 2 * 150}, Case{"no tick rate", 0, 800}}) {
    SCOPED_TRACE(c.host);
    Open([&c](qxs::World& w) {
      if (c.reportedRate != 2) w.misreportedTickRate = c.reportedRate;
      w.SetAudioLength("Nmisn05-C.wav", 60.0f);
    });
    ASSERT_TRUE(run->Apply("move player at 950 0"));
    run->Frame();
    ASSERT_EQ(run->log().Count("CameraPath", "cam1path"), 1);
    EXPECT_EQ(run->log().First("CameraPath", "cam1path")->Arg(1), "800");
    run->Frames(2 * kFramesPerSecond - 1);
    EXPECT_EQ(run->Peek().Int(orla05::kObjectCameraHeight), c.afterTwoSeconds);
  }
}
