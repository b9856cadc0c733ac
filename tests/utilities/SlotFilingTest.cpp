#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "SlotFiling.h"

namespace {

// clang-format off
struct FilingCase {
  const char* name;
  Handle before[6];
  int slots[3];
  bool filed;
  Handle after[6];
};
// clang-format on

TEST(SlotFiling, ScatteredSlotsTakeTheFirstEmptyInTheOrderGiven) {
  const FilingCase cases[] = {
      {"first empty listed, not lowest", {0, 0, 0, 0, 0, 0}, {4, 1, 2}, true, {0, 0, 0, 0, 7, 0}},
      {"taken slots are skipped", {0, 5, 0, 0, 6, 0}, {4, 1, 2}, true, {0, 5, 7, 0, 6, 0}},
      {"every slot taken", {0, 5, 8, 0, 6, 0}, {4, 1, 2}, false, {0, 5, 8, 0, 6, 0}},
      {"slots outside the block are never written", {1, 1, 1, 1, 1, 1}, {-1, 6, 99}, false, {1, 1, 1, 1, 1, 1}},
  };
  for (const FilingCase& c : cases) {
    Handle handles[6];
    std::copy(std::begin(c.before), std::end(c.before), handles);
    EXPECT_EQ(FileInFirstEmptyOf(handles, ScatteredSlots{c.slots[0], c.slots[1], c.slots[2]}, 7), c.filed) << c.name;
    for (int k = 0; k < 6; ++k) EXPECT_EQ(handles[k], c.after[k]) << c.name << " slot " << k;
  }
}

// A brace pair is a run, first slot and count: three units filed into {2, 3}
// take slots 2, 3 and 4, and a fourth finds the run full.
TEST(SlotFiling, ABracePairIsARunOfSlots) {
  Handle handles[6] = {0, 0, 0, 0, 0, 0};
  for (Handle h : {11, 12, 13}) EXPECT_TRUE(FileInFirstEmpty(handles, {2, 3}, h)) << h;
  EXPECT_FALSE(FileInFirstEmpty(handles, {2, 3}, 14));
  const Handle expected[6] = {0, 0, 11, 12, 13, 0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(handles[k], expected[k]) << "slot " << k;
}

}  // namespace
