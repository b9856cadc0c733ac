// MakeSeeds: writes the stream fuzz targets' hand-made seeds into
// fuzz/seeds/<target>/, or with --check compares them with the files there.
//
// Each seed edits the real saved game its target makes (StreamEdits.h):
// byte 1, a 4-byte cut length, then (offset, length, bytes) edits. Every
// offset is found by walking the descriptions of the records saved, so a
// record that grows moves its seeds with it:
//   engine_stream      damage to the engine's record at the head of a
//                      single-player save: cuts at its blocks and in its first
//                      tables, out-of-range values in its counts, name table
//                      rows with no terminating 0, handles of no object;
//   deathmatch_stream  out-of-range counts, cuts at each block and at the
//                      hill path, every bool set;
//   mission_stream     ORLA01's game saved at frame 110 of its winning
//                      scenario (the seeds' first line names it): the engine
//                      seeds again, and damage to the mission's blocks: cuts
//                      at each, out-of-range ints and handles, odd floats.
// A seed that reproduces a known fault (a file of its name in
// fuzz/known/<target>/) is written there instead.
//
// Exit code: 0 when every seed was written (or matched); 1 when a seed
// differs from its file or the folder holds a file no seed is; 2 when the
// game to damage cannot be played.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "Deathmatch.h"
#include "EngineRecord.h"
#include "Game.h"
#include "MissionList.h"
#include "PlayedGame.h"
#include "SavedCounts.h"
#include "SavedGameParts.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kNoCut = 0xFFFFFFFF;
constexpr int kBadCounts[] = {-1, 129, 2049, INT_MAX, INT_MIN};
constexpr std::size_t kLongestEdit = 255;  // an edit's length is one byte

// The game the mission seeds damage, as their first line names it.
constexpr const char* kMission = "ORLA01";
constexpr const char* kScenario = "win.scn";
constexpr int kSaveFrame = 110;

struct Edit {
  std::size_t offset;
  Bytes bytes;
};

template <typename T>
Bytes BytesOf(T value) {
  static_assert(std::endian::native == std::endian::little, "the stream is little-endian");
  Bytes out(sizeof value);
  std::memcpy(out.data(), &value, sizeof value);
  return out;
}

Bytes Repeated(const std::string& text, int times) {
  Bytes out;
  for (int k = 0; k < times; ++k) out.insert(out.end(), text.begin(), text.end());
  return out;
}

// An input that edits the real game (StreamEdits.h).
Bytes Seed(std::size_t cut, const std::vector<Edit>& edits = {}) {
  Bytes out{1};
  const Bytes length = BytesOf(static_cast<std::uint32_t>(cut));
  out.insert(out.end(), length.begin(), length.end());
  for (const Edit& e : edits) {
    const Bytes offset = BytesOf(static_cast<std::uint32_t>(e.offset));
    out.insert(out.end(), offset.begin(), offset.end());
    out.push_back(static_cast<std::uint8_t>(e.bytes.size()));
    out.insert(out.end(), e.bytes.begin(), e.bytes.end());
  }
  return out;
}

// The real game unchanged.
const Bytes kUnchanged{1};

// `count` elements of `size` bytes from `at`, each set to `value`.
template <typename T>
std::vector<Edit> EachElement(std::size_t at, int count, T value, int step = 1) {
  std::vector<Edit> edits;
  for (int k = 0; k < count; k += step) edits.push_back({at + sizeof(T) * static_cast<std::size_t>(k), BytesOf(value)});
  return edits;
}

// `count` bytes from `at` set to `byte`, in edits as long as an edit may be.
std::vector<Edit> Filled(std::size_t at, int count, std::uint8_t byte) {
  std::vector<Edit> edits;
  for (std::size_t done = 0; done < static_cast<std::size_t>(count); done += kLongestEdit) {
    const std::size_t n = std::min(kLongestEdit, static_cast<std::size_t>(count) - done);
    edits.push_back({at + done, Bytes(n, byte)});
  }
  return edits;
}

// Where the seeds go, and what became of them.
class SeedFolder {
 public:
  SeedFolder(fs::path fuzzDir, bool check) : fuzzDir_(std::move(fuzzDir)), check_(check) {}

  // A seed of `target` called `name`: the first line, then the input.
  void Put(const std::string& target, const std::string& name, const Bytes& input, const std::string& firstLine = {}) {
    Bytes content(firstLine.begin(), firstLine.end());
    content.insert(content.end(), input.begin(), input.end());
    fs::path folder = fuzzDir_ / "seeds" / target;
    if (fs::exists(fuzzDir_ / "known" / target / name)) folder = fuzzDir_ / "known" / target;
    const fs::path file = folder / name;
    written_[target].insert(name);
    if (check_) {
      Compare(file, content);
      return;
    }
    fs::create_directories(folder);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    ++seeds_;
  }

