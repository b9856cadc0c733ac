// The deathmatch module as the host drives it: its saved stream byte for byte,
// save and load at any frame, damaged saved games, players joining.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Deathmatch.h"
#include "Game.h"
#include "Scenario.h"
#include "ScenarioGame.h"

namespace {

const std::string kModule = std::string(QX_PLUGIN_DIR) + "/QXRDeathmatch.so";
const std::string kMap = std::string(QX_DATA_DIR) + "/deathmatch";
const std::string kShared = std::string(QX_DATA_DIR) + "/common";

// Byte offsets of the saved stream's parts.
constexpr size_t kFloatsAt = 466;
constexpr size_t kHandlesAt = kFloatsAt + 58 * 4;
constexpr size_t kIntsAt = kHandlesAt + 784 * 4;
constexpr size_t kHillCountAt = kIntsAt + 433 * 4;
constexpr size_t kFixedSize = 5654;

int IntAt(const std::vector<std::uint8_t>& bytes, size_t at) {
  int v = 0;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}
void SetIntAt(std::vector<std::uint8_t>& bytes, size_t at, int v) { std::memcpy(bytes.data() + at, &v, sizeof v); }
int SavedInt(const std::vector<std::uint8_t>& bytes, int k) {
  return IntAt(bytes, kIntsAt + 4 * static_cast<size_t>(k));
}

using dmtest::ConsoleHas;

class DeathmatchModuleTest : public ::testing::Test {
 protected:
  void Open(qxs::Game& g) {
    ASSERT_TRUE(g.world().LoadSharedData(kShared));
    ASSERT_TRUE(g.world().LoadMapFolder(kMap));
    std::string error;
    ASSERT_TRUE(g.Load(kModule, true, &error)) << error;
  }
  void Start(int frames = 0) {
    Open(game);
    game.StartNew();
    game.Frames(frames);
  }
  // A fresh copy of the module loading the saved game.
  std::unique_ptr<qxs::Game> Loaded(const qxs::SavedGame& saved, bool* result = nullptr) {
    auto g = std::make_unique<qxs::Game>();
    std::string error;
    EXPECT_TRUE(g->Load(kModule, true, &error)) << error;
    bool ok = g->Restore(saved);
    if (result) *result = ok;
    return g;
  }
  // Loads raw bytes (a damaged saved game) into a fresh copy.
  std::unique_ptr<qxs::Game> LoadedBytes(const qxs::SavedGame& saved, std::vector<std::uint8_t> bytes, bool* result) {
    qxs::SavedGame damaged = saved;
    damaged.bytes = std::move(bytes);
    return Loaded(damaged, result);
  }
  // What a test adds to the sample map before its game starts.
  struct Additions {
    std::vector<std::pair<std::string, std::string>> files;  // name, text
    std::vector<std::string> mapLines;
    std::string scenario;
  };
  // A new game on the sample map with the additions, played through their
  // scenario for `frames` frames; with loadAt >= 0 it is saved at that frame
  // and a fresh copy of the module carries on from the load. A step that
  // finds nothing to act on (an object of before the load) is skipped.
  std::unique_ptr<qxs::Game> PlayWith(const Additions& additions, int frames, int loadAt) {
    auto g = std::make_unique<qxs::Game>();
    Open(*g);
    qxs::World& w = g->world();
    for (const auto& [name, text] : additions.files) w.Files().Add(name, text);
    for (const std::string& line : additions.mapLines) {
      std::string error;
      EXPECT_TRUE(w.AddMapLine(line, &error)) << line << ": " << error;
    }
    qxs::Scenario scenario;
    std::string error;
    EXPECT_TRUE(scenario.Parse(additions.scenario, &error)) << error;
    g->StartNew();
    for (int f = 0; f < frames; ++f) {
      if (f == loadAt) g = dmtest::LoadedCopy(g->Save());
      scenario.ApplyDue(*g);
      g->Frame();
    }
    return g;
  }
  void KingOfTheHill() {
    game.world().sessionInts["network.session.ivar7"] = 1;
    game.world().sessionInts["network.session.ivar0"] = 5;
  }
  // The sample map's join scenario played for `frames` frames (a king of the
  // hill game when asked), then saved; the game goes on.
  qxs::SavedGame PlayJoinAndSave(int frames, bool kingOfTheHill) {
    Open(game);
    if (kingOfTheHill) KingOfTheHill();
    qxs::Scenario scenario;
    EXPECT_TRUE(scenario.LoadFile(kMap + "/join.scn"));
    game.StartNew();
    for (int f = 0; f < frames; ++f) {
      scenario.ApplyDue(game);
      game.Frame();
    }
    return game.Save();
  }

