/*
 * Checks that SaveStream hands back typed records in the order they were written: BeginWrite
 * starts writing, BeginRead starts reading from the first record, and each Read here repeats its
 * Write's type letter, count and element size. The second test forces failures with FailAtCall and
 * Truncate, and checks that reads that are cut short, have a negative count or have a null buffer
 * return false.
 */
#include <gtest/gtest.h>

#include "SaveStream.h"

using qxs::SaveStream;

TEST(SaveStream, ReadsBackWhatWasWrittenInOrder) {
  SaveStream s;
  s.BeginWrite();
  int ints[3] = {1, -2, 3};
  float f = 2.5f;
  char raw[5] = "abcd";
  ASSERT_TRUE(s.Write('i', ints, 3, sizeof(int)));
  ASSERT_TRUE(s.Write('f', &f, 1, sizeof f));
  ASSERT_TRUE(s.Write('r', raw, 5, 1));
  // Three ints at 4 bytes each, one float and five raw bytes make 12 + 4 + 5 = 21 bytes, with one
  // record for each Write call.
  EXPECT_EQ(s.Bytes().size(), 12u + 4u + 5u) << "payload only, no framing";
  ASSERT_EQ(s.Records().size(), 3u);

  s.BeginRead();
  int back[3] = {};
  float g = 0;
  char r[5] = {};
  EXPECT_TRUE(s.Read('i', back, 3, sizeof(int)));
  EXPECT_TRUE(s.Read('f', &g, 1, sizeof g));
  EXPECT_TRUE(s.Read('r', r, 5, 1));
  EXPECT_EQ(back[1], -2);
  EXPECT_EQ(g, 2.5f);
  EXPECT_STREQ(r, "abcd");
  EXPECT_FALSE(s.Read('i', back, 1, sizeof(int))) << "nothing is left";
}

TEST(SaveStream, FailsFromTheNthCallOnAndWhenCutShort) {
  SaveStream s;
  s.BeginWrite();
  int v = 7;
  // From the second call on, every call fails until FailAtCall(0) turns failing off again.
  s.FailAtCall(2);
  EXPECT_TRUE(s.Write('i', &v, 1, sizeof v));
  EXPECT_FALSE(s.Write('i', &v, 1, sizeof v));
  EXPECT_FALSE(s.Write('i', &v, 1, sizeof v));
  s.FailAtCall(0);
  EXPECT_TRUE(s.Write('i', &v, 1, sizeof v));

  // Cut to 6 bytes, the first int still reads whole, and only two bytes are left for the second.
  s.Truncate(6);
  s.BeginRead();
  int a = 0, b = 0;
  EXPECT_TRUE(s.Read('i', &a, 1, sizeof a));
  EXPECT_FALSE(s.Read('i', &b, 1, sizeof b)) << "two bytes are not an int";
  EXPECT_FALSE(s.Read('i', &b, -1, sizeof b));
  EXPECT_FALSE(s.Read('i', nullptr, 1, sizeof b));
}