  // With --check: a file of a target's seed folder that no seed is.
  void CheckNoOthers() {
    if (!check_) return;
    for (const auto& [target, names] : written_) {
      const fs::path folder = fuzzDir_ / "seeds" / target;
      if (!fs::is_directory(folder)) continue;
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (names.count(name) == 0) Fault(entry.path(), "is no seed MakeSeeds writes");
      }
    }
  }

  int Report() const {
    if (!check_) std::cout << "MakeSeeds: wrote " << seeds_ << " seeds under " << fuzzDir_.string() << "\n";
    else if (faults_ == 0) std::cout << "MakeSeeds: every seed matches its file\n";
    return faults_ == 0 ? 0 : 1;
  }

 private:
  void Compare(const fs::path& file, const Bytes& content) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fault(file, "is missing");
    const Bytes found{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (found != content) Fault(file, "differs from the seed MakeSeeds writes");
  }
  void Fault(const fs::path& file, const char* what) {
    std::cerr << "MakeSeeds: " << file.string() << " " << what << "\n";
    ++faults_;
  }

  fs::path fuzzDir_;
  bool check_;
  std::map<std::string, std::set<std::string>> written_;
  int seeds_ = 0;
  int faults_ = 0;
};

// Where each named part of a walked save starts.
class Offsets {
 public:
  explicit Offsets(const SavedGameParts& parts) : parts_(parts) {}

  std::size_t At(const std::string& name) const { return Found(name).offset; }
  int Count(const std::string& name) const { return Found(name).count; }

 private:
  const StreamPart& Found(const std::string& name) const {
    const StreamPart* part = parts_.Part(name);
    if (!part) {
      std::cerr << "MakeSeeds: the save has no part \"" << name << "\"\n";
      std::exit(2);
    }
    return *part;
  }
  const SavedGameParts& parts_;
};

// The engine counts whose values the count seeds damage: every count of the
// engine's int block but the scrap factor. The script that first wrote the
// corpus found the counts by pattern in the layout header, which the scrap
// factor's declaration did not match; the fuzzers and the replay tests were
// tuned on that corpus, so it stays out.
std::vector<int> DamagedCounts() {
  std::vector<int> firsts;
  for (const SavedCount& c : kSavedCounts) {
    if (c.ints.first != layout::kScrapFactor.first) firsts.push_back(c.ints.first);
  }
  std::sort(firsts.begin(), firsts.end());
  firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
  return firsts;
}

// Damage to the engine's record at the head of a single-player save.
void EngineRecordSeeds(SeedFolder& out, const std::string& target, const Offsets& engine,
                       const std::string& prefix = {}, const std::string& firstLine = {}) {
  auto put = [&](const std::string& name, const Bytes& input) { out.Put(target, prefix + name, input, firstLine); };
  // The name tables the seeds leave unterminated, each [16][128] rows of 64
  // characters: the five after the portal exit matrices.
  const char* const nameTables[] = {"portal entry effect table", "portal exit effect table",
                                    "portal vehicle effect table", "portal unit name table",
                                    "launch pad transport table"};
  constexpr std::size_t kRow = 64;
  constexpr std::size_t kRowsPerTeam = 128;
  put("unchanged", kUnchanged);
  for (const std::size_t cut :
       {engine.At("bool block"), engine.At("float block"), engine.At("handle block"), engine.At("int block"),
        engine.At("portal exit matrix table"), engine.At(nameTables[0]) + 100, engine.At(nameTables[4]) + kRow}) {
    put("cut-" + std::to_string(cut), Seed(cut));
  }
  const std::size_t ints = engine.At("int block");
  for (const int value : kBadCounts) {
    std::vector<Edit> edits;
    for (const int first : DamagedCounts()) {
      // Teams 0 and 15 of every count, as the first corpus has them: for a
      // count of one int, first + 15 is some other int of the block, damaged
      // all the same. The fuzzers and the replay tests were tuned on that
      // corpus, so it is written as it was.
      for (const int team : {0, 15})
        edits.push_back({ints + 4 * static_cast<std::size_t>(first + team), BytesOf(value)});
    }
    // Two seeds per value keep each input short.
    const auto half = edits.begin() + static_cast<std::ptrdiff_t>(edits.size() / 2);
    put("counts-" + std::to_string(value) + "-a", Seed(kNoCut, {edits.begin(), half}));
    put("counts-" + std::to_string(value) + "-b", Seed(kNoCut, {half, edits.end()}));
  }
  for (int k = 0; k < static_cast<int>(std::size(nameTables)); ++k) {
    const std::size_t row = engine.At(nameTables[k]);
    put("name-table-" + std::to_string(k + 1),
        Seed(kNoCut, {{row, Bytes(kRow, 'N')}, {row + kRow * (kRowsPerTeam - 1), Repeated("%s%n", 16)}}));
  }
  // Every fourth of the first 256 handles names no object.
  put("handles-gone", Seed(kNoCut, EachElement(engine.At("handle block"), 256, 999999, 4)));
}

