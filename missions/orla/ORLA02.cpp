// The second campaign mission of the first faction: hold the base, then
// leave it. The player's base stands around a command tower and a solar
// array; an allied recycler drives to its recycle point and joins the
// player. Team 2 attacks in three timed waves while reinforcements arrive.
// From 530 s on, once no enemy tank or fighter is near the player, a
// cut-scene shows the enemy's base; two transports then drive to the launch
// pad, where a lander comes down, and the player must follow them there. A
// finale shows the enemy wrecking the abandoned base with the player aboard
// the lander, and the mission is won. The tower or the solar array falling
// during the defence, a transport lost on its way, the pad or the lander
// destroyed, or the player too late at the pad loses it.
//
// Built as the game's ORLA02 and the editor's ORLA02Editor.
#include <new>

#include "CameraMoves.h"
#include "MissionKit.h"
#include "ORLA02Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "SetPieces.h"

namespace {

using namespace orla02;

// The allied recycler's team until it joins the player, and the team the
// abandoned base passes to in the finale.
constexpr int kAlliedTeam = 5;
constexpr int kAbandonedBaseTeam = 3;

// Times from the start, in seconds.
constexpr float kFirstWaveDelay = 200.0f;
constexpr float kSecondWaveDelay = 310.0f;
constexpr float kThirdWaveDelay = 430.0f;
constexpr float kAllClearDelay = 530.0f;
constexpr float kReinforcementDelay = 430.0f;
constexpr float kFirstTurretTestDelay = 60.0f;
constexpr float kTurretTestInterval = 5.0f;
constexpr float kAllClearInterval = 1.0f;
constexpr float kTowerRegenerationInterval = 1.0f;
constexpr int kTowerRegeneration = 50;

// The retreat message after a starting fighter's death: later when the
// first fighter died.
constexpr float kFirstFighterDeathMessageDelay = 13.0f;
constexpr float kSecondFighterDeathMessageDelay = 10.0f;

// Distances.
constexpr float kRecyclePointReach = 3.0f;
constexpr float kTurretObjectiveRange = 160.0f;
constexpr int kTurretsForObjective = 4;
constexpr float kAllClearRange = 400.0f;
constexpr float kReinforcementAtSolarArray = 60.0f;
constexpr float kReinforcementNearPlayer = 40.0f;
constexpr float kPadReach = 80.0f;
constexpr float kPadTankRange = 3200.0f;
constexpr int kPadTanksWanted = 5;

// The enemy base's cut-scene and the evacuation.
constexpr float kBaseCutSceneLength = 14.5f;
constexpr float kBaseFightersDelay = 7.5f;
constexpr int kBaseCameraHeight = 175;
constexpr int kBaseCameraSpeed = 3400;
constexpr float kTransportsDepartureDelay = 28.0f;
constexpr float kTurretsSecondOrdersDelay = 30.0f;
constexpr float kDepartureWaveDelay = 15.0f;
constexpr float kLanderDropHeight = 375.0f;
constexpr float kPadWait = 120.0f;

// The finale.
constexpr int kFinaleCameraStartHeight = 4000;
constexpr int kFinaleCameraSpeed = 16000;
constexpr int kFinaleCameraSinkPerSecond = -150;
constexpr int kInBaseCameraHeight = 160;
constexpr int kInBaseCameraSpeed = 600;
constexpr float kInBaseCameraDelay = 18.5f;
constexpr float kLineUpDelay = 5.0f;
constexpr float kTankAtShotGeyser = 20.0f;
constexpr float kTowerDestructionDelay = 7.0f;
constexpr float kWithdrawalStepDelay = 6.0f;
constexpr float kTankAtCamGeyser = 80.0f;
constexpr float kStoresDelay = 3.0f;
constexpr float kTankAtPowerPlant = 52.0f;
constexpr float kFinaleEndDelay = 1.5f;
constexpr int kSolarPlantDamage = 20000;
constexpr int kTowerDamage = 25000;
constexpr int kBuildingDamage = 20000;
constexpr int kLanderDamage = 9000;

// Losses: the debriefing follows this much later.
constexpr float kDefenceLossDelay = 10.0f;
constexpr float kPadLossDelay = 1.0f;

constexpr int kStartingScrap = 8;
constexpr int kStartingPilots = 10;

constexpr const char* kEnemySpawn = "spawn_scrap1";

// clang-format off
constexpr SetPiece kBase[] = {
    {"abhqcp", "ORLAHQ", kPlayerTeam, Degrees(0),   kCommandTower, Placement::kObject},
    {"abspow", "SOLAR1", kPlayerTeam, Degrees(0),   kSolarArray,   Placement::kObject},
    {"abspow", "SOLAR2", kPlayerTeam, Degrees(0),   kSecondSolar,  Placement::kObject},
    {"abspow", "SOLAR3", kPlayerTeam, Degrees(0),   kThirdSolar,   Placement::kObject},
    {"absupp", "SUPPLY", kPlayerTeam, Degrees(0),   kSupply,       Placement::kObject},
    {"abcafe", "CAFE1",  kPlayerTeam, Degrees(180), kCafe},
    {"abbarr", "BARR1",  kPlayerTeam, Degrees(90),  kFirstBarracks},
    {"abbarr", "BARR2",  kPlayerTeam, Degrees(90),  kSecondBarracks},
    {"abhang", "HANGAR", kPlayerTeam, Degrees(180), kHangar},
    {"abstor", "STOR1",  kPlayerTeam, Degrees(0),   kFirstStorage},
    {"abstor", "STOR2",  kPlayerTeam, Degrees(1),   Nth(kFirstStorage, 1)},
    {"abstor", "STOR3",  kPlayerTeam, Degrees(1),   Nth(kFirstStorage, 2)},
    {"abstor", "STOR4",  kPlayerTeam, Degrees(260), kFourthStorage},
    {"abstor", "STOR5",  kPlayerTeam, Degrees(280)},
};
constexpr SetPiece kOutpostPadAndScavengers[] = {
    {"sbbarr",          "sbarrspawn", kEnemyTeam,  Degrees(0),   kNoSlot,             Placement::kObject},
    {"QXRrecyclepoint", "sbarrspawn", kEnemyTeam,  Degrees(0),   kNoSlot,             Placement::kObject},
    {"svfigh",          "svfigh1",    kEnemyTeam,  Degrees(0),   kStartingFighterOne, Placement::kObject},
    {"svfigh",          "svfigh2",    kEnemyTeam,  Degrees(0),   kStartingFighterTwo, Placement::kObject},
    {"ablpadprop",      "LPAD",       kPlayerTeam, Degrees(180), kLaunchPad},
    {"abhqcp",          "HQ2",        kPlayerTeam, Degrees(0),   kNoSlot,             Placement::kObject},
    {"avscav",          "scavspawn",  kPlayerTeam},
    {"avscav",          "scavspawn",  kPlayerTeam},
};
constexpr SetPiece kAlliedRecyclerPiece[] = {
    {"avrecy2", "RecySpawn", kAlliedTeam, Degrees(270), kAlliedRecycler},
};
constexpr SetPiece kTurrets[] = {
    {"svturr", "turrspawn", kEnemyTeam, Degrees(0), kFirstTurret},
    {"svturr", "turrspawn", kEnemyTeam, Degrees(0), Nth(kFirstTurret, 1)},
    {"svturr", "turrspawn", kEnemyTeam, Degrees(0), Nth(kFirstTurret, 2)},
    {"svturr", "turrspawn", kEnemyTeam, Degrees(0), Nth(kFirstTurret, 3)},
};
// The enemy base the cut-scene shows.
constexpr SetPiece kEnemyBase[] = {
    {"svrecy", "recy_spawn",     kEnemyTeam, Degrees(0), kBaseRecycler},
    {"svmuf",  "muf_spawn",      kEnemyTeam, Degrees(0), kBaseFactory},
    {"svtank", "tank1_spawn",    kEnemyTeam, Degrees(0), kBaseTankOne},
    {"svtank", "tank2_spawn",    kEnemyTeam, Degrees(0), kBaseTankTwo},
    {"svfigh", "fighter1_spawn", kEnemyTeam, Degrees(0), kBaseFighter},
    {"sssold", "guy1_spawn",     kEnemyTeam, Degrees(0), kBaseSoldierOne, Placement::kObject},
    {"sssold", "guy2_spawn",     kEnemyTeam, Degrees(0), kBaseSoldierTwo, Placement::kObject},
};
constexpr SetPiece kTransports[] = {
    {"avapc", "apc1_spawn", kPlayerTeam, Degrees(0), kTransportOne},
    {"avapc", "apc2_spawn", kPlayerTeam, Degrees(0), kTransportTwo},
};
constexpr SetPiece kFinaleTankPieces[] = {
    {"svtank", "spawna", kEnemyTeam, Degrees(0), kFinaleTanks},
    {"svtank", "spawnb", kEnemyTeam, Degrees(0), Nth(kFinaleTanks, 1)},
    {"svtank", "spawnc", kEnemyTeam, Degrees(0), Nth(kFinaleTanks, 2)},
};
// clang-format on

// The geyser taps are built on the map's geysers, found by label. The host
// is asked for each tap, and a row that gives none is named.
constexpr GeyserTap kGeyserTaps[] = {
    {"cam_geyser", kCamGeyserTap}, {"shot_geyser", kShotGeyserTap}, {"geyser1", kGeyserTap}};
void SayNoTap(const char* geyser) {
  ConsoleLine("ERROR: could not build \"%s\" on the object labelled \"%s\"", kGeyserTapOdf, geyser);
}
constexpr GeyserTapRules kTapRules{.missing = MissingGeyser::kAskHost, .noTap = SayNoTap};

// The third wave's carrier goes for the first of these that stands.
constexpr HandleSlot kApcTargets[] = {kAlliedRecycler, kSecondSolar, kThirdSolar};
// The cut-scene's units that are removed only while alive.
constexpr HandleSlot kCutSceneExtras[] = {kCutSceneFighters, Nth(kCutSceneFighters, 1), kBaseSoldierOne,
                                          kBaseSoldierTwo};
// What team 3 takes over in the finale, and the stores it loses last.
constexpr HandleSlot kAbandonedBuildings[] = {
    kCommandTower, kSolarArray,    kSecondSolar,  kThirdSolar,           kHangar,
    kSupply,       kFourthStorage, kFirstStorage, Nth(kFirstStorage, 1), Nth(kFirstStorage, 2)};
constexpr HandleSlot kStores[] = {kFourthStorage, kSupply, kFirstStorage, Nth(kFirstStorage, 1), Nth(kFirstStorage, 2)};

constexpr const char* kTurretPosts[kTurretCount] = {"pak1A", "pak2A", "pak3A", "pak4A"};
constexpr const char* kTurretSecondPosts[kTurretCount] = {"turret_path1", "turret_path2", "turret_path3", "base"};
constexpr const char* kFinaleLines[kFinaleTankCount] = {"line1", "line2", "line3"};

class ORLA02 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    ints_[kFinaleCameraHeight] = kFinaleCameraStartHeight;
    ints_[kFightersNear] = 1;
    ints_[kUnitsCounted] = 1;
    for (Float k : SlotsFrom(kFirstWaveAt, kFloatCount - kFirstWaveAt)) Disarm(k);
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void PruneUnitLists();
  void BuildSetPieces();
  void GiveStartingScrap();
  void DamageLanderWithoutPad();
  void RegenerateTower();
  void PlayOpeningMessage();
  void TakeOverAlliedRecycler();
  void RunStartingFighters();
  void CheckTurretObjective();
  void SendWaves();
  void RunReinforcements();
  void CheckAllClear();
  void RunEnemyBaseCutScene();
  void EndEnemyBaseCutScene();
  void RemoveEnemyBaseUnits();
  void RunEvacuation();
  void SendFightersAtTransports();
  void CheckTransportsAtPad();
  void AwaitPlayerAtPad();
  void BeginFinale();          // F1
  void SinkFinaleCamera();     // F2
  void LineUpFinaleTanks();    // F3
  void FilmInsideTheBase();    // F4
  void AttackTheBase();        // F5
  void WithdrawTanks();        // F6
  void WreckCafeAndHangar();   // F7
  void WreckStoresAndPower();  // F8
  void EndFinale();            // F9
  void CheckLosses();

