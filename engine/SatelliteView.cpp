// A team's comm towers are its satellite uplinks. While one of them has power
// the team's player may switch to satellite view by having a "QXRsatviewon"
// marker built: a satellite is built where the player is and deployed, the
// player takes control of it, and the craft left behind is rebuilt in place,
// held and marked so it can be found again. The view ends when the player
// switches it off, the uplink fails or the craft is lost.
//
// A player on foot keeps a copy of the weapons carried; when a view ended in a
// way that took them, they are given back the next time the player is on foot.
#include <cstdio>

#include "FeatureLists.h"
#include "HostLink.h"
#include "NameRows.h"
#include "OdfLookup.h"
#include "PowerAnimation.h"
#include "PowerRule.h"
#include "Rearming.h"
#include "RulesEngine.h"
#include "SavedCounters.h"
#include "TeamPlans.h"
#include "VoiceEvents.h"

namespace {

using namespace layout;

constexpr const char* kDefaultSatellite = "QXRsatview";
constexpr const char* kOffMarker = "QXRsatviewoff";
constexpr const char* kLockMarker = "QXRsatviewlock";
constexpr const char* kTerrainExposeLabel = "terrainexpose";
constexpr const char* kSatellitePilot = "satpilot";
constexpr const char* kPersonClass = "CLASS_PERSON";
constexpr const char* kUplinkUpEvent = "EVENT_SOUND_13";
constexpr const char* kUplinkDownEvent = "EVENT_SOUND_16";

enum SatState : int { kIdle = 0, kDeploying = 1, kRunning = 2 };

// A terrain-expose view ends once its counter reaches this.
constexpr int kTerrainExposeEnd = 7;
constexpr int kTerrainExposeAmmo = 10;
constexpr int kDestroyingDamage = 90001;

void RemoveIfAround(Handle h) {
  if (IsAround(h)) RemoveObject(h);
}

bool IsPersonObject(Handle h) {
  char classText[kInfoTextSize] = {};
  GetObjInfo(h, InfoClass, classText);
  return ClassIs(classText, kPersonClass);
}

// The name an object is built again from: its raw name when an ODF of that
// name exists, else the name cut before its first ':'. Empty when neither
// exists, so that nothing is removed that cannot be built again.
void RebuildName(const char* rawName, char (&name)[kInfoTextSize]) {
  std::snprintf(name, sizeof name, "%s", rawName);
  if (DoesODFExist(name)) return;
  for (char* c = name; *c; ++c) {
    if (*c == ':') *c = '\0';
  }
  if (!name[0] || !DoesODFExist(name)) name[0] = '\0';
}

// What the rebuilt craft takes over from the one it replaces.
struct CraftState {
  char rawName[kInfoTextSize] = {};
  char rebuildName[kInfoTextSize] = {};
  int pilotCost = 0;
  Hardpoints hardpoints;
  Matrix where;
  int health = 0;
  int ammo = 0;
  WeaponNames weapons = {};
  float localAmmo[kHardpoints] = {};
};

CraftState SurveyCraft(Handle craft) {
  CraftState c;
  GetObjInfo(craft, InfoOdfName, c.rawName);
  RebuildName(c.rawName, c.rebuildName);
  OdfFileName file;
  OdfFileOfRawName(c.rawName, file);
  LookupInt(file, "GameObjectClass", "pilotCost", c.pilotCost, 0);
  c.hardpoints = ReadHardpoints(file);
  GetPosition(craft, c.where);
  c.health = GetCurHealth(craft);
  c.ammo = GetCurAmmo(craft);
  ReadWeapons(craft, c.weapons);
  for (int k = 0; k < kHardpoints; ++k) c.localAmmo[k] = GetCurLocalAmmo(craft, k);
  return c;
}

// The craft may not be driven away while its player looks down from above.
void Hold(Handle craft) {
  SetIndependence(craft, 0);
  Stop(craft, 1);
}

class SatelliteView {
 public:
  explicit SatelliteView(RulesEngine& e) : e_(e), towers_(CommTowerList(e)) {}

