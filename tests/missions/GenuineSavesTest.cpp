// Every game a mission saves loads, however the host began it: with its fresh
// load (the floats at 99999.0 before the first frame) or without it (the
// floats still 0.0 until the first frame's set-up). The checks a load makes
// (the saved ranges, the implications the slots header declares, the
// engine's record) refuse a game no mission saves, never one it does: each
// mission's main scenario (MainScenarioFile) is played both ways and saved
// at its first frames and along its steps, and each save is loaded into a
// fresh copy of the module. The MissionSpec cases load games begun with the
// fresh load at their chosen frames and play them to their endings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MissionHarness.h"
#include "MissionList.h"
#include "Scenario.h"

using namespace mission_harness;

namespace {

// The first frames, where the set-up and the first frame's build happen,
// then frames spread to the scenario's last step.
std::vector<int> SaveFrames(const qxs::Scenario& scenario) {
  std::vector<int> frames = {0, 1, 2, 3};
  const int last = scenario.Steps().empty() ? 30 : scenario.Steps().back().frame;
  constexpr int kSpread = 4;
  for (int k = 1; k <= kSpread; ++k) frames.push_back(std::max(4, last * k / kSpread));
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  return frames;
}

class GenuineSavesTest : public ::testing::TestWithParam<mission_list::Entry> {};

TEST_P(GenuineSavesTest, LoadWithAndWithoutTheFreshLoad) {
  const mission_list::Entry& e = GetParam();
  qxs::Scenario scenario;
  ASSERT_TRUE(scenario.LoadFile(SampleMap(e.map) + "/" + MainScenarioFile(e.map)));
  const std::vector<int> frames = SaveFrames(scenario);
  for (const bool freshLoad : {true, false}) {
    SCOPED_TRACE(freshLoad ? "begun with the fresh load" : "begun without the fresh load");
    KeepsTheCalendarClock clock;
    StartAsAFreshProcess(CalendarClock::AsTheTestFixedIt);
    qxs::Game game;
    ASSERT_TRUE(game.world().LoadSharedData(SampleMap("common")));
    ASSERT_TRUE(game.world().LoadMapFolder(SampleMap(e.map)));
    std::string error;
    ASSERT_TRUE(game.Load(e.module, true, &error)) << error;
    game.StartNew(freshLoad);
    qxs::Scenario steps = scenario;
    for (const int frame : frames) {
      while (game.world().Frame() < frame && game.world().Result().kind == qxs::Outcome::Running) {
        steps.ApplyDue(game);
        game.Frame();
      }
      if (game.world().Result().kind != qxs::Outcome::Running) break;
      SCOPED_TRACE("saved at frame " + std::to_string(frame));
      const qxs::SavedGame saved = game.Save();
      ASSERT_TRUE(saved.saveResult);
      qxs::Game loaded;
      ASSERT_TRUE(loaded.Load(e.module, true, &error)) << error;
      EXPECT_TRUE(loaded.Restore(saved, &error)) << error << "\n" << testing::PrintToString(loaded.world().console);
    }
  }
}

std::vector<mission_list::Entry> SinglePlayerMissions() {
  std::vector<mission_list::Entry> missions = mission_list::OneBuildPerMap(mission_list::OfThisBuild());
  std::erase_if(missions, [](const mission_list::Entry& e) {
    return e.kind != mission_list::Kind::Mission || MainScenarioFile(e.map).empty();
  });
  return missions;
}

INSTANTIATE_TEST_SUITE_P(EveryMission, GenuineSavesTest, ::testing::ValuesIn(SinglePlayerMissions()),
                         [](const ::testing::TestParamInfo<mission_list::Entry>& mission) {
                           return mission_list::MapName(mission_list::OfThisBuild(), mission.param);
                         });

}  // namespace
