/*
 * Checks the host calls a mission script makes against the fixture's `world`: object information,
 * ODF readers, weapons, nearest and nearby searches, labels, pilots, the cockpit timer, deploying
 * and orders. Each test builds objects through the calls or directly on `world`, then reads
 * results back through the calls, `world.Find` or `world.log`. After `qxs::Install` puts a
 * restored copy in place, later calls act on that copy until `world` is installed again. A Deploy
 * takes effect only when `world.AfterFrame` runs, so deploy tests step frames between checks.
 */
#include "Game.h"
#include "host/StandInFixture.h"

// The name is cut to 63 characters, but the class still comes from the ODF stored under the full
// 70-character name, so the lookup uses the uncut name.
TEST_F(StandInTest, ObjectInfoIsCutToSixtyThreeCharacters) {
  std::string longName(70, 'x');
  world.Files().Add(longName + ".odf", "[GameObjectClass]\nclassLabel = wingman\n");
  Handle h = BuildObject(longName.c_str(), 1, At(0, 0));
  char text[kInfoTextSize];
  ASSERT_TRUE(GetObjInfo(h, InfoOdfName, text));
  EXPECT_EQ(std::string(text), std::string(63, 'x'));
  // The ODF's class label comes back upper-cased after CLASS_: wingman gives CLASS_WINGMAN.
  ASSERT_TRUE(GetObjInfo(h, InfoClass, text));
  EXPECT_STREQ(text, "CLASS_WINGMAN");
}

TEST_F(StandInTest, ObjectInfoSelectors) {
  // Adding and then removing avtank:1.odf makes sure no such file exists, so the object's ODF must
  // be found from the part before the colon.
  world.Files().Add("avtank:1.odf", "");  // no such file in the game; only "avtank" is real
  world.Files().Remove("avtank:1.odf");
  Handle h = world.PlaceMapObject("avtank:1", 1, At(0, 0), "tank_1");
  char text[kInfoTextSize];
  struct Row {
    ObjectInfoType type;
    const char* expected;
  } rows[] = {{InfoOdfName, "avtank:1"},
              {InfoOdfFile, "avtank.odf"},
              {InfoClass, "CLASS_WINGMAN"},
              {ObjectInfoType(InfoWeapon0), "gchain"},
              {ObjectInfoType(InfoWeaponFile0), "gchain.odf"},
              {ObjectInfoType(InfoItemClass0), "CLASS_MACHINEGUN"},
              {ObjectInfoType(InfoWeapon0 + 1), ""}};
  // An empty hardpoint, as slot 1 is here, writes an empty string rather than leaving the previous
  // row's text.
  for (const Row& r : rows) {
    GetObjInfo(h, r.type, text);
    EXPECT_STREQ(text, r.expected) << "selector " << r.type;
  }
  // GetHandle matches the map label in any case: TANK_1 finds tank_1.
  EXPECT_STREQ(GetLabel(h), "tank_1");
  EXPECT_EQ(GetHandle("TANK_1"), h);
}

