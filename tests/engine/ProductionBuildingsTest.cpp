/*
 * Checks how production buildings are filed as they are built. Each kind goes into its team's
 * field, is made dependent, and gets a scrap hold built off the map at -4000, either from its
 * ScrapHold ODF or from a per-kind default when that ODF does not exist. The newest recycler takes
 * over the field and the tap, but an existing hold is kept. UndeployRequestTest builds QXRundep
 * request objects whose digit picks a building of the team. Unless the queue is full, each request
 * is given a 0.1 lifespan and queues that building with a timer from its vehicle form's
 * timeUndeploy, which the per-frame update then counts down.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace {

using namespace layout;

class ProductionBuildingsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // abrecy's ScrapHold names an existing ODF. abmuf's names "nohold", which is never registered,
    // and cbrecy and sbmuf inherit through their classLabel.
    Odf("abrecy",
        "[GameObjectClass]\nclassLabel = recycler\nQXRClasslabel = recycler\nScrapHold = myhold\n"
        "tapOdf1 = abtap\n");
    Odf("cbrecy", "[GameObjectClass]\nclassLabel = abrecy\ntapOdf1 = abtap\n");
    Odf("abmuf", "[GameObjectClass]\nclassLabel = factory\nQXRClasslabel = mufbuilding\nScrapHold = nohold\n");
    Odf("sbmuf", "[GameObjectClass]\nclassLabel = abmuf\n");
    Odf("abslf", "[GameObjectClass]\nclassLabel = armory\nQXRClasslabel = SLF\n");
    Odf("avcnst", "[GameObjectClass]\nclassLabel = constructionrig\nQXRClasslabel = cnst\n");
    Odf("abrecx", "[GameObjectClass]\nclassLabel = recycler\nQXRClasslabel = recx\n");
    Odf("abtap", "[GameObjectClass]\nclassLabel = powered\n");
    // The holds are registered so that they can be built. "nohold" is left out on purpose.
    for (const char* hold : {"myhold", "recyshold", "mufshold", "slfshold", "cnstshold"}) {
      Odf(hold, "[GameObjectClass]\nclassLabel = i76building\n");
    }
  }
  // The kind is cast straight to ProductionKind. The cases use 0 for the recycler, 1 for the
  // factory, 2 for the armory and 3 for the construction rig.
  Handle& Hold(int kind, int team) { return engine->scrapHold(static_cast<ProductionKind>(kind), team); }
};

}  // namespace

TEST_F(ProductionBuildingsTest, EachKindIsFiledDependentWithItsScrapHold) {
  // Each kind lands in its own field with independence 0, and its hold stands at x and z -4000 on
  // the same team. The factory falls back to mufshold.
  struct Case {
    const char* odf;
    Range field;
    int kind;
    const char* hold;
  } cases[] = {{"abrecy", kRecycler, 0, "myhold"},
               {"abmuf", kFactory, 1, "mufshold"},  // its ScrapHold names no ODF
               {"abslf", kArmory, 2, "slfshold"},
               {"avcnst", kConstructionRig, 3, "cnstshold"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.odf);
    Handle h = Build(c.odf, 5);
    EXPECT_EQ(engine->Hnd(c.field, 5), h);
    EXPECT_EQ(world.Find(h)->independence, 0);
    ASSERT_TRUE(Around(Hold(c.kind, 5)));
    EXPECT_EQ(OdfOf(Hold(c.kind, 5)), c.hold);
    EXPECT_EQ(world.Find(Hold(c.kind, 5))->team, 5);
    EXPECT_EQ(world.Find(Hold(c.kind, 5))->where.posit.x, -4000.0f) << "built off the map";
    EXPECT_EQ(world.Find(Hold(c.kind, 5))->where.posit.z, -4000.0f);
  }
  // The recycler also records its first tap as the team's recycler tap.
  EXPECT_EQ(engine->Hnd(kRecyclerTap, 5), GetTap(engine->recycler(5), 0));
  EXPECT_NE(engine->Hnd(kRecyclerTap, 5), 0);

  // A QXRClasslabel of "recx" is not taken as a recycler. Nothing is filed, the building keeps
  // independence 1, and no hold is built.
  Handle notProduction = Build("abrecx", 6);
  EXPECT_EQ(engine->recycler(6), 0);
  EXPECT_EQ(world.Find(notProduction)->independence, 1);
  EXPECT_EQ(Hold(0, 6), 0);
}

// The first factory sets race letter 's', and a later factory moves the field without changing the
// letter. Each recycler does change it: 'a', then 'c'. The second recycler takes the field and its
// own tap, but myhold is built only once.
TEST_F(ProductionBuildingsTest, TheNewestRecyclerTakesOverButTheHoldStays) {
  Handle factory = Build("sbmuf", 7);
  EXPECT_EQ(engine->raceLetter[7], 's') << "a factory gives the first race letter";
  Build("abmuf", 7);
  EXPECT_EQ(engine->raceLetter[7], 's') << "but never replaces one";
  EXPECT_NE(engine->factory(7), factory);

  Handle first = Build("abrecy", 7);
  EXPECT_EQ(engine->raceLetter[7], 'a');
  Handle hold = Hold(0, 7);
  Handle second = Build("cbrecy", 7);
  EXPECT_EQ(engine->recycler(7), second);
  EXPECT_EQ(engine->Hnd(kRecyclerTap, 7), GetTap(second, 0));
  EXPECT_NE(GetTap(second, 0), GetTap(first, 0));
  EXPECT_EQ(engine->raceLetter[7], 'c');
  EXPECT_EQ(Hold(0, 7), hold) << "the hold is built only when the team's hold is gone";
  EXPECT_EQ(world.log.Count("BuildObject", "myhold"), 1);

  // With the hold removed, the next recycler builds a new one.
  world.Remove(hold);
  Build("abrecy", 7);
  EXPECT_TRUE(Around(Hold(0, 7)));
  EXPECT_NE(Hold(0, 7), hold);
}

// ScrapHold names of 61 to 63 characters go to teams 1 to 3, and each hold must be built under the
// full name.
TEST_F(ProductionBuildingsTest, ScrapHoldNamesUpTo63CharactersAreBuiltWhole) {
  for (int length : {61, 62, 63}) {
    const std::string hold(static_cast<size_t>(length), 'h');
    Odf("abbig", "[GameObjectClass]\nclassLabel = factory\nQXRClasslabel = muf\nScrapHold = " + hold + "\n");
    Odf(hold, "[GameObjectClass]\nclassLabel = i76building\n");
    const int team = length - 60;
    Build("abbig", team);
    EXPECT_EQ(OdfOf(Hold(1, team)), hold) << length;
  }
}

// ---------------------------------------------------------- undeploy requests

namespace {

// Requests QXRundep1 to 9 and QXRundepx2 all exist as ODFs, so every one can be built, including
// ones that queue nothing.
class UndeployRequestTest : public ProductionBuildingsTest {
 protected:
  void SetUp() override {
    ProductionBuildingsTest::SetUp();
    for (int digit = 1; digit <= 9; ++digit) Odf("QXRundep" + std::to_string(digit), "[GameObjectClass]\n");
    Odf("QXRundepx2", "[GameObjectClass]\n");
    // slot 1, animated by its class-label ODF; the vehicle form packs up in 8 s
    Odf("abrecy", "[GameObjectClass]\nclassLabel = recycler\nQXRClasslabel = recycler\nanimName1 = loop\n");
    Odf("recycler", "[GameObjectClass]\nanimName2 = build\nanimName3 = UnDeploy\n");
    Odf("avrecy", "[GameObjectClass]\nclassLabel = recyclervehicle\n[DeployableClass]\ntimeUndeploy = 8\n");
    // slot 3; only the tracked section of the vehicle form names a time
    Odf("avslf", "[GameObjectClass]\nclassLabel = trackeddeployable\n[TrackedDeployableClass]\ntimeUndeploy = 2\n");
    // slot 9, no vehicle form at all
    Odf("abbarr", "[GameObjectClass]\nclassLabel = barracks\nanimName16 = deploy\n");
    // slot 10, a negative time
    Odf("abcomm", "[GameObjectClass]\nclassLabel = commtower\n");
    Odf("avcomm", "[GameObjectClass]\nclassLabel = deployable\n[DeployableClass]\ntimeUndeploy = -3\n");
  }
};

}  // namespace

TEST_F(UndeployRequestTest, ARequestQueuesTheBuildingInTheSlotItsDigitNames) {
  const int t = 2;
  Handle recycler = Build("abrecy", t), armory = Build("abslf", t), barracks = Build("abbarr", t),
         comm = Build("abcomm", t);
  world.log.Clear();
  // At the default tick rate the timer is ten times the seconds: 8 gives 80 and 2 gives 20. The
  // barracks, which has no vehicle form, gets 50, and the negative comm-tower time gives 0.
  // Requests for the missing factory, for "x2" and for 6 queue nothing, and each queued building
  // takes the next entry.
  struct Case {
    const char* request;
    Handle queued;
    float timer;
    bool animated;
  } cases[] = {{"QXRundep1", recycler, 80.0f, true}, {"QXRundep2", 0, 0.0f, false},  // no factory
               {"QXRundep3", armory, 20.0f, false},  {"QXRundep4", barracks, 50.0f, true},
               {"qxrundep5", comm, 0.0f, false},     {"QXRundepx2", 0, 0.0f, false},
               {"QXRundep6", 0, 0.0f, false}};
  int queued = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    Handle request = Build(c.request, t);
    const qxs::Event* lifespan = world.log.Last("SetLifespan");
    ASSERT_NE(lifespan, nullptr);
    EXPECT_EQ(lifespan->Arg(0), std::to_string(request));
    EXPECT_EQ(lifespan->Arg(1), "0.1");
    EXPECT_EQ(engine->Hnd(kUndeploySlotObject, queued), c.queued);
    if (!c.queued) continue;
    EXPECT_EQ(engine->Hnd(kUndeployBuilding, queued), c.queued);
    EXPECT_EQ(engine->Float(kUndeployTimer, queued), c.timer);
    EXPECT_EQ(engine->Bool(kUndeployAnimated, queued), c.animated);
    EXPECT_EQ(world.Find(c.queued)->animName, c.animated ? "undeploy" : "");
    EXPECT_EQ(world.Find(c.queued)->animRunning, c.animated);
    EXPECT_EQ(engine->Int(kUndeployCount), ++queued);
  }
  // Only the two animated buildings get SetAnimation, yet all 7 requests get a lifespan.
  EXPECT_EQ(world.log.Count("SetAnimation"), 2);
  EXPECT_EQ(world.log.Count("SetLifespan"), 7) << "every request expires, queued or not";

  // At tick rate 20 the recycler's 8 s becomes 160. It goes into entry 4, after the four already
  // queued.
  engine->tickRate = 20;
  Handle last = Build("QXRundep1", t);
  EXPECT_EQ(engine->Float(kUndeployTimer, 4), 160.0f) << "frames at the host's tick rate";
  // One clock step and AfterFrame remove the expired request, while the recycler itself still
  // stands.
  world.AdvanceClock();
  world.AfterFrame();
  EXPECT_FALSE(Around(last)) << "a request disappears by itself";
  EXPECT_TRUE(Around(recycler));
}

// A count of 64 means the request is ignored outright: no lifespan, no queue entry and no
// animation.
TEST_F(UndeployRequestTest, AFullQueueIgnoresTheRequestEntirely) {
  Handle recycler = Build("abrecy", 3);
  engine->Int(kUndeployCount) = 64;
  Handle request = Build("QXRundep1", 3);
  EXPECT_EQ(world.log.Count("SetLifespan"), 0);
  EXPECT_EQ(engine->Int(kUndeployCount), 64);
  EXPECT_EQ(world.Find(recycler)->animName, "");
  // A negative count is treated as empty, so the recycler is queued in entry 0 and the count
  // becomes 1.
  engine->Int(kUndeployCount) = -7;  // a damaged saved game
  Build("QXRundep1", 3);
  EXPECT_EQ(engine->Int(kUndeployCount), 1);
  EXPECT_EQ(engine->Hnd(kUndeployBuilding, 0), recycler);
  (void)request;
}

// Building names of 61 to 63 characters, on teams 11 to 13, must still find the "av" vehicle form
// and read its 7 s as 70. The count is reset each time so the entry is always 0.
TEST_F(UndeployRequestTest, BuildingNamesUpTo63CharactersFindTheirVehicleForm) {
  for (int length : {61, 62, 63}) {
    SCOPED_TRACE(length);
    const std::string tail(static_cast<size_t>(length - 2), 'r');
    Odf("ab" + tail, "[GameObjectClass]\nclassLabel = recycler\n");
    Odf("av" + tail, "[GameObjectClass]\nclassLabel = recyclervehicle\n[DeployableClass]\ntimeUndeploy = 7\n");
    const int team = length - 50;
    Handle building = Build("ab" + tail, team);
    engine->Int(kUndeployCount) = 0;
    Build("QXRundep1", team);
    EXPECT_EQ(engine->Hnd(kUndeployBuilding, 0), building);
    EXPECT_EQ(engine->Float(kUndeployTimer, 0), 70.0f);
  }
}

// What a request queues is what the per-frame update works off.
TEST_F(UndeployRequestTest, TheUpdatePacksUpTheBuildingARequestQueued) {
  // The armory's 2 s gives 20. It still stands after 20 frames, and on the 21st it is replaced by
  // one avslf and the queue is empty.
  LoadProductData();
  Odf("avslf", "[GameObjectClass]\nclassLabel = trackeddeployable\n[TrackedDeployableClass]\ntimeUndeploy = 2\n");
  Handle armory = Build("abslf", 1);
  Build("QXRundep3", 1);
  Frames(20);
  EXPECT_TRUE(Around(armory));
  Frame();
  EXPECT_FALSE(Around(armory));
  EXPECT_EQ(Standing("avslf").size(), 1u);
  EXPECT_EQ(engine->Int(kUndeployCount), 0);
}
