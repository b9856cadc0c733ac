// The engine's once-per-session set-up, as the first update runs it.
#include <cmath>
#include <map>
#include <string>

#include "EngineFixture.h"

using namespace layout;

namespace {

// The fixture loads the product data and points the world at test.trn, whose default [Size] gives
// a 1000 by 1000 map with a grid of 10; tests rewrite it with Trn before the engine reads it.
class SessionSetupTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    world.trnName = "test.trn";
    Trn("[Size]\nMetersPerGrid = 10\nWidth = 1000\nDepth = 1000\n");
  }
  // A later call supersedes the earlier text, which the tests that rewrite the TRN depend on.
  void Trn(const std::string& text) { world.Files().Add("test.trn", text); }
  // The objects of this ODF, in the order they were built.
  std::vector<const qxs::Object*> Objects(const std::string& odf) const {
    std::vector<const qxs::Object*> out;
    for (Handle h : Standing(odf)) out.push_back(world.Find(h));
    return out;
  }
};

}  // namespace

// The first Frame runs the set-up once: both flags set, update count 1, the recycler's scrap hold
// and the satellite marker parked at (-4000, -4000) on the terrain, and the TRN's one cloud built.
TEST_F(SessionSetupTest, FirstUpdateSetsUpParksTheHelpersAndCountsOne) {
  // The terrain is 7 only at the parking spot, so y 7 shows the helpers were set on the ground
  // there, while FarPosition itself keeps y 0.
  world.terrain = [](float x, float z) { return x == -4000.0f && z == -4000.0f ? 7.0f : 0.0f; };
  engine->recycler(2) = Build("avrecy", 2);
  Handle hold = Build("recyshold", 2, At(100, 100));
  engine->scrapHold(kRecyclerKind, 2) = hold;
  Odf("abcomm", "[GameObjectClass]\nclassLabel = i76building\nQXRClasslabel = comm\n");
  Build("abcomm", 2);  // a team without an uplink keeps no satellite markers
  Handle marker = Build("QXRsatviewoff", 2, At(50, 50));
  engine->Hnd(kSatViewOffMarker, 2) = marker;
  // This TRN gives no TileSize, so one QXRacloud is expected, as in the no-tile-size case of the
  // cloud-count test.
  Trn("[Size]\nMetersPerGrid = 10\n[Clouds]\nName0 = QXRacloud\n");

  Frame();
  EXPECT_TRUE(engine->Bool(kSessionSetUp));
  EXPECT_TRUE(engine->Bool(kHelpersParked));
  EXPECT_EQ(engine->updateCount(), 1);
  for (Handle h : {hold, marker}) {
    const Vector& at = world.Find(h)->where.posit;
    EXPECT_EQ(at.x, -4000.0f);
    EXPECT_EQ(at.y, 7.0f) << "on the terrain";
    EXPECT_EQ(at.z, -4000.0f);
  }
  EXPECT_EQ(engine->FarPosition.x, -4000.0f);
  EXPECT_EQ(engine->FarPosition.y, 0.0f);
  EXPECT_EQ(Built("QXRacloud"), 1);

  // A second frame only counts the update; the cloud count stays at 1.
  Frame();
  EXPECT_EQ(engine->updateCount(), 2);
  EXPECT_EQ(Built("QXRacloud"), 1) << "the set-up runs once";
}

