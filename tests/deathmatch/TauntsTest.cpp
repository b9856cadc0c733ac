// The computer team's taunts after its units kill a player: the line, its
// colour, the 20-second throttle, the player's option and the team's name.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DeathmatchFixture.h"

namespace {

using DM = Deathmatch;

constexpr unsigned long kAllied = 0xFF007FFFul;
constexpr unsigned long kEnemy = 0xFFFF0000ul;
constexpr unsigned long kYellow = 0xFFFFFF00ul;
constexpr float kNotRare = 5.0f;  // a first draw of 1 or more keeps the category
constexpr float kRareRange = 20.0f;

class TauntsTest : public DeathmatchFixture {
 protected:
  // The host on team 1 and one computer player on team 11, well past the
  // first 20 seconds.
  void Session() {
    Ivar(9, 1);
    Make();
    while (world.Frame() < 5) Frame();
    bot = dm->Hnd(DM::kBot);
    ASSERT_NE(bot, 0);
    dm->Int(DM::kFrameCounter) = 1000;
  }
  // The bot kills the host's craft (or, on foot, his pilot) with these draws:
  // the first of the 20 that decide a rare remark, the next ones of one more
  // than the lines of the category (14 craft kills, 13 pilot kills, 15 rare
  // remarks). Each share is taken a hair high, so a whole draw stays whole.
  void Kill(bool onFoot, std::vector<float> draws, Handle killer = 0) {
    const bool walking = qxs::IsPersonClass(Obj(world.Player(1)).classSig);
    if (!onFoot && walking) world.SetPlayer(1, world.Build("avtank", 1, Matrix{}));
    Handle victim = onFoot && !walking ? world.HopOut(1) : world.Player(1);
    const float lines = draws.empty() || draws[0] < 1.0f ? 16.0f : onFoot ? 14.0f : 15.0f;
    for (size_t k = 0; k < draws.size(); ++k) {
      const float share = draws[k] / (k == 0 ? kRareRange : lines);
      world.QueueRandom(std::nextafter(share, std::numeric_limits<float>::infinity()));
    }
    world.Kill(victim, killer ? killer : bot);
  }
  std::vector<std::pair<std::string, unsigned long>> Taunts() {
    std::vector<std::pair<std::string, unsigned long>> out;
    for (const auto& line : world.messageBox) {
      if (line.first.find(" : ") != std::string::npos) out.push_back(line);
    }
    return out;
  }
  void Later(int frames) { dm->Int(DM::kFrameCounter) += frames; }

  Handle bot = 0;
};

}  // namespace

TEST_F(TauntsTest, KillsByAComputerPlayer) {
  enum Killer { Enemy, Ally, TeamZero };
  struct Case {
    const char* name;
    bool onFoot;
    Killer killer;
    std::vector<float> draws;
    const char* line;
    unsigned long colour;
  } cases[] = {
      {"craft", false, Enemy, {kNotRare, 0}, "Bots : Another one bites the dust!\n", kEnemy},
      {"pilot on foot", true, Enemy, {kNotRare, 1}, "Bots : Only Human...\n", kEnemy},
      {"the empty line", true, Enemy, {kNotRare, 4}, "Bots : \n", kEnemy},
      {"a rare remark instead", false, Enemy, {0.5f, 2}, "Bots : I can see you. :)\n", kEnemy},
      {"an allied computer team",
       false,
       Ally,
       {kNotRare, 3},
       "Bots : Good luck searching for your wreckage!\n",
       kAllied},
      {"team 0", true, TeamZero, {kNotRare, 2}, "Bots : That looked like it hurt.\n", kYellow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Session();
    if (c.killer == Ally) world.teams[11].allied[1] = world.teams[1].allied[11] = true;
    if (c.killer == TeamZero) world.SetTeam(bot, 0);
    Kill(c.onFoot, c.draws);
    ASSERT_EQ(Taunts().size(), 1u);
    EXPECT_EQ(Taunts()[0], std::make_pair(std::string(c.line), c.colour));
    EXPECT_EQ(dm->Int(DM::kLastTauntFrame), 1000);
  }
}

TEST_F(TauntsTest, NoLineTwiceRunning) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float first;
    std::vector<float> second;  // the draws of the next kill's line
    const char* line;
  } cases[] = {
      // 14 is one past the category's last line.
      {"draws outside the lines or of the last one are drawn again", 0, {14, 0, -1, nan, 1}, "Puny human..."},
      {"a generator that keeps giving the last line gets the next one", 2, std::vector<float>(200, 2.0f),
       "Good luck searching for your wreckage!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Session();
    Kill(false, {kNotRare, c.first});
    Later(200);
    std::vector<float> draws = c.second;
    draws.insert(draws.begin(), kNotRare);
    Kill(false, draws);
    ASSERT_EQ(Taunts().size(), 2u);
    EXPECT_EQ(Taunts()[1].first, std::string("Bots : ") + c.line + "\n");
  }
}

