// Spawning, respawning and the mode objects at a team's spawn; the empty-craft
// list and the landing of pilots.
#include <cmath>
#include <cstring>

#include "DeathmatchFixture.h"

namespace {

using DM = Deathmatch;

// Adds to DeathmatchFixture a session starter and the position, list and respawn helpers the
// spawning tests share.
class DeathmatchSpawningTest : public DeathmatchFixture {
 protected:
  Deathmatch& Session() {
    Make();
    Frame();
    return *dm;
  }
  float Height(Handle h) {
    const qxs::Object& o = Obj(h);
    // Measured from the floor under the object, so heights hold on uneven ground.
    return o.where.posit.y - world.FloorAt(o.where.posit.x, o.where.posit.z);
  }
  // Distance on the ground from the nearest spawn point.
  float FromNearestSpawnpoint(Handle h) {
    // 1e10 is returned when the world has no spawn point.
    float best = 1e10f;
    for (Handle p : world.Spawnpoints(-1)) {
      float dx = Obj(h).where.posit.x - Obj(p).where.posit.x, dz = Obj(h).where.posit.z - Obj(p).where.posit.z;
      best = std::min(best, std::sqrt(dx * dx + dz * dz));
    }
    return best;
  }
  // Empty craft on team 0, each added to the list; gives them oldest first.
  std::vector<Handle> AddEmptyCraft(EmptyCraftList& list, int count) {
    std::vector<Handle> craft;
    for (int k = 0; k < count; ++k) {
      craft.push_back(world.Build("avtank", 0, Matrix{}));
      // The pilot flag is cleared so each craft counts as empty when the list is checked each
      // frame.
      world.Find(craft.back())->pilot = false;
      list.Add(craft.back());
    }
    return craft;
  }
  Handle Respawn(int team) {
    // Every respawn here is expected to return 2; the helper gives the new player object.
    EXPECT_EQ(dm->RespawnPlayer(team, world.Player(team)), 2);
    return world.Player(team);
  }
};

}  // namespace

// Team 2 respawns on foot 205 above the floor within 50 of a spawn point, and the empty craft
// comes only once he is down.
TEST_F(DeathmatchSpawningTest, RespawnOnFootComesDownAndGetsAnEmptyCraftWhenHeLands) {
  Session();
  world.JoinPlayer(2, 2);
  dm->PlayerJoined(2, 2, true);
  Handle pilot = Respawn(2);
  EXPECT_EQ(Obj(pilot).odf, "sspilo_m") << "the race's pilot, on foot";
  EXPECT_NEAR(Height(pilot), 205.0f, 0.01f);
  EXPECT_LE(FromNearestSpawnpoint(pilot), 50.0f);
  // Team 2's flag is two slots on from kLandingPending; these arrays are indexed by team from
  // their base.
  EXPECT_TRUE(dm->Bool(DM::kLandingPending + 2));
  Frame();
  EXPECT_EQ(world.log.Count("BuildEmptyCraftNear"), 0) << "nothing while he is in the air";
  // Setting y to 0 counts as landed for the next frame's check.
  world.Find(pilot)->where.posit.y = 0.0f;
  Frame();
  const qxs::Event* built = world.log.Last("BuildEmptyCraftNear");
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->Arg(1), "avtanka") << "the player's craft with the map's world letter";
  // The fourth argument of the logged build is the craft's handle.
  Handle craft = std::stoi(built->Arg(3));
  EXPECT_EQ(Obj(craft).team, 0);
  // The craft becomes the first entry of the empty-craft list.
  EXPECT_EQ(dm->Int(DM::kEmptyCraftCount), 1);
  EXPECT_EQ(dm->Hnd(DM::kEmptyCraft), craft);
  EXPECT_FALSE(dm->Bool(DM::kLandingPending + 2));
}

