// The second campaign mission as a player meets it: the base held through
// three waves to the all-clear, the enemy base shown, the transports and the
// player at the launch pad, and the finale with the player in the lander; or
// the base, a transport, the pad or the player's time lost. The sample map
// runs at one frame a second (frame 532 is the all-clear, tested 531 s in).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EngineLayout.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA02Slots.h"

using namespace mission_harness;

namespace {

using namespace colour;

constexpr int kAllClearFrame = 532;  // the first test after 530 s
constexpr int kFinaleFrame = 591;    // the player reaches the pad in the win

MissionSetup Orla02(std::function<void(qxs::World&)> prepare = {}) {
  return MissionSetup{Deliverable("ORLA02"), SampleMap("orla02"), std::move(prepare)};
}

// ---- the scenarios ----

// The sample map builds every set piece an ending depends on: no "ERROR: "
// line names one that could not be built.
void NothingFailedToBuild(const RunRecord& r) { EXPECT_EQ(r.FrameOf("PrintConsoleMessage"), -1); }

// The finale runs its four messages in order, the player's craft goes, and
// the mission is won when the last step's time runs out.
void WinsAtTheFinalesEnd(const RunRecord& r) {
  NothingFailedToBuild(r);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn02-D.wav"), kAllClearFrame);
  EXPECT_EQ(r.FrameOf("CameraPath movie_path"), kAllClearFrame);
  const int finale = r.FrameOf("AudioMessage Nmisn02-Win2.wav");
  EXPECT_EQ(finale, kFinaleFrame);
  EXPECT_EQ(r.FrameOf("RemoveObject avscout"), finale) << "the player leaves his craft for the lander";
  EXPECT_EQ(r.FrameOf("CameraPath camera_path"), finale);
  EXPECT_LT(finale, r.FrameOf("AudioMessage Nmisn02-Win3.wav"));
  EXPECT_LT(r.FrameOf("AudioMessage Nmisn02-Win3.wav"), r.FrameOf("AudioMessage Nmisn02-Win4.wav"));
  EXPECT_EQ(r.FrameOf("BuildObject abwpow"), r.outcome.frame - 2) << "the end comes 1.5 s after the power plant";
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame)) << "won at once";
}

// A loss of the defence: its fail message and the failed objective, the
// debriefing 10 s on.
std::function<void(const RunRecord&)> LosesTheDefence(const char* message) {
  return [message](const RunRecord& r) {
    NothingFailedToBuild(r);
    const int lost = r.FrameOf(std::string("AudioMessage ") + message);
    ASSERT_GT(lost, 0);
    EXPECT_EQ(r.outcome.frame, lost);
    EXPECT_EQ(r.FrameOf("AddObjective misn0311.otf 0xFFFF0000"), lost);
    EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(lost) + 10.0f);
  };
}

// Late at the pad: two reminders 120 s apart, the loss 120 s after the
// second. While the player is awaited, tanks come in pairs only until five
// stand near the "geyser1" tap: on the sample map, one pair.
void LosesWhenThePlayerNeverComes(const RunRecord& r) {
  NothingFailedToBuild(r);
  const int atPad = r.FrameOf("AudioMessage Nmisn02-Win1.wav");
  ASSERT_GT(atPad, 0);
  int tanks = 0;
  for (const std::string& line : r.trace) {
    if (line.find(" BuildObject svtank") != std::string::npos && std::stoi(line) >= atPad) ++tanks;
  }
  EXPECT_EQ(tanks, 3 + 2 + 2) << "three at the transports' arrival, one pair, and the departure wave's two";
  EXPECT_EQ(r.outcome.frame, atPad + 3 * 121) << "each wait ends at the first frame past its 120 s";
}

const MissionSpec kOrla02Spec = {
    "ORLA02",
    "ORLA02",
    "ORLA02Editor",
    "orla02",
    // Saved in the enemy base's cut-scene, as the evacuation starts (the
    // transports out, the lander coming down), while the transports wait at
    // the pad for the player, and in the finale's first and second cameras.
    {{"win", Won, "ORLA02wn.des", {533, 537, 560, 595, 612}, WinsAtTheFinalesEnd},
     {"lose-tower", Lost, "ORLA02fl1.des", {}, LosesTheDefence("Nmisn02-Fail1.wav")},
     {"lose-tower-after-turrets", Lost, "ORLA02fl2.des", {}, LosesTheDefence("Nmisn02-Fail1.wav")},
     {"lose-solar-array", Lost, "ORLA02fl3.des", {}, LosesTheDefence("Nmisn02-Fail2.wav")},
     {"lose-transport", Lost, "ORLA02fl4.des", {}, NothingFailedToBuild},
     {"lose-late", Lost, "ORLA02fl5.des", {}, LosesWhenThePlayerNeverComes},
     {"lose-pad", Lost, "ORLA02fl7.des", {}, NothingFailedToBuild}},
    1000};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla02Spec);

