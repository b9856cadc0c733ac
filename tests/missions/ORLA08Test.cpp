// The eighth campaign mission as a player meets it: the ORLA08 module on its
// sample map (one frame a second, so that the data pod's 1300 seconds are
// 1300 frames), driven while the tests meet the convoy, destroy artillery,
// scavengers and the launch pad, and let the player or the enemy hauler take
// the pod; and checks of what the mission builds, orders, says and shows,
// and how it ends.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EndingChecks.h"
#include "EngineLayout.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA08Slots.h"

using namespace mission_harness;

namespace {

using namespace colour;
using namespace orla08;

// On the sample map: the intro ends with its 5 s message and the base is
// built in frame 6; voice A plays in frame 13 and ends in frame 18, when the
// factory is sent home; the opening camera runs 22 s; the first data pod
// check comes 1300 s after the base.
constexpr int kBaseFrame = 6;
constexpr int kOpeningCameraOverFrame = kBaseFrame + 23;
constexpr int kFirstPodCheckFrame = kBaseFrame + 1301;

// ---- the scenarios ----

// The win comes with its voice, 15 s on.
void WinsWithTheVoice(const RunRecord& r) {
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn08-Win1.wav"), r.outcome.frame);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) + 15.0f);
  EXPECT_GE(r.FrameOf("BuildObject obdata"), kFirstPodCheckFrame);
  ExpectOpeningEndsAt(r, 6, "Nmisn08-A.wav", 6.0f, 1);
}

// The launch camera ends when the message "Fail3" does, 5 s after it began.
void LostWhenTheLaunchMessageEnds(const RunRecord& r) {
  const int fail = r.FrameOf("AudioMessage Nmisn08-Fail3.wav");
  ASSERT_GT(fail, 0);
  EXPECT_EQ(r.FrameOf("CameraPath launch_camera_path"), fail);
  EXPECT_EQ(r.outcome.frame, fail + 5);
  EXPECT_EQ(r.FrameOf("RemoveObject obdata"), fail) << "the pod goes with the transport";
}

// The convoy camera, 7 s after the hauler took the pod, was running.
void LostWithThePod(const RunRecord& r) {
  const int camera = r.FrameOf("CameraPath convoy_cam_path");
  ASSERT_GT(camera, 0);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn08-M.wav"), camera);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn08-Fail4.wav"), r.outcome.frame);
}

// With no enemy left near the convoy's geyser after the hauler took the pod
// (the convoy camera's voice), "Nmisn08-O.wav" plays at the next check,
// before the win.
void WinsAfterTheEnemyIsCleared(const RunRecord& r) {
  const int taken = r.FrameOf("AudioMessage Nmisn08-M.wav");
  ASSERT_GT(taken, 0) << "the convoy set out";
  EXPECT_GT(r.FrameOf("AudioMessage Nmisn08-O.wav"), taken);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn08-Win1.wav"), r.outcome.frame);
}

void LostEarlySixSecondsOn(const RunRecord& r) {
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn08-Fail5.wav"), r.outcome.frame);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) + 6.0f);
}

const MissionSpec kOrla08Spec = {
    "ORLA08",
    "ORLA08",
    "ORLA08Editor",
    "orla08",
    {
        // In the intro; with the pod carried by the player.
        {"win", Won, "ORLA08wn.des", {3, 1322}, WinsWithTheVoice},
        {"lose-pod-destroyed", Lost, "ORLA08f1.des", {}, LostWithThePod},
        // In the convoy camera, the pod carried by the hauler; in the launch
        // camera, whose wait for its message survives the load.
        {"lose-pod-launched", Lost, "ORLA08f2.des", {1335, 1343}, LostWhenTheLaunchMessageEnds},
        {"lose-factory", Lost, "ORLA08f3.des"},
        {"lose-scavengers", Lost, "ORLA08f4.des", {}, LostEarlySixSecondsOn},
        {"lose-pad", Lost, "ORLA08f5.des"},
        // With the pod carried by the hauler, and after the second "O".
        {"win-hauler-destroyed", Won, "ORLA08wn.des", {1330, 1370}, WinsAfterTheEnemyIsCleared},
    },
    1500};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla08Spec);

