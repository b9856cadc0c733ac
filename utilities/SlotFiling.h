// Filing the units a mission tracks as they enter the world: each kind has a
// run of handle slots, and a newcomer takes the first slot of its run that
// holds 0. A slot keeps its unit while its handle is not 0, dead or alive, so
// a newcomer never inherits the orders a dead unit was given.
//
// A run is `SlotRun{first, count}`; slots that are not one run are named as
// `ScatteredSlots{a, b, c}` and filed by a function of their own name, so
// that a bare brace pair can only ever mean a run. A Mission files into its
// own handles:
//
//   FileInFirstEmpty({kFirstScavenger, 3}, h);  // three slots from kFirstScavenger
//   FileInFirstEmptyOf(ScatteredSlots{kTurret1, kTurret2}, h);  // those two slots
//
// Slots are named by the mission's handle-slot enum: a handle given where a
// slot is expected does not compile.
#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>

#include "HostFunctions.h"
#include "RulesEngine.h"
#include "SlotKinds.h"

// A run of handle slots: `count` slots from `first`.
struct SlotRun {
  HandleSlotIndex first;
  int count;
};

// Slots that are not one run, tried in the order given. Only ever built by
// name (the constructor is explicit), never from a bare brace list.
class ScatteredSlots {
 public:
  static constexpr int kMaxSlots = 8;

  template <HandleSlotEnum... S>
  explicit constexpr ScatteredSlots(S... slots) : slots_{static_cast<int>(slots)...}, count_(sizeof...(S)) {
    static_assert(sizeof...(S) >= 1 && sizeof...(S) <= kMaxSlots, "name between 1 and 8 slots");
  }

  constexpr const int* begin() const { return slots_; }
  constexpr const int* end() const { return slots_ + count_; }

 private:
  int slots_[kMaxSlots] = {};
  int count_ = 0;
};

// Files h into the first slot of the run that holds 0; false when every slot
// is taken (or the run lies outside the `handleCount` handles).
bool FileInFirstEmpty(Handle* handles, int handleCount, SlotRun run, Handle h);

// The same over slots that are not one run.
bool FileInFirstEmptyOf(Handle* handles, int handleCount, const ScatteredSlots& slots, Handle h);

// The same as FileInFirstEmpty; a unit that finds every slot taken is handed
// to the roaming feature, which moves it on its own.
void FileOrRoam(RulesEngine& engine, Handle* handles, int handleCount, SlotRun run, Handle h);

// How long a unit handed over this way waits between roaming goals.
inline constexpr float kRoamerDelaySeconds = 15.0f;

// A brace pair reads as a run and nothing else: the run form takes no list
// of slots, and the scattered form takes none that is not named; a pair of
// numbers, or a handle for the first slot, names no run.
namespace slot_filing_checks {
enum CheckSlot : int { kCheckSlot = 1, kHandleCount = 8 };
template <typename S>
concept BracePairFilesRun = requires(Handle* handles) {
  { FileInFirstEmpty(handles, S::kHandleCount, {S::kCheckSlot, 2}, Handle{}) } -> std::same_as<bool>;
};
template <typename S>
concept RunFormTakesAList = requires(Handle* handles, std::initializer_list<S> slots) {
  FileInFirstEmpty(handles, S::kHandleCount, slots, Handle{});
};
template <typename S>
concept BracePairFilesScattered = requires(Handle* handles) {
  FileInFirstEmptyOf(handles, S::kHandleCount, {S::kCheckSlot, S::kCheckSlot}, Handle{});
};
template <typename S>
concept NumbersFileRun = requires(Handle* handles) {
  FileInFirstEmpty(handles, S::kHandleCount, {1, 2}, Handle{});
};
template <typename S>
concept HandleFilesRun = requires(Handle* handles, Handle h) {
  FileInFirstEmpty(handles, S::kHandleCount, {h, 2}, h);
};
static_assert(BracePairFilesRun<CheckSlot> && !RunFormTakesAList<CheckSlot> && !BracePairFilesScattered<CheckSlot>);
static_assert(!NumbersFileRun<CheckSlot> && !HandleFilesRun<CheckSlot>);
}  // namespace slot_filing_checks
