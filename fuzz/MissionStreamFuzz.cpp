// Any single-player mission module of the build loaded from a damaged saved
// game, and played on for 200 frames as its sample scenario goes on.
//
// The build lists its mission modules with their sample maps (a mission joins
// by being built). An input names the game to damage on its first line,
//   <module> <scenario file of its map, or -> <frame>
// e.g. "ORLA01 win.scn 110": the module plays its map through that scenario
// up to that frame and saves. The rest of the input damages that saved game
// (StreamEdits.h); nothing after the line loads it unchanged. A saved game
// the module refuses is not played.
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Game.h"
#include "MissionList.h"
#include "PlayedGame.h"
#include "Scenario.h"
#include "StreamEdits.h"

namespace {

constexpr int kFramesAfterLoad = 200;
constexpr int kLatestSave = 3000;
constexpr size_t kLongestFirstLine = 256;
constexpr size_t kGamesKept = 32;

struct Mission {
  std::string name;    // the deliverable, e.g. "ORLA01"
  std::string module;  // its file
  std::string map;     // its sample map folder
};

// The single-player modules of the build's list of missions.
const std::vector<Mission>& Missions() {
  static const std::vector<Mission> missions = [] {
    std::vector<Mission> list;
    for (const mission_list::Entry& e : mission_list::OfThisBuild()) {
      if (e.kind == mission_list::Kind::Mission) list.push_back({e.deliverable, e.module, e.map});
    }
    return list;
  }();
  return missions;
}

// Loads a module the first time an input names it and keeps it loaded, so
// that every game of it shares one image. A replay of one module's inputs
// loads that module alone: loading every sanitized module costs a replay
// process more than its games do.
bool KeptLoaded(const Mission& mission) {
  static std::map<std::string, bool> loaded;
  auto [it, first] = loaded.emplace(mission.module, false);
  if (first) {
    it->second = dlopen(mission.module.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr;
    if (!it->second) std::fprintf(stderr, "cannot load %s: %s\n", mission.module.c_str(), dlerror());
  }
  return it->second;
}

struct GameToDamage {
  const Mission* mission = nullptr;
  std::string scenario;  // "" for none
  int frame = 0;
};

bool IsScenarioName(const std::string& name) {
  if (name.size() < 5 || name.compare(name.size() - 4, 4, ".scn") != 0) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
  }
  return true;
}

bool ReadFirstLine(const std::string& line, GameToDamage& out) {
  std::istringstream words(line);
  std::string name, scenario, frame, extra;
  if (!(words >> name >> scenario >> frame) || (words >> extra)) return false;
  for (const Mission& m : Missions()) {
    if (m.name == name) out.mission = &m;
  }
  const auto [end, error] = std::from_chars(frame.data(), frame.data() + frame.size(), out.frame);
  if (!out.mission || error != std::errc() || end != frame.data() + frame.size()) return false;
  if (out.frame < 0 || out.frame > kLatestSave) return false;
  if (scenario != "-" && !IsScenarioName(scenario)) return false;
  out.scenario = scenario == "-" ? "" : scenario;
  return KeptLoaded(*out.mission);
}

// The game named, played from a new game and saved; each is played once.
const fuzzstream::PlayedGame* Real(const std::string& line, const GameToDamage& g) {
  static std::map<std::string, std::unique_ptr<fuzzstream::PlayedGame>> games;
  if (auto found = games.find(line); found != games.end()) return found->second.get();
  if (games.size() >= kGamesKept) games.clear();
  auto real = std::make_unique<fuzzstream::PlayedGame>();
  const std::string map = std::string(QX_DATA_DIR "/") + g.mission->map;
  if (!fuzzstream::PlayAndSave(g.mission->module, map, g.scenario, g.frame, *real)) return nullptr;
  return games.emplace(line, std::move(real)).first->second.get();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Missions();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto* newline = static_cast<const uint8_t*>(std::memchr(data, '\n', std::min(size, kLongestFirstLine)));
  if (!newline) return 0;
  const std::string line(reinterpret_cast<const char*>(data), static_cast<size_t>(newline - data));
  GameToDamage g;
  if (!ReadFirstLine(line, g)) return 0;
  const fuzzstream::PlayedGame* real = Real(line, g);
  if (!real) return 0;
  const uint8_t* edits = newline + 1;
  const size_t editSize = size - static_cast<size_t>(edits - data);
  qxs::SavedGame damaged = real->saved;
  if (editSize > 0) damaged.bytes = fuzzstream::StreamFromInput(real->saved.bytes, edits, editSize);

  qxs::Game game;
  if (!game.Load(g.mission->module)) return 0;
  if (game.Restore(damaged)) {
    qxs::Scenario rest = real->rest;
    for (int f = 0; f < kFramesAfterLoad && game.world().Result().kind == qxs::Outcome::Running; ++f) {
      rest.ApplyDue(game);
      game.Frame();
    }
  }
  game.Finish();
  return 0;
}
