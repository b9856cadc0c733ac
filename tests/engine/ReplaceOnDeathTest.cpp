// Successors: built once, where the object last stood, for the team it named
// when it entered the world.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FeatureLists.h"

namespace {

using namespace layout;

// Every bunker built through Bunker names ruin as its successor; ruin has no successor of its own.
class ReplaceOnDeathTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Odf("ruin", "[GameObjectClass]\nclassLabel = wingman\n");
    Frame();
  }
  // Writing an ODF under a name that is already used replaces it, which lets each case below give
  // "bunker" new keys.
  void Bunker(const std::string& name, const std::string& keys) {
    Odf(name, "[GameObjectClass]\nclassLabel = wingman\nReplaceOnDeath = ruin\n" + keys);
  }
  std::vector<Handle> Ruins() const { return Standing("ruin"); }
};

TEST_F(ReplaceOnDeathTest, TheRuinStandsWhereTheBunkerLastStoodRaisedByItsHeight) {
  Bunker("bunker", "ReplaceHeight = 2\n");
  // The build place is overwritten after the first update, so the ruin's place shows it uses the
  // last place seen, not the entry place.
  Handle bunker = Build("bunker", 1, At(10, 20, 5));
  Frame();
  qxs::Object& b = *world.Find(bunker);
  // Traced: posit (30, 5, 40) plus ReplaceHeight 2 gives a ruin at y 7, and the right and front
  // axes are copied unchanged.
  b.where.posit = Vector{30.0f, 5.0f, 40.0f};
  b.where.right = Vector{0.0f, 0.0f, -1.0f};
  b.where.front = Vector{1.0f, 0.0f, 0.0f};
  Frame();
  world.Kill(bunker);
  // Three updates after the kill still give a single ruin, so the successor is built only once.
  Frames(3);
  ASSERT_EQ(Ruins().size(), 1u) << "built once";
  const qxs::Object& ruin = *world.Find(Ruins()[0]);
  EXPECT_EQ(std::vector<float>(
                {ruin.where.posit.x, ruin.where.posit.y, ruin.where.posit.z, ruin.where.right.z, ruin.where.front.x}),
            std::vector<float>({30.0f, 7.0f, 40.0f, -1.0f, 1.0f}));
  EXPECT_EQ(ruin.team, 1);
  // The entry leaves team 1's list once its ruin is built.
  EXPECT_EQ(ReplaceOnDeathList(*engine).Count(1), 0);
}

TEST_F(ReplaceOnDeathTest, TheSuccessorsTeamIsTheOneReadAtEntry) {
  struct Case {
    const char* keys;
    int capturedBy;  // 0: not captured
    int ruinTeam;
  } cases[] = {
      {"", 4, 1},
      {"ReplaceTeam = 6\n", 4, 6},
      {"ReplaceTeam = 6\n", 0, 6},
      {"ReplaceTeam = -3\n", 0, 0},  // the stand-in keeps teams within 0-15
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Bunker("bunker", c.keys);
    Handle bunker = Build("bunker", 1);
    // This update records the team at entry; the capture comes only after it, so it cannot change
    // the stored team.
    Frame();
    if (c.capturedBy) world.SetTeam(bunker, c.capturedBy);
    Frame();
    world.Kill(bunker);
    Frame();
    ASSERT_EQ(Ruins().size(), 1u);
    EXPECT_EQ(world.Find(Ruins()[0])->team, c.ruinTeam);
    // The ruin is removed so that the next case's Ruins() count starts again at zero.
    world.Remove(Ruins()[0]);
  }
}

TEST_F(ReplaceOnDeathTest, EachEntryKeepsItsOwnSettingsWhenAnEarlierOneIsDropped) {
  Bunker("plain", "ReplaceHeight = 1\n");
  Bunker("exploding", "ReplaceExplode = true\nReplaceHeight = 3\n");
  // Three entries in build order: plain (height 1), exploding (height 3, explode), plain (height
  // 1).
  Handle first = Build("plain", 1), second = Build("exploding", 1), third = Build("plain", 1);
  Frame();
  world.Kill(first);
  Frame();
  // When first is dropped, second moves to index 0 and third to index 1, and each per-entry
  // setting moves with its entry.
  EXPECT_EQ(Entries(ReplaceOnDeathList(*engine), 1), (std::vector<Handle>{second, third}));
  EXPECT_TRUE(engine->Bool(kReplaceExplode, 1, 0));
  EXPECT_FALSE(engine->Bool(kReplaceExplode, 1, 1));
  EXPECT_EQ(engine->Float(kReplaceHeight, 1, 0), 3.0f);
  EXPECT_EQ(engine->Float(kReplaceHeight, 1, 1), 1.0f);
  world.Kill(second);
  Frame();
  // Two ruins, first's and second's, are expected one update after second dies, even though second
  // explodes.
  EXPECT_EQ(Ruins().size(), 2u) << "an exploding object's successor follows once it counts as dead";
}

TEST_F(ReplaceOnDeathTest, NoSuccessorWithoutItsOdfOrARememberedPlace) {
  // The successor ODF named here is never defined, so the build has nothing to use.
  Odf("nameless", "[GameObjectClass]\nclassLabel = wingman\nReplaceOnDeath = nothing\n");
  Handle nameless = Build("nameless", 1);
  Frame();
  world.console.clear();
  world.Kill(nameless);
  Frame();
  EXPECT_EQ(Built("nothing"), 0);
  EXPECT_TRUE(world.console.empty()) << "silently";
  EXPECT_EQ(ReplaceOnDeathList(*engine).Count(1), 0) << "dropped all the same";

  // A map object that the session set-up deletes leaves before any update saw where it stood.
  FreshEngine();
  Bunker("doomed", "DeleteOnLoad = true\n");
  // The bunker is given a place, but it is deleted before any update records it, so no ruin is
  // built.
  Handle doomed = Build("doomed", 1, At(10, 20, 5));
  Frame();
  EXPECT_FALSE(Around(doomed));
  EXPECT_EQ(Built("ruin"), 0) << "not at the origin, unoriented";
  EXPECT_EQ(ReplaceOnDeathList(*engine).Count(1), 0);
}

}  // namespace
