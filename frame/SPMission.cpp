#include "SPMission.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

// Copies the map's [World] "WorldLetter" into the world-letter buffer.
void ReadWorldLetter() {
  char(&letter)[kNameSize] = WorldLetterBuffer();
  std::memset(letter, 0, sizeof letter);
  char trn[kTrnNameSize] = {};
  const char* name = GetMapTRNFilename();
  if (name) std::strncpy(trn, name, sizeof trn - 1);
  OpenODF(trn);
  GetODFString(trn, "World", "WorldLetter", kNameSize, letter, nullptr);
  CloseODF(trn);
}

}  // namespace

// The engine record is fresh: its constructor has cleared it.
SPMission::SPMission() {
  variables = VariableBlocks{};
  ReadWorldLetter();
}

void SPMission::BindVariables(bool* bools, int boolCount, float* floats, int floatCount, Handle* handles,
                              int handleCount, int* ints, int intCount) {
  if (intCount > 0) EnableHighTPS(ints[0]);
  AllowRandomTracks(false);
  variables = VariableBlocks{bools, boolCount, floats, floatCount, handles, handleCount, ints, intCount};
  ClearVariables(0.0f);
}

void SPMission::ClearVariables(float floatValue) {
  std::fill_n(variables.bools, variables.boolCount, false);
  std::fill_n(variables.floats, variables.floatCount, floatValue);
  std::fill_n(variables.handles, variables.handleCount, 0);
  std::fill_n(variables.ints, variables.intCount, 0);
}

void SPMission::StandardFirstFrameSetup(int& difficulty) {
  if (variables.boolCount > 0) variables.bools[0] = true;
  if (variables.intCount > 0) EnableHighTPS(variables.ints[0]);
  PreloadODF("svrecy");
  PreloadODF("avrecy");
  PreloadODF("bvrecy");
  SetAutoGroupUnits(false);
  difficulty = IFace_GetInteger("options.play.difficulty");
}

void SPMission::ApplySkill(Handle h, int difficulty) {
  if (GetTeamNum(h) != 1) SetSkill(h, difficulty + 1);
}

void SPMission::KeepAudioIdInHandle(int index) {
  assert(audioHandleCount < kMaxAudioHandles && "raise kMaxAudioHandles");
  if (audioHandleCount < kMaxAudioHandles) audioHandles[audioHandleCount++] = index;
}

void SPMission::ConvertMissionHandles() {
  int kept[kMaxAudioHandles] = {};
  const auto isSlot = [this](int index) { return index >= 0 && index < variables.handleCount; };
  for (int k = 0; k < audioHandleCount; ++k) {
    if (isSlot(audioHandles[k])) kept[k] = variables.handles[audioHandles[k]];
  }
  ConvertHandles(variables.handles, variables.handleCount);
  for (int k = 0; k < audioHandleCount; ++k) {
    if (isSlot(audioHandles[k])) variables.handles[audioHandles[k]] = kept[k];
  }
}

bool SPMission::SaveState(bool skip) {
  if (skip) return true;
  engine.Save();
  const VariableBlocks& v = variables;
  bool ok = true;
  if (v.boolCount > 0) ok = ok && Write(v.bools, v.boolCount);
  if (v.floatCount > 0) ok = ok && Write(v.floats, v.floatCount);
  if (v.handleCount > 0) ok = ok && Write(v.handles, v.handleCount);
  if (v.intCount > 0) ok = ok && Write(v.ints, v.intCount);
  return ok;
}

bool SPMission::LoadState(bool fresh) {
  engine.Load(fresh);
  if (fresh) {
    ClearVariables(kNever);
    FirstFrameSetup();
    return true;
  }
  const VariableBlocks& v = variables;
  bool ok = true;
  if (v.boolCount > 0) ok = ok && Read(v.bools, v.boolCount);
  if (v.floatCount > 0) ok = ok && Read(v.floats, v.floatCount);
  if (v.handleCount > 0) ok = ok && Read(v.handles, v.handleCount);
  if (v.intCount > 0) ok = ok && Read(v.ints, v.intCount);
  return ok;
}

bool SPMission::AfterLoad(bool fresh) {
  if (!fresh) {
    const VariableBlocks& e = engine.Blocks();
    ConvertHandles(e.handles, e.handleCount);
    ConvertMissionHandles();
  }
  return true;
}

void SPMission::ObjectAdded(Handle h) { engine.ObjectAdded(h); }

void SPMission::ObjectRemoved(Handle h) { engine.ObjectRemoved(h); }

void SPMission::Update() { engine.Update(); }
