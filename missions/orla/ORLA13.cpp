// The thirteenth campaign mission of the first faction: a pilot rescue.
// After a two-part opening camera, three groups of three stranded pilots
// appear one after another; the player brings an APC to each site and the
// pilots walk to it and board. Alien waves come every 180 s from twelve
// minutes in; after the third the enemy base gives up (its vehicles turn
// neutral and flee, its barracks, towers and power plants join the player),
// and after the fifth the player rescues the pilots of the enemy barracks
// too and brings the APC home to win. Losing the recycler, a waiting pilot,
// the barracks or the APC that carries its pilots loses.
//
// Built as the game's ORLA13 and the editor's ORLA13Editor.
#include <new>

#include "MissionKit.h"
#include "ORLA13Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "Random.h"
#include "SavedCounters.h"
#include "SetPieces.h"
#include "SlotFiling.h"
#include "TeamPlans.h"

namespace {

using namespace orla13;

constexpr int kOrderPriority = 1;
constexpr int kAlienTeam = 3;

// Seconds.
constexpr float kFirstShotLength = 12.0f;
constexpr float kSecondShotLength = 15.0f;
constexpr float kFirstWaveDelay = 720.0f;
constexpr float kWaveInterval = 180.0f;
constexpr float kFirstRescueDelay = 15.0f;
constexpr float kNextRescueDelay = 10.0f;
constexpr float kBoardingTime = 25.0f;
constexpr float kApcShotLength = 3.0f;
constexpr float kBarracksShotLength = 20.0f;
constexpr float kBarracksPilotsMessageDelay = 15.0f;
constexpr float kHealingInterval = 1.0f;
constexpr float kLossDelay = 10.0f;
constexpr float kBarracksLossDelay = 5.0f;
constexpr float kPilotLossDelay = 15.0f;
constexpr float kWinDelay = 10.0f;

// Distances.
constexpr float kApcNearFirstSite = 240.0f;
constexpr float kApcAtSite = 80.0f;
constexpr float kApcAtBarracks = 160.0f;
constexpr float kPlayerNearFirstSite = 160.0f;
constexpr float kBoardingReach = 15.0f;
constexpr float kEnemyNearPlayer = 120.0f;
constexpr float kApcHome = 240.0f;

constexpr int kBarracksMaxHealth = 100000;
constexpr int kBarracksHealing = 5000;
constexpr int kExtraEnemyPilots = 30;
constexpr int kStartingPlayerScrap = 30;
constexpr int kStartingEnemyScrap = 45;
// The APC shots look at the APC from this offset.
constexpr float kApcShotOffset = 10.0f;

// clang-format off
constexpr SetPiece kBase[] = {
    {"avrecy", "avrecy",  kPlayerTeam, Degrees(65),  kRecycler},
    {"svrecy", "svrecy",  kEnemyTeam,  Degrees(180), kEnemyRecycler},
    {"sbbarr", "sbbarr",  kEnemyTeam,  Degrees(65),  kBarracks},
    {"avturr", "avturr",  kPlayerTeam, Degrees(0)},
    {"sbhqcp", "sbhqcp",  kEnemyTeam,  Degrees(65)},
    {"hvsav",  "hvsav",   kAlienTeam,  Degrees(0)},
    {"svmuf",  "svmuf",   kEnemyTeam,  Degrees(0)},
    {"svslf",  "svslf",   kEnemyTeam,  Degrees(0)},
    {"svscav", "svscav1", kEnemyTeam,  Degrees(180)},
    {"svscav", "svscav2", kEnemyTeam,  Degrees(170)},
};
constexpr SetPiece kPowerAndTowers[] = {
    {"sblpow", "sblpow1", kEnemyTeam, Degrees(0), kFirstPowerPlant,         Placement::kObject},
    {"sblpow", "sblpow2", kEnemyTeam, Degrees(0), Nth(kFirstPowerPlant, 1), Placement::kObject},
    {"sbtowe", "sbtowe1", kEnemyTeam, Degrees(0), kFirstTower,              Placement::kObject},
    {"sbtowe", "sbtowe2", kEnemyTeam, Degrees(0), Nth(kFirstTower, 1),      Placement::kObject},
    {"sbtowe", "sbtowe3", kEnemyTeam, Degrees(0), Nth(kFirstTower, 2),      Placement::kObject},
    {"sbtowe", "sbtowe4", kEnemyTeam, Degrees(0), Nth(kFirstTower, 3),      Placement::kObject},
};

struct NavCamera {
  const char* path;
  const char* name;
};
constexpr NavCamera kNavCameras[] = {
    {"apcamr0", "Foothill Geysers"}, {"apcamr1", "Canyon Geysers"}, {"apcamr2", "KOR Base"},
    {"apcamr3", "Plateau Geysers"}};

// A rescue site: its latches and timers, its camera, where its pilots stand
// and the message its end plays.
struct RescueSite {
  Bool open, done, boarding;
  Float opensAt, boardingEnds;
  HandleSlot camera;
  const char* site;
  const char* pilots[kPilotsPerRescue];
  const char* name;
  const char* endMessage;
};
constexpr RescueSite kSites[kRescues] = {
    {kRescueOneOpen, kRescueOneDone, kRescueOneBoarding, kRescueOneOpensAt, kRescueOneBoardingEnds,
     kFirstRescueCamera, "rescue1", {"help1", "help2", "help3"}, "Rescue 1", "Nmisn13-D1.wav"},
    {kRescueTwoOpen, kRescueTwoDone, kRescueTwoBoarding, kRescueTwoOpensAt, kRescueTwoBoardingEnds,
     Nth(kFirstRescueCamera, 1), "rescue2", {"help4", "help5", "help6"}, "Rescue 2", "Nmisn13-D2.wav"},
    {kRescueThreeOpen, kRescueThreeDone, kRescueThreeBoarding, kRescueThreeOpensAt, kRescueThreeBoardingEnds,
     Nth(kFirstRescueCamera, 2), "rescue3", {"help7", "help8", "help9"}, "Rescue 3", "Nmisn13-D3.wav"},
};

// Where each of the three choices of an alien wave lands its three aliens.
constexpr int kWaveChoices = 3;
constexpr const char* kAlienPaths[kWaveChoices][3] = {
    {"alien1", "alien2", "alien5"}, {"alien3", "alien4", "alien1"}, {"alien5", "alien6", "alien3"}};
// clang-format on

class ORLA13 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    for (Float k : SlotsFromTo(kNextAlienWave, kRescueThreeBoardingEnds)) Disarm(k);
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void PruneEnemyVehicles();
  void BuildMap();
  void RunFirstOpeningShot();
  void RunSecondOpeningShot();
  void FollowProductionBuildings();
  void ShowObjectives();
  void CheckFactory();
  void ChooseApc();
  void HintWithoutApc();
  void CheckPilotLoss();
  void BoardPilots();
  void OpenRescueOne();
  void StartRescueOneBoarding();
  void RunBoardingCamera();
  void EndRescueOne();
  void RunRescueEndCamera();
  void OpenRescueTwo();
  void RunRescueTwo();
  void RunRescueThree();
  void KeepBarracksHealthy();
  void SendAlienWave();
  void WarnOfFirstWave();
  void SurrenderEnemyBase();
  void RunFourthWave();
  void RunBarracksCamera();
  void RunFifthWave();
  void BringOutBarracksPilots();
  void CheckApcLoss();
  void CheckWin();
  void CheckRecyclerLoss();

