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
TEST(DamagedSavesTest, Orla01LavaOutlineCountsOutOfBoundAreRefused) {
  for (int bad : {-1, INT_MAX, 100000}) {
    SCOPED_TRACE(bad);
    MissionRun run(MissionSetup{Deliverable("ORLA01"), SampleMap("orla01"), {}});
    ASSERT_TRUE(run.Started()) << run.Error();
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
    run.LoadSaved(saved);
    EXPECT_TRUE(ConsoleHas(run.world(),
                           "ERROR: saved game: the rules engine record cannot be read at its lava outline 0 "
                           "(a point count of " +
                               std::to_string(bad) + ", outside 0-4096); it is not loaded."));
    run.Frames(200);  // whatever the mission made of it, nothing breaks
  }
}
