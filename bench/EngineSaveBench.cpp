// Saving and loading through the stand-in's stream, beside a memcpy of the
// same bytes out and back, timed in the same iteration: the engine record on
// its own, and whole missions (engine record and blocks, or the deathmatch's
// own stream) loaded as modules the way the host drives them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "Game.h"
#include "RulesEngine.h"
#include "World.h"

namespace {

using qxbench::Clock;
using qxbench::SecondsSince;

// Copies `bytes` out of a record and back, as the reference for a save and load.
double TimeMemcpyOutAndBack(std::vector<unsigned char>& record, std::vector<unsigned char>& copy) {
  const Clock::time_point start = Clock::now();
  std::memcpy(copy.data(), record.data(), record.size());
  std::memcpy(record.data(), copy.data(), record.size());
  benchmark::DoNotOptimize(record.data());
  return SecondsSince(start);
}

template <typename SaveAndLoad>
void ReportBeside(benchmark::State& state, size_t bytes, SaveAndLoad saveAndLoad) {
  std::vector<unsigned char> record(bytes, 1), copy(bytes);
  qxbench::Beside time;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    saveAndLoad();
    const double measured = SecondsSince(start);
    time.measured += measured;
    time.reference += TimeMemcpyOutAndBack(record, copy);
    state.SetIterationTime(measured);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["bytes"] = static_cast<double>(bytes);
  time.Report(state, "memcpy_same_bytes_us");
}

void EngineSaveAndLoad(benchmark::State& state) {
  qxs::World world;
  qxs::Install(&world);
  auto engine = std::make_unique<RulesEngine>();
  engine->lavaOutlines[0].assign(32, {1.0f, 2.0f});
  world.stream.BeginWrite();
  engine->Save();
  ReportBeside(state, world.stream.Bytes().size(), [&] {
    world.stream.BeginWrite();
    engine->Save();
    world.stream.BeginRead();
    engine->Load(false);
  });
  qxs::Install(nullptr);
}
BENCHMARK(EngineSaveAndLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A mission module played for a few frames on its map, then saved and loaded
// (LoadState and AfterLoad) over and over.
void MissionSaveAndLoad(benchmark::State& state, const std::string& module, const std::string& map) {
  qxs::Game game;
  game.world().LoadSharedData(QX_DATA_DIR "/common");
  game.world().LoadMapFolder(std::string(QX_DATA_DIR) + "/" + map);
  std::string error;
  if (!game.Load(module, false, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  game.StartNew();
  game.Frames(10);
  game.world().stream.BeginWrite();
  game.SaveState(false);
  ReportBeside(state, game.world().stream.Bytes().size(), [&] {
    game.world().stream.BeginWrite();
    game.SaveState(false);
    game.LoadState(false);
    game.AfterLoad(false);
    game.world().log.Clear();
  });
  game.Finish();
}
BENCHMARK_CAPTURE(MissionSaveAndLoad, probe_mission, QX_TEST_PLUGIN_DIR "/ProbeMission.so", "probe")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MissionSaveAndLoad, orla01, QX_PLUGIN_DIR "/ORLA01.so", "orla01")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MissionSaveAndLoad, deathmatch, QX_PLUGIN_DIR "/QXRDeathmatch.so", "deathmatch")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
