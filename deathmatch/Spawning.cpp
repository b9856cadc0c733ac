// Players entering the game and coming back after each death, the mode's
// objects that belong to a team's spawn, and the ODF names they are built from.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Colours.h"
#include "Deathmatch.h"
#include "SavedParts.h"
#include "TeamPlans.h"

namespace {

// Each flag defender gets up to this many position draws. If no draw lands within
// kDefenderHeightRange of the spawn point's height, the last one drawn is used anyway.
constexpr int kDefenderDraws = 50;
constexpr float kDefenderHeightRange = 50.0f;
constexpr float kDropHeight = 200.0f;         // a respawned pilot comes down from this high
constexpr float kObserverHeight = 600000.0f;  // where a player out of lives watches from

// A point 10 to 50 from p, on the terrain plus `height`.
Vector Near(const Vector& p, float height) {
  // GetPositionNear picks the spot, then its height is replaced by the terrain floor there. A
  // spawn point above or below the ground still gives a point `height` above the terrain.
  Vector v = GetPositionNear(p, 10.0f, 50.0f);
  v.y = TerrainFindFloor(v.x, v.z) + height;
  return v;
}

Vector Raised(Vector v, float height) {
  v.y += height;
  return v;
}

// A vehicle ODF takes the map's world letter as a suffix when that variant exists.
void WithWorldLetter(const char* odf, char (&out)[kNameSize]) {
  std::snprintf(out, sizeof out, "%s", odf ? odf : "");
  size_t n = std::strlen(out);
  // Only names at least two long whose second letter is v (either case), with room for one more
  // character, are tried. For example, "xvtank" with world letter 'a' becomes "xvtanka" if that
  // ODF exists, and otherwise stays "xvtank".
  if (n < 2 || std::tolower(static_cast<unsigned char>(out[1])) != 'v' || n + 1 >= sizeof out) return;
  char letter = WorldLetter();
  if (!letter) return;
  char variant[kNameSize];
  std::snprintf(variant, sizeof variant, "%s%c", out, letter);
  if (DoesODFExist(variant)) std::memcpy(out, variant, sizeof out);
}

}  // namespace

// ------------------------------------------------------------------- names

bool Deathmatch::IsDirectRespawn() const {
  // Direct respawn comes from the option or from either of the two direct game types;
  // RespawnPlayer also treats a lost rabbit this way.
  return bools[kDirectRespawnOption] || ints[kGameType] == kTypeRaceDirect || ints[kGameType] == kTypeDeathmatchDirect;
}

// PilotOdf, LootTransportOdf and CraftOdf all write the same DmOdfBuffer. Each returned name holds
// only until the next of these calls, so the caller must use it first.
const char* Deathmatch::PilotOdf(char raceLetter) {
  RaceVariantOdf(PilotOdfBaseName(ints[kPilotOption16] != 0, ints[kPilotOption62] != 0), raceLetter, DmOdfBuffer());
  return DmOdfBuffer();
}

const char* Deathmatch::LootTransportOdf(char raceLetter) {
  char name[kNameSize];
  // The session's chosen transport is used only when it is non-empty and its ODF exists; otherwise
  // "ablpadtrans" is used.
  const char* chosen = GetVarItemStr("network.session.svar28");
  std::snprintf(name, sizeof name, "%s", chosen && chosen[0] && DoesODFExist(chosen) ? chosen : "ablpadtrans");
  RaceVariantOdf(name, raceLetter, DmOdfBuffer());
  return DmOdfBuffer();
}

const char* Deathmatch::CraftOdf(int team) {
  // Only vehicle sets 1 and 2 are passed on; any other value falls back to set 0.
  int set = ints[kVehicleSet] == 1 || ints[kVehicleSet] == 2 ? ints[kVehicleSet] : 0;
  WithWorldLetter(GetPlayerODF(team, set), DmOdfBuffer());
  return DmOdfBuffer();
}

