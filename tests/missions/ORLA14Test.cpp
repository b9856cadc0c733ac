// The fourteenth campaign mission as a player meets it: the ORLA14 module on
// its own sample map, driven while the tests bring the allies in, shoot the
// artifact, build and lose silos, idle and move the aliens along their route
// and change the player's scrap; checked in what the mission builds, orders,
// shows, plays and how it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "EndingChecks.h"
#include "EngineLayout.h"
#include "MissionHarness.h"
#include "MissionSuite.h"
#include "ORLA14Slots.h"
#include "Random.h"
#include "Vectors.h"

using namespace mission_harness;
using namespace colour;

namespace {

// The aliens' landing places are drawn from the clock.
constexpr long long kClock = 1000000;
// Set for the rest of the test: every game loaded from the run draws alike.
void OnFixedClock(qxs::World&) { setenv(kFixedClockVariable, std::to_string(kClock).c_str(), 1); }

// The win: the allies joined, the artifact laid its thirteen mines, the
// north-west supply came with its still camera, and 75 scrap won at once.
void WinsWithEverythingOnTheWay(const RunRecord& r) {
  EXPECT_GT(r.FrameOf("AudioMessage Nmisn14-C.wav"), 0);
  EXPECT_EQ(std::count_if(r.trace.begin(), r.trace.end(),
                          [](const std::string& t) { return t.find("BuildObject QXRoboltmine") != std::string::npos; }),
            13);
  EXPECT_GT(r.FrameOf("CameraPath rescue_cam1"), 0);
  EXPECT_GT(r.FrameOf("AudioMessage Nmisn14-G.wav"), 0);
  EXPECT_GT(r.FrameOf("AudioMessage Nmisn14-H.wav"), 0);
  EXPECT_EQ(r.FrameOf("AudioMessage Nmisn14-Win1.wav"), r.outcome.frame);
  EXPECT_GT(r.FrameOf("AddObjective misn1504.otf 0xFF00FF00"), 0);
}

const MissionSpec kOrla14Spec = {
    "ORLA14",
    "ORLA14",
    "ORLA14Editor",
    "orla14",
    {// Saved mid-minefield and with the first alien on its way.
     {"win", Won, "ORLA14wn1.des", {200, 1300}, WinsWithEverythingOnTheWay},
     {"lose-recycler", Lost, "ORLA14fl1.des", {50}, EndsAt("AudioMessage Nmisn14-Fail1.wav", 10.0f)}},
    1600,
    OnFixedClock};
const bool kSuiteRegistered = RegisterMissionSuite(kOrla14Spec);

// A run at one frame a second: the aliens and the raids come within a few
// hundred frames.
void OneFrameASecond(qxs::World& w) {
  OnFixedClock(w);
  w.tickRate = 1;
}

class ORLA14Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = OnFixedClock) {
    run = std::make_unique<MissionRun>(MissionSetup{Deliverable("ORLA14"), SampleMap("orla14"), std::move(prepare)});
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  std::string Idle(Handle h) { return "idle handle " + std::to_string(h); }
  std::string Goto(const std::string& path) { return std::to_string(qxs::kCmdGoto) + " " + path; }
  std::vector<std::string> ObjectivesDone(bool a, bool b, bool c, bool d) {
    return {Line("misn1501.otf", a ? kGreen : kWhite), Line("misn1502.otf", b ? kGreen : kWhite),
            Line("misn1503.otf", c ? kGreen : kWhite), Line("misn1504.otf", d ? kGreen : kWhite)};
  }

  std::unique_ptr<MissionRun> run;
};

// The mission's ints close the saved game.
void PutMissionInt(qxs::SavedGame& saved, int index, int value) {
  const size_t at = saved.bytes.size() - static_cast<size_t>(orla14::kIntCount - index) * sizeof(int);
  std::memcpy(saved.bytes.data() + at, &value, sizeof value);
}

}  // namespace

// ---- the saved layout ----

TEST(ORLA14Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace orla14;
  ExpectPinned(SlotPins{.readElsewhere = {{"kFirstTarget", kFirstTarget, 0},
                                          {"kOpeningMessage", kOpeningMessage, 138},
                                          {"kFirstAlien", kFirstAlien, 156},
                                          {"kTargetCount", kTargetCount, 3},
                                          {"kAliensSent", kAliensSent, 6}},
                        .unseenByTheSavedBytes = {{"kAliensOnAlienPath", kAliensOnAlienPath, 1},
                                                  {"kMineFieldLaid", kMineFieldLaid, 4},
                                                  {"kScrapMessage65Played", kScrapMessage65Played, 6},
                                                  {"kWon", kWon, 9},
                                                  {"kFourthObjectiveDone", kFourthObjectiveDone, 13},
                                                  {"kLost", kLost, 14},
                                                  {"kEarlyRaids", kEarlyRaids, 19},
                                                  {"kArtifactWarned", kArtifactWarned, 21},
                                                  {"kFirstRaider", kFirstRaider, 139},
                                                  {"kRecycler", kRecycler, 147}}});
  MissionRun run(MissionSetup{Deliverable("ORLA14"), SampleMap("orla14"), {}});
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 22, 12, 284, 8);
}

