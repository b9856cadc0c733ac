// The stand-in's loss reports (which callback, with which killer, and what
// an answer of 0 does), players' tallies, alliances of objects, players who
// climb out or leave, and the game-over notes.
#include <string>

#include "StandInFixture.h"

namespace {

// Records each loss report and answers `answer`.
struct LossRecorder : RecordingPlugin {
  // What each callback returns; 2 unless a test sets it, and the pilot test uses 0 and then 1.
  int answer = 2;
  std::vector<std::string> losses;
  // Which of the three callbacks runs tells the kind of loss; each is recorded as text naming the
  // victim and, for kills, the killer.
  int OwnLoss(Handle h) override { return Note("own " + std::to_string(h)); }
  int KillNotice(Handle v, Handle k) override { return Note("kill " + std::to_string(v) + " " + std::to_string(k)); }
  int PersonKillNotice(Handle v, Handle k) override {
    return Note("person " + std::to_string(v) + " " + std::to_string(k));
  }
  int Note(std::string what) {
    losses.push_back(std::move(what));
    return answer;
  }
};

class LossReportsTest : public StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    world.Files().Add("aspilo.odf", "[GameObjectClass]\nclassLabel = person\nmaxHealth = 100\n");
    world.Attach(&losses);
    player = world.Build("avtank", 2, At(10, 10));
    // The craft on team 2 is made that team's player's, which decides between OwnLoss and
    // KillNotice below.
    world.SetPlayer(2, player);
    enemy = world.Build("avtank", 3, At(0, 0));
  }
  std::string Last() { return losses.losses.empty() ? "" : losses.losses.back(); }
  std::string S(Handle h) { return std::to_string(h); }

  LossRecorder losses;
  Handle player = 0, enemy = 0;
};

}  // namespace

