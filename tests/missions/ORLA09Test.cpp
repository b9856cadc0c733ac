// The ninth campaign mission as a player meets it: the ORLA09 module on its
// sample map, driven while the tests let the enemy's tug out, move the relic,
// take it with the player's units or the tug, and destroy carriers, relic and
// recycler; and checks of the route the tug takes, the relic's repair, the
// artillery's strikes and how the mission ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EndingChecks.h"
#include "EngineLayout.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA09Slots.h"

using namespace mission_harness;

namespace {

using namespace orla09;

// On the sample map the opening ends with its 5 s message in frame 51, and
// the base is built in that frame.
constexpr int kBaseFrame = 51;

// ---- the scenarios ----

void WinsWithTheVoice(const RunRecord& r) {
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn09-Win.wav"), r.outcome.frame);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) / 10.0f + 15.0f);
  ExpectOpeningEndsAt(r, 51);
}

// The relic-taken camera, then the loss camera, which ends with its message.
void LostWhenTheLossCameraEnds(const RunRecord& r) {
  EXPECT_GT(r.FrameOf("AudioMessage Nmisn09-B.wav"), 0);
  const int fail = r.FrameOf("AudioMessage Nmisn09-Fail1.wav");
  ASSERT_GT(fail, 0);
  EXPECT_EQ(r.outcome.frame, fail + 50);
}

const MissionSpec kOrla09Spec = {"ORLA09",
                                 "ORLA09",
                                 "ORLA09Editor",
                                 "orla09",
                                 {
                                     // In the opening glide; with the relic carried by the player.
                                     {"win", Won, "ORLA09wn.des", {20, 85}, WinsWithTheVoice},
                                     // With the relic carried by the tug, in the relic-taken orbit; in
                                     // the loss camera, which waits for its message across the load.
                                     {"lose-relic-taken", Lost, "ORLA09fl1.des", {100, 155}, LostWhenTheLossCameraEnds},
                                     {"lose-relic-destroyed", Lost, "ORLA09fl2.des"},
                                     {"lose-recycler", Lost, "ORLA09fl3.des"},
                                 },
                                 600};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla09Spec);

MissionSetup Orla09(std::function<void(qxs::World&)> prepare = {}) {
  return MissionSetup{Deliverable("ORLA09"), SampleMap("orla09"), std::move(prepare)};
}

// An engine bool as the saved game holds it.
bool SavedEngineBool(MissionRun& run, int index) { return run.Peek().EngineBool(index); }

