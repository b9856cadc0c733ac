// The engine record: its fresh state, and its saved stream part by part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include "EngineRecord.h"
#include "RulesEngine.h"
#include "SavedCounts.h"
#include "World.h"

namespace {

// Payload bytes of each save step, in order (the 64 outline counts follow).
constexpr size_t kStepBytes[19] = {100580, 123264, 338304, 174184, 131072, 131072, 131072, 131072, 131072, 131072,
                                   16,     131072, 131072, 4,      131072, 1024,   64,     12,     5120};
constexpr size_t kEmptyEngineBytes = 1922476;

class EngineStateTest : public ::testing::Test {
 protected:
  void SetUp() override { qxs::Install(&world); }
  void TearDown() override { qxs::Install(nullptr); }

  // Fills every part of the record with values derived from `seed`.
  static void Fill(RulesEngine& e, unsigned seed) {
    std::mt19937 random(seed);
    auto fill = [&random](void* p, size_t n) {
      auto* bytes = static_cast<unsigned char*>(p);
      for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(random());
    };
    for (bool& b : e.bools) b = random() & 1;
    for (float& f : e.floats) f = static_cast<float>(random() % 1000) * 0.5f;
    fill(e.handles, sizeof e.handles);
    fill(e.ints, sizeof e.ints);
    // A game saves its counts within their ranges, and its lists empty past
    // their counts.
    for (const SavedCount& c : kSavedCounts) {
      const long long span = static_cast<long long>(c.high) - c.low + 1;
      for (int k = 0; k < c.ints.count; ++k) {
        int& value = e.ints[c.ints.first + k];
        value = static_cast<int>(c.low + (static_cast<long long>(value) - INT32_MIN) % span);
        if (c.entries == SavedCount::kNoEntries) continue;
        for (int n = value; n < c.high; ++n) e.handles[c.entries + c.high * k + n] = 0;
      }
    }
    // Matrices the host gave: positions and orientations, numbers all.
    auto numbers = [&random](MatrixTable& table) {
      for (auto& row : table.rows) {
        for (Matrix& m : row) m.posit = Vector{static_cast<float>(random() % 1000) * 0.5f, 0.0f, -1.5f};
      }
    };
    numbers(e.portalExitMatrix);
    for (NameTable* t : {&e.portalEffectIn, &e.portalEffectOut, &e.portalEffectVehicle, &e.portalUnitName,
                         &e.launchPadTransportName, &e.replaceOnDeathOdf, &e.commandPostWarningSound}) {
      fill(*t, sizeof *t);
    }
    fill(e.raceLetter, sizeof e.raceLetter);
    numbers(e.replaceOnDeathMatrix);
    e.LavaFadeColor = static_cast<unsigned>(random());
    fill(e.planName, sizeof e.planName);
    fill(e.LavaDamageEmitter, sizeof e.LavaDamageEmitter);
    e.FarPosition = kFarPosition;
    fill(e.savedOnFootWeapons, sizeof e.savedOnFootWeapons);
    // A record that has run updates has set its session up.
    e.updateCount() = std::max(e.updateCount(), 1);
    e.Bool(layout::kSessionSetUp) = e.Bool(layout::kHelpersParked) = true;
    e.lavaOutlines[3] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
    e.lavaOutlines[63] = {{-1, -2}};
  }

  // Compares the saved parts from..to-1 (0-based, in save order).
  static void ExpectSameParts(const RulesEngine& a, const RulesEngine& b, int from = 0, int to = 19) {
    // clang-format off
    const void* pa[19] = {a.bools, a.floats, a.handles, a.ints, &a.portalExitMatrix, a.portalEffectIn,
                          a.portalEffectOut, a.portalEffectVehicle, a.portalUnitName, a.launchPadTransportName,
                          a.raceLetter, &a.replaceOnDeathMatrix, a.replaceOnDeathOdf, &a.LavaFadeColor,
                          a.commandPostWarningSound, a.planName, a.LavaDamageEmitter, &a.FarPosition,
                          a.savedOnFootWeapons};
    const void* pb[19] = {b.bools, b.floats, b.handles, b.ints, &b.portalExitMatrix, b.portalEffectIn,
                          b.portalEffectOut, b.portalEffectVehicle, b.portalUnitName, b.launchPadTransportName,
                          b.raceLetter, &b.replaceOnDeathMatrix, b.replaceOnDeathOdf, &b.LavaFadeColor,
                          b.commandPostWarningSound, b.planName, b.LavaDamageEmitter, &b.FarPosition,
                          b.savedOnFootWeapons};
    // clang-format on
    for (int i = from; i < to; ++i) EXPECT_EQ(std::memcmp(pa[i], pb[i], kStepBytes[i]), 0) << "part " << i + 1;
  }

