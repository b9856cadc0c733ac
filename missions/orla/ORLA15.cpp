// The fifteenth campaign mission of the first faction: an assault on an
// alien base with its headquarters and hangar. The player holds a recycler,
// factory, armory and construction rig; captured second-faction vehicles
// arrive in nine waves of a random type, each unit driving off on its own
// against the headquarters or the hangar. The hangar sends out an alien at a
// shrinking interval, raiders strike every so often, and once the base's
// outer defences fall the aliens counter-attack the factory and then the
// recycler. Destroying headquarters and hangar wins; losing the recycler
// built at the start loses.
//
// Built as the game's ORLA15 and the editor's ORLA15Editor.
#include <new>

#include "MissionKit.h"
#include "ORLA15Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "Random.h"
#include "SetPieces.h"
#include "TeamPlans.h"

namespace {

using namespace orla15;

// Seconds.
constexpr float kFirstWaveDelay = 120.0f;
constexpr float kWaveInterval = 180.0f;
constexpr float kReinforcementCameraDelay = 2.0f;
constexpr float kReinforcementCameraSeconds = 4.0f;
constexpr float kFirstHangarSpawnDelay = 60.0f;
constexpr float kFirstHangarInterval = 150.0f;
constexpr float kHangarIntervalStep = 5.0f;
constexpr float kShortestHangarInterval = 60.0f;
constexpr float kFirstRaidDelay = 90.0f;
constexpr float kRaidAfterHangarSpawn = 90.0f;
constexpr float kSecondCounterAttackDelay = 120.0f;
constexpr float kOpeningCameraSeconds = 20.0f;
constexpr float kEndingDelay = 15.0f;
// The second counter-attack waits for the first.
constexpr float kNoCounterAttackYet = 999999.0f;

// Nine waves; the tenth expiry of the wave timer closes them with a message.
constexpr int kLastWave = 9;
constexpr int kWaveTypes = 7;
// The player is this far from any enemy before the camera shows a wave.
constexpr float kQuietDistance = 120.0f;

constexpr int kStartingScrap = 50;
constexpr int kHardDifficulty = 2;

// The opening's camera path: its height and speed, on the hangar.
constexpr int kOpeningCameraHeight = 4000;
constexpr int kOpeningCameraSpeed = 1200;
// The reinforcement camera's offset from the unit it shows.
constexpr Vector kReinforcementCameraOffset{0.0f, 20.0f, 30.0f};

constexpr const char* kHangarUnit = "hvsav";
constexpr const char* kRaider = "hvsat";

// clang-format off
constexpr SetPiece kPlayerBase[] = {
    {"avrecy", "avrecy", kPlayerTeam, Degrees(0), kRecycler},
    {"avmuf",  "avmuf",  kPlayerTeam, Degrees(0), kFactory},
    {"avslf",  "avslf",  kPlayerTeam},
    {"avcnst", "avcnst", kPlayerTeam},
};
// The targets the win depends on.
constexpr SetPiece kAlienTargets[] = {
    {"sbhqcp", "alien_hq",     kEnemyTeam, Degrees(0), kHeadquarters},
    {"sbhang", "alien_hangar", kEnemyTeam, Degrees(0), kHangar},
};
constexpr SetPiece kAlienDefences[] = {
    {"sbspow", "sbspow1", kEnemyTeam},
    {"sbspow", "sbspow2", kEnemyTeam},
    {"sbspow", "sbspow3", kEnemyTeam},
    {"sbspow", "sbspow4", kEnemyTeam},
    {"sbtowe", "sbtowe1", kEnemyTeam, Degrees(0), kFirstTower},
    {"sbtowe", "sbtowe2", kEnemyTeam, Degrees(0), Nth(kFirstTower, 1)},
    {"sbtowe", "sbtowe3", kEnemyTeam, Degrees(0), Nth(kFirstTower, 2)},
    {"sbtowe", "sbtowe4", kEnemyTeam, Degrees(0), Nth(kFirstTower, 3)},
    {"hvsat",  "hvsat0",  kEnemyTeam, Degrees(0), kFirstGuard},
    {"hvsat",  "hvsat1",  kEnemyTeam, Degrees(0), Nth(kFirstGuard, 1)},
    {"hvsat",  "hvsat2",  kEnemyTeam, Degrees(0), Nth(kFirstGuard, 2)},
    {"hvsat",  "sat1",    kEnemyTeam},
    {"hvsat",  "sat2",    kEnemyTeam},
};
constexpr SetPiece kNavCameras[] = {
    {kNavCameraOdf, "apcamr12", kPlayerTeam, Degrees(0), kNavNorthWestGeyser, Placement::kObject},
    {kNavCameraOdf, "apcamr15", kPlayerTeam, Degrees(0), kNavFoothillGeysers, Placement::kObject},
    {kNavCameraOdf, "apcamr13", kPlayerTeam, Degrees(0), kNavGeyserSite, Placement::kObject},
    {kNavCameraOdf, "apcamr11", kPlayerTeam, Degrees(0), kNavAlienHq, Placement::kObject},
};
constexpr const char* kNavNames[] = {"NW Geyser", "Foothill Geysers", "Geyser Site", "Alien HQ"};
constexpr const char* kMinePaths[] = {"bolt1", "bolt2", "bolt3", "bolt4", "bolt5", "bolt6"};

// A wave of reinforcements: its message and up to three units.
struct Wave {
  const char* message;
  SetPiece units[3];
};
constexpr Wave kWaves[kWaveTypes] = {
    {"Nmisn15-B.wav", {{"svfigh", "starta", kPlayerTeam}, {"svhaul", "starta2", kPlayerTeam}, {"svhaul", "starta3", kPlayerTeam}}},
    {"Nmisn15-C.wav", {{"svscav", "startb", kPlayerTeam}, {"svscav", "startb2", kPlayerTeam}, {"svfigh", "startb3", kPlayerTeam}}},
    {"Nmisn15-D.wav", {{"svscav", "starta", kPlayerTeam}, {"svturr", "starta2", kPlayerTeam}, {"svfigh", "starta3", kPlayerTeam}}},
    {"Nmisn15-E.wav", {{"svfigh", "startb", kPlayerTeam}, {"svfigh", "startb2", kPlayerTeam}}},
    {"Nmisn15-F.wav", {{"svfigh", "starta", kPlayerTeam}, {"svfigh", "starta2", kPlayerTeam}, {"svtank", "starta3", kPlayerTeam}}},
    {"Nmisn15-F.wav", {{"svtank", "startb", kPlayerTeam}, {"svtank", "startb2", kPlayerTeam}, {"svtank", "startb3", kPlayerTeam}}},
    {"Nmisn15-G.wav", {{"svwalk", "starta", kPlayerTeam}, {"svwalk", "starta2", kPlayerTeam}, {"svwalk", "starta3", kPlayerTeam}}},
};
// Reinforcements that fight their target, and those that only drive to it.
constexpr const char* kAttackers[] = {"svtank", "svturr", "svfigh", "svwalk"};
constexpr const char* kDrivers[] = {"svscav", "svhaul"};
// clang-format on

template <size_t N>
bool NameBeginsAny(const ObjectFacts& o, const char* const (&prefixes)[N]) {
  for (const char* prefix : prefixes) {
    if (o.NameBegins(prefix)) return true;
  }
  return false;
}

class ORLA15 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    floats_[kHangarInterval] = kFirstHangarInterval;
    for (Float k : {kReinforcementCameraEnd, kReinforcementCameraDecision, kNextHangarSpawn, kOpeningCameraEnd,
                    kNextRaid, kUnusedFloat8}) {
      Disarm(k);
    }
    floats_[kSecondCounterAttack] = kNoCounterAttackYet;
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildMap();
  void RunOpeningCamera();
  void SendReinforcements();
  void RunReinforcementCamera();
  void SpawnAtHangar();
  void SendRaiders();
  void CounterAttack();
  void CheckWin();
  void CheckLoss();

