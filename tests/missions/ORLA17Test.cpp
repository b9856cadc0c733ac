// The seventeenth campaign mission as a player meets it: the ORLA17 editor
// module on its sample map, driven frame by frame while the tests find the
// alien transport, fell its taps, fly home or stay away, and check the
// cockpit timer's two outcomes, the take-off, the evacuation, the raid, the
// orders after the win and the endings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EndingChecks.h"
#include "EngineLayout.h"
#include "HostFunctions.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA17Slots.h"

using namespace mission_harness;

namespace {

// The sample map runs at 2 frames a second.
void WinsTwelveSecondsAfterComingHome(const RunRecord& r) {
  const int tapsDown = r.FrameOf("AudioMessage NMisn17-C4.wav");
  EXPECT_EQ(tapsDown, 34);
  EXPECT_EQ(r.FrameOf("AudioMessage NMisn17-Win1.wav"), 61);
  EXPECT_FLOAT_EQ(r.outcome.when, 30.5f + 12.0f);
  EXPECT_EQ(r.FrameOf("BuildObject avtrans_lnto"), 61) << "the lander comes for the player";
}

void TakesOffAfterTenMinutes(const RunRecord& r) {
  EXPECT_EQ(r.FrameOf("AudioMessage NMisn17-Fail2.wav"), 1202);
  EXPECT_EQ(r.FrameOf("BuildObject hvtrans_to"), 1202);
  EXPECT_FLOAT_EQ(r.outcome.when, 601.0f + 25.0f);
}

void EvacuatesWhenTheTimerRunsOut(const RunRecord& r) {
  const int loss = r.FrameOf("AudioMessage NMisn17-H.wav");
  EXPECT_EQ(loss, 34 + 360) << "once the 180 s have run out";
  EXPECT_EQ(r.FrameOf("BuildObject avtrans_to"), loss);
}

const MissionSpec kOrla17Spec = {
    "ORLA17",
    "",
    "ORLA17Editor",
    "orla17",
    // Saved in the opening, under the cockpit timer, in the search; the
    // take-off and the evacuation follow their losses (tests below).
    {{"win", Won, "ORLA17wn1.des", {6, 45}, WinsTwelveSecondsAfterComingHome},
     // Saved with the armory standing, and after the win as both pack up.
     {"win-armory",
      Won,
      "ORLA17wn1.des",
      {12, 62},
      [](const RunRecord& r) {
        WinsTwelveSecondsAfterComingHome(r);
        const std::vector<int> packing = r.FramesOf("BuildObject QXRundep3");
        ASSERT_FALSE(packing.empty());
        EXPECT_EQ(packing.front(), 61) << "the armory is asked to pack up from the win on";
      }},
     {"lose-takeoff", Lost, "ORLA17fl1.des", {700}, TakesOffAfterTenMinutes},
     {"lose-evacuation", Lost, "ORLA17fl2.des", {200}, EvacuatesWhenTheTimerRunsOut},
     // The sixteenth mission's message, 7 s before the end.
     {"lose-recycler", Lost, "ORLA17fl3.des", {}, EndsAt("AudioMessage Nmisn16-Fail1.wav", 7.0f, 2)}},
    1400};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla17Spec);

// One game second a frame: the long timers play out in few frames.
void OneFrameASecond(qxs::World& w) { w.tickRate = 1; }

// What a sequence shows and says from a frame on: the console commands, the
// objects built and the camera's subjects, by frame.
std::vector<std::string> SequenceSince(MissionRun& run, int frame) {
  std::vector<std::string> lines;
  for (const qxs::Event& e : run.log().Events()) {
    if (e.frame < frame) continue;
    if (e.call == "IFace_ConsoleCmd" || e.call == "Deploy" || e.call == "LoseMission") {
      lines.push_back(std::to_string(e.frame) + " " + e.call + " " + e.Arg(0));
    } else if (e.call == "BuildObject") {
      lines.push_back(std::to_string(e.frame) + " " + e.call + " " + e.Arg(0));
    }
  }
  return lines;
}

