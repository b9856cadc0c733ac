/*
 * Gives the mission scripts clock-seeded small integers and bounded whole draws from the host's
 * random float.
 */
#include "Random.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "HostFunctions.h"

std::time_t CalendarSeconds() {
  if (const char* fixed = std::getenv(kFixedClockVariable)) {
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(fixed, &end, 10);
    // A fixed clock counts only when the whole value parses as a decimal number in range; anything
    // else falls back to the machine's clock.
    if (end != fixed && *end == '\0' && errno == 0) return static_cast<std::time_t>(seconds);
  }
  return std::time(nullptr);
}

int RandomIntUpTo(int n) {
  std::srand(static_cast<unsigned>(CalendarSeconds()));
  int value = std::rand();
  if (n < 0) return 0;
  return static_cast<int>(value % (static_cast<long long>(n) + 1));
}

int WholeDraw(float range) {
  // The largest float below 2^31: every whole number up to it fits an int.
  constexpr float kLargestWhole = 2147483520.0f;
  const float top = std::clamp(range, 0.0f, kLargestWhole);
  const float drawn = GetRandomFloat(range);
  // The negated test sends NaN to 0 too, which drawn <= 0 would let through.
  if (!(drawn > 0.0f)) return 0;
  return static_cast<int>(std::min(drawn, top));
}
