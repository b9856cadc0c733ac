/*
 * Checks what the engine does as each object enters the map. It reads the object's facts from its
 * ODF and class text, counts it and files it in lists, and sets per-team rules from production
 * labels. It also greets the local player when a building deploys, applies a height offset and
 * grouping, and places pools once per game when a recycler that asks for them arrives. It keeps
 * the scrap list and the object count bounded by removing the oldest scrap, and it stops objects
 * built during entry at 256 deep. ObjectAddedTest registers the ODFs before anything is built, and
 * PoolTest adds probe, tap and pool ODFs and flat terrain at height 7 on top of it. Each test
 * drives the engine through Build, Frame and direct writes to engine fields, then reads the
 * world's event log and the engine's lists.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "GlobalList.h"
#include "ObjectFacts.h"

namespace {

using namespace layout;

class ObjectAddedTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // This class-label ODF supplies the label "recycler" to objects of the recycler class;
    // deleting it leaves them unlabeled.
    Odf("recycler", "[GameObjectClass]\nQXRClasslabel = recycler\n");
    Odf("avrecy",
        "[GameObjectClass]\nclassLabel = recycler\nUseQX1Pilots = true\n"
        "[BuildingClass]\ndeployedMsg = avrecy_up.wav\n");
    Odf("npscr1", "[GameObjectClass]\nclassLabel = scrap\n");
    Odf("avtank", "[GameObjectClass]\nclassLabel = wingman\n");
  }
  int ScrapCount() { return ScrapList(*engine).Count(); }
  Handle ScrapEntry(int n) { return ScrapList(*engine).Entry(n); }
};

}  // namespace

TEST_F(ObjectAddedTest, ReadsTheFactsOnceAndCountsEveryObject) {
  // FarPosition stays at 0 until the first object enters, then becomes (-4000, -4000).
  EXPECT_EQ(engine->FarPosition.x, 0.0f);
  Handle h = Build("avrecy:1", 3, At(10.0f, 20.0f, 5.0f));
  ObjectFacts o = ReadObjectFacts(h);
  EXPECT_STREQ(o.rawName, "avrecy:1");
  EXPECT_STREQ(o.classText, "CLASS_RECYCLER");
  EXPECT_EQ(o.team, 3);
  EXPECT_EQ(o.where.posit.z, 20.0f);
  EXPECT_STREQ(o.odfFile, "avrecy.odf");
  EXPECT_STREQ(o.label, "recycler") << "the label comes from the class-label ODF";
  EXPECT_TRUE(engine->useQX1Pilots(3));
  EXPECT_EQ(engine->Int(kObjectCount), 1);
  EXPECT_EQ(engine->FarPosition.x, -4000.0f);
  EXPECT_EQ(engine->FarPosition.z, -4000.0f);
  // Every ODF opened while reading the facts has been closed again.
  EXPECT_EQ(world.openOdfs, 0);

  // Without its ODF the object is still counted and classified by its class text.
  world.Files().Remove("avrecy.odf");
  ObjectFacts missing = ReadObjectFacts(h);
  EXPECT_STREQ(missing.label, "");
  EXPECT_STREQ(missing.classText, "CLASS_RECYCLER");
  // Entering the same handle a second time counts it again (2) and files it again by class alone.
  engine->ObjectAdded(h);
  EXPECT_EQ(engine->Int(kObjectCount), 2);
  EXPECT_EQ(engine->Int(kBarracksList.count, 3), 2) << "filed again by its class";
}

// RECYCLER, mufpad and SLF labels read UseQX1Limits and UseQX1Pilots for their team; recx and the
// empty label do not. Each case uses a fresh team so that no earlier rule carries over.
TEST_F(ObjectAddedTest, ProductionLabelsSetTheTeamRulesForGood) {
  struct Case {
    const char* label;
    bool rulesRead;
  } cases[] = {{"RECYCLER", true}, {"recx", false}, {"mufpad", true}, {"SLF", true}, {"", false}};
  int team = 1;
  for (const Case& c : cases) {
    Odf("unit",
        std::string("[GameObjectClass]\nQXRClasslabel = ") + c.label + "\nUseQX1Limits = true\nUseQX1Pilots = true\n");
    Build("unit", team);
    EXPECT_EQ(engine->useQX1Limits(team), c.rulesRead) << c.label;
    EXPECT_EQ(engine->useQX1Pilots(team), c.rulesRead) << c.label;
    ++team;
  }
  Odf("unit", "[GameObjectClass]\nQXRClasslabel = recy\nUseQX1Pilots = false\n");
  // A later production building with UseQX1Pilots false leaves team 1's rule on.
  Build("unit", 1);
  EXPECT_TRUE(engine->useQX1Pilots(1)) << "a second production building does not switch the rule off";
}

TEST_F(ObjectAddedTest, DeployedBuildingGreetsItsOwnTeamsPlayer) {
  Odf("abrecy", "[GameObjectClass]\nclassLabel = recycler\n[BuildingClass]\ndeployedMsg = abrecy_up.wav\n");
  Odf("aBmuf", "[GameObjectClass]\nQXRClasslabel = muf\n[BuildingClass]\ndeployedMsg = muf_up.wav\n");
  Odf("abplain", "[GameObjectClass]\nclassLabel = recycler\n");
  // Only team 1's player is greeted: abrecy and aBmuf play on team 1, abrecy on team 2 plays
  // nothing, avrecy plays nothing despite its deployedMsg, and abplain has none to play.
  world.localTeam = 1;
  struct Case {
    const char* odf;
    int team;
    int messages;
  } cases[] = {{"abrecy", 1, 1}, {"aBmuf", 1, 1}, {"abrecy", 2, 0}, {"avrecy", 1, 0}, {"abplain", 1, 0}};
  for (const Case& c : cases) {
    world.log.Clear();
    Build(c.odf, c.team);
    EXPECT_EQ(world.log.Count("AudioMessage"), c.messages) << c.odf << " team " << c.team;
  }
  world.log.Clear();
  Build("abrecy", 1);
  const qxs::Event* played = world.log.First("AudioMessage");
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->Arg(0), "abrecy_up.wav");
  // The message played is the ODF's deployedMsg, with a second argument of "false".
  EXPECT_EQ(played->Arg(1), "false");
}

// HeightOffset -2.5 lowers a build at y 10 to 7.5; AutoSetGroup gives a group of 0 or more. The
// facing is kept in every case.
TEST_F(ObjectAddedTest, HeightOffsetMovesTheObjectAndAutoSetGroupGroupsIt) {
  struct Case {
    const char* keys;
    float height;
    bool grouped;
  } cases[] = {{"HeightOffset = -2.5\n", 7.5f, false},
               {"HeightOffset = 0\nAutoSetGroup = true\n", 10.0f, true},
               {"", 10.0f, false}};
  for (const Case& c : cases) {
    Odf("thing", std::string("[GameObjectClass]\nclassLabel = wingman\n") + c.keys);
    Matrix where = At(3.0f, 4.0f, 10.0f);
    where.front = Vector{0.6f, 0.0f, 0.8f};
    Handle h = Build("thing", 2, where);
    EXPECT_EQ(world.Find(h)->where.posit.y, c.height) << c.keys;
    EXPECT_EQ(world.Find(h)->where.front.x, 0.6f) << "the orientation is kept";
    EXPECT_EQ(world.Find(h)->group >= 0, c.grouped) << c.keys;
  }
}

// ---------------------------------------------------------------- pools

namespace {

class PoolTest : public ObjectAddedTest {
 protected:
  void SetUp() override {
    ObjectAddedTest::SetUp();
    Odf("qxrpooltest", "[GameObjectClass]\nclassLabel = i76building\n");
    Odf("QXRpooltap", "[GameObjectClass]\nclassLabel = i76building\n");
    Odf("QXRpool", "[GameObjectClass]\nclassLabel = i76building\n");
    Odf("poolrecy", "[GameObjectClass]\nclassLabel = recyclervehicle\nUseQX2Pools = true\n");
    Odf("sign", "[GameObjectClass]\nclassLabel = sign\n");
    Odf("deposit", "[GameObjectClass]\nclassLabel = deposit\n");
    // The terrain is flat at 7, so pools and neighbours stand at y 7.
    world.terrain = [](float, float) { return 7.0f; };
  }
  // A path "name" at (x, 0) with an object of that ODF at the distance given along x.
  void PoolPathWithNeighbour(const std::string& name, float x, const char* odf, float distance) {
    world.AddPath(name, {{x, 0.0f}});
    world.Build(odf, 0, At(x + distance, 0.0f, 7.0f));
  }
  std::vector<float> PoolsBuiltAtX() {
    std::vector<float> xs;
    for (const qxs::Event* e : world.log.All("BuildObject", "QXRpool")) {
      // Arg(3) of a BuildObject event is the built handle, whose x is collected.
      xs.push_back(world.Find(std::stoi(e->Arg(3)))->where.posit.x);
    }
    return xs;
  }
};

}  // namespace

// A neighbour at exactly 50 blocks, 50.1 does not, and signs, deposits and scrap never block.
// POOL_b counts in any case, but spool is not taken. Pools go at 1000 to 4000.
TEST_F(PoolTest, APoolGoesWhereNothingButSignsDepositsOrScrapIsWithin50) {
  PoolPathWithNeighbour("pool_a", 0.0f, "avtank", 50.0f);     // exactly 50: blocked
  PoolPathWithNeighbour("POOL_b", 1000.0f, "avtank", 50.1f);  // any case of "pool"
  PoolPathWithNeighbour("pool_c", 2000.0f, "sign", 1.0f);
  PoolPathWithNeighbour("pool_d", 3000.0f, "deposit", 1.0f);
  PoolPathWithNeighbour("pool_e", 4000.0f, "npscr1", 1.0f);
  PoolPathWithNeighbour("spool", 5000.0f, "avtank", 500.0f);  // not a pool path
  Build("poolrecy", 1, At(-9000.0f, -9000.0f));

  EXPECT_EQ(PoolsBuiltAtX(), (std::vector<float>{1000.0f, 2000.0f, 3000.0f, 4000.0f}));
  // Five qxrpooltest probes are built, one for each of pool_a to pool_e; together with the four
  // taps of the four pools placed, nine removals are logged.
  EXPECT_EQ(world.log.Count("BuildObject", "qxrpooltest"), 5) << "one probe per pool path";
  EXPECT_EQ(world.log.Count("RemoveObject"), 5 + 4) << "every probe and temporary tap is removed";
  const qxs::Event* pool = world.log.First("BuildObject", "QXRpool");
  EXPECT_EQ(world.Find(std::stoi(pool->Arg(3)))->where.posit.y, 7.0f) << "on the terrain floor";
  EXPECT_EQ(pool->Arg(1), "0") << "pools belong to team 0";
  EXPECT_TRUE(engine->Bool(kPoolsPlaced));

  world.log.Clear();
  // With pools placed, a second pool recycler builds nothing.
  Build("poolrecy", 2, At(-9000.0f, -9000.0f));
  EXPECT_EQ(world.log.Count("BuildObject"), 0) << "once per game";
}

TEST_F(PoolTest, OnlyProductionObjectsThatAskForPoolsStartThePlacement) {
  world.Files().Remove("recycler.odf");  // no labels: the classes alone decide
  world.AddPath("pool1", {{0.0f, 0.0f}});
  Odf("otherrecy", "[GameObjectClass]\nclassLabel = recyclervehicle\n");
  Odf("pooltank", "[GameObjectClass]\nclassLabel = wingman\nUseQX2Pools = true\n");
  Odf("poolrecybuilding", "[GameObjectClass]\nclassLabel = recycler\nUseQX2Pools = true\n");
  // A recycler vehicle without UseQX2Pools and a non-production unit with it both leave the
  // placement undone.
  Build("otherrecy", 1, At(-9000.0f, -9000.0f));
  Build("pooltank", 1, At(-9000.0f, -9000.0f));
  EXPECT_FALSE(engine->Bool(kPoolsPlaced)) << "a recycler without UseQX2Pools leaves the placement to a later one";
  EXPECT_EQ(PoolsBuiltAtX().size(), 0u);
  // A recycler building with UseQX2Pools on team 4 then places the single pool.
  Build("poolrecybuilding", 4, At(-9000.0f, -9000.0f));
  EXPECT_EQ(PoolsBuiltAtX().size(), 1u) << "class CLASS_RECYCLER alone qualifies";
}

TEST_F(PoolTest, AMapWithoutPoolPathsOrProbeOdfPlacesNothing) {
  // Without the probe ODF no pool is placed, one console message is printed, and the placement is
  // still marked done.
  world.Files().Remove("qxrpooltest.odf");
  world.AddPath("pool1", {{0.0f, 0.0f}});
  Build("poolrecy", 1, At(-9000.0f, -9000.0f));
  EXPECT_EQ(PoolsBuiltAtX().size(), 0u) << "no pool at the world's origin for a probe that was never built";
  EXPECT_EQ(world.log.Count("PrintConsoleMessage"), 1);
  EXPECT_TRUE(engine->Bool(kPoolsPlaced));
}

TEST_F(PoolTest, WithoutATapThePoolStandsOnTheFloorBelowTheProbe) {
  world.Files().Remove("QXRpooltap.odf");
  world.AddPath("pool1", {{300.0f, 400.0f}});
  Build("poolrecy", 1, At(-9000.0f, -9000.0f));
  // Without a tap ODF the pool stands at the path point (300, 400).
  ASSERT_EQ(PoolsBuiltAtX(), (std::vector<float>{300.0f}));
  EXPECT_EQ(world.Find(std::stoi(world.log.First("BuildObject", "QXRpool")->Arg(3)))->where.posit.z, 400.0f);
}

// ----------------------------------------------------------- scrap limit

TEST_F(ObjectAddedTest, The2048thScrapObjectRemovesTheOldest) {
  // 2047 scrap objects fill the list, and the tank adds no entry. The next scrap removes scrap[0]
  // with a warning, shifts every entry down one and appends itself at 2046, so the count stays
  // 2047 and entry 2047 is 0.
  std::vector<Handle> scrap;
  for (int i = 0; i < 2047; ++i) scrap.push_back(Build("npscr1", 0));
  EXPECT_EQ(world.log.Count("PrintConsoleMessage"), 0);
  Build("avtank", 1);
  EXPECT_EQ(ScrapCount(), 2047) << "only scrap is listed";
  Handle last = Build("npscr1", 0);
  EXPECT_EQ(world.log.Count("PrintConsoleMessage", "WARNING: Too many objects on map! Deleting some!"), 1);
  EXPECT_FALSE(Around(scrap[0]));
  EXPECT_EQ(ScrapCount(), 2047);
  EXPECT_EQ(ScrapEntry(0), scrap[1]);
  EXPECT_EQ(ScrapEntry(2046), last);
  EXPECT_EQ(ScrapEntry(2047), 0) << "the freed place is cleared";
}

TEST_F(ObjectAddedTest, AboveThe3000ObjectLimitEachNewScrapRemovesOneOldScrap) {
  Handle a = Build("npscr1", 0), b = Build("npscr1", 0), c = Build("npscr1", 0), d = Build("npscr1", 0);
  // The list still holds c's handle; compaction after the removal of a drops it too, leaving b, d,
  // e.
  world.Remove(c);  // gone already: compaction takes it out too
  // At an object count of 3000 only new scrap triggers a removal, one oldest scrap each time: a
  // for e, then b for the next.
  engine->Int(kObjectCount) = 3000;
  Handle tank = Build("avtank", 1);
  EXPECT_TRUE(Around(a)) << "other objects remove nothing";
  EXPECT_EQ(world.log.Count("PrintConsoleMessage"), 0);
  Handle e = Build("npscr1", 0);
  EXPECT_FALSE(Around(a));
  EXPECT_TRUE(Around(tank));
  ASSERT_EQ(ScrapCount(), 3);
  EXPECT_EQ(ScrapEntry(0), b);
  EXPECT_EQ(ScrapEntry(1), d);
  EXPECT_EQ(ScrapEntry(2), e);
  EXPECT_EQ(ScrapEntry(3), 0);
  EXPECT_EQ(ScrapEntry(4), 0);
  Build("npscr1", 0);
  EXPECT_FALSE(Around(b)) << "one for each new scrap object";
  EXPECT_TRUE(Around(d));
}

// With the oldest entry already gone the warning is printed, but nothing is removed and a stays in
// place at entry 0.
TEST_F(ObjectAddedTest, WhenTheOldestScrapIsGoneTheLimitRemovesNothing) {
  Handle a = Build("npscr1", 0), b = Build("npscr1", 0);
  world.Remove(a);
  engine->Int(kObjectCount) = 3000;
  Build("npscr1", 0);
  EXPECT_EQ(world.log.Count("PrintConsoleMessage"), 1) << "the warning is still given";
  EXPECT_TRUE(Around(b));
  EXPECT_EQ(ScrapCount(), 3) << "no compaction";
  EXPECT_EQ(ScrapEntry(0), a);
}

TEST_F(ObjectAddedTest, AFullScrapListTakesNoEntryAndRemovesNothing) {
  Handle oldest = Build("npscr1", 0);
  // A count of 2048 marks the list full: new scrap is not listed, nothing is removed and no
  // warning is printed.
  engine->Int(kScrapListCount) = 2048;
  Handle extra = Build("npscr1", 0);
  EXPECT_TRUE(Around(oldest));
  EXPECT_TRUE(Around(extra));
  EXPECT_EQ(world.log.Count("PrintConsoleMessage"), 0);
  EXPECT_EQ(ScrapCount(), 2048);
  // A count above 2048 still reads as 2048, and the next scrap leaves the oldest alone.
  engine->Int(kScrapListCount) = 99999;  // a damaged saved game
  EXPECT_EQ(ScrapCount(), 2048);
  Build("npscr1", 0);
  EXPECT_TRUE(Around(oldest));
}

TEST_F(ObjectAddedTest, CompactionDropsGoneEntriesKeepingOrder) {
  std::vector<Handle> scrap;
  for (int i = 0; i < 6; ++i) scrap.push_back(Build("npscr1", 0));
  world.Remove(scrap[0]);
  world.Remove(scrap[2]);
  world.Remove(scrap[5]);
  GlobalList list = ScrapList(*engine);
  // DropGone keeps the survivors 1, 3 and 4 in order and zeroes entries 3 to 5.
  list.DropGone();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Entry(0), scrap[1]);
  EXPECT_EQ(list.Entry(1), scrap[3]);
  EXPECT_EQ(list.Entry(2), scrap[4]);
  for (int n = 3; n < 6; ++n) EXPECT_EQ(list.Entry(n), 0);
}

// A production building whose scrap hold is another of its kind (here its
// own ODF) would build holds inside holds without end, at entry and per frame.
TEST_F(ObjectAddedTest, ObjectsBuiltInsideEachOthersEntryStop256Deep) {
  // The scrap hold is selfrecy itself, so each entry builds another.
  Odf("selfrecy", "[GameObjectClass]\nclassLabel = recycler\nQXRClasslabel = recy\nScrapHold = selfrecy\n");
  Build("selfrecy", 2);
  // The first object plus 256 nested ones make 257, each counted, with no entry left underway and
  // one error printed.
  EXPECT_EQ(world.ObjectCount(), 257);
  EXPECT_EQ(engine->Int(kObjectCount), 257);
  EXPECT_EQ(engine->entriesUnderway, 0);
  ASSERT_EQ(world.console.size(), 1u);
  EXPECT_EQ(world.console[0],
            "ERROR: 'selfrecy' was built by objects entering the map, 256 deep! It is not classified.");
  Frames(2);
  // Each of the two frames can add at most another chain of 257, so the total stays at or below 3
  // × 257.
  EXPECT_LE(world.ObjectCount(), 3 * 257) << "each frame's new hold stops as deep";
}
