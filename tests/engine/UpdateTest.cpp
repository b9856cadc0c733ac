// The engine's per-frame update: the lists it tidies, the shell's display,
// the undeploy queue, records that follow their team, the pilot trickle and
// the scrap holds.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "EngineFixture.h"

using namespace layout;

namespace {

// The recycler's class-label ODF names bighold as its hold, while abmuf names nohold, for which no
// ODF is added. abtowr's class label turretbase has a CategoryTypeOverride of 3, the scavengerh
// class adds its hold to the total, and abcnst names rigsilo.
class UpdateTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    auto& files = world.Files();
    files.Add("abrecy.odf", "[GameObjectClass]\nclassLabel = recycler\nmaxHealth = 10000\n");
    files.Add("recycler.odf", "[GameObjectClass]\nScrapHold = bighold\n");
    files.Add("bighold.odf", "[GameObjectClass]\n");
    files.Add("abmuf.odf", "[GameObjectClass]\nclassLabel = factory\nScrapHold = nohold\n");
    files.Add("abfact.odf", "[GameObjectClass]\nclassLabel = factory\n");
    files.Add("avfact.odf", "[GameObjectClass]\nclassLabel = wingman\nmaxHealth = 800\n");
    files.Add("abtowr.odf", "[GameObjectClass]\nclassLabel = turretbase\n");
    files.Add("turretbase.odf", "[GameObjectClass]\nCategoryTypeOverride = 3\n");
    files.Add("avtowr.odf", "[GameObjectClass]\nclassLabel = turrettank\n");
    files.Add("abscvh.odf", "[GameObjectClass]\nclassLabel = scavengerh\n");
    files.Add("scavengerh.odf", "[ScavengerHClass]\nAddScrapHoldToTotal = true\n");
    files.Add("avscvh.odf", "[GameObjectClass]\nclassLabel = scavenger\n");
    files.Add("abcnst.odf", "[GameObjectClass]\nScrapHold = rigsilo\n");
    files.Add("rigsilo.odf", "[GameObjectClass]\n");
    files.Add("abbarr.odf", "[GameObjectClass]\nclassLabel = barracks\n");
  }

  // Appends to the undeploy queue at the current count, with the timer counted in updates.
  void Queue(Handle building, float frames, bool animated = false) {
    int& count = engine->Int(kUndeployCount);
    engine->Hnd(kUndeployBuilding, count) = building;
    engine->Float(kUndeployTimer, count) = frames;
    engine->Bool(kUndeployAnimated, count) = animated;
    ++count;
  }
  // Every group of the team in use.
  void FillGroups(int team) {
    // One tank for each group from 0 to kGroups - 1 leaves the team no free group.
    for (int g = 0; g < qxs::kGroups; ++g) world.Find(Build("svtank", team, At(500, 500)))->group = g;
  }
};

}  // namespace

// The timer loses one per update, so 50 reaches 0 after 50 updates while the building still
// stands. The 51st update takes it below zero: the building is replaced by avrecy and the entry
// leaves the queue.
TEST_F(UpdateTest, UndeployFiresOnTheUpdateWhoseTimerDropsBelowZero) {
  Handle recycler = Build("abrecy", 1);
  Queue(recycler, 50.0f);  // 5 s at a tick rate of 10
  Frames(50);
  EXPECT_TRUE(IsAround(recycler));
  EXPECT_EQ(engine->Float(kUndeployTimer, 0), 0.0f);
  Frame();
  EXPECT_FALSE(IsAround(recycler));
  EXPECT_EQ(Standing("avrecy").size(), 1u);
  EXPECT_EQ(engine->Int(kUndeployCount), 0);
}

// The removed building's entry is dropped, and the later ones move down with their animated flags.
// Each remaining timer counts down once, 10 to 9 and 30 to 29, and the freed last slot is cleared.
TEST_F(UpdateTest, AGoneBuildingLeavesTheQueueAndTheRestCountDownOnce) {
  Handle first = Build("abrecy", 1), second = Build("abrecy", 2), third = Build("abrecy", 3);
  Queue(first, 10.0f);
  Queue(second, 20.0f);
  Queue(third, 30.0f, true);
  world.Remove(second);
  Frame();
  EXPECT_EQ(engine->Int(kUndeployCount), 2);
  EXPECT_EQ(engine->Hnd(kUndeployBuilding, 0), first);
  EXPECT_EQ(engine->Float(kUndeployTimer, 0), 9.0f);
  EXPECT_EQ(engine->Hnd(kUndeployBuilding, 1), third);
  EXPECT_EQ(engine->Float(kUndeployTimer, 1), 29.0f);
  EXPECT_TRUE(engine->Bool(kUndeployAnimated, 1)) << "the flag moved with its entry";
  EXPECT_FALSE(engine->Bool(kUndeployAnimated, 2));
  EXPECT_EQ(engine->Hnd(kUndeployBuilding, 2), 0);
  EXPECT_EQ(engine->Float(kUndeployTimer, 2), 0.0f);
}

