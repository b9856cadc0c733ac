/*
 * Turns a MissionSpec table into gtest cases registered at run time under "<name>Scenarios": one
 * ScenarioEnds case per scenario, plus a ScenarioSavedAndLoaded case when it lists save frames.
 * Cases hold references to the table and its ScenarioCase. ScenarioEnds plays the first shipped
 * build, checks the ending and the mission's own check, then requires the editor build to match
 * outcome and trace.
 */
#include "MissionSuite.h"

#include <gtest/gtest.h>

namespace mission_harness {

namespace {

// Scenario names become case names with - and . turned to _, e.g. "lose-bunker" gives lose_bunker.
std::string CaseName(const std::string& scenario) {
  std::string name;
  for (char c : scenario) name += (c == '-' || c == '.') ? '_' : c;
  return name;
}

// The game build, or the editor build when the game build is "".
const std::string& FirstBuild(const MissionSpec& spec) {
  return spec.gameBuild.empty() ? spec.editorBuild : spec.gameBuild;
}

void ExpectEnding(const ScenarioCase& c, const RunRecord& r) {
  EXPECT_EQ(r.outcome.kind, c.kind) << Describe(r.outcome);
  // Debriefing and a finished game are checked only for Won and Lost cases; a StillRunning case
  // checks the kind alone.
  if (c.kind != qxs::Outcome::Running) {
    EXPECT_EQ(r.outcome.debriefing, c.debriefing);
    EXPECT_TRUE(r.ended) << "the game is played through the ending's delay to its end: " << Describe(r.outcome) << ", "
                         << r.frames << " frames played";
  }
}

class ScenarioEnds : public ::testing::Test {
 public:
  ScenarioEnds(const MissionSpec& spec, const ScenarioCase& c) : spec_(spec), case_(c) {}
  void TestBody() override {
    const Play play{SampleScenario(spec_.map, case_.scenario), {}, spec_.maxFrames};
    const RunRecord first = PlayThrough(SetupOf(spec_, FirstBuild(spec_)), play);
    ExpectEnding(case_, first);
    if (case_.check) case_.check(first);
    if (!spec_.gameBuild.empty() && !spec_.editorBuild.empty()) {
      SCOPED_TRACE("the editor build");
      const RunRecord editor = PlayThrough(SetupOf(spec_, spec_.editorBuild), play);
      EXPECT_EQ(Describe(editor.outcome), Describe(first.outcome));
      EXPECT_EQ(editor.trace, first.trace) << "the editor build plays the same";
    }
  }

 private:
  const MissionSpec& spec_;
  const ScenarioCase& case_;
};

class ScenarioSavedAndLoaded : public ::testing::Test {
 public:
  ScenarioSavedAndLoaded(const MissionSpec& spec, const ScenarioCase& c) : spec_(spec), case_(c) {}
  void TestBody() override {
    const Play play{SampleScenario(spec_.map, case_.scenario), {}, spec_.maxFrames};
    const RunRecord whole = ExpectSameOutcomeWhenSavedAt(SetupOf(spec_, FirstBuild(spec_)), play, case_.saveAt);
    ExpectEnding(case_, whole);
  }

 private:
  const MissionSpec& spec_;
  const ScenarioCase& case_;
};

}  // namespace

MissionSetup SetupOf(const MissionSpec& spec, const std::string& build) {
  return MissionSetup{Deliverable(build), SampleMap(spec.map), spec.prepare};
}

bool RegisterMissionSuite(const MissionSpec& spec) {
  const std::string suite = spec.name + "Scenarios";
  for (const ScenarioCase& c : spec.scenarios) {
    const std::string name = CaseName(c.scenario);
    ::testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                            [&spec, &c]() -> ::testing::Test* { return new ScenarioEnds(spec, c); });
    if (c.saveAt.empty()) continue;
    ::testing::RegisterTest(suite.c_str(), (name + "_SavedAndLoaded").c_str(), nullptr, nullptr, __FILE__, __LINE__,
                            [&spec, &c]() -> ::testing::Test* { return new ScenarioSavedAndLoaded(spec, c); });
  }
  // Always true; the result lets the call initialise a namespace-scope constant such as
  // kSuiteRegistered.
  return true;
}

}  // namespace mission_harness
