// The stand-in plays as the host does where a check needs it: on through an
// ending's delay to the ending's time, and with the values a host may give
// (any tick rate, an audio message's length, the calendar clock), and it
// keeps a saved game as a file a person can read, edit and load.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Game.h"
#include "PrivateFiles.h"
#include "SavedGameFile.h"
#include "Scenario.h"
#include "fixtures/FreshProcess.h"

namespace {

using qxs::Outcome;

const std::string kProbe = std::string(QX_TEST_PLUGIN_DIR) + "/ProbeMission.so";

// The probe mission on its map: it says "update <n> at <time>" on the
// console in every frame it is given.
class ProbeGame {
 public:
  explicit ProbeGame(const std::vector<std::string>& mapLines = {}) {
    EXPECT_TRUE(game->world().LoadSharedData(QX_DATA_DIR "/common"));
    EXPECT_TRUE(game->world().LoadMapFolder(QX_DATA_DIR "/probe"));
    for (const std::string& line : mapLines) EXPECT_TRUE(game->world().AddMapLine(line)) << line;
    EXPECT_TRUE(game->Load(kProbe, true));
    game->StartNew();
  }
  qxs::World& world() { return game->world(); }
  // Saves the game and goes on in a fresh copy of the module.
  void SaveAndLoad() {
    const qxs::SavedGame saved = game->Save();
    auto loaded = std::make_unique<qxs::Game>(qxs::World());
    ASSERT_TRUE(loaded->Load(kProbe, true));
    ASSERT_TRUE(loaded->Restore(saved));
    game = std::move(loaded);
  }
  // The frames in which the plug-in was updated.
  int Updates() {
    int count = 0;
    for (const std::string& line : world().console) count += line.rfind("update ", 0) == 0;
    return count;
  }
  std::unique_ptr<qxs::Game> game = std::make_unique<qxs::Game>();
};

// An ending call the plug-in makes in a frame, `delay` seconds on.
struct EndingCall {
  int frame;
  Outcome::Kind kind;
  float delay;
};

struct EndingCase {
  const char* name;
  std::vector<EndingCall> calls;
  int saveLoadAt;  // -1: none
  Outcome::Kind kind;
  const char* debriefing;
  int calledIn;
  int endsIn;        // the last frame played, -1: the game goes on
  int wins, losses;  // the ending calls logged
};

const char* Debriefing(Outcome::Kind kind) { return kind == Outcome::Won ? "won.des" : "lost.des"; }

class EndingDelayTest : public ::testing::TestWithParam<EndingCase> {};

// The probe runs at 10 frames a second: frame f is game time f / 10.
TEST_P(EndingDelayTest, TheFirstEndingHoldsAndTheGameEndsAtItsTime) {
  const EndingCase& c = GetParam();
  ProbeGame probe;
  const HostServices services = qxs::MakeHostServices();
  for (int frame = 1; frame <= 200; ++frame) {
    if (probe.world().Frame() == c.saveLoadAt) probe.SaveAndLoad();
    probe.game->Frame();
    for (const EndingCall& call : c.calls) {
      if (call.frame != frame) continue;
      const float when = probe.world().Time() + call.delay;
      if (call.kind == Outcome::Won) services.WinMission(when, Debriefing(call.kind));
      else services.LoseMission(when, Debriefing(call.kind));
    }
  }
  const qxs::Outcome& r = probe.world().Result();
  EXPECT_EQ(r.kind, c.kind);
  EXPECT_EQ(r.debriefing, c.debriefing);
  EXPECT_EQ(r.frame, c.calledIn);
  EXPECT_EQ(probe.world().EndFrame(), c.endsIn);
  EXPECT_EQ(probe.Updates(), c.endsIn < 0 ? 200 : c.endsIn) << "no frame is played after the end";
  EXPECT_EQ(probe.world().log.Count("WinMission"), c.wins) << "every call made is logged";
  EXPECT_EQ(probe.world().log.Count("LoseMission"), c.losses);
}

constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Endings, EndingDelayTest, ::testing::Values(
    EndingCase{"WinThenALossInItsDelay", {{10, Outcome::Won, 5.0f}, {20, Outcome::Lost, 1.0f}}, -1,
               Outcome::Won, "won.des", 10, 60, 1, 1},
    EndingCase{"ALossLaterThanTheWinCalledWithIt", {{10, Outcome::Lost, 3.0f}, {10, Outcome::Won, 0.0f}}, -1,
               Outcome::Lost, "lost.des", 10, 40, 1, 1},
    EndingCase{"AnEndingNowEndsInItsFrame", {{10, Outcome::Won, 0.0f}}, -1,
               Outcome::Won, "won.des", 10, 10, 1, 0},
    EndingCase{"ATimeThatIsNoNumberEndsAtOnce", {{10, Outcome::Lost, kNotANumber}}, -1,
               Outcome::Lost, "lost.des", 10, 10, 0, 1},
    EndingCase{"SavedAndLoadedInTheDelay", {{10, Outcome::Won, 5.0f}, {40, Outcome::Lost, 1.0f}}, 30,
               Outcome::Won, "won.des", 10, 60, 1, 1},
    EndingCase{"NoEndingPlaysOn", {}, -1, Outcome::Running, "", 0, -1, 0, 0}),
    [](const ::testing::TestParamInfo<EndingCase>& param) { return std::string(param.param.name); });
