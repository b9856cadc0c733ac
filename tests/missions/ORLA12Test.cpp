// The twelfth campaign mission as a player meets it: the ORLA12 module on its
// sample map (one frame a second), driven while the tests build the player's
// outpost, turn out the enemy's attack group, hit and destroy silos and the
// factory, and wait for the artillery; checked in what the mission orders,
// caps, plays and how it ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EndingChecks.h"
#include "EngineLayout.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA12Slots.h"
#include "Vectors.h"

using namespace mission_harness;

namespace {

// The sample map runs at one frame a second: frame k is game time k. The win
// comes in the frame after the factory falls, with its message, for 15 s on.
void WinsAsTheFactoryFalls(const RunRecord& r) {
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn12-Win1.wav"), r.outcome.frame);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) + 15.0f);
  EXPECT_GT(r.FrameOf("SetTeamScrap 2"), 0) << "the silo lost capped the scrap";
}

// The scenario's artillery hit on the second scavenger plays the warning;
// the loss comes with its message, 15 s on.
void WarnsOfTheArtilleryHitAndLosesWithTheRecycler(const RunRecord& r) {
  EXPECT_GE(r.FrameOf("AudioMessage Nmisn12-B.wav"), 1040);
  EXPECT_EQ(r.FrameOf("AudioMessage misn1302.wav"), -1);
  EndsAt("AudioMessage Nmisn12-Fail1.wav", 15.0f, 1)(r);
}

const MissionSpec kOrla12Spec = {
    "ORLA12",
    "ORLA12",
    "ORLA12Editor",
    "orla12",
    {// Saved during the factory alert, and after it ended.
     {"win", Won, "ORLA12wn1.des", {32, 155}, WinsAsTheFactoryFalls},
     // Saved with the attack group on the communication building and factory.
     {"win-comm", Won, "ORLA12wn1.des", {8}, WinsAsTheFactoryFalls},
     // Saved as the artillery marches, and as it shells the scavengers.
     {"lose-recycler", Lost, "ORLA12fl1.des", {905, 1036}, WarnsOfTheArtilleryHitAndLosesWithTheRecycler}},
    1200};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla12Spec);

std::string Order(int command, const std::string& target) { return std::to_string(command) + " " + target; }
std::string Order(int command, Handle target) { return Order(command, std::to_string(target)); }

class ORLA12Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(MissionSetup{Deliverable("ORLA12"), SampleMap("orla12"), std::move(prepare)});
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  // The base built and the enemy's storage counted, with that much scrap.
  void OpenWithEnemyScrap(int scrap) {
    Open();
    run->Frames(2);
    ASSERT_TRUE(run->Apply("scrap 2 " + std::to_string(scrap)));
  }
  // The silos in the order the base builds them.
  std::vector<Handle> Silos() {
    std::vector<Handle> silos;
    for (Handle h : run->world().Handles()) {
      if (run->Obj(h)->odf == "sbsilo") silos.push_back(h);
    }
    return silos;
  }
  Handle Slot(int slot) { return run->Peek().HandleAt(slot); }
  // Turns out a unit of the player's beside the recycler and gives it.
  Handle BuildPlayerUnit(const std::string& odf, int distance) {
    EXPECT_TRUE(run->Apply("build " + odf + " 1 near odf avrecy " + std::to_string(distance)));
    return run->Newest(odf);
  }
  // Three scavengers of the player's out, then the artillery in position:
  // it marches 900 s in and is brought to the split geyser.
  std::vector<Handle> ArtilleryInPositionWithThreeScavengers() {
    OpenWithEnemyScrap(200);
    std::vector<Handle> scavengers;
    for (int k = 0; k < 3; ++k) scavengers.push_back(BuildPlayerUnit("avscav", 30 + 10 * k));
    EXPECT_TRUE(run->RunUntilCalled("Retreat", "", 1000));
    const Handle artillery4 = Slot(orla12::kFirstArtillery + 3);
    EXPECT_TRUE(run->Apply("move handle " + std::to_string(artillery4) + " near label split_geyser 5"));
    run->Frames(11);
    EXPECT_TRUE(run->Peek().Bool(orla12::kArtilleryInPosition));
    return scavengers;
  }
  // The frames of the SetTeamScrap calls for team 2 with that amount.
  std::vector<int> EnemyScrapSetTo(int amount) { return run->FramesOf("SetTeamScrap", "2", 1, std::to_string(amount)); }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the saved layout ----

