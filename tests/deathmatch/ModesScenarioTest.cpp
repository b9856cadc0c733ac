// The game modes played through the module from the sample map's scenarios,
// in single and team play, and carried on alike after a save and load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PrivateFiles.h"
#include "ScenarioGame.h"
#include "fixtures/OtherSystemsText.h"

namespace {

// What a played game shows in the end.
struct Played {
  std::string note;        // the game-over note
  int gameOverFrame = -1;  // the frame of the first DoGameover
  int gameOvers = 0;
  int scores[3] = {};  // teams 0 to 2
  int lines = 0;       // message-box lines
  std::string Describe() const {
    return note + " @" + std::to_string(gameOverFrame) + " x" + std::to_string(gameOvers) + " scores " +
           std::to_string(scores[0]) + "/" + std::to_string(scores[1]) + "/" + std::to_string(scores[2]);
  }
};

class ModesScenarioTest : public ::testing::Test {
 protected:
  // Plays the scenario for `frames` frames; with saveAt >= 0 the game is saved
  // at that frame and a fresh copy of the module carries on from the load.
  Played Play(const std::string& scenarioFile, bool teamplay, int frames, int saveAt = -1) {
    const bool onTheCourse = scenarioFile == "race.scn" || scenarioFile == "respawn.scn";
    const std::string& map = onTheCourse ? dmtest::kRaceMap : dmtest::kMap;
    std::unique_ptr<qxs::Game> game = dmtest::PlayScenario(map, scenarioFile, teamplay, frames, saveAt);
    qxs::World& w = game->world();
    // A loaded world keeps the saved world's log, so the whole game is there.
    Played p;
    p.note = w.gameoverNote;
    const qxs::Event* first = w.log.First("DoGameover");
    p.gameOverFrame = first ? first->frame : -1;
    p.gameOvers = w.log.Count("DoGameover");
    for (int t = 0; t < 3; ++t) p.scores[t] = w.teams[t].score;
    p.lines = static_cast<int>(w.messageBox.size());
    last = w.log;
    return p;
  }
  // The same game saved and loaded at each of these frames ends the same way.
  void ExpectSameAfterLoads(const std::string& scenarioFile, bool teamplay, int frames, const Played& whole,
                            std::initializer_list<int> saveFrames) {
    for (int at : saveFrames) {
      SCOPED_TRACE("saved at frame " + std::to_string(at));
      EXPECT_EQ(Play(scenarioFile, teamplay, frames, at).Describe(), whole.Describe());
    }
  }
  qxs::EventLog last;
};

}  // namespace

TEST_F(ModesScenarioTest, LootPlayedToItsEnd) {
  for (bool teamplay : {false, true}) {
    SCOPED_TRACE(teamplay ? "team play" : "single play");
    // In team play the rival's team shares the host's pad, so the host's lander takes the goal.
    Played p = Play("loot.scn", teamplay, 800);
    EXPECT_EQ(p.note,
              teamplay ? "Team 1 has won, Collected the most Goals." : "Rival has won, Collected the most Goals.");
    EXPECT_EQ(p.scores[teamplay ? 1 : 2], 1);
    EXPECT_EQ(p.gameOvers, 1);
    EXPECT_EQ(last.Count("AddToMessagesBox2", teamplay ? "-- Host Captured a Goal! 0 Goals Left!"
                                                       : "-- Rival Captured a Goal! 0 Goals Left!"),
              1);
    ExpectSameAfterLoads("loot.scn", teamplay, 800, p, {3, 620, 702, 720});
  }
}

TEST_F(ModesScenarioTest, RacePlayedToItsEnd) {
  for (bool teamplay : {false, true}) {
    SCOPED_TRACE(teamplay ? "team play" : "single play");
    Played p = Play("race.scn", teamplay, 120);
    EXPECT_EQ(p.note, "-- Host finished in 1st place.");
    EXPECT_EQ(p.gameOverFrame, 71);
    EXPECT_EQ(p.gameOvers, 2) << "both finishers";
    EXPECT_EQ(p.scores[1], 2 + 100);
    EXPECT_EQ(p.scores[2], 2 + 75);
    for (const qxs::Event& e : last.Events()) {
      EXPECT_FALSE(e.call == "RemoveObject" && e.Arg(1) == "checkpoint") << "a race keeps its checkpoints";
    }
    EXPECT_EQ(last.Count("AddToMessagesBox2", "-- Lap 1/2 completed by Host."), 1);
    EXPECT_EQ(last.Count("AddToMessagesBox2", "-- Rival finished in 2nd place."), 1);
    ExpectSameAfterLoads("race.scn", teamplay, 120, p, {1, 35, 70});
  }
}

// A racer who loses his craft and then his pilot comes back in a new craft
// at the last checkpoint he passed, found by its label, and races on.
TEST_F(ModesScenarioTest, ARacerRespawnsAtHisLastCheckpoint) {
  Played p = Play("respawn.scn", false, 200);
  EXPECT_EQ(p.note, "-- Host finished in 1st place.");
  std::vector<std::string> respawns;
  for (const qxs::Event& e : last.Events()) {
    if (e.call == "BuildObject" && e.frame == 45) respawns.push_back(e.Arg(0) + " " + e.Arg(1) + " " + e.Arg(2));
  }
  EXPECT_EQ(respawns, std::vector<std::string>{"avtanka 1 300 0 400"}) << "at checkpoint 2";
  ExpectSameAfterLoads("respawn.scn", false, 200, p, {42, 50});
}

