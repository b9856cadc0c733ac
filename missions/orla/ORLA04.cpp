// The fourth campaign mission of the first faction. After an intro spin the
// player's recycler and an armory stand on one side of the map, the enemy's
// recycler, factory and turrets on the other, and a neutral structure
// ("oblemnos") in between. Enemy fighter pairs harass the recycler from the
// start. Reaching the structure schedules four defence waves; 64 proximity
// mines guard marked spots. Once every defence unit is dead, raiders head for
// the structure and four attack waves follow; a raider near the structure
// hands it to the player. When no enemy of those waves is left, a convoy of
// five tanks drives to the recycler and its arrival wins. Losing the recycler
// or the structure loses.
//
// Built as the editor's ORLA04Editor only.
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <new>

#include "CameraMoves.h"
#include "MissionKit.h"
#include "ORLA04Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "Random.h"
#include "SetPieces.h"
#include "TeamPlans.h"

namespace {

using namespace orla04;

// Mines belong to no player's side.
constexpr int kMineTeam = 3;

// Distances that move the script on.
constexpr float kApproachRange = 480.0f;  // the first approach message
constexpr float kReachRange = 184.0f;     // the structure reached
constexpr float kMineArming = 400.0f;     // a spot holds a mine while a unit of team 1 is this near
constexpr float kTurretAtPost = 16.0f;
constexpr float kRaiderAtDestination = 24.0f;
constexpr float kHandOverRange = 400.0f;  // a raider this near the structure takes it for the player
constexpr float kAttackRange = 240.0f;    // an attack-wave unit this near the structure attacks it
constexpr float kConvoyInSight = 300.0f;
constexpr float kConvoyArrived = 50.0f;

// Seconds.
constexpr float kMineRearmDelay = 3.0f;
constexpr float kFirstMinesDelay = 2.0f;
constexpr float kFirstHarassDelay = 1.0f;
constexpr float kInspectionWait = 90.0f;
constexpr float kStructureCameraLength = 3.0f;
constexpr float kInspectionMessageDelay = 5.0f;
constexpr float kRaiderWindow = 45.0f;
constexpr float kFirstArrivalCheck = 10.0f;
constexpr float kArrivalCheckInterval = 3.0f;
constexpr float kDefenceWaveDelays[kDefenceWaves] = {10.0f, 90.0f, 130.0f, 190.0f};
constexpr float kAttackWaveDelays[kAttackWaves] = {10.0f, 50.0f, 100.0f, 140.0f};
constexpr float kEndingDelay = 15.0f;

// Timers that wait for an event to set them.
constexpr float kNotYet = 1e8f;
constexpr float kCameraNotYet = 1e9f;
constexpr float kAttackNotYet = 1e11f;
constexpr float kWindowNotYet = 1e14f;

// The ten swaps of the scheduled wave times.
constexpr int kWaveSwaps = 10;

constexpr int kStartingScrap = 20;
constexpr int kTurretOrderPriority = 1000;
constexpr int kPatrolPriority = 2;

// The intro: a marker high above the map, the camera gliding down past it
// at night.
constexpr const char* kNightSky[] = {"sky.fogcolor 0 0 0", "sky.ambientcolor 0 0 0"};
constexpr const char* kDaySky[] = {"sky.fogcolor 206 150 115", "sky.ambientcolor 127 127 127"};
constexpr GlideIntro kIntro{.markerOdf = "marsspin",
                            .markerAt = {0.0f, 200.0f, 0.0f},
                            .voice = "Nmisn04-intro.wav",
                            .start = {0.0f, 20.0f, 0.0f},
                            .end = {0.0f, -12.0f, 0.0f},
                            .speed = 50.0f,
                            .nightSky = kNightSky,
                            .daySky = kDaySky};
// The camera on the structure, from behind the player; the final one on the recycler.
constexpr Vector kStructureCameraOffset{0.0f, 40.0f, -40.0f};
constexpr Vector kFinalCameraOffset{60.0f, 40.0f, 30.0f};

constexpr const char* kMineOdf = "QXRoboltmine";
constexpr const char* kHeavyMineOdf = "QXRoboltmineH";  // at the highest difficulty
constexpr const char* kRaiderDestinations[] = {"destroy1", "destroy2", "destroy3", "destroy4"};
constexpr const char* kRaiderArrivalPaths[] = {"dest1", "dest2"};
constexpr const char* kDefencePatrol = "attackpatrol1";

// clang-format off
constexpr SetPiece kBase[] = {
    {"oblemnos",   "oblemn1",  kNeutralTeam, Degrees(270), kStructure},
    {"obcyclops",  "obcycl",   kNeutralTeam, Degrees(315)},
    {"oblempipe2", "oblemn2",  kNeutralTeam, Degrees(90)},
    {"oblempipe2", "oblemn3",  kNeutralTeam, Degrees(90)},
    {"svrecy",     "sovrecy",  kEnemyTeam,   Degrees(180), kEnemyRecycler},
    {"svmuf",      "sovmuf",   kEnemyTeam,   Degrees(180), kEnemyFactory},
    {"svturr",     "sovturr1", kEnemyTeam},
    {"svturr",     "sovturr2", kEnemyTeam},
    {"avrecy4",    "avrecy",   kPlayerTeam,  Degrees(0),   kRecycler},
    {"avslf4",     "avslf",    kPlayerTeam},
};
// clang-format on

// A turret of the defence waves, the unit that escorts it to its post, and
// the bool that waits for it to arrive there.
struct TurretSlot {
  HandleSlot turret;
  HandleSlot escort;
  Bool arrivalPending;
  const char* post;
};
// clang-format off
constexpr TurretSlot kTurretSlotTable[kTurretSlots] = {
    {kWave1Turret1, kWave1Fighter1, kFirstTurretArrivalPending,         "defendrim2"},
    {kWave1Turret2, kWave1Fighter2, Nth(kFirstTurretArrivalPending, 1), "defendrim1"},
    {kWave2Turret1, kWave2Tank1,    Nth(kFirstTurretArrivalPending, 2), "defendrim3"},
    {kWave2Turret2, kWave2Tank2,    Nth(kFirstTurretArrivalPending, 3), "defendrim4"},
};
// clang-format on

// Every unit of the defence waves, in wave order.
constexpr HandleSlot kDefenceUnits[] = {kWave1Fighter1, kWave1Fighter2, kWave1Turret1,  kWave1Turret2,
                                        kWave2Tank1,    kWave2Tank2,    kWave2Turret1,  kWave2Turret2,
                                        kWave3Fighter1, kWave3Fighter2, kWave4Fighter1, kWave4Fighter2};
// The raiders and the units of the attack waves on the structure.
constexpr HandleSlot kRaidersAndAttackers[] = {kFirstRaider,     Nth(kFirstRaider, 1), Nth(kFirstRaider, 2),
                                               kAttack1Fighter,  kAttack2Tank,         kAttack3Fighter1,
                                               kAttack3Fighter2, kAttack4Fighter,      kAttack4Tank};

// A unit of an attack wave on the structure: what it is, the enemy building
// it comes from, and the bool of its attack order.
struct AttackUnit {
  HandleSlot unit;
  const char* odf;
  HandleSlot source;
  Bool orderGiven;
};
// An attack wave: its time, its sent bool and its units. A wave that waits
// for its source is sent only while that building stands; the last wave is
// sent with whatever of its units can be built.
struct AttackWave {
  Float time;
  Bool sent;
  bool waitsForSource;
  int unitCount;
  AttackUnit units[2];
};
// clang-format off
constexpr AttackWave kAttackWaveTable[kAttackWaves] = {
    {kAttackWave1Time, kFirstAttackWaveSent,         true,  1, {{kAttack1Fighter,  "svfigh", kEnemyRecycler, Nth(kFirstAttackOrder, 1)}}},
    {kAttackWave2Time, Nth(kFirstAttackWaveSent, 1), true,  1, {{kAttack2Tank,     "svtank", kEnemyFactory,  Nth(kFirstAttackOrder, 3)}}},
    {kAttackWave3Time, Nth(kFirstAttackWaveSent, 2), true,  2, {{kAttack3Fighter1, "svfigh", kEnemyRecycler, Nth(kFirstAttackOrder, 4)},
                                                                {kAttack3Fighter2, "svfigh", kEnemyRecycler, Nth(kFirstAttackOrder, 5)}}},
    {kAttackWave4Time, Nth(kFirstAttackWaveSent, 3), false, 2, {{kAttack4Fighter,  "svfigh", kEnemyRecycler, Nth(kFirstAttackOrder, 7)},
                                                                {kAttack4Tank,     "svtank", kEnemyFactory,  Nth(kFirstAttackOrder, 8)}}},
};
// clang-format on
constexpr int kAttackOrders = 9;

class ORLA04 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override;
  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildBase();
  void FollowRecycler();
  void ShowObjectives();
  void RunHarassment();
  void ArmMines();
  void ScheduleDefenceWaves();
  void SendDefenceWaves();
  void ApproachStructure();
  void RunStructureCamera();
  void InspectStructure();
  void SendCounterAttack();
  void PollDefenceWaves();
  void CheckDefenceBeaten();
  void SendRaiders();
  void CheckRaiderArrival();
  void CheckLosses();
  void HandOverStructure();
  void SendAttackWaves();
  void CheckEnemyRecyclerDestroyed();
  void CheckVictory();
  void RunConvoyAndFinish();
  void OrderSurvivors();

