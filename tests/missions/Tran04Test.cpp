// The fourth training mission as a player meets it: the Training04Editor
// module on its sample map, driven while the tests select, deploy and let go
// of the recycler, select the nav camera, turn out a fighter, have it shot at,
// come near a drone, target it and destroy the drones; checked in the lines
// it plays, what it files and how it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndingChecks.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "Tran04Slots.h"

using namespace mission_harness;

namespace {

constexpr const char* kLossDebriefing = "tran04l1.des";

// The win is called with "tran0421.wav", for 10 s on; on the way, drone 2
// targeted once the player is near replays the fighter lesson's "tran0410.wav".
void WinsTenSecondsAfterTheDronesAreGone(const RunRecord& r) {
  const int line = r.FrameOf("AudioMessage tran0421.wav");
  ASSERT_GT(line, 0);
  EXPECT_EQ(r.outcome.frame, line);
  EXPECT_NEAR(r.outcome.when, static_cast<float>(line) / 10.0f + 10.0f, 0.11f);
  std::vector<int> lessonLines;
  for (const std::string& entry : r.trace) {
    if (entry.find(" AudioMessage tran0410.wav") != std::string::npos) lessonLines.push_back(std::stoi(entry));
  }
  ASSERT_EQ(lessonLines.size(), 2u) << "the fighter lesson's start and drone 2 targeted";
  EXPECT_GT(lessonLines[1], r.FrameOf("AudioMessage tran0416.wav")) << "targeted after coming near";
  EXPECT_GT(r.FrameOf("AudioMessage tran0413.wav"), 0) << "the fighter was shot at";
  EXPECT_GT(r.FrameOf("AudioMessage tran0420.wav"), lessonLines[1]) << "the fighter selected at the drone";
}

const MissionSpec kTran04Spec = {
    "Tran04",
    "",
    "Training04Editor",
    "tran04",
    {// Saved with the camera prompt pending, in the fighter lesson, near drone 2 and with drone 2 about to go.
     {"win", Won, "tran04w1.des", {25, 118, 142, 158}, WinsTenSecondsAfterTheDronesAreGone},
     {"lose-drone", Lost, kLossDebriefing, {15}, EndsTheFrameAfter(20, 5.0f)},
     {"lose-fighter", Lost, kLossDebriefing, {35, 78}, EndsTheFrameAfter(80, 5.0f)}},
    400};
const bool kSuiteRegistered = RegisterMissionSuite(kTran04Spec);

class Tran04Test : public ::testing::Test {
 protected:
  void Open(const MapBuilder& extra = {}) {
    run = std::make_unique<MissionRun>(MissionSetup{Deliverable("Training04Editor"), SampleMap("tran04"),
                                                    [extra](qxs::World& w) { extra.ApplyTo(w); }});
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frame();
  }
  void Do(const std::string& action) {
    ASSERT_TRUE(run->Apply(action));
    run->Frame();
  }
  // The recycler selected, deployed (selected again) and let go.
  void FinishTheRecyclerLesson() {
    Do("select odf avrect4");
    Do("deploy odf avrect4");
    Do("deselect odf avrect4");
    ASSERT_TRUE(run->Peek().Bool(tran04::kRecyclerDeselected));
  }
  // The recycler lesson, then the nav camera selected.
  void SelectTheCamera() {
    FinishTheRecyclerLesson();
    Do("select odf apcamr");
    ASSERT_EQ(Count("tran0409.wav"), 1);
  }
  int Count(const std::string& audio) { return run->log().Count("AudioMessage", audio); }
  void ExpectLostOnceWith(const char* debriefing) {
    EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Lost);
    EXPECT_EQ(run->Outcome().debriefing, debriefing);
    EXPECT_EQ(run->log().Count("LoseMission"), 1);
  }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

TEST(Tran04Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace tran04;
  ExpectPinned(SlotPins{.readElsewhere = {},
                        .unseenByTheSavedBytes = {{"kFactoryFiled", kFactoryFiled, 1},
                                                  {"kFighterFiled", kFighterFiled, 2},
                                                  {"kBuilt", kBuilt, 3},
                                                  {"kRecyclerSelected", kRecyclerSelected, 4},
                                                  {"kRecyclerDeployed", kRecyclerDeployed, 5},
                                                  {"kRecyclerSelectedAgain", kRecyclerSelectedAgain, 9},
                                                  {"kRecyclerDeselected", kRecyclerDeselected, 10},
                                                  {"kCameraSelected", kCameraSelected, 11},
                                                  {"kFighterLessonStarted", kFighterLessonStarted, 12},
                                                  {"kFighterSelected", kFighterSelected, 13},
                                                  {"kFighterDeselectionLineGiven", kFighterDeselectionLineGiven, 14},
                                                  {"kFirstDroneDestroyed", kFirstDroneDestroyed, 15},
                                                  {"kNearSecondDrone", kNearSecondDrone, 16},
                                                  {"kSecondDroneTargeted", kSecondDroneTargeted, 17},
                                                  {"kFighterSelectedAtDrone", kFighterSelectedAtDrone, 18},
                                                  {"kEnded", kEnded, 19},
                                                  {"kRecyclerSelectedAgainToo", kRecyclerSelectedAgainToo, 20},
                                                  {"kFighterShotAt", kFighterShotAt, 21}}});
  MissionRun run(MissionSetup{Deliverable("Training04Editor"), SampleMap("tran04"), {}});
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 23, 2, 8, 13);
}

