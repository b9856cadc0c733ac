// A whole mission played from a scenario file, the way the runner plays it:
// the installed product's files and the map folder read, the module loaded,
// a new game started and the scenario's world changes applied before each
// frame until the mission is decided. Reported as game seconds simulated per
// wall second, beside the speed it should reach: over the whole run
// ("game_speed") and over its frames alone ("frames_game_speed"), since a
// short scenario's run is mostly reading the map and starting the game.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchClock.h"
#include "Game.h"
#include "Scenario.h"

namespace {

using qxbench::Clock;
using qxbench::SecondsSince;

// Game seconds a wall second should simulate at least.
constexpr double kTargetGameSpeed = 1000.0;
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

}  // namespace