TEST(ORLA12Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla12;
  ExpectPinned(SlotPins{.readElsewhere = {},
                        .unseenByTheSavedBytes = {{"kBaseBuilt", kBaseBuilt, 3},
                                                  {"kScrapEmptied", kScrapEmptied, 4},
                                                  {"kArtilleryStrikeOrdered", kArtilleryStrikeOrdered, 12},
                                                  {"kScrapCappedAt150", kScrapCappedAt150, 26},
                                                  {"kAttackGroupLaunched", kAttackGroupLaunched, 31},
                                                  {"kRaiderOneOrdered", kRaiderOneOrdered, 36},
                                                  {"kFirstTankFollowing", kFirstTankFollowing, 44},
                                                  {"kFactoryAlertOver", kFactoryAlertOver, 51},
                                                  {"kFirstFactoryGuardMarked", kFirstFactoryGuardMarked, 52},
                                                  {"kEnded", kEnded, 59},
                                                  {"kArtilleryWarned", kArtilleryWarned, 61},
                                                  {"kPlayerComm", kPlayerComm, 62},
                                                  {"kFirstRefittedScavenger", kFirstRefittedScavenger, 68},
                                                  {"kFirstPlayerScavenger", kFirstPlayerScavenger, 74},
                                                  {"kLastArtilleryShooter", kLastArtilleryShooter, 5}}});
  MissionRun run(MissionSetup{Deliverable("ORLA12"), SampleMap("orla12"), {}});
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 62, 11, 77, 6);
}

// ---- the build ----

// The sample map builds every object the endings depend on; the recycler is
// the engine's from the build frame on; headings are whole degrees; the six
// base turrets hold their posts instead of roaming, while other turret tanks
// of the enemy's roam.
TEST_F(ORLA12Test, TheBuildFrameFilesTheBaseAndKeepsItsTurretsOffTheRoamerList) {
  Open();
  run->Frame();
  EXPECT_EQ(run->ConsoleLines("ERROR: "), std::vector<std::string>{});
  SavedBlocks saved = run->Peek();
  const Handle recycler = run->Newest("avrecy");
  EXPECT_EQ(saved.HandleAt(orla12::kRecycler), recycler);
  EXPECT_EQ(saved.EngineHandle(layout::kRecycler.first + 1), recycler);
  EXPECT_EQ(saved.HandleAt(orla12::kEnemyFactory), run->Newest("svmuf12"));
  EXPECT_EQ(saved.HandleAt(orla12::kEnemyArmory), run->Newest("svslf"));
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
  EXPECT_EQ(run->Obj(recycler)->objectiveName, "Texas");
  EXPECT_EQ(run->world().teams[1].scrap, 40) << "the recycler built in this frame holds it";
  EXPECT_EQ(run->world().teams[2].scrap, 200) << "the base's storage holds it";

  EXPECT_NEAR(run->Obj(run->Newest("svmuf12"))->where.front.z, -1.0f, 1e-4f) << "180 degrees faces -z";
  const Handle turret4 = saved.HandleAt(orla12::kFirstTurret + 3);
  EXPECT_NEAR(run->Obj(turret4)->where.front.x, 1.0f, 1e-4f) << "90 degrees faces +x";

  EXPECT_EQ(saved.EngineInt(layout::kRoamerList.count.first + 2), 0) << "no base turret roams";
  EXPECT_EQ(run->OrderOf(saved.HandleAt(orla12::kFirstTurret)), Order(qxs::kCmdRetreat, "turret_path1"));
  EXPECT_EQ(run->OrderOf(turret4), Order(qxs::kCmdDefend, "0"));
  ASSERT_TRUE(run->Apply("build svturr 2 path tank9"));
  EXPECT_EQ(run->Peek().EngineInt(layout::kRoamerList.count.first + 2), 1) << "a new turret tank roams";
}