class ORLA09Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(Orla09(std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  void RunToFrame(int frame) { run->Frames(frame - run->world().Frame()); }
  Handle Relic() { return run->Newest("hbsavchunk"); }
  Handle Tug() { return run->Newest("svhaul"); }
  void MoveRelicTo(float x, float z) {
    ASSERT_TRUE(run->Apply("move odf hbsavchunk at " + std::to_string(x) + " " + std::to_string(z)));
  }
  // The enemy's factory turns out a tug; the next frame it chooses its route.
  Handle SendTug() {
    EXPECT_TRUE(run->Apply("build svhaul 2 near odf svmuf 30"));
    run->Frame();
    return Tug();
  }
  // The nearest post the mission holds, 1 to 7; 0 when none is set.
  int NearestPost() {
    SavedBlocks saved = run->Peek();
    for (int r = 0; r < kRouteCount; ++r) {
      if (saved.Bool(kFirstNearestPost + r)) return r + 1;
    }
    return 0;
  }
  std::string OrderOf(Handle unit) { return run->OrderOf(unit); }
  static std::string GotoPath(const std::string& path) { return std::to_string(qxs::kCmdGoto) + " " + path; }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the saved layout ----

TEST(ORLA09Layout, SlotsSitWhereTheSavedGameHasThem) {
  ExpectPinned(SlotPins{.readElsewhere = {{"kWaitedMessage", kWaitedMessage, 0}},
                        .unseenByTheSavedBytes = {{"kOpeningCameraDone", kOpeningCameraDone, 2},
                                                  {"kBaseBuilt", kBaseBuilt, 6},
                                                  {"kFirstNearestPost", kFirstNearestPost, 12},
                                                  {"kEnemyCarries", kEnemyCarries, 19},
                                                  {"kPlayerCarries", kPlayerCarries, 21},
                                                  {"kFirstRouteTaken", kFirstRouteTaken, 22},
                                                  {"kFirstSentBack", kFirstSentBack, 30},
                                                  {"kTugHasRelic", kTugHasRelic, 38},
                                                  {"kRouteChosen", kRouteChosen, 57},
                                                  {"kEnded", kEnded, 67},
                                                  {"kCarrierAttacked", kCarrierAttacked, 68},
                                                  {"kRelicTakenAnnounced", kRelicTakenAnnounced, 69},
                                                  {"kArtillery1", kArtillery1, 9},
                                                  {"kTurretTank1", kTurretTank1, 12},
                                                  {"kFighter1", kFighter1, 18},
                                                  {"kLightTank1", kLightTank1, 20},
                                                  {"kHowitzer1", kHowitzer1, 31}}});
  MissionRun run(Orla09());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 72, 14, 33, 4);
  SavedBlocks saved = run.Peek();
  EXPECT_FLOAT_EQ(saved.Float(kNextArtilleryStrike), 180.0f) << "a game time, not a delay";
  EXPECT_FLOAT_EQ(saved.Float(kRelicTakenCameraEnd), 9999999.0f);
  EXPECT_FLOAT_EQ(saved.Float(kUnusedFour), 4.0f);
  EXPECT_TRUE(saved.Bool(kRelicFree));
}

// What the one-time build writes into the engine and reads back from it sits
// at the engine elements the saved game has for them: bools 20660-20661,
// ints 6275-6276, handles 193, 194 and 210. The player's new recycler is read
// in the build frame, so that frame loses nothing.
TEST_F(ORLA09Test, TheEngineFieldsTheMissionUsesAreTheSavedElements) {
  EXPECT_EQ(layout::kUseQX1Pilots.first + 1, 20660);
  EXPECT_EQ(layout::kCurrentPilots.first + 2, 6276);
  EXPECT_EQ(layout::kRecycler.first + 1, 193);
  EXPECT_EQ(layout::kFactory.first + 2, 210);
  Open();
  RunToFrame(kBaseFrame);
  EXPECT_EQ(run->log().Count("BuildObject", "avrecy"), 1);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
  SavedBlocks saved = run->Peek();
  EXPECT_EQ(saved.EngineInt(6275), 10);
  EXPECT_EQ(saved.EngineInt(6276), 40);
  EXPECT_EQ(saved.HandleAt(kOwnRecycler), saved.EngineHandle(193));
  EXPECT_EQ(saved.HandleAt(kEnemyRecycler), saved.EngineHandle(194));
  EXPECT_EQ(saved.HandleAt(kEnemyFactory), saved.EngineHandle(210));
  EXPECT_NE(saved.HandleAt(kOwnRecycler), 0);
  EXPECT_NE(saved.HandleAt(kEnemyFactory), 0);
  EXPECT_TRUE(SavedEngineBool(*run, 20660));
  EXPECT_TRUE(SavedEngineBool(*run, 20661));
  EXPECT_FALSE(SavedEngineBool(*run, 20662));
}

// ---- the tug ----

// The post strictly nearest the relic chooses the tug's route; a tie at the
// first choice leaves the tug without orders, a tie later the last choice.
TEST_F(ORLA09Test, TugTakesTheRouteOfTheStrictlyNearestPost) {
  struct Case {
    float x, z;
    int post;  // 0: a tie, no route
    const char* outbound;
  };
  const Case kCases[] = {
      {1000.0f, 0.0f, 1, "relic_path1"},
      {1000.0f, 690.0f, 5, "attack_path_south"},
      {1000.0f, -840.0f, 6, "attack_path_north"},
      {1050.0f, 125.0f, 0, nullptr},  // as far from "geyser1" as from "geyser2"
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.post));
    Open();
    RunToFrame(kBaseFrame + 2);
    MoveRelicTo(c.x, c.z);
    const Handle tug = SendTug();
    EXPECT_EQ(NearestPost(), c.post);
    EXPECT_TRUE(run->Peek().Bool(kRouteChosen));
    EXPECT_EQ(OrderOf(tug), c.outbound ? GotoPath(c.outbound) : "0 0");
  }

  SCOPED_TRACE("a tie later: the last choice stands, and the next tug goes the same way");
  Open();
  RunToFrame(kBaseFrame + 2);
  MoveRelicTo(1000.0f, -390.0f);
  run->Kill(SendTug());
  run->Frame();
  EXPECT_EQ(NearestPost(), 3);
  EXPECT_FALSE(run->Peek().Bool(kRouteChosen)) << "the tug is gone: the route is forgotten";
  MoveRelicTo(1050.0f, 125.0f);
  const Handle next = SendTug();
  EXPECT_EQ(NearestPost(), 3) << "a tie: the last choice stands";
  EXPECT_EQ(OrderOf(next), GotoPath("attack_path_central"));
}