class ORLA17Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(
        MissionSetup{Deliverable("ORLA17Editor"), SampleMap("orla17"), std::move(prepare)});
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  void KillTaps() {
    for (int k = 0; k < orla17::kTaps; ++k) ASSERT_TRUE(run->Apply("kill odf hbtap by player"));
  }
  int Command(Handle h) { return run->Obj(h)->command; }
  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the saved layout ----

TEST(ORLA17Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla17;
  ExpectPinned(SlotPins{.readElsewhere = {{"kFirstUnit", kFirstUnit, 0},
                                          {"kOpeningMessage", kOpeningMessage, 163},
                                          {"kUnitCount", kUnitCount, 3}},
                        .unseenByTheSavedBytes = {{"kTapsExist", kTapsExist, 2},
                                                  {"kEvacuateNewUnits", kEvacuateNewUnits, 4},
                                                  {"kMapBuilt", kMapBuilt, 16},
                                                  {"kTapsDown", kTapsDown, 18},
                                                  {"kTransportFound", kTransportFound, 19},
                                                  {"kWon", kWon, 21},
                                                  {"kDeadlinePassed", kDeadlinePassed, 32},
                                                  {"kEndingIssued", kEndingIssued, 33},
                                                  {"kEvacuating", kEvacuating, 35},
                                                  {"kRecyclerLossIssued", kRecyclerLossIssued, 40},
                                                  {"kRaidStarted", kRaidStarted, 47},
                                                  {"kRecycler", kRecycler, 132},
                                                  {"kDontGo3Second", kDontGo3Second, 183},
                                                  {"kFirstRaider", kFirstRaider, 186}}});
  MissionRun run(MissionSetup{Deliverable("ORLA17Editor"), SampleMap("orla17"), {}});
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 48, 18, 195, 13);
}

// ---- the start ----

TEST_F(ORLA17Test, TheBuildFrameKnowsTheRecyclerAndTheTransportsFourTaps) {
  Open();
  run->Frame();
  EXPECT_EQ(run->ConsoleLines("ERROR: "), std::vector<std::string>{});
  const SavedBlocks saved = run->Peek();
  EXPECT_EQ(saved.HandleAt(orla17::kRecycler), run->Newest("avrecy"));
  EXPECT_TRUE(saved.Bool(orla17::kTapsExist));
  EXPECT_EQ(run->log().Count("StartEarthQuake"), 1);
  EXPECT_EQ(run->log().Count("Service3"), 1);
  EXPECT_EQ(run->log().Count("CameraReady"), 0) << "the frame that finds the taps ends there";
  run->Frames(100);
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn16-Fail1.wav"), 0);
  EXPECT_EQ(run->Objectives(), std::vector<std::string>{Line("misn1801.otf", colour::kWhite)});
  EXPECT_GT(run->log().Count("UpdateEarthQuake"), 0);
}

// The script waits for the transport's taps; a transport that is missing or
// short of them is named once, in one line, instead of freezing silently.
TEST_F(ORLA17Test, ATransportMissingOrShortOfTapsIsNamedOnce) {
  Open([](qxs::World& w) { w.Files().Remove("hbtrans.odf"); });
  run->Frames(30);
  EXPECT_EQ(run->ConsoleLines("ERROR: "),
            std::vector<std::string>{"ERROR: could not build \"hbtrans\" for team 2 at path \"hbtrans\""});
  EXPECT_EQ(run->log().Count("CameraReady"), 0) << "nothing else runs";

  Open([](qxs::World& w) {
    w.Files().Add("hbtrans.odf",
                  "[GameObjectClass]\nclassLabel = i76building\nmaxHealth = 50000\n"
                  "tapOdf1 = hbtap\ntapOdf2 = hbtap\ntapOdf3 = hbtap\n");
  });
  run->Frames(30);
  EXPECT_EQ(run->ConsoleLines("ERROR: "),
            std::vector<std::string>{"ERROR: the alien transport \"hbtrans\" has 3 of its 4 taps: the mission waits "
                                     "for them"});
}

// ---- the cockpit timer ----

