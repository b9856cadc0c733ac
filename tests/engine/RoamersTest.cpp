// Roaming units: goals at enemy bases, scrap and home, the marker at the goal,
// arrival, meeting an enemy base, and the wait before the next goal.
#include <cmath>
#include <initializer_list>
#include <string>

#include "EngineFixture.h"
#include "TeamPlans.h"

using namespace layout;

namespace {

constexpr float kPi = 3.14159265f;

class RoamersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    Odf("svturr", "[GameObjectClass]\nclassLabel = turrettank\n");
    Odf("svart", "[GameObjectClass]\nclassLabel = artillery\n");
    Odf("abbunk", "[GameObjectClass]\nclassLabel = commbunker\nmaxHealth = 2000\n");
    Odf("npscrp", "[GameObjectClass]\nclassLabel = scrap\n");
    Frame();
  }

  // The next draws of the host, each a value of the range the draw asks.
  // GetPositionNear takes two: the angle (of a full turn), then the distance
  // beyond its smaller radius (of the radii's difference).
  struct Drawn {
    float value;
    float of;
  };
  void Draws(std::initializer_list<Drawn> draws) {
    for (const Drawn& d : draws) world.QueueRandom(d.value / d.of);
  }
  static constexpr float kTurn = 6.2831853f;
  Handle Roamer(const char* odf, float x, float z) {
    Handle unit = Build(odf, 1, At(x, z));
    AddRoamer(*engine, unit, 15.0f);
    return unit;
  }
  // Entry 0 of team 1 on its way to a marker at (x, z).
  Handle UnderWay(float x, float z, float radius) {
    Handle goal = Build("QXRDummytap", 0, At(x, z));
    engine->Bool(kRoamerMoving, 1, 0) = true;
    engine->Hnd(kRoamerGoal, 1, 0) = goal;
    engine->Float(kRoamerGoalRadius, 1, 0) = radius;
    return goal;
  }
  Handle Goal() { return engine->Hnd(kRoamerGoal, 1, 0); }
  bool Moving() { return engine->Bool(kRoamerMoving, 1, 0); }
  bool Waiting() { return engine->Bool(kRoamerWaiting, 1, 0); }
  void ExpectAt(Handle h, float x, float z, const std::string& what) {
    ASSERT_TRUE(Around(h)) << what;
    EXPECT_NEAR(world.Find(h)->where.posit.x, x, 0.01f) << what;
    EXPECT_NEAR(world.Find(h)->where.posit.z, z, 0.01f) << what;
  }
};

}  // namespace

TEST_F(RoamersTest, ATurretTankGetsAGoalNearAnEnemyBuildingAndItsMarkerInOneUpdate) {
  Handle unit = Roamer("svturr", 0, 0);
  Build("abbunk", 2, At(1000, 0));
  EXPECT_EQ(engine->Int(kRoamerWait, 1, 0), 150);
  EXPECT_TRUE(engine->Bool(kRoamerRoams, 1, 0));
  // enemy base, a random building, team 2, its one building; a point 100 on this side of it; radius 100 + 20
  Draws({{2.5f, 3}, {1.2f, 3}, {2.3f, 15}, {0.3f, 1}, {kPi, kTurn}, {50.0f, 150}, {20.0f, 150}});
  Frame();
  EXPECT_EQ(Built("QXRDummytap"), 1);
  ExpectAt(Goal(), 900, 0, "the goal marker");
  EXPECT_EQ(world.Find(Goal())->team, 0);
  const qxs::Event* go = world.log.Last("Goto", std::to_string(unit));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->Arg(1), std::to_string(Goal()));
  EXPECT_EQ(go->Arg(2), "0");
  EXPECT_TRUE(Moving());
  EXPECT_EQ(engine->Int(kRoamerGoalKind, 1, 0), 2);
  EXPECT_FLOAT_EQ(engine->Float(kRoamerGoalRadius, 1, 0), 120.0f);
}

