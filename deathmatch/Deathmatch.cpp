/*
 * Runs the network deathmatch mission for the host: construction reads map options from the TRN
 * file, LoadState and AfterLoad restore the saved blocks and the respawn table through
 * DeathmatchRecord, and Update runs each frame's steps in a fixed order. State shared by the whole
 * plug-in (respawn points, taunt memory, ODF and message buffers, the race marker flag) lives in
 * file-scope globals reached through accessor functions. Taunt timing is pointed at the mission's
 * own fields, and the destructor unhooks it only while it still points there. EmptyCraftList keeps
 * abandoned craft packed at the front of handles 32-63, with their count in int 6.
 */
#include "Deathmatch.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <new>

#include "OdfLookup.h"
#include "Random.h"
#include "SavedParts.h"

namespace {

// One table for every Deathmatch object; the saved record reads and writes it through
// RespawnPoints().
RespawnPointTable gRespawnPoints;
TauntState gTaunts;
char gOdfName[kNameSize];
char gMessage[kDmMessageSize];
bool gRaceMarkersRefreshed = false;

constexpr float kDestroy = 1e20f;

}  // namespace

RespawnPointTable& RespawnPoints() { return gRespawnPoints; }
TauntState& Taunts() { return gTaunts; }
char (&DmOdfBuffer())[kNameSize] { return gOdfName; }
char (&DmMessageBuffer())[kDmMessageSize] { return gMessage; }
bool& RaceMarkersRefreshed() { return gRaceMarkersRefreshed; }

const char* PlayerNameOf(Handle h) {
  const char* name = GetPlayerName(h);
  // GetPlayerName may give null; callers always get a string they can print with %s.
  return name ? name : "";
}

// With nothrow, a failed allocation hands the host null instead of throwing.
DLLBase* CreateMission() { return new (std::nothrow) Deathmatch; }

// The assert disappears when NDEBUG is defined, so callers must keep k within 0 to count-1
// themselves.
int Deathmatch::Checked(int k, int count) {
  assert(k >= 0 && k < count);
  (void)count;
  return k;
}

Deathmatch::Deathmatch() {
  AllowRandomTracks(true);
  // Describes the four blocks to the host with their sizes, in the order bools, floats, handles,
  // ints.
  variables = VariableBlocks{bools, kBoolCount, floats, kFloatCount, handles, kHandleCount, ints, kIntCount};
  ClearBlocks();
  // A host that sends no load before the first frame still has taunts timed.
  PointTauntTimingHere();
  char trn[kTrnNameSize] = {};
  // Copied into a local buffer, empty when the map has no TRN name, so the ODF calls always get a
  // valid string.
  std::snprintf(trn, sizeof trn, "%s", GetMapTRNFilename() ? GetMapTRNFilename() : "");
  // Cleared first, so a TRN without a WorldLetter key leaves the buffer empty.
  std::memset(WorldLetterBuffer(), 0, kNameSize);
  OpenODF(trn);
  GetODFString(trn, "World", "WorldLetter", kNameSize, WorldLetterBuffer(), nullptr);
  // Defaults to false; ObjectAdded reads it to decide whether objects drop scrap.
  GetODFBool(trn, "DLL", "AllowScrap", &bools[kAllowScrap], false);
  CloseODF(trn);
}

Deathmatch::~Deathmatch() {
  TauntState& taunts = Taunts();
  // Another mission may have repointed the taunt timing since; its hooks are left in place.
  if (taunts.lastTauntFrame == &ints[kLastTauntFrame]) {
    taunts.frameCounter = nullptr;
    taunts.lastTauntFrame = nullptr;
    taunts.tickRate = nullptr;
  }
}

void Deathmatch::ClearBlocks() {
  std::fill(std::begin(ints), std::end(ints), 0);
  std::fill(std::begin(bools), std::end(bools), false);
  std::fill(std::begin(floats), std::end(floats), 0.0f);
  std::fill(std::begin(handles), std::end(handles), 0);
}

// Clearing the latch makes the next Update or PlayerJoined run SessionSetup.
void Deathmatch::Start() { bools[kSessionSetUp] = false; }

// ---------------------------------------------------------------- saved game

bool Deathmatch::SaveState(bool skip) { return skip || WriteRecord(DeathmatchRecord(), this); }

bool Deathmatch::LoadState(bool fresh) {
  SetAutoGroupUnits(false);
  EnableHighTPS(tickRate);
  PointTauntTimingHere();
  TauntState& taunts = Taunts();
  // -1 marks a category in which no line has been shown yet.
  std::fill(std::begin(taunts.lastShown), std::end(taunts.lastShown), -1);
  std::snprintf(taunts.teamName, sizeof taunts.teamName, "%s", "Bots");
  taunts.nameSet = true;
  WantBotKillMessages();
  // A fresh game reads nothing: the blocks are only zeroed.
  if (fresh) {
    ClearObjectives();
    ShowObjectives();
    ClearBlocks();
    return true;
  }
  bool ok = ReadStream();
  // The objective shown is the loaded game's, so it follows the blocks.
  ClearObjectives();
  ShowObjectives();
  return ok;
}

