/*
 * Keeps each team's entries packed from place 0, with the count in the int block and the handles
 * in the handle block. Removal shifts later entries down and zeroes the freed last place, so
 * places past the count stay 0. The upkeep walks each team from place 0 and drops entries whose
 * object is gone, or moves them to the end of the new team's list with every parallel field. A
 * step that drops, moves or runs a rule can change the counts, so the walk reads the count again
 * and advances only past an entry that stayed.
 */
#include "TeamList.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSlots = 8;
constexpr int kTaps = 8;

// Slot rows are laid out team first, then slot, then entry; for example t=1, s=2, n=3 gives first
// + 128*8 + 128*2 + 3 = first + 1283.
int SlotIndex(const layout::SlotRows& rows, int t, int s, int n) {
  return rows.first + kListEntries * kSlots * t + kListEntries * s + n;
}

bool IsTeam(int team) { return team >= 0 && team < kEngineTeams; }

}  // namespace

const ListFields TeamList::kNoFields{};

TeamList::TeamList(RulesEngine& engine, const layout::ListLayout& list, const ListFields& fields)
    : engine_(engine), list_(list), fields_(fields) {}

void TeamList::SetCount(int t, int count) { engine_.Int(list_.count, t) = count; }

// Count gives 0 for a team outside the range, so such a team never contains anything.
bool TeamList::Contains(int t, Handle h) const {
  for (int n = 0; n < Count(t); ++n) {
    if (engine_.handles[list_.entriesFirst + kListEntries * t + n] == h) return true;
  }
  return false;
}

int TeamList::Append(int t, Handle h) {
  int n = Count(t);
  if (!IsTeam(t) || n >= kListEntries) return -1;
  Entry(t, n) = h;
  ClearFields(t, n);
  SetCount(t, n + 1);
  return n;
}

// Copying upward moves each source before its place is overwritten; for example, with count 4 and
// n=1, entries 2 and 3 move to 1 and 2, place 3 is zeroed and the count becomes 3.
void TeamList::RemoveAt(int t, int n) {
  int count = Count(t);
  if (!IsTeam(t) || n < 0 || n >= count) return;
  for (int m = n; m + 1 < count; ++m) {
    Entry(t, m) = Entry(t, m + 1);
    CopyFields(t, m + 1, t, m);
  }
  Entry(t, count - 1) = 0;
  ClearFields(t, count - 1);
  SetCount(t, count - 1);
}

// The copy happens before RemoveAt, which clears place n and everything it shifts.
int TeamList::MoveTo(int t, int n, int u) {
  if (!IsTeam(t) || !IsTeam(u) || n < 0 || n >= Count(t)) return -1;
  int m = Count(u);
  if (m < kListEntries) {
    Entry(u, m) = Entry(t, n);
    CopyFields(t, n, u, m);
    SetCount(u, m + 1);
  } else {
    m = -1;
  }
  RemoveAt(t, n);
  return m;
}

// An entry whose object is around and still on its team is passed at once;
// the rest goes through KeepsPlace, after which the list is read again (a
// rule may have built or removed objects, and so changed the lists).
void TeamList::Upkeep(EntryRule staysPut, EntryRule leaving) {
  if (Empty()) return;
  for (int t = 0; t < kEngineTeams; ++t) {
    const Handle* entries = &Entry(t, 0);
    int count = Count(t);
    // entries[n] is read fresh on each pass, so after a drop or move it holds the entry that slid
    // down into place n.
    for (int n = 0; n < count;) {
      const Handle h = entries[n];
      if (!IsAround(h)) {
        if (KeepsPlace(t, n, false, staysPut, leaving)) ++n;
        count = Count(t);
        continue;
      }
      const int u = GetTeamNum(h);
      if (u == t) {
        ++n;
        continue;
      }
      if (KeepsPlaceOn(t, n, u, staysPut)) ++n;
      count = Count(t);
    }
  }
}

// The host is asked twice whether each object is around, as this upkeep
// always has: the calls a frame makes stay as they were.
int TeamList::UpkeepTeam(int t) {
  int dropped = 0;
  int n = 0;
  while (n < Count(t)) {
    const bool gone = !IsAround(Entry(t, n));
    // `gone` is taken before KeepsPlace can shift the list. On any outcome but staying, the next
    // entry now sits at n. Only a gone object counts as dropped.
    if (KeepsPlace(t, n, IsAround(Entry(t, n)), nullptr, nullptr)) {
      ++n;
    } else if (gone) {
      ++dropped;
    }
  }
  return dropped;
}

