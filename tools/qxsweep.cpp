// qxsweep: damages saved games of every mission module one value at a time
// and loads each in a fresh copy of the module, as a player loading a damaged
// saved game would, to see that none crashes, trips a sanitizer or hangs.
//
// For each mission module of the build with a sample win scenario, the game
// is saved at a few points of that scenario. Each variant of such a save sets
// one int or handle slot of the mission's saved records, or one saved count of
// the rules engine (its counts table and the lava outline point counts), to
// -1, 0, INT_MAX or INT_MIN; it is loaded and, when the module takes it,
// played on for 300 frames as the scenario goes on. Each variant runs in a
// process of its own, so that a crash or a sanitizer report (build with the
// test preset) ends only that variant. Each mission has a time of its own
// (and all of them together at most --seconds): when its variants take
// longer, a sample of them runs, the same one for the same seed, its slots
// three times as often as the engine's counts. A report per mission lists
// every variant run: loaded as success, refused, failed, or a known finding
// (tools/known-findings.txt).
//
// Exit code: 0 when no variant failed but for known findings, 1 when one
// did, 2 for a bad command line or a mission that cannot be played.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EngineLayout.h"
#include "Game.h"
#include "MissionList.h"
#include "SavedCounts.h"
#include "Scenario.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kDamagedValues[] = {-1, 0, INT_MAX, INT_MIN};
constexpr int kEngineParts = 19;  // the record's parts before its lava outlines
constexpr int kLavaOutlines = 64;
constexpr int kLoadedExit = 20;   // a variant's process: loaded and played on
constexpr int kRefusedExit = 21;  // the module refused the saved game

struct Options {
  std::string missionList = QX_MISSION_LIST;
  std::string data = QX_DATA_DIR;
  std::vector<std::string> missions;  // empty: every mission with a win scenario
  int secondsPerMission = 30;
  int seconds = 0;  // not 0: the time of all missions together, shared among them
  int points = 3;
  int frames = 300;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int hangSeconds = 60;
  unsigned seed = 1;
  std::string known = QX_SOURCE_DIR "/tools/known-findings.txt";
  std::string reportFolder = "sweep-reports";
};

struct Mission {
  std::string name, module, map, scenario;
};

// One saved game to damage: the module's game at a frame of its scenario.
struct SavePoint {
  int frame = 0;
  qxs::SavedGame saved;
  std::vector<qxs::SaveStream::Record> records;
  qxs::Scenario rest;
};

struct Variant {
  const SavePoint* point;
  size_t offset;  // of the int in the stream
  int value;
  std::string slot;
  bool missionSlot;
};

enum class Result { Loaded, Refused, Failed, Known };

struct Finding {
  Result result;
  std::string what;  // the first line of the report, for a failure
};

// ---------------------------------------------------------------- the list

// The single-player missions of the build's list that have a win scenario:
// those named by --mission (deliverables), else each mission once, in its
// game build when it has one.
std::vector<Mission> ReadMissions(const Options& o) {
  std::vector<mission_list::Entry> list;
  std::string error;
  if (!mission_list::Read(o.missionList, list, &error)) std::cerr << "qxsweep: " << error << "\n";
  if (o.missions.empty()) list = mission_list::OneBuildPerMap(list);
  std::vector<Mission> chosen;
  for (const mission_list::Entry& e : list) {
    const bool wanted = o.missions.empty() || std::count(o.missions.begin(), o.missions.end(), e.deliverable) > 0;
    const bool hasWin = fs::exists(o.data + "/" + e.map + "/win.scn");
    if (wanted && hasWin && e.kind == mission_list::Kind::Mission) {
      chosen.push_back({e.deliverable, e.module, e.map, "win.scn"});
    }
  }
  return chosen;
}

// -------------------------------------------------------- the saved games

int LastStepFrame(const qxs::Scenario& s) { return s.Steps().empty() ? 0 : s.Steps().back().frame; }

