// Every sample scenario under data/ played the way the runner plays it, its
// event log (every call the plug-in made, frame by frame, and the outcome)
// compared with the one it gave when the golden file was last written. A
// change meant to leave what the plug-ins do alone keeps every log byte for
// byte; a change meant to alter them rewrites the file on purpose:
//
//   QX_UPDATE_GOLDEN_LOGS=1 build/test/bin/golden_tests
//
// The golden file keeps a hash per scenario. Each run writes the logs it played
// to event-logs/ in the build folder; to see what changed, keep a copy of that
// folder from a build of the commit before and diff the two.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FullWorld.h"
#include "Game.h"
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
constexpr int kRunnerFrames = 100000;  // the runner's own limit with a scenario: it plays the game to its end

// The module that plays each sample map's scenarios.
// clang-format off
const std::map<std::string, std::string> kModuleOfMap = {
    {"orla01", "ORLA01"}, {"orla06", "ORLA06"}, {"orla07", "ORLA07"}, {"orla08", "ORLA08"},
    {"orla09", "ORLA09"}, {"kor01", "KOR01"},
    {"kor02", "KOR02Editor"}, {"kor03", "KOR03"}, {"kor04", "KOR04"}, {"tran01", "Training01Editor"},
    {"deathmatch", "QXRDeathmatch"}, {"race", "QXRDeathmatch"},
    {"orla15", "ORLA15"}, {"orla16", "ORLA16"}, {"orla17", "ORLA17Editor"}};
// clang-format on

struct Golden {
  int frames = kRunnerFrames;
  std::string hash;
};

// "<map>/<scenario> <frames> <hash>" per line; '#' starts a comment.
std::map<std::string, Golden> ReadGoldenFile() {
  std::map<std::string, Golden> golden;
  std::ifstream in(kGoldenFile);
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

std::vector<std::string> SampleScenarios() {
  std::vector<std::string> names;
  for (const auto& [map, module] : kModuleOfMap) {
    for (const auto& entry : fs::directory_iterator(kData + "/" + map)) {
      if (entry.path().extension() == ".scn") names.push_back(map + "/" + entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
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
std::string PlayedLog(const std::string& name, int frames) {
  const std::string map = name.substr(0, name.find('/'));
  qxs::Game game;
  qxs::Scenario scenario;
  std::string error;
  EXPECT_TRUE(game.world().LoadSharedData(kData + "/common"));
  EXPECT_TRUE(game.world().LoadMapFolder(kData + "/" + map));
  EXPECT_TRUE(scenario.LoadFile(kData + "/" + name, &error)) << error;
  EXPECT_TRUE(game.Load(std::string(QX_PLUGIN_DIR) + "/" + kModuleOfMap.at(map) + ".so", true, &error)) << error;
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

void WriteLog(const std::string& name, const std::string& log) {
  std::string file = name;
  std::replace(file.begin(), file.end(), '/', '-');
  fs::create_directories(kLogFolder);
  std::ofstream(kLogFolder + "/" + file + ".log") << log;
}

// Rewrites this scenario's line of the golden file, under a lock, since the
// scenarios may run in parallel processes.
void UpdateGolden(const std::string& name, int frames, const std::string& hash) {
  const int fd = ::open(kGoldenFile.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0) << "cannot open " << kGoldenFile;
  ::flock(fd, LOCK_EX);
  std::map<std::string, Golden> golden = ReadGoldenFile();
  golden[name] = Golden{frames, hash};
  std::ofstream out(kGoldenFile, std::ios::trunc);
  out << "# The event log of every sample scenario: <map>/<scenario> <frames at most> <hash of the log>.\n"
         "# Written by tests/golden/EventLogGoldenTest.cpp with QX_UPDATE_GOLDEN_LOGS=1.\n";
  for (const auto& [n, g] : golden) out << n << " " << g.frames << " " << g.hash << "\n";
  out.close();
  ::flock(fd, LOCK_UN);
  ::close(fd);
}

// Checks a played log against the golden file, or rewrites its line there.
void ExpectGolden(const std::string& name, const std::function<std::string(int frames)>& play) {
  const std::map<std::string, Golden> golden = ReadGoldenFile();
  const auto known = golden.find(name);
  const int frames = known == golden.end() ? kRunnerFrames : known->second.frames;
  const std::string log = play(frames);
  WriteLog(name, log);
  const std::string hash = HexOf(Fnv1a(log));
  const char* update = std::getenv("QX_UPDATE_GOLDEN_LOGS");
  if (update && *update && std::string(update) != "0") {
    UpdateGolden(name, frames, hash);
    return;
  }
  ASSERT_NE(known, golden.end()) << name << " is not in " << kGoldenFile
                                 << "; add it with QX_UPDATE_GOLDEN_LOGS=1 (and set its frames there)";
  EXPECT_EQ(known->second.hash, hash) << "the event log of " << name << " changed; it is in " << kLogFolder
                                      << ". If the change is meant, rewrite the golden file with "
                                         "QX_UPDATE_GOLDEN_LOGS=1.";
}

class EventLogGoldenTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EventLogGoldenTest, PlaysAsItDidWhenTheGoldenFileWasWritten) {
  ExpectGolden(GetParam(), [&](int frames) { return PlayedLog(GetParam(), frames); });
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

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param.substr(0, info.param.size() - 4);  // without ".scn"
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(SampleScenarios, EventLogGoldenTest, ::testing::ValuesIn(SampleScenarios()), TestName);

}  // namespace
