#include "UnitList.h"

#include <algorithm>

#include "HostLink.h"

UnitList::UnitList(Handle* entries, int capacity, int& count, std::initializer_list<bool*> flagColumns)
    : entries_(entries), capacity_(capacity), count_(count) {
  for (bool* column : flagColumns) {
    if (flagColumns_ < kMaxFlagColumns) flags_[flagColumns_++] = column;
  }
  if (count_ < 0 || count_ > capacity_) {
    count_ = std::clamp(count_, 0, capacity_);
    ConsoleLine("saved game: a unit list's length is out of range; %d is used", count_);
  }
}

bool UnitList::Contains(Handle h) const {
  return h != 0 && std::find(entries_, entries_ + count_, h) != entries_ + count_;
}

bool UnitList::Append(Handle h) {
  if (Full()) return false;
  entries_[count_] = h;
  for (int c = 0; c < flagColumns_; ++c) flags_[c][count_] = false;
  ++count_;
  return true;
}

void UnitList::RemoveAt(int k) {
  if (k < 0 || k >= count_) return;
  for (int m = k; m + 1 < count_; ++m) {
    entries_[m] = entries_[m + 1];
    for (int c = 0; c < flagColumns_; ++c) flags_[c][m] = flags_[c][m + 1];
  }
  --count_;
  entries_[count_] = 0;
  for (int c = 0; c < flagColumns_; ++c) flags_[c][count_] = false;
}

void UnitList::PruneGone() {
  for (int k = 0; k < count_;) {
    if (IsAround(entries_[k])) {
      ++k;
    } else {
      RemoveAt(k);
    }
  }
}
