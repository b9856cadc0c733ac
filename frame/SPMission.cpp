/*
 * Runs a single-player mission over four caller-supplied variable blocks and reserved slots inside
 * them, passing updates and object events to the rules engine it holds. Saving writes the engine's
 * record, then the mission's blocks, then an optional trailing record; loading reads them back in
 * that order and checks the blocks for plausible values, for agreement with the engine's counters
 * and against declared implications. A saved load then converts the engine's and the mission's
 * handles, restoring the slots marked to keep their values. Each reserved slot is used only when
 * it lies inside its block.
 */
#include "SPMission.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <vector>

#include "SavedCounters.h"
#include "SavedParts.h"

namespace {

// Copies the map's [World] "WorldLetter" into the world-letter buffer.
void ReadWorldLetter() {
  // Cleared first, so the letter stays empty unless GetODFString writes one.
  char(&letter)[kNameSize] = WorldLetterBuffer();
  std::memset(letter, 0, sizeof letter);
  char trn[kTrnNameSize] = {};
  const char* name = GetMapTRNFilename();
  // The copy leaves room for the terminator in the zero-filled buffer; a null name leaves the TRN
  // name empty.
  if (name) std::strncpy(trn, name, sizeof trn - 1);
  OpenODF(trn);
  GetODFString(trn, "World", "WorldLetter", kNameSize, letter, nullptr);
  CloseODF(trn);
}

// Each reserved slot goes through this test; a negative slot, or one at or past its block's count,
// counts as absent.
bool InRange(int index, int count) { return index >= 0 && index < count; }

}  // namespace

// The engine record is fresh: its constructor has cleared it.
SPMission::SPMission() {
  variables = VariableBlocks{};
  ReadWorldLetter();
}

void SPMission::BindVariables(const VariableBlocks& blocks, const ReservedSlots& slots) {
  reserved = slots;
  // The tick rate is taken from the ints as they stand, before ClearVariables below zeroes them;
  // StandardFirstFrameSetup applies it again later.
  if (InRange(reserved.tickRate, blocks.intCount)) EnableHighTPS(blocks.ints[reserved.tickRate]);
  AllowRandomTracks(false);
  variables = blocks;
  ClearVariables(0.0f);
}

// Floats take the given value so that callers can choose 0 or kNever; a fresh load uses kNever.
void SPMission::ClearVariables(float floatValue) {
  std::fill_n(variables.bools, variables.boolCount, false);
  std::fill_n(variables.floats, variables.floatCount, floatValue);
  std::fill_n(variables.handles, variables.handleCount, 0);
  std::fill_n(variables.ints, variables.intCount, 0);
}

// The first-frame flag set here is what stops FirstFrameSetupOnce calling FirstFrameSetup again,
// and a saved game's check expects it to match the engine's parked-helpers flag.
void SPMission::StandardFirstFrameSetup() {
  if (InRange(reserved.firstFrameDone, variables.boolCount)) variables.bools[reserved.firstFrameDone] = true;
  if (InRange(reserved.tickRate, variables.intCount)) EnableHighTPS(variables.ints[reserved.tickRate]);
  PreloadODF("svrecy");
  PreloadODF("avrecy");
  PreloadODF("bvrecy");
  SetAutoGroupUnits(false);
  // Stored as the menu gives it; ApplySkill clamps it when used and BoundLoadedDifficulty clamps
  // it on load.
  const int difficulty = IFace_GetInteger("options.play.difficulty");
  if (InRange(reserved.difficulty, variables.intCount)) variables.ints[reserved.difficulty] = difficulty;
}

void SPMission::StandardFramePrologue() {
  // The engine updates first, counting its update and parking its helpers, so the frame count then
  // equals the engine's count and the first frame's set-up follows the parking, as
  // CheckAgainstTheEngine demands. The qualified call reaches this class's Update even where
  // Update is overridden.
  SPMission::Update();
  CountFrame();
  FirstFrameSetupOnce();
}

void SPMission::CountFrame() {
  if (InRange(reserved.frameCount, variables.intCount)) CountUp(variables.ints[reserved.frameCount]);
}

void SPMission::FirstFrameSetupOnce() {
  // Without a first-frame slot inside the bools, FirstFrameSetup never runs from here.
  if (InRange(reserved.firstFrameDone, variables.boolCount) && !variables.bools[reserved.firstFrameDone]) {
    FirstFrameSetup();
  }
}

int SPMission::Difficulty() const {
  return InRange(reserved.difficulty, variables.intCount) ? variables.ints[reserved.difficulty] : 0;
}

void SPMission::ApplySkill(Handle h) const {
  // Team 1 is left alone; another team gets the clamped difficulty plus 1, so a stored value above
  // kHighestDifficulty gives kHighestDifficulty + 1.
  if (GetTeamNum(h) != 1) SetSkill(h, std::clamp(Difficulty(), kLowestDifficulty, kHighestDifficulty) + 1);
}