TEST_F(StandInTest, OdfReadersReportWhetherTheKeyWasFound) {
  world.Files().Add("keys.odf",
                    "[S]\nnumber = 12\nbad = twelve\nreal = 2.5\nflag = true\ncolour = 0xFFFF4000\n"
                    "name = hello\n");
  // Each reader returns whether the key was found and could be read, and writes the given default
  // when it could not.
  int i = 0;
  EXPECT_TRUE(GetODFInt("keys.odf", "S", "number", &i, 5));
  EXPECT_EQ(i, 12);
  EXPECT_FALSE(GetODFInt("keys.odf", "S", "bad", &i, 5)) << "a value of the wrong type gives the default";
  EXPECT_EQ(i, 5);
  // A missing file acts like a missing key: false, and the default 6 is written.
  EXPECT_FALSE(GetODFInt("missing.odf", "S", "number", &i, 6));
  EXPECT_EQ(i, 6);
  float f = 0;
  EXPECT_TRUE(GetODFFloat("keys.odf", "S", "real", &f, 1.0f));
  EXPECT_EQ(f, 2.5f);
  bool b = false;
  EXPECT_TRUE(GetODFBool("keys.odf", "S", "flag", &b, false));
  EXPECT_TRUE(b);
  unsigned long c = 0;
  // A hex value is read whole, with its top byte 0xFF, into the unsigned long.
  EXPECT_TRUE(GetODFColor("keys.odf", "S", "colour", &c, 1));
  EXPECT_EQ(c, 0xFFFF4000ul);
  // The buffer starts as keep so the test can see whether a call wrote to it.
  char text[8] = "keep";
  EXPECT_FALSE(GetODFString("keys.odf", "S", "absent", sizeof text, text, nullptr));
  EXPECT_STREQ(text, "keep") << "no default: the buffer is left alone";
  // File, section and key match without .odf and in any case; size 4 leaves room for three letters
  // and the terminator, so hello becomes hel.
  EXPECT_TRUE(GetODFString("keys", "s", "NAME", 4, text, "x"));
  EXPECT_STREQ(text, "hel") << "bounded by the size given";
  EXPECT_FALSE(GetODFString("keys.odf", "S", "absent", sizeof text, text, "dflt"));
  EXPECT_STREQ(text, "dflt");
  // The .odf suffix is optional and case does not matter.
  EXPECT_TRUE(DoesODFExist("KEYS"));
  EXPECT_TRUE(DoesODFExist("keys.odf"));
  EXPECT_FALSE(DoesFileExist("/etc/passwd")) << "names resolve only inside the file store";
}

TEST_F(StandInTest, TickRateIsWrittenDuringTheCall) {
  world.tickRate = 20;
  int rate = 0;
  // The rate is written into the reference argument before the call returns.
  EnableHighTPS(rate);
  EXPECT_EQ(rate, 20);
}

TEST_F(StandInTest, GiveWeaponFillsSuccessiveHardpointsOfItsType) {
  Handle h = BuildObject("avtank", 1, At(0, 0));
  char text[kInfoTextSize];
  // The cannon goes to slot 2 and the two chain guns to slots 0 and 1, so a weapon takes only
  // hardpoints of its own type.
  GiveWeapon(h, "gcann");
  GetObjInfo(h, ObjectInfoType(InfoWeapon0 + 2), text);
  EXPECT_STREQ(text, "gcann");
  GiveWeapon(h, "gchain");
  GiveWeapon(h, "gchain");
  GetObjInfo(h, ObjectInfoType(InfoWeapon0 + 0), text);
  EXPECT_STREQ(text, "gchain");
  GetObjInfo(h, ObjectInfoType(InfoWeapon0 + 1), text);
  EXPECT_STREQ(text, "gchain");
  GiveWeapon(h, "");  // ignored
}

TEST_F(StandInTest, NearestEnemyPersonAndPowerup) {
  world.Files().Add("aspilo.odf", "[GameObjectClass]\nclassLabel = person\nmaxHealth = 100\n");
  world.Files().Add("apammo.odf", "[GameObjectClass]\nclassLabel = powerup\n");
  Handle bot = BuildObject("avtank", 11, At(0, 0));
  BuildObject("avtank", 12, At(5, 0));  // an ally, nearer
  Handle enemy = BuildObject("avtank", 2, At(50, 0));
  BuildObject("avtank", 0, At(3, 0));  // neutral, nearer
  Handle pilot = BuildObject("aspilo", 3, At(0, 90));
  Handle nearPilot = BuildObject("aspilo", 11, At(0, 120));
  Handle crate = BuildObject("apammo", 0, At(-80, 0));
  // Allying 11 with 12 before the searches makes the nearer tank at x=5 a friend.
  Ally(11, 12);
  EXPECT_EQ(qxs::MakeHostServices().FindNearestEnemy(bot), enemy) << "not an ally, not team 0";
  // The team-3 pilot is 90 away, inside 100 but outside 80; nearPilot at 120 is beyond either
  // range.
  EXPECT_EQ(GetNearestPerson(bot, true, 100.0f), pilot);
  EXPECT_EQ(GetNearestPerson(bot, true, 80.0f), 0) << "beyond the range";
  // From the pilot at (0,90), nearPilot is 30 away and the pilot itself 0 away, so the search must
  // skip the object it starts from.
  EXPECT_EQ(GetNearestPerson(pilot, true, 100.0f), nearPilot) << "never itself";
  // The crate on team 0 is 80 away and is found, so this search does not skip neutral objects.
  EXPECT_EQ(GetNearestPowerup(bot, true, 100.0f), crate);
  world.Kill(pilot);
  // With the pilot killed, nearPilot is still 120 away and out of range.
  EXPECT_EQ(GetNearestPerson(bot, true, 100.0f), 0);
}

