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
#include <cstdio>
#include <limits>
#include <new>

#include "Colours.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "SPMission.h"
#include "Vectors.h"

namespace {

constexpr float kObjectiveSeconds = 8.0f;
constexpr int kPlayerTeam = 1;
constexpr int kEnemyTeam = 2;
constexpr int kNeutralTeam = 0;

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

constexpr int kIntroHeading = 27000;  // hundredths of a degree
constexpr int kIntroGroup = 0;

// The neutral recycler that drives onto the geyser during the opening.
constexpr const char* kRecyclerOdf = "avrecy1";
constexpr float kQuarterTurn = 1.5707961f;

class ORLA01 : public SPMission {
 public:
  ORLA01() {
    BindVariables(bools_, kBoolCount, floats_, kFloatCount, handles_, kHandleCount, ints_, kIntCount);
    KeepAudioIdInHandle(kWaitedMessage);
  }

  void FirstFrameSetup() override {
    StandardFirstFrameSetup(ints_[kDifficulty]);
    floats_[kNextHealing] = kNever;
    floats_[kAmbushAt] = kNever;
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  enum BoolIndex {
    kFirstFrameDone,
    kSetPiecesBuilt,
    kFirstIntroCamera,
    kStartIntroTankDrive,  // cleared on the frame it is used
    kSecondIntroCamera,
    kFirstScavengerFiled,
    kFirstFighterFiled,
    kMarkedScrapReached,
    kOpeningObjectivesClosed,
    kScavengerFallsBack,
    kSecondScavengerSent,
    kFighterPhase,
    kRepeatingFighters,
    kWon,   // waiting for the win message to end
    kLost,  // waiting for the fail message to end
    kStartingScrapGiven,
    kRecyclerHandedOver,
    kBoolCount
  };
  enum FloatIndex {  // absolute game times
    kNextFighter,
    kNextHealing,
    kAmbushAt,
    kFloatCount
  };
  enum HandleIndex {
    kPlayer,
    kWaitedMessage,  // the id of the audio message the script waits on
    kGeyser,
    kRecycler,  // team 1's recycler as the engine has it, once the scrap is given
    kHangar,
    kBunker,
    kMbld,
    kNavOutpost,
    kNavScrapField,
    kLander,
    kIntroTank,
    kFirstScavenger,
    kSecondScavenger,
    kMarkedScrap,
    kHandleCount
  };
  enum IntIndex { kTickRate, kFrameCount, kDifficulty, kIntCount };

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

  bool CutSceneOver(const char* path, int speed, HandleIndex target);
  void FileFighter(Handle h);
  Handle BuildFighterAt(const char* path);
  Vector PositionOf(Handle h, float dx, float dy, float dz);
  float Distance(HandleIndex a, HandleIndex b) { return Host().GetObjectDistance(handles_[a], handles_[b]); }
  float DistanceToScrapField() { return Host().GetPathPointDistance(handles_[kFirstScavenger], "scrapfield", 0); }
  bool Alive(HandleIndex k) { return IsAlive(handles_[k]); }
  Handle PlaceRecyclerAtPoint(const Vector& point, RulesEngine& mission);

  bool bools_[kBoolCount];
  float floats_[kFloatCount];
  Handle handles_[kHandleCount];
  int ints_[kIntCount];
};

// ---- filing new objects ----

void ORLA01::ObjectAdded(Handle h) {
  SPMission::ObjectAdded(h);
  const ObjectFacts o = ReadObjectFacts(h);
  ApplySkill(h, ints_[kDifficulty]);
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
  if (!bools_[kFirstFighterFiled]) {
    bools_[kFirstFighterFiled] = true;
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
  SPMission::Update();
  // A saved game can hold any count: it stops at the largest rather than overflow.
  CountUp(ints_[kFrameCount]);
  if (!bools_[kFirstFrameDone]) FirstFrameSetup();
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
  constexpr bool kPilotless = true;
  BuildUnitAtPath("avtank", "avtank", engine, kPlayerTeam, kIntroHeading, kIntroGroup, kPilotless);
  BuildUnitAtPath("avltnkNL", "avltnk", engine, kPlayerTeam, kIntroHeading, kIntroGroup, kPilotless);
  BuildUnitAtPath("avhraz", "avhraz", engine, kPlayerTeam, kIntroHeading, kIntroGroup, kPilotless);
  BuildUnitAtPath("avfigh", "avfigh", engine, kPlayerTeam, kIntroHeading, kIntroGroup, kPilotless);

  handles_[kGeyser] = BuildObject("QXRgysr", kNeutralTeam, "abrecy");
  handles_[kRecycler] = PlaceRecyclerAtPoint(PositionOf(handles_[kGeyser], -5.0f, 20.0f, 0.0f), engine);
  Goto(handles_[kRecycler], handles_[kGeyser], 1);
  handles_[kNavOutpost] = BuildObject("apcamr", kPlayerTeam, PositionOf(handles_[kGeyser], 0.0f, 0.0f, 50.0f));
  SetObjectiveName(handles_[kNavOutpost], "Outpost 3");
  handles_[kNavScrapField] = BuildObject("apcamr", kPlayerTeam, "scrapfield");
  SetObjectiveName(handles_[kNavScrapField], "Scrap Field");
  handles_[kMarkedScrap] = GetHandle("specialscrap1");

  handles_[kBunker] = BuildUnitAtPath("abcomm", "abcomm", engine, kPlayerTeam, 4500);
  handles_[kHangar] = BuildUnitAtPath("abhang", "abhang", engine, kPlayerTeam, 9000);
  BuildObject("apQXRpopg", kNeutralTeam, PositionOf(handles_[kHangar], 20.0f, 0.0f, -25.0f));
  for (const char* path : {"abspow1", "abspow2", "abspow3"}) BuildObject("abspow", kPlayerTeam, path);
  for (const char* path : {"abtowe1", "abtowe2"}) BuildUnitAtPath("abtowe", path, engine, kPlayerTeam, 18000);
  BuildObject("spabtowe", kPlayerTeam, "abtowe3");
  handles_[kMbld] = BuildUnitAtPath("abmbld", "abmbld", engine, kPlayerTeam, 18000);
  BuildObject("apQXRtech", kNeutralTeam, PositionOf(handles_[kMbld], 10.0f, 0.0f, -20.0f));

  handles_[kLander] = BuildUnitAtPath("avlandart", "landerspawn", engine, kPlayerTeam, 4500);
  handles_[kIntroTank] = BuildObject("avslowtank", kPlayerTeam, "dummyspawn");

  bools_[kSetPiecesBuilt] = true;
  bools_[kFirstIntroCamera] = true;
  CameraReady();
  handles_[kWaitedMessage] = AudioMessage("Nmisn01-A.wav", false);
}

// Each cut-scene ends when its path is done, when the player cancels, when
// the opening message ends or when the object it follows is gone.
bool ORLA01::CutSceneOver(const char* path, int speed, HandleIndex target) {
  return CameraPath(path, 1200, speed, handles_[target]) || CameraCancelled() ||
         IsAudioMessageDone(handles_[kWaitedMessage]) || !IsAround(handles_[target]);
}

void ORLA01::RunFirstIntroCamera() {
  if (!bools_[kFirstIntroCamera] || !CutSceneOver("LanderCam1", 1000, kLander)) return;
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
  if (!bools_[kSecondIntroCamera] || !CutSceneOver("LanderCam2", 4000, kIntroTank)) return;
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
// recycler, which the engine files for team 1 in the update after the hand-over.
void ORLA01::GiveStartingScrap() {
  if (!bools_[kStartingScrapGiven] && Host().GetTeamScrapCapacity(kPlayerTeam) > 0) {
    Host().SetTeamScrap(kPlayerTeam, 5);
    engine.currentPilots(kPlayerTeam) = 2;
    bools_[kStartingScrapGiven] = true;
  }
  if (bools_[kStartingScrapGiven]) handles_[kRecycler] = engine.recycler(kPlayerTeam);
}

void ORLA01::ShowOpeningObjectives() {
  if (!bools_[kRecyclerHandedOver] || bools_[kOpeningObjectivesClosed]) return;
  ClearObjectives();
  AddObjective("misn02b1a.otf", IsPerson(GetPlayerHandle()) ? kWhite : kGreen, kObjectiveSeconds);
  AddObjective("misn02b1b.otf", handles_[kFirstScavenger] ? kGreen : kWhite, kObjectiveSeconds);
  AddObjective("misn02b1c.otf", bools_[kScavengerFallsBack] ? kGreen : kWhite, kObjectiveSeconds);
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
  if (bools_[kRepeatingFighters] && GameTime() > floats_[kNextFighter]) {
    BuildFighterAt("enemy2spawn");
    floats_[kNextFighter] = GameTime() + kStreamFighterInterval;
  }
}

void ORLA01::CheckScavengerShot() {
  if (!bools_[kOpeningObjectivesClosed] || !bools_[kRepeatingFighters] || bools_[kScavengerFallsBack]) return;
  if (!(GetLastEnemyShot(handles_[kFirstScavenger]) > 0.0f)) return;
  Follow(handles_[kFirstScavenger], handles_[kBunker], 1);
  ClearObjectives();
  AddObjective("misn02b2.otf", kWhite, kObjectiveSeconds);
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
  if ((escortLost || bunkerLost || !Alive(kRecycler)) && !bools_[kLost]) {
    ClearObjectives();
    AddObjective("misn02b4.otf", kRed, kObjectiveSeconds);
    handles_[kWaitedMessage] = AudioMessage("Nmisn01-Fail1.wav", false);
    bools_[kLost] = true;
  }
  if (bools_[kLost] && IsAudioMessageDone(handles_[kWaitedMessage])) Host().LoseMission(GameTime(), "ORLA01fl.des");
}

void ORLA01::SendSecondScavenger() {
  if (bools_[kSecondScavengerSent] || !Alive(kPlayer) || !bools_[kOpeningObjectivesClosed] || !bools_[kFighterPhase] ||
      Distance(kBunker, kFirstScavenger) >= kBunkerFallBack) {
    return;
  }
  Follow(handles_[kFirstScavenger], handles_[kBunker], 1);
  floats_[kNextFighter] = GameTime() + kStreamFighterInterval;
  engine.currentPilots(kPlayerTeam) += 1;
  handles_[kSecondScavenger] = BuildUnitAtPath("avscav", "scav2spawn", engine, kPlayerTeam);
  Retreat(handles_[kSecondScavenger], "scav2retreat", 1);
  SetObjectiveOn(handles_[kSecondScavenger]);
  AudioMessage("Nmisn01-E.wav", false);
  floats_[kAmbushAt] = GameTime() + kAmbushDelay;
  bools_[kSecondScavengerSent] = true;
  floats_[kNextHealing] = GameTime() + kHealingInterval;
}

void ORLA01::HealFirstScavenger() {
  if (!Alive(kFirstScavenger) || !bools_[kSecondScavengerSent] || !(GameTime() > floats_[kNextHealing])) return;
  AddHealth(handles_[kFirstScavenger], kHealingAmount);
  floats_[kNextHealing] = GameTime() + kHealingInterval;
}

void ORLA01::SendAmbush() {
  if (!(GameTime() > floats_[kAmbushAt])) return;
  Handle fighter = BuildFighterAt("enemy3spawn");
  Attack(fighter, handles_[kSecondScavenger], 1);
  floats_[kAmbushAt] = kNever;
}

void ORLA01::CheckWin() {
  if (bools_[kSecondScavengerSent] && !bools_[kWon] && Distance(kBunker, kSecondScavenger) < kBunkerArrival) {
    ClearObjectives();
    AddObjective("misn02b3.otf", kGreen, kObjectiveSeconds);
    AddHealth(handles_[kFirstScavenger], kWinHealing);
    AddHealth(handles_[kSecondScavenger], kWinHealing);
    handles_[kWaitedMessage] = AudioMessage("Nmisn01-Win1.wav", false);
    bools_[kWon] = true;
  }
  if (bools_[kWon] && IsAudioMessageDone(handles_[kWaitedMessage])) Host().WinMission(GameTime(), "ORLA01wn.des");
}

// ---- helpers ----

Handle ORLA01::BuildFighterAt(const char* path) { return BuildUnitAtPath("svfigh", path, engine, kEnemyTeam); }

Vector ORLA01::PositionOf(Handle h, float dx, float dy, float dz) {
  Vector at;
  GetPosition(h, at);
  return Vector{at.x + dx, at.y + dy, at.z + dz};
}

// The opening's recycler: neutral, at `point`, turned a quarter from +z, in
// the world's own variant when the map has one. Gives 0 when it cannot be built.
Handle ORLA01::PlaceRecyclerAtPoint(const Vector& point, RulesEngine& mission) {
  const Handle marker = BuildObject(kPlacementMarker, kNeutralTeam, point);
  Matrix where;
  GetPosition(marker, where);
  const Vector facing = RotateDirectionAboutVertical(0.0f, 0.0f, 1.0f, kQuarterTurn);

  const bool vehicle = IsVehicleOdf(kRecyclerOdf);
  char variant[kNameSize];
  const char* name = BuildNameFor(kRecyclerOdf, variant);
  if (!vehicle) where = BuildMatrixFacing(where.posit, facing);
  RemoveObject(marker);
  if (!DoesODFExist(name)) return 0;

  ChargePilots(mission, kNeutralTeam, PilotCostOf(kRecyclerOdf));
  const Handle h = BuildObject(name, kNeutralTeam, where);
  if (!h || !vehicle) return h;

  Vector standing;
  GetPosition(h, standing);
  SetPosition(h, BuildMatrixFacing(standing, facing));
  SetBestGroup(h);
  return h;
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA01; }
