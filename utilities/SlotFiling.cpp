/*
 * Files a unit handle into the first slot holding 0, trying either a contiguous run or a named set
 * of slots, or hands it to roaming when none is free. All three paths share FileAt's
 * bounds-and-empty check.
 */
#include "SlotFiling.h"

#include <algorithm>

#include "TeamPlans.h"

namespace {

bool FileAt(Handle* handles, int handleCount, int slot, Handle h) {
  if (slot < 0 || slot >= handleCount || handles[slot] != 0) return false;
  handles[slot] = h;
  return true;
}

}  // namespace

bool FileInFirstEmpty(Handle* handles, int handleCount, SlotRun run, Handle h) {
  const int first = std::max(run.first.index, 0);
  // The run is clipped to the handle array. For example, first 2, count 3 and handleCount 4 try
  // slots 2 and 3 only.
  const int end = std::min(run.first.index + std::max(run.count, 0), handleCount);
  for (int slot = first; slot < end; ++slot) {
    if (FileAt(handles, handleCount, slot, h)) return true;
  }
  return false;
}

bool FileInFirstEmptyOf(Handle* handles, int handleCount, const ScatteredSlots& slots, Handle h) {
  return std::any_of(slots.begin(), slots.end(), [&](int slot) { return FileAt(handles, handleCount, slot, h); });
}

void FileOrRoam(RulesEngine& engine, Handle* handles, int handleCount, SlotRun run, Handle h) {
  if (!FileInFirstEmpty(handles, handleCount, run, h)) AddRoamer(engine, h, kRoamerDelaySeconds);
}