// ---- the build ----

// Everything the endings depend on is built; the recycler is the engine's
// from the build frame on and heads the aliens' target list.
TEST_F(ORLA14Test, TheBuildFrameFilesTheRecyclerAsTheFirstTarget) {
  Open();
  run->Frame();
  EXPECT_EQ(run->ConsoleLines("ERROR: "), std::vector<std::string>{});
  SavedBlocks saved = run->Peek();
  const Handle recycler = run->Newest("avrecy");
  EXPECT_EQ(saved.HandleAt(orla14::kRecycler), recycler);
  EXPECT_EQ(saved.EngineHandle(layout::kRecycler.first + 1), recycler);
  EXPECT_EQ(saved.Int(orla14::kTargetCount), 1);
  EXPECT_EQ(saved.HandleAt(orla14::kFirstTarget), recycler);
  EXPECT_TRUE(saved.Bool(orla14::kEarlyRaids)) << "the mission's own map";
  EXPECT_EQ(saved.Int(orla14::kAlienCap), 50);
  EXPECT_NEAR(run->Obj(run->Newest("avcnst"))->where.front.x, -0.7071f, 1e-3f) << "315 degrees";
  EXPECT_EQ(run->world().Find(saved.HandleAt(orla14::kNavBeta))->objectiveName, "Nav Beta");
  EXPECT_EQ(run->Objectives(), ObjectivesDone(false, false, false, false));
}

// The tap stands on its geyser as the geyser stands, turned with it.
TEST_F(ORLA14Test, TheTapStandsOnItsGeyserTurnedAsTheGeyserIs) {
  Open([](qxs::World& w) {
    OnFixedClock(w);
    qxs::Object* geyser = w.Find(w.FindByLabel("eggeizr15"));
    geyser->where = BuildMatrixFacing(geyser->where.posit, Vector{1.0f, 0.0f, 0.0f});
  });
  run->Frame();
  const qxs::Object* tap = run->Obj(run->Peek().HandleAt(orla14::kGeyserTap));
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(tap->odf, "qxrtapgysr");
  EXPECT_NEAR(tap->where.front.x, 1.0f, 1e-4f) << "turned as its geyser";
  EXPECT_FLOAT_EQ(tap->where.posit.z, run->Obj(run->ByLabel("eggeizr15"))->where.posit.z);
}

// The early raids come only on the map whose TRN is the mission's own, in
// any case; everything else runs alike.
TEST_F(ORLA14Test, TheEarlyRaidsComeOnlyOnTheMissionsOwnMap) {
  struct Case {
    const char* trn;
    int raiders;
  };
  const Case kCases[] = {{"orlamisn14.TRN", 4}, {"orla14b.trn", 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.trn);
    Open([&c](qxs::World& w) {
      OneFrameASecond(w);
      w.trnName = c.trn;
    });
    run->Frames(402);
    EXPECT_EQ(run->log().Count("BuildObject", "hvsat"), c.raiders);
    EXPECT_EQ(run->log().Count("BuildObject", "hvsav"), 2) << "the aliens come all the same";
    if (c.raiders) {
      EXPECT_EQ(run->OrderOf(run->Newest("hvsat")), Goto("deny2"));
    }
  }
}

// ---- objectives ----

// The silo count only goes up: a silo built, lost and built again completes
// the third objective.
TEST_F(ORLA14Test, TwoSilosBuiltCompleteTheThirdObjectiveThoughOneWasLost) {
  Open();
  run->Frame();
  ASSERT_TRUE(run->Apply("build absilo 1 near odf avrecy 50"));
  run->Frame();
  run->Kill(run->Newest("absilo"));
  run->Frame();
  EXPECT_EQ(run->Objectives(), ObjectivesDone(false, false, false, false));
  ASSERT_TRUE(run->Apply("build absilo 1 near odf avrecy 70"));
  run->Frame();
  EXPECT_EQ(run->Objectives(), ObjectivesDone(false, false, true, false));
  run->Kill(run->Newest("absilo"));
  run->Frames(3);
  EXPECT_EQ(run->Objectives(), ObjectivesDone(false, false, true, false));
  EXPECT_EQ(run->Peek().Int(orla14::kSilosBuilt), 2);
}

