// Swapping a unit for one of another ODF in place: the new unit takes the old
// one's position, velocity, health, ammunition, scavenger scrap, orders (or the
// player's seat) and, where the two crafts' hardpoints allow it, its weapons.
#pragma once

#include "HostFunctions.h"
#include "RulesEngine.h"

inline constexpr int kKeepTeam = -1;  // any team below 0: the old unit's team

// Who sits in the new unit: what sat in the old one (a unit without a pilot
// gives one without pilot AI), or a crew that mans it whatever the old unit
// had (and is charged as any manned unit is).
enum class Crew { kAsTheOldUnit, kManned };

// Gives the new unit, or 0 when nothing was built; then the old unit is left
// as it was. heightOffset raises (or lowers) the new unit against the old one.
// The forms the missions use are this routine with the team kept, no height
// offset and the old unit's crew unless they pass them.
Handle ReplaceUnitKeepingState(RulesEngine& mission, Handle old, const char* odf, int team = kKeepTeam,
                               float heightOffset = 0.0f, Crew crew = Crew::kAsTheOldUnit);
