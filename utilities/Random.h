// A small random integer for the mission scripts.
#pragma once

// A value from 0 to n. The generator is seeded from the calendar time in whole
// seconds right before each draw, so draws within the same second repeat
// (the missions rely on that: units filed in one second pick the same
// target). A negative n gives 0.
int RandomIntUpTo(int n);
