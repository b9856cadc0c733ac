// Seconds into frames at a tick rate: one conversion, with the tick rate of
// 0 (or below) and the ends of the int range handled one way.
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "TimeBase.h"

// PeriodFrames multiplies seconds by the tick rate and clamps to the int range: LLONG_MAX at 20
// gives INT_MAX, and LLONG_MIN gives INT_MIN. A tick rate of 0 or below gives 0. DurationFrames
// drops the fraction (0.05 s at 10 is 0.5, so 0), reads NaN as 0 and clamps ±1e30.
TEST(TimeBaseTest, SecondsBecomeFramesAtEachTickRate) {
  const struct {
    long long seconds;
    int tickRate;
    int frames;
  } whole[] = {
      {60, 10, 600},
      {60, 20, 1200},
      {60, 0, 0},
      {60, -10, 0},
      {0, 10, 0},
      {INT_MAX, 10, INT_MAX},
      {LLONG_MAX, 20, INT_MAX},
      {-300, 10, -3000},
      {LLONG_MIN, 10, INT_MIN},
  };
  for (const auto& c : whole)
    EXPECT_EQ(PeriodFrames(c.seconds, c.tickRate), c.frames) << c.seconds << " s at " << c.tickRate;

  const struct {
    float seconds;
    int tickRate;
    int frames;
  } read[] = {
      {15.0f, 10, 150}, {1.25f, 20, 25},      {2.5f, 10, 25},        {0.05f, 10, 0},
      {15.0f, 0, 0},    {1e30f, 10, INT_MAX}, {-1e30f, 10, INT_MIN}, {std::numeric_limits<float>::quiet_NaN(), 10, 0},
  };
  for (const auto& c : read)
    EXPECT_EQ(DurationFrames(c.seconds, c.tickRate), c.frames) << c.seconds << " s at " << c.tickRate;

  EXPECT_FLOAT_EQ(FrameSpan(2.5f, 20), 50.0f);
  EXPECT_FLOAT_EQ(FrameSpan(2.5f, 0), 0.0f);
  // PerFrame divides, so 150 at 10 gives 15, and for a rate of 0 or below it gives 0 instead of
  // dividing.
  EXPECT_EQ(PerFrame(150, 10), 15);
  EXPECT_EQ(PerFrame(INT_MIN, -1), 0) << "no division without a tick rate";
}

// A frame count comes round when it is a multiple of seconds times tick rate: 600 at 60 s and 10
// per second does, 601 does not. At INT_MAX seconds the period is held at INT_MAX, so twice that
// count comes round.
TEST(TimeBaseTest, APeriodComesRoundOnItsFramesAndNeverWithoutATickRate) {
  EXPECT_TRUE(ComesRoundEvery(600, 60, 10));
  EXPECT_FALSE(ComesRoundEvery(601, 60, 10));
  EXPECT_TRUE(ComesRoundEvery(1200, 60, 20));
  EXPECT_FALSE(ComesRoundEvery(600, 60, 20));
  EXPECT_FALSE(ComesRoundEvery(0, 60, 0));
  EXPECT_FALSE(ComesRoundEvery(0, 0, 10)) << "a period of no seconds never comes round";
  EXPECT_TRUE(ComesRoundEvery(static_cast<long long>(INT_MAX) * 2, INT_MAX, 10)) << "the period stops at the int limit";
}
