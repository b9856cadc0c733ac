// The game clock: the timer box once a second, the reminders in the message
// box as the time limit nears, the cockpit timer, and the end at the limit.
#include <string>

#include "DeathmatchFixture.h"

namespace {

using DM = Deathmatch;

// Each case writes a timer int just before one frame, then reads what that frame left in the timer
// box, the cockpit timer and the message log.
class DeathmatchGameTimerTest : public DeathmatchFixture {
 protected:
  // Ivar 1 holds the limit in minutes (0 for none); the frame run here is already counted, so 90
  // minutes leave 53999 frames.
  void Session(int minutes) {
    Ivar(1, minutes);
    Make();
    Frame();
  }
  // Runs the frame after which `value` is what the timer step left in `index`.
  void FrameLeaving(int index, int value, int step) {
    // Writing value minus step makes the frame's own step land on value: counting down (step -1),
    // 54000 is written as 54001.
    dm->Int(index) = value - step;
    // Cleared so that a frame writing neither shows "" and -1.
    world.timerBox.clear();
    world.cockpitTimer = -1;
    // The count Reminded compares against.
    reminders = world.log.Count("AddToMessagesBox");
    Frame();
  }
  bool Reminded() { return world.log.Count("AddToMessagesBox") > reminders; }
  int reminders = 0;
};

}  // namespace

TEST_F(DeathmatchGameTimerTest, NinetyMinutesCountDown) {
  Session(90);
  EXPECT_EQ(dm->Int(DM::kFramesLeft), 90 * 60 * 10 - 1) << "90 minutes at 10 frames a second";
  struct Case {
    int framesLeft;
    const char* box;  // "" when the box is not written this frame
    bool cockpit, reminder;
  } cases[] = {
      {54000, "Time Left 1:30:00\n", true, false},
      {72000, "Time Left 2:00:00\n", false, false},
      {36010, "Time Left 1:00:01\n", true, false},
      {9000, "Time Left 15:00\n", true, true},
      {7200, "Time Left 12:00\n", true, false},
      {6000, "Time Left 10:00\n", true, true},
      {3600, "Time Left 6:00\n", true, true},
      {610, "Time Left 1:01\n", true, false},
      {550, "Time Left 0:55\n", true, true},
      {530, "Time Left 0:53\n", true, false},
      {555, "", false, false},
      {10, "Time Left 0:01\n", true, false},
      {(86400 + 3661) * 10, "Time Left 1:01:01:01\n", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesLeft);
    // At 555 frames (not a whole second) neither the box nor the cockpit is written.
    FrameLeaving(DM::kFramesLeft, c.framesLeft, -1);
    EXPECT_EQ(world.timerBox, c.box);
    // The cockpit shows whole seconds: 54000 frames give 5400.
    EXPECT_EQ(world.cockpitTimer, c.cockpit ? c.framesLeft / 10 : -1);
    EXPECT_EQ(Reminded(), c.reminder);
    if (c.reminder) {
      EXPECT_EQ(world.messageBox.back().first, c.box);
    }
  }
  EXPECT_EQ(world.log.Count("DoGameover"), 0);
}

TEST_F(DeathmatchGameTimerTest, TheTimeLimitEndsTheGame) {
  Session(1);
  // After Session's frame 599 frames are left; 598 more leave 1, and the next reaches 0.
  for (int f = 0; f < 598; ++f) Frame();
  EXPECT_EQ(dm->Int(DM::kFramesLeft), 1);
  EXPECT_EQ(world.log.Count("DoGameover"), 0);
  Frame();
  EXPECT_EQ(world.timerBox, "Time Left 0:00\n");
  EXPECT_EQ(world.log.Count("NoteGameoverByTimelimit"), 1);
  // The game ends 10 seconds after the limit is noted.
  EXPECT_EQ(world.doGameoverSeconds, 10.0f);
  Frame();
  EXPECT_EQ(world.log.Count("NoteGameoverByTimelimit"), 1) << "the clock stops at 0";
}

TEST_F(DeathmatchGameTimerTest, WithoutALimitTheMissionTimeRuns) {
  Session(0);
  struct Case {
    int frame;
    const char* box;
  } cases[] = {
      {600, "Mission Time 1:00\n"},
      {36000, "Mission Time 1:00:00\n"},
      {36015, ""},
      {(86400 + 1) * 10, "Mission Time 1:00:00:01\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // Counting up (step 1), 600 is written as 599 and the frame brings it to 600.
    FrameLeaving(DM::kFrameCounter, c.frame, 1);
    EXPECT_EQ(dm->Int(DM::kFrameCounter), c.frame);
    EXPECT_EQ(world.timerBox, c.box);
    EXPECT_EQ(world.cockpitTimer, -1);
    EXPECT_FALSE(Reminded());
  }
  EXPECT_EQ(world.log.Count("DoGameover"), 0);
}