// Taps felled before the transport counts as found still start the timer;
// the deadline loss then cannot come, and the timer's loss does.
TEST_F(ORLA17Test, TapsDownBeforeTheTransportIsFoundStartTheTimerAndEndTheDeadline) {
  Open(OneFrameASecond);
  run->Frames(20);
  ASSERT_TRUE(run->Apply("move player at 600 -600"));  // far from the recycler and the transport
  KillTaps();
  run->Frame();
  EXPECT_FALSE(run->Peek().Bool(orla17::kTransportFound));
  EXPECT_EQ(run->log().Count("StartCockpitTimer"), 1);
  EXPECT_EQ(run->world().cockpitTimer, 180);
  run->Frames(700);
  EXPECT_EQ(run->log().Count("AudioMessage", "NMisn17-Fail2.wav"), 0);
  EXPECT_EQ(run->log().Count("LoseMission"), 1);
  EXPECT_EQ(run->log().First("LoseMission")->Arg(1), "ORLA17fl2.des");
}

TEST_F(ORLA17Test, WithinReachOfTheRecyclerAnExpiredTimerDoesNotLose) {
  Open(OneFrameASecond);
  run->Frames(20);
  KillTaps();
  ASSERT_TRUE(run->Apply("move player near odf avrecy 250"));
  run->Frames(300);
  EXPECT_LE(run->world().cockpitClock.Seconds(run->world().Time()), 0.0f) << "the timer has run out";
  EXPECT_EQ(run->log().Count("LoseMission"), 0);
  ASSERT_TRUE(run->Apply("move player near odf avrecy 400"));
  run->Frame();
  EXPECT_EQ(run->log().Count("LoseMission"), 1) << "farther than 320 once it has run out";
}

// ---- the win ----

TEST_F(ORLA17Test, UnitsArrivingWithinFiveSecondsOfTheWinAreEvacuatedTheLanderNever) {
  Open();
  run->Frames(20);
  KillTaps();
  ASSERT_TRUE(run->Apply("move player near odf avrecy 50"));
  run->Frame();
  ASSERT_EQ(run->log().Count("WinMission"), 1);
  const Handle lander = run->Newest("avtrans_lnto");
  ASSERT_NE(lander, 0);
  EXPECT_GT(run->Obj(lander)->where.posit.y, 240.0f) << "built 250 above the recycler, coming down";
  const Handle tank = run->Newest("avtank");
  run->Frame();
  EXPECT_EQ(Command(tank), CommandRecycle) << "a listed unit";
  ASSERT_TRUE(run->Apply("build avtank 1 path avtank1"));
  const Handle early = run->Newest("avtank");
  EXPECT_EQ(Command(early), CommandRecycle) << "entering 1 s after the win";
  run->Frames(12);
  EXPECT_EQ(run->CountSince(run->world().Frame() - 1, "SetCommand"), 0) << "the orders stop 5 s after the win";
  EXPECT_NE(Command(lander), CommandRecycle);
  for (int k = 0; k < run->Peek().Int(orla17::kUnitCount); ++k) EXPECT_NE(run->Peek().HandleAt(k), lander);
}

// The factory is asked to pack up every frame after the win; the engine's
// queue takes each building once and never more than 64. At 10 frames a
// second the 12 s before the end are 120 frames.
TEST_F(ORLA17Test, TheUndeployQueueStaysWithinSixtyFour) {
  Open([](qxs::World& w) {
    w.tickRate = 10;
    ASSERT_TRUE(w.AddMapLine("object avslf 1 at 120 0"));
  });
  run->Frames(20);
  KillTaps();
  ASSERT_TRUE(run->Apply("move player near odf avrecy 50"));
  run->Frames(100);
  EXPECT_GT(run->log().Count("BuildObject", "QXRundep2"), 90);
  EXPECT_GT(run->log().Count("BuildObject", "QXRundep3"), 90);
  const int queued = run->Peek().EngineInt(layout::kUndeployCount.first);
  EXPECT_GE(queued, 0);
  EXPECT_LE(queued, 64);
}

// ---- the raid ----

