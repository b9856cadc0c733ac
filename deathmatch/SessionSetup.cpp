// The session set-up: the map's options, the computer teams' plans and
// alliances, the network session's settings, the game mode and its map
// objects, the local player's spawn and the respawn points; and the one
// objective line of the mode.
#include <strings.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Colours.h"
#include "Deathmatch.h"
#include "SavedParts.h"
#include "TeamPlans.h"

namespace {

// Capacity of each buffer a TRN string is read into; GetODFString is passed it as the limit for
// what it writes.
constexpr int kTrnTextSize = 256;
constexpr int kStartingScrap = 20;
constexpr int kAlliedTeamsLast = 11;  // the session option allies teams 1 to 11
// Caps the flag defenders read from the session, the same top value the loaded-game checks accept
// for that int.
constexpr int kMaxDefenders = 5;
constexpr int kMaxRoamersWanted = 8;
constexpr int kMaxBotsWanted = 256;
constexpr int kOfflineSkill = 3;
// Gravity is kept doubled as an int, so 25 means SetGravity(12.5).
constexpr int kOfflineGravityTimesTwo = 25;

// Reads session int k from the variable "network.session.ivar<k>"; 40 characters hold that name
// for any int.
int SessionInt(int k) {
  char name[40];
  std::snprintf(name, sizeof name, "network.session.ivar%d", k);
  return GetVarItemInt(name);
}

// A missing string comes back as "", so callers can compare or measure it without a null check.
const char* SessionText(int k) {
  char name[40];
  std::snprintf(name, sizeof name, "network.session.svar%d", k);
  const char* text = GetVarItemStr(name);
  return text ? text : "";
}

// Products of session values in frames: never negative, and never beyond an int.
int Frames(long long value) { return static_cast<int>(std::clamp<long long>(value, 0, INT32_MAX)); }

// A game type names the same mode as a map type when both name king of the
// hill, capture the flag, loot or a race (the race has numbers of its own).
int ModeOfGameType(int type) {
  // Race game types map onto the race map type; other types outside the three shared modes give 0.
  switch (type) {
    case Deathmatch::kTypeKingOfTheHill:
    case Deathmatch::kTypeCaptureTheFlag:
    case Deathmatch::kTypeLoot:
      return type;
    case Deathmatch::kTypeRace:
    case Deathmatch::kTypeRaceDirect:
      return Deathmatch::kMapTypeRace;
    default:
      return 0;
  }
}

// With game type 0 and a race map type there is no mismatch, and the map type alone makes this a
// race.
bool IsRaceSession(int gameType, int mapType) {
  if (Deathmatch::TypesMismatch(gameType, mapType)) return false;
  return ModeOfGameType(gameType) == Deathmatch::kMapTypeRace || mapType == Deathmatch::kMapTypeRace;
}

// Each [DefaultAllies] "Entry%d" (from 1, up to the first missing one) names
// two teams as "<a>_<b>".
void SetDefaultAllies(const char* trn) {
  OpenODF(trn);
  char key[32];
  char value[kTrnTextSize];
  // Entries are read from Entry1 upward until GetODFString reports one missing, so a gap ends the
  // list.
  for (int k = 1;; ++k) {
    std::snprintf(key, sizeof key, "Entry%d", k);
    value[0] = '\0';
    if (!GetODFString(trn, "DefaultAllies", key, kTrnTextSize, value, nullptr)) break;
    // "3_7" allies teams 3 and 7; a value with no '_' gives b = 0 and is skipped, as is any team
    // outside 1 to 15.
    long a = std::strtol(value, nullptr, 10);
    const char* underscore = std::strchr(value, '_');
    long b = underscore ? std::strtol(underscore + 1, nullptr, 10) : 0;
    if (a >= 1 && a <= 15 && b >= 1 && b <= 15) Ally(static_cast<int>(a), static_cast<int>(b));
  }
  CloseODF(trn);
}

}  // namespace

// The game type and map type disagree when both are set, differ, and do not
// name the same mode.
bool Deathmatch::TypesMismatch(int gameType, int mapType) {
  // For example, a race game type on a race map type gives ModeOfGameType equal to the map type,
  // so no mismatch; a king-of-the-hill game type on a race map type mismatches.
  return gameType != 0 && mapType != 0 && gameType != mapType && ModeOfGameType(gameType) != mapType;
}