// clang-format on

// DoGameover ends a network game when its countdown has run.
TEST(HostValuesTest, TheGameOverCountdownEndsTheGame) {
  ProbeGame probe;
  probe.game->Frames(10);
  DoGameover(2.5f);
  DoGameover(0.0f);
  EXPECT_FALSE(probe.game->RunToEnd(24));
  EXPECT_TRUE(probe.game->RunToEnd(1)) << "the first call's countdown holds";
  EXPECT_EQ(probe.world().EndFrame(), 35);
  probe.game->Frames(5);
  EXPECT_EQ(probe.Updates(), 35);
}

// A map gives the plug-in a tick rate of 0 as it is, with a console note, and
// the clock runs on.
TEST(HostValuesTest, ATickRateOfZeroReachesThePlugin) {
  ProbeGame probe({"tickrate 0"});
  const auto& console = probe.world().console;
  EXPECT_NE(std::find(console.begin(), console.end(),
                      "map.txt: tickrate 0 is given to the plug-in as it is; the clock runs at 10 frames a second"),
            console.end());
  probe.game->Frames(10);
  ASSERT_NE(probe.world().log.First("EnableHighTPS"), nullptr);
  EXPECT_EQ(probe.world().log.First("EnableHighTPS")->Arg(0), "0") << "the plug-in keeps 0 in its tick-rate int";
  EXPECT_FLOAT_EQ(probe.world().Time(), 1.0f);
}

// An audio message plays for the length the map gives its file (any case),
// others for 5 s.
TEST(HostValuesTest, AnAudioMessagePlaysForTheLengthTheMapGivesIt) {
  ProbeGame probe({"audio PROBE.wav 2.5", "iface probe.audio 1"});
  std::string error;
  EXPECT_FALSE(probe.world().AddMapLine("audio probe.wav", &error));
  EXPECT_FALSE(probe.world().AddMapLine("audio probe.wav -1", &error));
  EXPECT_FALSE(probe.world().AddMapLine("audio probe.wav nan", &error));
  EXPECT_EQ(error, "audio needs a file name and its length in seconds (a number of 0 or more)");
  probe.game->Frames(30);
  const auto& console = probe.world().console;
  const auto done = std::find_if(console.begin(), console.end(), [](const std::string& line) {
    return line.rfind("audio ", 0) == 0 && line.find(" done 1") != std::string::npos;
  });
  ASSERT_NE(done, console.end());
  EXPECT_EQ(*(done - 1), "update 1 at 2.6") << "done 2.5 s after the first frame started it";
}

