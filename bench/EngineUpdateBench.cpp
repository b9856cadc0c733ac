// The engine's per-frame update on an empty, a quarter-full and a full world,
// beside the host calls that frame made, recorded once and replayed at their
// own cost in the same iteration: "ratio" is the frame's time over theirs,
// what the engine adds beyond the calls its rules make (target: at most 1.3).
// The replay walks a flat trace; what the walk costs beyond the calls (the
// same records walked into functions that do nothing, "dispatch_us") is
// measured in the same iteration and left out of the reference.
// "host_share" is the share of the frame's own time spent inside host calls,
// from a profile of frames played after the timed ones.
//
// And how the frame grows: the same mix of objects for 4 teams and for 16,
// the frame's time ratio beside its call ratio (target: at most 1.1 times).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchClock.h"
#include "FullWorld.h"
#include "HostCallTrace.h"

namespace {

using qxbench::Clock;
using qxbench::SecondsSince;

constexpr int kWarmUpFrames = 20;
// Frames recorded before timing: the rules that act every second or every
// third second come round once in them, and the timed frames replay them in turn.
constexpr int kRecordedFrames = 30;
// Frames profiled after timing, for the share of the frame inside host calls.
constexpr int kProfiledFrames = 30;
constexpr double kFrameTarget = 1.3;
constexpr double kLinearityTarget = 1.1;

// Replays a frame's calls with the world's plug-in away (a build reports to
// nobody), and takes away what the replay built. Gives the replay's time less
// its dispatch, which is added to `dispatch`.
double TimeReplay(qxs::World& world, qxbench::HostCallTrace& calls, double& dispatch) {
  qxs::PluginEvents* plugin = world.Plugin();
  const int objects = world.ObjectCount();
  world.Attach(nullptr);
  Clock::time_point start = Clock::now();
  calls.WalkDispatch();
  const double walk = SecondsSince(start);
  start = Clock::now();
  calls.Replay();
  const double replay = SecondsSince(start);
  world.Attach(plugin);
  if (world.ObjectCount() != objects) {
    std::vector<Handle> handles = world.Handles();
    for (size_t k = static_cast<size_t>(objects); k < handles.size(); ++k) world.Remove(handles[k]);
  }
  world.log.Clear();
  dispatch += walk;
  return replay - walk;
}

// The share of the engine's frame spent inside host calls, over a few frames.
double HostShareOfFrames(fullworld::EngineWorld& w, int frames) {
  qxbench::HostShare share;
  for (int i = 0; i < frames; ++i) {
    w.world.AdvanceClock();
    w.world.RefileNow();
    share.Start();
    w.engine->Update();
    share.Stop();
    w.world.AfterFrame();
    w.world.log.Clear();
  }
  return share.Share();
}

void EngineUpdatePerFrame(benchmark::State& state, fullworld::Size size) {
  fullworld::EngineWorld w;
  // The product's own files, as in a game: the markers the rules build exist.
  w.world.LoadSharedData(QX_DATA_DIR "/common");
  fullworld::Populate(w.world, size);
  for (int i = 0; i < kWarmUpFrames; ++i) w.Frame();
  qxbench::HostCallTrace::TraceServicesOf(Host());
  std::vector<qxbench::HostCallTrace> recorded(kRecordedFrames);
  double recordedCalls = 0.0;
  for (qxbench::HostCallTrace& frame : recorded) {
    w.world.AdvanceClock();
    w.world.RefileNow();
    frame.Record();
    w.engine->Update();
    frame.Stop();
    w.world.AfterFrame();
    w.world.log.Clear();
    recordedCalls += static_cast<double>(frame.Calls());
  }
  qxbench::Beside time;
  double dispatch = 0.0;
  size_t phase = 0;
  for (auto _ : state) {
    w.world.AdvanceClock();
    w.world.RefileNow();  // the world's own step, before the scripts run
    const Clock::time_point start = Clock::now();
    w.engine->Update();
    const double frame = SecondsSince(start);
    w.world.AfterFrame();
    w.world.log.Clear();
    time.reference += TimeReplay(w.world, recorded[phase], dispatch);
    phase = (phase + 1) % recorded.size();
    time.measured += frame;
    state.SetIterationTime(frame);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["objects"] = w.world.ObjectCount();
  state.counters["calls_per_frame"] = recordedCalls / kRecordedFrames;
  state.counters["us_per_object"] =
      w.world.ObjectCount() ? time.measured / iterations * 1e6 / w.world.ObjectCount() : 0;
  state.counters["dispatch_us"] = iterations > 0 ? dispatch / iterations * 1e6 : 0.0;
  state.counters["host_share"] = HostShareOfFrames(w, kProfiledFrames);
  time.Report(state, "host_calls_us", kFrameTarget);
}
BENCHMARK_CAPTURE(EngineUpdatePerFrame, empty, fullworld::kEmpty)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineUpdatePerFrame, quarter_full, fullworld::kQuarterFull)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineUpdatePerFrame, full, fullworld::kFull)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same per-team mix (each team's production buildings, three objects of
// every listed kind and 128 scrap) for 4 teams and for 16. Rules that pair
// objects of different teams (portals and travellers, command posts and
// enemy teams) make more calls per object as teams are added; the frame may
// grow with its calls, not faster.
constexpr int kPerKind = 3;
constexpr int kScrapPerTeam = 128;

struct TeamsWorld {
  explicit TeamsWorld(int teams) {
    w.world.LoadSharedData(QX_DATA_DIR "/common");
    fullworld::PopulateTeams(w.world, teams, kPerKind, kScrapPerTeam);
    for (int i = 0; i < kWarmUpFrames; ++i) w.Frame();
  }
  // One frame's time; its calls are added to `calls`.
  double Frame(double& calls) {
    qxs::Install(&w.world);
    w.world.AdvanceClock();
    w.world.RefileNow();
    const std::uint64_t before = w.world.calls;
    const Clock::time_point start = Clock::now();
    w.engine->Update();
    const double seconds = SecondsSince(start);
    calls += static_cast<double>(w.world.calls - before);
    w.world.AfterFrame();
    w.world.log.Clear();
    return seconds;
  }
  fullworld::EngineWorld w;
};

void EngineUpdateLinearity(benchmark::State& state) {
  TeamsWorld four(4), sixteen(16);
  double time4 = 0.0, time16 = 0.0, calls4 = 0.0, calls16 = 0.0;
  for (auto _ : state) {
    time4 += four.Frame(calls4);
    const double frame16 = sixteen.Frame(calls16);
    time16 += frame16;
    state.SetIterationTime(frame16);
  }
  const double timeRatio = time4 > 0.0 ? time16 / time4 : 0.0;
  const double callRatio = calls4 > 0.0 ? calls16 / calls4 : 0.0;
  state.counters["objects_4"] = four.w.world.ObjectCount();
  state.counters["objects_16"] = sixteen.w.world.ObjectCount();
  qxs::Install(&four.w.world);
  state.counters["host_share_4"] = HostShareOfFrames(four.w, kProfiledFrames);
  qxs::Install(&sixteen.w.world);
  state.counters["host_share_16"] = HostShareOfFrames(sixteen.w, kProfiledFrames);
  state.counters["time_ratio"] = timeRatio;
  state.counters["call_ratio"] = callRatio;
  state.counters["ratio"] = callRatio > 0.0 ? timeRatio / callRatio : 0.0;
  state.counters["target"] = kLinearityTarget;
}
BENCHMARK(EngineUpdateLinearity)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
