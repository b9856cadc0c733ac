// Saved games of the missions damaged as a hostile modder or a failing disk
// would damage them: the rules engine's record refuses what it cannot read in
// step, naming the part, and the mission plays on without a fault.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "MissionHarness.h"
#include "Scenario.h"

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

}  // namespace

// ORLA01 saved in its fighter stream with a lava outline claiming -1, INT_MAX
// or 100000 points: the engine cannot read on in step and says so.
TEST(DamagedSavesTest, ORLA01LavaOutlineCountsOutOfBoundAreRefused) {
  for (int bad : {-1, INT_MAX, 100000}) {
    SCOPED_TRACE(bad);
    MissionRun run(MissionSetup{Deliverable("ORLA01"), SampleMap("orla01"), {}});
    ASSERT_TRUE(run.Ready()) << run.Error();
    qxs::Scenario win;
    ASSERT_TRUE(win.LoadFile(SampleMap("orla01") + "/win.scn"));
    while (run.world().Frame() < 110) {
      win.ApplyDue(run.game());
      run.Frame();
    }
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

namespace {

// Where mission int `index` sits in a saved game just taken: the ints are the
// mission's last block, before `trailing` records a mission appends.
size_t MissionIntOffset(MissionRun& run, int index, size_t trailing = 0) {
  const auto& records = run.world().stream.Records();
  size_t at = 0;
  for (size_t r = 0; r + 1 + trailing < records.size(); ++r) at += records[r].bytes;
  return at + sizeof(int) * static_cast<size_t>(index);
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

// Saved ints that feed arithmetic or index a list, set to the ends of the int
// range: the load brings the difficulty back into the options' range with a
// line, Tran01's course-point index ends its course, and nothing overflows.
TEST(DamagedSavesTest, SavedValuesAtTheIntLimitsAreMadeSafe) {
  struct Case {
    const char* module;
    const char* map;
    int frame;
    int index;
    int value;
    size_t trailing;  // records after the blocks (Tran01's four course lists of four points)
    const char* line;
  } cases[] = {
      {"ORLA01", "orla01", 60, 2, INT_MAX, 0, "saved game: the difficulty is out of range; 2 is used"},
      {"ORLA01", "orla01", 60, 2, INT_MIN, 0, "saved game: the difficulty is out of range; 0 is used"},
      {"Training01Editor", "tran01", 95, 6, INT_MAX, 20, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.module) + " int " + std::to_string(c.index) + " = " + std::to_string(c.value));
    MissionRun run(MissionSetup{Deliverable(c.module), SampleMap(c.map), {}});
    ASSERT_TRUE(run.Ready()) << run.Error();
    PlayScenarioTo(run, c.map, c.frame);
    const int before = run.Peek(c.trailing).Int(c.index);
    qxs::SavedGame saved = run.game().Save();
    ASSERT_TRUE(saved.saveResult);
    const size_t at = MissionIntOffset(run, c.index, c.trailing);
    int found = 0;
    std::memcpy(&found, saved.bytes.data() + at, sizeof(int));
    ASSERT_EQ(found, before) << "the offset is the slot's";
    std::memcpy(saved.bytes.data() + at, &c.value, sizeof(int));
    ASSERT_TRUE(run.LoadSaved(saved));
    if (c.line) {
      EXPECT_TRUE(ConsoleHas(run.world(), c.line));
    }
    run.Frames(300);
    if (c.index == 2) {
      EXPECT_TRUE(run.Apply("build svfigh 2 path enemy1spawn"));
      EXPECT_EQ(run.Obj(run.Newest("svfigh"))->skill, c.value > 0 ? 3 : 1);
    }
  }
}
