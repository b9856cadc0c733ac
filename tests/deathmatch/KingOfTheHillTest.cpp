// King of the hill: the hill's moves along "kothpath" (points (0,0), (20,0),
// (20,20) on the sample map), the move line, and the host's scoring.
#include <limits>

#include "DeathmatchFixture.h"

namespace {

using DM = Deathmatch;

// A move line counts only when it has this text and the colour checked in MoveLines.
constexpr const char* kMoved = "-- The Hill Has Moved!";

class KingOfTheHillTest : public DeathmatchFixture {
 protected:
  // A king-of-the-hill session whose hill starts at (100, 100); `minutes`
  // between moves (0: one move at the start).
  void Session(int minutes) {
    // The hill and its marker are both placed at (100, 100), away from every path point, so any
    // move onto the path can be seen.
    hill = world.PlaceMapObject("koth", 0, At(100.0f, 100.0f), "koth");
    marker = world.PlaceMapObject("kothmarker", 0, At(100.0f, 100.0f), "kothmarker");
    Ivar(7, DM::kTypeKingOfTheHill);
    Ivar(0, 1);
    Ivar(54, minutes);
    Make();
  }
  // At builds a default matrix with its position at (x, 0, z).
  static Matrix At(float x, float z) {
    Matrix m;
    m.posit = Vector{x, 0.0f, z};
    return m;
  }
  // Where gives only x and z, since the hill moves in the ground plane.
  std::pair<float, float> Where(Handle h) { return {Obj(h).where.posit.x, Obj(h).where.posit.z}; }
  int MoveLines() {
    int n = 0;
    // A line counts only when both its text and its colour match, so other lines are ignored.
    for (const auto& [text, colour] : world.messageBox) n += text == kMoved && colour == 0xFFFFFF00ul;
    return n;
  }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) Frame();
  }
  // Both handles stay 0 until Session places the objects.
  Handle hill = 0, marker = 0;
};

}  // namespace

TEST_F(KingOfTheHillTest, WithoutAPeriodTheHillJumpsOnceToTheFirstPointAndStays) {
  Session(0);
  Frame();
  // The first frame moves the hill and the marker together onto point (0, 0) and turns on the
  // hill's objective.
  EXPECT_EQ(Where(hill), std::make_pair(0.0f, 0.0f));
  EXPECT_EQ(Where(marker), std::make_pair(0.0f, 0.0f));
  EXPECT_TRUE(Obj(hill).objectiveOn);
  // After the hill is moved by hand to (5, 5), 3000 frames leave it there: a period of 0 means the
  // hill never moves again.
  world.Find(hill)->where = At(5.0f, 5.0f);
  Frames(3000);
  EXPECT_EQ(Where(hill), std::make_pair(5.0f, 5.0f)) << "no further move";
  EXPECT_EQ(MoveLines(), 0);
}

TEST_F(KingOfTheHillTest, EveryPeriodTheHillMovesToAnotherPointWithTheLine) {
  const std::pair<float, float> points[] = {{0.0f, 0.0f}, {20.0f, 0.0f}, {20.0f, 20.0f}};
  Session(2);
  // The period stays 0 until the set-up frame runs. That frame sets it to 1200 and makes the first
  // silent move.
  EXPECT_EQ(dm->Int(DM::kHillMovePeriod), 0) << "not before the set-up";
  Frame();
  EXPECT_EQ(dm->Int(DM::kHillMovePeriod), 1200) << "2 minutes x 60 s x 10 frames";
  const int first = dm->Int(DM::kHillPointIndex);
  ASSERT_GE(first, 0);
  EXPECT_EQ(Where(hill), points[first]) << "moved at frame 0";
  EXPECT_EQ(MoveLines(), 0) << "silently";
  // 1199 more frames bring the frame counter to 1200, which the assertion below checks, so the
  // next frame is the first move made by the period.
  Frames(1199);
  EXPECT_EQ(Where(hill), points[first]);
  // The draw of the point it stands on, and of n itself, are drawn again.
  const int next = (first + 1) % 3;
  // Each draw is a share of the 3 points.
  world.QueueRandom((static_cast<float>(first) + 0.2f) / 3.0f);
  // Example with first = 1 and next = 2: the first draw (1 + 0.2) / 3 = 0.4 scales to 1.2, which
  // is point 1, the point the hill already stands on, so it is drawn again. The draw of 1.0 is
  // redrawn too, and (2 + 0.7) / 3 = 0.9 scales to 2.7, which is point 2.
  world.QueueRandom(1.0f);
  world.QueueRandom((static_cast<float>(next) + 0.7f) / 3.0f);
  ASSERT_EQ(dm->Int(DM::kFrameCounter), 1200);
  Frame();
  EXPECT_EQ(Where(hill), points[next]);
  EXPECT_EQ(Where(marker), points[next]);
  EXPECT_EQ(MoveLines(), 1);
  EXPECT_EQ(dm->Int(DM::kHillPointIndex), next);
  Frames(1200);
  EXPECT_EQ(MoveLines(), 2);
  // With no draws queued, the move after the next 1200 frames still lands on a point other than
  // `next`.
  EXPECT_NE(dm->Int(DM::kHillPointIndex), next) << "never onto the point it stands on";
}

