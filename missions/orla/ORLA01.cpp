// The first campaign mission of the first faction. The player starts beside a
// small base; an opening cut-scene follows a lander and then a tank while a
// neutral recycler drives onto a geyser, and hands the recycler to the player
// when it ends. The player escorts its first scavenger to a field of scrap,
// where team-2 fighters start to arrive and keep arriving. Once shot, the
// scavenger falls back to the communications bunker; a second scavenger then
// drives in with an ambush after it, and its arrival at the bunker wins. The
// player, either scavenger, the bunker or the recycler dying loses.
//
// Built as the game's ORLA01 and the editor's ORLA01Editor.
#include <new>

#include "CameraMoves.h"
#include "MissionKit.h"
#include "ORLA01Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "SetPieces.h"

namespace {

using namespace orla01;

// Distances that move the script on.
constexpr float kMarkedScrapReach = 60.0f;  // first scavenger to the marked scrap
constexpr float kScrapFieldReach = 160.0f;  // first scavenger to point 0 of "scrapfield"
constexpr float kBunkerFallBack = 240.0f;   // first scavenger back at the bunker
constexpr float kBunkerArrival = 160.0f;    // second scavenger at the bunker: the win

// Fighter stream and escort timing, in seconds.
constexpr float kFirstStreamFighterDelay = 30.0f;
constexpr float kStreamFighterInterval = 45.0f;
constexpr float kHealingInterval = 1.0f;
constexpr int kHealingAmount = 200;
constexpr float kAmbushDelay = 5.0f;
constexpr int kWinHealing = 1000;

// The neutral recycler that drives onto the geyser during the opening, and
// where the opening's objects stand beside the geyser, hangar and "abmbld".
constexpr const char* kRecyclerOdf = "avrecy1";
constexpr Vector kRecyclerFromGeyser{-5.0f, 20.0f, 0.0f};
constexpr Vector kNavFromGeyser{0.0f, 0.0f, 50.0f};
constexpr Vector kPowerUpFromHangar{20.0f, 0.0f, -25.0f};
constexpr Vector kTechFromMbld{10.0f, 0.0f, -20.0f};

// The cut-scenes: the camera's height and each path's speed.
constexpr int kCutSceneHeight = 1200;
constexpr int kLanderCamSpeed = 1000;
constexpr int kTankCamSpeed = 4000;

constexpr int kStartingScrap = 5;
constexpr int kStartingPilots = 2;

// clang-format off
// The four pilotless vehicles parked for the opening, facing west.
constexpr SetPiece kIntroVehicles[] = {
    {"avtank",   "avtank", kPlayerTeam, Degrees(270), kNoSlot, Placement::kPilotless},
    {"avltnkNL", "avltnk", kPlayerTeam, Degrees(270), kNoSlot, Placement::kPilotless},
    {"avhraz",   "avhraz", kPlayerTeam, Degrees(270), kNoSlot, Placement::kPilotless},
    {"avfigh",   "avfigh", kPlayerTeam, Degrees(270), kNoSlot, Placement::kPilotless},
};
constexpr SetPiece kBunkerAndHangar[] = {
    {"abcomm", "abcomm", kPlayerTeam, Degrees(45), kBunker},
    {"abhang", "abhang", kPlayerTeam, Degrees(90), kHangar},
};
constexpr SetPiece kPowerAndTowers[] = {
    {"abspow",   "abspow1", kPlayerTeam, 0, kNoSlot, Placement::kObject},
    {"abspow",   "abspow2", kPlayerTeam, 0, kNoSlot, Placement::kObject},
    {"abspow",   "abspow3", kPlayerTeam, 0, kNoSlot, Placement::kObject},
    {"abtowe",   "abtowe1", kPlayerTeam, Degrees(180)},
    {"abtowe",   "abtowe2", kPlayerTeam, Degrees(180)},
    {"spabtowe", "abtowe3", kPlayerTeam, 0, kNoSlot, Placement::kObject},
    {"abmbld",   "abmbld",  kPlayerTeam, Degrees(180), kMbld},
};
constexpr SetPiece kArrivals[] = {
    {"avlandart",  "landerspawn", kPlayerTeam, Degrees(45), kLander},
    {"avslowtank", "dummyspawn",  kPlayerTeam, 0, kIntroTank, Placement::kObject},
};
// clang-format on

class ORLA01 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  ORLA01() { KeepAudioIdInHandle(kWaitedMessage); }

  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    floats_[kNextHealing] = kNever;
    floats_[kAmbushAt] = kNever;
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildSetPieces();
  void RunFirstIntroCamera();
  void StartIntroTankDrive();
  void RunSecondIntroCamera();
  void GiveStartingScrap();
  void ShowOpeningObjectives();
  void CheckMarkedScrap();
  void RunFighterStream();
  void CheckScavengerShot();
  void CheckLoss();
  void SendSecondScavenger();
  void HealFirstScavenger();
  void SendAmbush();
  void CheckWin();

