// KOR08 as a player meets it: the enemy base built up, its attack phase with
// the factory's convoy, the base failing and the recycler's escape, the
// defector's arrival with the player's tanks following him, and the win with
// him alive or dead; saved and loaded in the silo chain, on the convoy route
// and in the flight phase.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "KOR08Slots.h"
#include "MissionHarness.h"
#include "MissionSuite.h"

using namespace mission_harness;

namespace {

constexpr int kQuickTickRate = 2;

// The win comes `delay` seconds after the enemy recycler falls, with its messages.
void WinsAfter(const RunRecord& r, float delay, std::initializer_list<const char*> messages) {
  for (const char* m : messages) EXPECT_EQ(r.FrameOf(std::string("AudioMessage ") + m), r.outcome.frame) << m;
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) / 10.0f + delay);
}

// clang-format off
const MissionSpec kKor08Spec = {"KOR08",
                                "",
                                "KOR08Editor",
                                "kor08",
                                {// 25: a tank listed; 610: the flight phase, the defector followed;
                                 // 1050: the rigs in the silo chain.
                                 {"win", Won, "misns8w1.des", {25, 610, 1050},
                                  [](const RunRecord& r) { WinsAfter(r, 35.0f, {"misns803.wav", "misns808.wav"}); }},
                                 // 1230: the factory's undeploy queued; 1305: the packed-up factory
                                 // on the convoy route; 1405: the defector dead.
                                 {"win-without-defector", Won, "misns8w1.des", {1230, 1305, 1405},
                                  [](const RunRecord& r) {
                                    WinsAfter(r, 25.0f, {"misns814.wav"});
                                    EXPECT_EQ(r.FrameOf("BuildObject QXRundep2"), 1201);
                                    EXPECT_EQ(r.FrameOf("RemoveObject bvmuf"), 1252) << "packed up by the engine";
                                  }},
                                 // 1304: the factory on its convoy; 1308: the raiders sent against
                                 // the player's recycler; 1350: the lost factory replaced.
                                 {"win-recycler-raided", Won, "misns8w1.des", {1304, 1308, 1350},
                                  [](const RunRecord& r) {
                                    WinsAfter(r, 35.0f, {"misns803.wav", "misns808.wav"});
                                    EXPECT_EQ(r.FramesOf("BuildObject bvtank"), (std::vector<int>{1311, 1311}))
                                        << "two tanks the frame after the factory falls";
                                  }}},
                                1800};
// clang-format on
const bool kSuiteRegistered = RegisterMissionSuite(kKor08Spec);

