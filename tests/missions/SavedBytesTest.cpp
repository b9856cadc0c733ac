// The saved game is a file format: the bytes each mission writes at given
// frames of its winning scenario are pinned here, so that a change to the
// code that keeps the missions' behaviour cannot move a saved element.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MissionHarness.h"

using namespace mission_harness;

namespace {

std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 1469598103934665603ull;
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

struct PinnedSave {
  const char* module;
  const char* map;
  int frame;
  std::uint64_t hash;
  size_t size;
};

// clang-format off
const PinnedSave kPinned[] = {
{"ORLA01", "orla01", 1, 0x9702aaa13744e998ull, 1922573},
    {"ORLA01", "orla01", 60, 0x8ce8d5b5767c9d3dull, 1922573},
    {"ORLA01", "orla01", 165, 0x30265dbdbe391d36ull, 1922573},
    {"ORLA02", "orla02", 1, 0xd7cb2f250bce0f4aull, 1923943},
    {"ORLA02", "orla02", 100, 0x31a90b7cfed29badull, 1923943},
    {"ORLA03", "orla03", 1, 0x3accce3bfb17f163ull, 1923480},
    {"ORLA03", "orla03", 80, 0x74a677cea350ae2bull, 1923480},
    {"ORLA08", "orla08", 1, 0x3be7d8b55f46c440ull, 1922961},
    {"ORLA08", "orla08", 30, 0x694f4179f0a10208ull, 1922961},
    {"ORLA09", "orla09", 1, 0x47b91fec94bff9faull, 1922752},
    {"ORLA09", "orla09", 60, 0x95c6b78781b26c04ull, 1922752},
    {"ORLA09", "orla09", 85, 0x8f54cce9b34d3a7full, 1922752},
    {"ORLA10", "orla10", 1, 0x172b31109455b801ull, 1922621},
    {"ORLA10", "orla10", 320, 0xec51b76037eb2999ull, 1922621},
    {"ORLA10", "orla10", 1000, 0x1202bdd6ddadf86eull, 1922621},
    {"ORLA11", "orla11", 1, 0x474685d69690f9ceull, 1922927},
    {"ORLA11", "orla11", 330, 0x6fb96a0a52fdcd91ull, 1922927},
    {"ORLA11", "orla11", 850, 0x516e809f3c007cc0ull, 1922927},
    {"KOR01", "kor01", 1, 0x54db7663479bd990ull, 1922870},
    {"KOR01", "kor01", 200, 0x47bcbe98c8bcab14ull, 1922870},
    {"KOR01", "kor01", 1500, 0xb2465a46f7bf214cull, 1922870},
    {"Training01Editor", "tran01", 1, 0x297205a47bd0a836ull, 1922689},
    {"Training01Editor", "tran01", 150, 0x1d4828842812f9edull, 1922689},
    {"Training01Editor", "tran01", 255, 0xfa7773ca1a60daa9ull, 1922689},
    {"BlankEditor", "blank", 3, 0x14650fb0739d0383ull, 0},
};
// clang-format on

// One case per module, so that the modules' runs go side by side; each
// pinned frame is reached by a run of its own from a new game.
class SavedBytesTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SavedBytesTest, EachMissionWritesTheSameBytesAtTheSameFrames) {
  FixedClock clock(1000000);  // KOR01 draws its pass from the clock, ORLA03 its relic's site
  for (const PinnedSave& pin : kPinned) {
    if (GetParam() != pin.module) continue;
    SCOPED_TRACE(std::string(pin.module) + " at frame " + std::to_string(pin.frame));
    MissionRun run(MissionSetup{Deliverable(pin.module), SampleMap(pin.map), {}});
    ASSERT_TRUE(run.Started()) << run.Error();
    qxs::Scenario scenario;
    std::string error;
    const std::string text = std::string(pin.map) == "blank" ? "" : SampleScenario(pin.map, "win");
    ASSERT_TRUE(scenario.Parse(text, &error)) << error;
    while (run.world().Frame() < pin.frame) {
      ASSERT_TRUE(scenario.ApplyDue(run.game()));
      run.Frame();
    }
    const qxs::SavedGame saved = run.game().Save();
    EXPECT_TRUE(saved.saveResult);
    EXPECT_EQ(Fnv1a(saved.bytes), pin.hash) << "now " << std::hex << Fnv1a(saved.bytes);
    EXPECT_EQ(saved.bytes.size(), pin.size);
  }
}

std::vector<std::string> PinnedModules() {
  std::vector<std::string> modules;
  for (const PinnedSave& pin : kPinned) {
    if (modules.empty() || modules.back() != pin.module) modules.emplace_back(pin.module);
  }
  return modules;
}

INSTANTIATE_TEST_SUITE_P(Modules, SavedBytesTest, ::testing::ValuesIn(PinnedModules()),
                         [](const ::testing::TestParamInfo<std::string>& pin) { return pin.param; });

}  // namespace
