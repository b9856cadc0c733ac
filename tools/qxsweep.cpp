// qxsweep: damages saved games of every module and loads each in a fresh copy
// of the module, as a player loading a damaged saved game would, to see that
// none crashes, trips a sanitizer, hangs, or loads as success and plays its
// opening again.
//
// A game to damage is a module played on its sample map through a scenario:
// for a single-player module its map's win scenario (or another of its
// scenarios, or none), for the deathmatch each scenario of its sample maps,
// one game mode each. The game is saved at a few points of its scenario, and
// each save is damaged in one way at a time:
//   count     an int of the stream that counts or indexes (the rules engine's
//             counts and lava outline point counts, every int and handle of
//             the mission's blocks and of the records after them) set to -1,
//             0, 2147483647, -2147483648 or 100000;
//   nan       a float set to a NaN (the mission's floats, the engine's floats
//             in use, saved points and times);
//   insert    bytes put in at a part's edge or inside a mission block;
//   swap      two parts of unequal size exchanged;
//   truncate  the stream cut at a part's edge or inside a part.
// A fixed sample of each game's variants (the same for the same seed, build
// and data, drawn by turns from each kind) runs, each in a process of its
// own, so that a crash or a sanitizer report (build with the test preset)
// ends only that variant. A variant the module takes is played on as the
// scenario goes on; when it then makes its opening's calls more often than
// the undamaged save does in as many frames, it played its opening again.
//
// The sweep knows the damage it made: a swap moves the two parts and every
// byte between them out of step, an insertion every byte after it. A variant
// the module takes although its damage moved some part's bytes (they differ
// from the bytes that stood there) is listed in the game's report as LOADED
// OUT OF STEP, with the parts it moved, and counted per game in the summary.
// It is reported rather than failed: a stream read out of step may hold only
// values a genuine save may hold, and then no module can tell it apart.
//
// Each game runs in a worker process of its own (--jobs at once); --seconds
// bounds the whole sweep, its save points included.
//
// Exit code: 0 when every variant of the sample ran and none failed but for
// known findings (tools/known-findings.txt); 1 when one failed; 2 for a bad
// command line, a game that cannot be played, or an undamaged save refused;
// 3 when the time ran out before the sample was done.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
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

#include "Deathmatch.h"
#include "EngineLayout.h"
#include "EngineRecord.h"
#include "Game.h"
#include "MissionList.h"
#include "PrivateFiles.h"
#include "SavedCounts.h"
#include "SavedGameParts.h"
#include "Scenario.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kDamagedValues[] = {-1, 0, INT_MAX, INT_MIN, 100000};
constexpr int kLoadedExit = 20;    // a variant's process: loaded and played on
constexpr int kRefusedExit = 21;   // the module refused the saved game
constexpr int kReplayedExit = 22;  // loaded, and the opening played again
constexpr int kNoGameFrame = 10;   // the save point of a game without a scenario

struct Options {
  std::string missionList = QX_MISSION_LIST;
  std::string deathmatch = QX_DEATHMATCH_MODULE;
  std::string data = QX_DATA_DIR;
  std::vector<std::string> only;  // empty: every game
  std::string variant;            // not empty: only the variants whose description holds it
  bool gameBuildsOnly = false;
  int sample = 0;   // variants per game; 0: all of them
  int seconds = 0;  // 0: no bound
  int points = 3;
  int frames = 200;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int hangSeconds = 60;
  unsigned seed = 1;
  std::string known = QX_SOURCE_DIR "/tools/known-findings.txt";
  std::string reportFolder = "sweep-reports";
};

// A module played on a sample map through one of its scenarios.
struct Target {
  std::string name;      // "ORLA01", "QXRDeathmatch koth"
  std::string module;    // the module file
  std::string map;       // the folder under the data folder
  std::string scenario;  // a file of the map, "" for none
};

enum class Kind { Count, Nan, Insert, Swap, Truncate };
constexpr Kind kKinds[] = {Kind::Count, Kind::Nan, Kind::Insert, Kind::Swap, Kind::Truncate};
const char* KindName(Kind k) {
  switch (k) {
    case Kind::Count:
      return "count";
    case Kind::Nan:
      return "nan";
    case Kind::Insert:
      return "insert";
    case Kind::Swap:
      return "swap";
    case Kind::Truncate:
      return "truncate";
  }
  return "?";
}

// One saved game to damage, with what its undamaged load does.
struct SavePoint {
  int frame = 0;
  qxs::SavedGame saved;
  std::vector<qxs::SaveStream::Record> records;
  std::vector<size_t> offsets;           // of each record
  qxs::Scenario rest;                    // the scenario's steps still to come
  std::map<std::string, int> opening;    // calls of the game's first frame: how often the undamaged load makes each
  std::vector<std::string> recordNames;  // of each record, as the variants name them
};

