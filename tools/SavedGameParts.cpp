/*
 * Takes a saved game's bytes apart into named parts by walking record descriptions in order, each
 * record starting where the last one's final part ended, and then checks that the walk accounts
 * for every host call and every byte. For a mission save, the blocks' record is built from the
 * counts of the calls that follow the engine's. It tries four block calls down to none until a
 * walk is whole, and OfAnyMission then tries each record missions save after their blocks. Part,
 * Call and RecordOf search the walked parts, which point into records_ and the owned blocks_.
 */
#include "SavedGameParts.h"

#include <algorithm>
#include <utility>

#include "EngineRecord.h"
#include "SPMission.h"
#include "Tran01Slots.h"

namespace {

// The records a mission saves after its blocks.
const SavedRecord* const kRecordsAfterTheBlocks[] = {&tran01::kCourseLists};

// The counts of `n` block calls from `first`: bools, floats, then handles
// and ints (every mission has ints, so a lone int call is its ints).
VariableBlocks BlockCounts(const SavedGameParts::Calls& calls, std::size_t first, std::size_t n) {
  VariableBlocks counts;
  int* intBlocks[2] = {&counts.handleCount, &counts.intCount};
  std::size_t ints = 0;
  for (std::size_t c = first; c < first + n; ++c) ints += calls[c].type == 'i';
  // With one int call, intSeen starts at 1, so that call fills intCount; with two or more, the
  // first fills handleCount, the second intCount, and any others are dropped. Example: calls b, f,
  // i give ints=1, and the i sets intCount.
  std::size_t intSeen = 2 - std::min<std::size_t>(ints, 2);
  for (std::size_t c = first; c < first + n; ++c) {
    const auto& call = calls[c];
    if (call.type == 'b') counts.boolCount = call.count;
    if (call.type == 'f') counts.floatCount = call.count;
    if (call.type == 'i' && intSeen < 2) *intBlocks[intSeen++] = call.count;
  }
  return counts;
}

std::size_t EngineCalls(std::span<const std::uint8_t> bytes) {
  std::size_t calls = 0;
  for (const StreamPart& p : WalkStream({&EngineRecord()}, bytes)) calls += static_cast<std::size_t>(Transfers(p));
  return calls;
}

}  // namespace

SavedGameParts SavedGameParts::OfMission(const Calls& calls, std::span<const std::uint8_t> bytes,
                                         const SavedRecord* trailing) {
  static const SavedRecord none;
  const std::size_t engineCalls = EngineCalls(bytes);
  // Zero when the engine's record takes every call, so no blocks are tried.
  const std::size_t after = calls.size() > engineCalls ? calls.size() - engineCalls : 0;
  SavedGameParts walked;
  // The n == 0 test comes before the decrement, so the unsigned n never wraps. Example: after=6
  // tries 4, 3, 2, 1, then 0 block calls, and the last try is returned even when not whole.
  for (std::size_t n = std::min<std::size_t>(after, 4);; --n) {
    walked.blocks_ = std::make_unique<SavedRecord>(MissionBlocksRecord(BlockCounts(calls, engineCalls, n), {}));
    walked.Walk({&EngineRecord(), walked.blocks_.get(), trailing ? trailing : &none}, calls, bytes);
    if (walked.whole_ || n == 0) return walked;
  }
}

SavedGameParts SavedGameParts::OfAnyMission(const Calls& calls, std::span<const std::uint8_t> bytes) {
  SavedGameParts walked = OfMission(calls, bytes);
  for (const SavedRecord* trailing : kRecordsAfterTheBlocks) {
    // Each failed try replaces the result, so when none is whole the last trailing record's walk
    // is returned.
    if (walked.whole_) break;
    walked = OfMission(calls, bytes, trailing);
  }
  return walked;
}

SavedGameParts SavedGameParts::Of(std::vector<const SavedRecord*> records, const Calls& calls,
                                  std::span<const std::uint8_t> bytes) {
  SavedGameParts walked;
  walked.Walk(std::move(records), calls, bytes);
  return walked;
}

void SavedGameParts::Walk(std::vector<const SavedRecord*> records, const Calls& calls,
                          std::span<const std::uint8_t> bytes) {
  records_ = std::move(records);
  parts_.clear();
  std::size_t offset = 0;
  bool reachedTheEnd = true;
  for (const SavedRecord* record : records_) {
    // The record is walked only over the bytes past the previous record.
    const std::vector<StreamPart> found = WalkStream({record}, bytes.subspan(offset));
    for (StreamPart p : found) {
      p.offset += offset;
      parts_.push_back(p);
    }
    // Fewer parts than the record describes means its bytes ran out or did not read, so later
    // records are not walked.
    if (found.size() < record->parts.size()) {
      reachedTheEnd = false;
      break;
    }
    // A record that found no parts leaves the offset where it was.
    if (!found.empty()) offset = parts_.back().offset + parts_.back().bytes;
  }
  std::size_t transfers = 0;
  for (const StreamPart& p : parts_) transfers += static_cast<std::size_t>(Transfers(p));
  whole_ = reachedTheEnd && transfers == calls.size() && offset == bytes.size();
}

const StreamPart* SavedGameParts::Part(const std::string& name, int list) const {
  for (const StreamPart& p : parts_) {
    if (p.part->name == name && p.part->list == list) return &p;
  }
  return nullptr;
}

std::size_t SavedGameParts::Call(const StreamPart& part) const {
  std::size_t call = 0;
  for (const StreamPart& p : parts_) {
    // Matches by address, so `part` must be an element of parts_; any other part gets the sum of
    // every part's transfers.
    if (&p == &part) break;
    call += static_cast<std::size_t>(Transfers(p));
  }
  return call;
}

const SavedRecord& SavedGameParts::RecordOf(const StreamPart& part) const {
  for (const SavedRecord* record : records_) {
    for (const SavedPart& own : record->parts) {
      // Matched by address, so a part from another walk gets the empty record.
      if (&own == part.part) return *record;
    }
  }
  static const SavedRecord none;
  return none;
}

std::vector<std::uint8_t> SwappedSpans(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size,
                                       std::size_t other, std::size_t otherSize) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size());
  // Pieces in order: before `at`, the other span, the gap between, the `at` span, the rest.
  // Example: 10 bytes, at=2, size=1, other=5, otherSize=3 give [0,2) [5,8) [3,5) [2,3) [8,10).
  for (const auto piece :
       {bytes.subspan(0, at), bytes.subspan(other, otherSize), bytes.subspan(at + size, other - at - size),
        bytes.subspan(at, size), bytes.subspan(other + otherSize)}) {
    out.insert(out.end(), piece.begin(), piece.end());
  }
  return out;
}
