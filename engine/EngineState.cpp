// The record's fresh state, and saving and loading it whole.
#include <cstdio>
#include <cstring>

#include "HostLink.h"
#include "RulesEngine.h"
#include "SavedCounts.h"
#include "SavedParts.h"

namespace {

// Each step runs only while every earlier one has succeeded.
template <typename T>
bool WriteRaw(bool ok, const T& part) {
  return ok && Write(static_cast<const void*>(&part), static_cast<int>(sizeof part));
}

}  // namespace

RulesEngine::~RulesEngine() {
  for (int k = kLavaFields - 1; k >= 0; --k) LavaOutline().swap(lavaOutlines[k]);
}

void RulesEngine::Init() {
  for (LavaOutline& outline : lavaOutlines) outline.clear();
  blocks = VariableBlocks{bools,   layout::kBoolCount,   floats, layout::kFloatCount,
                          handles, layout::kHandleCount, ints,   layout::kIntCount};
  tickRate = 10;
  // The blocks and tables, from bools to savedOnFootWeapons, lie one after
  // another in the record: one pass clears them all, so a fresh record
  // costs one pass over its memory.
  unsigned char* first = reinterpret_cast<unsigned char*>(bools);
  unsigned char* end = reinterpret_cast<unsigned char*>(&savedOnFootWeapons) + sizeof savedOnFootWeapons;
  std::memset(first, 0, static_cast<size_t>(end - first));
}

bool RulesEngine::Save() {
  bool ok = Write(bools, layout::kBoolCount);
  ok = ok && Write(floats, layout::kFloatCount);
  ok = ok && Write(handles, layout::kHandleCount);
  ok = ok && Write(ints, layout::kIntCount);
  ok = WriteRaw(ok, portalExitMatrix);
  ok = WriteRaw(ok, portalEffectIn);
  ok = WriteRaw(ok, portalEffectOut);
  ok = WriteRaw(ok, portalEffectVehicle);
  ok = WriteRaw(ok, portalUnitName);
  ok = WriteRaw(ok, launchPadTransportName);
  ok = WriteRaw(ok, raceLetter);
  ok = WriteRaw(ok, replaceOnDeathMatrix);
  ok = WriteRaw(ok, replaceOnDeathOdf);
  ok = WriteRaw(ok, LavaFadeColor);
  ok = WriteRaw(ok, commandPostWarningSound);
  ok = WriteRaw(ok, planName);
  ok = WriteRaw(ok, LavaDamageEmitter);
  ok = WriteRaw(ok, FarPosition);
  ok = WriteRaw(ok, savedOnFootWeapons);
  for (const LavaOutline& outline : lavaOutlines) {
    int count = static_cast<int>(outline.size());
    ok = ok && Write(&count, 1);
    for (const auto& point : outline) {
      float xz[2] = {point.first, point.second};
      ok = ok && Write(static_cast<const void*>(xz), static_cast<int>(sizeof xz));
    }
  }
  return ok;
}

bool RulesEngine::Load(bool fresh) {
  if (fresh) {
    EnableHighTPS(tickRate);
    std::memset(bools, 0, sizeof bools);
    std::memset(floats, 0, sizeof floats);
    std::memset(handles, 0, sizeof handles);
    std::memset(ints, 0, sizeof ints);
    ParkHiddenHelpers();
    return true;
  }
  PartReader reader("the rules engine record");
  reader.Bools("bool block", bools, layout::kBoolCount);
  reader.Block("float block", floats, layout::kFloatCount);
  reader.Block("handle block", handles, layout::kHandleCount);
  const bool intsRead = reader.Block("int block", ints, layout::kIntCount);
  reader.Raw("portal exit matrix table", portalExitMatrix);
  reader.Raw("portal entry effect table", portalEffectIn);
  reader.Raw("portal exit effect table", portalEffectOut);
  reader.Raw("portal vehicle effect table", portalEffectVehicle);
  reader.Raw("portal unit name table", portalUnitName);
  reader.Raw("launch pad transport table", launchPadTransportName);
  reader.Raw("race letters", raceLetter);
  reader.Raw("replace-on-death matrix table", replaceOnDeathMatrix);
  reader.Raw("replace-on-death ODF table", replaceOnDeathOdf);
  reader.Raw("lava fade colour", LavaFadeColor);
  reader.Raw("command post warning sound table", commandPostWarningSound);
  reader.Raw("plan names", planName);
  reader.Raw("lava damage emitter", LavaDamageEmitter);
  reader.Raw("off-map position", FarPosition);
  reader.Raw("on-foot weapon table", savedOnFootWeapons);
  if (intsRead) CheckLoadedBlocks(reader);
  LoadLavaOutlines(reader);
  return reader.Report();
}