TEST_F(KingOfTheHillTest, AGeneratorStuckOnTheCurrentPointTakesTheNextPointInOrder) {
  Session(1);
  Frame();
  const int point = dm->Int(DM::kHillPointIndex);
  ASSERT_GE(point, 0);
  Frames(599);
  // All 1000 queued draws fall on the current point, e.g. point 0 gives 0.5 / 3 each time, so the
  // move falls back to (point + 1) % 3.
  for (int k = 0; k < 1000; ++k) world.QueueRandom((static_cast<float>(point) + 0.5f) / 3.0f);
  Frame();
  EXPECT_EQ(dm->Int(DM::kHillPointIndex), (point + 1) % 3) << "the next point in order";
  EXPECT_EQ(MoveLines(), 1);
}

TEST_F(KingOfTheHillTest, AOnePointPathTakesThatPointEveryPeriod) {
  world.AddPath("kothpath", {{30.0f, 40.0f}});
  Session(1);
  Frame();
  EXPECT_EQ(Where(hill), std::make_pair(30.0f, 40.0f));
  // The hill is moved by hand to (0, 0). After 600 frames the period's move puts it back on the
  // path's only point, index 0, and shows one line.
  world.Find(hill)->where = At(0.0f, 0.0f);
  Frames(600);
  EXPECT_EQ(Where(hill), std::make_pair(30.0f, 40.0f));
  EXPECT_EQ(dm->Int(DM::kHillPointIndex), 0);
  EXPECT_EQ(MoveLines(), 1);
}

TEST_F(KingOfTheHillTest, WithoutTheHillOrItsMarkerNothingMoves) {
  for (bool loseHill : {false, true}) {
    SCOPED_TRACE(loseHill ? "hill lost" : "marker lost");
    // The fixture is torn down and the world replaced for each case, so the two cases do not share
    // objects.
    TearDown();
    world = qxs::World();
    SetUp();
    Session(1);
    Frame();
    const int point = dm->Int(DM::kHillPointIndex);
    Handle kept = loseHill ? marker : hill;
    // Once either the hill or its marker is removed, a full period of 600 frames leaves the
    // remaining one where it was put and the point index unchanged.
    world.Remove(loseHill ? hill : marker);
    world.Find(kept)->where = At(7.0f, 7.0f);
    int shown = world.log.Count("SetObjectiveOn");
    Frames(600);
    EXPECT_EQ(Where(kept), std::make_pair(7.0f, 7.0f));
    EXPECT_EQ(dm->Int(DM::kHillPointIndex), point);
    if (loseHill) {
      EXPECT_EQ(world.log.Count("SetObjectiveOn"), shown) << "no hill to show";
    }
  }
}

TEST_F(KingOfTheHillTest, HoldingTheHillScoresASecondAtATime) {
  Session(0);
  Frame();
  // The host stands 5 units from the hill at (0, 0). With 10 frames a second, 100 frames give
  // about 10 points, within 1 either way.
  world.Find(world.Player(1))->where = At(5.0f, 0.0f);
  Frames(100);
  EXPECT_NEAR(world.teams[1].score, 10, 1);
  world.Find(world.Player(1))->where = At(300.0f, 0.0f);
  int held = world.teams[1].score;
  // Standing at 300 units from the hill adds nothing over 50 frames.
  Frames(50);
  EXPECT_EQ(world.teams[1].score, held) << "no point away from the hill";
}

// A host whose draws lie outside the range asked, or are no number, moves the
// hill to a point of the path all the same.
TEST_F(KingOfTheHillTest, DrawsOutsideTheirRangeStillPickAPointOfThePath) {
  // A one-minute period. The frame and the 599 frames below reach the first move made by the
  // period.
  Session(1);
  Frame();
  const int point = dm->Int(DM::kHillPointIndex);
  Frames(599);
  // The four draws are huge positive, huge negative, infinite and not a number. The point picked
  // must still be one of 0, 1 or 2, and not the current one.
  for (float share : {1e30f, -1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    world.QueueRandom(share);
  }
  Frame();
  const int moved = dm->Int(DM::kHillPointIndex);
  EXPECT_TRUE(moved >= 0 && moved < 3 && moved != point) << moved;
  EXPECT_EQ(MoveLines(), 1);
}
