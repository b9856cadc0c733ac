// The host calls a piece of plug-in code makes, recorded once and replayed at
// their own cost: the reference that the engine's frame, an object's entry and
// a load are measured against.
//
// qxbench defines the host's scripting functions itself, each forwarding to the
// stand-in's own (the dynamic loader finds the stand-in's under the same name)
// and, while a recording runs, keeping the call and its arguments. A replay
// makes the same calls again, through the same forwarding, with the same
// arguments; what the calls write goes to scratch places.
//
// The trace is flat: every call is one record in one run of memory (its
// arguments, texts and scratch places inline), reached by a plain function
// pointer. What walking it costs beyond the calls themselves is measured by
// walking the same records into functions that do nothing (the dispatch), so
// that a reference can leave it out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PluginInterface.h"

namespace qxbench {

class HostCallTrace {
 public:
  // Starts keeping the calls made from here on (calls the stand-in makes of
  // its own functions inside a call are part of that call, not kept apart).
  void Record();
  void Stop();
  // Makes the recorded calls again.
  void Replay();
  // Walks the same records, reading each, into functions that do nothing:
  // what a replay costs beyond its calls.
  void WalkDispatch();
  size_t Calls() const { return calls_; }
  size_t OdfCalls() const { return odfCalls_; }
  size_t Bytes() const { return words_.size() * sizeof(std::uint64_t); }
  void Clear();

  // Room for a record of `words` words of payload after its header; gives
  // the payload (internal: the forwarding functions fill it).
  std::uint64_t* Add(void (*replay)(std::uint64_t*), void (*dispatch)(const std::uint64_t*), size_t words, bool odf);

  // The host-service table a plug-in holds: each of its functions is kept as
  // the scripting functions are, while a trace records (one table at a time).
  static void TraceServicesOf(HostServices& services);

 private:
  std::vector<std::uint64_t> words_;
  size_t calls_ = 0;
  size_t odfCalls_ = 0;
};

// Where the recording goes, if one runs (for the forwarding functions).
HostCallTrace* Recording();
// True inside a forwarded call: calls made inside it are not kept.
bool Forwarding();

// A profile of where a piece of code spends its time: between Start and
// Stop, the time inside the host's calls (from the forwarding function's
// entry to its return, outermost calls only) is summed, in the processor's
// clock ticks, beside the time in all.
class HostShare {
 public:
  void Start();
  void Stop();
  // The share of the profiled time spent inside host calls.
  double Share() const { return ticks_ ? static_cast<double>(inside_) / static_cast<double>(ticks_) : 0.0; }

 private:
  std::uint64_t startTicks_ = 0;
  std::uint64_t startInside_ = 0;
  std::uint64_t ticks_ = 0;
  std::uint64_t inside_ = 0;
};

}  // namespace qxbench