  void SendWave1();
  void SendWave2();
  void SendFighterPatrol(int wave, HandleSlot first, HandleSlot second);
  void EscortTurrets(int firstSlot, const char* escortOdf, HandleSlot escortSource);
  void GuideTurrets();
  void ArmMine(int spot);
  void SendAttackWave(const AttackWave& wave);
  void OrderAttackWaveUnits(const AttackWave& wave);
  void BuildConvoy();
  bool FinalCameraOver();

  Handle BuildNear(const char* odf, HandleSlot source) { return PlaceNear(odf, kEnemyTeam, handles_[source]); }
  // A defence turret placed while this is held stays off the roamer list:
  // the turret is filed before its handle slot is written.
  Handle BuildDefenceTurret();
  bool ActiveEnemy(int k) { return IsAliveAndPilot2(handles_[k]) && GetTeamNum(handles_[k]) != kPlayerTeam; }
  template <size_t N>
  bool AnyAlive(const HandleSlot (&slots)[N]) {
    return std::any_of(std::begin(slots), std::end(slots), [this](HandleSlot k) { return Alive(k); });
  }
  bool WaveSourcesGone(const AttackWave& wave);
  [[nodiscard]] const char* RaiderDestination() const;

  bool placingDefenceTurret_ = false;
};

void ORLA04::FirstFrameSetup() {
  StandardFirstFrameSetup();
  for (int k = 0; k < kDefenceWaves; ++k) floats_[kFirstDefenceWaveTime + k] = kNotYet;
  floats_[kStructureCameraStart] = kNotYet;
  floats_[kFirstHarassAt] = kNotYet;
  floats_[kStructureCameraEnd] = kCameraNotYet;
  for (Float k : {kAttackWave1Time, kAttackWave2Time, kAttackWave3Time, kAttackWave4Time, kInspectionMessageAt}) {
    floats_[k] = kAttackNotYet;
  }
  floats_[kRaiderWindowEnd] = kWindowNotYet;
  floats_[kInspectionDeadline] = kWindowNotYet;
  bools_[kNextHarassPairDue] = true;
}