  // The console lines that hold `text`.
  int ConsoleLines(const std::string& text) const {
    int lines = 0;
    for (const std::string& line : world.console) lines += line.find(text) != std::string::npos;
    return lines;
  }
  // The saved stream of an engine record with every part in range.
  std::vector<std::uint8_t> SavedBytes() {
    auto e = std::make_unique<RulesEngine>();
    world.stream.BeginWrite();
    EXPECT_TRUE(e->Save());
    return world.stream.Bytes();
  }

  // Saves `saved` and loads it again: it loads, when `line` is empty, or is
  // refused with that one line naming the part.
  void ExpectLoadRefusedAt(RulesEngine& saved, const std::string& line) {
    world.stream.BeginWrite();
    ASSERT_TRUE(saved.Save());
    world.stream.SetBytes(world.stream.Bytes());
    world.console.clear();
    auto loaded = std::make_unique<RulesEngine>();
    EXPECT_EQ(loaded->Load(false), line.empty());
    ASSERT_EQ(world.console.size(), line.empty() ? 0u : 1u);
    if (!line.empty()) {
      EXPECT_EQ(world.console[0],
                "ERROR: saved game: the rules engine record cannot be read at its " + line + "; it is not loaded.");
    }
  }
  qxs::World world;
};

// Byte offset of element k of the int block (and of the handle block) in the saved stream.
size_t IntAt(int k) { return kStepBytes[0] + kStepBytes[1] + kStepBytes[2] + 4 * static_cast<size_t>(k); }
size_t HandleAt(int k) { return kStepBytes[0] + kStepBytes[1] + 4 * static_cast<size_t>(k); }

}  // namespace

TEST_F(EngineStateTest, FreshRecordIsZeroWithTickRateTen) {
  auto e = std::make_unique<RulesEngine>();
  EXPECT_EQ(e->tickRate, 10);
  EXPECT_EQ(e->Blocks().boolCount, 100580);
  EXPECT_EQ(e->Blocks().floatCount, 30816);
  EXPECT_EQ(e->Blocks().handleCount, 84576);
  EXPECT_EQ(e->Blocks().intCount, 43546);
  EXPECT_EQ(e->updateCount(), 0);
  for (const LavaOutline& o : e->lavaOutlines) EXPECT_TRUE(o.empty());
}

TEST_F(EngineStateTest, StreamLayoutIsExactAndEndsWithSixtyFourCounts) {
  auto e = std::make_unique<RulesEngine>();
  world.stream.BeginWrite();
  ASSERT_TRUE(e->Save());
  const auto& records = world.stream.Records();
  ASSERT_EQ(records.size(), 19u + 64u);
  for (size_t i = 0; i < 19; ++i) EXPECT_EQ(records[i].bytes, kStepBytes[i]) << "step " << i + 1;
  EXPECT_EQ(world.stream.Bytes().size(), kEmptyEngineBytes);
  for (size_t i = 19; i < records.size(); ++i) {
    int count = -1;
    std::memcpy(&count, world.stream.Bytes().data() + kEmptyEngineBytes - 4 * (records.size() - i), 4);
    EXPECT_EQ(count, 0);
  }
}