  qxs::Game game;
};

}  // namespace

TEST_F(DeathmatchModuleTest, SavedStreamLayoutByteForByte) {
  Open(game);
  KingOfTheHill();
  game.StartNew();
  game.Frames(12);
  qxs::SavedGame saved = game.Save();
  ASSERT_TRUE(saved.saveResult);
  const auto& bytes = saved.bytes;
  const int hillPoints = 3, respawnPoints = 1;
  ASSERT_EQ(bytes.size(), kFixedSize + 8 * hillPoints + 144 * respawnPoints);

  std::string layout;
  for (const auto& r : game.world().stream.Records()) layout += r.type + std::to_string(r.count) + " ";
  EXPECT_EQ(layout, "b466 f58 i784 i433 i1 r8 r8 r8 i4 r64 i1 r140 i1 ");
  // The record's description walks the same calls.
  std::string walked;
  for (const StreamPart& p : WalkStream({&DeathmatchRecord()}, bytes)) {
    const int calls = Transfers(p);
    const char type = "bfiir"[static_cast<int>(p.part->kind)];
    // The stand-in counts raw bytes, and elements otherwise.
    const int each = calls == 0 ? 0 : (type == 'r' ? static_cast<int>(p.bytes) : p.count) / calls;
    for (int t = 0; t < calls; ++t) walked += type + std::to_string(each) + " ";
  }
  EXPECT_EQ(walked, layout);

  EXPECT_EQ(SavedInt(bytes, 3), 300) << "goal in seconds on the hill";
  EXPECT_EQ(IntAt(bytes, kHillCountAt), hillPoints);
  float x = 0.0f;
  std::memcpy(&x, bytes.data() + kHillCountAt + 4 + 8, 4);
  EXPECT_FLOAT_EQ(x, 20.0f) << "the second \"kothpath\" point";
  size_t counters = kHillCountAt + 4 + 8 * hillPoints;
  EXPECT_GT(IntAt(bytes, counters), 0) << "objects added";
  EXPECT_EQ(IntAt(bytes, counters + 4), 0) << "the reserved int";
  EXPECT_EQ(IntAt(bytes, counters + 8), 15) << "int 0 again: the time limit";
  EXPECT_EQ(IntAt(bytes, counters + 12), 12) << "int 1 again: the frame counter";
  EXPECT_EQ(bytes[counters + 16], 'a') << "the world letter";
  size_t table = counters + 16 + 64;
  EXPECT_EQ(IntAt(bytes, table), respawnPoints);
  const std::uint8_t* record = bytes.data() + table + 4;
  float delay = 0.0f;
  std::memcpy(&delay, record + 4, 4);
  EXPECT_FLOAT_EQ(delay, 15.0f);
  EXPECT_STREQ(reinterpret_cast<const char*>(record + 8), "apammo_15");
  EXPECT_STREQ(reinterpret_cast<const char*>(record + 72), "apammo");
  EXPECT_EQ(record[136], 0);
  Handle ammo = IntAt(bytes, table + 4 + 140);
  ASSERT_NE(game.world().Find(ammo), nullptr);
  EXPECT_EQ(game.world().Find(ammo)->odf, "apammo");
}

TEST_F(DeathmatchModuleTest, EmptyHillPathAndNoRespawnPointsSaveAsSingleInts) {
  qxs::Game bare;  // a map with no TRN, paths or hill
  bare.world().trnName = "none.trn";
  ASSERT_TRUE(bare.world().LoadSharedData(kShared));
  std::string error;
  ASSERT_TRUE(bare.Load(kModule, true, &error)) << error;
  bare.StartNew();
  bare.Frames(2);
  qxs::SavedGame saved = bare.Save();
  EXPECT_EQ(saved.bytes.size(), kFixedSize);
  EXPECT_EQ(IntAt(saved.bytes, kHillCountAt), 0);
  EXPECT_EQ(IntAt(saved.bytes, saved.bytes.size() - 4), 0) << "count 0 and nothing after it";
}

