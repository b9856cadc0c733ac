// Losses as the stand-in reports them: kills, deaths and score of both sides,
// the kill lines, the answer to the host, who walks on and who comes back,
// lives, the computer team's units, and the one-shot rule.
#include <cstdio>
#include <string>

#include "DeathmatchFixture.h"

namespace {

using DM = Deathmatch;

// Join passes the same number as both team and player, so the number that picks Bee's or Cee's
// team also finds that player through world.Player, and player 1 is the host on team 1.
constexpr int kVictim = 2;  // "Bee"
constexpr int kKiller = 3;  // "Cee"

// Tally holds the three per-team counters as one value, so a single EXPECT_EQ checks all three
// together.
struct Tally {
  int kills = 0, deaths = 0, score = 0;
  bool operator==(const Tally&) const = default;
};
// gtest uses this operator to print both Tally values when a comparison fails, e.g. "{kills 0,
// deaths 1, score -1}".
std::ostream& operator<<(std::ostream& out, const Tally& t) {
  return out << "{kills " << t.kills << ", deaths " << t.deaths << ", score " << t.score << "}";
}

class DeathmatchKillsTest : public DeathmatchFixture {
 protected:
  // The host on team 1, "Bee" and "Cee" joined, the clock a few frames on.
  void Session(int gameType = 0) {
    // The game type is set before Make, and one frame runs before anyone joins, so both joins
    // happen with the clock already past the start.
    Ivar(7, gameType);
    Make();
    Frame();
    Join(kVictim, "Bee");
    Join(kKiller, "Cee");
  }
  void Join(int team, const std::string& name) {
    // The world records the player first and only then tells dm, so PlayerJoined runs with the
    // player already in the world.
    world.JoinPlayer(team, team, name);
    dm->PlayerJoined(team, team, true);
  }
  // Of reads a team's current counters, and Minus subtracts a snapshot taken earlier. The table
  // therefore checks only what the kill changed: victim before {0, 0, 0} and after {0, 1, -1}
  // gives the delta {0, 1, -1}, whatever joining or earlier frames added.
  Tally Of(int team) const { return {world.teams[team].kills, world.teams[team].deaths, world.teams[team].score}; }
  static Tally Minus(Tally a, const Tally& b) { return {a.kills - b.kills, a.deaths - b.deaths, a.score - b.score}; }
  // The loss report the world made for h since `from`, with its answer.
  const qxs::Event* Report(size_t from) {
    // The search starts at `from` so reports logged before the kill are never matched. It returns
    // the first of the three report calls found after that point, or nullptr if none was logged.
    const auto& events = world.log.Events();
    for (size_t k = from; k < events.size(); ++k) {
      const std::string& c = events[k].call;
      if (c == "~KillNotice" || c == "~PersonKillNotice" || c == "~OwnLoss") return &events[k];
    }
    return nullptr;
  }
  int CountSince(size_t from, const std::string& call) {
    int n = 0;
    const auto& events = world.log.Events();
    // The comparison gives a bool, which adds 1 for each matching call and 0 otherwise.
    for (size_t k = from; k < events.size(); ++k) n += events[k].call == call;
    return n;
  }
  // An empty string stands for "no line", so callers can compare the result without checking for
  // an empty box first.
  std::string LastLine() { return world.messageBox.empty() ? "" : world.messageBox.back().first; }
};

// The Killer value picks the handle passed to Kill: Self passes the victim itself, Computer a
// newly built tank on team 11, and None passes 0.
enum class Killer { Enemy, Ally, Self, Computer, None };
// After is what the victim's player slot holds once the kill is done.
enum class After { WalksOn, Respawns, Gone };

}  // namespace