// The record's description is the format above: its fixed parts take the
// pinned bytes in order, and a record with outlines walks to its end.
TEST_F(EngineStateTest, TheDescriptionMatchesThePinnedLayout) {
  const SavedRecord& record = EngineRecord();
  ASSERT_EQ(record.parts.size(), 19u + 2u * kLavaFields);
  for (size_t i = 0; i < 19; ++i) {
    const SavedPart& part = record.parts[i];
    EXPECT_EQ(static_cast<size_t>(part.count * ElementBytes(part)), kStepBytes[i]) << part.name;
  }
  auto e = std::make_unique<RulesEngine>();
  e->lavaOutlines[5] = {{1, 2}, {3, 4}};
  world.stream.BeginWrite();
  ASSERT_TRUE(e->Save());
  const std::vector<std::uint8_t>& bytes = world.stream.Bytes();
  const std::vector<StreamPart> walked = WalkStream({&record}, bytes);
  ASSERT_EQ(walked.size(), record.parts.size());
  EXPECT_EQ(walked.back().offset + walked.back().bytes, bytes.size());
  size_t calls = 0;
  for (const StreamPart& p : walked) calls += static_cast<size_t>(Transfers(p));
  EXPECT_EQ(calls, world.stream.Records().size());
  const StreamPart& points = walked[static_cast<size_t>(record.Find("lava outline points", 5))];
  EXPECT_EQ(points.count, 2);
  EXPECT_EQ(points.offset, kEmptyEngineBytes - 64 * 4 + 6 * 4);
}

TEST_F(EngineStateTest, RoundTripRestoresEveryPart) {
  auto saved = std::make_unique<RulesEngine>();
  Fill(*saved, 1);
  saved->currentPilots(5) = 17;
  world.stream.BeginWrite();
  ASSERT_TRUE(saved->Save());
  EXPECT_EQ(world.stream.Bytes().size(), kEmptyEngineBytes + 8 * 6);

  // The loaded game runs at 20 frames a second; the engine's frame counts
  // must follow the host's rate, which is not in the saved game.
  world.tickRate = 20;
  auto loaded = std::make_unique<RulesEngine>();
  world.stream.BeginRead();
  ASSERT_TRUE(loaded->Load(false));
  ExpectSameParts(*saved, *loaded);
  EXPECT_EQ(loaded->currentPilots(5), 17);
  EXPECT_EQ(loaded->lavaOutlines[3], saved->lavaOutlines[3]);
  EXPECT_EQ(loaded->lavaOutlines[63], saved->lavaOutlines[63]);
  EXPECT_EQ(loaded->tickRate, 20) << "the host's rate, asked for at the load as at a fresh start";
  EXPECT_EQ(world.stream.Bytes().size(), world.stream.ReadPosition()) << "and not read from the saved game";
}

TEST_F(EngineStateTest, AFailedReadStopsTheChainAndEmptiesTheOutlines) {
  auto saved = std::make_unique<RulesEngine>();
  Fill(*saved, 2);
  world.stream.BeginWrite();
  ASSERT_TRUE(saved->Save());
  for (int failAt = 1; failAt <= 20; ++failAt) {
    SCOPED_TRACE(failAt);
    auto before = std::make_unique<RulesEngine>();
    Fill(*before, 3);
    auto e = std::make_unique<RulesEngine>();
    Fill(*e, 3);
    world.stream.BeginRead();
    world.stream.FailAtCall(failAt);
    EXPECT_FALSE(e->Load(false));
    world.stream.FailAtCall(0);
    int partsRead = std::min(failAt - 1, 19);
    ExpectSameParts(*saved, *e, 0, partsRead);
    ExpectSameParts(*before, *e, partsRead, 19);  // the failed part and every later one untouched
    for (const LavaOutline& o : e->lavaOutlines) EXPECT_TRUE(o.empty());
  }
}

TEST_F(EngineStateTest, FreshLoadZeroesTheBlocksAndKeepsTablesAndOutlines) {
  world.tickRate = 30;
  auto e = std::make_unique<RulesEngine>();
  Fill(*e, 4);
  std::strcpy(e->planName[2], "misn03.aip");
  ASSERT_TRUE(e->Load(true));
  EXPECT_EQ(e->tickRate, 30);
  EXPECT_STREQ(e->planName[2], "misn03.aip");
  EXPECT_EQ(e->lavaOutlines[3].size(), 5u);
  EXPECT_EQ(e->updateCount(), 0);
  EXPECT_FALSE(e->Bool(layout::kSessionSetUp));
  EXPECT_TRUE(e->Bool(layout::kHelpersParked)) << "the hidden helpers were parked";
  for (int i = 0; i < layout::kIntCount; ++i) {
    if (e->ints[i] != 0) FAIL() << "int " << i;
  }
}

