/*
 * Keeps the plug-in's copy of the host service table and its process-wide buffers, handed out by
 * reference.
 */
#include "HostLink.h"

#include <cstring>

namespace {
HostServices gServices{};
char gWorldLetter[kNameSize];
char gPilotOdf[kNameSize];
char gConsoleMessage[kMessageSize];
}  // namespace

HostServices& Host() { return gServices; }

void BindHostServices(const HostServices* host) {
  // A null table leaves the previous copy in place.
  if (host) std::memcpy(&gServices, host, sizeof gServices);
}

char (&WorldLetterBuffer())[kNameSize] { return gWorldLetter; }
char (&PilotOdfBuffer())[kNameSize] { return gPilotOdf; }
char (&ConsoleMessageBuffer())[kMessageSize] { return gConsoleMessage; }