TEST_F(DeathmatchKillsTest, KillTable) {
  enum Rabbit { NoHunt, VictimIsRabbit, HostIsRabbit };
  // victim and killerTeam are deltas of the two teams' counters. line is the last message-box line
  // the kill adds, or "" if it adds none. report is the call that reports the loss, and answer is
  // that call's third argument.
  struct Case {
    const char* name;
    int gameType;
    Rabbit rabbit;
    bool onFoot;
    Killer killer;
    bool spawnWindow;
    bool direct;
    int lives;
    int curWorld;
    Tally victim, killerTeam;
    const char* line;
    const char* report;
    int answer;
    After after;
    // clang-format off
  } cases[] = {
      {"enemy destroys a craft", 0, NoHunt, false, Killer::Enemy, false, false, 0, 0,
       {0, 1, -1}, {1, 0, 1}, "", "~KillNotice", 0, After::WalksOn},
      {"enemy kills a pilot on foot", 0, NoHunt, true, Killer::Enemy, false, false, 0, 0,
       {0, 1, -1}, {1, 0, 1}, "", "~PersonKillNotice", 2, After::Respawns},
      {"spawn kill", 0, NoHunt, true, Killer::Enemy, true, false, 0, 0,
       {0, -1, 1}, {-1, 0, -1}, "Spawn kill by Cee on Bee\n", "~PersonKillNotice", 2, After::Respawns},
      {"team kill", 0, NoHunt, false, Killer::Ally, false, false, 0, 0,
       {0, 1, -1}, {-1, 0, -1}, "", "~KillNotice", 0, After::WalksOn},
      // A spawn kill of an ally costs the killer, it never earns him a kill.
      {"ally spawn kill", 0, NoHunt, true, Killer::Ally, true, false, 0, 0,
       {0, -1, 1}, {-1, 0, -1}, "Spawn kill by Cee on Bee\n", "~PersonKillNotice", 2, After::Respawns},
      {"own craft lost, deathmatch", 0, NoHunt, false, Killer::Self, false, false, 0, 0,
       {-1, 1, -2}, {}, "", "~OwnLoss", 0, After::WalksOn},
      {"own craft lost, king of the hill", 1, NoHunt, false, Killer::Self, false, false, 0, 0,
       {-1, 1, 0}, {}, "", "~OwnLoss", 0, After::WalksOn},
      // Where the loss ends in a respawn it is counted once.
      {"own craft lost, capture the flag", 2, NoHunt, false, Killer::Self, false, false, 0, 0,
       {-1, 1, 0}, {}, "", "~OwnLoss", 2, After::Respawns},
      {"own craft lost, direct respawn", 0, NoHunt, false, Killer::None, false, true, 0, 0,
       {-1, 1, -2}, {}, "", "~OwnLoss", 2, After::Respawns},
      {"pilot killed by nobody", 0, NoHunt, true, Killer::None, false, false, 0, 0,
       {0, 1, -1}, {}, "", "~PersonKillNotice", 2, After::Respawns},
      {"computer destroys a craft", 0, NoHunt, false, Killer::Computer, false, false, 0, 0,
       {0, 1, -1}, {}, "", "~KillNotice", 0, After::WalksOn},
      {"direct respawn: a craft kill respawns", 0, NoHunt, false, Killer::Enemy, false, true, 0, 0,
       {0, 1, -1}, {1, 0, 1}, "", "~KillNotice", 2, After::Respawns},
      {"craft kill in another world", 0, NoHunt, false, Killer::Enemy, false, false, 0, 1,
       {}, {}, "", "~KillNotice", 0, After::WalksOn},
      {"pilot kill in another world", 0, NoHunt, true, Killer::Enemy, false, false, 0, 1,
       {}, {}, "", "~PersonKillNotice", 1, After::Gone},
      {"lives: a lost craft costs no life", 0, NoHunt, false, Killer::Enemy, false, false, 2, 0,
       {0, 0, -1}, {1, 0, 1}, "", "~KillNotice", 0, After::WalksOn},
      // The rabbit role is the reward: its killer loses a kill, the rabbit no death.
      {"rabbit kill", 0, VictimIsRabbit, false, Killer::Enemy, false, false, 0, 0,
       {0, -1, 1}, {-1, 0, -1}, "Rabbit kill by Cee on Bee\n", "~KillNotice", 2, After::Respawns},
      {"wrong target", 0, HostIsRabbit, false, Killer::Enemy, false, false, 0, 0,
       {}, {-1, 0, -1}, "Cee killed the wrong target, Bee\n", "~KillNotice", 0, After::WalksOn},
      {"rabbit hunt: suicide on foot", 0, HostIsRabbit, true, Killer::Self, false, false, 0, 0,
       {-1, 0, 0}, {}, "Bee killed the wrong target, Bee\n", "~PersonKillNotice", 2, After::Respawns},
      {"rabbit hunt: team kill", 0, HostIsRabbit, false, Killer::Ally, false, false, 0, 0,
       {}, {-1, 0, 0}, "Cee killed the wrong target, Bee\n", "~KillNotice", 0, After::WalksOn},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // The direct, lives and spawn-window settings are set from the case before Session, so the
    // Make inside Session comes after all of them.
    Ivar(25, c.direct);
    Ivar(60, c.lives);
    // A spawn window of 10 when the case asks for one, and 0 otherwise.
    Ivar(13, c.spawnWindow ? 10 : 0);
    Session(c.gameType);
    // The rabbit hunt flag is only set for the two rabbit cases. The rabbit is the victim in
    // VictimIsRabbit and the host (player 1) in HostIsRabbit.
    if (c.rabbit != NoHunt) {
      dm->Bool(DM::kRabbitHunt) = true;
      dm->Hnd(DM::kRabbit) = world.Player(c.rabbit == VictimIsRabbit ? kVictim : 1);
    }
    // The alliance is set in both directions, from each team's side.
    if (c.killer == Killer::Ally) world.teams[kVictim].allied[kKiller] = world.teams[kKiller].allied[kVictim] = true;
    Frame();
    Frame();
    // An on-foot case kills the pilot that HopOut puts out, while any other case kills Bee's
    // craft. Either way the handle must not be 0.
    Handle victim = c.onFoot ? world.HopOut(kVictim) : world.Player(kVictim);
    ASSERT_NE(victim, 0);
    Handle killer = c.killer == Killer::Enemy || c.killer == Killer::Ally ? world.Player(kKiller)
                    : c.killer == Killer::Self                            ? victim
                    : c.killer == Killer::Computer                        ? world.Build("avtank", 11, Matrix{})
                                                                          : 0;
    // The world switch is made only after setup, so it affects the kill alone.
    world.currentWorld = c.curWorld;
    // The counters, the log length and the line count are all taken just before the kill, so the
    // checks below see only what Kill added.
    const Tally victimBefore = Of(kVictim), killerBefore = Of(kKiller);
    const size_t from = world.log.Events().size();
    const size_t lines = world.messageBox.size();
    world.Kill(victim, killer);

    EXPECT_EQ(Minus(Of(kVictim), victimBefore), c.victim);
    EXPECT_EQ(Minus(Of(kKiller), killerBefore), c.killerTeam);
    // Only a line added by the kill is compared. Without the size check, an older last line would
    // be compared against "" and fail.
    EXPECT_EQ(world.messageBox.size() > lines ? LastLine() : "", c.line);
    const qxs::Event* report = Report(from);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->call, c.report);
    // Arg gives the argument as text, so the expected answer is turned into a string before
    // comparing.
    EXPECT_EQ(report->Arg(2), std::to_string(c.answer));
    // The victim's player handle is looked up again after the kill, so `now` is whatever stands in
    // that slot afterwards, or nullptr if nothing does.
    const qxs::Object* now = world.Find(world.Player(kVictim));
    switch (c.after) {
      case After::WalksOn:
        // A victim who walks on is ejected exactly once. The landing-pending flag is set only when
        // the kill happened in world 0.
        EXPECT_EQ(CountSince(from, "~Ejected"), 1);
        EXPECT_EQ(dm->Bool(DM::kLandingPending + kVictim), c.curWorld == 0) << "an empty craft when he lands";
        break;
      case After::Respawns:
        // A victim who respawns is never ejected, has an object again, and has a spawn frame equal
        // to the current frame counter.
        EXPECT_EQ(CountSince(from, "~Ejected"), 0);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(dm->Int(DM::kSpawnFrame + kVictim), dm->Int(DM::kFrameCounter));
        break;
      case After::Gone:
        EXPECT_EQ(now, nullptr);
        break;
    }
    // In VictimIsRabbit the old rabbit's handle is switched off twice.
    if (c.rabbit == VictimIsRabbit) {
      // Unmarked by the kill, and again as the new rabbit is made.
      EXPECT_EQ(world.log.Count("SetObjectiveOff", std::to_string(victim)), 2);
    }
  }
}

