// The one list of units kept in a mission's saved blocks: dense, in order,
// bounded, with its flag columns moving with its entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>

#include "UnitList.h"
#include "World.h"

namespace {

class UnitListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Files().Add("avtank.odf", "[GameObjectClass]\nclassLabel = wingman\n");
    qxs::Install(&world);
  }
  void TearDown() override { qxs::Install(nullptr); }
  Handle Unit() { return world.Build("avtank", 1, Matrix{}); }

  qxs::World world;
  static constexpr int kCapacity = 4;
  Handle entries[kCapacity] = {};
  bool following[kCapacity] = {};
  bool warned[kCapacity] = {};
  int count = 0;
};

TEST_F(UnitListTest, AppendsUntilFullThenIgnores) {
  UnitList list(entries, kCapacity, count, {following});
  for (int k = 0; k < kCapacity; ++k) EXPECT_TRUE(list.Append(Unit()));
  EXPECT_TRUE(list.Full());
  const Handle late = Unit();
  EXPECT_FALSE(list.Append(late));
  EXPECT_EQ(count, kCapacity);
  EXPECT_FALSE(list.Contains(late));
}

TEST_F(UnitListTest, RemovingMovesLaterEntriesAndTheirFlagsDown) {
  UnitList list(entries, kCapacity, count, {following, warned});
  const Handle a = Unit(), b = Unit(), c = Unit();
  list.Append(a);
  list.Append(b);
  list.Append(c);
  list.Flag(0, 2) = true;  // c follows
  list.Flag(1, 1) = true;  // b was warned
  list.RemoveAt(0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list[0], b);
  EXPECT_EQ(list[1], c);
  EXPECT_TRUE(warned[0]);
  EXPECT_TRUE(following[1]);
  EXPECT_FALSE(following[2]) << "the place freed at the end is cleared";
  EXPECT_FALSE(warned[2]);
  EXPECT_EQ(entries[2], 0) << "no stale handle is left behind the list for a saved game";
  list.Append(Unit());
  EXPECT_FALSE(following[2]) << "a new entry starts with its flags clear";
}

TEST_F(UnitListTest, PruningDropsWhatIsGoneAndKeepsTheOrder) {
  UnitList list(entries, kCapacity, count);
  const Handle a = Unit(), b = Unit(), c = Unit(), d = Unit();
  for (Handle h : {a, b, c, d}) list.Append(h);
  world.Remove(a);
  world.Remove(c);
  list.PruneGone();
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0], b);
  EXPECT_EQ(list[1], d);
}

// A list made before a saved game is loaded (a mission's member) sees the
// length the load puts in its slot: every use keeps within the capacity, and
// nothing is written outside the entries.
TEST_F(UnitListTest, ALengthChangedUnderTheListIsReadWithinTheCapacity) {
  UnitList list(entries, kCapacity, count, {following});
  const Handle kept = Unit();
  for (int loaded : {-1, kCapacity + 1, 100000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(loaded);
    std::fill(std::begin(entries), std::end(entries), kept);
    count = loaded;
    const int size = loaded < 0 ? 0 : kCapacity;
    EXPECT_EQ(list.Size(), size);
    EXPECT_EQ(list.Contains(kept), size > 0);
    EXPECT_EQ(list.Append(Unit()), size < kCapacity);
    EXPECT_EQ(count, size < kCapacity ? 1 : loaded) << "a full list is left as it is";
    list.RemoveAt(kCapacity - 1);
    list.PruneGone();
    EXPECT_GE(count, 0);
    EXPECT_LE(count, kCapacity);
  }
}

}  // namespace