void Deathmatch::SessionSetup() {
  // Map options come before session options, because ReadSessionOptions reads the one-way race
  // flag that ReadMapOptions sets.
  EnableHighTPS(tickRate);
  RaceMarkersRefreshed() = false;
  // The TRN name is copied and cut to fit; with no name the later reads get "".
  char trn[kTrnNameSize] = {};
  std::snprintf(trn, sizeof trn, "%s", GetMapTRNFilename() ? GetMapTRNFilename() : "");
  ReadMapOptions(trn);
  SetDefaultAllies(trn);
  // The set-up is the only writer of -1 to the race leader and of the set-up flag, and the
  // loaded-game checks rely on both.
  ints[kRaceLeader] = -1;
  bools[kSessionSetUp] = true;
  ReadSessionOptions();
  int team = GetLocalPlayerTeamNumber();
  BuildModeObjects();
  PlaceHill();
  // Any existing player object is removed first; only the server or an offline game then spawns
  // the local player.
  Handle current = GetPlayerHandle();
  if (current) RemoveObject(current);
  if (ImServer() || !IsNetworkOn()) StartLocalPlayer(team);
  SetupRespawnPoints();
}

void Deathmatch::ReadMapOptions(const char* trn) {
  OpenODF(trn);
  GetODFFloat(trn, "Size", "Width", &floats[kMapWidth], 0.0f);
  GetODFFloat(trn, "Size", "Depth", &floats[kMapDepth], 0.0f);
  GetODFBool(trn, "DLL", "RespawnAtLowAltitude", &bools[kRespawnAtLowAltitude], true);
  GetODFFloat(trn, "DLL", "CheckpointRadius", &floats[kCheckpointRadius], 35.0f);
  GetODFBool(trn, "DLL", "RaceHoldPoints", &bools[kRaceHoldPoints], true);
  GetODFBool(trn, "DLL", "RaceIsOneWay", &bools[kRaceIsOneWay], false);
  GetODFFloat(trn, "DLL", "CTFDefenderMinRadius", &floats[kDefenderMinRadius], 25.0f);
  GetODFFloat(trn, "DLL", "CTFDefenderMaxRadius", &floats[kDefenderMaxRadius], 50.0f);
  GetODFFloat(trn, "DLL", "LootGoalMinRadius", &floats[kLootGoalMinRadius], 0.0f);
  GetODFFloat(trn, "DLL", "LootGoalMaxRadius", &floats[kLootGoalMaxRadius], 250.0f);
  // These radii only go to the host's placement near a point, where a tiny
  // one and 0 place alike; the checkpoint radius and the map's size are
  // compared as read, and kept so.
  for (int k : {kDefenderMinRadius, kDefenderMaxRadius, kLootGoalMinRadius, kLootGoalMaxRadius}) {
    floats[k] = KeptFloat(floats[k]);
  }
  char key[32];
  char plan[kTrnTextSize];
  for (int t = 0; t < kDmTeams; ++t) {
    std::snprintf(key, sizeof key, "SetStartingAIP%d", t);
    plan[0] = '\0';
    GetODFString(trn, "DLL", key, kTrnTextSize, plan, nullptr);
    // A plan that is named but not found on disk leaves the team with neither a plan nor starting
    // scrap.
    if (plan[0] && DoesFileExist(plan)) {
      SetTeamPlan(engine, t, plan);
      SetScrap(t, kStartingScrap);
    }
  }
  CloseODF(trn);
}

