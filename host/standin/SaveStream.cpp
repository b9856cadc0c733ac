/*
 * An in-memory save stream. Write appends each block's bytes to one buffer and keeps a record of
 * its type, count and byte size. Read hands the bytes back in the same order from a read position
 * and ignores the type it is given. A call counter can make one chosen call, or every call from it
 * on, fail. BeginWrite clears everything, while BeginRead only rewinds, so a read pass must follow
 * the write pass it reads. SetBytes and Truncate replace or shorten the data between passes.
 */
#include "SaveStream.h"

#include <cstring>

namespace qxs {

// Calls are counted from 1 after each Begin. A failAt_ of 0 turns failing off. With failAt_ 3, the
// third call fails alone when failOnlyOne_ is set, and otherwise every call from the third on
// fails.
bool SaveStream::NextCallFails() {
  ++calls_;
  return failAt_ > 0 && (failOnlyOne_ ? calls_ == failAt_ : calls_ >= failAt_);
}

bool SaveStream::Write(char type, const void* data, int count, size_t elementSize) {
  if (NextCallFails() || count < 0 || (count > 0 && data == nullptr)) return false;
  size_t size = static_cast<size_t>(count) * elementSize;
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
  records_.push_back(Record{type, count, size});
  return true;
}

bool SaveStream::Read(char, void* data, int count, size_t elementSize) {
  if (NextCallFails() || count < 0 || (count > 0 && data == nullptr)) return false;
  size_t size = static_cast<size_t>(count) * elementSize;
  // A short read copies nothing and moves the read position to the end, so every later read that
  // wants bytes fails as well.
  if (size > bytes_.size() - readPos_) {
    readPos_ = bytes_.size();
    return false;
  }
  if (size) std::memcpy(data, bytes_.data() + readPos_, size);
  readPos_ += size;
  return true;
}

void SaveStream::BeginWrite() {
  bytes_.clear();
  records_.clear();
  readPos_ = 0;
  calls_ = 0;
}

void SaveStream::BeginRead() {
  readPos_ = 0;
  calls_ = 0;
}

void SaveStream::SetBytes(std::vector<std::uint8_t> bytes) {
  bytes_ = std::move(bytes);
  records_.clear();
  readPos_ = 0;
}

void SaveStream::Truncate(size_t size) {
  if (size < bytes_.size()) bytes_.resize(size);
  if (readPos_ > bytes_.size()) readPos_ = bytes_.size();
}

}  // namespace qxs