TEST_F(RoamersTest, AUnitThatMeetsAnEnemyBaseEitherTurnsAwayOrSideStepsAndWaits) {
  struct Case {
    float draw;  // rnd(2): below 1 turns away at once
    bool waits;
  } cases[] = {{0.5f, false}, {1.5f, true}};
  for (const Case& c : cases) {
    FreshEngine();
    Frame();
    Handle unit = Roamer("svturr", 0, 0);
    Handle bunker = Build("abbunk", 2, At(150, 0));
    Handle goal = UnderWay(900, 0, 10.0f);
    const int markers = Built("QXRDummytap");
    Draws({{c.draw, 2}});
    Frame();
    EXPECT_FALSE(Around(goal)) << c.draw << ": the goal is given up";
    EXPECT_EQ(Waiting(), c.waits) << c.draw;
    EXPECT_EQ(Moving(), c.waits) << c.draw << ": a unit that turns away takes a new goal next update";
    EXPECT_EQ(Built("QXRDummytap") - markers, c.waits ? 1 : 0) << c.draw << ": the side step's marker";
    const qxs::Event* step = world.log.Last("Goto", std::to_string(unit));
    if (c.waits) {
      ASSERT_NE(step, nullptr);
      EXPECT_EQ(step->Arg(2), "1");
      EXPECT_EQ(world.Find(std::stoi(step->Arg(1))), nullptr) << "the side step's marker goes at once";
      EXPECT_EQ(engine->Int(kRoamerWait, 1, 0), 3000);
    } else {
      EXPECT_EQ(step, nullptr);
    }
    world.Remove(unit);
    world.Remove(bunker);
  }
}

TEST_F(RoamersTest, AnArrivedUnitDefendsItsSpotUntilTheNextMultipleOfItsWait) {
  Handle unit = Roamer("svturr", 0, 0);
  Build("abbunk", 2, At(1000, 0));
  Handle goal = UnderWay(3, 0, 10.0f);
  engine->updateCount() = 2000;
  Frame();
  EXPECT_EQ(world.log.Count("Defend", std::to_string(unit)), 1);
  EXPECT_FALSE(Around(goal));
  EXPECT_TRUE(Waiting());
  EXPECT_EQ(engine->Int(kRoamerWait, 1, 0), 3000) << "300 s at tick rate 10";
  engine->updateCount() = 2995;
  Frames(4);
  EXPECT_TRUE(Waiting()) << "update 2999";
  Draws({{0.5f, 3}, {0.5f, 3}});  // the next goal: its own base, which has no buildings
  Frame();
  EXPECT_FALSE(Waiting()) << "update 3000";
  EXPECT_FALSE(Moving());
}

TEST_F(RoamersTest, ATeamsOnlyBuildingIsTheAnchorWhateverItsDistanceToTheReference) {
  struct Case {
    int bunkers;
    bool goal;
  } cases[] = {{1, true}, {2, false}};
  for (const Case& c : cases) {
    FreshEngine();
    Frame();
    Handle unit = Roamer("svturr", 0, 0);
    Handle recycler = Build("svart", 2, At(3000, 0));
    engine->recycler(2) = recycler;
    Handle bunkers[] = {Build("abbunk", 2, At(1000, 0)), c.bunkers > 1 ? Build("abbunk", 2, At(1000, 800)) : 0};
    const int markers = Built("QXRDummytap");
    // enemy base, its production building as reference, team 2, then the anchor draws (if any)
    Draws({{2.5f, 3}, {2.5f, 3}, {2.3f, 15}});
    if (c.bunkers > 1) Draws({{0.5f, 2}, {1.5f, 2}});  // neither lies within 200 of the reference
    if (c.goal) Draws({{kPi, kTurn}, {50.0f, 150}, {20.0f, 150}});
    Frame();
    EXPECT_EQ(Built("QXRDummytap") - markers, c.goal ? 1 : 0) << c.bunkers << " bunkers";
    if (c.goal) ExpectAt(Goal(), 900, 0, "near the one bunker");
    for (Handle h : {unit, recycler, bunkers[0], bunkers[1]}) world.Remove(h);
  }
}