// A relic dropped by a dying carrier of the player's side is free again, and
// the tug's route is chosen anew from where it lies.
TEST_F(ORLA09Test, ARelicDroppedByADyingCarrierIsFreeAndTheRouteChosenAnew) {
  Open();
  RunToFrame(kBaseFrame + 2);
  const Handle tug = SendTug();
  EXPECT_EQ(NearestPost(), 1);
  ASSERT_TRUE(run->Apply("build avtank 1 near odf hbsavchunk 5"));
  const Handle carrier = run->Newest("avtank");
  ASSERT_TRUE(run->Apply("carry odf hbsavchunk by handle " + std::to_string(carrier)));
  run->Frame();
  EXPECT_TRUE(run->Peek().Bool(kPlayerCarries));
  EXPECT_EQ(OrderOf(run->Newest("svartl")), std::to_string(qxs::kCmdAttack) + " " + std::to_string(carrier))
      << "the enemy turns on the carrier";
  run->MoveToPath(carrier, "attack_path_south", 1);  // beside "geyser3"
  run->Frame();
  run->Kill(carrier);
  run->Frame();
  SavedBlocks saved = run->Peek();
  EXPECT_TRUE(saved.Bool(kRelicFree));
  EXPECT_FALSE(saved.Bool(kPlayerCarries));
  EXPECT_EQ(NearestPost(), 3);
  EXPECT_EQ(OrderOf(tug), GotoPath("attack_path_central"));
  EXPECT_EQ(run->Obj(Relic())->carrier, 0);
}

// The enemy turns on the relic's carrier once, in the frame it is seen: a
// slot no unit has been filed into yet is no lost unit, so the order is not
// given again every frame.
TEST_F(ORLA09Test, TheCarrierIsAttackedOnceWhileItHoldsTheRelic) {
  Open();
  RunToFrame(kBaseFrame + 2);
  ASSERT_TRUE(run->Apply("build avtank 1 near odf hbsavchunk 5"));
  const Handle carrier = run->Newest("avtank");
  ASSERT_TRUE(run->Apply("carry odf hbsavchunk by handle " + std::to_string(carrier)));
  run->Frames(50);
  for (HandleSlot howitzer : {kHowitzer1, kHowitzer2}) {
    const Handle unit = run->Peek().HandleAt(howitzer);
    const std::vector<int> frames = run->FramesOf("Attack", std::to_string(unit), 1, std::to_string(carrier));
    ASSERT_FALSE(frames.empty()) << howitzer;
    EXPECT_EQ(frames.front(), frames.back()) << "ordered in the frame the carrier is seen, not again";
    EXPECT_EQ(OrderOf(unit), std::to_string(qxs::kCmdAttack) + " " + std::to_string(carrier));
  }
  EXPECT_TRUE(run->Peek().Bool(kCarrierAttacked));
}

