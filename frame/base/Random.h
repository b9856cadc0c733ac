// A small random integer for the mission scripts.
#pragma once

#include <ctime>

// A value from 0 to n. The generator is seeded from the calendar time in whole
// seconds right before each draw, so draws within the same second repeat
// (the missions rely on that: units filed in one second pick the same
// target). A negative n gives 0.
int RandomIntUpTo(int n);

// The calendar time in whole seconds that the draws are seeded from. A test
// fixes it by setting the environment variable named by kFixedClockVariable
// to a whole number of seconds, so that a mission's clock-seeded choice can
// be played one way after another; otherwise it is the machine's clock.
inline constexpr const char* kFixedClockVariable = "QXR_FIXED_CLOCK";
std::time_t CalendarSeconds();
