// Scenario actions that tests of missions lean on: ending one audio message,
// a team's scrap and capacity, removing an object without a loss, killing one
// that stays in the world dead, the values of the next random draws, a unit
// standing idle, and the time it was last shot by an enemy.
#include <string>
#include <utility>
#include <vector>

#include "Game.h"
#include "Scenario.h"
#include "host/StandInFixture.h"

namespace {

struct LossRecorder : RecordingPlugin {
  std::vector<std::string> losses;
  int KillNotice(Handle v, Handle k) override {
    losses.push_back(std::to_string(v) + " by " + std::to_string(k));
    return 0;
  }
};

class ScenarioActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world().Files().Add("avtank.odf", "[GameObjectClass]\nclassLabel = wingman\n");
    world().Files().Add("avrecy.odf", "[GameObjectClass]\nclassLabel = recycler\nscrapCapacity = 40\n");
    world().Files().Add("abcomm.odf", "[GameObjectClass]\nclassLabel = commtower\n");
    world().Attach(&plugin);
    shooter = world().Build("avtank", 1, Matrix{});
    recycler = world().Build("avrecy", 1, Matrix{});
    bunker = world().PlaceMapObject("abcomm", 2, Matrix{}, "bunker");
    world().AfterFrame();  // the team's capacity from its recycler
  }
  // Applies scenario lines now; false when one of them could not be applied.
  bool Run(const std::string& lines) {
    qxs::Scenario scenario;
    EXPECT_TRUE(scenario.Parse(lines));
    return scenario.ApplyDue(game);
  }
  qxs::World& world() { return game.world(); }
  bool Removed(Handle h) const {
    for (const std::string& e : plugin.events) {
      if (e == "removed " + std::to_string(h)) return true;
    }
    return false;
  }

  qxs::Game game;
  LossRecorder plugin;
  Handle shooter = 0, recycler = 0, bunker = 0;
};

}  // namespace

TEST_F(ScenarioActionsTest, EndingOneMessageLeavesTheOtherPlaying) {
  const int briefing = AudioMessage("brief.wav", false);
  const int warning = AudioMessage("Warn.wav", false);
  EXPECT_TRUE(Run("at 0 finish-audio warn.WAV"));
  EXPECT_TRUE(IsAudioMessageDone(warning));
  EXPECT_FALSE(IsAudioMessageDone(briefing)) << "still playing";
  EXPECT_FALSE(Run("at 0 finish-audio never.wav"));
  EXPECT_EQ(world().console.back(), "scenario line 1: no audio message never.wav was started");
  EXPECT_FALSE(IsAudioMessageDone(briefing));
  EXPECT_TRUE(Run("at 0 finish-audio"));
  EXPECT_TRUE(IsAudioMessageDone(briefing)) << "without a file every message ends";
}

TEST_F(ScenarioActionsTest, AnObjectKilledInPlaceStaysDeadUntilSomethingRemovesIt) {
  ASSERT_TRUE(Run("at 0 kill label bunker by handle " + std::to_string(shooter) + " stays"));
  Handle h = bunker;
  EXPECT_EQ(plugin.losses, (std::vector<std::string>{std::to_string(bunker) + " by " + std::to_string(shooter)}));
  EXPECT_EQ(world().log.Last("~Killed")->Arg(3), "stays");
  AddHealth(bunker, 100);
  SetCurHealth(bunker, 500);
  world().Damage(bunker, -50.0f);
  world().Kill(bunker);
  game.Frame();
  EXPECT_TRUE(IsAround(bunker));
  EXPECT_FALSE(IsAlive(h));
  EXPECT_EQ(GetCurHealth(bunker), 0) << "dead stays dead";
  EXPECT_EQ(GetHandle("bunker"), bunker);
  EXPECT_EQ(plugin.losses.size(), 1u) << "one loss";
  EXPECT_FALSE(Removed(bunker));
  RemoveObject(bunker);
  EXPECT_TRUE(Removed(bunker));
  EXPECT_FALSE(IsAround(bunker));
}

TEST_F(ScenarioActionsTest, RemovingIsNoLoss) {
  ASSERT_TRUE(Run("at 0 remove label bunker"));
  EXPECT_TRUE(Removed(bunker));
  EXPECT_FALSE(IsAround(bunker));
  EXPECT_TRUE(plugin.losses.empty());
  EXPECT_EQ(world().log.Count("~Killed"), 0);
  EXPECT_EQ(world().log.Count("~KillNotice"), 0);
  EXPECT_FALSE(Run("at 0 kill label bunker")) << "nothing left to kill";
  EXPECT_TRUE(plugin.losses.empty());
}

