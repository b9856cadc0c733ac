// The build's list of missions against what every mission must have beside
// its code: a sample map folder with scenarios that reach its endings, a
// golden log of each scenario, a test suite named after it, a mission table
// whose builds and map are the list's, and a line in the README and in
// data/README.md. Adding a mission to plugins/CMakeLists.txt without them
// fails here, naming what is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MissionList.h"
#include "MissionSuite.h"

using namespace mission_harness;

namespace {

namespace fs = std::filesystem;

const std::string kData = QX_DATA_DIR;

// Missions whose sample map lacks a win or a loss scenario, and why.
struct Unending {
  const char* mission;
  // True when only the loss scenario is excused and a win scenario is still required; false
  // excuses both, and also lets the mission have no MissionSpec.
  bool wins;
  const char* why;
};
// Looked up by mission name; a mission absent here needs both a win and a loss scenario unless it
// is a network game.
constexpr Unending kUnending[] = {
    {"Blank", false, "the blank mission surveys the map and has no ending"},
    {"Playground01", false, "the sandbox has no ending; its win.scn plays the egg and the reward"},
    {"KOR08", true, "the mission has no scripted loss"},
};
// The folders of data/ that are no listed mission's map.
const std::set<std::string> kOtherFolders = {"common", "probe", "skeleton"};

// Reads the whole file; a file that cannot be opened gives an empty string, so every find on it
// fails and names what it looked for.
std::string FileText(const std::string& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

// A prefix test, so "win" accepts win.scn and any longer name starting with win, while "lose-"
// needs the dash.
bool AnyStartsWith(const std::vector<std::string>& files, const std::string& beginning) {
  return std::any_of(files.begin(), files.end(), [&](const std::string& f) { return f.starts_with(beginning); });
}

// Names of all test suites in this binary, including those added during static initialisation by
// RegisterMissionSuite, so a mission's test file must be linked into the same executable.
std::set<std::string> TestSuites() {
  std::set<std::string> suites;
  const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
  for (int k = 0; k < tests.total_test_suite_count(); ++k) suites.insert(tests.GetTestSuite(k)->name());
  return suites;
}

class MissionListTest : public ::testing::TestWithParam<std::string> {
 protected:
  std::vector<mission_list::Entry> Builds() const {
    std::vector<mission_list::Entry> builds;
    for (const mission_list::Entry& e : mission_list::OfThisBuild()) {
      if (e.mission == GetParam()) builds.push_back(e);
    }
    return builds;
  }
  // Decided by the first entry alone, so Builds() must not be empty.
  bool IsNetworkGame() const { return Builds().front().kind == mission_list::Kind::Network; }
  const Unending* Exception() const {
    for (const Unending& u : kUnending) {
      if (GetParam() == u.mission) return &u;
    }
    return nullptr;
  }
};

TEST_P(MissionListTest, HasASampleMapWithScenariosThatReachItsEndings) {
  for (const mission_list::Entry& e : Builds()) {
    SCOPED_TRACE(e.deliverable + " on data/" + e.map);
    EXPECT_TRUE(fs::exists(kData + "/" + e.map + "/map.txt"));
    const std::vector<std::string> scenarios = SampleScenarioFiles(e.map);
    EXPECT_FALSE(scenarios.empty());
    // A network game still needs its map and some scenario; only the win and loss checks are
    // skipped.
    if (IsNetworkGame()) continue;  // a network game ends by the host's game over
    const Unending* exception = Exception();
    // For KOR08 (wins true) a win*.scn is still required and only lose-*.scn is excused; for Blank
    // (wins false) neither is.
    EXPECT_TRUE(AnyStartsWith(scenarios, "win") || (exception && !exception->wins)) << "no win*.scn";
    EXPECT_TRUE(AnyStartsWith(scenarios, "lose-") || exception) << "no lose-*.scn";
  }
}

TEST_P(MissionListTest, HasAGoldenLogOfEveryScenario) {
  const std::string golden = FileText(QX_GOLDEN_FILE);
  for (const mission_list::Entry& e : Builds()) {
    for (const std::string& scenario : SampleScenarioFiles(e.map)) {
      // The map/scenario pair must open a line of the golden file and be followed by a space, so a
      // name that merely begins another one does not count.
      EXPECT_NE(golden.find("\n" + e.map + "/" + scenario + " "), std::string::npos)
          << e.map << "/" << scenario << " has no golden log; add it with QX_UPDATE_GOLDEN_LOGS=1";
    }
  }
}

TEST_P(MissionListTest, HasATestSuiteAndAMissionTableThatAgreeWithTheList) {
  if (IsNetworkGame()) GTEST_SKIP() << "a network game's tests are deathmatch_tests'";
  const std::string& mission = GetParam();
  // The fixture suite is the mission name plus "Test", e.g. ORLA01Test, not the "ORLA01Scenarios"
  // suite that RegisterMissionSuite adds.
  EXPECT_TRUE(TestSuites().contains(mission + "Test")) << "no test suite " << mission << "Test";
  const auto& specs = RegisteredMissions();
  const auto spec = std::find_if(specs.begin(), specs.end(), [&](const MissionSpec* s) { return s->name == mission; });
  // Only Blank and Playground01 (wins false) may lack a table; KOR08 still needs one.
  if (spec == specs.end() && Exception() && !Exception()->wins) return;  // no ending: no table of endings
  ASSERT_NE(spec, specs.end()) << "no MissionSpec named " << mission << " (RegisterMissionSuite)";
  std::string game, editor;
  for (const mission_list::Entry& e : Builds()) {
    (e.build == mission_list::Build::Game ? game : editor) = e.deliverable;
    EXPECT_EQ((*spec)->map, e.map);
  }
  EXPECT_EQ((*spec)->gameBuild, game);
  EXPECT_EQ((*spec)->editorBuild, editor);
}

TEST_P(MissionListTest, IsNamedInTheReadmes) {
  const std::string readme = FileText(QX_SOURCE_DIR "/README.md");
  const std::string dataReadme = FileText(kData + "/README.md");
  // The root README must name each deliverable in backticks, and data/README.md each map folder as
  // `map/`.
  for (const mission_list::Entry& e : Builds()) {
    EXPECT_NE(readme.find("`" + e.deliverable + "`"), std::string::npos)
        << "README.md does not name the deliverable " << e.deliverable;
    EXPECT_NE(dataReadme.find("`" + e.map + "/`"), std::string::npos)
        << "data/README.md does not name the map folder " << e.map << "/";
  }
}

// Each mission name becomes the test's suffix, e.g.
// EveryMission/MissionListTest.IsNamedInTheReadmes/ORLA01, so mission names must be valid gtest
// parameter names.
INSTANTIATE_TEST_SUITE_P(EveryMission, MissionListTest,
                         ::testing::ValuesIn(mission_list::Missions(mission_list::OfThisBuild())),
                         [](const ::testing::TestParamInfo<std::string>& mission) { return mission.param; });

// The converse of the per-mission tests: each directory directly under data/ must be a listed map
// or one of kOtherFolders, and each, those three included, must be named in data/README.md; plain
// files are skipped.
TEST(DataFoldersTest, EachIsAListedMissionsMapOrNamedAsAnother) {
  std::set<std::string> maps;
  for (const mission_list::Entry& e : mission_list::OfThisBuild()) maps.insert(e.map);
  const std::string dataReadme = FileText(kData + "/README.md");
  for (const auto& entry : fs::directory_iterator(kData)) {
    if (!entry.is_directory()) continue;
    const std::string folder = entry.path().filename().string();
    EXPECT_TRUE(maps.contains(folder) || kOtherFolders.contains(folder))
        << "data/" << folder << "/ is no listed mission's map";
    EXPECT_NE(dataReadme.find("`" + folder + "/`"), std::string::npos)
        << "data/README.md does not name " << folder << "/";
  }
}

}  // namespace

namespace {

// The list file's lines: five words and the module file, which is the rest
// of the line and may hold spaces; any other line makes the list unreadable.
TEST(MissionListFile, EachLineIsFiveWordsAndTheModuleFile) {
  const fs::path file = fs::path(::testing::TempDir()) / "qx-mission-list.txt";
  // The ofstream is a temporary, so it is flushed and closed at the end of its statement, before
  // Read opens the file.
  auto read = [&](const std::string& text, std::vector<mission_list::Entry>& entries, std::string& error) {
    std::ofstream(file) << text;
    return mission_list::Read(file.string(), entries, &error);
  };
  std::vector<mission_list::Entry> entries;
  std::string error;
  // Blank lines are skipped, leading tabs and runs of spaces between words are accepted, and the
  // module keeps its inner space while the spaces before it are dropped.
  ASSERT_TRUE(
      read("Tran04 Training04Editor editor tran04 mission /mods/Training 04.so\n"
           "\n"
           " \tQXRDeathmatch\tQXRDeathmatch  game deathmatch network   /mods/dm.so\n",
           entries, error))
      << error;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].mission, "Tran04");
  EXPECT_EQ(entries[0].deliverable, "Training04Editor");
  EXPECT_EQ(entries[0].build, mission_list::Build::Editor);
  EXPECT_EQ(entries[0].map, "tran04");
  EXPECT_EQ(entries[0].kind, mission_list::Kind::Mission);
  EXPECT_EQ(entries[0].module, "/mods/Training 04.so");
  EXPECT_EQ(entries[1].build, mission_list::Build::Game);
  EXPECT_EQ(entries[1].kind, mission_list::Kind::Network);
  EXPECT_EQ(entries[1].module, "/mods/dm.so");
  // Bad lines in turn: no module, only three words, a build other than game or editor, and a kind
  // other than mission or network.
  for (const char* bad : {"Tran04 Training04Editor editor tran04 mission\n", "Tran04 Training04Editor editor\n",
                          "Tran04 Training04Editor both tran04 mission /m.so\n",
                          "Tran04 Training04Editor game tran04 campaign /m.so\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(read(std::string("A A game a mission /a.so\n") + bad, entries, error));
    EXPECT_NE(error.find("line 2 is not a mission's line"), std::string::npos) << error;
  }
  fs::remove(file);
}

}  // namespace