// An outline's point count outside its bound leaves the rest of the record
// unreadable in step: the load is refused, with one line naming the outline.
TEST_F(EngineStateTest, OutlineCountsFromASavedGameAreBounded) {
  std::vector<std::uint8_t> bytes = SavedBytes();
  const size_t firstCount = kEmptyEngineBytes - 64 * 4;
  for (int bad : {-1, kMaxLavaOutlinePoints + 1, 100000, 0x7FFFFFFF, INT32_MIN}) {
    SCOPED_TRACE(bad);
    std::vector<std::uint8_t> damaged = bytes;
    std::memcpy(damaged.data() + firstCount + 4 * 7, &bad, 4);
    world.stream.SetBytes(damaged);
    world.console.clear();
    auto loaded = std::make_unique<RulesEngine>();
    EXPECT_FALSE(loaded->Load(false));
    for (const LavaOutline& o : loaded->lavaOutlines) EXPECT_TRUE(o.empty());
    EXPECT_EQ(world.console.size(), 1u);
    EXPECT_EQ(ConsoleLines("cannot be read at its lava outline 7 (a point count of " + std::to_string(bad)), 1);
  }
}

// A read that fails names the part of the record it stopped at, once.
TEST_F(EngineStateTest, AFailedReadNamesThePart) {
  std::vector<std::uint8_t> bytes = SavedBytes();
  struct Row {
    size_t keep;
    const char* part;
  } rows[] = {{0, "bool block"},
              {kStepBytes[0] + kStepBytes[1] + 7, "handle block"},
              {IntAt(100), "int block"},
              {kEmptyEngineBytes - 64 * 4 - 5120, "on-foot weapon table"},
              {kEmptyEngineBytes - 2, "lava outline point count"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.part);
    world.stream.SetBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(r.keep)));
    world.console.clear();
    auto loaded = std::make_unique<RulesEngine>();
    EXPECT_FALSE(loaded->Load(false));
    ASSERT_EQ(world.console.size(), 1u);
    EXPECT_EQ(world.console[0], std::string("ERROR: saved game: the rules engine record cannot be read at its ") +
                                    r.part + "; it is not loaded.");
  }
}

