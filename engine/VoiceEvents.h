// Team announcements spoken by the race's voice: the event ODF of the team's
// race names a sound file per event key.
#pragma once

#include "RulesEngine.h"

// Plays the sound that the [BettyVoice] key names in the event ODF of team t's
// race ("aevent.odf" when the race has none), only on the machine whose player
// is on team t. A missing ODF, key or sound file plays nothing.
void PlayVoiceEvent(const RulesEngine& engine, int team, const char* eventKey);
