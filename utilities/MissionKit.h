// The steps every mission script repeats, each written once: objectives
// shown from a list of lines, the mission ended once its messages are done,
// a fire-once latch over a saved bool, and nav cameras built and named.
#pragma once

#include <initializer_list>

#include "Colours.h"
#include "HostLink.h"

// The teams of the campaign and training missions: the player's side, the
// computer's, and no one's.
inline constexpr int kNeutralTeam = 0;
inline constexpr int kPlayerTeam = 1;
inline constexpr int kEnemyTeam = 2;

// The tap a mission builds over a geyser so that it can be drawn from: the
// same ODF in every mission that places one.
inline constexpr const char* kGeyserTapOdf = "qxrtapgysr";

// How long each objective line shows.
inline constexpr float kObjectiveSeconds = 8.0f;

// ---- objectives ----

// The state an objective line shows: white while open, green once done, red
// once failed, yellow for a warning.
enum class Goal { kOpen, kDone, kFailed, kWarning };
constexpr Goal DoneIf(bool done) { return done ? Goal::kDone : Goal::kOpen; }
unsigned long ColourOf(Goal goal);

struct ObjectiveLine {
  const char* file;  // the objective file (or a line of text)
  Goal goal;
};

// The objectives are rebuilt whole: cleared, then the lines in order.
void ShowObjectives(std::initializer_list<ObjectiveLine> lines);
// One more line below those shown, without clearing them.
void AddObjectiveLine(const char* file, Goal goal = Goal::kOpen);

// ---- latches ----

// True the first time only: the saved bool `latch` is set by the call, so
// a step guarded by it runs once, also across a save and load.
inline bool FireOnce(bool& latch) {
  if (latch) return false;
  latch = true;
  return true;
}

// ---- endings ----

enum class Ending { kWin, kLoss };

// The mission ends now plus `delay` seconds with that debriefing.
void EndMission(Ending ending, const char* debriefing, float delay = 0.0f);

// Whether every message of `ids` is done (an id of 0, no message, is).
bool MessagesDone(std::initializer_list<int> ids);

// The close of an ending that waits for its messages: once `decided` (the
// ending's saved latch) holds, the mission ends on each frame on which all
// the messages are done; the host keeps the first call.
void EndAfterMessages(bool decided, std::initializer_list<int> messages, Ending ending, const char* debriefing,
                      float delay = 0.0f);

// ---- nav cameras ----

inline constexpr const char* kNavCameraOdf = "apcamr";

// A nav camera for the team at the start of a path (or at a point), named as
// the player sees it; 0 when it cannot be built.
Handle BuildNavCamera(const char* path, const char* name, int team = kPlayerTeam);
Handle BuildNavCameraAt(const Vector& where, const char* name, int team = kPlayerTeam);
