// The sixteenth campaign mission of the first faction: an assault on an
// alien base. Seven power towers on geysers are guarded by craft that spawn
// when an enemy comes near; four alien factories keep sending craft; a field
// of 64 mines is laid once the player's side approaches, and detonated one by
// one under a camera when the last tower falls. Destroying the three crystals
// wins, after which the factories are demolished; losing the recycler loses.
// Every artillery piece of the player's draws a counter-attacker of its own.
//
// Built as the game's ORLA16 and the editor's ORLA16Editor.
#include <algorithm>
#include <cstdio>
#include <new>

#include "HostLink.h"
#include "MissionKit.h"
#include "ORLA16Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "SetPieces.h"
#include "TeamPlans.h"

namespace {

using namespace orla16;

// Seconds.
constexpr float kMinefieldTestDelay = 10.0f;
constexpr float kMinefieldTestInterval = 3.0f;
constexpr float kGuardTestDelay = 3.0f;
constexpr float kGuardTestInterval = 2.0f;
constexpr float kFactoryAmbushTestDelay = 30.0f;
constexpr float kFactoryAmbushTestInterval = 5.0f;
constexpr float kFactorySpawnDelays[kFactories] = {10.0f, 100.0f, 220.0f, 340.0f};
constexpr float kFactorySpawnInterval = 400.0f;
constexpr float kDemolitionDelays[kFactories] = {0.5f, 1.0f, 2.5f, 3.2f};
constexpr float kLossDelay = 20.0f;
constexpr float kWinDelay = 4.0f;
// Timers that wait for the build or for the win.
constexpr float kNotBeforeBuild = 1e10f;
constexpr float kNotBeforeBuildSoon = 1e9f;
constexpr float kNotBeforeWin = 1e11f;

// Distances.
constexpr float kMinefieldReach = 488.0f;  // an enemy of factory 2 this near a minefield approach
constexpr float kGuardReach = 320.0f;      // an enemy this near a tower calls its guards
constexpr float kAmbushReach = 360.0f;     // an enemy of factory 1 this near point 1 of "savspawn"

constexpr int kGuardDefencePriority = 1000;
constexpr int kAmbushDefencePriority = 1;
constexpr int kMineDamage = 10000;
constexpr int kDemolitionDamage = 200000;
constexpr int kStartingScrap = 40;
constexpr int kHardDifficulty = 2;

constexpr const char* kMinefieldApproaches[] = {"pt1", "pt2", "pt3"};

// clang-format off
constexpr SetPiece kPlayerBase[] = {
    {"avrecy", "avrecy",  kPlayerTeam, Hundredths(4500), kOwnRecycler},
    {"avmuf",  "avmuf",   kPlayerTeam, Hundredths(4500)},
    {"avturr", "avturr1", kPlayerTeam, Hundredths(500)},
    {"avturr", "avturr2", kPlayerTeam, Hundredths(1000)},
    {"avfigh", "avfigh1", kPlayerTeam, Hundredths(17500)},
    {"avfigh", "avfigh1", kPlayerTeam, Hundredths(18000)},
    {"avltnk", "avltnk1", kPlayerTeam, Hundredths(19000)},
    {"avtank", "avtank1", kPlayerTeam, Hundredths(19000)},
};
constexpr SetPiece kFactoryRows[kFactories] = {
    {"hbfact", "hbfact1", kEnemyTeam, Degrees(0), kFirstFactory,         Placement::kObject},
    {"hbfact", "hbfact2", kEnemyTeam, Degrees(0), Nth(kFirstFactory, 1), Placement::kObject},
    {"hbfact", "hbfact3", kEnemyTeam, Degrees(0), Nth(kFirstFactory, 2), Placement::kObject},
    {"hbfact", "hbfact4", kEnemyTeam, Degrees(0), Nth(kFirstFactory, 3), Placement::kObject},
};
// The crystals the win depends on.
constexpr SetPiece kCrystalRows[kCrystals] = {
    {"hbcrys", "part1geizer", kEnemyTeam, Hundredths(10000), kFirstCrystal},
    {"hbcrys", "part2geizer", kEnemyTeam, Hundredths(10000), Nth(kFirstCrystal, 1)},
    {"hbcrys", "part3geizer", kEnemyTeam, Hundredths(10000), Nth(kFirstCrystal, 2)},
};

// The opening's seven shots: the camera path's number, its height and speed,
// and what it looks at.
struct OpeningShot {
  int path;
  int height;
  int speed;
  HandleSlot target;
};
constexpr OpeningShot kOpeningShotTable[kOpeningShots] = {
    {1, 1000, 4000, kFirstFactory},
    {2,  500, 8000, kFirstTower},
    {3, 1000, 8000, Nth(kFirstTower, 5)},
    {5, 1000, 8000, Nth(kFirstTower, 2)},
    {6, 1000, 8000, Nth(kFirstTower, 3)},
    {4, 1000, 8000, Nth(kFirstTower, 4)},
    {7, 1000, 2500, Nth(kFirstTower, 6)},
};
// clang-format on

constexpr HandleSlot kFactory1 = kFirstFactory;
constexpr HandleSlot kFactory2 = Nth(kFirstFactory, 1);

// A text with one number in it, bounded.
struct Numbered {
  char text[kNameSize];
  Numbered(const char* format, int n) { std::snprintf(text, sizeof text, format, n); }
};

class ORLA16 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    ints_[kTowerCount] = kTowers;
    floats_[kNextFactoryAmbushTest] = kNotBeforeBuild;
    for (int k = 0; k < kTowers; ++k) floats_[kFirstGuardTest + k] = kNotBeforeBuild;
    floats_[kNextMinefieldTest] = kNotBeforeBuildSoon;
    for (int k = 0; k < kFactories; ++k) floats_[kFirstFactorySpawn + k] = kNotBeforeBuildSoon;
    for (int k = 0; k < kFactories; ++k) floats_[kFirstDemolition + k] = kNotBeforeWin;
    ints_[kGuardsPerTower] = Difficulty() == kHardDifficulty ? kGuardsWhenHard : kGuardsOtherwise;
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildBase();
  void RunCounterAttackers();
  void RunOpeningCamera();
  void EndOpening();
  void TestMinefieldApproach();
  void RunTowers();
  void ShowObjectives();
  void SpawnAtFactories();
  void SendFactoryAmbush();
  void CheckLoss();
  void CheckAllTowersDown();
  void Detonate();
  void EndTowerFallCamera();
  void CheckWin();
  void DemolishFactories();

