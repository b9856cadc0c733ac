// The engine's per-frame update: the one-time set-up, the global lists, the
// shell's display variables, the undeploy queue, records that follow a player
// or a captured building to its new team, the pilot trickle, the scrap holds,
// and then every feature routine in its fixed order.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "Colours.h"
#include "GlobalList.h"
#include "HostLink.h"
#include "OdfLookup.h"
#include "RulesEngine.h"
#include "SavedCounters.h"
#include "TimeBase.h"

namespace {

using namespace layout;

constexpr int kTaps = 8;
constexpr int kShellSlots = 9;  // "shell.dll.base1hull" to "shell.dll.base9hull"

// The team slot shown as base i: 1, 2, 3 and then 9 to 14.
int ShellSlot(int i) { return i <= 3 ? i : i + 5; }

void Say(const char* format, const char* text) {
  char* line = ConsoleMessageBuffer();
  std::snprintf(line, kMessageSize, format, text);
  PrintConsoleMessage(line);
}

// ---- the shell's display ----

void ShowTeamSlotHealth(int team) {
  static constexpr const char* kHullNames[kShellSlots] = {
      "shell.dll.base1hull", "shell.dll.base2hull", "shell.dll.base3hull", "shell.dll.base4hull", "shell.dll.base5hull",
      "shell.dll.base6hull", "shell.dll.base7hull", "shell.dll.base8hull", "shell.dll.base9hull"};
  for (int i = 1; i <= kShellSlots; ++i) {
    IFace_SetFloat(kHullNames[i - 1], GetHealth(GetObjectByTeamSlot(team, ShellSlot(i))));
  }
}

// First-edition teams count pilots; the others see their power instead.
void ShowPilotsOrPower(RulesEngine& e, int team) {
  if (IsNetworkOn() && IsTeamplayOn()) team = GetCommanderTeam(team);
  if (!IsEngineTeam(team)) return;
  if (e.useQX1Pilots(team)) {
    IFace_SetInteger("shell.dll.currpilots", e.currentPilots(team));
    IFace_SetInteger("shell.dll.maxpilots", e.maxPilots(team));
    IFace_SetString("shell.dll.pilotname", "Pilot");
  } else {
    IFace_SetInteger("shell.dll.currpilots", GetPower(team));
    IFace_SetInteger("shell.dll.maxpilots", GetMaxPower(team));
    IFace_SetString("shell.dll.pilotname", "Power");
  }
}

// ---- the undeploy queue ----

void DropUndeployEntry(RulesEngine& e, int n) {
  int& count = e.Int(kUndeployCount);
  for (int k = n; k + 1 < count; ++k) {
    e.Hnd(kUndeployBuilding, k) = e.Hnd(kUndeployBuilding, k + 1);
    e.Float(kUndeployTimer, k) = e.Float(kUndeployTimer, k + 1);
    e.Bool(kUndeployAnimated, k) = e.Bool(kUndeployAnimated, k + 1);
  }
  e.Hnd(kUndeployBuilding, count - 1) = 0;
  e.Float(kUndeployTimer, count - 1) = 0.0f;
  e.Bool(kUndeployAnimated, count - 1) = false;
  --count;
}

// What an undeploy needs to know of the building before it goes.
struct StandingBuilding {
  Handle handle = 0;
  Matrix where;
  float healthRatio = 0.0f;
  int team = 0;
  int scrap = 0;
  char name[kInfoTextSize] = {};     // its ODF file name without ".odf"
  char vehicle[kInfoTextSize] = {};  // the name with 'v' as its second character
  bool needsGroup = true;
  bool keepsScrap = false;
};

StandingBuilding Survey(Handle building) {
  StandingBuilding b;
  b.handle = building;
  GetPosition(building, b.where);
  b.healthRatio = GetHealth(building);
  b.team = GetTeamNum(building);
  b.scrap = TeamScrap(b.team);
  char file[kInfoTextSize] = {};
  GetObjInfo(building, InfoOdfFile, file);
  size_t length = std::strlen(file);
  std::memcpy(b.name, file, length >= 4 ? length - 4 : 0);
  std::memcpy(b.vehicle, b.name, sizeof b.vehicle);
  if (b.vehicle[0] != '\0' && b.vehicle[1] != '\0') b.vehicle[1] = 'v';
  int category = 0;
  LookupInt(file, "GameObjectClass", "CategoryTypeOverride", category, 0);
  b.needsGroup = !(category >= 1 && category <= 9);
  LookupBool(file, "ScavengerClass", "AddScrapHoldToTotal", b.keepsScrap, false);
  if (!b.keepsScrap) LookupBool(file, "ScavengerHClass", "AddScrapHoldToTotal", b.keepsScrap, false);
  return b;
}

// Builds `odf` in the building's place with the building's share of health.
Handle BuildInPlace(const StandingBuilding& b, const char* odf) {
  Handle made = BuildObject(odf, b.team, b.where);
  if (made) SetCurHealth(made, std::max(1, static_cast<int>(static_cast<float>(GetCurHealth(made)) * b.healthRatio)));
  return made;
}

// The building packs up into its vehicle form. When that cannot be, the
// building stays, except that one whose "undeploy" animation has already
// played is built afresh, so that it stands as a building again.
void Undeploy(RulesEngine& e, int n) {
  const StandingBuilding b = Survey(e.Hnd(kUndeployBuilding, n));
  Handle made = 0;
  if (!DoesODFExist(b.vehicle)) {
    Say("ERROR: ODF '%s' Doesn't Exist! Cannot Undeploy!", b.vehicle);
  } else if (b.needsGroup && GetFirstEmptyGroup(b.team) < 0) {
    PrintConsoleMessage("ERROR: No Free Group! Cannot Undeploy!");
    if (GetLocalPlayerTeamNumber() == b.team && IsNetworkOn()) {
      AddToMessagesBox2("Can't Undeploy, No Free Groups.", kRed);
    }
    if (e.Bool(kUndeployAnimated, n)) {
      RemoveObject(b.handle);  // the fresh copy takes its place; two would stand otherwise
      made = BuildInPlace(b, b.name);
    }
  } else {
    RemoveObject(b.handle);
    made = BuildInPlace(b, b.vehicle);
    if (made && b.needsGroup) SetBestGroup(made);
  }
  if (!made) return;
  char madeClass[kInfoTextSize] = {};
  GetObjInfo(made, InfoClass, madeClass);
  if (b.keepsScrap || ClassIs(madeClass, "CLASS_RECYCLERVEHICLE")) SetScrap(b.team, b.scrap);
}

void WorkOffUndeployQueue(RulesEngine& e) {
  int& count = e.Int(kUndeployCount);
  count = std::clamp(count, 0, kUndeployBuilding.count);
  for (int n = 0; n < count;) {
    if (!IsAround(e.Hnd(kUndeployBuilding, n))) {
      DropUndeployEntry(e, n);
      continue;
    }
    float& timer = e.Float(kUndeployTimer, n);
    timer -= 1.0f;
    if (timer < 0.0f) {
      Undeploy(e, n);
      DropUndeployEntry(e, n);
      continue;
    }
    ++n;
  }
}

// ---- records that follow their team ----

// An object handed to team u keeps working for u, unless it is a player.
void GiveToTeamUnlessPlayer(Handle h, int team) {
  if (!IsPlayer(h)) SetTeamNum(h, team);
}

// A player who has moved to another team takes the per-team records of the
// satellite view and provide limits along.
void FollowPlayersToTheirTeams(RulesEngine& e) {
  for (int t = 0; t < kEngineTeams; ++t) {
    Handle player = e.Hnd(kTeamPlayer, t);
    if (!IsPlayer(player)) continue;
    const int u = GetTeamNum(player);
    if (u == t || u <= 0 || !IsEngineTeam(u)) continue;
    std::swap(e.Hnd(kTeamPlayer, t), e.Hnd(kTeamPlayer, u));
    std::swap(e.Hnd(kSatObject, t), e.Hnd(kSatObject, u));
    GiveToTeamUnlessPlayer(e.Hnd(kSatObject, u), u);
    std::swap(e.Int(kSatState, t), e.Int(kSatState, u));
    if (IsAround(e.Hnd(kSatViewOnMarker, t)) && !IsAround(e.Hnd(kSatViewOnMarker, u))) {
      BuildObject("QXRsatviewoff", t, e.FarPosition);
    }
    std::swap(e.Hnd(kSatPlayerCraft, t), e.Hnd(kSatPlayerCraft, u));
    GiveToTeamUnlessPlayer(e.Hnd(kSatPlayerCraft, u), u);
    std::swap(e.Int(kSatTimer, t), e.Int(kSatTimer, u));
    std::swap(e.Hnd(kProvideSource, t), e.Hnd(kProvideSource, u));
  }
}

// ---- per team ----

void TricklePilots(RulesEngine& e, int t) {
  const int delay = e.Int(kPilotDelay, t);
  if (delay <= 0) return;
  if (!ComesRoundEvery(e.updateCount(), delay, e.tickRate)) return;
  const long long pilots = static_cast<long long>(e.currentPilots(t)) + e.Int(kPilotAmount, t);
  e.currentPilots(t) =
      static_cast<int>(std::clamp<long long>(pilots, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A production building taken by another team moves to that team's record,
// with its taps and its scrap hold.
void FollowCapturedBuilding(RulesEngine& e, ProductionKind kind, int t) {
  const Handle building = e.productionBuilding(kind, t);
  if (!IsAround(building)) return;
  const int u = GetTeamNum(building);
  if (u == t || !IsEngineTeam(u) || (kind == kArmoryKind && u <= 0)) return;
  e.productionBuilding(kind, u) = building;
  e.productionBuilding(kind, t) = 0;
  if (kind == kRecyclerKind || kind == kFactoryKind) e.useQX1Pilots(u) = e.useQX1Pilots(t);
  for (int i = 0; i < kTaps; ++i) {
    Handle tap = GetTap(building, i);
    if (IsAround(tap)) SetTeamNum(tap, u);
  }
  const Handle oldHold = e.scrapHold(kind, t);
  if (!IsAround(oldHold)) return;
  char holdOdf[kInfoTextSize] = {};
  GetObjInfo(oldHold, InfoOdfName, holdOdf);
  Vector at;
  GetPosition(oldHold, at);
  e.scrapHold(kind, u) = BuildObject(holdOdf, u, at);
  e.scrapHold(kind, t) = 0;
  RemoveObject(oldHold);  // the old team keeps no hold for a building it lost
}

void ScrapHoldOdf(Handle building, ProductionKind kind, char (&odf)[kEngineNameSize]) {
  OdfFileName file;
  OdfFileOf(building, file);
  ChooseScrapHoldOdf(file, kind, odf);
}

void KeepScrapHold(RulesEngine& e, ProductionKind kind, int t) {
  const bool standing = IsAround(e.productionBuilding(kind, t));
  Handle& hold = e.scrapHold(kind, t);
  if (standing && !IsAround(hold)) {
    char odf[kEngineNameSize];
    ScrapHoldOdf(e.productionBuilding(kind, t), kind, odf);
    hold = BuildObject(odf, t, e.FarPosition);
  } else if (!standing && IsAround(hold)) {
    RemoveObject(hold);
    hold = 0;
  }
}

void UpdateTeam(RulesEngine& e, int t) {
  TricklePilots(e, t);
  if (!IsPlayer(e.Hnd(kTeamPlayer, t))) e.Hnd(kTeamPlayer, t) = GetPlayerHandle(t);
  for (int kind = 0; kind < kProductionKinds; ++kind) FollowCapturedBuilding(e, ProductionKind(kind), t);
  for (int kind = 0; kind < kProductionKinds; ++kind) KeepScrapHold(e, ProductionKind(kind), t);
}

}  // namespace

float DistanceBetween(Handle a, Handle b) {
  Vector pa, pb;
  GetPosition(a, pa);
  GetPosition(b, pb);
  return DistanceBetween(pa, pb);
}

float DistanceBetween(const Vector& pa, const Vector& pb) {
  const float dx = pb.x - pa.x;
  const float dy = pb.y - pa.y;
  const float dz = pb.z - pa.z;
  return std::sqrt(dy * dy + dx * dx + dz * dz);
}

void RulesEngine::Update() {
  if (!Bool(layout::kSessionSetUp)) SessionSetup();
  if (!Bool(layout::kHelpersParked)) ParkHiddenHelpers();
  CountUp(updateCount());
  ScrapList(*this).DropGone();
  const int playerTeam = GetTeamNum(GetPlayerHandle());
  ShowTeamSlotHealth(playerTeam);
  ShowPilotsOrPower(*this, playerTeam);
  FarPosition = kFarPosition;
  WorkOffUndeployQueue(*this);
  FollowPlayersToTheirTeams(*this);
  for (int t = 0; t < kEngineTeams; ++t) UpdateTeam(*this, t);
  RunFeatureRoutines();
}

// Every feature routine runs here, once per update, in this fixed order. A
// routine takes its numbered slot when its feature is built; until then the
// slot stays a comment.
void RulesEngine::RunFeatureRoutines() {
  UpdateArmories();
  UpdatePilotLimits();
  UpdateRecyclerSlots();
  UpdateFuryUpgrades();
  UpdateProvideLimits();
  UpdateApcReload();
  UpdateLaunchPads();
  UpdateCommandPosts();
  UpdateSatelliteView();
  UpdateTeleporters();
  UpdateScavengerScrapBonus();
  UpdatePowerLossWarnings();
  UpdateDeployAnimations();
  UpdateAttachedObjects();
  UpdateReplaceOnDeath();
  UpdateLava();
  UpdateTeamSwitchers();
  UpdateRoamers();
  RestorePlayerWeapons();
  UpdateTowerWeapons();
  UpdateMinelayersAndPatrols();
}
