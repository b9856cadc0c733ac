/*
 * Checks how objects built in the world are filed by their QXRClasslabel into per-team feature
 * lists in the rules engine, and how each entry's fields are read from the ODF. Each Build goes
 * through EngineTest's plugin to engine->ObjectAdded. The test then reads the lists and the bool,
 * int, float and handle blocks by layout constant, team and entry index. Entries fill in build
 * order, so looping cases keep a counter n that tracks the entry the next object will take.
 */
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FeatureLists.h"

namespace {

using namespace layout;
using Handles = std::vector<Handle>;

class FeatureRegistrationsTest : public EngineTest {
 protected:
  // The engine builds QXRsatviewoff markers and QXRtapgysr taps itself, so their ODFs must exist
  // before any object is reported. "player" gives SetPlayer a plain object to stand for the
  // player.
  void SetUp() override {
    EngineTest::SetUp();
    Odf("QXRsatviewoff", "[GameObjectClass]\nclassLabel = i76building\n");
    Odf("QXRsatviewon", "[GameObjectClass]\nclassLabel = i76building\n");
    Odf("QXRtapgysr", "[GameObjectClass]\nclassLabel = i76building\n");
    Odf("player", "[GameObjectClass]\nclassLabel = wingman\n");
  }
  // An object with this QXRClasslabel and these further [GameObjectClass] keys.
  Handle BuildLabelled(const std::string& label, int team, const std::string& keys = "",
                       const std::string& sections = "") {
    // Every call rewrites the one "thing" ODF, so each object takes the text current at its own
    // build. `keys` stays inside [GameObjectClass]; `sections` must bring its own headers.
    Odf("thing", "[GameObjectClass]\nclassLabel = i76building\nQXRClasslabel = " + label + "\n" + keys + sections);
    return Build("thing", team);
  }
  // The same, placed with the map under a map label and then reported.
  Handle PlaceLabelled(const std::string& label, int team, const std::string& mapLabel, const std::string& keys) {
    Odf("thing", "[GameObjectClass]\nclassLabel = i76building\nQXRClasslabel = " + label + "\n" + keys);
    // The map label exists only on a map-placed object, and the engine is told of it by the
    // explicit ObjectAdded below.
    Handle h = world.PlaceMapObject("thing", team, Matrix{}, mapLabel);
    engine->ObjectAdded(h);
    return h;
  }
};

}  // namespace

TEST_F(FeatureRegistrationsTest, ComputerMinelayersAndPatrolShipsByTheirWholeLabel) {
  // Team 3 has a player, so the team-3 rows show that minelayers and patrol ships are filed only
  // for teams without one.
  world.SetPlayer(3, Build("player", 3));
  struct Case {
    const char* label;
    int team;
    bool minelayer, patrol;
  } cases[] = {{"DLLMinelayer", 2, true, false},   {"dllminelayer", 4, true, false},
               {"DLLMinelayerX", 5, false, false}, {"DLLMinelayer", 3, false, false},  // team 3 has a player
               {"DLLPatrolship", 6, false, true},  {"DLLPatrolship", 3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.label << " team " << c.team);
    Handle h = BuildLabelled(c.label, c.team);
    EXPECT_EQ(MinelayerList(*engine).Contains(c.team, h), c.minelayer);
    EXPECT_EQ(PatrolShipList(*engine).Contains(c.team, h), c.patrol);
  }
}

