// The stand-in's reader and calls given bad input: values of the wrong type,
// long names, format text in keys, missing sections, empty and one-point
// paths, handles 0 and gone, teams outside 0-15 and a tick rate of 0. Each
// gets its default (or a neutral answer, or a clear error) and nothing is
// written past the buffer given.
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "host/StandInFixture.h"

namespace {

// Adds one file, bad.odf, whose every key holds a value the readers must turn down, cut or read as
// plain text; "orphan" comes before the first section header, so it belongs to no section.
class BadInputTest : public StandInTest {
 protected:
  // The base fixture's setup runs first, and the file is then added to the world it prepares.
  void SetUp() override {
    StandInTest::SetUp();
    // n63 is 63 characters, n64 is 64 and n200 is 200, measured against kInfoTextSize in the
    // long-name test; "%s%n" is a key made of format directives, and "empty" has no value at all.
    world.Files().Add("bad.odf",
                      "orphan = 7\n"
                      "[S]\nint = 1x2\nword = twelve\nreal = nan\nhuge = inf\nflag = maybe\ncolour = red\n"
                      "n63 = " +
                          std::string(63, 'n') + "\nn64 = " + std::string(64, 'n') +
                          "\n"
                          "n200 = " +
                          std::string(200, 'n') + "\n%s%n = format\nempty =\n");
  }
};

}  // namespace

// Each key of section S is read as an int, a float, a bool and a colour. Only "int" (1x2) is
// found, and only by the int, float and colour readers: its leading number gives 1, 1.0f and 1,
// while the bool reader turns it down.
TEST_F(BadInputTest, OdfValuesOfTheWrongTypeGiveTheDefault) {
  struct Row {
    const char* key;
    bool intFound, floatFound, boolFound, colourFound;
  } rows[] = {
      {"word", false, false, false, false},   {"real", false, false, false, false},
      {"huge", false, false, false, false},   {"flag", false, false, false, false},
      {"colour", false, false, false, false}, {"empty", false, false, false, false},
      {"absent", false, false, false, false}, {"int", true, true, false, true},  // a number leads "1x2"
  };
  for (const Row& r : rows) {
    // Each output starts at a value that is neither the default nor the expected one (-5, -5.0f,
    // true, 5), so a reader that leaves its output untouched fails the check that follows.
    int i = -5;
    float f = -5.0f;
    bool b = true;
    unsigned long c = 5;
    // Both the found flag and the output are checked: a key that is not found must still leave the
    // default (-1, -1.0f, false, 9) in the output.
    EXPECT_EQ(GetODFInt("bad.odf", "S", r.key, &i, -1), r.intFound) << r.key;
    EXPECT_EQ(i, r.intFound ? 1 : -1) << r.key;
    EXPECT_EQ(GetODFFloat("bad.odf", "S", r.key, &f, -1.0f), r.floatFound) << r.key;
    EXPECT_EQ(f, r.floatFound ? 1.0f : -1.0f) << r.key;
    EXPECT_EQ(GetODFBool("bad.odf", "S", r.key, &b, false), r.boolFound) << r.key;
    EXPECT_FALSE(b) << r.key;
    EXPECT_EQ(GetODFColor("bad.odf", "S", r.key, &c, 9), r.colourFound) << r.key;
    EXPECT_EQ(c, r.colourFound ? 1ul : 9ul) << r.key;
  }
}

// The buffer is one byte longer than the size passed, and its last byte holds '#'. Every key is
// expected to read as exactly 63 characters plus the terminator: n63 fits whole, and n64 and n200
// are cut to the same text.
TEST_F(BadInputTest, LongNamesAreCutToTheBufferGiven) {
  for (const char* key : {"n63", "n64", "n200"}) {
    char text[kInfoTextSize + 1];
    text[kInfoTextSize] = '#';
    ASSERT_TRUE(GetODFString("bad.odf", "S", key, kInfoTextSize, text, nullptr)) << key;
    EXPECT_EQ(std::string(text), std::string(63, 'n')) << key;
    EXPECT_EQ(text[kInfoTextSize], '#') << key << ": nothing past the size given";
  }
  // The 200-character file name is added under that exact name, so BuildObject must find it rather
  // than cut it. A 300-character name that was never added must be reported as absent.
  const std::string longOdf(200, 'a');
  world.Files().Add(longOdf + ".odf", "[GameObjectClass]\nclassLabel = wingman\n");
  EXPECT_NE(BuildObject(longOdf.c_str(), 1, At(0, 0)), 0) << "a long ODF name still names its file";
  EXPECT_FALSE(DoesODFExist(std::string(300, 'a').c_str()));
}