void SPMission::KeepAudioIdInHandle(int index) { KeepAudioIdsInHandles(index, 1); }

// Marks handle slots first to first + count - 1 so that ConvertMissionHandles puts their saved
// values back after conversion.
void SPMission::KeepAudioIdsInHandles(int first, int count) {
  assert(keptRangeCount < kMaxKeptRanges && "raise kMaxKeptRanges");
  // Past kMaxKeptRanges a range is dropped; the assert reports it in debug builds.
  if (keptRangeCount < kMaxKeptRanges) keptRanges[keptRangeCount++] = KeptRange{first, count};
}

void SPMission::TakeFloatAsGiven(int index) {
  assert(floatsAsGivenCount_ < kMaxFloatsAsGiven && "raise kMaxFloatsAsGiven");
  // Floats registered here are judged by IsKeptAsGiven instead of IsKeptFloat when a saved game is
  // read.
  if (floatsAsGivenCount_ < kMaxFloatsAsGiven) floatsAsGiven_[floatsAsGivenCount_++] = index;
}

bool SPMission::KeepsValue(int index) const {
  for (int k = 0; k < keptRangeCount; ++k) {
    // With first 4 and count 3, indices 4, 5 and 6 match; comparing index - first against count
    // avoids computing first + count.
    if (index >= keptRanges[k].first && index - keptRanges[k].first < keptRanges[k].count) return true;
  }
  return false;
}

void SPMission::ConvertMissionHandles() {
  const int count = variables.handleCount;
  if (count <= 0) return;
  // The copy taken before ConvertHandles is what the kept slots are restored from.
  std::vector<Handle> saved(variables.handles, variables.handles + count);
  ConvertHandles(variables.handles, count);
  for (int k = 0; k < count; ++k) {
    if (KeepsValue(k)) variables.handles[k] = saved[static_cast<size_t>(k)];
  }
}

// A failed save stops at its first failure: what follows could not be read
// in step with what was written.
bool SPMission::SaveState(bool skip) {
  if (skip) return true;
  if (!engine.Save()) {
    PrintConsoleMessage("ERROR: saved game: the rules engine's record could not be written");
    return false;
  }
  // The blocks follow the engine's record; LoadState reads them in the same order.
  if (!WriteRecord(BlocksRecord(), this)) {
    PrintConsoleMessage("ERROR: saved game: the mission's blocks could not be written");
    return false;
  }
  const Trailing trailing = TrailingRecord();
  return !trailing.record || WriteRecord(*trailing.record, trailing.object);
}

// The mission's blocks follow the engine's record in the stream: once the
// engine stops partway, they would be read from the wrong place and the
// game played as another, so the load is refused. A record that follows
// the blocks is read only after them; a load refused before it leaves its
// lists empty.
bool SPMission::LoadState(bool fresh) {
  // The engine's record is read first in every case, since it comes first in the stream.
  const bool engineLoaded = engine.Load(fresh);
  if (fresh) {
    // A fresh start fills floats with kNever rather than 0 and runs the first frame's set-up at
    // once, whatever the engine's result.
    ClearVariables(kNever);
    FirstFrameSetup();
    return true;
  }
  const Trailing trailing = TrailingRecord();
  PartReader notReached("a record after a failed one");
  // A reader that has failed before its first part, handed to the trailing record whenever an
  // earlier record failed.
  notReached.Fail("start");
  if (!engineLoaded) {
    PrintConsoleMessage("ERROR: saved game: the rules engine's record could not be read; the game is not loaded");
    if (trailing.record) ReadRecord(*trailing.record, trailing.object, notReached);
    return false;
  }
  const SavedRecord blocks = BlocksRecord();
  PartReader reader(blocks.name.c_str());
  ReadRecord(blocks, this, reader);
  if (!reader.Report()) {
    if (trailing.record) ReadRecord(*trailing.record, trailing.object, notReached);
    return false;
  }
  // Bounded only once the blocks are accepted, and before the trailing record is read.
  BoundLoadedDifficulty();
  if (!trailing.record) return true;
  PartReader trailingReader(trailing.record->name.c_str());
  ReadRecord(*trailing.record, trailing.object, trailingReader);
  return trailingReader.Report();
}

