// How games end: kill and score limits with their warnings in single and team
// play, the last survivor, everyone out of lives, and players who leave their
// craft or the game.
#include <string>
#include <vector>

#include "DeathmatchFixture.h"

namespace {

using DM = Deathmatch;
// Every line the win checks post is expected in this colour; FrameLines checks each new
// message-box line against it.
constexpr unsigned long kYellow = 0xFFFFFF00ul;

// Each test builds a session with Session, changes kills, score or lives, and then runs frames; it
// reads the results through FrameLines, the DoGameover count and the gameover note.
class DeathmatchWinChecksTest : public DeathmatchFixture {
 protected:
  // A session served here: the host on team 1 and the given teams joined.
  void Session(std::vector<int> joined = {2, 3}) {
    // One frame runs before any join, so the joined players arrive in a session that has already
    // ticked.
    Make();
    Frame();
    for (int t : joined) {
      // Team t joins with id t and the name Player<t>, which is why the expected lines read
      // "Player2".
      world.JoinPlayer(t, t, "Player" + std::to_string(t));
      dm->PlayerJoined(t, t, true);
    }
  }
  // The message-box lines of this frame.
  std::vector<std::string> FrameLines() {
    // Only lines added during this frame are returned; the size is taken before the frame, so
    // earlier lines are left out.
    size_t before = world.messageBox.size();
    Frame();
    std::vector<std::string> lines;
    for (size_t k = before; k < world.messageBox.size(); ++k) {
      // EXPECT rather than ASSERT, so a line in the wrong colour is still collected and compared.
      EXPECT_EQ(world.messageBox[k].second, kYellow) << world.messageBox[k].first;
      lines.push_back(world.messageBox[k].first);
    }
    return lines;
  }
  // Counts every logged DoGameover call; the tests expect 0 before an ending and exactly 1 after
  // it.
  int Gameovers() { return world.log.Count("DoGameover"); }
  std::string Ending() { return world.gameoverNote; }
};

using Lines = std::vector<std::string>;

}  // namespace

// Goal 20: 10 kills gives "10 Kills to Win", a second frame at 10 gives nothing, 15 gives 5, 19
// gives the singular "1 Kill", and 20 ends the game. In capture the flag a capture counts 20
// score: with a goal of 3, 40 score is "1 Capture", and 60 ends the game.
TEST_F(DeathmatchWinChecksTest, SinglePlayGoalsWarnOnceAndEnd) {
  struct Step {
    int reached;  // kills or score of team 2's player
    Lines lines;
    bool ends;
  };
  struct Case {
    const char* mode;
    int gameType, sessionGoal;
    bool byKills;
    std::vector<Step> steps;
    const char* ending;
  } cases[] = {
      {"deathmatch, goal 20",
       0,
       20,
       true,
       {{9, {}, false},
        {10, {"-- Player2 - 10 Kills to Win!"}, false},
        {10, {}, false},
        {15, {"-- Player2 - 5 Kills to Win!"}, false},
        {19, {"-- Player2 - 1 Kill to Win!"}, false},
        {20, {}, true}},
       "kill limit: Player2"},
      {"deathmatch, goal 5", 0, 5, true, {{0, {}, false}, {4, {"-- Player2 - 1 Kill to Win!"}, false}}, ""},
      {"king of the hill, 2 minutes",
       1,
       2,
       false,
       {{60, {"-- Player2 - 60 Seconds to Win!"}, false},
        {90, {"-- Player2 - 30 Seconds to Win!"}, false},
        {110, {"-- Player2 - 10 Seconds to Win!"}, false},
        {120, {}, true}},
       "score limit: Player2"},
      {"capture the flag, 3 captures",
       2,
       3,
       false,
       {{0, {}, false}, {40, {"-- Player2 - 1 Capture to Win!"}, false}, {60, {}, true}},
       "score limit: Player2"},
      {"capture the flag, 6 captures",
       2,
       6,
       false,
       {{20, {"-- Player2 - 5 Captures to Win!"}, false}, {60, {"-- Player2 - 3 Captures to Win!"}, false}},
       ""},
      {"deathmatch, no goal", 0, 0, true, {{1000, {}, false}}, ""},
      {"deathmatch, negative goal", 0, -5, true, {{0, {}, false}, {3, {}, false}}, ""},
      {"capture the flag, negative goal", 2, -3, false, {{0, {}, false}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Fresh();
    Ivar(7, c.gameType);
    Ivar(0, c.sessionGoal);
    Session();
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.reached);
      (c.byKills ? world.teams[2].kills : world.teams[2].score) = s.reached;
      EXPECT_EQ(FrameLines(), s.lines);
      EXPECT_EQ(Gameovers(), s.ends ? 1 : 0);
    }
    // An empty ending is expected for every case that never reaches its goal.
    EXPECT_EQ(Ending(), c.ending);
    if (Gameovers()) {
      EXPECT_EQ(world.doGameoverSeconds, 10.0f);
    }
    // One more frame after the ending must not call DoGameover again.
    Frame();
    EXPECT_LE(Gameovers(), 1) << "one ending";
  }
}

