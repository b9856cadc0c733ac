// The fifteenth campaign mission as a player meets it: the ORLA15 module on
// its sample map, driven frame by frame while the tests destroy the alien
// base and the player's recycler, and check the waves of reinforcements, the
// hangar's spawns, the counter-attack and the endings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA15Slots.h"
#include "Random.h"

using namespace mission_harness;

namespace {

// The win comes 15 s after the second target falls, with its message.
void WinsFifteenSecondsAfterTheHangar(const RunRecord& r) {
  const int message = r.FrameOf("AudioMessage Nmisn15-Win1.wav");
  EXPECT_EQ(message, 1311);
  EXPECT_FLOAT_EQ(r.outcome.when, 131.1f + 15.0f);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn15-H.wav"), 1301) << "the headquarters' fall starts the counter-attack";
}

void LosesFifteenSecondsAfterTheRecycler(const RunRecord& r) {
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn15-Fail1.wav"), 31);
  EXPECT_FLOAT_EQ(r.outcome.when, 3.1f + 15.0f);
}

const MissionSpec kOrla15Spec = {"ORLA15",
                                 "ORLA15",
                                 "ORLA15Editor",
                                 "orla15",
                                 // Saved in the opening camera, and in the camera on the first wave.
                                 {{"win", Won, "ORLA15wn1.des", {5, 1230}, WinsFifteenSecondsAfterTheHangar},
                                  {"lose-recycler", Lost, "ORLA15fl1.des", {20}, LosesFifteenSecondsAfterTheRecycler}},
                                 1700,
                                 // Both builds and every load draw the same waves and targets.
                                 [](qxs::World&) { setenv(kFixedClockVariable, "5000000", 1); }};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla15Spec);

const char* const kWaveMessages[] = {"Nmisn15-B.wav", "Nmisn15-C.wav", "Nmisn15-D.wav",
                                     "Nmisn15-E.wav", "Nmisn15-F.wav", "Nmisn15-G.wav"};

class ORLA15Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(MissionSetup{Deliverable("ORLA15"), SampleMap("orla15"), std::move(prepare)});
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  std::vector<int> BuildFrames(const std::string& odf) {
    std::vector<int> frames;
    for (const qxs::Event* e : run->log().All("BuildObject", odf)) frames.push_back(e->frame);
    return frames;
  }
  int WaveMessages() {
    int count = 0;
    for (const char* message : kWaveMessages) count += run->log().Count("AudioMessage", message);
    return count;
  }
  std::unique_ptr<MissionRun> run;
};

// One game second a frame: the long timers play out in few frames.
void OneFrameASecond(qxs::World& w) { w.tickRate = 1; }

}  // namespace

// ---- the saved layout ----

TEST(ORLA15Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla15;
  ExpectPinned(
      SlotPins{.readElsewhere = {{"kFirstOpeningMessage", kFirstOpeningMessage, 7},
                                 {"kSecondOpeningMessage", kSecondOpeningMessage, 8}},
               .unseenByTheSavedBytes = {{"kMapBuilt", kMapBuilt, 4}, {"kWon", kWon, 6}, {"kLost", kLost, 7}}});
  MissionRun run(MissionSetup{Deliverable("ORLA15"), SampleMap("orla15"), {}});
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 9, 9, 21, 5);
}

// ---- the map ----

TEST_F(ORLA15Test, TheSampleMapBuildsEverythingAnEndingDependsOn) {
  Open();
  run->Frame();
  EXPECT_EQ(run->ConsoleLines("ERROR: "), std::vector<std::string>{});
  for (const char* odf : {"sbhqcp", "sbhang", "avrecy", "avmuf", "avslf", "avcnst"}) {
    EXPECT_EQ(run->log().Count("BuildObject", odf), 1) << odf;
  }
  EXPECT_EQ(run->log().Count("BuildObject", "sbtowe"), 4);
  EXPECT_EQ(run->log().Count("BuildObject", "hvsat"), 5) << "three guards and two at the raiders' starts";
  EXPECT_EQ(run->log().Count("BuildObject", "QXRboltmine"), 6);
  EXPECT_EQ(run->log().Count("Defend"), 3);
  const std::vector<std::string> kNames = {"Texas", "NW Geyser", "Foothill Geysers", "Geyser Site", "Alien HQ"};
  std::vector<std::string> names;
  for (const qxs::Event* e : run->log().All("SetObjectiveName")) names.push_back(e->Arg(1));
  EXPECT_EQ(names, kNames);
  EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn1601.otf", colour::kWhite)});
}

