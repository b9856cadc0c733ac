/*
 * Writes and reads an object as a SavedRecord: a list of parts, each a fixed run, a count, or
 * elements that follow a count. A kCount part writes one int from the object's size, and the kEach
 * and kAll parts after it move that many elements, one at a time through get and put or as one
 * block. Reading goes through PartReader, so the first failing part stops the rest. WalkStream
 * lays the same layout over raw bytes to find where each part lies.
 */
#include "SavedRecord.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "HostFunctions.h"
#include "SavedParts.h"

namespace {

// Room for one element of an each-counted part.
constexpr int kMaxElementBytes = 64;

bool WriteElements(PartKind kind, const void* first, int elements, int bytes) {
  switch (kind) {
    case PartKind::kBools:
      return Write(static_cast<const bool*>(first), elements);
    case PartKind::kFloats:
      return Write(static_cast<const float*>(first), elements);
    case PartKind::kInts:
    case PartKind::kHandles:
      return Write(static_cast<const int*>(first), elements);
    case PartKind::kRaw:
      break;
  }
  return Write(first, bytes);
}

// Bool parts go through Bools, so a byte that is neither 0 nor 1 refuses the load.
bool ReadElements(const SavedPart& part, PartReader& reader, void* first, int elements, int bytes) {
  const char* name = part.name.c_str();
  switch (part.kind) {
    case PartKind::kBools:
      return reader.Bools(name, static_cast<bool*>(first), elements);
    case PartKind::kFloats:
      return reader.Block(name, static_cast<float*>(first), elements);
    case PartKind::kInts:
    case PartKind::kHandles:
      return reader.Block(name, static_cast<int*>(first), elements);
    case PartKind::kRaw:
      break;
  }
  return reader.Bytes(name, first, bytes);
}

// How many elements a part transfers, given the count last read or written.
int Elements(const SavedPart& part, int counted) {
  // A kCount part is its own single int; kEach and kAll move as many elements as the last count,
  // e.g. 3 after a count of 3.
  switch (part.counting) {
    case PartCount::kFixed:
      return part.count;
    case PartCount::kCount:
      return 1;
    case PartCount::kEach:
    case PartCount::kAll:
      break;
  }
  return counted;
}

// A count read: one outside its range is named and ends the reading.
bool TakeCount(const SavedPart& part, PartReader& reader, int& count) {
  // Zeroing first means a count that cannot be read leaves 0, not what the caller held.
  count = 0;
  if (!reader.Block(part.name.c_str(), &count, 1)) return false;
  if (count >= part.low && count <= part.high) return true;
  char what[kMessageSize];
  // With low 0, high 10 and 12 read, the refusal ends "(<tag>12, outside 0-10)", under the range
  // name when one is given.
  const std::string& name = part.rangeName.empty() ? part.name : part.rangeName;
  std::snprintf(what, sizeof what, "%s (%s%d, outside %d-%d)", name.c_str(), part.rangeTag.c_str(), count, part.low,
                part.high);
  reader.Fail(what);
  return false;
}

// Each element through `put`; the list keeps those taken before a failure.
void ReadEach(const SavedPart& part, const SavedPart& countPart, void* object, PartReader& reader, int counted) {
  unsigned char element[kMaxElementBytes] = {};
  for (int n = 0; n < counted; ++n) {
    const char* refused = nullptr;
    if (reader.Bytes(part.name.c_str(), element, part.elementBytes)) {
      refused = part.access.put(object, n, element);
      if (!refused) continue;
      char what[kMessageSize];
      std::snprintf(what, sizeof what, "%s %d (%s)", part.elementName.c_str(), n, refused);
      reader.Fail(what);
    }
    // Whether the read or the put failed, the list is cut to the n elements already put.
    countPart.access.resize(object, n);
    return;
  }
}

class RecordReader {
 public:
  RecordReader(const SavedRecord& record, void* object, PartReader& reader)
      : record_(record), object_(object), reader_(reader) {}

  bool Read() {
    const int parts = static_cast<int>(record_.parts.size());
    for (int k = 0; k < parts; ++k) {
      // Checks placed before part k run ahead of it; those placed after the last part run once all
      // are read.
      RunChecksBefore(k);
      ReadPart(k);
    }
    RunChecksBefore(parts);
    return reader_.Ok();
  }

 private:
  void RunChecksBefore(int k) {
    for (const RecordCheck& check : record_.checks) {
      // A check runs only when every part up to its needs index was read: lastRead_ stops moving
      // at the first failure.
      if (check.before == k && lastRead_ >= check.needs) check.run(object_, reader_);
    }
  }