// Each tap stands on its geyser as the geyser stands, turned with it.
TEST_F(ORLA12Test, EachTapStandsOnItsGeyserTurnedAsTheGeyserIs) {
  Open([](qxs::World& w) {
    for (const char* label : {"key_geyser1", "split_geyser"}) {
      qxs::Object* geyser = w.Find(w.FindByLabel(label));
      geyser->where = BuildMatrixFacing(geyser->where.posit, Vector{1.0f, 0.0f, 0.0f});
    }
  });
  run->Frame();
  SavedBlocks saved = run->Peek();
  for (orla12::HandleSlot slot : {orla12::kTapKeyGeyserOne, orla12::kTapSplitGeyser}) {
    const qxs::Object* tap = run->Obj(saved.HandleAt(slot));
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->odf, "qxrtapgysr");
    EXPECT_NEAR(tap->where.front.x, 1.0f, 1e-4f) << "turned as its geyser";
    EXPECT_FLOAT_EQ(
        tap->where.posit.x,
        run->Obj(run->ByLabel(slot == orla12::kTapSplitGeyser ? "split_geyser" : "key_geyser1"))->where.posit.x);
  }
}

// A factory the map cannot build names itself once; the ending stays as the
// mission has it: no factory standing is a win.
TEST_F(ORLA12Test, AMapWithoutTheFactoryNamesItAndIsWonAtOnce) {
  Open([](qxs::World& w) { w.AddPath("svmuf", {}); });
  run->Frame();
  EXPECT_EQ(run->ConsoleLines("ERROR: "),
            std::vector<std::string>{"ERROR: could not build \"svmuf12\" for team 2 at path \"svmuf\""});
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  EXPECT_EQ(run->Outcome().frame, 1);
}

// ---- the enemy's opening moves ----

// The factory leaves for its geyser before the armory is built; tanks 1 and
// 2 follow the factory, 3 and 4 the checkpoint tower. 5 s after the build
// the strike on the recycler (a unit lost, or gone over to the player, gets
// no order), 5 s later the fighters take the choke points, a minute after
// that the base plan comes, then every 240 s.
TEST_F(ORLA12Test, TheEnemyStrikesTheRecyclerThenHoldsTheChokePoints) {
  using namespace orla12;
  Open();
  run->Frame();
  const Handle factory = run->Newest("svmuf12");
  const std::vector<qxs::Event>& events = run->log().Events();
  const auto firstIndex = [&events](const std::string& call, const std::string& arg0) {
    for (size_t k = 0; k < events.size(); ++k) {
      if (events[k].call == call && events[k].Arg(0) == arg0) return k;
    }
    return events.size();
  };
  EXPECT_LT(firstIndex("Goto", std::to_string(factory)), firstIndex("BuildObject", "svslf"));
  EXPECT_EQ(run->OrderOf(factory), Order(qxs::kCmdGoto, run->ByLabel("sovmufgeyser")));

  SavedBlocks saved = run->Peek();
  const auto slot = [&saved](int k) { return saved.HandleAt(k); };
  const Handle recycler = slot(kRecycler);
  for (int k : {0, 1}) EXPECT_EQ(run->OrderOf(slot(kFirstTank + k)), Order(qxs::kCmdFollow, factory)) << k;
  for (int k : {2, 3}) {
    EXPECT_EQ(run->OrderOf(slot(kFirstTank + k)), Order(qxs::kCmdFollow, slot(kSecondCheckpointTower))) << k;
  }
  run->Kill(slot(kFirstTank + 3));
  run->EnterCraft(slot(kFirstFighter + 5));
  ASSERT_EQ(run->Obj(slot(kFirstFighter + 5))->team, 1);
  run->Frames(5);
  EXPECT_EQ(run->log().Count("Attack"), 0);
  run->Frame();
  EXPECT_EQ(run->FramesOf("Attack", "", 1, std::to_string(recycler)), (std::vector<int>{7, 7}));
  for (int k : {kFirstTank + 2, kFirstFighter + 4}) {
    EXPECT_EQ(run->OrderOf(slot(k)), Order(qxs::kCmdAttack, recycler)) << k;
  }

  run->Frames(5);
  EXPECT_EQ(run->log().Count("Goto", std::to_string(slot(kFirstFighter))), 0);
  run->Frame();
  EXPECT_EQ(run->OrderOf(slot(kFirstFighter)), Order(qxs::kCmdGoto, "choke_point1"));
  EXPECT_EQ(run->OrderOf(slot(kFirstFighter + 1)), Order(qxs::kCmdGoto, "choke_point1"));
  EXPECT_EQ(run->OrderOf(slot(kFirstFighter + 2)), Order(qxs::kCmdGoto, slot(kTapKeyGeyserOne)));
  EXPECT_EQ(run->OrderOf(slot(kFirstFighter + 3)), Order(qxs::kCmdGoto, slot(kTapKeyGeyserTwo)));

  run->Frames(600);
  EXPECT_EQ(run->FramesOf("SetPlan", "misn13.aip", 0, "misn13.aip"), (std::vector<int>{74, 315, 556}));
}