bool PlaySavePoints(const Options& o, const Mission& m, std::vector<std::unique_ptr<SavePoint>>& points) {
  const std::string map = o.data + "/" + m.map;
  qxs::Scenario scenario;
  std::string error;
  if (!scenario.LoadFile(map + "/" + m.scenario, &error)) {
    std::cerr << "qxsweep: " << m.name << ": " << error << "\n";
    return false;
  }
  const int last = LastStepFrame(scenario);
  for (int k = 1; k <= o.points; ++k) {
    auto point = std::make_unique<SavePoint>();
    point->frame = std::max(1, last * k / (o.points + 1));
    point->rest = scenario;
    qxs::Game game;
    game.world().LoadSharedData(o.data + "/common");
    game.world().LoadMapFolder(map);
    if (!game.Load(m.module, true, &error)) {
      std::cerr << "qxsweep: cannot load " << m.module << ": " << error << "\n";
      return false;
    }
    game.StartNew();
    while (game.world().Frame() < point->frame && game.world().Result().kind == qxs::Outcome::Running) {
      point->rest.ApplyDue(game);
      game.Frame();
    }
    game.world().log.Clear();
    point->saved = game.Save();
    point->records = game.world().stream.Records();
    game.Finish();
    if (!point->saved.saveResult) {
      std::cerr << "qxsweep: " << m.name << " reported a failed save at frame " << point->frame << "\n";
      return false;
    }
    points.push_back(std::move(point));
  }
  return true;
}

// ------------------------------------------------------------- the variants

int IntAt(const std::vector<std::uint8_t>& bytes, size_t offset) {
  int value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

void AddVariants(std::vector<Variant>& out, const SavePoint& p, size_t offset, const std::string& slot, bool mission) {
  for (int value : kDamagedValues) {
    if (IntAt(p.saved.bytes, offset) != value) out.push_back({&p, offset, value, slot, mission});
  }
}

// The engine's record leads the stream when its first parts are there.
bool HasEngineRecord(const std::vector<qxs::SaveStream::Record>& r) {
  return r.size() > kEngineParts && r[0].type == 'b' && r[0].count == layout::kBoolCount && r[3].type == 'i' &&
         r[3].count == layout::kIntCount;
}

void CollectVariants(const SavePoint& p, std::vector<Variant>& mission, std::vector<Variant>& engine) {
  const auto& records = p.records;
  std::vector<size_t> offsets;
  size_t at = 0;
  for (const auto& r : records) {
    offsets.push_back(at);
    at += r.bytes;
  }
  size_t first = 0;  // the mission's first record
  if (HasEngineRecord(records)) {
    for (const SavedCount& c : kSavedCounts) {
      for (int k = 0; k < c.ints.count; ++k) {
        const std::string slot =
            std::string("engine ") + c.name + (c.ints.count > 1 ? " team " + std::to_string(k) : "");
        AddVariants(engine, p, offsets[3] + 4 * static_cast<size_t>(c.ints.first + k), slot, false);
      }
    }
    first = kEngineParts;
    for (int k = 0; k < kLavaOutlines && first < records.size(); ++k) {
      AddVariants(engine, p, offsets[first], "engine lava outline " + std::to_string(k) + " point count", false);
      first += 1 + static_cast<size_t>(std::max(0, IntAt(p.saved.bytes, offsets[first])));
    }
  }
  // The mission's handles and ints are its records of ints: the first two
  // are its handle and int blocks, any later ones records it appends.
  int intRecords = 0;
  for (size_t r = first; r < records.size(); ++r) {
    if (records[r].type != 'i') continue;
    const std::string name = intRecords == 0   ? "mission handle "
                             : intRecords == 1 ? "mission int "
                                               : "mission record " + std::to_string(r - first) + " element ";
    ++intRecords;
    for (int k = 0; k < records[r].count; ++k) {
      AddVariants(mission, p, offsets[r] + 4 * static_cast<size_t>(k), name + std::to_string(k), true);
    }
  }
}

// Mission slots first: three of them for each engine count, each group in an
// order drawn from the seed.
std::vector<Variant> Order(std::vector<Variant> mission, std::vector<Variant> engine, unsigned seed) {
  std::mt19937 random(seed);
  std::shuffle(mission.begin(), mission.end(), random);
  std::shuffle(engine.begin(), engine.end(), random);
  std::vector<Variant> out;
  size_t m = 0, e = 0;
  while (m < mission.size() || e < engine.size()) {
    for (int k = 0; k < 3 && m < mission.size(); ++k) out.push_back(mission[m++]);
    if (e < engine.size()) out.push_back(engine[e++]);
  }
  return out;
}

// ------------------------------------------------------ running a variant

[[noreturn]] void RunVariant(const Options& o, const Mission& m, const Variant& v, const std::string& errorFile) {
  const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
  alarm(static_cast<unsigned>(o.hangSeconds));
  qxs::SavedGame damaged = v.point->saved;
  std::memcpy(damaged.bytes.data() + v.offset, &v.value, sizeof v.value);
  int code = kRefusedExit;
  {
    qxs::Game game;
    // The parent never keeps the module loaded, so this process loads it afresh.
    if (!game.Load(m.module, false)) _exit(3);
    if (game.Restore(damaged)) {
      code = kLoadedExit;
      qxs::Scenario rest = v.point->rest;
      for (int f = 0; f < o.frames && game.world().Result().kind == qxs::Outcome::Running; ++f) {
        rest.ApplyDue(game);
        game.Frame();
      }
    }
    game.Finish();
  }
  std::fflush(stderr);
  _exit(code);
}

std::string FirstReportLine(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("runtime error") != std::string::npos || line.find("ERROR: ") != std::string::npos) return line;
  }
  return "";
}