void Deathmatch::ReadSessionOptions() {
  int option7 = SessionInt(7);
  // The low byte of option 7 is the game type and the next byte the vehicle set, so 0x0203 gives
  // type 3 and set 2.
  int gameType = option7 & 0xFF;
  ints[kMapType] = SessionInt(53);
  ints[kGoal] = SessionInt(0);
  // A one-way race is held to a single lap.
  if (IsRaceSession(gameType, ints[kMapType]) && ints[kGoal] > 1 && bools[kRaceIsOneWay]) ints[kGoal] = 1;

  ints[kTimeLimitMinutes] = SessionInt(1);
  // Stored as 0 or 1, the range the loaded-game checks allow.
  ints[kPilotOption16] = SessionInt(16) != 0;
  ints[kPilotOption62] = SessionInt(62) != 0;
  ints[kGravityTimesTwo] = SessionInt(31);
  SetGravity(static_cast<float>(ints[kGravityTimesTwo]) * 0.5f);
  ints[kGameType] = gameType;
  ints[kVehicleSet] = (option7 >> 8) & 0xFF;
  // On a mismatch both types fall back to 0, and the goal conversion below sees that corrected
  // type.
  if (TypesMismatch(ints[kGameType], ints[kMapType])) {
    AddToMessagesBox2("-- WARNING: Game Type Mismatch! Using Game Type Deathmatch!", kYellow);
    ints[kGameType] = 0;
    ints[kMapType] = 0;
  }
  // The goal is kept in the units the game counts: seconds on the hill, and
  // 20 points per flag capture.
  if (ints[kGoal] > 0 && IsKingOfTheHill()) ints[kGoal] = Frames(ints[kGoal] * 60LL);
  else if (ints[kGoal] > 0 && IsCaptureTheFlag()) ints[kGoal] = Frames(ints[kGoal] * 20LL);

  // Seconds are turned into frames; 5 seconds at a tickRate of 20 gives 100, and Frames clamps the
  // product into an int.
  ints[kSpawnKillWindow] = Frames(static_cast<long long>(SessionInt(13)) * tickRate);
  // Minutes times 60 times tickRate, clamped the same way.
  ints[kHillMovePeriod] = Frames(static_cast<long long>(SessionInt(54)) * tickRate * 60);
  ints[kFlagDefenders] = std::clamp(SessionInt(52), 0, kMaxDefenders);
  ints[kLivesPerPlayer] = SessionInt(60);
  // The comparison ignores case; when it matches and neither session value is the one tested for,
  // the game is ended through DoGameover.
  if (strcasecmp(SessionText(4), "QXRDMvehiclesTWK2.txt") == 0 && SessionInt(55) != 3 && SessionInt(65) != 1) {
    AddToMessagesBox2("-- Cheater Cheater, Neener Neener!", kRed);
    DoGameover(5.0f);
  }

  ints[kLootGoalsToPlace] = SessionInt(64);
  // A loot game needs at least one goal and at most kMaxLootGoals.
  if (IsLoot()) ints[kLootGoalsToPlace] = std::clamp(ints[kLootGoalsToPlace], 1, kMaxLootGoals);
  ints[kBotsPresent] = 0;
  ints[kBotsWanted] = std::clamp(SessionInt(9), 0, kMaxBotsWanted);
  int skill = SessionInt(22);
  // A skill outside 0 to 4 falls back to the offline skill.
  ints[kComputerSkill] = skill >= 0 && skill <= 4 ? skill : kOfflineSkill;
  // Offline, these override whatever the session held: no computer players, fixed gravity and
  // skill 3.
  if (!IsNetworkOn()) {
    ints[kBotsWanted] = 0;
    ints[kGravityTimesTwo] = kOfflineGravityTimesTwo;
    SetGravity(12.5f);
    ints[kComputerSkill] = kOfflineSkill;
  }

  bools[kTeamsAllied] = SessionInt(50) != 0;
  // Every ordered pair of distinct teams from 1 to 11 is passed to Ally, so each pair is allied in
  // both directions.
  if (bools[kTeamsAllied]) {
    for (int a = 1; a <= kAlliedTeamsLast; ++a) {
      for (int b = 1; b <= kAlliedTeamsLast; ++b) {
        if (a != b) Ally(a, b);
      }
    }
  }
  bools[kRabbitHunt] = SessionInt(23) != 0;
  bools[kOneShotKills] = SessionInt(19) != 0;
  bools[kDirectRespawnOption] = SessionInt(25) != 0;
  ints[kRoamersPresent] = 0;
  // In a loot game the roaming units wanted are not written here.
  if (!IsLoot()) {
    ints[kRoamersWanted] = std::clamp(SessionInt(27), 0, kMaxRoamersWanted);
    if (ints[kRoamersWanted] > 0) {
      const char* odf = SessionText(12);
      // The ODF name is stored in the bytes of the ints from kRoamerOdf; snprintf cuts it to
      // kNameSize and ends it, and a name under two characters becomes "hvsav".
      char* name = reinterpret_cast<char*>(&ints[kRoamerOdf]);
      std::snprintf(name, kNameSize, "%s", std::strlen(odf) >= 2 ? odf : "hvsav");
    }
  }
}

void Deathmatch::BuildModeObjects() {
  if (IsCaptureTheFlag() || IsLoot()) {
    // With teamplay only teams 1 and 6 get pads, at teambase1 and teambase6; otherwise each team
    // from 1 up to kDmTeams - 1 gets one at base<t>.
    if (IsTeamplayOn()) {
      BuildObject("pspwn_1", 1, "teambase1");
      BuildObject("pspwn_1", 6, "teambase6");
    } else {
      char path[kNameSize];
      for (int t = 1; t < kDmTeams; ++t) {
        std::snprintf(path, sizeof path, "base%d", t);
        BuildObject("pspwn_1", t, path);
      }
    }
    // Loot goals go down after the pads, within the radii ReadMapOptions kept.
    if (IsLoot()) PlaceLootGoals(ints[kLootGoalsToPlace], floats[kLootGoalMinRadius], floats[kLootGoalMaxRadius]);
  } else if (IsRace()) {
    // Each team without a spawnpoint gets one 10 to 20 units from a temporary marker built at
    // racestart, which is then removed.
    for (int t = 1; t < kDmTeams; ++t) {
      if (IsAround(GetSpawnpointHandle(t))) continue;
      Handle marker = BuildObject("nparr", 0, "racestart");
      Vector at;
      GetPosition(marker, at);
      BuildObject("pspwn_1", t, GetPositionNear(at, 10.0f, 20.0f));
      if (IsAround(marker)) RemoveObject(marker);
    }
  }
}