// Selected as the vehicle it starts as, the recycler must then report the
// class "CLASS_RECYCLER" before a selection counts as the second one.
TEST_F(Tran04Test, TheRecyclerMustBeDeployedAfterItsFirstSelection) {
  Open();
  Do("select odf avrect4");
  EXPECT_EQ(Count("tran0425.wav"), 1);
  Do("deselect odf avrect4");
  Do("select odf avrect4");
  run->Frames(10);
  EXPECT_EQ(Count("tran0424.wav"), 1) << "only the opening's";
  EXPECT_EQ(Count("tran0406.wav"), 0);
  Do("deploy odf avrect4");
  EXPECT_EQ(Count("tran0424.wav"), 2);
  EXPECT_EQ(Count("tran0406.wav"), 1) << "still selected: selected again at once";
  EXPECT_TRUE(run->Peek().Bool(tran04::kRecyclerSelectedAgainToo));
}

// The win needs the recycler selected the second time and both drones gone:
// no camera, fighter or drone step need have come.
TEST_F(Tran04Test, TheWinNeedsOnlyTheRecyclerLessonAndBothDronesGone) {
  Open();
  Do("select odf avrect4");
  Do("deploy odf avrect4");
  Do("kill oldest avtest");
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
  Do("kill odf avtest");
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  EXPECT_EQ(run->Outcome().debriefing, "tran04w1.des");
  EXPECT_NEAR(run->Outcome().when, static_cast<float>(run->Outcome().frame) / 10.0f + 10.0f, 0.11f);
  EXPECT_EQ(Count("tran0416.wav"), 0);
  EXPECT_EQ(Count("tran0409.wav"), 0);
}

// Either drone destroyed before the recycler's second selection loses, once,
// 5 s on; the first drone's line still plays.
TEST_F(Tran04Test, ADroneDestroyedTooEarlyLoses) {
  for (const char* drone : {"oldest avtest", "odf avtest"}) {
    SCOPED_TRACE(drone);
    Open();
    Do("select odf avrect4");
    Do(std::string("kill ") + drone);
    run->Frames(20);
    ExpectLostOnceWith(kLossDebriefing);
    EXPECT_NEAR(run->Outcome().when, static_cast<float>(run->Outcome().frame) / 10.0f + 5.0f, 0.11f);
  }
}

// Without a fighter ever filed the lesson waits and nothing is lost; the
// fighter turned out then starts it, and losing that one loses.
TEST_F(Tran04Test, OnlyAFiledFighterLostLoses) {
  Open();
  SelectTheCamera();
  run->Frames(300);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
  EXPECT_EQ(Count("tran0410.wav"), 0);
  EXPECT_EQ(run->Peek().HandleAt(tran04::kFighter), 0);
  Do("build avfigh 1 path fighter");
  EXPECT_EQ(Count("tran0410.wav"), 1) << "the 3 s after the camera are long past";
  EXPECT_EQ(run->Peek().HandleAt(tran04::kFighter), run->Newest("avfigh"));
  Do("kill odf avfigh");
  ExpectLostOnceWith(kLossDebriefing);
}

