// Every sample scenario of every mission and network game of the build's list
// played the way the runner plays it, its event log (every call the plug-in
// made, frame by frame, and the outcome) compared with the one it gave when
// the golden file was last written. A change meant to leave what the plug-ins
// do alone keeps every log byte for byte; a change meant to alter them
// rewrites the file on purpose:
//
//   QX_UPDATE_GOLDEN_LOGS=1 build/test/tests/golden_tests
//
// The golden file keeps a hash per scenario, and tests/golden/logs/ the log
// itself (of a log longer than 3000 lines, its first 2000 and its last 1000),
// rewritten with it, so that a change to what a mission does shows in review.
// A log that no longer matches is shown from its first differing
// line; each run also writes the logs it played to event-logs/ in the build
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "FullWorld.h"
#include "Game.h"
#include "LockedRewrite.h"
#include "MissionList.h"
#include "Scenario.h"

// The missions seed their small random draws from the calendar time; the
// golden runs play on one fixed day, so that a log depends on nothing else.
// The test exports this in place of the C library's clock.
extern "C" time_t time(time_t* out) {
  constexpr time_t kFixedDay = 1700000000;
  if (out) *out = kFixedDay;
  return kFixedDay;
}

namespace {

namespace fs = std::filesystem;

const std::string kData = QX_DATA_DIR;
const std::string kGoldenFile = QX_GOLDEN_FILE;
const std::string kLogFolder = QX_EVENT_LOG_DIR;
const std::string kKeptLogFolder = QX_GOLDEN_LOG_DIR;
constexpr int kRunnerFrames = 100000;  // the runner's own limit with a scenario: it plays the game to its end

struct Golden {
  int frames = kRunnerFrames;
  std::string hash;
};

// "<map>/<scenario> <frames> <hash>" per line; '#' starts a comment.
std::map<std::string, Golden> ReadGolden(const std::string& text) {
  std::map<std::string, Golden> golden;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name;
    Golden g;
    if (words >> name >> g.frames >> g.hash) golden[name] = g;
  }
  return golden;
}

std::map<std::string, Golden> ReadGoldenFile() {
  std::ostringstream text;
  text << std::ifstream(kGoldenFile).rdbuf();
  return ReadGolden(text.str());
}

// A scenario of a sample map, "<map>/<file>" (the golden file's key), played
// by the build of its mission that the list names first for that map.
struct SampleScenario {
  std::string name;
  std::string module;
  std::string testName;  // "<Mission>_<scenario>" ("QXRDeathmatch_race_race" for a mission of several maps)
};

void PrintTo(const SampleScenario& s, std::ostream* out) { *out << s.name; }

