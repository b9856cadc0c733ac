// Recycler slots: a team without its recycler and with an empty recycler slot
// hands the slot to its first recycle point that is still its own.
#include <vector>

#include "EngineFixture.h"
#include "FeatureLists.h"

namespace {

using namespace layout;

// Team 3 owns the recycler and both recycle points; one test moves a point to team 4 to show that
// lists are kept per team.
constexpr int kTeam = 3;

// Each test starts with the recycler standing in team slot 1 and two recycle points, first then
// second, in the team's list, with the event log emptied.
class RecyclerSlotsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    // The recycler names avtap as its first tap, and the first assert below depends on the engine
    // recording that tap as the team's recycler tap.
    Odf("avrecy", "[GameObjectClass]\nclassLabel = recyclervehicle\nQXRClasslabel = recycler\ntapOdf1 = avtap\n");
    Odf("avtap", "[GameObjectClass]\nclassLabel = powered\n");
    // The host makes a recycle point the holder of its team's recycler slot.
    Odf("QXRrecyclepoint", "[GameObjectClass]\nclassLabel = recycler\n");
    Odf("abhang", "[GameObjectClass]\nclassLabel = recycler\n");
    Frame();
    recycler = Build("avrecy", kTeam);
    ASSERT_EQ(engine->Hnd(kRecyclerTap, kTeam), GetTap(recycler, 0));
    ASSERT_EQ(GetObjectByTeamSlot(kTeam, 1), recycler);
    first = Build("QXRrecyclepoint", kTeam);
    second = Build("QXRrecyclepoint", kTeam);
    // The log is cleared after set-up, so Resets counts only the ResetTeamSlot calls made by the
    // test's own frames.
    world.log.Clear();
  }

  // Removes the tap as well as the recycler, which empties slot 1 for the walk to fill.
  void LoseRecycler() {
    world.Remove(GetTap(recycler, 0));
    world.Remove(recycler);
  }
  // Reading the team's list shows which points the walk dropped or moved.
  std::vector<Handle> Points(int team = kTeam) { return Entries(RecyclePointList(*engine), team); }
  int Resets() const { return world.log.Count("ResetTeamSlot"); }

  Handle recycler = 0, first = 0, second = 0;
};

}  // namespace

TEST_F(RecyclerSlotsTest, ATeamWithItsRecyclerOrAnOccupiedSlotIsLeftAlone) {
  // The recycler still stands but slot 1 is empty, so only the lost recycler is missing from the
  // conditions that start the walk.
  world.teams[kTeam].slots[1] = 0;  // the recycler stands, though outside its slot
  // If the list were walked, the removed point would be dropped; finding it still listed proves
  // the walk never ran.
  world.Remove(first);
  Frames(2);
  EXPECT_EQ(Resets(), 0);
  EXPECT_EQ(Points(), (std::vector<Handle>{first, second})) << "the list is not even walked";

  LoseRecycler();
  // A second recycler-labelled building takes slot 1, so the slot is occupied even though the
  // recycler is gone.
  Handle other = Build("abhang", kTeam);
  ASSERT_EQ(GetObjectByTeamSlot(kTeam, 1), other);
  Frames(2);
  EXPECT_EQ(Resets(), 0);
  EXPECT_EQ(GetObjectByTeamSlot(kTeam, 1), other);
}

TEST_F(RecyclerSlotsTest, TheFirstPointStillAroundTakesTheEmptySlot) {
  // Removing first before the walk means second is the first point still around: the list goes
  // from {first, second} to {second}, and one reset names second.
  world.Remove(first);
  LoseRecycler();
  Frame();
  EXPECT_EQ(Points(), (std::vector<Handle>{second}));
  ASSERT_EQ(Resets(), 1);
  EXPECT_EQ(world.log.First("ResetTeamSlot")->Arg(0), std::to_string(second));
  EXPECT_EQ(GetObjectByTeamSlot(kTeam, 1), second);
  // With second now holding slot 1, later updates find the slot occupied and reset nothing more.
  Frames(3);
  EXPECT_EQ(Resets(), 1) << "the slot is held now";
}

TEST_F(RecyclerSlotsTest, APointOfAnotherTeamJoinsThatTeamsListDuringTheWalk) {
  // The point changes team while the recycler stands, so it stays in team 3's list until a walk
  // runs.
  world.SetTeam(first, 4);
  Frame();
  EXPECT_EQ(Points(), (std::vector<Handle>{first, second})) << "not walked while the recycler stands";

  LoseRecycler();
  Frame();
  // During the walk, first leaves team 3's list for team 4's, and second is the point that takes
  // team 3's slot.
  EXPECT_EQ(Points(), (std::vector<Handle>{second}));
  EXPECT_EQ(Points(4), (std::vector<Handle>{first}));
  EXPECT_EQ(GetObjectByTeamSlot(kTeam, 1), second);
}

TEST_F(RecyclerSlotsTest, AListThatEmptiesDuringTheWalkResetsNothing) {
  LoseRecycler();
  // Both points are gone before the walk, so it drops each one and ends with no point to reset.
  world.Remove(first);
  world.Remove(second);
  Frame();
  EXPECT_EQ(Points(), std::vector<Handle>{});
  EXPECT_EQ(Resets(), 0);
}