// ---------------------------------------------------------- team spawn set-up

Vector Deathmatch::SpawnPosition(int team) const {
  // Three floats per team, in team order, so team 2 reads floats kSpawnPosition+6 to +8.
  const float* p = &floats[kSpawnPosition + 3 * team];
  return Vector{p[0], p[1], p[2]};
}

// The place the host gave, as the saved floats keep it.
void Deathmatch::SetSpawnPosition(int team, const Vector& p) {
  const Vector kept = KeptVector(p);
  float* f = &floats[kSpawnPosition + 3 * team];
  f[0] = kept.x;
  f[1] = kept.y;
  f[2] = kept.z;
}

// In team play this runs once per team, guarded by kSpawnWorkedOut. Outside team play the guard is
// not read, so every call rebuilds the mode's spawn objects.
void Deathmatch::SetupTeamSpawn(int team) {
  if (!IsTeam(team) || (IsTeamplayOn() && bools[kSpawnWorkedOut + team])) return;
  char race = GetRaceOfTeam(team);
  if (IsTeamplayOn()) SetMPTeamRace(WhichTeamGroup(team), race);
  Vector p;
  if (IsRace()) {
    p = GetSpawnpoint(team);
    if (bools[kRaceHoldPoints]) BuildObject("qxrrchold", 15, p);
  } else if (IsCaptureTheFlag()) {
    Vector spawn = GetSpawnpoint(team);
    p = Near(spawn, 1.0f);
    // Defenders are placed around the spawn point itself, not around the player's point p.
    PlaceDefenders(team, race, spawn);
  } else if (IsLoot()) {
    Vector spawn = GetSpawnpoint(team);
    PlaceLootTransport(team, race, spawn);
    p = Near(spawn, 5.0f);
  } else {
    p = Near(GetSafestSpawnpoint(), 5.0f);
  }
  // The team's own point is stored first; each ally's point is then drawn separately near it, so
  // allies do not stack on one spot.
  SetSpawnPosition(team, p);
  if (IsCaptureTheFlag()) PlaceFlags(team, race);
  // Checkpoints are counted only on the first race set-up.
  if (IsRace() && !bools[kCheckpointsCounted]) CountCheckpoints();
  if (IsTeamplayOn()) {
    int last = GetLastAlliedTeam(team);
    for (int u = GetFirstAlliedTeam(team); u <= last; ++u) {
      if (u != team && IsTeam(u)) SetSpawnPosition(u, Near(p, 5.0f));
    }
  }
  bools[kSpawnWorkedOut + team] = true;
}

// Each defender stands within 50 in height of the spawn point when a draw allows.
void Deathmatch::PlaceDefenders(int team, char race, const Vector& spawn) {
  char odf[kNameSize];
  for (int d = 0; d < ints[kFlagDefenders]; ++d) {
    Vector at;
    for (int draw = 0; draw < kDefenderDraws; ++draw) {
      at = GetPositionNear(spawn, floats[kDefenderMinRadius], floats[kDefenderMaxRadius]);
      at.y = TerrainFindFloor(at.x, at.z);
      if (std::fabs(at.y - spawn.y) < kDefenderHeightRange) break;
    }
    RaceVariantOdf("aodefender", race, odf);
    BuildObject(odf, team, at);
  }
}

void Deathmatch::PlaceLootTransport(int team, char race, const Vector& spawn) {
  // A throwaway object gives a randomly turned matrix at the spawn point, and the transport is
  // built with that orientation. If the helper did not appear, no transport is built and the
  // team's handle keeps its old value.
  Handle temporary = BuildObject("aspilo", 0, spawn);
  SetRandomHeadingAngle(temporary);
  if (!IsAround(temporary)) return;
  Matrix m;
  GetPosition(temporary, m);
  handles[kLootTransport + team] = BuildObject(LootTransportOdf(race), team, m);
  SetMaxHealth(handles[kLootTransport + team], 0);
  RemoveObject(temporary);
}

