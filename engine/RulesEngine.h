// The rules engine: the first-edition rules state that every single-player
// mission object (and the deathmatch) holds by value, and the operations that
// classify objects, run the rules every frame and save and load the state.
//
// The state is one fixed-size record. Most of it sits in four typed blocks,
// saved whole; EngineLayout.h names every element range of them.
#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <vector>

#include "EngineLayout.h"
#include "HostFunctions.h"
#include "ZeroFilled.h"

inline constexpr int kEngineTeams = 16;
inline constexpr int kListEntries = 128;    // entries of a per-team list
inline constexpr int kEngineNameSize = 64;  // characters of a name in the engine's tables
inline constexpr int kLavaFields = 64;
inline constexpr int kOnFootWeaponSlots = 5;
// An outline read back from a saved game may hold at most this many points;
// a larger (or negative) count is taken as a damaged saved game.
inline constexpr int kMaxLavaOutlinePoints = 4096;

// Hidden helper objects are built here, off the map.
inline constexpr Vector kFarPosition{-4000.0f, 0.0f, -4000.0f};

// The four production buildings a team may have, in the engine's order. Each
// has a hidden scrap-hold object for its team while it stands.
enum ProductionKind : int { kRecyclerKind, kFactoryKind, kArmoryKind, kConstructionRigKind };
inline constexpr int kProductionKinds = 4;
// The hidden scrap hold of a production building: its ODF's (or class-label
// ODF's) [GameObjectClass] "ScrapHold" when that names an existing ODF, else
// the kind's own ("recyshold", "mufshold", "slfshold", "cnstshold").
void ChooseScrapHoldOdf(const char* odfFile, ProductionKind kind, char (&odf)[kEngineNameSize]);

inline bool IsEngineTeam(int team) { return team >= 0 && team < kEngineTeams; }

// The distance in three dimensions between two objects, b's position minus a's.
float DistanceBetween(Handle a, Handle b);
// The same between two positions the caller has read.
float DistanceBetween(const Vector& a, const Vector& b);

// The first element and the count of each of four typed blocks, in the order
// bools, floats, handles, ints.
struct VariableBlocks {
  bool* bools = nullptr;
  int boolCount = 0;
  float* floats = nullptr;
  int floatCount = 0;
  Handle* handles = nullptr;
  int handleCount = 0;
  int* ints = nullptr;
  int intCount = 0;
};

// A matrix of all zeros, as a cleared table row holds.
inline constexpr Matrix kZeroMatrix{{0, 0, 0}, 0, {0, 0, 0}, 0, {0, 0, 0}, 0, {0, 0, 0}, 0};

using NameTable = char[kEngineTeams][kListEntries][kEngineNameSize];
// A [16][128] table of matrices, saved raw. Its rows are left as the record
// was allocated (all zeros) rather than set to the identity a Matrix starts
// as: the record is cleared whole, never row by row on construction.
struct MatrixTable {
  MatrixTable() {}  // not defaulted: that would set every row
  Matrix (&operator[](int team))[kListEntries] { return rows[team]; }
  const Matrix (&operator[](int team) const)[kListEntries] { return rows[team]; }
  union {
    Matrix rows[kEngineTeams][kListEntries];
  };
};
using LavaOutline = std::vector<std::pair<float, float>>;  // (x, z) points

struct ObjectFacts;
struct SavedCount;
class PartReader;

// The record is allocated zero-filled (ZeroFilledAllocation, here and in
// DLLBase for the mission objects that hold one): a fresh record is clear as
// it comes and is not written again. Init clears a record in use.
class RulesEngine : public ZeroFilledAllocation {
 public:
  RulesEngine() {
    SettleZeroFilled(this);
    BindBlocks();
  }
  RulesEngine(const RulesEngine&) = delete;
  RulesEngine& operator=(const RulesEngine&) = delete;
  ~RulesEngine();

  // ---- state and saved state ----
  void Init();
  bool Save();
  bool Load(bool fresh);
  const VariableBlocks& Blocks() const { return blocks; }
  // The loaded record's counts within their ranges, and its session set-up
  // in step with its updates (run by the reader once the int block is read).
  void CheckLoadedBlocks(PartReader& reader);
  // The loaded tables that hold what no other bytes can: the matrix tables'
  // floats and the off-map point as the engine sets it, or unset before the
  // session (run by the reader once the tables are read).
  void CheckLoadedTables(PartReader& reader);
  void CheckOffMapPosition(PartReader& reader);

