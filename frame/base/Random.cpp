#include "Random.h"

#include <cerrno>
#include <cstdlib>

std::time_t CalendarSeconds() {
  if (const char* fixed = std::getenv(kFixedClockVariable)) {
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(fixed, &end, 10);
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
