// Counters kept in a saved game stop at the ends of the int range: a saved
// game may hold any value, and counting past it would overflow.
#pragma once

#include <limits>

inline void CountUp(int& count) {
  if (count < std::numeric_limits<int>::max()) ++count;
}

inline void CountDown(int& count) {
  if (count > std::numeric_limits<int>::min()) --count;
}
