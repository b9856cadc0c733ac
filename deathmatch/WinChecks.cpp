// The ways a game is won, checked every frame: score and kill limits with
// their "to win" warnings, single and team play, the last survivor and
// everyone out of lives; and what becomes of players who leave their craft.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "Colours.h"
#include "Deathmatch.h"
#include "TimeBase.h"

namespace {

constexpr float kGameoverDelay = 10.0f;
constexpr float kDestroy = 1e20f;
constexpr int kCaptureUnit = 20;  // flag points per capture
constexpr int kSurvivorBonus = 100;
constexpr int kGroups = 2;
constexpr long long kLivesGraceSeconds = 5;  // the players' time to come before nobody's lives end a game

// One "to win" warning: given once when exactly `left` remains.
struct Warning {
  int left;
  int flag;          // first of the 16 flags that record it given
  const char* unit;  // "Kills", "Kill", ...
};

void Announce(const char* text) { AddToMessagesBox2(text, kYellow); }

int ClampedInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

bool Deathmatch::IsScoredMode() const { return IsKingOfTheHill() || IsCaptureTheFlag() || IsLoot(); }

void Deathmatch::EndGame() {
  DoGameover(kGameoverDelay);
  bools[kGameOver] = true;
}

void Deathmatch::CheckWinConditions() {
  std::fill(&bools[kHasLives], &bools[kHasLives] + kDmTeams, false);
  ints[kGroupTotal] = ints[kGroupTotal + 1] = 0;
  int teamsWithLives = 0;
  for (int t = 1; t < kDmTeams; ++t) {
    const Handle p = GetPlayerHandle(t);
    if (p) TrackPlayerCraft(t, p);
    // A team whose player has left has no lives to count.
    if (p && ints[kLivesPerPlayer] > 0 && ints[kLivesLeft + t] > 0) {
      ++teamsWithLives;
      bools[kHasLives + t] = true;
    }
    if (IsTeamplayOn()) CheckGroupGoal(t, p);
    else CheckPlayerGoal(t, p);
  }
  CheckLivesEndings(teamsWithLives);
}

// A player on foot is remembered with no craft; the craft he left is kept
// for others, or, where players may not walk, destroyed with him.
void Deathmatch::TrackPlayerCraft(int team, Handle player) {
  SetLifespan(player, -1.0f);
  if (!IsAliveAndPilot(player)) {
    handles[kLastCraft + team] = player;
    return;
  }
  if (bools[kDirectRespawnOption]) {
    ints[kSpawnFrame + team] = kNoSpawnKillFrame;
    if (IsPlainDeathmatch()) AddScore(player, -1);
    SelfDamage(player, kDestroy);
  }
  const Handle craft = handles[kLastCraft + team];
  if (IsAround(craft) && !IsAliveAndPilot(craft)) {
    EmptyCraftList list(*this);
    if (bools[kDirectRespawnOption]) SelfDamage(craft, kDestroy);
    else if (list.Count() < kEmptyCraftCapacity) list.Add(craft);
  }
  handles[kLastCraft + team] = 0;
}

// ------------------------------------------------------------- goal checks

void Deathmatch::CheckPlayerGoal(int team, Handle player) {
  const int goal = ints[kGoal];
  // A goal of 0 or below means the game has none.
  if (goal > 0 && !bools[kGameOver] && IsScoredMode() && GetScore(player) >= goal) {
    NoteGameoverByScore(player);
    EndGame();
  }
  if (goal > 0 && !bools[kGameOver] && IsPlainDeathmatch() && GetKills(player) >= goal) {
    NoteGameoverByKillLimit(player);
    EndGame();
  }
  const int reached = IsPlainDeathmatch() ? GetKills(player) : GetScore(player);
  WarnOfGoal(team, reached, PlayerNameOf(player));
}

void Deathmatch::CheckGroupGoal(int team, Handle player) {
  const int group = GetCVarItemInt(team, 0);
  if (group < 0 || group >= kGroups) return;
  const int goal = ints[kGoal];
  int& total = ints[kGroupTotal + group];
  if (goal > 0 && !bools[kGameOver]) {
    if (IsScoredMode()) total = ClampedInt(static_cast<long long>(total) + GetScore(player));
    else if (IsPlainDeathmatch()) total = ClampedInt(static_cast<long long>(total) + GetKills(player));
  }
  if (goal > 0 && total >= goal && !bools[kGameOver] && (IsScoredMode() || IsPlainDeathmatch())) {
    char(&text)[kDmMessageSize] = DmMessageBuffer();
    std::snprintf(text, sizeof text, "Team %d won by score limit.", group + 1);
    NoteGameoverWithCustomMessage(text);
    EndGame();
  }
  WarnOfGoal(group, total, nullptr);
}

// x is the team (single play, `name` its player's) or the group (team play,
// `name` null); `reached` the kills or score counted towards the goal.
void Deathmatch::WarnOfGoal(int x, int reached, const char* name) {
  const int goal = ints[kGoal];
  int unit = 1;
  Warning warnings[3];
  if (IsPlainDeathmatch()) {
    warnings[0] = {10, kFirstWarning, "Kills"};
    warnings[1] = {5, kSecondWarning, "Kills"};
    warnings[2] = {1, kThirdWarning, "Kill"};
  } else if (IsKingOfTheHill()) {
    warnings[0] = {60, kFirstWarning, "Seconds"};
    warnings[1] = {30, kSecondWarning, "Seconds"};
    warnings[2] = {10, kThirdWarning, "Seconds"};
  } else if (IsCaptureTheFlag() || IsLoot()) {
    unit = IsCaptureTheFlag() ? kCaptureUnit : 1;
    warnings[0] = {5 * unit, kFirstWarning, "Captures"};
    warnings[1] = {3 * unit, kSecondWarning, "Captures"};
    warnings[2] = {unit, kThirdWarning, "Capture"};
  } else {
    return;
  }
  const long long left = static_cast<long long>(goal) - reached;
  for (const Warning& w : warnings) {
    if (left != w.left || goal <= w.left || bools[w.flag + x]) continue;
    bools[w.flag + x] = true;
    char(&text)[kDmMessageSize] = DmMessageBuffer();
    if (name) std::snprintf(text, sizeof text, "-- %s - %d %s to Win!", name, w.left / unit, w.unit);
    else std::snprintf(text, sizeof text, "-- Team %d - %d %s to Win!", x + 1, w.left / unit, w.unit);
    Announce(text);
  }
}

// --------------------------------------------------------------- survivors

// Lives are counted on the server (or offline) only: a client's own set-up
// spawns nobody, so its counts of lives say nothing.
void Deathmatch::CheckLivesEndings(int teamsWithLives) {
  if (bools[kGameOver] || ints[kLivesPerPlayer] <= 0 || !ImServer()) return;
  if (teamsWithLives > 1) bools[kSurvivorsArmed] = true;
  if (teamsWithLives == 0) {
    if (ints[kFrameCounter] > PeriodFrames(kLivesGraceSeconds, tickRate)) {
      NoteGameoverWithCustomMessage("Everyone is out of Lives.");
      EndGame();
    }
    return;
  }
  if (!bools[kSurvivorsArmed] || CountPlayers() <= 1) return;
  IsTeamplayOn() ? DeclareSurvivingGroup() : DeclareSurvivor(teamsWithLives);
}

void Deathmatch::DeclareSurvivor(int teamsWithLives) {
  if (teamsWithLives != 1) return;
  int survivor = 1;
  while (survivor < kDmTeams && !bools[kHasLives + survivor]) ++survivor;
  if (survivor == kDmTeams) return;
  char(&text)[kDmMessageSize] = DmMessageBuffer();
  std::snprintf(text, sizeof text, "%s has won, killed all enemies.", PlayerNameOf(GetPlayerHandle(survivor)));
  NoteGameoverWithCustomMessage(text);
  EndGame();
}

// Allies who outlive every enemy win together: the group wins once every team
// with lives left belongs to it.
void Deathmatch::DeclareSurvivingGroup() {
  int group = -1;
  for (int t = 1; t < kDmTeams; ++t) {
    if (!bools[kHasLives + t]) continue;
    const int g = WhichTeamGroup(t);
    if (g < 0 || g >= kGroups || (group >= 0 && g != group)) return;
    group = g;
  }
  if (group < 0) return;
  char(&text)[kDmMessageSize] = DmMessageBuffer();
  std::snprintf(text, sizeof text, "Team %d has won, killed all enemies.", group + 1);
  NoteGameoverWithCustomMessage(text);
  for (int t = 1; t < kDmTeams; ++t) {
    const Handle p = GetPlayerHandle(t);
    if (p && WhichTeamGroup(t) == group) AddScore(p, kSurvivorBonus);
  }
  EndGame();
}
