// Teleporters: which portal a traveller goes to, who may travel and when, the
// turn of its orientation and velocity, the portal's power and display,
// switches that re-tune portals, and effects.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ClassLists.h"
#include "EngineFixture.h"
#include "FeatureLists.h"

using namespace layout;

namespace {

// Team 1 is the local team, and its player craft stands at (-900, -900), far from the portals
// these tests place, so it only travels where a test moves it. abswit is a portal switch that
// tunes portals to channel 5.
class TeleportersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    Odf("avtank", "[GameObjectClass]\nclassLabel = wingman\n");
    Odf("aspilo", "[GameObjectClass]\nclassLabel = person\n");
    Odf("abptap", "[GameObjectClass]\nclassLabel = tap\n");
    Odf("fxin", "[GameObjectClass]\n");
    Odf("fxout", "[GameObjectClass]\n");
    Odf("abswit",
        "[GameObjectClass]\nclassLabel = i76building\nQXRClasslabel = portswitch\n"
        "[TeleportalClass]\nPortalChannel = 5\n");
    world.localTeam = 1;
    world.SetPlayer(1, Build("avtank", 1, At(-900, -900)));
  }

  // A portal of channel 3 with a full charge of 100, and these further keys.
  Handle Portal(int team, float x, float z, const std::string& teleportal = "", const std::string& object = "") {
    // Each portal gets its own ODF, abport0, abport1 and so on, so the keys given to one portal
    // never reach another.
    const std::string odf = "abport" + std::to_string(portals_++);
    Odf(odf, "[GameObjectClass]\nclassLabel = teleportal\nQXRClasslabel = portal\nmaxAmmo = 100\n" + object +
                 "[TeleportalClass]\n" + teleportal + "TeleporterChannel = 3\n");
    return Build(odf, team, At(x, z));
  }
  // Portals learn whether the others have power as each takes its turn, so
  // new portals are given one update before anything comes to them.
  void Settle() { Frame(); }
  Handle Tank(int team, float x, float z) { return Build("avtank", team, At(x, z)); }
  Vector Where(Handle h) { return world.Find(h)->where.posit; }
  // Only x and z are compared, so a difference in height does not count.
  bool IsAt(Handle h, Handle portal) {
    const Vector a = Where(h), b = Where(portal);
    return a.x == b.x && a.z == b.z;
  }
  // Alliance is set both ways, as each team keeps its own flags.
  void Ally(int a, int b) { world.teams[a].allied[b] = world.teams[b].allied[a] = true; }
  void Charge(Handle portal) { world.Find(portal)->ammo = world.Find(portal)->maxAmmo; }
  // A linear search of the team's teleportable list, returning -1 when the unit is not filed
  // there.
  int TeleportableEntry(int team, Handle h) {
    TeamList list(*engine, kTeleportableList, TeleportableFields());
    for (int n = 0; n < list.Count(team); ++n) {
      if (list.Entry(team, n) == h) return n;
    }
    return -1;
  }
  bool InTransit(int team, Handle h) { return engine->Bool(kTeleportInTransit, team, TeleportableEntry(team, h)); }

  int portals_ = 0;
};

}  // namespace

