// The race: checkpoints passed in order, laps, the leader, placings and the
// end; the local player's next checkpoint; checkpoints outside races.
#include <climits>

#include "DeathmatchFixture.h"

namespace {

using DM = Deathmatch;

// Said counts only lines shown in this colour.
constexpr unsigned long kYellow = 0xFFFFFF00ul;

class RaceTest : public DeathmatchFixture {
 protected:
  // A race over `checkpoints` checkpoints at (100k, 400), `laps` laps to win.
  void Session(int checkpoints, int laps, const char* trn = nullptr) {
    // The TRN is added before Make creates the module; AOneWayCourseIsOneLap relies on its
    // settings being read.
    if (trn) world.Files().Add("deathmatch.trn", trn);
    // Checkpoints are labelled checkpoint1 to checkpointN at x = 100, 200, …, 100 apart, far
    // beyond the radius of 35, so standing at one never passes another.
    for (int k = 1; k <= checkpoints; ++k) {
      Matrix m;
      m.posit = Vector{100.0f * static_cast<float>(k), 0.0f, 400.0f};
      cp.push_back(world.PlaceMapObject("checkpoint", 0, m, "checkpoint" + std::to_string(k)));
    }
    Ivar(7, DM::kTypeRace);
    // Laps of 0 mean no limit, as WithoutALapLimitTheLapLineHasNoTotal shows.
    Ivar(0, laps);
    Make();
    Frame();
  }
  void Join2() {
    world.JoinPlayer(2, 2, "Rival");
    dm->PlayerJoined(2, 2, true);
  }
  // Team t's player drives to within `off` of checkpoint k; one frame runs.
  void Pass(int t, int k, float off = 30.0f) {
    // k is 1-based and cp is 0-based; the offset is along x only, so an off of 34 is inside the
    // radius of 35 and 36 is not.
    Vector at = Obj(cp[static_cast<size_t>(k - 1)]).where.posit;
    world.Find(world.Player(t))->where.posit = Vector{at.x + off, at.y, at.z};
    Frame();
  }
  void Lap(int t) {
    // Each checkpoint is passed in order, one frame each.
    for (int k = 1; k <= static_cast<int>(cp.size()); ++k) Pass(t, k);
  }
  int Said(const std::string& text) {
    int n = 0;
    for (const auto& [line, colour] : world.messageBox) n += line == text && colour == kYellow;
    return n;
  }
  std::vector<Handle> cp;
};

}  // namespace

TEST_F(RaceTest, PassingTheLastCheckpointCompletesALap) {
  Session(4, 3);
  Pass(1, 2);
  // Passing checkpoint 2 first leaves the next checkpoint at 1.
  EXPECT_EQ(dm->Int(DM::kNextCheckpoint + 1), 1) << "checkpoints count only in order";
  Pass(1, 1, 36.0f);
  EXPECT_EQ(dm->Int(DM::kNextCheckpoint + 1), 1) << "outside the radius of 35";
  Pass(1, 1, 34.0f);
  EXPECT_EQ(dm->Int(DM::kNextCheckpoint + 1), 2);
  EXPECT_EQ(Said("-- Host takes the lead!"), 1);
  for (int k = 2; k <= 4; ++k) Pass(1, k);
  EXPECT_EQ(Said("-- Lap 1/3 completed by Host."), 1);
  EXPECT_EQ(dm->Int(DM::kNextCheckpoint + 1), 1);
  EXPECT_EQ(dm->Int(DM::kLapsDone + 1), 1);
  EXPECT_EQ(dm->Int(DM::kCheckpointsPassed + 1), 4);
  // A lap is worth 1 point; placings add more on top, as the finishing tests show.
  EXPECT_EQ(world.teams[1].score, 1);
  EXPECT_EQ(Said("-- Host takes the lead!"), 1) << "announced once while he keeps it";
}

TEST_F(RaceTest, WithoutALapLimitTheLapLineHasNoTotal) {
  Session(2, 0);
  Lap(1);
  Lap(1);
  EXPECT_EQ(Said("-- Lap 2 completed by Host."), 1);
  EXPECT_EQ(dm->Int(DM::kFinishers), 0);
}

TEST_F(RaceTest, FinishersArePlacedAndTheFirstEndsTheGame) {
  Session(2, 1);
  Join2();
  Lap(2);
  EXPECT_EQ(world.gameoverNote, "-- Rival finished in 1st place.");
  EXPECT_EQ(Said("-- 10 seconds left!"), 1);
  EXPECT_EQ(Said("-- Lap 1/1 completed by Rival."), 1);
  // 101 is 1 point for the lap plus 100 for 1st place; the 2nd place's 76 is 1 plus 75.
  EXPECT_EQ(world.teams[2].score, 101);
  EXPECT_FLOAT_EQ(world.doGameoverSeconds, 10.0f);
  Lap(1);
  EXPECT_EQ(Said("-- Host finished in 2nd place."), 1);
  EXPECT_EQ(Said("-- Lap 1/1 completed by Host."), 0) << "no lap line after the first finisher";
  EXPECT_EQ(world.teams[1].score, 76);
  EXPECT_EQ(world.log.Count("DoGameover"), 2) << "every finisher";
  EXPECT_EQ(world.gameoverNote, "-- Rival finished in 1st place.");
  int passed = dm->Int(DM::kCheckpointsPassed + 1);
  Pass(1, 1, 0.0f);
  // An offset of 0 puts him on the checkpoint, yet his count does not change.
  EXPECT_EQ(dm->Int(DM::kCheckpointsPassed + 1), passed) << "a finished racer passes no more";
}