// Low-altitude respawn, or game type 7 with it off, both put the player in his craft 5 above the
// floor with the race's pilot class; only game type 7 leaves no landing pending.
TEST_F(DeathmatchSpawningTest, LowAltitudeAndDirectRespawnsComeInACraft) {
  struct Case {
    const char* trn;
    int gameType;
    float height;
  } cases[] = {{"[DLL]\nRespawnAtLowAltitude = true\n", 0, 5.0f}, {"[DLL]\nRespawnAtLowAltitude = false\n", 7, 5.0f}};
  for (const Case& c : cases) {
    TearDown();
    world = qxs::World();
    SetUp();
    // World letter a turns team 1's avtank into avtanka.
    world.Files().Add("deathmatch.trn", std::string("[World]\nWorldLetter = a\n") + c.trn);
    Ivar(7, c.gameType);
    Session();
    Handle h = Respawn(1);
    EXPECT_EQ(Obj(h).odf, "avtanka");
    EXPECT_NEAR(Height(h), c.height, 0.01f);
    EXPECT_EQ(Obj(h).pilotClass, "aspilo_m");
    EXPECT_EQ(dm->Bool(DM::kLandingPending + 1), c.gameType != 7);
  }
}

TEST_F(DeathmatchSpawningTest, PlayerOutOfLivesWatchesFromAboveAndLeaves) {
  Ivar(60, 3);
  Session();
  EXPECT_EQ(dm->Int(DM::kLivesLeft + 1), 3) << "joining fills the lives";
  // With 3 lives set and none left, the respawn gives a qxrdoom object far above the map, marks
  // the team out of lives, and the next frame sends mission.escape.
  dm->Int(DM::kLivesLeft + 1) = 0;
  Handle h = Respawn(1);
  EXPECT_EQ(qxs::Lower(Obj(h).odf), "qxrdoom");
  EXPECT_GT(Height(h), 600000.0f);
  EXPECT_TRUE(dm->Bool(DM::kOutOfLives + 1));
  Frame();
  EXPECT_EQ(world.log.Count("IFace_ConsoleCmd", "mission.escape"), 1);
}

TEST_F(DeathmatchSpawningTest, RaceRespawnsAtTheLastCheckpointPassed) {
  Ivar(7, 5);
  Matrix facing;
  facing.front = Vector{1.0f, 0.0f, 0.0f};
  facing.right = Vector{0.0f, 0.0f, -1.0f};
  // Five checkpoints 100 apart along x, each facing +x.
  for (int k = 1; k <= 5; ++k) {
    facing.posit = Vector{100.0f * static_cast<float>(k), 0.0f, 50.0f};
    world.PlaceMapObject("checkpoint", 0, facing, "checkpoint" + std::to_string(k));
  }
  Session();
  EXPECT_EQ(dm->Int(DM::kCheckpointCount), 5);
  struct Case {
    int next, laps;
    float x;
  } cases[] = {{4, 0, 300.0f}, {1, 1, 500.0f}};
  // Next checkpoint 4 means 3 was passed, at x 300; next 1 with a lap done means 5 was passed, at
  // x 500.
  for (const Case& c : cases) {
    dm->Int(DM::kNextCheckpoint + 1) = c.next;
    dm->Int(DM::kLapsDone + 1) = c.laps;
    Handle h = Respawn(1);
    EXPECT_FLOAT_EQ(Obj(h).where.posit.x, c.x);
    EXPECT_FLOAT_EQ(Obj(h).where.front.x, 1.0f) << "with the checkpoint's orientation";
  }
  // Next 1 with no lap done means none passed yet.
  dm->Int(DM::kNextCheckpoint + 1) = 1;
  dm->Int(DM::kLapsDone + 1) = 0;
  Handle h = Respawn(1);
  Vector spawn = GetSpawnpoint(1);
  EXPECT_FLOAT_EQ(Obj(h).where.posit.x, spawn.x) << "before the first checkpoint: the spawn point";
}

