// The blank editor mission as the editor meets it: the BlankEditor module
// loaded from disk, a map with its objects and AI paths, the session switches
// set, and the first frame's survey checked on the console and in the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Game.h"

namespace {

const std::string kModule = std::string(QX_PLUGIN_DIR) + "/BlankEditor.so";
const std::string kBlankMap = std::string(QX_DATA_DIR) + "/blank";

// Keys of the session switches the module reads from world().sessionInts; a test turns one on by
// setting its key before StartNew, so the module sees it when the first frame runs.
constexpr const char* kNavAtCapturePoints = "network.session.ivar127";
constexpr const char* kDataAtScrapSpawns = "network.session.ivar126";
constexpr const char* kSpawnAtAiSpawnPoints = "network.session.ivar125";
constexpr const char* kDeleteScrap = "network.session.ivar124";
constexpr const char* kDeleteGeysers = "network.session.ivar123";
constexpr const char* kDeleteSpawnBuoys = "network.session.ivar122";
constexpr const char* kReplaceGeysers = "network.session.ivar121";
constexpr const char* kStorageAtPools = "network.session.ivar120";

// Object count of the blank sample map; it matches "Total Objects on Map" in kSampleSurvey and is
// the base the marker test adds its built markers to.
constexpr int kSampleObjects = 8;

// The first frame's console output on the sample map, in order; tests also index into it, e.g.
// index 6 is the Pathpoints line.
const std::vector<std::string> kSampleSurvey = {
    "Map Size: 2048, 1024, Height: 120, Meters Per Grid: 8",
    "Total Objects on Map: 8",
    "Total Scrap: 3",
    "Total Geysers: 2",
    "Total Pools: 2",
    "Number of SpawnPoints: 2",
    "Number of Pathpoints: 14",
    "Number of Lava Fields: 1",
    "Number of Scrap Spawns: 1",
    "Number of Capture Points: 2",
    "Number of AI SpawnPoints: 2",
    "Number of AI Patrol Routes: 2",
    "Number of AI MineLayer Locations: 1",
};
// Tests compare console sizes with this: exactly one survey gives 13 lines, and a delete or
// replace switch adds exactly one message line after them.
constexpr size_t kSurveyLines = 13;

class BlankEditorTest : public ::testing::Test {
 protected:
  // Each fixture test starts with the module loaded but no map; tests needing the sample map call
  // LoadSampleMap before OpenMapAndSurvey, because the survey runs on the first frame.
  void SetUp() override { Open(game); }

  // A private copy of the module: its frame state starts fresh in every game.
  static void Open(qxs::Game& g) {
    std::string error;
    ASSERT_TRUE(g.Load(kModule, true, &error)) << error;
  }
  qxs::World& world() { return game.world(); }
  void LoadSampleMap() { ASSERT_TRUE(world().LoadMapFolder(kBlankMap)); }
  void SwitchOn(const char* name) { world().sessionInts[name] = 1; }
  // The editor opens the map: the mission starts and its first frame runs.
  void OpenMapAndSurvey() {
    game.StartNew();
    game.Frame();
  }

  // Linear scan over every handle, comparing class signature strings; results come in
  // world().Handles() order.
  std::vector<Handle> OfClass(const std::string& objectClass) {
    std::vector<Handle> found;
    for (Handle h : world().Handles()) {
      if (world().Find(h)->classSig == objectClass) found.push_back(h);
    }
    return found;
  }
  // The value of the survey's line that begins with `title` (e.g. "Total Scrap").
  int Reported(const std::string& title) {
    for (const std::string& line : world().console) {
      // Takes the first console line that starts with title plus ": " and parses the rest with
      // std::stoi; e.g. title "Total Scrap" (11 characters) on "Total Scrap: 3" skips 13
      // characters and yields 3.
      if (line.rfind(title + ": ", 0) == 0) return std::stoi(line.substr(title.size() + 2));
    }
    // A non-fatal failure; the -1 also makes the caller's EXPECT_EQ fail, so a missing line shows
    // up twice.
    ADD_FAILURE() << "no line " << title;
    return -1;
  }

