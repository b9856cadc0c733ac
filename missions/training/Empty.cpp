// The blank mission the editor loads with a map that is being edited. It
// carries no rules engine and saves nothing: it files the map's scrap, geysers
// and spawn buoys as they enter the world and, on its first frame, surveys the
// map for the map maker, printing its size and the counts of its objects and
// AI paths. Eight session switches let the map maker place marker objects at
// certain paths and delete or replace certain objects in the same pass.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "DLLBase.h"
#include "HostLink.h"

namespace {

// The session switches, in the order the survey reads them; not 0 means on.
enum Switch {
  kNavAtCapturePoints,    // "nparr" for team 1 at every capture-point path
  kDataAtScrapSpawns,     // "obdata" at every scrap-spawn path
  kSpawnAtAiSpawnPoints,  // "spawn" at every AI spawn-point path
  kDeleteScrap,
  kDeleteGeysers,
  kDeleteSpawnBuoys,
  kReplaceGeysers,
  kStorageAtPools,  // "abstor" at every pool path
  kSwitchCount
};

constexpr const char* kSwitchNames[kSwitchCount] = {
    "network.session.ivar127", "network.session.ivar126", "network.session.ivar125", "network.session.ivar124",
    "network.session.ivar123", "network.session.ivar122", "network.session.ivar121", "network.session.ivar120"};

constexpr int kMarkerTeam = 1;

// The text of `name` from its character `offset` (0-based) on; empty when the
// name is shorter, so that a short name is never read past its end.
const char* TextFrom(const char* name, size_t offset) { return strnlen(name, offset) == offset ? name + offset : ""; }

// Path names are compared with their case.
bool Begins(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

bool IsCapturePoint(const char* name) { return Begins(name, "capturegoal"); }
bool IsScrapSpawn(const char* name) { return Begins(name, "spwnscr"); }
bool IsAiSpawnPoint(const char* name) { return Begins(name, "team1") && Begins(TextFrom(name, 6), "spawn"); }
// Patrol and minelayer routes are named "<n>Patrol<m>" and "<n>MLay<m>", with
// a team number of one or two digits in front.
bool IsRouteOf(const char* name, const char* kind) {
  return Begins(TextFrom(name, 1), kind) || Begins(TextFrom(name, 2), kind);
}
bool IsPatrolRoute(const char* name) { return IsRouteOf(name, "Patrol"); }
bool IsMineLayerRoute(const char* name) { return IsRouteOf(name, "MLay"); }
bool IsLavaField(const char* name) { return Begins(name, "lavafield"); }
bool IsPool(const char* name) { return Begins(name, "pool"); }

// A TRN size cut to a whole number; values beyond the range of an int (a
// malformed TRN) stop at its ends instead of overflowing the conversion.
int Whole(float value) {
  if (std::isnan(value)) return 0;
  constexpr float kLimit = 2147483648.0f;  // 2^31, the first float past INT_MAX
  if (value >= kLimit) return std::numeric_limits<int>::max();
  if (value <= -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

class Empty : public DLLBase {
 public:
  Empty() {
    EnableHighTPS(tickRate_);
    AllowRandomTracks(true);
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The mission's blocks. Nothing saves them, but they keep the layout of the
  // mission's variables.
  enum BoolIndex { kSurveyDone = 0, kBoolCount = 1 };
  enum FloatIndex { kMapWidth = 0, kMapDepth = 1, kMapHeight = 2, kMetersPerGrid = 3, kFloatCount = 4 };
  static constexpr int kListSize = 4096;
  enum HandleIndex {
    kScrapList = 0,
    kGeyserList = kListSize,
    kSpawnBuoyList = 2 * kListSize,
    kHandleCount = 3 * kListSize
  };
  enum IntIndex {
    kFrameCount = 0,
    kScrapCount = 1,
    kGeyserCount = 2,
    kObjectCount = 3,
    kSpawnBuoyCount = 4,
    kCapturePoints = 5,
    kScrapSpawns = 6,
    kAiSpawnPoints = 7,
    kPatrolRoutes = 8,
    kMineLayerRoutes = 9,
    kLavaFields = 10,
    kPools = 11,
    kIntCount = 12
  };

  // One of the three object lists: where its entries start, which int counts
  // them, and the class of the objects it files.
  struct ObjectList {
    int first;
    IntIndex count;
    const char* objectClass;
  };
  static constexpr ObjectList kScrap{kScrapList, kScrapCount, "CLASS_SCRAP"};
  static constexpr ObjectList kGeysers{kGeyserList, kGeyserCount, "CLASS_DEPOSIT"};
  static constexpr ObjectList kSpawnBuoys{kSpawnBuoyList, kSpawnBuoyCount, "CLASS_SPAWNBUOY"};

  // One kind of AI path the survey counts, and the marker a switch places at it.
  struct PathKind {
    bool (*matches)(const char* name);
    IntIndex count;
    Switch marker;  // kSwitchCount: no marker
    const char* markerOdf;
  };
  static constexpr PathKind kPathKinds[] = {
      {IsCapturePoint, kCapturePoints, kNavAtCapturePoints, "nparr"},
      {IsScrapSpawn, kScrapSpawns, kDataAtScrapSpawns, "obdata"},
      {IsAiSpawnPoint, kAiSpawnPoints, kSpawnAtAiSpawnPoints, "spawn"},
      {IsPatrolRoute, kPatrolRoutes, kSwitchCount, nullptr},
      {IsMineLayerRoute, kMineLayerRoutes, kSwitchCount, nullptr},
      {IsLavaField, kLavaFields, kSwitchCount, nullptr},
      {IsPool, kPools, kStorageAtPools, "abstor"},
  };

  void Survey();
  void ReadMapSize();
  void ReadSwitches();
  int SurveyPaths();
  void PrintSurvey(int pathCount);
  void RemoveListed(const ObjectList& list);
  void ReplaceGeysers();

  void File(const ObjectList& list, Handle h);
  void DropNewest(const ObjectList& list, Handle h);
  Handle* Entries(const ObjectList& list) { return handles_ + list.first; }

  int tickRate_ = 0;
  bool switches_[kSwitchCount] = {};
  bool bools_[kBoolCount] = {};
  float floats_[kFloatCount] = {};
  Handle handles_[kHandleCount] = {};
  int ints_[kIntCount] = {};
};

void Empty::ObjectAdded(Handle h) {
  CountUp(ints_[kObjectCount]);
  char objectClass[kInfoTextSize];
  GetObjInfo(h, InfoClass, objectClass);
  for (const ObjectList& list : {kScrap, kGeysers, kSpawnBuoys}) {
    if (strcasecmp(objectClass, list.objectClass) == 0) File(list, h);
  }
}

void Empty::File(const ObjectList& list, Handle h) {
  int& count = ints_[list.count];
  if (count < kListSize) Entries(list)[count++] = h;
}

void Empty::Update() {
  if (!bools_[kSurveyDone]) Survey();
  CountUp(ints_[kFrameCount]);
}

void Empty::Survey() {
  bools_[kSurveyDone] = true;
  ReadMapSize();
  ReadSwitches();
  PrintSurvey(SurveyPaths());
  if (switches_[kDeleteScrap]) {
    PrintConsoleMessage("!-- Deleteing all Scrap on map --!");
    RemoveListed(kScrap);
  }
  if (switches_[kDeleteGeysers]) {
    PrintConsoleMessage("!-- Deleteing all Geysers on map --!");
    RemoveListed(kGeysers);
  }
  if (switches_[kDeleteSpawnBuoys]) {
    PrintConsoleMessage("!-- Deleteing all Spawnpoints on map --!");
    RemoveListed(kSpawnBuoys);
  }
  if (switches_[kReplaceGeysers]) {
    PrintConsoleMessage("!-- Replacing all Geysers on map --!");
    ReplaceGeysers();
  }
}

// A missing key reads as 0.
void Empty::ReadMapSize() {
  char trn[kTrnNameSize] = {};
  if (const char* name = GetMapTRNFilename()) std::snprintf(trn, sizeof trn, "%s", name);
  OpenODF(trn);
  GetODFFloat(trn, "Size", "Height", &floats_[kMapHeight], 0.0f);
  GetODFFloat(trn, "Size", "MetersPerGrid", &floats_[kMetersPerGrid], 0.0f);
  GetODFFloat(trn, "Size", "Width", &floats_[kMapWidth], 0.0f);
  GetODFFloat(trn, "Size", "Depth", &floats_[kMapDepth], 0.0f);
  CloseODF(trn);
}

void Empty::ReadSwitches() {
  for (int s = 0; s < kSwitchCount; ++s) switches_[s] = GetVarItemInt(kSwitchNames[s]) != 0;
}

// Counts the AI paths of each kind, placing the markers whose switches are on
// as it goes; gives the number of AI paths.
int Empty::SurveyPaths() {
  int count = 0;
  const char* const* names = nullptr;
  GetAiPaths(count, names);
  if (!names) return 0;
  for (int p = 0; p < count; ++p) {
    const char* name = names[p];
    if (!name) continue;
    for (const PathKind& kind : kPathKinds) {
      if (!kind.matches(name)) continue;
      CountUp(ints_[kind.count]);
      if (kind.marker != kSwitchCount && switches_[kind.marker]) BuildObject(kind.markerOdf, kMarkerTeam, name);
    }
  }
  return std::max(count, 0);
}

void Empty::PrintSurvey(int pathCount) {
  ConsoleLine("Map Size: %d, %d, Height: %d, Meters Per Grid: %d", Whole(floats_[kMapWidth]), Whole(floats_[kMapDepth]),
              Whole(floats_[kMapHeight]), Whole(floats_[kMetersPerGrid]));
  ConsoleLine("Total Objects on Map: %d", ints_[kObjectCount]);
  ConsoleLine("Total Scrap: %d", ints_[kScrapCount]);
  ConsoleLine("Total Geysers: %d", ints_[kGeyserCount]);
  ConsoleLine("Total Pools: %d", ints_[kPools]);
  ConsoleLine("Number of SpawnPoints: %d", ints_[kSpawnBuoyCount]);
  ConsoleLine("Number of Pathpoints: %d", pathCount);
  ConsoleLine("Number of Lava Fields: %d", ints_[kLavaFields]);
  ConsoleLine("Number of Scrap Spawns: %d", ints_[kScrapSpawns]);
  ConsoleLine("Number of Capture Points: %d", ints_[kCapturePoints]);
  ConsoleLine("Number of AI SpawnPoints: %d", ints_[kAiSpawnPoints]);
  ConsoleLine("Number of AI Patrol Routes: %d", ints_[kPatrolRoutes]);
  ConsoleLine("Number of AI MineLayer Locations: %d", ints_[kMineLayerRoutes]);
}

void Empty::RemoveListed(const ObjectList& list) {
  const Handle* entries = Entries(list);
  for (int i = 0; i < ints_[list.count]; ++i) {
    if (IsAround(entries[i])) RemoveObject(entries[i]);
  }
}

// Only the geysers listed when the step begins are walked: each new geyser
// takes its old one's entry (and is dropped from the end of the list, where
// its own arrival filed it), so the walk never reaches what it builds and the
// count ends where it began.
void Empty::ReplaceGeysers() {
  Handle* entries = Entries(kGeysers);
  const int listed = ints_[kGeyserCount];
  for (int i = 0; i < listed; ++i) {
    Handle old = entries[i];
    if (!IsAround(old)) continue;
    char odf[kInfoTextSize];
    GetObjInfo(old, InfoOdfName, odf);
    int team = GetTeamNum(old);
    Matrix where;
    GetPosition(old, where);
    RemoveObject(old);
    Handle replacement = BuildObject(odf, team, where);
    DropNewest(kGeysers, replacement);
    entries[i] = replacement;
  }
}

// Takes `h` off the end of the list when its arrival filed it there.
void Empty::DropNewest(const ObjectList& list, Handle h) {
  int& count = ints_[list.count];
  if (h == 0 || count == 0 || Entries(list)[count - 1] != h) return;
  Entries(list)[--count] = 0;
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) Empty; }
