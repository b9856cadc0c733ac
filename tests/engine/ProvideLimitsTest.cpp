// Provide limits: under first-edition limits the player's craft opens the
// first build category it provides; the other categories keep their markers.
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace {

using namespace layout;

constexpr int kTeam = 1;

class ProvideLimitsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    Odf("avplain", "[GameObjectClass]\nclassLabel = wingman\n");
    Odf("avutil",
        "[GameObjectClass]\nclassLabel = wingman\nprovideCount = 3\nprovideName1 = scout\n"
        "provideName2 = utility_craft\nprovideName3 = offense\n");
    Odf("avdef", "[GameObjectClass]\nclassLabel = wingman\nprovideCount = 1\nprovideName1 = DEFENSE\n");
    // The names come from the file that holds the count: here the class-label ODF's.
    Odf("avkid", "[GameObjectClass]\nclasslabel = avdef\nprovideName1 = offense\n");
    Odf("avoff", "[GameObjectClass]\nclassLabel = wingman\nprovideCount = 1\nprovideName1 = Offense_craft\n");
    // A count far beyond any names the file holds: only the first names are read.
    Odf("avhuge", "[GameObjectClass]\nclassLabel = wingman\nprovideCount = 2000000000\nprovideName1 = scout\n");
    Frame();
    engine->useQX1Limits(kTeam) = true;
  }

  // The player of team t gets into a new craft of that ODF.
  Handle Enter(const char* odf, int team = kTeam) {
    Handle craft = Build(odf, team);
    world.SetPlayer(team, craft);
    return craft;
  }
  // Which markers of the team stand: offense, defense, utility.
  std::vector<bool> Markers(int team = kTeam) const {
    std::vector<bool> standing;
    for (int k = 0; k < 3; ++k) standing.push_back(Around(engine->Hnd(kLimitMarker, team, k)));
    return standing;
  }
  using Marks = std::vector<bool>;
};

}  // namespace

TEST_F(ProvideLimitsTest, TheFirstProvidedCategoryIsOpenAndTheOthersAreClosed) {
  struct Case {
    const char* craft;
    Marks markers;
  } cases[] = {{"avplain", {true, true, true}}, {"avutil", {true, true, false}}, {"avdef", {true, false, true}},
               {"avkid", {true, false, true}},  {"avhuge", {true, true, true}},  {"avoff", {false, true, true}}};
  Handle stored[3] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.craft);
    Handle craft = Enter(c.craft);
    Frame();
    EXPECT_EQ(engine->Hnd(kProvideSource, kTeam), craft);
    EXPECT_EQ(Markers(), c.markers);
    for (int k = 0; k < 3; ++k) {
      const Handle marker = engine->Hnd(kLimitMarker, kTeam, k);
      if (!c.markers[static_cast<size_t>(k)]) continue;
      EXPECT_EQ(world.Find(marker)->team, kTeam);
      EXPECT_EQ(world.Find(marker)->where.posit.x, -4000.0f);
      if (Around(stored[k])) {
        EXPECT_EQ(marker, stored[k]) << "a standing marker is kept, not rebuilt";
      }
      stored[k] = marker;
    }
  }
  EXPECT_EQ(Standing("QXRlimitdefense").size(), 1u) << "never two markers of a kind";
}

TEST_F(ProvideLimitsTest, MarkersChangeOnlyWhenThePlayerChangesObjects) {
  Enter("avutil");
  Frame();
  world.Remove(engine->Hnd(kLimitMarker, kTeam, 0));
  Frames(3);
  EXPECT_EQ(Markers(), (Marks{false, true, false})) << "the same craft reads nothing again";
  Enter("avutil");
  Frame();
  EXPECT_EQ(Markers(), (Marks{true, true, false}));
}

TEST_F(ProvideLimitsTest, DuringSatelliteViewTheCraftLeftBehindCounts) {
  Handle craft = Enter("avdef");
  Handle satellite = Build("avplain", kTeam);
  engine->Hnd(kSatPlayerCraft, kTeam) = craft;
  engine->Hnd(kSatObject, kTeam) = satellite;
  world.SetPlayer(kTeam, satellite);
  Frame();
  EXPECT_EQ(engine->Hnd(kProvideSource, kTeam), craft);
  EXPECT_EQ(Markers(), (Marks{true, false, true}));
}

TEST_F(ProvideLimitsTest, ATeamWithoutPlayerKeepsAllMarkersAndOtherTeamsAreUntouched) {
  engine->useQX1Limits(4) = true;
  Enter("avutil", 5);  // team 5 does not follow first-edition limits
  Frame();
  EXPECT_EQ(Markers(4), (Marks{true, true, true}));
  EXPECT_EQ(Markers(5), (Marks{false, false, false}));
  world.Remove(engine->Hnd(kLimitMarker, 4, 1));
  Frame();
  EXPECT_EQ(Markers(4), (Marks{true, true, true})) << "without a player the markers are rebuilt every update";
}
