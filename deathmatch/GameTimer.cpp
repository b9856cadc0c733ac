// The game clock: frames counted, the mission time or the time left in the
// timer box once a second, reminders as the end nears, and the time limit.
#include <cstdio>

#include "Deathmatch.h"
#include "TimeBase.h"

namespace {

constexpr float kGameoverDelay = 10.0f;
constexpr int kCockpitWarnSeconds = 300;
constexpr int kCockpitAlertSeconds = 60;

struct Clock {
  int days, hours, minutes, seconds;
};

Clock Split(int totalSeconds) {
  return Clock{totalSeconds / 86400, totalSeconds / 3600 % 24, totalSeconds / 60 % 60, totalSeconds % 60};
}

// The reminder goes to the message box on the last minutes' turns: each full
// minute of the last ten, each fifth minute before, every fifth second of the
// last minute.
bool IsReminderTime(const Clock& c) {
  if (c.hours != 0) return false;
  return (c.seconds == 0 && (c.minutes <= 10 || c.minutes % 5 == 0)) || (c.minutes == 0 && c.seconds % 5 == 0);
}

}  // namespace

// Without a tick rate no second comes round: the timer box shows nothing,
// while a time limit a saved game brings still runs out.
void Deathmatch::UpdateGameTimer() {
  CountUp(ints[kFrameCounter]);
  if (ints[kFramesLeft] <= 0) {
    if (ComesRoundEvery(ints[kFrameCounter], 1, tickRate))
      ShowTime("Mission Time", ints[kFrameCounter] / tickRate, false);
    return;
  }
  --ints[kFramesLeft];
  if (ComesRoundEvery(ints[kFramesLeft], 1, tickRate)) ShowTime("Time Left", ints[kFramesLeft] / tickRate, true);
  if (ints[kFramesLeft] == 0) {
    NoteGameoverByTimelimit();
    DoGameover(kGameoverDelay);
  }
}

void Deathmatch::ShowTime(const char* what, int seconds, bool timeLeft) {
  const Clock c = Split(seconds);
  char(&text)[kDmMessageSize] = DmMessageBuffer();
  if (seconds >= 86400) {
    std::snprintf(text, sizeof text, "%s %d:%02d:%02d:%02d\n", what, c.days, c.hours, c.minutes, c.seconds);
  } else if (c.hours > 0) {
    std::snprintf(text, sizeof text, "%s %d:%02d:%02d\n", what, c.hours, c.minutes, c.seconds);
  } else {
    std::snprintf(text, sizeof text, "%s %d:%02d\n", what, c.minutes, c.seconds);
  }
  SetTimerBox(text);
  if (!timeLeft) return;
  if (c.hours <= 1) StartCockpitTimer(seconds, kCockpitWarnSeconds, kCockpitAlertSeconds);
  if (IsReminderTime(c)) AddToMessagesBox(text);
}
