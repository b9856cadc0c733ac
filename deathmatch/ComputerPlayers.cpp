// Computer players: player craft on the computer teams that attack the nearest
// enemy, turn aside for a pilot or a power-up that lies nearer, chase the
// rabbit in a rabbit hunt, and come back when they die.
#include <algorithm>

#include "Deathmatch.h"
#include "Placement.h"

namespace {

constexpr int kBuildPeriodFrames = 5;  // one computer player built or rebuilt per period
constexpr float kMinSpawnRadius = 30.0f;
constexpr float kMaxSpawnRadius = 100.0f;
constexpr float kDropHeight = 5.0f + 2.0f;  // above the terrain, before a random 0-4 more
constexpr float kDropHeightRange = 4.0f;
constexpr int kCraftSet = 2;  // the vehicle set whose craft the computer players fly
constexpr int kFirstComputerTeam = 11;
constexpr int kComputerTeams = 5;
constexpr int kRabbitHuntTeam = 14;
constexpr int kAlliedGameTeam = 15;
constexpr int kDefaultReferenceTeam = 1;
constexpr int kPriority = 1;

// A pilot or a power-up is worth a detour when it is nearer than this share of
// the enemy's distance, and within the search radius.
constexpr float kDetourShare = 1.2f;
constexpr float kDetourRadius = 100.0f;
constexpr int kGoalCheckPeriodFrames = 32;
constexpr float kGoalReachedDistance = 2.0f;

constexpr float kFarthest = 1e10f;
constexpr float kSameSpot = 0.01f;
constexpr float kLostCraftLifespan = 300.0f;  // seconds a craft whose pilot is gone stays

Handle NearestEnemyOf(Handle bot) { return NearestEnemy(bot); }

// A player's object that the host counts as alive with a pilot of its own: a
// player on foot, whom the computer players do not hunt as their enemy.
bool IsPlayerOnFoot(Handle h) {
  if (h == 0) return false;
  for (int t = 1; t < kDmTeams; ++t) {
    if (GetPlayerHandle(t) == h) return IsAliveAndPilot(h);
  }
  return false;
}

// A pilot, or else a power-up, that lies nearer than the enemy by the detour
// rule; 0 when neither does.
Handle DetourGoal(Handle bot, Handle enemy) {
  const float limit = kDetourShare * ObjectDistance(bot, enemy);
  const Handle person = GetNearestPerson(bot, true, kDetourRadius);
  if (person && ObjectDistance(bot, person) < limit) return person;
  const Handle powerup = GetNearestPowerup(bot, true, kDetourRadius);
  if (powerup && ObjectDistance(bot, powerup) < limit) return powerup;
  return 0;
}

}  // namespace

Vector DropPointNearSpawnpoint(float minRadius, float maxRadius) {
  Vector at = GetPositionNear(GetRandomSpawnpoint(-1), minRadius, maxRadius);
  at.y = TerrainFindFloor(at.x, at.z) + kDropHeight + GetRandomFloat(kDropHeightRange);
  return at;
}

bool Deathmatch::IsComputerUnit(Handle h) const {
  if (h == 0) return false;
  const int bots = std::clamp(ints[kBotsPresent], 0, kMaxBots);
  for (int k = 0; k < bots; ++k) {
    if (handles[kBot + k] == h) return true;
  }
  const int roamers = std::clamp(ints[kRoamersPresent], 0, kMaxRoamers);
  for (int k = 0; k < roamers; ++k) {
    if (handles[kRoamer + k] == h) return true;
  }
  return false;
}

// ------------------------------------------------------------------ building

int Deathmatch::ComputerPlayerTeam(int k) const {
  if (bools[kRabbitHunt]) return kRabbitHuntTeam;
  if (bools[kTeamsAllied]) return kAlliedGameTeam;
  return kFirstComputerTeam + k % kComputerTeams;
}

// The computer players fly the craft of the last team that has spawned and
// still has its player.
int Deathmatch::ReferenceTeam() const {
  int reference = kDefaultReferenceTeam;
  for (int t = 0; t < kDmTeams; ++t) {
    if (bools[kSpawnWorkedOut + t] && GetPlayerHandle(t) != 0) reference = t;
  }
  return reference;
}

void Deathmatch::RespawnComputerPlayer(int k) {
  if (k < 0 || k >= kMaxBots) return;
  const int team = ComputerPlayerTeam(k);
  const Vector at = DropPointNearSpawnpoint(kMinSpawnRadius, kMaxSpawnRadius);
  const char* craft = GetPlayerODF(ReferenceTeam(), kCraftSet);
  char variant[kNameSize];
  const Handle bot = BuildObject(BuildNameFor(craft ? craft : "", variant), team, at);
  handles[kBot + k] = bot;
  if (bot) {
    SetRandomHeadingAngle(bot);
    AddPilotByHandle(bot);
  }
  RetargetComputerPlayer(k);
}