// Per the case comments, a total derived from the map size and tile size is split among the types
// and capped at 1500 split the same way, plus one: 25000 → 1500 → 1501; 8333 → 500 → 501; 250
// stays under 750 → 251. A tile size of 0, or a grid size missing or 0, gives one cloud per type.
TEST_F(SessionSetupTest, CloudCountsFollowTheMapSizeAndCap) {
  struct Case {
    const char* size;  // the [Size] section's keys
    int tileSize;
    int types;
    int perType;
  } cases[] = {
      {"Width = 1500\nDepth = 1500\nMetersPerGrid = 10\n", 8, 1, 1501},  // 25000 capped to 1500
      {"Width = 1500\nDepth = 1500\nMetersPerGrid = 10\n", 8, 3, 501},   // 8333 capped to 500
      {"Width = 300\nDepth = 300\nMetersPerGrid = 40\n", 16, 2, 251},    // 250 each, under the cap
      {"Width = 1500\nDepth = 1500\nMetersPerGrid = 10\n", 0, 2, 1},     // no tile size
      {"MetersPerGrid = 10\n", 8, 1, 1501},                              // width 0 still counts as 500
      {"Width = 1500\nDepth = 1500\n", 8, 2, 1},                         // no grid size: one each
      {"Width = 1500\nDepth = 1500\nMetersPerGrid = 0\n", 8, 3, 1},      // a grid size of 0 likewise
  };
  const char* names[] = {"QXRacloud", "cloudb", "cloudc"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " types " + std::to_string(c.types));
    // Clearing the log makes Built count only this case's objects.
    world.log.Clear();
    std::string clouds = "[Clouds]\nTileSize = " + std::to_string(c.tileSize) + "\n";
    for (int k = 0; k < c.types; ++k) {
      world.Files().Add(std::string(names[k]) + ".odf", "[GameObjectClass]\n");
      clouds += "Name" + std::to_string(k) + " = " + names[k] + "\nHeight" + std::to_string(k) + " = " +
                std::to_string(200 + k) + "\nTeam" + std::to_string(k) + " = " + std::to_string(k) + "\n";
    }
    Trn("[Size]\n" + std::string(c.size) + clouds);
    // Each case needs a new engine, since one already set up would not read the new TRN.
    FreshEngine();
    engine->SessionSetup();
    for (int k = 0; k < c.types; ++k) EXPECT_EQ(Built(names[k]), c.perType) << names[k];
  }
}

// On a 1500 by 500 map with one type, all 1501 clouds go on team 3 at height 250, spread over both
// halves in x and z, upright, each facing along one of the four axis directions.
TEST_F(SessionSetupTest, CloudsLieOverTheMapAtTheirHeightFacingAnAxis) {
  Trn("[Size]\nWidth = 1500\nDepth = 500\nMetersPerGrid = 10\n[Clouds]\nTileSize = 8\nName0 = QXRacloud\n"
      "Height0 = 250\nTeam0 = 3\n");
  engine->SessionSetup();
  auto clouds = Objects("QXRacloud");
  ASSERT_EQ(clouds.size(), 1501u);
  int west = 0, north = 0;
  std::map<std::string, int> facings;
  for (const qxs::Object* c : clouds) {
    const Matrix& m = c->where;
    EXPECT_EQ(c->team, 3);
    EXPECT_EQ(m.posit.y, 250.0f);
    EXPECT_LE(std::fabs(m.posit.x), 1000.0f);  // within half of 1500 + 500
    // Half of 500 plus 500 gives the 500 bound in z.
    EXPECT_LE(std::fabs(m.posit.z), 500.0f);
    west += m.posit.x < 0.0f;
    north += m.posit.z > 0.0f;
    EXPECT_EQ(m.up.y, 1.0f);
    // The key joins front x, front z, "/", right x, right z as whole numbers; front (0, 1) with
    // right (1, 0) gives "01/10".
    facings[std::to_string(int(m.front.x)) + std::to_string(int(m.front.z)) + "/" + std::to_string(int(m.right.x)) +
            std::to_string(int(m.right.z))]++;
  }
  EXPECT_GT(west, 500) << "either half of the map";
  EXPECT_GT(north, 500);
  EXPECT_EQ(facings.size(), 4u);
  // Each of the four turns about the up axis must hold more than 250 of the 1501 clouds.
  for (const char* f : {"01/10", "10/0-1", "0-1/-10", "-10/01"}) EXPECT_GT(facings[f], 250) << f;
}

