// Launch pads: when a transport is called, where it is built and of which
// ODF, what it delivers, the clocks of its landing, take-off and removal, and
// pads that lose their transport or change team.
#include <string>

#include "EngineFixture.h"
#include "FeatureLists.h"

using namespace layout;

namespace {

// Team 4 is where pads are captured to; both teams get 10 max pilots and 3 current in SetUp.
constexpr int kTeam = 2;
// This is the one transport body, used for the default avtrans_lnto and for every named transport.
constexpr const char* kTransport = "[GameObjectClass]\nmaxHealth = 1000\n";

class LaunchPadsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    // Transports are built 375 above this ground height, so at 12 + 375 = 387.
    world.terrainHeight = 12.0f;
    // The lpad label files the pad in the launch-pad list, and tapOdf1 gives it tap 0 (abpadtap),
    // which positions the transport.
    const std::string pad = "[GameObjectClass]\nQXRClasslabel = lpad\ntapOdf1 = abpadtap\n[LaunchPadClass]\n";
    // abpad delivers 4 pilots and 20 scrap; abpadn names mytrans; bbpad names a transport with no
    // ODF so that the fallbacks are used; abpad0 has interval 0.
    Odf("abpad", pad + "TransportInterval = 60\nPilotAmount = 4\nScrapAmount = 20\nDownTime = 3\n");
    Odf("abpadn", pad + "TransportInterval = 60\nPilotAmount = 2\nScrapAmount = 5\nTransportName = mytrans\n");
    Odf("bbpad", pad + "TransportInterval = 60\nTransportName = nosuchtrans\n");
    Odf("abpad0", pad + "TransportInterval = 0\n");
    Odf("abpadtap", "[GameObjectClass]\nclassLabel = tap\n");
    Odf("abbarr", "[GameObjectClass]\nclassLabel = barracks\nscrapCapacity = 100\n");
    Odf("avtrans_lnto", kTransport);
    Frame();
    // 3 of 10 pilots leaves both teams short, which the clock needs in order to run.
    for (int t : {kTeam, 4}) {
      engine->maxPilots(t) = 10;
      engine->currentPilots(t) = 3;
    }
  }

  Handle Pad(const char* odf = "abpad", int team = kTeam) {
    Handle pad = Build(odf, team, At(100, 200));
    EXPECT_TRUE(LaunchPadList(*engine).Contains(team, pad)) << odf;
    return pad;
  }
  // A short interval and down time, in frames, in place of the ODF's.
  void Times(int n, float interval, float downTime, int team = kTeam) {
    engine->Float(kLaunchPadInterval, team, n) = interval;
    engine->Float(kLaunchPadDownTime, team, n) = downTime;
  }
  float Clock(int n, int team = kTeam) { return engine->Float(kLaunchPadClock, team, n); }
  Handle Transport(int n, int team = kTeam) { return engine->Hnd(kLaunchPadTransport, team, n); }
  // Runs frames until a transport is built, up to a limit; gives how many.
  int FramesToTransport(int limit) {
    const int before = world.log.Count("BuildObject");
    for (int k = 1; k <= limit; ++k) {
      Frame();
      if (world.log.Count("BuildObject") > before) return k;
    }
    return -1;
  }
};

}  // namespace

TEST_F(LaunchPadsTest, TheTransportIsBuiltHighAboveTapZeroWhenTheClockReachesTheInterval) {
  Build("abbarr", kTeam);
  Handle pad = Pad();
  Handle tap = world.Find(pad)->taps[0];
  world.Find(tap)->where.posit = Vector{130, 0, 210};
  // TransportInterval 60 at tick rate 10 is 600 frames, and the clock stays at 600 once the
  // transport is built.
  EXPECT_EQ(FramesToTransport(700), 600) << "60 s at tick rate 10";
  EXPECT_EQ(Clock(0), 600.0f);
  const qxs::Object* transport = world.Find(Transport(0));
  ASSERT_NE(transport, nullptr);
  EXPECT_EQ(transport->odf, "avtrans_lnto");
  EXPECT_EQ(transport->team, kTeam);
  EXPECT_EQ(transport->where.posit.x, 130.0f);
  EXPECT_EQ(transport->where.posit.z, 210.0f);
  // 12 ground + 375 = 387.
  EXPECT_EQ(transport->where.posit.y, 12.0f + 375.0f);
  EXPECT_TRUE(engine->Bool(kLaunchPadActive, kTeam, 0));

  world.Remove(tap);
  world.Remove(Transport(0));
  // With tap and transport gone and the interval cut to 100 frames, one frame resets the clock, 99
  // more bring it to 99, and the 100th builds again over the pad's own position x = 100.
  Times(0, 100.0f, 3.0f);
  Frame();  // the lost transport sets the clock back to 0
  Frames(99);
  EXPECT_EQ(FramesToTransport(5), 1);
  EXPECT_EQ(world.Find(Transport(0))->where.posit.x, 100.0f) << "without tap 0 the pad itself";
}

