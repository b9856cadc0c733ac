/*
 * Keeps a packed list inside the engine's saved storage: each method reads the count through the
 * clamped Count, edits entries in place and writes the new count last.
 */
#include "GlobalList.h"

#include <algorithm>

int GlobalList::Count() const { return std::clamp(engine_.ints[count_.first], 0, Capacity()); }

bool GlobalList::Append(Handle h) {
  int n = Count();
  if (n >= Capacity()) return false;
  Entry(n) = h;
  engine_.Int(count_) = n + 1;
  return true;
}

void GlobalList::RemoveAt(int n) {
  int count = Count();
  if (n < 0 || n >= count) return;
  // Shifting from n forward keeps the order; e.g. count 4, n 1: entries 2 and 3 move to places 1
  // and 2, then place 3 is cleared.
  for (int m = n; m + 1 < count; ++m) Entry(m) = Entry(m + 1);
  Entry(count - 1) = 0;
  engine_.Int(count_) = count - 1;
}

// One pass: each entry still around moves up behind the ones kept before it.
void GlobalList::DropGone() {
  int count = Count();
  int kept = 0;
  for (int n = 0; n < count; ++n) {
    Handle h = Entry(n);
    if (IsAround(h)) Entry(kept++) = h;
  }
  for (int n = kept; n < count; ++n) Entry(n) = 0;
  engine_.Int(count_) = kept;
}