// The hill moves after a minute; a minute on it wins, and the game ends 10 s
// after the score limit is reached, before the hill could move again.
TEST_F(ModesScenarioTest, KingOfTheHillFollowedAsItMoves) {
  Played p = Play("koth.scn", false, 1300);
  EXPECT_EQ(last.Count("BuildObject", "koth") + last.Count("BuildObject", "kothmarker"), 0)
      << "the map's hill and marker, found by their labels";
  EXPECT_EQ(last.Count("AddToMessagesBox2", "-- The Hill Has Moved!"), 1);
  EXPECT_GE(p.scores[1], 60) << "a point a second on the hill";
  EXPECT_EQ(p.scores[2], 0);
  EXPECT_EQ(last.Count("AddToMessagesBox2", "-- Host - 10 Seconds to Win!"), 1);
  EXPECT_EQ(p.gameOverFrame, 611) << "a minute on the hill, counted from frame 10";
  EXPECT_EQ(p.gameOvers, 1);
  EXPECT_EQ(p.note, "score limit: Host");
  ExpectSameAfterLoads("koth.scn", false, 1300, p, {300, 605});
}

TEST_F(ModesScenarioTest, RabbitHuntedAndChangingCraft) {
  Played p = Play("rabbit.scn", false, 200);
  std::vector<std::string> mapMarksRemoved;
  for (const qxs::Event& e : last.Events()) {
    const std::string odf = e.Arg(1);
    if (e.call == "RemoveObject" && (odf == "koth" || odf == "kothmarker" || odf == "checkpoint")) {
      mapMarksRemoved.push_back(std::to_string(e.frame) + " " + odf);
    }
  }
  EXPECT_EQ(mapMarksRemoved, (std::vector<std::string>{"1 koth", "1 kothmarker", "1 checkpoint"}))
      << "a game that is neither king of the hill nor a race drops the map's hill and checkpoints at its start";
  EXPECT_EQ(p.scores[1], 3) << "a point every five seconds once the rival is in: frames 50, 100, 150";
  EXPECT_EQ(last.Count("AddToMessagesBox", "It's wabbit hunting season. Do you feel lucky?"), 2)
      << "at the start and in the new craft";
  ExpectSameAfterLoads("rabbit.scn", false, 200, p, {50, 99, 150});
  Play("rabbit.scn", false, 200, 150);
  EXPECT_EQ(last.Count("AddToMessagesBox", "It's wabbit hunting season. Do you feel lucky?"), 3)
      << "the loaded game makes its rabbit again";
}

TEST_F(ModesScenarioTest, RabbitHuntEndsWhenItsTimeRunsOut) {
  Played p = Play("rabbit.scn", false, 700);
  EXPECT_EQ(p.gameOverFrame, 600);
  EXPECT_EQ(p.gameOvers, 1);
  EXPECT_EQ(p.note, "time limit");
  EXPECT_EQ(p.scores[1], 13) << "the rabbit's points, every five seconds from frame 50 to 650: play runs on "
                                "through the ten seconds before the game ends";
  EXPECT_EQ(p.scores[2], 0);
  ExpectSameAfterLoads("rabbit.scn", false, 700, p, {100, 599});
}

// The sample map and its kill-limit scenario written by an editor on another
// system, with CR LF line ends, or with a byte-order mark before map.txt's
// first line, play the game of the files as shipped, call for call: the host's
// name on the message box and in the game-over note is "Host", no more.
TEST_F(ModesScenarioTest, TheMapAndScenarioPlayAlikeWhateverTheirLineEnds) {
  namespace fs = std::filesystem;
  auto logOf = [](const std::string& map) {
    std::unique_ptr<qxs::Game> game = dmtest::PlayScenario(map, "killlimit.scn", false, 140);
    EXPECT_EQ(game->world().gameoverNote, "kill limit: Host");
    std::ostringstream text;
    game->world().log.Print(text);
    return text.str();
  };
  auto readAll = [](const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
  };
  const std::string shipped = logOf(dmtest::kMap);
  const qxs::PrivateFolder scratch("qx-deathmatch-line-ends-");
  ASSERT_TRUE(scratch.Made()) << scratch.Error();
  const fs::path copy = scratch.Path() / "map";
  const std::string map = readAll(fs::path(dmtest::kMap) / "map.txt");
  const std::string scenario = readAll(fs::path(dmtest::kMap) / "killlimit.scn");
  struct Spelling {
    const char* what;
    std::string map;
    std::string scenario;
  } spellings[] = {
      {"CR LF", fixtures::WithCrLf(map), fixtures::WithCrLf(scenario)},
      {"a byte-order mark", fixtures::kUtf8ByteOrderMark + map, fixtures::kUtf8ByteOrderMark + scenario},
  };
  for (const Spelling& s : spellings) {
    SCOPED_TRACE(s.what);
    fs::remove_all(copy);
    fs::copy(dmtest::kMap, copy);
    std::ofstream(copy / "map.txt", std::ios::binary | std::ios::trunc) << s.map;
    std::ofstream(copy / "killlimit.scn", std::ios::binary | std::ios::trunc) << s.scenario;
    EXPECT_EQ(logOf(copy.string()), shipped);
  }
}
