// Checks of a mission's ending on a scenario's uninterrupted run, shared by
// the missions whose endings wait for a message.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MissionHarness.h"

namespace mission_harness {

// The ending comes once the last message is done, 5 s after it starts (at
// `tickRate` frames a second), at game time `delay` seconds past that frame.
inline std::function<void(const RunRecord&)> EndsAfterMessage(const std::string& lastMessage, float delay = 0.0f,
                                                              int tickRate = 10) {
  return [lastMessage, delay, tickRate](const RunRecord& r) {
    const int message = r.FrameOf("AudioMessage " + lastMessage);
    ASSERT_GT(message, 0) << lastMessage;
    EXPECT_EQ(r.outcome.frame, message + 5 * tickRate) << "5 s of " << lastMessage;
    EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) / static_cast<float>(tickRate) + delay);
  };
}

// The ending comes in the frame of that call, `delay` seconds later in game time.
inline std::function<void(const RunRecord&)> EndsAt(const std::string& text, float delay, int tickRate = 10) {
  return [text, delay, tickRate](const RunRecord& r) {
    const int frame = r.FrameOf(text);
    ASSERT_GT(frame, 0) << text;
    EXPECT_EQ(r.outcome.frame, frame);
    EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(frame) / static_cast<float>(tickRate) + delay);
  };
}

// The ending comes in the frame after the scenario destroys what it needs (at
// `frame`), `delay` seconds later in game time.
inline std::function<void(const RunRecord&)> EndsTheFrameAfter(int frame, float delay, int tickRate = 10) {
  return [frame, delay, tickRate](const RunRecord& r) {
    EXPECT_EQ(r.outcome.frame, frame + 1);
    EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(frame + 1) / static_cast<float>(tickRate) + delay);
  };
}

// A reminder played `count` times, `seconds` apart, then `then` that many
// seconds after the last (`thenAfter`); each in the first frame past its time.
inline void ExpectRemindersApart(const RunRecord& r, const std::string& reminder, int count, float seconds,
                                 const std::string& then, float thenAfter, int tickRate) {
  std::vector<int> frames = r.FramesOf("AudioMessage " + reminder);
  ASSERT_EQ(frames.size(), static_cast<size_t>(count)) << reminder;
  const int closing = r.FrameOf("AudioMessage " + then);
  ASSERT_GT(closing, 0) << then;
  frames.push_back(closing);
  for (size_t i = 1; i < frames.size(); ++i) {
    const float gap = i + 1 < frames.size() ? seconds : thenAfter;
    const int least = static_cast<int>(gap * static_cast<float>(tickRate));
    EXPECT_GE(frames[i] - frames[i - 1], least) << "after reminder " << i << " of " << reminder;
    EXPECT_LE(frames[i] - frames[i - 1], least + 1) << "after reminder " << i << " of " << reminder;
  }
}

}  // namespace mission_harness
