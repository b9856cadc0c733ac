// Loot: the goals in the loot field (path "lootfield" at (0, 200) on the
// sample map), each team's lander cycle, captures, goals leaving the map and
// the end of the game with its tie-breaker.
#include <climits>
#include <cmath>
#include <string>

#include "DeathmatchFixture.h"

namespace {

using DM = Deathmatch;

constexpr unsigned long kYellow = 0xFFFFFF00ul;
// The world's lander takes this many frames to come down, set through world.landerFrames in
// Session.
constexpr int kLanding = 20;  // frames the stand-in's lander takes to come down

class LootTest : public DeathmatchFixture {
 protected:
  void Session(int goals) {
    // The game type, the number of goals and the lander's landing time are all set before Make.
    // The one frame after Make is the set-up frame that the later tests count from.
    Ivar(7, DM::kTypeLoot);
    Ivar(64, goals);
    world.landerFrames = kLanding;
    Make();
    Frame();
  }
  // Goals reads the first kLootGoalsTracked goal slots, so goals dropped from the list are not
  // returned.
  std::vector<Handle> Goals() {
    std::vector<Handle> out;
    for (int n = 0; n < dm->Int(DM::kLootGoalsTracked); ++n) out.push_back(dm->Hnd(DM::kLootGoal + n));
    return out;
  }
  // The distance from the field's centre (0, 200) is measured in the x-z plane only, ignoring
  // height.
  float FromField(Handle h) {
    const Vector& p = Obj(h).where.posit;
    return std::hypot(p.x - 0.0f, p.z - 200.0f);
  }
  Handle Lander(int t = 1) { return dm->Hnd(DM::kLander + t); }
  Handle Hauler(int t = 1) { return dm->Hnd(DM::kHauler + t); }
  // Runs frames until team t's lander stands deployed; gives the frames run.
  int UntilLanded(int t = 1, int limit = 2000) {
    int n = 0;
    auto landed = [&] {
      const qxs::Object* lander = world.Find(Lander(t));
      return lander && lander->deployed && !dm->Bool(DM::kLanderLanding + t);
    };
    while (n < limit && !landed()) {
      Frame();
      ++n;
    }
    return n;
  }
  // The hauler picks the goal up and drives to within `distance` of the lander.
  void Bring(Handle goal, Handle carrier, float distance) {
    Vector at = Obj(Lander()).where.posit;
    world.Find(carrier)->where.posit = Vector{at.x + distance, at.y, at.z};
    world.Find(goal)->carrier = carrier;
    world.Find(goal)->where.posit = world.Find(carrier)->where.posit;
  }
  // Said matches the text only in yellow, so other lines with the same text do not count.
  bool Said(const std::string& text) {
    for (const auto& [line, colour] : world.messageBox) {
      if (line == text && colour == kYellow) return true;
    }
    return false;
  }
  // A second player on team 2.
  void Join2() {
    // As with the host, the world records the player before dm is told of the join.
    world.JoinPlayer(2, 2, "Rival");
    dm->PlayerJoined(2, 2, true);
  }
  void RemoveAllGoals() {
    // Goals are removed from the world only. The module's list is left for its next frame to
    // update.
    for (Handle g : Goals()) world.Remove(g);
  }
};

}  // namespace