  bool CutSceneOver(const char* path, int speed, HandleSlot target);
  void FileFighter(Handle h);
  Handle BuildFighterAt(const char* path);
  float DistanceToScrapField() { return DistanceToPath(kFirstScavenger, "scrapfield"); }
};

// ---- filing new objects ----

void ORLA01::ObjectAdded(Handle h) {
  SPMission::ObjectAdded(h);
  const ObjectFacts o = ReadObjectFacts(h);
  ApplySkill(h);
  // The map's own objects are left alone.
  if (engine.updateCount() <= 1) return;

  const bool scavenger = o.IsClass("CLASS_SCAVENGER") || o.IsClass("CLASS_SCAVENGERH");
  if (o.team == kPlayerTeam && scavenger && !o.HasProductionLabel() && !handles_[kFirstScavenger]) {
    handles_[kFirstScavenger] = h;
    bools_[kFirstScavengerFiled] = true;
  } else if (o.team == kEnemyTeam && o.NameBegins("svfigh")) {
    FileFighter(h);
  }
}

// The first fighter patrols and is marked; each later one is sent once, as it
// arrives: at the first scavenger when that is in the scrap field, else on patrol.
void ORLA01::FileFighter(Handle h) {
  if (FireOnce(bools_[kFirstFighterFiled])) {
    Goto(h, "enemy1patrol", 0);
    SetObjectiveOn(h);
  } else if (DistanceToScrapField() < kScrapFieldReach) {
    Attack(h, handles_[kFirstScavenger], 1);
  } else {
    Goto(h, "enemy2patrol", 0);
  }
}

// ---- the frame ----

void ORLA01::Update() {
  StandardFramePrologue();
  handles_[kPlayer] = GetPlayerHandle();

  BuildSetPieces();
  RunFirstIntroCamera();
  StartIntroTankDrive();
  RunSecondIntroCamera();
  GiveStartingScrap();
  ShowOpeningObjectives();
  CheckMarkedScrap();
  RunFighterStream();
  CheckScavengerShot();
  CheckLoss();
  SendSecondScavenger();
  HealFirstScavenger();
  SendAmbush();
  CheckWin();
}

void ORLA01::BuildSetPieces() {
  if (bools_[kSetPiecesBuilt]) return;
  ::BuildSetPieces(kIntroVehicles, engine, handles_);

  handles_[kGeyser] = BuildObject("QXRgysr", kNeutralTeam, "abrecy");
  handles_[kRecycler] = BuildUnitAtPoint(kRecyclerOdf, OffsetFrom(handles_[kGeyser], kRecyclerFromGeyser), engine,
                                         kNeutralTeam, Degrees(90));
  Goto(handles_[kRecycler], handles_[kGeyser], 1);
  handles_[kNavOutpost] = BuildNavCameraAt(OffsetFrom(handles_[kGeyser], kNavFromGeyser), "Outpost 3");
  handles_[kNavScrapField] = BuildNavCamera("scrapfield", "Scrap Field");
  handles_[kMarkedScrap] = GetHandle("specialscrap1");

  ::BuildSetPieces(kBunkerAndHangar, engine, handles_);
  BuildObject("apQXRpopg", kNeutralTeam, OffsetFrom(handles_[kHangar], kPowerUpFromHangar));
  ::BuildSetPieces(kPowerAndTowers, engine, handles_);
  BuildObject("apQXRtech", kNeutralTeam, OffsetFrom(handles_[kMbld], kTechFromMbld));
  ::BuildSetPieces(kArrivals, engine, handles_);

  bools_[kSetPiecesBuilt] = true;
  bools_[kFirstIntroCamera] = true;
  CameraReady();
  handles_[kWaitedMessage] = AudioMessage("Nmisn01-A.wav", false);
}

