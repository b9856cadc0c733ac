#include "Replacement.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "HostLink.h"
#include "OdfLookup.h"
#include "Placement.h"

namespace {

constexpr int kHardpoints = 5;
// A hardpoint's type: the four characters after the first three of its
// "weaponHard%d" text, in lower case ("HP_CANNON_1" -> "cann").
constexpr int kTypeOffset = 3;
constexpr int kTypeLength = 4;
using HardpointTypes = char[kHardpoints][kTypeLength + 1];
using Weapons = char[kHardpoints][kInfoTextSize];

struct UnitRecord {
  char rawName[kInfoTextSize] = {};
  Matrix where;
  Vector velocity;
  int health = 0;
  int ammo = 0;
  bool player = false;
  Handle who = 0;
  int command = 0;
  int scrap = 0;
  bool pilotless = false;
  Weapons weapons = {};
};

void ReadWeapons(Handle h, Weapons& weapons) {
  for (int k = 0; k < kHardpoints; ++k) GetObjInfo(h, static_cast<ObjectInfoType>(InfoWeapon0 + k), weapons[k]);
}

UnitRecord Record(Handle old) {
  UnitRecord r;
  GetObjInfo(old, InfoOdfName, r.rawName);
  GetPosition(old, r.where);
  r.velocity = GetVelocity(old);
  r.health = GetCurHealth(old);
  r.ammo = GetCurAmmo(old);
  r.player = IsPlayer(old);
  r.who = GetCurrentWho(old);
  r.command = GetCurrentCommand(old);
  r.scrap = GetScavengerCurScrap(old);
  r.pilotless = IsAround(old) && !IsNotDeadAndPilot2(old);
  ReadWeapons(old, r.weapons);
  return r;
}

// Missing keys read as empty types.
void ReadHardpointTypes(const char* odfFile, HardpointTypes& types) {
  for (int i = 0; i < kHardpoints; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "weaponHard%d", i + 1);
    char text[kNameSize] = {};
    LookupString(odfFile, "GameObjectClass", key, text, sizeof text);
    size_t length = std::strlen(text);
    const char* type = length > kTypeOffset ? text + kTypeOffset : "";
    int n = 0;
    for (; n < kTypeLength && type[n]; ++n) types[i][n] = static_cast<char>(std::tolower(static_cast<unsigned char>(type[n])));
    types[i][n] = '\0';
  }
}

// The old weapons carry over only when every old hardpoint's type equals the
// type of every new hardpoint at or after it: in practice, when both crafts
// mount one type throughout (empty types included).
bool WeaponsMatch(const HardpointTypes& oldTypes, const HardpointTypes& newTypes) {
  for (int i = 0; i < kHardpoints; ++i) {
    for (int j = i; j < kHardpoints; ++j) {
      if (std::strcmp(oldTypes[i], newTypes[j]) != 0) return false;
    }
  }
  return true;
}

// How many times slot j's weapon is given so that it reaches slot j: the host
// fills the hardpoints of a type in order, so this is the number of slots up
// to j of j's type.
int RepeatCount(const HardpointTypes& types, int j) {
  int count = 0;
  for (int i = 0; i <= j; ++i) count += std::strcmp(types[i], types[j]) == 0;
  return count;
}

bool SharesType(const HardpointTypes& types, int j) {
  for (int i = 0; i < kHardpoints; ++i) {
    if (i != j && std::strcmp(types[i], types[j]) == 0) return true;
  }
  return false;
}

// Tells the console why no replacement was built.
void SayNotReplaced(Handle old, const char* state, const char* odf) {
  char (&message)[kMessageSize] = ConsoleMessageBuffer();
  std::snprintf(message, sizeof message, "ReplaceUnitKeepingState: unit %d %s; \"%s\" not built", static_cast<int>(old),
                state, odf);
  PrintConsoleMessage(message);
}

void HandOverOrders(Handle unit, const UnitRecord& r, int team) {
  if (r.player) {
    SetAsUser(unit, team);
    return;
  }
  SetCommand(unit, r.command, 0, r.who, nullptr, 0);
  if (r.pilotless) RemovePilotAI(unit);
}

void RestoreState(Handle unit, const UnitRecord& r) {
  SetCurHealth(unit, r.health);
  SetCurAmmo(unit, r.ammo);
  SetVelocity(unit, r.velocity);
  SetScavengerCurScrap(unit, r.scrap);
}

// From the last slot down, each weapon that the new unit lacks there (or that
// sits on a type other slots share) is given as often as it takes to reach its
// slot.
void CarryOverWeapons(Handle unit, const Weapons& oldWeapons, const HardpointTypes& oldTypes) {
  Weapons newWeapons;
  ReadWeapons(unit, newWeapons);
  for (int k = kHardpoints - 1; k >= 0; --k) {
    if (!oldWeapons[k][0]) continue;  // an empty slot has nothing to give
    if (SameText(oldWeapons[k], newWeapons[k]) && !SharesType(oldTypes, k)) continue;
    for (int n = RepeatCount(oldTypes, k); n > 0; --n) GiveWeapon(unit, oldWeapons[k]);
  }
}

}  // namespace

Handle ReplaceUnitKeepingState(RulesEngine& mission, Handle old, const char* odf, int team, float heightOffset) {
  const char* newOdf = odf ? odf : "";
  if (!IsAround(old)) {
    SayNotReplaced(old, "is gone", newOdf);
    return 0;
  }
  UnitRecord r = Record(old);
  if (team < 0) team = GetTeamNum(old);

  HardpointTypes oldTypes, newTypes;
  OdfFileName oldFile, newFile;
  OdfFileOfRawName(r.rawName, oldFile);
  MakeOdfFileName(newOdf, newFile);
  ReadHardpointTypes(oldFile, oldTypes);
  ReadHardpointTypes(newFile, newTypes);
  bool weaponsMatch = WeaponsMatch(oldTypes, newTypes);

  char variant[kNameSize];
  const char* name = BuildNameFor(newOdf, variant);
  if (heightOffset != 0.0f) r.where.posit.y += heightOffset;

  Handle unit = 0;
  if (DoesODFExist(name)) {
    if (!r.player && !r.pilotless) ChargePilots(mission, team, PilotCostOf(newOdf));
    unit = BuildObject(name, team, r.where);
    SetBestGroup(unit);
  }
  // Without a new unit the old one stays, so that nothing vanishes.
  if (!unit) {
    SayNotReplaced(old, "is kept", newOdf);
    return 0;
  }

  HandOverOrders(unit, r, team);
  RemoveObject(old);
  RestoreState(unit, r);
  if (weaponsMatch) CarryOverWeapons(unit, r.weapons, oldTypes);
  return unit;
}