  // ---- frame, session, objects ----
  void Update();
  void SessionSetup();
  void ObjectAdded(Handle h);
  void ObjectRemoved(Handle h);
  void ParkHiddenHelpers();

  // ---- typed access to the blocks, by named range ----
  bool& Bool(layout::Range r, int k = 0) { return bools[Index(r, k, layout::kBoolCount)]; }
  float& Float(layout::Range r, int k = 0) { return floats[Index(r, k, layout::kFloatCount)]; }
  Handle& Hnd(layout::Range r, int k = 0) { return handles[Index(r, k, layout::kHandleCount)]; }
  int& Int(layout::Range r, int k = 0) { return ints[Index(r, k, layout::kIntCount)]; }
  // A per-team list's per-entry field: element first + 128t + n.
  bool& Bool(layout::ListRows rows, int t, int n) { return bools[Row(rows.first, t, n, layout::kBoolCount)]; }
  float& Float(layout::ListRows rows, int t, int n) { return floats[Row(rows.first, t, n, layout::kFloatCount)]; }
  Handle& Hnd(layout::ListRows rows, int t, int n) { return handles[Row(rows.first, t, n, layout::kHandleCount)]; }
  int& Int(layout::ListRows rows, int t, int n) { return ints[Row(rows.first, t, n, layout::kIntCount)]; }
  // A per-entry field of slot s: element first + 1024t + 128s + n.
  Handle& Hnd(layout::SlotRows rows, int t, int s, int n) {
    return handles[SlotRow(rows, t, s, n, layout::kHandleCount)];
  }
  bool& Bool(layout::SlotRows rows, int t, int s, int n) { return bools[SlotRow(rows, t, s, n, layout::kBoolCount)]; }
  // A per-team group of handles: element first + stride * t + k.
  Handle& Hnd(layout::TeamStride s, int t, int k) {
    assert(t >= 0 && t < kEngineTeams && k >= 0 && k < s.perTeam);
    return handles[s.first + s.stride * t + k];
  }

  // ---- the fields the missions and the kit use ----
  int& updateCount() { return Int(layout::kUpdateCount); }
  int& maxPilots(int team) { return Int(layout::kMaxPilots, team); }
  int& currentPilots(int team) { return Int(layout::kCurrentPilots, team); }
  Handle& recycler(int team) { return Hnd(layout::kRecycler, team); }
  Handle& factory(int team) { return Hnd(layout::kFactory, team); }
  Handle& armory(int team) { return Hnd(layout::kArmory, team); }
  Handle& constructionRig(int team) { return Hnd(layout::kConstructionRig, team); }
  Handle& productionBuilding(ProductionKind kind, int team) {
    constexpr layout::Range kBuildings[kProductionKinds] = {layout::kRecycler, layout::kFactory, layout::kArmory,
                                                            layout::kConstructionRig};
    return Hnd(kBuildings[kind], team);
  }
  Handle& scrapHold(ProductionKind kind, int team) { return Hnd(layout::kScrapHoldObject, kEngineTeams * kind + team); }
  bool& useQX1Pilots(int team) { return Bool(layout::kUseQX1Pilots, team); }
  bool& useQX1Limits(int team) { return Bool(layout::kUseQX1Limits, team); }

  // ---- the record: four typed blocks, then the tables, in save order ----
  // Init clears everything from bools to savedOnFootWeapons in one pass: keep
  // only plain values between them.
  bool bools[layout::kBoolCount];
  float floats[layout::kFloatCount];
  Handle handles[layout::kHandleCount];
  int ints[layout::kIntCount];
  MatrixTable portalExitMatrix;      // table 0
  NameTable portalEffectIn;          // table 1
  NameTable portalEffectOut;         // table 2
  NameTable portalEffectVehicle;     // table 3
  NameTable portalUnitName;          // table 4
  NameTable launchPadTransportName;  // table 5
  char raceLetter[kEngineTeams];
  MatrixTable replaceOnDeathMatrix;
  NameTable replaceOnDeathOdf;
  unsigned int LavaFadeColor;
  NameTable commandPostWarningSound;
  char planName[kEngineTeams][kEngineNameSize];
  char LavaDamageEmitter[kEngineNameSize];
  Vector FarPosition;
  char savedOnFootWeapons[kOnFootWeaponSlots][kEngineTeams][kEngineNameSize];
  LavaOutline lavaOutlines[kLavaFields];