MissionSetup Orla08(std::function<void(qxs::World&)> prepare = {}) {
  return MissionSetup{Deliverable("ORLA08"), SampleMap("orla08"), std::move(prepare)};
}

class ORLA08Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(Orla08(std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  void RunToFrame(int frame) { run->Frames(frame - run->world().Frame()); }
  Handle Factory() { return run->Newest("avmuf8"); }
  // The player meets the factory once it has been sent home and the opening
  // camera is over.
  void JoinConvoy() {
    RunToFrame(kOpeningCameraOverFrame + 1);
    run->MoveNear(run->Player(), Factory(), 20.0f);
    ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn08-B.wav", 5));
  }
  bool Joined() { return run->log().Count("AudioMessage", "Nmisn08-B.wav") > 0; }
  std::string OrderOf(Handle unit) { return run->OrderOf(unit); }
  static std::string Order(int command, const std::string& target) { return std::to_string(command) + " " + target; }
  static std::string Order(int command, Handle target) { return Order(command, std::to_string(target)); }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the saved layout ----

TEST(ORLA08Layout, SlotsSitWhereTheSavedGameHasThem) {
  ExpectPinned(SlotPins{.readElsewhere = {{"kWaitedMessage", kWaitedMessage, 0}},
                        .unseenByTheSavedBytes = {{"kIntroOver", kIntroOver, 3},
                                                  {"kBaseBuilt", kBaseBuilt, 7},
                                                  {"kEnemyTookPod", kEnemyTookPod, 8},
                                                  {"kArtilleryDestroyed", kArtilleryDestroyed, 13},
                                                  {"kPodPlaced", kPodPlaced, 16},
                                                  {"kConvoyJoined", kConvoyJoined, 18},
                                                  {"kFirstTurretTankSent", kFirstTurretTankSent, 20},
                                                  {"kPodCarriedByPlayer", kPodCarriedByPlayer, 31},
                                                  {"kPodCarriedByEnemy", kPodCarriedByEnemy, 32},
                                                  {"kPodFree", kPodFree, 33},
                                                  {"kPickupOrdered", kPickupOrdered, 34},
                                                  {"kMissionEnded", kMissionEnded, 36},
                                                  {"kScavengersStopped", kScavengersStopped, 49},
                                                  {"kFactorySentHome", kFactorySentHome, 54},
                                                  {"kOpeningCameraRunning", kOpeningCameraRunning, 59},
                                                  {"kSecondVoiceOPlayed", kSecondVoiceOPlayed, 60},
                                                  {"kFirstTurretTankOrder", kFirstTurretTankOrder, 10},
                                                  {"kNextVictoryCheck", kNextVictoryCheck, 14},
                                                  {"kConvoyCameraTime", kConvoyCameraTime, 23},
                                                  {"kUnusedTimer", kUnusedTimer, 26},
                                                  {"kVoiceCNCheck", kVoiceCNCheck, 27},
                                                  {"kPod", kPod, 16},
                                                  {"kHauler", kHauler, 21},
                                                  {"kFirstTurretTank", kFirstTurretTank, 35},
                                                  {"kFirstFighter", kFirstFighter, 39},
                                                  {"kFirstScavenger", kFirstScavenger, 45},
                                                  {"kPodCarrier", kPodCarrier, 57},
                                                  {"kFirstEscort", kFirstEscort, 58},
                                                  {"kNavAlienRelic", kNavAlienRelic, 68}}});
  MissionRun run(Orla08());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 61, 28, 69, 9);
  SavedBlocks saved = run.Peek();
  EXPECT_FLOAT_EQ(saved.Float(kNextPodCheck), 99999.0f);
  EXPECT_FLOAT_EQ(saved.Float(kUnusedTimer), 99999.0f) << "the fresh load's value: the first frame leaves it";
}

// ---- the intro and the cut-scene cameras ----

TEST_F(ORLA08Test, IntroWalkersCannotBeDestroyedAndTheIntroIsClearedAway) {
  Open();
  run->Frame();
  const Handle walker = run->Newest("svwalk8");
  ASSERT_NE(walker, 0);
  run->Damage(walker, 1e6f);
  EXPECT_NE(run->Obj(walker), nullptr) << "a maximum health of 0: damage cannot destroy it";
  EXPECT_EQ(run->log().Count("SetMaxAmmo"), 2);
  EXPECT_EQ(run->log().Count("SetNoScrapFlagByHandle"), 12);
  EXPECT_EQ(run->Obj(walker)->skill, 3);
  for (const char* craft : {"avfigh08", "avtank08"}) {
    while (run->Newest(craft)) run->Kill(run->Newest(craft));
  }
  run->Frame();
  EXPECT_EQ(OrderOf(walker), Order(qxs::kCmdGoto, "SGolemend")) << "the craft are down: the walkers walk off";
  RunToFrame(kBaseFrame);
  for (const char* odf : {"svwalk8", "abapc_r", "asbody01", "asbody05"}) EXPECT_EQ(run->CountAround(odf), 0) << odf;
  EXPECT_EQ(run->log().Count("BuildObject", "avmuf8"), 1) << "the base is built in the frame the intro ends";
}

// The heights ramp by a per-second amount; a host that reports a tick rate of
// 0 leaves them where they are instead of dividing by it.
TEST_F(ORLA08Test, CameraHeightsRampPerSecondAndHoldAtATickRateOfZero) {
  struct Case {
    std::optional<int> reportedRate;
    int introHeight;
  };
  for (const Case& c : {Case{std::nullopt, 500 + 3 * 50}, Case{0, 500}}) {
    Open([&c](qxs::World& w) {
      w.misreportedTickRate = c.reportedRate;
      w.SetAudioLength("Nmisn08-intro.wav", 100.0f);
    });
    run->Frames(3);
    EXPECT_EQ(run->Peek().Int(kIntroCameraHeight), c.introHeight);
  }
  Open();
  JoinConvoy();
  ASSERT_TRUE(run->RunUntilCalled("CameraPath", "camera_path", 20));
  run->Frames(2);
  EXPECT_EQ(run->Peek().Int(kArtilleryCameraHeight), 950 + 3 * 900) << "three steps of 900 a second";
}

// ---- the convoy ----

TEST_F(ORLA08Test, ConvoyJoinsOnlyOnceVoiceAHasEndedAndThePlayerMeetsTheFactory) {
  Open([](qxs::World& w) { w.SetAudioLength("Nmisn08-A.wav", 30.0f); });
  RunToFrame(kBaseFrame + 2);
  const Handle factory = Factory();
  run->MoveNear(run->Player(), factory, 10.0f);
  RunToFrame(40);
  EXPECT_FALSE(Joined()) << "voice A is still playing: the factory has not been sent home";
  run->MoveNear(run->Player(), factory, 60.0f);
  run->FinishAudio("Nmisn08-A.wav");
  run->Frame();
  EXPECT_EQ(OrderOf(factory), Order(qxs::kCmdGoto, "return_path"));
  run->Frames(4);
  EXPECT_FALSE(Joined()) << "60 away is not within 56";
  run->MoveNear(run->Player(), factory, 50.0f);
  run->Frames(2);
  ASSERT_TRUE(Joined());
  for (const char* odf : {"avmuf8", "avslf", "avcnst7", "avscav"}) {
    EXPECT_EQ(run->Obj(run->Newest(odf))->team, 1) << odf;
  }
  // The hand-over frames: the engine moves the factory to team 1's record and
  // the mission follows it there without ever seeing it gone.
  run->Frames(5);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
  SavedBlocks saved = run->Peek();
  EXPECT_EQ(saved.HandleAt(kConvoyFactory), saved.EngineHandle(layout::kFactory.first + 1));
  EXPECT_EQ(saved.HandleAt(kConvoyArmory), saved.EngineHandle(layout::kArmory.first + 1));
  EXPECT_NE(saved.HandleAt(kConvoyFactory), 0);
  EXPECT_EQ(saved.EngineInt(layout::kCurrentPilots.first + 1), 7);
  EXPECT_EQ(run->world().teams[1].scrap, 20) << "given once the convoy's capacity counts for team 1";
  EXPECT_EQ(run->log().Count("SetTeamScrap", "1"), 1);
}

// The artillery camera and what follows it need artillery 6: without it
// there is no camera, no plan "misn09.aip" and no voice C or N. Lost while the
// camera runs, it ends the camera there.
TEST_F(ORLA08Test, ArtillerySixCarriesTheCameraThePlanAndVoicesCAndN) {
  struct Case {
    const char* name;
    int killAfterCameraFrames;  // -1: never; 0: before the convoy joins
    bool planAndVoices;
  };
  for (const Case& c : {Case{"standing", -1, true}, Case{"lost before", 0, false}, Case{"lost during", 3, false}}) {
    SCOPED_TRACE(c.name);
    Open();
    if (c.killAfterCameraFrames == 0) {
      RunToFrame(kBaseFrame + 1);
      run->Kill(run->Newest("svartl8"));  // the last built: artillery 6
    }
    JoinConvoy();
    if (c.killAfterCameraFrames > 0) {
      ASSERT_TRUE(run->RunUntilCalled("CameraPath", "camera_path", 20));
      run->Frames(c.killAfterCameraFrames);
      run->Kill(run->Newest("svartl8"));
      run->Frame();
      EXPECT_EQ(run->log().Last("CameraFinish")->frame, run->world().Frame()) << "the camera ends at once";
    }
    run->MoveToPath(run->Player(), "cam1");
    run->Frames(120);
    const std::vector<const qxs::Event*> shots = run->log().All("CameraPath", "camera_path");
    EXPECT_EQ(shots.empty(), c.killAfterCameraFrames == 0);
    for (size_t k = 1; k < shots.size(); ++k) {
      EXPECT_EQ(std::stoi(shots[k]->Arg(1)) - std::stoi(shots[k - 1]->Arg(1)), 900) << "it climbs 900 a second";
    }
    EXPECT_EQ(run->log().Count("SetPlan", "misn09.aip"), c.planAndVoices ? 1 : 0);
    EXPECT_EQ(run->Started("Nmisn08-C.wav"), c.planAndVoices);
    EXPECT_EQ(run->Started("Nmisn08-N.wav"), c.planAndVoices) << "the player is at the Choke Point camera";
    EXPECT_EQ(run->world().camera.ready, false);
  }
}

// Before the artillery falls and before voice K (700 s after the base),
// losing the three scavengers with less than 10 scrap loses.
TEST_F(ORLA08Test, EarlyLossOnlyBeforeTheArtilleryFallsAndBeforeVoiceK) {
  struct Case {
    const char* name;
    std::function<void()> before;
    bool lost;
  };
  const Case kCases[] = {
      {"at once", [] {}, true},
      {"artillery destroyed first",
       [this] {
         while (run->Newest("svartl8")) run->Kill(run->Newest("svartl8"));
         run->Frame();
       },
       false},
      {"after voice K", [this] { RunToFrame(kBaseFrame + 702); }, false},
      {"with the convoy's 20 scrap", [this] { JoinConvoy(); }, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Open();
    RunToFrame(kBaseFrame + 8);  // the factory counts as deployed: the scavengers stop
    c.before();
    while (run->Newest("avscav")) run->Kill(run->Newest("avscav"));
    run->Frames(3);
    EXPECT_EQ(run->Outcome().kind, c.lost ? qxs::Outcome::Lost : qxs::Outcome::Running);
  }
}

// ---- the data pod ----

// The pod comes 1300 s after the base at the earliest, and only while the
// player is more than 400 from the convoy's geyser. Then whoever takes it is
// followed: the player's side, or the hauler, which turns it to team 3 and
// sets the enemy convoy out; a pod dropped is neutral again and the hauler
// is sent for it.
TEST_F(ORLA08Test, DataPodComesLateAndFollowsWhoeverCarriesIt) {
  Open();
  RunToFrame(kFirstPodCheckFrame + 5);
  EXPECT_EQ(run->Newest("obdata"), 0) << "the player is within 400 of the convoy's geyser";
  run->MoveToPath(run->Player(), "lookout");
  ASSERT_TRUE(run->RunUntilCalled("BuildObject", "obdata", 12));
  const Handle geyser = run->ByLabel("convoy_geyser");
  EXPECT_EQ(run->Obj(run->Newest("obdata"))->where.posit.x, run->Obj(geyser)->where.posit.x);
  EXPECT_EQ(run->log().Count("SetPlan", "misn09b.aip"), 1);
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("misn0901.otf", kRed), Line("misn0902.otf", kWhite),
                                                         Line("misn0903.otf", kWhite)}));
  const qxs::SavedGame podPlaced = run->game().Save();

  {
    SCOPED_TRACE("the player takes it before the hauler is sent, and his craft is lost");
    ASSERT_TRUE(run->Apply("carry odf obdata by player"));
    run->Frame();
    EXPECT_TRUE(run->Peek().Bool(kPodCarriedByPlayer));
    const int pickups = run->log().Count("Pickup");
    run->Kill(run->Player());
    run->Frame();
    SavedBlocks saved = run->Peek();
    EXPECT_TRUE(saved.Bool(kPodFree));
    EXPECT_FALSE(saved.Bool(kPodCarriedByPlayer));
    EXPECT_EQ(run->Obj(run->Newest("obdata"))->team, 0);
    EXPECT_EQ(run->log().Count("Pickup"), pickups + 1) << "the hauler is sent for it again";
    EXPECT_EQ(OrderOf(run->Newest("svhaul")), Order(qxs::kCmdPickup, run->Newest("obdata")));
  }
  {
    SCOPED_TRACE("the hauler takes it, and is destroyed");
    ASSERT_TRUE(run->LoadSaved(podPlaced));
    ASSERT_TRUE(run->Apply("carry odf obdata by odf svhaul"));
    run->Frame();
    const Handle pod = run->Newest("obdata");
    const Handle hauler = run->Newest("svhaul");
    EXPECT_EQ(run->Obj(pod)->team, 3);
    EXPECT_TRUE(run->Peek().Bool(kEnemyTookPod));
    EXPECT_TRUE(run->Obj(pod)->objectiveOn);
    EXPECT_EQ(run->Obj(pod)->objectiveName, "Alien Relic");
    EXPECT_EQ(OrderOf(hauler), Order(qxs::kCmdGoto, "soviet_path"));
    EXPECT_EQ(run->log().Count("Dropoff", std::to_string(hauler)), 1);
    int escorts = 0;
    for (const qxs::Event* e : run->log().All("Follow")) escorts += e->Arg(1) == std::to_string(hauler);
    EXPECT_EQ(escorts, 10);
    run->Kill(hauler);
    run->Frame();
    EXPECT_EQ(run->Obj(pod)->team, 0) << "dropped: neutral again";
    EXPECT_TRUE(run->Peek().Bool(kPodFree));
    EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
  }
}