// ---- filing new objects ----

void ORLA04::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h);
  if (o.LabelBegins("recy")) SetObjectiveName(h, "Wyoming");
  if (o.team == kPlayerTeam || !o.IsClass("CLASS_TURRETTANK") || placingDefenceTurret_) return;
  for (const TurretSlot& slot : kTurretSlotTable) {
    if (handles_[slot.turret] == h) return;
  }
  Roam(h);
}

Handle ORLA04::BuildDefenceTurret() {
  placingDefenceTurret_ = true;
  const Handle turret = BuildNear("svturr", kEnemyRecycler);
  placingDefenceTurret_ = false;
  return turret;
}

// ---- the frame ----

void ORLA04::Update() {
  StandardFramePrologue();
  if (!RunGlideIntro(kIntro,
                     {.marker = kIntroMarker, .voice = kIntroMessage, .started = kIntroStarted, .over = kIntroOver})) {
    return;
  }
  BuildBase();
  FollowRecycler();
  ShowObjectives();
  RunHarassment();
  ArmMines();
  ScheduleDefenceWaves();
  SendDefenceWaves();
  ApproachStructure();
  RunStructureCamera();
  InspectStructure();
  SendCounterAttack();
  PollDefenceWaves();
  CheckDefenceBeaten();
  SendRaiders();
  CheckRaiderArrival();
  CheckLosses();
  HandOverStructure();
  SendAttackWaves();
  CheckEnemyRecyclerDestroyed();
  CheckVictory();
  RunConvoyAndFinish();
  OrderSurvivors();
}

