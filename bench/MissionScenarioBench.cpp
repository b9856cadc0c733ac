// A whole mission played from a scenario file, the way the runner plays it:
// the installed product's files and the map folder read, the module loaded,
// a new game started and the scenario's world changes applied before each
// frame until the mission is decided. Reported as game seconds simulated per
// wall second, beside the speed it should reach: over the whole run
// ("game_speed") and over its frames alone ("frames_game_speed"), since a
// short scenario's run is mostly reading the map and starting the game.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "Game.h"
#include "Scenario.h"

namespace {

using qxbench::Clock;
using qxbench::SecondsSince;

// Game seconds a wall second should simulate at least: in the process, and
// in the runner from its start to its exit.
constexpr double kTargetGameSpeed = 1000.0;
constexpr double kRunnerTargetGameSpeed = 3000.0;
// Past this many frames a scenario that has not decided its mission is stuck.
constexpr int kMostFrames = 20000;

struct ScenarioRun {
  bool ok = false;
  std::string error;
  double gameSeconds = 0.0;
  double framesWallSeconds = 0.0;
  int frames = 0;
};

ScenarioRun PlayScenario(const std::string& module, const std::string& map, const std::string& scenarioFile) {
  ScenarioRun run;
  qxs::Game game;
  qxs::Scenario scenario;
  if (!game.world().LoadSharedData(QX_DATA_DIR "/common") || !game.world().LoadMapFolder(map) ||
      !scenario.LoadFile(scenarioFile, &run.error) || !game.Load(module, false, &run.error)) {
    if (run.error.empty()) run.error = "cannot read the data folders for " + map;
    return run;
  }
  game.StartNew();
  const Clock::time_point framesStart = Clock::now();
  while (game.world().Result().kind == qxs::Outcome::Running && game.world().Frame() < kMostFrames) {
    scenario.ApplyDue(game);
    game.Frame();
  }
  run.framesWallSeconds = SecondsSince(framesStart);
  run.ok = game.world().Result().kind != qxs::Outcome::Running;
  if (!run.ok) run.error = scenarioFile + " left the mission undecided";
  run.gameSeconds = game.world().Time();
  run.frames = game.world().Frame();
  game.Finish();
  return run;
}

void MissionScenario(benchmark::State& state, const std::string& module, const std::string& map,
                     const std::string& scenarioFile) {
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  double framesWallSeconds = 0.0;
  int frames = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const ScenarioRun run = PlayScenario(module, map, scenarioFile);
    const double wall = SecondsSince(start);
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    gameSeconds += run.gameSeconds;
    wallSeconds += wall;
    framesWallSeconds += run.framesWallSeconds;
    frames = run.frames;
    state.SetIterationTime(wall);
  }
  const double speed = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["frames_game_speed"] = framesWallSeconds > 0.0 ? gameSeconds / framesWallSeconds : 0.0;
  state.counters["frames"] = frames;
  state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["game_speed"] = speed;
  state.counters["target_speed"] = kTargetGameSpeed;
  state.counters["ratio"] = speed / kTargetGameSpeed;
}
BENCHMARK_CAPTURE(MissionScenario, orla01_win, QX_PLUGIN_DIR "/ORLA01.so", QX_DATA_DIR "/orla01",
                  QX_DATA_DIR "/orla01/win.scn")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- the runner, from its start to its exit ----

struct RunnerRun {
  bool ok = false;
  std::string error;
  double wallSeconds = 0.0;
  double gameSeconds = 0.0;
};

// Starts qxrun with `args`, reads what it prints to its end and waits for it.
// The game time is the one its closing line gives ("frames: N, game time T s");
// a run that plays no game (`--help`) only has to end well.
RunnerRun RunRunner(const std::vector<std::string>& args, bool playsGame = true) {
  RunnerRun run;
  int out[2];
  if (pipe(out) != 0) {
    run.error = "no pipe";
    return run;
  }
  std::vector<std::string> words = {QX_RUNNER};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, QX_RUNNER, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string printed;
  char buffer[65536];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  run.wallSeconds = SecondsSince(start);
  if (!playsGame) {
    run.ok = spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok) run.error = "the runner did not end well";
    return run;
  }
  const size_t closing = printed.rfind("frames: ");
  int frames = 0;
  float gameSeconds = 0.0f;
  if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || closing == std::string::npos ||
      std::sscanf(printed.c_str() + closing, "frames: %d, game time %f s", &frames, &gameSeconds) != 2) {
    run.error = "the runner did not play " + (args.empty() ? std::string() : args[0]) + " to its end";
    return run;
  }
  run.gameSeconds = gameSeconds;
  run.ok = true;
  return run;
}

void RunnerScenario(benchmark::State& state, const std::vector<std::string>& args, double target) {
  double gameSeconds = 0.0, wallSeconds = 0.0;
  for (auto _ : state) {
    const RunnerRun run = RunRunner(args);
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    gameSeconds += run.gameSeconds;
    wallSeconds += run.wallSeconds;
    state.SetIterationTime(run.wallSeconds);
  }
  const double speed = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["game_speed"] = speed;
  if (target > 0.0) {
    state.counters["target_speed"] = target;
    state.counters["ratio"] = speed / target;
  }
}

const std::vector<std::string> kOrla01Win = {"ORLA01", "--map", QX_DATA_DIR "/orla01", "--scenario",
                                             QX_DATA_DIR "/orla01/win.scn"};
const std::vector<std::string> kKor01Win = {"KOR01", "--map", QX_DATA_DIR "/kor01", "--scenario",
                                            QX_DATA_DIR "/kor01/win.scn"};
const std::vector<std::string> kTran01Win = {"Training01Editor", "--map", QX_DATA_DIR "/tran01", "--scenario",
                                             QX_DATA_DIR "/tran01/win.scn"};
const std::vector<std::string> kDeathmatchJoin = {
    "QXRDeathmatch", "--map", QX_DATA_DIR "/deathmatch", "--scenario", QX_DATA_DIR "/deathmatch/join.scn",
    "--frames",      "300"};
BENCHMARK_CAPTURE(RunnerScenario, orla01_win, kOrla01Win, kRunnerTargetGameSpeed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// A whole run beside the runner's own start and exit (`qxrun --help`), in the
// same iteration: what reading the data, loading the module, playing the
// frames and printing the log add to a process start. Target: at most 1.5.
void RunnerBesideItsStart(benchmark::State& state, const std::vector<std::string>& args) {
  constexpr double kTarget = 1.5;
  qxbench::Beside time;
  for (auto _ : state) {
    const RunnerRun help = RunRunner({"--help"}, false);
    const RunnerRun run = RunRunner(args);
    if (!help.ok || !run.ok) {
      state.SkipWithError((help.ok ? run.error : help.error).c_str());
      return;
    }
    time.measured += run.wallSeconds;
    time.reference += help.wallSeconds;
    state.SetIterationTime(run.wallSeconds);
  }
  time.Report(state, "help_us", kTarget);
}
BENCHMARK_CAPTURE(RunnerBesideItsStart, orla01_win, kOrla01Win)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunnerScenario, kor01_win, kKor01Win, 0.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunnerScenario, tran01_win, kTran01Win, 0.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunnerScenario, deathmatch_join, kDeathmatchJoin, 0.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