struct Variant {
  const SavePoint* point = nullptr;
  Kind kind = Kind::Count;
  size_t at = 0;     // where the damage goes
  size_t size = 0;   // insert: bytes put in; swap: bytes of the first part
  size_t other = 0;  // swap: the second part
  size_t otherSize = 0;
  std::uint32_t value = 0;  // count and nan: the 4 bytes written; insert: the fill
  std::string what;
};

enum class Result { Loaded, Refused, Replayed, Failed, Known };

struct Tally {
  int variants = 0, run = 0, loaded = 0, refused = 0, replayed = 0, failed = 0, known = 0;
  int outOfStep = 0;  // taken by the module although read out of step
  std::map<std::string, int> runByKind;
  bool unplayable = false;
};

// ------------------------------------------------------------------ games

std::string ScenarioOf(const std::string& folder) {
  if (fs::exists(folder + "/win.scn")) return "win.scn";
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".scn")) found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  return found.empty() ? "" : found.front();
}

// Every build of the build's list on its map; the network game once per
// scenario of each of its maps, each scenario playing one game mode.
std::vector<Target> ReadTargets(const Options& o) {
  std::vector<mission_list::Entry> list;
  std::string error;
  if (!mission_list::Read(o.missionList, list, &error)) std::cerr << "qxsweep: " << error << "\n";
  std::vector<Target> all;
  std::vector<std::string> gameBuilt;  // missions that ship a game build
  for (const mission_list::Entry& e : list) {
    if (e.build == mission_list::Build::Game) gameBuilt.push_back(e.mission);
  }
  for (const mission_list::Entry& e : list) {
    if (e.kind == mission_list::Kind::Mission) {
      const bool editorTwin =
          e.build == mission_list::Build::Editor && std::count(gameBuilt.begin(), gameBuilt.end(), e.mission) > 0;
      if (!(o.gameBuildsOnly && editorTwin)) {
        all.push_back({e.deliverable, e.module, e.map, ScenarioOf(o.data + "/" + e.map)});
      }
      continue;
    }
    std::vector<std::string> scenarios;
    for (const auto& entry : fs::directory_iterator(o.data + "/" + e.map)) {
      const std::string file = entry.path().filename().string();
      if (file.ends_with(".scn")) scenarios.push_back(file);
    }
    std::sort(scenarios.begin(), scenarios.end());
    for (const std::string& sc : scenarios) {
      all.push_back({e.deliverable + " " + sc.substr(0, sc.size() - 4), o.deathmatch, e.map, sc});
    }
  }
  std::vector<Target> chosen;
  for (const Target& t : all) {
    const std::string deliverable = t.name.substr(0, t.name.find(' '));
    if (!o.only.empty() && std::count(o.only.begin(), o.only.end(), deliverable) == 0 &&
        std::count(o.only.begin(), o.only.end(), t.name) == 0) {
      continue;
    }
    chosen.push_back(t);
  }
  return chosen;
}

// ------------------------------------------------------ the saved games

int LastStepFrame(const qxs::Scenario& s) { return s.Steps().empty() ? 0 : s.Steps().back().frame; }

// A call of the game's opening, as the same call made later would read:
// what a build or a message gives back (the handle, the id) is left out.
std::string OpeningKey(const qxs::Event& e) {
  std::string key = e.call;
  const size_t kept = e.call == "PreloadODF" ? e.args.size() : (e.args.empty() ? 0 : e.args.size() - 1);
  for (size_t k = 0; k < kept; ++k) key += "|" + e.args[k];
  return key;
}

bool IsOpeningCall(const std::string& call) {
  return call == "BuildObject" || call == "AudioMessage" || call == "PreloadODF";
}

// The rules engine builds and removes its hidden markers off the map as
// teams' abilities change, any time: they are no part of an opening.
bool IsHiddenMarker(const qxs::Event& e) { return e.call == "BuildObject" && e.Arg(2) == "-4000 0 -4000"; }

std::map<std::string, int> OpeningCalls(const qxs::EventLog& log) {
  std::map<std::string, int> keys;
  for (const qxs::Event& e : log.Events()) {
    if (e.frame <= 1 && IsOpeningCall(e.call) && !IsHiddenMarker(e)) keys[OpeningKey(e)] = 0;
  }
  return keys;
}

// How often the log, from its event `from` on, makes each opening call.
void CountOpeningCalls(const qxs::EventLog& log, size_t from, std::map<std::string, int>& keys) {
  for (auto& [key, count] : keys) count = 0;
  const auto& events = log.Events();
  for (size_t k = from; k < events.size(); ++k) {
    if (!IsOpeningCall(events[k].call)) continue;
    auto found = keys.find(OpeningKey(events[k]));
    if (found != keys.end()) ++found->second;
  }
}

void PlayOn(qxs::Game& game, qxs::Scenario rest, int frames) {
  for (int f = 0; f < frames && game.world().Result().kind == qxs::Outcome::Running; ++f) {
    rest.ApplyDue(game);
    game.Frame();
  }
}