  void OrderSetPieces();
  void SendFirstWave();
  void SendSecondWave();
  void SendThirdWave();
  void StopReinforcementAtSolarArray(HandleSlot unit, bool& stopped);
  void ResendReinforcementNearPlayer();
  void BeginEnemyBaseCutScene();
  void BuildLander();
  void RemindPlayerOfPad();
  void ClearBaseForFinale();
  void LoseDefence(const char* message, int latch, const char* debriefing);

  UnitList Scavengers() { return ListOf(kScavengerList); }
  UnitList TurretTanks() { return ListOf(kTurretTankList); }
  void AttackRandomScavenger(HandleSlot unit);
  // An enemy unit the script orders: alive, its pilot aboard, not captured.
  bool EnemyCanAct(HandleSlot slot) {
    return IsAliveAndPilot2(handles_[slot]) && GetTeamNum(handles_[slot]) != kPlayerTeam;
  }
  Handle BuildEnemy(const char* odf, const char* path) { return PlaceAtPath(odf, kEnemyTeam, path, Degrees(0)); }
  void PlayTracked(const char* file) { handles_[kTrackedMessage] = AudioMessage(file, false); }
  void RemoveIfAround(HandleSlot slot) {
    if (Around(slot)) RemoveObject(handles_[slot]);
  }
  void DamageIfAround(HandleSlot slot, int amount) {
    if (Around(slot)) Damage(handles_[slot], amount);
  }
};

