// A list of the engine that holds objects of every team in one run of
// entries, packed from the front and oldest first: a count (an int) and the
// entries (handles). The scrap list is one; the per-frame update and the
// object limit at entry compact it with the same DropGone.
#pragma once

#include "RulesEngine.h"

class GlobalList {
 public:
  GlobalList(RulesEngine& engine, layout::Range count, layout::Range entries)
      : engine_(engine), count_(count), entries_(entries) {}

  int Capacity() const { return entries_.count; }
  // The number of entries (a damaged saved game's count is read as 0 to the capacity).
  int Count() const;
  Handle& Entry(int n) { return engine_.Hnd(entries_, n); }

  // Appends h; false (and nothing changes) when the list is full.
  bool Append(Handle h);
  // Takes entry n out: later entries move up one place, the freed last place
  // is cleared to 0 and the count falls by one.
  void RemoveAt(int n);
  // Takes out every entry whose object is no longer around, keeping order.
  void DropGone();

 private:
  RulesEngine& engine_;
  layout::Range count_;
  layout::Range entries_;
};

// The map's scrap objects, oldest first (at most 2048).
inline GlobalList ScrapList(RulesEngine& engine) {
  return GlobalList(engine, layout::kScrapListCount, layout::kScrapListEntries);
}
