// A small random integer for the mission scripts.
#pragma once

#include <ctime>

// A value from 0 to n. The generator is seeded from the calendar time in whole
// seconds right before each draw, so draws within the same second repeat
// (the missions rely on that: units filed in one second pick the same
// target). A negative n gives 0.
int RandomIntUpTo(int n);

// The whole part of the host's GetRandomFloat(range), for a range of 0 or
// more, kept within 0 to range: a draw a faulty host gives outside it, or
// one that is no number (0), never reaches a cast to int that cannot hold it.
// Callers that must not get the range itself decide what it means.
int WholeDraw(float range);

// The calendar time in whole seconds that the draws are seeded from. A test
// fixes it by setting the environment variable named by kFixedClockVariable
// to a whole number of seconds, so that a mission's clock-seeded choice can
// be played one way after another; otherwise it is the machine's clock.
inline constexpr const char* kFixedClockVariable = "QXR_FIXED_CLOCK";
std::time_t CalendarSeconds();