  UnitList Apcs() { return ListOf(kApcList); }
  UnitList EnemyVehicles() { return ListOf(kEnemyVehicleList); }
  bool ChooseApcWithin(HandleSlot mark, float distance);
  void OpenRescue(const RescueSite& r);
  bool StartBoarding(const RescueSite& r);
  bool BoardingOver(const RescueSite& r);
  bool ApcShotOver();
  bool RescueWaiting(const RescueSite& r) { return Around(r.camera) && !bools_[r.boarding]; }
};

// ---- filing new objects ----

void ORLA13::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h, RecyclerName{"Texas"});
  if (o.team == kPlayerTeam) {
    if (o.LabelBegins("apc") || o.IsClass("CLASS_APC")) Apcs().Append(h);
    return;
  }
  if (o.team == kEnemyTeam && IsVehicleOdf(o.rawName)) EnemyVehicles().Append(h);
  if (o.IsClass("CLASS_TURRETTANK")) Roam(h);
}

// ---- the frame ----

void ORLA13::Update() {
  StandardFramePrologue();
  PruneEnemyVehicles();
  handles_[kPlayer] = GetPlayerHandle();

  BuildMap();
  RunFirstOpeningShot();
  RunSecondOpeningShot();
  FollowProductionBuildings();
  ShowObjectives();
  CheckFactory();
  ChooseApc();
  HintWithoutApc();
  CheckPilotLoss();
  BoardPilots();
  OpenRescueOne();
  StartRescueOneBoarding();
  RunBoardingCamera();
  EndRescueOne();
  RunRescueEndCamera();
  OpenRescueTwo();
  RunRescueTwo();
  RunRescueThree();
  KeepBarracksHealthy();
  SendAlienWave();
  WarnOfFirstWave();
  SurrenderEnemyBase();
  RunFourthWave();
  RunBarracksCamera();
  RunFifthWave();
  BringOutBarracksPilots();
  CheckApcLoss();
  CheckWin();
  CheckRecyclerLoss();
}