TEST_F(RaceTest, LaterPlacingsAndTheirPoints) {
  // The place is the finishers before plus one; 3rd gives 50 points, and 4th and every later place
  // give 25.
  struct Case {
    int before;
    const char* text;
    int points;
  } cases[] = {{2, "-- Host finished in 3rd place.", 50},
               {3, "-- Host finished in 4th place.", 25},
               {11, "-- Host finished in 12th place.", 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TearDown();
    world = qxs::World();
    SetUp();
    // Session appends to cp, so it is emptied for each case.
    cp.clear();
    Session(1, 1);
    dm->Int(DM::kFinishers) = c.before;
    Pass(1, 1);
    EXPECT_EQ(Said(c.text), 1);
    EXPECT_EQ(world.teams[1].score, 1 + c.points);
    // Only the first finisher sets the game-over note.
    EXPECT_EQ(world.gameoverNote, "") << "only the first finisher's line ends the game";
  }
}

TEST_F(RaceTest, AOneWayCourseIsOneLap) {
  Session(3, 5, "[DLL]\nRaceIsOneWay = true\n");
  // The one-way course sets the goal to 1 lap, whatever the laps option (5 here).
  EXPECT_EQ(dm->Int(DM::kGoal), 1);
  Lap(1);
  // The next checkpoint goes past the last one to 4 instead of wrapping to 1.
  EXPECT_EQ(dm->Int(DM::kNextCheckpoint + 1), 4) << "no way round again";
  EXPECT_EQ(world.gameoverNote, "-- Host finished in 1st place.");
}

TEST_F(RaceTest, TheLeadChangesWithOneLineEachTime) {
  Session(4, 3);
  Join2();
  // Host reaches 1, Rival reaches 2 and leads; Host at 2 is only level, and no line is said until
  // Host reaches 3.
  Pass(1, 1);
  Pass(2, 1);
  Pass(2, 2);
  EXPECT_EQ(Said("-- Rival takes the lead!"), 1);
  Pass(1, 2);
  EXPECT_EQ(Said("-- Host takes the lead!"), 1) << "level is not ahead";
  Pass(1, 3);
  EXPECT_EQ(Said("-- Host takes the lead!"), 2);
  EXPECT_EQ(dm->Int(DM::kRaceLeader), 1);
}

TEST_F(RaceTest, TheLocalPlayerSeesOnlyHisNextCheckpoint) {
  Session(3, 1);
  Join2();
  Frame();
  EXPECT_TRUE(Obj(cp[0]).objectiveOn);
  EXPECT_FALSE(Obj(cp[1]).objectiveOn);
  Pass(2, 1);
  Pass(2, 2);
  // Only the local host's progress moves the objective mark; Rival's two passes leave checkpoint 1
  // marked.
  EXPECT_TRUE(Obj(cp[0]).objectiveOn) << "another racer's progress shows nothing";
  EXPECT_FALSE(Obj(cp[2]).objectiveOn);
  Pass(1, 1);
  EXPECT_FALSE(Obj(cp[0]).objectiveOn);
  EXPECT_TRUE(Obj(cp[1]).objectiveOn);
  // Refreshed every second: an objective the host lost comes back.
  world.Find(cp[1])->objectiveOn = false;
  for (int k = 0; k < 10; ++k) Frame();
  EXPECT_TRUE(Obj(cp[1]).objectiveOn);
  Pass(1, 2);
  Pass(1, 3);
  for (int k = 0; k < 10; ++k) Frame();
  // After the host finishes, 10 frames pass and no checkpoint is marked.
  for (Handle h : cp) EXPECT_FALSE(Obj(h).objectiveOn) << "none after finishing";
}

TEST_F(RaceTest, CheckpointsGoAtTheFirstUpdateOutsideRaces) {
  for (int k = 1; k <= 3; ++k) {
    world.PlaceMapObject("checkpoint", 0, Matrix{}, "checkpoint" + std::to_string(k));
  }
  Make();
  // The checkpoints were placed before Make, so each handle is reported to the module by hand.
  for (Handle h : world.Handles()) dm->ObjectAdded(h);  // the map's objects, as the game reports them
  Frame();
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(world.FindByLabel("checkpoint" + std::to_string(k)), 0);
}

// Counters a saved game left at the end of the int range stop there as the
// race goes on: no count wraps round to a negative one.
TEST_F(RaceTest, CountersAtTheIntLimitStopThere) {
  // With no lap limit the lap completes and wraps, so only the counters' limits are tested.
  Session(2, 0);
  dm->Int(DM::kCheckpointsPassed + 1) = INT_MAX;
  dm->Int(DM::kLapsDone + 1) = INT_MAX;
  Lap(1);
  EXPECT_EQ(dm->Int(DM::kCheckpointsPassed + 1), INT_MAX);
  EXPECT_EQ(dm->Int(DM::kLapsDone + 1), INT_MAX);
  EXPECT_EQ(dm->Int(DM::kNextCheckpoint + 1), 1) << "the lap is done all the same";
}

TEST_F(RaceTest, FinishersAtTheIntLimitStopThere) {
  Session(2, 1);
  dm->Int(DM::kFinishers) = INT_MAX;
  Lap(1);
  EXPECT_EQ(dm->Int(DM::kFinishers), INT_MAX);
  // The count stays at INT_MAX instead of wrapping, and the place line shows that count as it is.
  EXPECT_EQ(Said("-- Host finished in 2147483647th place."), 1);
}