  void Update() {
    for (int t = 0; t < kEngineTeams; ++t) {
      KeepTowerList(t);
      const Uplink uplink = RunTowers(t);
      ShowUplinkState(t, uplink);
      ChooseUplink(t);
      TakeRequest(t);
      StartOrAbandon(t);
      if (e_.Int(kSatState, t) == kRunning) RunView(t);
    }
  }

 private:
  struct Uplink {
    bool anyTower = false;
    bool anyPowered = false;
  };

  Handle& OnMarker(int t) { return e_.Hnd(kSatViewOnMarker, t); }
  Handle& OffMarker(int t) { return e_.Hnd(kSatViewOffMarker, t); }
  Handle& LockMarker(int t) { return e_.Hnd(kSatViewLockMarker, t); }
  Handle& Satellite(int t) { return e_.Hnd(kSatObject, t); }
  Handle& Craft(int t) { return e_.Hnd(kSatPlayerCraft, t); }
  bool& Available(int t) { return e_.Bool(kSatelliteAvailable, t); }

  void KeepTowerList(int t) {
    // Only a tower that is gone leaves the team without an uplink here; one
    // that changed sides is its new team's business.
    const int dropped = towers_.UpkeepTeam(t);
    if (dropped == 0 || towers_.Count(t) > 0 || !Available(t)) return;
    Available(t) = false;
    RemoveIfAround(OffMarker(t));
    RemoveIfAround(OnMarker(t));
  }

  Uplink RunTowers(int t) {
    Uplink uplink;
    for (int n = 0; n < towers_.Count(t); ++n) {
      const Handle tower = towers_.Entry(t, n);
      if (!IsAround(tower)) continue;
      uplink.anyTower = true;
      const PowerNeeds needs{e_.Bool(kCommRequiresQX1Power, t, n), e_.Bool(kCommRequiresQX2Power, t, n),
                             e_.Bool(kCommRequiresLungPower, t, n)};
      TakeLungReferenceOnce(tower, needs, e_.Int(kCommTapCount, t, n));
      const bool powered = HasPower(tower, t, needs, e_.Int(kCommTapCount, t, n));
      if (e_.Bool(kCommAnimated, t, n)) ShowPowerByAnimation(tower, powered, e_.Bool(kCommLoopPlaying, t, n));
      if (!powered) continue;
      uplink.anyPowered = true;
      if (!Available(t)) {
        PlayVoiceEvent(e_, t, kUplinkUpEvent);
        Available(t) = true;
      }
    }
    return uplink;
  }

  void ShowUplinkState(int t, const Uplink& uplink) {
    if (!uplink.anyTower) {
      RemoveIfAround(LockMarker(t));
      RemoveIfAround(OffMarker(t));
      RemoveIfAround(OnMarker(t));
    } else if (!uplink.anyPowered) {
      if (!IsAround(LockMarker(t))) LockMarker(t) = BuildObject(kLockMarker, t, e_.FarPosition);
      if (Available(t)) {
        PlayVoiceEvent(e_, t, kUplinkDownEvent);
        Available(t) = false;
      }
    } else {
      RemoveIfAround(LockMarker(t));
    }
  }

  // The last listed tower that stands becomes the uplink.
  void ChooseUplink(int t) {
    if (IsAround(e_.Hnd(kLatestCommTower, t))) return;
    for (int n = 0; n < towers_.Count(t); ++n) {
      const Handle tower = towers_.Entry(t, n);
      if (!IsAround(tower)) continue;
      e_.Hnd(kLatestCommTower, t) = tower;
      ResetTeamSlot(tower);
      Available(t) = true;
    }
  }

  // The uplink's [GameObjectClass] "SatelliteConfig", when it names an ODF.
  void SatelliteOdf(int t, char (&odf)[kInfoTextSize]) {
    odf[0] = '\0';
    const Handle uplink = e_.Hnd(kLatestCommTower, t);
    if (IsAround(uplink)) {
      OdfFileName file;
      OdfFileOf(uplink, file);
      LookupString(file, "GameObjectClass", "SatelliteConfig", odf, sizeof odf);
      odf[sizeof odf - 1] = '\0';
    }
    if (!odf[0] || !DoesODFExist(odf)) std::snprintf(odf, sizeof odf, "%s", kDefaultSatellite);
  }

