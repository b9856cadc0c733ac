/*
 * Carries out the shared mission steps: goals become objective colours, objective lists become
 * host objective calls, endings become timed win or loss calls, and nav cameras are built and then
 * named. ShowObjectives clears first, so its lines appear in exactly the list's order.
 */
#include "MissionKit.h"

unsigned long ColourOf(Goal goal) {
  switch (goal) {
    case Goal::kDone:
      return kGreen;
    case Goal::kFailed:
      return kRed;
    case Goal::kWarning:
      return kYellow;
    case Goal::kOpen:
      // An open goal leaves the switch and falls to the white default.
      break;
  }
  return kWhite;
}

void ShowObjectives(std::initializer_list<ObjectiveLine> lines) {
  ClearObjectives();
  for (const ObjectiveLine& line : lines) AddObjectiveLine(line.file, line.goal);
}

void AddObjectiveLine(const char* file, Goal goal) { AddObjective(file, ColourOf(goal), kObjectiveSeconds); }

void EndMission(Ending ending, const char* debriefing, float delay) {
  // The delay counts from now: at game time 120 with a delay of 5, the ending is set for 125.
  const float when = GameTime() + delay;
  if (ending == Ending::kWin) {
    WinAt(when, debriefing);
  } else {
    LoseAt(when, debriefing);
  }
}

bool MessagesDone(std::initializer_list<int> ids) {
  for (int id : ids) {
    if (!IsAudioMessageDone(id)) return false;
  }
  return true;
}

void EndAfterMessages(bool decided, std::initializer_list<int> messages, Ending ending, const char* debriefing,
                      float delay) {
  // The && stops early, so messages are not polled until the latch holds.
  if (decided && MessagesDone(messages)) EndMission(ending, debriefing, delay);
}

namespace {

Handle NameNavCamera(Handle camera, const char* name) {
  SetObjectiveName(camera, name);
  return camera;
}

}  // namespace

Handle BuildNavCamera(const char* path, const char* name, int team) {
  return NameNavCamera(BuildObject(kNavCameraOdf, team, path), name);
}

Handle BuildNavCameraAt(const Vector& where, const char* name, int team) {
  return NameNavCamera(BuildObject(kNavCameraOdf, team, where), name);
}