// The count walks each team's own objects; they must follow builds, removals,
// changes of side and a load's copy of the world.
TEST_F(StandInTest, UnitsNearAnObjectFollowTheirTeam) {
  Handle post = BuildObject("avtank", 1, At(0, 0));
  Handle a = BuildObject("avtank", 2, At(10, 0));
  Handle b = BuildObject("avrecy", 2, At(0, 20));
  BuildObject("avtank", 2, At(200, 0));  // beyond the radius
  BuildObject("avtank", 3, At(5, 0));
  // Within 50 of post, team 2 has a at 10 and b at 20; the tank at 200 is too far.
  EXPECT_EQ(CountUnitsNearObject(post, 50.0f, 2, nullptr), 2);
  EXPECT_EQ(CountUnitsNearObject(post, 50.0f, 2, "AVRECY"), 1) << "the ODF name is matched in any case";
  EXPECT_EQ(CountUnitsNearObject(post, 50.0f, 1, nullptr), 0) << "never the object itself";
  for (int team : {-1, 16}) EXPECT_EQ(CountUnitsNearObject(post, 50.0f, team, nullptr), 0) << team;
  world.SetTeam(a, 3);
  // Team 3 now has a at 10 and its own tank at 5.
  EXPECT_EQ(CountUnitsNearObject(post, 50.0f, 2, nullptr), 1);
  EXPECT_EQ(CountUnitsNearObject(post, 50.0f, 3, nullptr), 2);
  world.Remove(b);
  EXPECT_EQ(CountUnitsNearObject(post, 50.0f, 2, nullptr), 0);
  world.Find(a)->where.posit.x = 500.0f;  // moved by play, not by a call
  // With a at x=500, only the team-3 tank at x=5 remains in range.
  EXPECT_EQ(CountUnitsNearObject(post, 50.0f, 3, nullptr), 1);

  // The copy has its own handles; ConvertHandle maps one of world's handles to the copy's.
  qxs::World loaded = world.RestoredCopy();
  qxs::Install(&loaded);
  const Handle postAfterLoad = loaded.ConvertHandle(post);
  EXPECT_EQ(CountUnitsNearObject(postAfterLoad, 50.0f, 3, nullptr), 1);
  loaded.SetTeam(loaded.ConvertHandle(a), 2);
  loaded.Find(loaded.ConvertHandle(a))->where.posit.x = 0.0f;
  // In the copy, a is back on team 2 at x=0, so team 2 counts it.
  EXPECT_EQ(CountUnitsNearObject(postAfterLoad, 50.0f, 2, nullptr), 1);
  // With world installed again, a is on team 3 and at x=500 there.
  qxs::Install(&world);
  EXPECT_EQ(CountUnitsNearObject(post, 50.0f, 2, nullptr), 0) << "the copy's changes stay in the copy";
}

// With an ODF named, a unit counts when it was built under that name: what a
// factory turns out as "avtank:1" is no "avtank", nor a world-letter variant.
TEST_F(StandInTest, UnitsNearAnObjectByTheNameTheyWereBuiltUnder) {
  world.Files().Add("avtanka.odf", "[GameObjectClass]\nclassLabel = wingman\n");
  Handle post = BuildObject("avtank", 1, At(0, 0));
  BuildObject("avtank", 2, At(10, 0));
  BuildObject("avtank:1", 2, At(10, 0));
  BuildObject("avtank:1", 2, At(20, 0));
  BuildObject("avtanka", 2, At(20, 0));
  // Two units were built as avtank:1; avtank counts only the plain build, not avtanka; an empty
  // name counts all four.
  EXPECT_EQ(CountUnitsNearObject(post, 50.0f, 2, "avtank:1"), 2);
  EXPECT_EQ(CountUnitsNearObject(post, 50.0f, 2, "avtank"), 1);
  EXPECT_EQ(CountUnitsNearObject(post, 50.0f, 2, ""), 4) << "an empty name is none";
}