// A successful undeploy stands the ODF with "ab" turned to "av" on team 1 at (10, 20). A missing
// ODF or no free group leaves the building in place with a console error. When online with the
// local team the building's own, that also shows a red message box. An animated undeploy with no
// group still stands a new abrecy, ungrouped, at the building's health. The turret base needs no
// group. Only the recycler and scavenger cases set team 1's scrap back to 30.
TEST_F(UpdateTest, UndeployOutcomes) {
  struct Case {
    const char* building;
    int health;       // of the building's 10000 (others: its maximum)
    bool groupsFull;  // team 1 has no free group
    bool animated;
    bool network;
    int localTeam;
    const char* result;  // the ODF standing in the building's place afterwards
    bool rebuilt;        // a new object stands there (else the building itself)
    int resultHealth;    // -1: not checked
    bool grouped;
    const char* console;  // "" none
    bool messageBox;
    bool scrapRestored;
  } cases[] = {
      {"abrecy", 3000, false, false, false, 1, "avrecy", true, 1500, true, "", false, true},
      {"abrecy", 1, false, false, false, 1, "avrecy", true, 1, true, "", false, true},
      {"abmuf", -1, false, false, false, 1, "abmuf", false, -1, false,
       "ERROR: ODF 'avmuf' Doesn't Exist! Cannot Undeploy!", false, false},
      {"abrecy", 3000, true, false, false, 1, "abrecy", false, -1, false, "ERROR: No Free Group! Cannot Undeploy!",
       false, false},
      {"abrecy", 3000, true, false, true, 1, "abrecy", false, -1, false, "ERROR: No Free Group! Cannot Undeploy!", true,
       false},
      {"abrecy", 3000, true, false, true, 2, "abrecy", false, -1, false, "ERROR: No Free Group! Cannot Undeploy!",
       false, false},
      {"abrecy", 3000, true, true, false, 1, "abrecy", true, 3000, false, "ERROR: No Free Group! Cannot Undeploy!",
       false, false},
      {"abtowr", -1, true, false, false, 1, "avtowr", true, -1, false, "", false, false},
      {"abscvh", -1, false, false, false, 1, "avscvh", true, -1, true, "", false, true},
      {"abfact", 500, false, false, false, 1, "avfact", true, 400, true, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.building << " health " << c.health << " full " << c.groupsFull << " animated "
                                    << c.animated << " network " << c.network);
    // Each case starts from an empty world, empty logs and a fresh engine with the session marked
    // as set up.
    for (Handle h : world.Handles()) world.Remove(h);
    world.log.Clear();
    world.console.clear();
    world.messageBox.clear();
    world.networkOn = c.network;
    world.localTeam = c.localTeam;
    // Scrap of 30 under a fixed capacity of 100 is the value expected back where scrap is
    // restored.
    world.teams[1].fixedScrapCapacity = 100;
    world.teams[1].scrap = 30;
    FreshEngine();
    engine->Bool(kSessionSetUp) = true;

    Handle building = Build(c.building, 1, At(10, 20));
    if (c.health >= 0) world.Find(building)->health = c.health;
    if (c.groupsFull) FillGroups(1);
    Queue(building, 0.0f, c.animated);
    Frame();

    auto standing = Standing(c.result);
    ASSERT_EQ(standing.size(), 1u) << "one object stands in the building's place";
    Handle result = standing[0];
    EXPECT_EQ(result != building, c.rebuilt);
    EXPECT_EQ(IsAround(building), !c.rebuilt);
    const qxs::Object* o = world.Find(result);
    EXPECT_EQ(o->team, 1);
    EXPECT_EQ(o->where.posit.x, 10.0f);
    EXPECT_EQ(o->where.posit.z, 20.0f);
    if (c.resultHealth >= 0) {
      EXPECT_EQ(o->health, c.resultHealth);
    }
    EXPECT_EQ(o->group >= 0, c.grouped);
    EXPECT_EQ(world.console.empty() ? "" : world.console.back(), std::string(c.console));
    EXPECT_EQ(world.messageBox.size(), c.messageBox ? 1u : 0u);
    if (c.messageBox) {
      EXPECT_EQ(world.messageBox[0].first, "Can't Undeploy, No Free Groups.");
      EXPECT_EQ(world.messageBox[0].second, 0xFFFF0000ul);
    }
    const qxs::Event* scrap = world.log.Last("SetTeamScrap", "1");
    EXPECT_EQ(scrap != nullptr, c.scrapRestored);
    if (scrap) {
      EXPECT_EQ(scrap->Arg(1), "30");
    }
    EXPECT_EQ(engine->Int(kUndeployCount), 0) << "the entry is dropped whatever happened";
  }
}