// The key "%s%n" is looked up as plain text and found. When the section "%s%n" does not exist, the
// default "%s%n%s" is copied into the buffer exactly as written.
TEST_F(BadInputTest, FormatTextInKeysAndDefaultsIsPlainText) {
  char text[kInfoTextSize] = {};
  ASSERT_TRUE(GetODFString("bad.odf", "S", "%s%n", sizeof text, text, nullptr));
  EXPECT_STREQ(text, "format");
  EXPECT_FALSE(GetODFString("bad.odf", "%s%n", "%n", sizeof text, text, "%s%n%s"));
  EXPECT_STREQ(text, "%s%n%s");
}

// Each lookup misses and gives its default: a key that sits before any section, a section the file
// lacks, an empty file name, and null for all three names.
TEST_F(BadInputTest, KeysOutsideTheirSectionAreNotFound) {
  int i = 0;
  EXPECT_FALSE(GetODFInt("bad.odf", "S", "orphan", &i, 3));
  EXPECT_EQ(i, 3);
  EXPECT_FALSE(GetODFInt("bad.odf", "Missing", "int", &i, 4));
  EXPECT_EQ(i, 4);
  EXPECT_FALSE(GetODFInt("", "S", "int", &i, 5));
  EXPECT_FALSE(GetODFInt(nullptr, nullptr, nullptr, &i, 6));
  EXPECT_EQ(i, 6);
}

// A path with no points, an empty name and a null name each give handle 0. A one-point path places
// the object on that point, whose second coordinate is z, so it stands at z 40.
TEST_F(BadInputTest, EmptyAndOnePointPaths) {
  world.AddPath("empty", {});
  world.AddPath("one", {{30.0f, 40.0f}});
  EXPECT_EQ(BuildObject("avtank", 1, "empty"), 0);
  EXPECT_EQ(BuildObject("avtank", 1, ""), 0);
  // The cast chooses the BuildObject overload that takes a path name rather than the one that
  // takes a place.
  EXPECT_EQ(BuildObject("avtank", 1, static_cast<const char*>(nullptr)), 0);
  Handle h = BuildObject("avtank", 1, "one");
  ASSERT_NE(h, 0);
  EXPECT_EQ(world.Find(h)->where.posit.z, 40.0f);
  std::string error;
  // A bare "path" is refused with an error, but "path nothing" is taken and gives a path with an
  // empty point list.
  EXPECT_FALSE(world.AddMapLine("path", &error));
  EXPECT_EQ(error, "path needs a name");
  EXPECT_TRUE(world.AddMapLine("path nothing"));
  EXPECT_TRUE(world.FindPath("nothing")->points.empty());
}

// The removed handle, 0, -1 and INT_MAX each get a neutral answer from every getter. SetTeamNum
// and RemoveObject must do nothing with them, so the world ends holding no objects.
TEST_F(BadInputTest, HandlesZeroAndGoneGetNeutralAnswers) {
  Handle gone = BuildObject("avtank", 2, At(0, 0));
  world.Remove(gone);
  for (Handle h : {Handle{0}, gone, Handle{-1}, Handle{INT_MAX}}) {
    // The buffer starts as "keep", so GetObjInfo has to clear it to "" rather than leave it as it
    // was.
    char text[kInfoTextSize] = "keep";
    EXPECT_FALSE(IsAround(h)) << h;
    EXPECT_EQ(GetTeamNum(h), 0) << h;
    EXPECT_EQ(GetHealth(h), 0.0f) << h;
    EXPECT_STREQ(GetLabel(h), "") << h;
    GetObjInfo(h, InfoOdfName, text);
    EXPECT_STREQ(text, "") << h;
    SetTeamNum(h, 3);
    RemoveObject(h);
  }
  EXPECT_EQ(world.ObjectCount(), 0);
}

