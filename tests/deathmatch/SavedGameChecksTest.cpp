// The deathmatch's saved games checked as they load: every genuine save of
// every game mode and option set loads and is the same game again; a save
// read out of step (two spans of unequal size exchanged, so that the bytes
// between them move) is refused with one line naming the part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Deathmatch.h"
#include "SavedGameParts.h"
#include "ScenarioGame.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The sample maps' games, one game mode each.
constexpr const char* kModes[] = {"bots.scn",         "capturelimit.scn", "join.scn",   "killlimit.scn", "koth.scn",
                                  "lastsurvivor.scn", "loot.scn",         "rabbit.scn", "timelimit.scn", "race.scn"};

const std::string& MapOf(const std::string& scenario) {
  return scenario == "race.scn" ? dmtest::kRaceMap : dmtest::kMap;
}

// Session options set before the game starts, on top of what the map and the
// scenario set.
struct OptionSet {
  const char* what;
  bool teamplay = false;
  bool client = false;   // this machine joined the session: it does not serve it
  bool offline = false;  // no network
  std::vector<std::pair<int, int>> ivars{};
  int lastFrame = 1000;                                      // the frames played, at most
  std::vector<std::pair<std::string, std::string>> files{};  // files of the map given instead, by name
  std::vector<std::string> mapLines{};                       // more lines of the map's description
};

// A game of the sample maps played frame by frame, as the host drives it.
class PlayedGame {
 public:
  PlayedGame(const std::string& scenarioFile, const OptionSet& o) {
    EXPECT_TRUE(scenario_.LoadFile(MapOf(scenarioFile) + "/" + scenarioFile));
    game_ = dmtest::OpenGame(MapOf(scenarioFile), o.teamplay);
    qxs::World& w = game_->world();
    if (o.client) w.server = false;
    if (o.offline) w.networkOn = false;
    for (const auto& [k, v] : o.ivars) w.sessionInts["network.session.ivar" + std::to_string(k)] = v;
    for (const auto& [name, text] : o.files) w.Files().Add(name, text);
    for (const std::string& line : o.mapLines) {
      std::string error;
      EXPECT_TRUE(w.AddMapLine(line, &error)) << line << ": " << error;
    }
    game_->StartNew();
  }
  void Frame() {
    scenario_.ApplyDue(*game_);
    game_->Frame();
  }
  void PlayTo(int frame) {
    while (game_->world().Frame() < frame) Frame();
  }
  // The frames where the game changes: its first ones, each step of its
  // scenario and the frame after it.
  std::vector<int> TurningFrames() const {
    std::vector<int> frames = {0, 1, 2};
    for (const qxs::ScenarioStep& step : scenario_.Steps()) {
      frames.push_back(step.frame);
      frames.push_back(step.frame + 1);
    }
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
  }
  qxs::SavedGame Save() { return game_->Save(); }
  // Saves the game and goes on in a fresh copy of the module that loads it.
  bool SaveAndLoad() {
    bool restored = false;
    game_ = dmtest::LoadedCopy(Save(), &restored);
    return restored;
  }
  // How the game stands, in terms a load keeps: the game-over note and its
  // frame, the scores and the messages shown, and the objects built.
  std::string Standing() {
    const qxs::World& w = game_->world();
    const qxs::Event* over = w.log.First("DoGameover");
    std::string text = w.gameoverNote + " @" + std::to_string(over ? over->frame : -1);
    for (int t = 0; t < 4; ++t) text += " " + std::to_string(w.teams[t].score);
    text += " lines " + std::to_string(w.messageBox.size());
    // A load builds the pilot-limit markers again (the deathmatch saves no
    // rules-engine record); every other build counts.
    const int builds = w.log.Count("BuildObject") - w.log.Count("BuildObject", "QXRlimitpilots");
    return text + " builds " + std::to_string(builds);
  }

 private:
  qxs::Scenario scenario_;
  std::unique_ptr<qxs::Game> game_;
};

// Where a part of the deathmatch's stream starts, as its description finds it.
size_t PartAt(const Bytes& bytes, const std::string& name) {
  for (const StreamPart& p : WalkStream({&DeathmatchRecord()}, bytes)) {
    if (p.part->name == name) return p.offset;
  }
  ADD_FAILURE() << "no part " << name;
  return 0;
}

