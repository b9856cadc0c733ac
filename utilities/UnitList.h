// A list of units kept in the mission's saved blocks: up to `capacity`
// handles in a run of handle slots, its length in an int slot, and as many
// as three bool columns of per-entry flags beside it. Entries stay dense and
// in the order they came.
#pragma once

#include <initializer_list>
#include <tuple>

#include "HostFunctions.h"
#include "SlotKinds.h"

class UnitList {
 public:
  static constexpr int kMaxFlagColumns = 3;

  // `flagColumns` are the first bools of each column (capacity bools each).
  // The length lives in the int slot, which a saved game may have filled
  // after the list was made: every use reads it within 0 to capacity.
  UnitList(Handle* entries, int capacity, int& count, std::initializer_list<bool*> flagColumns = {});

  int Size() const;
  bool Empty() const { return Size() == 0; }
  bool Full() const { return Size() >= capacity_; }
  Handle operator[](int k) const { return entries_[k]; }
  bool& Flag(int column, int k) { return flags_[column][k]; }
  bool Contains(Handle h) const;

  // Adds h at the end with its flags clear; a full list ignores it (false).
  bool Append(Handle h);
  // Entry k goes; the later entries and their flags move down one place and
  // the place freed at the end is cleared.
  void RemoveAt(int k);
  // Every entry whose object is no longer around goes, order kept.
  void PruneGone();

 private:
  Handle* entries_;
  int capacity_;
  int& count_;
  bool* flags_[kMaxFlagColumns] = {};
  int flagColumns_ = 0;
};

// Where a mission keeps a unit list, declared beside its slot names:
//
//   inline constexpr UnitListRun kTankList{kFirstListedTank, kTankListCapacity, kTankCount,
//                                          kFirstTankFollows, kFirstTankAttacked};
//
// the run of handle slots, its capacity, the int slot that holds its length
// and the first bool of each flag column. A run or a column that reaches past
// its block does not compile; a Mission's ListOf(kTankList) gives the list.
template <HandleSlotEnum H, IntSlotEnum I, BoolSlotEnum... B>
struct UnitListRun {
  consteval UnitListRun(H firstEntry, int entries, I length, B... flagColumns)
      : first(firstEntry), capacity(entries), count(length), flags(flagColumns...) {
    static_assert(sizeof...(B) <= UnitList::kMaxFlagColumns, "a unit list has at most three flag columns");
    if (capacity < 1 || !RunFits(first, capacity) || !(RunFits(flagColumns, capacity) && ...)) {
      DeclaredRunLiesOutsideItsBlock();
    }
  }

  H first;
  int capacity;
  I count;
  std::tuple<B...> flags;
};