  void LayMinefield();
  void BuildTowers();
  void GuardTower(int k);
  void SetGuardsOnShooters(int k);
  void FileArtillery(Handle h);

  // Counts from the saved ints, kept within the slots they index.
  int TowerCount() const { return std::clamp(ints_[kTowerCount], 0, kTowers); }
  int GuardsPerTower() const { return std::clamp(ints_[kGuardsPerTower], 0, kGuardSlotsPerTower); }
  HandleSlot Tower(int k) const { return Nth(kFirstTower, k); }
  HandleSlot Guard(int tower, int n) const { return Nth(kFirstGuard, kGuardSlotsPerTower * tower + n); }
  // A craft for the alien factories: half raiders, half heavy units.
  static const char* RandomAlienCraft() { return GetRandomFloat(10.0f) > 5.0f ? "hvsat" : "hvsav"; }
};

// ---- filing new objects ----

void ORLA16::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h, RecyclerName{"Texas"});
  if (o.team != kPlayerTeam) return;
  if (o.IsClass("CLASS_ARTILLERY") || o.IsClass("CLASS_HOWITZER")) FileArtillery(h);
}

// Into the first slot whose piece is gone; beyond 128 pieces none is filed.
void ORLA16::FileArtillery(Handle h) {
  for (int k = 0; k < kArtillerySlots; ++k) {
    if (!Around(Nth(kFirstArtillery, k))) {
      handles_[kFirstArtillery + k] = h;
      return;
    }
  }
}

// ---- the frame ----

