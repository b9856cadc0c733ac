// Counters kept in a saved game stop at the ends of the int range: a saved
// game may hold any value, and counting past it would overflow.
#pragma once

#include <algorithm>
#include <limits>

inline void CountUp(int& count) {
  if (count < std::numeric_limits<int>::max()) ++count;
}

inline void CountDown(int& count) {
  if (count > std::numeric_limits<int>::min()) --count;
}

// A count moved by any amount (an ODF's pilot cost, say) stops at the ends too.
inline void CountBy(int& count, long long amount) {
  count = static_cast<int>(
      std::clamp<long long>(count + amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
