/*
 * Checks TeamList, which keeps per-team handle lists in the engine's arrays: Append adds at a
 * team's count, Entry reads and writes one place, and Upkeep drops entries whose objects are gone
 * and moves those whose team changed. Each moved or compacted entry carries its fields from the
 * float, int, bool, handle, slot and name blocks a ListFields names. The fixture installs a world
 * with a barracks and a tap ODF and owns a new RulesEngine; tests fill lists directly and check
 * order, bounds and field movement.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "TeamList.h"
#include "World.h"

namespace {

// A list with a field in each block, a slot field and a name table.
const ListFields kFields = [] {
  ListFields f;
  f.floats = {layout::kApcReloadTime};
  f.ints = {layout::kPortalChannel};
  f.bools = {layout::kApcSkip};
  f.handles = {layout::kApcTarget};
  f.slotHandles = {layout::kAttachedChild};
  f.names = {&RulesEngine::portalUnitName};
  // With moveTaps set, Upkeep also moves a building's taps to its new team, as the first test
  // checks at its end.
  f.moveTaps = true;
  return f;
}();

class TeamListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Files().Add("abbarr.odf", "[GameObjectClass]\nclassLabel = barracks\n");
    world.Files().Add("tap.odf", "[GameObjectClass]\nclassLabel = powered\n");
    qxs::Install(&world);
  }
  // The world is uninstalled before the fixture's world member is destroyed.
  void TearDown() override { qxs::Install(nullptr); }

  Handle Make(int team) { return world.Build("abbarr", team, Matrix{}); }
  // Appends h and writes a field of every kind at its place, the float and int set from `mark`, so
  // a moved entry can be told by its values; returns the place Append gave.
  int AddWithFields(TeamList& list, int team, Handle h, float mark) {
    int n = list.Append(team, h);
    engine->Float(layout::kApcReloadTime, team, n) = mark;
    engine->Int(layout::kPortalChannel, team, n) = static_cast<int>(mark);
    engine->Bool(layout::kApcSkip, team, n) = true;
    // The slot handle sits at this computed index, and the first test reads it back with the same
    // expression.
    engine->handles[layout::kAttachedChild.first + 1024 * team + 128 * 7 + n] = h + 1000;
    std::strcpy(engine->portalUnitName[team][n], "name");
    return n;
  }

  qxs::World world;
  std::unique_ptr<RulesEngine> engine = std::make_unique<RulesEngine>();
};

}  // namespace

// Of a, b, c, d on team 3, a is removed and b moves to team 4: team 3 closes up to c, d in order
// with place 2 and its fields cleared, and b takes place 0 of team 4 with every field.
TEST_F(TeamListTest, UpkeepDropsGoneEntriesAndMovesChangedOnesKeepingOrder) {
  TeamList list(*engine, layout::kApcList, kFields);
  Handle a = Make(3), b = Make(3), c = Make(3), d = Make(3);
  for (Handle h : {a, b, c, d}) AddWithFields(list, 3, h, static_cast<float>(h));
  Handle tap = world.Build("tap", 3, Matrix{});
  world.Find(b)->taps[2] = tap;
  world.Remove(a);
  world.SetTeam(b, 4);
  list.Upkeep();

  ASSERT_EQ(list.Count(3), 2);
  EXPECT_EQ(list.Entry(3, 0), c);
  EXPECT_EQ(list.Entry(3, 1), d);
  EXPECT_EQ(list.Entry(3, 2), 0) << "freed places are cleared";
  EXPECT_EQ(engine->Float(layout::kApcReloadTime, 3, 0), static_cast<float>(c)) << "fields move with entries";
  EXPECT_EQ(engine->Float(layout::kApcReloadTime, 3, 2), 0.0f);

  ASSERT_EQ(list.Count(4), 1);
  EXPECT_EQ(list.Entry(4, 0), b);
  EXPECT_EQ(engine->Float(layout::kApcReloadTime, 4, 0), static_cast<float>(b));
  EXPECT_EQ(engine->Int(layout::kPortalChannel, 4, 0), b);
  EXPECT_TRUE(engine->Bool(layout::kApcSkip, 4, 0));
  EXPECT_EQ(engine->handles[layout::kAttachedChild.first + 1024 * 4 + 128 * 7 + 0], b + 1000);
  EXPECT_STREQ(engine->portalUnitName[4][0], "name");
  EXPECT_EQ(GetTeamNum(tap), 4) << "a building's taps join its new team";
}

// Upkeep calls the callback for each gone entry, in order, with its team and place; true drops the
// entry and false keeps it with its fields, so a is dropped and b stays ahead of c.
TEST_F(TeamListTest, AGoneEntryIsHeardOfBeforeItIsDroppedAndMayBeKept) {
  TeamList list(*engine, layout::kApcList, kFields);
  Handle a = Make(3), b = Make(3), c = Make(3);
  for (Handle h : {a, b, c}) AddWithFields(list, 3, h, static_cast<float>(h));
  world.Remove(a);
  world.Remove(b);
  std::vector<Handle> heard;
  list.Upkeep(nullptr, [&](int t, int n) {
    heard.push_back(list.Entry(t, n));
    return list.Entry(t, n) == a;  // a goes, b stays
  });
  EXPECT_EQ(heard, (std::vector<Handle>{a, b}));
  ASSERT_EQ(list.Count(3), 2);
  EXPECT_EQ(list.Entry(3, 0), b);
  EXPECT_EQ(list.Entry(3, 1), c);
  EXPECT_EQ(engine->Float(layout::kApcReloadTime, 3, 0), static_cast<float>(b)) << "a kept entry keeps its fields";
}

// kListEntries appends fill team 5, the next returns -1, and team 6's count stays 0. An entry
// moving into the full team 5 is then dropped rather than written past the end.
TEST_F(TeamListTest, AFullListIgnoresAdditionsAndDropsMovers) {
  TeamList list(*engine, layout::kApcList, kFields);
  for (int i = 0; i < kListEntries; ++i) ASSERT_EQ(list.Append(5, 900000 + i), i);
  EXPECT_EQ(list.Append(5, 1), -1);
  EXPECT_EQ(list.Count(5), kListEntries);
  EXPECT_EQ(engine->Int(layout::kApcList.count, 6), 0) << "nothing spilled into the next team";

  Handle mover = Make(6);
  AddWithFields(list, 6, mover, 1.0f);
  world.SetTeam(mover, 5);
  // Team 5's places are refilled with live objects so that Upkeep does not drop them as gone.
  for (int i = 0; i < kListEntries; ++i) list.Entry(5, i) = Make(5);
  list.Upkeep();
  EXPECT_EQ(list.Count(5), kListEntries);
  EXPECT_EQ(list.Count(6), 0) << "the mover is dropped, not written past the full list";
}

// Counts are kept within 0 to kListEntries when read: 5000 reads as full and -7 as 0, team -1
// reads 0, and Append to team 16 returns -1.
TEST_F(TeamListTest, DamagedCountsAreReadWithinBounds) {
  TeamList list(*engine, layout::kApcList);
  engine->Int(layout::kApcList.count, 2) = 5000;
  engine->Int(layout::kApcList.count, 3) = -7;
  EXPECT_EQ(list.Count(2), kListEntries);
  EXPECT_EQ(list.Count(3), 0);
  list.Upkeep();  // every entry of team 2 is 0 (gone): all dropped without touching other teams
  EXPECT_EQ(list.Count(2), 0);
  EXPECT_EQ(list.Count(-1), 0);
  EXPECT_EQ(list.Append(16, 1), -1);
}