TEST_F(DeathmatchModuleTest, SkippedSaveWritesNothingAndAFreshLoadLeavesFloatsAtZero) {
  Start();
  game.world().stream.BeginWrite();
  EXPECT_TRUE(game.SaveState(true));
  EXPECT_TRUE(game.world().stream.Bytes().empty());
  qxs::SavedGame saved = game.Save();
  for (size_t at = kFloatsAt; at < kHandlesAt; ++at) ASSERT_EQ(saved.bytes[at], 0) << "float byte " << at;
}

TEST_F(DeathmatchModuleTest, LoadedGameCarriesOnAsTheOriginal) {
  qxs::SavedGame saved = PlayJoinAndSave(40, true);
  bool ok = false;
  auto loaded = Loaded(saved, &ok);
  ASSERT_TRUE(ok);
  qxs::World& w = loaded->world();
  const int gravityBefore = game.world().log.Count("SetGravity");
  EXPECT_EQ(w.log.Count("ConvertHandles", "784"), 1);
  EXPECT_EQ(w.log.Count("ConvertHandles", "1"), 1) << "the respawn point's object";
  const qxs::Event* objective = w.log.Last("AddObjective");
  ASSERT_NE(objective, nullptr);
  EXPECT_EQ(objective->Arg(0).rfind("Objective: Be King of the Hill for 5 Minutes!", 0), 0u)
      << "the loaded game's objective, shown once its blocks are read";
  EXPECT_FLOAT_EQ(w.gravity, 10.0f);

  // Saved again, the game gives the same stream but for renumbered handles.
  qxs::SavedGame again = loaded->Save();
  ASSERT_EQ(again.bytes.size(), saved.bytes.size());
  EXPECT_TRUE(std::equal(saved.bytes.begin(), saved.bytes.begin() + kHandlesAt, again.bytes.begin()));
  EXPECT_TRUE(std::equal(saved.bytes.begin() + kIntsAt, saved.bytes.end() - 4, again.bytes.begin() + kIntsAt));

  // The ammo killed at frame 30 comes back 15 s later in both games.
  int before = w.log.Count("BuildObject", "apammo");
  loaded->Frames(160);
  game.Frames(160);
  EXPECT_EQ(w.log.Count("BuildObject", "apammo"), before + 1);
  EXPECT_EQ(game.world().log.Count("BuildObject", "apammo"), 2);
  EXPECT_EQ(w.log.Count("SetGravity"), gravityBefore + 1) << "set by the load; the set-up does not run again";
}

TEST_F(DeathmatchModuleTest, FailureAtEachSavedItem) {
  Open(game);
  KingOfTheHill();
  game.StartNew();
  game.Frames(3);
  qxs::SavedGame good = game.Save();
  const int blockCalls = 4 + 1 + 3 + 1 + 1;  // items 1-8 with three hill points
  const int allCalls = blockCalls + 3;
  for (int k = 1; k <= allCalls; ++k) {
    SCOPED_TRACE("failing call " + std::to_string(k));
    game.world().stream.BeginWrite();
    game.world().stream.FailAtCall(k);
    EXPECT_FALSE(game.SaveState(false)) << "the respawn points count as much as the blocks";
    EXPECT_EQ(game.world().stream.Calls(), k) << "the chain stops at the failure";
    game.world().stream.FailAtCall(0);

    auto g = std::make_unique<qxs::Game>();
    ASSERT_TRUE(g->Load(kModule, true));
    g->world() = *good.world;
    g->world().Attach(g.get());
    g->world().stream.SetBytes(good.bytes);
    g->world().stream.BeginRead();
    g->world().stream.FailAtCall(k);
    int gravity = g->world().log.Count("SetGravity");
    EXPECT_FALSE(g->exports()->LoadState(false));
    // Nothing read after a failure is applied: the gravity comes from the
    // blocks, so it is set only when items 1 to 8 were all read.
    EXPECT_EQ(g->world().log.Count("SetGravity"), gravity + (k > blockCalls ? 1 : 0));
    g->exports()->AfterLoad(false);
    g->Frames(2);
  }
}