// The factory standing within 320 of the cut-off geyser completes the second
// objective once the artillery has fallen (the first one done) or the pod has
// come (the first one failed); before either it counts for nothing.
TEST_F(ORLA08Test, FactoryAtTheCutOffGeyserCompletesTheSecondObjective) {
  struct Case {
    const char* name;
    bool artilleryDestroyed;
    const char* firstLine;
  };
  for (const Case& c : {Case{"artillery destroyed", true, kGreen}, Case{"pod placed", false, kRed}}) {
    SCOPED_TRACE(c.name);
    Open();
    RunToFrame(kBaseFrame + 10);
    run->MoveNear(Factory(), run->ByLabel("cut_off_geyser"), 200.0f);
    run->Frames(5);
    EXPECT_FALSE(run->Peek().Bool(kCutOffGeyserReached)) << "neither has happened yet";
    if (c.artilleryDestroyed) {
      while (run->Newest("svartl8")) run->Kill(run->Newest("svartl8"));
    } else {
      run->MoveToPath(run->Player(), "lookout");
      ASSERT_TRUE(run->RunUntilCalled("BuildObject", "obdata", kFirstPodCheckFrame + 5));
    }
    run->Frames(3);
    EXPECT_TRUE(run->Peek().Bool(kCutOffGeyserReached));
    EXPECT_EQ(run->Objectives(),
              (std::vector<std::string>{Line("misn0901.otf", c.firstLine), Line("misn0902.otf", kGreen),
                                        Line("misn0903.otf", kWhite)}));
  }
}