void ORLA16::Update() {
  StandardFramePrologue();

  BuildBase();
  handles_[kOwnRecycler] = engine.recycler(kPlayerTeam);
  RunCounterAttackers();
  RunOpeningCamera();
  TestMinefieldApproach();
  RunTowers();
  ShowObjectives();
  SpawnAtFactories();
  SendFactoryAmbush();
  CheckLoss();
  CheckAllTowersDown();
  Detonate();
  EndTowerFallCamera();
  CheckWin();
  if (!bools_[kWon]) return;  // the rest waits for the crystals
  DemolishFactories();
}

void ORLA16::BuildBase() {
  if (bools_[kBaseBuilt]) return;
  const float now = GameTime();
  floats_[kNextMinefieldTest] = now + kMinefieldTestDelay;
  handles_[kOpeningMessage] = AudioMessage("Nmisn16-A.wav", false);
  BuildPieces(kPlayerBase);
  BuildPieces(kFactoryRows);
  BuildPieces(kCrystalRows);
  handles_[kNavFactory] = BuildNavCamera("factorynav", "Furies Factory");
  handles_[kNavHomeBase] = BuildNavCamera("basenav", "Home Base");
  BuildTowers();
  bools_[kBaseBuilt] = true;
  SetScrap(kPlayerTeam, kStartingScrap);
  for (int k = 0; k < kFactories; ++k) floats_[kFirstFactorySpawn + k] = now + kFactorySpawnDelays[k];
  SetTeamPlan(engine, "misn17.aip");
  floats_[kNextFactoryAmbushTest] = now + kFactoryAmbushTestDelay;
  CameraReady();
}

void ORLA16::BuildTowers() {
  for (int k = 0; k < TowerCount(); ++k) {
    const Numbered path("geizer%d", k + 1);
    const Handle tower =
        BuildSetPiece(engine, {"hbgpow", path.text, kEnemyTeam, Degrees(0), kNoSlot, Placement::kObject});
    handles_[Tower(k)] = tower;
    SetObjectiveOn(tower);
    SetObjectiveName(tower, Numbered("Tower %d", k + 1).text);
    ArmTimer(Nth(kFirstGuardTest, k), kGuardTestDelay);
  }
}

// Each live artillery piece has one live counter-attacker on it.
void ORLA16::RunCounterAttackers() {
  for (int k = 0; k < kArtillerySlots; ++k) {
    if (!Alive(Nth(kFirstArtillery, k)) || Alive(Nth(kFirstCounterAttacker, k))) continue;
    const Handle counter = PlaceAtPath("hvsav", kEnemyTeam, "counter");
    handles_[kFirstCounterAttacker + k] = counter;
    Attack(counter, handles_[kFirstArtillery + k], 1);
  }
}

// Seven shots one after another; the opening message's end or the player's
// cancel ends them all. The cancel is read before the chain moves on: after
// it every shot reports itself done at once, and the last one's finish would
// clear it unseen.
void ORLA16::RunOpeningCamera() {
  if (FireOnce(bools_[kOpeningStarted])) {
    CameraReady();
    bools_[kFirstOpeningShot] = true;
  }
  if (!bools_[kOpeningOver] && CameraCancelled()) {
    EndOpening();
    return;
  }
  for (int k = 0; k < kOpeningShots; ++k) {
    if (!bools_[kFirstOpeningShot + k]) continue;
    const OpeningShot& shot = kOpeningShotTable[k];
    const Numbered path("cineractive%d", shot.path);
    if (!CameraPath(path.text, shot.height, shot.speed, handles_[shot.target])) continue;
    bools_[kFirstOpeningShot + k] = false;
    if (k + 1 < kOpeningShots) {
      bools_[kFirstOpeningShot + k + 1] = true;
    } else {
      CameraFinish();
    }
  }
  if (!bools_[kOpeningOver] && IsAudioMessageDone(handles_[kOpeningMessage])) EndOpening();
}

void ORLA16::EndOpening() {
  CameraFinish();
  StopAudioMessage(handles_[kOpeningMessage]);
  bools_[kOpeningOver] = true;
  bools_[kRebuildObjectives] = true;
  for (int k = 0; k < kOpeningShots; ++k) bools_[kFirstOpeningShot + k] = false;
}

