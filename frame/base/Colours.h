// The colours (0xAARRGGBB) objectives and messages are shown in: the same
// red, yellow, white and green for the missions, the deathmatch and the engine.
#pragma once

inline constexpr unsigned long kWhite = 0xFFFFFFFFul;
inline constexpr unsigned long kGreen = 0xFF00FF00ul;
inline constexpr unsigned long kRed = 0xFFFF0000ul;
inline constexpr unsigned long kYellow = 0xFFFFFF00ul;
