// Lava fields: the point-in-outline test, damage by height above the ground,
// the burnt player's screen fade, and scrap that melts.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "GlobalList.h"
#include "LavaFields.h"

namespace {

using namespace layout;

// The two squares overlap on x from 5 to 10, so a point at x = 7 lies in both.
const LavaOutline kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const LavaOutline kRightSquare = {{5, 0}, {15, 0}, {15, 10}, {5, 10}};

class LavaFieldsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Odf("avtank", "[GameObjectClass]\nclassLabel = wingman\nmaxHealth = 10000\n");
    Odf("npscr1", "[GameObjectClass]\nclassLabel = scrap\n");
    Frame();
    Fields({kSquare});
    // Lava damage 250 and lava height 15 over ground at 4; the tick rate is the engine's 10 unless
    // a case sets it.
    engine->Int(kLavaDamage) = 250;
    engine->Int(kLavaHeight) = 15;
    engine->LavaFadeColor = 0xFFFF4000u;
    world.terrainHeight = 4.0f;
  }
  // The outlines are copied into the engine's array and the field count set; an empty list sets
  // the count to 0.
  void Fields(const std::vector<LavaOutline>& outlines) {
    for (size_t k = 0; k < outlines.size(); ++k) engine->lavaOutlines[k] = outlines[k];
    engine->Int(kLavaFieldCount) = static_cast<int>(outlines.size());
  }
  // A tank standing `height` above the ground at (x, z).
  Handle Tank(float x, float z, float height) { return Build("avtank", 2, At(x, z, world.terrainHeight + height)); }
  // The damage the lava dealt the object in the last frame, one entry per hit.
  std::vector<std::string> Hits(Handle h) const {
    std::vector<std::string> out;
    for (const qxs::Event* e : world.log.All("DamageF", std::to_string(h))) {
      if (e->frame == world.Frame()) out.push_back(e->Arg(1));
    }
    return out;
  }
  using Hit = std::vector<std::string>;
};

}  // namespace

// A point on the left edge x = 0 is outside and one on the right edge x = 10 is inside. Empty and
// single-point outlines contain nothing, and the y of 100 plays no part.
TEST(IsInsidePolygonTest, EvenOddWithLeftEdgesOutAndRightEdgesIn) {
  struct Case {
    LavaOutline outline;
    float x, z;
    bool inside;
  } cases[] = {
      {kSquare, 5, 5, true},
      {kSquare, 15, 5, false},
      {kSquare, 0, 5, false},
      {kSquare, 10, 5, true},
      {kSquare, 5, -1, false},
      {kSquare, 5, 11, false},
      {{}, 0, 0, false},
      {{{5, 5}}, 5, 5, false},
      // a concave outline: the notch between its two arms is outside
      {{{0, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 5}, {10, 5}, {10, 10}, {0, 10}}, 15, 8, false},
      {{{0, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 5}, {10, 5}, {10, 10}, {0, 10}}, 15, 3, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsInsidePolygon(c.outline, Vector{c.x, 100.0f, c.z}), c.inside)
        << c.outline.size() << " points, (" << c.x << ", " << c.z << ")";
  }
}

// Per frame the damage is 250 / 10 = 25, divided by the height above the ground less 1, raised to
// at least 1. At 11 high that is 25 / 10 = 2.5; at 15, the lava height, and above there is no hit.
// 5 / 10 still logs a hit of 0, while tick rate 0 logs none.
TEST_F(LavaFieldsTest, DamageGrowsNearerTheGroundAndStopsAtTheLavaHeight) {
  struct Case {
    int lavaDamage, tickRate;
    float height;
    Hit hits;
  } cases[] = {
      {250, 10, 1.5f, {"25"}},  // h - 1 = 0.5 is raised to 1
      {250, 10, 11.0f, {"2.5"}}, {250, 10, 15.0f, {}},
      {250, 10, 20.0f, {}},      {5, 10, 1.0f, {"0"}},  // 5 / 10 is 0 per frame
      {250, 0, 1.0f, {}},                               // no tick rate, no damage per frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lavaDamage << " at tick rate " << c.tickRate << ", " << c.height << " high");
    engine->Int(kLavaDamage) = c.lavaDamage;
    engine->tickRate = c.tickRate;
    Handle tank = Tank(5, 5, c.height);
    Handle outside = Tank(15, 5, 1.0f);
    Frame();
    EXPECT_EQ(Hits(tank), c.hits);
    EXPECT_EQ(Hits(outside), Hit{});
    world.Remove(tank);
    world.Remove(outside);
  }
}

TEST_F(LavaFieldsTest, OverlappingFieldsHurtOnceEachAndNoFieldsHurtNothing) {
  Fields({kSquare, kRightSquare});
  Handle both = Tank(7, 5, 1.0f), left = Tank(2, 5, 1.0f);
  Frame();
  // Inside both squares the tank takes 25 from each field, 50 of its 10000 in all.
  EXPECT_EQ(Hits(both), (Hit{"25", "25"}));
  EXPECT_EQ(Hits(left), Hit{"25"});
  EXPECT_EQ(world.Find(both)->health, 10000 - 50);
  Fields({});
  Frame();
  EXPECT_EQ(Hits(both), Hit{});
}

TEST_F(LavaFieldsTest, TheBurntPlayerSeesTheFadeOnlyOffline) {
  Handle player = Tank(5, 5, 1.0f);
  world.SetTeam(player, 1);
  world.SetPlayer(1, player);
  Frame();
  const qxs::Event* fade = world.log.Last("SetColorFade");
  ASSERT_NE(fade, nullptr);
  // The fade is logged as 0.25, 5 and the color from LavaFadeColor.
  EXPECT_EQ(fade->args, (std::vector<std::string>{"0.25", "5", "0xFFFF4000"}));
  // With the network on the player still takes damage but gets no fade.
  world.networkOn = true;
  world.log.Clear();
  Frame();
  EXPECT_EQ(Hits(player), Hit{"25"});
  EXPECT_EQ(world.log.Count("SetColorFade"), 0);
  world.networkOn = false;
  // Team 2's tank in the same field is hurt while no player is set, and no fade is logged.
  Handle other = Tank(5, 5, 1.0f);  // team 2's tank, no player
  world.SetPlayer(1, 0);
  world.Remove(player);
  Frame();
  EXPECT_EQ(Hits(other), Hit{"25"});
  EXPECT_EQ(world.log.Count("SetColorFade"), 0);
}

TEST_F(LavaFieldsTest, ScrapInAFieldMeltsOnceWhenTheMapSaysSo) {
  Fields({kSquare, kRightSquare});
  Handle inBoth = Build("npscr1", 0, At(7, 5)), outside = Build("npscr1", 0, At(30, 5));
  // Both scrap objects are filed on entry, before any frame runs.
  GlobalList scrap = ScrapList(*engine);
  ASSERT_EQ(scrap.Count(), 2) << "the scrap is listed at entry";
  Frame();
  EXPECT_TRUE(Around(inBoth)) << "only when the map's lava removes scrap";
  engine->Bool(kLavaRemovesScrap) = true;
  Frame();
  // Scrap lying in two fields is removed only once, and the list closes up so that `outside` moves
  // to entry 0.
  EXPECT_FALSE(Around(inBoth));
  EXPECT_TRUE(Around(outside));
  EXPECT_EQ(world.log.Count("RemoveObject", std::to_string(inBoth)), 1);
  EXPECT_EQ(scrap.Count(), 1);
  EXPECT_EQ(scrap.Entry(0), outside);
}