// What a load takes back exactly as it was saved: the stream but for its
// handles, which the host renumbers (the handle block and the respawn
// points' objects at the end).
Bytes AllButHandles(const Bytes& bytes) {
  const auto at = [&bytes](size_t k) { return bytes.begin() + static_cast<std::ptrdiff_t>(k); };
  const size_t handles = PartAt(bytes, "handle block"), ints = PartAt(bytes, "int block");
  const StreamPart last = WalkStream({&DeathmatchRecord()}, bytes).back();
  const size_t end = last.part->name == "respawn point objects" ? last.offset : bytes.size();
  Bytes out(bytes.begin(), at(handles));
  out.insert(out.end(), at(ints), at(end));
  return out;
}

// A span of the stream: `size` bytes from `from` into the part called `part`.
struct Span {
  const char* part;
  size_t from;
  size_t size;
};

// The stream with two spans exchanged, the first one earlier in it.
Bytes Exchanged(const Bytes& b, Span first, Span second) {
  return SwappedSpans(b, PartAt(b, first.part) + first.from, first.size, PartAt(b, second.part) + second.from,
                      second.size);
}

using dmtest::ConsoleHas;
using dmtest::LastConsoleLine;

}  // namespace

// Every game mode of the sample maps, in single and team play, served, joined
// and offline, and with the session options the modes' tests use: saved
// before its first frame, at its first frames and at and after each step of
// its scenario (up to frame 30 with the other options), each save loads, and
// saved again at once it gives the same stream but for renumbered handles.
TEST(SavedGameChecksTest, GenuineSavesOfEveryModeLoadAsTheSameGame) {
  const OptionSet optionSets[] = {
      {.what = "single play"},
      {.what = "team play", .teamplay = true},
      {.what = "a joined session; rabbit hunt, computer players and roaming units",
       .client = true,
       .ivars = {{23, 1}, {9, 2}, {27, 1}},
       .lastFrame = 30},
      {.what = "offline; two lives, one-shot kills, respawns in a craft, teams 1-11 allied, 150 loot goals",
       .offline = true,
       .ivars = {{60, 2}, {19, 1}, {25, 1}, {50, 1}, {64, 150}},
       .lastFrame = 30},
  };
  qxs::Game loader;
  ASSERT_TRUE(loader.Load(dmtest::kModule, true));
  for (const char* mode : kModes) {
    for (const OptionSet& options : optionSets) {
      SCOPED_TRACE(std::string(mode) + ", " + options.what);
      PlayedGame game(mode, options);
      for (int frame : game.TurningFrames()) {
        if (frame > options.lastFrame) break;
        game.PlayTo(frame);
        const qxs::SavedGame saved = game.Save();
        std::string error;
        ASSERT_TRUE(loader.Restore(saved, &error)) << "saved at frame " << frame << ": " << error << "\n"
                                                   << LastConsoleLine(loader);
        EXPECT_EQ(AllButHandles(loader.Save().bytes), AllButHandles(saved.bytes)) << "saved at frame " << frame;
      }
    }
  }
}