// Scrap messages come at exactly 40 and 65: scrap that passes 40 between two
// frames skips its message for good. More than 74 wins at once, with all
// four objectives green; a recycler lost after the win still has its own
// loss issued, and the win stands.
TEST_F(ORLA14Test, ScrapMessagesComeAtExactAmountsAndMoreThan74Wins) {
  Open();
  run->Frame();
  for (const char* scrap : {"39", "41", "40"}) {
    ASSERT_TRUE(run->Apply(std::string("scrap 1 ") + scrap + " 100"));
    run->Frame();
  }
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn14-G.wav"), 1);
  ASSERT_TRUE(run->Apply("scrap 1 65 100"));
  run->Frames(3);
  EXPECT_EQ(run->log().Count("AudioMessage", "Nmisn14-H.wav"), 1);
  ASSERT_TRUE(run->Apply("scrap 1 74 100"));
  run->Frame();
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);

  Open([](qxs::World& w) {
    OnFixedClock(w);
    w.SetTeamScrap(1, 70, 100);
  });
  run->Frame();
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won) << "70 and the 10 added at the build";
  EXPECT_EQ(run->Outcome().debriefing, "ORLA14wn1.des");
  EXPECT_EQ(run->Objectives(), ObjectivesDone(true, true, true, true));
  run->Kill(run->Newest("avrecy"));
  run->Frame();
  EXPECT_EQ(run->log().Count("LoseMission"), 1) << "the loss has a latch of its own";
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won) << "the first ending holds";
}

// ---- the artifact ----

TEST_F(ORLA14Test, TheShotArtifactLaysThirteenMinesOneASecond) {
  struct Case {
    int difficulty;
    const char* mine;
  };
  for (const Case& c : {Case{0, "QXRoboltmine"}, Case{2, "QXRoboltmineH"}}) {
    SCOPED_TRACE(c.mine);
    Open([&c](qxs::World& w) {
      OnFixedClock(w);
      w.ifaceInts["options.play.difficulty"] = c.difficulty;
    });
    run->Frames(5);
    ASSERT_TRUE(run->Apply("move player near odf ubtart 60"));
    run->Frame();
    EXPECT_TRUE(run->Started("Nmisn14-Warn2.wav"));
    EXPECT_EQ(run->log().Count("BuildObject", c.mine), 0) << "not before it is shot";
    ASSERT_TRUE(run->Apply("damage odf ubtart 10 by player"));
    run->Frames(200);
    const std::vector<const qxs::Event*> mines = run->log().All("BuildObject", c.mine);
    ASSERT_EQ(mines.size(), 13u);
    for (size_t k = 0; k < mines.size(); ++k) {
      EXPECT_EQ(mines[k]->Arg(1), "3");
      EXPECT_EQ(mines[k]->Arg(2), "path tartdef" + std::to_string(k + 1));
      // The first frame past each second: 10 or 11 frames, as the clock's float rounds.
      if (k > 0) {
        EXPECT_NEAR(mines[k]->frame - mines[k - 1]->frame, 10.5, 0.5);
      }
    }
    EXPECT_TRUE(run->Peek().Bool(orla14::kMineFieldLaid));
  }
}

// ---- the aliens ----

// One route phase serves every alien: one alien reaching the start of
// "savstart" turns the other, idle where it landed, onto "alien_path"; one
// reaching its point 27 turns the phase back.
TEST_F(ORLA14Test, AllAliensShareOneRouteFlag) {
  Open(OneFrameASecond);
  run->Frames(363);  // the aliens land 120 s and 360 s in
  SavedBlocks saved = run->Peek();
  ASSERT_EQ(saved.Int(orla14::kAliensSent), 2);
  const Handle first = saved.HandleAt(orla14::kFirstAlien);
  const Handle second = saved.HandleAt(orla14::kFirstAlien + 1);
  EXPECT_EQ(run->OrderOf(first), std::to_string(qxs::kCmdAttack) + " " + std::to_string(run->Newest("avrecy")));

  ASSERT_TRUE(run->Apply(Idle(first)));
  ASSERT_TRUE(run->Apply(Idle(second)));
  run->Frames(6);  // the route is checked every 5 s: every sixth frame
  EXPECT_EQ(run->OrderOf(first), Goto("savstart"));
  EXPECT_EQ(run->OrderOf(second), Goto("savstart"));

  run->MoveToPath(first, "savstart", 0);
  ASSERT_TRUE(run->Apply(Idle(second)));
  run->Frames(6);
  EXPECT_TRUE(run->Peek().Bool(orla14::kAliensOnAlienPath));
  EXPECT_EQ(run->OrderOf(second), Goto("alien_path")) << "turned by the first alien's arrival";
  EXPECT_EQ(run->OrderOf(first), Goto("savstart")) << "busy aliens keep their orders";

  run->MoveToPath(second, "alien_path", 27);
  run->MoveToPath(first, "alien_path", 10);
  run->Frames(6);
  EXPECT_FALSE(run->Peek().Bool(orla14::kAliensOnAlienPath));
}

