/*
 * Tests how a newly built object is sorted by its class labels. Satellite-view and limit markers
 * each keep one handle per team and remove the marker they replace. Other objects join the
 * per-team teleportable, switchable, building, barracks, scavenger and power-plant lists. Each
 * test writes ODFs, builds objects and reads engine fields through the layout constants, and uses
 * the fixture's Entries helper to list a team's handles in order.
 */
#include <string>
#include <vector>

#include "ClassLists.h"
#include "EngineFixture.h"

namespace {

using namespace layout;

class ClassListsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Every test gets each marker name defined as a building with no health.
    for (const char* marker :
         {"QXRsatviewon", "QXRsatviewoff", "QXRlimitpilots", "QXRlimitoffense", "QXRlimitdefense", "QXRlimitutility"}) {
      Odf(marker, "[GameObjectClass]\nclassLabel = i76building\nmaxHealth = 0\n");
    }
  }
  // Reads the list's count for the team, then each entry in order.
  std::vector<Handle> Entries(const ListLayout& list, int team) {
    TeamList view(*engine, list);
    std::vector<Handle> out;
    for (int n = 0; n < view.Count(team); ++n) out.push_back(view.Entry(team, n));
    return out;
  }
  using Handles = std::vector<Handle>;
};

}  // namespace

TEST_F(ClassListsTest, TheNewestSatelliteMarkerRemovesTheOtherKind) {
  Handle off = Build("QXRsatviewoff", 1);
  EXPECT_EQ(engine->Hnd(kSatViewOffMarker, 1), off);
  // A name with a ":1" suffix is still taken as the on-marker, and it removes the team's
  // off-marker.
  Handle on = Build("QXRsatviewon:1", 1);
  EXPECT_FALSE(Around(off));
  EXPECT_EQ(engine->Hnd(kSatViewOnMarker, 1), on);
  Handle on2 = Build("QXRsatviewon", 1);
  EXPECT_FALSE(Around(on)) << "a second marker of a kind replaces the first";
  EXPECT_EQ(engine->Hnd(kSatViewOnMarker, 1), on2);
  // A lower-case name is matched too.
  Handle off2 = Build("qxrsatviewoff", 1);
  EXPECT_FALSE(Around(on2));
  EXPECT_EQ(engine->Hnd(kSatViewOffMarker, 1), off2);
  Handle otherTeam = Build("QXRsatviewon", 2);
  EXPECT_TRUE(Around(off2)) << "markers are per team";
  EXPECT_EQ(engine->Hnd(kSatViewOnMarker, 2), otherTeam);
}

TEST_F(ClassListsTest, ASecondLimitMarkerTakesThePlaceOfTheStoredOne) {
  struct Case {
    const char* odf;
    // Captureless lambdas convert to plain function pointers. Each one returns a reference to its
    // field for team 4, so the test can both read and write it.
    Handle& (*field)(RulesEngine&);
  } cases[] = {
      {"QXRlimitpilots", [](RulesEngine& e) -> Handle& { return e.Hnd(kPilotLimitMarker, 4); }},
      {"QXRlimitoffense", [](RulesEngine& e) -> Handle& { return e.Hnd(kLimitMarker, 4, 0); }},
      {"QXRlimitdefense", [](RulesEngine& e) -> Handle& { return e.Hnd(kLimitMarker, 4, 1); }},
      {"QXRlimitutility", [](RulesEngine& e) -> Handle& { return e.Hnd(kLimitMarker, 4, 2); }},
  };
  for (const Case& c : cases) {
    Handle first = Build(c.odf, 4);
    EXPECT_EQ(c.field(*engine), 0) << c.odf << ": the update that builds a marker stores it";
    // The test stores the first marker itself, so the second build finds a stored predecessor.
    c.field(*engine) = first;
    Handle second = Build(c.odf, 4);
    EXPECT_FALSE(Around(first)) << c.odf;
    EXPECT_EQ(c.field(*engine), second) << c.odf;
    // Once the stored marker is gone, a third build neither stores itself nor removes anything.
    world.Remove(second);
    Handle third = Build(c.odf, 4);
    EXPECT_EQ(c.field(*engine), second) << c.odf << ": a gone predecessor leaves the field as it is";
    EXPECT_TRUE(Around(third));
  }
}