void ORLA13::PruneEnemyVehicles() { EnemyVehicles().PruneGone(); }

void ORLA13::BuildMap() {
  if (bools_[kMapBuilt]) return;
  engine.useQX1Pilots(kPlayerTeam) = true;
  engine.useQX1Pilots(kEnemyTeam) = true;
  BuildPieces(kBase);
  SetTeamPlan(engine, "misn14.aip");
  CountBy(engine.currentPilots(kEnemyTeam), kExtraEnemyPilots);
  SetScrap(kPlayerTeam, kStartingPlayerScrap);
  SetScrap(kEnemyTeam, kStartingEnemyScrap);
  for (const NavCamera& nav : kNavCameras) BuildNavCamera(nav.path, nav.name);
  BuildPieces(kPowerAndTowers);

  bools_[kMapBuilt] = true;
  bools_[kFirstOpeningShot] = true;
  ArmTimer(kNextBarracksHealing, kHealingInterval);
  CameraReady();
  ArmTimer(kCameraShotEnd, kFirstShotLength);
  handles_[kCameraShotMessage] = AudioMessage("Nmisn13-A.wav", false);
  if (Alive(kBarracks)) {
    SetMaxHealth(handles_[kBarracks], kBarracksMaxHealth);
    ArmTimer(kNextBarracksHealing, kHealingInterval);
  }
}

void ORLA13::RunFirstOpeningShot() {
  if (!bools_[kFirstOpeningShot]) return;
  CameraPath("cam_path1", 2000, 5000, handles_[kRecycler]);
  if (!Passed(kCameraShotEnd) && !CameraCancelled()) return;
  bools_[kFirstOpeningShot] = false;
  bools_[kSecondOpeningShot] = true;
  ArmTimer(kCameraShotEnd, kSecondShotLength);
}

void ORLA13::RunSecondOpeningShot() {
  if (!bools_[kSecondOpeningShot]) return;
  CameraPath("cam_path2", 2000, 2000, handles_[kRecycler]);
  if (!Passed(kCameraShotEnd) && !CameraCancelled()) return;
  StopAudioMessage(handles_[kCameraShotMessage]);
  bools_[kSecondOpeningShot] = false;
  CameraFinish();
  bools_[kRebuildObjectives] = true;
  ArmTimer(kNextAlienWave, kFirstWaveDelay);
  ArmTimer(kRescueOneOpensAt, kFirstRescueDelay);
}