class KOR08Test : public ::testing::Test {
 protected:
  // The enemy's own plan deploys its factory and recycler where they are built.
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(MissionSetup{Deliverable("KOR08Editor"), SampleMap("kor08"), prepare});
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frames(2);  // newcomers are filed from the second frame on
    ASSERT_TRUE(run->Apply("deploy odf bvmuf"));
    ASSERT_TRUE(run->Apply("deploy odf bvrecy8"));
  }
  void BuildTanks(int count) {
    for (int k = 0; k < count; ++k) ASSERT_TRUE(run->Apply("build savtnk 1 at " + std::to_string(10 * k) + " -300"));
  }
  // The base loses its towers and its scrap; the base check brings the
  // flight phase and the defector.
  void ToFlightPhase() {
    ASSERT_TRUE(run->Apply("kill odf abtowe"));
    ASSERT_TRUE(run->Apply("kill odf abtowe"));
    ASSERT_TRUE(run->Apply("scrap 2 0"));
    ASSERT_TRUE(run->RunUntilCalled("BuildObject", "svtank", 700));
  }
  Handle Defector() { return run->Peek().HandleAt(kor08::kDefector); }

  // At two frames a second, for the enemy's course of minutes.
  void OpenQuick() {
    Open([](qxs::World& w) { w.tickRate = kQuickTickRate; });
  }
  // The rigs told to drop off put up what they were told to build.
  void RigsDropOffNext() {
    ASSERT_TRUE(run->RunUntilCalled("Dropoff", "", 300 * kQuickTickRate));
    const SavedBlocks saved = run->Peek();
    for (const int rig : {kor08::kRig1, kor08::kRig2}) {
      const Handle h = saved.HandleAt(rig);
      if (run->OrderOf(h).rfind(std::to_string(qxs::kCmdDropoff) + " ", 0) != 0) continue;
      ASSERT_TRUE(run->Apply("dropoff handle " + std::to_string(h)));
    }
  }
  // Two rigs with scrap to spend: their first power plant and tower, the
  // centre path, the silo chain's silo, and its restock.
  void ToSiloRestock() {
    ASSERT_TRUE(run->Apply("build avcnst 2 path american_spawn"));
    ASSERT_TRUE(run->Apply("build avcnst 2 path american_spawn"));
    ASSERT_TRUE(run->Apply("scrap 2 40 200"));
    RigsDropOffNext();  // "rpower1", "rtower1"
    RigsDropOffNext();  // "center_silo"
    run->Frame();
  }
  // Three "bvtavk" and the base phase bring the attack phase: the factory
  // packs up and takes "convoy_path".
  void ToConvoyRoute() {
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(run->Apply("build bvtavk 2 at 0 520"));
    ToSiloRestock();
    RigsDropOffNext();  // the second power plant and turret
    ASSERT_TRUE(
        run->RunUntil([&] { return run->OrderOf(run->Newest("bvmuf")) == "3 convoy_path"; }, 40 * kQuickTickRate));
  }
  float Now() { return run->world().Time(); }
  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the saved layout ----

TEST(KOR08Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace kor08;
  ExpectPinned(SlotPins{.readElsewhere = {{"kFirstTankFollows", kFirstTankFollows, 77},
                                          {"kFirstTankAttacked", kFirstTankAttacked, 205},
                                          {"kFirstTankConverted", kFirstTankConverted, 333},
                                          {"kFirstListedTank", kFirstListedTank, 13},
                                          {"kTankCount", kTankCount, 3}},
                        .unseenByTheSavedBytes = {{"kFlightPhase", kFlightPhase, 10},
                                                  {"kSiloChainDone", kSiloChainDone, 21},
                                                  {"kRig1SiloMark", kRig1SiloMark, 45},
                                                  {"kRig2SiloDropped", kRig2SiloDropped, 54},
                                                  {"kMissionWon", kMissionWon, 65},
                                                  {"kConversionSaid", kConversionSaid, 472},
                                                  {"kRig1CountAt", kRig1CountAt, 23},
                                                  {"kDefectorFollowAt", kDefectorFollowAt, 31},
                                                  {"kPlayerRecycler", kPlayerRecycler, 269},
                                                  {"kExtraTurretTank", kExtraTurretTank, 274},
                                                  {"kTurret5", kTurret5, 307},
                                                  {"kPowerNearLastTap", kPowerNearLastTap, 14}}});
  MissionRun run(MissionSetup{Deliverable("KOR08Editor"), SampleMap("kor08"), {}});
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 474, 32, 326, 15);
}

// ---- the mission's own behaviour ----

// Both regeneration timers run from the first frame: the recycler heals once
// a second at once.
TEST_F(KOR08Test, RegenerationRunsFromTheFirstFrame) {
  Open();
  run->Frames(20);
  EXPECT_GE(run->log().Count("AddHealth"), 2);
  EXPECT_FLOAT_EQ(run->Peek().Float(kor08::kBasePhaseAfter), 120.0f);
}