TEST_F(SessionSetupTest, LavaFieldOutlinesAndTheirEdgeMarkers) {
  // A height of x / 10 lets each marker's y be checked against its own x.
  world.terrain = [](float x, float) { return x / 10.0f; };
  // The paths lavafield1 and lavafield2 become outlines 0 and 1, in that order.
  world.AddPath("lavafield1", {{0, 0}, {100, 0}});
  world.AddPath("lavafield2", {{500, 40}});
  Trn("[Size]\nMetersPerGrid = 10\n");
  engine->SessionSetup();
  EXPECT_EQ(engine->Int(kLavaFieldCount), 2);
  EXPECT_EQ(engine->lavaOutlines[0], (LavaOutline{{0, 0}, {100, 0}}));
  EXPECT_EQ(engine->lavaOutlines[1], (LavaOutline{{500, 40}}));
  auto markers = Objects("QXRlavafield");
  // 100 / 40 = 2.5: three markers per 100-unit edge, the outline closed; one for the lone point.
  const float expected[][2] = {{0, 0},          {100.0f / 3, 0}, {200.0f / 3, 0}, {100, 0},
                               {200.0f / 3, 0}, {100.0f / 3, 0}, {500, 40}};
  ASSERT_EQ(markers.size(), 7u);
  for (size_t i = 0; i < markers.size(); ++i) {
    const Vector& at = markers[i]->where.posit;
    EXPECT_NEAR(at.x, expected[i][0], 1e-3) << i;
    EXPECT_NEAR(at.z, expected[i][1], 1e-3) << i;
    // On this terrain the marker at x = 100 / 3 stands at about 3.33.
    EXPECT_NEAR(at.y, at.x / 10.0f, 1e-3) << "on the terrain";
    EXPECT_EQ(markers[i]->team, 0);
  }
}

