// Team-switching weapons: an object hit by a "switch" ordnance, losing exactly
// the damage that ordnance does to its armour, fights for the shooter's team
// for the ordnance's switch time and then goes home.
#include <cstdint>
#include <cstdio>

#include "ClassLists.h"
#include "HostLink.h"
#include "OdfLookup.h"
#include "Rearming.h"
#include "RulesEngine.h"
#include "TimeBase.h"

namespace {

using namespace layout;

constexpr int kItemSlots = kHardpoints;      // weapons and items share the five slots
constexpr float kDefaultSwitchTime = 10.0f;  // seconds

// The ordnance that the shooter's first "switch" weapon fires, as a file name;
// false when none of its weapons fires one.
bool FindSwitchOrdnance(Handle shooter, OdfFileName& ordnanceFile) {
  for (int k = 0; k < kHardpoints; ++k) {
    char weaponFile[kInfoTextSize] = {};
    GetObjInfo(shooter, static_cast<ObjectInfoType>(InfoWeaponFile0 + k), weaponFile);
    if (!weaponFile[0] || !DoesFileExist(weaponFile)) continue;
    char ordnance[kNameSize] = {};
    LookupString(weaponFile, "WeaponClass", "ordName", ordnance, sizeof ordnance);
    MakeOdfFileName(ordnance, ordnanceFile);
    char label[kNameSize] = {};
    LookupString(ordnanceFile, "OrdnanceClass", "QXRClasslabel", label, sizeof label);
    if (LabelIs(label, "switch")) return true;
  }
  return false;
}

// A carried shield decides the armour a hit meets; the last shield item wins.
void TakeShieldArmour(Handle victim, int& armour) {
  for (int k = 0; k < kItemSlots; ++k) {
    char itemClass[kInfoTextSize] = {};
    GetObjInfo(victim, static_cast<ObjectInfoType>(InfoItemClass0 + k), itemClass);
    if (!ClassIs(itemClass, "CLASS_SHIELDUP")) continue;
    char itemFile[kInfoTextSize] = {};
    GetObjInfo(victim, static_cast<ObjectInfoType>(InfoWeaponFile0 + k), itemFile);
    char shieldClass[kNameSize] = {};
    LookupString(itemFile, "ShieldUpgradeClass", "shieldClass", shieldClass, sizeof shieldClass, "S");
    armour = static_cast<signed char>(shieldClass[0]);
  }
}

class Switchers {
 public:
  Switchers(RulesEngine& e, TeamList& list) : e_(e), list_(list) {}

  void Update(int t, int n) {
    const Handle x = list_.Entry(t, n);
    const Handle shooter = GetWhoShotMe(x);
    if (e_.Bool(kSwitchableSwitched, t, n)) {
      ReturnWhenDue(x, t, n);
    } else if (MayBeSwitchedBy(x, shooter, t, n)) {
      TrySwitch(x, shooter, t, n);
    }
    e_.Int(kSwitchableHealth, t, n) = GetCurHealth(x);
  }

 private:
  void ReturnWhenDue(Handle x, int t, int n) {
    if (static_cast<float>(e_.updateCount()) < e_.Float(kSwitchableSwitchBack, t, n)) return;
    // A player's craft was never switched by this feature; only its state is cleared.
    if (!IsPlayer(x)) {
      SetTeamNum(x, e_.Int(kSwitchableHomeTeam, t, n));
      SetBestGroup(x);
      ResetTeamSlot(x);
    }
    e_.Float(kSwitchableSwitchBack, t, n) = 0.0f;
    e_.Bool(kSwitchableSwitched, t, n) = false;
  }

  bool MayBeSwitchedBy(Handle x, Handle shooter, int t, int n) {
    return shooter != 0 && GetTeamNum(shooter) != e_.Int(kSwitchableHomeTeam, t, n) &&
           GetCurHealth(x) != e_.Int(kSwitchableHealth, t, n) && !IsPlayer(x);
  }

  // Switches x when the health it lost since the last update is exactly one
  // hit of the shooter's switch ordnance on x's armour.
  void TrySwitch(Handle x, Handle shooter, int t, int n) {
    OdfFileName ordnance = {};
    if (!FindSwitchOrdnance(shooter, ordnance)) return;
    int& armour = e_.Int(kSwitchableArmorClass, t, n);
    TakeShieldArmour(x, armour);
    char key[32];
    std::snprintf(key, sizeof key, "damageValue(%c)", static_cast<char>(armour));
    int damage = 0;
    LookupInt(ordnance, "OrdnanceClass", key, damage, 0);
    const std::int64_t loss = std::int64_t{e_.Int(kSwitchableHealth, t, n)} - GetCurHealth(x);
    if (loss != damage) return;
    float seconds = kDefaultSwitchTime;
    LookupFloat(ordnance, "TeamSwitcherClass", "switchTime", seconds, kDefaultSwitchTime);
    e_.Float(kSwitchableSwitchBack, t, n) = FrameSpan(seconds, e_.tickRate) + static_cast<float>(e_.updateCount());
    SetTeamNum(x, GetTeamNum(shooter));
    e_.Bool(kSwitchableSwitched, t, n) = true;
    SetBestGroup(x);
  }

  RulesEngine& e_;
  TeamList& list_;
};

}  // namespace

void RulesEngine::UpdateTeamSwitchers() {
  TeamList switchable(*this, kSwitchableList, SwitchableFields());
  // A switched object stays in its home team's list until it returns.
  switchable.Upkeep([this](int t, int n) { return Bool(kSwitchableSwitched, t, n); });
  if (switchable.Empty()) return;
  Switchers switchers(*this, switchable);
  for (int t = 0; t < kEngineTeams; ++t) {
    for (int n = 0; n < switchable.Count(t); ++n) switchers.Update(t, n);
  }
}