TEST_F(ORLA17Test, TheRaidRenewsOnlyWhenAllFourAreDead) {
  Open(OneFrameASecond);
  run->Frames(10);
  ASSERT_TRUE(run->Apply("move player path transfound"));
  run->Frame();
  EXPECT_TRUE(run->Started("Nmisn17-B.wav"));
  EXPECT_EQ(run->log().Count("BuildObject", "hvsat"), 6) << "every ambush pair comes out";
  run->Frames(181);
  const int raid = run->FrameOfFirst("Attack");
  ASSERT_GT(raid, 0);
  SavedBlocks saved = run->Peek();
  const Handle recycler = saved.HandleAt(orla17::kRecycler);
  for (int k = 0; k < orla17::kRaiders; ++k) {
    EXPECT_EQ(run->OrderOf(saved.HandleAt(orla17::kFirstRaider + k)),
              std::to_string(qxs::kCmdAttack) + " " + std::to_string(recycler));
  }
  const int before = run->log().Count("Attack");
  for (int k = 0; k < 3; ++k) run->Kill(saved.HandleAt(orla17::kFirstRaider + k));
  run->Frames(3);
  EXPECT_EQ(run->log().Count("Attack"), before) << "one raider still lives";
  run->Kill(saved.HandleAt(orla17::kFirstRaider + 3));
  run->Frame();
  EXPECT_EQ(run->log().Count("Attack"), before + 4);
  run->Frames(3);
  EXPECT_EQ(run->log().Count("Attack"), before + 4);
}

// ---- ambushes and the way home ----

// Each pair comes out when the player nears its trigger paths: pairs 1 and 2
// within 80 of their near paths or 160 of their far ones, pair 3 within 100
// or 200; its two raiders start at its spawns and head for its goals.
TEST_F(ORLA17Test, EachAmbushPairComesOutWithinItsOwnReach) {
  struct Case {
    const char* where;
    int pair;  // 0: none
    std::vector<std::string> spawns;
    std::vector<std::string> goals;
  };
  const Case kCases[] = {
      {"-400 310", 0, {}, {}},                                                      // 90 from "spawn1a"
      {"-170 650", 0, {}, {}},                                                      // 170 from "cheat2a"
      {"-380 450", 1, {"-600 0 500", "-650 0 500"}, {"transport1", "transport2"}},  // 70 from "spawnalt1a"
      {"50 850", 2, {"-100 0 700", "100 0 700"}, {"transport3", "transport4"}},     // 150 from "cheatalt2a"
      {"400 310", 3, {"600 0 500", "650 0 500"}, {"transport5", "transport6"}},     // 90 from "spawn3a"
      {"640 750", 3, {"600 0 500", "650 0 500"}, {"transport5", "transport6"}},     // 190 from "cheatalt3a"
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.where);
    Open();
    run->Frames(5);
    ASSERT_TRUE(run->Apply(std::string("move player at ") + c.where));
    run->Frames(4);
    std::vector<std::string> spawns;  // the points of "spawn<n>b" and "spawnalt<n>b"
    std::vector<std::string> goals;
    int independent = 0;
    for (const qxs::Event* e : run->log().All("BuildObject", "hvsat")) spawns.push_back(e->Arg(2));
    for (Handle h : run->world().Handles()) {
      if (run->Obj(h)->odf != "hvsat") continue;
      goals.push_back(run->Obj(h)->commandPath);
      independent += run->log().Count("SetIndependence", std::to_string(h));
    }
    EXPECT_EQ(spawns, c.spawns);
    EXPECT_EQ(goals, c.goals);
    SavedBlocks saved = run->Peek();
    for (int pair = 1; pair <= orla17::kAmbushPairs; ++pair) {
      EXPECT_EQ(saved.Bool(orla17::kFirstAmbushPairReleased + pair - 1), pair == c.pair) << pair;
    }
    EXPECT_EQ(independent, c.pair ? 2 : 0);
  }
}