// Amount 2 with a delay of 15 s means 2 pilots every 150 updates at tick rate 10, so the pilots go
// 5, 7, 9 although the maximum is 3. With tick rate 0 no pilots come, though the update count
// still reaches 150 + 150 + 300 = 600.
TEST_F(UpdateTest, PilotsTrickleByTheAiPlanEvenAboveTheLimit) {
  engine->Int(kPilotAmount, 4) = 2;
  engine->Int(kPilotDelay, 4) = 15;
  engine->currentPilots(4) = 5;
  engine->maxPilots(4) = 3;
  Frames(149);
  EXPECT_EQ(engine->currentPilots(4), 5);
  Frame();
  EXPECT_EQ(engine->currentPilots(4), 7);
  Frames(150);
  EXPECT_EQ(engine->currentPilots(4), 9);

  engine->tickRate = 0;  // a host that reports no rate
  Frames(300);
  EXPECT_EQ(engine->currentPilots(4), 9);
  EXPECT_EQ(engine->updateCount(), 600);
}

// A damaged saved game can hold any count of updates.
TEST_F(UpdateTest, TheUpdateCountStopsAtTheLargestInt) {
  // The count is held at the int maximum rather than wrapping, while a negative count still steps
  // up by one, from -3 to -2.
  engine->updateCount() = std::numeric_limits<int>::max();
  Frames(2);
  EXPECT_EQ(engine->updateCount(), std::numeric_limits<int>::max());
  engine->updateCount() = -3;
  Frame();
  EXPECT_EQ(engine->updateCount(), -2);
}

// When team 3 captures the factory, its taps in slots 0 and 5, its QX1 pilot flag and its scrap
// hold follow: the old hold goes and a new mufshold stands on team 3. The armory turned to team 0
// stays filed under team 1, while the recycler turned to team 0 is filed under 0.
TEST_F(UpdateTest, ACapturedFactoryMovesWithItsTapsAndHold) {
  Handle factory = Build("abmuf", 1);
  Handle taps[] = {Build("svtank", 1), Build("svtank", 1)};
  world.Find(factory)->taps[0] = taps[0];
  world.Find(factory)->taps[5] = taps[1];
  Handle hold = Build("mufshold", 1);
  engine->factory(1) = factory;
  engine->scrapHold(kFactoryKind, 1) = hold;
  engine->useQX1Pilots(1) = true;
  Handle armory = Build("svtank", 1), recycler = Build("abrecy", 4);
  engine->armory(1) = armory;
  engine->recycler(4) = recycler;
  Frame();
  // Moved off the default z so that the new hold's position shows it was taken from the old hold.
  world.Find(hold)->where.posit.z = -3999.0f;

  world.SetTeam(factory, 3);
  world.SetTeam(armory, 0);
  world.SetTeam(recycler, 0);
  Frame();
  EXPECT_EQ(engine->factory(3), factory);
  EXPECT_EQ(engine->factory(1), 0);
  EXPECT_TRUE(engine->useQX1Pilots(3));
  for (Handle tap : taps) EXPECT_EQ(GetTeamNum(tap), 3);
  EXPECT_FALSE(IsAround(hold)) << "no hold is left behind on the old team";
  Handle newHold = engine->scrapHold(kFactoryKind, 3);
  EXPECT_EQ(OdfOf(newHold), "mufshold");
  EXPECT_EQ(GetTeamNum(newHold), 3);
  EXPECT_EQ(world.Find(newHold)->where.posit.z, -3999.0f) << "in the old hold's place";
  EXPECT_EQ(engine->scrapHold(kFactoryKind, 1), 0);
  EXPECT_EQ(Standing("mufshold").size(), 1u);
  EXPECT_EQ(engine->armory(1), armory) << "an armory is never filed under team 0";
  EXPECT_EQ(engine->armory(0), 0);
  EXPECT_EQ(engine->recycler(0), recycler);
  EXPECT_EQ(engine->recycler(4), 0);
}