// Turrets 5 and 6, standing at silo 1, are told to defend it at the first
// poll, 120 s after the build; the key-geyser posts wait 3 s more, though
// turrets 1 and 2 stand at the second key geyser all along.
TEST_F(ORLA12Test, TheKeyGeyserPostsComeThreeSecondsAfterTheSiloTurretsSettle) {
  using namespace orla12;
  Open();
  run->Frame();
  SavedBlocks saved = run->Peek();
  const Handle turret1 = saved.HandleAt(kFirstTurret);
  const Handle turret2 = saved.HandleAt(kFirstTurret + 1);
  const Handle turret5 = saved.HandleAt(kFirstTurret + 4);
  const Handle keyTwo = saved.HandleAt(kTapKeyGeyserTwo);
  run->MoveNear(turret1, keyTwo, 50.0f);
  run->MoveNear(turret2, keyTwo, 70.0f);
  run->Frames(120);
  EXPECT_EQ(run->OrderOf(turret5), Order(qxs::kCmdRetreat, "turret_path2"));
  run->Frame();
  EXPECT_EQ(run->OrderOf(turret5), Order(qxs::kCmdDefend, "0")) << "the poll 120 s after the build";
  EXPECT_EQ(run->OrderOf(saved.HandleAt(kFirstTurret + 5)), Order(qxs::kCmdDefend, "0"));
  run->Frames(3);
  EXPECT_EQ(run->OrderOf(turret1), Order(qxs::kCmdRetreat, "turret_path1"));
  run->Frame();
  EXPECT_EQ(run->OrderOf(turret1), Order(qxs::kCmdGoto, saved.HandleAt(kTapKeyGeyserOne)));
  EXPECT_EQ(run->OrderOf(turret2), Order(qxs::kCmdGoto, keyTwo));
  run->Frames(10);
  EXPECT_EQ(run->log().Count("Goto", std::to_string(turret1)), 1) << "once";
}

// ---- the enemy's scrap ----

TEST_F(ORLA12Test, LostSilosCapTheScrapAllInOneFrame) {
  OpenWithEnemyScrap(200);
  const std::vector<Handle> silos = Silos();
  ASSERT_EQ(silos.size(), 4u);
  for (int k = 0; k < 3; ++k) run->Kill(silos[static_cast<size_t>(k)]);
  run->Frame();
  const int frame = run->world().Frame();
  EXPECT_EQ(EnemyScrapSetTo(150), std::vector<int>{frame});
  EXPECT_EQ(EnemyScrapSetTo(100), std::vector<int>{frame});
  EXPECT_EQ(EnemyScrapSetTo(50), std::vector<int>{frame});
  EXPECT_EQ(run->world().teams[2].scrap, 50);
  run->Kill(silos[3]);
  run->Frame();
  EXPECT_EQ(run->world().teams[2].scrap, 0);
  EXPECT_TRUE(run->Peek().Bool(orla12::kScrapEmptied));
}

// Scrap at the cap exactly is not above it: the cap waits until it rises.
TEST_F(ORLA12Test, AScrapOfExactly150WaitsForTheCapUntilItRises) {
  OpenWithEnemyScrap(150);
  run->Kill(Silos()[0]);
  run->Frames(5);
  EXPECT_EQ(EnemyScrapSetTo(150), std::vector<int>{});
  ASSERT_TRUE(run->Apply("scrap 2 160"));
  run->Frames(5);
  EXPECT_EQ(EnemyScrapSetTo(150).size(), 1u);
  EXPECT_EQ(run->world().teams[2].scrap, 150);
}

