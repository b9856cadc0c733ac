// Saving and loading through the stand-in's stream, beside what a save and
// load cannot do without: a memcpy of the same bytes out and back, and the
// host calls the load makes (its reads and handle conversions), recorded once
// and replayed, less what walking their trace costs beyond them; timed in the
// same iteration. The engine record on its own, and whole missions (engine
// record and blocks, or the deathmatch's own stream) loaded as modules the
// way the host drives them. Target: at most 3. "host_share" is the share of a
// save and load spent inside host calls, from a profile of a few more.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "Game.h"
#include "HostCallTrace.h"
#include "RulesEngine.h"
#include "World.h"

namespace {

using qxbench::Clock;
using qxbench::SecondsSince;

constexpr double kTarget = 3.0;
constexpr int kProfiledRounds = 5;

// Copies `bytes` out of a record and back.
double TimeMemcpyOutAndBack(std::vector<unsigned char>& record, std::vector<unsigned char>& copy) {
  const Clock::time_point start = Clock::now();
  std::memcpy(copy.data(), record.data(), record.size());
  std::memcpy(record.data(), copy.data(), record.size());
  benchmark::DoNotOptimize(record.data());
  return SecondsSince(start);
}

// `saveAndLoad` is timed; `load` is recorded once, its calls replayed as part
// of the reference after `rewind` has put the stream back to its start.
template <typename SaveAndLoad, typename Load, typename Rewind>
void ReportBeside(benchmark::State& state, qxs::World& world, SaveAndLoad saveAndLoad, Load load, Rewind rewind) {
  const size_t bytes = world.stream.Bytes().size();
  std::vector<unsigned char> record(bytes, 1), copy(bytes);
  qxbench::HostCallTrace loadCalls;
  rewind();
  loadCalls.Record();
  load();
  loadCalls.Stop();
  qxbench::Beside time;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    saveAndLoad();
    const double measured = SecondsSince(start);
    world.log.Clear();
    double reference = TimeMemcpyOutAndBack(record, copy);
    rewind();
    start = Clock::now();
    loadCalls.WalkDispatch();
    const double walk = SecondsSince(start);
    start = Clock::now();
    loadCalls.Replay();
    reference += SecondsSince(start) - walk;
    world.log.Clear();
    time.measured += measured;
    time.reference += reference;
    state.SetIterationTime(measured);
  }
  qxbench::HostShare share;
  for (int i = 0; i < kProfiledRounds; ++i) {
    share.Start();
    saveAndLoad();
    share.Stop();
    world.log.Clear();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["load_calls"] = static_cast<double>(loadCalls.Calls());
  state.counters["host_share"] = share.Share();
  time.Report(state, "memcpy_and_load_calls_us", kTarget);
}

void EngineSaveAndLoad(benchmark::State& state) {
  qxs::World world;
  qxs::Install(&world);
  auto engine = std::make_unique<RulesEngine>();
  engine->lavaOutlines[0].assign(32, {1.0f, 2.0f});
  world.stream.BeginWrite();
  engine->Save();
  ReportBeside(
      state, world,
      [&] {
        world.stream.BeginWrite();
        engine->Save();
        world.stream.BeginRead();
        engine->Load(false);
      },
      [&] { engine->Load(false); }, [&] { world.stream.BeginRead(); });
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
  ReportBeside(
      state, game.world(),
      [&] {
        game.world().stream.BeginWrite();
        game.SaveState(false);
        game.LoadState(false);
        game.AfterLoad(false);
      },
      [&] {
        game.LoadState(false);
        game.AfterLoad(false);
      },
      [&] { game.world().stream.BeginRead(); });
  game.Finish();
}
BENCHMARK_CAPTURE(MissionSaveAndLoad, probe_mission, QX_TEST_PLUGIN_DIR "/ProbeMission.so", "probe")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MissionSaveAndLoad, orla01, QX_PLUGIN_DIR "/ORLA01.so", "orla01")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MissionSaveAndLoad, kor01, QX_PLUGIN_DIR "/KOR01.so", "kor01")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MissionSaveAndLoad, tran01, QX_PLUGIN_DIR "/Training01Editor.so", "tran01")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MissionSaveAndLoad, deathmatch, QX_PLUGIN_DIR "/QXRDeathmatch.so", "deathmatch")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A fresh engine record as every mission gets one (made, cleared by the
// host's fresh load, released), beside one pass of first touches over as many
// bytes of fresh memory (new, memset, delete). Target: no more than that pass.
void EngineFreshRecord(benchmark::State& state) {
  constexpr size_t kBytes = sizeof(RulesEngine);
  // Large blocks come straight from the system, as a fresh process's do, so
  // that each iteration touches its memory for the first time.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  qxs::World world;
  qxs::Install(&world);
  qxbench::Beside time;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    auto engine = std::make_unique<RulesEngine>();
    benchmark::DoNotOptimize(engine.get());
    if (!engine->Load(true)) state.SkipWithError("a fresh load failed");
    engine.reset();
    const double measured = SecondsSince(start);
    world.log.Clear();
    start = Clock::now();
    auto bytes = std::unique_ptr<unsigned char[]>(new unsigned char[kBytes]);
    std::memset(bytes.get(), 0, kBytes);
    benchmark::DoNotOptimize(bytes.get());
    bytes.reset();
    time.reference += SecondsSince(start);
    time.measured += measured;
    state.SetIterationTime(measured);
  }
  qxs::Install(nullptr);
  state.counters["bytes"] = static_cast<double>(kBytes);
  time.Report(state, "first_touch_pass_us", 1.0);
}
BENCHMARK(EngineFreshRecord)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