// Holds are built for team 2 at x -4000. bighold comes from the recycler's class-label ODF.
// abmuf's nohold names no ODF, so the factory kind's mufshold is used. svtank has no ScrapHold key
// and gets the armory kind's slfshold, and "abcnst:2" is read as abcnst. Removing the buildings
// removes their holds and clears the records on the next update.
TEST_F(UpdateTest, ScrapHoldsStandWhileTheirBuildingsDo) {
  struct Case {
    ProductionKind kind;
    const char* building;
    const char* hold;
  } cases[] = {{kRecyclerKind, "abrecy", "bighold"},            // from the class-label ODF
               {kFactoryKind, "abmuf", "mufshold"},             // names no ODF: the kind's own
               {kArmoryKind, "svtank", "slfshold"},             // no key at all
               {kConstructionRigKind, "abcnst:2", "rigsilo"}};  // raw name with an instance suffix
  for (const Case& c : cases) engine->productionBuilding(c.kind, 2) = Build(c.building, 2);
  Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.building);
    Handle hold = engine->scrapHold(c.kind, 2);
    EXPECT_EQ(OdfOf(hold), c.hold);
    EXPECT_EQ(GetTeamNum(hold), 2);
    EXPECT_EQ(world.Find(hold)->where.posit.x, -4000.0f);
    world.Remove(engine->productionBuilding(c.kind, 2));
  }
  Frame();
  for (const Case& c : cases) {
    EXPECT_EQ(engine->scrapHold(c.kind, 2), 0);
    EXPECT_TRUE(Standing(c.hold).empty()) << c.hold;
  }
}

// Without QX1 pilots the shell shows team power as "Power" 3 of 8, and with them "Pilot" with the
// pilot counts 4 of 6. In teamplay with commander 5 it shows team 5's power, 11 of 12. For hull
// shares, the recycler at 5000 of 10000 gives 0.5, base 2 with no building gives 0, and the
// barracks in slot 9 is base 4 at full health.
TEST_F(UpdateTest, ShellShowsSlotHealthAndPilotsOrPower) {
  Handle player = Build("svtank", 1);
  world.SetPlayer(1, player);
  Handle recycler = Build("abrecy", 1);
  world.Find(recycler)->health = 5000;
  Build("abbarr", 1);  // team slot 9, shown as base 4
  world.teams[1].power = 3;
  world.teams[1].maxPower = 8;
  world.teams[5].power = 11;
  world.teams[5].maxPower = 12;
  engine->currentPilots(1) = 4;
  engine->maxPilots(1) = 6;
  struct Case {
    bool qx1Pilots;
    bool teamplay;
    const char* name;
    int current;
    int max;
  } cases[] = {{false, false, "Power", 3, 8}, {true, false, "Pilot", 4, 6}, {true, true, "Power", 11, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::to_string(c.current));
    engine->useQX1Pilots(1) = c.qx1Pilots;
    world.networkOn = world.teamplay = c.teamplay;
    world.teams[1].commander = c.teamplay ? 5 : -1;
    Frame();
    EXPECT_EQ(world.ifaceStrings["shell.dll.pilotname"], c.name);
    EXPECT_EQ(world.ifaceInts["shell.dll.currpilots"], c.current);
    EXPECT_EQ(world.ifaceInts["shell.dll.maxpilots"], c.max);
  }
  EXPECT_EQ(world.ifaceFloats["shell.dll.base1hull"], 0.5f);
  EXPECT_EQ(world.ifaceFloats["shell.dll.base2hull"], 0.0f);
  EXPECT_EQ(world.ifaceFloats["shell.dll.base4hull"], 1.0f);
  EXPECT_EQ(world.ifaceFloats.count("shell.dll.base9hull"), 1u);
}

