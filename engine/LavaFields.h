// Lava fields: outlines on the map, read at session set-up, that hurt what
// stands in them and may swallow scrap.
#pragma once

#include "RulesEngine.h"

// Whether (x, z) of `at` lies inside the outline, by the even-odd rule. A
// point on a left edge (seen from lower x) is outside, one on a right edge
// inside; an outline of fewer than two points holds nothing.
bool IsInsidePolygon(const LavaOutline& outline, const Vector& at);