bool NewGame(const Options& o, const Target& t, qxs::Game& game, std::string& error) {
  game.world().LoadSharedData(o.data + "/common");
  game.world().LoadMapFolder(o.data + "/" + t.map);
  if (!game.Load(t.module, true, &error)) return false;
  game.StartNew();
  return true;
}

// The save at `frame` and what its undamaged load does; false (with the
// reason) when the game cannot be played or the undamaged save is refused.
bool MakeSavePoint(const Options& o, const Target& t, const qxs::Scenario& scenario, SavePoint& p, std::string& error) {
  qxs::Game game;
  if (!NewGame(o, t, game, error)) return false;
  p.rest = scenario;
  while (game.world().Frame() < p.frame && game.world().Result().kind == qxs::Outcome::Running) {
    p.rest.ApplyDue(game);
    game.Frame();
  }
  p.opening = OpeningCalls(game.world().log);
  game.world().log.Clear();  // every load copies the saved world; its log is not needed
  p.saved = game.Save();
  p.records = game.world().stream.Records();
  game.Finish();
  if (!p.saved.saveResult) {
    error = "the save at frame " + std::to_string(p.frame) + " failed";
    return false;
  }
  size_t at = 0;
  for (const auto& r : p.records) {
    p.offsets.push_back(at);
    at += r.bytes;
  }
  qxs::Game loaded;
  if (!loaded.Load(t.module, true, &error)) return false;
  if (!loaded.Restore(p.saved, &error)) {
    error = "the undamaged save at frame " + std::to_string(p.frame) + " was refused: " + error;
    return false;
  }
  const size_t from = loaded.world().log.Size();
  PlayOn(loaded, p.rest, o.frames);
  CountOpeningCalls(loaded.world().log, from, p.opening);
  loaded.Finish();
  return true;
}

bool MakeSavePoints(const Options& o, const Target& t, std::vector<std::unique_ptr<SavePoint>>& points,
                    std::string& error) {
  qxs::Scenario scenario;
  if (!t.scenario.empty() && !scenario.LoadFile(o.data + "/" + t.map + "/" + t.scenario, &error)) return false;
  const int last = LastStepFrame(scenario);
  for (int k = 1; k <= o.points; ++k) {
    auto p = std::make_unique<SavePoint>();
    p->frame = t.scenario.empty() ? kNoGameFrame * k : std::max(1, last * k / (o.points + 1));
    if (!MakeSavePoint(o, t, scenario, *p, error)) return false;
    points.push_back(std::move(p));
  }
  return true;
}

// ------------------------------------------------------------ the variants

std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, size_t at) {
  std::uint32_t w = 0;
  std::memcpy(&w, bytes.data() + at, sizeof w);
  return w;
}

// Every call of a saved stream named by the part of its record's description
// that the call writes: "engine <part>" (with its list), "mission <block>",
// "deathmatch <part>", and the parts of a record a mission saves after its
// blocks by their own names. A save the descriptions do not account for
// names its calls after the engine's by number.
struct Layout {
  bool engine = false;             // a single-player save: the engine's record leads
  size_t firstOwn = 0;             // the first call after the engine's
  std::vector<size_t> outlines;    // the engine's lava outline count calls
  size_t fixedParts = 0;           // the engine's calls before its outlines
  std::vector<std::string> names;  // of the calls
};

SavedGameParts Walk(const SavePoint& p) {
  SavedGameParts mission = SavedGameParts::OfAnyMission(p.records, p.saved.bytes);
  if (mission.Whole()) return mission;
  SavedGameParts deathmatch = SavedGameParts::Of({&DeathmatchRecord()}, p.records, p.saved.bytes);
  return deathmatch.Whole() ? std::move(deathmatch) : std::move(mission);
}

std::string PartName(const SavedGameParts& walked, const StreamPart& part) {
  const SavedRecord& record = walked.RecordOf(part);
  std::string name = &record == &EngineRecord()       ? "engine "
                     : &record == walked.Blocks()     ? "mission "
                     : &record == &DeathmatchRecord() ? "deathmatch "
                                                      : "";
  name += part.part->name;
  if (part.part->list >= 0) name += " " + std::to_string(part.part->list);
  return name;
}

