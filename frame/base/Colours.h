// The colours (0xAARRGGBB) the missions show objectives and messages in.
#pragma once

inline constexpr unsigned long kWhite = 0xFFFFFFFFul;
inline constexpr unsigned long kGreen = 0xFF00FF00ul;
inline constexpr unsigned long kRed = 0xFFFF0000ul;
inline constexpr unsigned long kYellow = 0xFFFFFF00ul;
