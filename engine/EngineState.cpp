// The record's fresh state, and saving and loading it whole.
#include <algorithm>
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
  // The host writes its tick rate, which the saved game does not hold, on a
  // load as on a fresh start: the engine's frame counts (undeploy, launch
  // pads, reloads) follow the rate the loaded game runs at, not the 10 a new
  // record starts with.
  EnableHighTPS(tickRate);
  if (fresh) {
    std::memset(bools, 0, sizeof bools);
    std::memset(floats, 0, sizeof floats);
    std::memset(handles, 0, sizeof handles);
    std::memset(ints, 0, sizeof ints);
    ParkHiddenHelpers();
    return true;
  }
  PartReader reader("the rules engine record");
  reader.Block("bool block", bools, layout::kBoolCount);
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
  LoadLavaOutlines(reader);
  if (intsRead) BoundLoadedCounts();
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

// A count outside its range would send a list or a loop beyond its table: it
// takes the nearest value in range, with one line for each field so bounded.
void RulesEngine::BoundLoadedCounts() {
  for (const SavedCount& c : kSavedCounts) {
    int bounded = 0;
    int firstElement = 0;
    int firstValue = 0;
    for (int k = 0; k < c.ints.count; ++k) {
      int& value = ints[c.ints.first + k];
      if (value >= c.low && value <= c.high) continue;
      if (bounded++ == 0) {
        firstElement = k;
        firstValue = value;
      }
      value = std::clamp(value, c.low, c.high);
    }
    if (bounded == 0) continue;
    char line[kMessageSize];
    if (c.ints.count == 1) {
      std::snprintf(line, sizeof line, "Saved game: the rules engine's %s of %d is outside %d-%d; it is now %d.",
                    c.name, firstValue, c.low, c.high, ints[c.ints.first]);
    } else {
      std::snprintf(line, sizeof line,
                    "Saved game: the rules engine's %s is outside %d-%d for %d team(s) (team %d held %d); "
                    "each is now the nearest value in range.",
                    c.name, c.low, c.high, bounded, firstElement, firstValue);
    }
    PrintConsoleMessage(line);
  }
}