bool Deathmatch::ReadStream() {
  const SavedRecord& record = DeathmatchRecord();
  PartReader reader(record.name.c_str());
  ReadRecord(record, this, reader);
  // The reader gathers every failure during the walk; Report gives the overall result.
  return reader.Report();
}

// The table is taken whole or not at all: a count read without its points
// (or one that no save writes) would leave points in use that were never
// loaded.
void Deathmatch::TakeRespawnPoints(PartReader& reader) {
  RespawnPointTable& table = RespawnPoints();
  const int count = savedRespawnCount;
  // savedRespawnCount is already capped at the table's capacity by the record, so k stays within
  // the table.
  for (int k = 0; k < count && reader.Ok(); ++k) CheckRespawnPoint(reader, k, table.points[k]);
  if (!reader.Ok()) {
    // Zeroing the whole table also sets the count to 0, so no point is ever used.
    std::memset(&table, 0, sizeof table);
    return;
  }
  table.count = count;
  BoundRespawnTimes(table);
}

bool Deathmatch::AfterLoad(bool fresh) {
  if (!fresh) {
    ConvertHandles(handles, kHandleCount);
    RespawnPointTable& table = RespawnPoints();
    // Only the first count objects are converted; the remaining slots are never read.
    ConvertHandles(table.objects, table.count);
  }
  // Runs for fresh and loaded games alike, so a saved rabbit is marked again.
  if (bools[kRabbitHunt] && handles[kRabbit] != 0) MakeRabbit(handles[kRabbit]);
  return true;
}

// ------------------------------------------------------------ object events

void Deathmatch::ObjectAdded(Handle h) {
  engine.ObjectAdded(h);
  OdfFileName file;
  OdfFileOf(h, file);
  bool dropScrapAnyway = false;
  LookupBool(file, "GameObjectClass", "DropScrapAnyway", dropScrapAnyway, false);
  if (!bools[kAllowScrap] && !dropScrapAnyway) SetNoScrapFlagByHandle(h);
  if (!IsPlayer(h)) {
    int r = WholeDraw(4.0f);
    // Folding a draw of 4 into 3 keeps a random skill within 0 to 3.
    if (r == 4) r = 3;
    // A set skill of 0-3 is used as it stands; 4 or more means a random skill for each unit. For
    // example, skill 2 gives 2, and skill 4 gives the draw.
    SetSkill(h, ints[kComputerSkill] < 4 ? ints[kComputerSkill] : r);
  }
  // RemoveUnusedCheckpoints uses this count to bound the labels it looks up.
  CountUp(objectsAdded);
}

void Deathmatch::ObjectRemoved(Handle h) { engine.ObjectRemoved(h); }

// --------------------------------------------------------------------- frame

// The whole frame in its fixed order. The game modes' own steps run in the
// slots marked below, each when its mode is in force.
void Deathmatch::Update() {
  engine.Update();
  if (!bools[kSessionSetUp]) SessionSetup();
  // Trimming every frame drops empty craft that were lost or boarded.
  EmptyCraftList(*this).Trim();
  if (IsRace()) UpdateRace();
  if (bools[kRabbitHunt]) UpdateRabbit();
  if (bools[kOneShotKills]) ApplyOneShotKills();
  if (IsKingOfTheHill()) UpdateHill();
  if (IsLoot()) UpdateLoot();
  RemoveUnusedCheckpoints();
  CheckWinConditions();
  UpdateGameTimer();
  if (ints[kBotsWanted] != 0) UpdateComputerPlayers();
  // Loot games never get roaming units.
  if (ints[kRoamersWanted] != 0 && !IsLoot()) UpdateRoamingUnits();
  UpdateRespawnPoints();
  LeaveWhenOutOfLives();
  LandPilots();
}

// Maps carry race checkpoints that only a race uses.
void Deathmatch::RemoveUnusedCheckpoints() {
  // Runs only while the frame counter is still 0, and never in a race.
  if (IsRace() || ints[kFrameCounter] != 0) return;
  char label[kNameSize];
  // Counted objects beyond any map's number of checkpoints add no label to
  // look for (a damaged saved game may count billions).
  const int labels = std::min(objectsAdded, kMaxCheckpoints + 1);
  // For example, 5 objects added means checkpoint0 to checkpoint4 are looked up.
  for (int k = 0; k < labels; ++k) {
    std::snprintf(label, sizeof label, "checkpoint%d", k);
    Handle h = GetHandle(label);
    if (IsAround(h)) RemoveObject(h);
  }
}

void Deathmatch::LeaveWhenOutOfLives() {
  int local = GetLocalPlayerTeamNumber();
  if (ints[kLivesPerPlayer] > 0 && IsTeam(local) && bools[kOutOfLives + local] &&
      GetVarItemInt("network.session.civar7") == 0) {
    IFace_ConsoleCmd("mission.escape", true);
  }
}

