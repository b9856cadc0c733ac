// What a loss does to the score: kills, deaths and points, spawn kills and
// wrong targets in the rabbit hunt, lives, who comes back and how, the
// computer team's taunts, and the one-shot rule.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "Colours.h"
#include "Deathmatch.h"

namespace {

constexpr int kPilotWalksOn = 0;
constexpr int kHandled = 2;
constexpr int kOtherWorldPersonKill = 1;
constexpr int kTauntCraftLost = 3;
constexpr int kTauntPilotKilled = 4;
// The largest damage the game deals: any hit by another object kills.
const float kOneShotDamage = std::bit_cast<float>(0x7F7FFF8Bu);

}  // namespace

bool Deathmatch::IsRabbit(Handle h) const { return bools[kRabbitHunt] && h != 0 && h == handles[kRabbit]; }

// ------------------------------------------------------------ the callbacks

int Deathmatch::OwnLoss(Handle lost) {
  const int team = GetTeamNum(lost);
  if (team == 0 || !IsTeam(team)) return kHandled;
  const int type = ints[kGameType];
  const bool pilotWalksOn = !bools[kDirectRespawnOption] && !IsRabbit(lost) &&
                            (type == kTypeDeathmatch || type == kTypeKingOfTheHill || type == kTypeLoot);
  // A loss that ends in a respawn is counted once, by the shared accounting.
  if (!pilotWalksOn) return HandleKill(lost, lost, true, !IsPlayer(lost));
  if (ints[kLivesPerPlayer] == 0) AddDeaths(lost, 1);
  AddKills(lost, -1);
  if (IsPlainDeathmatch()) AddScore(lost, -2);
  bools[kLandingPending + team] = true;
  return kPilotWalksOn;
}

int Deathmatch::KillNotice(Handle victim, Handle killer) {
  if (GetCurWorld() != 0) return kPilotWalksOn;
  const bool respawnNow = IsDirectRespawn() || IsPerson(victim);
  return HandleKill(victim, killer, respawnNow, !IsPlayer(victim));
}

int Deathmatch::PersonKillNotice(Handle victim, Handle killer) {
  if (GetCurWorld() != 0) return kOtherWorldPersonKill;
  return HandleKill(victim, killer, true, !IsPlayer(victim));
}

// ------------------------------------------------------- shared accounting

int Deathmatch::HandleKill(Handle victim, Handle killer, bool respawnNow, bool victimNotPlayer) {
  const bool hunterKilled = victim != 0 && victim == handles[kHunter];
  const bool rabbitDied = IsRabbit(victim);
  const bool rabbitCase = bools[kRabbitHunt] && killer != handles[kRabbit];
  const bool rabbitKill = rabbitCase && victim == handles[kRabbit];
  if (rabbitKill) {
    SetObjectiveOff(victim);
    Handle killerAlive = killer, hunter = handles[kHunter];
    Handle next = IsAlive(killerAlive) ? killer : IsAlive(hunter) ? handles[kHunter] : 0;
    if (next) MakeRabbit(next);
  }

  const int vt = GetTeamNum(victim);
  const int kt = GetTeamNum(killer);
  // Whatever kills a player and is no player itself is the computer's doing:
  // its players and roaming units, and a turret or any other unit of the map.
  const bool killerIsComputer = !IsPlayer(killer);
  bool spawnKill = false;
  if (victim != killer && vt >= 1 && IsTeam(vt) && ints[kSpawnFrame + vt] > 0) {
    spawnKill = static_cast<long long>(ints[kFrameCounter]) - ints[kSpawnFrame + vt] < ints[kSpawnKillWindow];
  }
  int d = rabbitCase || spawnKill ? -1 : 1;
  AnnounceKill(rabbitCase, rabbitKill, spawnKill, victim, killer);

  if (victim == killer || IsAlly(victim, killer)) {
    // Killing oneself or an ally never earns a kill or a point, whatever the
    // penalty of the kill itself.
    AddKills(killer, -std::abs(d));
    if (rabbitCase && !rabbitKill) d = 0;
    if (IsPlainDeathmatch()) AddScore(killer, -std::abs(d));
  } else {
    AddKills(killer, d);
    if (IsPlainDeathmatch()) AddScore(killer, d);
  }

  if (!victimNotPlayer) {
    if (rabbitCase && !rabbitKill) d = 0;
    if (ints[kLivesPerPlayer] == 0 || respawnNow) AddDeaths(victim, d);
    if (IsPlainDeathmatch()) AddScore(victim, -d);
    if (killerIsComputer && ints[kBotsPresent] > 0) Taunt(IsPerson(victim) ? kTauntPilotKilled : kTauntCraftLost, kt);
  }

  if (vt == 0 || !IsTeam(vt)) return kPilotWalksOn;
  if (!victimNotPlayer) return RespawnLostPlayer(vt, victim, respawnNow, rabbitDied);
  ReplaceLostComputerUnit(victim, hunterKilled);
  return kHandled;
}