// ---- filing new objects ----

// Team 1's scavengers and turret tanks are listed as they come, the map's
// own included; anything may be the allied recycler's namesake.
void ORLA02::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h, RecyclerName{"Montana"});
  if (o.team != kPlayerTeam) return;
  if (o.IsClass("CLASS_TURRETTANK")) {
    TurretTanks().Append(h);
  } else if ((o.IsClass("CLASS_SCAVENGER") || o.IsClass("CLASS_SCAVENGERH")) && !o.HasProductionLabel()) {
    Scavengers().Append(h);
  }
}

// ---- the frame ----

void ORLA02::Update() {
  StandardFramePrologue();
  handles_[kPlayer] = GetPlayerHandle();

  PruneUnitLists();
  BuildSetPieces();
  GiveStartingScrap();
  DamageLanderWithoutPad();
  RegenerateTower();
  PlayOpeningMessage();
  TakeOverAlliedRecycler();
  RunStartingFighters();
  CheckTurretObjective();
  SendWaves();
  RunReinforcements();
  CheckAllClear();
  RunEnemyBaseCutScene();
  EndEnemyBaseCutScene();
  RemoveEnemyBaseUnits();
  RunEvacuation();
  CheckTransportsAtPad();
  AwaitPlayerAtPad();
  if (bools_[kPlayerAtPad]) {
    BeginFinale();
    SinkFinaleCamera();
    LineUpFinaleTanks();
    FilmInsideTheBase();
    AttackTheBase();
    WithdrawTanks();
    WreckCafeAndHangar();
    WreckStoresAndPower();
    EndFinale();
  }
  CheckLosses();
}

void ORLA02::PruneUnitLists() {
  Scavengers().PruneGone();
  TurretTanks().PruneGone();
}

void ORLA02::BuildSetPieces() {
  if (!FireOnce(bools_[kSetPiecesBuilt])) return;
  BuildPieces(kBase);
  BuildGeyserTaps(kGeyserTaps, kTapRules);
  BuildPieces(kOutpostPadAndScavengers);
  Ally(kPlayerTeam, kAlliedTeam);
  BuildPieces(kAlliedRecyclerPiece);
  BuildPieces(kTurrets);
  OrderSetPieces();

  const float now = GameTime();
  floats_[kFirstWaveAt] = now + kFirstWaveDelay;
  floats_[kSecondWaveAt] = now + kSecondWaveDelay;
  floats_[kThirdWaveAt] = now + kThirdWaveDelay;
  floats_[kNextAllClearTest] = now + kAllClearDelay;
  floats_[kReinforcementsAt] = now + kReinforcementDelay;
  floats_[kNextTowerRegeneration] = now + kTowerRegenerationInterval;
  floats_[kNextTurretTest] = now + kFirstTurretTestDelay;
}

