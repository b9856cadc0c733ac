#include "SlotFiling.h"

#include <algorithm>

#include "TeamPlans.h"

bool FileInFirstEmpty(Handle* handles, int handleCount, SlotRun run, Handle h) {
  const int first = std::max(run.first, 0);
  const int end = std::min(run.first + std::max(run.count, 0), handleCount);
  for (int k = first; k < end; ++k) {
    if (handles[k] != 0) continue;
    handles[k] = h;
    return true;
  }
  return false;
}

bool FileInFirstEmptyOf(Handle* handles, int handleCount, const ScatteredSlots& slots, Handle h) {
  for (int slot : slots) {
    if (FileInFirstEmpty(handles, handleCount, SlotRun{slot, 1}, h)) return true;
  }
  return false;
}

void FileOrRoam(RulesEngine& engine, Handle* handles, int handleCount, SlotRun run, Handle h) {
  if (!FileInFirstEmpty(handles, handleCount, run, h)) AddRoamer(engine, h, kRoamerDelaySeconds);
}