  static bool ExposesTerrain(const char* satelliteOdf) {
    OdfFileName file;
    MakeOdfFileName(satelliteOdf, file);
    char weapon[kInfoTextSize] = {};
    LookupString(file, "GameObjectClass", "weaponName1", weapon, sizeof weapon);
    weapon[sizeof weapon - 1] = '\0';
    if (!weapon[0]) return false;
    OdfFileName weaponFile;
    MakeOdfFileName(weapon, weaponFile);
    char label[kInfoTextSize] = {};
    LookupString(weaponFile, "WeaponClass", "classlabel", label, sizeof label);
    label[sizeof label - 1] = '\0';
    return ClassIs(label, kTerrainExposeLabel);
  }

  void TakeRequest(int t) {
    if (!IsAround(OnMarker(t)) || e_.Int(kSatState, t) != kIdle) return;
    e_.Bool(kSatTerrainExpose, t) = false;
    Craft(t) = GetPlayerHandle(t);
    char odf[kInfoTextSize];
    SatelliteOdf(t, odf);
    e_.Bool(kSatTerrainExpose, t) = ExposesTerrain(odf);
    if (IsAround(OffMarker(t)) && Available(t)) {
      RemoveObject(OffMarker(t));
      PrintConsoleMessage("Removed SatelliteOff Switch");
    }
    if (IsAround(OnMarker(t)) && !Available(t)) {
      RemoveObject(OnMarker(t));
      PrintConsoleMessage("Removed SatelliteOn Switch");
    }
    if (IsAround(Satellite(t)) || !Available(t)) return;
    e_.Int(kSatState, t) = kDeploying;
    Matrix where;
    GetPosition(Craft(t), where);
    Satellite(t) = BuildObject(odf, t, where);
    Deploy(Satellite(t));
    if (e_.Bool(kSatTerrainExpose, t)) FireAt(Satellite(t), Craft(t), false);
    e_.Int(kSatTimer, t) = 0;
    SetAsUser(Satellite(t), t);
  }

  void StartOrAbandon(int t) {
    if (e_.Int(kSatState, t) != kDeploying) return;
    if (!IsAround(Satellite(t))) {
      // The satellite went before it was up: there is no view to wait for.
      e_.Int(kSatState, t) = kIdle;
      SwapOnMarkerForOff(t);
      return;
    }
    if (!IsDeployed(Satellite(t))) return;
    e_.Int(kSatState, t) = kRunning;
    RebuildCraft(t);
  }

  // The craft is built afresh where it stood, with what it carried. A craft
  // whose ODF cannot be found is kept as it is rather than lost.
  void RebuildCraft(int t) {
    const Handle old = Craft(t);
    if (!IsAround(old)) return;
    const CraftState c = SurveyCraft(old);
    Handle craft = old;
    if (c.rebuildName[0]) {
      RemoveObject(old);
      if (c.pilotCost != 0) CountBy(e_.currentPilots(t), c.pilotCost);
      craft = BuildObject(c.rebuildName, t, c.where);
      Craft(t) = craft;
      SetPosition(Satellite(t), c.where);
    } else {
      PrintConsoleMessage("ERROR: Satellite view cannot rebuild the player's craft; it stays as it is.");
    }
    if (!IsAround(craft)) return;
    Hold(craft);
    SetCurHealth(craft, c.health);
    SetCurAmmo(craft, c.ammo);
    SetPilotClass(craft, kSatellitePilot);
    Rearm(craft, c.weapons, c.hardpoints);
    for (int k = 0; k < kHardpoints; ++k) SetCurLocalAmmo(craft, c.localAmmo[k], k);
    SetObjectiveOn(craft);
    e_.Bool(kSatCraftIsPerson, t) = IsPersonObject(craft);
  }

  void SwapOnMarkerForOff(int t) {
    if (!IsAround(OnMarker(t))) return;
    RemoveObject(OnMarker(t));
    BuildObject(kOffMarker, t, e_.FarPosition);
  }

  bool SwitchedOffOrDown(int t) { return !IsDeployed(Satellite(t)) || IsAround(OffMarker(t)) || !Available(t); }