std::vector<std::regex> ReadKnown(const std::string& file) {
  std::vector<std::regex> known;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    line.erase(line.find_last_not_of(" \t") + 1);
    if (!line.empty()) known.emplace_back(line);
  }
  return known;
}

Finding Judge(int status, const std::string& errorFile, int hangSeconds, const std::vector<std::regex>& known) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == kLoadedExit) return {Result::Loaded, ""};
  if (WIFEXITED(status) && WEXITSTATUS(status) == kRefusedExit) return {Result::Refused, ""};
  std::string what = FirstReportLine(errorFile);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
    what = "hang: still running after " + std::to_string(hangSeconds) + " s";
  } else if (what.empty()) {
    what = WIFSIGNALED(status) ? "crash: signal " + std::to_string(WTERMSIG(status))
                               : "exit code " + std::to_string(WEXITSTATUS(status));
  }
  for (const std::regex& k : known) {
    if (std::regex_search(what, k)) return {Result::Known, what};
  }
  return {Result::Failed, what};
}

// ------------------------------------------------------------- a mission

struct Tally {
  int run = 0, loaded = 0, refused = 0, failed = 0, known = 0;
};

Tally SweepMission(const Options& o, const Mission& m, double seconds, const std::vector<std::regex>& known,
                   std::ostream& report) {
  Tally t;
  const auto start = Clock::now();
  std::vector<std::unique_ptr<SavePoint>> points;
  if (!PlaySavePoints(o, m, points)) {
    t.failed = -1;
    return t;
  }
  std::vector<Variant> missionVariants, engineVariants;
  for (const auto& p : points) CollectVariants(*p, missionVariants, engineVariants);
  const std::vector<Variant> order = Order(missionVariants, engineVariants, o.seed);
  const auto deadline = start + std::chrono::duration<double>(seconds);

  struct Running {
    size_t index;
    std::string errorFile;
  };
  std::map<pid_t, Running> running;
  const fs::path scratch = fs::temp_directory_path() / ("qxsweep-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  size_t next = 0;
  auto finish = [&](pid_t pid, int status) {
    const Running r = running.at(pid);
    running.erase(pid);
    const Variant& v = order[r.index];
    const Finding f = Judge(status, r.errorFile, o.hangSeconds, known);
    const char* result = f.result == Result::Loaded    ? "loaded"
                         : f.result == Result::Refused ? "refused"
                         : f.result == Result::Known   ? "KNOWN"
                                                       : "FAILED";
    report << m.name << " frame " << v.point->frame << " " << v.slot << " = " << v.value << ": " << result
           << (f.what.empty() ? "" : ": " + f.what) << "\n";
    ++t.run;
    if (f.result == Result::Loaded) ++t.loaded;
    if (f.result == Result::Refused) ++t.refused;
    if (f.result == Result::Known) ++t.known;
    if (f.result == Result::Failed) {
      ++t.failed;
      std::cout << "  FAILED: frame " << v.point->frame << ", " << v.slot << " = " << v.value << ": " << f.what << "\n";
    }
    fs::remove(r.errorFile);
  };
  while (next < order.size() || !running.empty()) {
    const bool timeLeft = Clock::now() < deadline;
    if (timeLeft && next < order.size() && static_cast<int>(running.size()) < o.jobs) {
      const std::string errorFile = (scratch / (std::to_string(next) + ".err")).string();
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) RunVariant(o, m, order[next], errorFile);
      if (pid < 0) break;
      running[pid] = {next++, errorFile};
      continue;
    }
    int status = 0;
    const pid_t pid = wait(&status);
    if (pid > 0 && running.count(pid)) finish(pid, status);
    if (pid < 0) break;
    if (!timeLeft && next < order.size() && running.empty()) break;
  }
  fs::remove_all(scratch);
  std::cout << m.name << ": " << t.run << " of " << order.size() << " variants in "
            << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count() << " s (saves at frames";
  for (const auto& p : points) std::cout << " " << p->frame;
  std::cout << " of " << m.scenario << "): " << t.loaded << " loaded as success, " << t.refused << " refused, "
            << t.known << " known findings, " << t.failed << " failed\n";
  return t;
}