// Teams 1 and 2 are summed into the first group (8 + 2 = 10), which is 10 short of the goal of 20,
// and team 6 holds the second group with 9. The groups are named "Team 1" and "Team 2" by their
// order, not by the number of a team in them.
TEST_F(DeathmatchWinChecksTest, TeamPlaySumsEachGroup) {
  world.teamplay = true;
  Ivar(0, 20);
  Session({2, 6});
  world.teams[1].kills = 8;
  world.teams[2].kills = 2;
  world.teams[6].kills = 9;
  EXPECT_EQ(FrameLines(), (Lines{"-- Team 1 - 10 Kills to Win!"}));
  EXPECT_EQ(dm->Int(DM::kGroupTotal), 10);
  EXPECT_EQ(dm->Int(DM::kGroupTotal + 1), 9);
  EXPECT_EQ(Gameovers(), 0);
  world.teams[6].kills = 20;
  Frame();
  EXPECT_EQ(Ending(), "Team 2 won by score limit.");
  EXPECT_EQ(Gameovers(), 1);
}

TEST_F(DeathmatchWinChecksTest, TeamPlayWithoutAGoalNeverEnds) {
  world.teamplay = true;
  // A goal of 0 or below ends nothing, even at 50 kills held for five frames.
  for (int goal : {0, -4}) {
    Fresh();
    world.teamplay = true;
    Ivar(0, goal);
    Session({2, 6});
    world.teams[2].kills = 50;
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_EQ(Gameovers(), 0) << goal;
  }
}

TEST_F(DeathmatchWinChecksTest, LastSurvivorWins) {
  Ivar(60, 3);
  Ivar(0, 0);
  Session({2, 3, 4});
  world.teams[4].playerName = "Dee";
  Frame();
  EXPECT_TRUE(dm->Bool(DM::kSurvivorsArmed));
  // Teams 1 and 2 run out, so teams 3 and 4 still have lives and nobody has won.
  for (int t : {1, 2}) dm->Int(DM::kLivesLeft + t) = 0;
  Frame();
  EXPECT_EQ(Gameovers(), 0) << "two are left";
  dm->Int(DM::kLivesLeft + 3) = 0;
  Frame();
  // The winner is named by the player's name, not by the number of the team.
  EXPECT_EQ(Ending(), "Dee has won, killed all enemies.");
  EXPECT_EQ(Gameovers(), 1);
  EXPECT_TRUE(dm->Bool(DM::kHasLives + 4));
}

// Allies outliving every enemy win together, and each of them earns 100.
TEST_F(DeathmatchWinChecksTest, LastSurvivingGroupWinsInTeamPlay) {
  world.teamplay = true;
  Ivar(60, 2);
  Ivar(0, 0);
  Session({2, 6});
  Frame();
  // Team 6 alone is out; teams 1 and 2 survive together, so each gets 100 and team 6 keeps 0.
  dm->Int(DM::kLivesLeft + 6) = 0;
  Frame();
  EXPECT_EQ(Ending(), "Team 1 has won, killed all enemies.");
  EXPECT_EQ(world.teams[1].score, 100);
  EXPECT_EQ(world.teams[2].score, 100);
  EXPECT_EQ(world.teams[6].score, 0);
}