TEST_F(DeathmatchModuleTest, DamagedCountsLoadSafely) {
  Open(game);
  KingOfTheHill();
  game.StartNew();
  game.Frames(3);
  qxs::SavedGame saved = game.Save();
  size_t table = kHillCountAt + 4 + 8 * 3 + 16 + 64;
  struct Case {
    const char* what;
    size_t at;
    int value;
    const char* part;
  } cases[] = {
      {"huge hill count", kHillCountAt, 0x40000000, "hill path point count (1073741824, outside 0-4096)"},
      {"negative hill count", kHillCountAt, -7, "hill path point count (-7, outside 0-4096)"},
      {"respawn count above the table", table, 1000, "respawn point count (1000, outside 0-100)"},
      {"negative respawn count", table, -3, "respawn point count (-3, outside 0-100)"},
      {"empty-craft count", kIntsAt + 4 * 6, 999, "empty craft count, int 6 (999, outside 0-32)"},
      {"hill point index", kIntsAt + 4 * 24, 77, "hill point, int 24 (77, outside -1-2)"},
      {"computer players", kIntsAt + 4 * 153, 100000, "computer players wanted, int 153 (100000, outside 0-256)"},
      {"checkpoint count", kIntsAt + 4 * 132, 0x7FFFFFFF, "checkpoint count, int 132 (2147483647, outside 0-3000)"},
  };
  // Each is refused with one line naming it; played on all the same, the
  // mission keeps every count within its table.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = saved.bytes;
    SetIntAt(bytes, c.at, c.value);
    bool ok = true;
    auto g = LoadedBytes(saved, bytes, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(
        ConsoleHas(*g, std::string("ERROR: saved game: the deathmatch stream cannot be read at its ") + c.part));
    g->Frames(3);
    qxs::SavedGame again = g->Save();
    ASSERT_GE(again.bytes.size(), kFixedSize);
    int hill = IntAt(again.bytes, kHillCountAt);
    EXPECT_TRUE(hill == 0 || hill == 3);
    EXPECT_LE(SavedInt(again.bytes, 6), 32);
    EXPECT_LE(SavedInt(again.bytes, 24), std::max(0, hill - 1)) << "a point of the hill path, or 0 with none";
    EXPECT_LE(SavedInt(again.bytes, 153), 256);
    EXPECT_LE(SavedInt(again.bytes, 132), 3000) << "no map holds more checkpoints than objects";
    int respawns = IntAt(again.bytes, kHillCountAt + 4 + 8 * static_cast<size_t>(hill) + 16 + 64);
    EXPECT_GE(respawns, 0);
    EXPECT_LE(respawns, 100);
  }
  // Garbage of every kind of length: the load fails or not, but nothing breaks.
  for (size_t size : {size_t{0}, size_t{3}, size_t{700}, kFixedSize - 1, kFixedSize + 40, size_t{20000}}) {
    std::vector<std::uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 37));
    bool ok = true;
    auto g = LoadedBytes(saved, bytes, &ok);
    g->Frames(2);
  }
}

// The stream ends with the respawn point table (a count, the 140-byte points,
// their objects) after the 64-byte world letter. Cut anywhere in its last 150
// bytes it is refused, naming the part it stops at: no table read in part is
// ever used.
TEST_F(DeathmatchModuleTest, StreamCutInItsLastBytesIsRefused) {
  Start(3);
  qxs::SavedGame saved = game.Save();
  ASSERT_TRUE(saved.saveResult);
  ASSERT_EQ(IntAt(saved.bytes, saved.bytes.size() - 148), 1) << "the sample map keeps one pick-up standing";
  // One copy of the module loads every cut stream, as a player trying one
  // damaged saved game after another would.
  auto g = Loaded(saved);
  for (size_t cut = 1; cut <= 150; ++cut) {
    SCOPED_TRACE("cut by " + std::to_string(cut));
    const char* part = cut <= 4     ? "respawn point objects"
                       : cut <= 144 ? "respawn points"
                       : cut <= 148 ? "respawn point count"
                                    : "world letter";
    qxs::SavedGame damaged = saved;
    damaged.bytes.resize(saved.bytes.size() - cut);
    EXPECT_FALSE(g->Restore(damaged));
    EXPECT_TRUE(ConsoleHas(*g, std::string("cannot be read at its ") + part));
    EXPECT_EQ(g->world().log.Count("ConvertHandles"), 0) << "a refused load is not taken further";
  }
}

