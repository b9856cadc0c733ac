// The tests every mission has, from a table: each sample scenario played to
// its ending in each build the mission ships (the editor build doing exactly
// what the game build does), and saved and loaded at chosen frames with the
// same outcome. Each scenario is a test case of its own, so that they run in
// parallel.
//
//   const MissionSpec kOrla01 = {
//       "ORLA01", "ORLA01", "ORLA01Editor", "orla01",
//       {{"win", Won, "ORLA01wn.des", {15, 150, 525}},
//        {"lose-bunker", Lost, "ORLA01fl.des", {10, 31}}}};
//   const bool kRegistered = RegisterMissionSuite(kOrla01);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MissionHarness.h"

namespace mission_harness {

inline constexpr qxs::Outcome::Kind Won = qxs::Outcome::Won;
inline constexpr qxs::Outcome::Kind Lost = qxs::Outcome::Lost;
inline constexpr qxs::Outcome::Kind StillRunning = qxs::Outcome::Running;

struct ScenarioCase {
  std::string scenario;          // a scenario of the map folder, without ".scn"
  qxs::Outcome::Kind kind;       // how it ends
  std::string debriefing;        // the debriefing it ends with
  std::vector<int> saveAt = {};  // frames at which a saved and loaded game must end alike
  // Checks of the mission's own on the uninterrupted run (message timing,
  // objectives), if any.
  std::function<void(const RunRecord&)> check = {};
};

struct MissionSpec {
  std::string name;         // the test suite's name ("ORLA01")
  std::string gameBuild;    // the game build's deliverable, "" when only the editor build ships
  std::string editorBuild;  // the editor build's deliverable, "" when only the game build ships
  std::string map;          // the sample map folder under data/
  std::vector<ScenarioCase> scenarios;
  int maxFrames = 6000;
  std::function<void(qxs::World&)> prepare = {};
};

// The setup of a build of the mission on its sample map.
MissionSetup SetupOf(const MissionSpec& spec, const std::string& build);

// Registers the mission's cases: "<suite>Scenarios.<scenario>" and, where a
// scenario has save frames, "<suite>Scenarios.<scenario>_SavedAndLoaded".
// The mission table must outlive the tests (a namespace-scope constant).
bool RegisterMissionSuite(const MissionSpec& spec);

// The missions registered so far, in the order they were.
const std::vector<const MissionSpec*>& RegisteredMissions();

}  // namespace mission_harness
