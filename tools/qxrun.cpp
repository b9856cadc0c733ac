// qxrun: plays a plug-in in the stand-in host, frame by frame, and prints what
// it asked of the host, ending with the outcome.
//
//   qxrun <plug-in> --map <folder> [--shared <folder>] [--frames N] [--scenario FILE]
//         [--save-load-at FRAME] [--editor] [--no-fresh-load] [--ivar NAME=VALUE ...]
//
// <plug-in> is a module path, or a deliverable name looked up beside the runner.
// The product's shared data is read before the map folder: by default the
// folder "common" beside the map folder.
#include <CLI/CLI.hpp>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Game.h"
#include "Scenario.h"
#include "WholeNumber.h"

namespace fs = std::filesystem;

namespace {

// The runner's exit codes (the README lists them).
enum ExitCode : int {
  kPlayed = 0,      // the frames were played (won, lost or still running)
  kCannotRead = 1,  // the map, the shared data, the scenario or the module cannot be read
  kBadOptions = 2,  // the command line is wrong
  kSaveOrLoad = 3,  // the save or the load at --save-load-at failed, or the run ended before it
};

struct Options {
  std::string plugin;
  std::string map;
  std::string shared;  // "" : "common" beside the map folder
  std::string scenario;
  int frames = 3000;
  int saveLoadAt = -1;  // no save and load
  bool editor = false;
  bool noFreshLoad = false;
  std::vector<std::string> sessionIntTexts;
  std::vector<std::pair<std::string, int>> sessionInts;  // set after the map's own
};

// Checks an option's text as a whole number from low to high and rewrites it
// in plain decimal, so that the library reads it as it was meant (it would
// take a leading 0 for octal).
CLI::Validator WholeNumber(int low, int high) {
  const std::string range = std::to_string(low) + " to " + std::to_string(high);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        int value = 0;
        bool tooLarge = false;
        if (!qxs::ParseWholeNumber(text, value, &tooLarge)) {
          return tooLarge ? text + " is outside " + range : "'" + text + "' is not a whole number";
        }
        if (value < low || value > high) return text + " is outside " + range;
        text = std::to_string(value);
        return {};
      },
      "");
}

// "name=value" with a whole number for the value.
bool ParseSessionInt(const std::string& text, std::pair<std::string, int>& out) {
  size_t equals = text.find('=');
  if (equals == 0 || equals == std::string::npos) return false;
  int value = 0;
  if (!qxs::ParseWholeNumber(text.substr(equals + 1), value)) return false;
  out = {text.substr(0, equals), value};
  return true;
}

void DefineOptions(CLI::App& app, Options& o) {
  app.add_option("plug-in", o.plugin, "a module path, or a deliverable name looked up in the build's plugins/")
      ->type_name("")
      ->required();
  app.add_option("--map", o.map, "the map folder")->type_name("FOLDER")->required();
  app.add_option("--shared", o.shared, "the product's shared data folder (default: common beside the map folder)")
      ->type_name("FOLDER");
  app.add_option("--frames", o.frames, "frames to play at most, 0 or more (default 3000)")
      ->type_name("N")
      ->transform(WholeNumber(0, INT_MAX));
  app.add_option("--scenario", o.scenario, "a scenario file of timed world changes")->type_name("FILE");
  app.add_option("--save-load-at", o.saveLoadAt,
                 "save at this frame (0 to N-1) and go on in a freshly loaded copy of the module")
      ->type_name("FRAME")
      ->transform(WholeNumber(0, INT_MAX));
  app.add_flag("--editor", o.editor, "pick the editor build of a deliverable");
  app.add_flag("--no-fresh-load", o.noFreshLoad, "start a new game without the host's fresh LoadState(true)");
  app.add_option("--ivar", o.sessionIntTexts,
                 "set a network session integer (repeatable), e.g. network.session.ivar124=1")
      ->type_name("NAME=VALUE")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            std::pair<std::string, int> setting;
            return ParseSessionInt(text, setting) ? "" : "--ivar takes NAME=VALUE with a whole number for the value";
          },
          ""));
}

constexpr int kGoOn = -1;