TEST_F(DeathmatchModuleTest, PlayerJoiningBeforeTheFirstFrameSetsTheSessionUpFirst) {
  Start();
  qxs::World& w = game.world();
  w.JoinPlayer(7, 2, "Early");
  EXPECT_TRUE(game.PlayerJoined(7, 2, true));
  const qxs::Event* gravity = w.log.First("SetGravity");
  const qxs::Event* spawn = w.log.First("BuildObject", "avtanka");
  ASSERT_NE(gravity, nullptr);
  ASSERT_NE(spawn, nullptr);
  EXPECT_LT(gravity, spawn) << "set-up, then the joining player's spawn";
  EXPECT_NE(w.Player(2), 0);
  game.Frames(2);
  EXPECT_EQ(w.log.Count("SetGravity"), 1) << "the set-up runs once";
  EXPECT_TRUE(game.PlayerJoined(8, 3, false));
  EXPECT_EQ(w.Player(3), 0) << "without build, nobody is spawned";
  EXPECT_TRUE(game.PlayerJoined(9, -2, true));
  EXPECT_EQ(game.RespawnOdf(2), "avtank");
}

TEST_F(DeathmatchModuleTest, SessionScenarioWithPlayersJoining) {
  Open(game);
  qxs::Scenario scenario;
  ASSERT_TRUE(scenario.LoadFile(kMap + "/join.scn"));
  game.StartNew();
  for (int f = 0; f < 200; ++f) {
    EXPECT_TRUE(scenario.ApplyDue(game));
    game.Frame();
  }
  qxs::World& w = game.world();
  for (int t : {1, 2, 3}) EXPECT_NE(w.Player(t), 0) << "team " << t;
  EXPECT_EQ(w.Find(w.Player(2))->pilotClass, "sspilo_m");
  EXPECT_EQ(w.log.Count("BuildObject", "apammo"), 2) << "killed at frame 30, rebuilt 15 s later";
  EXPECT_EQ(w.Result().kind, qxs::Outcome::Running);
}

TEST_F(DeathmatchModuleTest, HostWithoutLoadStateOrAfterFinishKeepsRunning) {
  Open(game);
  MissionExports& api = *game.exports();
  api.Start();
  game.Frames(3);
  api.Finish();
  api.Start();
  game.Frames(3);
  api.WorldSwitched(1);
  api.Start();
  game.Frames(2);
  api.WorldSwitched(0);
  game.Frames(2);
  api.Finish();
  SUCCEED();
}

// The respawn point table's times come from the saved game: a rebuild due at
// a time that is no number is due now, one due beyond its delay from now comes
// after that delay, and the delay is the one the path's name gives ("apammo_15":
// 15 s); the game loads, saying so. A record whose ODF is not its path's, a
// count or a hill path count lowered in place leaves the stream read out of
// step, and the load is refused.
TEST_F(DeathmatchModuleTest, RespawnTimesAndCountsFromADamagedSave) {
  const qxs::SavedGame saved = PlayJoinAndSave(40, true);  // the ammo lost in frame 31 is due back at 18.1 s
  const size_t table = kHillCountAt + 4 + 8 * 3 + 16 + 64;
  const size_t due = table + 4, delay = table + 8;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    size_t at;
    float value;  // written as a float, or as an int when `count` is set
    bool count;
    int backAt;  // the frame after the load in which the ammo is rebuilt; 0: refused
    const char* line;
  } cases[] = {
      {"due no number", due, nan, false, 1, "Saved game: 1 respawn point(s) held a time"},
      {"due never", due, inf, false, 151, "Saved game: 1 respawn point(s) held a time"},          // 4 s + 15
      {"delay no number", delay, nan, false, 142, "Saved game: 1 respawn point(s) held a time"},  // the path's 15 s
      {"respawn count lowered", table, 0, true, 0, "load: the plug-in left 144 of the"},
      {"another ODF", table + 4 + 72, 0, true, 0,
       "cannot be read at its respawn point 0 (not a record the set-up writes)"},
      {"hill path count lowered", kHillCountAt, 2, true, 0, "cannot be read at its reserved int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = saved.bytes;
    if (c.count) {
      SetIntAt(bytes, c.at, static_cast<int>(c.value));
    } else {
      std::memcpy(bytes.data() + c.at, &c.value, sizeof c.value);
    }
    bool ok = false;
    auto g = LoadedBytes(saved, bytes, &ok);
    EXPECT_EQ(ok, c.backAt > 0);
    EXPECT_TRUE(ConsoleHas(*g, c.line));
    if (!ok) continue;
    const int before = g->world().log.Count("BuildObject", "apammo");
    g->Frames(c.backAt - 1);
    EXPECT_EQ(g->world().log.Count("BuildObject", "apammo"), before) << "not sooner";
    g->Frame();
    EXPECT_EQ(g->world().log.Count("BuildObject", "apammo"), before + 1);
  }
}