TEST_F(ORLA12Test, TheScavengersAreRefittedOnceWhenTheScrapRunsLow) {
  OpenWithEnemyScrap(30);
  const Handle old = Slot(orla12::kFirstEnemyScavenger);
  run->Frames(60);
  EXPECT_EQ(run->Obj(old), nullptr) << "replaced 60 s in";
  SavedBlocks saved = run->Peek();
  const Handle centerTap = saved.HandleAt(orla12::kTapCenterGeyser);
  for (int k = 0; k < orla12::kEnemyScavengers; ++k) {
    const Handle refitted = saved.HandleAt(orla12::kFirstRefittedScavenger + k);
    ASSERT_NE(run->Obj(refitted), nullptr) << k;
    EXPECT_EQ(run->Obj(refitted)->odf, "svscav");
    EXPECT_EQ(run->OrderOf(refitted), Order(qxs::kCmdGoto, centerTap));
  }
  run->Frames(130);
  EXPECT_EQ(run->log().Count("BuildObject", "svscav"), 8) << "four at the build, four refitted, no more";
}

// ---- the attack group ----

// A turret and a communication building: the raiders go for the turret, the
// APC for the communication building, each with its escort; once the turret
// falls, the whole group turns on the communication building.
TEST_F(ORLA12Test, TheAttackGroupGoesForTheOutpostAndTurnsWhenItsTurretFalls) {
  OpenWithEnemyScrap(200);
  ASSERT_TRUE(run->Apply("build abcomm 1 near player 40"));
  ASSERT_TRUE(run->Apply("build abtowe 1 near player 30"));
  run->Frame();
  EXPECT_EQ(run->log().Count("SetPlan", "misn13a.aip"), 1);
  for (const char* odf : {"svhr12", "svhr12", "svapc1", "svtk12", "svtk12", "svtk12"}) {
    ASSERT_TRUE(run->Apply(std::string("build ") + odf + " 2 path silo_spot"));
  }
  run->Frame();
  SavedBlocks saved = run->Peek();
  const Handle turret = run->Newest("abtowe");
  const Handle comm = run->Newest("abcomm");
  const Handle raider1 = saved.HandleAt(orla12::kRaiderOne);
  const Handle raider2 = saved.HandleAt(orla12::kRaiderTwo);
  const Handle apc = saved.HandleAt(orla12::kApcOne);
  EXPECT_EQ(run->OrderOf(raider1), Order(qxs::kCmdAttack, turret));
  EXPECT_EQ(run->OrderOf(raider2), Order(qxs::kCmdAttack, turret));
  EXPECT_EQ(run->OrderOf(apc), Order(qxs::kCmdAttack, comm));
  EXPECT_EQ(run->OrderOf(saved.HandleAt(orla12::kFirstEscort)), Order(qxs::kCmdFollow, raider2));
  EXPECT_EQ(run->OrderOf(saved.HandleAt(orla12::kFirstEscort + 1)), Order(qxs::kCmdFollow, apc));
  EXPECT_EQ(run->OrderOf(saved.HandleAt(orla12::kFirstEscort + 2)), Order(qxs::kCmdFollow, raider1));
  EXPECT_TRUE(saved.Bool(orla12::kAttackGroupLaunched));
  EXPECT_FALSE(saved.Bool(orla12::kOutpostPlanInForce)) << "launched: the base plan may come back";

  run->Kill(turret);
  run->Frame();
  for (Handle unit : {raider1, raider2, apc}) EXPECT_EQ(run->OrderOf(unit), Order(qxs::kCmdAttack, comm)) << unit;
  EXPECT_TRUE(run->Peek().Bool(orla12::kAttackGroupRetargeted));
}

