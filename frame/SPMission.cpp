#include "SPMission.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

#include "SavedCounters.h"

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

bool InRange(int index, int count) { return index >= 0 && index < count; }

}  // namespace

// The engine record is fresh: its constructor has cleared it.
SPMission::SPMission() {
  variables = VariableBlocks{};
  ReadWorldLetter();
}

void SPMission::BindVariables(const VariableBlocks& blocks, const ReservedSlots& slots) {
  reserved = slots;
  if (InRange(reserved.tickRate, blocks.intCount)) EnableHighTPS(blocks.ints[reserved.tickRate]);
  AllowRandomTracks(false);
  variables = blocks;
  ClearVariables(0.0f);
}

void SPMission::ClearVariables(float floatValue) {
  std::fill_n(variables.bools, variables.boolCount, false);
  std::fill_n(variables.floats, variables.floatCount, floatValue);
  std::fill_n(variables.handles, variables.handleCount, 0);
  std::fill_n(variables.ints, variables.intCount, 0);
}

void SPMission::StandardFirstFrameSetup() {
  if (InRange(reserved.firstFrameDone, variables.boolCount)) variables.bools[reserved.firstFrameDone] = true;
  if (InRange(reserved.tickRate, variables.intCount)) EnableHighTPS(variables.ints[reserved.tickRate]);
  PreloadODF("svrecy");
  PreloadODF("avrecy");
  PreloadODF("bvrecy");
  SetAutoGroupUnits(false);
  const int difficulty = IFace_GetInteger("options.play.difficulty");
  if (InRange(reserved.difficulty, variables.intCount)) variables.ints[reserved.difficulty] = difficulty;
}

void SPMission::StandardFramePrologue() {
  SPMission::Update();
  CountFrame();
  FirstFrameSetupOnce();
}

void SPMission::CountFrame() {
  if (InRange(reserved.frameCount, variables.intCount)) CountUp(variables.ints[reserved.frameCount]);
}

void SPMission::FirstFrameSetupOnce() {
  if (InRange(reserved.firstFrameDone, variables.boolCount) && !variables.bools[reserved.firstFrameDone]) {
    FirstFrameSetup();
  }
}

int SPMission::Difficulty() const {
  return InRange(reserved.difficulty, variables.intCount) ? variables.ints[reserved.difficulty] : 0;
}

void SPMission::ApplySkill(Handle h) const {
  if (GetTeamNum(h) != 1) SetSkill(h, std::clamp(Difficulty(), kLowestDifficulty, kHighestDifficulty) + 1);
}

void SPMission::KeepAudioIdInHandle(int index) { KeepAudioIdsInHandles(index, 1); }

void SPMission::KeepAudioIdsInHandles(int first, int count) {
  assert(keptRangeCount < kMaxKeptRanges && "raise kMaxKeptRanges");
  if (keptRangeCount < kMaxKeptRanges) keptRanges[keptRangeCount++] = KeptRange{first, count};
}

bool SPMission::KeepsValue(int index) const {
  for (int k = 0; k < keptRangeCount; ++k) {
    if (index >= keptRanges[k].first && index - keptRanges[k].first < keptRanges[k].count) return true;
  }
  return false;
}

void SPMission::ConvertMissionHandles() {
  const int count = variables.handleCount;
  if (count <= 0) return;
  std::vector<Handle> saved(variables.handles, variables.handles + count);
  ConvertHandles(variables.handles, count);
  for (int k = 0; k < count; ++k) {
    if (KeepsValue(k)) variables.handles[k] = saved[static_cast<size_t>(k)];
  }
}

// A failed engine save leaves a stream that no load could read in
// alignment: the mission's blocks are not written after it and the save
// fails.
bool SPMission::SaveState(bool skip) {
  if (skip) return true;
  if (!engine.Save()) {
    PrintConsoleMessage("ERROR: saved game: the rules engine's record could not be written");
    return false;
  }
  const VariableBlocks& v = variables;
  bool ok = true;
  if (v.boolCount > 0) ok = ok && Write(v.bools, v.boolCount);
  if (v.floatCount > 0) ok = ok && Write(v.floats, v.floatCount);
  if (v.handleCount > 0) ok = ok && Write(v.handles, v.handleCount);
  if (v.intCount > 0) ok = ok && Write(v.ints, v.intCount);
  if (!ok) PrintConsoleMessage("ERROR: saved game: the mission's blocks could not be written");
  return ok;
}

// The mission's blocks follow the engine's record in the stream: once the
// engine stops partway, they would be read from the wrong place and the
// game played as another, so the load is refused.
bool SPMission::LoadState(bool fresh) {
  const bool engineLoaded = engine.Load(fresh);
  if (fresh) {
    ClearVariables(kNever);
    FirstFrameSetup();
    return true;
  }
  if (!engineLoaded) {
    PrintConsoleMessage("ERROR: saved game: the rules engine's record could not be read; the game is not loaded");
    return false;
  }
  struct Block {
    const char* name;
    bool (*read)(const VariableBlocks&);
  };
  static constexpr Block kBlocks[] = {
      {"bools", [](const VariableBlocks& v) { return v.boolCount <= 0 || Read(v.bools, v.boolCount); }},
      {"floats", [](const VariableBlocks& v) { return v.floatCount <= 0 || Read(v.floats, v.floatCount); }},
      {"handles", [](const VariableBlocks& v) { return v.handleCount <= 0 || Read(v.handles, v.handleCount); }},
      {"ints", [](const VariableBlocks& v) { return v.intCount <= 0 || Read(v.ints, v.intCount); }},
  };
  for (const Block& block : kBlocks) {
    if (block.read(variables)) continue;
    ConsoleLine("ERROR: saved game: the mission's %s could not be read; the game is not loaded", block.name);
    return false;
  }
  BoundLoadedDifficulty();
  return true;
}

void SPMission::BoundLoadedDifficulty() {
  if (!InRange(reserved.difficulty, variables.intCount)) return;
  int& difficulty = variables.ints[reserved.difficulty];
  if (difficulty >= kLowestDifficulty && difficulty <= kHighestDifficulty) return;
  difficulty = std::clamp(difficulty, kLowestDifficulty, kHighestDifficulty);
  ConsoleLine("saved game: the difficulty is out of range; %d is used", difficulty);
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