std::string Identifier(std::string text) {
  for (char& c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return text;
}

std::vector<SampleScenario> SampleScenarios() {
  const std::vector<mission_list::Entry> maps = mission_list::OneBuildPerMap(mission_list::OfThisBuild());
  std::vector<SampleScenario> scenarios;
  for (const mission_list::Entry& e : maps) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(kData + "/" + e.map)) {
      if (entry.path().extension() == ".scn") files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
      const std::string stem = file.substr(0, file.size() - 4);
      scenarios.push_back({e.map + "/" + file, e.module, Identifier(mission_list::MapName(maps, e) + "_" + stem)});
    }
  }
  return scenarios;
}

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 1469598103934665603ull;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string HexOf(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

// Plays the scenario as qxrun does and gives what it prints: the event log,
// the scenario's notes and the outcome.
std::string PlayedLog(const SampleScenario& s, int frames) {
  const std::string& name = s.name;
  const std::string map = name.substr(0, name.find('/'));
  // A scenario's `clock` fixes the calendar for the whole process: each run
  // starts again as a fresh process, whatever ran before it.
  StartAsAFreshProcess(CalendarClock::Unfixed);
  qxs::Game game;
  qxs::Scenario scenario;
  std::string error;
  EXPECT_TRUE(game.world().LoadSharedData(kData + "/common"));
  EXPECT_TRUE(game.world().LoadMapFolder(kData + "/" + map));
  EXPECT_TRUE(scenario.LoadFile(kData + "/" + name, &error)) << error;
  EXPECT_TRUE(game.Load(s.module, true, &error)) << error;
  game.StartNew();
  while (game.world().Frame() < frames && !game.world().Ended()) {
    scenario.ApplyDue(game);
    game.Frame();
  }
  std::ostringstream out;
  game.world().log.Print(out);
  for (const auto& line : game.world().console) out << "console: " << line << "\n";
  const qxs::Outcome& r = game.world().Result();
  out << "outcome: " << r.kind << " at " << r.when << " frame " << r.frame << " ended in " << game.world().EndFrame()
      << " " << r.debriefing << "\n";
  out << "frames: " << game.world().Frame() << ", game over " << game.world().doGameoverSeconds << " "
      << game.world().gameoverNote << "\n";
  return out.str();
}

// "orla01/win.scn" is kept as orla01-win.log.
std::string LogFile(const std::string& folder, const std::string& name) {
  std::string file = name;
  if (file.ends_with(".scn")) file.resize(file.size() - 4);
  std::replace(file.begin(), file.end(), '/', '-');
  return folder + "/" + file + ".log";
}

void WriteLog(const std::string& folder, const std::string& name, const std::string& log) {
  fs::create_directories(folder);
  std::ofstream(LogFile(folder, name)) << log;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The form of a log kept for review: a long one (a busy world, a game played
// for thousands of frames) keeps its first lines and its ending.
constexpr size_t kKeptHead = 2000;
constexpr size_t kKeptTail = 1000;
std::string KeptForm(const std::string& log) {
  const std::vector<std::string> lines = Lines(log);
  if (lines.size() <= kKeptHead + kKeptTail) return log;
  std::ostringstream out;
  for (size_t k = 0; k < kKeptHead; ++k) out << lines[k] << "\n";
  out << "... " << lines.size() - kKeptHead - kKeptTail << " lines left out ...\n";
  for (size_t k = lines.size() - kKeptTail; k < lines.size(); ++k) out << lines[k] << "\n";
  return out.str();
}

// The played log against the kept one, from the first line where they part;
// "" when the kept log is the played one's kept form.
std::string KeptLogDifference(const std::string& name, const std::string& played) {
  std::ifstream in(LogFile(kKeptLogFolder, name));
  if (!in) return "there is no kept log " + LogFile(kKeptLogFolder, name) + "\n";
  std::ostringstream text;
  text << in.rdbuf();
  const std::vector<std::string> kept = Lines(text.str());
  const std::vector<std::string> now = Lines(KeptForm(played));
  if (kept == now) return {};
  size_t k = 0;
  while (k < kept.size() && k < now.size() && kept[k] == now[k]) ++k;
  constexpr size_t kShown = 8;
  std::ostringstream out;
  out << "the logs part at line " << k + 1 << " of " << LogFile(kKeptLogFolder, name) << ":\n";
  for (size_t j = k; j < std::min(kept.size(), k + kShown); ++j) out << "  - " << kept[j] << "\n";
  for (size_t j = k; j < std::min(now.size(), k + kShown); ++j) out << "  + " << now[j] << "\n";
  return out.str();
}

// Rewrites this scenario's line of the golden file.
void UpdateGolden(const std::string& name, int frames, const std::string& hash) {
  const bool written = RewriteLocked(kGoldenFile, [&](const std::string& text) {
    std::map<std::string, Golden> golden = ReadGolden(text);
    golden[name] = Golden{frames, hash};
    std::ostringstream out;
    out << "# The event log of every sample scenario: <map>/<scenario> <frames at most> <hash of the log>.\n"
           "# Written by tests/golden/EventLogGoldenTest.cpp with QX_UPDATE_GOLDEN_LOGS=1.\n";
    for (const auto& [n, g] : golden) out << n << " " << g.frames << " " << g.hash << "\n";
    return out.str();
  });
  EXPECT_TRUE(written) << "cannot open " << kGoldenFile;
}

// Checks a played log against the golden file, or rewrites its line there.
void ExpectGolden(const std::string& name, const std::function<std::string(int frames)>& play) {
  const std::map<std::string, Golden> golden = ReadGoldenFile();
  const auto known = golden.find(name);
  const int frames = known == golden.end() ? kRunnerFrames : known->second.frames;
  const std::string log = play(frames);
  WriteLog(kLogFolder, name, log);
  const std::string hash = HexOf(Fnv1a(log));
  const char* update = std::getenv("QX_UPDATE_GOLDEN_LOGS");
  if (update && *update && std::string(update) != "0") {
    UpdateGolden(name, frames, hash);
    WriteLog(kKeptLogFolder, name, KeptForm(log));
    return;
  }
  ASSERT_NE(known, golden.end()) << name << " is not in " << kGoldenFile
                                 << "; add it with QX_UPDATE_GOLDEN_LOGS=1 (and set its frames there)";
  const std::string difference = KeptLogDifference(name, log);
  EXPECT_EQ(known->second.hash, hash) << "the event log of " << name << " changed; "
                                      << (difference.empty() ? "it parts in the lines the kept log leaves out.\n"
                                                             : difference)
                                      << "The whole log is in " << kLogFolder
                                      << ". If the change is meant, rewrite the golden file and the kept logs with "
                                         "QX_UPDATE_GOLDEN_LOGS=1.";
  if (known->second.hash == hash) {
    EXPECT_TRUE(difference.empty()) << "the kept log of " << name << " is not the log played: " << difference
                                    << "Rewrite the kept logs with QX_UPDATE_GOLDEN_LOGS=1.";
  }
}

class EventLogGoldenTest : public ::testing::TestWithParam<SampleScenario> {};

TEST_P(EventLogGoldenTest, PlaysAsItDidWhenTheGoldenFileWasWritten) {
  ExpectGolden(GetParam().name, [&](int frames) { return PlayedLog(GetParam(), frames); });
}

// Where every object stands and what it was told, in handle order: what the
// rules engine did to the world beyond the calls the log shows.
std::string WorldState(const qxs::World& world) {
  std::ostringstream out;
  for (Handle h : world.Handles()) {
    const qxs::Object& o = *world.Find(h);
    const Vector& p = o.where.posit;
    out << h << " " << o.odf << " team " << o.team << " at " << p.x << " " << p.y << " " << p.z << " front "
        << o.where.front.x << " " << o.where.front.y << " " << o.where.front.z << " moving " << o.velocity.x << " "
        << o.velocity.y << " " << o.velocity.z << " health " << o.health << " ammo " << o.ammo << " command "
        << o.command << " " << o.who << " group " << o.group << "\n";
  }
  return out.str();
}

// The busy worlds of the benchmarks, played by the rules engine alone: every
// feature's per-frame rules at work on many objects (teleporting among them).
std::string PlayedBusyWorld(fullworld::Size size, int frames) {
  fullworld::EngineWorld w;
  w.world.LoadSharedData(kData + "/common");
  fullworld::Populate(w.world, size);
  for (int f = 0; f < frames; ++f) w.Frame();
  std::ostringstream out;
  w.world.log.Print(out);
  for (const auto& line : w.world.console) out << "console: " << line << "\n";
  return out.str() + WorldState(w.world);
}

// What the frames after a save did: every object's state without its handle
// (a load renumbers them), and the calls made, by name and in order.
std::string PlayedWithoutHandles(fullworld::EngineWorld& w, int frames) {
  qxs::Install(&w.world);
  const size_t from = w.world.log.Size();
  for (int f = 0; f < frames; ++f) w.Frame();
  std::ostringstream out;
  const auto& events = w.world.log.Events();
  for (size_t k = from; k < events.size(); ++k) out << events[k].frame << " " << events[k].call << "\n";
  std::string state = WorldState(w.world);
  std::istringstream lines(state);
  for (std::string line; std::getline(lines, line);) {
    line = line.substr(line.find(' ') + 1);
    out << line.substr(0, line.find(" command ")) << "\n";
  }
  return out.str();
}

// The busy world saved midway (portals charging and sending, command posts
// watching) and loaded into a fresh engine goes on exactly as the run that
// was never saved: nothing the engine keeps from frame to frame is outside
// its saved record.
class BusyWorldSavedTest : public ::testing::TestWithParam<int> {};

TEST_P(BusyWorldSavedTest, SavedAndLoadedMidwayPlaysAsTheUninterruptedRun) {
  const int savedAt = GetParam();
  fullworld::EngineWorld uninterrupted;
  uninterrupted.world.LoadSharedData(kData + "/common");
  fullworld::Populate(uninterrupted.world, fullworld::kFull);
  for (int f = 0; f < savedAt; ++f) uninterrupted.Frame();
  fullworld::EngineWorld loaded;
  ASSERT_TRUE(loaded.LoadSavedGame(uninterrupted));
  const std::string expected = PlayedWithoutHandles(uninterrupted, 15);
  EXPECT_EQ(PlayedWithoutHandles(loaded, 15), expected);
}

INSTANTIATE_TEST_SUITE_P(SavedAtFrame, BusyWorldSavedTest, ::testing::Values(1, 7));

TEST(BusyWorldGoldenTest, QuarterFullWorldPlaysAsItDid) {
  ExpectGolden("busy/quarter_full", [](int frames) { return PlayedBusyWorld(fullworld::kQuarterFull, frames); });
}

TEST(BusyWorldGoldenTest, FullWorldPlaysAsItDid) {
  ExpectGolden("busy/full", [](int frames) { return PlayedBusyWorld(fullworld::kFull, frames); });
}

INSTANTIATE_TEST_SUITE_P(SampleScenarios, EventLogGoldenTest, ::testing::ValuesIn(SampleScenarios()),
                         [](const ::testing::TestParamInfo<SampleScenario>& scenario) {
                           return scenario.param.testName;
                         });

}  // namespace