SavedRecord MissionBlocksRecord(const VariableBlocks& v, std::span<const SavedIntRange> ranges,
                                std::span<const int> asGiven) {
  SavedRecord r{.name = "the mission's blocks"};
  auto block = [&r](const char* name, PartKind kind, void* first, int count) {
    // An empty block adds no part, so a mission without floats saves none.
    if (count <= 0) return;
    SavedPart part{.name = name, .kind = kind, .count = count};
    // The part's address ignores the object passed in and always points at the bound block.
    part.access.at = [first](void*) { return first; };
    r.parts.push_back(std::move(part));
  };
  block("bools", PartKind::kBools, v.bools, v.boolCount);
  block("floats", PartKind::kFloats, v.floats, v.floatCount);
  block("handles", PartKind::kHandles, v.handles, v.handleCount);
  block("ints", PartKind::kInts, v.ints, v.intCount);
  const int blocks = static_cast<int>(r.parts.size());
  // Every float a time, a length or a count the mission keeps, so that a
  // block read from the wrong place shows here.
  r.checks.push_back({.needs = blocks - 1, .before = blocks, .run = [v, asGiven](void*, PartReader& reader) {
                        char part[kMessageSize];
                        // Checking stops as soon as the reader is no longer Ok.
                        for (int k = 0; k < v.floatCount && reader.Ok(); ++k) {
                          const float f = v.floats[k];
                          const bool given = std::find(asGiven.begin(), asGiven.end(), k) != asGiven.end();
                          if (given ? IsKeptAsGiven(f) : IsKeptFloat(f)) continue;
                          std::snprintf(part, sizeof part, "float %d (%g, no time or length a mission keeps)", k,
                                        static_cast<double>(f));
                          reader.Fail(part);
                        }
                      }});
  r.checks.push_back({.needs = blocks - 1, .before = blocks, .run = [v, ranges](void*, PartReader& reader) {
                        // A range whose slot lies outside the ints block is skipped, not failed.
                        for (const SavedIntRange& range : ranges) {
                          if (!InRange(range.slot, v.intCount)) continue;
                          const IntSlotName name{range.name, range.slot};
                          reader.Bounded(name, v.ints[range.slot], range.low, range.high);
                        }
                      }});
  return r;
}

SavedRecord SPMission::BlocksRecord() {
  SavedRecord r = MissionBlocksRecord(variables, {savedRanges_, static_cast<size_t>(savedRangeCount_)},
                                      {floatsAsGiven_, static_cast<size_t>(floatsAsGivenCount_)});
  const int blocks = static_cast<int>(r.parts.size());
  // Appended after the value checks; the mission is reached through the object that LoadState
  // passes to ReadRecord.
  r.checks.push_back({.needs = blocks - 1, .before = blocks, .run = [](void* o, PartReader& reader) {
                        static_cast<const SPMission*>(o)->CheckAgainstTheEngine(reader);
                      }});
  r.checks.push_back({.needs = blocks - 1, .before = blocks, .run = [](void* o, PartReader& reader) {
                        static_cast<const SPMission*>(o)->CheckImplications(reader);
                      }});
  return r;
}

// The frame count and the first frame's set-up where the engine's record
// puts them: the frame counts the same updates as the engine; the first
// frame's set-up runs right after the engine parks its helpers, on a fresh
// load or at the first update.
void SPMission::CheckAgainstTheEngine(PartReader& reader) const {
  const VariableBlocks& v = variables;
  char part[kMessageSize];
  const int updates = engine.ints[layout::kUpdateCount.first];
  // If the int holds 120 while the engine counted 121 updates, the load fails with both numbers in
  // the message.
  if (InRange(reserved.frameCount, v.intCount) && v.ints[reserved.frameCount] != updates) {
    std::snprintf(part, sizeof part, "frame count (int %d holds %d, the rules engine counted %d updates)",
                  reserved.frameCount, v.ints[reserved.frameCount], updates);
    reader.Fail(part);
  }
  const bool parked = engine.bools[layout::kHelpersParked.first];
  // Compared both ways: set while the helpers are unparked fails, just as clear while they are
  // parked.
  if (InRange(reserved.firstFrameDone, v.boolCount) && v.bools[reserved.firstFrameDone] != parked) {
    std::snprintf(part, sizeof part, "first frame's set-up (bool %d is %d, the rules engine's helpers %s)",
                  reserved.firstFrameDone, v.bools[reserved.firstFrameDone], parked ? "parked" : "not parked");
    reader.Fail(part);
  }
}

// Each fact reads the blocks as saved: the handles before they are converted,
// so that a slot that held no object holds 0. The frame count has been found
// to be the engine's by then, so that a fact about it is the game's own.
bool SPMission::Holds(const SavedFact& fact) const {
  const VariableBlocks& v = variables;
  // Needs an in-order range inside the block: first 2 with last 1 fails, as does last equal to the
  // count.
  auto within = [](const SavedFact& f, int count) { return f.first >= 0 && f.first <= f.last && f.last < count; };
  switch (fact.kind) {
    case SavedFact::Kind::kFrameCountAtLeast:
      return InRange(reserved.frameCount, v.intCount) && v.ints[reserved.frameCount] >= fact.value;
    case SavedFact::Kind::kBoolSet:
      // Bool and int facts read only fact.first; fact.last just has to lie within the block.
      return within(fact, v.boolCount) && v.bools[fact.first];
    case SavedFact::Kind::kBoolClear:
      return within(fact, v.boolCount) && !v.bools[fact.first];
    case SavedFact::Kind::kIntAtLeast:
      return within(fact, v.intCount) && v.ints[fact.first] >= fact.value;
    case SavedFact::Kind::kFloatsNoneZero:
      return within(fact, v.floatCount) &&
             std::none_of(v.floats + fact.first, v.floats + fact.last + 1, [](float f) { return f == 0.0f; });
    case SavedFact::Kind::kHandlesEmpty:
      return within(fact, v.handleCount) &&
             std::all_of(v.handles + fact.first, v.handles + fact.last + 1, [](Handle h) { return h == 0; });
  }
  return false;
}

