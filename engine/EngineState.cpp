// The record's fresh state, and saving and loading it whole.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "EngineRecord.h"
#include "HostLink.h"
#include "RulesEngine.h"
#include "SavedCounts.h"
#include "SavedParts.h"

namespace {

// Sets the bytes to zero. Whole pages are handed back to the system, which
// gives zeros when they are next touched: a page never touched (a fresh
// record, allocated zero-filled) costs nothing, where writing zeros would make
// the system find a page for it. The record lives in private memory of the
// process (the mission object's allocation), where that holds.
void ClearBytes(void* begin, size_t size) {
  auto* first = static_cast<unsigned char*>(begin);
  unsigned char* const end = first + size;
#if defined(__linux__)
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(first) + page - 1) / page * page;
  const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(end) / page * page;
  if (page > 0 && to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0) {
    std::memset(first, 0, from - reinterpret_cast<std::uintptr_t>(first));
    std::memset(reinterpret_cast<unsigned char*>(to), 0,
                static_cast<size_t>(end - reinterpret_cast<unsigned char*>(to)));
    return;
  }
#endif
  std::memset(first, 0, size);
}

}  // namespace

RulesEngine::~RulesEngine() {
  for (int k = kLavaFields - 1; k >= 0; --k) LavaOutline().swap(lavaOutlines[k]);
}

void RulesEngine::BindBlocks() {
  blocks = VariableBlocks{bools,   layout::kBoolCount,   floats, layout::kFloatCount,
                          handles, layout::kHandleCount, ints,   layout::kIntCount};
  tickRate = 10;
}

void RulesEngine::Init() {
  for (LavaOutline& outline : lavaOutlines) outline.clear();
  BindBlocks();
  // The blocks and tables, from bools to savedOnFootWeapons, lie one after
  // another in the record: one pass clears them all, so a fresh record
  // costs one pass over its memory.
  unsigned char* first = reinterpret_cast<unsigned char*>(bools);
  unsigned char* end = reinterpret_cast<unsigned char*>(&savedOnFootWeapons) + sizeof savedOnFootWeapons;
  std::memset(first, 0, static_cast<size_t>(end - first));
}

bool RulesEngine::Save() { return WriteRecord(EngineRecord(), this); }

bool RulesEngine::Load(bool fresh) {
  // The host writes its tick rate, which the saved game does not hold, on a
  // load as on a fresh start: the engine's frame counts (undeploy, launch
  // pads, reloads) follow the rate the loaded game runs at, not the 10 a new
  // record starts with.
  EnableHighTPS(tickRate);
  if (fresh) {
    // The four blocks lie one after another, bools to ints.
    ClearBytes(bools, static_cast<size_t>(reinterpret_cast<unsigned char*>(ints + layout::kIntCount) -
                                          reinterpret_cast<unsigned char*>(bools)));
    ParkHiddenHelpers();
    return true;
  }
  PartReader reader("the rules engine record");
  ReadRecord(EngineRecord(), this, reader);
  return reader.Report();
}

// A list clears each place it frees: a handle past the count is a record
// read out of step (a handle block shifted by a few places moves handles
// into the empty ends of the lists).
void RulesEngine::CheckEntriesPastTheCount(PartReader& reader, const SavedCount& c, int k) {
  const int first = c.entries + c.high * k;
  const int count = ints[c.ints.first + k];
  if (!reader.Ok() || AllZero(handles + first + count, c.high - count)) return;
  for (int n = count; n < c.high; ++n) {
    if (handles[first + n] == 0) continue;
    char team[kNameSize] = "";
    if (c.ints.count > 1) std::snprintf(team, sizeof team, " of team %d", k);
    char part[kMessageSize];
    std::snprintf(part, sizeof part, "%s%s (handle %d, past its %d entries, holds %d)", c.name, team, first + n, count,
                  handles[first + n]);
    reader.Fail(part);
    return;
  }
}

// A count outside its range would send a list or a loop beyond its table,
// and no play leaves one there: the record is damaged, or read out of step.
// So is one whose updates ran without the session set-up they start with.
void RulesEngine::CheckLoadedBlocks(PartReader& reader) {
  for (const SavedCount& c : kSavedCounts) {
    for (int k = 0; k < c.ints.count; ++k) {
      const int slot = c.ints.first + k;
      auto name = [&c, k, slot](char* text, size_t size) {
        if (c.ints.count == 1) {
          IntSlotName{c.name, slot}(text, size);
        } else {
          std::snprintf(text, size, "%s of team %d, int %d", c.name, k, slot);
        }
      };
      reader.Bounded(name, ints[slot], c.low, c.high);
      if (c.entries != SavedCount::kNoEntries) CheckEntriesPastTheCount(reader, c, k);
    }
  }
  // The first update sets the session up and then counts itself; the
  // helpers are parked by then.
  const int updates = ints[layout::kUpdateCount.first];
  const bool setUp = bools[layout::kSessionSetUp.first];
  if (reader.Ok() && (setUp != (updates > 0) || (setUp && !bools[layout::kHelpersParked.first]))) {
    char part[kMessageSize];
    std::snprintf(part, sizeof part, "session set-up (bools %d and %d are %d and %d after %d updates)",
                  layout::kSessionSetUp.first, layout::kHelpersParked.first, bools[layout::kSessionSetUp.first],
                  bools[layout::kHelpersParked.first], updates);
    reader.Fail(part);
  }
}

namespace {

// Every element of a matrix the host gave (a position and its orientation) is
// a float a saved game keeps; rows never given hold zeros.
void CheckMatrixTable(const MatrixTable& table, const char* name, PartReader& reader) {
  constexpr int kElements = static_cast<int>(sizeof(Matrix) / sizeof(float));
  for (int t = 0; t < kEngineTeams && reader.Ok(); ++t) {
    for (int n = 0; n < kListEntries && reader.Ok(); ++n) {
      float elements[kElements];
      std::memcpy(elements, &table[t][n], sizeof elements);
      for (int k = 0; k < kElements; ++k) {
        if (IsKeptFloat(elements[k])) continue;
        char part[kMessageSize];
        std::snprintf(part, sizeof part, "%s (team %d, entry %d, float %d holds %g, no position or orientation)", name,
                      t, n, k, static_cast<double>(elements[k]));
        reader.Fail(part);
        break;
      }
    }
  }
}

}  // namespace

void RulesEngine::CheckLoadedTables(PartReader& reader) {
  CheckMatrixTable(portalExitMatrix, "portal exit matrix table", reader);
  CheckMatrixTable(replaceOnDeathMatrix, "replace-on-death matrix table", reader);
  CheckOffMapPosition(reader);
}

// The engine sets the off-map point when it classifies an object or sets the
// session up, and never moves it: a record holds that point, or nothing
// before either. Any other value was read from another part's bytes.
void RulesEngine::CheckOffMapPosition(PartReader& reader) {
  const Vector& p = FarPosition;
  const bool far = p.x == kFarPosition.x && p.y == kFarPosition.y && p.z == kFarPosition.z;
  const bool unset = p.x == 0.0f && p.y == 0.0f && p.z == 0.0f;
  const bool setUp = bools[layout::kSessionSetUp.first];
  if (!reader.Ok() || far || (unset && !setUp)) return;
  char part[kMessageSize];
  std::snprintf(part, sizeof part, "off-map position (%g, %g, %g%s)", static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z),
                setUp ? " once the session is set up, not -4000, 0, -4000" : ", neither -4000, 0, -4000 nor unset");
  reader.Fail(part);
}
