// Manual timing for benchmarks that measure a figure and its reference in the
// same iteration, so that their ratio holds on a noisy machine.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace qxbench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sums of the measured figure and its reference over a benchmark's iterations.
struct Beside {
  double measured = 0.0;
  double reference = 0.0;

  // Reports the reference per iteration (in microseconds), measured /
  // reference as "ratio", and the most that ratio should be as "target".
  void Report(benchmark::State& state, const char* referenceName, double target) const {
    const double iterations = static_cast<double>(state.iterations());
    if (iterations == 0.0) return;
    state.counters[referenceName] = reference / iterations * 1e6;
    state.counters["ratio"] = reference > 0.0 ? measured / reference : 0.0;
    state.counters["target"] = target;
  }
};

}  // namespace qxbench