TEST_F(LootTest, GoalsLieInTheRingOfTheLootField) {
  struct Case {
    const char* svar12;
    const char* odf;
  } cases[] = {{"", "abcratelt"}, {"avtank", "avtank"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.odf);
    TearDown();
    world = qxs::World();
    SetUp();
    // The trn file sets the ring to between 100 and 150 units. The checks allow 0.1 either way.
    world.Files().Add("deathmatch.trn", "[DLL]\nLootGoalMinRadius = 100\nLootGoalMaxRadius = 150\n");
    // With svar 12 empty the goals use abcratelt, and otherwise they use the odf the svar names.
    Svar(12, c.svar12);
    Session(3);
    ASSERT_EQ(Goals().size(), 3u);
    for (Handle g : Goals()) {
      EXPECT_EQ(Obj(g).odf, c.odf);
      EXPECT_EQ(Obj(g).team, 0);
      EXPECT_GE(FromField(g), 99.9f);
      EXPECT_LE(FromField(g), 150.1f);
      EXPECT_NEAR(Obj(g).where.posit.y, 1.0f, 0.01f) << "a metre above the floor";
    }
    // No object left in the world uses the stand or field-marker odfs.
    for (Handle h : world.Handles()) {
      EXPECT_NE(Obj(h).odf, "aspilo") << "the goals' stands are gone";
      EXPECT_NE(Obj(h).odf, "nparr") << "the field's marker is gone";
    }
  }
}

TEST_F(LootTest, OneLanderCycleFromDropToScore) {
  Session(3);
  Handle pad = dm->Hnd(DM::kLootTransport + 1);
  ASSERT_TRUE(world.Find(pad));
  // The first lander comes after a minute without one.
  int frames = 0;
  // The loop stops at 700 frames so a lander that never comes cannot hang the test. The set-up
  // frame plus 599 frames makes the 600 frames of a minute.
  while (!Lander() && frames < 700) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 599) << "the minute's clock started with the set-up frame";
  ASSERT_TRUE(Lander());
  EXPECT_EQ(Obj(Lander()).odf, "avtrans_lnto");
  EXPECT_EQ(Obj(Lander()).team, 1);
  EXPECT_NEAR(Obj(Lander()).where.posit.y, 375.0f, 20.0f) << "dropped from high over the pad";
  EXPECT_TRUE(Obj(Lander()).objectiveOn);
  EXPECT_EQ(UntilLanded(), kLanding);
  EXPECT_EQ(dm->Int(DM::kLandingFrames + 1), kLanding);
  EXPECT_FALSE(Obj(Lander()).objectiveOn);
  // The first landing builds one hauler and two turrets for the team.
  EXPECT_EQ(Builds("avhaul_mp"), 1);
  EXPECT_EQ(Builds("avturr_mp"), 2);
  EXPECT_GE(Obj(Hauler()).group, 0) << "put in a group";

  // Nothing happens while nobody brings a goal.
  Frame();
  Frame();
  EXPECT_TRUE(Obj(Lander()).deployed);
  Handle goal = Goals()[1];
  // The goal is brought to 25 units from the lander, inside the range that the 30 and 31 unit
  // cases below mark out.
  Bring(goal, Hauler(), 25.0f);
  Frame();
  EXPECT_EQ(world.Find(goal), nullptr) << "the goal is aboard";
  EXPECT_FALSE(Obj(Lander()).deployed) << "taking off as the frame of the capture ends";
  EXPECT_FALSE(Obj(Lander()).objectiveOn) << "still down for that frame";
  Handle lander = Lander();
  int flown = 0;
  // The loop stops at 100 frames so a lander that never leaves cannot hang the test.
  while (world.Find(lander) && flown < 100) {
    Frame();
    ++flown;
    if (flown == 1) {
      EXPECT_TRUE(Obj(lander).objectiveOn) << "shown while it flies";
    }
  }
  // The lander flies off for as many frames as it took to land, 20, and the capture then scores
  // one point.
  EXPECT_EQ(flown, kLanding) << "it flies as long as it took to land";
  EXPECT_EQ(world.teams[1].score, 1);
  EXPECT_TRUE(Said("-- Host Captured a Goal! 2 Goals Left!"));
  EXPECT_EQ(dm->Int(DM::kLanderClock + 1), 0);

  // The next lander finds the team equipped: nothing more is built.
  UntilLanded();
  // The second lander is the only new build. The hauler and turrets from the first landing are not
  // rebuilt.
  EXPECT_EQ(Builds("avtrans_lnto"), 2);
  EXPECT_EQ(Builds("avhaul_mp"), 1);
  EXPECT_EQ(Builds("avturr_mp"), 2);
}