// With both raiders lost the group may form anew: the outpost still
// standing sets the outpost plan again in that frame. An APC lost alone only
// frees its own order.
TEST_F(ORLA12Test, TheAttackGroupFormsAgainOnceBothRaidersAreLost) {
  OpenWithEnemyScrap(200);
  ASSERT_TRUE(run->Apply("build abtowe 1 near player 30"));
  run->Frame();
  for (const char* odf : {"svhr12", "svhr12", "svapc1", "svtk12", "svtk12", "svtk12"}) {
    ASSERT_TRUE(run->Apply(std::string("build ") + odf + " 2 path silo_spot"));
  }
  run->Frame();
  SavedBlocks saved = run->Peek();
  ASSERT_TRUE(saved.Bool(orla12::kAttackGroupLaunched));
  run->Kill(saved.HandleAt(orla12::kApcOne));
  run->Kill(saved.HandleAt(orla12::kRaiderOne));
  run->Frame();
  SavedBlocks after = run->Peek();
  EXPECT_FALSE(after.Bool(orla12::kApcOneOrdered));
  EXPECT_FALSE(after.Bool(orla12::kRaiderOneOrdered));
  EXPECT_TRUE(after.Bool(orla12::kRaiderTwoOrdered));
  EXPECT_TRUE(after.Bool(orla12::kAttackGroupLaunched)) << "one raider is left";
  EXPECT_EQ(run->log().Count("SetPlan", "misn13a.aip"), 1);

  run->Kill(saved.HandleAt(orla12::kRaiderTwo));
  run->Frame();
  after = run->Peek();
  EXPECT_FALSE(after.Bool(orla12::kAttackGroupLaunched));
  EXPECT_TRUE(after.Bool(orla12::kOutpostSeen)) << "seen again at once";
  EXPECT_TRUE(after.Bool(orla12::kOutpostPlanInForce));
  EXPECT_EQ(run->log().Count("SetPlan", "misn13a.aip"), 2);
}

// ---- the alarms ----

TEST_F(ORLA12Test, AHitSiloRalliesTheDefendersTwoSecondsLaterAndEvery120Seconds) {
  OpenWithEnemyScrap(200);
  const Handle tank1 = Slot(orla12::kFirstTank);
  run->Damage(Silos()[2], 200);  // 90% left
  const int hit = run->world().Frame();
  run->Frames(250);
  std::vector<int> rallies = run->FramesOf("Goto", std::to_string(tank1), 1, "silo_spot");
  ASSERT_EQ(rallies.size(), 3u);
  EXPECT_EQ(rallies[0], hit + 4) << "seen in the next frame; then the first frame past 2 s";
  EXPECT_EQ(rallies[1] - rallies[0], 121);
  EXPECT_EQ(rallies[2] - rallies[1], 121);
}

// The alert ends only when fewer than two of the player's units stay near
// the factory: first counted 120 s after it, then every 60 s.
TEST_F(ORLA12Test, TheFactoryAlertEndsOnlyByTheCountOfPlayerUnitsNearIt) {
  OpenWithEnemyScrap(200);
  const Handle factory = run->Newest("svmuf12");
  ASSERT_TRUE(run->Apply("build avscav 1 near odf svmuf12 100"));
  ASSERT_TRUE(run->Apply("build avscav 1 near odf svmuf12 200"));
  run->Damage(factory, 1500);
  run->Frame();
  const int alert = run->world().Frame();
  EXPECT_EQ(run->log().Count("SetPlan", "misn13c.aip"), 1);
  EXPECT_EQ(run->log().Count("AddTeamScrap", "2"), 1);
  run->Frames(185);
  SavedBlocks saved = run->Peek();
  EXPECT_TRUE(saved.Bool(orla12::kFactoryAlert)) << "two units near it at both counts";
  EXPECT_EQ(saved.Int(orla12::kUnitsNearFactory), 2);
  EXPECT_EQ(run->CountSince(alert, "SetPlan", "misn13.aip"), 0) << "no base plan during the alert";
  run->Kill(run->Newest("avscav"));
  run->Frames(60);
  saved = run->Peek();
  EXPECT_FALSE(saved.Bool(orla12::kFactoryAlert));
  EXPECT_TRUE(saved.Bool(orla12::kFactoryAlertOver));
  run->Damage(factory, 1000);
  run->Frames(70);
  EXPECT_EQ(run->log().Count("SetPlan", "misn13c.aip"), 1) << "raised once only";
  EXPECT_GT(run->CountSince(alert, "SetPlan", "misn13.aip"), 0) << "the base plan is back";
}

