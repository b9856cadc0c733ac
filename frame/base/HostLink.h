// The plug-in's side of the binding: its copy of the host's service table and
// the process-wide buffers every plug-in keeps.
#pragma once

#include "PluginInterface.h"

// The plug-in's copy of HostServices. Word 0 is the game time, which the host
// keeps current; every use of a host service goes through this copy.
HostServices& Host();
inline float GameTime() { return Host().gameTime; }

// Copies the host's table (the first step of GetMisnAPI).
void BindHostServices(const HostServices* host);

inline constexpr int kNameSize = 64;      // object, ODF and path names
inline constexpr int kTrnNameSize = 128;  // the map's TRN file name
inline constexpr int kMessageSize = 256;  // formatted console text

// The map's world letter ([World] "WorldLetter"); empty when the map has none.
char (&WorldLetterBuffer())[kNameSize];
// The first character of the world letter, 0 when there is none.
inline char WorldLetter() { return WorldLetterBuffer()[0]; }
// The pilot ODF name last chosen for this plug-in.
char (&PilotOdfBuffer())[kNameSize];
// The text of the last console message this plug-in formatted.
char (&ConsoleMessageBuffer())[kMessageSize];

// ---- the host's service entries, null-checked ----
// A host may hand over a table with entries left empty; each call through
// these gives what an absent answer means instead of jumping to nothing.

// What a distance entry gives when there is no answer: farther than any
// distance a script tests against.
inline constexpr float kNoDistance = 1e10f;

float ObjectDistance(Handle a, Handle b);
float PathPointDistance(Handle h, const char* path, int point);
// The same, handing the host the caller's own handle slots: the host takes
// them by reference, as it does IsAlive's.
float SlotDistance(Handle& a, Handle& b);
float SlotPathDistance(Handle& h, const char* path, int point);
Handle NearestEnemy(Handle h);
Handle NearestObject(Handle h);
Handle NearestToPath(const char* path);
Handle CarrierOf(Handle h);
// Whether the object (a tug) carries anything.
bool IsCarryingCargo(Handle h);
int TeamScrap(int team);
int TeamScrapCapacity(int team);
void SetScrap(int team, int amount);
void AddScrap(int team, int amount);
// The mission ends, won or lost, at game time `when` with that debriefing.
void WinAt(float when, const char* debriefing);
void LoseAt(float when, const char* debriefing);

// Formats a line of the plug-in's own into the console-message buffer and
// prints it. Only literal formats may be passed; outside text goes in as a
// "%s" argument.
__attribute__((format(printf, 1, 2))) void ConsoleLine(const char* format, ...);