TEST_F(KOR08Test, TheOwnRecyclerLostLeavesTheMissionRunning) {
  Open();
  ASSERT_TRUE(run->Apply("kill odf svrecy"));
  run->Frames(50);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

// A tank that leaves moves the later entries down with their flags; a new
// one starts clear; a full list ignores the 129th.
TEST_F(KOR08Test, TheTankListKeepsItsFlagsInOrder) {
  using namespace kor08;
  Open();
  BuildTanks(3);
  run->Frame();
  ToFlightPhase();
  run->Frame();
  SavedBlocks saved = run->Peek();
  ASSERT_EQ(saved.Int(kTankCount), 3);
  const Handle last = saved.HandleAt(kFirstListedTank + 2);
  ASSERT_TRUE(saved.Bool(kFirstTankFollows + 2));
  run->Kill(saved.HandleAt(kFirstListedTank + 1));
  run->Kill(Defector());
  run->Frame();
  BuildTanks(1);
  run->Frame();
  saved = run->Peek();
  EXPECT_EQ(saved.Int(kTankCount), 3);
  EXPECT_EQ(saved.HandleAt(kFirstListedTank + 1), last);
  EXPECT_TRUE(saved.Bool(kFirstTankFollows + 1)) << "the moved entry keeps its flag";
  EXPECT_FALSE(saved.Bool(kFirstTankFollows + 2)) << "the new entry starts clear";
  EXPECT_EQ(run->log().Count("AudioMessage", "misns818.wav"), 1) << "the follow pair is heard once";
}

TEST_F(KOR08Test, AFullTankListIgnoresFurtherTanks) {
  Open();
  BuildTanks(kor08::kTankListCapacity + 1);
  run->Frame();
  const SavedBlocks saved = run->Peek();
  EXPECT_EQ(saved.Int(kor08::kTankCount), kor08::kTankListCapacity);
  EXPECT_NE(saved.HandleAt(kor08::kFirstListedTank + kor08::kTankListCapacity - 1), run->Newest("savtnk"));
}

// With no tank listed the flight phase is announced with "misns815.wav"; a
// tank that comes later still hears the defector's first follow message.
TEST_F(KOR08Test, AnEmptyListAnnouncesTheFlightPhaseAlone) {
  Open();
  ToFlightPhase();
  EXPECT_TRUE(run->Started("misns815.wav"));
  EXPECT_FALSE(run->Started("misns816.wav"));
  BuildTanks(1);
  run->Frames(2);
  EXPECT_TRUE(run->Started("misns807.wav"));
}

// The player shooting first turns the defector on him; a listed tank
// shooting first makes him follow the player once within 104.
TEST_F(KOR08Test, WhoShootsTheDefectorFirstDecidesHisTurn) {
  using namespace kor08;
  Open();
  BuildTanks(1);
  run->Frame();
  ToFlightPhase();
  run->Damage(Defector(), 100.0f, run->Player());
  run->Frame();
  EXPECT_TRUE(run->Started("misns819.wav"));
  EXPECT_EQ(run->OrderOf(Defector()), std::to_string(qxs::kCmdAttack) + " " + std::to_string(run->Player()));
  EXPECT_TRUE(run->Peek().Bool(kDefectorRegenStopped));

  Open();
  BuildTanks(1);
  run->Frame();
  ToFlightPhase();
  run->Damage(Defector(), 100.0f, run->Newest("savtnk"));
  run->Frame();
  EXPECT_TRUE(run->Peek().Bool(kTankShotDefector));
  EXPECT_FALSE(run->Started("misns819.wav"));
  run->MoveNear(run->Player(), Defector(), 50.0f);
  run->Frames(60);
  EXPECT_TRUE(run->Started("misns810.wav"));
}

// Once a minute a listed tank may go over to the enemy; without a tick rate
// there is no minute, and no tank is ever converted.
TEST_F(KOR08Test, TanksConvertOnceAMinuteOnlyWithATickRate) {
  // A tick rate too large for a minute of frames has no minute either.
  struct Case {
    const char* name;
    std::optional<int> tickRate;
    bool converts;
  };
  for (const Case& c : {Case{"tick rate 10", std::nullopt, true}, Case{"tick rate 0", 0, false},
                        Case{"largest tick rate", std::numeric_limits<int>::max(), false}}) {
    SCOPED_TRACE(c.name);
    Open([&c](qxs::World& w) {
      if (c.tickRate) w.misreportedTickRate = *c.tickRate;
    });
    BuildTanks(1);
    run->Frame();
    ToFlightPhase();
    run->Kill(Defector());
    ASSERT_TRUE(run->Apply("random 0 0 0 0 0 0 0 0"));
    run->Frames(700);  // past the frame count's next whole minute
    EXPECT_EQ(run->CountAround("hvsav"), c.converts ? 1 : 0);
    EXPECT_EQ(run->Peek().Bool(kor08::kFirstTankConverted), c.converts);
    EXPECT_EQ(run->log().Count("AudioMessage", "misns805.wav"), 1) << "the follow pair's, or the conversion's";
  }
}

// The attack phase needs the base phase (a second turret and power plant,
// and 120 s of game time) and three "bvtavk" units; the factory's undeploy
// request waits for the timer the silo restock arms. The engine packs the
// factory up, and the packed-up factory takes the convoy route.
TEST_F(KOR08Test, TheAttackPhasePacksTheFactoryUpForTheConvoy) {
  using namespace kor08;
  OpenQuick();
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(run->Apply("build bvtavk 2 at 0 520"));
  ToSiloRestock();
  SavedBlocks saved = run->Peek();
  ASSERT_TRUE(saved.Bool(kSiloChainRestock));
  EXPECT_FLOAT_EQ(saved.Float(kFactoryAt), Now() + 10.0f) << "the restock arms the factory timer";

  RigsDropOffNext();  // "main_field2", "main_field1": the second power plant and turret
  saved = run->Peek();
  ASSERT_LT(Now(), 120.0f);
  ASSERT_TRUE(run->world().Find(saved.HandleAt(kTurret2)) && run->world().Find(saved.HandleAt(kPower2)));
  EXPECT_FALSE(saved.Bool(kBasePhase)) << "not before 120 s";
  const Handle factory = saved.HandleAt(kEnemyFactory);
  EXPECT_EQ(run->Obj(factory)->classSig, "CLASS_FACTORY");

  ASSERT_TRUE(run->RunUntilCalled("BuildObject", "QXRundep2", 10 * kQuickTickRate));
  EXPECT_GE(Now(), 120.0f);
  saved = run->Peek();
  EXPECT_TRUE(saved.Bool(kBasePhase) && saved.Bool(kAttackPhase));
  ASSERT_TRUE(
      run->RunUntil([&] { return run->OrderOf(run->Newest("bvmuf")) == "3 convoy_path"; }, 15 * kQuickTickRate));
  const Handle packed = run->Newest("bvmuf");
  EXPECT_NE(packed, factory) << "the engine packs the factory up into a new vehicle";
  EXPECT_EQ(run->Obj(packed)->classSig, "CLASS_SCAVENGERH");
  EXPECT_EQ(run->Peek().HandleAt(kEnemyFactory), packed);
  EXPECT_EQ(run->log().Last("SetPlan")->Arg(0), "misns8d.aip");

  // The choke point is announced as the factory passes it; at the centre
  // geyser it deploys again, and the plan for a deployed factory follows.
  run->MoveNear(packed, run->Peek().HandleAt(kDisGeyser1Tap), 20.0f);
  ASSERT_TRUE(run->RunUntilCalled("AudioMessage", "misns801.wav", 12 * kQuickTickRate));
  EXPECT_EQ(run->Objectives(),
            (std::vector<std::string>{Line("misns800.otf", colour::kWhite), Line("misns801.otf", colour::kWhite)}));
  const std::string toCentreTap = "3 " + std::to_string(run->Peek().HandleAt(kCentreTap));
  run->MoveNear(packed, run->Peek().HandleAt(kCentreTap), 20.0f);
  ASSERT_TRUE(run->RunUntil([&] { return run->OrderOf(packed) == toCentreTap; }, 70 * kQuickTickRate));
  ASSERT_TRUE(run->Apply("deploy odf bvmuf"));
  run->Frame();
  EXPECT_TRUE(run->Peek().Bool(kFactoryRedeployed));
  EXPECT_EQ(run->log().Last("SetPlan")->Arg(0), "misns8c.aip");
}

// Once the defector is revealed, the engine packs the recycler up; it
// escapes along "escape_route" looking like the player's, turns back to its
// own colours at the last geyser, and, deployed there, brings the plan of a
// redeployed base. The approach check stops re-arming the timer once the
// recycler is there, so that the redeploy check gets its turn.
TEST_F(KOR08Test, TheRecyclerEscapesAndRedeploysAtTheLastGeyser) {
  using namespace kor08;
  OpenQuick();
  ToFlightPhase();
  const Handle recycler = run->Newest("bvrecy8");
  run->MoveNear(run->Player(), Defector(), 50.0f);
  ASSERT_TRUE(run->RunUntilCalled("BuildObject", "QXRundep1", 8 * kQuickTickRate));
  ASSERT_TRUE(
      run->RunUntil([&] { return run->OrderOf(run->Newest("bvrecy8")) == "3 escape_route"; }, 20 * kQuickTickRate));
  const Handle packed = run->Newest("bvrecy8");
  EXPECT_NE(packed, recycler);
  EXPECT_EQ(run->Obj(packed)->classSig, "CLASS_SCAVENGERH");
  EXPECT_EQ(run->Obj(packed)->perceivedTeam, 1);

  const SavedBlocks saved = run->Peek();
  run->MoveNear(packed, saved.HandleAt(kLastGeyserTap), 20.0f);
  const std::string toLastGeyser = "3 " + std::to_string(saved.HandleAt(kLastGeyser));
  ASSERT_TRUE(run->RunUntil([&] { return run->OrderOf(packed) == toLastGeyser; }, 70 * kQuickTickRate));
  EXPECT_EQ(run->Obj(packed)->perceivedTeam, 2);
  ASSERT_TRUE(run->Apply("deploy odf bvrecy8"));
  ASSERT_TRUE(run->RunUntil([&] { return run->log().Last("SetPlan")->Arg(0) == "misns8a.aip"; }, 15 * kQuickTickRate));
  EXPECT_TRUE(run->Peek().Bool(kRecyclerRedeployed));
}

// In the base phase rig 1 keeps its site stocked: it builds the first of
// silo, power plant and tower missing around the temporary geyser, drops it
// off once team 2 has the scrap, counts again, and with everything standing
// defends. (The first turret and power plant fall, so that the rigs never
// take the centre path and the silo chain leaves them alone.)
TEST_F(KOR08Test, Rig1BuildsWhatItsSiteLacks) {
  using namespace kor08;
  OpenQuick();
  std::vector<Handle> first;
  for (const char* odf : {"abtowe", "abwpow"}) {
    ASSERT_TRUE(run->Apply(std::string("build ") + odf + " 2 at 100 300"));  // turret 297, power 299
    first.push_back(run->Newest(odf));
    ASSERT_TRUE(run->Apply(std::string("build ") + odf + " 2 at 100 300"));  // turret 298, power 300
  }
  for (const Handle h : first) run->Kill(h);
  ASSERT_TRUE(run->Apply("build avcnst 2 path american_spawn"));
  ASSERT_TRUE(run->Apply("build avcnst 2 path american_spawn"));
  run->Frame();
  const Handle rig = run->Peek().HandleAt(kRig1);
  const std::string rigArg = std::to_string(rig);
  ASSERT_TRUE(run->RunUntil([&] { return Now() > 141.0f; }, 150 * kQuickTickRate));  // 20 s into the base phase
  EXPECT_TRUE(run->Peek().Bool(kRig1SiloMark));
  EXPECT_EQ(run->log().Last("Build", rigArg)->Arg(3), "absilo");
  ASSERT_TRUE(run->Apply("scrap 2 8 200"));
  run->Frames(10 * kQuickTickRate);
  EXPECT_NE(run->OrderOf(rig), "13 center_silo") << "no drop-off on 8 scrap or less";
  ASSERT_TRUE(run->Apply("scrap 2 40"));
  ASSERT_TRUE(run->RunUntil([&] { return run->OrderOf(rig) == "13 center_silo"; }, 6 * kQuickTickRate));
  ASSERT_TRUE(run->Apply("dropoff handle " + rigArg));
  ASSERT_TRUE(run->RunUntil([&] { return run->OrderOf(rig).rfind("6 ", 0) == 0; }, 22 * kQuickTickRate));
  const SavedBlocks saved = run->Peek();
  EXPECT_FALSE(saved.Bool(kRig1SiloMark) || saved.Bool(kRig1SiloDropped));
  EXPECT_EQ(saved.Int(kSilosNearTempTap), 1);
}

// In the attack phase the enemy's razor, carrier and walker go for the
// player's recycler (the walker at priority 0), and a factory lost on its
// convoy brings two tanks from "t1post" against it and a new factory that
// makes for its geyser. With the recycler gone the same units come, without
// the orders.
TEST_F(KOR08Test, TheRaidersGoForThePlayersRecycler) {
  using namespace kor08;
  struct Raider {
    HandleSlot slot;
    const char* odf;
    int priority;
  };
  for (const bool recyclerStands : {true, false}) {
    SCOPED_TRACE(recyclerStands ? "the recycler standing" : "the recycler destroyed");
    OpenQuick();
    run->Frame();
    const Handle recycler = run->Newest("svrecy");
    ASSERT_EQ(run->Peek().HandleAt(kPlayerRecycler), recycler) << "the labelled recycler is team 1's";
    ToConvoyRoute();
    if (HasFatalFailure()) return;
    if (!recyclerStands) run->Kill(recycler);
    const std::string attackRecycler = std::to_string(qxs::kCmdAttack) + " " + std::to_string(recycler);

    for (const char* odf : {"bvhraz", "bvapc", "bvwalk"}) {
      ASSERT_TRUE(run->Apply(std::string("build ") + odf + " 2 path american_spawn"));
    }
    run->Frame();
    SavedBlocks saved = run->Peek();
    for (const Raider& r : {Raider{kRazor, "bvhraz", 1}, Raider{kApc, "bvapc", 1}, Raider{kWalker, "bvwalk", 0}}) {
      SCOPED_TRACE(r.odf);
      const Handle h = run->Newest(r.odf);
      EXPECT_EQ(saved.HandleAt(r.slot), h);
      if (recyclerStands) {
        EXPECT_EQ(run->OrderOf(h), attackRecycler);
        EXPECT_EQ(run->Obj(h)->priority, r.priority);
      } else {
        EXPECT_NE(run->OrderOf(h), attackRecycler);
      }
    }

    run->Kill(saved.HandleAt(kEnemyFactory));
    run->Frame();
    saved = run->Peek();
    for (const int slot : {kRaider1, kRaider2}) {
      const qxs::Object* tank = run->Obj(saved.HandleAt(slot));
      ASSERT_TRUE(tank && tank->odf == "bvtank");
      EXPECT_EQ(run->OrderOf(tank->handle) == attackRecycler, recyclerStands);
    }
    const Handle factory = saved.HandleAt(kEnemyFactory);
    EXPECT_EQ(factory, run->Newest("bvmuf"));
    EXPECT_EQ(run->OrderOf(factory), "3 " + std::to_string(saved.HandleAt(kAvmufGeyser)));
  }
}