void ORLA04::BuildBase() {
  if (bools_[kBaseBuilt]) return;
  engine.useQX1Pilots(kPlayerTeam) = true;
  engine.useQX1Pilots(kEnemyTeam) = true;
  BuildPieces(kBase);
  SetTeamPlan(engine, kEnemyTeam, "misn05.aip");
  bools_[kBaseBuilt] = true;
  for (int n = 0; n < kMineSpots; ++n) ArmTimer(Nth(kFirstMineRearm, n), kFirstMinesDelay);
  handles_[kNavVolcano] = BuildNavCamera("navvalcano", "Volcano");
  AudioMessage("Nmisn04-A.wav", false);
  bools_[kRebuildObjectives] = true;
  ArmTimer(kFirstHarassAt, kFirstHarassDelay);
  SetScrap(kPlayerTeam, kStartingScrap);
  SetScrap(kEnemyTeam, kStartingScrap);
}

// A replacement recycler counts as the same objective; the recycler built
// this frame is already the engine's, filed as it entered.
void ORLA04::FollowRecycler() {
  handles_[kPlayer] = GetPlayerHandle();
  handles_[kRecycler] = engine.recycler(kPlayerTeam);
}

void ORLA04::ShowObjectives() {
  if (!bools_[kRebuildObjectives]) return;
  ClearObjectives();
  if (bools_[kVictory] || bools_[kInspectionMessagePlayed]) AddObjectiveLine("misn0502.otf", DoneIf(bools_[kVictory]));
  if (bools_[kInspectionMessagePlayed] || bools_[kStructureReached]) {
    AddObjectiveLine("misn0503.otf", DoneIf(bools_[kInspectionMessagePlayed]));
  }
  AddObjectiveLine("misn0501.otf", DoneIf(bools_[kStructureReached]));
  bools_[kRebuildObjectives] = false;
}

// Pairs of fighters from the enemy recycler go for the player's recycler, each
// as soon as it stands, the next pair as soon as both of the last are dead,
// until the structure has been inspected.
void ORLA04::RunHarassment() {
  if (bools_[kHarassmentOver]) return;
  if (bools_[kNextHarassPairDue] && Passed(kFirstHarassAt) && Alive(kEnemyRecycler)) {
    for (HandleSlot k : {kHarasser1, kHarasser2}) {
      handles_[k] = BuildNear("svfigh", kEnemyRecycler);
      Attack(handles_[k], handles_[kRecycler], 1);
      SetIndependence(handles_[k], 1);
    }
    bools_[kNextHarassPairDue] = false;
  }
  if (!bools_[kNextHarassPairDue] && !AnyAlive({kHarasser1, kHarasser2})) bools_[kNextHarassPairDue] = true;
}

void ORLA04::ArmMines() {
  for (int spot = 0; spot < kMineSpots; ++spot) ArmMine(spot);
}

// A spot holds a mine while the nearest unit of the player's side is within
// reach of it; the mine goes when none is, and comes back no sooner than 3 s
// later.
void ORLA04::ArmMine(int spot) {
  char label[kNameSize];
  std::snprintf(label, sizeof label, "mine_%d", spot + 1);
  bool& present = bools_[kFirstMinePresent + spot];
  float& rearmAt = floats_[kFirstMineRearm + spot];
  Handle& mine = handles_[kFirstMine + spot];
  auto nearestDistance = [&label] { return PathPointDistance(NearestToPath(label), label, 0); };
  if (present) {
    if (nearestDistance() > kMineArming) {
      rearmAt = GameTime() + kMineRearmDelay;
      present = false;
      if (IsAround(mine)) RemoveObject(mine);
    }
  } else if (GameTime() > rearmAt && nearestDistance() < kMineArming) {
    mine = BuildObject(Difficulty() == kHighestDifficulty ? kHeavyMineOdf : kMineOdf, kMineTeam, label);
    present = true;
  }
}

// The defence waves come 10, 90, 130 and 190 s after the first approach
// message, in an order the ten swaps may change. The swaps draw within one
// second, and draws within one second repeat: each swap exchanges a time
// with itself.
void ORLA04::ScheduleDefenceWaves() {
  if (!bools_[kFirstApproachMessage] || bools_[kWavesScheduled]) return;
  float* times = &floats_[kFirstDefenceWaveTime];
  for (int k = 0; k < kDefenceWaves; ++k) times[k] = GameTime() + kDefenceWaveDelays[k];
  for (int swap = 0; swap < kWaveSwaps; ++swap) {
    const int a = RandomIntUpTo(kDefenceWaves - 1);
    const int b = RandomIntUpTo(kDefenceWaves - 1);
    std::swap(times[a], times[b]);
  }
  for (int k = 0; k < kDefenceWaves; ++k) std::printf("%f\n", static_cast<double>(times[k]));
  bools_[kWavesScheduled] = true;
}