// An object built where another stands takes its place and orientation; for
// a gone object nothing is built. A path puts an object at its start.
TEST_F(StandInTest, BuildingAtAnObjectAndMovingToAPath) {
  // Path points are x and z; the height comes from terrainHeight.
  world.AddPath("spot", {{30.0f, 40.0f}, {50.0f, 60.0f}});
  world.terrainHeight = 7.0f;
  Matrix turned = At(5, 5);
  turned.front = Vector{1.0f, 0.0f, 0.0f};
  const Handle geyser = BuildObject("avtank", 0, turned);
  // The new object takes geyser's matrix: x=5 and facing +x.
  const Handle tap = BuildObject("avrecy", 0, geyser);
  ASSERT_NE(tap, 0);
  EXPECT_EQ(world.Find(tap)->where.posit.x, 5.0f);
  EXPECT_EQ(world.Find(tap)->where.front.x, 1.0f);
  // The log records the location argument as "object <handle>".
  EXPECT_EQ(world.log.Last("BuildObject")->Arg(2), "object " + std::to_string(geyser));
  RemoveObject(geyser);
  // The count is taken first so the two refused builds can be shown to add no object.
  const int objects = world.ObjectCount();
  EXPECT_EQ(BuildObject("avrecy", 0, geyser), 0);
  EXPECT_EQ(BuildObject("avrecy", 0, Handle{0}), 0);
  EXPECT_EQ(world.ObjectCount(), objects);

  // The first point (30,40) gives x and z, and y is the terrain height 7.
  SetPosition(tap, "spot");
  EXPECT_EQ(world.Find(tap)->where.posit.x, 30.0f);
  EXPECT_EQ(world.Find(tap)->where.posit.y, 7.0f);
  EXPECT_EQ(world.Find(tap)->where.posit.z, 40.0f);
  EXPECT_EQ(world.Find(tap)->where.front.x, 1.0f) << "its orientation kept";
  SetPosition(tap, "nowhere");
  SetPosition(tap, nullptr);
  EXPECT_EQ(world.Find(tap)->where.posit.x, 30.0f) << "a missing path leaves it";
}

TEST_F(StandInTest, LabelsFindTheFirstBuiltObjectInAnyCase) {
  Handle first = world.PlaceMapObject("avtank", 1, At(0, 0), "Gate");
  Handle second = world.PlaceMapObject("avtank", 2, At(5, 0), "gate");
  // Of two labels that match in any case, the first built wins until it is removed.
  EXPECT_EQ(GetHandle("GATE"), first);
  EXPECT_EQ(GetHandle(""), 0);
  EXPECT_EQ(GetHandle("gat"), 0);
  world.Remove(first);
  EXPECT_EQ(GetHandle("gate"), second);
  // The copy is taken while second still exists, so removing it from world later leaves the
  // copy's.
  qxs::World loaded = world.RestoredCopy();
  EXPECT_EQ(loaded.FindByLabel("Gate"), loaded.ConvertHandle(second));
  world.Remove(second);
  EXPECT_EQ(GetHandle("gate"), 0);
  EXPECT_NE(loaded.FindByLabel("gate"), 0) << "the copy keeps its own";
}

