// qxrun: plays a plug-in in the stand-in host, frame by frame, and prints what
// it asked of the host, ending with the outcome.
//
//   qxrun <plug-in> --map <folder> [--shared <folder>] [--frames N] [--scenario FILE]
//         [--save-load-at FRAME] [--save-at FRAME --save-to FILE] [--clock SECONDS]
//         [--editor] [--no-fresh-load] [--ivar NAME=VALUE ...]
//   qxrun --load-from FILE [--frames N]
//
// <plug-in> is a module path, or a deliverable's or a mission's name looked up
// in the build's list of missions.
// The product's shared data is read before the map folder: by default the
// folder "common" beside the map folder. A game is played until it ends (an
// ending's time reached), or until its frames run out: 3000 by default, and
// with a scenario as many as the game takes, up to kScenarioFrames.
#include <CLI/CLI.hpp>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Game.h"
#include "MissionList.h"
#include "SavedGameFile.h"
#include "Scenario.h"
#include "WholeNumber.h"

namespace fs = std::filesystem;

namespace {

// The runner's exit codes (the README lists them).
enum ExitCode : int {
  kPlayed = 0,      // the frames were played (won, lost, game over or still running)
  kCannotRead = 1,  // the map, the shared data, the scenario, the module or the saved game file cannot be read
  kBadOptions = 2,  // the command line is wrong
  kSaveOrLoad = 3,  // a save or a load failed, or the game ended before the save point
};

// The frames a run plays at most when --frames does not say: without a
// scenario a few minutes of game time; with one, the game is played to its
// end, and this only stops one that never ends.
constexpr int kDefaultFrames = 3000;
constexpr int kScenarioFrames = 100000;

struct Options {
  std::string plugin;
  std::string map;
  std::string shared;  // "" : "common" beside the map folder
  std::string scenario;
  int frames = -1;      // -1: kDefaultFrames, or kScenarioFrames with a scenario
  int saveLoadAt = -1;  // no save and load
  int saveAt = -1;      // no saved game file
  std::string saveTo;
  std::string loadFrom;
  long long clock = -1;  // -1: the calendar's
  bool editor = false;
  bool noFreshLoad = false;
  std::vector<std::string> sessionIntTexts;
  std::vector<std::pair<std::string, int>> sessionInts;  // set after the map's own

