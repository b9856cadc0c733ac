// Swapping a unit for one of another ODF in place: the new unit takes the old
// one's position, velocity, health, ammunition, scavenger scrap, orders (or the
// player's seat) and, where the two crafts' hardpoints allow it, its weapons.
#pragma once

#include "HostFunctions.h"
#include "RulesEngine.h"

inline constexpr int kKeepTeam = -1;  // any team below 0: the old unit's team

// Gives the new unit, or 0 when nothing was built; then the old unit is left
// as it was. heightOffset raises (or lowers) the new unit against the old one.
// The forms the missions use are this routine with the team kept and no
// height offset unless they pass them.
Handle ReplaceUnitKeepingState(RulesEngine& mission, Handle old, const char* odf, int team = kKeepTeam,
                               float heightOffset = 0.0f);
