/*
 * Plays a team's voice announcement: the team's race letter picks an event ODF, and that ODF's
 * [BettyVoice] section names the sound file for an event key.
 */
#include "VoiceEvents.h"

#include <cstdio>

#include "HostLink.h"

namespace {

constexpr int kSoundNameSize = 64;

void EventOdfName(char raceLetter, char (&out)[kNameSize]) {
  std::snprintf(out, sizeof out, "%cevent.odf", raceLetter);
  // A race letter of 0, or an event ODF that does not exist, falls back to aevent.odf.
  if (raceLetter == 0 || !DoesODFExist(out)) std::snprintf(out, sizeof out, "%s", "aevent.odf");
}

}  // namespace

void PlayVoiceEvent(const RulesEngine& engine, int team, const char* eventKey) {
  if (team < 0 || team >= kEngineTeams || !eventKey) return;
  if (team != GetLocalPlayerTeamNumber()) return;
  char odf[kNameSize];
  EventOdfName(engine.raceLetter[team], odf);
  if (!DoesFileExist(odf)) return;
  OpenODF(odf);
  char sound[kSoundNameSize] = {};
  bool found = GetODFString(odf, "BettyVoice", eventKey, sizeof sound, sound, nullptr);
  if (found && sound[0] && DoesFileExist(sound)) AudioMessage(sound, false);
  CloseODF(odf);
}
