// A sample map's scenario played through the deathmatch module, the way the
// host drives it, with a save and load on the way when asked.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game.h"
#include "Scenario.h"

namespace dmtest {

inline const std::string kModule = std::string(QX_PLUGIN_DIR) + "/QXRDeathmatch.so";
inline const std::string kMap = std::string(QX_DATA_DIR) + "/deathmatch";
inline const std::string kRaceMap = std::string(QX_DATA_DIR) + "/race";
inline const std::string kShared = std::string(QX_DATA_DIR) + "/common";

// Whether a console line of the game holds `text`.
inline bool ConsoleHas(qxs::Game& g, const std::string& text) {
  for (const std::string& line : g.world().console) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The game's last console line, "" when it has none.
inline std::string LastConsoleLine(qxs::Game& g) {
  const auto& console = g.world().console;
  return console.empty() ? "" : console.back();
}

// A fresh copy of the module that loads the saved game, as a player loading
// it would; a load refused fails the test, with what the module said, and
// `restored` (when given) says whether the load was taken.
inline std::unique_ptr<qxs::Game> LoadedCopy(const qxs::SavedGame& saved, bool* restored = nullptr) {
  auto loaded = std::make_unique<qxs::Game>();
  std::string error;
  const bool taken = loaded->Load(kModule, true, &error) && loaded->Restore(saved, &error);
  EXPECT_TRUE(taken) << error << "\n" << LastConsoleLine(*loaded);
  if (restored) *restored = taken;
  return loaded;
}

// A copy of the module loaded over the product's files and the map.
inline std::unique_ptr<qxs::Game> OpenGame(const std::string& map, bool teamplay) {
  auto g = std::make_unique<qxs::Game>();
  EXPECT_TRUE(g->world().LoadSharedData(kShared));
  EXPECT_TRUE(g->world().LoadMapFolder(map));
  g->world().teamplay = teamplay;
  std::string error;
  EXPECT_TRUE(g->Load(kModule, true, &error)) << error;
  return g;
}

// Plays the map's scenario file for `frames` frames; with saveAt >= 0 the game
// is saved at that frame and a fresh copy of the module carries on from the
// load. Gives the game as it stands at the end (a loaded world keeps the saved
// world's log, so the whole game is there).
inline std::unique_ptr<qxs::Game> PlayScenario(const std::string& map, const std::string& scenarioFile, bool teamplay,
                                               int frames, int saveAt = -1) {
  qxs::Scenario scenario;
  EXPECT_TRUE(scenario.LoadFile(map + "/" + scenarioFile));
  std::unique_ptr<qxs::Game> game = OpenGame(map, teamplay);
  game->StartNew();
  for (int f = 0; f < frames; ++f) {
    if (f == saveAt) {
      qxs::SavedGame saved = game->Save();
      EXPECT_TRUE(saved.saveResult);
      game = LoadedCopy(saved);
    }
    EXPECT_TRUE(scenario.ApplyDue(*game)) << "frame " << f;
    game->Frame();
  }
  return game;
}

}  // namespace dmtest