TEST_F(DeathmatchSpawningTest, CaptureTheFlagBuildsDefendersFlagsAndRespawnsAtTheTeamsSpawn) {
  // Capture the flag with 3 defenders asked, team 1 of race s and an sodefender ODF present, so
  // the race's defenders are built.
  Ivar(7, 2);
  Ivar(52, 3);
  world.teams[1].race = 's';
  world.Files().Add("sodefender.odf", "[GameObjectClass]\nclassLabel = turrettank\n");
  Handle own = world.PlaceMapObject("pspwn_1", 1, Matrix{}, "");
  Session();
  Vector spawn = Obj(own).where.posit;
  int defenders = 0;
  for (Handle h : world.Handles()) {
    const qxs::Object& o = Obj(h);
    if (o.odf != "sodefender") continue;
    ++defenders;
    // Defenders stand in a ring 25 to 50 from team 1's spawn, on the ground plane.
    float d = std::hypot(o.where.posit.x - spawn.x, o.where.posit.z - spawn.z);
    EXPECT_GE(d, 25.0f - 0.01f);
    EXPECT_LE(d, 50.0f + 0.01f);
    EXPECT_EQ(o.team, 1);
  }
  EXPECT_EQ(defenders, 3) << "race-specific defenders";
  EXPECT_NE(dm->Hnd(DM::kFlag + 1), 0);
  EXPECT_EQ(Obj(dm->Hnd(DM::kFlag + 1)).odf, "aoflag01") << "no 's' flag: the 'a' one";
  EXPECT_EQ(Obj(dm->Hnd(DM::kFlag + 1)).animName, "loop");
  EXPECT_EQ(Obj(dm->Hnd(DM::kFlagStand + 1)).team, 0);
  EXPECT_EQ(world.log.Count("AddToMessagesBox2", "-- Capture The Flag!"), 1);
  Handle h = Respawn(1);
  EXPECT_LE(std::hypot(Obj(h).where.posit.x - spawn.x, Obj(h).where.posit.z - spawn.z), 50.0f);
}

TEST_F(DeathmatchSpawningTest, LootTransportStandsAtTheSpawnAndCannotBeDestroyed) {
  // The pad ODF asked does not exist, so the transport falls back to ablpadtrans at team 1's
  // spawn, made indestructible.
  Ivar(7, 3);
  Svar(28, "nosuchpad");
  Handle own = world.PlaceMapObject("pspwn_1", 1, Matrix{}, "");
  Session();
  Handle transport = dm->Hnd(DM::kLootTransport + 1);
  ASSERT_NE(transport, 0);
  EXPECT_EQ(Obj(transport).odf, "ablpadtrans");
  EXPECT_TRUE(Obj(transport).indestructible);
  EXPECT_FLOAT_EQ(Obj(transport).where.posit.x, Obj(own).where.posit.x);
  for (Handle h : world.Handles()) EXPECT_NE(Obj(h).odf, "aspilo") << "the temporary pilot is gone";
}

TEST_F(DeathmatchSpawningTest, TeamPlaySpawnsAlliesNearTheirCommander) {
  world.teamplay = true;
  world.teams[2].race = 's';
  Session();
  EXPECT_EQ(world.log.Count("SetMPTeamRace", "0"), 1);
  EXPECT_TRUE(dm->Bool(DM::kSpawnWorkedOut + 1));
  // Spawn positions are three floats per team from kSpawnPosition, so team 1's x and z are at +3
  // and +5.
  Vector commander{dm->Float(DM::kSpawnPosition + 3), 0.0f, dm->Float(DM::kSpawnPosition + 5)};
  world.JoinPlayer(4, 4);
  // Team 4 joins and spawns within 50 of team 1's position, 5 above the floor, without a second
  // race set-up.
  dm->PlayerJoined(4, 4, true);
  Handle h = world.Player(4);
  ASSERT_NE(h, 0);
  EXPECT_LE(std::hypot(Obj(h).where.posit.x - commander.x, Obj(h).where.posit.z - commander.z), 50.0f);
  EXPECT_NEAR(Height(h), 5.0f, 0.01f);
  EXPECT_EQ(world.log.Count("SetMPTeamRace"), 1) << "a group's spawn is worked out once";
}

TEST_F(DeathmatchSpawningTest, PilotOdfTakesTheSessionOptionsAndTheRace) {
  // Ivar 16 at 0 and ivar 62 at 1 ask for the _mp pilot; race s falls back to the a ODF until
  // sspilo_mp exists.
  Ivar(16, 0);
  Ivar(62, 1);
  Session();
  world.Files().Add("aspilo_mp.odf", "[GameObjectClass]\nclassLabel = person\n");
  EXPECT_STREQ(dm->PilotOdf('s'), "aspilo_mp");
  world.Files().Add("sspilo_mp.odf", "[GameObjectClass]\nclassLabel = person\n");
  EXPECT_STREQ(dm->PilotOdf('s'), "sspilo_mp");
  // The result points into the module's shared ODF buffer, so each call overwrites the last one's
  // text.
  EXPECT_EQ(dm->PilotOdf('s'), DmOdfBuffer());
}