// After 50 frames the clock reads 50 only with a barracks and 3 < 10 pilots; a full team or no
// barracks keeps it at 0.
TEST_F(LaunchPadsTest, TheClockRunsOnlyWhileTheTeamLacksPilotsAndHasABarracks) {
  struct Case {
    const char* what;
    bool barracks;
    int pilots;
    float clock;
  } cases[] = {{"short of pilots", true, 3, 50.0f}, {"full", true, 10, 0.0f}, {"no barracks", false, 3, 0.0f}};
  for (const Case& c : cases) {
    // The barracks flag is written directly rather than by building one.
    engine->Bool(kHasBarracks, kTeam) = c.barracks;
    engine->currentPilots(kTeam) = c.pilots;
    Handle pad = Pad();
    Frames(50);
    EXPECT_EQ(Clock(0), c.clock) << c.what;
    world.Remove(pad);
    Frame();
  }
}

// abpad delivers 4 pilots capped at the limit of 10 (9 gives 10, 3 gives 7) and adds its 20 scrap
// exactly once.
TEST_F(LaunchPadsTest, ALandingDeliversPilotsUpToTheLimitAndItsScrapOnce) {
  struct Case {
    int pilots;
    int after;
  } cases[] = {{9, 10}, {3, 7}};
  for (const Case& c : cases) {
    Handle barracks = Build("abbarr", kTeam);
    Frame();
    world.teams[kTeam].scrap = 0;
    Handle pad = Pad();
    // An interval of 5 builds within the 5 frames; a down time of 20 keeps it landed through the
    // 10 frames checked.
    Times(0, 5.0f, 20.0f);
    engine->currentPilots(kTeam) = c.pilots;
    Frames(5);
    Handle transport = Transport(0);
    ASSERT_TRUE(Around(transport));
    Frames(2);
    EXPECT_EQ(engine->currentPilots(kTeam), c.pilots) << "nothing before the landing";
    // Nothing is delivered until the transport has touched down.
    world.TouchDown(transport);
    Frames(10);
    EXPECT_EQ(engine->currentPilots(kTeam), c.after) << c.pilots << " + 4 of 10";
    EXPECT_EQ(world.teams[kTeam].scrap, 20) << "scrap once";
    for (Handle h : {transport, pad, barracks}) world.Remove(h);
    Frame();
  }
}

// With I 40, F 7 and D 5 the transport is built at 40, lands at 47, lifts off at 52 and is gone at
// 59; the clock then restarts at 2F + D = 19, so the next build is 40 - 19 = 21 frames later, at
// frame 80.
TEST_F(LaunchPadsTest, TheTransportLandsLiftsOffAndIsRemovedOnTheExactClocks) {
  // I 40, flight F 7, down time D 5: built at I, landed at I + F, lifting off
  // at I + F + D, gone at I + 2F + D; the next one comes I frames after the first.
  constexpr int I = 40, F = 7, D = 5;
  Build("abbarr", kTeam);
  Pad();
  Times(0, I, D);
  ASSERT_EQ(FramesToTransport(I), I);
  Handle transport = Transport(0);
  // After F - 1 more frames the touchdown is seen on the Fth, so the landing clock reads I + F and
  // the flight time recorded is F.
  Frames(F - 1);
  world.TouchDown(transport);
  const int pilots = engine->currentPilots(kTeam);
  Frame();
  EXPECT_EQ(Clock(0), I + F);
  EXPECT_TRUE(engine->Bool(kLaunchPadLanded, kTeam, 0));
  EXPECT_EQ(engine->Float(kLaunchPadFlight, kTeam, 0), F);
  EXPECT_EQ(engine->currentPilots(kTeam), pilots + 4);
  Frames(D - 1);
  EXPECT_EQ(world.log.Count("Deploy"), 0);
  Frame();
  EXPECT_EQ(Clock(0), I + F + D);
  // Lift-off is a Deploy logged for the transport with deployed left false.
  EXPECT_EQ(world.log.Count("Deploy", std::to_string(transport)), 1) << "lift-off";
  EXPECT_FALSE(world.Find(transport)->deployed);
  Frames(F - 1);
  EXPECT_TRUE(Around(transport));
  Frame();
  EXPECT_FALSE(Around(transport)) << "gone at I + 2F + D";
  EXPECT_EQ(Clock(0), 2 * F + D);
  EXPECT_FALSE(engine->Bool(kLaunchPadActive, kTeam, 0));
  EXPECT_EQ(FramesToTransport(I), I - 2 * F - D);
  EXPECT_EQ(engine->currentPilots(kTeam), pilots + 4) << "no second delivery before the next landing";
}