// Difficulty 4 would allow 150 aliens in a list of 128; with no recycler the
// target list is empty and an alien gets no order. A saved game whose list
// lengths lie beyond the lists is refused, naming the first; played on all
// the same, the lists stay within their slots.
TEST_F(ORLA14Test, AnEmptyTargetListAndAnOverlargeCapRunClean) {
  // The recycler on the list is replaced by another the engine tracks: the
  // list is empty and the mission goes on.
  Open([](qxs::World& w) {
    OneFrameASecond(w);
    w.ifaceInts["options.play.difficulty"] = 4;
  });
  ASSERT_TRUE(run->PlayTo("at 2 build avrecy 1 at 300 300\nat 3 remove oldest avrecy\n", 125));
  ASSERT_EQ(run->Outcome().kind, qxs::Outcome::Running);
  SavedBlocks saved = run->Peek();
  EXPECT_EQ(saved.Int(orla14::kAlienCap), 128);
  EXPECT_EQ(saved.Int(orla14::kTargetCount), 0);
  EXPECT_EQ(saved.Int(orla14::kAliensSent), 1);
  EXPECT_EQ(run->OrderOf(run->Newest("hvsav")), "0 0") << "no target, no order";
  EXPECT_EQ(run->log().Count("BuildObject", "QXRoboltmine"), 0);

  qxs::SavedGame damaged = run->game().Save();
  PutMissionInt(damaged, orla14::kAlienCap, 100000);
  PutMissionInt(damaged, orla14::kAliensSent, 100000);
  PutMissionInt(damaged, orla14::kTargetCount, -7);
  EXPECT_FALSE(run->LoadSaved(damaged));
  EXPECT_EQ(
      run->ConsoleLines("ERROR: saved game:"),
      std::vector<std::string>{"ERROR: saved game: the mission's blocks cannot be read at its target list length, "
                               "int 3 (-7, outside 0-128); it is not loaded."});
  const int loaded = run->world().Frame();
  run->Frames(250);
  saved = run->Peek();
  EXPECT_EQ(saved.Int(orla14::kAliensSent), 128);
  EXPECT_EQ(saved.Int(orla14::kTargetCount), 0);
  EXPECT_EQ(run->CountSince(loaded, "BuildObject", "hvsav"), 0) << "the list is full";
}

// ---- saving ----

// The first message's id sits in a handle slot: a load keeps it, so the
// second message still waits for the first to end.
TEST_F(ORLA14Test, TheSecondOpeningMessageWaitsForTheFirstAcrossALoad) {
  Open([](qxs::World& w) {
    OnFixedClock(w);
    w.SetAudioLength("Nmisn14-A.wav", 100.0f);
  });
  run->Frames(10);
  ASSERT_TRUE(run->SaveAndLoad());
  run->Frames(40);
  EXPECT_FALSE(run->Started("Nmisn14-B.wav"));
  run->FinishAudio("Nmisn14-A.wav");
  run->Frame();
  EXPECT_TRUE(run->Started("Nmisn14-B.wav"));
}

// A host whose draw of a target lies outside the range asked, or is no
// number, sends the alien at the nearest end of the target list.
TEST_F(ORLA14Test, ATargetDrawOutsideItsRangePicksAnEndOfTheList) {
  struct Case {
    float share;
    bool last;  // the last target listed, else the first
  } cases[] = {{1e30f, true}, {-1e30f, false}, {std::numeric_limits<float>::quiet_NaN(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    Open(OneFrameASecond);
    run->Frames(50);
    ASSERT_TRUE(run->Apply("build avscav 1 near odf avrecy 60"));  // the recycler, then a scavenger
    // The frame before the one whose time passes the first alien's.
    const int landing = static_cast<int>(run->Peek().Float(orla14::kNextAlien)) + 1;
    run->Frames(landing - 1 - run->world().Frame());
    const SavedBlocks saved = run->Peek();
    const int targets = saved.Int(orla14::kTargetCount);
    ASSERT_GT(targets, 1);
    const Handle expected = saved.HandleAt(orla14::kFirstTarget + (c.last ? targets - 1 : 0));
    run->world().QueueRandom(c.share);
    run->Frame();
    ASSERT_EQ(run->Peek().Int(orla14::kAliensSent), 1) << "landed at frame " << landing;
    EXPECT_EQ(run->OrderOf(run->Newest("hvsav")), std::to_string(qxs::kCmdAttack) + " " + std::to_string(expected));
  }
}