// Once a read has failed (or a count is out of bounds) every remaining outline
// is left empty.
void RulesEngine::LoadLavaOutlines(PartReader& reader) {
  for (int k = 0; k < kLavaFields; ++k) {
    LavaOutline& outline = lavaOutlines[k];
    outline.clear();
    int count = 0;
    if (!reader.Block("lava outline point count", &count, 1)) continue;
    if (count < 0 || count > kMaxLavaOutlinePoints) {
      char part[kMessageSize];
      std::snprintf(part, sizeof part, "lava outline %d (a point count of %d, outside 0-%d)", k, count,
                    kMaxLavaOutlinePoints);
      reader.Fail(part);
      continue;
    }
    outline.assign(static_cast<size_t>(count), {0.0f, 0.0f});
    for (auto& point : outline) {
      float xz[2] = {0.0f, 0.0f};
      if (!reader.Raw("lava outline points", xz)) break;
      point = {xz[0], xz[1]};
    }
    if (!reader.Ok()) outline.clear();
  }
}

// A list clears each place it frees: a handle past the count is a record
// read out of step (a handle block shifted by a few places moves handles
// into the empty ends of the lists).
void RulesEngine::CheckEntriesPastTheCount(PartReader& reader, const SavedCount& c, int k) {
  if (!reader.Ok()) return;
  const int first = c.entries + c.high * k;
  for (int n = ints[c.ints.first + k]; n < c.high; ++n) {
    if (handles[first + n] == 0) continue;
    char team[kNameSize] = "";
    if (c.ints.count > 1) std::snprintf(team, sizeof team, " of team %d", k);
    char part[kMessageSize];
    std::snprintf(part, sizeof part, "%s%s (handle %d, past its %d entries, holds %d)", c.name, team, first + n,
                  ints[c.ints.first + k], handles[first + n]);
    reader.Fail(part);
    return;
  }
}

// A count outside its range would send a list or a loop beyond its table,
// and no play leaves one there: the record is damaged, or read out of step.
// So is one whose updates ran without the session set-up they start with.
void RulesEngine::CheckLoadedBlocks(PartReader& reader) {
  char part[kMessageSize];
  for (const SavedCount& c : kSavedCounts) {
    for (int k = 0; k < c.ints.count; ++k) {
      if (c.ints.count == 1) {
        std::snprintf(part, sizeof part, "%s, int %d", c.name, c.ints.first);
      } else {
        std::snprintf(part, sizeof part, "%s of team %d, int %d", c.name, k, c.ints.first + k);
      }
      reader.Bounded(part, ints[c.ints.first + k], c.low, c.high);
      if (c.entries != SavedCount::kNoEntries) CheckEntriesPastTheCount(reader, c, k);
    }
  }
  // The first update sets the session up and then counts itself; the
  // helpers are parked by then.
  const int updates = ints[layout::kUpdateCount.first];
  const bool setUp = bools[layout::kSessionSetUp.first];
  if (reader.Ok() && (setUp != (updates > 0) || (setUp && !bools[layout::kHelpersParked.first]))) {
    std::snprintf(part, sizeof part, "session set-up (bools %d and %d are %d and %d after %d updates)",
                  layout::kSessionSetUp.first, layout::kHelpersParked.first, bools[layout::kSessionSetUp.first],
                  bools[layout::kHelpersParked.first], updates);
    reader.Fail(part);
  }
}
