#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "SlotFiling.h"

namespace {

enum HandleSlot : int { kSlot0, kSlot1, kSlot2, kSlot3, kSlot4, kSlot5, kHandleCount };

// clang-format off
struct FilingCase {
  const char* name;
  Handle before[kHandleCount];
  HandleSlot slots[3];
  bool filed;
  Handle after[kHandleCount];
};
// clang-format on

TEST(SlotFiling, ScatteredSlotsTakeTheFirstEmptyInTheOrderGiven) {
  const FilingCase cases[] = {
      {"first empty listed, not lowest", {0, 0, 0, 0, 0, 0}, {kSlot4, kSlot1, kSlot2}, true, {0, 0, 0, 0, 7, 0}},
      {"taken slots are skipped", {0, 5, 0, 0, 6, 0}, {kSlot4, kSlot1, kSlot2}, true, {0, 5, 7, 0, 6, 0}},
      {"every slot taken", {0, 5, 8, 0, 6, 0}, {kSlot4, kSlot1, kSlot2}, false, {0, 5, 8, 0, 6, 0}},
  };
  for (const FilingCase& c : cases) {
    Handle handles[kHandleCount];
    std::copy(std::begin(c.before), std::end(c.before), handles);
    EXPECT_EQ(FileInFirstEmptyOf(handles, kHandleCount, ScatteredSlots{c.slots[0], c.slots[1], c.slots[2]}, 7), c.filed)
        << c.name;
    for (int k = 0; k < kHandleCount; ++k) EXPECT_EQ(handles[k], c.after[k]) << c.name << " slot " << k;
  }
}

// Slots outside the block (past a shorter block's end, or no slot at all)
// are never written, by either form.
TEST(SlotFiling, SlotsOutsideTheBlockAreNeverWritten) {
  Handle handles[kHandleCount] = {1, 1, 1, 0, 0, 0};
  const int shortBlock = 3;
  EXPECT_FALSE(FileInFirstEmptyOf(handles, shortBlock, ScatteredSlots{kSlot4, kSlot5}, 7));
  EXPECT_FALSE(FileInFirstEmpty(handles, shortBlock, {kSlot2, 3}, 7));
  EXPECT_FALSE(FileInFirstEmpty(handles, shortBlock, {kNoSlot, 1}, 7)) << "no slot is below the first";
  for (int k = 0; k < kHandleCount; ++k) EXPECT_EQ(handles[k], k < shortBlock ? 1 : 0) << "slot " << k;
}

// A brace pair is a run, first slot and count: three units filed into {2, 3}
// take slots 2, 3 and 4, and a fourth finds the run full.
TEST(SlotFiling, ABracePairIsARunOfSlots) {
  Handle handles[kHandleCount] = {0, 0, 0, 0, 0, 0};
  for (Handle h : {11, 12, 13}) EXPECT_TRUE(FileInFirstEmpty(handles, kHandleCount, {kSlot2, 3}, h)) << h;
  EXPECT_FALSE(FileInFirstEmpty(handles, kHandleCount, {kSlot2, 3}, 14));
  const Handle expected[kHandleCount] = {0, 0, 11, 12, 13, 0};
  for (int k = 0; k < kHandleCount; ++k) EXPECT_EQ(handles[k], expected[k]) << "slot " << k;
}

}  // namespace
