// Entry points that the kill accounting calls into the computer players, the
// roaming units and the taunts. Those features own these bodies; until they
// are part of the plug-in, a kill leaves the computer players and the roaming
// units as they are, and no one taunts.
#include "Deathmatch.h"

void Deathmatch::RespawnComputerPlayer(int) {}
void Deathmatch::RespawnRoamingUnit(int) {}
void Taunt(int, int) {}
