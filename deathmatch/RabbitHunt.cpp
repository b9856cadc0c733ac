// The rabbit hunt: one object, the rabbit, is marked for everybody and scores
// while it lives; whoever shot it last is its hunter. The rabbit follows its
// player into a new craft, and a new one is found when it disappears.
#include <algorithm>
#include <climits>

#include "Deathmatch.h"
#include "TimeBase.h"

namespace {

constexpr int kComputerRabbitTeam = 15;
constexpr int kRabbitScoreSeconds = 5;
constexpr const char* kResetLine = "Reset the rabbit... it's hunting season!";

int Wrapped(int value, int size) { return ((value % size) + size) % size; }

}  // namespace

void Deathmatch::ShowRabbit() {
  const Handle rabbit = handles[kRabbit];
  if (GetPlayerHandle() == rabbit) return;
  SetObjectiveOff(rabbit);
  SetObjectiveOn(rabbit);
  SetObjectiveName(rabbit, "Wabbit!");
}

void Deathmatch::MakeRabbit(Handle h) {
  if (!IsAround(h)) return;
  ints[kFramesWithoutRabbit] = 0;
  SetObjectiveOff(handles[kRabbit]);
  handles[kRabbit] = h;
  handles[kHunter] = 0;
  if (IsPlayer(h)) {
    bools[kRabbitIsPlayer] = true;
    ints[kRabbitTeam] = GetTeamNum(h);
  } else {
    bools[kRabbitIsPlayer] = false;
    ints[kRabbitTeam] = 0;
    SetTeamNum(h, kComputerRabbitTeam);
  }
  // Every computer player but the rabbit itself turns to the new rabbit.
  const int bots = std::clamp(ints[kBotsPresent], 0, kMaxBots);
  for (int k = 0; k < bots; ++k) {
    if (handles[kBot + k] != h) RetargetComputerPlayer(k);
  }
  if (GetPlayerHandle() == h) AddToMessagesBox("It's wabbit hunting season. Do you feel lucky?");
  else ShowRabbit();
}

void Deathmatch::UpdateRabbit() {
  if (IsAround(handles[kRabbit])) {
    ints[kFramesWithoutRabbit] = 0;
    // The rabbit player changed craft: the new one is the rabbit.
    const Handle own = GetPlayerHandle(ints[kRabbitTeam]);
    if (bools[kRabbitIsPlayer] && own != handles[kRabbit] && own != 0) MakeRabbit(own);
  } else if (ints[kFramesWithoutRabbit] < INT_MAX) {
    ++ints[kFramesWithoutRabbit];
  }
  if (bools[kHunterIsPlayer]) handles[kHunter] = GetPlayerHandle(ints[kHunterTeam]);
  if (ints[kFramesWithoutRabbit] > 1) SeekNewRabbit();
  if (!IsAround(handles[kRabbit])) return;
  TrackHunter();
  const int frame = ints[kFrameCounter];
  if (ComesRoundEvery(frame, kRabbitScoreSeconds, tickRate) && (CountPlayers() > 1 || ints[kBotsPresent] > 0)) {
    AddScore(handles[kRabbit], 1);
  }
  if (ComesRoundEvery(frame, 1, tickRate)) ShowRabbit();
}

// A rabbit player who lost his object without dying stays the rabbit; else
// the hunter takes over, else the next team or computer player in turn. The
// reset line shows once for a stretch without a rabbit, and again when a
// search finds one, rather than every frame nobody can be found.
void Deathmatch::SeekNewRabbit() {
  if (!IsAround(handles[kRabbit]) && bools[kRabbitIsPlayer] && ints[kRabbitTeam] != ints[kPreviousRabbitTeam]) {
    const Handle own = GetPlayerHandle(ints[kRabbitTeam]);
    if (own != 0) MakeRabbit(own);
  }
  if (IsAround(handles[kRabbit])) return;
  if (IsAround(handles[kHunter])) {
    MakeRabbit(handles[kHunter]);
    return;
  }
  const bool firstSearch = ints[kFramesWithoutRabbit] == 2;
  if (SearchForRabbit() || firstSearch) AddToMessagesBox(kResetLine);
}

bool Deathmatch::SearchForRabbit() {
  const int frame = ints[kFrameCounter];
  for (int i = 0; i < kDmTeams; ++i) {
    const int team = Wrapped(frame + i, kDmTeams);
    const Handle player = GetPlayerHandle(team);
    if (team == 0 || player == 0 || team == ints[kPreviousRabbitTeam]) continue;
    MakeRabbit(player);
    ints[kPreviousRabbitTeam] = 0;
    return IsAround(handles[kRabbit]);
  }
  for (int i = 0; i < kMaxBots; ++i) {
    const Handle bot = handles[kBot + Wrapped(frame + i, kMaxBots)];
    if (bot == 0) continue;
    MakeRabbit(bot);
    ints[kPreviousRabbitTeam] = 0;
    return IsAround(handles[kRabbit]);
  }
  return false;
}

// The hunter is the last to shoot the rabbit; a shot from the hunter team's
// side counts for that team's player.
void Deathmatch::TrackHunter() {
  const Handle rabbit = handles[kRabbit];
  Handle shooter = GetWhoShotMe(rabbit);
  if (shooter == 0 || shooter == rabbit || shooter == handles[kHunter]) return;
  const int hunterTeam = ints[kHunterTeam];
  const Handle hunterPlayer = GetPlayerHandle(hunterTeam);
  if ((GetTeamNum(shooter) == hunterTeam || hunterTeam == 0) && hunterPlayer != 0) shooter = hunterPlayer;
  ints[kHunterTeam] = 0;
  handles[kHunter] = shooter;
  bools[kHunterIsPlayer] = false;
  for (int t = 1; t < kDmTeams; ++t) {
    if (GetPlayerHandle(t) != shooter) continue;
    bools[kHunterIsPlayer] = true;
    ints[kHunterTeam] = t;
  }
}