TEST_F(ScenarioActionsTest, ScrapAndCapacity) {
  const HostServices services = qxs::MakeHostServices();
  ASSERT_EQ(services.GetTeamScrapCapacity(1), 40);
  struct Case {
    const char* line;
    int scrap, capacity;
  } cases[] = {
      {"scrap 1 25", 25, 40},      {"scrap 1 60", 40, 40},  // kept within the capacity
      {"scrap 1 30 100", 30, 100},                          // a capacity of its own
      {"scrap 1 -5", 0, 100},      {"scrap 1 50 10", 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(Run(std::string("at 0 ") + c.line));
    EXPECT_EQ(services.GetTeamScrap(1), c.scrap);
    EXPECT_EQ(services.GetTeamScrapCapacity(1), c.capacity);
    game.Frame();  // and after the frame
    EXPECT_EQ(services.GetTeamScrap(1), c.scrap);
    EXPECT_EQ(services.GetTeamScrapCapacity(1), c.capacity);
  }
  EXPECT_EQ(services.GetTeamScrapCapacity(2), 0) << "other teams keep theirs";
  // map.txt keeps a scrap below 0 at 0, as the scrap step does, and takes any other as given.
  const std::pair<const char*, int> mapLines[] = {
      {"team 1 scrap -1", 0}, {"team 1 scrap -2147483648", 0}, {"team 1 scrap 0", 0}, {"team 1 scrap 500", 500}};
  for (const auto& [line, scrap] : mapLines) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(world().AddMapLine(line));
    EXPECT_EQ(world().teams[1].scrap, scrap);
  }
}

// Each value is the share of the range the draw asks, as the host's own
// draws are: a draw can never come out beyond its range.
TEST_F(ScenarioActionsTest, QueuedDrawsComeFirstInOrder) {
  ASSERT_TRUE(Run("at 0 random 0.25 0.5\nat 0 random 1"));
  EXPECT_EQ(GetRandomFloat(10), 2.5f);
  EXPECT_EQ(GetRandomFloat(4), 2.0f);
  EXPECT_EQ(GetRandomFloat(7), 7.0f);
  const float drawn = GetRandomFloat(1);
  EXPECT_GE(drawn, 0.0f);
  EXPECT_LT(drawn, 1.0f) << "then the seeded source";
}

TEST_F(ScenarioActionsTest, BadLinesSayWhyAndChangeNothing) {
  world().SetTeamScrap(1, 12);
  // Refused when the scenario is read, naming the line.
  for (const char* line : {"random", "random 1 x", "random 1e99", "random 1e30", "random 1.5", "random -0.1",
                           "random 0.5 2", "scrap 1", "scrap 16 5", "scrap 1 x", "scrap 1 5 -2", "scrap 1 5 6 7"}) {
    SCOPED_TRACE(line);
    qxs::Scenario scenario;
    std::string error;
    EXPECT_FALSE(scenario.Parse(std::string("at 0 ") + line, &error));
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
  }
  // Refused when it is applied: there is no such object.
  const size_t lines = world().console.size();
  EXPECT_FALSE(Run("at 0 remove label nothing"));
  EXPECT_EQ(world().console.size(), lines + 1);
  EXPECT_EQ(world().teams[1].scrap, 12);
  EXPECT_EQ(world().ScrapCapacity(1), 40);
  const float drawn = GetRandomFloat(1);
  EXPECT_LT(drawn, 1.0f) << "nothing was queued";
  EXPECT_TRUE(IsAround(bunker));
}

// A unit that has carried out its order stands idle: a script that waits for
// idle units (GetCurrentCommand 0) gives it its next order.
TEST_F(ScenarioActionsTest, AUnitThatCarriedOutItsOrderStandsIdle) {
  Goto(shooter, "home", 1);
  ASSERT_NE(GetCurrentCommand(shooter), 0);
  EXPECT_TRUE(Run("at 0 idle handle " + std::to_string(shooter)));
  EXPECT_EQ(GetCurrentCommand(shooter), 0);
  EXPECT_EQ(world().log.Last("~Idle")->Arg(0), std::to_string(shooter));
  Attack(recycler, shooter, 1);
  world().FinishOrder(recycler);
  EXPECT_EQ(GetCurrentWho(recycler), 0) << "no target is left with the order";
  EXPECT_FALSE(Run("at 0 idle label nothing"));
}

// An enemy's damage, not a friend's, sets the time a unit was last shot.
TEST_F(ScenarioActionsTest, EnemyDamageIsTheLastShot) {
  EXPECT_EQ(GetLastEnemyShot(recycler), 0.0f);
  ASSERT_TRUE(Run("at 0 damage handle " + std::to_string(recycler) + " 1 by handle " + std::to_string(shooter)));
  EXPECT_EQ(GetLastEnemyShot(recycler), 0.0f) << "a friend's shot";
  for (int k = 0; k < 3; ++k) game.Frame();
  ASSERT_TRUE(Run("at 0 damage handle " + std::to_string(recycler) + " 1 by label bunker"));
  EXPECT_FLOAT_EQ(GetLastEnemyShot(recycler), world().Time());
  EXPECT_GT(GetLastEnemyShot(recycler), 0.0f);
}