void ORLA04::SendDefenceWaves() {
  SendWave1();
  GuideTurrets();
  SendWave2();
  SendFighterPatrol(2, kWave3Fighter1, kWave3Fighter2);
  SendFighterPatrol(3, kWave4Fighter1, kWave4Fighter2);
}

void ORLA04::SendWave1() {
  if (!Passed(kFirstDefenceWaveTime) || bools_[kFirstDefenceWaveSent] || !Alive(kEnemyRecycler)) return;
  EscortTurrets(0, "svfigh", kEnemyRecycler);
  for (int k = 0; k < kTurretSlots; ++k) bools_[kFirstTurretArrivalPending + k] = true;
}

void ORLA04::SendWave2() {
  if (!Passed(Nth(kFirstDefenceWaveTime, 1)) || bools_[kFirstDefenceWaveSent + 1]) return;
  EscortTurrets(2, "svtank", kEnemyFactory);
}

// Turret slots firstSlot and the next: their escorts are built near the
// escorts' source and their turrets near the enemy recycler, each when that
// building stands; the escorts follow the turrets to their posts.
void ORLA04::EscortTurrets(int firstSlot, const char* escortOdf, HandleSlot escortSource) {
  const TurretSlot* slots = &kTurretSlotTable[firstSlot];
  if (Alive(escortSource)) {
    for (int k = 0; k < 2; ++k) handles_[slots[k].escort] = BuildNear(escortOdf, escortSource);
  }
  if (Alive(kEnemyRecycler)) {
    for (int k = 0; k < 2; ++k) handles_[slots[k].turret] = BuildDefenceTurret();
  }
  bools_[kFirstDefenceWaveSent + firstSlot / 2] = true;
  for (int k = 0; k < 2; ++k) Follow(handles_[slots[k].escort], handles_[slots[k].turret], 1);
  for (int k = 0; k < 2; ++k) SetIndependence(handles_[slots[k].escort], 1);
  for (int k = 0; k < 2; ++k) Goto(handles_[slots[k].turret], slots[k].post, 1);
}

// A turret that has nothing to do defends; one that reaches its post (or is
// lost on its way) stops, and its escort patrols.
void ORLA04::GuideTurrets() {
  for (const TurretSlot& slot : kTurretSlotTable) {
    bool& pending = bools_[slot.arrivalPending];
    if (Alive(slot.turret) && !pending && GetCurrentCommand(handles_[slot.turret]) == CommandNone) {
      Defend(handles_[slot.turret], kTurretOrderPriority);
    }
    if (pending && (!Alive(slot.turret) || DistanceToPath(slot.turret, slot.post) < kTurretAtPost)) {
      if (Alive(slot.turret)) Stop(handles_[slot.turret], kTurretOrderPriority);
      Patrol(handles_[slot.escort], kDefencePatrol, kPatrolPriority);
      pending = false;
    }
  }
}

// Waves 3 and 4: two fighters from the enemy recycler on patrol.
void ORLA04::SendFighterPatrol(int wave, HandleSlot first, HandleSlot second) {
  if (!Passed(Nth(kFirstDefenceWaveTime, wave)) || bools_[kFirstDefenceWaveSent + wave] || !Alive(kEnemyRecycler))
    return;
  handles_[first] = BuildNear("svfigh", kEnemyRecycler);
  handles_[second] = BuildNear("svfigh", kEnemyRecycler);
  bools_[kFirstDefenceWaveSent + wave] = true;
  Patrol(handles_[first], kDefencePatrol, kPatrolPriority);
  Patrol(handles_[second], kDefencePatrol, kPatrolPriority);
}