TEST_F(LaunchPadsTest, ATransportStillAroundAtTheNextCallHoldsTheClockAFrameShort) {
  Build("abbarr", kTeam);
  Pad();
  // A down time of 0 means the transport lands and stays, and the pad never removes it.
  Times(0, 20.0f, 0.0f);  // down time 0: the transport lands and stays
  Frames(20);
  Handle transport = Transport(0);
  world.TouchDown(transport);
  Frames(30);
  EXPECT_TRUE(Around(transport)) << "never removed by the pad";
  EXPECT_EQ(world.log.Count("Deploy"), 0);
  EXPECT_GT(Clock(0), 20.0f);
  // Setting the clock to 19, one short of the interval of 20, shows the clock held there while the
  // old transport exists, with no second build; a frame after its removal the second one is built.
  engine->Float(kLaunchPadClock, kTeam, 0) = 19.0f;
  Frames(5);
  EXPECT_EQ(Clock(0), 19.0f) << "waits for the transport to go";
  EXPECT_EQ(world.log.Count("BuildObject", "avtrans_lnto"), 1);
  world.Remove(transport);
  Frame();
  EXPECT_EQ(world.log.Count("BuildObject", "avtrans_lnto"), 2);
}

TEST_F(LaunchPadsTest, ADestroyedTransportStartsTheIntervalAgain) {
  Build("abbarr", kTeam);
  Pad();
  // The transport is killed 4 frames after its build at 30, before any touchdown.
  Times(0, 30.0f, 5.0f);
  Frames(30);
  Handle transport = Transport(0);
  Frames(4);
  const int pilots = engine->currentPilots(kTeam);
  world.Kill(transport);
  Frame();
  // The clock goes back to 0 and the pad goes inactive, so a full 30 frames pass before the next
  // build and no pilots are delivered.
  EXPECT_EQ(Clock(0), 0.0f);
  EXPECT_FALSE(engine->Bool(kLaunchPadActive, kTeam, 0));
  EXPECT_EQ(FramesToTransport(100), 30) << "a full interval later";
  EXPECT_EQ(engine->currentPilots(kTeam), pilots) << "nothing delivered";
}

// abpadn builds mytrans when that ODF exists, else avtrans_lnto. bbpad builds bvtrans_lnto when
// that exists, else avtrans_lnto. With avtrans_lnto also gone nothing is built and the pad is
// disabled.
TEST_F(LaunchPadsTest, TheTransportOdfFallsBackToTheRacesThenTheDefaultElseThePadIsDisabled) {
  struct Case {
    const char* pad;
    const char* exists;  // "" none of the transports but avtrans_lnto
    bool removeDefault;
    const char* built;  // "" nothing
  } cases[] = {
      {"abpadn", "mytrans", false, "mytrans"},
      {"abpadn", "", false, "avtrans_lnto"},
      {"bbpad", "bvtrans_lnto", false, "bvtrans_lnto"},
      {"bbpad", "", false, "avtrans_lnto"},
      {"bbpad", "", true, ""},
  };
  Build("abbarr", kTeam);
  for (const Case& c : cases) {
    // Only the last case removes the default, so no later case depends on it.
    if (c.removeDefault) world.Files().Remove("avtrans_lnto.odf");
    // A non-empty `exists` gives that transport an ODF for this case alone; it is removed again at
    // the end of the loop.
    if (*c.exists) Odf(c.exists, kTransport);
    world.log.Clear();
    Handle pad = Pad(c.pad);
    Times(0, 10.0f, 3.0f);
    Frames(10);
    if (*c.built) {
      EXPECT_EQ(OdfOf(Transport(0)), c.built) << c.pad << " with " << c.exists;
    } else {
      EXPECT_EQ(world.log.Count("BuildObject"), 0);
      EXPECT_TRUE(engine->Bool(kLaunchPadDisabled, kTeam, 0));
      Frames(5);
      // A disabled pad's clock stays at the interval of 10.
      EXPECT_EQ(Clock(0), 10.0f) << "a disabled pad is left alone";
    }
    if (*c.exists) world.Files().Remove(std::string(c.exists) + ".odf");
    world.Remove(Transport(0));
    world.Remove(pad);
    Frame();
  }
}