// A map without a "koth" object gets the hill at the first point of its hill
// path (else at the map's centre).
void Deathmatch::PlaceHill() {
  // Both handles are looked up in every mode, so maps outside king of the hill can remove them.
  handles[kHill] = GetHandle("koth");
  handles[kHillMarker] = GetHandle("kothmarker");
  if (!IsKingOfTheHill()) {
    if (IsAround(handles[kHill])) RemoveObject(handles[kHill]);
    if (IsAround(handles[kHillMarker])) RemoveObject(handles[kHillMarker]);
    return;
  }
  // Only the first point of kothpath is asked for; if none is returned the hill goes at x = 0, z =
  // 0.
  float xz[2] = {0.0f, 0.0f};
  int one = 1;
  GetPathPoints("kothpath", one, xz);
  Vector at{xz[0], TerrainFindFloor(xz[0], xz[1]), xz[1]};
  if (!IsAround(handles[kHill])) handles[kHill] = BuildObject("koth", 0, at);
  if (!IsAround(handles[kHillMarker])) {
    // The marker's ODF comes from session text 27 when it names an existing ODF, else
    // "kothmarker".
    const char* odf = SessionText(27);
    handles[kHillMarker] = BuildObject(odf[0] && DoesODFExist(odf) ? odf : "kothmarker", 0, at);
  }
}

void Deathmatch::StartLocalPlayer(int team) {
  // Only a zero count is filled, so frames already counting down are kept; 10 minutes at a
  // tickRate of 20 gives 12000.
  if (ints[kFramesLeft] == 0)
    ints[kFramesLeft] = Frames(static_cast<long long>(ints[kTimeLimitMinutes]) * tickRate * 60);
  Handle h = SpawnPlayer(team);
  if (h) {
    SetAsUser(h, team);
    AddPilotByHandle(h);
  }
  // The first player spawned while no rabbit exists becomes the rabbit.
  if (bools[kRabbitHunt] && handles[kRabbit] == 0 && h != 0) MakeRabbit(h);
  // -1 means no hill point has been chosen yet, a value the loaded-game checks allow.
  ints[kHillPointIndex] = -1;
  if (IsKingOfTheHill()) {
    int count = 0;
    // The first call, with no buffer, gets the count; the second fills the buffer, and the count
    // is clamped again after it.
    GetPathPoints("kothpath", count, nullptr);
    count = std::clamp(count, 0, kMaxHillPoints);
    std::vector<float> xz(static_cast<size_t>(count) * 2 + 2, 0.0f);
    GetPathPoints("kothpath", count, xz.data());
    count = std::clamp(count, 0, kMaxHillPoints);
    hillPath.clear();
    for (size_t k = 0; k < static_cast<size_t>(count); ++k) hillPath.emplace_back(xz[2 * k], xz[2 * k + 1]);
  }
}

void Deathmatch::ShowObjectives() {
  struct ModeLine {
    const char* file;
    const char* line;
  };
  static const char* const kTail = " \n \nHit the letter 'o' to hide this \nobjective text and view chat \ninstead.";
  ModeLine mode{"mpobjective_dm.otf", "Objective: Destroy %d enemies!"};
  // The goal is kept in the game's own units, so it is divided back for display: 300 seconds shows
  // 5 minutes and 60 points shows 3 captures.
  int shown = ints[kGoal];
  if (IsKingOfTheHill()) {
    mode = {"mpobjective_koth.otf", "Objective: Be King of the Hill for %d Minutes!"};
    shown /= 60;
  } else if (IsCaptureTheFlag()) {
    mode = {"mpobjective_ctf.otf", "Objective: Capture the Enemy's flag %d times to win!"};
    shown /= 20;
  } else if (IsLoot()) {
    mode = {"mpobjective_loot.otf", "Objective: Bring %d Goals back to your Launch Pad!"};
  } else if (IsRace()) {
    mode = {"mpobjective_race.otf", "Objective: Complete %d laps to win the Race!!"};
  }
  // With no goal, the mode's objective file is shown instead of a formatted line.
  if (ints[kGoal] <= 0) {
    AddObjective(mode.file, kWhite, -1.0f);
    return;
  }
  char(&text)[kDmMessageSize] = DmMessageBuffer();
  int n = std::snprintf(text, sizeof text, mode.line, shown);
  // The hint text is appended straight after the formatted line.
  std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "%s", kTail);
  AddObjective(text, kWhite, -1.0f);
}