// What the saved game holds where the fact looks, in a console line's words.
void SPMission::DescribeAsSaved(const SavedFact& fact, char* text, size_t size) const {
  const VariableBlocks& v = variables;
  const bool one = fact.first == fact.last;
  switch (fact.kind) {
    case SavedFact::Kind::kFrameCountAtLeast:
      if (InRange(reserved.frameCount, v.intCount)) {
        std::snprintf(text, size, "the frame count is %d", v.ints[reserved.frameCount]);
      } else {
        std::snprintf(text, size, "no frame count is kept");
      }
      return;
    case SavedFact::Kind::kBoolSet:
    case SavedFact::Kind::kBoolClear:
      std::snprintf(text, size, "bool %d is %s", fact.first, v.bools[fact.first] ? "set" : "clear");
      return;
    case SavedFact::Kind::kIntAtLeast:
      std::snprintf(text, size, "int %d holds %d", fact.first, v.ints[fact.first]);
      return;
    case SavedFact::Kind::kFloatsNoneZero:
      // Names the first zero float, the one that made the fact fail.
      for (int k = fact.first; k <= fact.last; ++k) {
        if (v.floats[k] != 0.0f) continue;
        std::snprintf(text, size, "float %d is 0", k);
        return;
      }
      std::snprintf(text, size, "none of floats %d-%d is 0", fact.first, fact.last);
      return;
    case SavedFact::Kind::kHandlesEmpty:
      // Names the first handle that holds an object, the slot that broke the fact.
      for (int k = fact.first; k <= fact.last; ++k) {
        if (v.handles[k] == 0) continue;
        std::snprintf(text, size, "handle %d holds %d", k, v.handles[k]);
        return;
      }
      if (one) {
        std::snprintf(text, size, "handle %d holds 0", fact.first);
      } else {
        std::snprintf(text, size, "handles %d-%d hold 0", fact.first, fact.last);
      }
      return;
  }
}

// Every declared implication, in its order; the first that a saved game
// breaks names the load's failure.
void SPMission::CheckImplications(PartReader& reader) const {
  for (int k = 0; k < implicationCount_ && reader.Ok(); ++k) {
    const SavedImplication& implication = implications_[k];
    // An implication breaks only when its when-fact holds and its then-fact does not; a when-fact
    // that fails leaves it unchecked.
    if (!Holds(implication.when) || Holds(implication.then)) continue;
    // Each description gets 64 bytes and the name at most 100 characters, so the part stays under
    // 240 characters, inside kMessageSize's 256.
    char then[kMessageSize / 4];
    char when[kMessageSize / 4];
    DescribeAsSaved(implication.then, then, sizeof then);
    DescribeAsSaved(implication.when, when, sizeof when);
    char part[kMessageSize];
    std::snprintf(part, sizeof part, "%.100s (%s while %s)", implication.name, then, when);
    reader.Fail(part);
  }
}

void SPMission::BoundLoadedDifficulty() {
  if (!InRange(reserved.difficulty, variables.intCount)) return;
  int& difficulty = variables.ints[reserved.difficulty];
  // A value already in range is left untouched and unreported; one below kLowestDifficulty becomes
  // kLowestDifficulty and is named on the console.
  if (difficulty >= kLowestDifficulty && difficulty <= kHighestDifficulty) return;
  difficulty = std::clamp(difficulty, kLowestDifficulty, kHighestDifficulty);
  ConsoleLine("saved game: the difficulty is out of range; %d is used", difficulty);
}

bool SPMission::AfterLoad(bool fresh) {
  if (!fresh) {
    // A saved load converts the engine's handles first, then the mission's; a fresh start has
    // nothing to convert.
    const VariableBlocks& e = engine.Blocks();
    ConvertHandles(e.handles, e.handleCount);
    ConvertMissionHandles();
  }
  return true;
}

void SPMission::ObjectAdded(Handle h) { engine.ObjectAdded(h); }

void SPMission::ObjectRemoved(Handle h) { engine.ObjectRemoved(h); }

void SPMission::Update() { engine.Update(); }
