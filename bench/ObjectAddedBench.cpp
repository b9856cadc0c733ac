// The engine's classification of one object entering the world, for a plain
// object, a production building and a labelled feature object, beside the
// host calls that entry made (every ODF call, OpenODF and CloseODF included,
// and the object's name, class, team and position), recorded once and
// replayed in the same iteration. Target: at most 1.3 times the calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchClock.h"
#include "FullWorld.h"
#include "HostCallTrace.h"

namespace {

using qxbench::Clock;
using qxbench::SecondsSince;

// Entries taken per list before the record is cleared again, well below a
// full list, so every iteration files the object the same way.
constexpr int kEntriesBeforeReset = 100;
constexpr double kTarget = 1.3;

void ObjectAddedPerObject(benchmark::State& state, const char* odf) {
  fullworld::EngineWorld w;
  qxbench::HostCallTrace::TraceServicesOf(Host());
  const Handle h = w.world.Build(odf, 3, Matrix{});
  qxbench::HostCallTrace calls;
  calls.Record();
  w.engine->ObjectAdded(h);
  calls.Stop();
  int entries = kEntriesBeforeReset;
  qxbench::Beside time;
  for (auto _ : state) {
    if (++entries > kEntriesBeforeReset) {
      w.engine->Init();
      entries = 0;
    }
    Clock::time_point start = Clock::now();
    w.engine->ObjectAdded(h);
    const double added = SecondsSince(start);
    qxs::PluginEvents* plugin = w.world.Plugin();
    w.world.Attach(nullptr);  // what the replay builds reports to nobody
    start = Clock::now();
    calls.Replay();
    time.reference += SecondsSince(start);
    w.world.Attach(plugin);
    time.measured += added;
    w.world.log.Clear();
    state.SetIterationTime(added);
  }
  state.counters["host_calls"] = static_cast<double>(calls.Calls());
  state.counters["odf_calls"] = static_cast<double>(calls.OdfCalls());
  time.Report(state, "host_calls_us", kTarget);
}
BENCHMARK_CAPTURE(ObjectAddedPerObject, plain, "fwchild")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ObjectAddedPerObject, production_building, "fwrecy")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ObjectAddedPerObject, labelled_feature, "fwportal")->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