TEST_F(FeatureRegistrationsTest, FuryUnitsTowersAndGeyserTaps) {
  Handle fury = BuildLabelled("FuryTank", 2);
  // "furx" stays out of the fury list while "FuryTank" is filed, so the expected list holds only
  // the first.
  BuildLabelled("furx", 2);
  EXPECT_EQ(Entries(FuryList(*engine), 2), (Handles{fury}));
  Handle tower = BuildLabelled("tower", 4);
  EXPECT_EQ(Entries(TowerList(*engine), 4), (Handles{tower}));

  Odf("geyser", "[GameObjectClass]\nclassLabel = i76building\nQXRClasslabel = gysr\nHeightOffset = 5\n");
  // At(x, z, y) puts the geyser at posit (100, 1, 200).
  Matrix where = At(100.0f, 200.0f, 1.0f);
  where.front = Vector{0.6f, 0.0f, 0.8f};
  // HeightOffset 5 lifts the geyser from y 1 to 6, but the tap is built from the matrix the geyser
  // was given.
  Handle geyser = Build("geyser", 3, where);
  ASSERT_EQ(world.log.Count("BuildObject", "QXRtapgysr"), 1);
  const qxs::Event* built = world.log.First("BuildObject", "QXRtapgysr");
  EXPECT_EQ(built->Arg(1), "0") << "geyser taps belong to team 0";
  // The tap's handle is read from the logged BuildObject call's fourth argument, as text.
  const qxs::Object* tap = world.Find(std::stoi(built->Arg(3)));
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(tap->where.posit.y, 1.0f) << "where the geyser was placed, before its height offset";
  EXPECT_EQ(tap->where.front.x, 0.6f);
  EXPECT_EQ(world.Find(geyser)->where.posit.y, 6.0f);
}

TEST_F(FeatureRegistrationsTest, CommandPostsTakeTheirAnimationWarningAndPower) {
  // Case 3 inherits from this base through classLabel, taking animName2 = QXRloop and
  // RequiresLungPower from it.
  Odf("postbase", "[GameObjectClass]\nanimName2 = QXRloop\nRequiresLungPower = true\n");
  struct Case {
    std::string keys;
    bool animated;
    const char* warning;
    bool qx1, qx2, lung;
  } cases[] = {
      {"animName1 = QXRoff\nanimName4 = qxrLOOP\nRequiresQX1Power = true\n[HQCPClass]\nWarningSound = alarm.wav\n",
       true, "alarm.wav", true, false, false},
      {"animName1 = QXRloop\nRequiresQX2Power = true\n", false, "", false, true, false},
      {"classLabel = postbase\nanimName16 = QXRoff\n", true, "", false, false, true},
      {"[HQCPClass]\nWarningSound = " + std::string(63, 'w') + "\n", false, nullptr, false, false, false},
  };
  // Case 4's warning sound is 63 characters and is kept whole; its nullptr row is checked against
  // this string.
  const std::string longWarning(63, 'w');
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Odf("post", "[GameObjectClass]\nQXRClasslabel = hqcp\n" + c.keys);
    Handle post = Build("post", 5);
    ASSERT_EQ(CommandPostList(*engine).Entry(5, n), post);
    EXPECT_EQ(engine->Bool(kCommandPostAnimated, 5, n), c.animated);
    EXPECT_STREQ(engine->commandPostWarningSound[5][n], c.warning ? c.warning : longWarning.c_str());
    EXPECT_EQ(engine->Bool(kCommandPostRequiresQX1Power, 5, n), c.qx1);
    EXPECT_EQ(engine->Bool(kCommandPostRequiresQX2Power, 5, n), c.qx2);
    EXPECT_EQ(engine->Bool(kCommandPostRequiresLungPower, 5, n), c.lung);
    ++n;
  }
}

TEST_F(FeatureRegistrationsTest, LaunchPadTimesAreKeptInFrames) {
  struct Case {
    const char* keys;
    float interval, downTime;
  } cases[] = {
      {"TransportInterval = 30\n", 600.0f, 30.0f},
      {"TransportInterval = 90\n", 900.0f, 30.0f},
      {"TransportInterval = 0\n", 0.0f, 0.0f},
      {"", 0.0f, 0.0f},
      {"TransportInterval = 60\nDownTime = 100\n", 600.0f, 600.0f},
      {"TransportInterval = -5\nDownTime = 2\n", -50.0f, -50.0f},
      {"TransportInterval = 120\nDownTime = 4.5\n", 1200.0f, 45.0f},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    BuildLabelled("lpad", 6, "", std::string("[LaunchPadClass]\n") + c.keys);
    EXPECT_EQ(engine->Float(kLaunchPadInterval, 6, n), c.interval);
    EXPECT_EQ(engine->Float(kLaunchPadDownTime, 6, n), c.downTime);
    ++n;
  }
  const std::string transport(63, 't');
  // "LPAD" in upper case still files as a launch pad. Its 63-character transport name is kept in
  // full, and entry 0, which had no TransportName, stays empty.
  Handle pad = BuildLabelled(
      "LPAD", 6, "", "[LaunchPadClass]\nPilotAmount = 3\nScrapAmount = 20\nTransportName = " + transport + "\n");
  ASSERT_EQ(LaunchPadList(*engine).Entry(6, n), pad);
  EXPECT_EQ(engine->Int(kLaunchPadPilotAmount, 6, n), 3);
  EXPECT_EQ(engine->Int(kLaunchPadScrapAmount, 6, n), 20);
  EXPECT_EQ(engine->launchPadTransportName[6][n], transport);
  EXPECT_STREQ(engine->launchPadTransportName[6][0], "");
}