int TeamList::UpkeepToFirstKept(int t) {
  while (Count(t) > 0) {
    // Each miss takes entry 0 out of team t's list, so the loop ends when entry 0 stays or the
    // list is empty.
    if (KeepsPlace(t, 0, IsAround(Entry(t, 0)), nullptr, nullptr)) return 0;
  }
  return -1;
}

// `around`: what IsAround answered for the entry's object just now.
bool TeamList::KeepsPlace(int t, int n, bool around, EntryRule staysPut, EntryRule leaving) {
  Handle h = Entry(t, n);
  if (!around) {
    // When the rule says keep, true is returned so the caller steps past the entry.
    if (leaving && !leaving(t, n)) return true;
    RemoveAt(t, n);
    return false;
  }
  return KeepsPlaceOn(t, n, GetTeamNum(h), staysPut);
}

// `u`: what GetTeamNum answered for the entry's object just now.
bool TeamList::KeepsPlaceOn(int t, int n, int u, EntryRule staysPut) {
  const Handle h = Entry(t, n);
  // A team number outside the engine's range leaves the entry where it is, as does a staysPut that
  // holds.
  if (u == t || !IsTeam(u) || (staysPut && staysPut(t, n))) return true;
  if (fields_.moveTaps) {
    // The taps join team u before the building's entry moves.
    for (int i = 0; i < kTaps; ++i) {
      Handle tap = GetTap(h, i);
      if (IsAround(tap)) SetTeamNum(tap, u);
    }
  }
  // MoveTo's result is ignored because the entry leaves team t's list either way, even when u's
  // list is full.
  MoveTo(t, n, u);
  return false;
}

void TeamList::DropGone() {
  if (Empty()) return;
  for (int t = 0; t < kEngineTeams; ++t) {
    int n = 0;
    while (n < Count(t)) {
      if (IsAround(Entry(t, n))) {
        ++n;
      } else {
        RemoveAt(t, n);
      }
    }
  }
}

void TeamList::CopyFields(int t, int n, int u, int m) {
  RulesEngine& e = engine_;
  for (auto rows : fields_.bools) e.Bool(rows, u, m) = e.Bool(rows, t, n);
  for (auto rows : fields_.floats) e.Float(rows, u, m) = e.Float(rows, t, n);
  for (auto rows : fields_.handles) e.Hnd(rows, u, m) = e.Hnd(rows, t, n);
  for (auto rows : fields_.ints) e.Int(rows, u, m) = e.Int(rows, t, n);
  for (const auto& rows : fields_.slotBools) {
    for (int s = 0; s < rows.slots; ++s) e.bools[SlotIndex(rows, u, s, m)] = e.bools[SlotIndex(rows, t, s, n)];
  }
  for (const auto& rows : fields_.slotHandles) {
    for (int s = 0; s < rows.slots; ++s) e.handles[SlotIndex(rows, u, s, m)] = e.handles[SlotIndex(rows, t, s, n)];
  }
  // Names are copied as whole kEngineNameSize buffers, including the bytes after the terminator.
  for (auto table : fields_.names) std::memcpy((e.*table)[u][m], (e.*table)[t][n], kEngineNameSize);
  for (auto table : fields_.matrices) (e.*table)[u][m] = (e.*table)[t][n];
}

void TeamList::ClearFields(int t, int n) {
  RulesEngine& e = engine_;
  for (auto rows : fields_.bools) e.Bool(rows, t, n) = false;
  for (auto rows : fields_.floats) e.Float(rows, t, n) = 0.0f;
  for (auto rows : fields_.handles) e.Hnd(rows, t, n) = 0;
  for (auto rows : fields_.ints) e.Int(rows, t, n) = 0;
  for (const auto& rows : fields_.slotBools) {
    for (int s = 0; s < rows.slots; ++s) e.bools[SlotIndex(rows, t, s, n)] = false;
  }
  for (const auto& rows : fields_.slotHandles) {
    for (int s = 0; s < rows.slots; ++s) e.handles[SlotIndex(rows, t, s, n)] = 0;
  }
  for (auto table : fields_.names) std::memset((e.*table)[t][n], 0, kEngineNameSize);
  for (auto table : fields_.matrices) (e.*table)[t][n] = kZeroMatrix;
}
