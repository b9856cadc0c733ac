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

// Frame `to` is the first frame at least `seconds` past frame `from`, or the
// one after (a timer is read before or after the frame's clock moves on).
inline void ExpectSecondsOn(int from, int to, float seconds, int tickRate, const std::string& what) {
  const int least = static_cast<int>(seconds * static_cast<float>(tickRate));
  EXPECT_GE(to - from, least) << what;
  EXPECT_LE(to - from, least + 1) << what;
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
    ExpectSecondsOn(frames[i - 1], frames[i], i + 1 < frames.size() ? seconds : thenAfter, tickRate,
                    "after reminder " + std::to_string(i) + " of " + reminder);
  }
}

// The opening's camera ends in that frame, and `next` follows `seconds` later
// (when one is named).
inline void ExpectOpeningEndsAt(const RunRecord& r, int frame, const std::string& next = "", float seconds = 0.0f,
                                int tickRate = 10) {
  const int finish = r.FrameOf("CameraFinish");
  EXPECT_EQ(finish, frame) << "the opening's end";
  if (!next.empty()) ExpectSecondsOn(finish, r.FrameOf("AudioMessage " + next), seconds, tickRate, next);
}

}  // namespace mission_harness
