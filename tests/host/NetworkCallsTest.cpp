// The stand-in's network session: players, names and craft, team play,
// alliances, spawn points, empty craft and flight; the hill, landers and
// carried objects.
#include <cmath>

#include "Game.h"
#include "StandInFixture.h"

namespace {

class NetworkCallsTest : public StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    world.Files().Add("pspwn_1.odf", "[GameObjectClass]\nclassLabel = spawnpnt\n");
    world.Files().Add("aspilo.odf", "[GameObjectClass]\nclassLabel = person\n");
  }
};

}  // namespace

TEST_F(NetworkCallsTest, PlayerNamesAndCraft) {
  Handle craft = world.Build("avtank", 2, At(0, 0));
  world.JoinPlayer(5, 2, "Rival");
  // Making the craft team 2's player ties it to the player who joined on team 2, so GetPlayerName
  // finds "Rival" through the craft.
  world.SetPlayer(2, craft);
  EXPECT_STREQ(GetPlayerName(craft), "Rival");
  EXPECT_STREQ(GetPlayerName(0), "");
  Handle other = world.Build("avtank", 3, At(0, 0));
  EXPECT_STREQ(GetPlayerName(other), "") << "no player sits in it";
  world.Remove(craft);
  EXPECT_STREQ(GetPlayerName(craft), "") << "a gone handle";
  EXPECT_EQ(CountPlayers(), 2) << "the local player and the one who joined";

  // Craft choice falls back in steps: team 3 set 2 is chosen; set 1 was never chosen, so it takes
  // set 0; team 4 chose nothing and takes defaultPlayerOdf; team 16 is out of range and gets "".
  world.defaultPlayerOdf = "avtank";
  world.teams[3].playerOdf[0] = "svtank";
  world.teams[3].playerOdf[2] = "svwalk";
  EXPECT_STREQ(GetPlayerODF(3, 2), "svwalk");
  EXPECT_STREQ(GetPlayerODF(3, 1), "svtank") << "an unchosen set takes set 0";
  EXPECT_STREQ(GetPlayerODF(4, 0), "avtank") << "a team that chose nothing takes the world's craft";
  EXPECT_STREQ(GetPlayerODF(16, 0), "");
}