// Handles no longer around are dropped, and the rest keep their order, a then b, with the tail
// cleared to 0. A negative count becomes 0, and a count past the list's size still ends at the two
// live handles.
TEST_F(UpdateTest, ScrapListKeepsOnlyWhatIsAroundInOrder) {
  Handle a = Build("svtank", 0), gone1 = Build("svtank", 0), b = Build("svtank", 0), gone2 = Build("svtank", 0);
  world.Remove(gone1);
  world.Remove(gone2);
  Handle list[] = {a, gone1, b, gone2};
  for (int n = 0; n < 4; ++n) engine->Hnd(kScrapListEntries, n) = list[n];
  engine->Int(kScrapListCount) = 4;
  Frame();
  EXPECT_EQ(engine->Int(kScrapListCount), 2);
  const Handle expected[] = {a, b, 0, 0};
  for (int n = 0; n < 4; ++n) EXPECT_EQ(engine->Hnd(kScrapListEntries, n), expected[n]) << n;

  for (int bad : {-3, 100000}) {  // a damaged saved game
    engine->Int(kScrapListCount) = bad;
    Frame();
    EXPECT_EQ(engine->Int(kScrapListCount), bad < 0 ? 0 : 2) << bad;
  }
}

// When the player moves to team 2, the player record, the satellite and craft records, the state,
// the timer and the provide source all move with it, and the satellite and craft change team. Team
// 1's state is reset to 0, and an off marker QXRsatviewoff is built for team 1 at (-4000, 0,
// -4000).
TEST_F(UpdateTest, RecordsFollowAPlayerToAnotherTeam) {
  // A view running on team 1, and an uplink on team 2 to carry it on.
  world.Files().Add("QXRsatviewon.odf", "[GameObjectClass]\n");
  world.Files().Add("abcomm.odf", "[GameObjectClass]\nclassLabel = i76building\nQXRClasslabel = comm\n");
  Handle player = Build("svtank", 1), satellite = Build("svtank", 1), craft = Build("svtank", 1);
  Handle onMarker = Build("QXRsatviewon", 1);
  Build("abcomm", 1);
  Build("abcomm", 2);
  world.Remove(engine->Hnd(kSatViewOffMarker, 2));
  world.Find(satellite)->deployed = true;
  world.SetPlayer(1, player);
  engine->Hnd(kSatObject, 1) = satellite;
  engine->Hnd(kSatPlayerCraft, 1) = craft;
  engine->Int(kSatState, 1) = 2;
  engine->Int(kSatTimer, 1) = 5;
  engine->Hnd(kProvideSource, 1) = player;
  engine->Hnd(kSatViewOnMarker, 1) = onMarker;
  Frame();
  world.SetTeam(player, 2);
  world.SetPlayer(1, 0);
  world.SetPlayer(2, player);
  world.log.Clear();
  Frame();
  EXPECT_EQ(engine->Hnd(kTeamPlayer, 2), player);
  EXPECT_EQ(engine->Hnd(kTeamPlayer, 1), 0) << "team 1 has no player now";
  EXPECT_EQ(engine->Hnd(kSatObject, 2), satellite);
  EXPECT_EQ(engine->Hnd(kSatPlayerCraft, 2), craft);
  EXPECT_EQ(GetTeamNum(satellite), 2);
  EXPECT_EQ(GetTeamNum(craft), 2);
  EXPECT_EQ(engine->Int(kSatState, 2), 2);
  EXPECT_EQ(engine->Int(kSatTimer, 2), 5);
  EXPECT_EQ(engine->Hnd(kProvideSource, 2), player);
  EXPECT_EQ(engine->Int(kSatState, 1), 0);
  const qxs::Event* off = world.log.First("BuildObject", "QXRsatviewoff");
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->Arg(1), "1");
  EXPECT_EQ(off->Arg(2), "-4000 0 -4000");
}

// From (1, 0, 1) to (4, 12, 5) the differences are 3, 12 and 4, so the distance is sqrt(9 + 144 +
// 16) = 13 either way round. With b gone, its position reads as the origin, which gives sqrt(2).
TEST_F(UpdateTest, DistanceBetweenTwoObjects) {
  Handle a = Build("svtank", 1, At(1, 1)), b = Build("svtank", 1);
  world.Find(b)->where.posit = Vector{4, 12, 5};
  EXPECT_FLOAT_EQ(DistanceBetween(a, b), 13.0f);
  EXPECT_FLOAT_EQ(DistanceBetween(b, a), 13.0f);
  world.Remove(b);
  EXPECT_FLOAT_EQ(DistanceBetween(a, b), std::sqrt(2.0f)) << "a gone object reads as the origin";
}