// A replacement building counts as the same objective.
void ORLA13::FollowProductionBuildings() {
  handles_[kRecycler] = engine.recycler(kPlayerTeam);
  handles_[kPlayerFactory] = engine.factory(kPlayerTeam);
  handles_[kEnemyRecycler] = engine.recycler(kEnemyTeam);
}

void ORLA13::ShowObjectives() {
  if (!bools_[kRebuildObjectives]) return;
  ClearObjectives();
  AddObjectiveLine("misn1401.otf", DoneIf(bools_[kFactoryBuilt]));
  if (bools_[kRescueThreeDone]) {
    AddObjectiveLine("misn1402.otf", Goal::kDone);
  } else if (bools_[kRescueOneOpen]) {
    AddObjectiveLine("misn1402.otf", Goal::kOpen);
  }
  if (bools_[kBarracksRescueOpen]) AddObjectiveLine("misn1403.otf", Goal::kOpen);
  bools_[kRebuildObjectives] = false;
}

void ORLA13::CheckFactory() {
  if (bools_[kFactoryBuilt] || !Alive(kPlayerFactory)) return;
  if (!SlotIsClass(kPlayerFactory, "CLASS_FACTORY")) return;
  bools_[kFactoryBuilt] = true;
  bools_[kRebuildObjectives] = true;
}

// The first listed APC within the distance of the mark is the one the open
// rescue takes.
// The list keeps destroyed APCs; one that is not alive never qualifies, even
// while its wreck is still in the world.
bool ORLA13::ChooseApcWithin(HandleSlot mark, float distance) {
  const UnitList apcs = Apcs();
  for (int k = 0; k < apcs.Size(); ++k) {
    if (!Alive(Nth(kFirstApc, k)) || Distance(Nth(kFirstApc, k), mark) >= distance) continue;
    handles_[kChosenApc] = apcs[k];
    bools_[kApcChosen] = true;
    return true;
  }
  return false;
}

void ORLA13::ChooseApc() {
  const RescueSite& first = kSites[0];
  if (!bools_[kApcChosen] && bools_[first.open] && !bools_[first.done]) {
    bools_[kNoApcNearRescueOne] = true;
    const UnitList apcs = Apcs();
    for (int k = 0; k < apcs.Size(); ++k) {
      if (Distance(Nth(kFirstApc, k), first.camera) < kApcNearFirstSite) bools_[kNoApcNearRescueOne] = false;
    }
    ChooseApcWithin(first.camera, kApcAtSite);
  }
  for (const RescueSite& r : {kSites[1], kSites[2]}) {
    if (!bools_[kApcChosen] && bools_[r.open] && !bools_[r.done]) ChooseApcWithin(r.camera, kApcAtSite);
  }
  if (!bools_[kApcChosen] && bools_[kBarracksRescueOpen]) ChooseApcWithin(kBarracks, kApcAtBarracks);
}

void ORLA13::HintWithoutApc() {
  const HandleSlot camera = kSites[0].camera;
  if (!Around(camera) || Distance(kPlayer, camera) >= kPlayerNearFirstSite || bools_[kNoApcHintPlayed] ||
      !bools_[kNoApcNearRescueOne]) {
    return;
  }
  AudioMessage("Nmisn13-E.wav", false);
  bools_[kNoApcHintPlayed] = true;
}

// A pilot lost while a rescue still waits for its APC loses; once boarding
// has begun, a pilot lost on the way does not.
void ORLA13::CheckPilotLoss() {
  if (bools_[kLost]) return;
  bool waiting = false;
  for (const RescueSite& r : kSites) waiting = waiting || RescueWaiting(r);
  bool pilotLost = false;
  for (int k = 0; k < kPilotsPerRescue; ++k) pilotLost = pilotLost || !Alive(Nth(kFirstPilot, k));
  if (!waiting || !pilotLost) return;
  AudioMessage("Nmisn13-Fail2.wav", false);
  EndMission(Ending::kLoss, "ORLA13fl2.des", kPilotLossDelay);
  bools_[kLost] = true;
}