  void ReadPart(int k) {
    const SavedPart& part = record_.parts[static_cast<size_t>(k)];
    switch (part.counting) {
      case PartCount::kCount:
        countPart_ = &part;
        // A count not read or out of range empties the list and zeroes counted_, so the kEach and
        // kAll parts after it transfer nothing.
        if (!reader_.Ok() || !TakeCount(part, reader_, counted_)) {
          counted_ = 0;
          part.access.resize(object_, 0);
          return;
        }
        part.access.resize(object_, counted_);
        break;
      case PartCount::kEach:
        assert(countPart_ && part.elementBytes <= kMaxElementBytes);
        ReadEach(part, *countPart_, object_, reader_, counted_);
        break;
      case PartCount::kAll:
        if (counted_ == 0) break;
        [[fallthrough]];
      case PartCount::kFixed: {
        const int elements = Elements(part, counted_);
        ReadElements(part, reader_, part.access.at(object_), elements, elements * ElementBytes(part));
        break;
      }
    }
    if (reader_.Ok()) lastRead_ = k;
  }

  const SavedRecord& record_;
  void* object_;
  PartReader& reader_;
  const SavedPart* countPart_ = nullptr;
  int counted_ = 0;
  int lastRead_ = -1;
};

}  // namespace

// The first part with that name in that list, or -1 when none matches.
int SavedRecord::Find(const std::string& partName, int list) const {
  for (size_t k = 0; k < parts.size(); ++k) {
    if (parts[k].name == partName && parts[k].list == list) return static_cast<int>(k);
  }
  return -1;
}

int ElementBytes(const SavedPart& part) {
  switch (part.kind) {
    case PartKind::kBools:
      return static_cast<int>(sizeof(bool));
    case PartKind::kFloats:
      return static_cast<int>(sizeof(float));
    case PartKind::kInts:
    case PartKind::kHandles:
      return static_cast<int>(sizeof(int));
    case PartKind::kRaw:
      break;
  }
  // A fixed raw part counts bytes, so count 12 transfers 12 bytes; a counted raw part's elements
  // are each elementBytes long.
  return part.counting == PartCount::kFixed ? 1 : part.elementBytes;
}

// How many separate writes the part took: one per element for kEach, one block or none for kAll,
// one for the rest.
int Transfers(const StreamPart& found) {
  switch (found.part->counting) {
    case PartCount::kEach:
      return found.count;
    case PartCount::kAll:
      return found.count > 0 ? 1 : 0;
    case PartCount::kFixed:
    case PartCount::kCount:
      break;
  }
  return 1;
}

bool WriteRecord(const SavedRecord& record, const void* object) {
  // The accessors give writable places; the writer only reads them.
  void* source = const_cast<void*>(object);
  int counted = 0;
  unsigned char element[kMaxElementBytes] = {};
  for (const SavedPart& part : record.parts) {
    bool ok = true;
    switch (part.counting) {
      case PartCount::kCount:
        counted = part.access.size(object);
        ok = Write(&counted, 1);
        break;
      case PartCount::kEach:
        assert(part.elementBytes <= kMaxElementBytes);
        for (int n = 0; n < counted && ok; ++n) {
          part.access.get(object, n, element);
          ok = Write(static_cast<const void*>(element), part.elementBytes);
        }
        break;
      case PartCount::kAll:
        if (counted == 0) break;
        [[fallthrough]];
      case PartCount::kFixed: {
        const int elements = Elements(part, counted);
        // A from accessor, when given, reads the const object; otherwise at gets the cast-away
        // pointer.
        const void* first = part.access.from ? part.access.from(object) : part.access.at(source);
        ok = WriteElements(part.kind, first, elements, elements * ElementBytes(part));
        break;
      }
    }
    if (!ok) return false;
  }
  return true;
}

bool ReadRecord(const SavedRecord& record, void* object, PartReader& reader) {
  return RecordReader(record, object, reader).Read();
}

std::vector<StreamPart> WalkStream(std::initializer_list<const SavedRecord*> records,
                                   std::span<const unsigned char> bytes) {
  std::vector<StreamPart> found;
  size_t offset = 0;
  int counted = 0;
  // counted is not reset between records, so a count in one record sizes the parts of the next
  // until another count is met.
  for (const SavedRecord* record : records) {
    for (const SavedPart& part : record->parts) {
      const int elements = Elements(part, counted);
      const size_t size = static_cast<size_t>(elements) * static_cast<size_t>(ElementBytes(part));
      // Comparing against the remainder keeps a huge size from overflowing offset + size; offset
      // never passes bytes.size().
      if (size > bytes.size() - offset) return found;
      found.push_back(StreamPart{&part, elements, offset, size});
      if (part.counting == PartCount::kCount) {
        // An out-of-range count ends the walk with the count part itself included, as every part
        // after it would be sized by it.
        std::memcpy(&counted, bytes.data() + offset, sizeof counted);
        if (counted < part.low || counted > part.high) return found;
      }
      offset += size;
    }
  }
  return found;
}
