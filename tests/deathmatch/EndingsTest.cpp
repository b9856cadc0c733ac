// The sample map's games played to their end through the deathmatch module:
// kill limit, score limit, last survivor and time limit, each also with a
// save and load on the way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScenarioGame.h"

namespace {

struct Ending {
  std::string note;
  int frame = -1;  // the frame of the first DoGameover
  int gameovers = 0;
};

// Plays the scenario for `frames` frames, saving and loading into a fresh
// copy of the module after frame `saveAt` (never when negative).
Ending Play(const std::string& scenarioFile, int frames, int saveAt) {
  std::unique_ptr<qxs::Game> game = dmtest::PlayScenario(dmtest::kMap, scenarioFile, false, frames, saveAt);
  Ending e;
  const qxs::World& w = game->world();
  e.note = w.gameoverNote;
  e.gameovers = w.log.Count("DoGameover");
  if (const qxs::Event* first = w.log.First("DoGameover")) e.frame = first->frame;
  return e;
}

}  // namespace

TEST(DeathmatchEndingsTest, SampleGamesEndAsTheyShouldWithOrWithoutASaveOnTheWay) {
  struct Case {
    const char* scenario;
    int frames;
    const char* note;
    int frame;
  } cases[] = {
      {"killlimit.scn", 40, "kill limit: Host", 31},
      {"capturelimit.scn", 30, "score limit: Host", 21},
      {"lastsurvivor.scn", 30, "Host has won, killed all enemies.", 23},
      {"timelimit.scn", 610, "time limit", 600},
  };
  for (const Case& c : cases) {
    for (int saveAt : {-1, 1, 15, c.frame - 1}) {
      SCOPED_TRACE(std::string(c.scenario) + " saved at " + std::to_string(saveAt));
      Ending e = Play(c.scenario, c.frames, saveAt);
      EXPECT_EQ(e.note, c.note);
      EXPECT_EQ(e.frame, c.frame);
    }
  }
}