// ------------------------------------------------------------------- targets

void Deathmatch::RetargetComputerPlayer(int k) {
  if (k < 0 || k >= kMaxBots) return;
  const Handle bot = handles[kBot + k];
  if (!IsAliveAndPilot2(bot)) {
    handles[kBot + k] = 0;
    return;
  }
  if (bools[kRabbitHunt] && bot != handles[kRabbit]) {
    Handle rabbit = handles[kRabbit];
    if (IsAlive(rabbit)) Attack(bot, rabbit, kPriority);
    return;
  }
  Handle enemy = NearestEnemyOf(bot);
  if (IsPlayerOnFoot(enemy)) enemy = 0;
  if (enemy && !bools[kBotHeadingForPickup + k]) {
    if (const Handle goal = DetourGoal(bot, enemy)) {
      Goto(bot, goal, kPriority);
      bools[kBotHeadingForPickup + k] = true;
      ints[kBotGoalChecks + k] = 0;
      handles[kBotTarget + k] = goal;
      return;
    }
  }
  if (!enemy) enemy = NearestTargetWithoutEnemy(bot);
  handles[kBotTarget + k] = enemy;
  if (enemy) Attack(bot, enemy, kPriority);
  bools[kBotHeadingForPickup + k] = false;
}

// With no enemy in sight a computer player goes for the nearest other computer
// player it is not allied with (unless the game allies teams 1 to 11), or the
// nearest player in a craft.
Handle Deathmatch::NearestTargetWithoutEnemy(Handle bot) const {
  Handle nearest = 0;
  float best = kFarthest;
  auto consider = [&](Handle h) {
    const float d = ObjectDistance(bot, h);
    if (d > kSameSpot && d < best) {
      best = d;
      nearest = h;
    }
  };
  if (!bools[kTeamsAllied]) {
    const int bots = std::clamp(ints[kBotsPresent], 0, kMaxBots);
    for (int j = 0; j < bots; ++j) {
      Handle other = handles[kBot + j];
      if (other != bot && IsAlive(other) && !IsAlly(bot, other)) consider(other);
    }
  }
  for (int t = 1; t < kDmTeams; ++t) {
    const Handle player = GetPlayerHandle(t);
    if (player && !IsAliveAndPilot(player)) consider(player);
  }
  return nearest;
}

// ---------------------------------------------------------------- the frame

void Deathmatch::UpdateComputerPlayers() {
  if (ints[kFrameCounter] % kBuildPeriodFrames == 0) {
    if (ints[kBotsPresent] < ints[kBotsWanted]) {
      RespawnComputerPlayer(ints[kBotsPresent]);
      ++ints[kBotsPresent];
    } else {
      RebuildFirstLostComputerPlayer();
    }
  }
  CheckComputerPlayerGoals();
}

// A craft whose pilot is gone is left to stand a while; its slot is rebuilt,
// one slot per period at most.
void Deathmatch::RebuildFirstLostComputerPlayer() {
  const int bots = std::clamp(ints[kBotsPresent], 0, kMaxBots);
  for (int k = 0; k < bots; ++k) {
    Handle& bot = handles[kBot + k];
    if (bot != 0 && !IsNotDeadAndPilot2(bot)) {
      SetLifespan(bot, kLostCraftLifespan);
      bot = 0;
    }
    if (bot == 0) {
      RespawnComputerPlayer(k);
      return;
    }
  }
}

// Each computer player looks again at its goal once a period, its slot number
// spreading the checks over the frames. A detour ends when its goal is gone,
// reached or chased too long; an attack whose target is gone is given a new
// target (in a rabbit hunt the hunters' target follows the rabbit instead).
void Deathmatch::CheckComputerPlayerGoals() {
  const int bots = std::clamp(ints[kBotsPresent], 0, kMaxBots);
  for (int k = 0; k < bots; ++k) {
    const long long frame = static_cast<long long>(ints[kFrameCounter]) + k;
    const Handle bot = handles[kBot + k];
    if (bot == 0 || frame % kGoalCheckPeriodFrames != 0) continue;
    Handle goal = handles[kBotTarget + k];
    if (bools[kBotHeadingForPickup + k]) {
      int& checks = ints[kBotGoalChecks + k];
      checks = std::min(checks, kMostBotGoalChecks) + 1;
      if (!IsAlive(goal) || checks > kMostBotGoalChecks || ObjectDistance(bot, goal) < kGoalReachedDistance) {
        RetargetComputerPlayer(k);
      }
    } else if ((!bools[kRabbitHunt] || bot == handles[kRabbit]) && !IsAlive(goal)) {
      RetargetComputerPlayer(k);
    }
  }
}
