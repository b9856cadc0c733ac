// Scavengers' scrap bonus in network games, the warning for a lost power
// plant, and the "deploy" animation of aircraft.
#include <string>
#include <vector>

#include "ClassLists.h"
#include "EngineFixture.h"
#include "FeatureLists.h"

namespace {

using namespace layout;

class ScavengerBonusTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Odf("avscav", "[GameObjectClass]\nclassLabel = scavenger\nQXRClasslabel = scav\nscrapCapacity = 100\n");
    Frame();
  }
  // A scavenger of the team that has just filled up with `load` scrap, seen by one update.
  Handle LoadedScavenger(int team, int load) {
    Handle scav = Build("avscav", team);
    world.Find(scav)->scavengerScrap = load;
    // The frame lets the engine see the scavenger carrying `load` before Unload zeroes it; the
    // tests expect a bonus only after a load was seen in an earlier frame and is then gone.
    Frame();
    return scav;
  }
  // Unloading just zeroes the carried scrap; the drop from a load seen in an earlier frame is what
  // the next Frame credits.
  void Unload(Handle scav) { world.Find(scav)->scavengerScrap = 0; }
  int Scrap(int team) const { return world.teams[team].scrap; }
};

// Each case loads 10 scrap on team 3 and unloads it; the team gets load times factor only in a
// network game, e.g. 10 × 2 = 20, while a factor of 0 or an offline game credit nothing.
TEST_F(ScavengerBonusTest, UnloadedScrapIsCreditedAgainTimesTheFactorInNetworkGamesOnly) {
  struct Case {
    bool network;
    int factor;
    int bonus;
  } cases[] = {{true, 2, 20}, {true, 0, 0}, {false, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "network " << c.network << ", factor " << c.factor);
    world.networkOn = c.network;
    engine->Int(kScrapFactor) = c.factor;
    // Team 3's scrap is reset so each case counts only its own bonus and not credits left from the
    // case before.
    world.teams[3].scrap = 0;
    Handle scav = LoadedScavenger(3, 10);
    Unload(scav);
    Frame();
    EXPECT_EQ(Scrap(3), c.bonus);
    // A second frame with the scavenger still empty must not credit the same load again.
    Frame();
    EXPECT_EQ(Scrap(3), c.bonus) << "credited once per unload";
    // The scavenger is removed so the next case's team 3 has only its own freshly built one.
    world.Remove(scav);
  }
}

// The bonus goes to the team owning the scavenger when it unloads: loaded on team 3 and moved to
// team 4, it credits 10 × 2 = 20 to team 4 and nothing to team 3.
TEST_F(ScavengerBonusTest, ACapturedScavengerCarriesItsLastLoadToItsNewTeam) {
  world.networkOn = true;
  engine->Int(kScrapFactor) = 2;
  Odf("absilo", "[GameObjectClass]\nclassLabel = silo\nscrapCapacity = 100\n");
  Build("absilo", 4);  // room for team 4's scrap
  Handle scav = LoadedScavenger(3, 10);
  world.SetTeam(scav, 4);
  Unload(scav);
  Frame();
  EXPECT_EQ(Scrap(4), 20);
  EXPECT_EQ(Scrap(3), 0);
  // The scavenger list must have moved its entry too: one entry on team 4, none left on team 3.
  TeamList scavengers(*engine, kScavengerList, ScavengerFields());
  EXPECT_EQ(Entries(scavengers, 4), std::vector<Handle>{scav});
  EXPECT_EQ(scavengers.Count(3), 0);
}

// Two event ODFs map the same event sound to different wav files, both present, so the file played
// shows which ODF the engine chose.
class PowerLossTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Odf("abpowr", "[GameObjectClass]\nclassLabel = powerplant\nQXRClasslabel = power\n");
    Odf("sevent", "[BettyVoice]\nEVENT_SOUND_12 = s_power.wav\n");
    Odf("aevent", "[BettyVoice]\nEVENT_SOUND_12 = a_power.wav\n");
    world.Files().Add("s_power.wav", "");
    world.Files().Add("a_power.wav", "");
    Frame();
  }
  // Counts AudioMessage log entries that name this sound.
  int Played(const char* sound) const { return world.log.Count("AudioMessage", sound); }
};

// Only a destroyed plant warns, and only when the local player is on the plant's team; a capture
// plays nothing, and a race with no event ODF falls back to the 'a' voice.
TEST_F(PowerLossTest, ALostPlantWarnsItsOwnTeamInItsRacesVoice) {
  struct Case {
    const char* what;
    int localTeam;
    char race;
    bool captured;
    int racePlays, defaultPlays;
  } cases[] = {
      {"destroyed, local player on its team", 3, 's', false, 1, 0},
      {"destroyed, local player on another team", 4, 's', false, 0, 0},
      {"captured by team 4", 3, 's', true, 0, 0},
      {"a race without an event ODF", 3, 'z', false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.log.Clear();
    world.localTeam = c.localTeam;
    // Team 3's race letter picks the voice: 's' plays s_power.wav from sevent, while 'z' has no
    // zevent, so a_power.wav from aevent plays.
    engine->raceLetter[3] = c.race;
    Handle plant = Build("abpowr", 3);
    // The plant is seen standing for one frame before it is lost.
    Frame();
    if (c.captured) {
      world.SetTeam(plant, 4);
    } else {
      world.Kill(plant);
    }
    // Two frames give the engine room to notice the loss and send the warning.
    Frames(2);
    EXPECT_EQ(Played("s_power.wav"), c.racePlays);
    EXPECT_EQ(Played("a_power.wav"), c.defaultPlays);
    // Removing the plant and running a frame lets the next case start without it.
    world.Remove(plant);
    Frame();
  }
}

class DeployAnimationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Odf("avhawk", "[GameObjectClass]\nclassLabel = air\n");
    Frame();
  }
  // Adds up SetAnimation log entries for this handle whose second argument is "deploy"; each
  // comparison adds 0 or 1.
  int DeployAnimations(Handle h) const {
    int count = 0;
    for (const qxs::Event* e : world.log.All("SetAnimation", std::to_string(h))) count += e->Arg(1) == "deploy";
    return count;
  }
};

// The animation plays on each change of `deployed` from false to true: true, false, true gives 2;
// staying true gives 1; never deployed gives 0, and animRunning is set only if it played.
TEST_F(DeployAnimationTest, DeployPlaysOncePerDeployment) {
  struct Case {
    std::vector<bool> deployedByFrame;
    int plays;
  } cases[] = {
      {{true, false, true}, 2},
      {{true, true, true}, 1},
      {{false, false}, 0},
  };
  for (const Case& c : cases) {
    Handle craft = Build("avhawk", 2);
    for (bool deployed : c.deployedByFrame) {
      world.Find(craft)->deployed = deployed;
      Frame();
    }
    EXPECT_EQ(DeployAnimations(craft), c.plays) << "after " << c.deployedByFrame.size() << " frames";
    EXPECT_EQ(world.Find(craft)->animRunning, c.plays > 0);
    world.Remove(craft);
  }
}

// Moving a deployed craft to team 5 puts it on team 5's air list but is not a new deployment, so
// the animation has still played once.
TEST_F(DeployAnimationTest, TheDeploymentFollowsACapturedCraft) {
  Handle craft = Build("avhawk", 2);
  world.Find(craft)->deployed = true;
  Frame();
  world.SetTeam(craft, 5);
  Frame();
  EXPECT_EQ(Entries(AirList(*engine), 5), std::vector<Handle>{craft});
  EXPECT_EQ(DeployAnimations(craft), 1) << "still the same deployment on its new team";
}

}  // namespace
