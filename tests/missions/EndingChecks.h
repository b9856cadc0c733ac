// Checks of a mission's ending on a scenario's uninterrupted run, shared by
// the missions whose endings wait for a message.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

}  // namespace mission_harness
