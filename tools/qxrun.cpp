// qxrun: plays a plug-in in the stand-in host, frame by frame, and prints what
// it asked of the host, ending with the outcome.
//
//   qxrun <plug-in> --map <folder> [--shared <folder>] [--frames N] [--scenario FILE]
//         [--save-load-at FRAME] [--editor] [--no-fresh-load] [--ivar NAME=VALUE ...]
//
// <plug-in> is a module path, or a deliverable name looked up beside the runner.
// The product's shared data is read before the map folder: by default the
// folder "common" beside the map folder.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Game.h"
#include "Scenario.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string plugin;
  std::string map;
  std::string shared;  // "" : "common" beside the map folder
  std::string scenario;
  int frames = 3000;
  int saveLoadAt = -1;
  bool editor = false;
  bool freshLoad = true;
  std::vector<std::pair<std::string, int>> sessionInts;  // set after the map's own
};

int Usage() {
  std::cerr << "usage: qxrun <plug-in> --map <folder> [--shared <folder>] [--frames N] [--scenario FILE] "
               "[--save-load-at FRAME] [--editor] [--no-fresh-load] [--ivar NAME=VALUE ...]\n";
  return 2;
}

// "name=value" with a whole number for the value.
bool ParseSessionInt(const std::string& text, std::pair<std::string, int>& out) {
  size_t equals = text.find('=');
  if (equals == 0 || equals == std::string::npos || equals + 1 == text.size()) return false;
  std::string value = text.substr(equals + 1);
  char* end = nullptr;
  errno = 0;
  long parsed = std::strtol(value.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  out = {text.substr(0, equals), static_cast<int>(parsed)};
  return true;
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--map") {
      if (!value(o.map)) return false;
    } else if (a == "--shared") {
      if (!value(o.shared)) return false;
    } else if (a == "--scenario") {
      if (!value(o.scenario)) return false;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      o.frames = std::atoi(v.c_str());
    } else if (a == "--save-load-at") {
      if (!value(v)) return false;
      o.saveLoadAt = std::atoi(v.c_str());
    } else if (a == "--ivar") {
      std::pair<std::string, int> setting;
      if (!value(v) || !ParseSessionInt(v, setting)) {
        std::cerr << "qxrun: --ivar takes NAME=VALUE with a whole number for the value\n";
        return false;
      }
      o.sessionInts.push_back(setting);
    } else if (a == "--editor") {
      o.editor = true;
    } else if (a == "--no-fresh-load") {
      o.freshLoad = false;
    } else if (!a.empty() && a[0] != '-' && o.plugin.empty()) {
      o.plugin = a;
    } else {
      return false;
    }
  }
  return !o.plugin.empty() && !o.map.empty() && o.frames >= 0;
}

// A bare deliverable name is looked up in the plug-in folder of the build.
std::string ModulePath(const std::string& plugin, bool editor, const char* argv0) {
  if (plugin.find('/') != std::string::npos || plugin.ends_with(".so")) return plugin;
  std::string name = editor && !plugin.ends_with("Editor") ? plugin + "Editor" : plugin;
  fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
  if (self.empty()) self = fs::path(argv0).parent_path();
  return (self.parent_path() / "plugins" / (name + ".so")).string();
}

std::string SharedFolder(const Options& o) {
  if (!o.shared.empty()) return o.shared;
  fs::path map = fs::absolute(o.map).lexically_normal();
  if (!map.has_filename()) map = map.parent_path();
  return (map.parent_path() / "common").string();
}

void PrintOutcome(const qxs::World& world) {
  const qxs::Outcome& r = world.Result();
  const char* kind = r.kind == qxs::Outcome::Won ? "won" : r.kind == qxs::Outcome::Lost ? "lost" : "running";
  std::printf("outcome: %s", kind);
  if (r.kind != qxs::Outcome::Running) {
    std::printf(" at %.2f (decided in frame %d), debriefing %s", static_cast<double>(r.when), r.frame,
                r.debriefing.empty() ? "(none)" : r.debriefing.c_str());
  }
  std::printf("\nframes: %d, game time %.2f s\n", world.Frame(), static_cast<double>(world.Time()));
  // A network game ends through the host's game-over countdown, not a win or loss.
  if (world.doGameoverSeconds >= 0.0f) {
    std::printf("game over in %.1f s: %s\n", static_cast<double>(world.doGameoverSeconds),
                world.gameoverNote.empty() ? "(no note)" : world.gameoverNote.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) return Usage();
  auto game = std::make_unique<qxs::Game>();
  std::string shared = SharedFolder(o);
  if (!game->world().LoadSharedData(shared)) {
    if (!o.shared.empty()) {
      std::cerr << "qxrun: cannot read the shared data folder " << shared << "\n";
      return 1;
    }
    std::cerr << "qxrun: note: no shared data in " << shared << "\n";
  }
  if (!game->world().LoadMapFolder(o.map)) {
    std::cerr << "qxrun: cannot read the map folder " << o.map << "\n";
    for (const auto& line : game->world().console) std::cerr << "  " << line << "\n";
    return 1;
  }
  for (const auto& [name, value] : o.sessionInts) game->world().sessionInts[name] = value;
  qxs::Scenario scenario;
  std::string error;
  if (!o.scenario.empty() && !scenario.LoadFile(o.scenario, &error)) {
    std::cerr << "qxrun: " << error << "\n";
    return 1;
  }
  std::string module = ModulePath(o.plugin, o.editor, argv[0]);
  if (!game->Load(module, false, &error)) {
    std::cerr << "qxrun: cannot load " << module << ": " << error << "\n";
    return 1;
  }
  game->StartNew(o.freshLoad);
  std::unique_ptr<qxs::Game> restored;
  for (int f = 0; f < o.frames && game->world().Result().kind == qxs::Outcome::Running; ++f) {
    if (game->world().Frame() == o.saveLoadAt) {
      qxs::SavedGame saved = game->Save();
      restored = std::make_unique<qxs::Game>(qxs::World());
      if (!restored->Load(module, true, &error)) {
        std::cerr << "qxrun: cannot load a fresh copy of " << module << ": " << error << "\n";
        return 1;
      }
      if (!restored->Restore(saved)) std::cerr << "qxrun: the plug-in reported a failed load\n";
      game.swap(restored);
    }
    scenario.ApplyDue(*game);
    game->Frame();
  }
  game->world().log.Print(std::cout);
  for (const auto& line : game->world().console) {
    if (line.rfind("scenario", 0) == 0 || line.rfind("map.txt", 0) == 0) std::cout << "note: " << line << "\n";
  }
  PrintOutcome(game->world());
  return 0;
}