TEST_F(LootTest, EquipmentTakesTheWorldLetterVariantWhenOneExists) {
  // The variant odf is added before Session, so the set-up finds it.
  world.Files().Add("avhaul_mpa.odf", "[GameObjectClass]\nclassLabel = tug\n");
  Session(1);
  UntilLanded();
  EXPECT_EQ(Builds("avhaul_mpa"), 1);
  EXPECT_EQ(Builds("avhaul_mp"), 0);
  EXPECT_EQ(Builds("avturr_mp"), 2) << "no variant of the turret: the race's own";
}

TEST_F(LootTest, OnlyAnAlliedCarrierNearTheLanderCapturesAndOneGoalAFrame) {
  Session(4);
  UntilLanded();
  std::vector<Handle> goals = Goals();
  Handle enemy = world.Build("avtank", 2, Matrix{});
  struct Case {
    const char* what;
    Handle carrier;
    float distance;
  } misses[] = {{"not carried", 0, 10.0f}, {"carried by an enemy", enemy, 10.0f}, {"too far", Hauler(), 31.0f}};
  for (const Case& c : misses) {
    SCOPED_TRACE(c.what);
    Bring(goals[0], c.carrier ? c.carrier : Hauler(), c.distance);
    // The uncarried case still calls Bring to place the goal, then clears its carrier.
    if (!c.carrier) world.Find(goals[0])->carrier = 0;
    Frame();
    EXPECT_TRUE(world.Find(goals[0]));
    EXPECT_TRUE(Obj(Lander()).deployed);
  }
  // Both goals are brought to 30 units, which counts as near. Only the first one is taken in the
  // frame.
  Bring(goals[1], Hauler(), 30.0f);
  Bring(goals[2], Hauler(), 30.0f);
  Frame();
  EXPECT_EQ(world.Find(goals[1]), nullptr);
  EXPECT_TRUE(world.Find(goals[2])) << "one goal per frame";
  EXPECT_TRUE(dm->Bool(DM::kGoalAboard + 1));
}

TEST_F(LootTest, ALanderLostWithAGoalAboardScoresNothingLater) {
  Session(3);
  UntilLanded();
  Bring(Goals()[0], Hauler(), 5.0f);
  Frame();
  ASSERT_TRUE(dm->Bool(DM::kGoalAboard + 1));
  // Both the lander and the hauler are killed while the goal is aboard. The next frame clears the
  // aboard flag, so the lost goal can never score.
  world.Kill(Lander());
  world.Kill(Hauler());
  Frame();
  EXPECT_FALSE(dm->Bool(DM::kGoalAboard + 1));
  // The next lander equips the team again and is sent off empty when the
  // hauler is lost.
  UntilLanded();
  // With the hauler lost, the landed lander takes off without a goal, and neither the score nor
  // any AddScore call changes.
  world.Kill(Hauler());
  Handle lander = Lander();
  for (int k = 0; k < 100 && world.Find(lander); ++k) Frame();
  EXPECT_EQ(world.Find(lander), nullptr);
  EXPECT_EQ(world.teams[1].score, 0);
  EXPECT_EQ(world.log.Count("AddScore"), 0);
}

TEST_F(LootTest, WithoutALanderOdfThePadNeverGetsOne) {
  // With the lander odf removed, 700 frames pass a full minute without a single build of the
  // lander.
  world.Files().Remove("avtrans_lnto.odf");
  Session(1);
  for (int k = 0; k < 700; ++k) Frame();
  EXPECT_TRUE(dm->Bool(DM::kNoLanderOdf + 1));
  EXPECT_EQ(Lander(), 0);
  EXPECT_EQ(world.log.Count("BuildObject", "avtrans_lnto"), 0);
}

