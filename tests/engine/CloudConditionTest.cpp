// When the session set-up may spawn clouds. Built twice: once into a game
// build and once into an editor build, each checking its own column.
#include "BuildKind.h"
#include "EngineFixture.h"

TEST_F(EngineTest, CloudsSpawnOnlyWhereThisBuildAllowsThem) {
  struct Case {
    bool network;
    bool server;
    int awareOption;  // "options.instant.awarev13"
    int cloudOption;  // "options.instant.bool2"
    bool game;
    bool editor;
  } cases[] = {
      {false, true, 0, 0, true, false},  {false, true, 1, 1, true, true}, {false, true, 1, 0, true, false},
      {false, true, 0, 1, true, false},  {true, true, 1, 1, true, false}, {true, false, 1, 1, false, false},
      {true, false, 0, 0, false, false},
  };
  LoadProductData();
  world.trnName = "test.trn";
  // The terrain names two clouds, so a set-up that spawns clouds builds two.
  world.Files().Add("test.trn", "[Size]\nMetersPerGrid = 10\n[Clouds]\nName0 = QXRacloud\nName1 = QXRacloud\n");
  // Reading the table: the game column spawns clouds whenever the session is a server, and the
  // editor column only off the network with both options set to 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "network " << c.network << " server " << c.server << " options " << c.awareOption
                                    << c.cloudOption);
    world.log.Clear();
    world.networkOn = c.network;
    world.server = c.server;
    world.ifaceInts["options.instant.awarev13"] = c.awareOption;
    world.ifaceInts["options.instant.bool2"] = c.cloudOption;
    // A new engine for each case, so the options are read afresh.
    FreshEngine();
    engine->SessionSetup();
    // Picks the column that matches the build linked in.
    const bool spawns = IsEditorBuild() ? c.editor : c.game;
    EXPECT_EQ(Built("QXRacloud"), spawns ? 2 : 0);
  }
}

TEST(BuildKind, EachTestProgramLinksTheBuildItNames) {
#ifdef QX_EXPECT_EDITOR_BUILD
  EXPECT_TRUE(IsEditorBuild());
#else
  EXPECT_FALSE(IsEditorBuild());
#endif
}