  void BuildAlienBase();
  void BuildWave(int type);
  void BuildHangarUnitsAttacking(Handle target);

  Handle player_ = 0;  // read every frame
};

// ---- filing new objects ----

// Every reinforcement that enters the world drives off on its own. Units
// filed within the same second draw the same target: the draw is seeded
// from the clock's seconds.
void ORLA15::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h, RecyclerName{"Texas"});
  if (o.team != kPlayerTeam) return;
  const bool attacker = NameBeginsAny(o, kAttackers);
  if (!attacker && !NameBeginsAny(o, kDrivers)) return;
  const Handle target = RandomIntUpTo(1) == 0 ? handles_[kHeadquarters] : handles_[kHangar];
  if (attacker) {
    Attack(h, target, 0);
  } else {
    Goto(h, target, 0);
  }
  handles_[kLatestReinforcement] = h;
}

// ---- the frame ----

void ORLA15::Update() {
  StandardFramePrologue();
  player_ = GetPlayerHandle();

  BuildMap();
  RunOpeningCamera();
  SendReinforcements();
  RunReinforcementCamera();
  SpawnAtHangar();
  SendRaiders();
  CounterAttack();
  CheckWin();
  CheckLoss();
}

void ORLA15::BuildMap() {
  if (bools_[kMapBuilt]) return;
  const float now = GameTime();
  handles_[kFirstOpeningMessage] = AudioMessage("Nmisn15-A1.wav", false);
  handles_[kSecondOpeningMessage] = AudioMessage("Nmisn15-A2.wav", false);
  BuildPieces(kPlayerBase);
  floats_[kNextWave] = now + kFirstWaveDelay;
  ints_[kNextWaveType] = RandomIntUpTo(1) + 1;
  bools_[kMapBuilt] = true;
  BuildPieces(kAlienTargets);
  SetScrap(kPlayerTeam, kStartingScrap);
  SetTeamPlan(engine, "misn16.aip");
  ShowObjectives({{"misn1601.otf", Goal::kOpen}});
  floats_[kNextHangarSpawn] = now + kFirstHangarSpawnDelay;
  floats_[kNextRaid] = now + kFirstRaidDelay;
  BuildPieces(kNavCameras);
  for (int k = 0; k < 4; ++k) {
    if (handles_[kNavNorthWestGeyser + k]) SetObjectiveName(handles_[kNavNorthWestGeyser + k], kNavNames[k]);
  }
  BuildAlienBase();
  bools_[kOpeningCamera] = true;
  floats_[kOpeningCameraEnd] = now + kOpeningCameraSeconds;
  CameraReady();
}

