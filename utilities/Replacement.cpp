#include "Replacement.h"

#include <cstdio>
#include <cstring>

#include "HostLink.h"
#include "OdfLookup.h"
#include "Placement.h"
#include "Rearming.h"

namespace {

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
  WeaponNames weapons = {};
};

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

// The old weapons carry over only when every old hardpoint's type equals the
// type of every new hardpoint at or after it: in practice, when both crafts
// mount one type throughout (empty types included).
bool WeaponsMatch(const Hardpoints& oldTypes, const Hardpoints& newTypes) {
  for (int i = 0; i < kHardpoints; ++i) {
    for (int j = i; j < kHardpoints; ++j) {
      if (std::strcmp(oldTypes.type[i], newTypes.type[j]) != 0) return false;
    }
  }
  return true;
}

// Tells the console why no replacement was built.
void SayNotReplaced(Handle old, const char* state, const char* odf) {
  char(&message)[kMessageSize] = ConsoleMessageBuffer();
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

}  // namespace

Handle ReplaceUnitKeepingState(RulesEngine& mission, Handle old, const char* odf, int team, float heightOffset,
                               Crew crew) {
  const char* newOdf = odf ? odf : "";
  if (!IsAround(old)) {
    SayNotReplaced(old, "is gone", newOdf);
    return 0;
  }
  UnitRecord r = Record(old);
  if (crew == Crew::kManned) r.pilotless = false;
  if (team < 0) team = GetTeamNum(old);

  OdfFileName oldFile, newFile;
  OdfFileOfRawName(r.rawName, oldFile);
  MakeOdfFileName(newOdf, newFile);
  const Hardpoints oldTypes = ReadHardpoints(oldFile);
  const Hardpoints newTypes = ReadHardpoints(newFile);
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
  // Each old weapon goes back onto the hardpoint it came from.
  if (weaponsMatch) Rearm(unit, r.weapons, oldTypes);
  return unit;
}