void ORLA04::ApproachStructure() {
  if (bools_[kStructureReached]) return;
  if (Distance(kPlayer, kStructure) < kApproachRange && !bools_[kFirstApproachMessage]) {
    AudioMessage("Nmisn04-B.wav", false);
    bools_[kFirstApproachMessage] = true;
  }
  if (Distance(kPlayer, kStructure) < kReachRange) {
    AudioMessage("Nmisn04-C.wav", false);
    AudioMessage("Nmisn04-D.wav", false);
    bools_[kStructureReached] = true;
    bools_[kRebuildObjectives] = true;
    ArmTimer(kInspectionDeadline, kInspectionWait);
    floats_[kStructureCameraStart] = GameTime() - 1.0f;
    ArmTimer(kStructureCameraEnd, kStructureCameraLength);
  }
}

// Three seconds on the structure from behind the player. The player's cancel
// (or the structure's loss) ends it early; the test is made only while this
// camera runs, so that a later cut-scene keeps its own cancel.
void ORLA04::RunStructureCamera() {
  if (!bools_[kStructureCameraStarted] && Passed(kStructureCameraStart)) {
    CameraReady();
    bools_[kStructureCameraStarted] = true;
  }
  if (!bools_[kStructureCameraStarted] || bools_[kStructureCameraOver]) return;
  if (!Passed(kStructureCameraEnd)) {
    CameraObject(handles_[kPlayer], kStructureCameraOffset.x, kStructureCameraOffset.y, kStructureCameraOffset.z,
                 handles_[kStructure]);
  } else {
    CameraFinish();
    bools_[kStructureCameraOver] = true;
    return;
  }
  if (CameraCancelled() || !Around(kStructure)) {
    CameraFinish();
    bools_[kStructureCameraOver] = true;
  }
}

// Looking the structure over (or 90 s by it) ends the harassment; the
// inspection message follows 5 s later.
void ORLA04::InspectStructure() {
  if (bools_[kStructureReached] && !bools_[kHarassmentOver] && (IsInfo("oblemnos") || Passed(kInspectionDeadline))) {
    bools_[kHarassmentOver] = true;
    ArmTimer(kInspectionMessageAt, kInspectionMessageDelay);
  }
  if (!bools_[kInspectionMessagePlayed] && Passed(kInspectionMessageAt)) {
    bools_[kInspectionMessagePlayed] = true;
    AudioMessage("Nmisn04-E.wav", false);
    bools_[kRebuildObjectives] = true;
  }
}

void ORLA04::SendCounterAttack() {
  if (!Alive(kEnemyRecycler) || bools_[kCounterAttackSent] || !bools_[kStructureReached]) return;
  if (Alive(kEnemyFactory)) handles_[kCounterTank] = BuildNear("svtank", kEnemyFactory);
  for (HandleSlot k : {kCounterFighter1, kCounterFighter2}) handles_[k] = BuildNear("svfigh", kEnemyRecycler);
  for (HandleSlot k : {kCounterTank, kCounterFighter1, kCounterFighter2}) {
    Attack(handles_[k], handles_[kRecycler], 1);
    SetIndependence(handles_[k], 1);
  }
  bools_[kCounterAttackSent] = true;
}

// The host is handed each sent wave's slots, as it is every frame in the
// game, so that it may clear those of units that are gone.
void ORLA04::PollDefenceWaves() {
  static constexpr int kFirstUnitOfWave[kDefenceWaves + 1] = {0, 4, 8, 10, 12};
  for (int wave = 0; wave < kDefenceWaves; ++wave) {
    if (!bools_[kFirstDefenceWaveSent + wave]) continue;
    for (int k = kFirstUnitOfWave[wave]; k < kFirstUnitOfWave[wave + 1]; ++k) Alive(kDefenceUnits[k]);
  }
}

void ORLA04::CheckDefenceBeaten() {
  for (int wave = 0; wave < kDefenceWaves; ++wave) {
    if (!bools_[kFirstDefenceWaveSent + wave]) return;
  }
  if (bools_[kDefenceBeaten] || AnyAlive(kDefenceUnits)) return;
  AudioMessage("Nmisn04-F.wav", false);
  bools_[kDefenceBeaten] = true;
  ArmTimer(kRaiderWindowEnd, kRaiderWindow);
  bools_[kRaidersEnabled] = true;
}