TEST_F(NetworkCallsTest, TeamPlayGroupsCommandersAndAlliances) {
  EXPECT_EQ(WhichTeamGroup(3), -1);
  EXPECT_EQ(GetCommanderTeam(3), 3);
  // With team play on, teams 1 to 5 form group 0 and 6 to 10 form group 1, each led by its first
  // team; 11 and 0 belong to no group and are their own first, last and commander.
  world.teamplay = true;
  struct Case {
    int team, group, first, last;
  } cases[] = {{1, 0, 1, 5}, {5, 0, 1, 5}, {6, 1, 6, 10}, {10, 1, 6, 10}, {11, -1, 11, 11}, {0, -1, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(WhichTeamGroup(c.team), c.group) << c.team;
    EXPECT_EQ(GetFirstAlliedTeam(c.team), c.first) << c.team;
    EXPECT_EQ(GetLastAlliedTeam(c.team), c.last) << c.team;
    EXPECT_EQ(GetCommanderTeam(c.team), c.first) << c.team;
    EXPECT_EQ(GetCVarItemInt(c.team, 0), c.group) << "the same group as WhichTeamGroup";
  }
  // The 1 here is a group: team 7 (group 1) takes the race and team 2 (group 0) does not.
  SetMPTeamRace(1, 's');
  EXPECT_EQ(GetRaceOfTeam(7), 's');
  EXPECT_NE(GetRaceOfTeam(2), 's');

  Ally(2, 9);
  EXPECT_TRUE(IsTeamAllied(9, 2));
  UnAlly(9, 2);
  EXPECT_FALSE(IsTeamAllied(2, 9));
  UnAlly(4, 4);
  EXPECT_TRUE(IsTeamAllied(4, 4)) << "a team stays allied with itself";
  // Both of these name a team outside 0 to 15, so only Ally(2, 9) is logged.
  Ally(-1, 2);
  Ally(2, 16);
  EXPECT_EQ(world.log.Count("Ally"), 1);
}

TEST_F(NetworkCallsTest, SpawnPointsByTeamWithFallbacks) {
  // With no spawn point built, GetSpawnpoint gives the origin and the handle is 0.
  EXPECT_FLOAT_EQ(GetSpawnpoint(2).x, 0.0f) << "no spawn point at all: the origin";
  EXPECT_EQ(GetSpawnpointHandle(2), 0);
  Handle neutral = world.Build("pspwn_1", 0, At(-50, 0));
  Handle own = world.Build("pspwn_1", 2, At(80, 0));
  EXPECT_EQ(GetSpawnpointHandle(2), own);
  EXPECT_FLOAT_EQ(GetSpawnpoint(2).x, 80.0f);
  EXPECT_FLOAT_EQ(GetSpawnpoint(3).x, -50.0f) << "a team without one starts at a neutral one";
  // The only player is at x=70: the neutral point at -50 is 120 away and team 2's point at 80 is
  // only 10 away, so the neutral one is safest.
  Handle player = world.Build("avtank", 1, At(70, 0));
  world.SetPlayer(1, player);
  EXPECT_FLOAT_EQ(GetSafestSpawnpoint().x, -50.0f) << "the one farthest from every player";
  // Twenty draws with team -1 may land on either point but on no other place.
  for (int k = 0; k < 20; ++k) {
    float x = GetRandomSpawnpoint(-1).x;
    EXPECT_TRUE(x == -50.0f || x == 80.0f);
  }
  (void)neutral;
}

TEST_F(NetworkCallsTest, EmptyCraftPilotsAndFlight) {
  Handle pilot = world.Build("aspilo", 1, At(0, 0));
  // An unknown ODF or a null pilot builds nothing and returns 0.
  EXPECT_EQ(BuildEmptyCraftNear(pilot, "nosuch", 1, 10.0f, 20.0f), 0);
  EXPECT_EQ(BuildEmptyCraftNear(0, "avtank", 1, 10.0f, 20.0f), 0);
  Handle craft = BuildEmptyCraftNear(pilot, "avtank", 1, 10.0f, 20.0f);
  ASSERT_NE(craft, 0);
  const qxs::Object& c = *world.Find(craft);
  // The pilot stands at the origin, so the distance in the x-z plane must fall within the 10 to 20
  // ring.
  float d = std::hypot(c.where.posit.x, c.where.posit.z);
  EXPECT_GE(d, 10.0f);
  EXPECT_LE(d, 20.0f);
  EXPECT_FALSE(IsAliveAndPilot(craft)) << "nobody sits in it";
  EXPECT_TRUE(IsAliveAndPilot(pilot)) << "a person is his own pilot";
  Handle flown = world.Build("avtank", 1, At(5, 5));
  EXPECT_TRUE(IsAliveAndPilot(flown));
  // Once the tank is the player's craft, IsAliveAndPilot no longer counts it.
  world.SetPlayer(1, flown);
  EXPECT_FALSE(IsAliveAndPilot(flown)) << "a player's craft";

  EXPECT_FALSE(IsFlying(pilot));
  world.Find(pilot)->where.posit.y = 200.0f;
  EXPECT_TRUE(IsFlying(pilot));
  // With max health set to 0, even 1e9 of damage leaves the object in place.
  SetMaxHealth(pilot, 0);
  world.Damage(pilot, 1e9f);
  EXPECT_TRUE(world.Find(pilot)) << "max health 0: damage leaves it";
}

TEST_F(NetworkCallsTest, PlayersOnTheHillScoreEachSecond) {
  world.Files().Add("koth.odf", "[GameObjectClass]\nclassLabel = flag\n");
  // The flag class on this ODF marks the hill at (100, 100).
  world.Build("koth", 0, At(100, 100));
  Handle near = world.Build("avtank", 1, At(130, 100));
  Handle far = world.Build("avtank", 2, At(160, 100));
  world.SetPlayer(1, near);
  world.SetPlayer(2, far);
  // Thirty frames at the clock's rate are expected to give three scoring seconds, so a player
  // within the radius gets one point a second.
  for (int f = 0; f < 30; ++f) {
    world.AdvanceClock();
    world.AfterFrame();
  }
  EXPECT_EQ(world.teams[1].score, 3);
  EXPECT_EQ(world.teams[2].score, 0) << "60 away, outside the radius of 50";
}

TEST_F(NetworkCallsTest, LandersComeDownDeployAndClimbWhenSentOff) {
  world.Files().Add("avtrans_lnto.odf", "[GameObjectClass]\nclassLabel = lander\n");
  // With landerFrames at 4, the lander stays flying through three AfterFrame calls and is deployed
  // on the fourth.
  world.landerFrames = 4;
  Matrix high = At(0, 0);
  high.posit.y = 400.0f;
  Handle lander = world.Build("avtrans_lnto", 1, high);
  for (int f = 0; f < 3; ++f) {
    world.AfterFrame();
    EXPECT_FALSE(IsDeployed(lander));
    EXPECT_TRUE(IsFlying(lander));
  }
  world.AfterFrame();
  EXPECT_TRUE(IsDeployed(lander));
  EXPECT_FALSE(IsFlying(lander));
  // Sending off a deployed lander takes effect only in the next AfterFrame, which starts the
  // climb.
  Deploy(lander);
  EXPECT_TRUE(IsDeployed(lander)) << "sent off as the frame ends, not inside the call";
  EXPECT_FALSE(IsFlying(lander));
  world.AfterFrame();
  EXPECT_FALSE(IsDeployed(lander));
  EXPECT_TRUE(IsFlying(lander)) << "taking off";
  EXPECT_FLOAT_EQ(world.Find(lander)->where.posit.y, 5.0f) << "one climb a frame from the frame it was sent off";
}

TEST_F(NetworkCallsTest, ACarriedObjectMovesWithItsCarrier) {
  Handle goal = world.Build("aspilo", 0, At(0, 0));
  Handle hauler = world.Build("avtank", 1, At(0, 0));
  // The carrier is set directly on the object, and AfterFrame copies the carrier's x to it.
  world.Find(goal)->carrier = hauler;
  EXPECT_EQ(qxs::MakeHostServices().GetCarrier(goal), hauler);
  world.Find(hauler)->where.posit.x = 70.0f;
  world.AfterFrame();
  EXPECT_FLOAT_EQ(world.Find(goal)->where.posit.x, 70.0f);
  // Once the carrier is removed, the next frame clears the link and the object stays where it was
  // last carried.
  world.Remove(hauler);
  world.AfterFrame();
  EXPECT_EQ(world.Find(goal)->carrier, 0) << "dropped";
  EXPECT_FLOAT_EQ(world.Find(goal)->where.posit.x, 70.0f);
}

// Tallies take any amount a plug-in or a scenario adds and stop at the ends
// of the int range.
TEST_F(NetworkCallsTest, TalliesStopAtTheEndsOfTheIntRange) {
  Handle craft = world.Build("avtank", 2, At(0, 0));
  world.JoinPlayer(5, 2, "Rival");
  world.SetPlayer(2, craft);
  struct Row {
    // Worked sums: INT32_MAX + 1 stays at INT32_MAX, INT32_MIN - 1 stays at INT32_MIN, INT32_MAX +
    // INT32_MIN gives -1, and 5 - 7 gives -2.
    int first, second, total;
  } rows[] = {{INT32_MAX, 1, INT32_MAX},
              {INT32_MAX, INT32_MAX, INT32_MAX},
              {INT32_MIN, -1, INT32_MIN},
              {INT32_MAX, INT32_MIN, -1},
              {5, -7, -2}};
  for (const Row& r : rows) {
    // All three tallies are reset so that each row starts from 0.
    world.teams[2].kills = world.teams[2].deaths = world.teams[2].score = 0;
    AddKills(craft, r.first);
    AddKills(craft, r.second);
    AddDeaths(craft, r.first);
    AddDeaths(craft, r.second);
    AddScore(craft, r.first);
    // The second score part goes through world.AddScore rather than the plug-in call, and both
    // must add into the same team tally.
    world.AddScore(2, r.second);
    EXPECT_EQ(GetKills(craft), r.total);
    EXPECT_EQ(GetDeaths(craft), r.total);
    EXPECT_EQ(GetScore(craft), r.total);
  }
}