// The player hears how many taps still stand; with none the transport is
// destroyed, the quake grows, the cockpit timer starts and four messages
// follow at 60, 85, 115 and 140 s. The "dontgo" warning waits for the taps to
// fall; going on past the line sets off the group behind it, and coming back
// past "return1" the return ambusher.
TEST_F(ORLA17Test, AfterTheTapsFallTheWarningsTheMessagesAndTheAmbushesOnTheWayHome) {
  Open(OneFrameASecond);
  run->Frames(5);
  ASSERT_TRUE(run->Apply("move player at 700 1170"));  // 30 from "dontgo"
  run->Frames(2);
  EXPECT_FALSE(run->Started("Nmisn17-I.wav")) << "the taps stand";
  for (const char* message : {"Nmisn17-C1.wav", "Nmisn17-C2.wav", "Nmisn17-C3.wav"}) {
    ASSERT_TRUE(run->Apply("kill odf hbtap by player"));
    run->Frame();
    EXPECT_EQ(run->FrameOfFirst("AudioMessage", message), run->world().Frame()) << message;
  }
  ASSERT_TRUE(run->Apply("kill odf hbtap by player"));
  run->Frame();
  const int tapsDown = run->world().Frame();
  EXPECT_EQ(run->FrameOfFirst("AudioMessage", "NMisn17-C4.wav"), tapsDown);
  EXPECT_EQ(run->FrameOfFirst("StartCockpitTimer"), tapsDown);
  EXPECT_EQ(run->Peek().Int(orla17::kQuakeStrength), 6);
  run->Frame();
  EXPECT_EQ(run->FrameOfFirst("Damage", std::to_string(run->Peek().HandleAt(orla17::kAlienTransport))), tapsDown + 1);
  EXPECT_EQ(run->FrameOfFirst("AudioMessage", "Nmisn17-I.wav"), tapsDown + 1);
  EXPECT_EQ(run->log().Count("BuildObject", "hvsav"), 0);

  ASSERT_TRUE(run->Apply("move player at 850 1150"));  // 50 from "dontgo1"
  run->Frames(2);
  std::vector<std::string> group;
  for (const char* odf : {"hvsat", "hvsav"}) {
    for (const qxs::Event* e : run->log().All("BuildObject", odf)) group.push_back(std::string(odf) + " " + e->Arg(2));
  }
  EXPECT_EQ(group, (std::vector<std::string>{"hvsat 1100 0 1200", "hvsav 900 0 1000"})) << "at \"dgs1\", \"spawn1\"";

  ASSERT_TRUE(run->Apply("move player at 300 250"));  // 50 from "return1"
  run->Frames(2);
  EXPECT_EQ(run->FramesOf("BuildObject", "hvsat", 2, "500 0 300").size(), 1u) << "at \"spawnreturn\"";

  run->Frames(150);
  for (const auto& [message, delay] : std::vector<std::pair<std::string, int>>{
           {"NMisn17-D.wav", 60}, {"Nmisn17-E.wav", 85}, {"NMisn17-F.wav", 115}, {"NMisn17-G.wav", 140}}) {
    EXPECT_EQ(run->FramesOf("AudioMessage", message, 0, message), std::vector<int>{tapsDown + delay + 1}) << message;
  }
  EXPECT_EQ(run->log().Count("LoseMission"), 0) << "the timer has 30 s left";
}

// ---- the sequences after a loss ----

// The transport takes off: the sky turns flat and starry once each, in the
// frames whose game time equals its marks, and the fog darkens from 15 s on;
// the game ends 25 s after the deadline, before the take-off's own 30 s are
// over, so the fog never gets dark and the orbit is never left. The same
// after a load in the middle of the orbit.
TEST_F(ORLA17Test, TheTakeOffPlaysAlikeAcrossALoad) {
  constexpr int kDeadlineFrame = 1202;
  std::vector<std::string> sequences[2];
  for (int loaded = 0; loaded < 2; ++loaded) {
    SCOPED_TRACE(loaded ? "loaded in the orbit" : "uninterrupted");
    Open();
    ASSERT_TRUE(run->RunUntilCalled("LoseMission", "", kDeadlineFrame + 1));
    run->Frames(10);
    if (loaded) {
      ASSERT_TRUE(run->SaveAndLoad());
    }
    ASSERT_TRUE(run->RunToEnd(60));
    EXPECT_EQ(run->world().EndFrame(), kDeadlineFrame + 50) << "25 s on";
    sequences[loaded] = SequenceSince(*run, kDeadlineFrame);
    EXPECT_EQ(run->log().Count("IFace_ConsoleCmd", "sky.toggle flat"), 1);
    EXPECT_EQ(run->FrameOfFirst("IFace_ConsoleCmd", "sky.toggle flat"), kDeadlineFrame + 20) << "10 s on";
    EXPECT_EQ(run->FrameOfFirst("IFace_ConsoleCmd", "sky.toggle stars"), kDeadlineFrame + 30) << "15 s on";
    std::vector<const qxs::Event*> fog;
    for (const qxs::Event* e : run->log().All("IFace_ConsoleCmd")) {
      if (e->Arg(0).rfind("sky.fogcolor", 0) == 0) fog.push_back(e);
    }
    ASSERT_FALSE(fog.empty());
    EXPECT_EQ(fog.front()->frame, kDeadlineFrame + 31);
    EXPECT_EQ(fog.back()->frame, kDeadlineFrame + 50) << "every frame to the end";
    EXPECT_NE(fog.back()->Arg(0), "sky.fogcolor 0 0 0") << "5 s of the decay are left";
    EXPECT_EQ(run->CountAround("QXRacloud") + run->CountAround("QXRacloud2"), 10);
    EXPECT_EQ(run->log().Count("IFace_ConsoleCmd", "dome.name achillesdome.xsi"), 0);
    EXPECT_EQ(run->log().Count("LoseMission"), 1);
  }
  EXPECT_EQ(sequences[0], sequences[1]);
}

