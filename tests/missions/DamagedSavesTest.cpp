// Saved games of the missions damaged as a hostile modder or a failing disk
// would damage them. The stream carries no version or checksum: what gives a
// damaged one away is a value outside its range, a record that is no game's
// (a bool that is neither 0 nor 1, a frame count the engine did not count),
// or bytes left over at the end. Each such load is refused with one line
// naming what gave it away, and nothing breaks when the mission plays on.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "KOR06Slots.h"
#include "MissionHarness.h"
#include "ORLA17Slots.h"
#include "SavedGameParts.h"
#include "Scenario.h"
#include "Tran01Slots.h"

using namespace mission_harness;

namespace {

// The engine record of a game without lava ends with 64 point counts of 0.
constexpr size_t kEngineRecordBytes = 1922476;
constexpr size_t kFirstOutlineCount = kEngineRecordBytes - 64 * 4;

bool ConsoleHas(qxs::World& w, const std::string& text) {
  for (const std::string& line : w.console) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

void PlayScenarioTo(MissionRun& run, const std::string& map, int frame) {
  qxs::Scenario win;
  ASSERT_TRUE(win.Parse(SampleScenario(map, "win")));
  while (run.world().Frame() < frame) {
    win.ApplyDue(run.game());
    run.Frame();
  }
}

}  // namespace

// ORLA01 saved in its fighter stream with a lava outline claiming -1, INT_MAX
// or 100000 points: the engine cannot read on in step and says so.
TEST(DamagedSavesTest, ORLA01LavaOutlineCountsOutOfBoundAreRefused) {
  for (int bad : {-1, INT_MAX, 100000}) {
    SCOPED_TRACE(bad);
    MissionRun run(MissionSetup{Deliverable("ORLA01"), SampleMap("orla01"), {}});
    ASSERT_TRUE(run.Ready()) << run.Error();
    PlayScenarioTo(run, "orla01", 110);
    qxs::SavedGame saved = run.game().Save();
    ASSERT_TRUE(saved.saveResult);
    int count = -2;
    std::memcpy(&count, saved.bytes.data() + kFirstOutlineCount, 4);
    ASSERT_EQ(count, 0) << "the sample map has no lava";
    std::memcpy(saved.bytes.data() + kFirstOutlineCount, &bad, 4);
    EXPECT_FALSE(run.LoadSaved(saved)) << "the mission's blocks would be read from the wrong place";
    EXPECT_TRUE(ConsoleHas(run.world(),
                           "ERROR: saved game: the rules engine record cannot be read at its lava outline 0 "
                           "(a point count of " +
                               std::to_string(bad) + ", outside 0-4096); it is not loaded."));
    run.Frames(200);  // whatever the mission made of it, nothing breaks
  }
}

// Saved ints that feed arithmetic or index a list, set to the ends of the int
// range. The difficulty is the options' (which may give any number): the load
// brings it back into the options' range with a line, and nothing overflows.
// A mission's list length, or an index into its list, is refused, naming it;
// played on all the same (as a host that ignores the refusal would), the
// lists are never read or written past their slots. ORLA17 keeps its unit
// list as a member made before the load: its length is bounded wherever the
// list reads or writes it.
TEST(DamagedSavesTest, SavedIntsOutOfTheirRangesAreRefusedOrBounded) {
  struct Case {
    const char* module;
    const char* map;
    int frame;
    int index;
    int value;
    const SavedRecord* trailing;  // the record after the blocks (Tran01's course lists)
    bool loads;
    const char* line;  // the console line the load gives
  } cases[] = {
      {"ORLA01", "orla01", 60, 2, INT_MAX, nullptr, true, "saved game: the difficulty is out of range; 2 is used"},
      {"ORLA01", "orla01", 60, 2, INT_MIN, nullptr, true, "saved game: the difficulty is out of range; 0 is used"},
      {"ORLA17Editor", "orla17", 25, orla17::kUnitCount, -1, nullptr, false,
       "the mission's blocks cannot be read at its unit list length, int 3 (-1, outside 0-128)"},
      {"ORLA17Editor", "orla17", 25, orla17::kUnitCount, INT_MAX, nullptr, false,
       "the mission's blocks cannot be read at its unit list length, int 3 (2147483647, outside 0-128)"},
      {"ORLA17Editor", "orla17", 25, orla17::kUnitCount, 100000, nullptr, false,
       "the mission's blocks cannot be read at its unit list length, int 3 (100000, outside 0-128)"},
      {"ORLA02", "orla02", 300, 3, INT_MIN, nullptr, false,
       "the mission's blocks cannot be read at its scavenger list length, int 3 (-2147483648, outside 0-128)"},
      {"KOR08Editor", "kor08", 100, 3, 100000, nullptr, false,
       "the mission's blocks cannot be read at its tank list length, int 3 (100000, outside 0-128)"},
      {"Training01Editor", "tran01", 95, 6, INT_MAX, &tran01::kCourseLists, false,
       "Tran01's course lists cannot be read at its point index, int 6 (2147483647, outside 0-3)"},
      {"KOR06", "kor06", 25, kor06::kNextMinePath, 6, nullptr, false,
       "the mission's blocks cannot be read at its mine cycle position, int 3 (6, outside 0-5)"},
      {"KOR06", "kor06", 25, kor06::kNextMinePath, -1, nullptr, false,
       "the mission's blocks cannot be read at its mine cycle position, int 3 (-1, outside 0-5)"},
      {"KOR06", "kor06", 25, kor06::kNextMinePath, 100, nullptr, false,
       "the mission's blocks cannot be read at its mine cycle position, int 3 (100, outside 0-5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.module) + " int " + std::to_string(c.index) + " = " + std::to_string(c.value));
    MissionRun run(MissionSetup{Deliverable(c.module), SampleMap(c.map), {}});
    ASSERT_TRUE(run.Ready()) << run.Error();
    PlayScenarioTo(run, c.map, c.frame);
    const int before = run.Peek(c.trailing).Int(c.index);
    qxs::SavedGame saved = run.game().Save();
    ASSERT_TRUE(saved.saveResult);
    const SavedBlocks blocks(run.world().stream.Records(), saved.bytes, c.trailing);
    ASSERT_TRUE(blocks.Part("ints"));
    const size_t at = blocks.Part("ints")->offset + sizeof(int) * static_cast<size_t>(c.index);
    int found = 0;
    std::memcpy(&found, saved.bytes.data() + at, sizeof(int));
    ASSERT_EQ(found, before) << "the offset is the slot's";
    std::memcpy(saved.bytes.data() + at, &c.value, sizeof(int));
    EXPECT_EQ(run.LoadSaved(saved), c.loads);
    EXPECT_TRUE(ConsoleHas(run.world(), c.line));
    run.Frames(200);
    if (c.index == 2) {
      EXPECT_TRUE(run.Apply("build svfigh 2 path enemy1spawn"));
      EXPECT_EQ(run.Obj(run.Newest("svfigh"))->skill, c.value > 0 ? 3 : 1);
    }
  }
}

namespace {

// A saved game with `size` bytes of `fill` put in at `at`.
qxs::SavedGame Inserted(qxs::SavedGame saved, size_t at, size_t size, std::uint8_t fill) {
  saved.bytes.insert(saved.bytes.begin() + static_cast<std::ptrdiff_t>(at), size, fill);
  return saved;
}

// A saved game with records r and s (r before s) exchanged.
qxs::SavedGame Swapped(qxs::SavedGame saved, const std::vector<qxs::SaveStream::Record>& records, size_t r, size_t s) {
  std::vector<size_t> at;
  size_t offset = 0;
  for (const auto& record : records) {
    at.push_back(offset);
    offset += record.bytes;
  }
  saved.bytes = SwappedSpans(saved.bytes, at[r], records[r].bytes, at[s], records[s].bytes);
  return saved;
}

}  // namespace

// A saved game read out of step: bytes put in inside the engine's record or
// among the mission's blocks, two blocks of unequal size exchanged. The values
// read from the wrong places are mostly within their ranges; the load is
// refused all the same, by a bool that is no bool, a frame count the engine
// never counted, or the bytes left over, and the opening is not played again.
TEST(DamagedSavesTest, ASaveReadOutOfStepIsRefused) {
  enum Damage { kInsertBeforeBlocks, kInsertInEngineInts, kInsertBeforeInts, kSwapBoolsAndInts, kSwapHandlesAndInts };
  struct Case {
    const char* module;
    const char* map;
    int frame;
    Damage damage;
    const SavedRecord* trailing;  // the record after the blocks (Tran01's course lists)
  } cases[] = {
      {"ORLA01", "orla01", 110, kInsertBeforeBlocks, nullptr},
      {"ORLA01", "orla01", 110, kInsertInEngineInts, nullptr},
      {"ORLA01", "orla01", 110, kSwapHandlesAndInts, nullptr},
      {"KOR01", "kor01", 200, kSwapBoolsAndInts, nullptr},
      {"KOR01", "kor01", 200, kInsertBeforeInts, nullptr},
      {"Sandbox01", "playground01", 30, kSwapBoolsAndInts, nullptr},
      {"Sandbox01", "playground01", 30, kInsertBeforeBlocks, nullptr},
      {"Training01Editor", "tran01", 95, kSwapHandlesAndInts, &tran01::kCourseLists},
      {"ORLA17Editor", "orla17", 25, kInsertBeforeInts, nullptr},
      {"ORLA17Editor", "orla17", 25, kSwapBoolsAndInts, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.module) + " damage " + std::to_string(c.damage));
    MissionRun run(MissionSetup{Deliverable(c.module), SampleMap(c.map), {}});
    ASSERT_TRUE(run.Ready()) << run.Error();
    PlayScenarioTo(run, c.map, c.frame);
    const qxs::SavedGame saved = run.game().Save();
    ASSERT_TRUE(saved.saveResult);
    const auto records = run.world().stream.Records();
    const SavedBlocks blocks(records, saved.bytes, c.trailing);
    const StreamPart* boolBlock = blocks.Part("bools");
    const StreamPart* intBlock = blocks.Part("ints");
    const StreamPart* handleBlock = blocks.Part("handles");
    ASSERT_TRUE(boolBlock && intBlock);
    const size_t bools = blocks.Call(*boolBlock);
    const size_t ints = blocks.Call(*intBlock);
    const size_t blocksAt = boolBlock->offset;
    const size_t intsAt = intBlock->offset;
    const size_t engineIntsAt = blocks.Part("int block")->offset;
    qxs::SavedGame damaged;
    switch (c.damage) {
      case kInsertBeforeBlocks:
        damaged = Inserted(saved, blocksAt, 4, 0);
        break;
      case kInsertInEngineInts:
        damaged = Inserted(saved, engineIntsAt + 100, 1, 0);
        break;
      case kInsertBeforeInts:
        damaged = Inserted(saved, intsAt, 8, 0);
        break;
      case kSwapBoolsAndInts:
        damaged = Swapped(saved, records, bools, ints);
        break;
      case kSwapHandlesAndInts:
        ASSERT_TRUE(handleBlock);
        damaged = Swapped(saved, records, blocks.Call(*handleBlock), ints);
        break;
    }
    ASSERT_NE(damaged.bytes, saved.bytes) << "the blocks differ in size";
    EXPECT_FALSE(run.LoadSaved(damaged));
    EXPECT_TRUE(ConsoleHas(run.world(), "; it is not loaded.") || ConsoleHas(run.world(), "saved bytes unread"))
        << "refused, with the line that says why";
    EXPECT_EQ(run.log().Count("ConvertHandles"), 0) << "a refused load goes no further";
  }
}

namespace {

// Bytes of a saved part, found by the name its record's description gives
// it: `from` bytes into the part, `size` long (kWholePart: to its end).
struct Span {
  static constexpr size_t kWholePart = 0;
  const char* part;
  size_t from;
  size_t size;
};

}  // namespace

// Two spans of unequal size exchanged, the stream keeping its length: the
// blocks after the first span are read out of step until the second ends.
// Zeros shifted into the bools clear a set piece's latch, handle slots of 0
// shifted into the floats read as timers at 0.0, handles moved by a few
// slots fill slots no step has filled yet. Each damaged save below loaded
// before the missions declared what one part of a game implies about
// another; each is now refused with one line naming the implication it
// breaks. The same game saved whole still loads.
TEST(DamagedSavesTest, SpansSwappedOutOfStepAreRefusedNamingTheImplication) {
  constexpr size_t kWhole = Span::kWholePart;
  struct Case {
    const char* module;
    const char* map;
    int frame;
    Span first;
    Span second;
    const char* part;  // what the console line names
  } cases[] = {
      {"ORLA14",
       "orla14",
       1190,
       {"bools", 7, 15},
       {"handles", 200, 62},
       "map built on the first frame (bool 10 is clear while the frame count is 1190)"},
      {"KOR04",
       "kor04",
       952,
       {"bools", 14, 15},
       {"handles", 5, 62},
       "set pieces built on the first frame (bool 20 is clear while the frame count is 952)"},
      {"ORLA15",
       "orla15",
       1000,
       {"bools", 1, 15},
       {"handles", 5, 62},
       "map built on the first frame (bool 4 is clear while the frame count is 1000)"},
      {"KOR03",
       "kor03",
       9,
       {"floats", 0, kWhole},
       {"handles", 0, kWhole},
       "timers set at set-up (float 0 is 0 while the frame count is 9)"},
      {"KOR04",
       "kor04",
       336,
       {"floats", 0, kWhole},
       {"handles", 0, kWhole},
       "timers set at set-up (float 0 is 0 while the frame count is 336)"},
      {"Training02Editor",
       "tran02",
       18,
       {"floats", 0, kWhole},
       {"handles", 0, kWhole},
       "timers set at set-up (float 0 is 0 while the frame count is 18)"},
      {"Training03Editor",
       "tran03",
       17,
       {"floats", 0, kWhole},
       {"handles", 0, kWhole},
       "float set at set-up (float 0 is 0 while the frame count is 17)"},
      {"Sandbox01",
       "playground01",
       7,
       {"handles", 0, kWhole},
       {"ints", 0, kWhole},
       "player rewarded with the reward (handle 0 holds 10 while bool 12 is clear)"},
      {"KOR07Editor",
       "kor07",
       60,
       {"handles", 0, kWhole},
       {"ints", 0, kWhole},
       "enemy factory built with its latch (handle 10 holds 64 while bool 51 is clear)"},
      {"ORLA16",
       "orla16",
       18,
       {"floats", 63, 42},
       {"handles", 1066, 21},
       "timers set at set-up (float 16 is 0 while the frame count is 18)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.module) + " at frame " + std::to_string(c.frame));
    MissionRun run(MissionSetup{Deliverable(c.module), SampleMap(c.map), {}});
    ASSERT_TRUE(run.Ready()) << run.Error();
    PlayScenarioTo(run, c.map, c.frame);
    const qxs::SavedGame saved = run.game().Save();
    ASSERT_TRUE(saved.saveResult);
    const SavedBlocks blocks(run.world().stream.Records(), saved.bytes);
    const StreamPart* first = blocks.Part(c.first.part);
    const StreamPart* second = blocks.Part(c.second.part);
    ASSERT_TRUE(first && second);
    const size_t firstSize = c.first.size == kWhole ? first->bytes - c.first.from : c.first.size;
    const size_t secondSize = c.second.size == kWhole ? second->bytes - c.second.from : c.second.size;
    ASSERT_NE(firstSize, secondSize) << "spans of unequal size";
    ASSERT_LE(first->offset + c.first.from + firstSize, second->offset + c.second.from);
    ASSERT_LE(c.second.from + secondSize, second->bytes);
    qxs::SavedGame damaged = saved;
    damaged.bytes =
        SwappedSpans(saved.bytes, first->offset + c.first.from, firstSize, second->offset + c.second.from, secondSize);

    EXPECT_FALSE(run.LoadSaved(damaged));
    EXPECT_EQ(run.ConsoleLines("ERROR: saved game"),
              std::vector<std::string>{std::string("ERROR: saved game: the mission's blocks cannot be read at its ") +
                                       c.part + "; it is not loaded."});
    EXPECT_EQ(run.log().Count("ConvertHandles"), 0) << "a refused load goes no further";
    EXPECT_TRUE(run.LoadSaved(saved)) << "the game saved whole loads";
  }
}
