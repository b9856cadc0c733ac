// Towers carry tower variants of the ordinary weapons, marked by G and T as
// their third and fourth characters. A tower that comes by an unmarked weapon
// (from a power-up, say) has it swapped for the variant of the same name, on
// the same hardpoint and with the same local ammunition.
#include <cctype>
#include <cstring>

#include "FeatureLists.h"
#include "OdfLookup.h"
#include "Rearming.h"
#include "RulesEngine.h"

namespace {

constexpr int kMarkAt = 2;  // the mark is the third and fourth characters

bool IsMarked(const char* weapon) {
  return std::toupper(static_cast<unsigned char>(weapon[kMarkAt])) == 'G' ||
         std::toupper(static_cast<unsigned char>(weapon[kMarkAt + 1])) == 'T';
}

// Gives whether the name needed the mark. A name shorter than the mark still
// ends right after it ("ab" becomes "abGT").
bool Mark(char (&weapon)[kInfoTextSize]) {
  if (!weapon[0] || IsMarked(weapon)) return false;
  const size_t length = std::strlen(weapon);
  weapon[kMarkAt] = 'G';
  weapon[kMarkAt + 1] = 'T';
  if (length < kMarkAt + 2) weapon[kMarkAt + 2] = '\0';
  return true;
}

void ArmTower(Handle tower) {
  WeaponNames wanted = {};
  float ammo[kHardpoints] = {};
  bool changed = false;
  for (int k = 0; k < kHardpoints; ++k) {
    GetObjInfo(tower, static_cast<ObjectInfoType>(InfoWeapon0 + k), wanted[k]);
    changed |= Mark(wanted[k]);
    ammo[k] = GetCurLocalAmmo(tower, k);
  }
  if (!changed) return;
  OdfFileName file;
  OdfFileOf(tower, file);
  // A variant that does not exist is left out; the next update tries again.
  Rearm(tower, wanted, ReadHardpoints(file), [&](int k) {
    if (!DoesODFExist(wanted[k])) return;
    GiveWeapon(tower, wanted[k]);
    SetCurLocalAmmo(tower, ammo[k], k);
  });
}

}  // namespace

void RulesEngine::UpdateTowerWeapons() {
  TeamList towers = TowerList(*this);
  towers.Upkeep();
  if (towers.Empty()) return;
  for (int t = 0; t < kEngineTeams; ++t) {
    for (int n = 0; n < towers.Count(t); ++n) {
      if (IsAround(towers.Entry(t, n))) ArmTower(towers.Entry(t, n));
    }
  }
}