TEST_F(DeathmatchWinChecksTest, EveryoneOutOfLivesEndsAfterFiveSeconds) {
  Ivar(60, 1);
  Session({2});
  for (int t : {1, 2}) dm->Int(DM::kLivesLeft + t) = 0;
  // No ending while the frame counter is at 50 or below; the next frame ends the game.
  while (dm->Int(DM::kFrameCounter) <= 50) {
    Frame();
    ASSERT_EQ(Gameovers(), 0) << "frame " << dm->Int(DM::kFrameCounter);
  }
  Frame();
  EXPECT_EQ(Ending(), "Everyone is out of Lives.");
  EXPECT_EQ(Gameovers(), 1);
}

// A player who left the game has no lives to keep the others from winning.
TEST_F(DeathmatchWinChecksTest, APlayerWhoLeftDoesNotBlockTheSurvivor) {
  Ivar(60, 3);
  Session({2, 3});
  Frame();
  // Team 3 leaves and team 2 runs out, so the host is left, even though team 3 never ran out of
  // lives.
  world.LeavePlayer(3);
  dm->Int(DM::kLivesLeft + 2) = 0;
  Frame();
  EXPECT_EQ(Ending(), "Host has won, killed all enemies.");
}

// A client spawns nobody in its own set-up: its count of lives ends nothing.
TEST_F(DeathmatchWinChecksTest, AClientEndsNoGameByLives) {
  // With server false, 80 frames under the same lives setting end nothing.
  world.server = false;
  Ivar(60, 1);
  Make();
  for (int f = 0; f < 80; ++f) Frame();
  EXPECT_EQ(Gameovers(), 0);
}

TEST_F(DeathmatchWinChecksTest, CraftLeftBehind) {
  for (bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "respawn straight into a craft" : "pilots may walk");
    Fresh();
    Ivar(25, direct);
    Session({2});
    Frame();
    Handle craft = world.Player(2);
    // The pilot of team 2 hops out of his craft, and the frame after it decides what happens to
    // both of them.
    Handle pilot = world.HopOut(2);
    const int scoreBefore = world.teams[2].score;
    Frame();
    if (direct) {
      EXPECT_EQ(world.Find(pilot), nullptr) << "he may not walk";
      EXPECT_EQ(world.Find(craft), nullptr) << "nor keep the craft he left";
      // Score falls by 2: one point for leaving and one for dying, as the message says; a single
      // KillNotice is logged for the craft.
      EXPECT_EQ(world.teams[2].score - scoreBefore, -2) << "a point for leaving, one for dying";
      EXPECT_EQ(world.log.Count("~KillNotice", std::to_string(craft)), 1);
      EXPECT_NE(world.Player(2), 0) << "he is back in a craft";
      EXPECT_FALSE(qxs::IsPersonClass(Obj(world.Player(2)).classSig));
      // The spawn frame is the counter of the frame just run, one less than the counter now.
      EXPECT_EQ(dm->Int(DM::kSpawnFrame + 2), dm->Int(DM::kFrameCounter) - 1);
    } else {
      EXPECT_EQ(world.Player(2), pilot);
      EXPECT_EQ(dm->Int(DM::kEmptyCraftCount), 1);
      EXPECT_EQ(dm->Hnd(DM::kEmptyCraft), craft);
    }
    // In both modes the last-craft slot of team 2 is cleared.
    EXPECT_EQ(dm->Hnd(DM::kLastCraft + 2), 0);
  }
}

TEST_F(DeathmatchWinChecksTest, NamesAreShownAsTheyAreAndCutAtTheBuffer) {
  // A name full of format specifiers must appear as written, and a 2000-character name is cut to
  // kDmMessageSize - 1 characters in both the warning and the ending.
  for (const std::string& name : {std::string("%s%n%d"), std::string(2000, 'n')}) {
    Fresh();
    Ivar(0, 20);
    Ivar(60, 2);
    Session({2});
    world.teams[2].playerName = name;
    world.teams[2].kills = 10;
    Lines warning = FrameLines();
    ASSERT_EQ(warning.size(), 1u);
    EXPECT_EQ(warning[0], ("-- " + name + " - 10 Kills to Win!").substr(0, kDmMessageSize - 1));
    dm->Int(DM::kLivesLeft + 1) = 0;
    Frame();
    EXPECT_EQ(Ending(), (name + " has won, killed all enemies.").substr(0, kDmMessageSize - 1));
  }
}