// Team getters answer 0 for each team outside 0-15. BuildObject moves the object to the nearest
// team instead: -1 and INT_MIN give team 0, while 16, 1000 and INT_MAX give 15. SetTeamNum must
// leave h's team within 0-15.
TEST_F(BadInputTest, TeamsOutsideZeroToFifteenChangeNothing) {
  Handle h = BuildObject("avtank", 2, At(0, 0));
  for (int team : {-1, 16, 1000, INT_MIN, INT_MAX}) {
    EXPECT_EQ(GetPlayerHandle(team), 0) << team;
    EXPECT_EQ(GetRaceOfTeam(team), 0) << team;
    EXPECT_EQ(GetPower(team), 0) << team;
    EXPECT_EQ(GetObjectByTeamSlot(team, 1), 0) << team;
    Handle built = BuildObject("avtank", team, At(0, 0));
    ASSERT_NE(built, 0) << team;
    EXPECT_EQ(GetTeamNum(built), team < 0 ? 0 : 15) << "built for the nearest team";
    SetTeamNum(h, team);
    EXPECT_TRUE(GetTeamNum(h) >= 0 && GetTeamNum(h) < 16) << team;
  }
}

// A refused line leaves the world as it was.
// A map gives the plug-in any tick rate the host could write, with a note
// when it is one the clock cannot run at; a local team outside 0-15 is refused.
TEST_F(BadInputTest, AnyWholeTickRateReachesThePluginABadLocalTeamIsRefused) {
  // Each malformed rate is refused with the same message, and the world's rate stays 10.
  std::string error;
  for (const char* line : {"tickrate", "tickrate 1.5", "tickrate ten", "tickrate 99999999999", "tickrate +-10"}) {
    EXPECT_FALSE(world.AddMapLine(line, &error)) << line;
    EXPECT_EQ(error, "tickrate needs a whole number");
  }
  EXPECT_EQ(world.tickRate, 10);
  // Rate 0 is taken, with a single console note saying the clock still runs at 10 frames a second.
  ASSERT_TRUE(world.AddMapLine("tickrate 0", &error)) << error;
  ASSERT_EQ(world.console.size(), 1u);
  EXPECT_EQ(world.console[0],
            "map.txt: tickrate 0 is given to the plug-in as it is; the clock runs at 10 frames a second");
  int rate = 5;
  // EnableHighTPS writes the map's rate into its argument; rate starts at 5, so a call that left
  // it untouched would fail.
  EnableHighTPS(rate);
  EXPECT_EQ(rate, 0);
  // The clock's step is 0.1, a tenth of a second, even though the plug-in was told 0.
  EXPECT_EQ(world.AdvanceClock(), 0.1f) << "the clock runs at 10 frames a second";
  ASSERT_TRUE(world.AddMapLine("tickrate -3", &error)) << error;
  EnableHighTPS(rate);
  EXPECT_EQ(rate, -3);
  // A local team of 16 is refused and leaves the local team at its default of 1.
  EXPECT_FALSE(world.AddMapLine("localteam 16", &error));
  EXPECT_EQ(world.localTeam, 1);
  // misreportedTickRate changes only what EnableHighTPS reports. The clock's answer of 0.2 is not
  // what a rate of 7 would give, so the clock keeps running at the world's rate.
  world.misreportedTickRate = 7;
  EnableHighTPS(rate);
  EXPECT_EQ(rate, 7) << "a test can play a host that reports another rate than its clock's";
  EXPECT_EQ(world.AdvanceClock(), 0.2f) << "the clock keeps the world's";
}