void ORLA13::BoardPilots() {
  if (!bools_[kRescueOneBoarding] && !bools_[kRescueTwoBoarding] && !bools_[kRescueThreeBoarding] &&
      !bools_[kBarracksRescueOpen]) {
    return;
  }
  for (HandleSlot k : SlotsFrom(kFirstPilot, kPilotsPerRescue)) {
    if (Around(k) && Distance(k, kChosenApc) < kBoardingReach) RemoveObject(handles_[k]);
  }
}

// The site's camera cannot be destroyed; its pilots stand guard until an APC comes.
void ORLA13::OpenRescue(const RescueSite& r) {
  bools_[r.open] = true;
  const Handle camera = BuildObject(kNavCameraOdf, kPlayerTeam, r.site);
  handles_[r.camera] = camera;
  SetMaxHealth(camera, 0);
  for (int k = 0; k < kPilotsPerRescue; ++k) {
    handles_[kFirstPilot + k] = BuildObject("aspilo", kPlayerTeam, r.pilots[k]);
    Defend(handles_[kFirstPilot + k], kOrderPriority);
  }
  SetObjectiveName(camera, r.name);
  SetObjectiveOn(camera);
}

bool ORLA13::StartBoarding(const RescueSite& r) {
  if (!Around(r.camera) || !bools_[kApcChosen] || bools_[r.boarding] || Distance(kChosenApc, r.camera) >= kApcAtSite) {
    return false;
  }
  bools_[r.boarding] = true;
  for (HandleSlot k : SlotsFrom(kFirstPilot, kPilotsPerRescue)) {
    Goto(handles_[k], handles_[kChosenApc], kOrderPriority);
  }
  ArmTimer(r.boardingEnds, kBoardingTime);
  AudioMessage("Nmisn13-C.wav", false);
  return true;
}

// Boarding ends 25 s after it began: the pilots still on their way, and the
// site's camera, are taken away. The caller plays the end message.
bool ORLA13::BoardingOver(const RescueSite& r) {
  if (!bools_[r.boarding] || !Passed(r.boardingEnds) || bools_[r.done]) return false;
  for (HandleSlot k : SlotsFrom(kFirstPilot, kPilotsPerRescue)) {
    if (Alive(k)) RemoveObject(handles_[k]);
  }
  if (Alive(r.camera)) RemoveObject(handles_[r.camera]);
  bools_[r.done] = true;
  bools_[kApcChosen] = false;
  return true;
}

// The short shot of the APC that the first rescue's boarding and end show.
bool ORLA13::ApcShotOver() {
  CameraObject(handles_[kChosenApc], kApcShotOffset, kApcShotOffset, kApcShotOffset, handles_[kChosenApc]);
  if (!CameraCancelled() && !Passed(kCameraShotEnd)) return false;
  CameraFinish();
  return true;
}

void ORLA13::OpenRescueOne() {
  if (!Passed(kRescueOneOpensAt) || bools_[kRescueOneOpen]) return;
  AudioMessage("Nmisn13-B.wav", false);
  OpenRescue(kSites[0]);
  bools_[kRebuildObjectives] = true;
}

void ORLA13::StartRescueOneBoarding() {
  if (!StartBoarding(kSites[0])) return;
  ArmTimer(kCameraShotEnd, kApcShotLength);
  CameraReady();
  bools_[kBoardingCamera] = true;
}

void ORLA13::RunBoardingCamera() {
  if (bools_[kBoardingCamera] && ApcShotOver()) bools_[kBoardingCamera] = false;
}