// The calendar clock of clock-seeded draws is fixed by a scenario line, for
// the plug-ins of this process, and travels with a saved game.
TEST(HostValuesTest, AScenarioFixesTheCalendarClock) {
  StartAsAFreshProcess(CalendarClock::Unfixed);
  ProbeGame probe;
  qxs::Scenario scenario;
  std::string error;
  ASSERT_TRUE(scenario.Parse("at 2 clock 1234567", &error)) << error;
  EXPECT_FALSE(qxs::Scenario().Parse("at 2 clock -1", &error));
  EXPECT_FALSE(qxs::Scenario().Parse("at 2 clock soon", &error));
  for (int f = 0; f < 3; ++f) {
    scenario.ApplyDue(*probe.game);
    probe.game->Frame();
  }
  ASSERT_NE(std::getenv(qxs::kClockVariable), nullptr);
  EXPECT_STREQ(std::getenv(qxs::kClockVariable), "1234567");
  unsetenv(qxs::kClockVariable);
  probe.SaveAndLoad();
  ASSERT_NE(std::getenv(qxs::kClockVariable), nullptr) << "the loaded game reads the saved game's clock";
  EXPECT_STREQ(std::getenv(qxs::kClockVariable), "1234567");
  unsetenv(qxs::kClockVariable);
}

// ---- the module's fresh copies ----

// Everything a folder holds, its sub-folders' entries and what each link names included.
std::vector<std::string> Listing(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> entries;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = e.path().lexically_relative(folder).string();
    entries.push_back(e.is_symlink() ? name + " -> " + fs::read_symlink(e.path()).string() : name);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A fresh copy of a module is loaded from a place of its own: names another
// user of the temp folder set out for it beforehand (links to a file of
// theirs, where a predictable name would put the copy) are neither written
// through nor taken away, and the copy leaves nothing behind, whether the
// module is loaded or refused.
TEST(ModuleCopyTest, AFreshCopyIsLoadedFromAPlaceOfItsOwnAndLeavesNothing) {
  namespace fs = std::filesystem;
  const qxs::PrivateFolder temp("qx-temp-");
  ASSERT_TRUE(temp.Made()) << temp.Error();
  const fs::path victim = temp.Path() / "victim";
  std::ofstream(victim) << "keep";
  const fs::path laid = temp.Path() / ("qxhost-" + std::to_string(getpid()));
  fs::create_directory(laid);
  for (int n = 1; n <= 1000; ++n) {
    for (const char* module : {"ProbeMission.so", "not-a-module.so"}) {
      fs::create_symlink(victim, laid / (std::to_string(n) + "-" + module));
    }
  }
  const fs::path notAModule = temp.Path() / "not-a-module.so";
  std::ofstream(notAModule) << "not a module";
  const std::vector<std::string> before = Listing(temp.Path());
  {
    const KeepsTheVariable tmpdir("TMPDIR");
    setenv("TMPDIR", temp.Path().c_str(), 1);
    qxs::Game loaded{qxs::World()};
    EXPECT_TRUE(loaded.Load(kProbe, true));
    qxs::Game refused{qxs::World()};
    std::string error;
    EXPECT_FALSE(refused.Load(notAModule.string(), true, &error));
    EXPECT_FALSE(error.empty());
    qxs::Game fromNoFile{qxs::World()};
    EXPECT_FALSE(fromNoFile.Load((temp.Path() / "absent.so").string(), true, &error));
    EXPECT_NE(error.find("absent.so"), std::string::npos) << error;
  }
  EXPECT_EQ(Listing(temp.Path()), before);
  std::ifstream read(victim);
  std::string kept;
  read >> kept;
  EXPECT_EQ(kept, "keep");
}

// ---- saved games as files ----

class SavedGameFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Made()) << folder.Error();
    path = (folder.Path() / "game.sav").string();
  }
  std::string Text() {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }
  // The file written to `path` and read back.
  qxs::SavedGameFile WrittenAndReadBack(const qxs::SavedGameFile& file) {
    std::string error;
    qxs::SavedGameFile read;
    EXPECT_TRUE(qxs::WriteSavedGameFile(path, file, &error)) << error;
    EXPECT_TRUE(qxs::ReadSavedGameFile(path, read, &error)) << error;
    return read;
  }

  const qxs::PrivateFolder folder{"qx-saved-"};
  std::string path;
};