  qxs::Game game;
};

// Byte-for-byte comparison, so a rebuilt object must keep exactly the same orientation and
// position, with no float tolerance.
bool SameMatrix(const Matrix& a, const Matrix& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST_F(BlankEditorTest, SampleMapSurveyPrintsItsThirteenLinesOnceAndChangesNothing) {
  LoadSampleMap();
  OpenMapAndSurvey();
  EXPECT_EQ(world().console, kSampleSurvey);
  // Twenty more frames with no new console lines, builds or removals show that the survey and its
  // switches act once only.
  game.Frames(20);
  EXPECT_EQ(world().console.size(), kSurveyLines) << "the survey runs on the first frame only";
  EXPECT_EQ(world().log.Count("BuildObject"), 0);
  EXPECT_EQ(world().log.Count("RemoveObject"), 0);
  EXPECT_EQ(world().ObjectCount(), kSampleObjects);
  EXPECT_EQ(world().Result().kind, qxs::Outcome::Running);
}

// Each name alone on a map, and the one survey line that counts it (none: no line does).
TEST(BlankEditorPaths, NamesAreMatchedByTheirBeginningsWithTheirCase) {
  // Every case checks all seven lines, so a name must raise exactly its expected line to 1 and
  // leave the other six at 0.
  const std::vector<std::string> kCountLines = {"Number of Capture Points",
                                                "Number of Scrap Spawns",
                                                "Number of AI SpawnPoints",
                                                "Number of AI Patrol Routes",
                                                "Number of AI MineLayer Locations",
                                                "Number of Lava Fields",
                                                "Total Pools"};
  struct Case {
    const char* path;
    const char* countedBy;
  };
  // Matching is by prefix and case-sensitive: "capturegoal" counts without digits while
  // "Capturegoal1" does not; any character may follow "team1" before "spawn", but "team1spawn1"
  // and the short "team1_" do not count; "Patrol" and "MLay" count after one or two leading
  // characters, not after zero or three.
  const Case kCases[] = {
      {"capturegoal1", "Number of Capture Points"},
      {"capturegoal", "Number of Capture Points"},
      {"Capturegoal1", nullptr},
      {"spwnscr7", "Number of Scrap Spawns"},
      {"spwnscr", "Number of Scrap Spawns"},
      {"team1_spawn1", "Number of AI SpawnPoints"},
      {"team1xspawnA", "Number of AI SpawnPoints"},
      {"team1spawn1", nullptr},
      {"team2_spawn1", nullptr},
      {"team1_", nullptr},
      {"team1", nullptr},
      {"1Patrol1", "Number of AI Patrol Routes"},
      {"12Patrol3", "Number of AI Patrol Routes"},
      {"1patrol1", nullptr},
      {"123Patrol1", nullptr},
      {"Patrol1", nullptr},
      {"12MLay1", "Number of AI MineLayer Locations"},
      {"1MLay", "Number of AI MineLayer Locations"},
      {"12mlay1", nullptr},
      {"lavafield3", "Number of Lava Fields"},
      {"Lavafield3", nullptr},
      {"pool", "Total Pools"},
      {"pools_east", "Total Pools"},
      {"Pool1", nullptr},
      {"P", nullptr},
      {"", nullptr},
      {"%s%n%s%n", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("path '") + c.path + "'");
    qxs::Game g;
    std::string error;
    ASSERT_TRUE(g.Load(kModule, true, &error)) << error;
    // A single one-point path and no map loaded, so the Pathpoints line always reads 1 and every
    // other count comes only from this name.
    g.world().AddPath(c.path, {{10.0f, 10.0f}});
    g.StartNew();
    g.Frame();
    const auto& console = g.world().console;
    // Empty names and format text still give a survey of exactly 13 lines.
    ASSERT_EQ(console.size(), kSurveyLines);
    EXPECT_EQ(console[6], "Number of Pathpoints: 1");
    for (const std::string& title : kCountLines) {
      // E.g. "spwnscr" expects "Number of Scrap Spawns: 1" and ": 0" on the other six lines; a
      // null countedBy expects 0 on all seven.
      int expected = c.countedBy && title == c.countedBy ? 1 : 0;
      EXPECT_NE(std::find(console.begin(), console.end(), title + ": " + std::to_string(expected)), console.end())
          << title;
    }
  }
}

TEST_F(BlankEditorTest, MarkerSwitchesBuildTheirObjectForTeamOneAtEachMatchingPathBeforeTheCounts) {
  struct Case {
    const char* name;
    const char* odf;
    std::vector<std::string> paths;
  };
  const Case kCases[] = {
      {kNavAtCapturePoints, "nparr", {"capturegoal1", "capturegoal2"}},
      {kDataAtScrapSpawns, "obdata", {"spwnscr1"}},
      {kSpawnAtAiSpawnPoints, "spawn", {"team1_spawn1", "team1_spawn2"}},
      {kStorageAtPools, "abstor", {"pool1", "pool2"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    qxs::Game g;
    Open(g);
    ASSERT_TRUE(g.world().LoadMapFolder(kBlankMap));
    // Setting -1 rather than 1 shows the switch tests for nonzero, not for 1.
    g.world().sessionInts[c.name] = -1;  // any value but 0 is on
    g.StartNew();
    g.Frame();
    auto builds = g.world().log.All("BuildObject");
    // One build per matching path, in path order; each build's arguments are the odf, team "1",
    // "path <name>" and the new handle.
    ASSERT_EQ(builds.size(), c.paths.size());
    for (size_t i = 0; i < builds.size(); ++i) {
      EXPECT_EQ(builds[i]->Arg(0), c.odf);
      EXPECT_EQ(builds[i]->Arg(1), "1");
      EXPECT_EQ(builds[i]->Arg(2), "path " + c.paths[i]);
      const qxs::Object* marker = g.world().Find(std::stoi(builds[i]->Arg(3)));
      ASSERT_NE(marker, nullptr);
      EXPECT_EQ(marker->team, 1);
      const qxs::Path* path = g.world().FindPath(c.paths[i]);
      // The marker stands at the path's first point: the point's first value is x and its second
      // is z.
      EXPECT_EQ(marker->where.posit.x, path->points[0].first);
      EXPECT_EQ(marker->where.posit.z, path->points[0].second);
    }
    const qxs::Event* firstLine = g.world().log.First("PrintConsoleMessage");
    ASSERT_NE(firstLine, nullptr);
    // The last build event must come before the first console print, so the markers exist when the
    // object total is counted.
    EXPECT_LT(builds.back(), firstLine) << "the markers stand before the counts are printed";
    const auto& console = g.world().console;
    ASSERT_EQ(console.size(), kSurveyLines);
    // Markers are counted in the total: e.g. two capture goals give 8 + 2 = 10.
    EXPECT_EQ(console[1], "Total Objects on Map: " + std::to_string(kSampleObjects + c.paths.size()));
  }
}

TEST_F(BlankEditorTest, AiSpawnPointMarkersAreSpawnBuoysAndCountAsSuch) {
  LoadSampleMap();
  SwitchOn(kSpawnAtAiSpawnPoints);
  OpenMapAndSurvey();
  // The two AI spawn markers are spawn buoys, so the sample map's 2 spawn points read as 2 + 2 =
  // 4, while the AI spawn path count stays 2.
  EXPECT_EQ(Reported("Number of SpawnPoints"), 4);
  EXPECT_EQ(Reported("Number of AI SpawnPoints"), 2);
}

TEST_F(BlankEditorTest, DeleteSwitchesRemoveTheListedObjectsStillAround) {
  struct Case {
    const char* name;
    const char* message;
    const char* objectClass;
  };
  const Case kCases[] = {
      {kDeleteScrap, "!-- Deleteing all Scrap on map --!", "CLASS_SCRAP"},
      {kDeleteGeysers, "!-- Deleteing all Geysers on map --!", "CLASS_DEPOSIT"},
      {kDeleteSpawnBuoys, "!-- Deleteing all Spawnpoints on map --!", "CLASS_SPAWNBUOY"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    qxs::Game g;
    Open(g);
    qxs::World& w = g.world();
    ASSERT_TRUE(w.LoadMapFolder(kBlankMap));
    w.sessionInts[c.name] = 1;
    // The module has listed the objects once StartNew returns; the removal below happens after
    // that list is taken and before the first frame.
    g.StartNew();
    std::vector<Handle> listed;
    for (Handle h : w.Handles()) {
      if (w.Find(h)->classSig == c.objectClass) listed.push_back(h);
    }
    ASSERT_GE(listed.size(), 2u);
    w.Remove(listed.front());  // listed, but gone before the survey
    // Objects that must survive, e.g. for scrap: 7 objects left after the removal minus the 2
    // listed scrap still present gives 5.
    int others = w.ObjectCount() - static_cast<int>(listed.size() - 1);
    g.Frame();
    // The survey's 13 lines come first and the delete message last.
    ASSERT_EQ(w.console.size(), kSurveyLines + 1);
    EXPECT_EQ(w.console.back(), c.message);
    std::vector<std::string> removed;
    for (const qxs::Event* e : w.log.All("RemoveObject")) removed.push_back(e->Arg(0));
    std::vector<std::string> expected;
    for (size_t i = 1; i < listed.size(); ++i) expected.push_back(std::to_string(listed[i]));
    EXPECT_EQ(removed, expected) << "the gone one is not removed again, the others in list order";
    EXPECT_EQ(w.ObjectCount(), others) << "objects of other classes stay";
  }
}

TEST_F(BlankEditorTest, ReplaceSwitchRebuildsEachGeyserInPlaceOnce) {
  LoadSampleMap();
  Matrix turned;
  turned.right = Vector{0.0f, 0.0f, -1.0f};
  turned.front = Vector{1.0f, 0.0f, 0.0f};
  turned.posit = Vector{1500.0f, 7.0f, 200.0f};
  // A geyser turned a quarter turn, on team 3, with a suffixed raw name; its rebuild must pass
  // that raw name, yet the new object's odf must read "qxrgysr".
  world().PlaceMapObject("qxrgysr:1", 3, turned);  // a raw name with a suffix, as the host may give
  // Listed at StartNew but removed before the first frame, so it must not be replaced; 2 sample
  // geysers plus the turned one leave 3.
  Handle gone = world().PlaceMapObject("qxrgysr", 0, Matrix{});
  SwitchOn(kReplaceGeysers);
  game.StartNew();
  world().Remove(gone);
  struct Geyser {
    Handle handle;
    std::string rawName;
    int team;
    Matrix where;
  };
  std::vector<Geyser> before;
  for (Handle h : OfClass("CLASS_DEPOSIT")) {
    const qxs::Object* o = world().Find(h);
    before.push_back(Geyser{h, o->rawName, o->team, o->where});
  }
  ASSERT_EQ(before.size(), 3u);
  game.Frame();

  EXPECT_EQ(world().console.back(), "!-- Replacing all Geysers on map --!");
  auto removals = world().log.All("RemoveObject");
  auto builds = world().log.All("BuildObject");
  ASSERT_EQ(removals.size(), before.size()) << "one replacement per listed geyser, none for the new ones";
  ASSERT_EQ(builds.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i].rawName);
    EXPECT_EQ(removals[i]->Arg(0), std::to_string(before[i].handle));
    // Each removal must come before its matching build, and both follow the list's order.
    EXPECT_LT(removals[i], builds[i]) << "the old geyser goes before the new one is built";
    EXPECT_EQ(builds[i]->Arg(0), before[i].rawName);
    const qxs::Object* fresh = world().Find(std::stoi(builds[i]->Arg(3)));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->odf, "qxrgysr");
    EXPECT_EQ(fresh->team, before[i].team);
    EXPECT_TRUE(SameMatrix(fresh->where, before[i].where));
    EXPECT_EQ(world().Find(before[i].handle), nullptr);
  }
  EXPECT_EQ(OfClass("CLASS_DEPOSIT").size(), before.size());
  game.Frames(5);
  // Five more frames build nothing, so the new geysers are never replaced again.
  EXPECT_EQ(world().log.Count("BuildObject"), static_cast<int>(before.size()));
}

// With 4100 objects of each class, each list keeps 4096: scrap 0 to 4095 are removed and 4096
// geysers are replaced, giving 2 * 4096 removals and 4096 builds, while the object total, which
// has no cap, reads 8200.
TEST_F(BlankEditorTest, ListsStopAt4096Entries) {
  constexpr int kMore = 4100;
  // These ODFs give the placed objects their classes, so OfClass finds them as CLASS_SCRAP and
  // CLASS_DEPOSIT.
  world().Files().Add("npscr1.odf", "[GameObjectClass]\nclassLabel = scrap\n");
  world().Files().Add("qxrgysr.odf", "[GameObjectClass]\nclassLabel = deposit\n");
  std::vector<Handle> scrap, geysers;
  for (int i = 0; i < kMore; ++i) {
    Matrix at;
    at.posit = Vector{static_cast<float>(i), 0.0f, 0.0f};
    scrap.push_back(world().PlaceMapObject("npscr1", 0, at));
    geysers.push_back(world().PlaceMapObject("qxrgysr", 0, at));
  }
  SwitchOn(kDeleteScrap);
  SwitchOn(kReplaceGeysers);
  OpenMapAndSurvey();

  EXPECT_EQ(Reported("Total Objects on Map"), 2 * kMore);
  EXPECT_EQ(Reported("Total Scrap"), 4096);
  EXPECT_EQ(Reported("Total Geysers"), 4096);
  // The list's last entry is removed exactly once.
  EXPECT_EQ(world().log.Count("RemoveObject", std::to_string(scrap[4095])), 1);
  for (int i = 4096; i < kMore; ++i) {
    EXPECT_NE(world().Find(scrap[static_cast<size_t>(i)]), nullptr) << "scrap past the list's end stays";
    EXPECT_NE(world().Find(geysers[static_cast<size_t>(i)]), nullptr) << "geysers past the list's end are not replaced";
  }
  EXPECT_EQ(world().log.Count("RemoveObject"), 2 * 4096);
  EXPECT_EQ(world().log.Count("BuildObject"), 4096);
  EXPECT_EQ(OfClass("CLASS_SCRAP").size(), static_cast<size_t>(kMore - 4096));
  // The deposit count stays 4100: the 4096 replaced geysers are rebuilt and the 4 beyond the list
  // stay as placed.
  EXPECT_EQ(OfClass("CLASS_DEPOSIT").size(), static_cast<size_t>(kMore));
}

TEST_F(BlankEditorTest, SaveWritesNothingAndALoadedMissionSurveysAgain) {
  // Saving before any frame, right after the first, and later all give an empty save with no
  // stream records.
  for (int frame : {0, 1, 4}) {
    SCOPED_TRACE("saved at frame " + std::to_string(frame));
    qxs::Game played;
    Open(played);
    ASSERT_TRUE(played.world().LoadMapFolder(kBlankMap));
    played.StartNew();
    played.Frames(frame);
    qxs::SavedGame saved = played.Save();
    EXPECT_TRUE(saved.saveResult);
    EXPECT_TRUE(saved.bytes.empty());
    EXPECT_TRUE(played.world().stream.Records().empty());

    for (bool garbage : {false, true}) {
      qxs::SavedGame load = saved;
      // Seven bytes the module never wrote; Restore then returns false and the console reports all
      // 7 unread.
      if (garbage) load.bytes = {1, 2, 3, 4, 5, 6, 7};  // a saved game from elsewhere, or cut short
      qxs::Game loaded;
      Open(loaded);
      // Bytes the mission never wrote are left unread: the host refuses them.
      EXPECT_EQ(loaded.Restore(load), !garbage);
      EXPECT_EQ(loaded.world().stream.Calls(), 0) << "nothing is read";
      if (garbage) {
        EXPECT_EQ(loaded.world().console.back(), "load: the plug-in left 7 of the 7 saved bytes unread");
      }
      size_t before = loaded.world().console.size();
      loaded.Frames(3);
      const auto& console = loaded.world().console;
      // The loaded mission surveys once on its first frame, however late the save was taken.
      ASSERT_EQ(console.size(), before + kSurveyLines) << "one survey on the first frame after the load";
      EXPECT_EQ(console[before], kSampleSurvey[0]);
      EXPECT_EQ(console[before + 6], kSampleSurvey[6]);
      EXPECT_EQ(loaded.world().Result().kind, qxs::Outcome::Running);
    }
  }
}

// Missing files, missing sections, non-numbers and missing keys read as 0, fractions cut toward
// zero (2047.9 gives 2047, -3.7 gives -3), and values past int range clamp, e.g. 1e30 and 3e9 give
// 2147483647 and -1e30 gives -2147483648.
TEST_F(BlankEditorTest, MapSizeLineFromTheTrn) {
  struct Case {
    const char* trn;  // null: the map's TRN file is missing
    const char* line;
  };
  const Case kCases[] = {
      {"[Size]\nWidth = 2048\nDepth = 1024\nMetersPerGrid = 8\n",
       "Map Size: 2048, 1024, Height: 0, Meters Per Grid: 8"},
      {nullptr, "Map Size: 0, 0, Height: 0, Meters Per Grid: 0"},
      {"[World]\nWorldLetter = a\n", "Map Size: 0, 0, Height: 0, Meters Per Grid: 0"},
      {"[Size]\nWidth = wide\nDepth =\nHeight = -\n", "Map Size: 0, 0, Height: 0, Meters Per Grid: 0"},
      {"[Size]\nWidth = 2047.9\nDepth = -3.7\nHeight = 0.5\nMetersPerGrid = 8\n",
       "Map Size: 2047, -3, Height: 0, Meters Per Grid: 8"},
      {"[Size]\nWidth = 1e30\nDepth = -1e30\nHeight = 3e9\nMetersPerGrid = 2147483647\n",
       "Map Size: 2147483647, -2147483648, Height: 2147483647, Meters Per Grid: 2147483647"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    qxs::Game g;
    Open(g);
    // No map is loaded, so the only TRN the module can read is the one added here; openOdfs must
    // be 0 afterwards in every case, the missing file included.
    g.world().trnName = "edited.trn";
    if (c.trn) g.world().Files().Add("edited.trn", c.trn);
    g.StartNew();
    g.Frame();
    ASSERT_EQ(g.world().console.size(), kSurveyLines);
    EXPECT_EQ(g.world().console[0], c.line);
    EXPECT_EQ(g.world().openOdfs, 0) << "the TRN is closed again";
  }
}

TEST_F(BlankEditorTest, EveryObjectReportedCountsEvenWithoutAClass) {
  LoadSampleMap();
  game.StartNew();
  // Handle 0 and a handle the world never had each raise the total by one, 8 + 2 = 10, while the
  // class counts stay as the map gives them.
  game.ObjectAdded(0);
  game.ObjectAdded(123456);  // never an object of this world
  game.Frame();
  EXPECT_EQ(Reported("Total Objects on Map"), kSampleObjects + 2);
  EXPECT_EQ(Reported("Total Scrap"), 3);
}