// A map's session and interface integers are whole numbers: one written
// otherwise, or beyond the int range, is refused with the reason and sets
// nothing (it would have read as some other number).
TEST_F(BadInputTest, MapIntegersThatAreNoWholeNumbersAreRefused) {
  // Rates beyond the int range, words, decimals, hexadecimal and doubled signs are refused. A
  // single leading '+' and INT_MIN itself are taken.
  struct Row {
    const char* line;
    const char* error;  // "" when the line is taken
  } rows[] = {
      {"ivar network.session.ivar3 99999999999", "ivar network.session.ivar3: '99999999999' is not a whole number"},
      {"ivar network.session.ivar3 abc", "ivar network.session.ivar3: 'abc' is not a whole number"},
      {"iface options.play.difficulty 1.5", "iface options.play.difficulty: '1.5' is not a whole number"},
      {"iface options.play.difficulty 0x10", "iface options.play.difficulty: '0x10' is not a whole number"},
      {"ivar network.session.ivar3 +-1", "ivar network.session.ivar3: '+-1' is not a whole number"},
      {"ivar network.session.ivar3 -+1", "ivar network.session.ivar3: '-+1' is not a whole number"},
      {"iface options.play.difficulty ++1", "iface options.play.difficulty: '++1' is not a whole number"},
      {"ivar network.session.ivar3 +12", ""},
      {"iface options.play.difficulty -2147483648", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    // Both keys are erased before each row, so the count below measures only what this row's line
    // set.
    world.sessionInts.erase("network.session.ivar3");
    world.ifaceInts.erase("options.play.difficulty");
    std::string error;
    // A line is taken exactly when its row's error is empty, and the error text must match word
    // for word.
    EXPECT_EQ(world.AddMapLine(r.line, &error), r.error[0] == '\0');
    EXPECT_EQ(error, r.error);
    const size_t set =
        world.sessionInts.count("network.session.ivar3") + world.ifaceInts.count("options.play.difficulty");
    EXPECT_EQ(set, r.error[0] == '\0' ? 1u : 0u);
  }
  // The last row is the one that sets the difficulty, so INT_MIN is left in it.
  EXPECT_EQ(world.ifaceInts["options.play.difficulty"], INT_MIN) << "the int range's end is a whole number";
}

// A player's name is the rest of its line: the blanks between its words are
// kept, those after its last word (before a comment or the line's end) are not.
TEST_F(BadInputTest, APlayersNameEndsAtItsLastCharacterThatIsNotABlank) {
  // Trailing blanks and a '#' comment are dropped, even a '#' right after a word. Blanks and tabs
  // between words are kept, and a blank before the name is skipped.
  struct Row {
    const char* line;
    const char* name;
  } rows[] = {
      {"team 1 name Host   # the server", "Host"},
      {"team 1 name Host\t \t", "Host"},
      {"team 1 name Host of  the\tGame \t# the host", "Host of  the\tGame"},
      {"team 1 name \tHost", "Host"},
      {"team 1 name Host#the server", "Host"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    // Each row uses a fresh World, so a name taken by an earlier row cannot pass for this row's.
    qxs::World map;
    std::string error;
    EXPECT_TRUE(map.AddMapLine(r.line, &error)) << error;
    EXPECT_EQ(map.teams[1].playerName, r.name);
  }
  qxs::World map;
  std::string error;
  // Blanks followed by a comment leave no name, so the line is refused.
  EXPECT_FALSE(map.AddMapLine("team 1 name \t  # no name", &error));
  EXPECT_EQ(error, "name needs a text");
}

// A map line that cannot mean what it says (a value that does not read
// whole, a word left over, an object option given twice) is refused with the
// reason and changes nothing. One that a map may hold though the plug-ins then meet bad
// input (a path without points, a TRN file or a player's craft that no file
// of the map or the product gives) is taken, with a console note.
TEST_F(BadInputTest, MapLinesThatCannotMeanWhatTheySayAreRefusedOthersTakenWithANote) {
  struct Row {
    const char* line;
    const char* error;  // "" when the line is taken
    const char* note;   // the console note of a line taken, "" for none
  } rows[] = {
      {"path odd 0 0 10", "path odd: 3 coordinates, not pairs of x and z", ""},
      {"path nan 0 0 nan 5", "path nan: 'nan' is not a coordinate (a finite decimal number within the float range)",
       ""},
      {"path huge 0 0 1e39 5", "path huge: '1e39' is not a coordinate (a finite decimal number within the float range)",
       ""},
      {"path hex 0x10 5", "path hex: '0x10' is not a coordinate (a finite decimal number within the float range)", ""},
      {"path junk 1.5x 5", "path junk: '1.5x' is not a coordinate (a finite decimal number within the float range)",
       ""},
      {"path tiny 1e-40 -1e-50", "", ""},
      {"path base 5 5", "path base: the map has a path of that name already", ""},
      {"path nothing", "", "map.txt: path nothing has no points"},
      {"path two 0 0 10 -10.5", "", ""},
      {"object avtank 1 at 0 0 heading nan",
       "heading: 'nan' is not a number of degrees (a finite decimal number within the float range)", ""},
      {"object avtank 1 at 0 0 heading 1e39",
       "heading: '1e39' is not a number of degrees (a finite decimal number within the float range)", ""},
      {"object avtank 1 at 1e-40 0 heading 1e-40", "", ""},
      {"object avtank 1 at 0 0 heading", "heading needs a number of degrees", ""},
      {"object avtank 1 at 0 0 label", "label needs a text", ""},
      {"object avtank 1 at 0 0 heading 90 label tank player", "", ""},
      {"object avtank 1 at 0 0 heading 90 heading 45", "object: 'heading' is given twice", ""},
      {"object avtank 1 at 0 0 label a label b", "object: 'label' is given twice", ""},
      {"object avtank 1 at 0 0 player player", "object: 'player' is given twice", ""},
      {"object avtank 1 at 0", "at needs x and z", ""},
      {"network bogus", "network is 'server' or 'client', not 'bogus'", ""},
      {"network server client", "'client' is left over after 'network server'", ""},
      {"network client", "", ""},
      {"terrain 0x10", "terrain: '0x10' is not a height (a finite decimal number within the float range)", ""},
      {"terrain 5 junk", "'junk' is left over after 'terrain 5'", ""},
      {"localteam 2 3", "'3' is left over after 'localteam 2'", ""},
      {"localteam 2x", "localteam needs a team 0-15", ""},
      {"teamplay now", "'now' is left over after 'teamplay'", ""},
      {"ivar x 1 junk", "'junk' is left over after 'ivar x 1'", ""},
      {"team 1 race longword", "race needs one letter, not 'longword'", ""},
      {"team 1 race 7", "race needs one letter, not '7'", ""},
      {"team 1 race a b", "'b' is left over after 'team 1 race a'", ""},
      {"team 1 race s", "", ""},
      {"team 1 scrap 5 junk", "'junk' is left over after 'team 1 scrap 5'", ""},
      {"team 1 scrap 1.5", "scrap needs a number", ""},
      {"team 1 power 5", "power needs two numbers", ""},
      {"team 1 scrap +-1", "scrap needs a number", ""},
      {"team 1 power +-1 10", "power needs two numbers", ""},
      {"team 1 power 5 +-1", "power needs two numbers", ""},
      {"team +-0 race a", "team needs a number 0-15 and a key", ""},
      {"object avtank +-0 at 70 70", "object needs odf, team, place", ""},
      {"team 1 ally 2 x", "ally needs teams 0-15", ""},
      {"team 1 name Host of the Game", "", ""},
      {"team 2 odf nocraft nocraft nocraft nocraft",
       "'nocraft' is left over after 'team 2 odf nocraft nocraft nocraft'", ""},
      {"trn a.trn b.trn", "'b.trn' is left over after 'trn a.trn'", ""},
      {"trn absent.trn", "", "map.txt: trn absent.trn is no file of the map or the shared data"},
      {"trn MAP.TRN", "", ""},
      {"playerodf nocraft", "", "map.txt: playerodf nocraft names no ODF of the map or the shared data"},
      {"team 2 odf avtank nocraft", "", "map.txt: team 2 odf nocraft names no ODF of the map or the shared data"},
      {"playerodf AVTANK", "", ""},
  };
  // Each row starts from a fresh World holding avtank.odf, map.trn and a path "base" at (1, 2).
  // The rows "trn MAP.TRN" and "playerodf AVTANK" are taken without a note, so file lookups must
  // ignore case.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    qxs::World map;
    map.Files().Add("avtank.odf", "[GameObjectClass]\nclassLabel = wingman\n");
    map.Files().Add("map.trn", "[World]\nWorldLetter = a\n");
    map.AddPath("base", {{1.0f, 2.0f}});
    std::string error;
    EXPECT_EQ(map.AddMapLine(r.line, &error), r.error[0] == '\0');
    EXPECT_EQ(error, r.error);
    // The console is compared in full, so a refused line must add no note, and a taken line may
    // add at most its one expected note.
    EXPECT_EQ(map.console, r.note[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{r.note});
    // Taken lines skip the checks below. A refused one must leave every field at a fresh World's
    // value; for example, "path base 5 5" must keep base's single point at (1, 2).
    if (r.error[0] == '\0') continue;
    EXPECT_EQ(map.PathNames(), std::vector<std::string>{"base"}) << "a refused line changes nothing";
    EXPECT_EQ(map.FindPath("base")->points, (std::vector<std::pair<float, float>>{{1.0f, 2.0f}}));
    EXPECT_EQ(map.ObjectCount(), 0);
    EXPECT_FALSE(map.networkOn);
    EXPECT_FALSE(map.teamplay);
    EXPECT_EQ(map.localTeam, 1);
    EXPECT_EQ(map.terrainHeight, 0.0f);
    EXPECT_EQ(map.trnName, "");
    EXPECT_TRUE(map.sessionInts.empty());
    EXPECT_EQ(map.teams[1].race, 0);
    EXPECT_EQ(map.teams[1].scrap, 0);
    EXPECT_FALSE(map.teams[1].allied[2]);
  }
}