// Gives kGoOn, or the code to exit with at once (kPlayed after --help).
int ParseArgs(int argc, char** argv, Options& o) {
  CLI::App app{
      "qxrun: plays a plug-in in the stand-in host, frame by frame, and prints what it asked of the host, "
      "ending with the outcome."};
  DefineOptions(app, o);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    app.exit(help);
    return kPlayed;
  } catch (const CLI::ParseError& e) {
    std::cerr << "qxrun: " << e.what() << "\n"
              << "run qxrun --help for the options\n";
    return kBadOptions;
  }
  if (o.saveLoadAt >= o.frames) {
    std::cerr << "qxrun: --save-load-at " << o.saveLoadAt << " is not a frame of the run (0 to " << o.frames - 1
              << " with --frames " << o.frames << ")\n";
    return kBadOptions;
  }
  for (const std::string& text : o.sessionIntTexts) {
    std::pair<std::string, int> setting;
    ParseSessionInt(text, setting);
    o.sessionInts.push_back(setting);
  }
  return kGoOn;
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

// Saves the game and goes on in a freshly loaded copy of the module, as a
// player loading that saved game would. False (with the reason) when the save
// or the load failed.
bool SaveAndLoad(std::unique_ptr<qxs::Game>& game, const std::string& module, int frame) {
  qxs::SavedGame saved = game->Save();
  if (!saved.saveResult) {
    std::cerr << "qxrun: the plug-in reported a failed save at frame " << frame << "\n";
    return false;
  }
  auto restored = std::make_unique<qxs::Game>(qxs::World());
  std::string error;
  if (!restored->Load(module, true, &error)) {
    std::cerr << "qxrun: cannot load a fresh copy of " << module << ": " << error << "\n";
    return false;
  }
  const bool loaded = restored->Restore(saved, &error);
  game.swap(restored);
  if (!loaded) {
    std::cerr << "qxrun: the game saved at frame " << frame << " was not loaded: " << error << "\n";
    // What the plug-in said while it loaded: which part it could not read.
    const auto& console = game->world().console;
    for (size_t k = saved.world->console.size(); k < console.size(); ++k) {
      std::cerr << "  console: " << console[k] << "\n";
    }
  }
  return loaded;
}

void PrintRun(const qxs::World& world) {
  world.log.Print(std::cout);
  for (const auto& line : world.console) {
    if (line.rfind("scenario", 0) == 0 || line.rfind("map.txt", 0) == 0 || line.rfind("load:", 0) == 0) {
      std::cout << "note: " << line << "\n";
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (int code = ParseArgs(argc, argv, o); code != kGoOn) return code;
  auto game = std::make_unique<qxs::Game>();
  std::string shared = SharedFolder(o);
  if (!game->world().LoadSharedData(shared)) {
    if (!o.shared.empty()) {
      std::cerr << "qxrun: cannot read the shared data folder " << shared << "\n";
      return kCannotRead;
    }
    std::cerr << "qxrun: note: no shared data in " << shared << "\n";
  }
  if (!game->world().LoadMapFolder(o.map)) {
    std::cerr << "qxrun: cannot read the map folder " << o.map << "\n";
    for (const auto& line : game->world().console) std::cerr << "  " << line << "\n";
    return kCannotRead;
  }
  for (const auto& [name, value] : o.sessionInts) game->world().sessionInts[name] = value;
  qxs::Scenario scenario;
  std::string error;
  if (!o.scenario.empty() && !scenario.LoadFile(o.scenario, &error)) {
    std::cerr << "qxrun: " << error << "\n";
    return kCannotRead;
  }
  std::string module = ModulePath(o.plugin, o.editor, argv[0]);
  if (!game->Load(module, false, &error)) {
    std::cerr << "qxrun: cannot load " << module << ": " << error << "\n";
    return kCannotRead;
  }
  game->StartNew(!o.noFreshLoad);
  bool savedAndLoaded = false;
  for (int f = 0; f < o.frames && game->world().Result().kind == qxs::Outcome::Running; ++f) {
    if (game->world().Frame() == o.saveLoadAt) {
      if (!SaveAndLoad(game, module, o.saveLoadAt)) {
        PrintRun(game->world());
        return kSaveOrLoad;
      }
      savedAndLoaded = true;
    }
    scenario.ApplyDue(*game);
    game->Frame();
  }
  PrintRun(game->world());
  PrintOutcome(game->world());
  if (o.saveLoadAt >= 0 && !savedAndLoaded) {
    std::cerr << "qxrun: the game was decided at frame " << game->world().Frame() << ", before the save point "
              << o.saveLoadAt << "; nothing was saved\n";
    return kSaveOrLoad;
  }
  return kPlayed;
}
