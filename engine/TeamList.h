// A per-team list of the engine: for each team a count (an int) and up to 128
// entries (handles), with per-entry fields kept in parallel in any of the
// blocks and tables. Every list-based feature reaches its list through this
// piece, so the rules for adding, dropping and moving entries are written once.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "RulesEngine.h"

// A rule the upkeep asks about an entry (team t, entry n): a callable the
// caller keeps alive for the call, or none. Taken by reference, so handing
// one over costs no allocation.
class EntryRule {
 public:
  EntryRule(std::nullptr_t) {}  // none
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, EntryRule>>>
  EntryRule(F&& f)
      : callable_(const_cast<void*>(static_cast<const void*>(&f))), call_([](void* c, int t, int n) {
          return static_cast<bool>((*static_cast<std::remove_reference_t<F>*>(c))(t, n));
        }) {}
  explicit operator bool() const { return call_ != nullptr; }
  bool operator()(int t, int n) const { return call_(callable_, t, n); }

 private:
  void* callable_ = nullptr;
  bool (*call_)(void*, int, int) = nullptr;
};

struct ListFields {
  std::vector<layout::ListRows> bools, floats, handles, ints;
  std::vector<layout::SlotRows> slotBools, slotHandles;  // eight values per entry
  std::vector<NameTable RulesEngine::*> names;
  std::vector<MatrixTable RulesEngine::*> matrices;
  // The entries are buildings: when one changes team, its taps join that team first.
  bool moveTaps = false;
};

class TeamList {
 public:
  TeamList(RulesEngine& engine, const layout::ListLayout& list, const ListFields& fields = kNoFields);

  // The number of entries of team t (a damaged saved game's count is read as 0 to 128).
  int Count(int t) const {
    if (t < 0 || t >= kEngineTeams) return 0;
    const int count = engine_.ints[list_.count.first + t];
    return count < 0 ? 0 : count > kListEntries ? kListEntries : count;
  }
  Handle& Entry(int t, int n) { return engine_.Hnd(layout::ListRows{list_.entriesFirst}, t, n); }
  bool Contains(int t, Handle h) const;
  // True when no team's list holds an entry: one look at the list's counts,
  // so that a feature whose lists are empty costs nothing in the frame.
  bool Empty() const {
    const int* count = &engine_.ints[list_.count.first];
    int any = 0;
    for (int t = 0; t < kEngineTeams; ++t) any |= count[t];
    return any == 0;
  }

  // Appends h to team t's list with every field cleared. Gives the new entry's
  // index, or -1 when the list already holds 128 entries (the addition is ignored).
  int Append(int t, Handle h);
  // Takes entry n out: later entries move down one place and the freed last
  // place is cleared.
  void RemoveAt(int t, int n);
  // Moves entry n of team t, with all its fields, to the end of team u's list;
  // when u's list is full the entry is dropped. Gives the new index or -1.
  int MoveTo(int t, int n, int u);

  // The per-frame upkeep: from entry 0 of every team, an entry whose object is
  // gone is dropped and one whose object now belongs to another team moves to
  // that team's list; order is kept.
  // An empty list is not walked.
  void Upkeep() { Upkeep(nullptr, nullptr); }
  // The same, except that an entry for which staysPut(t, n) holds keeps its
  // place although its object now belongs to another team.
  void Upkeep(EntryRule staysPut) { Upkeep(staysPut, nullptr); }
  // The same, except that an entry whose object is gone is first handed to
  // leaving(t, n), which tells whether to drop it (false keeps it in place).
  void Upkeep(EntryRule staysPut, EntryRule leaving);
  // The upkeep of team t's list alone, for features that keep their teams one
  // after another. Gives how many entries were dropped because their object
  // was gone (moves to another team are not counted).
  int UpkeepTeam(int t);
  // Only drops entries whose object is gone (for lists that never move).
  void DropGone();
  // The upkeep of team t's list alone, from entry 0 up to the first entry that
  // stays; gives that entry's index, or -1 when none is left.
  int UpkeepToFirstKept(int t);

  static const ListFields kNoFields;

 private:
  // Drops or moves entry n of team t as the upkeep does; gives whether it stayed.
  bool KeepsPlace(int t, int n, bool around, EntryRule staysPut, EntryRule leaving);
  bool KeepsPlaceOn(int t, int n, int u, EntryRule staysPut);
  void CopyFields(int t, int n, int u, int m);
  void ClearFields(int t, int n);
  void SetCount(int t, int count);

  RulesEngine& engine_;
  const layout::ListLayout& list_;
  const ListFields& fields_;
};