TEST_F(ORLA15Test, HardMinesOnTheHardestDifficulty) {
  Open([](qxs::World& w) { w.ifaceInts["options.play.difficulty"] = 2; });
  run->Frame();
  EXPECT_EQ(run->log().Count("BuildObject", "QXRboltmineH"), 6);
  EXPECT_EQ(run->Obj(run->Newest("sbhang"))->skill, 3);
}

// A target the map cannot build is named once and counts as destroyed: the
// win follows at once, as the ending's test has it.
TEST_F(ORLA15Test, AHeadquartersTheMapLacksIsNamedAndTheWinFollows) {
  Open([](qxs::World& w) { w.Files().Remove("sbhqcp.odf"); });
  run->Frames(3);
  EXPECT_EQ(run->ConsoleLines("ERROR: "),
            std::vector<std::string>{"ERROR: could not build \"sbhqcp\" for team 2 at path \"alien_hq\""});
  EXPECT_EQ(run->FrameOfFirst("AudioMessage", "Nmisn15-H.wav"), 1) << "the missing headquarters counts as fallen";
  ASSERT_TRUE(run->Apply("kill odf sbhang by player"));
  run->Frame();
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn15-Win1.wav"), 1);
}

// ---- reinforcements ----

// At one frame a second each timer runs out in the frame after its time: the
// first wave comes 120 s after the build frame, then one every 180 s.
TEST_F(ORLA15Test, NineWavesEveryThreeMinutesThenOneClosingMessage) {
  FixedClock clock(5000000);
  Open(OneFrameASecond);
  run->Frames(121);
  EXPECT_EQ(WaveMessages(), 0);
  run->Frame();
  EXPECT_EQ(WaveMessages(), 1) << "past 120 s after the build at 1 s";
  run->Frames(1800);
  EXPECT_EQ(WaveMessages(), 9);
  std::vector<int> frames;
  for (const char* message : kWaveMessages) {
    for (const qxs::Event* e : run->log().All("AudioMessage", message)) frames.push_back(e->frame);
  }
  std::sort(frames.begin(), frames.end());
  for (size_t k = 0; k < frames.size(); ++k) EXPECT_EQ(frames[k], 122 + 181 * static_cast<int>(k));
  EXPECT_EQ(run->FramesOf("AudioMessage", "Nmisn15-J.wav", 0, "Nmisn15-J.wav"), std::vector<int>{122 + 9 * 181});
  EXPECT_EQ(run->Peek().Int(orla15::kWaveExpiries), 10);
}

// Every unit of a wave, filed within the same second, takes the same target;
// scavengers and haulers drive to it, the others attack it.
TEST_F(ORLA15Test, AWaveGoesForOneTargetAndTheCameraShowsItsLastUnit) {
  FixedClock clock(5000000);
  Open();
  run->Frames(1202);
  std::vector<Handle> wave;
  for (const char* odf : {"svfigh", "svhaul", "svscav", "svturr", "svtank", "svwalk"}) {
    for (Handle h : run->world().Handles()) {
      if (run->Obj(h)->odf == odf) wave.push_back(h);
    }
  }
  ASSERT_GE(wave.size(), 2u);
  const Handle target = run->Obj(wave.front())->who;
  EXPECT_NE(target, 0);
  for (Handle h : wave) {
    EXPECT_EQ(run->Obj(h)->who, target);
    const bool drives = run->Obj(h)->odf == "svscav" || run->Obj(h)->odf == "svhaul";
    EXPECT_EQ(run->Obj(h)->command, drives ? qxs::kCmdGoto : qxs::kCmdAttack);
    EXPECT_EQ(run->Obj(h)->priority, 0);
  }
  const int waveFrame = run->FrameOfFirst("BuildObject", run->Obj(wave.front())->odf);
  run->Frames(21);
  EXPECT_EQ(run->FrameOfFirst("CameraObject"), waveFrame + 21) << "2 s after the wave, the player far from the enemy";
  EXPECT_EQ(run->Peek().HandleAt(orla15::kLatestReinforcement), run->world().camera.object);
  run->Frames(41);
  EXPECT_EQ(run->log().Count("CameraFinish"), 2) << "the opening's and the wave's, 4 s on";
}

TEST_F(ORLA15Test, NoWaveCameraWithAnEnemyNearThePlayer) {
  Open();
  run->Frames(1200);
  ASSERT_TRUE(run->Apply("move player near odf sbtowe 50"));
  run->Frames(40);
  EXPECT_EQ(run->log().Count("CameraObject"), 0);
}

// ---- the hangar and the counter-attack ----

