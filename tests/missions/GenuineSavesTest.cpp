// Every game a mission saves loads, however the host began it: with its fresh
// load (the floats at 99999.0 before the first frame) or without it (the
// floats still 0.0 until the first frame's set-up). The checks a load makes
// (the saved ranges, the implications the slots header declares, the
// engine's record) refuse a game no mission saves, never one it does: each
// mission's main scenario (MainScenarioFile) is played both ways and saved
// at its first frames and along its steps, and each save is loaded into a
// fresh copy of the module. The MissionSpec cases load games begun with the
// fresh load at their chosen frames and play them to their endings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "MissionHarness.h"
#include "MissionList.h"
#include "Scenario.h"

using namespace mission_harness;

namespace {

// The first frames, where the set-up and the first frame's build happen,
// then frames spread to the scenario's last step.
std::vector<int> SaveFrames(const qxs::Scenario& scenario) {
  std::vector<int> frames = {0, 1, 2, 3};
  const int last = scenario.Steps().empty() ? 30 : scenario.Steps().back().frame;
  constexpr int kSpread = 4;
  for (int k = 1; k <= kSpread; ++k) frames.push_back(std::max(4, last * k / kSpread));
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  return frames;
}

class GenuineSavesTest : public ::testing::TestWithParam<mission_list::Entry> {};

TEST_P(GenuineSavesTest, LoadWithAndWithoutTheFreshLoad) {
  const mission_list::Entry& e = GetParam();
  qxs::Scenario scenario;
  ASSERT_TRUE(scenario.LoadFile(SampleMap(e.map) + "/" + MainScenarioFile(e.map)));
  const std::vector<int> frames = SaveFrames(scenario);
  for (const bool freshLoad : {true, false}) {
    SCOPED_TRACE(freshLoad ? "begun with the fresh load" : "begun without the fresh load");
    KeepsTheCalendarClock clock;
    StartAsAFreshProcess(CalendarClock::AsTheTestFixedIt);
    qxs::Game game;
    ASSERT_TRUE(game.world().LoadSharedData(SampleMap("common")));
    ASSERT_TRUE(game.world().LoadMapFolder(SampleMap(e.map)));
    std::string error;
    ASSERT_TRUE(game.Load(e.module, true, &error)) << error;
    game.StartNew(freshLoad);
    qxs::Scenario steps = scenario;
    for (const int frame : frames) {
      while (game.world().Frame() < frame && game.world().Result().kind == qxs::Outcome::Running) {
        steps.ApplyDue(game);
        game.Frame();
      }
      if (game.world().Result().kind != qxs::Outcome::Running) break;
      SCOPED_TRACE("saved at frame " + std::to_string(frame));
      const qxs::SavedGame saved = game.Save();
      ASSERT_TRUE(saved.saveResult);
      qxs::Game loaded;
      ASSERT_TRUE(loaded.Load(e.module, true, &error)) << error;
      EXPECT_TRUE(loaded.Restore(saved, &error)) << error << "\n" << testing::PrintToString(loaded.world().console);
    }
  }
}

// A host may give any finite float, one too small for a normal float (a
// subnormal) included, and a map may place an object there. The rules
// engine keeps what the host gives of a position and an orientation (a
// successor's place, a portal's exit); such a game saves and loads, and plays
// on as the uninterrupted one.
TEST(TinyValuesTest, TheEngineKeepsPositionsTheHostGives) {
  const MapBuilder files =
      MapBuilder()
          .File("tinybunker.odf", "[GameObjectClass]\nclassLabel = wingman\nReplaceOnDeath = ruin\n")
          .File("ruin.odf", "[GameObjectClass]\nclassLabel = wingman\n")
          .File("tinyport.odf",
                "[GameObjectClass]\nclassLabel = teleportal\nQXRClasslabel = portal\nmaxAmmo = 100\n"
                "[TeleportalClass]\nTeleporterChannel = 3\n")
          .File("tinytank.odf", "[GameObjectClass]\nclassLabel = wingman\n");
  struct Case {
    const char* what;
    std::vector<std::string> mapLines;
    std::string scenario;
  } cases[] = {
      {"a successor's place at x = 1e-39", {"object tinybunker 1 at 1e-39 300 label tiny"}, "at 12 kill label tiny\n"},
      {"a successor's orientation of 8.7e-39",
       {"object tinybunker 1 at 100 300 heading 5e-37 label tiny"},
       "at 12 kill label tiny\n"},
      {"a portal's exit at z = 1e-39",
       {"object tinyport 1 at -300 -300", "object tinyport 1 at -600 1e-39"},
       "at 12 build tinytank 1 at -300 -302\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapBuilder map = files;
    for (const std::string& line : c.mapLines) map.Line(line);
    const MissionSetup setup{.module = Deliverable("Sandbox01"),
                             .map = SampleMap("playground01"),
                             .prepare = [map](qxs::World& w) { map.ApplyTo(w); }};
    ExpectSameOutcomeWhenSavedAt(setup, Play{.scenario = c.scenario, .everyFrame = {}, .maxFrames = 40}, {5, 20});
  }
}

// A host that measures KOR08's rigs as standing on the geyser taps, 1e-40
// away: the mission keeps that distance (measured when the silo chain finds
// no scrap, in frame 1073) as 0, which no rig can tell from it, so its saves
// load, and play on as the uninterrupted game.
float RigsOnTheTap(Handle& a, Handle& b) {
  static const HostServices kHost = qxs::MakeHostServices();
  const qxs::Object* rig = qxs::Current()->Find(a);
  const qxs::Object* tap = qxs::Current()->Find(b);
  if (rig && tap && rig->odf == "avcnst" && tap->odf == "qxrtapgysr") return 1e-40f;
  return kHost.GetObjectDistance(a, b);
}

TEST(TinyValuesTest, KOR08KeepsARigDistanceTheHostGives) {
  Play play{.scenario = SampleScenario("kor08", "win"),
            .everyFrame = [](MissionRun& run) { run.game().exports()->services->GetObjectDistance = RigsOnTheTap; }};
  const RunRecord whole = ExpectSameOutcomeWhenSavedAt(
      MissionSetup{.module = Deliverable("KOR08Editor"), .map = SampleMap("kor08"), .prepare = {}}, play, {1075, 1085});
  EXPECT_EQ(whole.outcome.kind, qxs::Outcome::Won);
}

// The missions that keep a reading of the host's clock as it was given, and
// compare it with the clock in the same frame, take any finite reading from a
// saved game, one too small for a normal float included; every other float
// is refused there, as a value no game keeps.
TEST(TinyValuesTest, AClockReadingTheHostGaveLoadsHoweverSmall) {
  struct Row {
    const char* deliverable;
    const char* map;
    int floatSlot;
    bool taken;
  } rows[] = {
      {"ORLA03", "orla03", 6, true},      {"ORLA03", "orla03", 5, false}, {"ORLA11", "orla11", 26, true},
      {"ORLA11", "orla11", 25, false},    {"ORLA14", "orla14", 0, true},  {"ORLA14", "orla14", 1, false},
      {"KOR06", "kor06", 1, true},        {"KOR06", "kor06", 4, true},    {"KOR06", "kor06", 5, false},
      {"KOR08Editor", "kor08", 1, false},
  };
  const float tiny = 1e-40f;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.deliverable) + ", float " + std::to_string(r.floatSlot));
    MissionRun run(MissionSetup{.module = Deliverable(r.deliverable), .map = SampleMap(r.map), .prepare = {}});
    ASSERT_TRUE(run.Ready()) << run.Error();
    run.Frames(5);
    qxs::SavedGame saved = run.game().Save();
    const SavedBlocks blocks(run.world().stream.Records(), saved.bytes);
    const StreamPart* floats = blocks.Part("floats");
    ASSERT_TRUE(floats);
    std::memcpy(saved.bytes.data() + floats->offset + sizeof(float) * static_cast<size_t>(r.floatSlot), &tiny,
                sizeof tiny);
    EXPECT_EQ(run.LoadSaved(saved), r.taken) << testing::PrintToString(run.ConsoleLines("ERROR: "));
    if (!r.taken) {
      const std::string line = "ERROR: saved game: the mission's blocks cannot be read at its float " +
                               std::to_string(r.floatSlot) + " (9.99995e-41, no time or length a mission keeps)";
      ASSERT_EQ(run.ConsoleLines("ERROR: saved game").size(), 1u);
      EXPECT_EQ(run.ConsoleLines("ERROR: saved game")[0].rfind(line, 0), 0u) << run.ConsoleLines("ERROR: ")[0];
    }
  }
}

std::vector<mission_list::Entry> SinglePlayerMissions() {
  std::vector<mission_list::Entry> missions = mission_list::OneBuildPerMap(mission_list::OfThisBuild());
  std::erase_if(missions, [](const mission_list::Entry& e) {
    return e.kind != mission_list::Kind::Mission || MainScenarioFile(e.map).empty();
  });
  return missions;
}

INSTANTIATE_TEST_SUITE_P(EveryMission, GenuineSavesTest, ::testing::ValuesIn(SinglePlayerMissions()),
                         [](const ::testing::TestParamInfo<mission_list::Entry>& mission) {
                           return mission_list::MapName(mission_list::OfThisBuild(), mission.param);
                         });

}  // namespace