// Three raiders from the factory make for the structure, again whenever all
// three are dead before the window closes; the attack waves follow them.
void ORLA04::SendRaiders() {
  const bool windowOpen = floats_[kRaiderWindowEnd] > GameTime();
  if (AnyAlive({kFirstRaider, Nth(kFirstRaider, 1), Nth(kFirstRaider, 2)}) || !windowOpen || !bools_[kRaidersEnabled] ||
      !Alive(kEnemyFactory)) {
    return;
  }
  AudioMessage("Nmisn04-G.wav", false);
  AudioMessage("Nmisn04-H.wav", false);
  ints_[kRaiderTarget] = RandomIntUpTo(static_cast<int>(std::size(kRaiderDestinations)) - 1);
  bools_[kStructureHandedOver] = false;
  for (int k = 0; k < kRaiders; ++k) {
    handles_[kFirstRaider + k] = BuildNear("svhraz", kEnemyFactory);
    Goto(handles_[kFirstRaider + k], RaiderDestination(), 1);
  }
  bools_[kRaiderArrived] = false;
  ArmTimer(kNextRaiderArrivalCheck, kFirstArrivalCheck);
  for (int k = 0; k < kAttackWaves; ++k) floats_[kAttackWaveTable[k].time] = GameTime() + kAttackWaveDelays[k];
}

// A saved game may hold any target: one outside the four is the first.
const char* ORLA04::RaiderDestination() const {
  const int target = ints_[kRaiderTarget];
  const bool known = target >= 0 && target < static_cast<int>(std::size(kRaiderDestinations));
  return kRaiderDestinations[known ? target : 0];
}

void ORLA04::CheckRaiderArrival() {
  if (bools_[kRaiderArrived] || !Passed(kNextRaiderArrivalCheck)) return;
  for (int k = 0; k < kRaiders; ++k) {
    const HandleSlot raider = Nth(kFirstRaider, k);
    bool arrived = false;
    for (const char* path : kRaiderArrivalPaths)
      arrived = arrived || DistanceToPath(raider, path) < kRaiderAtDestination;
    if (!arrived || !ActiveEnemy(raider)) continue;
    Attack(handles_[raider], handles_[kStructure], 1);
    SetIndependence(handles_[raider], 1);
    bools_[kRaiderArrived] = true;
  }
  ArmTimer(kNextRaiderArrivalCheck, kArrivalCheckInterval);
}

// The loss has a latch of its own, apart from the win's: the host keeps
// whichever ending came first.
void ORLA04::CheckLosses() {
  if (!Alive(kRecycler) && FireOnce(bools_[kLost])) {
    EndMission(Ending::kLoss, "ORLA04fl1.des", kEndingDelay);
    AudioMessage("Nmisn04-Fail1.wav", false);
  }
  if (!Around(kStructure) && FireOnce(bools_[kLost])) {
    EndMission(Ending::kLoss, "ORLA04fl2.des", kEndingDelay);
    AudioMessage("Nmisn04-Fail2.wav", false);
  }
}

void ORLA04::HandOverStructure() {
  if (bools_[kStructureHandedOver]) return;
  for (int k = 0; k < kRaiders; ++k) {
    if (Distance(Nth(kFirstRaider, k), kStructure) >= kHandOverRange) continue;
    AudioMessage("Nmisn04-I.wav", false);
    bools_[kStructureHandedOver] = true;
    SetTeamNum(handles_[kStructure], kPlayerTeam);
    return;
  }
}

void ORLA04::SendAttackWaves() {
  for (const AttackWave& wave : kAttackWaveTable) SendAttackWave(wave);
  for (const AttackWave& wave : kAttackWaveTable) OrderAttackWaveUnits(wave);
}

// A wave whose source buildings are all destroyed can never come: it counts
// as sent, so that the victory, which waits for every wave, can still come.
void ORLA04::SendAttackWave(const AttackWave& wave) {
  bool& sent = bools_[wave.sent];
  if (sent) return;
  if (WaveSourcesGone(wave)) {
    sent = true;
    return;
  }
  if (!Passed(wave.time) || (wave.waitsForSource && !Alive(wave.units[0].source))) return;
  for (int k = 0; k < wave.unitCount; ++k) {
    const AttackUnit& u = wave.units[k];
    if (Alive(u.source)) handles_[u.unit] = BuildNear(u.odf, u.source);
  }
  sent = true;
  for (int k = 0; k < wave.unitCount; ++k) {
    Goto(handles_[wave.units[k].unit], handles_[kStructure], 1);
    SetIndependence(handles_[wave.units[k].unit], 1);
  }
}

bool ORLA04::WaveSourcesGone(const AttackWave& wave) {
  for (int k = 0; k < wave.unitCount; ++k) {
    if (Alive(wave.units[k].source)) return false;
  }
  return true;
}

