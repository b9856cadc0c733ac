// The engine's classification of one object entering the world, for a plain
// object, a production building and a labelled feature object, beside the
// ODF lookups that classification made, replayed through the same GetODF
// functions in the same iteration.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchClock.h"
#include "FullWorld.h"

namespace {

using qxbench::Clock;
using qxbench::SecondsSince;

// Entries taken per list before the record is cleared again, well below a
// full list, so every iteration files the object the same way.
constexpr int kEntriesBeforeReset = 100;

bool Replay(const std::vector<qxs::OdfLookup>& lookups) {
  bool found = false;
  char text[kNameSize];
  int i = 0;
  float f = 0.0f;
  bool b = false;
  unsigned long c = 0;
  for (const qxs::OdfLookup& l : lookups) {
    const char *file = l.file.c_str(), *section = l.section.c_str(), *key = l.key.c_str();
    switch (l.kind) {
      case 'i':
        found ^= GetODFInt(file, section, key, &i, 0);
        break;
      case 'f':
        found ^= GetODFFloat(file, section, key, &f, 0.0f);
        break;
      case 'b':
        found ^= GetODFBool(file, section, key, &b, false);
        break;
      case 'c':
        found ^= GetODFColor(file, section, key, &c, 0);
        break;
      default:
        found ^= GetODFString(file, section, key, kNameSize, text, nullptr);
        break;
    }
  }
  return found;
}

void ObjectAddedPerObject(benchmark::State& state, const char* odf) {
  fullworld::EngineWorld w;
  const Handle h = w.world.Build(odf, 3, Matrix{});
  std::vector<qxs::OdfLookup> lookups;
  w.world.odfLookups = &lookups;
  w.engine->ObjectAdded(h);
  w.world.odfLookups = nullptr;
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
    start = Clock::now();
    benchmark::DoNotOptimize(Replay(lookups));
    time.reference += SecondsSince(start);
    time.measured += added;
    w.world.log.Clear();
    state.SetIterationTime(added);
  }
  state.counters["odf_lookups"] = static_cast<double>(lookups.size());
  time.Report(state, "same_odf_lookups_us");
}
BENCHMARK_CAPTURE(ObjectAddedPerObject, plain, "fwchild")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ObjectAddedPerObject, production_building, "fwrecy")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ObjectAddedPerObject, labelled_feature, "fwportal")->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
