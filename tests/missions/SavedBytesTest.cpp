// The saved game is a file format: the bytes every mission and network game
// of the build's list writes at chosen frames of one of its sample scenarios
// are pinned in saved-bytes.txt, so that a change to the code that keeps the
// missions' behaviour cannot move a saved element. A mission without pins
// fails; it gets them, and a change meant to alter the bytes rewrites them,
// with
//
//   QX_UPDATE_SAVED_BYTES=1 build/test/tests/mission_tests --gtest_filter='*SavedBytesTest*'
//
// which pins a new mission at frame 1 and at the middle and the last step of
// its win scenario, and rewrites the pins of the others at their frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LockedRewrite.h"
#include "MissionHarness.h"
#include "MissionList.h"
#include "SavedGameParts.h"

using namespace mission_harness;

namespace {

const std::string kPinFile = QX_SAVED_BYTES_FILE;
constexpr const char* kNoScenario = "-";

std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 1469598103934665603ull;
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

// "<module> <map> <scenario> <frame> <hash> <size>": the module's save at that
// frame of the scenario played on the map.
struct Pin {
  std::string module;
  std::string map;
  std::string scenario;  // a scenario file of the map, or "-" for none
  int frame = 0;
  std::uint64_t hash = 0;
  size_t size = 0;
};

std::string LineOf(const Pin& p) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016" PRIx64, p.hash);
  return p.module + " " + p.map + " " + p.scenario + " " + std::to_string(p.frame) + " " + hash + " " +
         std::to_string(p.size);
}

std::vector<Pin> ReadPins(const std::string& text) {
  std::vector<Pin> pins;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Pin p;
    std::string hash;
    if (words >> p.module >> p.map >> p.scenario >> p.frame >> hash >> p.size) {
      p.hash = std::stoull(hash, nullptr, 16);
      pins.push_back(p);
    } else {
      ADD_FAILURE() << "not a pin: " << line;
    }
  }
  return pins;
}

std::vector<Pin> PinsOf(const mission_list::Entry& e) {
  std::ostringstream text;
  text << std::ifstream(kPinFile).rdbuf();
  std::vector<Pin> pins = ReadPins(text.str());
  std::erase_if(pins, [&](const Pin& p) { return p.module != e.deliverable || p.map != e.map; });
  std::sort(pins.begin(), pins.end(), [](const Pin& a, const Pin& b) { return a.frame < b.frame; });
  return pins;
}

// The scenario a new mission is pinned on: its main scenario.
std::string ScenarioToPin(const std::string& map) {
  const std::string file = MainScenarioFile(map);
  return file.empty() ? kNoScenario : file;
}

qxs::Scenario ScenarioOf(const std::string& map, const std::string& file) {
  qxs::Scenario scenario;
  std::string error;
  const std::string text = file == kNoScenario ? "" : SampleScenario(map, file.substr(0, file.size() - 4));
  EXPECT_TRUE(scenario.Parse(text, &error)) << error;
  return scenario;
}

// Frame 1, and the middle and the last step of the scenario.
std::vector<Pin> NewPins(const mission_list::Entry& e) {
  const std::string file = ScenarioToPin(e.map);
  const qxs::Scenario scenario = ScenarioOf(e.map, file);
  const auto& steps = scenario.Steps();
  std::vector<int> frames = {1};
  if (!steps.empty()) {
    frames.push_back(steps[steps.size() / 2].frame);
    frames.push_back(steps.back().frame);
  }
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  std::erase_if(frames, [](int f) { return f < 1; });
  std::vector<Pin> pins;
  for (int f : frames) pins.push_back(Pin{e.deliverable, e.map, file, f, 0, 0});
  return pins;
}