void Deathmatch::AnnounceKill(bool rabbitCase, bool rabbitKill, bool spawnKill, Handle victim, Handle killer) {
  const char* line = rabbitCase  ? (rabbitKill ? "Rabbit kill by %s on %s\n" : "%s killed the wrong target, %s\n")
                     : spawnKill ? "Spawn kill by %s on %s\n"
                                 : nullptr;
  if (!line) return;
  char(&text)[kDmMessageSize] = DmMessageBuffer();
  std::snprintf(text, sizeof text, line, PlayerNameOf(killer), PlayerNameOf(victim));
  AddToMessagesBox(text);
}

// A player whose craft is gone but who lives walks on; anyone else comes
// back now, one life poorer.
int Deathmatch::RespawnLostPlayer(int team, Handle lost, bool respawnNow, bool rabbitDied) {
  if (!respawnNow && !rabbitDied) {
    bools[kLandingPending + team] = true;
    return kPilotWalksOn;
  }
  if (ints[kLivesLeft + team] > 0 && --ints[kLivesLeft + team] == 0) {
    char(&text)[kDmMessageSize] = DmMessageBuffer();
    std::snprintf(text, sizeof text, "-- %s is out of Lives!", PlayerNameOf(GetPlayerHandle(team)));
    AddToMessagesBox2(text, kYellow);
  }
  if (bools[kRespawnAtLowAltitude]) bools[kLowAltitudeRespawn + team] = true;
  return RespawnPlayer(team, lost);
}

void Deathmatch::ReplaceLostComputerUnit(Handle lost, bool hunterKilled) {
  const int bots = std::clamp(ints[kBotsPresent], 0, kMaxBots);
  for (int k = 0; k < bots; ++k) {
    if (handles[kBot + k] != lost) continue;
    handles[kBot + k] = 0;
    RespawnComputerPlayer(k);
    if (hunterKilled) handles[kHunter] = handles[kBot + k];
    break;
  }
  const int roamers = std::clamp(ints[kRoamersPresent], 0, kMaxRoamers);
  for (int k = 0; k < roamers; ++k) {
    if (handles[kRoamer + k] != lost) continue;
    RespawnRoamingUnit(k);
    break;
  }
}

// ------------------------------------------------------------ one-shot kills

void Deathmatch::ApplyOneShotKills() {
  auto killIfHitByAnother = [](Handle h) {
    if (h == 0) return;
    Handle shooter = GetWhoShotMe(h);
    if (shooter != 0 && shooter != h) DamageF(h, kOneShotDamage);
  };
  for (int t = 1; t < kDmTeams; ++t) killIfHitByAnother(GetPlayerHandle(t));
  for (int k = 0; k < std::clamp(ints[kBotsPresent], 0, kMaxBots); ++k) killIfHitByAnother(handles[kBot + k]);
  for (int k = 0; k < std::clamp(ints[kRoamersPresent], 0, kMaxRoamers); ++k) {
    killIfHitByAnother(handles[kRoamer + k]);
  }
  for (int k = 0; k < std::clamp(ints[kEmptyCraftCount], 0, kEmptyCraftCapacity); ++k) {
    killIfHitByAnother(handles[kEmptyCraft + k]);
  }
}