// A full team keeps the clock from running on its own. A clock of 0 already meets an interval of
// 0, so the first frame calls a transport, which then keeps the clock running past 0 until it is
// lost.
TEST_F(LaunchPadsTest, APadWithIntervalZeroCallsOnlyWhileItsClockIsStillZero) {
  engine->currentPilots(kTeam) = 10;  // full: the clock stands
  Build("abbarr", kTeam);
  Pad("abpad0");
  Frame();
  EXPECT_EQ(world.log.Count("BuildObject", "avtrans_lnto"), 1);
  EXPECT_EQ(Clock(0), 0.0f);
  Frames(5);
  EXPECT_EQ(Clock(0), 5.0f) << "its transport keeps the clock running, past 0 for good";
  world.Remove(Transport(0));
  Frame();
  EXPECT_EQ(Clock(0), 0.0f) << "a lost transport starts the interval again";
  EXPECT_EQ(world.log.Count("BuildObject", "avtrans_lnto"), 1);
  Frame();
  EXPECT_EQ(world.log.Count("BuildObject", "avtrans_lnto"), 2) << "which for this pad is no wait";
}

TEST_F(LaunchPadsTest, ACapturedPadTakesItsClockTransportAmountsAndNameAlong) {
  // mytrans gets an ODF so that abpadn's named transport is built.
  Odf("mytrans", kTransport);
  Build("abbarr", kTeam);
  Pad();
  // abpad takes slot 0 of team 2, so abpadn sits in slot 1; Times(1, ...) sets that slot.
  Handle pad = Pad("abpadn");
  Handle tap = world.Find(pad)->taps[0];
  Times(1, 20.0f, 7.0f);
  Frames(25);
  Handle transport = Transport(1);
  ASSERT_EQ(OdfOf(transport), "mytrans");
  // After the team change and one more frame the clock has run 26 frames, and every slot value
  // moves to slot 0 of team 4.
  world.SetTeam(pad, 4);
  Frame();
  EXPECT_EQ(Entries(LaunchPadList(*engine), 4), (std::vector<Handle>{pad}));
  EXPECT_EQ(Clock(0, 4), 26.0f);
  EXPECT_EQ(Transport(0, 4), transport);
  EXPECT_EQ(engine->Int(kLaunchPadPilotAmount, 4, 0), 2);
  EXPECT_EQ(engine->Int(kLaunchPadScrapAmount, 4, 0), 5);
  EXPECT_EQ(engine->Float(kLaunchPadDownTime, 4, 0), 7.0f);
  EXPECT_EQ(engine->Float(kLaunchPadInterval, 4, 0), 20.0f);
  EXPECT_EQ(engine->Float(kLaunchPadFlight, 4, 0), 7.0f);
  EXPECT_TRUE(engine->Bool(kLaunchPadActive, 4, 0));
  EXPECT_STREQ(engine->launchPadTransportName[4][0], "mytrans");
  EXPECT_EQ(world.Find(tap)->team, 4) << "its tap goes with it";
  // Team 2 keeps only abpad; slot 1 is cleared, with an empty name, clock 0 and no transport.
  EXPECT_EQ(LaunchPadList(*engine).Count(kTeam), 1);
  EXPECT_STREQ(engine->launchPadTransportName[kTeam][1], "") << "the freed place is cleared";
  EXPECT_EQ(Clock(1), 0.0f);
  EXPECT_EQ(Transport(1), 0);
}
