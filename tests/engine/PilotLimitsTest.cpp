// Pilot limits: the marker that lets a team build, the announcement and the
// stop of production when the pilots run out, and the per-frame measures of
// pilots on foot and of units that cost pilots.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FeatureLists.h"

using namespace layout;

namespace {

// world.localTeam is set to this team in SetUp, so only its exhaustion is announced.
constexpr int kTeam = 3;

class PilotLimitsTest : public EngineTest {
 protected:
  // The BettyVoice sections name each race's no-pilots sound. The empty .wav files are added so
  // that the named sounds exist.
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    world.localTeam = kTeam;
    Odf("sbrecy", "[GameObjectClass]\nclassLabel = recycler\n");
    Odf("sbmuf", "[GameObjectClass]\nclassLabel = factory\n");
    Odf("sbslf", "[GameObjectClass]\nclassLabel = armory\n");
    Odf("sspilo", "[GameObjectClass]\nclassLabel = person\nQXRClasslabel = pilot\n");
    Odf("svtank", "[GameObjectClass]\nclassLabel = wingman\npilotCost = 1\n");
    Odf("sbtap", "[GameObjectClass]\nclassLabel = powered\n");
    Odf("sevent", "[BettyVoice]\nEVENT_SOUND_11 = snopilots.wav\n");
    Odf("aevent", "[BettyVoice]\nEVENT_SOUND_11 = anopilots.wav\n");
    world.Files().Add("snopilots.wav", "");
    world.Files().Add("anopilots.wav", "");
    Frame();  // the session set-up
  }

  Handle& Marker(int t) { return engine->Hnd(kPilotLimitMarker, t); }
  // Scans every standing QXRlimitpilots object, so a test can see more than the one handle kept in
  // kPilotLimitMarker.
  std::vector<Handle> MarkersOf(int t) const {
    std::vector<Handle> out;
    for (Handle h : Standing("QXRlimitpilots")) {
      if (world.Find(h)->team == t) out.push_back(h);
    }
    return out;
  }
  void FirstEditionTeam(int t, int pilots, int limit) {
    engine->useQX1Pilots(t) = true;
    engine->currentPilots(t) = pilots;
    engine->maxPilots(t) = limit;
  }
  // The objects ordered to stop production, in the order of the orders.
  std::vector<Handle> StopOrders() const {
    std::vector<Handle> out;
    for (const auto* e : world.log.All("SetCommand")) {
      const Handle h = std::stoi(e->Arg(0));
      if (world.Find(h) && world.Find(h)->command == CommandStopProduction) out.push_back(h);
    }
    return out;
  }
};

}  // namespace

// After three frames Built() counts one marker per team, not one per frame. When team 5's marker
// is removed, exactly one more is built and nothing is announced.
TEST_F(PilotLimitsTest, TeamsOnTheHostsRulesKeepOneMarkerEach) {
  Frames(3);
  for (int t = 0; t < kEngineTeams; ++t) {
    ASSERT_EQ(MarkersOf(t).size(), 1u) << "team " << t;
    EXPECT_EQ(Marker(t), MarkersOf(t)[0]) << "the marker built is the one kept";
  }
  const int built = Built("QXRlimitpilots");
  EXPECT_EQ(built, kEngineTeams) << "no team gets a marker every frame";
  world.Remove(Marker(5));
  Frame();
  EXPECT_EQ(MarkersOf(5).size(), 1u);
  EXPECT_EQ(Built("QXRlimitpilots"), built + 1) << "a lost marker is rebuilt once";
  EXPECT_EQ(world.log.Count("AudioMessage"), 0);
}

TEST_F(PilotLimitsTest, PilotsStayWithinTheLimit) {
  struct Case {
    int pilots, limit;
    int pilotsAfter, limitAfter;
  } cases[] = {{12, 10, 10, 10}, {-2, 10, 0, 10}, {4, -3, 0, 0}, {7, 10, 7, 10}};
  for (const Case& c : cases) {
    FirstEditionTeam(kTeam, c.pilots, c.limit);
    Frame();
    EXPECT_EQ(engine->currentPilots(kTeam), c.pilotsAfter) << c.pilots << " of " << c.limit;
    EXPECT_EQ(engine->maxPilots(kTeam), c.limitAfter) << c.pilots << " of " << c.limit;
  }
}

TEST_F(PilotLimitsTest, RunningOutRemovesTheMarkerAnnouncesItOnceAndStopsProduction) {
  struct Case {
    char race;
    const char* sound;
  } cases[] = {{'s', "snopilots.wav"}, {'z', "anopilots.wav"}};  // no zevent.odf: the default race speaks
  for (const Case& c : cases) {
    SCOPED_TRACE(c.race);
    Handle recycler = Build("sbrecy", kTeam), factory = Build("sbmuf", kTeam), armory = Build("sbslf", kTeam);
    engine->raceLetter[kTeam] = c.race;
    FirstEditionTeam(kTeam, 1, 10);
    Frame();
    const Handle marker = Marker(kTeam);
    ASSERT_TRUE(Around(marker));
    Frame();
    EXPECT_EQ(Marker(kTeam), marker) << "kept while pilots remain";
    // The log is cleared so that the counts below see only what running out causes.
    world.log.Clear();

    engine->currentPilots(kTeam) = 0;
    Frame();
    EXPECT_FALSE(Around(marker));
    EXPECT_TRUE(MarkersOf(kTeam).empty());
    EXPECT_EQ(world.log.Count("AudioMessage", c.sound), 1);
    // The recycler and factory are ordered to stop, while the armory keeps producing.
    EXPECT_EQ(StopOrders(), (std::vector<Handle>{recycler, factory})) << "the armory " << armory << " goes on";
    // Three more frames bring no second announcement, no further stop orders and no new marker.
    Frames(3);
    EXPECT_EQ(world.log.Count("AudioMessage"), 1) << "once per exhaustion";
    EXPECT_EQ(StopOrders().size(), 2u);
    EXPECT_TRUE(MarkersOf(kTeam).empty());

    // Two pilots again is enough for the next frame to build a single new marker.
    engine->currentPilots(kTeam) = 2;
    Frame();
    EXPECT_EQ(MarkersOf(kTeam), (std::vector<Handle>{Marker(kTeam)})) << "pilots again, building again";
    // Everything built in this case is removed, so the next race starts from nothing.
    for (Handle h : {recycler, factory, armory, Marker(kTeam)}) world.Remove(h);
  }
}