int ParseArgs(int argc, char** argv, Options& o) {
  CLI::App app{"qxsweep: loads damaged saved games of every mission module, one damaged value at a time"};
  app.add_option("--missions-list", o.missionList, "the build's list of mission modules");
  app.add_option("--data", o.data, "the sample data folder");
  app.add_option("--mission", o.missions, "sweep this module (repeatable; default: every one with a win scenario)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--seconds-per-mission", o.secondsPerMission,
                 "time for each mission, its save points included (default 30)")
      ->check(CLI::Range(1, 86400));
  app.add_option("--seconds", o.seconds, "at most this time for all the missions, shared among them")
      ->check(CLI::Range(1, 86400));
  app.add_option("--points", o.points, "save points along the win scenario (default 3)")->check(CLI::Range(1, 20));
  app.add_option("--frames", o.frames, "frames played after a load (default 300)")->check(CLI::Range(1, 100000));
  app.add_option("--jobs", o.jobs, "variants run at once (default: the cores)")->check(CLI::Range(1, 256));
  app.add_option("--hang-seconds", o.hangSeconds, "a variant running longer hangs (default 60)")
      ->check(CLI::Range(1, 3600));
  app.add_option("--seed", o.seed, "draws the sample of variants run (default 1)");
  app.add_option("--known", o.known, "known findings: one pattern of a report line per line");
  app.add_option("--reports", o.reportFolder, "folder of the per-mission reports (default sweep-reports)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (int code = ParseArgs(argc, argv, o); code >= 0) return code;
  const std::vector<Mission> missions = ReadMissions(o);
  if (missions.empty()) {
    std::cerr << "qxsweep: no mission to sweep in " << o.missionList << "\n";
    return 2;
  }
  const std::vector<std::regex> known = ReadKnown(o.known);
  fs::create_directories(o.reportFolder);
  double share = o.secondsPerMission;
  if (o.seconds > 0) share = std::min(share, static_cast<double>(o.seconds) / static_cast<double>(missions.size()));
  std::cout << "qxsweep: " << missions.size() << " missions, " << share << " s each, " << o.jobs << " at once, seed "
            << o.seed << "; reports in " << o.reportFolder << "/\n";
  Tally all;
  bool unplayable = false;
  for (const Mission& m : missions) {
    std::ofstream report(fs::path(o.reportFolder) / (m.name + ".txt"));
    const Tally t = SweepMission(o, m, share, known, report);
    unplayable = unplayable || t.failed < 0;
    all.failed += std::max(0, t.failed);
    all.run += t.run;
  }
  std::cout << "qxsweep: " << all.run << " variants, " << all.failed << " failed\n";
  if (unplayable) return 2;
  return all.failed > 0 ? 1 : 0;
}