TEST_F(FeatureRegistrationsTest, TheFirstCommTowerMakesTheSatelliteViewAvailable) {
  Handle first = BuildLabelled("commtower", 7, "animName1 = QXRoff\nanimName2 = QXRloop\nRequiresQX2Power = true\n");
  ASSERT_EQ(Entries(CommTowerList(*engine), 7), (Handles{first}));
  EXPECT_TRUE(engine->Bool(kCommAnimated, 7, 0));
  EXPECT_TRUE(engine->Bool(kCommRequiresQX2Power, 7, 0));
  EXPECT_FALSE(engine->Bool(kCommRequiresQX1Power, 7, 0));
  EXPECT_EQ(engine->Hnd(kLatestCommTower, 7), first);
  // The first comm tower of a team without the view on builds an off marker for that team at the
  // far point, x = -4000.
  Handle off = engine->Hnd(kSatViewOffMarker, 7);
  ASSERT_TRUE(Around(off));
  EXPECT_EQ(world.Find(off)->odf, "QXRsatviewoff");
  EXPECT_EQ(world.Find(off)->team, 7);
  EXPECT_EQ(world.Find(off)->where.posit.x, -4000.0f);

  Handle second = BuildLabelled("comm", 7);
  EXPECT_EQ(engine->Hnd(kLatestCommTower, 7), second);
  // A second tower only moves the latest-tower handle; the marker and its single BuildObject call
  // stay as they were.
  EXPECT_EQ(engine->Hnd(kSatViewOffMarker, 7), off);
  EXPECT_EQ(world.log.Count("BuildObject", "QXRsatviewoff"), 1);

  // With the view switched on (its on marker around) no off marker is built.
  Handle on = Build("QXRsatviewon", 8);
  BuildLabelled("comm", 8);
  EXPECT_TRUE(Around(on));
  EXPECT_EQ(engine->Hnd(kSatViewOffMarker, 8), 0);
}

TEST_F(FeatureRegistrationsTest, ApcsAreDependentAndKeepTheirReloadTime) {
  // Without reloadTime an APC keeps 5 seconds. Unlike launch pad times, this value stays in
  // seconds, and the APC's independence is set to 0.
  Handle standard = BuildLabelled("apc", 2);
  Handle quick = BuildLabelled("APCx", 2, "", "[APCClass]\nreloadTime = 1.5\n");
  EXPECT_EQ(Entries(ApcList(*engine), 2), (Handles{standard, quick}));
  EXPECT_EQ(engine->Float(kApcReloadTime, 2, 0), 5.0f) << "seconds";
  EXPECT_EQ(engine->Float(kApcReloadTime, 2, 1), 1.5f);
  EXPECT_EQ(world.Find(standard)->independence, 0);
}

