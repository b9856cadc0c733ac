// A saved game taken apart by walking the descriptions of the records that
// wrote it, so that whatever reads saves part by part (the tests, the
// corruption sweep, the fuzzers' seed writer) names each part as its writer
// does and keeps no copy of a layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "SaveStream.h"
#include "SavedRecord.h"

class SavedGameParts {
 public:
  // The host calls that wrote a save, as the stand-in's stream records them.
  using Calls = std::vector<qxs::SaveStream::Record>;

  // A single-player mission's save: the engine's record, the mission's blocks
  // and the record the mission saves after them (`trailing`, or none). The
  // blocks' sizes are those of the calls after the engine's: as many blocks
  // (up to four) as leave `trailing` to account for the rest.
  static SavedGameParts OfMission(const Calls& calls, std::span<const std::uint8_t> bytes,
                                  const SavedRecord* trailing = nullptr);
  // The same, for a mission of the build whatever it saves after its blocks:
  // none, or one of the records missions save there.
  static SavedGameParts OfAnyMission(const Calls& calls, std::span<const std::uint8_t> bytes);
  // A save of `records`, one after another (the deathmatch's stream).
  static SavedGameParts Of(std::vector<const SavedRecord*> records, const Calls& calls,
                           std::span<const std::uint8_t> bytes);

  // The walk reached the end of every record, and accounts for every call
  // and every byte of the save.
  bool Whole() const { return whole_; }
  const std::vector<StreamPart>& Parts() const { return parts_; }
  // The part of that name (and list), or nullptr.
  const StreamPart* Part(const std::string& name, int list = -1) const;
  // The host call (the stream's record) a part starts at.
  std::size_t Call(const StreamPart& part) const;
  // The record a part belongs to.
  const SavedRecord& RecordOf(const StreamPart& part) const;
  // The mission's blocks as walked; nullptr in a save that has none.
  const SavedRecord* Blocks() const { return blocks_.get(); }

 private:
  void Walk(std::vector<const SavedRecord*> records, const Calls& calls, std::span<const std::uint8_t> bytes);

  // The parts point into the records, the blocks' record among them, which
  // moves with them.
  std::unique_ptr<SavedRecord> blocks_;
  std::vector<const SavedRecord*> records_;
  std::vector<StreamPart> parts_;
  bool whole_ = false;
};

// The save's bytes with the `size` bytes at `at` and the `otherSize` bytes at
// `other` (further on, apart from the first) exchanged: the stream keeps its
// length, and what lies between moves, read out of step. The damage the
// corruption sweep and the tests make by swapping two parts.
std::vector<std::uint8_t> SwappedSpans(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size,
                                       std::size_t other, std::size_t otherSize);