void ORLA15::BuildAlienBase() {
  BuildPieces(kAlienDefences);
  PlaceNear(kHangarUnit, kEnemyTeam, handles_[kHangar]);
  for (int k = 0; k < kGuardCount; ++k) {
    if (handles_[kFirstGuard + k]) Defend(handles_[kFirstGuard + k], 1);
  }
  const char* mine = Difficulty() == kHardDifficulty ? "QXRboltmineH" : "QXRboltmine";
  for (const char* path : kMinePaths)
    BuildSetPiece(engine, {mine, path, kEnemyTeam, Degrees(0), kNoSlot, Placement::kObject});
}

void ORLA15::RunOpeningCamera() {
  if (!bools_[kOpeningCamera]) return;
  CameraPath("camera_path1", kOpeningCameraHeight, kOpeningCameraSpeed, handles_[kHangar]);
  if (CameraCancelled() || Passed(kOpeningCameraEnd) || IsAudioMessageDone(handles_[kSecondOpeningMessage]) ||
      !Around(kHangar)) {
    bools_[kOpeningCamera] = false;
    CameraFinish();
  }
}

// Nine waves, then one closing message when the tenth would be due.
void ORLA15::SendReinforcements() {
  if (!Passed(kNextWave)) return;
  const float now = GameTime();
  CountUp(ints_[kWaveExpiries]);
  if (ints_[kWaveExpiries] <= kLastWave) {
    BuildWave(ints_[kNextWaveType]);
    ints_[kNextWaveType] = RandomIntUpTo(kWaveTypes - 1) + 1;
    floats_[kNextWave] = now + kWaveInterval;
    floats_[kReinforcementCameraDecision] = now + kReinforcementCameraDelay;
    return;
  }
  if (ints_[kWaveExpiries] == kLastWave + 1) AudioMessage("Nmisn15-J.wav", false);
  Disarm(kNextWave);
}

