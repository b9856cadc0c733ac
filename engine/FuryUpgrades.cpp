// Fury units may turn, once a minute, into one of two heavier units of the
// alien side; the new unit carries the damage the old one had taken.
#include "FeatureLists.h"
#include "RulesEngine.h"
#include "TimeBase.h"

namespace {

constexpr long long kSecondsBetweenRolls = 60;
constexpr float kMothershipChance = 0.001f;
constexpr float kSaviourChance = 0.1f;  // includes the mothership's chance
constexpr int kFallbackAlienTeam = 15;

bool IsRollFrame(RulesEngine& e) { return ComesRoundEvery(e.updateCount(), kSecondsBetweenRolls, e.tickRate); }

bool IsAlienRace(char race) { return race == 'h' || race == 'H' || race == 'g' || race == 'G'; }

int AlienTeam() {
  for (int k = 0; k < kEngineTeams; ++k) {
    if (IsAlienRace(GetRaceOfTeam(k))) return k;
  }
  return kFallbackAlienTeam;
}

const char* RollUpgrade() {
  const float roll = GetRandomFloat(1.0f);
  if (roll < kMothershipChance) return "hvmother";
  if (roll < kSaviourChance) return "hvsav";
  return nullptr;
}

void Replace(Handle unit, const char* odf, int team) {
  // A unit whose replacement cannot be built stays as it is.
  if (!DoesODFExist(odf)) return;
  Matrix where;
  GetPosition(unit, where);
  const int damage = GetMaxHealth(unit) - GetCurHealth(unit);
  RemoveObject(unit);
  const Handle made = BuildObject(odf, team, where);
  if (made) SetCurHealth(made, GetMaxHealth(made) - damage);
}

void Roll(Handle unit) {
  const int team = AlienTeam();
  if (IsPlayer(unit)) return;
  if (const char* odf = RollUpgrade()) Replace(unit, odf, team);
}

}  // namespace

void RulesEngine::UpdateFuryUpgrades() {
  TeamList fury = FuryList(*this);
  fury.Upkeep();
  if (fury.Empty() || !IsRollFrame(*this)) return;
  for (int t = 0; t < kEngineTeams; ++t) {
    for (int n = 0; n < fury.Count(t); ++n) {
      if (IsAround(fury.Entry(t, n))) Roll(fury.Entry(t, n));
    }
  }
}