TEST_F(StandInTest, PilotTestsForComputerPlayers) {
  world.Files().Add("aspilo.odf", "[GameObjectClass]\nclassLabel = person\nmaxHealth = 100\n");
  Handle craft = BuildObject("avtank", 11, At(0, 0));
  Handle player = BuildObject("avtank", 1, At(0, 0));
  Handle person = BuildObject("aspilo", 1, At(0, 0));
  // A player's craft counts as piloted, as the second case expects.
  world.SetPlayer(1, player);
  struct Case {
    const char* name;
    Handle h;
    bool alive2, notDead2;
  } cases[] = {
      {"a piloted craft", craft, true, true},
      {"a player's craft", player, true, true},
      {"a person", person, false, false},
      {"none", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // IsAliveAndPilot2 needs health and a pilot aboard; IsNotDeadAndPilot2 holds until the object
    // is destroyed or its pilot leaves, as the craft at 0 health shows.
    EXPECT_EQ(IsAliveAndPilot2(c.h), c.alive2);
    EXPECT_EQ(IsNotDeadAndPilot2(c.h), c.notDead2);
  }
  world.Find(craft)->health = 0;
  EXPECT_FALSE(IsAliveAndPilot2(craft));
  EXPECT_TRUE(IsNotDeadAndPilot2(craft)) << "not yet destroyed";
  world.SetPilotAboard(craft, false);
  EXPECT_FALSE(IsNotDeadAndPilot2(craft)) << "its pilot is gone";
}

TEST_F(StandInTest, CockpitCountdownStopsAtZeroAndStays) {
  auto advance = [this](int frames) {
    for (int k = 0; k < frames; ++k) world.AdvanceClock();
  };
  StartCockpitTimer(2, 1, 1);
  EXPECT_EQ(GetCockpitTimer(), 2);
  // From 2 seconds, 5 frames leave more than one second, shown as 2; 15 frames leave part of one,
  // shown as 1; 21 frames reach 0.
  advance(5);
  EXPECT_EQ(GetCockpitTimer(), 2) << "the seconds left, rounded up";
  advance(10);
  EXPECT_EQ(GetCockpitTimer(), 1);
  advance(6);
  EXPECT_EQ(GetCockpitTimer(), 0);
  advance(30);
  EXPECT_EQ(GetCockpitTimer(), 0) << "it stays at 0";
  // From 10 seconds, 25 frames leave 7 and a part, shown as 8; stopping holds that value through
  // 50 more frames.
  StartCockpitTimer(10, 5, 2);
  advance(25);
  StopCockpitTimer();
  advance(50);
  EXPECT_EQ(GetCockpitTimer(), 8) << "a stopped countdown holds";
  // Counting up from 5, 15 frames add one whole second and a part, shown as 6.
  StartCockpitTimerUp(5, 60, 90);
  advance(15);
  EXPECT_EQ(GetCockpitTimer(), 6) << "a count-up shows the whole seconds counted";
}

TEST_F(StandInTest, PerceivedTeamsAndWeaponMasksAreKept) {
  const Handle hauler = BuildObject("avtank", 1, At(0, 0));
  SetPerceivedTeam(hauler, 2);
  SetWeaponMask(hauler, 3);
  // Handle 0 names no object: the calls are logged with it but change nothing.
  SetPerceivedTeam(0, 2);
  SetWeaponMask(0, 3);
  EXPECT_EQ(world.Find(hauler)->perceivedTeam, 2);
  EXPECT_EQ(world.Find(hauler)->weaponMask, 3);
  EXPECT_EQ(world.log.Count("SetPerceivedTeam", "0"), 1) << "a call on no object is logged, and changes nothing";
  EXPECT_EQ(world.log.Count("SetWeaponMask", "0"), 1);
}

// A team's capacity is read from its objects' ODFs as they stand: an ODF
// that comes or goes later counts from then on.
TEST_F(StandInTest, ScrapCapacityFollowsFilesAddedLater) {
  BuildObject("abstor", 2, At(0, 0));
  // abstor's class label is silo, and silo.odf does not exist yet, so nothing counts.
  EXPECT_EQ(world.ScrapCapacity(2), 0);
  world.Files().Add("silo.odf", "[GameObjectClass]\nscrapCapacity = 20\n");  // abstor's class label
  // The ODF is read again at each ScrapCapacity call, so the file added later counts.
  EXPECT_EQ(world.ScrapCapacity(2), 20);
  world.Files().Remove("silo.odf");
  EXPECT_EQ(world.ScrapCapacity(2), 0);
}

TEST_F(StandInTest, DeployTakesEffectAsTheFrameEndsNeverInsideTheCall) {
  struct Case {
    const char* what;
    int deployFrames;
    bool deployed;           // before the calls
    int calls;               // Deploy calls in the frame
    std::vector<bool> seen;  // IsDeployed after the calls, then after each frame's end
  } cases[] = {
      {"deploys", 0, false, 1, {false, true, true}},
      {"deploys after its deploy time", 3, false, 1, {false, false, false, true}},
      {"undeploys", 0, true, 1, {true, false, false}},
      {"undeploy called off", 0, true, 2, {true, true}},
      {"deploy called off", 3, false, 2, {false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Build and SetDeployed set the start state directly, without passing a frame.
    Handle h = world.Build("avtank", 1, At(0, 0));
    world.SetDeployed(h, c.deployed);
    world.deployFrames = c.deployFrames;
    // Two Deploy calls in one frame cancel each other, as the called-off rows expect.
    for (int k = 0; k < c.calls; ++k) Deploy(h);
    std::vector<bool> seen = {IsDeployed(h)};
    // Each pass ends one frame; with 3 deploy frames, seen reads false after the call, false after
    // frames 1 and 2, and true after frame 3.
    while (seen.size() < c.seen.size()) {
      world.AfterFrame();
      seen.push_back(IsDeployed(h));
    }
    EXPECT_EQ(seen, c.seen);
  }
}

// One rule for the class, whether a scenario sets the state or a Deploy
// completes as the frame ends: a recycler packs up into a recycler vehicle,
// a deployable whose ODF names its packed-up class takes that class (and is
// built packed up, still its team's factory), anything else keeps its class.
// The searches by class follow.
TEST_F(StandInTest, DeployingChangesTheClassHoweverItComes) {
  // bvmuf names scavengerh as its packed-up class, so it is built as CLASS_SCAVENGERH.
  world.Files().Add("bvmuf.odf", "[GameObjectClass]\nclassLabel = factory\nundeployedClass = scavengerh\n");
  enum Way { kSet, kToggle };
  struct Step {
    Way way;
    bool deployed;
    const char* classSig;
  };
  struct Case {
    const char* odf;
    const char* built;  // the class it is built with
    std::vector<Step> steps;
  } cases[] = {
      {"avrecy",
       "CLASS_RECYCLER",
       {{kSet, false, "CLASS_RECYCLERVEHICLE"},
        {kSet, true, "CLASS_RECYCLER"},
        {kToggle, false, "CLASS_RECYCLERVEHICLE"}}},
      {"bvmuf",
       "CLASS_SCAVENGERH",
       {{kToggle, true, "CLASS_FACTORY"}, {kToggle, false, "CLASS_SCAVENGERH"}, {kSet, true, "CLASS_FACTORY"}}},
      {"avtank", "CLASS_WINGMAN", {{kSet, true, "CLASS_WINGMAN"}, {kToggle, false, "CLASS_WINGMAN"}}},
  };
  auto classOf = [](Handle h) {
    char text[kInfoTextSize] = {};
    GetObjInfo(h, InfoClass, text);
    return std::string(text);
  };
  auto filedUnder = [this](Handle h, const std::string& classSig) {
    // Objects are grouped by class signature; a changed class must move the object into the new
    // group, which each step checks.
    const auto group = world.ObjectsByClass().find(classSig);
    if (group == world.ObjectsByClass().end()) return false;
    return std::any_of(group->second.begin(), group->second.end(),
                       [h](const qxs::Object* o) { return o->handle == h; });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.odf);
    const Handle h = world.Build(c.odf, 2, At(0, 0));
    EXPECT_EQ(classOf(h), c.built);
    if (std::string(c.odf) == "bvmuf") {
      // Slot 2 of team 2 holds the factory even while it is built packed up.
      EXPECT_EQ(GetObjectByTeamSlot(2, 2), h) << "packed up, still its team's factory";
    }
    for (const Step& s : c.steps) {
      if (s.way == kSet) {
        world.SetDeployed(h, s.deployed);
      } else {
        Deploy(h);
        // A toggle takes effect only at the frame's end, so AfterFrame follows each Deploy.
        world.AfterFrame();
      }
      EXPECT_EQ(IsDeployed(h), s.deployed);
      EXPECT_EQ(classOf(h), s.classSig);
      EXPECT_TRUE(filedUnder(h, s.classSig));
    }
  }
  // There are six ~Class entries, one for each step whose class changes: three for avrecy, three
  // for bvmuf and none for avtank.
  EXPECT_EQ(world.log.Count("~Class"), 6);
}

// A unit defending another under Defend2 reads CommandDefend.
TEST_F(StandInTest, Defend2ReadsDefend) {
  Handle guard = world.Build("avtank", 2, At(0, 0));
  Handle tower = world.Build("avrecy", 2, At(10, 0));
  // Defend2 sets both the command and its target, which GetCurrentWho reads back.
  Defend2(guard, tower, 1);
  EXPECT_EQ(GetCurrentCommand(guard), CommandDefend);
  EXPECT_EQ(GetCurrentWho(guard), tower);
}