// A type that a damaged saved game left outside 1 to 7 brings no wave.
void ORLA15::BuildWave(int type) {
  if (type < 1 || type > kWaveTypes) return;
  const Wave& wave = kWaves[type - 1];
  for (const SetPiece& unit : wave.units) {
    if (unit.odf) BuildSetPiece(engine, unit);
  }
  AudioMessage(wave.message, false);
}

// The camera shows the latest reinforcement only while the player is clear
// of the enemy.
void ORLA15::RunReinforcementCamera() {
  if (Passed(kReinforcementCameraDecision)) {
    if (IsAlive(player_) && ObjectDistance(player_, NearestEnemy(player_)) > kQuietDistance) {
      bools_[kReinforcementCamera] = true;
      ArmTimer(kReinforcementCameraEnd, kReinforcementCameraSeconds);
      CameraReady();
    }
    Disarm(kReinforcementCameraDecision);
  }
  if (!bools_[kReinforcementCamera]) return;
  const Vector& o = kReinforcementCameraOffset;
  CameraObject(handles_[kLatestReinforcement], o.x, o.y, o.z, handles_[kLatestReinforcement]);
  if (Passed(kReinforcementCameraEnd) || CameraCancelled() || !Around(kLatestReinforcement)) {
    bools_[kReinforcementCamera] = false;
    CameraFinish();
    Disarm(kReinforcementCameraEnd);
  }
}

// The interval shrinks by 5 s a spawn down to 60 s.
void ORLA15::SpawnAtHangar() {
  if (!Passed(kNextHangarSpawn)) return;
  PlaceNear(kHangarUnit, kEnemyTeam, handles_[kHangar]);
  ArmTimer(kNextHangarSpawn, floats_[kHangarInterval]);
  if (floats_[kHangarInterval] > kShortestHangarInterval) floats_[kHangarInterval] -= kHangarIntervalStep;
}

void ORLA15::SendRaiders() {
  if (!Passed(kNextRaid)) return;
  Goto(PlaceAtPath(kRaider, kEnemyTeam, "sat1"), "strike1", 1);
  Goto(PlaceAtPath(kRaider, kEnemyTeam, "sat2"), "strike2", 1);
  floats_[kNextRaid] = floats_[kNextHangarSpawn] + kRaidAfterHangarSpawn;
}

// The counter-attack starts once a flank of towers, the headquarters or the
// hangar has fallen: first at the factory, two minutes later at the recycler.
void ORLA15::CounterAttack() {
  if (!bools_[kWon] && !bools_[kLost] && !bools_[kCounterAttackStarted]) {
    const bool westFlankDown = !Alive(kFirstTower) && !Alive(Nth(kFirstTower, 1));
    const bool eastFlankDown = !Alive(Nth(kFirstTower, 2)) && !Alive(Nth(kFirstTower, 3));
    if (westFlankDown || eastFlankDown || !Alive(kHeadquarters) || !Alive(kHangar)) {
      BuildHangarUnitsAttacking(handles_[kFactory]);
      bools_[kCounterAttackStarted] = true;
      ArmTimer(kSecondCounterAttack, kSecondCounterAttackDelay);
      AudioMessage("Nmisn15-H.wav", false);
      AudioMessage("Nmisn15-I.wav", false);
    }
  }
  if (Passed(kSecondCounterAttack)) {
    BuildHangarUnitsAttacking(handles_[kRecycler]);
    Disarm(kSecondCounterAttack);
  }
}

void ORLA15::BuildHangarUnitsAttacking(Handle target) {
  for (int k = 0; k < 2; ++k) Attack(PlaceNear(kHangarUnit, kEnemyTeam, handles_[kHangar]), target, 1);
}

void ORLA15::CheckWin() {
  if (bools_[kWon] || Alive(kHeadquarters) || Alive(kHangar)) return;
  AudioMessage("Nmisn15-Win1.wav", false);
  bools_[kWon] = true;
  EndMission(Ending::kWin, "ORLA15wn1.des", kEndingDelay);
}

// The recycler built at set-up: a replacement does not count.
void ORLA15::CheckLoss() {
  if (bools_[kLost] || Alive(kRecycler)) return;
  AudioMessage("Nmisn15-Fail1.wav", false);
  bools_[kLost] = true;
  EndMission(Ending::kLoss, "ORLA15fl1.des", kEndingDelay);
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA15; }