// Without a tick rate the lander's minute never comes round: no pad gets a
// lander, in the set-up frame or later, while its clock counts on.
TEST_F(LootTest, NoLanderComesWithoutATickRate) {
  for (int rate : {0, -5}) {
    SCOPED_TRACE("tick rate " + std::to_string(rate));
    Fresh();
    // Only the tick rate differs between the two cases, and Session reads it as set.
    world.tickRate = rate;
    Session(1);
    ASSERT_EQ(dm->TickRate(), rate);
    ASSERT_TRUE(world.Find(dm->Hnd(DM::kLootTransport + 1)));
    EXPECT_EQ(Builds("avtrans_lnto"), 0) << "in the set-up frame";
    for (int k = 0; k < 1300; ++k) Frame();
    EXPECT_EQ(Builds("avtrans_lnto"), 0);
    // The clock still counts: the set-up frame plus 1300 frames gives 1301.
    EXPECT_EQ(dm->Int(DM::kLanderClock + 1), 1301);
  }
}

TEST_F(LootTest, AGoalOffTheMapIsReplacedInTheField) {
  Session(2);
  Handle lost = Goals()[0];
  Handle kept = Goals()[1];
  // x = 600 is off the map, so the goal is removed and a new one is placed. The kept goal moves to
  // the front of the list and the new one lies within 250.1 units of the field.
  world.Find(lost)->where.posit.x = 600.0f;  // the map is 1024 wide
  Frame();
  EXPECT_EQ(world.Find(lost), nullptr);
  ASSERT_EQ(Goals().size(), 2u);
  EXPECT_EQ(Goals()[0], kept);
  EXPECT_LE(FromField(Goals()[1]), 250.1f);
  EXPECT_TRUE(Said("-- Loot Goal out of bounds! I'mma light your pants on fire! -TWK"));
}

TEST_F(LootTest, AFullListStillReplacesAGoalOffTheMap) {
  Session(100);
  ASSERT_EQ(Goals().size(), 100u);
  // With all 100 slots used, a goal moved off the map is still replaced: 100 stays tracked and 101
  // crates have been built.
  world.Find(Goals()[50])->where.posit.z = -700.0f;
  Frame();
  EXPECT_EQ(Goals().size(), 100u);
  EXPECT_EQ(Builds("abcratelt"), 101);
  // A rerun set-up places goals again, but never past the hundredth.
  dm->Start();
  Frame();
  EXPECT_EQ(Goals().size(), 100u);
  EXPECT_EQ(Builds("abcratelt"), 101);
}

TEST_F(LootTest, AMapWithoutASizeHasNoBounds) {
  // This trn file gives no map size, so a goal at x = 5000 is never counted as off the map and no
  // new goal is built.
  world.Files().Add("deathmatch.trn", "[World]\nWorldLetter = a\n");
  Session(1);
  Handle goal = Goals()[0];
  world.Find(goal)->where.posit.x = 5000.0f;
  for (int k = 0; k < 5; ++k) Frame();
  EXPECT_TRUE(world.Find(goal));
  EXPECT_EQ(Builds("abcratelt"), 1);
}

TEST_F(LootTest, ATieWithGoalsScoredPlacesATieBreakerGoal) {
  Session(1);
  Join2();
  // When both teams have 2 points and no goals are left, the next frame places a single
  // tie-breaker goal within 10 units of the field's centre and does not end the game.
  world.teams[1].score = 2;
  world.teams[2].score = 2;
  RemoveAllGoals();
  Frame();
  EXPECT_TRUE(Said("-- Tie Breaker!"));
  EXPECT_TRUE(dm->Bool(DM::kLootTieBreak));
  ASSERT_EQ(Goals().size(), 1u);
  EXPECT_LE(FromField(Goals()[0]), 10.1f) << "within the minimum radius (0) + 10";
  EXPECT_FALSE(dm->Bool(DM::kGameOver));
  Frame();
  EXPECT_FALSE(dm->Bool(DM::kLootTieBreak)) << "only for the frame it was placed";
  // Once the rival leads 3 to 2 and the goals are gone again, the game ends with the rival's name
  // and a 10-second game-over delay.
  world.teams[2].score = 3;
  RemoveAllGoals();
  Frame();
  EXPECT_EQ(world.gameoverNote, "Rival has won, Collected the most Goals.");
  EXPECT_TRUE(dm->Bool(DM::kGameOver));
  EXPECT_FLOAT_EQ(world.doGameoverSeconds, 10.0f);
}