void Deathmatch::PlaceFlags(int team, char race) {
  char base[kNameSize];
  // Team 3, for example, uses only AI paths named exactly "base3".
  std::snprintf(base, sizeof base, "base%d", team);
  char flagOdf[kNameSize];
  RaceVariantOdf("aoflag01", race, flagOdf);
  int count = 0;
  const char* const* names = nullptr;
  GetAiPaths(count, names);
  std::vector<std::string> paths;
  for (int k = 0; k < count && names; ++k) {
    if (names[k] && std::strcmp(names[k], base) == 0) paths.emplace_back(names[k]);
  }
  // Every matching path gets a flag, a stand and a spawn marker; with several matches, the handles
  // keep only the last ones built.
  for (const std::string& path : paths) {
    handles[kFlag + team] = BuildObject(flagOdf, team, path.c_str());
    SetAnimation(handles[kFlag + team], "loop", 0);
    handles[kFlagStand + team] = BuildObject("flagstand", 0, path.c_str());
    BuildObject("pspwn_1", team, path.c_str());
  }
}

// Counts checkpoint1, checkpoint2, and so on up to the first missing label. With 1 to 3 present
// and 4 missing the count is 3, and any checkpoint after a gap is never counted.
void Deathmatch::CountCheckpoints() {
  char label[kNameSize];
  int found = 0;
  for (;;) {
    std::snprintf(label, sizeof label, "checkpoint%d", found + 1);
    if (!GetHandle(label)) break;
    ++found;
  }
  ints[kCheckpointCount] = found;
  bools[kCheckpointsCounted] = true;
}

// ------------------------------------------------------------------ spawning

Handle Deathmatch::SpawnPlayer(int team) {
  char race = GetRaceOfTeam(team);
  if (!IsTeam(team)) return 0;
  ints[kSpawnFrame + team] = ints[kFrameCounter];
  Vector p;
  // In team play, the commander's set-up fills every ally's stored point, so this team's point is
  // read only afterwards, then re-grounded 5 above the terrain.
  if (IsTeamplayOn() && WhichTeamGroup(team) >= 0) {
    SetupTeamSpawn(GetCommanderTeam(team));
    p = SpawnPosition(team);
    p.y = TerrainFindFloor(p.x, p.z) + 5.0f;
  } else if (IsRace()) {
    p = Raised(GetSpawnpoint(team), 2.0f);
    SetupTeamSpawn(team);
  } else if (IsCaptureTheFlag() || IsLoot()) {
    p = Near(GetSpawnpoint(team), IsLoot() ? 25.0f : 7.0f);
    SetupTeamSpawn(team);
  } else {
    p = Near(GetRandomSpawnpoint(-1), 6.0f);
    SetupTeamSpawn(team);
  }
  // A race spawn always starts 2 above the team's spawn point and resets that team's progress.
  // kFinishers is shared, so it is cleared for everyone.
  if (IsRace()) {
    p = Raised(GetSpawnpoint(team), 2.0f);
    ints[kNextCheckpoint + team] = 1;
    ints[kCheckpointsPassed + team] = 0;
    ints[kLapsDone + team] = 0;
    ints[kFinishers] = 0;
    RaceMarkersRefreshed() = false;
  }
  char odf[kNameSize];
  WithWorldLetter(GetPlayerODF(team, 0), odf);
  Handle h = BuildObject(odf, team, p);
  if (!IsRace()) {
    SetRandomHeadingAngle(h);
    SetPilotClass(h, PilotOdf(race));
  }
  // A limit of 0 leaves the lives count alone; any other value refills it.
  if (ints[kLivesPerPlayer] != 0) ints[kLivesLeft + team] = ints[kLivesPerPlayer];
  if (team == 0) MakeInert(h);
  // Only the local player's own spawn reshows the objectives; a mode with no announcement adds no
  // message.
  if (team == GetLocalPlayerTeamNumber()) {
    ClearObjectives();
    ShowObjectives();
    const char* announcement = IsKingOfTheHill()    ? "-- King of The Hill!"
                               : IsCaptureTheFlag() ? "-- Capture The Flag!"
                               : IsLoot()           ? "-- Loot!"
                               : IsRace()           ? "-- Race!"
                                                    : nullptr;
    if (announcement) AddToMessagesBox2(announcement, kYellow);
  }
  return h;
}