// The tug near the relic takes it and goes home along its route's way back.
TEST_F(ORLA09Test, TugTakesTheRelicHomeAlongItsRoute) {
  Open();
  RunToFrame(kBaseFrame + 2);
  MoveRelicTo(1000.0f, 690.0f);
  const Handle tug = SendTug();
  run->MoveNear(tug, Relic(), 100.0f);
  run->Frame();
  EXPECT_EQ(OrderOf(tug), GotoPath("attack_path_south")) << "100 from the relic: not yet";
  run->MoveNear(tug, Relic(), 50.0f);
  run->Frame();
  EXPECT_EQ(OrderOf(tug), std::to_string(qxs::kCmdPickup) + " " + std::to_string(Relic()));
  ASSERT_TRUE(run->Apply("carry odf hbsavchunk by odf svhaul"));
  run->Frame();
  EXPECT_TRUE(run->Peek().Bool(kEnemyCarries));
  EXPECT_EQ(OrderOf(tug), GotoPath("ssouth_return_path"));
  EXPECT_TRUE(run->Started("Nmisn09-B.wav"));
}

// Once the player's side has the relic, a tug out on route 3 goes back to its
// post: at once when it was told to pick the relic up, else once it is within
// 40 of the post.
TEST_F(ORLA09Test, TugOutOnItsRouteGoesBackToItsPostOnceThePlayerHasTheRelic) {
  for (const bool pickupOrdered : {true, false}) {
    SCOPED_TRACE(pickupOrdered ? "told to pick it up" : "on its way out");
    Open();
    RunToFrame(kBaseFrame + 2);
    MoveRelicTo(1000.0f, -300.0f);  // 100 from "geyser3"
    const Handle tug = SendTug();
    ASSERT_EQ(NearestPost(), 3);
    if (pickupOrdered) {
      ASSERT_TRUE(run->Apply("move odf svhaul at 1000 -240"));
      run->Frame();
      ASSERT_TRUE(run->Peek().Bool(kTugHasRelic));
    }
    ASSERT_TRUE(run->Apply("carry odf hbsavchunk by player"));
    run->Frame();
    if (!pickupOrdered) {
      EXPECT_EQ(OrderOf(tug), GotoPath("attack_path_central")) << "far from its post";
      ASSERT_TRUE(run->Apply("move odf svhaul near label geyser3 30"));
      run->Frame();
    }
    SavedBlocks saved = run->Peek();
    EXPECT_EQ(OrderOf(tug), std::to_string(qxs::kCmdGoto) + " " + std::to_string(saved.HandleAt(kFirstPost + 2)));
    EXPECT_FALSE(saved.Bool(kFirstRouteTaken + 2));
    EXPECT_TRUE(saved.Bool(kFirstSentBack + 1));
    EXPECT_FALSE(saved.Bool(kTugHasRelic));
  }
}