TEST_F(DeathmatchKillsTest, TheLastLifeEndsAsAnObserver) {
  // Two lives are set before Session, just as the table's lives field sets them.
  Ivar(60, 2);
  Session();
  for (int death = 1; death <= 2; ++death) {
    SCOPED_TRACE(death);
    Frame();
    // He comes back on foot, and dies on foot.
    Handle pilot = death == 1 ? world.HopOut(kVictim) : world.Player(kVictim);
    ASSERT_TRUE(qxs::IsPersonClass(Obj(pilot).classSig));
    world.Kill(pilot, world.Player(kKiller));
    // Lives left goes 2 to 1 after the first kill and to 0 after the second, while deaths go 1 and
    // then 2.
    EXPECT_EQ(dm->Int(DM::kLivesLeft + kVictim), 2 - death);
    EXPECT_EQ(Of(kVictim).deaths, death);
  }
  ASSERT_FALSE(world.messageBox.empty());
  EXPECT_EQ(world.messageBox.back(), std::make_pair(std::string("-- Bee is out of Lives!"), 0xFFFFFF00ul));
  // The odf is compared in lower case, so the check does not depend on how its letters are cased.
  EXPECT_EQ(qxs::Lower(Obj(world.Player(kVictim)).odf), "qxrdoom");
  EXPECT_TRUE(dm->Bool(DM::kOutOfLives + kVictim));
}