// The player cancels the orbit of the take-off: the dome comes back at once
// and the fog stops darkening; the game still ends 25 s after the deadline.
TEST_F(ORLA17Test, ACancelledTakeOffOrbitEndsTheSkysChanges) {
  constexpr int kDeadlineFrame = 1202;
  Open();
  ASSERT_TRUE(run->RunUntilCalled("LoseMission", "", kDeadlineFrame + 1));
  run->Frames(35);
  run->CancelCamera();
  ASSERT_TRUE(run->RunToEnd(60));
  EXPECT_EQ(run->world().EndFrame(), kDeadlineFrame + 50);
  EXPECT_EQ(run->FramesOf("IFace_ConsoleCmd", "dome.name achillesdome.xsi", 0, "dome.name achillesdome.xsi"),
            std::vector<int>{kDeadlineFrame + 36});
  int lastFog = 0;
  for (const qxs::Event* e : run->log().All("IFace_ConsoleCmd")) {
    if (e->Arg(0).rfind("sky.fogcolor", 0) == 0) lastFog = e->frame;
  }
  EXPECT_EQ(lastFog, kDeadlineFrame + 36) << "the fog's last step comes in the frame of the cancel";
}

// The timer runs out with the player away: the base is cleared, the
// evacuation transport lands and the camera rises from the player into the
// fog; the same after a load in the middle of it.
TEST_F(ORLA17Test, TheEvacuationPlaysAlikeAcrossALoad) {
  std::vector<std::string> sequences[2];
  for (int loaded = 0; loaded < 2; ++loaded) {
    SCOPED_TRACE(loaded ? "loaded in the evacuation" : "uninterrupted");
    Open();
    run->Frames(20);
    ASSERT_TRUE(run->Apply("move player path transfound"));
    run->Frame();
    KillTaps();
    ASSERT_TRUE(run->RunUntilCalled("LoseMission", "", 400));
    const int loss = run->world().Frame();
    EXPECT_EQ(run->CountAround("avtank"), 0) << "the units are taken out";
    EXPECT_NE(run->Player(), 0) << "the player stays";
    EXPECT_EQ(run->CountAround("avrecy") + run->CountAround("avmuf"), 0);
    EXPECT_EQ(run->CountAround("abbarr"), 1);
    run->Frames(5);
    if (loaded) {
      ASSERT_TRUE(run->SaveAndLoad());
    }
    run->Frames(20);
    sequences[loaded] = SequenceSince(*run, loss);
    EXPECT_EQ(run->FrameOfFirst("IFace_ConsoleCmd", "sky.fogcolor 170 183 178"), loss + 10) << "past 4 s, 5 a frame";
    EXPECT_EQ(run->FrameOfFirst("IFace_ConsoleCmd", "sky.fogrange 145 245"), loss + 10);
    EXPECT_EQ(run->world().camera.object, run->Player());
    ASSERT_TRUE(run->RunToEnd(40));
    EXPECT_EQ(run->world().EndFrame(), loss + 40) << "20 s on";
    EXPECT_EQ(run->log().Count("LoseMission"), 1) << "the recycler taken out is not lost again";
  }
  EXPECT_EQ(sequences[0], sequences[1]);
}
