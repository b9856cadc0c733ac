#include "SPMission.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "SavedCounters.h"
#include "SavedParts.h"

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
  PartReader reader("the mission's blocks");
  if (ReadBlocks(reader)) CheckLoadedBlocks(reader);
  if (!reader.Report()) return false;
  BoundLoadedDifficulty();
  return true;
}

bool SPMission::ReadBlocks(PartReader& reader) {
  const VariableBlocks& v = variables;
  if (v.boolCount > 0) reader.Bools("bools", v.bools, v.boolCount);
  if (v.floatCount > 0) reader.Block("floats", v.floats, v.floatCount);
  if (v.handleCount > 0) reader.Block("handles", v.handles, v.handleCount);
  if (v.intCount > 0) reader.Block("ints", v.ints, v.intCount);
  return reader.Ok();
}

// What the blocks hold must be a game some frame of play left: every float a
// time, a length or a count the mission keeps (a finite number, and not one
// smaller than any such: those are the bits of an int or a handle), each
// ranged int within its range, and the frame count and the first frame's set-up
// where the engine's record puts them (the frame counts the same updates as
// the engine; the first frame's set-up runs right after the engine parks its
// helpers, on a fresh load or at the first update), so that a block read
// from the wrong place or swapped with another shows here.
void SPMission::CheckLoadedBlocks(PartReader& reader) const {
  const VariableBlocks& v = variables;
  char part[kMessageSize];
  for (int k = 0; k < v.floatCount && reader.Ok(); ++k) {
    const float f = v.floats[k];
    if (std::isfinite(f) && (f == 0.0f || std::fabs(f) >= std::numeric_limits<float>::min())) continue;
    std::snprintf(part, sizeof part, "float %d (%g, no time or length a mission keeps)", k, static_cast<double>(f));
    reader.Fail(part);
  }
  for (int k = 0; k < savedRangeCount_; ++k) {
    const SavedIntRange& r = savedRanges_[k];
    if (!InRange(r.slot, v.intCount)) continue;
    std::snprintf(part, sizeof part, "%s, int %d", r.name, r.slot);
    reader.Bounded(part, v.ints[r.slot], r.low, r.high);
  }
  const int updates = engine.ints[layout::kUpdateCount.first];
  if (InRange(reserved.frameCount, v.intCount) && v.ints[reserved.frameCount] != updates) {
    std::snprintf(part, sizeof part, "frame count (int %d holds %d, the rules engine counted %d updates)",
                  reserved.frameCount, v.ints[reserved.frameCount], updates);
    reader.Fail(part);
  }
  const bool parked = engine.bools[layout::kHelpersParked.first];
  if (InRange(reserved.firstFrameDone, v.boolCount) && v.bools[reserved.firstFrameDone] != parked) {
    std::snprintf(part, sizeof part, "first frame's set-up (bool %d is %d, the rules engine's helpers %s)",
                  reserved.firstFrameDone, v.bools[reserved.firstFrameDone], parked ? "parked" : "not parked");
    reader.Fail(part);
  }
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
