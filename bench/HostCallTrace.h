// The host calls a piece of plug-in code makes, recorded once and replayed at
// their own cost: the reference that the engine's frame, an object's entry and
// a load are measured against.
//
// qxbench defines the host's scripting functions itself, each forwarding to the
// stand-in's own (the dynamic loader finds the stand-in's under the same name)
// and, while a recording runs, keeping the call and its arguments. A replay
// makes the same calls again, straight to the stand-in, with the same
// arguments; what the calls write goes to scratch places.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PluginInterface.h"

namespace qxbench {

// One call kept with its arguments.
class RecordedCall {
 public:
  virtual ~RecordedCall() = default;
  virtual void Replay() = 0;
  virtual bool IsOdfCall() const { return false; }
};

class HostCallTrace {
 public:
  // Starts keeping the calls made from here on (calls the stand-in makes of
  // its own functions inside a call are part of that call, not kept apart).
  void Record();
  void Stop();
  void Replay() const;
  size_t Calls() const { return calls_.size(); }
  size_t OdfCalls() const;
  void Clear() { calls_.clear(); }
  void Add(std::unique_ptr<RecordedCall> call) { calls_.push_back(std::move(call)); }

  // The host-service table a plug-in holds: each of its functions is kept as
  // the scripting functions are, while a trace records (one table at a time).
  static void TraceServicesOf(HostServices& services);

 private:
  std::vector<std::unique_ptr<RecordedCall>> calls_;
};

// Where the recording goes, if one runs (for the forwarding functions).
HostCallTrace* Recording();
// True inside a forwarded call: calls made inside it are not kept.
bool Forwarding();

}  // namespace qxbench