void ORLA16::TestMinefieldApproach() {
  if (bools_[kMinefieldLaid] || !Passed(kNextMinefieldTest)) return;
  Handle enemy = NearestEnemy(handles_[kFactory2]);
  for (const char* path : kMinefieldApproaches) {
    if (SlotPathDistance(enemy, path, 0) < kMinefieldReach) {
      LayMinefield();
      break;
    }
  }
  ArmTimer(kNextMinefieldTest, kMinefieldTestInterval);
}

// The minefield is laid once: a mine at each of "mine1" to "mine64" whose
// slot holds none.
void ORLA16::LayMinefield() {
  const char* odf = Difficulty() == kHardDifficulty ? "QXRboltmineH" : "QXRboltmine";
  if (bools_[kMinefieldLaid]) return;
  for (int i = 0; i < kMines; ++i) {
    if (!Around(Nth(kFirstMine, i)))
      handles_[kFirstMine + i] = BuildObject(odf, kEnemyTeam, Numbered("mine%d", i + 1).text);
  }
  bools_[kMinefieldLaid] = true;
}

void ORLA16::RunTowers() {
  for (int k = 0; k < TowerCount(); ++k) {
    if (Alive(Tower(k))) {
      GuardTower(k);
    } else {
      bools_[kFirstTowerDown + k] = true;
    }
    SetGuardsOnShooters(k);
  }
}

// Guards come once, when an enemy nears the tower; a tower that falls first
// never gets them.
void ORLA16::GuardTower(int k) {
  if (bools_[kFirstGuardsSpawned + k] || !Passed(Nth(kFirstGuardTest, k))) return;
  Handle enemy = NearestEnemy(handles_[Tower(k)]);
  if (DistanceTo(Tower(k), enemy) < kGuardReach) {
    for (int n = 0; n < GuardsPerTower(); ++n) {
      const Handle guard = PlaceNear("hvsat", kEnemyTeam, handles_[Tower(k)]);
      handles_[Guard(k, n)] = guard;
      Defend2(guard, handles_[Tower(k)], kGuardDefencePriority);
    }
    bools_[kFirstGuardsSpawned + k] = true;
  }
  ArmTimer(Nth(kFirstGuardTest, k), kGuardTestInterval);
}

// A guard still defending that has been shot turns on its shooter.
void ORLA16::SetGuardsOnShooters(int k) {
  for (int n = 0; n < GuardsPerTower(); ++n) {
    const Handle guard = handles_[Guard(k, n)];
    if (Alive(Guard(k, n)) && GetCurrentCommand(guard) == CommandDefend && GetLastEnemyShot(guard) > 0.0f) {
      Attack(guard, GetWhoShotMe(guard), 1);
    }
  }
}

void ORLA16::ShowObjectives() {
  if (!bools_[kRebuildObjectives]) return;
  if (!bools_[kAllTowersDown]) {
    ::ShowObjectives({{"misn1701.otf", Goal::kOpen}});
  } else if (!bools_[kWon]) {
    ::ShowObjectives({{"misn1701.otf", Goal::kDone}, {"misn1702.otf", Goal::kOpen}});
  } else {
    ::ShowObjectives({{"misn1701.otf", Goal::kDone}, {"misn1702.otf", Goal::kDone}});
  }
  bools_[kRebuildObjectives] = false;
}

// Spawns are asked for whether the factory stands or not; a fallen one
// builds nothing.
void ORLA16::SpawnAtFactories() {
  for (int n = 0; n < kFactories; ++n) {
    if (!Passed(Nth(kFirstFactorySpawn, n))) continue;
    PlaceNear(RandomAlienCraft(), kEnemyTeam, handles_[kFirstFactory + n]);
    ArmTimer(Nth(kFirstFactorySpawn, n), kFactorySpawnInterval);
  }
}