TEST_F(FeatureRegistrationsTest, PortalsTakeEverySettingWithTheirAdjustments) {
  Handle plain = BuildLabelled("portal", 3);
  const std::string effect(63, 'e');
  Handle set = BuildLabelled("Portal", 3,
                             "animName1 = QXRloop\nanimName2 = QXRoff\nRequiresQX1Power = true\n"
                             "RequiresLungPower = true\nunitName = Gate One\n",
                             "[TeleportalClass]\nPortalEffectIn = fxin\nPortalEffectOut = fxout\n"
                             "PortalEffectVehicle = " +
                                 effect +
                                 "\nTeleporterChannel = 4\nShowChannel = false\n"
                                 "CanEnter = false\nCanExit = false\nRandomDestination = true\n"
                                 "RandomUsesChannels = false\nTeleportFilter = 0\nExitVelocity = 25\n"
                                 "ExitForwardOnly = true\nPortalTargetRange = 30\nTeleportTeamFilter = 0\n"
                                 "DestinationTeamFilter = 0\n");
  Handle filtered = BuildLabelled("portal", 3, "",
                                  "[TeleportalClass]\nTeleportFilter = 2\nTeleportTeamFilter = 1\n"
                                  "DestinationTeamFilter = 4\n");
  ASSERT_EQ(Entries(PortalList(*engine), 3), (Handles{plain, set, filtered}));
  struct Field {
    const char* name;
    std::function<double(int n)> value;
    double plain, set, filtered;
  } fields[] = {
      {"animated", [&](int n) { return engine->Bool(kPortalAnimated, 3, n); }, 0, 1, 0},
      {"channel", [&](int n) { return engine->Int(kPortalChannel, 3, n); }, 0, 4, 0},
      {"show channel", [&](int n) { return engine->Bool(kPortalShowChannel, 3, n); }, 1, 0, 1},
      {"can enter", [&](int n) { return engine->Bool(kPortalCanEnter, 3, n); }, 1, 0, 1},
      {"can exit", [&](int n) { return engine->Bool(kPortalCanExit, 3, n); }, 1, 0, 1},
      {"random", [&](int n) { return engine->Bool(kPortalRandomDestination, 3, n); }, 0, 1, 0},
      {"random uses channels", [&](int n) { return engine->Bool(kPortalRandomUsesChannels, 3, n); }, 1, 0, 1},
      {"qx1 power", [&](int n) { return engine->Bool(kPortalRequiresQX1Power, 3, n); }, 0, 1, 0},
      {"qx2 power", [&](int n) { return engine->Bool(kPortalRequiresQX2Power, 3, n); }, 0, 0, 0},
      {"lung power", [&](int n) { return engine->Bool(kPortalRequiresLungPower, 3, n); }, 0, 1, 0},
      {"class filter", [&](int n) { return engine->Int(kPortalTeleportFilter, 3, n); }, 3, 3, 2},
      {"exit velocity", [&](int n) { return engine->Int(kPortalExitVelocity, 3, n); }, 0, 25, 0},
      {"forward only", [&](int n) { return engine->Bool(kPortalExitForwardOnly, 3, n); }, 0, 1, 0},
      {"range", [&](int n) { return engine->Float(kPortalTargetRange, 3, n); }, 10, 30, 10},
      {"traveller teams", [&](int n) { return engine->Int(kPortalTeleportTeamFilter, 3, n); }, 7, 7, 1},
      {"destination teams", [&](int n) { return engine->Int(kPortalDestinationTeamFilter, 3, n); }, 3, 7, 4},
  };
  for (const Field& f : fields) {
    EXPECT_EQ(f.value(0), f.plain) << f.name;
    EXPECT_EQ(f.value(1), f.set) << f.name;
    EXPECT_EQ(f.value(2), f.filtered) << f.name;
  }
  EXPECT_STREQ(engine->portalEffectIn[3][1], "fxin");
  EXPECT_STREQ(engine->portalEffectOut[3][1], "fxout");
  // The vehicle effect is 63 characters and is stored whole, like the other 63-character names.
  EXPECT_EQ(engine->portalEffectVehicle[3][1], effect);
  EXPECT_STREQ(engine->portalUnitName[3][1], "Gate One");
  EXPECT_STREQ(engine->portalEffectIn[3][0], "");
}