int Deathmatch::RespawnPlayer(int team, Handle lost) {
  // The same value is returned on every path, including for an invalid team.
  constexpr int kRespawned = 2;
  if (!IsTeam(team)) return kRespawned;
  Matrix m;
  // A zero position marks that no checkpoint matrix was taken; the test before building then falls
  // back to p.
  m.posit = Vector{0.0f, 0.0f, 0.0f};
  bool rabbitLost = bools[kRabbitHunt] && lost != 0 && lost == handles[kRabbit];
  bool direct = IsDirectRespawn() || rabbitLost;
  if (rabbitLost) {
    handles[kRabbit] = 0;
    ints[kPreviousRabbitTeam] = ints[kRabbitTeam];
  }
  Vector p;
  if (IsRace()) {
    p = GetSpawnpoint(team);
    int k = ints[kNextCheckpoint + team] - 1;
    // Respawn happens at the checkpoint before the next one to reach. For example, next 3 gives
    // checkpoint2. Next 1 after at least one lap gives the last checkpoint, kCheckpointCount. Next
    // 1 with no laps gives 0, meaning the spawn point.
    int checkpoint = k > 0 ? k : (k == 0 && ints[kLapsDone + team] > 0 ? ints[kCheckpointCount] : 0);
    if (checkpoint > 0) {
      char label[kNameSize];
      std::snprintf(label, sizeof label, "checkpoint%d", checkpoint);
      GetPosition(GetHandle(label), m);
    }
  } else if (IsCaptureTheFlag() || IsLoot()) {
    p = Near(GetSpawnpoint(team), 5.0f);
  } else if (IsTeamplayOn() && team >= 1) {
    p = Near(SpawnPosition(team), 5.0f);
  } else {
    p = Near(GetRandomSpawnpoint(-1), 5.0f);
  }
  if (team >= 1) ints[kSpawnFrame + team] = ints[kFrameCounter];
  if (!direct && !bools[kRespawnAtLowAltitude]) p.y += kDropHeight;
  const Vector& at = m.posit;
  // A squared distance under 0.1 from the origin counts as unset, so p is used. A checkpoint
  // matrix keeps its own position and orientation, and gets no drop height.
  if (at.x * at.x + at.y * at.y + at.z * at.z < 0.1f) m.posit = p;

  Handle h;
  // With a lives limit and none left, the team gets an object raised kObserverHeight above the
  // chosen point and is marked out of lives.
  if (ints[kLivesPerPlayer] > 0 && ints[kLivesLeft + team] <= 0) {
    m.posit.y += kObserverHeight;
    h = BuildObject("QXRDOOM", team, m);
    bools[kOutOfLives + team] = true;
  } else if (direct || bools[kRespawnAtLowAltitude]) {
    // BuildObject uses CraftOdf's name before PilotOdf rewrites the shared buffer for the pilot
    // class.
    h = BuildObject(CraftOdf(team), team, m);
    SetPilotClass(h, PilotOdf(GetRace(h)));
  } else {
    h = BuildObject(PilotOdf(GetRaceOfTeam(team)), team, m);
  }
  SetAsUser(h, team);
  AddPilotByHandle(h);
  if (!IsRace()) SetRandomHeadingAngle(h);
  if (!direct) bools[kLandingPending + team] = true;
  if (team == 0) MakeInert(h);
  return kRespawned;
}