// What the probe's saved game holds, written out, read back byte for byte,
// edited by hand and loaded: the edited value is what the plug-in reads.
TEST_F(SavedGameFileTest, WrittenReadBackEditedAndLoaded) {
  ProbeGame probe;
  probe.game->Frames(4);
  qxs::SavedGameFile file;
  file.settings = {{"map", "/maps/probe"}, {"ivar", "a=1"}, {"ivar", "b=2"}};
  file.frame = 4;
  file.fingerprint = qxs::Fingerprint(probe.world().log);
  const qxs::SavedGame saved = probe.game->Save();
  file.bytes = saved.bytes;
  file.records = probe.world().stream.Records();
  std::string error;
  ASSERT_TRUE(qxs::WriteSavedGameFile(path, file, &error)) << error;
  qxs::SavedGameFile read;
  ASSERT_TRUE(qxs::ReadSavedGameFile(path, read, &error)) << error;
  EXPECT_EQ(read.bytes, file.bytes);
  EXPECT_EQ(read.frame, 4);
  EXPECT_EQ(read.fingerprint, file.fingerprint);
  EXPECT_EQ(read.All("ivar"), (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_EQ(read.Get("map"), "/maps/probe");

  // The probe's last record is its ints: tick rate, frame count (which must
  // agree with the engine's), difficulty.
  const std::string text = Text();
  const size_t ints = text.rfind("record i 3\n");
  ASSERT_NE(ints, std::string::npos) << text.substr(text.size() - 200);
  const std::string edited = text.substr(0, ints) + "record i 3\n10 4\n2\nend\n";
  Write(edited);
  ASSERT_TRUE(qxs::ReadSavedGameFile(path, read, &error)) << error;
  qxs::Game loaded{qxs::World()};
  ASSERT_TRUE(loaded.Load(kProbe, true));
  ASSERT_TRUE(loaded.Restore(qxs::SavedGame{saved.world, read.bytes, true}, &error)) << error;
  const qxs::SavedGame again = loaded.Save();
  int difficulty = 0;
  std::memcpy(&difficulty, again.bytes.data() + again.bytes.size() - sizeof difficulty, sizeof difficulty);
  EXPECT_EQ(difficulty, 2) << "the plug-in read the edited difficulty";
}

TEST_F(SavedGameFileTest, FloatsKeepTheirBits) {
  const float values[] = {
      0.1f, -0.0f, 1e-40f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), 99999.0f};
  qxs::SavedGameFile file;
  file.fingerprint = "0123456789abcdef";
  file.bytes.resize(sizeof values);
  std::memcpy(file.bytes.data(), values, sizeof values);
  file.records = {{'f', 6, sizeof values}};
  EXPECT_EQ(WrittenAndReadBack(file).bytes, file.bytes);
}

// A save whose file its own reader would not give back as saved is refused
// before anything is written: the earlier file stays, and nothing is left beside it.
TEST_F(SavedGameFileTest, ASaveItsReaderCannotGiveBackIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::pair<std::string, std::string> setting;
    std::string error;
  } cases[] = {
      {"a '#' in a folder",
       {"map", "/x/C#maps/orla01"},
       "map '/x/C#maps/orla01' holds a '#', which starts a comment in a saved game file"},
      {"a blank ending a path",
       {"scenario", "/x/win.scn "},
       "scenario '/x/win.scn ' ends with a space, which a saved game file drops from a value's ends"},
      {"a tab beginning a path", {"module", "\t/m.so"}, "module '\\t/m.so' begins with a tab"},
      {"a vertical tab beginning a path", {"shared", "\v/common"}, "shared '\\v/common' begins with a vertical tab"},
      {"a line feed",
       {"shared", "/a\nb"},
       "shared '/a\\nb' holds a line feed, which a line of a saved game file cannot hold"},
      {"a carriage return", {"map", "/a\rb"}, "map '/a\\rb' holds a carriage return"},
      {"a '#' in a session integer's name", {"ivar", "a#b=1"}, "ivar 'a#b=1' holds a '#'"},
      {"a setting the reader does not know",
       {"modul", "/m.so"},
       "it would not read back: " + path + " line 6: unknown setting 'modul'"},
      {"a clock the reader refuses",
       {"clock", "-5"},
       "it would not read back: " + path + " line 6: the clock is a whole number"},
  };
  Write("the earlier save\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qxs::SavedGameFile file;
    file.settings = {c.setting};
    file.frame = 3;
    file.fingerprint = "0123456789abcdef";
    std::string error;
    EXPECT_FALSE(qxs::WriteSavedGameFile(path, file, &error));
    EXPECT_EQ(error.find("cannot save to " + path + ": " + c.error), 0u) << error;
    EXPECT_NE(error.find("; nothing was written"), std::string::npos) << error;
    EXPECT_EQ(Text(), "the earlier save\n");
    EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"game.sav"});
  }
  // Blanks inside a value, and any character but those, are kept.
  qxs::SavedGameFile file;
  file.settings = {{"map", "/my maps/orla 01"}, {"scenario", "/x/a\tb\v.scn"}, {"ivar", "a b=1"}};
  file.fingerprint = "0123456789abcdef";
  EXPECT_EQ(WrittenAndReadBack(file).settings, file.settings);
}

