// The race: players drive through the map's numbered checkpoints in order;
// passing the last one completes a lap (or, one way, the race). Laps score,
// the leader is announced, finishers get placing points, and the first
// finisher ends the game ten seconds later.
#include <cstdio>

#include "Colours.h"
#include "Deathmatch.h"
#include "TimeBase.h"

namespace {

// Seconds that DoGameover is given when a racer finishes; the same delay is passed for each
// finisher.
constexpr float kFinishCountdown = 10.0f;

// Looks a checkpoint up by its label "checkpoint<number>"; numbering runs from 1 to the checkpoint
// count.
Handle Checkpoint(int number) {
  char label[kNameSize];
  std::snprintf(label, sizeof label, "checkpoint%d", number);
  return GetHandle(label);
}

// The placing line and points of the f-th finisher.
int Placing(int f, const char* name, char (&text)[kDmMessageSize]) {
  static const char* const kPlaces[] = {"1st", "2nd", "3rd"};
  static const int kPoints[] = {100, 75, 50};
  constexpr int kLaterPoints = 25;
  // Finishers 1 to 3 get a spelled-out place and 100, 75 or 50 points; a fifth finisher, for
  // example, gets the "5th" line and 25 points.
  if (f >= 1 && f <= 3) {
    std::snprintf(text, sizeof text, "-- %s finished in %s place.", name, kPlaces[f - 1]);
    return kPoints[f - 1];
  }
  std::snprintf(text, sizeof text, "-- %s finished in %dth place.", name, f);
  return kLaterPoints;
}

}  // namespace

// Only the local player's next checkpoint is shown; none once he has finished.
void Deathmatch::ShowCheckpoints() {
  // Every checkpoint marker is cleared first, so the only one left on is the next one.
  for (int k = 1; k <= ints[kCheckpointCount]; ++k) SetObjectiveOff(Checkpoint(k));
  const int t = GetLocalPlayerTeamNumber();
  if (!IsTeam(t)) return;
  // A lap goal of 0 means the race has no end, so the marker is never hidden for finishing.
  if (ints[kGoal] > 0 && ints[kLapsDone + t] >= ints[kGoal]) return;
  const Handle next = Checkpoint(ints[kNextCheckpoint + t]);
  if (next) SetObjectiveOn(next);
}

void Deathmatch::UpdateRace() {
  // RaceMarkersRefreshed() is a flag held by reference. The first frame shows the markers whatever
  // the frame count; after that they refresh once a second.
  if (!RaceMarkersRefreshed() || ComesRoundEvery(ints[kFrameCounter], 1, tickRate)) {
    RaceMarkersRefreshed() = true;
    ShowCheckpoints();
  }
  // Passes for all teams are gathered before any announcement, so the leader check sees every
  // count from this frame.
  bool passed[kDmTeams] = {};
  PassCheckpoints(passed);
  for (int s = 0; s < kDmTeams; ++s) {
    if (passed[s]) AnnounceRaceProgress(s);
  }
}

void Deathmatch::PassCheckpoints(bool (&passed)[kDmTeams]) {
  const int laps = ints[kGoal];
  for (int t = 0; t < kDmTeams; ++t) {
    Handle player = GetPlayerHandle(t);
    if (player == 0) continue;
    Handle next = Checkpoint(ints[kNextCheckpoint + t]);
    if (next == 0 || ObjectDistance(player, next) >= floats[kCheckpointRadius]) continue;
    // A player who has done all the laps passes nothing more.
    if (laps > 0 && ints[kLapsDone + t] >= laps) continue;
    CountUp(ints[kNextCheckpoint + t]);
    // With 4 checkpoints, passing checkpoint 4 makes the next number 5. A loop race goes back to 1
    // and a one-way race keeps 5; either way a lap is counted.
    if (ints[kNextCheckpoint + t] > ints[kCheckpointCount]) {
      if (!bools[kRaceIsOneWay]) ints[kNextCheckpoint + t] = 1;
      CountUp(ints[kLapsDone + t]);
    }
    ShowCheckpoints();
    CountUp(ints[kCheckpointsPassed + t]);
    passed[t] = true;
  }
}

void Deathmatch::AnnounceRaceProgress(int s) {
  const Handle player = GetPlayerHandle(s);
  const char* name = GetPlayerName(player);
  char(&text)[kDmMessageSize] = DmMessageBuffer();
  bool ahead = true;
  for (int u = 0; u < kDmTeams; ++u) {
    // A player leads only with strictly more checkpoints passed than every other team; on a tie
    // the current leader stays.
    if (u != s && ints[kCheckpointsPassed + u] >= ints[kCheckpointsPassed + s]) ahead = false;
  }
  if (ahead && s != ints[kRaceLeader]) {
    std::snprintf(text, sizeof text, "-- %s takes the lead!", name);
    AddToMessagesBox2(text, kYellow);
    ints[kRaceLeader] = s;
  }
  const int next = ints[kNextCheckpoint + s];
  // The lap test reads the number the pass left behind: 1 after a loop lap, the count plus one
  // after a one-way run.
  const bool lapDone = bools[kRaceIsOneWay] ? next == ints[kCheckpointCount] + 1 : next == 1;
  if (!lapDone) return;
  AddScore(player, 1);
  const int laps = ints[kGoal];
  const int done = ints[kLapsDone + s];
  // Lap lines are shown only until someone has finished.
  if (ints[kFinishers] == 0) {
    if (laps > 0) std::snprintf(text, sizeof text, "-- Lap %d/%d completed by %s.", done, laps, name);
    else std::snprintf(text, sizeof text, "-- Lap %d completed by %s.", done, name);
    AddToMessagesBox2(text, kYellow);
  }
  // With a lap goal of 0 no lap count ever equals the goal, so nobody finishes.
  if (done != laps) return;
  CountUp(ints[kFinishers]);
  const int finisher = ints[kFinishers];
  AddScore(player, Placing(finisher, name, text));
  // The first finisher's placing line becomes the game-over message, and the messages box gets the
  // countdown line instead.
  if (finisher == 1) {
    NoteGameoverWithCustomMessage(text);
    std::snprintf(text, sizeof text, "%s", "-- 10 seconds left!");
  }
  AddToMessagesBox2(text, kYellow);
  DoGameover(kFinishCountdown);
}
