// The record's fresh state, and saving and loading it whole.
#include <cstring>

#include "RulesEngine.h"

namespace {

// Each step runs only while every earlier one has succeeded.
template <typename T>
bool WriteRaw(bool ok, const T& part) {
  return ok && Write(static_cast<const void*>(&part), static_cast<int>(sizeof part));
}

template <typename T>
bool ReadRaw(bool ok, T& part) {
  return ok && Read(static_cast<void*>(&part), static_cast<int>(sizeof part));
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
  bool ok = Read(bools, layout::kBoolCount);
  ok = ok && Read(floats, layout::kFloatCount);
  ok = ok && Read(handles, layout::kHandleCount);
  ok = ok && Read(ints, layout::kIntCount);
  ok = ReadRaw(ok, portalExitMatrix);
  ok = ReadRaw(ok, portalEffectIn);
  ok = ReadRaw(ok, portalEffectOut);
  ok = ReadRaw(ok, portalEffectVehicle);
  ok = ReadRaw(ok, portalUnitName);
  ok = ReadRaw(ok, launchPadTransportName);
  ok = ReadRaw(ok, raceLetter);
  ok = ReadRaw(ok, replaceOnDeathMatrix);
  ok = ReadRaw(ok, replaceOnDeathOdf);
  ok = ReadRaw(ok, LavaFadeColor);
  ok = ReadRaw(ok, commandPostWarningSound);
  ok = ReadRaw(ok, planName);
  ok = ReadRaw(ok, LavaDamageEmitter);
  ok = ReadRaw(ok, FarPosition);
  ok = ReadRaw(ok, savedOnFootWeapons);
  return LoadLavaOutlines(ok);
}

// Once a read has failed (or a count is out of bounds) every remaining outline
// is left empty.
bool RulesEngine::LoadLavaOutlines(bool ok) {
  for (LavaOutline& outline : lavaOutlines) {
    int count = 0;
    ok = ok && Read(&count, 1);
    if (ok && (count < 0 || count > kMaxLavaOutlinePoints)) ok = false;
    outline.assign(ok ? static_cast<size_t>(count) : 0, {0.0f, 0.0f});
    for (auto& point : outline) {
      float xz[2] = {0.0f, 0.0f};
      ok = ok && Read(static_cast<void*>(xz), static_cast<int>(sizeof xz));
      point = {xz[0], xz[1]};
    }
    if (!ok) outline.clear();
  }
  return ok;
}