TEST_F(TauntsTest, OneLineIn20SecondsYetEveryKillDrawsOne) {
  Session();
  Kill(false, {kNotRare, 0});
  Later(199);
  Kill(false, {kNotRare, 1});
  EXPECT_EQ(Taunts().size(), 1u) << "held back";
  EXPECT_EQ(dm->Int(DM::kLastTauntFrame), 1000);
  Later(1);
  Kill(false, {kNotRare, 1, 2});
  ASSERT_EQ(Taunts().size(), 2u);
  EXPECT_EQ(Taunts()[1].first, "Bots : Have a nice flight!\n") << "the held-back line counts as the last";
  EXPECT_EQ(dm->Int(DM::kLastTauntFrame), 1200);
}

TEST_F(TauntsTest, NothingInTheGamesFirst20Seconds) {
  Session();
  dm->Int(DM::kFrameCounter) = 150;
  Kill(false, {kNotRare, 0});
  EXPECT_TRUE(Taunts().empty());
}

TEST_F(TauntsTest, WithTauntsSwitchedOffNoneShowsButTheThrottleRuns) {
  Session();
  world.ifaceInts["options.play.taunts"] = 0;
  Kill(false, {kNotRare, 0});
  EXPECT_TRUE(Taunts().empty());
  EXPECT_EQ(dm->Int(DM::kLastTauntFrame), 1000);
  world.ifaceInts["options.play.taunts"] = 1;
  Later(100);
  Kill(false, {kNotRare, 1});
  EXPECT_TRUE(Taunts().empty()) << "within 20 seconds of the silent one";
}

// Any killer that is no player counts as a computer player: a neutral turret,
// another team's unit or a roaming unit taunts as the computer players do;
// another player never does.
TEST_F(TauntsTest, AnyKillerThatIsNoPlayerTaunts) {
  enum Killer { NeutralTurret, OtherTeamsUnit, RoamingUnit, AnotherPlayer };
  struct Case {
    const char* name;
    Killer killer;
    bool taunts;
    unsigned long colour;
  } cases[] = {
      {"a neutral turret", NeutralTurret, true, kYellow},
      {"another team's unit", OtherTeamsUnit, true, kEnemy},
      {"a roaming unit", RoamingUnit, true, kEnemy},
      {"another player", AnotherPlayer, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Session();
    Handle killer = world.Build("avtank", c.killer == NeutralTurret ? 0 : 2, Matrix{});
    if (c.killer == RoamingUnit) {
      dm->Int(DM::kRoamersPresent) = 1;
      dm->Hnd(DM::kRoamer) = killer;
    }
    if (c.killer == AnotherPlayer) {
      world.JoinPlayer(5, 2, "Rival");
      world.SetPlayer(2, killer);
    }
    Kill(false, {kNotRare, 0}, killer);
    if (!c.taunts) {
      EXPECT_TRUE(Taunts().empty());
      EXPECT_EQ(dm->Int(DM::kLastTauntFrame), 0);
      continue;
    }
    ASSERT_EQ(Taunts().size(), 1u);
    EXPECT_EQ(Taunts()[0], std::make_pair(std::string("Bots : Another one bites the dust!\n"), c.colour));
  }
}

TEST_F(TauntsTest, AMissionThatWasNeverLoadedNamesTheComputerTeam) {
  dm = std::make_unique<Deathmatch>();
  ::Taunts().nameSet = false;
  ::Taunts().lastShown[3] = -1;
  dm->Int(DM::kFrameCounter) = 300;
  world.QueueRandom(kNotRare / kRareRange);
  world.QueueRandom(0);
  Taunt(3, 12);
  ASSERT_FALSE(world.messageBox.empty());
  EXPECT_EQ(world.messageBox.back().first, "Computer Team 2 : Another one bites the dust!\n");
  EXPECT_EQ(dm->Int(DM::kLastTauntFrame), 300);
  dm.reset();
  const size_t shown = world.messageBox.size();
  Taunt(3, 12);
  EXPECT_EQ(world.messageBox.size(), shown) << "no mission, no timing: nothing shown";
}
