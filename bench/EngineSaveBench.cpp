// Saving and loading the engine record through the stand-in's stream, beside a
// plain copy of the same number of bytes measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "RulesEngine.h"
#include "World.h"

namespace {

void EngineSaveAndLoad(benchmark::State& state) {
  qxs::World world;
  qxs::Install(&world);
  auto engine = std::make_unique<RulesEngine>();
  engine->lavaOutlines[0].assign(32, {1.0f, 2.0f});
  size_t bytes = 0;
  for (auto _ : state) {
    world.stream.BeginWrite();
    engine->Save();
    world.stream.BeginRead();
    engine->Load(false);
    bytes = world.stream.Bytes().size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["bytes"] = static_cast<double>(bytes);
  qxs::Install(nullptr);
}
BENCHMARK(EngineSaveAndLoad)->Unit(benchmark::kMicrosecond);

// The reference: the same bytes copied out and back with memcpy.
void MemcpyOfTheSameBytes(benchmark::State& state) {
  const size_t bytes = 1922476 + 8 * 32;
  std::vector<unsigned char> record(bytes, 1), stream;
  for (auto _ : state) {
    stream.resize(bytes);
    std::memcpy(stream.data(), record.data(), bytes);
    std::memcpy(record.data(), stream.data(), bytes);
    benchmark::DoNotOptimize(record.data());
    stream.clear();
    stream.shrink_to_fit();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(MemcpyOfTheSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