void ORLA02::OrderSetPieces() {
  for (int k = 0; k < kTurretCount; ++k) Goto(handles_[kFirstTurret + k], kTurretPosts[k], 1);
  SetObjectiveOn(handles_[kCommandTower]);
  SetObjectiveName(handles_[kCommandTower], "Command Tower");
  SetObjectiveOn(handles_[kSolarArray]);
  SetObjectiveName(handles_[kSolarArray], "Solar Array");
  Goto(handles_[kAlliedRecycler], "recycle_point", 1);
  ShowObjectives({{"misn0301.otf", Goal::kOpen}});
}

// The scrap waits for team 1 to hold some.
void ORLA02::GiveStartingScrap() {
  if (bools_[kStartingScrapGiven] || TeamScrapCapacity(kPlayerTeam) <= 0) return;
  SetScrap(kPlayerTeam, kStartingScrap);
  engine.currentPilots(kPlayerTeam) = kStartingPilots;
  bools_[kStartingScrapGiven] = true;
}

void ORLA02::DamageLanderWithoutPad() {
  if (!Around(kLaunchPad) && Around(kLander)) Damage(handles_[kLander], kLanderDamage);
}

void ORLA02::RegenerateTower() {
  if (!Around(kCommandTower) || bools_[kBaseAttacked] || !Passed(kNextTowerRegeneration)) return;
  AddHealth(handles_[kCommandTower], kTowerRegeneration);
  ArmTimer(kNextTowerRegeneration, kTowerRegenerationInterval);
}

void ORLA02::PlayOpeningMessage() {
  if (FireOnce(bools_[kOpeningMessagePlayed])) PlayTracked("Nmisn02-A.wav");
}

void ORLA02::TakeOverAlliedRecycler() {
  if (bools_[kRecyclerJoined] || DistanceToPath(kAlliedRecycler, "recycle_point") >= kRecyclePointReach) return;
  bools_[kRecyclerJoined] = true;
  Stop(handles_[kAlliedRecycler], 0);
  SetTeamNum(handles_[kAlliedRecycler], kPlayerTeam);
  UnAlly(kPlayerTeam, kAlliedTeam);
}

// The two starting fighters go for the tower; when one dies the other
// falls back, and a message follows.
void ORLA02::RunStartingFighters() {
  if (FireOnce(bools_[kStartingFightersSent])) {
    for (HandleSlot fighter : {kStartingFighterOne, kStartingFighterTwo}) {
      if (EnemyCanAct(fighter)) Attack(handles_[fighter], handles_[kCommandTower], 1);
    }
  }
  if (!bools_[kStartingFighterDied]) {
    int survivor = -1;
    float messageDelay = 0.0f;
    if (!Alive(kStartingFighterOne)) {
      survivor = kStartingFighterTwo;
      messageDelay = kFirstFighterDeathMessageDelay;
    } else if (!Alive(kStartingFighterTwo)) {
      survivor = kStartingFighterOne;
      messageDelay = kSecondFighterDeathMessageDelay;
    }
    if (survivor >= 0) {
      bools_[kStartingFighterDied] = true;
      // A survivor the player has captured is his to command.
      if (GetTeamNum(handles_[survivor]) != kPlayerTeam) Retreat(handles_[survivor], "retreat_path", 1);
      ArmTimer(kFighterDeathMessageAt, messageDelay);
    }
  }
  if (Passed(kFighterDeathMessageAt) && FireOnce(bools_[kFighterDeathMessagePlayed])) {
    AudioMessage("Nmisn02-B.wav", false);
    ShowObjectives({{"misn0302.otf", Goal::kOpen}, {"misn0301.otf", Goal::kOpen}});
  }
}

// Four turrets of the player's within reach of the tower meet the objective;
// the count is taken every five seconds from the first minute on.
void ORLA02::CheckTurretObjective() {
  if (bools_[kTurretObjectiveMet] || !Around(kCommandTower) || !Passed(kNextTurretTest)) return;
  ArmTimer(kNextTurretTest, kTurretTestInterval);
  ints_[kUnitsCounted] = CountUnitsNearObject(handles_[kCommandTower], kTurretObjectiveRange, kPlayerTeam, "avturr:1");
  if (ints_[kUnitsCounted] < kTurretsForObjective) return;
  ShowObjectives({{"misn0302.otf", Goal::kDone}, {"misn0301.otf", Goal::kOpen}});
  bools_[kTurretObjectiveMet] = true;
}

void ORLA02::SendWaves() {
  if (Passed(kFirstWaveAt) && FireOnce(bools_[kFirstWaveSent])) SendFirstWave();
  if (Passed(kSecondWaveAt) && FireOnce(bools_[kSecondWaveSent])) SendSecondWave();
  if (bools_[kSecondWaveSent] && FireOnce(bools_[kStartingFightersAtScavengers])) {
    for (HandleSlot fighter : {kStartingFighterOne, kStartingFighterTwo}) {
      if (EnemyCanAct(fighter)) AttackRandomScavenger(fighter);
    }
  }
  if (Passed(kThirdWaveAt) && FireOnce(bools_[kThirdWaveSent])) SendThirdWave();
  // Tried every frame until the wave's fighter can be sent.
  if (bools_[kThirdWaveSent] && !bools_[kWaveFighterAtScavenger] && EnemyCanAct(kWaveFighter)) {
    AttackRandomScavenger(kWaveFighter);
    bools_[kWaveFighterAtScavenger] = true;
  }
}

void ORLA02::SendFirstWave() {
  handles_[kFirstWave] = BuildEnemy("svfigh", kEnemySpawn);
  handles_[kFirstWave + 1] = BuildEnemy("svfigh", kEnemySpawn);
  Attack(handles_[kFirstWave], handles_[kCommandTower], 1);
  Goto(handles_[kFirstWave + 1], handles_[kCommandTower], 1);
}