// Each cut-scene ends when its path is done, when the player cancels, when
// the opening message ends or when the object it follows is gone.
bool ORLA01::CutSceneOver(const char* path, int speed, HandleSlot target) {
  return CameraPath(path, kCutSceneHeight, speed, handles_[target]) || CameraCancelled() ||
         IsAudioMessageDone(handles_[kWaitedMessage]) || !Around(target);
}

void ORLA01::RunFirstIntroCamera() {
  if (!bools_[kFirstIntroCamera] || !CutSceneOver("LanderCam1", kLanderCamSpeed, kLander)) return;
  bools_[kFirstIntroCamera] = false;
  bools_[kStartIntroTankDrive] = true;
}

void ORLA01::StartIntroTankDrive() {
  if (!bools_[kStartIntroTankDrive]) return;
  bools_[kStartIntroTankDrive] = false;
  Goto(handles_[kIntroTank], "TankPath", 1);
  bools_[kSecondIntroCamera] = true;
}

void ORLA01::RunSecondIntroCamera() {
  if (!bools_[kSecondIntroCamera] || !CutSceneOver("LanderCam2", kTankCamSpeed, kIntroTank)) return;
  bools_[kSecondIntroCamera] = false;
  CameraFinish();
  RemoveObject(handles_[kIntroTank]);
  StopAudioMessage(handles_[kWaitedMessage]);
  handles_[kWaitedMessage] = 0;
  SetTeamNum(handles_[kRecycler], kPlayerTeam);
  AudioMessage("Nmisn01-B.wav", false);
  bools_[kRecyclerHandedOver] = true;
  floats_[kNextFighter] = GameTime() + kFirstStreamFighterDelay;
}

// The scrap waits for team 1 to hold some: its capacity comes with the
// recycler, as soon as it is handed over. The engine files that recycler for
// team 1 only in its next update; until it has one, the mission keeps the
// recycler it handed over, which the loss test would otherwise take for lost.
void ORLA01::GiveStartingScrap() {
  if (!bools_[kStartingScrapGiven] && TeamScrapCapacity(kPlayerTeam) > 0) {
    SetScrap(kPlayerTeam, kStartingScrap);
    engine.currentPilots(kPlayerTeam) = kStartingPilots;
    bools_[kStartingScrapGiven] = true;
  }
  if (bools_[kStartingScrapGiven] && engine.recycler(kPlayerTeam)) handles_[kRecycler] = engine.recycler(kPlayerTeam);
}

void ORLA01::ShowOpeningObjectives() {
  if (!bools_[kRecyclerHandedOver] || bools_[kOpeningObjectivesClosed]) return;
  ShowObjectives({{"misn02b1a.otf", DoneIf(!IsPerson(GetPlayerHandle()))},
                  {"misn02b1b.otf", DoneIf(handles_[kFirstScavenger] != 0)},
                  {"misn02b1c.otf", DoneIf(bools_[kScavengerFallsBack])}});
}

void ORLA01::CheckMarkedScrap() {
  if (!bools_[kFirstScavengerFiled] || bools_[kMarkedScrapReached]) return;
  if (Distance(kFirstScavenger, kMarkedScrap) >= kMarkedScrapReach) return;
  BuildFighterAt("enemy1spawn");
  AudioMessage("Nmisn01-C.wav", false);
  bools_[kOpeningObjectivesClosed] = true;
  bools_[kMarkedScrapReached] = true;
}

// Once the first fighter is in, fighters come from "enemy2spawn" for good:
// the first when the scavenger is in the scrap field, then on the timer.
void ORLA01::RunFighterStream() {
  if (bools_[kFirstFighterFiled]) bools_[kFighterPhase] = true;
  if (bools_[kFighterPhase] && !bools_[kRepeatingFighters] && DistanceToScrapField() < kScrapFieldReach) {
    BuildFighterAt("enemy2spawn");
    bools_[kRepeatingFighters] = true;
    floats_[kNextFighter] = GameTime() + kFirstStreamFighterDelay;
  }
  if (bools_[kRepeatingFighters] && Passed(kNextFighter)) {
    BuildFighterAt("enemy2spawn");
    floats_[kNextFighter] = GameTime() + kStreamFighterInterval;
  }
}

