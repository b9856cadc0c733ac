// A saved record described once: written, read back and walked from the
// same list of parts, with the stand-in's stream underneath.
#include "SavedRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "SavedParts.h"
#include "World.h"

namespace {

struct Sample {
  bool flags[3] = {};
  int ints[2] = {};
  char tag[5] = {};
  std::vector<std::array<float, 2>> points;
  int tableCount = 0;
  int table[4] = {};
  int checksRun = 0;
};

Sample& Of(void* object) { return *static_cast<Sample*>(object); }
const Sample& Of(const void* object) { return *static_cast<const Sample*>(object); }

// flags, ints, tag, point count (0-4), points (each), table count (0-4),
// table (all), with a check on the ints before the tag and one at the end.
SavedRecord SampleRecord() {
  SavedRecord r;
  r.parts.push_back({.name = "flags", .kind = PartKind::kBools, .count = 3});
  r.parts.back().access.at = [](void* o) -> void* { return Of(o).flags; };
  r.parts.push_back({.name = "ints", .kind = PartKind::kInts, .count = 2});
  r.parts.back().access.at = [](void* o) -> void* { return Of(o).ints; };
  r.parts.push_back({.name = "tag", .kind = PartKind::kRaw, .count = 5});
  r.parts.back().access.at = [](void* o) -> void* { return Of(o).tag; };
  r.parts.push_back({.name = "point count",
                     .kind = PartKind::kInts,
                     .counting = PartCount::kCount,
                     .low = 0,
                     .high = 4,
                     .rangeName = "the points",
                     .rangeTag = "a count of "});
  r.parts.back().access.size = [](const void* o) { return static_cast<int>(Of(o).points.size()); };
  r.parts.back().access.resize = [](void* o, int n) { Of(o).points.resize(static_cast<size_t>(n)); };
  r.parts.push_back({.name = "points",
                     .kind = PartKind::kRaw,
                     .counting = PartCount::kEach,
                     .elementBytes = 8,
                     .elementName = "point"});
  r.parts.back().access.get = [](const void* o, int n, void* bytes) {
    std::memcpy(bytes, Of(o).points[static_cast<size_t>(n)].data(), 8);
  };
  r.parts.back().access.put = [](void* o, int n, const void* bytes) -> const char* {
    auto& p = Of(o).points[static_cast<size_t>(n)];
    std::memcpy(p.data(), bytes, 8);
    return std::isfinite(p[0]) ? nullptr : "no number";
  };
  r.parts.push_back({.name = "table count", .kind = PartKind::kInts, .counting = PartCount::kCount, .high = 4});
  r.parts.back().access.size = [](const void* o) { return Of(o).tableCount; };
  r.parts.back().access.resize = [](void* o, int n) { Of(o).tableCount = n; };
  r.parts.push_back({.name = "table", .kind = PartKind::kInts, .counting = PartCount::kAll});
  r.parts.back().access.at = [](void* o) -> void* { return Of(o).table; };
  r.checks.push_back({.needs = 1, .before = 2, .run = [](void* o, PartReader& reader) {
                        ++Of(o).checksRun;
                        reader.Bounded("first int", Of(o).ints[0], 0, 9);
                      }});
  r.checks.push_back({.needs = 6, .before = 7, .run = [](void* o, PartReader&) { Of(o).checksRun += 10; }});
  return r;
}

Sample Filled() {
  Sample s;
  s.flags[1] = true;
  s.ints[0] = 7;
  s.ints[1] = -3;
  std::memcpy(s.tag, "abcd", 5);
  s.points = {{1.5f, 2.5f}, {3.0f, -4.0f}, {5.0f, 6.0f}};
  s.tableCount = 2;
  s.table[0] = 11;
  s.table[1] = 12;
  return s;
}

class SavedRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { qxs::Install(&world); }
  void TearDown() override { qxs::Install(nullptr); }

  std::vector<std::uint8_t> Saved(const Sample& s) {
    world.stream.BeginWrite();
    EXPECT_TRUE(WriteRecord(record, &s));
    return world.stream.Bytes();
  }
  // Reads `bytes` into `into`; gives the console line (or "").
  std::string Load(std::vector<std::uint8_t> bytes, Sample& into, bool expected) {
    world.stream.SetBytes(std::move(bytes));
    world.stream.BeginRead();
    world.console.clear();
    PartReader reader("the sample");
    EXPECT_EQ(ReadRecord(record, &into, reader), expected);
    EXPECT_EQ(reader.Report(), expected);
    return world.console.empty() ? "" : world.console.back();
  }
  static std::string Refused(const std::string& part) {
    return "ERROR: saved game: the sample cannot be read at its " + part + "; it is not loaded.";
  }