Layout LayoutOf(const SavePoint& p) {
  Layout l;
  const SavedGameParts walked = Walk(p);
  if (!walked.Whole()) {
    // The engine's record alone, when it leads (the walk went through it
    // whole): the calls after it go by number.
    const SavedRecord& record = EngineRecord();
    const auto engineParts =
        static_cast<size_t>(std::count_if(walked.Parts().begin(), walked.Parts().end(),
                                          [&](const StreamPart& part) { return &walked.RecordOf(part) == &record; }));
    l.engine = engineParts == record.parts.size() && p.records.size() >= engineParts && p.records[0].type == 'b' &&
               p.records[0].count == layout::kBoolCount;
    if (!l.engine) return l;
  }
  for (const StreamPart& part : walked.Parts()) {
    const std::string name = PartName(walked, part);
    const bool inEngine = &walked.RecordOf(part) == &EngineRecord();
    l.engine = l.engine || inEngine;
    if (inEngine && part.part->counting == PartCount::kCount) l.outlines.push_back(l.names.size());
    if (inEngine && part.part->counting == PartCount::kFixed && l.outlines.empty()) ++l.fixedParts;
    for (int t = 0; t < Transfers(part); ++t) l.names.push_back(name);
    if (inEngine) l.firstOwn = l.names.size();
  }
  if (!walked.Whole()) l.names.resize(l.firstOwn);
  return l;
}

std::string RecordName(const Layout& l, size_t r) {
  if (r < l.names.size()) return l.names[r];
  return "record " + std::to_string(r - l.firstOwn);
}

// Each call of the save named as its variants name it.
void NameRecords(SavePoint& p) {
  const Layout l = LayoutOf(p);
  for (size_t r = 0; r < p.records.size(); ++r) p.recordNames.push_back(RecordName(l, r));
}

class VariantList {
 public:
  explicit VariantList(const SavePoint& p) : p_(p) {}
  std::vector<Variant> byKind[std::size(kKinds)];

  void Word(Kind kind, size_t at, std::uint32_t value, const std::string& what) {
    if (at + 4 > p_.saved.bytes.size() || WordAt(p_.saved.bytes, at) == value) return;
    Add(Variant{&p_, kind, at, 0, 0, 0, value, what});
  }
  void Counts(size_t at, const std::string& what) {
    for (int v : kDamagedValues) Word(Kind::Count, at, static_cast<std::uint32_t>(v), what + " = " + std::to_string(v));
  }
  void Nan(size_t at, const std::string& what) { Word(Kind::Nan, at, 0x7FC00000u, what + " = NaN"); }
  void Insert(size_t at, const std::string& where) {
    struct Fill {
      size_t size;
      std::uint32_t byte;
    };
    for (const Fill f : {Fill{1, 0}, Fill{4, 0}, Fill{4, 1}, Fill{8, 0}}) {
      Add(Variant{&p_, Kind::Insert, at, f.size, 0, 0, f.byte,
                  std::to_string(f.size) + " byte(s) of " + std::to_string(f.byte) + " put in " + where});
    }
  }
  void Swap(size_t r, size_t s, const std::string& what) {
    const auto& rec = p_.records;
    if (rec[r].bytes == rec[s].bytes) return;
    Add(Variant{&p_, Kind::Swap, p_.offsets[r], rec[r].bytes, p_.offsets[s], rec[s].bytes, 0, what});
  }
  void Truncate(size_t at, const std::string& where) {
    if (at >= p_.saved.bytes.size()) return;
    Add(Variant{&p_, Kind::Truncate, at, 0, 0, 0, 0, "cut at byte " + std::to_string(at) + " (" + where + ")"});
  }

 private:
  void Add(Variant v) {
    v.what = "frame " + std::to_string(p_.frame) + " " + KindName(v.kind) + " " + v.what;
    byKind[static_cast<size_t>(v.kind)].push_back(std::move(v));
  }
  const SavePoint& p_;
};