void ORLA01::CheckScavengerShot() {
  if (!bools_[kOpeningObjectivesClosed] || !bools_[kRepeatingFighters] || bools_[kScavengerFallsBack]) return;
  if (!(GetLastEnemyShot(handles_[kFirstScavenger]) > 0.0f)) return;
  Follow(handles_[kFirstScavenger], handles_[kBunker], 1);
  ShowObjectives({{"misn02b2.otf", Goal::kOpen}});
  AudioMessage("Nmisn01-D.wav", false);
  SetUserTarget(handles_[kNavOutpost]);
  bools_[kScavengerFallsBack] = true;
}

// The player and the scavengers count only once a scavenger is filed; the
// recycler counts from the start, whatever its handle holds.
void ORLA01::CheckLoss() {
  const bool escortLost = handles_[kFirstScavenger] && (!Alive(kPlayer) || !Alive(kFirstScavenger) ||
                                                        (bools_[kSecondScavengerSent] && !Alive(kSecondScavenger)));
  const bool bunkerLost = handles_[kBunker] && !Alive(kBunker);
  if ((escortLost || bunkerLost || !Alive(kRecycler)) && FireOnce(bools_[kLost])) {
    ShowObjectives({{"misn02b4.otf", Goal::kFailed}});
    handles_[kWaitedMessage] = AudioMessage("Nmisn01-Fail1.wav", false);
  }
  EndAfterMessages(bools_[kLost], {handles_[kWaitedMessage]}, Ending::kLoss, "ORLA01fl.des");
}

void ORLA01::SendSecondScavenger() {
  if (bools_[kSecondScavengerSent] || !Alive(kPlayer) || !bools_[kOpeningObjectivesClosed] || !bools_[kFighterPhase] ||
      Distance(kBunker, kFirstScavenger) >= kBunkerFallBack) {
    return;
  }
  Follow(handles_[kFirstScavenger], handles_[kBunker], 1);
  floats_[kNextFighter] = GameTime() + kStreamFighterInterval;
  CountUp(engine.currentPilots(kPlayerTeam));
  handles_[kSecondScavenger] = BuildUnitAtPath("avscav", "scav2spawn", engine, kPlayerTeam);
  Retreat(handles_[kSecondScavenger], "scav2retreat", 1);
  SetObjectiveOn(handles_[kSecondScavenger]);
  AudioMessage("Nmisn01-E.wav", false);
  floats_[kAmbushAt] = GameTime() + kAmbushDelay;
  bools_[kSecondScavengerSent] = true;
  floats_[kNextHealing] = GameTime() + kHealingInterval;
}

void ORLA01::HealFirstScavenger() {
  if (!Alive(kFirstScavenger) || !bools_[kSecondScavengerSent] || !Passed(kNextHealing)) return;
  AddHealth(handles_[kFirstScavenger], kHealingAmount);
  floats_[kNextHealing] = GameTime() + kHealingInterval;
}

void ORLA01::SendAmbush() {
  if (!Passed(kAmbushAt)) return;
  Handle fighter = BuildFighterAt("enemy3spawn");
  Attack(fighter, handles_[kSecondScavenger], 1);
  floats_[kAmbushAt] = kNever;
}

void ORLA01::CheckWin() {
  if (bools_[kSecondScavengerSent] && !bools_[kWon] && Distance(kBunker, kSecondScavenger) < kBunkerArrival) {
    ShowObjectives({{"misn02b3.otf", Goal::kDone}});
    AddHealth(handles_[kFirstScavenger], kWinHealing);
    AddHealth(handles_[kSecondScavenger], kWinHealing);
    handles_[kWaitedMessage] = AudioMessage("Nmisn01-Win1.wav", false);
    bools_[kWon] = true;
  }
  EndAfterMessages(bools_[kWon], {handles_[kWaitedMessage]}, Ending::kWin, "ORLA01wn.des");
}

Handle ORLA01::BuildFighterAt(const char* path) { return BuildUnitAtPath("svfigh", path, engine, kEnemyTeam); }

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA01; }
