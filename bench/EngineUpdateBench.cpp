// The engine's per-frame update on an empty, a quarter-full and a full world,
// beside as many of the stand-in's cheapest calls (IsAround) as the frame
// made, timed in the same iteration. "ratio" is the frame's time over theirs:
// what the engine adds beyond the host calls its rules make.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchClock.h"
#include "FullWorld.h"

namespace {

using qxbench::Clock;
using qxbench::SecondsSince;

constexpr int kWarmUpFrames = 20;

// `calls` IsAround calls over the world's objects.
bool IsAroundCalls(const std::vector<Handle>& handles, std::uint64_t calls) {
  bool any = false;
  for (std::uint64_t i = 0; i < calls; ++i) any ^= IsAround(handles.empty() ? 1 : handles[i % handles.size()]);
  return any;
}

void EngineUpdatePerFrame(benchmark::State& state, fullworld::Size size) {
  fullworld::EngineWorld w;
  // The product's own files, as in a game: the markers the rules build exist.
  w.world.LoadSharedData(QX_DATA_DIR "/common");
  fullworld::Populate(w.world, size);
  for (int i = 0; i < kWarmUpFrames; ++i) w.Frame();
  const std::vector<Handle> handles = w.world.Handles();
  std::uint64_t calls = 0;
  qxbench::Beside time;
  for (auto _ : state) {
    w.world.AdvanceClock();
    const std::uint64_t before = w.world.calls;
    Clock::time_point start = Clock::now();
    w.engine->Update();
    const double frame = SecondsSince(start);
    const std::uint64_t made = w.world.calls - before;
    w.world.AfterFrame();
    w.world.log.Clear();
    start = Clock::now();
    benchmark::DoNotOptimize(IsAroundCalls(handles, made));
    time.reference += SecondsSince(start);
    time.measured += frame;
    calls += made;
    state.SetIterationTime(frame);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["objects"] = w.world.ObjectCount();
  state.counters["calls_per_frame"] = static_cast<double>(calls) / iterations;
  state.counters["us_per_object"] =
      w.world.ObjectCount() ? time.measured / iterations * 1e6 / w.world.ObjectCount() : 0;
  state.counters["ns_per_call"] = calls ? time.measured * 1e9 / static_cast<double>(calls) : 0;
  time.Report(state, "isaround_same_calls_us");
}
BENCHMARK_CAPTURE(EngineUpdatePerFrame, empty, fullworld::kEmpty)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineUpdatePerFrame, quarter_full, fullworld::kQuarterFull)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineUpdatePerFrame, full, fullworld::kFull)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