TEST_F(ClassListsTest, ObjectsJoinTheListsOfTheirClass) {
  Odf("recycler", "[GameObjectClass]\nQXRClasslabel = recycler\n");
  Odf("barracks", "[GameObjectClass]\nQXRClasslabel = barracks\n");
  Odf("abrecy", "[GameObjectClass]\nclassLabel = recycler\n");
  Odf("avrecy", "[GameObjectClass]\nclassLabel = recyclervehicle\nQXRClasslabel = recyclerv\n");
  Odf("abbarr", "[GameObjectClass]\nclassLabel = barracks\n");
  Odf("avscav", "[GameObjectClass]\nclassLabel = scavenger\nQXRClasslabel = scav\n");
  Odf("fakescav", "[GameObjectClass]\nclassLabel = wingman\nQXRClasslabel = scav\n");
  Odf("abpow", "[GameObjectClass]\nclassLabel = powered\nQXRClasslabel = Power\n");
  Odf("abpow2", "[GameObjectClass]\nclassLabel = powered\nQXRClasslabel = powerplant\n");
  Odf("avtank", "[GameObjectClass]\nclassLabel = wingman\narmorClass = heavy\n");
  Odf("avstay", "[GameObjectClass]\nclassLabel = wingman\nCanTeleport = false\nCanSwitch = false\n");
  Odf("abshell", "[GameObjectClass]\nclassLabel = silo\nmaxHealth = 0\n");
  Odf("apammo", "[GameObjectClass]\nclassLabel = powerup_reload\nmaxHealth = 0\n");

  const int t = 5;
  Handle recy = Build("abrecy", t), vrecy = Build("avrecy", t), barr = Build("abbarr", t);
  Handle scav = Build("avscav", t), fake = Build("fakescav", t), pow = Build("abpow", t), pow2 = Build("abpow2", t);
  Handle tank = Build("avtank", t), stay = Build("avstay", t), shell = Build("abshell", t), ammo = Build("apammo", t);

  // The teleportable list leaves out the buildings, avstay with CanTeleport = false and the silo
  // without health, but it takes the powerup that has no health.
  EXPECT_EQ(Entries(kTeleportableList, t), (Handles{vrecy, scav, fake, tank, ammo}));
  EXPECT_EQ(Entries(kBarracksList, t), (Handles{recy, vrecy, barr})) << "a recycler is listed once";
  // fakescav shares the scav label but not the scavenger class label, so it is left out.
  EXPECT_EQ(Entries(kScavengerList, t), (Handles{scav}));
  EXPECT_EQ(Entries(kPowerPlantList, t), (Handles{pow})) << "the whole label, any case";
  // the recycler holds team slot 1, so it does not change sides; the recycler vehicle finds the slot taken
  EXPECT_EQ(Entries(kSwitchableList, t), (Handles{vrecy, scav, fake, tank}));
  // The silo without health is not a building entry.
  EXPECT_EQ(Entries(kBuildingList, t), (Handles{recy, barr, pow, pow2})) << "not without health";
  // Only abbarr is counted as a barracks, even though recy and vrecy share its list.
  EXPECT_EQ(engine->Int(kBarracksCount, t), 1);
  EXPECT_TRUE(engine->Bool(kHasBarracks, t));
  (void)stay;
  (void)shell;
}

TEST_F(ClassListsTest, SwitchableEntriesRecordHomeTeamHealthAndArmorClass) {
  Odf("avtank", "[GameObjectClass]\nclassLabel = wingman\nmaxHealth = 1500\narmorClass = heavy\n");
  Odf("avlight", "[GameObjectClass]\nclassLabel = wingman\n");
  Odf("avrecy", "[GameObjectClass]\nclassLabel = recyclervehicle\n");
  Handle heavy = Build("avtank", 6);
  Handle light = Build("avlight", 6);
  // The first recycler vehicle takes team slot 1, and the second finds that slot taken.
  Handle firstRecy = Build("avrecy", 6);
  Handle secondRecy = Build("avrecy", 6);
  ASSERT_EQ(Entries(kSwitchableList, 6), (Handles{heavy, light, secondRecy}))
      << "the recycler in team slot 1 is not switchable; the one outside the slots is";
  (void)firstRecy;
  // The armor class is stored as its first letter: heavy gives 'h', and an ODF without armorClass
  // gives 'N'.
  EXPECT_EQ(engine->Int(kSwitchableArmorClass, 6, 0), 'h');
  EXPECT_EQ(engine->Int(kSwitchableArmorClass, 6, 1), 'N') << "default armor class";
  EXPECT_EQ(engine->Int(kSwitchableHomeTeam, 6, 0), 6);
  // The health comes from the ODF's maxHealth, and the home team is the team the object was built
  // on.
  EXPECT_EQ(engine->Int(kSwitchableHealth, 6, 0), 1500);
}

TEST_F(ClassListsTest, FullListsAndCountsTakeNoMore) {
  Odf("avtank", "[GameObjectClass]\nclassLabel = wingman\n");
  Odf("abbarr", "[GameObjectClass]\nclassLabel = barracks\n");
  const ListLayout* lists[] = {&kTeleportableList, &kSwitchableList, &kBuildingList, &kBarracksList};
  // Fills each of team 7's lists and its barracks count before building.
  for (const ListLayout* list : lists) engine->Int(list->count, 7) = kListEntries;
  engine->Int(kBarracksCount, 7) = 128;
  Build("avtank", 7);
  Build("abbarr", 7);
  for (const ListLayout* list : lists) {
    EXPECT_EQ(engine->Int(list->count, 7), kListEntries);
    // Entry 0 of team 8 is read through a row layout made from the list's first entry, since a
    // write past a full team 7 would land there.
    EXPECT_EQ(engine->Hnd(ListRows{list->entriesFirst}, 8, 0), 0) << "nothing written past team 7's entries";
    EXPECT_EQ(engine->Int(list->count, 8), 0);
  }
  EXPECT_EQ(engine->Int(kSwitchableHomeTeam, 8, 0), 0);
  EXPECT_EQ(engine->Int(kBarracksCount, 7), 128) << "the 129th barracks is not counted";
}
