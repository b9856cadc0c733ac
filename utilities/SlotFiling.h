// Filing the units a mission tracks as they enter the world: each kind has a
// run of handle slots, and a newcomer takes the first slot of its run that
// holds 0. A slot keeps its unit while its handle is not 0, dead or alive, so
// a newcomer never inherits the orders a dead unit was given.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "HostFunctions.h"
#include "RulesEngine.h"

// A run of handle slots: `count` slots from `first`.
struct SlotRun {
  int first;
  int count;
};

// Files h into the first slot of the run that holds 0; false when every slot
// is taken (or the run lies outside the block).
bool FileInFirstEmpty(Handle* handles, int handleCount, SlotRun run, Handle h);

// The same over slots that are not one run, tried in the order given.
bool FileInFirstEmpty(Handle* handles, int handleCount, std::initializer_list<int> slots, Handle h);

// The same; a unit that finds every slot taken is handed to the roaming
// feature, which moves it on its own.
void FileOrRoam(RulesEngine& engine, Handle* handles, int handleCount, SlotRun run, Handle h);

// How long a unit handed over this way waits between roaming goals.
inline constexpr float kRoamerDelaySeconds = 15.0f;

template <size_t H>
bool FileInFirstEmpty(Handle (&handles)[H], SlotRun run, Handle h) {
  return FileInFirstEmpty(handles, static_cast<int>(H), run, h);
}

template <size_t H>
void FileOrRoam(RulesEngine& engine, Handle (&handles)[H], SlotRun run, Handle h) {
  FileOrRoam(engine, handles, static_cast<int>(H), run, h);
}

template <size_t H>
bool FileInFirstEmpty(Handle (&handles)[H], std::initializer_list<int> slots, Handle h) {
  return FileInFirstEmpty(handles, static_cast<int>(H), slots, h);
}