// A count that bounds a list, a queue or a loop holds a value no game leaves
// outside its range: the record is damaged, or read out of step, and the load
// is refused with one line naming the count (brought into its range all the
// same, for a host that runs the mission on). So is a record whose session
// set-up and update count disagree (the first update sets the session up), a
// list holding a handle past its count (a list clears the places it frees),
// and a bool block holding what no bool holds. The object count may hold any
// value.
TEST_F(EngineStateTest, SavedValuesOutOfTheirRangesRefuseTheLoad) {
  std::vector<std::uint8_t> bytes = SavedBytes();
  struct Row {
    size_t at;
    int saved;
    int loaded;        // the int's value after the load
    const char* line;  // "" when the load succeeds
  } rows[] = {
      {IntAt(layout::kPilotUnitList.count.first + 3), 5000, 128,
       "pilot unit list of team 3, int 6293 (5000, outside 0-128)"},
      {IntAt(layout::kTowerList.count.first + 15), -1, 0, "tower list of team 15, int 43545 (-1, outside 0-128)"},
      {IntAt(layout::kScrapListCount.first), INT32_MIN, 0, "scrap list, int 29011 (-2147483648, outside 0-2048)"},
      {IntAt(layout::kUndeployCount.first), INT32_MAX, 64, "undeploy queue, int 1 (2147483647, outside 0-64)"},
      {IntAt(layout::kLavaFieldCount.first), 65, 64, "lava field count, int 31094 (65, outside 0-64)"},
      {IntAt(layout::kScrapFactor.first), -3, 0, "scrap factor, int 28978 (-3, outside 0-4)"},
      {IntAt(layout::kUpdateCount.first), -1, 0, "update count, int 0 (-1, outside 0-2147483647)"},
      {IntAt(layout::kUpdateCount.first), 7, 7, "session set-up (bools 0 and 1 are 0 and 0 after 7 updates)"},
      {0, 1, 0, "session set-up (bools 0 and 1 are 1 and 0 after 0 updates)"},
      {5, 2, 0, "bool block (element 5 holds 2, not a bool)"},
      {HandleAt(layout::kTowerList.entriesFirst + 128 * 2 + 5), 7, 0,
       "tower list of team 2 (handle 82789, past its 0 entries, holds 7)"},
      {IntAt(layout::kObjectCount.first), INT32_MIN, INT32_MIN, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    std::vector<std::uint8_t> damaged = bytes;
    if (r.at < kStepBytes[0]) {
      damaged[r.at] = static_cast<std::uint8_t>(r.saved);
    } else {
      std::memcpy(damaged.data() + r.at, &r.saved, 4);
    }
    const bool inInts = r.at >= IntAt(0) && r.at < IntAt(layout::kIntCount);
    world.stream.SetBytes(damaged);
    world.console.clear();
    auto loaded = std::make_unique<RulesEngine>();
    EXPECT_EQ(loaded->Load(false), r.line[0] == '\0');
    if (inInts) {
      int value = 0;
      std::memcpy(&value, &loaded->ints[(r.at - IntAt(0)) / 4], 4);
      EXPECT_EQ(value, r.loaded);
    }
    ASSERT_EQ(world.console.size(), r.line[0] ? 1u : 0u);
    if (r.line[0]) {
      EXPECT_EQ(world.console[0], std::string("ERROR: saved game: the rules engine record cannot be read at its ") +
                                      r.line + "; it is not loaded.");
    }
  }
}

// The off-map point is a constant the engine sets when it classifies its
// first object or sets the session up: a record holds it, or (before either)
// nothing, so any other value there was read from another part's bytes.
TEST_F(EngineStateTest, TheOffMapPositionIsTheFarPointOrNothingBeforeTheSession) {
  struct Row {
    bool setUp;
    Vector position;
    const char* line;  // "" when the load succeeds
  } rows[] = {
      {false, Vector{}, ""},
      {false, kFarPosition, ""},
      {true, kFarPosition, ""},
      {true, Vector{}, "off-map position (0, 0, 0 once the session is set up, not -4000, 0, -4000)"},
      {false, Vector{-4000.0f, 0.0f, 0.0f}, "off-map position (-4000, 0, 0, neither -4000, 0, -4000 nor unset)"},
      {true, Vector{-4000.0f, 12.0f, -4000.0f},
       "off-map position (-4000, 12, -4000 once the session is set up, not -4000, 0, -4000)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    auto saved = std::make_unique<RulesEngine>();
    if (r.setUp) {
      saved->updateCount() = 1;
      saved->Bool(layout::kSessionSetUp) = saved->Bool(layout::kHelpersParked) = true;
    }
    saved->FarPosition = r.position;
    ExpectLoadRefusedAt(*saved, r.line);
  }
}

// A matrix table holds what the host gave (numbers, however placed) or
// zeros: bytes of a name or a letter read there are no position.
TEST_F(EngineStateTest, AMatrixTableHoldsOnlyNumbers) {
  struct Row {
    MatrixTable RulesEngine::*table;
    int team, entry;
    const char* bytes;
    const char* line;  // "" when the load succeeds
  } rows[] = {
      {&RulesEngine::portalExitMatrix, 3, 7, "", ""},
      {&RulesEngine::portalExitMatrix, 3, 7, "abtowe",
       "portal exit matrix table (team 3, entry 7, float 1 holds 3.63987e-41, no position or orientation)"},
      {&RulesEngine::replaceOnDeathMatrix, 15, 127, "ab",
       "replace-on-death matrix table (team 15, entry 127, float 0 holds 3.52917e-41, no position or orientation)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    auto saved = std::make_unique<RulesEngine>();
    (*saved.*r.table)[r.team][r.entry] = kZeroMatrix;
    std::memcpy(&(*saved.*r.table)[r.team][r.entry], r.bytes, std::strlen(r.bytes));
    ExpectLoadRefusedAt(*saved, r.line);
  }
}

TEST_F(EngineStateTest, StreamsCutShortOrOfOtherBytesNeverCrash) {
  std::mt19937 random(5);
  for (size_t size :
       {size_t{0}, size_t{3}, size_t{100580}, size_t{736331}, kEmptyEngineBytes - 1, kEmptyEngineBytes + 4000}) {
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    world.stream.SetBytes(bytes);
    auto e = std::make_unique<RulesEngine>();
    bool ok = e->Load(false);
    if (size < kEmptyEngineBytes) {
      EXPECT_FALSE(ok) << size;
    }
    for (const LavaOutline& o : e->lavaOutlines) EXPECT_LE(o.size(), static_cast<size_t>(kMaxLavaOutlinePoints));
  }
}