TEST_F(LossReportsTest, OneRuleForEveryLoss) {
  Handle pilot = world.Build("aspilo", 4, At(0, 0));
  Handle other = world.Build("avtank", 5, At(0, 0));
  struct Case {
    const char* what;
    Handle victim;
    Handle killer;  // -1: the victim itself
    std::string report;
  } cases[] = {
      {"a person killed by another", pilot, enemy, "person " + S(pilot) + " " + S(enemy)},
      {"a craft killed by nobody", other, 0, "kill " + S(other) + " 0"},
      {"a craft that killed itself", enemy, -1, "kill " + S(enemy) + " " + S(enemy)},
      {"a player's craft lost to itself", player, -1, "own " + S(player)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A killer of -1 becomes the victim itself: a non-player craft that kills itself gets
    // KillNotice naming itself as killer, but a player's craft lost to itself gets OwnLoss.
    world.Kill(c.victim, c.killer < 0 ? c.victim : c.killer);
    EXPECT_EQ(Last(), c.report);
    // With the default answer 2 every victim in the table is removed.
    EXPECT_EQ(world.Find(c.victim), nullptr);
  }
  // The player's first craft died in the loop, so a new one becomes team 2's player; killed by
  // another it gets KillNotice, not OwnLoss.
  Handle again = world.Build("avtank", 2, At(0, 0));
  world.SetPlayer(2, again);
  Handle killer = world.Build("avtank", 3, At(0, 0));
  world.Kill(again, killer);
  EXPECT_EQ(Last(), "kill " + S(again) + " " + S(killer)) << "a player's craft killed by another";
}

TEST_F(LossReportsTest, ScriptedDamageIsTheLastShootersKill) {
  // Records enemy as the last to shoot player; the scripted SelfDamage that follows is then
  // credited to enemy.
  world.Damage(player, 1.0f, enemy);
  SelfDamage(player, 1e20f);
  EXPECT_EQ(Last(), "kill " + S(player) + " " + S(enemy));
  Handle lone = world.Build("avtank", 4, At(0, 0));
  DamageF(lone, 1e20f);
  EXPECT_EQ(Last(), "kill " + S(lone) + " 0") << "nobody shot it";
  Handle self = world.Build("avtank", 4, At(0, 0));
  // A hit from itself leaves the reported killer at 0, not self.
  world.Damage(self, 1.0f, self);
  DamageF(self, 1e20f);
  EXPECT_EQ(Last(), "kill " + S(self) + " 0") << "its own shot makes nobody's kill";
}

TEST_F(LossReportsTest, AnAnswerOfZeroLetsThePilotOutOfHisCraft) {
  world.Find(player)->pilotClass = "aspilo";
  // With answer 0 and a pilotClass set, the lost craft leaves a person of that class on the same
  // team, who becomes team 2's player.
  losses.answer = 0;
  world.Kill(player, enemy);
  Handle pilot = world.Player(2);
  ASSERT_NE(pilot, 0);
  EXPECT_EQ(world.Find(pilot)->odf, "aspilo");
  EXPECT_EQ(world.Find(pilot)->team, 2);
  EXPECT_TRUE(IsPerson(pilot));
  losses.answer = 1;
  world.Kill(pilot, enemy);
  EXPECT_EQ(world.Player(2), 0) << "a person's death leaves nothing behind";
}

// Kills are 3 - 1 = 2 and score 5 plus the 20 the world adds to team 2 = 25; adds to enemy, a
// non-player's object, and to handle 0 leave their reads at 0.
TEST_F(LossReportsTest, TalliesAreTheSumsOfWhatThePlugInAdds) {
  AddKills(player, 3);
  AddKills(player, -1);
  AddDeaths(player, 2);
  AddScore(player, 5);
  world.AddScore(2, 20);
  AddKills(enemy, 4);
  AddKills(0, 4);
  EXPECT_EQ(GetKills(player), 2);
  EXPECT_EQ(GetDeaths(player), 2);
  EXPECT_EQ(GetScore(player), 25);
  EXPECT_EQ(GetKills(enemy), 0) << "no player's object";
  EXPECT_EQ(GetScore(0), 0);
  Handle next = world.Build("avtank", 2, At(0, 0));
  world.SetPlayer(2, next);
  EXPECT_EQ(GetKills(next), 2) << "the tally is the player's, whatever he sits in";
}

TEST_F(LossReportsTest, AlliesClimbingOutAndLeaving) {
  EXPECT_FALSE(IsAlly(player, enemy));
  // Alliance is set in both teams' tables; IsAlly also holds for an object and itself and fails
  // for handle 0.
  world.teams[2].allied[3] = world.teams[3].allied[2] = true;
  EXPECT_TRUE(IsAlly(player, enemy));
  EXPECT_TRUE(IsAlly(player, player));
  EXPECT_FALSE(IsAlly(player, 0));

  // HopOut puts team 2's player on foot: the pilot becomes the player and the craft is left
  // without one.
  Handle pilot = world.HopOut(2);
  ASSERT_NE(pilot, 0);
  EXPECT_EQ(world.Player(2), pilot);
  EXPECT_FALSE(IsAliveAndPilot(player)) << "the craft stands empty";
  EXPECT_TRUE(IsAliveAndPilot(pilot));
  EXPECT_EQ(world.HopOut(2), 0) << "a pilot on foot has nothing to climb out of";

  world.JoinPlayer(7, 2, "Rival");
  EXPECT_EQ(CountPlayers(), 2);
  // Leaving removes the player's pilot and clears team 2's player handle.
  world.LeavePlayer(2);
  EXPECT_EQ(CountPlayers(), 1);
  EXPECT_EQ(world.Find(pilot), nullptr);
  EXPECT_EQ(GetPlayerHandle(2), 0);
}

TEST_F(LossReportsTest, LifespanTimerBoxAndGameoverNotes) {
  // The later -1 replaces the 0, and after a frame the object is still there.
  SetLifespan(enemy, 0.0f);
  SetLifespan(enemy, -1.0f);
  world.AdvanceClock();
  world.AfterFrame();
  EXPECT_NE(world.Find(enemy), nullptr) << "a negative lifespan is none";
  // Format characters in the name are copied into the note as they stand.
  world.teams[2].playerName = "%s%n";
  NoteGameoverByKillLimit(player);
  EXPECT_EQ(world.gameoverNote, "kill limit: %s%n");
  NoteGameoverByTimelimit();
  EXPECT_EQ(world.gameoverNote, "time limit");
  SetTimerBox("Time Left 1:00\n");
  EXPECT_EQ(world.timerBox, "Time Left 1:00\n");
  StartCockpitTimer(60, 300, 60);
  EXPECT_EQ(world.cockpitTimer, 60);
  // GetCurWorld returns the world's currentWorld field, 0 until it is set.
  EXPECT_EQ(GetCurWorld(), 0);
  world.currentWorld = 1;
  EXPECT_EQ(GetCurWorld(), 1);
}