// The camera is made ready for the shot of the APC before the end message.
void ORLA13::EndRescueOne() {
  if (!BoardingOver(kSites[0])) return;
  ArmTimer(kRescueTwoOpensAt, kNextRescueDelay);
  CameraReady();
  AudioMessage(kSites[0].endMessage, false);
  bools_[kRescueEndCamera] = true;
  ArmTimer(kCameraShotEnd, kApcShotLength);
}

void ORLA13::RunRescueEndCamera() {
  if (bools_[kRescueEndCamera] && ApcShotOver()) bools_[kRescueEndCamera] = false;
}

void ORLA13::OpenRescueTwo() {
  if (Passed(kRescueTwoOpensAt) && !bools_[kRescueTwoOpen]) OpenRescue(kSites[1]);
}

void ORLA13::RunRescueTwo() {
  StartBoarding(kSites[1]);
  if (!BoardingOver(kSites[1])) return;
  AudioMessage(kSites[1].endMessage, false);
  ArmTimer(kRescueThreeOpensAt, kNextRescueDelay);
}

void ORLA13::RunRescueThree() {
  if (Passed(kRescueThreeOpensAt) && !bools_[kRescueThreeOpen]) OpenRescue(kSites[2]);
  StartBoarding(kSites[2]);
  if (!BoardingOver(kSites[2])) return;
  AudioMessage(kSites[2].endMessage, false);
  bools_[kRebuildObjectives] = true;
}

void ORLA13::KeepBarracksHealthy() {
  if (!Alive(kBarracks) || !Passed(kNextBarracksHealing)) return;
  AddHealth(handles_[kBarracks], kBarracksHealing);
  ArmTimer(kNextBarracksHealing, kHealingInterval);
}

// Each wave lands three aliens at one of three sets of places, drawn from
// the clock-seeded generator.
void ORLA13::SendAlienWave() {
  if (!Passed(kNextAlienWave)) return;
  CountUp(ints_[kAlienWaves]);
  bools_[kFirstWaveArrived] = true;
  const int choice = RandomIntUpTo(kWaveChoices - 1);
  ConsoleLine("x is: %d", choice);
  for (const char* path : kAlienPaths[choice]) BuildObject("hvsav", kAlienTeam, path);
  ArmTimer(kNextAlienWave, kWaveInterval);
}

void ORLA13::WarnOfFirstWave() {
  if (bools_[kFirstWaveArrived] && FireOnce(bools_[kFirstWaveWarned])) AudioMessage("Nmisn13-F.wav", false);
}

// After the third wave the enemy base gives up: its vehicles turn neutral
// and flee, its buildings join the player.
void ORLA13::SurrenderEnemyBase() {
  if (ints_[kAlienWaves] <= 2 || bools_[kEnemySurrendered]) return;
  AudioMessage("Nmisn13-I.wav", false);
  AudioMessage("Nmisn13-J.wav", false);
  bools_[kEnemySurrendered] = true;
  const UnitList vehicles = EnemyVehicles();
  for (int k = 0; k < vehicles.Size(); ++k) {
    SetTeamNum(vehicles[k], kNeutralTeam);
    Retreat(vehicles[k], "escape", kOrderPriority);
  }
  constexpr HandleSlot kJoining[] = {
      kBarracks,           kFirstTower,      Nth(kFirstTower, 1),     Nth(kFirstTower, 2),
      Nth(kFirstTower, 3), kFirstPowerPlant, Nth(kFirstPowerPlant, 1)};
  for (HandleSlot k : kJoining) {
    if (Alive(k)) SetTeamNum(handles_[k], kPlayerTeam);
  }
}