TEST_F(DeathmatchKillsTest, ComputerPlayersAndRoamingUnitsAreRebuiltInTheirSlots) {
  Session();
  // The bot is built on team 11 and the roamer on team 15. The bot's handle is also stored as the
  // hunter, so the check at the end can show that the hunter moves with the slot.
  Handle bot = world.Build("avtank", 11, Matrix{});
  Handle roamer = world.Build("avtank", 15, Matrix{});
  dm->Int(DM::kBotsPresent) = 1;
  dm->Hnd(DM::kBot) = bot;
  dm->Hnd(DM::kHunter) = bot;
  dm->Int(DM::kRoamersPresent) = 1;
  dm->Hnd(DM::kRoamer) = roamer;
  // The roamer's odf name is written as characters straight into the int slots starting at
  // kRoamerOdf, cut to kNameSize bytes including the terminator.
  std::snprintf(reinterpret_cast<char*>(&dm->Int(DM::kRoamerOdf)), kNameSize, "%s", "avtank");
  const size_t from = world.log.Events().size();
  world.Kill(bot, world.Player(kKiller));
  world.Kill(roamer, world.Player(kKiller));
  EXPECT_NE(dm->Hnd(DM::kBot), 0) << "the slot holds the replacement";
  EXPECT_NE(dm->Hnd(DM::kBot), bot);
  EXPECT_NE(dm->Hnd(DM::kRoamer), 0);
  EXPECT_NE(dm->Hnd(DM::kRoamer), roamer);
  EXPECT_EQ(dm->Hnd(DM::kHunter), dm->Hnd(DM::kBot)) << "the hunter follows the slot";
  // Each of the two kills adds one kill and one point to Cee's team, giving {2, 0, 2}.
  EXPECT_EQ(Of(kKiller), (Tally{2, 0, 2}));
  int reports = 0;
  for (size_t k = from; k < world.log.Events().size(); ++k) {
    const qxs::Event& e = world.log.Events()[k];
    if (e.call != "~KillNotice") continue;
    ++reports;
    // Both kill reports carry the answer "2", for the bot and for the roamer alike.
    EXPECT_EQ(e.Arg(2), "2");
  }
  EXPECT_EQ(reports, 2);
}

