// KOR08 as a player meets it: the enemy base built up and failing, the
// defector's arrival with the player's tanks following him, and the win with
// him alive or dead; saved and loaded in the flight phase.
#include <gtest/gtest.h>

#include <string>

#include "KOR08Slots.h"
#include "MissionHarness.h"
#include "MissionSuite.h"

using namespace mission_harness;

namespace {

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
                                 {"win-without-defector", Won, "misns8w1.des", {635},
                                  [](const RunRecord& r) { WinsAfter(r, 25.0f, {"misns814.wav"}); }}},
                                1200};
// clang-format on
const bool kSuiteRegistered = RegisterMissionSuite(kKor08Spec);

class KOR08Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(MissionSetup{Deliverable("KOR08Editor"), SampleMap("kor08"), prepare});
    ASSERT_TRUE(run->Started()) << run->Error();
    run->Frames(2);  // newcomers are filed from the second frame on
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
  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the saved layout ----

TEST(KOR08Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace kor08;
  const SlotPin kPins[] = {{"kFlightPhase", kFlightPhase, 10},
                           {"kSiloChainDone", kSiloChainDone, 21},
                           {"kRig1SiloMark", kRig1SiloMark, 45},
                           {"kRig2SiloDropped", kRig2SiloDropped, 54},
                           {"kMissionWon", kMissionWon, 65},
                           {"kFirstTankFollows", kFirstTankFollows, 77},
                           {"kFirstTankAttacked", kFirstTankAttacked, 205},
                           {"kFirstTankConverted", kFirstTankConverted, 333},
                           {"kConversionSaid", kConversionSaid, 472},
                           {"kBoolCount", kBoolCount, 474},
                           {"kRig1CountAt", kRig1CountAt, 23},
                           {"kRecyclerRegenAt", kRecyclerRegenAt, 25},
                           {"kDefectorFollowAt", kDefectorFollowAt, 31},
                           {"kFloatCount", kFloatCount, 32},
                           {"kFirstListedTank", kFirstListedTank, 13},
                           {"kPlayerRecycler", kPlayerRecycler, 269},
                           {"kExtraTurretTank", kExtraTurretTank, 274},
                           {"kTempGeyserTap", kTempGeyserTap, 280},
                           {"kAvmufGeyserTap", kAvmufGeyserTap, 284},
                           {"kTurret5", kTurret5, 307},
                           {"kDefector", kDefector, 323},
                           {"kHandleCount", kHandleCount, 326},
                           {"kTankCount", kTankCount, 3},
                           {"kPowerNearLastTap", kPowerNearLastTap, 14},
                           {"kIntCount", kIntCount, 15}};
  ExpectPinned(kPins);
  MissionRun run(MissionSetup{Deliverable("KOR08Editor"), SampleMap("kor08"), {}});
  ASSERT_TRUE(run.Started()) << run.Error();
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
  for (const bool noTickRate : {false, true}) {
    SCOPED_TRACE(noTickRate ? "tick rate 0" : "tick rate 10");
    Open([noTickRate](qxs::World& w) {
      if (noTickRate) w.misreportedTickRate = 0;
    });
    BuildTanks(1);
    run->Frame();
    ToFlightPhase();
    run->Kill(Defector());
    ASSERT_TRUE(run->Apply("random 0 0 0 0 0 0 0 0"));
    run->Frames(700);  // past the frame count's next whole minute
    EXPECT_EQ(run->CountAround("hvsav"), noTickRate ? 0 : 1);
    EXPECT_EQ(run->Peek().Bool(kor08::kFirstTankConverted), !noTickRate);
    EXPECT_EQ(run->log().Count("AudioMessage", "misns805.wav"), 1) << "the follow pair's, or the conversion's";
  }
}