class ORLA02Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(Orla02(std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  void Apply(const std::string& line) { EXPECT_TRUE(run->Apply(line)) << line; }
  // Runs to the frame (the world's frame count).
  void RunTo(int frame) { run->Frames(frame - run->world().Frame()); }
  // The orders the unit was given from the frame on.
  int OrdersSince(int frame, Handle unit) {
    int orders = 0;
    for (const char* call : {"Attack", "Goto", "Retreat", "Follow", "Defend", "Stop"}) {
      orders += run->CountSince(frame, call, std::to_string(unit));
    }
    return orders;
  }
  // The oldest object of that ODF around: the set piece built first.
  Handle Oldest(const std::string& odf) {
    for (Handle h : run->world().Handles()) {
      if (qxs::Lower(run->Obj(h)->odf) == qxs::Lower(odf)) return h;
    }
    return 0;
  }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the saved layout ----

TEST(ORLA02Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla02;
  ExpectPinned(SlotPins{.readElsewhere = {{"kTrackedMessage", kTrackedMessage, 1},
                                          {"kScavengers", kScavengers, 71},
                                          {"kTurretTanks", kTurretTanks, 199},
                                          {"kScavengerCount", kScavengerCount, 3},
                                          {"kTurretTankCount", kTurretTankCount, 4}},
                        .unseenByTheSavedBytes = {{"kStartingScrapGiven", kStartingScrapGiven, 1},
                                                  {"kTurretsSecondOrders", kTurretsSecondOrders, 7},
                                                  {"kReinforcementsBuilt", kReinforcementsBuilt, 9},
                                                  {"kTransportsSent", kTransportsSent, 11},
                                                  {"kSetPiecesBuilt", kSetPiecesBuilt, 13},
                                                  {"kAllClear", kAllClear, 14},
                                                  {"kPlayerAtPad", kPlayerAtPad, 16},
                                                  {"kWon", kWon, 23},
                                                  {"kLost", kLost, 30},
                                                  {"kBaseCutSceneBegun", kBaseCutSceneBegun, 31},
                                                  {"kFinaleTanksLinedUp", kFinaleTanksLinedUp, 36},
                                                  {"kPowerPlantAttacked", kPowerPlantAttacked, 44},
                                                  {"kFinaleRunning", kFinaleRunning, 46},
                                                  {"kSecondPadReminder", kSecondPadReminder, 50},
                                                  {"kDepartureWaveAt", kDepartureWaveAt, 2},
                                                  {"kFinaleEndsAt", kFinaleEndsAt, 9},
                                                  {"kPadDeadline", kPadDeadline, 18},
                                                  {"kWaveFighter", kWaveFighter, 24},
                                                  {"kFinaleTanks", kFinaleTanks, 54},
                                                  {"kGeyserTank", kGeyserTank, 61},
                                                  {"kFinalePowerPlant", kFinalePowerPlant, 69},
                                                  {"kLander", kLander, 70},
                                                  {"kFightersNear", kFightersNear, 6}}});
  MissionRun run(Orla02());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 51, 19, 327, 8);
  const SavedBlocks saved = run.Peek();
  EXPECT_EQ(saved.Int(kFinaleCameraHeight), 4000);
  EXPECT_EQ(saved.Int(kScavengerCount), 2) << "the two scavengers of the set pieces are listed";
  EXPECT_EQ(saved.HandleAt(kScavengers + 1), run.Newest("avscav"));
}

// ---- the defence ----

// Tested once a second from 530 s on, the all-clear waits while a team-2
// "svtank" or "svfigh" is within 400 of the player; other teams, other ODFs
// and units farther out do not count. Meanwhile a starting fighter the
// player has captured is never ordered, though the other one's death and
// every later step would order it.
TEST_F(ORLA02Test, TheAllClearWaitsForTheEnemysTanksAndFightersNearThePlayer) {
  Open();
  run->Frame();
  const Handle captured = run->Newest("svfigh");  // at "svfigh2"
  const Handle other = Oldest("svfigh");
  Apply("team handle " + std::to_string(captured) + " 1");
  run->Kill(other);
  RunTo(525);
  Apply("build svtank 2 near player 100");
  const Handle tank = run->Newest("svtank");
  Apply("build svtank 3 near player 50");
  Apply("build svapc 2 near player 50");
  Apply("build svtank 2 near player 450");
  RunTo(kAllClearFrame + 2);  // tested at 532 and 534
  EXPECT_FALSE(run->Started("Nmisn02-D.wav"));
  EXPECT_EQ(run->Peek().Int(orla02::kUnitsCounted), 1) << "the one tank that counts";

  run->Kill(tank);
  Apply("build svfigh 2 near player 300");
  RunTo(kAllClearFrame + 6);
  EXPECT_FALSE(run->Started("Nmisn02-D.wav"));
  EXPECT_EQ(run->Peek().Int(orla02::kFightersNear), 1);

  run->Kill(run->Newest("svfigh"));
  const int cleared = run->world().Frame();
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn02-D.wav", 10));
  const int test = run->FrameOfFirst("AudioMessage", "Nmisn02-D.wav");
  EXPECT_GT(test, cleared);
  EXPECT_LE(test, cleared + 2) << "at the next test, 2 s apart at one frame a second";

  EXPECT_EQ(run->FrameOfFirst("CameraPath", "movie_path"), test) << "the enemy base's cut-scene follows";
  run->CancelCamera();
  RunTo(test + 40);  // into the evacuation, when the starting fighters go for the transports
  EXPECT_GT(run->CountSince(test, "Attack", std::to_string(run->Newest("svfigh"))), 0);
  EXPECT_EQ(OrdersSince(2, captured), 0) << "the captured fighter is the player's";
  EXPECT_EQ(run->Obj(captured)->team, 1);
}

// The objective counts units built as "avturr:1" (what the factory turns
// out) within 160 of the tower, every 5 s from the first minute on; four
// are needed.
TEST_F(ORLA02Test, TurretObjectiveNeedsFourFactoryTurretsAtTheTower) {
  Open();
  run->Frame();
  for (const char* line : {"build avturr:1 1 near oldest abhqcp 20", "build avturr:1 1 near oldest abhqcp 30",
                           "build avturr:1 1 near oldest abhqcp 40", "build avturr 1 near oldest abhqcp 40",
                           "build avturr:1 1 near oldest abhqcp 200", "build avturr:1 2 near oldest abhqcp 20"}) {
    Apply(line);
  }
  RunTo(62);  // the first count, 60 s in
  EXPECT_EQ(run->Peek().Int(orla02::kUnitsCounted), 3);
  EXPECT_EQ(run->log().Count("AddObjective", "misn0302.otf"), 0);
  EXPECT_EQ(run->Peek().Int(orla02::kTurretTankCount), 5) << "team 1's turret tanks are listed all the same";
  Apply("build avturr:1 1 near oldest abhqcp 50");
  RunTo(67);
  EXPECT_EQ(run->log().Count("AddObjective", "misn0302.otf"), 0) << "counted again only 5 s later";
  RunTo(68);
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misn0302.otf", kGreen), Line("misn0301.otf", kWhite)}));
}

// Only the solar plant at "SOLAR1" is the solar array: the other two may
// fall. Each loss has its own latch: the tower and the solar array falling
// together report two losses in one frame, and the first holds; the pad,
// whose loss shares the mission's loss latch, adds none.
TEST_F(ORLA02Test, LossesOfTheBase) {
  Open();
  run->Frame();
  EXPECT_EQ(run->Obj(Oldest("abspow"))->objectiveName, "Solar Array");
  EXPECT_EQ(run->Obj(Oldest("abhqcp"))->objectiveName, "Command Tower");
  Apply("kill odf abspow");  // "SOLAR3"
  Apply("kill odf abspow");  // "SOLAR2"
  run->Frames(5);
  EXPECT_EQ(run->log().Count("LoseMission"), 0);

  Apply("kill oldest abhqcp");
  Apply("kill oldest abspow");
  Apply("kill odf ablpadprop");
  run->Frame();
  EXPECT_EQ(run->Outcome().debriefing, "ORLA02fl1.des");
  const std::vector<const qxs::Event*> losses = run->log().All("LoseMission");
  ASSERT_EQ(losses.size(), 2u);
  EXPECT_EQ(losses[1]->Arg(1), "ORLA02fl3.des");
  EXPECT_EQ(losses[1]->frame, losses[0]->frame);
  EXPECT_TRUE(run->Started("Nmisn02-Fail2.wav"));
}

// The allied recycler is named for its label, keeps to team 5 until it stops
// at its recycle point, and the scrap comes once team 1 holds some.
TEST_F(ORLA02Test, AlliedRecyclerJoinsAtItsRecyclePointAndBringsTheScrap) {
  Open();
  run->Frames(3);
  const Handle recycler = run->Newest("avrecy2");
  EXPECT_EQ(run->Obj(recycler)->objectiveName, "Montana");
  EXPECT_EQ(run->Obj(recycler)->team, 5);
  EXPECT_TRUE(run->world().teams[1].allied[5]);
  EXPECT_EQ(run->OrderOf(recycler), std::to_string(qxs::kCmdGoto) + " recycle_point");
  EXPECT_EQ(run->log().Count("SetTeamScrap"), 0);
  Apply("move odf avrecy2 path recycle_point");
  run->Frames(2);
  EXPECT_EQ(run->Obj(recycler)->team, 1);
  EXPECT_FALSE(run->world().teams[1].allied[5]);
  EXPECT_EQ(run->OrderOf(recycler), std::to_string(qxs::kCmdStop) + " 0");
  EXPECT_EQ(run->world().teams[1].scrap, 8);
  EXPECT_EQ(run->Peek().EngineInt(layout::kCurrentPilots.first + 1), 10) << "team 1's pilots";
}

// ---- the finale ----

// The first finale camera sinks 150 a second: 150 a frame at the sample
// map's one frame a second, 15 at ten (truncated toward zero: 21 at seven). A
// saved game whose tick rate is 0 leaves the height where it is.
// The player sits in the lander, and the lander lost after the cut-scene
// loses. A tower that falls between the tanks' first shots and its
// destruction leaves the finale waiting for the player's cancel; after the
// win the finale does not start over.
TEST_F(ORLA02Test, TheFinale) {
  Open();
  qxs::Scenario scenario;
  std::string error;
  ASSERT_TRUE(scenario.Parse(SampleScenario("orla02", "win"), &error)) << error;
  qxs::SavedGame afterCutScene;
  while (run->world().Frame() < kFinaleFrame + 1) {
    if (run->world().Frame() == 540) afterCutScene = run->game().Save();
    ASSERT_TRUE(scenario.ApplyDue(run->game()));
    run->Frame();
  }
  const Handle lander = run->Newest("avtrans_lnto");
  EXPECT_EQ(run->Player(), lander);
  EXPECT_EQ(run->CountAround("avscout"), 0);
  EXPECT_EQ(run->Peek().Int(orla02::kFinaleCameraHeight), 4000 - 150 - 150) << "150 a frame at one a second";
  const qxs::SavedGame finale = run->game().Save();

  {
    SCOPED_TRACE("the camera at other tick rates");
    const size_t tickRateAt = finale.bytes.size() - static_cast<size_t>(orla02::kIntCount) * sizeof(int);
    struct Case {
      int tickRate;
      int perFrame;
    };
    for (const Case c : {Case{10, -15}, Case{7, -21}, Case{0, 0}}) {
      SCOPED_TRACE(c.tickRate);
      qxs::SavedGame altered = finale;
      std::memcpy(altered.bytes.data() + tickRateAt, &c.tickRate, sizeof c.tickRate);
      ASSERT_TRUE(run->LoadSaved(altered));
      const int before = run->Peek().Int(orla02::kFinaleCameraHeight);
      run->Frames(2);
      EXPECT_EQ(run->Peek().Int(orla02::kFinaleCameraHeight), before + 2 * c.perFrame);
    }
  }
  {
    SCOPED_TRACE("the tower fallen under the tanks' fire");
    ASSERT_TRUE(run->LoadSaved(finale));
    RunTo(612);
    ASSERT_TRUE(run->Peek().Bool(orla02::kBaseAttacked));
    run->Kill(Oldest("abhqcp"));
    RunTo(660);
    EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
    EXPECT_FALSE(run->Started("Nmisn02-Win4.wav")) << "the finale stays with the tanks' attack";
    EXPECT_EQ(run->log().Count("LoseMission"), 0) << "the tower counts only before the all-clear";
    run->CancelCamera();
    run->Frame();
    EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
    EXPECT_EQ(run->Outcome().debriefing, "ORLA02wn.des");
    run->Frames(3);  // the win clears the finale's running flag: the finale does not start over
    EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn02-Win2.wav"), 1);
    EXPECT_EQ(run->Player(), run->Newest("avtrans_lnto")) << "the player stays in the lander";
  }
  {
    SCOPED_TRACE("the lander lost");
    ASSERT_TRUE(run->LoadSaved(afterCutScene));
    ASSERT_NE(run->Newest("avtrans_lnto"), 0);
    run->Kill(run->Newest("avtrans_lnto"));
    EXPECT_TRUE(run->RunUntilDecided(5));
    EXPECT_EQ(run->Outcome().debriefing, "ORLA02fl7.des");
  }
}