TEST_F(LootTest, NoGoalsScoredEndsWithTheRuleWinner) {
  for (bool teamplay : {false, true}) {
    SCOPED_TRACE(teamplay ? "team play" : "single play");
    TearDown();
    world = qxs::World();
    SetUp();
    // Team play is set on the fresh world before Session. With no goals scored there is no
    // tie-breaker, and the winner named differs between team and single play.
    world.teamplay = teamplay;
    Session(1);
    Join2();
    RemoveAllGoals();
    Frame();
    EXPECT_FALSE(Said("-- Tie Breaker!"));
    EXPECT_EQ(world.gameoverNote,
              teamplay ? "Team 2 has won, Collected the most Goals." : "Host has won, Collected the most Goals.");
    // An extra frame after the end adds no second DoGameover.
    Frame();
    EXPECT_EQ(world.log.Count("DoGameover"), 1) << "declared once";
  }
}

TEST_F(LootTest, NoEndWhileALanderIsLeaving) {
  Session(1);
  UntilLanded();
  Bring(Goals()[0], Hauler(), 5.0f);
  Frame();
  // The captured goal is still counted in the capture frame and dropped from the list in the
  // following frame.
  ASSERT_EQ(dm->Int(DM::kLootGoalsTracked), 1) << "dropped from the list next frame";
  Frame();
  EXPECT_EQ(dm->Int(DM::kLootGoalsTracked), 0);
  // With the list empty but the lander still leaving, the game does not end until the lander's 20
  // take-off frames have passed.
  EXPECT_FALSE(dm->Bool(DM::kAllLandersIn));
  EXPECT_EQ(world.log.Count("DoGameover"), 0);
  for (int k = 0; k < kLanding; ++k) Frame();
  EXPECT_EQ(world.gameoverNote, "Host has won, Collected the most Goals.");
}

// A lander clock a saved game left past its minute wraps as one that reached
// it (a lander comes at once); the landing and take-off counts stop at the
// end of the int range.
TEST_F(LootTest, LanderCountsAtTheIntLimitWrapOrStop) {
  Session(1);
  ASSERT_FALSE(Lander());
  // Example: INT_MAX + 1 would overflow, so a clock at INT_MAX wraps to 0 on the next frame and
  // drops a lander at once.
  dm->Int(DM::kLanderClock + 1) = INT_MAX;
  Frame();
  ASSERT_NE(Lander(), 0) << "the clock wrapped to 0 and a lander was dropped";
  // A landing count at INT_MAX stays at INT_MAX through the frame.
  dm->Int(DM::kLandingFrames + 1) = INT_MAX;
  Frame();
  EXPECT_EQ(dm->Int(DM::kLandingFrames + 1), INT_MAX);
  UntilLanded();
  dm->Int(DM::kLandingFrames + 1) = 5;
  dm->Bool(DM::kLanderLeaving + 1) = true;
  Deploy(Lander());  // sent off
  // A take-off count at INT_MAX stays at INT_MAX through three frames.
  dm->Int(DM::kTakeOffFrames + 1) = INT_MAX;
  for (int k = 0; k < 3; ++k) Frame();
  EXPECT_EQ(dm->Int(DM::kTakeOffFrames + 1), INT_MAX);
}