void ORLA02::SendSecondWave() {
  for (int k = 0; k < kWaveFighterCount; ++k) {
    handles_[kSecondWave + k] = BuildEnemy("svfigh", kEnemySpawn);
    Attack(handles_[kSecondWave + k], handles_[kCommandTower], 1);
  }
}

// The carrier goes for the first of the recycler and the outer solar plants
// that stands, else for the player; the tank for the solar array.
void ORLA02::SendThirdWave() {
  handles_[kWaveApc] = BuildEnemy("svapc", kEnemySpawn);
  handles_[kWaveTank] = BuildEnemy("svtank", kEnemySpawn);
  handles_[kWaveFighter] = BuildEnemy("svfigh", kEnemySpawn);
  Handle target = handles_[kPlayer];
  for (HandleSlot slot : kApcTargets) {
    if (Around(slot)) {
      target = handles_[slot];
      break;
    }
  }
  Attack(handles_[kWaveApc], target, 1);
  Attack(handles_[kWaveTank], handles_[kSolarArray], 1);
}

// A unit sent at a random scavenger; with none listed it keeps its orders.
void ORLA02::AttackRandomScavenger(HandleSlot unit) {
  const UnitList scavengers = Scavengers();
  const int n = scavengers.Size();
  if (n == 0) return;
  float drawn = GetRandomFloat(static_cast<float>(n));
  if (!(drawn >= 0.0f)) drawn = 0.0f;
  const int index = drawn >= static_cast<float>(n - 1) ? n - 1 : static_cast<int>(drawn);
  Attack(handles_[unit], scavengers[index], 1);
}

void ORLA02::RunReinforcements() {
  if (!bools_[kReinforcementsBuilt]) {
    if (!Passed(kReinforcementsAt)) return;
    bools_[kReinforcementsBuilt] = true;
    handles_[kReinforcementFighter] = PlaceAtPath("avfigh", kPlayerTeam, "spawn_scrap2", Degrees(180));
    handles_[kReinforcementTank] = PlaceAtPath("avtank", kPlayerTeam, "spawn_scrap2", Degrees(180));
    AudioMessage("Nmisn02-C.wav", false);
    Goto(handles_[kReinforcementFighter], handles_[kSolarArray], 0);
    Goto(handles_[kReinforcementTank], handles_[kSolarArray], 0);
  }
  StopReinforcementAtSolarArray(kReinforcementFighter, bools_[kFirstReinforcementStopped]);
  StopReinforcementAtSolarArray(kReinforcementTank, bools_[kSecondReinforcementStopped]);
  ResendReinforcementNearPlayer();
}

void ORLA02::StopReinforcementAtSolarArray(HandleSlot unit, bool& stopped) {
  if (!Alive(unit) || !Alive(kSolarArray) || Distance(unit, kSolarArray) >= kReinforcementAtSolarArray) return;
  if (FireOnce(stopped)) Stop(handles_[unit], 0);
}

// The first reinforcement to come near the player is sent back to the
// solar array, once for both.
void ORLA02::ResendReinforcementNearPlayer() {
  if (bools_[kReinforcementResent]) return;
  for (HandleSlot unit : {kReinforcementFighter, kReinforcementTank}) {
    if (Distance(unit, kPlayer) >= kReinforcementNearPlayer) continue;
    Goto(handles_[unit], handles_[kSolarArray], 0);
    bools_[kReinforcementResent] = true;
    return;
  }
}

// Tested once a second from 530 s on: no enemy tank or fighter near the
// player. Units of other ODFs do not count.
void ORLA02::CheckAllClear() {
  if (bools_[kAllClear] || !Passed(kNextAllClearTest)) return;
  ArmTimer(kNextAllClearTest, kAllClearInterval);
  ints_[kUnitsCounted] = CountUnitsNearObject(handles_[kPlayer], kAllClearRange, kEnemyTeam, "svtank");
  ints_[kFightersNear] = CountUnitsNearObject(handles_[kPlayer], kAllClearRange, kEnemyTeam, "svfigh");
  if (ints_[kUnitsCounted] != 0 || ints_[kFightersNear] != 0) return;
  PlayTracked("Nmisn02-D.wav");
  bools_[kAllClear] = true;
}

void ORLA02::RunEnemyBaseCutScene() {
  if (bools_[kAllClear] && FireOnce(bools_[kBaseCutSceneBegun])) BeginEnemyBaseCutScene();
  if (!bools_[kBaseCutSceneBegun] || bools_[kBaseCutSceneEnded]) return;
  CameraPath("movie_path", kBaseCameraHeight, kBaseCameraSpeed, handles_[kBaseRecycler]);
  Defend(handles_[kBaseRecycler], 1);
  bools_[kBaseCameraRunning] = true;
  if (Passed(kBaseFightersAt) && FireOnce(bools_[kBaseFightersSent])) {
    handles_[kCutSceneFighters] = BuildEnemy("svfigh", "muf_spawn");
    handles_[kCutSceneFighters + 1] = BuildEnemy("svfigh", "muf_spawn");
    Goto(handles_[kCutSceneFighters], "tank2_spawn", 1);
    Goto(handles_[kCutSceneFighters + 1], "fighter1_spawn", 1);
  }
}

void ORLA02::BeginEnemyBaseCutScene() {
  CameraReady();
  ArmTimer(kBaseCutSceneEndsAt, kBaseCutSceneLength);
  ArmTimer(kBaseFightersAt, kBaseFightersDelay);
  BuildPieces(kEnemyBase);
  Defend(handles_[kBaseRecycler], 1);
  Goto(handles_[kBaseFactory], "tank1_spawn", 1);
  Goto(handles_[kBaseTankOne], "that_path", 1);
  Goto(handles_[kBaseTankTwo], "cool_path", 1);
  Goto(handles_[kBaseFighter], "cool_path", 1);
  Goto(handles_[kBaseSoldierOne], "guy_spot", 1);
  Goto(handles_[kBaseSoldierTwo], "guy_spot", 1);
}

