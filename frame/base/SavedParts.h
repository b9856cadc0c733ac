// Reading a saved game part by part: each read runs only while every earlier
// one has succeeded, and the first part that cannot be read (cut short, or
// read but out of its bounds) is named in one console line, so that a load
// that fails says where.
#pragma once

#include <cstdio>

#include "HostFunctions.h"
#include "HostLink.h"

class PartReader {
 public:
  // `whole` names what is read, e.g. "the rules engine record".
  explicit PartReader(const char* whole) : whole_(whole) {}

  // A block of bools, floats or ints (handles are ints).
  template <typename T>
  bool Block(const char* part, T* values, int count) {
    if (Ok() && !Read(values, count)) Fail(part);
    return Ok();
  }
  // A part read as raw bytes, whole.
  template <typename T>
  bool Raw(const char* part, T& value) {
    return Bytes(part, static_cast<void*>(&value), static_cast<int>(sizeof value));
  }
  bool Bytes(const char* part, void* bytes, int size) {
    if (Ok() && !Read(bytes, size)) Fail(part);
    return Ok();
  }
  // A part that was read but cannot be taken (such as a count outside its
  // bounds): nothing after it is read.
  void Fail(const char* part) {
    if (Ok()) std::snprintf(failed_, sizeof failed_, "%s", part);
  }
  bool Ok() const { return failed_[0] == '\0'; }
  // Gives whether every part was read; when one was not, says so once.
  bool Report() {
    if (!Ok() && !reported_) {
      char line[2 * kMessageSize];
      std::snprintf(line, sizeof line, "ERROR: saved game: %s cannot be read at its %s; it is not loaded.", whole_,
                    failed_);
      PrintConsoleMessage(line);
      reported_ = true;
    }
    return Ok();
  }

 private:
  const char* whole_;
  char failed_[kMessageSize] = {};
  bool reported_ = false;
};