  // A terrain-expose satellite is fed while its view may go on; once it may
  // not, its counter says when it ends: at once offline, after seven frames
  // with an empty magazine online.
  void CountTerrainExpose(int t) {
    const Handle satellite = Satellite(t);
    const Handle craft = Craft(t);
    int& timer = e_.Int(kSatTimer, t);
    if (IsDeployed(satellite) && !IsAround(OffMarker(t)) && Available(t) && IsAround(craft) &&
        IsNotDeadAndPilot2(craft)) {
      AddAmmo(satellite, kTerrainExposeAmmo);
      timer = 0;
    }
    if (SwitchedOffOrDown(t) || !IsAliveAndPilot2(craft)) {
      if (!IsNetworkOn()) {
        timer = kTerrainExposeEnd;
      } else if (GetCurAmmo(satellite) == 0 && timer < kTerrainExposeEnd) {
        ++timer;
      }
    }
  }

  void RunView(int t) {
    const Handle craft = Craft(t);
    Hold(craft);
    const bool exposes = e_.Bool(kSatTerrainExpose, t);
    if (exposes) CountTerrainExpose(t);
    if (exposes && e_.Int(kSatTimer, t) < kTerrainExposeEnd) return;
    if (!IsAround(craft)) {
      LoseCraft(t);
    } else if (!IsAliveAndPilot2(craft)) {
      KillPilot(Satellite(t));
      RemoveObject(Satellite(t));
      e_.Int(kSatState, t) = kIdle;
      SetObjectiveOff(craft);
      SwapOnMarkerForOff(t);
    } else if (SwitchedOffOrDown(t)) {
      EndView(t);
    }
  }

  void LoseCraft(int t) {
    if (e_.Bool(kSatCraftIsPerson, t)) {
      KillPilot(Satellite(t));
      RemoveObject(Satellite(t));
    } else {
      e_.Bool(kRestoreWeapons, t) = true;
      Damage(Satellite(t), kDestroyingDamage);
    }
    e_.Int(kSatState, t) = kIdle;
    SwapOnMarkerForOff(t);
  }

  void EndView(int t) {
    const Handle craft = Craft(t);
    RemoveIfAround(OnMarker(t));
    if (!IsAround(OffMarker(t))) BuildObject(kOffMarker, t, e_.FarPosition);
    if (IsAliveAndPilot2(craft)) {
      SetAsUser(craft, t);
      if (!e_.Bool(kSatCraftIsPerson, t)) e_.Bool(kRestoreWeapons, t) = true;
    } else {
      KillPilot(Satellite(t));
    }
    SetPilotClass(craft, PilotOdfName(e_.raceLetter[t]));
    RemoveObject(Satellite(t));
    e_.Int(kSatState, t) = kIdle;
    SetObjectiveOff(craft);
    SetIndependence(craft, 1);
  }

  RulesEngine& e_;
  TeamList towers_;
};

void GiveBackOnFootWeapons(RulesEngine& e, int t, Handle person) {
  WeaponNames saved = {};
  for (int k = 0; k < kHardpoints; ++k) ReadNameRow(e.savedOnFootWeapons[k][t], saved[k]);
  OdfFileName file;
  OdfFileOf(person, file);
  Rearm(person, saved, ReadHardpoints(file));
}

void KeepOnFootWeapons(RulesEngine& e, int t, Handle person) {
  WeaponNames carried = {};
  ReadWeapons(person, carried);
  for (int k = 0; k < kHardpoints; ++k) {
    char(&row)[kEngineNameSize] = e.savedOnFootWeapons[k][t];
    std::snprintf(row, sizeof row, "%.*s", kEngineNameSize - 1, carried[k]);
  }
}

}  // namespace

void RulesEngine::UpdateSatelliteView() { SatelliteView(*this).Update(); }

void RulesEngine::RestorePlayerWeapons() {
  for (int t = 0; t < kEngineTeams; ++t) {
    const Handle player = GetPlayerHandle(t);
    if (!IsPersonObject(player)) continue;
    bool& restore = Bool(layout::kRestoreWeapons, t);
    if (restore) {
      GiveBackOnFootWeapons(*this, t, player);
      restore = false;
    } else {
      KeepOnFootWeapons(*this, t, player);
    }
  }
}