// The product's edge markers stand on the lava for the whole session: those
// inside their field take no damage from it.
TEST_F(SessionSetupTest, TheProductsLavaEdgeMarkersOutlastTheLava) {
  // A 100 by 100 square gives three markers per edge as in the test above, 12 in all; after 30
  // frames every built marker still stands and no DamageF call was logged.
  world.AddPath("lavafield1", {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  Frames(30);
  const std::vector<Handle> markers = Standing("QXRlavafield");
  EXPECT_EQ(markers.size(), static_cast<size_t>(Built("QXRlavafield")));
  EXPECT_EQ(markers.size(), 12u) << "three on each edge";
  EXPECT_EQ(world.log.Count("DamageF"), 0);
}

TEST_F(SessionSetupTest, WithoutAGridSizeEachLavaEdgeGetsOneMarker) {
  // The three points make a closed triangle of three edges.
  world.AddPath("lavafield1", {{0, 0}, {100, 0}, {100, 100}});
  // The first TRN has no MetersPerGrid and the second sets it to 0; either way each edge gets one
  // marker.
  for (const char* trn : {"[Size]\nWidth = 10\n", "[Size]\nMetersPerGrid = 0\n"}) {
    SCOPED_TRACE(trn);
    world.log.Clear();
    Trn(trn);
    FreshEngine();
    engine->SessionSetup();
    EXPECT_EQ(Built("QXRlavafield"), 3);
  }
}

// Without a [Lava] section the set-up uses the default damage 250, height 15, fade value, kept
// scrap and emitter QXRlavadmg; a [Lava] section sets each of them.
TEST_F(SessionSetupTest, LavaSettingsFromTheMapOrTheirDefaults) {
  engine->SessionSetup();
  EXPECT_EQ(engine->Int(kLavaDamage), 250);
  EXPECT_EQ(engine->Int(kLavaHeight), 15);
  EXPECT_EQ(engine->LavaFadeColor, 0xFFFF4000u);
  EXPECT_FALSE(engine->Bool(kLavaRemovesScrap));
  EXPECT_STREQ(engine->LavaDamageEmitter, "QXRlavadmg");

  Trn("[Lava]\nLavaDamage = 40\nLavaHeight = 3\nLavaFadeColor = 0xFF00FF00\nLavaRemovesScrap = true\n"
      "LavaDamageEmitter = hotfx\n");
  FreshEngine();
  engine->SessionSetup();
  EXPECT_EQ(engine->Int(kLavaDamage), 40);
  EXPECT_EQ(engine->Int(kLavaHeight), 3);
  EXPECT_EQ(engine->LavaFadeColor, 0xFF00FF00u);
  EXPECT_TRUE(engine->Bool(kLavaRemovesScrap));
  EXPECT_STREQ(engine->LavaDamageEmitter, "hotfx");
  // openOdfs counts files left open, so 0 shows the TRN was closed after reading.
  EXPECT_EQ(world.openOdfs, 0) << "the TRN is closed again";
}

// A path of kMaxLavaOutlinePoints + 5 points is cut to kMaxLavaOutlinePoints, the warning names
// the full count of 4101, and a game saved with the cut outline loads back.
TEST_F(SessionSetupTest, AnOutlineKeepsNoMorePointsThanASavedGameCarries) {
  std::vector<std::pair<float, float>> points(kMaxLavaOutlinePoints + 5, {1.0f, 2.0f});
  world.AddPath("lavafield1", points);
  Trn("[Size]\nMetersPerGrid = 10\n");
  engine->Update();  // the first update sets the session up
  EXPECT_EQ(engine->lavaOutlines[0].size(), static_cast<size_t>(kMaxLavaOutlinePoints));
  ASSERT_FALSE(world.console.empty());
  // rfind with position 0 checks that the last console line begins with the warning.
  EXPECT_EQ(world.console.back().rfind("WARNING: Path 'lavafield1' has 4101 points", 0), 0u) << world.console.back();
  world.stream.BeginWrite();
  ASSERT_TRUE(engine->Save());
  // Save writes to the world's stream; BeginRead turns it back for a new engine's Load.
  world.stream.BeginRead();
  auto loaded = std::make_unique<RulesEngine>();
  EXPECT_TRUE(loaded->Load(false)) << "the saved game loads back";
}

// Route counts come from path names made of a team number and then MLay or Patrol, in any case and
// with or without a route number: team 1 gets two minelayer routes, team 3 one, teams 4 and 12 one
// patrol each. Names with no leading number, the numbers 16 and 99, a bare number and cut words
// count nothing.
TEST_F(SessionSetupTest, RouteCountsFromAiPathNames) {
  for (const char* name : {"1MLay1", "1MLay2", "12Patrol1", "3mlay1", "4PATROL", "MLay1", "99Patrol1", "16MLay1", "7",
                           "x", "1Mla", "5Patro"}) {
    world.AddPath(name, {{0, 0}});
  }
  engine->SessionSetup();
  std::map<int, int> minelayers, patrols;
  for (int t = 0; t < kEngineTeams; ++t) {
    // Only teams with a nonzero count go in the maps, so the expected maps list just the teams
    // that were counted.
    if (int n = engine->Int(kMinelayerRouteCount, t)) minelayers[t] = n;
    if (int n = engine->Int(kPatrolRouteCount, t)) patrols[t] = n;
  }
  EXPECT_EQ(minelayers, (std::map<int, int>{{1, 2}, {3, 1}}));
  EXPECT_EQ(patrols, (std::map<int, int>{{4, 1}, {12, 1}}));
}

// With product files missing, the set-up shows the abort message and sets the game-over note;
// offline the game is lost at 3 + 10 = 13 s with no debriefing, and in a network game a 10 s
// game-over timer is set and the game keeps running. Either way the set-up finishes, and with
// ivar81 at 2 the scrap factor is 2 in network games.
TEST_F(SessionSetupTest, AMissingProductFileEndsTheSession) {
  struct Case {
    std::vector<const char*> missing;
    bool network;
  } cases[] = {{{}, false}, {{"QXRStrat.dll"}, false}, {{"QXRStrat.dll"}, true}, {{"qxreditor.txt", "win.wav"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.missing.size()) + (c.network ? " network" : " offline"));
    qxs::World fresh;
    ASSERT_TRUE(fresh.LoadSharedData(std::string(QX_DATA_DIR) + "/common"));
    for (const char* file : c.missing) fresh.Files().Remove(file);
    fresh.networkOn = c.network;
    fresh.sessionInts["network.session.ivar81"] = 2;
    for (int f = 0; f < 30; ++f) fresh.AdvanceClock();  // game time 3 s
    // The fixture's world is replaced by the prepared copy; its time word is tied to the host's
    // game time and written so the engine reads 3 s.
    world = fresh;
    world.SetTimeWord(&Host().gameTime);
    world.WriteTimeWord();
    FreshEngine();
    engine->SessionSetup();
    const bool aborts = !c.missing.empty();
    EXPECT_EQ(world.messageBox.size(), aborts ? 1u : 0u);
    if (aborts) {
      EXPECT_EQ(world.messageBox[0].first, "-- Aborting!");
      EXPECT_EQ(world.messageBox[0].second, 0xFFFF0000ul);
      EXPECT_EQ(world.gameoverNote, "Quexmoor Revival not installed properly!");
    }
    EXPECT_EQ(world.doGameoverSeconds, aborts && c.network ? 10.0f : -1.0f);
    const qxs::Outcome& r = world.Result();
    EXPECT_EQ(r.kind, aborts && !c.network ? qxs::Outcome::Lost : qxs::Outcome::Running);
    if (r.kind == qxs::Outcome::Lost) {
      EXPECT_FLOAT_EQ(r.when, 13.0f) << "ten seconds after now";
      EXPECT_EQ(r.debriefing, "") << "no debriefing";
    }
    EXPECT_TRUE(engine->Bool(kSessionSetUp)) << "the set-up goes on";
    EXPECT_EQ(engine->Int(kScrapFactor), c.network ? 2 : 0);
  }
}

// In a network game the factor is the session's ivar81 kept within 0 to 4: 7 gives 4, -2 gives 0,
// 3 gives 3; offline it is 0 whatever the ivar.
TEST_F(SessionSetupTest, ScrapFactorComesFromTheSessionWithinZeroToFour) {
  struct Case {
    bool network;
    int ivar;
    int factor;
  } cases[] = {{false, 3, 0}, {true, 7, 4}, {true, -2, 0}, {true, 3, 3}};
  for (const Case& c : cases) {
    world.networkOn = c.network;
    world.sessionInts["network.session.ivar81"] = c.ivar;
    FreshEngine();
    engine->SessionSetup();
    EXPECT_EQ(engine->Int(kScrapFactor), c.factor) << c.ivar;
  }
}

// Each object on the deletion list is removed and one already gone is skipped, giving two
// RemoveObject calls for three entries; then the count and every entry are zeroed, and unlisted
// objects stay.
TEST_F(SessionSetupTest, ObjectsFiledForDeletionAreRemovedAndTheListEmptied) {
  Handle keep = Build("svtank", 1);
  Handle a = Build("svtank", 2);
  Handle gone = Build("svtank", 2);
  Handle b = Build("hvsav", 3);
  world.Remove(gone);
  Handle filed[] = {a, gone, b};
  for (int n = 0; n < 3; ++n) engine->Hnd(kDeleteOnLoadListEntries, n) = filed[n];
  engine->Int(kDeleteOnLoadListCount) = 3;
  engine->SessionSetup();
  EXPECT_FALSE(IsAround(a));
  EXPECT_FALSE(IsAround(b));
  EXPECT_TRUE(IsAround(keep));
  EXPECT_EQ(world.log.Count("RemoveObject"), 2);
  EXPECT_EQ(engine->Int(kDeleteOnLoadListCount), 0);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(engine->Hnd(kDeleteOnLoadListEntries, n), 0);
}

// The module's frame runs the engine's update before the mission's own step.
TEST(MissionModule, RunsTheEngineUpdateBeforeItsOwnFrame) {
  // Installed or not, the first frame's cloud build must come before the mission's "update 1"
  // message; without the product's files the game also ends lost.
  for (bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "installed" : "without the product's files");
    qxs::Game game;
    if (shared) {
      ASSERT_TRUE(game.world().LoadSharedData(std::string(QX_DATA_DIR) + "/common"));
    }
    ASSERT_TRUE(game.world().LoadMapFolder(std::string(QX_DATA_DIR) + "/probe"));
    game.world().Files().Add("probe.trn", "[Size]\nMetersPerGrid = 8\n[Clouds]\nName0 = QXRacloud\n");
    game.world().Files().Add("QXRacloud.odf", "[GameObjectClass]\n");
    std::string error;
    ASSERT_TRUE(game.Load(std::string(QX_TEST_PLUGIN_DIR) + "/ProbeMission.so", true, &error)) << error;
    game.StartNew();
    game.Frame();
    const auto& events = game.world().log.Events();
    // events.size() marks "not found", and cloud keeps the first cloud build only.
    size_t cloud = events.size(), update = events.size();
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i].call == "BuildObject" && events[i].Arg(0) == "QXRacloud" && cloud == events.size()) cloud = i;
      if (events[i].call == "PrintConsoleMessage" && events[i].Arg(0).rfind("update 1", 0) == 0) update = i;
    }
    ASSERT_LT(update, events.size());
    EXPECT_LT(cloud, update) << "the session set-up ran first";
    EXPECT_EQ(game.world().Result().kind, shared ? qxs::Outcome::Running : qxs::Outcome::Lost);
  }
}
