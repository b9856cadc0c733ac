// Computer minelayers and patrol ships: their routes from the map's AI paths.
#include <set>
#include <string>

#include "EngineFixture.h"
#include "FeatureLists.h"

using namespace layout;

namespace {

class MinelayersAndPatrolsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    // These labels file the units in the minelayer and patrol-ship lists that Unit() checks.
    Odf("svmine", "[GameObjectClass]\nclassLabel = minelayer\nQXRClasslabel = DLLMinelayer\n");
    Odf("svpatr", "[GameObjectClass]\nclassLabel = wingman\nQXRClasslabel = DLLPatrolship\n");
  }

  // Routes before the first update, which counts them.
  void Route(const std::string& name, float x, float z) { world.AddPath(name, {{x, z}, {x + 100, z}}); }
  Handle Unit(const char* odf, int team, float x = 0, float z = 0) {
    Handle h = Build(odf, team, At(x, z));
    // Each object is checked against the minelayer list if it is svmine, and against the
    // patrol-ship list otherwise.
    TeamList list = std::string(odf) == "svmine" ? MinelayerList(*engine) : PatrolShipList(*engine);
    EXPECT_TRUE(list.Contains(team, h)) << odf << " is filed for its computer team";
    return h;
  }
  std::string PathOf(const char* call, Handle h) {
    const qxs::Event* e = world.log.Last(call, std::to_string(h));
    // Arg(1) of the last such event is the path name; "(none)" stands for no event.
    return e ? e->Arg(1) : std::string("(none)");
  }
};

}  // namespace

// Routes for team 5 start at x 1000, 2000 and 3000. Each minelayer is sent to one of them with
// independence 0 and mines only once within 5 of the route's start (4.5 qualifies, 5.5 does not).
// Twelve draws are expected to cover all three routes.
TEST_F(MinelayersAndPatrolsTest, AMinelayerDrivesToOneOfItsTeamsRoutesAndMinesItOnceThere) {
  for (int r = 1; r <= 3; ++r) Route("5MLay" + std::to_string(r), 1000.0f * static_cast<float>(r), 0);
  Frame();
  std::set<std::string> routes;
  for (int i = 0; i < 12; ++i) {
    Handle layer = Unit("svmine", 5);
    Frame();
    const std::string route = PathOf("Goto", layer);
    ASSERT_TRUE(route == "5MLay1" || route == "5MLay2" || route == "5MLay3") << route;
    routes.insert(route);
    EXPECT_EQ(world.Find(layer)->independence, 0);
    EXPECT_EQ(world.log.Count("Mine", std::to_string(layer)), 0);
    // The route's last digit picks its start x, for example 5MLay2 starts at 2000.
    const float x = 1000.0f * static_cast<float>(route.back() - '0');
    world.Find(layer)->where.posit = Vector{x + 5.5f, 0, 0};
    Frame();
    EXPECT_EQ(world.log.Count("Mine", std::to_string(layer)), 0) << "5.5 from the route's start";
    world.Find(layer)->where.posit = Vector{x + 4.5f, 0, 0};
    Frames(3);
    EXPECT_EQ(world.log.Count("Mine", std::to_string(layer)), 1) << "mined once, within 5";
    EXPECT_EQ(PathOf("Mine", layer), route);
    EXPECT_EQ(world.log.Count("Goto", std::to_string(layer)), 1) << "never sent again";
  }
  EXPECT_EQ(routes.size(), 3u) << "the routes are drawn at random";
}

// Per the Case comment the draw is GetRandomFloat(routes + 1). With 2 routes, 2.7 gives route 2
// and 0.4 gives route 1; with 1 route, 1.9 gives route 1; with none, 0.6 names route 0.
TEST_F(MinelayersAndPatrolsTest, RoutesAreNamedWithTheTeamAndANumberFromOneToTheRouteCount) {
  struct Case {
    int team;
    int routes;
    float draw;  // GetRandomFloat(routes + 1)
    const char* mines;
    const char* patrols;
  } cases[] = {
      {12, 2, 2.7f, "12MLay2", "12Patrol2"},
      {12, 2, 0.4f, "12MLay1", "12Patrol1"},
      {7, 1, 1.9f, "7MLay1", "7Patrol1"},
      {3, 0, 0.6f, "3MLay0", "3Patrol0"},
  };
  for (const Case& c : cases) {
    for (int r = 1; r <= c.routes; ++r) {
      Route(std::to_string(c.team) + "MLay" + std::to_string(r), 0, 0);
      Route(std::to_string(c.team) + "Patrol" + std::to_string(r), 0, 0);
    }
  }
  Frame();
  for (const Case& c : cases) {
    Handle layer = Unit("svmine", c.team, 500, 500);
    Handle ship = Unit("svpatr", c.team);
    // Dividing by routes + 1 turns the wanted draw into the raw roll queued, one for the minelayer
    // and one for the patrol ship.
    const float share = c.draw / static_cast<float>(c.routes + 1);
    world.QueueRandom(share);
    world.QueueRandom(share);
    Frame();
    EXPECT_EQ(PathOf("Goto", layer), c.mines) << c.team;
    EXPECT_EQ(PathOf("Patrol", ship), c.patrols) << c.team;
    world.Remove(layer);
    world.Remove(ship);
  }
}

TEST_F(MinelayersAndPatrolsTest, APatrolShipIsGivenItsPatrolOnce) {
  Route("5Patrol1", 0, 0);
  Frame();
  Handle ship = Unit("svpatr", 5);
  Frames(5);
  // Five frames log a single Patrol, and slot 0 of team 5 is marked as patrolling.
  EXPECT_EQ(world.log.Count("Patrol", std::to_string(ship)), 1);
  EXPECT_EQ(PathOf("Patrol", ship), "5Patrol1");
  EXPECT_TRUE(engine->Bool(kPatrolShipPatrolling, 5, 0));
}
