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