// The source at x 100, with the tank 3 units inside it, chooses among portals at x 1000 (own), 150
// (team 2) and 700 (team 3). DestinationTeamFilter 3 takes the own portal though team 2's is
// nearer, and 2 takes the ally. Filter 4 takes team 3 while team 2 is allied, and team 2, the
// nearer, once it is not.
TEST_F(TeleportersTest, TheOwnTeamsPortalWinsOverANearerAllyAndFiltersChooseTeams) {
  struct Case {
    const char* name;
    const char* filter;
    bool allied;
    int expected;  // 0 the far own portal, 1 the near portal of team 2, 2 the portal of team 3
  } cases[] = {
      {"own and allied", "DestinationTeamFilter = 3\n", true, 0},
      {"allied only", "DestinationTeamFilter = 2\n", true, 1},
      {"others only", "DestinationTeamFilter = 4\n", true, 2},
      {"others only, not allied", "DestinationTeamFilter = 4\n", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in each case, as an earlier case may have left the alliance on.
    world.teams[1].allied[2] = world.teams[2].allied[1] = c.allied;
    Handle from = Portal(1, 100, 100, c.filter);
    Handle candidates[3] = {Portal(1, 1000, 100), Portal(2, 150, 100), Portal(3, 700, 100)};
    Settle();
    Handle tank = Tank(1, 103, 100);
    Frame();
    EXPECT_TRUE(IsAt(tank, candidates[c.expected]));
    // Removing every object keeps this case's portals out of the next case's choice.
    for (Handle h : {from, candidates[0], candidates[1], candidates[2], tank}) world.Remove(h);
  }
}

// One full charge of 100 sends the whole batch, two tanks and a person near the portal, and leaves
// ammo at 0. A traveller filed as in transit stays so until it is more than 15 from the exit, and
// then it may travel back.
TEST_F(TeleportersTest, OneTripPerChargeAndNoWayBackUntilClearOfTheExit) {
  Handle a = Portal(1, 100, 100), b = Portal(1, 500, 100);
  Settle();
  Handle first = Tank(1, 105, 100), second = Tank(1, 95, 100), person = Build("aspilo", 1, At(100, 104));
  Frame();
  EXPECT_TRUE(IsAt(first, b));
  EXPECT_TRUE(IsAt(second, b));
  EXPECT_TRUE(IsAt(person, b)) << "the whole batch goes on one charge";
  EXPECT_EQ(world.Find(a)->ammo, 0);
  Handle late = Tank(1, 100, 100);
  Frame();
  // a is at ammo 0, so late stays where it is until the charge is back.
  EXPECT_TRUE(IsAt(late, a)) << "the portal must recharge first";
  Charge(a);
  Frame();
  EXPECT_TRUE(IsAt(late, b));

  Charge(b);
  Frames(3);
  EXPECT_TRUE(IsAt(first, b)) << "arrivals do not travel back at once";
  EXPECT_TRUE(InTransit(1, first));
  // This is 14 from the exit at x 500, inside the range of 15, so the flag holds; at 16 it clears.
  world.Find(first)->where.posit = Vector{514, 0, 100};  // within range 10 + 5
  Frame();
  EXPECT_TRUE(InTransit(1, first));
  world.Find(first)->where.posit = Vector{516, 0, 100};
  Frame();
  EXPECT_FALSE(InTransit(1, first));
  world.Find(first)->where.posit = Vector{500, 0, 102};
  Frame();
  EXPECT_TRUE(IsAt(first, a));
}

// The source needs QX2 power, and team power 0 counts as powered while -1 does not. A carried
// unit, half a charge of 50, CanEnter false, TeleportFilter 2 and TeleportTeamFilter 6 each keep
// the tank where it is.
TEST_F(TeleportersTest, NothingTravelsCarriedUnchargedToTheOriginOrPastTheFilters) {
  struct Case {
    const char* name;
    std::string keys;
    std::function<void(Handle portal, Handle tank)> change;
    bool travels;
  } cases[] = {
      {"as it is", "", [](Handle, Handle) {}, true},
      {"carried", "", [&](Handle, Handle tank) { world.Find(tank)->carrier = world.Player(1); }, false},
      {"half charged", "", [&](Handle portal, Handle) { world.Find(portal)->ammo = 50; }, false},
      {"closed", "CanEnter = false\n", [](Handle, Handle) {}, false},
      {"persons only", "TeleportFilter = 2\n", [](Handle, Handle) {}, false},
      {"other teams only", "TeleportTeamFilter = 6\n", [](Handle, Handle) {}, false},
      {"unpowered", "", [&](Handle, Handle) { world.teams[1].power = -1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset in each case, since the unpowered case leaves power at -1.
    world.teams[1].power = 0;
    Handle from = Portal(1, 100, 100, c.keys, "RequiresQX2Power = 1\n"), to = Portal(1, 300, 100);
    Settle();
    Handle tank = Tank(1, 100, 101);
    c.change(from, tank);
    Frame();
    EXPECT_EQ(IsAt(tank, to), c.travels);
    for (Handle h : {from, to, tank}) world.Remove(h);
  }
  // With its only other portal at (0, 0), the source records that portal as its destination, yet
  // the tank still stands at z 101.
  Handle from = Portal(1, 100, 100), origin = Portal(1, 0, 0);
  Settle();
  Handle tank = Tank(1, 100, 101);
  Frame();
  ASSERT_EQ(PortalList(*engine).Entry(1, 0), from);
  EXPECT_EQ(engine->Hnd(kPortalDestination, 1, 0), origin);
  EXPECT_EQ(Where(tank).z, 101.0f) << "a destination at the world's origin is refused";
}

// The traveller's velocity and axes are turned half round about the up axis, so (3, 0, 4) leaves
// as (-3, 0, -4). A traveller at rest leaves at (0, 0, 20). ExitVelocity 2 doubles the turned
// velocity, and with ExitForwardOnly added the result is (-3, 0, -2).
TEST_F(TeleportersTest, TheTravellerLeavesTurnedWithItsSpeed) {
  struct Case {
    const char* name;
    std::string exitKeys;
    Vector velocity, expected;
  } cases[] = {
      {"level", "", {3, 0, 4}, {-3, 0, -4}},
      {"at rest", "", {0, 0, 0}, {0, 0, 20}},
      {"exit velocity scales", "ExitVelocity = 2\n", {3, 0, 4}, {-6, 0, -8}},
      {"exit velocity forward", "ExitVelocity = 2\nExitForwardOnly = true\n", {3, 0, 4}, {-3, 0, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle from = Portal(1, 100, 100), to = Portal(1, 300, 100, c.exitKeys);
    Settle();
    Handle tank = Tank(1, 100, 101);
    world.Find(tank)->velocity = c.velocity;
    Frame();
    ASSERT_TRUE(IsAt(tank, to));
    const qxs::Object& o = *world.Find(tank);
    EXPECT_NEAR(o.velocity.x, c.expected.x, 1e-4);
    EXPECT_NEAR(o.velocity.y, c.expected.y, 1e-4);
    EXPECT_NEAR(o.velocity.z, c.expected.z, 1e-4);
    EXPECT_NEAR(o.where.front.z, -1.0f, 1e-5) << "entered facing the portal, leaves facing away";
    EXPECT_NEAR(o.where.up.y, 1.0f, 1e-5);
    EXPECT_NEAR(o.where.right.x, -1.0f, 1e-5);
    for (Handle h : {from, to, tank}) world.Remove(h);
  }
}

// Every axis and the velocity must stay finite, and the result is the exit's own frame, with unit
// x, y and z axes.
TEST_F(TeleportersTest, ADegenerateOrientationLeavesWithTheExitsOwn) {
  // Turned by the exit's own frame, a traveller without axes would come out
  // with its front and up the same.
  Portal(1, 100, 100);
  Handle to = Portal(1, 300, 100);
  Settle();
  Handle tank = Tank(1, 100, 101);
  Matrix flat;
  flat.right = flat.up = flat.front = Vector{};
  flat.posit = Vector{100, 0, 101};
  world.Find(tank)->where = flat;
  Frame();
  const Matrix& m = world.Find(tank)->where;
  ASSERT_TRUE(IsAt(tank, to));
  const Vector* const results[] = {&m.right, &m.up, &m.front, &world.Find(tank)->velocity};
  for (const Vector* v : results) {
    EXPECT_TRUE(std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z));
  }
  EXPECT_EQ(m.front.z, 1.0f);
  EXPECT_EQ(m.right.x, 1.0f);
  EXPECT_EQ(m.up.y, 1.0f);
}

// unit, team 4's tank and the player all travel from within a unit of the source. Only unit gets a
// Goto, to the exit's second tap, with its command cleared to 0. Team 4 has no player, and the
// player itself is never ordered.
TEST_F(TeleportersTest, UnitsOfAPlayersTeamAreSentClearOfTheExit) {
  Handle from = Portal(1, 100, 100);
  Handle to = Portal(1, 300, 100, "", "tapOdf1 = abptap\ntapOdf2 = abptap\n");
  Settle();
  Handle unit = Tank(1, 100, 101), computer = Tank(4, 100, 99);
  Handle player = world.Player(1);
  world.Find(player)->where.posit = Vector{99, 0, 100};
  Frame();
  for (Handle h : {unit, computer, player}) EXPECT_TRUE(IsAt(h, to));
  EXPECT_EQ(world.Find(unit)->command, 0);
  const qxs::Event* go = world.log.First("Goto", std::to_string(unit));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->Arg(1), std::to_string(world.Find(to)->taps[1]));
  EXPECT_EQ(world.log.Count("Goto", std::to_string(computer)), 0) << "team 4 has no player";
  EXPECT_EQ(world.log.Count("Goto", std::to_string(player)), 0);
  (void)from;
}

// fxin is built at the source's x 100 and fxout at the exit's x 300, each for team 1 with a
// lifespan and the no-scrap flag. nofx names no ODF, so the console shows its line once and the
// trip still goes ahead.
TEST_F(TeleportersTest, EffectsAtBothEndsAndALineForAMissingOne) {
  Handle from = Portal(1, 100, 100, "PortalEffectIn = fxin\nPortalEffectVehicle = nofx\n");
  Handle to = Portal(1, 300, 100, "PortalEffectOut = fxout\n");
  Settle();
  Handle tank = Tank(1, 100, 101);
  Frame();
  EXPECT_TRUE(IsAt(tank, to)) << "a missing effect stops no one";
  for (const char* fx : {"fxin", "fxout"}) {
    SCOPED_TRACE(fx);
    const qxs::Event* built = world.log.First("BuildObject", fx);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Arg(1), "1");
  }
  EXPECT_EQ(world.Find(Standing("fxin")[0])->where.posit.x, 100.0f);
  EXPECT_EQ(world.Find(Standing("fxout")[0])->where.posit.x, 300.0f);
  EXPECT_EQ(world.log.Count("SetLifespan"), 2);
  EXPECT_EQ(world.log.Count("SetNoScrapFlagByHandle"), 2);
  EXPECT_EQ(std::count(world.console.begin(), world.console.end(), "Teleport Effect 'nofx' does not exist. Fix ODFs!"),
            1);
  // At tick rate 10 a tenth of a second is one update, so two updates later the effects are gone.
  Frames(2);
  EXPECT_TRUE(Standing("fxin").empty()) << "effects last a tenth of a second";
  (void)from;
}

// At tick rate 10 the own portal's cycle runs 30 updates: its name at update 10, "Channel 7" at
// 30, and its name again at 40. The channel therefore shows for 10 updates, one second in three.
// The foreign portal of team 4 and the one with ShowChannel false are never renamed.
TEST_F(TeleportersTest, AlliesSeeTheChannelOneSecondInThree) {
  Handle own = Portal(1, 100, 100, "TeleporterChannel = 7\n", "unitName = Gate\n");
  Handle foreign = Portal(4, 400, 100, "", "unitName = Far Gate\n");
  Portal(1, 100, 300, "ShowChannel = false\n");
  std::vector<std::string> shown;
  for (int update = 1; update <= 60; ++update) {
    world.log.Clear();
    Frame();
    for (const qxs::Event* e : world.log.All("SetObjectiveName", std::to_string(own))) {
      shown.push_back(std::to_string(update) + " " + e->Arg(1));
    }
    EXPECT_EQ(world.log.Count("SetObjectiveName", std::to_string(foreign)), 0);
    EXPECT_EQ(world.log.Count("SetObjectiveName"), world.log.Count("SetObjectiveName", std::to_string(own)));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"10 Gate", "30 Channel 7", "40 Gate", "60 Channel 7"}));
  EXPECT_FALSE(engine->Bool(kPortalShowingName, 4, 0)) << "the foreign portal keeps time all the same";

  // At tick rate 0 no renaming happens at all.
  engine->tickRate = 0;
  world.log.Clear();
  Frames(3);
  EXPECT_EQ(world.log.Count("SetObjectiveName"), 0) << "without a frame rate there is nothing to time";
}