// A map may give any finite number, one too small for a normal float
// included. The spawn positions the host gives are kept as 0 (no place can
// tell it from 0); the TRN's checkpoint radius and map size are kept as read,
// as the race and the loot field compare them (a racer standing on a
// checkpoint passes it within a radius of 1e-40, never within 0; a field of
// width 1e-40 has bounds, one of 0 none). Such games save and load, and go
// on as the uninterrupted game.
TEST(SavedGameChecksTest, TinyNumbersAMapGivesLoadAndPlayAsTheSameGame) {
  // The sample maps' TRN files with these lines in [DLL] and [Size].
  auto dmTrn = [](const std::string& dll, const std::string& size) {
    return "[World]\nWorldLetter = a\n[Size]\n" + size + "[DLL]\nAllowScrap = false\nRespawnAtLowAltitude = false\n" +
           "SetStartingAIP12 = dmbots.aip\n" + dll + "[DefaultAllies]\nEntry1 = 12_13\n";
  };
  const std::string size = "Width = 1024\nDepth = 1024\n";
  const std::string raceTrn = "[World]\nWorldLetter = a\n[Size]\n" + size + "[DLL]\nRaceHoldPoints = true\n";
  struct Case {
    const char* what;
    const char* scenario;
    OptionSet options;
    std::vector<int> saveAt;
    int frames;
  } cases[] = {
      {"a loot field 1e-40 wide",
       "loot.scn",
       {.what = "", .files = {{"deathmatch.trn", dmTrn("", "Width = 1e-40\nDepth = 1024\n")}}},
       {5, 720},
       900},
      {"loot goals 1e-40 from the field",
       "loot.scn",
       {.what = "", .files = {{"deathmatch.trn", dmTrn("LootGoalMinRadius = 1e-40\n", size)}}},
       {5, 720},
       900},
      {"flag defenders 1e-40 from the spawn",
       "capturelimit.scn",
       {.what = "",
        .ivars = {{52, 2}},
        .files = {{"deathmatch.trn", dmTrn("CTFDefenderMinRadius = 1e-40\nCTFDefenderMaxRadius = 1e-40\n", size)}}},
       {5, 15},
       200},
      {"checkpoints of radius 1e-40",
       "race.scn",
       {.what = "", .files = {{"race.trn", raceTrn + "CheckpointRadius = 1e-40\n"}}},
       {5, 45},
       200},
      {"team 1's spawn point at x = 1e-39",
       "race.scn",
       {.what = "", .mapLines = {"object pspwn_1 1 at 1e-39 -200"}},
       {5, 45},
       200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayedGame whole(c.scenario, c.options);
    whole.PlayTo(c.frames);
    for (int at : c.saveAt) {
      SCOPED_TRACE("saved and loaded at frame " + std::to_string(at));
      PlayedGame game(c.scenario, c.options);
      game.PlayTo(at);
      if (!game.SaveAndLoad()) continue;
      game.PlayTo(c.frames);
      EXPECT_EQ(game.Standing(), whole.Standing());
    }
  }
}

// Two spans of unequal size exchanged move the bytes between them out of
// step: the bots game's floats read six bytes early (the map's size, 1024,
// read as 2.4e-41), the loot game's six bytes late (its size read so small
// that every goal lies outside the map and is placed again every frame).
// The float and handle blocks exchanged whole read handles as floats and
// floats as handles, in every game mode. Each is refused, naming the part.
TEST(SavedGameChecksTest, SavesReadOutOfStepAreRefused) {
  struct Case {
    const char* what;
    const char* scenario;
    int frame;
    Span first, second;
    const char* part;
  };
  const Span wholeFloats{"float block", 0, 58 * 4}, wholeHandles{"handle block", 0, 784 * 4};
  const Case cases[] = {
      {"bools and handles, floats 6 bytes early",
       "bots.scn",
       13,
       {"bool block", 268, 23},
       {"handle block", 1782, 17},
       "float 2 (2.4"},
      {"bools and handles, floats 6 bytes late",
       "loot.scn",
       100,
       {"bool block", 394, 7},
       {"handle block", 263, 13},
       "float 0 (9.1"},
      // The handles move 58 places down: a player's last craft lands among
      // the computer players' targets, a loot pad among the goals.
      {"float and handle blocks", "bots.scn", 22, wholeFloats, wholeHandles, "computer player slot, handle 262 ("},
      {"float and handle blocks", "capturelimit.scn", 10, wholeFloats, wholeHandles, "float 1 ("},
      {"float and handle blocks", "join.scn", 15, wholeFloats, wholeHandles, "computer player slot, handle 519 ("},
      {"float and handle blocks", "killlimit.scn", 15, wholeFloats, wholeHandles, "computer player slot, handle 519 ("},
      {"float and handle blocks", "koth.scn", 300, wholeFloats, wholeHandles, "computer player slot, handle 519 ("},
      {"float and handle blocks", "lastsurvivor.scn", 11, wholeFloats, wholeHandles,
       "computer player slot, handle 519 ("},
      {"float and handle blocks", "loot.scn", 350, wholeFloats, wholeHandles, "loot goals, handle 647 (holds "},
      {"float and handle blocks", "rabbit.scn", 50, wholeFloats, wholeHandles, "computer player slot, handle 519 ("},
      {"float and handle blocks", "timelimit.scn", 1, wholeFloats, wholeHandles, "computer player slot, handle 519 ("},
      {"float and handle blocks", "race.scn", 35, wholeFloats, wholeHandles, "computer player slot, handle 519 ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + c.scenario + " at frame " + std::to_string(c.frame));
    PlayedGame game(c.scenario, {.what = "single play"});
    game.PlayTo(c.frame);
    qxs::SavedGame damaged = game.Save();
    damaged.bytes = Exchanged(damaged.bytes, c.first, c.second);
    qxs::Game loaded;
    ASSERT_TRUE(loaded.Load(dmtest::kModule, true));
    EXPECT_FALSE(loaded.Restore(damaged));
    EXPECT_TRUE(
        ConsoleHas(loaded, std::string("ERROR: saved game: the deathmatch stream cannot be read at its ") + c.part))
        << LastConsoleLine(loaded);
    EXPECT_EQ(loaded.world().log.Count("ConvertHandles"), 0) << "a refused load goes no further";
  }
}

// One value no game leaves where it stands, each in a genuine save: refused,
// naming the part and what it disagrees with.
TEST(SavedGameChecksTest, PartsThatDisagreeAreRefused) {
  struct Edit {
    const char* block;  // "bool block", "float block", "handle block" or "int block"
    size_t index;
    int value;  // a float block's element is written as this float
  };
  struct Case {
    const char* scenario;
    int frame;
    Edit edit;
    const char* part;  // "": the save still loads
    OptionSet options = {.what = "single play"};
  };
  const OptionSet noTimeLimit{.what = "no time limit", .ivars = {{1, 0}}};
  const Case cases[] = {
      {"killlimit.scn", 15, {"bool block", 1, 1}, "bool 1 (set, a spare bool no step writes)"},
      {"killlimit.scn", 15, {"float block", 49, 35}, "float 49 (35, a spare float no step writes)"},
      {"killlimit.scn",
       15,
       {"int block", 149, 0},
       "race leader, int 149 (0 outside a race, where the set-up leaves -1)"},
      {"koth.scn", 300, {"int block", 26, 2}, "game type, int 4 (1 on a map of type 2, int 26"},
      {"koth.scn", 300, {"int block", 4, 2}, "hill path (3 points, hill point "},
      {"bots.scn", 22, {"int block", 152, 4}, "computer players present, int 152 (4, more than the 3 wanted)"},
      {"bots.scn", 22, {"handle block", 64 + 3, 99}, "computer player slot, handle 67 (holds 99, past the number"},
      {"bots.scn", 22, {"handle block", 592 + 2, 99}, "roaming unit slot, handle 594 (holds 99, past the number"},
      {"join.scn", 15, {"handle block", 32, 99}, "empty craft list, handle 32 (holds 99, past the count in int 6)"},
      {"join.scn", 15, {"int block", 47 + 1, 3}, "loot state, int 48 (holds 3, outside a loot game)"},
      {"join.scn", 15, {"int block", 100 + 1, 1}, "race state, int 101 (holds 1, outside a race)"},
      {"join.scn", 15, {"handle block", 1, 99}, "flags, handle 1 (holds 99, outside capture the flag)"},
      {"join.scn", 15, {"handle block", 600, 99}, "rabbit state, handle 600 (holds 99, outside a rabbit hunt)"},
      {"join.scn", 15, {"int block", 29 + 2, 2}, "lives left, int 31 (holds 2, while lives are unlimited)"},
      {"lastsurvivor.scn", 11, {"int block", 29 + 2, 5}, "lives left, int 31 (5, with 1 lives per player)"},
      {"loot.scn", 350, {"handle block", 720 + 9, 99}, "loot state, handle 729 (holds 99, team 9's spawn never worked"},
      {"join.scn", 15, {"int block", 7 + 2, 16}, "spawn frame, int 9 (16, at frame 15)"},
      {"join.scn", 15, {"int block", 99, 16}, "last taunt's frame, int 99 (16, at frame 15)"},
      {"killlimit.scn", 15, {"int block", 2, 0}, ""},  // a limit's frames may run out
      {"killlimit.scn", 15, {"int block", 2, 100}, "frames left, int 2 (100, with no time limit", noTimeLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scenario) + ": " + c.edit.block + " element " + std::to_string(c.edit.index));
    PlayedGame game(c.scenario, c.options);
    game.PlayTo(c.frame);
    qxs::SavedGame damaged = game.Save();
    const Edit& e = c.edit;
    const bool bools = std::string(e.block) == "bool block", floats = std::string(e.block) == "float block";
    std::uint8_t* at = damaged.bytes.data() + PartAt(damaged.bytes, e.block) + e.index * (bools ? 1 : 4);
    const float f = static_cast<float>(e.value);
    if (bools) *at = static_cast<std::uint8_t>(e.value);
    else std::memcpy(at, floats ? static_cast<const void*>(&f) : static_cast<const void*>(&e.value), 4);
    qxs::Game loaded;
    ASSERT_TRUE(loaded.Load(dmtest::kModule, true));
    const bool expected = c.part[0] == '\0';
    EXPECT_EQ(loaded.Restore(damaged), expected) << LastConsoleLine(loaded);
    if (!expected) {
      EXPECT_TRUE(ConsoleHas(loaded, std::string("the deathmatch stream cannot be read at its ") + c.part))
          << LastConsoleLine(loaded);
    }
  }
}