// A save replaces the file a link names, not the link; a folder is not
// written; a device is written in place and stays a device. A file replaced
// keeps its mode.
TEST_F(SavedGameFileTest, ASaveWhereNoPlainFileStandsReplacesNoneButAFile) {
  namespace fs = std::filesystem;
  qxs::SavedGameFile file;
  file.fingerprint = "0123456789abcdef";
  std::string error;
  Write("the earlier save\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::path link = folder.Path() / "link.sav";
  fs::create_symlink(path, link);
  ASSERT_TRUE(qxs::WriteSavedGameFile(link.string(), file, &error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Text().rfind("qxrun saved game\n", 0), 0u);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const fs::path sub = folder.Path() / "sub";
  fs::create_directory(sub);
  EXPECT_FALSE(qxs::WriteSavedGameFile(sub.string(), file, &error));
  EXPECT_EQ(error, "cannot write " + sub.string() + ": Is a directory");
  EXPECT_TRUE(fs::is_empty(sub));

  ASSERT_TRUE(qxs::WriteSavedGameFile("/dev/null", file, &error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"game.sav", "link.sav -> " + path, "sub"}));
}

// A file that is not a whole saved game is refused, naming the line.
TEST_F(SavedGameFileTest, AFileThatDoesNotReadIsRefusedNamingTheLine) {
  const std::string frame = "frame 3\nfingerprint 0123456789abcdef\n";
  const std::string head = "qxrun saved game\n" + frame;
  const std::string run = "qxrun saved game\nmodule /m.so\nivar a=1\nivar a=2\n";  // ivar alone may repeat
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  } cases[] = {
      {"not a saved game", "hello\n", "line 1: not a saved game"},
      {"cut short inside a record", head + "record i 3\n1 2\n", "line 5: the file ends inside a record"},
      {"cut short before its end", head + "record i 1\n1\n", "line 5: the file ends before its \"end\" line"},
      {"a value too many", head + "record b 2\n1 0 1\nend\n", "line 5: more values than the record's count"},
      {"an int out of range", head + "record i 1\n4294967296\nend\n", "line 5: '4294967296' is not a whole number"},
      {"a float that is no number", head + "record f 1\nabc\nend\n", "line 5: 'abc' is not a float"},
      {"half a byte", head + "record r 2\nabc\nend\n", "line 5: 'abc' is not bytes in hex"},
      {"an unknown record", head + "record q 1\n1\nend\n", "line 4: a record is"},
      {"text after the end", head + "end\nmore\n", "line 5: text after \"end\""},
      // A line after the end that is not text is refused as it is before the end.
      {"a NUL after the end", head + "end\n" + std::string("x\0y\n", 4), "line 5: a NUL byte"},
      {"a CR inside a line after the end", head + "end\nx\ry\n", "line 5: a carriage return inside the line"},
      {"CR CR LF after the end", head + "end\n\r\r\n", "line 5: a carriage return inside the line"},
      {"UTF-16 after the end", head + "end\n" + std::string("m\0o\0r\0e\0\n\0", 10), "line 5: a NUL byte"},
      {"an empty file", "", "line 1: the file is empty, not a saved game"},
      {"a byte-order mark alone", "\xEF\xBB\xBF", "line 1: the file is empty, not a saved game"},
      {"no frame", "qxrun saved game\nfingerprint 0123456789abcdef\nend\n", "line 3: no frame or no fingerprint"},
      {"a setting given twice", run + "module /n.so\n" + frame + "end\n", "line 5: 'module' is given twice"},
      {"the frame given twice", head + "frame 4\nend\n", "line 4: 'frame' is given twice"},
      {"the fingerprint given twice", head + "fingerprint 0123456789abcdef\nend\n",
       "line 4: 'fingerprint' is given twice"},
      {"an unknown setting", run + "modul /n.so\n" + frame + "end\n",
       "line 5: unknown setting 'modul' (module, map, shared, scenario, ivar, clock, fresh-load)"},
      {"a bool of 2", head + "record b 2\n1 2\nend\n", "line 5: '2' is not a bool (0 or 1)"},
      {"a bool of 255", head + "record b 1\n255\nend\n", "line 5: '255' is not a bool (0 or 1)"},
      {"a float of 7 hex digits", head + "record f 1\n0x7f80000\nend\n", "line 5: '0x7f80000' is not a float"},
      {"a float in hex notation", head + "record f 1\n-0x1p3\nend\n", "line 5: '-0x1p3' is not a float"},
      {"a short fingerprint", "qxrun saved game\nframe 3\nfingerprint ab\nend\n",
       "line 3: the fingerprint is 16 hex digits (0-9, a-f)"},
      {"a fingerprint in capitals", "qxrun saved game\nframe 3\nfingerprint 0123456789ABCDEF\nend\n",
       "line 3: the fingerprint is 16 hex digits (0-9, a-f)"},
      {"a clock that is no number", run + "clock abc\n" + frame + "end\n",
       "line 5: the clock is a whole number of seconds from 0 to 2147483647, not 'abc'"},
      {"a clock before the calendar's start", run + "clock -5\n" + frame + "end\n",
       "line 5: the clock is a whole number of seconds from 0 to 2147483647, not '-5'"},
      {"a clock beyond the int range", run + "clock 2147483648\n" + frame + "end\n",
       "line 5: the clock is a whole number of seconds from 0 to 2147483647, not '2147483648'"},
      {"a fresh load neither yes nor no", run + "fresh-load maybe\n" + frame + "end\n",
       "line 5: fresh-load is 'yes' or 'no', not 'maybe'"},
      {"a clock with two signs", run + "clock +-0\n" + frame + "end\n",
       "line 5: the clock is a whole number of seconds from 0 to 2147483647, not '+-0'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.text);
    qxs::SavedGameFile read;
    std::string error;
    EXPECT_FALSE(qxs::ReadSavedGameFile(path, read, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // A session integer is NAME=VALUE with a whole number, as --ivar takes it.
  for (const char* ivar : {"x", "=1", "a=b", "a=1=2", "a= 1", "a=99999999999", "a=+-1", "a="}) {
    SCOPED_TRACE(ivar);
    Write(run + "ivar " + ivar + "\n" + frame + "end\n");
    qxs::SavedGameFile read;
    std::string error;
    EXPECT_FALSE(qxs::ReadSavedGameFile(path, read, &error));
    EXPECT_NE(
        error.find("line 5: ivar '" + std::string(ivar) + "' is not NAME=VALUE with a whole number for the value"),
        std::string::npos)
        << error;
  }
  std::string error;
  qxs::SavedGameFile read;
  EXPECT_FALSE(qxs::ReadSavedGameFile(folder.Path().string(), read, &error));
  EXPECT_NE(error.find("not a file"), std::string::npos) << error;
}

}  // namespace