// The deathmatch's stream with every counted list empty: its parts up to the
// hill path's points lie where they lie in any of its saves.
void DeathmatchSeeds(SeedFolder& out) {
  const Bytes empty(1 << 20, 0);
  const SavedGameParts parts = SavedGameParts::Of({&DeathmatchRecord()}, {}, empty);
  const Offsets dm(parts);
  auto put = [&](const std::string& name, const Bytes& input) { out.Put("deathmatch_stream", name, input); };
  const std::size_t hill = dm.At("hill path point count");
  put("unchanged", kUnchanged);
  // The last cut, 64 bytes past the hill path's count, lands in the counters
  // and world letter that follow an empty path.
  for (const std::size_t cut : {dm.At("bool block"), dm.At("float block"), dm.At("handle block"), dm.At("int block"),
                                hill, dm.At("hill path points"), hill + 64}) {
    put("cut-" + std::to_string(cut), Seed(cut));
  }
  for (const int value : kBadCounts) {
    put("hill-points-" + std::to_string(value), Seed(kNoCut, {{hill, BytesOf(value)}}));
    put("ints-" + std::to_string(value),
        Seed(kNoCut, EachElement(dm.At("int block"), dm.Count("int block"), value, 3)));
  }
  put("bools-all-set", Seed(kNoCut, Filled(dm.At("bool block"), dm.Count("bool block"), 1)));
}

// The save the mission seeds damage: the mission played on its map through
// the scenario up to the frame, as the mission stream target plays it.
bool SaveTheGame(qxs::SavedGame& saved, SavedGameParts::Calls& calls) {
  const mission_list::Entry* entry = nullptr;
  for (const mission_list::Entry& e : mission_list::OfThisBuild()) {
    if (e.kind == mission_list::Kind::Mission && e.deliverable == kMission) entry = &e;
  }
  if (!entry) {
    std::cerr << "MakeSeeds: the build has no module " << kMission << "\n";
    return false;
  }
  const std::string map = std::string(QX_DATA_DIR "/") + entry->map;
  fuzzstream::PlayedGame played;
  std::string error;
  if (!fuzzstream::PlayAndSave(entry->module, map, kScenario, kSaveFrame, played, &error)) {
    std::cerr << "MakeSeeds: cannot play " << kMission << " on " << map << ": " << error << "\n";
    return false;
  }
  saved = std::move(played.saved);
  calls = std::move(played.calls);
  return saved.saveResult;
}

// Damage to the mission's game: the engine seeds, and the mission's blocks
// at the end of its stream.
bool MissionSeeds(SeedFolder& out) {
  qxs::SavedGame saved;
  SavedGameParts::Calls calls;
  if (!SaveTheGame(saved, calls)) return false;
  const SavedGameParts parts = SavedGameParts::OfMission(calls, saved.bytes);
  if (!parts.Whole()) {
    std::cerr << "MakeSeeds: " << kMission << "'s save is not the engine's record and the mission's blocks\n";
    return false;
  }
  const Offsets game(parts);
  const std::string prefix = std::string(kMission) + "-";
  const std::string firstLine = std::string(kMission) + " " + kScenario + " " + std::to_string(kSaveFrame) + "\n";
  auto put = [&](const std::string& name, const Bytes& input) {
    out.Put("mission_stream", prefix + name, input, firstLine);
  };
  EngineRecordSeeds(out, "mission_stream", game, prefix, firstLine);
  const std::size_t bools = game.At("bools"), floats = game.At("floats"), handles = game.At("handles");
  const std::size_t ints = game.At("ints");
  for (const std::size_t cut : {bools, floats, handles, ints, saved.bytes.size() - 1}) {
    put("mission-cut-" + std::to_string(cut), Seed(cut));
  }
  put("mission-bools-all-set", Seed(kNoCut, Filled(bools, game.Count("bools"), 1)));
  for (const int value : kBadCounts) {
    put("mission-ints-" + std::to_string(value), Seed(kNoCut, EachElement(ints, game.Count("ints"), value)));
    put("mission-handles-" + std::to_string(value), Seed(kNoCut, EachElement(handles, game.Count("handles"), value)));
  }
  const std::pair<const char*, float> odd[] = {{"nan", std::numeric_limits<float>::quiet_NaN()},
                                               {"inf", std::numeric_limits<float>::infinity()},
                                               {"negative", -1e30f}};
  for (const auto& [name, value] : odd) {
    put(std::string("mission-floats-") + name, Seed(kNoCut, EachElement(floats, game.Count("floats"), value)));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string fuzzDir = QX_SOURCE_DIR "/fuzz";
  bool check = false;
  CLI::App app{"MakeSeeds: writes the stream fuzz targets' seeds, each found by walking the saved records"};
  app.add_option("--fuzz-dir", fuzzDir, "the folder of seeds/ and known/ (default: the source's fuzz/)");
  app.add_flag("--check", check, "compare the seeds with the files there instead of writing them");
  CLI11_PARSE(app, argc, argv);

  SeedFolder out(fuzzDir, check);
  // The engine's record with its lava outlines empty: the engine target's
  // game (the probe mission on its own) and every other lead with it.
  const Bytes empty(4 << 20, 0);
  const SavedGameParts engine = SavedGameParts::Of({&EngineRecord()}, {}, empty);
  EngineRecordSeeds(out, "engine_stream", Offsets(engine));
  DeathmatchSeeds(out);
  if (!MissionSeeds(out)) return 2;
  out.CheckNoOthers();
  return out.Report();
}