void CollectVariants(const SavePoint& p, VariantList& v) {
  const Layout l = LayoutOf(p);
  const auto& rec = p.records;
  const auto& bytes = p.saved.bytes;
  if (l.engine) {
    // The engine's fixed parts are a record each, in the description's order.
    const size_t engineInts = p.offsets[static_cast<size_t>(EngineRecord().Find("int block"))];
    const size_t engineFloats = p.offsets[static_cast<size_t>(EngineRecord().Find("float block"))];
    for (const SavedCount& c : kSavedCounts) {
      for (int k = 0; k < c.ints.count; ++k) {
        v.Counts(engineInts + 4 * static_cast<size_t>(c.ints.first + k),
                 std::string("engine ") + c.name + (c.ints.count > 1 ? " team " + std::to_string(k) : ""));
      }
    }
    for (size_t k = 0; k < l.outlines.size(); ++k) {
      const size_t r = l.outlines[k];
      v.Counts(p.offsets[r], RecordName(l, r));
      if (r + 1 < rec.size() && rec[r + 1].type == 'r') v.Nan(p.offsets[r + 1], "engine lava outline point x");
    }
    // The engine's floats in use (most of the block is empty entries).
    for (int k = 0; k < layout::kFloatCount; ++k) {
      const size_t at = engineFloats + 4 * static_cast<size_t>(k);
      if (WordAt(bytes, at) != 0) v.Nan(at, "engine float " + std::to_string(k));
    }
    for (size_t r = 0; r + 1 < l.fixedParts; ++r) {
      v.Insert(p.offsets[r + 1], "before " + RecordName(l, r + 1));
      for (size_t s = r + 1; s < l.fixedParts; ++s)
        v.Swap(r, s, RecordName(l, r) + " and " + RecordName(l, s) + " swapped");
    }
    for (size_t r = 0; r < l.firstOwn && r < rec.size(); ++r) {
      v.Truncate(p.offsets[r], "before " + RecordName(l, r));
      v.Truncate(p.offsets[r] + rec[r].bytes / 2, "inside " + RecordName(l, r));
    }
    if (l.firstOwn < rec.size()) v.Insert(p.offsets[l.firstOwn], "before the mission's blocks");
  }
  // The module's own records: its blocks and what follows them.
  for (size_t r = l.firstOwn; r < rec.size(); ++r) {
    const std::string name = RecordName(l, r);
    const size_t at = p.offsets[r];
    const size_t elements = rec[r].type == 'b' ? rec[r].bytes : rec[r].bytes / 4;
    if (rec[r].type == 'i') {
      for (size_t k = 0; k < elements; ++k) v.Counts(at + 4 * k, name + " int " + std::to_string(k));
    } else if (rec[r].type == 'f' || (rec[r].type == 'r' && rec[r].bytes % 4 == 0 && rec[r].bytes <= 8)) {
      for (size_t k = 0; k < elements; ++k) v.Nan(at + 4 * k, name + " float " + std::to_string(k));
    } else if (rec[r].type == 'r' && rec[r].bytes % 140 == 0) {  // the deathmatch's respawn points
      for (size_t k = 0; k < rec[r].bytes / 140; ++k) {
        v.Nan(at + 140 * k, name + " respawn point " + std::to_string(k) + " due");
        v.Nan(at + 140 * k + 4, name + " respawn point " + std::to_string(k) + " delay");
      }
    }
    if (r > l.firstOwn || !l.engine) v.Insert(at, "before " + name);
    if (rec[r].bytes >= 2) v.Insert(at + rec[r].bytes / 2, "inside " + name);
    for (size_t s = r + 1; s < rec.size(); ++s) v.Swap(r, s, name + " and " + RecordName(l, s) + " swapped");
    v.Truncate(at, "before " + name);
    v.Truncate(at + rec[r].bytes / 2, "inside " + name);
  }
  v.Insert(bytes.size(), "at the end");
  if (!bytes.empty()) v.Truncate(bytes.size() - 1, "one byte short");
}

std::vector<std::uint8_t> Damage(const Variant& v) {
  std::vector<std::uint8_t> bytes = v.point->saved.bytes;
  switch (v.kind) {
    case Kind::Count:
    case Kind::Nan:
      std::memcpy(bytes.data() + v.at, &v.value, sizeof v.value);
      break;
    case Kind::Insert:
      bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(v.at), v.size, static_cast<std::uint8_t>(v.value));
      break;
    case Kind::Swap:
      bytes = SwappedSpans(bytes, v.at, v.size, v.other, v.otherSize);
      break;
    case Kind::Truncate:
      bytes.resize(v.at);
      break;
  }
  return bytes;
}

// The parts a swap or an insertion moved out of step: those between its
// first byte and the end of what it moved (a swap's second part; for an
// insertion, the stream's end) whose bytes now differ where they stood.
// Bytes moved over bytes of the same value (zeros over zeros) are read as
// saved, and name nothing.
std::string MovedParts(const Variant& v, const std::vector<std::uint8_t>& damaged) {
  if (v.kind != Kind::Swap && v.kind != Kind::Insert) return "";
  const SavePoint& p = *v.point;
  const auto& saved = p.saved.bytes;
  const size_t to = v.kind == Kind::Swap ? v.other + v.otherSize : saved.size();
  std::vector<std::string> names;
  for (size_t r = 0; r < p.records.size(); ++r) {
    const size_t from = p.offsets[r], end = from + p.records[r].bytes;
    if (end <= v.at || from >= to) continue;
    if (std::equal(saved.begin() + static_cast<std::ptrdiff_t>(from), saved.begin() + static_cast<std::ptrdiff_t>(end),
                   damaged.begin() + static_cast<std::ptrdiff_t>(from))) {
      continue;
    }
    if (std::find(names.begin(), names.end(), p.recordNames[r]) == names.end()) names.push_back(p.recordNames[r]);
  }
  constexpr size_t kNamed = 4;
  std::string out;
  for (size_t k = 0; k < names.size() && k < kNamed; ++k) out += (k ? ", " : "") + names[k];
  if (names.size() > kNamed) out += " and " + std::to_string(names.size() - kNamed) + " more";
  return out;
}