TEST_F(DeathmatchKillsTest, LossesOnTeamZeroChangeNothing) {
  Session();
  Handle craft = world.Build("avtank", 0, Matrix{});
  // OwnLoss is called directly on a team-0 craft and gives 2. The kill report after Kill still
  // answers "0", while Cee's team gains a kill and a point.
  EXPECT_EQ(dm->OwnLoss(craft), 2);
  world.Kill(craft, world.Player(kKiller));
  EXPECT_EQ(world.log.Last("~KillNotice")->Arg(2), "0");
  EXPECT_EQ(Of(kKiller), (Tally{1, 0, 1})) << "the kill is the killer's all the same";
}

TEST_F(DeathmatchKillsTest, OneShotKillsTakeAnyHitByAnother) {
  // This single setting is what this test turns on, and the only value set before Session.
  Ivar(19, 1);
  Session();
  Handle bot = world.Build("avtank", 11, Matrix{});
  Handle roamer = world.Build("avtank", 15, Matrix{});
  Handle empty = world.Build("avtank", 0, Matrix{});
  // The empty craft has no pilot and is added to the empty-craft list, so the four targets are a
  // player, a bot, a roamer and an empty craft.
  world.Find(empty)->pilot = false;
  dm->Int(DM::kBotsPresent) = 1;
  dm->Hnd(DM::kBot) = bot;
  dm->Int(DM::kRoamersPresent) = 1;
  dm->Hnd(DM::kRoamer) = roamer;
  EmptyCraftList(*dm).Add(empty);
  Handle shooter = world.Player(kKiller);
  Handle victim = world.Player(kVictim);
  Handle self = world.Player(1);
  for (Handle h : {victim, bot, roamer, empty}) world.Damage(h, 1.0f, shooter);
  // The host's own hit is dealt in the same way as the others, before the one frame that settles
  // all the hits.
  world.Damage(self, 1.0f, self);
  Frame();
  for (Handle h : {victim, bot, roamer, empty}) EXPECT_EQ(world.Find(h), nullptr) << h;
  EXPECT_NE(world.Find(self), nullptr) << "a hit of one's own does not count";
  // Each of the four targets is removed and adds one to the shooter's team, giving 4. The host's
  // craft, hit by itself, remains.
  EXPECT_EQ(Of(kKiller).kills, 4) << "each is the shooter's kill";
}

TEST_F(DeathmatchKillsTest, NamesAreShownAsTheyAreAndCutAtTheBuffer) {
  // One name is made of format specifiers and the other is 2000 characters long. The same name is
  // given to both players, so each message holds it twice.
  for (const std::string& name : {std::string("%s%n%d"), std::string(2000, 'n')}) {
    Fresh();
    // The spawn window and a single life make one on-foot kill produce two lines: the spawn-kill
    // line and then the out-of-lives line.
    Ivar(13, 10);
    Ivar(60, 1);
    Session();
    world.teams[kKiller].playerName = name;
    world.teams[kVictim].playerName = name;
    world.Kill(world.HopOut(kVictim), world.Player(kKiller));
    ASSERT_GE(world.messageBox.size(), 2u);
    const std::string spawnKill = "Spawn kill by " + name + " on " + name + "\n";
    const std::string outOfLives = "-- " + name + " is out of Lives!";
    // Each expected line is the full text cut to kDmMessageSize - 1 characters. The 2000-character
    // name is far longer than that, while the short name comes through unchanged with its
    // specifiers as plain text.
    EXPECT_EQ(world.messageBox[world.messageBox.size() - 2].first, spawnKill.substr(0, kDmMessageSize - 1));
    EXPECT_EQ(world.messageBox.back().first, outOfLives.substr(0, kDmMessageSize - 1));
  }
}