// The tug lost while it carries the relic: the relic lies free, and the
// light tanks that followed the tug go for it.
TEST_F(ORLA09Test, TugLostWithTheRelicFreesItAndTheLightTanksGoForIt) {
  Open();
  RunToFrame(kBaseFrame + 2);
  for (int k = 0; k < 2; ++k) ASSERT_TRUE(run->Apply("build svltnk 2 near odf svmuf 40"));
  const Handle tug = SendTug();
  ASSERT_TRUE(run->Apply("carry odf hbsavchunk by odf svhaul"));
  run->Frame();
  ASSERT_TRUE(run->Peek().Bool(kEnemyCarries));
  run->Kill(tug);
  run->Frame();
  SavedBlocks saved = run->Peek();
  EXPECT_TRUE(saved.Bool(kRelicFree));
  EXPECT_FALSE(saved.Bool(kEnemyCarries));
  EXPECT_FALSE(saved.Bool(kRouteChosen));
  for (int tank : {kLightTank1, kLightTank2}) {
    const qxs::Event* order = run->log().Last("Goto", std::to_string(saved.HandleAt(tank)));
    ASSERT_NE(order, nullptr) << tank;
    EXPECT_EQ(order->frame, run->world().Frame());
    EXPECT_EQ(order->Arg(1), std::to_string(Relic()));
  }
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

// ---- the relic, the strikes, the opening ----

// The relic repairs by 100 every second from the build, whether or not the
// host sent the fresh load before the first frame.
TEST_F(ORLA09Test, TheRelicRepairsOnBothStartPaths) {
  for (bool freshLoad : {true, false}) {
    SCOPED_TRACE(freshLoad ? "fresh load" : "no fresh load");
    qxs::Game game;
    ASSERT_TRUE(game.world().LoadSharedData(SampleMap("common")));
    ASSERT_TRUE(game.world().LoadMapFolder(SampleMap("orla09")));
    std::string error;
    ASSERT_TRUE(game.Load(Deliverable("ORLA09"), true, &error)) << error;
    game.StartNew(freshLoad);
    game.Frames(kBaseFrame + 5);
    Handle relic = 0;
    for (Handle h : game.world().Handles()) {
      if (game.world().Find(h)->odf == "hbsavchunk") relic = h;
    }
    ASSERT_NE(relic, 0);
    qxs::Object& o = *game.world().Find(relic);
    o.health = o.maxHealth - 1000;
    game.Frames(10);
    EXPECT_EQ(o.health, o.maxHealth - 900) << "one second: one repair";
    game.Frames(20);
    EXPECT_EQ(o.health, o.maxHealth - 700);
  }
}

// The first strike comes at game time 180, then one every 150 s, at post 1,
// or at the player while he is within 160 of it.
TEST_F(ORLA09Test, ArtilleryStrikesEvery150SecondsAtThePlayerOnlyNearPostOne) {
  Open([](qxs::World& w) { w.tickRate = 1; });
  const Handle post = run->ByLabel("geyser1");
  auto strikeFrames = [this](Handle target) {
    std::vector<int> frames;
    for (const qxs::Event* e : run->log().All("Attack")) {
      if (run->Obj(std::stoi(e->Arg(0)))->odf == "svartl" && e->Arg(1) == std::to_string(target) &&
          (frames.empty() || frames.back() != e->frame)) {
        frames.push_back(e->frame);
      }
    }
    return frames;
  };
  RunToFrame(185);
  Handle tap = 0;
  for (Handle h : run->world().Handles()) {
    const qxs::Object* o = run->Obj(h);
    if (o->odf == "qxrtapgysr" && o->where.posit.x == run->Obj(post)->where.posit.x &&
        o->where.posit.z == run->Obj(post)->where.posit.z) {
      tap = h;
    }
  }
  ASSERT_NE(tap, 0);
  EXPECT_EQ(strikeFrames(tap), std::vector<int>{181}) << "past game time 180";
  run->MoveNear(run->Player(), post, 150.0f);
  RunToFrame(335);
  EXPECT_EQ(strikeFrames(run->Player()), std::vector<int>{332});
  run->MoveNear(run->Player(), post, 170.0f);
  RunToFrame(485);
  EXPECT_EQ(strikeFrames(tap), (std::vector<int>{181, 483}));
}

// The opening's glide is no part of the saved game: a load partway starts
// it again from its start offset, and the opening still ends with its
// message (the save-and-load cases of the scenarios end alike).
TEST_F(ORLA09Test, ALoadDuringTheOpeningStartsTheGlideAgain) {
  Open();
  RunToFrame(20);
  EXPECT_LT(run->world().camera.offset.y, 50.0f);
  ASSERT_TRUE(run->SaveAndLoad());
  run->Frame();
  EXPECT_FLOAT_EQ(run->world().camera.offset.y, 50.0f) << "the start offset, set by the constructor";
  EXPECT_EQ(run->world().camera.object, run->Newest("iospin"));
  ASSERT_TRUE(run->RunUntilCalled("CameraFinish", "", 40));
  EXPECT_EQ(run->world().Frame(), kBaseFrame);
}