// With no enemy near the player, a camera shows the barracks.
void ORLA13::RunFourthWave() {
  if (ints_[kAlienWaves] <= 3 || bools_[kFourthWaveDone] || !bools_[kRescueThreeBoarding]) return;
  SetScrap(kEnemyTeam, 0);
  handles_[kCameraShotMessage] = AudioMessage("Nmisn13-K.wav", false);
  bools_[kFourthWaveDone] = true;
  const Handle nearest = NearestEnemy(handles_[kPlayer]);
  bools_[kBarracksCamera] = ObjectDistance(handles_[kPlayer], nearest) > kEnemyNearPlayer;
  if (!bools_[kBarracksCamera]) return;
  ArmTimer(kCameraShotEnd, kBarracksShotLength);
  CameraReady();
}

void ORLA13::RunBarracksCamera() {
  if (!bools_[kBarracksCamera]) return;
  CameraPath("camera_path", 2500, 1200, handles_[kBarracks]);
  if (!Passed(kCameraShotEnd) && !CameraCancelled()) return;
  StopAudioMessage(handles_[kCameraShotMessage]);
  bools_[kBarracksCamera] = false;
  CameraFinish();
}

void ORLA13::RunFifthWave() {
  if (ints_[kAlienWaves] <= 4) return;
  if (!bools_[kFifthWaveDone] && bools_[kRescueThreeBoarding]) {
    SetScrap(kEnemyTeam, 0);
    AudioMessage("Nmisn13-L.wav", false);
    bools_[kFifthWaveDone] = true;
    if (Alive(kBarracks)) {
      SetObjectiveOn(handles_[kBarracks]);
      SetObjectiveName(handles_[kBarracks], "Rescue KOR");
    } else {
      EndMission(Ending::kLoss, "ORLA13fl3.des", kBarracksLossDelay);
    }
  }
  if (ints_[kApcCount] > 0 && !bools_[kBarracksRescueOpen] && bools_[kRescueThreeBoarding]) {
    AudioMessage("Nmisn13-M.wav", false);
    bools_[kBarracksRescueOpen] = true;
    bools_[kRebuildObjectives] = true;
  }
}

void ORLA13::BringOutBarracksPilots() {
  if (!bools_[kBarracksPilotsOut] && bools_[kBarracksRescueOpen] && Distance(kChosenApc, kBarracks) < kApcAtBarracks) {
    bools_[kBarracksPilotsOut] = true;
    ArmTimer(kBarracksPilotsMessageAt, kBarracksPilotsMessageDelay);
    AudioMessage("Nmisn13-C.wav", false);
    const Vector barracks = OffsetFrom(handles_[kBarracks], {});
    for (HandleSlot k : SlotsFrom(kFirstPilot, kPilotsPerRescue)) {
      handles_[k] = BuildObject("sspilo", kPlayerTeam, barracks);
      Goto(handles_[k], handles_[kChosenApc], kOrderPriority);
    }
  }
  if (bools_[kBarracksPilotsOut] && Passed(kBarracksPilotsMessageAt)) {
    Disarm(kBarracksPilotsMessageAt);
    AudioMessage("Nmisn13-N.wav", false);
  }
}

void ORLA13::CheckApcLoss() {
  if (bools_[kLost] || !bools_[kBarracksPilotsOut] || Alive(kChosenApc)) return;
  AudioMessage("Nmisn13-O.wav", false);
  AudioMessage("Nmisn13-Fail3.wav", false);
  EndMission(Ending::kLoss, "ORLA13fl3.des", kLossDelay);
  bools_[kLost] = true;
}

void ORLA13::CheckWin() {
  if (bools_[kWon] || !bools_[kBarracksPilotsOut] || Distance(kChosenApc, kRecycler) >= kApcHome) return;
  bools_[kWon] = true;
  EndMission(Ending::kWin, "ORLA13wn1.des", kWinDelay);
  AudioMessage("Nmisn13-Win.wav", false);
}

void ORLA13::CheckRecyclerLoss() {
  if (bools_[kLost] || Alive(kRecycler)) return;
  AudioMessage("Nmisn13-Fail1.wav", false);
  EndMission(Ending::kLoss, "ORLA13fl1.des", kLossDelay);
  bools_[kLost] = true;
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA13; }