void ORLA02::EndEnemyBaseCutScene() {
  if (!bools_[kBaseCameraRunning] || bools_[kBaseCutSceneEnded]) return;
  if (!CameraCancelled() && Around(kBaseRecycler) && !Passed(kBaseCutSceneEndsAt)) return;
  CameraFinish();
  StopAudioMessage(handles_[kTrackedMessage]);
  BuildPieces(kTransports);
  ArmTimer(kTransportsDepartAt, kTransportsDepartureDelay);
  ArmTimer(kTurretsSecondOrdersAt, kTurretsSecondOrdersDelay);
  SetObjectiveOff(handles_[kCommandTower]);
  SetObjectiveOff(handles_[kSolarArray]);
  SetObjectiveOn(handles_[kTransportOne]);
  SetObjectiveName(handles_[kTransportOne], "Transport 1");
  SetObjectiveOn(handles_[kTransportTwo]);
  SetObjectiveName(handles_[kTransportTwo], "Transport 2");
  SetObjectiveOn(handles_[kLaunchPad]);
  SetObjectiveName(handles_[kLaunchPad], "Launch Pad");
  BuildLander();
  ShowObjectives({{"misn0311.otf", Goal::kDone}, {"misn0312.otf", Goal::kDone}, {"misn0303.otf", Goal::kOpen}});
  bools_[kBaseCutSceneEnded] = true;
}

// The lander comes down onto the pad's tap.
void ORLA02::BuildLander() {
  Vector above{};
  GetPosition(GetTap(handles_[kLaunchPad], 0), above);
  above.y += kLanderDropHeight;
  handles_[kLander] = BuildObject("avtrans_lnto", kPlayerTeam, above);
}

void ORLA02::RemoveEnemyBaseUnits() {
  if (!bools_[kBaseCutSceneEnded] || !FireOnce(bools_[kBaseUnitsRemoved])) return;
  PlayTracked("Nmisn02-E.wav");
  for (HandleSlot slot : SlotsFromTo(kBaseRecycler, kBaseFighter)) RemoveIfAround(slot);
  for (HandleSlot slot : kCutSceneExtras) {
    if (Alive(slot)) RemoveObject(handles_[slot]);
  }
}

void ORLA02::RunEvacuation() {
  if (!bools_[kBaseUnitsRemoved]) return;
  if (Passed(kTransportsDepartAt) && FireOnce(bools_[kTransportsSent])) {
    Retreat(handles_[kTransportOne], "rescue_path", 1);
    Retreat(handles_[kTransportTwo], "rescue_path", 1);
    ArmTimer(kDepartureWaveAt, kDepartureWaveDelay);
  }
  if (Passed(kTurretsSecondOrdersAt) && FireOnce(bools_[kTurretsSecondOrders])) {
    for (int k = 0; k < kTurretCount; ++k) Goto(handles_[kFirstTurret + k], kTurretSecondPosts[k], 1);
  }
  SendFightersAtTransports();
  if (Passed(kDepartureWaveAt) && FireOnce(bools_[kDepartureWaveSent])) {
    AudioMessage("Nmisn02-F.wav", false);
    handles_[kDepartureFighter] = BuildEnemy("svfigh", kEnemySpawn);
    Attack(handles_[kDepartureFighter], handles_[kSolarArray], 1);
    handles_[kDepartureTankOne] = BuildEnemy("svtank", kEnemySpawn);
    Attack(handles_[kDepartureTankOne], handles_[kCommandTower], 1);
    handles_[kDepartureTankTwo] = BuildEnemy("svtank", kEnemySpawn);
    Goto(handles_[kDepartureTankTwo], "base", 1);
  }
}

void ORLA02::SendFightersAtTransports() {
  for (HandleSlot fighter : {kStartingFighterOne, kStartingFighterTwo}) {
    if (EnemyCanAct(fighter)) Attack(handles_[fighter], handles_[kTransportOne], 1);
  }
  if (EnemyCanAct(kWaveFighter)) Attack(handles_[kWaveFighter], handles_[kTransportTwo], 1);
}

void ORLA02::CheckTransportsAtPad() {
  if (!bools_[kBaseUnitsRemoved] || bools_[kLost] || bools_[kTransportsAtPad]) return;
  if (Distance(kTransportOne, kLaunchPad) >= kPadReach || Distance(kTransportTwo, kLaunchPad) >= kPadReach) return;
  bools_[kTransportsAtPad] = true;
  AudioMessage("Nmisn02-Win1.wav", false);
  for (HandleSlot transport : {kTransportOne, kTransportTwo}) {
    if (Alive(transport)) SetObjectiveOff(handles_[transport]);
  }
  ShowObjectives({{"misn0313.otf", Goal::kDone}, {"misn0304.otf", Goal::kOpen}});
  for (int k = 0; k < kPadTankCount; ++k) {
    handles_[kPadTanks + k] = BuildEnemy("svtank", kEnemySpawn);
    Goto(handles_[kPadTanks + k], "base", 1);
  }
  ArmTimer(kPadDeadline, kPadWait);
}

