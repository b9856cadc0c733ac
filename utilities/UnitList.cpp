/*
 * Keeps a dense list of handles in storage it does not own. The length is held by reference, so
 * every method reads it through Size's clamp. Each entry's flags in every column move together
 * with its handle, so a flag stays with its unit.
 */
#include "UnitList.h"

#include <algorithm>

#include "HostLink.h"

UnitList::UnitList(Handle* entries, int capacity, int& count, std::initializer_list<bool*> flagColumns)
    : entries_(entries), capacity_(std::max(capacity, 0)), count_(count) {
  for (bool* column : flagColumns) {
    // Columns past the third are dropped without notice.
    if (flagColumns_ < kMaxFlagColumns) flags_[flagColumns_++] = column;
  }
}

int UnitList::Size() const { return std::clamp(count_, 0, capacity_); }

bool UnitList::Contains(Handle h) const {
  return h != 0 && std::find(entries_, entries_ + Size(), h) != entries_ + Size();
}

bool UnitList::Append(Handle h) {
  const int size = Size();
  if (size >= capacity_) return false;
  entries_[size] = h;
  for (int c = 0; c < flagColumns_; ++c) flags_[c][size] = false;
  count_ = size + 1;
  return true;
}

void UnitList::RemoveAt(int k) {
  const int size = Size();
  if (k < 0 || k >= size) return;
  for (int m = k; m + 1 < size; ++m) {
    entries_[m] = entries_[m + 1];
    for (int c = 0; c < flagColumns_; ++c) flags_[c][m] = flags_[c][m + 1];
  }
  const int last = size - 1;
  entries_[last] = 0;
  for (int c = 0; c < flagColumns_; ++c) flags_[c][last] = false;
  count_ = last;
}

void UnitList::PruneGone() {
  // k is not advanced after a removal, because RemoveAt shifts the next entry into place k. Size()
  // is reread on each pass because the list shrinks.
  for (int k = 0; k < Size();) {
    if (IsAround(entries_[k])) {
      ++k;
    } else {
      RemoveAt(k);
    }
  }
}