// The fighter lesson: its selection, the line 10 s after letting it go (a
// new selection meanwhile does not put it off) and the enemy's shot.
TEST_F(Tran04Test, TheFighterLessonAnswersSelectionLettingGoAndShots) {
  Open();
  SelectTheCamera();
  Do("build avfigh 1 path fighter");
  run->Frames(30);
  ASSERT_EQ(Count("tran0410.wav"), 1);
  Do("select odf avfigh");
  EXPECT_EQ(Count("tran0411.wav"), 1);
  Do("deselect odf avfigh");
  const int letGo = run->FrameOfFirst("AudioMessage", "tran0411.wav") + 1;
  Do("select odf avfigh");
  Do("deselect odf avfigh");
  run->Frames(110);
  EXPECT_NEAR(run->FrameOfFirst("AudioMessage", "tran0412.wav") - letGo, 100, 1);
  EXPECT_EQ(Count("tran0412.wav"), 1);
  EXPECT_EQ(Count("tran0413.wav"), 0);
  Do("damage odf avfigh 50 by oldest avtest");
  run->Frames(5);
  EXPECT_EQ(Count("tran0413.wav"), 1);
}

// The player's factory and fighter are filed by their names past the race
// letter, also those placed with the map; another side's fighter is not, and
// gets the skill; the latest of the player's fighters wins.
TEST_F(Tran04Test, ThePlayersFactoryAndFighterAreFiledByName) {
  MapBuilder map;
  map.File("svfigh.odf", "[GameObjectClass]\nclassLabel = wingman\n")
      .File("bvfigh.odf", "[GameObjectClass]\nclassLabel = wingman\n")
      .Object("avfigh", 1, 40, 100)
      .Object("svfigh", 2, 60, 100);
  Open(map);
  const Handle placed = run->Newest("avfigh");
  EXPECT_EQ(run->Peek().HandleAt(tran04::kFighter), placed);
  EXPECT_TRUE(run->Peek().Bool(tran04::kFighterFiled));
  EXPECT_FALSE(run->Peek().Bool(tran04::kFactoryFiled));
  EXPECT_EQ(run->CountSince(0, "SetSkill", std::to_string(placed)), 0);
  EXPECT_EQ(run->CountSince(0, "SetSkill", std::to_string(run->Newest("svfigh"))), 1);
  Do("build avmuf 1 path muf");
  Do("build bvfigh 1 path fighter");
  EXPECT_EQ(run->Peek().HandleAt(tran04::kFactory), run->Newest("avmuf"));
  EXPECT_EQ(run->Peek().HandleAt(tran04::kFighter), run->Newest("bvfigh"));
}

// Saved and loaded in the end's delay, the mission calls no other end: after
// the win the fighter lost, after the loss the win's conditions met.
TEST_F(Tran04Test, TheEndHoldsAcrossASaveAndLoadInItsDelay) {
  struct Case {
    const char* name;
    std::vector<std::string> toTheEnd;
    std::vector<std::string> afterwards;
    qxs::Outcome::Kind kind;
  };
  const Case kCases[] = {{"won, then the fighter lost",
                          {"select odf avrect4", "deploy odf avrect4", "deselect odf avrect4", "select odf apcamr",
                           "build avfigh 1 path fighter", "kill oldest avtest", "kill odf avtest"},
                          {"kill odf avfigh"},
                          qxs::Outcome::Won},
                         {"lost, then the win's conditions met",
                          {"select odf avrect4", "kill odf avtest"},
                          {"deploy odf avrect4", "kill oldest avtest"},
                          qxs::Outcome::Lost}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Open();
    for (const std::string& action : c.toTheEnd) Do(action);
    ASSERT_EQ(run->Outcome().kind, c.kind);
    ASSERT_TRUE(run->SaveAndLoad()) << run->Error();
    const int after = run->world().Frame() + 1;  // the frame of the end is the current one
    for (const std::string& action : c.afterwards) Do(action);
    run->Frames(20);
    EXPECT_EQ(run->CountSince(after, "WinMission") + run->CountSince(after, "LoseMission"), 0);
    EXPECT_EQ(run->Outcome().kind, c.kind);
  }
}