// Two reminders, 120 s apart; meanwhile tanks keep coming in pairs while
// fewer than five "svtank" are near the "geyser1" tap.
void ORLA02::AwaitPlayerAtPad() {
  if (!bools_[kTransportsAtPad] || bools_[kPlayerAtPad]) return;
  if (Passed(kPadDeadline) && !bools_[kSecondPadReminder]) {
    bools_[bools_[kFirstPadReminder] ? kSecondPadReminder : kFirstPadReminder] = true;
    RemindPlayerOfPad();
  }
  if (CountUnitsNearObject(handles_[kGeyserTap], kPadTankRange, kEnemyTeam, "svtank") < kPadTanksWanted) {
    for (int k = 0; k < kPadPairCount; ++k) {
      handles_[kPadPairTanks + k] = BuildEnemy("svtank", kEnemySpawn);
      Goto(handles_[kPadPairTanks + k], "base", 1);
    }
  }
  if (Distance(kPlayer, kLaunchPad) < kPadReach && !bools_[kLost]) bools_[kPlayerAtPad] = true;
}

void ORLA02::RemindPlayerOfPad() {
  ArmTimer(kPadDeadline, kPadWait);
  ShowObjectives({{"misn0313.otf", Goal::kDone}, {"misn0304.otf", Goal::kOpen}});
  AudioMessage("Nmisn02-Win1.wav", false);
}

// ---- the finale ----

// F1: the base is cleared and handed to team 3, the enemy's tanks come, and
// the player is seated in the lander, which takes off. Once only: the win
// clears the running flag, and the finale does not start over after it.
void ORLA02::BeginFinale() {
  if (bools_[kFinaleRunning] || bools_[kWon]) return;
  bools_[kFinaleRunning] = true;
  ClearBaseForFinale();
  ArmTimer(kInBaseCameraAt, kInBaseCameraDelay);
  ArmTimer(kBaseFightersAt, kLineUpDelay);
  PlayTracked("Nmisn02-Win2.wav");
  BuildPieces(kFinaleTankPieces);
  RemoveIfAround(kTransportOne);
  RemoveIfAround(kTransportTwo);
  Deploy(handles_[kLander]);
  RemoveObject(handles_[kPlayer]);
  SetAsUser(handles_[kLander], kPlayerTeam);
  ClearObjectives();
  CameraReady();
}

void ORLA02::ClearBaseForFinale() {
  RemoveIfAround(kAlliedRecycler);
  for (const UnitList& list : {Scavengers(), TurretTanks()}) {
    for (int k = 0; k < list.Size(); ++k) {
      if (IsAround(list[k])) RemoveObject(list[k]);
    }
  }
  for (HandleSlot slot : {kReinforcementFighter, kReinforcementTank, kWaveApc, kWaveTank}) RemoveIfAround(slot);
  for (HandleSlot slot : SlotsFromTo(kDepartureFighter, Nth(kPadPairTanks, kPadPairCount - 1))) RemoveIfAround(slot);
  for (HandleSlot slot : SlotsFrom(kFirstTurret, kTurretCount)) RemoveIfAround(slot);
  for (HandleSlot slot : kAbandonedBuildings) {
    if (Around(slot)) SetTeamNum(handles_[slot], kAbandonedBaseTeam);
  }
}

// F2: the first camera sinks 150 a second toward the "cam_geyser" tap.
void ORLA02::SinkFinaleCamera() {
  if (!bools_[kFinaleRunning] || bools_[kInBaseCamera]) return;
  CameraPath("camera_path", ints_[kFinaleCameraHeight], kFinaleCameraSpeed, handles_[kCamGeyserTap]);
  RampPerSecond(ints_[kFinaleCameraHeight], kFinaleCameraSinkPerSecond, TickRate());
  bools_[kFinaleCameraRunning] = true;
}

// F3: the tanks hold, then line up.
void ORLA02::LineUpFinaleTanks() {
  if (!Passed(kBaseFightersAt)) {
    for (int k = 0; k < kFinaleTankCount; ++k) Defend(handles_[kFinaleTanks + k], 1);
  } else if (FireOnce(bools_[kFinaleTanksLinedUp])) {
    for (int k = 0; k < kFinaleTankCount; ++k) Goto(handles_[kFinaleTanks + k], kFinaleLines[k], 1);
  }
}

// F4: the camera inside the base follows the lead tank.
void ORLA02::FilmInsideTheBase() {
  if (Passed(kInBaseCameraAt) && !bools_[kWon]) {
    CameraPath("inbase_path", kInBaseCameraHeight, kInBaseCameraSpeed, handles_[kFinaleTanks]);
    bools_[kInBaseCamera] = true;
  }
  if (bools_[kInBaseCamera] && FireOnce(bools_[kFinaleMessagePlayed])) PlayTracked("Nmisn02-Win3.wav");
}

// F5: at the "shot_geyser" tap the tanks open fire; the solar plants go at
// once, the tower seven seconds later.
void ORLA02::AttackTheBase() {
  if (!bools_[kInBaseCamera]) return;
  if (!bools_[kBaseAttacked] && Distance(kFinaleTanks, kShotGeyserTap) < kTankAtShotGeyser && Around(kCommandTower)) {
    bools_[kBaseAttacked] = true;
    Attack(handles_[kFinaleTanks], handles_[kCommandTower], 1);
    Attack(handles_[kFinaleTanks + 1], handles_[kCommandTower], 1);
    for (HandleSlot slot : {kSolarArray, kSecondSolar, kThirdSolar}) DamageIfAround(slot, kSolarPlantDamage);
    ArmTimer(kTowerDestructionAt, kTowerDestructionDelay);
  }
  if (bools_[kBaseAttacked] && Passed(kTowerDestructionAt) && Around(kCommandTower) &&
      FireOnce(bools_[kTowerDestroyed])) {
    Damage(handles_[kCommandTower], kTowerDamage);
  }
}