// With the pad gone, the transport above it takes 9000 damage every frame.
TEST_F(ORLA08Test, PadDestroyedDamagesTheTransportEveryFrameAndLoses) {
  Open([](qxs::World& w) {
    w.Files().Add("svtrans_lnto.odf", "[GameObjectClass]\nclassLabel = transport\nmaxHealth = 30000\n");
  });
  RunToFrame(kBaseFrame + 4);
  run->Kill(run->Newest("sblpadprop"));
  const int lost = run->world().Frame() + 1;
  run->Frames(6);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Lost);
  EXPECT_EQ(run->Outcome().debriefing, "ORLA08f5.des");
  EXPECT_EQ(run->Outcome().frame, lost);
  EXPECT_EQ(run->log().Count("Damage"), 4) << "30000 health: four frames of 9000";
  EXPECT_EQ(run->Newest("svtrans_lnto"), 0);
}

// ---- filing ----

// Each kind fills the first slot that holds 0; a dead unit keeps its slot, and
// turret tanks that find every slot taken roam.
TEST_F(ORLA08Test, NewUnitsFillTheFirstEmptySlotAndADeadUnitKeepsItsSlot) {
  Open([](qxs::World& w) {
    w.Files().Add("svscav.odf", "[GameObjectClass]\nclassLabel = scavenger\n");
    w.Files().Add("svscavr.odf", "[GameObjectClass]\nclassLabel = scavenger\nQXRClasslabel = slfscav\n");
  });
  RunToFrame(kBaseFrame + 2);
  auto build = [this](const std::string& odf, int team) {
    EXPECT_TRUE(run->Apply("build " + odf + " " + std::to_string(team) + " at 900 900"));
    return run->Newest(odf);
  };
  std::vector<Handle> tanks;
  for (int k = 0; k < 4; ++k) tanks.push_back(build("svturr", 2));
  run->Kill(tanks[1]);
  const Handle fifth = build("svturr", 2);
  build("svscavr", 2);
  const Handle scavenger = build("svscav", 2);
  const Handle walker = build("avwalk", 1);
  const Handle silo = build("absilo", 1);
  SavedBlocks saved = run->Peek();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(saved.HandleAt(kFirstTurretTank + k), tanks[static_cast<size_t>(k)]) << k;
  EXPECT_EQ(saved.EngineInt(layout::kRoamerList.count.first + 2), 1) << "the fifth roams";
  EXPECT_EQ(saved.EngineHandle(layout::kRoamerList.entriesFirst + 128 * 2), fifth);
  EXPECT_EQ(saved.HandleAt(kFirstScavenger), scavenger) << "a scavenger of a production label is not filed";
  EXPECT_EQ(saved.HandleAt(kFirstScavenger + 1), 0);
  EXPECT_EQ(saved.HandleAt(kWalker), walker);
  EXPECT_EQ(saved.HandleAt(kSilo), silo);
  run->Frame();
  EXPECT_TRUE(run->Peek().Bool(kScavengersStopped));
}

// ---- the alien object ----

TEST_F(ORLA08Test, AlienObjectVisitedAndInspectedGivesItsCamera) {
  Open();
  RunToFrame(kBaseFrame + 32);
  run->MoveNear(run->Player(), run->Newest("hbcharon"), 30.0f);
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "Nmisn08-E.wav", 3));
  run->Frames(3);
  EXPECT_FALSE(run->Started("Nmisn08-F.wav")) << "not yet inspected";
  ASSERT_TRUE(run->Apply("inspect odf hbcharon"));
  run->Frame();
  EXPECT_TRUE(run->Started("Nmisn08-F.wav"));
  const qxs::Event* nav = run->log().Last("SetObjectiveName");
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->Arg(1), "Alien Relic");
  EXPECT_EQ(run->log().Count("BuildObject", "apcamr"), 2);
}