// A unit of a sent wave attacks the structure once it is near it.
void ORLA04::OrderAttackWaveUnits(const AttackWave& wave) {
  if (!bools_[wave.sent]) return;
  for (int k = 0; k < wave.unitCount; ++k) {
    const AttackUnit& u = wave.units[k];
    if (bools_[u.orderGiven] || Distance(u.unit, kStructure) >= kAttackRange || !ActiveEnemy(u.unit)) continue;
    Attack(handles_[u.unit], handles_[kStructure], 1);
    SetIndependence(handles_[u.unit], 1);
    bools_[u.orderGiven] = true;
  }
}

// The enemy recycler's death closes the defence waves not yet sent and the
// attack orders not yet given.
void ORLA04::CheckEnemyRecyclerDestroyed() {
  if (Alive(kEnemyRecycler) || bools_[kEnemyRecyclerDestroyed]) return;
  bools_[kEnemyRecyclerDestroyed] = true;
  AudioMessage("Nmisn04-K.wav", false);
  for (int k = 0; k < kAttackOrders; ++k) bools_[kFirstAttackOrder + k] = true;
  for (int k = 0; k < kDefenceWaves; ++k) bools_[kFirstDefenceWaveSent + k] = true;
  if (AnyAlive(kRaidersAndAttackers)) {
    AudioMessage("Nmisn04-L.wav", false);
  }
}

void ORLA04::CheckVictory() {
  for (int k = 0; k < kAttackWaves; ++k) {
    if (!bools_[kFirstAttackWaveSent + k] || !bools_[kFirstDefenceWaveSent + k]) return;
  }
  if (bools_[kWon] || bools_[kVictory]) return;
  for (HandleSlot k : kRaidersAndAttackers) {
    if (ActiveEnemy(k)) return;
  }
  for (HandleSlot k : kDefenceUnits) {
    if (ActiveEnemy(k)) return;
  }
  bools_[kVictory] = true;
  bools_[kRebuildObjectives] = true;
}

void ORLA04::RunConvoyAndFinish() {
  if (!bools_[kVictory]) return;
  if (!bools_[kFinalCamera] && FireOnce(bools_[kConvoyBuilt])) BuildConvoy();
  if (!bools_[kFinalCamera] && bools_[kConvoyBuilt] && Distance(kFirstConvoyTank, kRecycler) < kConvoyInSight &&
      !bools_[kWon]) {
    CameraReady();
    bools_[kFinalCamera] = true;
    AudioMessage("Nmisn04-J.wav", false);
    AudioMessage("Nmisn04-Win1.wav", false);
  }
  if (bools_[kFinalCamera] && FinalCameraOver()) {
    CameraFinish();
    bools_[kFinalCamera] = false;
    bools_[kWon] = true;
    EndMission(Ending::kWin, "ORLA04wn1.des", kEndingDelay);
  }
}

void ORLA04::BuildConvoy() {
  for (int k = 0; k < kConvoyTanks; ++k) {
    handles_[kFirstConvoyTank + k] = PlaceAtPath("avtank", kPlayerTeam, "fennick");
  }
  Goto(handles_[kFirstConvoyTank], handles_[kRecycler], 1);
  for (int k = 1; k < kConvoyTanks; ++k) Follow(handles_[kFirstConvoyTank + k], handles_[kFirstConvoyTank + k - 1], 1);
  for (int k = 0; k < kConvoyTanks; ++k) SetIndependence(handles_[kFirstConvoyTank + k], 1);
}

// The camera on the recycler ends when the convoy's leader arrives or is
// gone, or when the player cancels.
bool ORLA04::FinalCameraOver() {
  return CameraObject(handles_[kRecycler], kFinalCameraOffset.x, kFinalCameraOffset.y, kFinalCameraOffset.z,
                      handles_[kFirstConvoyTank]) ||
         Distance(kFirstConvoyTank, kRecycler) < kConvoyArrived || CameraCancelled() || !Around(kFirstConvoyTank);
}

// Once the enemy recycler is gone, what is left of the defence goes for the structure.
void ORLA04::OrderSurvivors() {
  if (Alive(kEnemyRecycler) || bools_[kSurvivorsOrdered]) return;
  for (HandleSlot k : kDefenceUnits) {
    if (ActiveEnemy(k)) Attack(handles_[k], handles_[kStructure], 1);
  }
  bools_[kSurvivorsOrdered] = true;
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA04; }
