// The files a person writes for the stand-in (map.txt, a scenario, a saved
// game file), as an editor on any system writes them: with CR LF line ends or
// LF, with or without a UTF-8 byte-order mark, the last line ended or not,
// each reads as the same file. One that does not read as text so (UTF-16, old
// CR-only line ends) is refused naming its line and saying why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PrivateFiles.h"
#include "SavedGameFile.h"
#include "Scenario.h"
#include "World.h"
#include "fixtures/OtherSystemsText.h"

namespace {

namespace fs = std::filesystem;

using fixtures::kUtf8ByteOrderMark;
using fixtures::WithCrLf;

// `lf` (lines ended with LF) as another system writes it.
struct Spelling {
  const char* what;
  std::string (*write)(const std::string& lf);
};

const Spelling kSpellings[] = {
    {"LF", [](const std::string& lf) { return lf; }},
    {"CR LF", [](const std::string& lf) { return WithCrLf(lf); }},
    {"a byte-order mark and LF", [](const std::string& lf) { return kUtf8ByteOrderMark + lf; }},
    {"a byte-order mark and CR LF", [](const std::string& lf) { return kUtf8ByteOrderMark + WithCrLf(lf); }},
    {"CR LF, the last line unended", [](const std::string& lf) { return WithCrLf(lf.substr(0, lf.size() - 1)); }},
};

// UTF-16 text of an ASCII text, little- or big-endian, with or without its mark.
std::string Utf16(const std::string& ascii, bool littleEndian, bool mark) {
  std::string out = mark ? (littleEndian ? "\xFF\xFE" : "\xFE\xFF") : "";
  for (char c : ascii) {
    out += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return out;
}

// A text that does not read as lines of UTF-8 text, and where and why it stops.
struct Unreadable {
  const char* what;
  std::string (*write)(const std::string& lf);
  const char* error;
};

const Unreadable kUnreadable[] = {
    {"UTF-16 with its mark", [](const std::string& lf) { return Utf16(lf, true, true); },
     "line 1: the file is UTF-16 text (it begins with a UTF-16 byte-order mark); only UTF-8 text is read"},
    {"big-endian UTF-16 with its mark", [](const std::string& lf) { return Utf16(lf, false, true); },
     "line 1: the file is UTF-16 text (it begins with a UTF-16 byte-order mark); only UTF-8 text is read"},
    {"UTF-16 without a mark", [](const std::string& lf) { return Utf16(lf, true, false); },
     "line 1: a NUL byte; the file is not UTF-8 text (UTF-16 text has one in every ASCII character)"},
    {"CR line ends alone",
     [](const std::string& lf) {
       std::string cr = lf;
       for (char& c : cr) c = c == '\n' ? '\r' : c;
       return cr;
     },
     "line 1: a carriage return inside the line; a line ends with LF or CR LF"},
    {"a NUL beginning the second line",
     [](const std::string& lf) {
       std::string text = lf;
       text.insert(text.find('\n') + 1, 1, '\0');
       return text;
     },
     "line 2: a NUL byte; the file is not UTF-8 text (UTF-16 text has one in every ASCII character)"},
};

class TextSpellingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.Made()) << scratch.Error();
    std::ofstream(folder / "avtank.odf") << "[GameObjectClass]\nclassLabel = wingman\n";
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << text;
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }

  const qxs::PrivateFolder scratch{"qx-text-"};
  const fs::path folder = scratch.Path();
};

const std::string kMap =
    "# a map\n"
    "team 1 name Host of the Game \t # the host\n"
    "ivar network.session.ivar0 2\n"
    "path base 1 2 3 4\n"
    "object avtank 1 at 0 0 label tank player\n";

const std::string kScenario =
    "at 2 join 2 2 Rival Player\n"
    "\n"
    "at 10 kill label tank by player  # the tank\n";

const std::string kSavedGame =
    "qxrun saved game\n"
    "module /m.so\n"
    "ivar a=1\n"
    "clock 5\n"
    "fresh-load yes\n"
    "frame 3\n"
    "fingerprint 0123456789abcdef\n"
    "record i 2\n"
    "7 -8\n"
    "record r 2\n"
    "ab01\n"
    "end\n";

TEST_F(TextSpellingsTest, EverySpellingReadsAsTheSameFile) {
  for (const Spelling& s : kSpellings) {
    SCOPED_TRACE(s.what);
    Write("map.txt", s.write(kMap));
    qxs::World world;
    ASSERT_TRUE(world.LoadMapFolder(folder.string()));
    EXPECT_TRUE(world.console.empty()) << world.console.front();
    EXPECT_EQ(world.teams[1].playerName, "Host of the Game");
    EXPECT_EQ(world.sessionInts["network.session.ivar0"], 2);
    ASSERT_NE(world.FindPath("base"), nullptr);
    EXPECT_EQ(world.FindPath("base")->points.size(), 2u);
    EXPECT_NE(world.FindByLabel("tank"), 0);

    Write("play.scn", s.write(kScenario));
    qxs::Scenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.LoadFile(Path("play.scn"), &error)) << error;
    ASSERT_EQ(scenario.Steps().size(), 2u);
    EXPECT_EQ(scenario.Steps()[0].words, (std::vector<std::string>{"join", "2", "2", "Rival", "Player"}));
    EXPECT_EQ(scenario.Steps()[1].line, 3);
    EXPECT_EQ(scenario.Steps()[1].words.back(), "player");

    Write("game.sav", s.write(kSavedGame));
    qxs::SavedGameFile saved;
    ASSERT_TRUE(qxs::ReadSavedGameFile(Path("game.sav"), saved, &error)) << error;
    EXPECT_EQ(saved.Get("module"), "/m.so");
    EXPECT_EQ(saved.All("ivar"), std::vector<std::string>{"a=1"});
    EXPECT_EQ(saved.frame, 3);
    EXPECT_EQ(saved.bytes, (std::vector<std::uint8_t>{7, 0, 0, 0, 0xf8, 0xff, 0xff, 0xff, 0xab, 0x01}));
  }
}

TEST_F(TextSpellingsTest, AFileThatIsNotTextSoIsRefusedNamingItsLine) {
  for (const Unreadable& u : kUnreadable) {
    SCOPED_TRACE(u.what);
    Write("map.txt", u.write(kMap));
    qxs::World world;
    EXPECT_FALSE(world.LoadMapFolder(folder.string()));
    EXPECT_EQ(world.console, std::vector<std::string>{"map.txt:" + std::string(u.error + 5)});

    Write("play.scn", u.write(kScenario));
    qxs::Scenario scenario;
    std::string error;
    EXPECT_FALSE(scenario.LoadFile(Path("play.scn"), &error));
    EXPECT_EQ(error, Path("play.scn") + " " + u.error);

    Write("game.sav", u.write(kSavedGame));
    qxs::SavedGameFile saved;
    EXPECT_FALSE(qxs::ReadSavedGameFile(Path("game.sav"), saved, &error));
    EXPECT_EQ(error, Path("game.sav") + " " + u.error);
  }
}

// A byte-order mark counts only where a file begins: anywhere else it is
// text of the line, which no line kind takes.
TEST_F(TextSpellingsTest, AByteOrderMarkAfterTheStartIsText) {
  Write("map.txt", "ivar a 1\n" + std::string(kUtf8ByteOrderMark) + "ivar b 2\n");
  qxs::World world;
  EXPECT_FALSE(world.LoadMapFolder(folder.string()));
  ASSERT_EQ(world.console.size(), 1u);
  EXPECT_EQ(world.console[0].rfind("map.txt:2: unknown line", 0), 0u) << world.console[0];
}

}  // namespace