// A pilot who bailed out or respawned on foot gets an empty craft beside him
// once he is on the ground.
void Deathmatch::LandPilots() {
  for (int t = 0; t < kDmTeams; ++t) {
    if (!bools[kLandingPending + t]) continue;
    Handle pilot = GetPlayerHandle(t);
    // With no pilot yet, or the pilot still in the air, the landing stays pending and is tried
    // again next frame.
    if (pilot == 0 || IsFlying(pilot)) continue;
    bools[kLandingPending + t] = false;
    if (!bools[kLowAltitudeRespawn + t]) {
      const char* odf = CraftOdf(t);
      // An empty ODF, or one whose second character is s or S, gets no craft.
      if (odf[0] && odf[1] != 's' && odf[1] != 'S') {
        Handle craft = BuildEmptyCraftNear(pilot, odf, t, 10.0f, 20.0f);
        if (craft) {
          // Team 0 is what makes the craft count as abandoned in EmptyCraftList.
          SetTeamNum(craft, 0);
          EmptyCraftList(*this).Add(craft);
        }
      }
    }
    // Cleared whether or not a craft was built, so the flag covers only one landing.
    bools[kLowAltitudeRespawn + t] = false;
  }
}

bool Deathmatch::PlayerJoined(int, int team, bool build) {
  // A player can join before the first Update, so the session is set up first.
  if (!bools[kSessionSetUp]) SessionSetup();
  if (build) {
    Handle h = SpawnPlayer(team);
    if (h) {
      SetAsUser(h, team);
      AddPilotByHandle(h);
    }
  }
  return true;
}

const char* Deathmatch::RespawnOdf(int team) { return GetPlayerODF(team, 0); }

// ---------------------------------------------------------------- game mode

bool Deathmatch::IsPlainDeathmatch() const {
  // Plain deathmatch needs both types to be 0, while each of the other modes needs only one of the
  // two.
  return ints[kGameType] == kTypeDeathmatch && ints[kMapType] == kTypeDeathmatch;
}
bool Deathmatch::IsKingOfTheHill() const {
  return ints[kGameType] == kTypeKingOfTheHill || ints[kMapType] == kTypeKingOfTheHill;
}
bool Deathmatch::IsCaptureTheFlag() const {
  return ints[kGameType] == kTypeCaptureTheFlag || ints[kMapType] == kTypeCaptureTheFlag;
}
bool Deathmatch::IsLoot() const { return ints[kGameType] == kTypeLoot || ints[kMapType] == kTypeLoot; }
bool Deathmatch::IsRace() const {
  return ints[kGameType] == kTypeRace || ints[kGameType] == kTypeRaceDirect || ints[kMapType] == kMapTypeRace;
}

// --------------------------------------------------------- empty craft list

int EmptyCraftList::Count() const {
  // Clamping to 0-32 keeps a damaged int 6 from indexing past handles 63.
  return std::clamp(dm_.Int(Deathmatch::kEmptyCraftCount), 0, Deathmatch::kEmptyCraftCapacity);
}

void EmptyCraftList::Compact() {
  int kept = 0;
  // This is a stable pack: [A,0,B,C,0,…] becomes [A,B,C,0,…] with a count of 3, and the oldest
  // entry stays first.
  for (int n = 0; n < Deathmatch::kEmptyCraftCapacity; ++n) {
    Handle h = Entry(n);
    if (h) Entry(kept++) = h;
  }
  for (int n = kept; n < Deathmatch::kEmptyCraftCapacity; ++n) Entry(n) = 0;
  dm_.Int(Deathmatch::kEmptyCraftCount) = kept;
}

void EmptyCraftList::DestroyOldest() {
  // Entry 0 is always the oldest craft.
  SelfDamage(Entry(0), kDestroy);
  Entry(0) = 0;
  Compact();
}

void EmptyCraftList::Trim() {
  int count = Count();
  if (count == 0) return;
  bool cleared = false;
  for (int n = 0; n < count; ++n) {
    Handle h = Entry(n);
    // Entries that are gone, that belong to a player, or that a pilot now sits in leave the list.
    if (!IsAround(h) || IsPlayer(h) || IsAliveAndPilot(h)) {
      Entry(n) = 0;
      cleared = true;
    }
  }
  if (cleared) Compact();
  int players = CountPlayers();
  // The limit is one and a half times the player count plus one. With 4 players that is 7, and
  // each call destroys at most one craft.
  if (Count() > players + players / 2 + 1) DestroyOldest();
}

void EmptyCraftList::Add(Handle h) {
  if (h == 0) return;
  if (Count() >= Deathmatch::kEmptyCraftCapacity) {
    Trim();
    // Trimming may already have made room; only a list still full loses its oldest.
    if (Count() >= Deathmatch::kEmptyCraftCapacity && Entry(0) != 0) DestroyOldest();
  }
  int count = Count();
  // If the list is still full, because Entry(0) was empty, h is not added.
  if (count < Deathmatch::kEmptyCraftCapacity) {
    Entry(count) = h;
    dm_.Int(Deathmatch::kEmptyCraftCount) = count + 1;
  }
}