// The deathmatch stream read out of step: the blocks exchanged or shifted by
// a few bytes. What gives each away: a session never set up after frames were
// counted, the counters that repeat ints 0 and 1 (or the reserved int), or
// the bytes left over. Each is refused with its line; none plays the session
// set-up again.
TEST_F(DeathmatchModuleTest, AStreamReadOutOfStepIsRefused) {
  const qxs::SavedGame saved = PlayJoinAndSave(20, false);
  const auto& b = saved.bytes;
  auto part = [&b](size_t from, size_t to) {
    return std::vector<std::uint8_t>(b.begin() + static_cast<std::ptrdiff_t>(from),
                                     b.begin() + static_cast<std::ptrdiff_t>(to));
  };
  auto joined = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const std::vector<std::uint8_t> four(4, 0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* line;
  } cases[] = {
      {"bools and handles exchanged",
       joined({part(kHandlesAt, kIntsAt), part(kFloatsAt, kHandlesAt), part(0, kFloatsAt), part(kIntsAt, b.size())}),
       "session set-up (bool 0 is clear after 20 frames)"},
      {"four bytes before the ints", joined({part(0, kIntsAt), four, part(kIntsAt, b.size())}), "it is not loaded"},
      {"four bytes before the hill path", joined({part(0, kHillCountAt), four, part(kHillCountAt, b.size())}),
       "it is not loaded"},
      {"four bytes at the end", joined({b, four}), "load: the plug-in left 4 of the"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool ok = true;
    auto g = LoadedBytes(saved, c.bytes, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(ConsoleHas(*g, c.line));
    EXPECT_EQ(g->world().log.Count("ConvertHandles"), 0) << "a refused load goes no further";
  }
}

// The deathmatch saves no rules-engine record, so a loaded game's engine
// starts afresh and builds its hidden helpers again, while those it built
// before the save stay in the world: no host function finds an object by its
// ODF and team for the plug-in to take them over or remove them. A stray
// helper keeps doing what it is there for: a team on first-edition pilot
// rules whose pilots run out still has a "QXRlimitpilots" marker (what lets
// the host build for it), and the hold of a recycler that is gone still
// gives its team scrap capacity. The uninterrupted game has neither.
TEST_F(DeathmatchModuleTest, HelpersBuiltBeforeALoadStayInTheWorld) {
  constexpr int kPilotTeam = 2;
  constexpr int kHoldTeam = 3;
  // Team 2's pilot marker is built in the first frame, before the save;
  // after it, a recycler puts the team on first-edition pilot rules with
  // one pilot, and a unit takes that pilot. Team 3's recycler and its hold
  // stand at the save; the recycler is destroyed after it.
  const Additions additions{
      {{"pxrecy.odf",
        "[GameObjectClass]\nclassLabel = recycler\nQXRClasslabel = recycler\nUseQX1Pilots = true\npilotHold = 1\n"},
       {"pxtank.odf", "[GameObjectClass]\nclassLabel = wingman\npilotCost = 1\n"},
       {"hxrecy.odf", "[GameObjectClass]\nclassLabel = recycler\nQXRClasslabel = recycler\nScrapHold = hxhold\n"},
       {"hxhold.odf", "[GameObjectClass]\nmaxHealth = 1\nscrapCapacity = 40\n"}},
      {},
      "at 2 build hxrecy 3 at 100 -300\n"
      "at 8 kill odf hxrecy\n"
      "at 10 build pxrecy 2 at -100 -300\n"
      "at 12 build pxtank 2 at -100 -250\n"};
  auto standing = [](qxs::Game& g, const std::string& odf, int team) {
    int count = 0;
    for (Handle h : g.world().Handles()) {
      const qxs::Object* o = g.world().Find(h);
      if (o->odf == odf && o->team == team) ++count;
    }
    return count;
  };
  auto uninterrupted = PlayWith(additions, 20, -1);
  auto loaded = PlayWith(additions, 20, 5);
  for (qxs::Game* g : {uninterrupted.get(), loaded.get()}) {
    SCOPED_TRACE(g == loaded.get() ? "loaded" : "uninterrupted");
    const qxs::Event* stop = g->world().log.Last("SetCommand");
    ASSERT_NE(stop, nullptr) << "the pilots ran out: production stops";
    EXPECT_EQ(g->world().Find(std::stoi(stop->Arg(0)))->odf, "pxrecy");
  }
  EXPECT_EQ(standing(*uninterrupted, "QXRlimitpilots", kPilotTeam), 0);
  EXPECT_EQ(standing(*loaded, "QXRlimitpilots", kPilotTeam), 1) << "the marker built before the save";
  EXPECT_EQ(standing(*uninterrupted, "hxhold", kHoldTeam), 0);
  EXPECT_EQ(standing(*loaded, "hxhold", kHoldTeam), 1) << "the hold outlives its recycler";
  EXPECT_EQ(uninterrupted->world().ScrapCapacity(kHoldTeam), 0);
  EXPECT_EQ(loaded->world().ScrapCapacity(kHoldTeam), 40);
}

// The engine saves nothing of a deathmatch, and the host reports no object to
// a loaded game: after a load the engine knows no object placed before the
// save, so none of its rules for an object run for them, and its session
// set-up runs again. A bunker placed with the map is replaced by a ruin when
// it dies and two portals of one channel show it, in the uninterrupted game;
// after a load neither, so the kill of the ruin that reaches the kill limit
// never comes and the game does not end.
TEST_F(DeathmatchModuleTest, AfterALoadTheEngineKnowsNoObjectOfBefore) {
  const Additions additions{
      {{"bunker.odf", "[GameObjectClass]\nclassLabel = wingman\nmaxHealth = 900\nReplaceOnDeath = ruin\n"},
       {"ruin.odf", "[GameObjectClass]\nclassLabel = wingman\n"},
       {"portal.odf",
        "[GameObjectClass]\nclassLabel = teleportal\nQXRClasslabel = portal\nmaxAmmo = 100\n"
        "[TeleportalClass]\nTeleporterChannel = 3\n"}},
      {"object bunker 2 at 100 -300 label bunkA", "object portal 1 at -300 -300 label portA",
       "object portal 1 at -600 300 label portB"},
      // After a load there is no ruin to kill.
      "at 0 set ivar network.session.ivar0 2\n"
      "at 2 join 2 2 Rival\n"
      "at 10 kill label bunkA by player\n"
      "at 20 kill odf ruin by player\n"};
  auto channelShown = [](qxs::Game& g) {
    int shown = 0;
    for (const qxs::Event* e : g.world().log.All("SetObjectiveName")) shown += e->Arg(1) == "Channel 3";
    return shown;
  };
  auto uninterrupted = PlayWith(additions, 130, -1);
  auto loaded = PlayWith(additions, 130, 5);

  const qxs::EventLog& whole = uninterrupted->world().log;
  const qxs::Event* ruin = whole.First("BuildObject", "ruin");
  ASSERT_NE(ruin, nullptr);
  EXPECT_EQ(ruin->frame, 11);
  const qxs::Event* over = whole.First("DoGameover");
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->frame, 21);
  EXPECT_GT(channelShown(*uninterrupted), 0);
  EXPECT_EQ(whole.Count("BuildObject", "QXRlimitpilots"), 16);

  const qxs::EventLog& afterLoad = loaded->world().log;
  EXPECT_EQ(afterLoad.Count("BuildObject", "ruin"), 0) << "the bunker of before is not replaced";
  EXPECT_EQ(afterLoad.Count("DoGameover"), 0) << "the game never ends";
  EXPECT_EQ(channelShown(*loaded), 0) << "the portals of before show no channel";
  EXPECT_EQ(afterLoad.Count("BuildObject", "QXRlimitpilots"), 32) << "the set-up ran again: 16 markers more";
}