// The other team is not world.localTeam. It still loses its marker and its recycler is stopped,
// but no sound plays.
TEST_F(PilotLimitsTest, OnlyTheLocalTeamHearsButEveryTeamStops) {
  const int other = kTeam + 1;
  Handle recycler = Build("sbrecy", other);
  engine->raceLetter[other] = 's';
  FirstEditionTeam(other, 1, 10);
  Frame();
  engine->currentPilots(other) = 0;
  Frame();
  EXPECT_TRUE(MarkersOf(other).empty());
  EXPECT_EQ(StopOrders(), (std::vector<Handle>{recycler}));
  EXPECT_EQ(world.log.Count("AudioMessage"), 0);
}

// With 0 of 0 from the start, kPilotsEverAvailable stays false, and five frames build no marker
// and play nothing.
TEST_F(PilotLimitsTest, ATeamThatNeverHadPilotsNeverGetsTheMarkerNorHearsAnything) {
  world.Remove(Marker(kTeam));
  FirstEditionTeam(kTeam, 0, 0);
  Frames(5);
  EXPECT_TRUE(MarkersOf(kTeam).empty());
  EXPECT_EQ(world.log.Count("AudioMessage"), 0);
  EXPECT_FALSE(engine->Bool(kPilotsEverAvailable, kTeam));
  // A marker from the time the team was on the host's rules goes without a word.
  FirstEditionTeam(kTeam + 1, 0, 0);
  Frame();
  EXPECT_EQ(MarkersOf(kTeam + 1).size(), 1u) << "a limit never above 0 leaves what stands";
  EXPECT_TRUE(StopOrders().empty());
}

// The pilot at (30,40) is 50 from the tap at (0,0), and the tank at (0,20) is 20 from it. The
// tank's recycle command is recorded too.
TEST_F(PilotLimitsTest, PilotsAndPilotCostUnitsAreMeasuredAgainstTheirTeamsRecycler) {
  FirstEditionTeam(kTeam, 5, 10);
  Handle tap = Build("sbtap", kTeam, At(0, 0));
  engine->Hnd(kRecyclerTap, kTeam) = tap;
  Handle pilot = Build("sspilo", kTeam, At(30, 40));
  Handle tank = Build("svtank", kTeam, At(0, 20));
  world.Find(tank)->command = CommandRecycle;
  Frame();
  EXPECT_FLOAT_EQ(engine->Float(kPilotUnitDistance, kTeam, 0), 50.0f);
  EXPECT_FLOAT_EQ(engine->Float(kPilotCostDistance, kTeam, 0), 20.0f);
  EXPECT_EQ(engine->Int(kPilotCostCommand, kTeam, 0), CommandRecycle);

  // Taken by team 6, whose recycler stands elsewhere: the entries follow, with what was measured.
  const int captor = 6;
  FirstEditionTeam(captor, 5, 10);
  engine->Hnd(kRecyclerTap, captor) = Build("sbtap", captor, At(30, 50));
  world.SetTeam(pilot, captor);
  world.SetTeam(tank, captor);
  Frame();
  EXPECT_EQ(Entries(PilotUnitList(*engine), kTeam), std::vector<Handle>{});
  EXPECT_EQ(Entries(PilotUnitList(*engine), captor), std::vector<Handle>{pilot});
  EXPECT_EQ(Entries(PilotCostList(*engine), captor), std::vector<Handle>{tank});
  EXPECT_FLOAT_EQ(engine->Float(kPilotUnitDistance, captor, 0), 10.0f);
  EXPECT_EQ(engine->Int(kPilotCostCommand, captor, 0), CommandRecycle);

  // The next frame drops the removed tank from the captor's pilot-cost list.
  world.Remove(tank);
  Frame();
  EXPECT_EQ(PilotCostList(*engine).Count(captor), 0) << "a gone unit is dropped";
}

// The captor's list is filled to kListEntries before the pilot changes team. The pilot is dropped
// from its old list, the captor's last entry is unchanged, and nothing is written into team 7's
// count.
TEST_F(PilotLimitsTest, AFullListDropsAnEntryThatChangesTeam) {
  const int captor = 6;
  FirstEditionTeam(kTeam, 5, 10);
  FirstEditionTeam(captor, 5, 10);
  Handle pilot = Build("sspilo", kTeam);
  for (int n = 0; n < kListEntries; ++n) Build("sspilo", captor);
  ASSERT_EQ(PilotUnitList(*engine).Count(captor), kListEntries);
  const Handle last = PilotUnitList(*engine).Entry(captor, kListEntries - 1);
  world.SetTeam(pilot, captor);
  Frame();
  EXPECT_EQ(PilotUnitList(*engine).Count(kTeam), 0);
  EXPECT_EQ(PilotUnitList(*engine).Count(captor), kListEntries);
  EXPECT_EQ(PilotUnitList(*engine).Entry(captor, kListEntries - 1), last);
  EXPECT_EQ(engine->Int(kPilotUnitList.count, captor + 1), 0) << "nothing spills into the next team";
}