TEST_F(DeathmatchSpawningTest, OdfNamesStayInTheirBuffers) {
  Session();
  // A 63-character craft name fills the 64-byte buffer, leaving no room for the world letter; 200
  // characters are cut to 63.
  std::string longCraft = "av" + std::string(61, 'x');  // 63 characters
  world.teams[2].playerOdf[0] = longCraft;
  world.Files().Add(longCraft + ".odf", "[GameObjectClass]\nclassLabel = wingman\n");
  EXPECT_EQ(std::string(dm->CraftOdf(2)), longCraft) << "no room for the world letter";
  world.teams[2].playerOdf[0] = std::string(200, 'v');
  EXPECT_EQ(std::strlen(dm->CraftOdf(2)), 63u);
  // A 300-character pad name gives ablpadtrans.
  Svar(28, std::string(300, 'p'));
  EXPECT_STREQ(dm->LootTransportOdf('s'), "ablpadtrans");
}

TEST_F(DeathmatchSpawningTest, TeamsOutsideZeroToFifteenAreRefused) {
  Session();
  int builds = world.log.Count("BuildObject");
  // Each out-of-range team gets 0 from SpawnPlayer and 2 from RespawnPlayer, SetupTeamSpawn does
  // nothing, PlayerJoined returns true, and no build is logged.
  for (int team : {-1, 16, -100000}) {
    EXPECT_EQ(dm->SpawnPlayer(team), 0);
    EXPECT_EQ(dm->RespawnPlayer(team, 0), 2);
    dm->SetupTeamSpawn(team);
    EXPECT_TRUE(dm->PlayerJoined(1, team, true));
  }
  EXPECT_EQ(world.log.Count("BuildObject"), builds);
}

TEST_F(DeathmatchSpawningTest, EmptyCraftListDestroysTheOldestWhenFull) {
  Session();
  EmptyCraftList list(*dm);
  // 33 craft into a list of 32: the oldest is destroyed and each entry moves down one, so slot 0
  // holds craft[1] and slot 31 craft[32].
  std::vector<Handle> craft = AddEmptyCraft(list, 33);
  EXPECT_EQ(list.Count(), 32);
  EXPECT_EQ(world.Find(craft[0]), nullptr) << "the oldest is destroyed";
  EXPECT_EQ(dm->Hnd(DM::kEmptyCraft), craft[1]);
  EXPECT_EQ(dm->Hnd(DM::kEmptyCraft + 31), craft[32]);
  // Adding handle 0 leaves the count unchanged.
  list.Add(0);
  EXPECT_EQ(list.Count(), 32);
}

TEST_F(DeathmatchSpawningTest, EmptyCraftBeyondWhatThePlayersNeedGoOnePerFrame) {
  Session();
  world.JoinPlayer(2, 2);  // two players: at most 2 + 1 + 1 = 4 craft stay
  EmptyCraftList list(*dm);
  // Five empty craft plus one re-piloted make six entries, two over the limit of 4.
  std::vector<Handle> craft = AddEmptyCraft(list, 5);
  Handle taken = world.Build("avtank", 0, Matrix{});
  list.Add(taken);  // a pilot climbs back in: the list lets it go
  EXPECT_EQ(list.Count(), 6);
  // One frame drops the piloted craft and destroys just one of the empty ones, the oldest.
  Frame();
  EXPECT_EQ(list.Count(), 4) << "the re-piloted craft leaves the list and the oldest is destroyed";
  EXPECT_TRUE(world.Find(taken));
  EXPECT_EQ(world.Find(craft[0]), nullptr);
  // At 4 the next frame destroys none, so craft[1] survives.
  Frame();
  EXPECT_EQ(list.Count(), 4);
  EXPECT_TRUE(world.Find(craft[1]));
}