// ---- the artillery ----

// Scavengers fill slots 1 to 3 in the order they come and a fourth is not
// filed; a second communication building or rig leaves the first in its slot.
// None of them lands in a slot of another kind.
TEST_F(ORLA12Test, ThePlayersUnitsFillTheirOwnSlotsInTheOrderTheyCome) {
  Open([](qxs::World& w) {
    MapBuilder().File("avcnst.odf", "[GameObjectClass]\nclassLabel = constructionrig\n").ApplyTo(w);
  });
  run->Frames(2);
  const Handle player = run->Player();
  std::vector<Handle> scavengers;
  for (int k = 0; k < 4; ++k) scavengers.push_back(BuildPlayerUnit("avscav", 30 + 10 * k));
  const Handle comm = BuildPlayerUnit("abcomm", 80);
  BuildPlayerUnit("abcomm", 100);
  const Handle rig = BuildPlayerUnit("avcnst", 120);
  BuildPlayerUnit("avcnst", 140);
  SavedBlocks saved = run->Peek();
  for (int k = 0; k < orla12::kPlayerScavengers; ++k) {
    EXPECT_EQ(saved.HandleAt(orla12::kFirstPlayerScavenger + k), scavengers[static_cast<size_t>(k)]) << "slot " << k;
  }
  EXPECT_EQ(saved.HandleAt(orla12::kPlayerComm), comm);
  EXPECT_EQ(saved.HandleAt(orla12::kPlayerRig), rig);
  EXPECT_EQ(saved.HandleAt(orla12::kPlayer), player);
  EXPECT_EQ(saved.HandleAt(orla12::kPlayerFactory), 0) << "the player has no factory";
}

// The sample game's outpost is a communication building and a factory,
// each found by its label: with no turret the raiders go for the factory and
// the APC for the communication building, and the launched group then turns
// on the communication building.
TEST_F(ORLA12Test, TheSampleOutpostOfCommAndFactoryDrawsTheAttackGroup) {
  using namespace orla12;
  Open();
  ASSERT_TRUE(run->PlayTo(SampleScenario("orla12", "win-comm"), 7));
  const SavedBlocks saved = run->Peek();
  const Handle factory = run->Newest("avmuf");
  const Handle comm = run->Newest("abcomm");
  ASSERT_EQ(saved.HandleAt(kPlayerFactory), factory);
  ASSERT_EQ(saved.HandleAt(kPlayerComm), comm);
  for (const int unit : {kRaiderOne, kRaiderTwo, kApcOne}) {
    const std::string h = std::to_string(saved.HandleAt(unit));
    const Handle first = unit == kApcOne ? comm : factory;
    EXPECT_FALSE(run->FramesOf("Attack", h, 1, std::to_string(first)).empty()) << "slot " << unit;
    EXPECT_EQ(run->OrderOf(saved.HandleAt(unit)), Order(qxs::kCmdAttack, comm)) << "slot " << unit;
  }
  EXPECT_TRUE(saved.Bool(kAttackGroupRetargeted));
}