  int FrameCap() const {
    if (frames >= 0) return frames;
    return scenario.empty() ? kDefaultFrames : kScenarioFrames;
  }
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

void DefineOptions(CLI::App& app, Options& o) {
  app.add_option("plug-in", o.plugin, "a module path, or a deliverable's or a mission's name (ORLA01, Tran04)")
      ->type_name("");
  CLI::Option* map = app.add_option("--map", o.map, "the map folder")->type_name("FOLDER");
  CLI::Option* shared =
      app.add_option("--shared", o.shared, "the product's shared data folder (default: common beside the map folder)")
          ->type_name("FOLDER");
  app.add_option("--frames", o.frames,
                 "frames to play at most, 0 or more (default 3000; with a scenario the game is played to its end, "
                 "at most 100000)")
      ->type_name("N")
      ->transform(WholeNumber(0, INT_MAX));
  CLI::Option* scenario =
      app.add_option("--scenario", o.scenario, "a scenario file of timed world changes")->type_name("FILE");
  CLI::Option* saveLoadAt =
      app.add_option("--save-load-at", o.saveLoadAt,
                     "save at this frame (0 to N-1) and go on in a freshly loaded copy of the module")
          ->type_name("FRAME")
          ->transform(WholeNumber(0, INT_MAX));
  CLI::Option* saveAt = app.add_option("--save-at", o.saveAt, "write the game saved at this frame to --save-to's file")
                            ->type_name("FRAME")
                            ->transform(WholeNumber(0, INT_MAX));
  CLI::Option* saveTo =
      app.add_option("--save-to", o.saveTo, "the saved game file that --save-at writes")->type_name("FILE");
  saveAt->needs(saveTo);
  saveTo->needs(saveAt);
  saveAt->excludes(saveLoadAt);  // a save file's run is played again as it was: without a load in it
  CLI::Option* clock =
      app.add_option("--clock", o.clock, "what the calendar clock of clock-seeded draws reads, in whole seconds")
          ->type_name("SECONDS")
          ->transform(WholeNumber(0, INT_MAX));
  CLI::Option* editor = app.add_flag("--editor", o.editor, "pick the editor build of the mission named");
  CLI::Option* noFreshLoad =
      app.add_flag("--no-fresh-load", o.noFreshLoad, "start a new game without the host's fresh LoadState(true)");
  CLI::Option* ivar = app.add_option("--ivar", o.sessionIntTexts,
                                     "set a network session integer (repeatable), e.g. network.session.ivar124=1")
                          ->type_name("NAME=VALUE")
                          ->expected(1)
                          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                          ->check(CLI::Validator(
                              [](std::string& text) -> std::string {
                                std::pair<std::string, int> setting;
                                return qxs::ParseSessionInt(text, setting)
                                           ? ""
                                           : "--ivar takes NAME=VALUE with a whole number for the value";
                              },
                              ""));
  // A saved game file brings the whole run with it: only how long to play on is for the command line.
  app.add_option("--load-from", o.loadFrom,
                 "start from a saved game file that --save-to wrote (and perhaps a person edited)")
      ->type_name("FILE")
      ->excludes(map)
      ->excludes(shared)
      ->excludes(scenario)
      ->excludes(saveLoadAt)
      ->excludes(saveAt)
      ->excludes(clock)
      ->excludes(editor)
      ->excludes(noFreshLoad)
      ->excludes(ivar);
}

constexpr int kGoOn = -1;

// Gives kGoOn, or the code to exit with at once (kPlayed after --help).
int ParseArgs(int argc, char** argv, Options& o) {
  CLI::App app{
      "qxrun: plays a plug-in in the stand-in host, frame by frame, and prints what it asked of the host, "
      "ending with the outcome."};
  DefineOptions(app, o);
  app.footer(
      "Examples:\n"
      "  qxrun ORLA01 --map data/orla01 --scenario data/orla01/win.scn\n"
      "  qxrun ORLA01 --map data/orla01 --scenario data/orla01/win.scn --save-load-at 125\n"
      "  qxrun Tran04 --map data/tran04 --frames 100      (a mission's name plays its build: Training04Editor)\n"
      "  qxrun QXRDeathmatch --map data/deathmatch --scenario data/deathmatch/join.scn --frames 300");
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
  if (o.loadFrom.empty() && (o.plugin.empty() || o.map.empty())) {
    std::cerr << "qxrun: " << (o.plugin.empty() ? "the plug-in" : "--map") << " is required (or --load-from)\n"
              << "run qxrun --help for the options\n";
    return kBadOptions;
  }
  if (!o.loadFrom.empty() && !o.plugin.empty()) {
    std::cerr << "qxrun: --load-from plays the plug-in its saved game names; name none\n";
    return kBadOptions;
  }
  for (const auto& [option, frame] : {std::pair{"--save-load-at", o.saveLoadAt}, std::pair{"--save-at", o.saveAt}}) {
    if (frame >= o.FrameCap()) {
      std::cerr << "qxrun: " << option << " " << frame << " is not a frame of the run (0 to " << o.FrameCap() - 1
                << " with --frames " << o.FrameCap() << ")\n";
      return kBadOptions;
    }
  }
  for (const std::string& text : o.sessionIntTexts) {
    std::pair<std::string, int> setting;
    qxs::ParseSessionInt(text, setting);
    o.sessionInts.push_back(setting);
  }
  return kGoOn;
}

// A module path is used as it is; a name is looked up in the build's list of
// missions, beside the runner's folder (else where the build wrote it). Gives
// "" when the name is unknown, after saying so.
std::string ModulePath(const std::string& plugin, bool editor, const char* argv0) {
  if (plugin.find('/') != std::string::npos || plugin.ends_with(".so")) return plugin;
  fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
  if (self.empty()) self = fs::path(argv0).parent_path();
  const fs::path beside = self.parent_path() / "mission-modules.txt";
  std::vector<mission_list::Entry> list;
  std::string error;
  if (!mission_list::Read(fs::exists(beside) ? beside.string() : mission_list::ThisBuildsListFile(), list, &error)) {
    std::cerr << "qxrun: " << error << "; give the module's path\n";
    return {};
  }
  const mission_list::Choice choice = mission_list::ChooseBuild(list, plugin, editor);
  if (!choice.entry) {
    std::cerr << "qxrun: " << choice.error << "\n";
    return {};
  }
  if (!choice.note.empty()) std::cerr << "qxrun: " << choice.note << "\n";
  return choice.entry->module;
}

std::string SharedFolder(const Options& o) {
  if (!o.shared.empty()) return o.shared;
  fs::path map = fs::absolute(o.map).lexically_normal();
  if (!map.has_filename()) map = map.parent_path();
  return (map.parent_path() / "common").string();
}

// The outcome: the ending, the frame of the call that decided it and the
// frame in which it took effect; the run's length; and, when the frames ran
// out first, a line that says so.
void PrintOutcome(const qxs::World& world, int cap) {
  const qxs::Outcome& r = world.Result();
  // A network game ends by the host's game-over countdown, without a win or loss.
  const char* notDecided = world.Ended() ? "game over" : "running";
  const char* kind = r.kind == qxs::Outcome::Won ? "won" : r.kind == qxs::Outcome::Lost ? "lost" : notDecided;
  std::printf("outcome: %s", kind);
  if (r.kind != qxs::Outcome::Running) {
    std::printf(" at %.2f (called in frame %d, ", static_cast<double>(r.when), r.frame);
    if (world.Ended()) std::printf("in effect in frame %d)", world.EndFrame());
    else std::printf("not yet in effect)");
    std::printf(", debriefing %s", r.debriefing.empty() ? "(none)" : r.debriefing.c_str());
  }
  std::printf("\nframes: %d, game time %.2f s\n", world.Frame(), static_cast<double>(world.Time()));
  // A network game ends through the host's game-over countdown, not a win or loss.
  if (world.doGameoverSeconds >= 0.0f) {
    std::printf("game over in %.1f s: %s\n", static_cast<double>(world.doGameoverSeconds),
                world.gameoverNote.empty() ? "(no note)" : world.gameoverNote.c_str());
  }
  if (!world.Ended() && world.Frame() >= cap) {
    std::printf("stopped: all %d frames of the run were played before the game ended (--frames sets how many)\n", cap);
  }
}

// Prints what the plug-in said on the console since `from`: while it loaded,
// which part of its saved game it could not read.
void PrintPluginConsole(const qxs::World& world, size_t from) {
  for (size_t k = from; k < world.console.size(); ++k) std::cerr << "  console: " << world.console[k] << "\n";
}

// Goes on from a saved game in a freshly loaded copy of the module, as a
// player loading that saved game would. False (with the reason) when the load
// failed.
bool LoadInto(std::unique_ptr<qxs::Game>& game, const std::string& module, const qxs::SavedGame& saved,
              const std::string& what) {
  auto restored = std::make_unique<qxs::Game>(qxs::World());
  std::string error;
  if (!restored->Load(module, true, &error)) {
    std::cerr << "qxrun: cannot load a fresh copy of " << module << ": " << error << "\n";
    return false;
  }
  const bool loaded = restored->Restore(saved, &error);
  game.swap(restored);
  if (!loaded) {
    std::cerr << "qxrun: " << what << " was not loaded: " << error << "\n";
    PrintPluginConsole(game->world(), saved.world->console.size());
  }
  return loaded;
}

// Saves the game and goes on in a freshly loaded copy of the module. False
// (with the reason) when the save or the load failed.
bool SaveAndLoad(std::unique_ptr<qxs::Game>& game, const std::string& module, int frame) {
  qxs::SavedGame saved = game->Save();
  if (!saved.saveResult) {
    std::cerr << "qxrun: the plug-in reported a failed save at frame " << frame << "\n";
    return false;
  }
  return LoadInto(game, module, saved, "the game saved at frame " + std::to_string(frame));
}

void PrintRun(const qxs::World& world) {
  world.log.Print(std::cout);
  for (const auto& line : world.console) {
    if (line.rfind("scenario", 0) == 0 || line.rfind("map.txt", 0) == 0 || line.rfind("load:", 0) == 0) {
      std::cout << "note: " << line << "\n";
    }
  }
}

// A game being played: the host with its module, and the scenario driving it.
struct Run {
  std::unique_ptr<qxs::Game> game = std::make_unique<qxs::Game>();
  qxs::Scenario scenario;
  std::string module;
};

// Sets up a new game as the options say: the shared data and the map read,
// the session integers and the clock set, the scenario read, the module
// loaded and started. Gives kGoOn, or the code to exit with.
int Open(const Options& o, const char* argv0, Run& run) {
  qxs::World& world = run.game->world();
  std::string shared = SharedFolder(o);
  if (!world.LoadSharedData(shared)) {
    if (!o.shared.empty()) {
      std::cerr << "qxrun: cannot read the shared data folder " << shared << "\n";
      return kCannotRead;
    }
    std::cerr << "qxrun: note: no shared data in " << shared << "\n";
  }
  if (!world.LoadMapFolder(o.map)) {
    std::cerr << "qxrun: cannot read the map folder " << o.map << "\n";
    for (const auto& line : world.console) std::cerr << "  " << line << "\n";
    return kCannotRead;
  }
  for (const auto& [name, value] : o.sessionInts) world.sessionInts[name] = value;
  if (o.clock >= 0) world.SetClock(o.clock);
  std::string error;
  if (!o.scenario.empty() && !run.scenario.LoadFile(o.scenario, &error)) {
    std::cerr << "qxrun: " << error << "\n";
    return kCannotRead;
  }
  run.module = ModulePath(o.plugin, o.editor, argv0);
  if (run.module.empty()) return kBadOptions;
  if (!run.game->Load(run.module, false, &error)) {
    std::cerr << "qxrun: cannot load " << run.module << ": " << error << "\n";
    return kCannotRead;
  }
  run.game->StartNew(!o.noFreshLoad);
  return kGoOn;
}

// One frame of a run: the scenario's changes due, then the frame.
void PlayFrame(Run& run) {
  run.scenario.ApplyDue(*run.game);
  run.game->Frame();
}

std::string Absolute(const std::string& path) { return fs::absolute(path).lexically_normal().string(); }

// The run's settings, as a saved game file keeps them.
std::vector<std::pair<std::string, std::string>> SettingsOf(const Options& o, const Run& run) {
  std::vector<std::pair<std::string, std::string>> settings = {
      {"module", Absolute(run.module)}, {"map", Absolute(o.map)}, {"shared", Absolute(SharedFolder(o))}};
  if (!o.scenario.empty()) settings.emplace_back("scenario", Absolute(o.scenario));
  for (const auto& [name, value] : o.sessionInts) settings.emplace_back("ivar", name + "=" + std::to_string(value));
  settings.emplace_back("clock", std::to_string(o.clock));
  settings.emplace_back("fresh-load", o.noFreshLoad ? "no" : "yes");
  return settings;
}

// The options of the run a saved game file names; false (with the reason)
// when a setting the run needs is missing (the file's reading has already
// refused, naming its line, a clock, an ivar or a fresh-load that does not read).
bool OptionsOf(const qxs::SavedGameFile& file, Options& o, std::string& why) {
  o.plugin = file.Get("module");
  o.map = file.Get("map");
  o.shared = file.Get("shared");
  o.scenario = file.Get("scenario");
  const std::string freshLoad = file.Get("fresh-load");
  o.noFreshLoad = freshLoad == "no";
  int clock = 0;
  if (o.plugin.empty() || o.map.empty() || o.shared.empty() || (freshLoad != "yes" && !o.noFreshLoad) ||
      !qxs::ParseWholeNumber(file.Get("clock"), clock)) {
    why = "its run is not whole (module, map, shared, clock and fresh-load are needed)";
    return false;
  }
  o.clock = clock;
  for (const std::string& text : file.All("ivar")) {
    std::pair<std::string, int> setting;
    qxs::ParseSessionInt(text, setting);
    o.sessionInts.push_back(setting);
  }
  return true;
}

// Writes the game as it stands to the --save-to file. False (with the
// reason) when the plug-in's save or the file failed.
bool WriteSave(const Options& o, Run& run) {
  const qxs::World& world = run.game->world();
  qxs::SavedGameFile file;
  file.settings = SettingsOf(o, run);
  file.frame = world.Frame();
  file.fingerprint = qxs::Fingerprint(world.log);
  const qxs::SavedGame saved = run.game->Save();
  file.bytes = saved.bytes;
  file.records = world.stream.Records();
  std::string error;
  if (!saved.saveResult) {
    std::cerr << "qxrun: the plug-in reported a failed save at frame " << file.frame << "\n";
    return false;
  }
  if (!qxs::WriteSavedGameFile(o.saveTo, file, &error)) {
    std::cerr << "qxrun: " << error << "\n";
    return false;
  }
  return true;
}

// Plays on until the game ends or the frames run out, saving as the options
// say, and prints the run. Gives the code to exit with.
int PlayOn(const Options& o, Run& run, int cap) {
  bool savedAndLoaded = false, written = false;
  while (!run.game->world().Ended() && run.game->world().Frame() < cap) {
    const int frame = run.game->world().Frame();
    if (frame == o.saveAt) {
      if (!WriteSave(o, run)) {
        PrintRun(run.game->world());
        return kSaveOrLoad;
      }
      written = true;
    }
    if (frame == o.saveLoadAt) {
      if (!SaveAndLoad(run.game, run.module, o.saveLoadAt)) {
        PrintRun(run.game->world());
        return kSaveOrLoad;
      }
      savedAndLoaded = true;
    }
    PlayFrame(run);
  }
  PrintRun(run.game->world());
  PrintOutcome(run.game->world(), cap);
  for (const auto& [point, reached] : {std::pair{o.saveLoadAt, savedAndLoaded}, std::pair{o.saveAt, written}}) {
    if (point < 0 || reached) continue;
    std::cerr << "qxrun: the game ended at frame " << run.game->world().Frame() << ", before the save point " << point
              << "; nothing was saved\n";
    return kSaveOrLoad;
  }
  return kPlayed;
}

// Starts from a saved game file: its run is played again to its frame, which
// rebuilds the host's world as it stood, and the file's saved stream is
// loaded into a fresh copy of the module; the game goes on from there.
int PlayFromFile(const Options& command, const char* argv0) {
  qxs::SavedGameFile file;
  std::string error;
  if (!qxs::ReadSavedGameFile(command.loadFrom, file, &error)) {
    std::cerr << "qxrun: " << error << "\n";
    return kCannotRead;
  }
  Options o;
  if (!OptionsOf(file, o, error)) {
    std::cerr << "qxrun: " << command.loadFrom << ": " << error << "\n";
    return kCannotRead;
  }
  o.frames = command.frames;
  Run run;
  if (int code = Open(o, argv0, run); code != kGoOn) return code;
  while (!run.game->world().Ended() && run.game->world().Frame() < file.frame) PlayFrame(run);
  const qxs::World& world = run.game->world();
  if (world.Frame() != file.frame || qxs::Fingerprint(world.log) != file.fingerprint) {
    std::cerr << "qxrun: the world of " << command.loadFrom << " cannot be rebuilt: its run, played again to frame "
              << file.frame << ", does not do what it did (the module, the map or the scenario changed)\n";
    return kSaveOrLoad;
  }
  qxs::SavedGame saved{std::make_shared<const qxs::World>(world.RestoredCopy()), file.bytes, true};
  if (!LoadInto(run.game, run.module, saved, "the saved game " + command.loadFrom)) {
    PrintRun(run.game->world());
    return kSaveOrLoad;
  }
  return PlayOn(o, run, o.FrameCap());
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (int code = ParseArgs(argc, argv, o); code != kGoOn) return code;
  if (!o.loadFrom.empty()) return PlayFromFile(o, argv[0]);
  // A saved game file must be playable again: the run reads one clock throughout.
  if (o.saveAt >= 0 && o.clock < 0) o.clock = static_cast<long long>(std::time(nullptr));
  Run run;
  if (int code = Open(o, argv[0], run); code != kGoOn) return code;
  // A save its file cannot give back is refused before the run, not at its frame.
  std::string error;
  if (o.saveAt >= 0 && !qxs::CheckSavedGameSettings(SettingsOf(o, run), &error)) {
    std::cerr << "qxrun: cannot save to " << o.saveTo << ": " << error << "; nothing was written\n";
    return kSaveOrLoad;
  }
  return PlayOn(o, run, o.FrameCap());
}