TEST_F(ORLA15Test, TheHangarIntervalShrinksFromHundredFiftyToSixtyAndNoLower) {
  Open(OneFrameASecond);
  run->Frames(2200);
  std::vector<int> spawns = BuildFrames("hvsav");
  ASSERT_GE(spawns.size(), 22u);
  EXPECT_EQ(spawns[0], 1) << "the one built with the base";
  EXPECT_EQ(spawns[1], 62) << "past 60 s after the build at 1 s";
  std::vector<int> intervals;
  for (size_t k = 2; k < spawns.size(); ++k) intervals.push_back(spawns[k] - spawns[k - 1]);
  for (size_t k = 0; k < intervals.size(); ++k) {
    EXPECT_EQ(intervals[k], std::max(60, 150 - 5 * static_cast<int>(k)) + 1) << k;
  }
  EXPECT_FLOAT_EQ(run->Peek().Float(orla15::kHangarInterval), 60.0f);
}

// The hangar falling first starts the counter-attack though every tower
// stands; with the hangar gone its spawns and counter-attackers build nothing.
TEST_F(ORLA15Test, TheHangarFallingFirstStartsTheCounterAttackAndNothingComesOutOfIt) {
  Open(OneFrameASecond);
  run->Frames(10);
  ASSERT_TRUE(run->Apply("kill odf sbhang by player"));
  run->Frame();
  EXPECT_EQ(run->FrameOfFirst("AudioMessage", "Nmisn15-H.wav"), 11);
  EXPECT_EQ(run->FrameOfFirst("AudioMessage", "Nmisn15-I.wav"), 11);
  run->Frames(300);
  EXPECT_EQ(BuildFrames("hvsav"), std::vector<int>{1}) << "only the one built with the base";
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running) << "the headquarters stands";
}

TEST_F(ORLA15Test, AFallenFlankSendsTwoAtTheFactoryAndTwoMinutesLaterTwoAtTheRecycler) {
  Open(OneFrameASecond);
  run->Frames(5);
  const Handle factory = run->Newest("avmuf");
  const Handle recycler = run->Newest("avrecy");
  ASSERT_TRUE(run->Apply("kill odf sbtowe by player"));  // tower 4
  run->Frame();
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn15-H.wav"), 0) << "one tower of a flank is not enough";
  ASSERT_TRUE(run->Apply("kill odf sbtowe by player"));  // tower 3
  run->Frame();
  std::vector<int> frames = BuildFrames("hvsav");
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(run->OrderOf(run->Newest("hvsav")), std::to_string(qxs::kCmdAttack) + " " + std::to_string(factory));
  run->Frames(121);
  frames = BuildFrames("hvsav");
  ASSERT_EQ(frames.size(), 6u) << "one hangar spawn at 60 s and the second pair";
  EXPECT_EQ(frames[5], frames[4]);
  EXPECT_EQ(run->OrderOf(run->Newest("hvsav")), std::to_string(qxs::kCmdAttack) + " " + std::to_string(recycler));
  run->Frames(300);
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn15-H.wav"), 1) << "once";
}

// ---- endings ----

// The win and the loss have latches of their own: the recycler lost after the
// win still plays its message, and the host keeps the win.
TEST_F(ORLA15Test, EachEndingIsIssuedOnceAndTheFirstHolds) {
  Open();
  run->Frames(5);
  ASSERT_TRUE(run->Apply("kill odf sbhqcp by player"));
  ASSERT_TRUE(run->Apply("kill odf sbhang by player"));
  run->Frame();
  ASSERT_TRUE(run->Apply("kill odf avrecy"));
  run->Frames(5);
  EXPECT_EQ(run->log().Count("WinMission"), 1);
  EXPECT_EQ(run->log().Count("LoseMission"), 1);
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn15-Fail1.wav"), 1);
  EXPECT_TRUE(run->RunUntilDecided(200));
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
}

// A replacement recycler is no recycler of the mission's: the loss follows
// the one built at the start.
TEST_F(ORLA15Test, ALossFollowsTheRecyclerBuiltAtTheStartNotAReplacement) {
  Open();
  run->Frames(5);
  ASSERT_TRUE(run->Apply("build avrecy 1 path avrecy"));
  ASSERT_TRUE(run->Apply("kill oldest avrecy"));
  run->Frame();
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn15-Fail1.wav"), 1);
}

// The opening messages' ids survive a load: the opening camera still ends
// with the second message.
TEST_F(ORLA15Test, TheOpeningWaitsForItsMessageAcrossALoad) {
  Open([](qxs::World& w) { w.SetAudioLength("Nmisn15-A2.wav", 10.0f); });
  run->Frames(30);
  ASSERT_TRUE(run->SaveAndLoad());
  run->Frames(40);
  EXPECT_EQ(run->log().Count("CameraFinish"), 0);
  run->Frames(40);
  EXPECT_EQ(run->log().Count("CameraFinish"), 1) << "ended with the message at 10 s";
}
