// Whether a building that needs power has it. Command posts, comm towers and
// teleport portals all decide it the same way, each from its own settings.
#pragma once

#include "HostFunctions.h"

// What a building's ODF says it runs on ([GameObjectClass] "RequiresQX1Power",
// "RequiresQX2Power", "RequiresLungPower").
struct PowerNeeds {
  bool firstEdition = false;   // the local ammunition of slot 0 of its tap 0
  bool secondEdition = false;  // its team's power
  bool lung = false;           // all the taps it stood with
};

// The number of the building's taps 0 to 7 that are around.
int TapsAround(Handle building);

// A building on lung power remembers how many taps it first had; a count of
// 0 means it has not been counted yet.
void TakeLungReferenceOnce(Handle building, const PowerNeeds& needs, int& tapCount);

// Powered unless first-edition power finds tap 0's slot-0 local ammunition
// empty, second-edition power finds the team's power below 0, or lung power
// finds another number of taps than the building first had.
bool HasPower(Handle building, int team, const PowerNeeds& needs, int tapCount);