// The sample: each kind's variants in an order drawn from the seed and the
// game's name, taken by turns, a kind that runs out left out.
std::vector<Variant> Sample(VariantList& all, int size, unsigned seed, const std::string& game) {
  std::seed_seq seq{seed, static_cast<unsigned>(std::hash<std::string>{}(game))};
  std::mt19937 random(seq);
  size_t total = 0;
  for (auto& kind : all.byKind) {
    std::shuffle(kind.begin(), kind.end(), random);
    total += kind.size();
  }
  const size_t wanted = size > 0 ? std::min(total, static_cast<size_t>(size)) : total;
  // Each game starts its turns at a kind of its own, so that a small sample
  // of every game reaches every kind across the games.
  const size_t first = random() % std::size(kKinds);
  std::vector<Variant> out;
  for (size_t turn = 0; out.size() < wanted; ++turn) {
    for (size_t k = 0; k < std::size(kKinds); ++k) {
      const auto& kind = all.byKind[(first + k) % std::size(kKinds)];
      if (turn < kind.size() && out.size() < wanted) out.push_back(kind[turn]);
    }
  }
  return out;
}

// ------------------------------------------------------ running a variant

[[noreturn]] void RunVariant(const Options& o, const Target& t, const Variant& v,
                             const std::vector<std::uint8_t>& damagedBytes, const std::string& errorFile) {
  const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
  alarm(static_cast<unsigned>(o.hangSeconds));
  qxs::SavedGame damaged = v.point->saved;
  damaged.bytes = damagedBytes;
  int code = kRefusedExit;
  {
    qxs::Game game;
    // The worker never keeps the module loaded, so this process loads it afresh.
    if (!game.Load(t.module, false)) _exit(3);
    if (game.Restore(damaged)) {
      code = kLoadedExit;
      const size_t from = game.world().log.Size();
      PlayOn(game, v.point->rest, o.frames);
      std::map<std::string, int> opening = v.point->opening;
      CountOpeningCalls(game.world().log, from, opening);
      for (const auto& [key, count] : opening) {
        if (count <= v.point->opening.at(key)) continue;
        code = kReplayedExit;
        std::fprintf(stderr, "opening call made again: %s (%d times, the undamaged save %d)\n", key.c_str(), count,
                     v.point->opening.at(key));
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

std::pair<Result, std::string> Judge(int status, const std::string& errorFile, int hangSeconds,
                                     const std::vector<std::regex>& known) {
  const std::string report = FirstReportLine(errorFile);
  if (WIFEXITED(status) && report.empty()) {
    if (WEXITSTATUS(status) == kLoadedExit) return {Result::Loaded, ""};
    if (WEXITSTATUS(status) == kRefusedExit) return {Result::Refused, ""};
    if (WEXITSTATUS(status) == kReplayedExit) return {Result::Replayed, "loaded, and played its opening again"};
  }
  std::string what = report;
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

// --------------------------------------------------------------- a worker

std::string FileName(const std::string& game) {
  std::string name = game;
  std::replace(name.begin(), name.end(), ' ', '-');
  return name;
}

bool TimeLeft(Clock::time_point deadline) { return deadline == Clock::time_point::max() || Clock::now() < deadline; }

// Plays one game, runs its sample and writes its tally for the sweep.
Tally SweepTarget(const Options& o, const Target& t, Clock::time_point deadline, const std::vector<std::regex>& known,
                  std::ostream& report) {
  Tally tally;
  std::vector<std::unique_ptr<SavePoint>> points;
  std::string error;
  if (!MakeSavePoints(o, t, points, error)) {
    report << t.name << ": CANNOT BE SWEPT: " << error << "\n";
    tally.unplayable = true;
    return tally;
  }
  for (const auto& p : points) NameRecords(*p);
  VariantList all(*points.front());
  for (const auto& p : points) {
    VariantList list(*p);
    CollectVariants(*p, list);
    for (size_t k = 0; k < std::size(kKinds); ++k) {
      all.byKind[k].insert(all.byKind[k].end(), list.byKind[k].begin(), list.byKind[k].end());
    }
  }
  size_t everyVariant = 0;
  for (const auto& kind : all.byKind) everyVariant += kind.size();
  std::vector<Variant> sample = Sample(all, o.sample, o.seed, t.name);
  if (!o.variant.empty()) {
    std::erase_if(sample, [&](const Variant& v) { return v.what.find(o.variant) == std::string::npos; });
  }
  tally.variants = static_cast<int>(sample.size());
  // The variants' error files, in a folder of this worker's own that goes when the sweep of this game ends.
  const qxs::PrivateFolder scratchFolder("qxsweep-");
  if (!scratchFolder.Made()) {
    report << t.name << ": CANNOT BE SWEPT: " << scratchFolder.Error() << "\n";
    tally.unplayable = true;
    return tally;
  }
  const fs::path& scratch = scratchFolder.Path();
  for (size_t k = 0; k < sample.size() && TimeLeft(deadline); ++k) {
    const Variant& v = sample[k];
    const std::string errorFile = (scratch / (std::to_string(k) + ".err")).string();
    const std::vector<std::uint8_t> damaged = Damage(v);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) RunVariant(o, t, v, damaged, errorFile);
    if (pid < 0) break;
    int status = 0;
    waitpid(pid, &status, 0);
    const auto [result, what] = Judge(status, errorFile, o.hangSeconds, known);
    if (result == Result::Replayed || result == Result::Failed) {
      std::error_code ec;
      fs::copy_file(errorFile, fs::path(o.reportFolder) / (FileName(t.name) + "-" + std::to_string(k) + ".err"),
                    fs::copy_options::overwrite_existing, ec);
    }
    fs::remove(errorFile);
    const char* word = result == Result::Loaded     ? "loaded"
                       : result == Result::Refused  ? "refused"
                       : result == Result::Replayed ? "REPLAYED"
                       : result == Result::Known    ? "KNOWN"
                                                    : "FAILED";
    // A load the module took although its damage moved bytes out of step.
    const bool loaded = result == Result::Loaded || result == Result::Replayed;
    const std::string moved = loaded ? MovedParts(v, damaged) : "";
    const bool outOfStep = !moved.empty();
    report << t.name << " " << v.what << ": " << word << (what.empty() ? "" : ": " + what)
           << (outOfStep ? "; LOADED OUT OF STEP: its damage moved " + moved : "") << "\n";
    ++tally.run;
    if (outOfStep) ++tally.outOfStep;
    ++tally.runByKind[KindName(v.kind)];
    if (result == Result::Loaded) ++tally.loaded;
    if (result == Result::Refused) ++tally.refused;
    if (result == Result::Replayed) ++tally.replayed;
    if (result == Result::Known) ++tally.known;
    if (result == Result::Failed) ++tally.failed;
  }
  report.flush();
  std::ostringstream line;
  line << t.name << ": " << tally.run << " of " << tally.variants << " sampled (of " << everyVariant
       << " variants), saves at frames";
  for (const auto& p : points) line << " " << p->frame;
  line << (t.scenario.empty() ? "" : " of " + t.scenario) << ": " << tally.loaded << " loaded as success, "
       << tally.refused << " refused, " << tally.replayed << " replayed the opening, " << tally.known << " known, "
       << tally.failed << " failed; " << tally.outOfStep << " loaded although read out of step";
  std::cout << line.str() << "\n" << std::flush;
  return tally;
}

// A worker's tally, passed to the sweep through a file.
void WriteTally(const std::string& file, const Tally& t) {
  std::ofstream out(file);
  out << "variants " << t.variants << "\nrun " << t.run << "\nloaded " << t.loaded << "\nrefused " << t.refused
      << "\nreplayed " << t.replayed << "\nfailed " << t.failed << "\nknown " << t.known << "\nunplayable "
      << (t.unplayable ? 1 : 0) << "\noutofstep " << t.outOfStep << "\n";
  for (const auto& [kind, count] : t.runByKind) out << "kind-" << kind << " " << count << "\n";
}

Tally ReadTally(const std::string& file) {
  Tally t;
  t.unplayable = true;  // a worker that wrote nothing did not finish its game
  std::ifstream in(file);
  std::string key;
  int value = 0;
  while (in >> key >> value) {
    if (key == "variants") t.variants = value;
    if (key == "run") t.run = value;
    if (key == "loaded") t.loaded = value;
    if (key == "refused") t.refused = value;
    if (key == "replayed") t.replayed = value;
    if (key == "failed") t.failed = value;
    if (key == "known") t.known = value;
    if (key == "unplayable") t.unplayable = value != 0;
    if (key == "outofstep") t.outOfStep = value;
    if (key.starts_with("kind-")) t.runByKind[key.substr(5)] = value;
  }
  return t;
}

int ParseArgs(int argc, char** argv, Options& o) {
  CLI::App app{"qxsweep: loads damaged saved games of every module, one damage at a time"};
  app.add_option("--missions-list", o.missionList, "the build's list of mission modules");
  app.add_option("--deathmatch", o.deathmatch, "the deathmatch module");
  app.add_option("--data", o.data, "the sample data folder");
  app.add_option("--mission", o.only, "sweep this module or game (repeatable; default: every one)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--variant", o.variant, "run only the variants whose description holds this text");
  app.add_flag("--game-builds", o.gameBuildsOnly, "leave out the editor build of a mission that has a game build");
  app.add_option("--sample", o.sample, "variants run for each game, drawn by turns from each kind (default 0: all)")
      ->check(CLI::Range(0, 100000000));
  app.add_option("--seconds", o.seconds, "at most this time for the whole sweep (default 0: no bound)")
      ->check(CLI::Range(0, 864000));
  app.add_option("--points", o.points, "save points along each game's scenario (default 3)")->check(CLI::Range(1, 20));
  app.add_option("--frames", o.frames, "frames played after a load (default 200)")->check(CLI::Range(1, 100000));
  app.add_option("--jobs", o.jobs, "games swept at once (default: the cores)")->check(CLI::Range(1, 256));
  app.add_option("--hang-seconds", o.hangSeconds, "a variant running longer hangs (default 60)")
      ->check(CLI::Range(1, 3600));
  app.add_option("--seed", o.seed, "draws the sample of variants run (default 1)");
  app.add_option("--known", o.known, "known findings: one pattern of a report line per line");
  app.add_option("--reports", o.reportFolder, "folder of the per-game reports (default sweep-reports)");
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
  const std::vector<Target> targets = ReadTargets(o);
  if (targets.empty()) {
    std::cerr << "qxsweep: no game to sweep\n";
    return 2;
  }
  const auto start = Clock::now();
  const Clock::time_point deadline = o.seconds > 0 ? start + std::chrono::seconds(o.seconds) : Clock::time_point::max();
  const std::vector<std::regex> known = ReadKnown(o.known);
  fs::create_directories(o.reportFolder);
  std::cout << "qxsweep: " << targets.size() << " games, "
            << (o.sample > 0 ? std::to_string(o.sample) + " variants each" : std::string("every variant")) << ", "
            << o.jobs << " at once, seed " << o.seed
            << (o.seconds > 0 ? ", " + std::to_string(o.seconds) + " s in all" : "") << "; reports in "
            << o.reportFolder << "/\n"
            << std::flush;

  std::map<pid_t, size_t> running;
  std::vector<Tally> tallies(targets.size());
  std::vector<bool> finished(targets.size(), false);
  size_t next = 0;
  auto tallyFile = [&](size_t k) {
    return (fs::path(o.reportFolder) / (FileName(targets[k].name) + ".tally")).string();
  };
  while (next < targets.size() || !running.empty()) {
    if (next < targets.size() && static_cast<int>(running.size()) < o.jobs && TimeLeft(deadline)) {
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        std::ofstream report(fs::path(o.reportFolder) / (FileName(targets[next].name) + ".txt"));
        WriteTally(tallyFile(next), SweepTarget(o, targets[next], deadline, known, report));
        std::fflush(nullptr);
        _exit(0);
      }
      if (pid < 0) break;
      running[pid] = next++;
      continue;
    }
    if (!TimeLeft(deadline) && next < targets.size() && running.empty()) break;
    int status = 0;
    const pid_t pid = wait(&status);
    if (pid < 0) break;
    auto found = running.find(pid);
    if (found == running.end()) continue;
    tallies[found->second] = ReadTally(tallyFile(found->second));
    finished[found->second] = true;
    fs::remove(tallyFile(found->second));
    running.erase(found);
  }

  Tally all;
  int notRun = 0;
  std::vector<std::string> unplayable;
  std::string outOfStep;  // "<game> <count>" for each game that took such variants
  for (size_t k = 0; k < targets.size(); ++k) {
    const Tally& t = tallies[k];
    if (!finished[k]) {
      ++notRun;
      continue;
    }
    if (t.unplayable) unplayable.push_back(targets[k].name);
    all.variants += t.variants;
    all.run += t.run;
    all.loaded += t.loaded;
    all.refused += t.refused;
    all.replayed += t.replayed;
    all.failed += t.failed;
    all.known += t.known;
    all.outOfStep += t.outOfStep;
    if (t.outOfStep > 0)
      outOfStep += (outOfStep.empty() ? "" : ", ") + targets[k].name + " " + std::to_string(t.outOfStep);
    for (const auto& [kind, count] : t.runByKind) all.runByKind[kind] += count;
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
  std::cout << "qxsweep: " << all.run << " of " << all.variants << " sampled variants in " << seconds << " s (";
  bool first = true;
  for (const auto& [kind, count] : all.runByKind) {
    std::cout << (first ? "" : ", ") << count << " " << kind;
    first = false;
  }
  std::cout << "): " << all.loaded << " loaded as success, " << all.refused << " refused, " << all.replayed
            << " replayed the opening, " << all.known << " known, " << all.failed << " failed\n";
  // Reported, not failed: a stream read out of step may hold only values a
  // genuine save may hold, and then no module can tell it from one.
  std::cout << "qxsweep: " << all.outOfStep << " variant(s) loaded although read out of step"
            << (all.outOfStep > 0 ? " (listed in the reports as LOADED OUT OF STEP): " + outOfStep : "") << "\n";
  for (const std::string& name : unplayable)
    std::cout << "qxsweep: " << name << " could not be swept (see its report)\n";
  const int short_ = notRun + (all.variants - all.run);
  if (short_ > 0) {
    std::cout << "qxsweep: the time ran out: " << notRun << " game(s) and " << all.variants - all.run
              << " sampled variant(s) did not run\n";
  }
  if (all.failed > 0 || all.replayed > 0) return 1;
  if (!unplayable.empty()) return 2;
  return short_ > 0 ? 3 : 0;
}
