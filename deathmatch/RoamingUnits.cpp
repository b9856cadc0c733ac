// Roaming units: units of one ODF on a computer team, left to the host's AI,
// brought in one at a time and rebuilt when lost.
#include <algorithm>
#include <cstring>

#include "Deathmatch.h"
#include "Placement.h"
#include "TimeBase.h"

namespace {

constexpr int kBuildPeriodSeconds = 4;  // one roaming unit built or rebuilt per period
constexpr float kMinSpawnRadius = 10.0f;
constexpr float kMaxSpawnRadius = 50.0f;
constexpr int kRoamerTeam = 15;
constexpr int kAlliedOrRabbitHuntTeam = 13;

}  // namespace

void Deathmatch::RespawnRoamingUnit(int k) {
  if (k < 0 || k >= kMaxRoamers) return;
  const int team = bools[kTeamsAllied] || bools[kRabbitHunt] ? kAlliedOrRabbitHuntTeam : kRoamerTeam;
  const Vector at = DropPointNearSpawnpoint(kMinSpawnRadius, kMaxSpawnRadius);
  // The name fills the ints it is kept in; it ends inside them whatever they hold.
  char odf[kNameSize];
  std::memcpy(odf, &ints[kRoamerOdf], sizeof odf - 1);
  odf[sizeof odf - 1] = '\0';
  char variant[kNameSize];
  const Handle unit = BuildObject(BuildNameFor(odf, variant), team, at);
  handles[kRoamer + k] = unit;
  if (unit) SetRandomHeadingAngle(unit);
}

void Deathmatch::UpdateRoamingUnits() {
  const int roamers = std::clamp(ints[kRoamersPresent], 0, kMaxRoamers);
  for (int k = 0; k < roamers; ++k) {
    Handle unit = handles[kRoamer + k];
    if (!IsAlive(unit)) handles[kRoamer + k] = 0;
  }
  if (!ComesRoundEvery(ints[kFrameCounter], kBuildPeriodSeconds, tickRate)) return;
  if (ints[kRoamersPresent] < ints[kRoamersWanted]) {
    RespawnRoamingUnit(ints[kRoamersPresent]);
    ++ints[kRoamersPresent];
    return;
  }
  for (int k = 0; k < roamers; ++k) {
    if (handles[kRoamer + k] == 0) {
      RespawnRoamingUnit(k);
      return;
    }
  }
}
