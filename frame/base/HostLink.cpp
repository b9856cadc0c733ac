/*
 * Holds the plug-in's copy of the host's service table and the shared name and message buffers,
 * and routes each service call through a check that its entry was handed over. Until
 * BindHostServices copies a table, every entry is null, so each wrapper gives its absent answer
 * instead: kNoDistance, a 0 handle, false or 0, or nothing done.
 */
#include "HostLink.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
HostServices gServices{};
char gWorldLetter[kNameSize];
char gPilotOdf[kNameSize];
char gConsoleMessage[kMessageSize];
}  // namespace

HostServices& Host() { return gServices; }

// A null table leaves the copy as it was; a table that is given replaces every entry at once.
void BindHostServices(const HostServices* host) {
  if (host) std::memcpy(&gServices, host, sizeof gServices);
}

char (&WorldLetterBuffer())[kNameSize] { return gWorldLetter; }
char (&PilotOdfBuffer())[kNameSize] { return gPilotOdf; }
char (&ConsoleMessageBuffer())[kMessageSize] { return gConsoleMessage; }

// The by-value handles become locals here, so the host gets references to these copies, and
// anything it writes through them does not reach the caller.
float ObjectDistance(Handle a, Handle b) { return SlotDistance(a, b); }

float PathPointDistance(Handle h, const char* path, int point) { return SlotPathDistance(h, path, point); }

float SlotDistance(Handle& a, Handle& b) {
  return gServices.GetObjectDistance ? gServices.GetObjectDistance(a, b) : kNoDistance;
}

float SlotPathDistance(Handle& h, const char* path, int point) {
  return gServices.GetPathPointDistance ? gServices.GetPathPointDistance(h, path, point) : kNoDistance;
}

Handle NearestEnemy(Handle h) { return gServices.FindNearestEnemy ? gServices.FindNearestEnemy(h) : 0; }
Handle NearestObject(Handle h) { return gServices.FindNearestObject ? gServices.FindNearestObject(h) : 0; }
// Every caller asks with 1, as the host expects.
Handle NearestToPath(const char* path) {
  return gServices.FindNearestToPath ? gServices.FindNearestToPath(path, 1) : 0;
}
Handle CarrierOf(Handle h) { return gServices.GetCarrier ? gServices.GetCarrier(h) : 0; }
bool IsCarryingCargo(Handle h) { return gServices.IsCarrying && gServices.IsCarrying(h); }
int TeamScrap(int team) { return gServices.GetTeamScrap ? gServices.GetTeamScrap(team) : 0; }
int TeamScrapCapacity(int team) { return gServices.GetTeamScrapCapacity ? gServices.GetTeamScrapCapacity(team) : 0; }

void SetScrap(int team, int amount) {
  if (gServices.SetTeamScrap) gServices.SetTeamScrap(team, amount);
}

void AddScrap(int team, int amount) {
  if (gServices.AddTeamScrap) gServices.AddTeamScrap(team, amount);
}

void WinAt(float when, const char* debriefing) {
  if (gServices.WinMission) gServices.WinMission(when, debriefing);
}

void LoseAt(float when, const char* debriefing) {
  if (gServices.LoseMission) gServices.LoseMission(when, debriefing);
}

void ConsoleLine(const char* format, ...) {
  char(&text)[kMessageSize] = ConsoleMessageBuffer();
  va_list args;
  va_start(args, format);
  // vsnprintf cuts a longer line to kMessageSize - 1 characters, so it is printed shortened; the
  // buffer keeps the text until the next formatted line.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  PrintConsoleMessage(text);
}