void ORLA16::SendFactoryAmbush() {
  if (!Passed(kNextFactoryAmbushTest) || bools_[kFactoryAmbushSent]) return;
  Handle enemy = NearestEnemy(handles_[kFactory1]);
  if (SlotPathDistance(enemy, "savspawn", 1) < kAmbushReach) {
    for (int i = 0; i < kFactories; ++i) {
      const Handle craft = PlaceNear(RandomAlienCraft(), kEnemyTeam, handles_[kFirstFactory + i]);
      handles_[kFirstAmbushCraft + i] = craft;
      Defend2(craft, handles_[kFirstFactory + i], kAmbushDefencePriority);
    }
    bools_[kFactoryAmbushSent] = true;
  }
  ArmTimer(kNextFactoryAmbushTest, kFactoryAmbushTestInterval);
}

void ORLA16::CheckLoss() {
  if (Alive(kOwnRecycler) || !FireOnce(bools_[kLost])) return;
  EndMission(Ending::kLoss, "ORLA16fl1.des", kLossDelay);
  AudioMessage("Nmisn16-Fail1.wav", false);
}

void ORLA16::CheckAllTowersDown() {
  if (bools_[kAllTowersDown]) return;
  for (int k = 0; k < TowerCount(); ++k) {
    if (!bools_[kFirstTowerDown + k]) return;
  }
  LayMinefield();
  CameraReady();
  bools_[kRebuildObjectives] = true;
  bools_[kAllTowersDown] = true;
  bools_[kDetonating] = true;
  bools_[kTowerFallCamera] = true;
  handles_[kTowerFallMessage] = AudioMessage("Nmisn16-B.wav", false);
}

// One mine every tenth of the tick rate in frames: one a frame at 10 frames
// a second, every second frame at 20. Below 10 a second that period would be
// 0; a mine a frame then.
void ORLA16::Detonate() {
  if (bools_[kDetonating] && bools_[kMinefieldLaid]) {
    const int period = std::max(1, static_cast<int>(static_cast<float>(TickRate()) * 0.1f));
    if (ints_[kFrameCount] % period == 0) {
      const int mine = std::clamp(ints_[kNextMine], 0, kMines);
      if (mine < kMines) Damage(handles_[kFirstMine + mine], kMineDamage);
      ints_[kNextMine] = mine + 1;
      if (ints_[kNextMine] >= kMines) bools_[kDetonating] = false;
    }
  }
  if (bools_[kDetonating] && !bools_[kTowerFallCameraOver] && Around(kFactory2)) {
    CameraPath("minecin", 1000, 2000, handles_[kFactory2]);
  }
}

void ORLA16::EndTowerFallCamera() {
  if (!bools_[kTowerFallCamera]) return;
  if (!IsAudioMessageDone(handles_[kTowerFallMessage]) && !CameraCancelled()) return;
  CameraFinish();
  bools_[kTowerFallCameraOver] = true;
  StopAudioMessage(handles_[kTowerFallMessage]);
  bools_[kTowerFallCamera] = false;
}

void ORLA16::CheckWin() {
  if (bools_[kWon]) return;
  for (int k = 0; k < kCrystals; ++k) {
    if (Alive(Nth(kFirstCrystal, k))) return;
  }
  AudioMessage("Nmisn16-Win1.wav", false);
  bools_[kWon] = true;
  EndMission(Ending::kWin, "ORLA16wn1.des", kWinDelay);
  CameraReady();
  handles_[kWinGeyser] = BuildObject("QXRgysr", 3, "cinscrap");
  CameraObject(handles_[kWinGeyser], 10.0f, 80.0f, 10.0f, handles_[kFactory1]);
  for (int k = 0; k < kFactories; ++k) ArmTimer(Nth(kFirstDemolition, k), kDemolitionDelays[k]);
}

void ORLA16::DemolishFactories() {
  for (int i = 0; i < kFactories; ++i) {
    if (bools_[kFirstFactoryDemolished + i] || !Passed(Nth(kFirstDemolition, i)) || !Around(Nth(kFirstFactory, i)))
      continue;
    Damage(handles_[kFirstFactory + i], kDemolitionDamage);
    bools_[kFirstFactoryDemolished + i] = true;
  }
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA16; }