// F6
void ORLA02::WithdrawTanks() {
  if (!bools_[kTowerDestroyed] || !FireOnce(bools_[kTanksWithdrawn])) return;
  Retreat(handles_[kFinaleTanks], "climax_path1", 1);
  Retreat(handles_[kFinaleTanks + 1], kEnemySpawn, 1);
  Retreat(handles_[kFinaleTanks + 2], kEnemySpawn, 1);
  ArmTimer(kNextFinaleStepAt, kWithdrawalStepDelay);
  PlayTracked("Nmisn02-Win4.wav");
}

// F7
void ORLA02::WreckCafeAndHangar() {
  if (!bools_[kTanksWithdrawn]) return;
  if (Passed(kNextFinaleStepAt) && FireOnce(bools_[kGeyserTankBuilt])) {
    DamageIfAround(kCafe, kBuildingDamage);
    handles_[kGeyserTank] = PlaceNear("svtank", kEnemyTeam, handles_[kCamGeyserTap]);
    Retreat(handles_[kGeyserTank], "climax_path2", 1);
  }
  if (Distance(kFinaleTanks, kCamGeyserTap) < kTankAtCamGeyser && FireOnce(bools_[kLeadTankPastGeyser])) {
    Retreat(handles_[kFinaleTanks], "climax_path2", 1);
    for (int k = 1; k <= 2; ++k) {
      handles_[kCutSceneFighters + k] = BuildEnemy("svfigh", "solar_spot");
      Retreat(handles_[kCutSceneFighters + k], "camera_pass", 1);
    }
    Damage(handles_[kHangar], kBuildingDamage);
    ArmTimer(kNextFinaleStepAt, kStoresDelay);
  }
}

// F8
void ORLA02::WreckStoresAndPower() {
  if (bools_[kLeadTankPastGeyser] && Passed(kNextFinaleStepAt) && FireOnce(bools_[kBuildingsDestroyed])) {
    for (HandleSlot slot : kStores) {
      DamageIfAround(slot, kBuildingDamage);
    }
    Retreat(handles_[kFinaleTanks + 1], "solar_spot", 1);
    Retreat(handles_[kGeyserTank], kEnemySpawn, 1);
    handles_[kFinalePowerPlant] = BuildObject("abwpow", kAbandonedBaseTeam, "sucker_spot");
  }
  if (bools_[kBuildingsDestroyed] && Distance(kFinaleTanks, kFinalePowerPlant) < kTankAtPowerPlant &&
      FireOnce(bools_[kPowerPlantAttacked])) {
    Attack(handles_[kFinaleTanks], handles_[kFinalePowerPlant], 1);
    ArmTimer(kFinaleEndsAt, kFinaleEndDelay);
  }
}

// F9: the player's cancel, the lead tank gone or the last step's time ends
// the finale, and the mission is won.
void ORLA02::EndFinale() {
  if (!bools_[kFinaleCameraRunning] || bools_[kWon]) return;
  if (!CameraCancelled() && Around(kFinaleTanks) && !Passed(kFinaleEndsAt)) return;
  bools_[kFinaleRunning] = false;
  CameraFinish();
  StopAudioMessage(handles_[kTrackedMessage]);
  EndMission(Ending::kWin, "ORLA02wn.des");
  bools_[kWon] = true;
}

// ---- losses ----

// Each loss has its own latch; more than one may be reported in a frame, and
// the host keeps the first.
void ORLA02::CheckLosses() {
  if (bools_[kSecondPadReminder] && Passed(kPadDeadline) && !bools_[kPlayerAtPad] && !bools_[kLost]) {
    EndMission(Ending::kLoss, "ORLA02fl5.des", kPadLossDelay);
    bools_[kLost] = true;
  }
  if (!bools_[kTowerLost] && !bools_[kBaseAttacked] && !bools_[kAllClear] && !Around(kCommandTower)) {
    LoseDefence("Nmisn02-Fail1.wav", kTowerLost, bools_[kTurretObjectiveMet] ? "ORLA02fl2.des" : "ORLA02fl1.des");
  }
  if (!bools_[kSolarArrayLost] && !bools_[kFinaleTanksLinedUp] && !bools_[kAllClear] && !Around(kSolarArray)) {
    LoseDefence("Nmisn02-Fail2.wav", kSolarArrayLost, "ORLA02fl3.des");
  }
  if (bools_[kBaseCutSceneEnded] && !bools_[kTransportLost] && !bools_[kTransportsAtPad] &&
      (!Alive(kTransportOne) || !Alive(kTransportTwo))) {
    AudioMessage("Nmisn02-Fail3.wav", false);
    ShowObjectives({{"misn0311.otf", Goal::kDone}, {"misn0312.otf", Goal::kDone}, {"misn0303.otf", Goal::kFailed}});
    bools_[kLost] = true;
    bools_[kTransportLost] = true;
    EndMission(Ending::kLoss, "ORLA02fl4.des", kDefenceLossDelay);
  }
  const bool padOrLanderGone = !Around(kLaunchPad) || (bools_[kBaseCutSceneEnded] && !Around(kLander));
  if (padOrLanderGone && !bools_[kLost]) {
    EndMission(Ending::kLoss, "ORLA02fl7.des", kPadLossDelay);
    bools_[kLost] = true;
  }
}

void ORLA02::LoseDefence(const char* message, int latch, const char* debriefing) {
  AudioMessage(message, false);
  ShowObjectives({{"misn0311.otf", Goal::kFailed}, {"misn0312.otf", Goal::kOpen}});
  bools_[kLost] = true;
  bools_[latch] = true;
  EndMission(Ending::kLoss, debriefing, kDefenceLossDelay);
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA02; }