  qxs::World world;
  SavedRecord record = SampleRecord();
};

}  // namespace

// One transfer per part and per point, typed by kind; the walk finds each
// part where the writer put it, and the reader takes back what was written.
TEST_F(SavedRecordTest, WriteReadAndWalkFollowOneDescription) {
  const Sample s = Filled();
  const std::vector<std::uint8_t> bytes = Saved(s);
  std::string calls;
  for (const auto& r : world.stream.Records()) calls += r.type + std::to_string(r.count) + " ";
  EXPECT_EQ(calls, "b3 i2 r5 i1 r8 r8 r8 i1 i2 ");

  const std::vector<StreamPart> walked = WalkStream({&record}, bytes);
  ASSERT_EQ(walked.size(), record.parts.size());
  std::string layout;
  for (const StreamPart& p : walked) {
    layout += p.part->name + ":" + std::to_string(p.count) + "@" + std::to_string(p.offset) + "+" +
              std::to_string(p.bytes) + " ";
  }
  EXPECT_EQ(layout,
            "flags:3@0+3 ints:2@3+8 tag:5@11+5 point count:1@16+4 points:3@20+24 table count:1@44+4 table:2@48+8 ");
  EXPECT_EQ(walked.back().offset + walked.back().bytes, bytes.size());

  Sample loaded;
  loaded.table[3] = 99;
  EXPECT_EQ(Load(bytes, loaded, true), "");
  EXPECT_TRUE(loaded.flags[1] && !loaded.flags[0]);
  EXPECT_EQ(loaded.ints[1], -3);
  EXPECT_STREQ(loaded.tag, "abcd");
  EXPECT_EQ(loaded.points, s.points);
  EXPECT_EQ(loaded.tableCount, 2);
  EXPECT_EQ(loaded.table[1], 12);
  EXPECT_EQ(loaded.table[3], 99) << "past the count nothing is read";
  EXPECT_EQ(loaded.checksRun, 11);
}

// An empty list writes its count alone, and a counted part of no elements
// is no transfer at all.
TEST_F(SavedRecordTest, EmptyListsWriteTheirCountsOnly) {
  Sample s = Filled();
  s.points.clear();
  s.tableCount = 0;
  const std::vector<std::uint8_t> bytes = Saved(s);
  EXPECT_EQ(world.stream.Records().size(), 5u);
  EXPECT_EQ(WalkStream({&record}, bytes).back().bytes, 0u);
  Sample loaded = Filled();
  EXPECT_EQ(Load(bytes, loaded, true), "");
  EXPECT_TRUE(loaded.points.empty());
}

// The first transfer that fails ends the write: nothing after it is sent.
TEST_F(SavedRecordTest, AWriteStopsAtItsFirstFailure) {
  const Sample s = Filled();
  for (int call = 1; call <= 9; ++call) {
    SCOPED_TRACE(call);
    world.stream.BeginWrite();
    world.stream.FailOnlyAtCall(call);
    EXPECT_FALSE(WriteRecord(record, &s));
    EXPECT_EQ(world.stream.Calls(), call);
  }
}

