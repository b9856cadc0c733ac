// Filing the units a mission tracks as they enter the world: each kind has a
// run of handle slots, and a newcomer takes the first slot of its run that
// holds 0. A slot keeps its unit while its handle is not 0, dead or alive, so
// a newcomer never inherits the orders a dead unit was given.
//
// A run is `SlotRun{first, count}`; slots that are not one run are named as
// `ScatteredSlots{a, b, c}` and filed by a function of their own name, so
// that a bare brace pair can only ever mean a run:
//
//   FileInFirstEmpty(handles_, {kFirstScavenger, 3}, h);  // three slots from kFirstScavenger
//   FileInFirstEmptyOf(handles_, ScatteredSlots{kTurret1, kTurret2}, h);  // those two slots
#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>

#include "HostFunctions.h"
#include "RulesEngine.h"

// A run of handle slots: `count` slots from `first`.
struct SlotRun {
  int first;
  int count;
};

// Slots that are not one run, tried in the order given. Only ever built by
// name (the constructor is explicit), never from a bare brace list.
class ScatteredSlots {
 public:
  static constexpr int kMaxSlots = 8;

  template <std::convertible_to<int>... S>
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
// is taken (or the run lies outside the block).
bool FileInFirstEmpty(Handle* handles, int handleCount, SlotRun run, Handle h);

// The same over slots that are not one run.
bool FileInFirstEmptyOf(Handle* handles, int handleCount, const ScatteredSlots& slots, Handle h);

// The same as FileInFirstEmpty; a unit that finds every slot taken is handed
// to the roaming feature, which moves it on its own.
void FileOrRoam(RulesEngine& engine, Handle* handles, int handleCount, SlotRun run, Handle h);

// How long a unit handed over this way waits between roaming goals.
inline constexpr float kRoamerDelaySeconds = 15.0f;

template <size_t H>
bool FileInFirstEmpty(Handle (&handles)[H], SlotRun run, Handle h) {
  return FileInFirstEmpty(handles, static_cast<int>(H), run, h);
}

template <size_t H>
bool FileInFirstEmptyOf(Handle (&handles)[H], const ScatteredSlots& slots, Handle h) {
  return FileInFirstEmptyOf(handles, static_cast<int>(H), slots, h);
}

template <size_t H>
void FileOrRoam(RulesEngine& engine, Handle (&handles)[H], SlotRun run, Handle h) {
  FileOrRoam(engine, handles, static_cast<int>(H), run, h);
}

// A brace pair reads as a run and nothing else: the run form takes no list
// of slots, and the scattered form takes none that is not named.
namespace slot_filing_checks {
template <size_t H>
concept BracePairFilesRun = requires(Handle (&handles)[H]) {
  { FileInFirstEmpty(handles, {1, 2}, Handle{}) } -> std::same_as<bool>;
};
template <size_t H>
concept RunFormTakesAList = requires(Handle (&handles)[H], std::initializer_list<int> slots) {
  FileInFirstEmpty(handles, slots, Handle{});
};
template <size_t H>
concept BracePairFilesScattered = requires(Handle (&handles)[H]) {
  FileInFirstEmptyOf(handles, {1, 2}, Handle{});
};
static_assert(BracePairFilesRun<8> && !RunFormTakesAList<8> && !BracePairFilesScattered<8>);
}  // namespace slot_filing_checks