TEST_F(FeatureRegistrationsTest, AChannelMapLabelTunesThePortal) {
  struct Case {
    const char* mapLabel;
    int channel;
  } cases[] = {{"channel_12", 12}, {"CHANNEL_7b", 7}, {"Channel_X", 0},      {"channel_", 0},
               {"chan_12", 5},     {"", 5},           {"gate_channel_3", 5}, {"channel_99999999999999", INT_MAX}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mapLabel);
    PlaceLabelled("portal", 4, c.mapLabel, "[TeleportalClass]\nTeleporterChannel = 5\n");
    EXPECT_EQ(engine->Int(kPortalChannel, 4, n++), c.channel);
  }
}

TEST_F(FeatureRegistrationsTest, PortalSwitchesAreNoPortals) {
  // A portal switch reads PortalChannel rather than TeleporterChannel, and goes to its own list,
  // never to the portal list.
  Handle portalSwitch = BuildLabelled("portswitch", 5, "", "[TeleportalClass]\nPortalChannel = 9\n");
  EXPECT_EQ(Entries(PortalSwitchList(*engine), 5), (Handles{portalSwitch}));
  EXPECT_EQ(engine->Int(kPortalSwitchChannel, 5, 0), 9);
  EXPECT_EQ(PortalList(*engine).Count(5), 0);
}

// A full list files nothing, writes none of the entry's fields and builds no marker.
TEST_F(FeatureRegistrationsTest, FullListsTakeNoEntry) {
  struct Case {
    const char* label;
    const ListLayout* list;
  } cases[] = {{"fury", &kFuryList},
               {"hqcp", &kCommandPostList},
               {"lpad", &kLaunchPadList},
               {"towe", &kTowerList},
               {"comm", &kCommTowerList},
               {"apc", &kApcList},
               {"portal", &kPortalList},
               {"portswitch", &kPortalSwitchList},
               {"DLLMinelayer", &kMinelayerList},
               {"DLLPatrolship", &kPatrolShipList}};
  const std::string keys = "animName1 = QXRloop\nanimName2 = QXRoff\nRequiresQX1Power = true\n";
  const std::string sections =
      "[HQCPClass]\nWarningSound = w.wav\n[LaunchPadClass]\nTransportInterval = 90\nTransportName = t\n"
      "[APCClass]\nreloadTime = 9\n[TeleportalClass]\nTeleporterChannel = 3\nPortalChannel = 3\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Setting team 9's count to kListEntries makes the list full before the object arrives.
    engine->Int(c.list->count, 9) = kListEntries;
    Handle h = BuildLabelled(c.label, 9, keys, sections);
    EXPECT_EQ(engine->Int(c.list->count, 9), kListEntries);
    // Team 10's row begins right after team 9's last entry, so an overrunning write would show up
    // in team 10's count, first handle or entry-0 fields.
    EXPECT_EQ(engine->Int(c.list->count, 10), 0);
    EXPECT_EQ(engine->Hnd(ListRows{c.list->entriesFirst}, 10, 0), 0) << "nothing written past team 9's entries";
    // Even the APC, which a registered entry sets to 0, keeps independence 1 when its list is
    // full.
    EXPECT_EQ(world.Find(h)->independence, 1);
  }
  // A full comm tower list builds no satellite off marker and leaves the latest tower unset.
  EXPECT_EQ(engine->Hnd(kSatViewOffMarker, 9), 0);
  EXPECT_EQ(engine->Hnd(kLatestCommTower, 9), 0);
  // Entry 0 of team 10 is where fields for a would-be entry past team 9's last would fall, so each
  // stays zero or empty.
  EXPECT_FALSE(engine->Bool(kCommandPostAnimated, 10, 0));
  EXPECT_FALSE(engine->Bool(kPortalAnimated, 10, 0));
  EXPECT_STREQ(engine->commandPostWarningSound[10][0], "");
  EXPECT_STREQ(engine->launchPadTransportName[10][0], "");
  EXPECT_EQ(engine->Float(kLaunchPadInterval, 10, 0), 0.0f);
  EXPECT_EQ(engine->Float(kApcReloadTime, 10, 0), 0.0f);
  EXPECT_EQ(engine->Int(kPortalChannel, 10, 0), 0);
  EXPECT_EQ(engine->Int(kPortalSwitchChannel, 10, 0), 0);
}