  // Not saved.
  VariableBlocks blocks;
  int tickRate = 10;
  int entriesUnderway = 0;  // ObjectAdded calls running, counting those inside an entry's own builds

 private:
  static int Index(layout::Range r, int k, int blockSize) {
    assert(k >= 0 && k < r.count && r.first + k < blockSize);
    (void)blockSize;
    return r.first + k;
  }
  static int Row(int first, int t, int n, int blockSize) {
    assert(t >= 0 && t < kEngineTeams && n >= 0 && n < kListEntries);
    int index = first + kListEntries * t + n;
    assert(index < blockSize);
    (void)blockSize;
    return index;
  }
  static int SlotRow(layout::SlotRows rows, int t, int s, int n, int blockSize) {
    assert(s >= 0 && s < rows.slots);
    return Row(rows.first + kListEntries * (rows.slots - 1) * t + kListEntries * s, t, n, blockSize);
  }
  void BindBlocks();
  void CheckEntriesPastTheCount(PartReader& reader, const SavedCount& c, int k);

  // The per-class feature routines, in their fixed order.
  void RunFeatureRoutines();
  void UpdateArmories();              // 1
  void UpdatePilotLimits();           // 2
  void UpdateRecyclerSlots();         // 3
  void UpdateFuryUpgrades();          // 4
  void UpdateProvideLimits();         // 5
  void UpdateApcReload();             // 6
  void UpdateLaunchPads();            // 7
  void UpdateCommandPosts();          // 8
  void UpdateSatelliteView();         // 9
  void UpdateTeleporters();           // 10
  void UpdateScavengerScrapBonus();   // 11
  void UpdatePowerLossWarnings();     // 12
  void UpdateDeployAnimations();      // 13
  void UpdateAttachedObjects();       // 14
  void UpdateReplaceOnDeath();        // 15
  void UpdateLava();                  // 16
  void UpdateTeamSwitchers();         // 17
  void UpdateRoamers();               // 18
  void RestorePlayerWeapons();        // 19
  void UpdateTowerWeapons();          // 20
  void UpdateMinelayersAndPatrols();  // 21

  // ---- the steps of ObjectAdded, in the order it runs them ----
  ObjectFacts StartClassification(Handle h);                 // 1
  void PlayDeployedMessage(const ObjectFacts& o);            // 2
  void ReadTeamRuleFlags(const ObjectFacts& o);              // 3
  void PlacePoolsOnce(const ObjectFacts& o);                 // 4
  void CountPilotHoldAndCost(const ObjectFacts& o);          // 5
  void ApplyHeightOffsetAndGroup(const ObjectFacts& o);      // 6
  void BuildAttachedObjects(const ObjectFacts& o);           // 7
  void FileReplacementOnDeath(const ObjectFacts& o);         // 8
  void FileDeleteOnLoad(const ObjectFacts& o);               // 9
  void FileAircraft(const ObjectFacts& o);                   // 10
  void FileProductionBuilding(const ObjectFacts& o);         // 11
  void QueueUndeployRequest(const ObjectFacts& o);           // 12
  void FileComputerMinelayerOrPatrol(const ObjectFacts& o);  // 13
  void FileFuryUnit(const ObjectFacts& o);                   // 14
  void FileDamageable(const ObjectFacts& o);                 // 15
  void FileRecyclePoint(const ObjectFacts& o);               // 16
  void FilePilotOnFoot(const ObjectFacts& o);                // 17
  void FileBuildingFeature(const ObjectFacts& o);            // 18
  void FileHiddenMarker(const ObjectFacts& o);               // 19
  void FileApcOrPortal(const ObjectFacts& o);                // 20
  void FileInClassLists(const ObjectFacts& o);               // 21
  void ListScrapWithinObjectLimit(const ObjectFacts& o);     // 22
};

static_assert(sizeof(NameTable) == 131072 && sizeof(MatrixTable) == 131072, "tables of 16 x 128 rows");
static_assert(std::is_trivially_copyable_v<MatrixTable>, "a matrix table is saved and loaded as bytes");