// A load that cannot go on names the first part it could not take; lists
// it did not reach are emptied, a list cut short keeps the points read.
TEST_F(SavedRecordTest, AFailedReadNamesItsPartAndLeavesListsConsistent) {
  const std::vector<std::uint8_t> bytes = Saved(Filled());
  auto with = [&bytes](size_t at, int value) {
    std::vector<std::uint8_t> b = bytes;
    std::memcpy(b.data() + at, &value, sizeof value);
    return b;
  };
  const float nan = std::nanf("");
  int nanBits = 0;
  std::memcpy(&nanBits, &nan, sizeof nan);
  struct Row {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string part;
    size_t points;
    int checksRun;
  } rows[] = {
      {"cut in the ints", {bytes.begin(), bytes.begin() + 7}, "ints", 0, 0},
      {"cut in the tag", {bytes.begin(), bytes.begin() + 12}, "tag", 0, 1},
      {"flag no bool", with(0, 7), "flags (element 0 holds 7, not a bool)", 0, 0},
      {"int out of its range", with(3, 10), "first int (10, outside 0-9)", 0, 1},
      {"count above its range", with(16, 5), "the points (a count of 5, outside 0-4)", 0, 1},
      {"negative count", with(16, -1), "the points (a count of -1, outside 0-4)", 0, 1},
      {"cut in the second point", {bytes.begin(), bytes.begin() + 30}, "points", 1, 1},
      {"third point no number", with(36, nanBits), "point 2 (no number)", 2, 1},
      {"table count out of range", with(44, 9), "table count (9, outside 0-4)", 3, 1},
      {"cut in the table", {bytes.begin(), bytes.end() - 1}, "table", 3, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Sample loaded;
    loaded.points.resize(4);
    EXPECT_EQ(Load(r.bytes, loaded, false), Refused(r.part));
    EXPECT_EQ(world.console.size(), 1u);
    EXPECT_EQ(loaded.points.size(), r.points);
    EXPECT_EQ(loaded.checksRun, r.checksRun) << "a check runs once its part is read, even if a later one fails";
  }
  Sample bounded;
  Load(with(3, 10), bounded, false);
  EXPECT_EQ(bounded.ints[0], 9) << "a value out of range is brought into it all the same";
}

// The walk reads counts from the bytes, and ends where the bytes do or at a
// count no save writes, giving that count as its last part.
TEST_F(SavedRecordTest, AWalkEndsAtACutOrAtACountOutOfRange) {
  std::vector<std::uint8_t> bytes = Saved(Filled());
  EXPECT_EQ(WalkStream({&record}, std::span(bytes).first(30)).back().part->name, "point count");
  int huge = 1 << 30;
  std::memcpy(bytes.data() + 16, &huge, sizeof huge);
  const std::vector<StreamPart> walked = WalkStream({&record}, bytes);
  EXPECT_EQ(walked.size(), 4u);
  EXPECT_EQ(walked.back().part->name, "point count");

  // Two records walk as one stream, the second where the first ends.
  const std::vector<std::uint8_t> twice = [&] {
    std::vector<std::uint8_t> b = Saved(Filled());
    b.insert(b.end(), b.begin(), b.end());
    return b;
  }();
  const std::vector<StreamPart> both = WalkStream({&record, &record}, twice);
  ASSERT_EQ(both.size(), 2 * record.parts.size());
  EXPECT_EQ(both[record.parts.size()].offset, twice.size() / 2);
  EXPECT_EQ(record.Find("table count"), 5);
  EXPECT_EQ(record.Find("table count", 2), -1);
}

// A part's name is written only for the value the reader refuses: values
// within their ranges, and any after the first refusal, never name theirs;
// each is still brought into its range.
TEST_F(SavedRecordTest, APartIsNamedOnlyWhenItsValueIsRefused) {
  int named = 0;
  auto slot = [&named](int k) {
    return [&named, k](char* text, size_t size) {
      ++named;
      IntSlotName{"counted list", k}(text, size);
    };
  };
  int values[] = {0, 5, 9, 12, -4};
  PartReader reader("the sample");
  for (int k = 0; k < 5; ++k) reader.Bounded(slot(k), values[k], 0, 9);
  EXPECT_EQ(named, 1);
  EXPECT_FALSE(reader.Report());
  EXPECT_EQ(world.console.back(), Refused("counted list, int 3 (12, outside 0-9)"));
  EXPECT_EQ(values[3], 9);
  EXPECT_EQ(values[4], 0);
}

// Every value of a run is looked at, the last as much as the first.
TEST(SavedPartsTest, AllZeroLooksAtEveryValue) {
  const int ints[] = {0, 0, 0, INT_MIN, 0, 0, 0, -1};
  const bool bools[] = {false, false, true};
  struct Row {
    const char* what;
    bool allZero;
    bool expected;
  };
  // clang-format off
  const Row rows[] = {
      {"no values",                   AllZero(ints + 3, 0),  true},
      {"zeros before the lowest int", AllZero(ints, 3),      true},
      {"the lowest int last",         AllZero(ints, 4),      false},
      {"-1 last of eight",            AllZero(ints, 8),      false},
      {"-1 alone",                    AllZero(ints + 7, 1),  false},
      {"zeros between",               AllZero(ints + 4, 3),  true},
      {"a bool set last",             AllZero(bools, 3),     false},
      {"bools clear",                 AllZero(bools, 2),     true},
  };
  // clang-format on
  for (const Row& r : rows) EXPECT_EQ(r.allZero, r.expected) << r.what;
}