// Artillery 1 shells the first scavenger alive, artillery 2 the last; a hit
// by the artillery on the third scavenger plays "misn1302.wav", on the
// second the warning every other object gives.
TEST_F(ORLA12Test, TheArtilleryShellsTheFirstAndLastScavengerAndAHitWarns) {
  struct Case {
    const char* name;
    int lost;  // the scavenger destroyed first, -1 for none
    int hit;   // the scavenger the artillery hits
    const char* warning;
    const char* notPlayed;
    int lastTarget;  // artillery 2's target
  };
  const Case cases[] = {
      {"all three out", -1, 2, "misn1302.wav", "Nmisn12-B.wav", 2},
      {"the third lost", 2, 1, "Nmisn12-B.wav", "misn1302.wav", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Handle> scavengers = ArtilleryInPositionWithThreeScavengers();
    const Handle artillery1 = Slot(orla12::kFirstArtillery);
    const Handle artillery2 = Slot(orla12::kFirstArtillery + 1);
    if (c.lost >= 0) run->Kill(scavengers[static_cast<size_t>(c.lost)]);
    run->Damage(scavengers[static_cast<size_t>(c.hit)], 100, artillery2);
    run->Frame();
    EXPECT_TRUE(run->Started(c.warning));
    EXPECT_FALSE(run->Started(c.notPlayed));
    run->Frames(125);
    EXPECT_EQ(run->OrderOf(artillery1), Order(qxs::kCmdAttack, scavengers[0]));
    EXPECT_EQ(run->OrderOf(artillery2), Order(qxs::kCmdAttack, scavengers[static_cast<size_t>(c.lastTarget)]));
  }
}

TEST_F(ORLA12Test, TheArtilleryStrikeIsDoneOnceEvenWithNoScavengerToShell) {
  OpenWithEnemyScrap(200);
  ASSERT_TRUE(run->RunUntilCalled("Retreat", "", 1000));
  const int march = run->world().Frame();
  EXPECT_EQ(march, 902) << "900 s after the build, the first frame past it";
  SavedBlocks saved = run->Peek();
  const Handle artillery1 = saved.HandleAt(orla12::kFirstArtillery);
  const Handle artillery4 = saved.HandleAt(orla12::kFirstArtillery + 3);
  EXPECT_EQ(run->OrderOf(artillery1), Order(qxs::kCmdRetreat, "artil_path1"));
  ASSERT_TRUE(run->Apply("move handle " + std::to_string(artillery4) + " near label split_geyser 5"));
  run->Frames(11);
  EXPECT_EQ(run->OrderOf(artillery1), Order(qxs::kCmdGoto, "artil_point1")) << "the poll 10 s after the march";
  run->Frames(150);
  EXPECT_TRUE(run->Peek().Bool(orla12::kArtilleryStrikeOrdered));
  EXPECT_EQ(run->log().Count("Attack", std::to_string(artillery1)), 0);
  EXPECT_EQ(run->OrderOf(artillery1), Order(qxs::kCmdGoto, "artil_point1"));
}

// Once the battery stands at its points, a hit on the recycler by one of its
// pieces plays the warning, once; a hit by anything else says nothing.
TEST_F(ORLA12Test, AnArtilleryHitOnTheRecyclerWarnsOnce) {
  OpenWithEnemyScrap(200);
  SavedBlocks saved = run->Peek();
  const Handle recycler = saved.HandleAt(orla12::kRecycler);
  ASSERT_TRUE(run->RunUntilCalled("Retreat", "", 1000));
  ASSERT_TRUE(run->Apply("move handle " + std::to_string(saved.HandleAt(orla12::kFirstArtillery + 3)) +
                         " near label split_geyser 5"));
  run->Damage(recycler, 10, saved.HandleAt(orla12::kFirstFighter));
  run->Frames(11);
  ASSERT_TRUE(run->Peek().Bool(orla12::kArtilleryInPosition));
  EXPECT_FALSE(run->Started("Nmisn12-B.wav")) << "the last shooter is a fighter";
  run->Damage(recycler, 10, saved.HandleAt(orla12::kFirstArtillery + 1));
  run->Frame();
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn12-B.wav"), 1);
  EXPECT_EQ(run->Peek().Int(orla12::kLastArtilleryShooter), saved.HandleAt(orla12::kFirstArtillery + 1));
  run->Damage(recycler, 10, saved.HandleAt(orla12::kFirstArtillery + 2));
  run->Frames(3);
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn12-B.wav"), 1);
}

// ---- the ending ----

TEST_F(ORLA12Test, LosingTheRecyclerAndTheFactoryInOneFrameLoses) {
  OpenWithEnemyScrap(200);
  run->Kill(run->Newest("avrecy"));
  run->Kill(run->Newest("svmuf12"));
  run->Frame();
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Lost);
  EXPECT_EQ(run->Outcome().debriefing, "ORLA12fl1.des");
  EXPECT_FLOAT_EQ(run->Outcome().when, run->world().Time() + 15.0f);
  EXPECT_EQ(run->log().Count("WinMission"), 0);
  EXPECT_FALSE(run->Started("Nmisn12-Win1.wav"));
}
