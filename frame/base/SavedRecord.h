// A saved record described once, as the list of its parts in stream order:
// the writer, the reader and the tools that take saved games apart all walk
// the same list, so the layout has one home.
//
// A part is a block of bools, floats, ints or handles, or raw bytes; it holds
// a fixed number of elements, or is a count (an int within a range) followed
// by the parts it counts: one transfer per element, or one for them all. A
// record's checks stand among its parts and run where they stand when the
// reader gets there, so that the first damage a load meets is the one named.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class PartReader;

enum class PartKind : unsigned char { kBools, kFloats, kInts, kHandles, kRaw };

// How many elements a part holds.
enum class PartCount : unsigned char {
  kFixed,  // `count` elements (bytes, for raw), in one transfer
  kCount,  // one int within [low, high]: the element count of the counted parts after it
  kEach,   // the counted elements of `elementBytes` each, one transfer per element
  kAll,    // the counted elements in one transfer (raw: `elementBytes` each)
};

// A part's place in the object a record is written from and read into. The
// object is the one handed to WriteRecord and ReadRecord; each part knows
// its type.
struct PartAccess {
  // kFixed and kAll: the part's first byte (a kAll part's storage holds the
  // most elements its count allows).
  std::function<void*(void* object)> at{};
  // Where the writer takes a fixed part from, when that is not where the
  // reader puts it (a part read into a scratch copy that checks compare with
  // the object before taking it): it fills the scratch copy and gives it.
  std::function<const void*(const void* object)> from{};
  // kCount: the count the object holds now, for the writer, and the object
  // sized to a count read (or emptied, when the reader stops before it).
  std::function<int(const void* object)> size{};
  std::function<void(void* object, int elements)> resize{};
  // kEach: element n's bytes out of the object, and into it. `put` gives
  // why an element cannot be taken ("no number"), or nullptr.
  std::function<void(const void* object, int n, void* bytes)> get{};
  std::function<const char*(void* object, int n, const void* bytes)> put{};
};

struct SavedPart {
  // What a console line calls the part when it cannot be read.
  std::string name{};
  PartKind kind = PartKind::kRaw;
  PartCount counting = PartCount::kFixed;
  int count = 0;         // kFixed: elements (bytes, for raw)
  int elementBytes = 0;  // kEach, and raw kAll: bytes per element
  int low = 0;           // kCount: the range a saved count lies in
  int high = 0;
  // Which of a record's like-named lists the part belongs to (-1: none).
  int list = -1;
  // kCount: how a count outside its range is named: "<rangeName> (<rangeTag>
  // <count>, outside <low>-<high>)"; rangeName defaults to the name.
  std::string rangeName{};
  std::string rangeTag{};
  // kEach: how an element `put` refuses is named: "<elementName> <n> (<why>)".
  std::string elementName{};
  PartAccess access{};
};

// A check across parts (a count against the blocks, a counter against the
// engine's): it runs once the reader has read the part it needs, even if a
// later part then failed, so that values it brings into range stay there.
struct RecordCheck {
  int needs = 0;   // index of the part that must have been read
  int before = 0;  // index of the part the check runs before (parts.size(): at the end)
  std::function<void(void* object, PartReader& reader)> run{};
};

struct SavedRecord {
  // What console lines call the record ("the rules engine record").
  std::string name{};
  std::vector<SavedPart> parts{};
  std::vector<RecordCheck> checks{};

  // The index of the part called `name` (of list `list`), or -1.
  int Find(const std::string& partName, int list = -1) const;
};

// One transfer per part (and per element of an each-counted part), in
// order; the first that fails ends the write, and the result is false.
bool WriteRecord(const SavedRecord& record, const void* object);

// The parts read in order, each check where it stands. Counted parts are
// sized by their count; a count outside its range, or a transfer that fails,
// ends the reading there (lists not reached are emptied, a list cut short
// keeps the elements read). The result is the reader's state; the caller
// reports it.
bool ReadRecord(const SavedRecord& record, void* object, PartReader& reader);

// Where each part lies in a saved stream.
struct StreamPart {
  const SavedPart* part;
  int count;      // elements (bytes, for raw fixed parts)
  size_t offset;  // of its first byte in the stream
  size_t bytes;
};

// The parts of `records`, one after another, found in `bytes`: counts are
// read from the bytes. The walk ends at the first part the bytes cut short
// or whose count lies outside its range (that count is the last part given).
std::vector<StreamPart> WalkStream(std::initializer_list<const SavedRecord*> records,
                                   std::span<const unsigned char> bytes);

// The host calls a part found in a stream took: one per element of an
// each-counted part, none for an all-counted part of no elements, else one.
int Transfers(const StreamPart& found);

// The bytes a part's element takes in the stream.
int ElementBytes(const SavedPart& part);

// A fixed part that is `Object`'s member array (a block) or member (raw).
template <typename Object, auto member>
SavedPart MemberPart(const char* name, PartKind kind) {
  using Member = std::remove_reference_t<decltype(std::declval<Object&>().*member)>;
  SavedPart part{.name = name, .kind = kind};
  part.count = kind == PartKind::kRaw ? static_cast<int>(sizeof(Member)) : static_cast<int>(std::extent_v<Member>);
  part.access.at = [](void* object) -> void* { return &(static_cast<Object*>(object)->*member); };
  return part;
}

// A counted list of (x, z) points kept in a std::vector, one 8-byte
// transfer per point: `count` (its name and range) and `points` (its name)
// are completed and added. With `finiteOnly`, a point that is no number is
// refused as "<elementName> <n> (no number)".
template <typename Point>
void AddPointList(SavedRecord& record, std::function<std::vector<Point>&(void*)> list, SavedPart count,
                  SavedPart points, bool finiteOnly) {
  constexpr int kPointBytes = 2 * static_cast<int>(sizeof(float));
  count.kind = PartKind::kInts;
  count.counting = PartCount::kCount;
  count.access.size = [list](const void* object) { return static_cast<int>(list(const_cast<void*>(object)).size()); };
  count.access.resize = [list](void* object, int n) { list(object).resize(static_cast<size_t>(n)); };
  points.kind = PartKind::kRaw;
  points.counting = PartCount::kEach;
  points.elementBytes = kPointBytes;
  points.access.get = [list](const void* object, int n, void* bytes) {
    const auto& [x, z] = list(const_cast<void*>(object))[static_cast<size_t>(n)];
    const float xz[2] = {x, z};
    std::memcpy(bytes, xz, kPointBytes);
  };
  points.access.put = [list, finiteOnly](void* object, int n, const void* bytes) -> const char* {
    float xz[2] = {};
    std::memcpy(xz, bytes, kPointBytes);
    auto& [x, z] = list(object)[static_cast<size_t>(n)];
    x = xz[0];
    z = xz[1];
    return finiteOnly && !(std::isfinite(xz[0]) && std::isfinite(xz[1])) ? "no number" : nullptr;
  };
  record.parts.push_back(std::move(count));
  record.parts.push_back(std::move(points));
}
