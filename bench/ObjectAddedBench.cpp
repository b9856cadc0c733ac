// The engine's classification of one object entering the world, for a plain
// object, a production building and a labelled feature object, beside the
// host calls that entry made (every ODF call, OpenODF and CloseODF included,
// and the object's name, class, team and position), recorded once and
// replayed in the same iteration, less what walking their trace costs beyond
// them ("dispatch_us"). Target: at most 1.3 times the calls. "host_share" is
// the share of an entry's time spent inside host calls, from a profile of
// entries made after the timed ones.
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
constexpr int kProfiledEntries = 50;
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
  auto clearWhenDue = [&] {
    if (++entries <= kEntriesBeforeReset) return;
    w.engine->Init();
    entries = 0;
  };
  qxbench::Beside time;
  double dispatch = 0.0;
  for (auto _ : state) {
    clearWhenDue();
    Clock::time_point start = Clock::now();
    w.engine->ObjectAdded(h);
    const double added = SecondsSince(start);
    qxs::PluginEvents* plugin = w.world.Plugin();
    w.world.Attach(nullptr);  // what the replay builds reports to nobody
    start = Clock::now();
    calls.WalkDispatch();
    const double walk = SecondsSince(start);
    start = Clock::now();
    calls.Replay();
    time.reference += SecondsSince(start) - walk;
    dispatch += walk;
    w.world.Attach(plugin);
    time.measured += added;
    w.world.log.Clear();
    state.SetIterationTime(added);
  }
  qxbench::HostShare share;
  for (int i = 0; i < kProfiledEntries; ++i) {
    clearWhenDue();
    share.Start();
    w.engine->ObjectAdded(h);
    share.Stop();
    w.world.log.Clear();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["host_calls"] = static_cast<double>(calls.Calls());
  state.counters["odf_calls"] = static_cast<double>(calls.OdfCalls());
  state.counters["dispatch_us"] = iterations > 0 ? dispatch / iterations * 1e6 : 0.0;
  state.counters["host_share"] = share.Share();
  time.Report(state, "host_calls_us", kTarget);
}
BENCHMARK_CAPTURE(ObjectAddedPerObject, plain, "fwchild")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ObjectAddedPerObject, production_building, "fwrecy")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ObjectAddedPerObject, labelled_feature, "fwportal")->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
