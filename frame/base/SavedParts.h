// Reading a saved game part by part: each read runs only while every earlier
// one has succeeded, and the first part that cannot be read (cut short, or
// read but out of its bounds) is named in one console line, so that a load
// that fails says where. A saved value outside its range is damage: the
// stream holds no version or checksum, so a range is what tells a stream read
// out of step, or damaged, from the game that was saved.
#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "HostFunctions.h"
#include "HostLink.h"

// Writes a part's name into `text` (`size` bytes): called only when the part
// is refused.
template <typename Name>
concept PartNamer = std::invocable<const Name&, char*, size_t>;

// A part named in so many words.
struct PlainName {
  const char* part;
  void operator()(char* text, size_t size) const { std::snprintf(text, size, "%s", part); }
};

// Int `slot` of a block, named as "<name>, int <slot>".
struct IntSlotName {
  const char* name;
  int slot;
  void operator()(char* text, size_t size) const { std::snprintf(text, size, "%s, int %d", name, slot); }
};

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
  // A block of bools: a byte that is neither 0 nor 1 was never written as a
  // bool, so the stream is not what was saved (it is read out of step, or
  // damaged). The first such element is named; every such byte is made a
  // plain bool, so that nothing reads a value no bool can hold.
  bool Bools(const char* part, bool* values, int count) {
    if (!Block(part, values, count)) return false;
    auto* bytes = reinterpret_cast<unsigned char*>(values);
    for (int k = 0; k < count; ++k) {
      if (bytes[k] <= 1) continue;
      if (Ok()) {
        char what[kMessageSize];
        std::snprintf(what, sizeof what, "%s (element %d holds %d, not a bool)", part, k, bytes[k]);
        Fail(what);
      }
      bytes[k] = 1;
    }
    return Ok();
  }
  // A value read that has a range: one outside it is damage, and nothing
  // after it is read.
  bool Within(const char* part, int value, int low, int high) { return Within(PlainName{part}, value, low, high); }
  // The same with a name made up for the part, written by `name(text, size)`
  // only when the value is outside: a load checks hundreds of values, and
  // formatting each one's name would cost more than the whole load.
  template <PartNamer Name>
  bool Within(const Name& name, int value, int low, int high) {
    if (Ok() && (value < low || value > high)) [[unlikely]] {
      char part[kMessageSize];
      name(part, sizeof part);
      char what[kMessageSize];  // a part's name is short; %.200s keeps the bounds in view
      std::snprintf(what, sizeof what, "%.200s (%d, outside %d-%d)", part, value, low, high);
      Fail(what);
    }
    return Ok();
  }
  // The same for a value that stays in use: one outside its range is also
  // brought into it, so that a mission whose load was refused, and that a
  // host runs all the same, never reaches outside a table with it.
  bool Bounded(const char* part, int& value, int low, int high) { return Bounded(PlainName{part}, value, low, high); }
  template <PartNamer Name>
  bool Bounded(const Name& name, int& value, int low, int high) {
    if (value < low || value > high) [[unlikely]] {
      const int bounded = value < low ? low : high;
      Within(name, value, low, high);
      value = bounded;
    }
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

// A float a saved game keeps (a time, a length, a position, a count): a
// finite number, and none so small that only the bits of an int or a handle
// give it, so that a block read from the wrong place shows.
inline bool IsKeptFloat(float f) {
  return std::isfinite(f) && (f == 0.0f || std::fabs(f) >= std::numeric_limits<float>::min());
}

// A value the host or a file gave, as a saved game keeps it. Either may give
// a number too small for a normal float (a subnormal); it is kept as 0, which
// no position, orientation, radius or distance can be told apart from, so
// that IsKeptFloat goes on refusing such floats, which a block read from the
// wrong place gives.
inline float KeptFloat(float f) { return std::fpclassify(f) == FP_SUBNORMAL ? 0.0f : f; }
inline Vector KeptVector(const Vector& v) { return Vector{KeptFloat(v.x), KeptFloat(v.y), KeptFloat(v.z)}; }
inline Matrix KeptMatrix(const Matrix& m) {
  Matrix kept;
  kept.right = KeptVector(m.right);
  kept.rightw = KeptFloat(m.rightw);
  kept.up = KeptVector(m.up);
  kept.upw = KeptFloat(m.upw);
  kept.front = KeptVector(m.front);
  kept.frontw = KeptFloat(m.frontw);
  kept.posit = KeptVector(m.posit);
  kept.positw = KeptFloat(m.positw);
  return kept;
}

// A value the host or a file gave that a game compares as it was given (a
// reading of the host's clock set against the clock, a radius or a size set
// against 0): kept as it is, so a load takes any finite number there.
inline bool IsKeptAsGiven(float f) { return std::isfinite(f); }

// Whether the `count` values from `first` all hold 0, as the unused runs of a
// saved block do. Every value is looked at, with no way out at the first one
// that is not 0, so that the compiler tests many at once: a load looks at
// thousands, nearly always all 0.
template <typename T>
bool AllZero(const T* first, int count) {
  // Bools are gathered as bytes, which the compiler tests many at once too.
  using Bits = std::conditional_t<std::is_same_v<T, bool>, unsigned char, T>;
  Bits any{};
  for (int k = 0; k < count; ++k) any |= static_cast<Bits>(first[k]);
  return any == Bits{};
}
