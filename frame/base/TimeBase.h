// Seconds into frames at the tick rate: the one conversion every feature of
// the engine, the deathmatch, the kit and the missions uses. They count
// frames; ODF, session and mission times are seconds. A tick rate of 0 or
// below (a faulty host, a damaged saved game) counts no frames: a span is
// over at once, a period never comes round and an amount per second moves
// nothing a frame, so that nothing comes every frame for want of a rate.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>

// Whole frames in whole seconds, stopping at the ends of the int range.
inline int PeriodFrames(long long seconds, int tickRate) {
  if (tickRate <= 0) return 0;
  const long long frames = std::clamp<long long>(seconds, INT_MIN, INT_MAX) * tickRate;
  return static_cast<int>(std::clamp<long long>(frames, INT_MIN, INT_MAX));
}

// Whole frames in seconds given as a number read from a file or a mission:
// cut toward zero, not a number gives 0, beyond the int range stops at its ends.
inline int DurationFrames(float seconds, int tickRate) {
  if (tickRate <= 0) return 0;
  const double frames = static_cast<double>(tickRate) * static_cast<double>(seconds);
  if (std::isnan(frames)) return 0;
  return static_cast<int>(std::clamp(frames, double{INT_MIN}, double{INT_MAX}));
}

// The same span as a float, for the timers the engine keeps in its float block.
inline float FrameSpan(float seconds, int tickRate) {
  return tickRate <= 0 ? 0.0f : seconds * static_cast<float>(tickRate);
}

// An amount per second as the amount per frame, in whole units (cut toward
// zero); 0 without a tick rate.
inline int PerFrame(int perSecond, int tickRate) { return tickRate <= 0 ? 0 : perSecond / tickRate; }

// Whether update `count` is one that comes round every `seconds`.
inline bool ComesRoundEvery(long long count, long long seconds, int tickRate) {
  const int period = PeriodFrames(seconds, tickRate);
  return period > 0 && count % period == 0;
}