// The portal needs lung power from its three taps. With one tap gone it loses power and refuses
// the tank, but while the animation is at frame 5 its loop plays on. At frame 1 it switches to the
// off animation named by animName2.
TEST_F(TeleportersTest, ALungPortalLosingATapGoesDarkOnceItsLoopComesRound) {
  Handle from = Portal(1, 100, 100, "",
                       "tapOdf1 = abptap\ntapOdf2 = abptap\ntapOdf3 = abptap\nRequiresLungPower = 1\n"
                       "animName1 = QXRloop\nanimName2 = QXRoff\n");
  Handle to = Portal(1, 300, 100);
  Settle();
  // The tap count is taken when the portal settles, with all three taps standing.
  EXPECT_EQ(engine->Int(kPortalLungTapCount, 1, 0), 3);
  EXPECT_EQ(world.log.Count("SetAnimation", std::to_string(from)), 1);
  EXPECT_EQ(world.Find(from)->animName, "QXRLoop");
  world.Remove(world.Find(from)->taps[2]);
  world.Find(from)->animFrame = 5.0f;
  Handle tank = Tank(1, 100, 101);
  Frame();
  EXPECT_FALSE(engine->Bool(kPortalPowered, 1, 0));
  EXPECT_EQ(Where(tank).z, 101.0f) << "no power, no trip";
  EXPECT_EQ(world.Find(from)->animName, "QXRLoop") << "the loop plays on to its start";
  world.Find(from)->animFrame = 1.0f;
  Frame();
  EXPECT_EQ(world.Find(from)->animName, "QXRoff");
  (void)to;
}