// Plays the scenario once, saving at each pin's frame, and gives the pins
// with the bytes saved there.
std::vector<Pin> Played(const mission_list::Entry& e, std::vector<Pin> pins) {
  MissionRun run(MissionSetup{e.module, SampleMap(e.map), {}});
  EXPECT_TRUE(run.Ready()) << run.Error();
  if (!run.Ready()) return {};
  qxs::Scenario scenario = ScenarioOf(e.map, pins.front().scenario);
  for (Pin& pin : pins) {
    EXPECT_EQ(pin.scenario, pins.front().scenario) << "a mission's pins share one scenario";
    while (run.world().Frame() < pin.frame) {
      EXPECT_TRUE(scenario.ApplyDue(run.game()));
      run.Frame();
    }
    const qxs::SavedGame saved = run.game().Save();
    EXPECT_TRUE(saved.saveResult) << "the save at frame " << pin.frame;
    // The sweep and the seed writer name every part of a mission's save by
    // its record's description, a record saved after the blocks included.
    if (e.kind == mission_list::Kind::Mission && !saved.bytes.empty()) {
      EXPECT_TRUE(SavedGameParts::OfAnyMission(run.world().stream.Records(), saved.bytes).Whole())
          << "the save at frame " << pin.frame << " is not the engine's record, the blocks and a known record";
    }
    pin.hash = Fnv1a(saved.bytes);
    pin.size = saved.bytes.size();
  }
  return pins;
}

// Rewrites the mission's pins, the file in the order of the build's list.
void WritePins(const mission_list::Entry& e, const std::vector<Pin>& played) {
  const std::vector<mission_list::Entry>& list = mission_list::OfThisBuild();
  const auto order = [&](const Pin& p) {
    const auto at = std::find_if(list.begin(), list.end(), [&](const mission_list::Entry& l) {
      return l.deliverable == p.module && l.map == p.map;
    });
    return std::make_pair(at - list.begin(), p.frame);
  };
  const bool written = RewriteLocked(kPinFile, [&](const std::string& text) {
    std::vector<Pin> pins = ReadPins(text);
    std::erase_if(pins, [&](const Pin& p) { return p.module == e.deliverable && p.map == e.map; });
    pins.insert(pins.end(), played.begin(), played.end());
    std::sort(pins.begin(), pins.end(), [&](const Pin& a, const Pin& b) { return order(a) < order(b); });
    std::string out =
        "# The bytes each mission saves: <module> <map> <scenario> <frame> <FNV-1a hash> <size>.\n"
        "# Written by tests/missions/SavedBytesTest.cpp with QX_UPDATE_SAVED_BYTES=1.\n";
    for (const Pin& p : pins) out += LineOf(p) + "\n";
    return out;
  });
  EXPECT_TRUE(written) << "cannot open " << kPinFile;
}

bool Updating() {
  const char* update = std::getenv("QX_UPDATE_SAVED_BYTES");
  return update && *update && std::string(update) != "0";
}

class SavedBytesTest : public ::testing::TestWithParam<mission_list::Entry> {};

TEST_P(SavedBytesTest, WritesTheSameBytesAtThePinnedFrames) {
  FixedClock clock(1000000);  // KOR01 draws its pass from the clock, ORLA03 its relic's site
  const mission_list::Entry& e = GetParam();
  std::vector<Pin> pins = PinsOf(e);
  if (Updating()) {
    WritePins(e, Played(e, pins.empty() ? NewPins(e) : pins));
    return;
  }
  ASSERT_FALSE(pins.empty()) << "no saved bytes are pinned for " << e.deliverable << " on " << e.map << " in "
                             << kPinFile << "; pin them with QX_UPDATE_SAVED_BYTES=1";
  const std::vector<Pin> played = Played(e, pins);
  ASSERT_EQ(played.size(), pins.size());
  for (size_t k = 0; k < pins.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(pins[k].frame) + " of " + pins[k].scenario);
    EXPECT_EQ(LineOf(played[k]), LineOf(pins[k])) << "the saved bytes moved";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMission, SavedBytesTest,
                         ::testing::ValuesIn(mission_list::OneBuildPerMap(mission_list::OfThisBuild())),
                         [](const ::testing::TestParamInfo<mission_list::Entry>& mission) {
                           return mission_list::MapName(mission_list::OfThisBuild(), mission.param);
                         });

}  // namespace