TEST_F(RoamersTest, ScrapGoalsLieNearTheChosenPieceOrAtTheOriginWhenThereIsNone) {
  struct Case {
    bool scrap;
    float pick;
    float x, z;
  } cases[] = {{false, 1.5f, 0, 0}, {true, 0.5f, 410, 0}, {true, 2.5f, 810, 0}};
  for (const Case& c : cases) {
    FreshEngine();
    Frame();
    Handle unit = Roamer("svturr", 500, 500);
    Handle pieces[] = {c.scrap ? Build("npscrp", 0, At(400, 0)) : 0, c.scrap ? Build("npscrp", 0, At(800, 0)) : 0};
    Draws({{1.5f, 3}, {c.pick, 3}});
    if (c.scrap) Draws({{0.0f, kTurn}, {0.0f, 40}});  // 10 along +x from the piece
    Draws({{5.0f, 50}});
    Frame();
    ExpectAt(Goal(), c.x, c.z, c.scrap ? "near the scrap piece" : "at the origin");
    EXPECT_FLOAT_EQ(engine->Float(kRoamerGoalRadius, 1, 0), 10.0f);
    for (Handle h : {unit, pieces[0], pieces[1], Goal()}) world.Remove(h);
  }
}

TEST_F(RoamersTest, AnOwnBaseGoalNeedsOwnBuildings) {
  // pick 0: the farthest own building; 1: a random one; 2: the production building, else a random one
  for (float pick : {0.5f, 1.5f, 2.5f}) {
    for (bool buildings : {false, true}) {
      FreshEngine();
      Frame();
      Handle unit = Roamer("svturr", 0, 0);
      Handle bunker = buildings ? Build("abbunk", 1, At(600, 0)) : 0;
      const int markers = Built("QXRDummytap");
      Draws({{0.5f, 3}, {pick, 3}});
      if (buildings && pick > 1.0f) Draws({{0.2f, 1}});  // the random building
      if (buildings) Draws({{kPi, kTurn}, {50.0f, 100}, {2.0f, 5}});
      Frame();
      EXPECT_EQ(Built("QXRDummytap") - markers, buildings ? 1 : 0) << "pick " << pick;
      EXPECT_EQ(Moving(), buildings) << "pick " << pick;
      if (buildings) {
        ExpectAt(Goal(), 500, 0, "near its own bunker");
        EXPECT_FLOAT_EQ(engine->Float(kRoamerGoalRadius, 1, 0), 2.0f);
      }
      for (Handle h : {unit, bunker, Goal()}) world.Remove(h);
    }
  }
}

TEST_F(RoamersTest, AUnitThatDoesNotRoamStaysWhereItIs) {
  Handle unit = Roamer("svart", 0, 0);
  Build("abbunk", 2, At(1000, 0));
  Frames(5);
  EXPECT_FALSE(engine->Bool(kRoamerRoams, 1, 0));
  EXPECT_EQ(world.log.Count("Goto", std::to_string(unit)), 0);
  EXPECT_EQ(Built("QXRDummytap"), 0);
}

// Without a tick rate the wait's five minutes never come round: the unit
// holds where it arrived rather than taking a new goal every other update.
TEST_F(RoamersTest, AWaitOfNoFramesNeverEnds) {
  engine->tickRate = 0;
  Roamer("svturr", 0, 0);
  Build("abbunk", 2, At(1000, 0));
  UnderWay(3, 0, 10.0f);
  engine->updateCount() = 7;
  Frame();
  ASSERT_TRUE(Waiting());
  EXPECT_EQ(engine->Int(kRoamerWait, 1, 0), 0);
  const int markers = Built("QXRDummytap");
  Frames(50);
  EXPECT_TRUE(Waiting());
  EXPECT_EQ(Built("QXRDummytap"), markers) << "no new goal";
}

TEST_F(RoamersTest, AUnitLostOnItsWayTakesItsGoalMarkerAlong) {
  Handle unit = Roamer("svturr", 0, 0);
  Build("abbunk", 2, At(1000, 0));
  Handle goal = UnderWay(900, 0, 10.0f);
  Frame();
  ASSERT_TRUE(Around(goal));
  world.Kill(unit);
  Frame();
  EXPECT_FALSE(Around(goal));
  EXPECT_EQ(engine->Int(kRoamerList.count, 1), 0);
}