// The switch at x 110 retunes team 2's nearest portal, 10 away, to its channel 5, and leaves the
// one at x 200 on 3. Team 3's portal, only 5 away, is not touched. The switch is removed in the
// same update, and its entry leaves the list on the next.
TEST_F(TeleportersTest, ASwitchRetunesTheNearestPortalOfItsTeamAndGoes) {
  Handle near = Portal(2, 100, 100), far = Portal(2, 200, 100), other = Portal(3, 105, 100);
  Handle portalSwitch = Build("abswit", 2, At(110, 100));
  ASSERT_EQ(PortalSwitchList(*engine).Count(2), 1);
  Frame();
  EXPECT_EQ(engine->Int(kPortalChannel, 2, 0), 5);
  EXPECT_EQ(engine->Int(kPortalChannel, 2, 1), 3);
  EXPECT_EQ(engine->Int(kPortalChannel, 3, 0), 3);
  EXPECT_FALSE(Around(portalSwitch));
  Frame();
  EXPECT_EQ(PortalSwitchList(*engine).Count(2), 0);
  (void)near, (void)far, (void)other;
}

// Draws are served in queue order. The team draw takes team / 15 of the 15 teams, and the entry
// draw takes entry / 3 of team 1's three portals, which are in building order: from, a, b. Entry 1
// gives a, while entry 0 (the source itself) and entry 2 (b, on channel 4) give 0. A team the
// filter refuses, a draw at the top of the range and an entry past the third give no destination.
TEST_F(TeleportersTest, RandomDestinationsDrawATeamThenAPortal) {
  Handle from = Portal(1, 100, 100, "RandomDestination = true\nDestinationTeamFilter = 1\n");
  Handle a = Portal(1, 300, 100), b = Portal(1, 500, 100, "TeleporterChannel = 4\n");
  Settle();
  constexpr float kNoEntryDraw = -1.0f;
  struct Case {
    const char* name;
    float team, entry;
    Handle expected;
  } cases[] = {
      {"team 1, entry 1", 1.0f, 1.9f, a},
      {"team 1, itself", 1.0f, 0.5f, 0},
      {"team 1, other channel", 1.0f, 2.2f, 0},
      {"a team the filter refuses", 2.0f, kNoEntryDraw, 0},
      {"a draw at the top of the range", 15.0f, kNoEntryDraw, 0},
      {"a draw past the last entry", 1.0f, 7.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.QueueRandom(c.team / 15.0f);                               // of the 15 the team draw asks
    if (c.entry != kNoEntryDraw) world.QueueRandom(c.entry / 3.0f);  // of team 1's 3 portals
    Frame();
    EXPECT_EQ(engine->Hnd(kPortalDestination, 1, 0), c.expected);
  }
  (void)from, (void)b;
}

// Once the exit b is removed, the tank's transit flag clears, so from portal c it travels again,
// to a.
TEST_F(TeleportersTest, AnArrivalWhoseExitPortalIsGoneMayTravelAgain) {
  Handle a = Portal(1, 100, 100), b = Portal(1, 300, 100), c = Portal(1, 900, 100);
  Settle();
  Handle tank = Tank(1, 100, 101);
  Frame();
  ASSERT_TRUE(IsAt(tank, b));
  world.Remove(b);
  Frame();
  EXPECT_FALSE(InTransit(1, tank));
  world.Find(tank)->where.posit = Vector{900, 0, 100};
  Charge(c);
  Frame();
  EXPECT_TRUE(IsAt(tank, a));
}
