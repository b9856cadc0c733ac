// Buildings whose ODF names both "QXRloop" and "QXRoff" show whether they have
// power: they play "QXRLoop" while powered and "QXRoff" once power fails.
#pragma once

#include "HostFunctions.h"

// Starts "QXRLoop" when power comes (once; loopPlaying remembers it). When
// power has failed the loop is let come round to its start (frame 1 or less)
// before "QXRoff" takes over, so the building does not jump mid-animation.
void ShowPowerByAnimation(Handle building, bool powered, bool& loopPlaying);
