// The eighth campaign mission of the first faction. The intro shows two enemy
// walkers fighting three team-3 craft among wreckage. The player starts
// without a base: a convoy of team 4, allied with both sides, waits with a
// factory, an armory, a construction rig and three damaged scavengers, and
// joins the player once the player meets its factory. Six enemy artillery
// pieces, four turret tanks on guard posts, an alien object and an enemy
// launch pad with a transport above it complete the map. Late on, a data pod
// is placed at the convoy's geyser and an enemy hauler with ten escorts comes
// to carry it to the pad. The pod brought within 80 of the player's factory
// wins; the pod destroyed after the enemy took it, the pod delivered to the
// pad, the factory lost, the scavengers lost early with little scrap, or the
// pad or its transport destroyed, loses.
//
// Built as the game's ORLA08 and the editor's ORLA08Editor.
#include <new>
#include <utility>

#include "CameraMoves.h"
#include "MissionKit.h"
#include "ORLA08Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "SetPieces.h"
#include "SlotFiling.h"
#include "TeamPlans.h"

namespace {

using namespace orla08;

// The intro's craft and the convoy belong to teams of their own.
constexpr int kIntroTeam = 3;
constexpr int kConvoyTeam = 4;
constexpr int kPodHaulerTeam = 3;  // the pod's team while the enemy carries it

// Distances that move the script on.
constexpr float kMeetingReach = 56.0f;        // the player at the convoy factory
constexpr float kNavReach = 80.0f;            // the player at the "Choke Point" camera
constexpr float kFighterSighting = 320.0f;    // an enemy fighter this near the player
constexpr float kPodPlacementGap = 400.0f;    // the player this far from the convoy's geyser
constexpr float kAlienObjectReach = 56.0f;    // the player at the alien object
constexpr float kCutOffGeyserReach = 320.0f;  // the factory at the cut-off geyser
constexpr float kPadReach = 80.0f;            // the hauler at the pad
constexpr float kVictoryReach = 80.0f;        // the pod at the player's factory
constexpr float kConvoyEndRadius = 4000.0f;   // enemy units counted around the convoy's geyser

// Seconds after the base build.
constexpr float kVoiceADelay = 6.0f;
constexpr float kFirstMeetingCheck = 3.0f;
constexpr float kVoiceKDelay = 700.0f;
constexpr float kVoiceLDelay = 1000.0f;
constexpr float kPodDelay = 1300.0f;
constexpr float kConvoyEndDelay = 1360.0f;
constexpr float kArtilleryGuardInterval = 15.0f;
constexpr float kFirstFactoryCheck = 6.0f;
constexpr float kFirstAlienObjectCheck = 30.0f;
constexpr float kOpeningCameraSeconds = 22.0f;
// Seconds between checks and after events.
constexpr float kMeetingCheckInterval = 1.0f;
constexpr float kArtilleryCameraDelay = 7.0f;
constexpr float kArtilleryCameraSeconds = 7.0f;
constexpr float kVoiceCDelay = 60.0f;
constexpr float kVoiceCInterval = 1.0f;
constexpr float kVoiceNInterval = 2.0f;
constexpr float kTurretTankFirstGuard = 10.0f;
constexpr float kTurretTankGuardInterval = 15.0f;
constexpr float kFactoryCheckInterval = 2.0f;
constexpr float kAlienObjectCheckInterval = 2.0f;
constexpr float kPodCheckInterval = 11.0f;
constexpr float kFirstVictoryCheck = 5.0f;
constexpr float kVictoryCheckInterval = 2.0f;
constexpr float kConvoyCameraDelay = 7.0f;
constexpr float kConvoyCameraSeconds = 18.0f;
constexpr float kConvoyEndInterval = 10.0f;
constexpr float kEndDelay = 15.0f;
constexpr float kEarlyLossDelay = 6.0f;

// The cut-scenes: camera heights and their per-second ramps, paths' speeds.
constexpr int kIntroCameraStart = 500;
constexpr int kIntroCameraRise = 50;
constexpr int kIntroCameraSpeed = 2000;
constexpr int kOpeningCameraHeight = 375;
constexpr int kOpeningCameraSpeed = 2400;
constexpr int kArtilleryCameraStart = 950;
constexpr int kArtilleryCameraRise = 900;
constexpr int kArtilleryCameraSpeed = 3000;
constexpr int kConvoyCameraStart = 3000;
constexpr int kConvoyCameraRise = -100;
constexpr int kConvoyCameraSpeed = 5150;
constexpr int kLaunchCameraHeight = 6000;
constexpr int kLaunchCameraSpeed = 5000;

constexpr int kTransportDamage = 9000;  // each frame the pad is gone
constexpr float kTransportAbovePad = 375.0f;
constexpr int kEnemyScrap = 40;
constexpr int kEnemyPilots = 40;
constexpr int kPlayerScrap = 20;
constexpr int kPlayerPilots = 7;
constexpr int kIntroWalkerSkill = 3;
constexpr int kEarlyLossScrap = 10;

constexpr const char* kFactoryClass = "CLASS_FACTORY";

// clang-format off
// The intro: two walkers against three team-3 craft among wreckage and bodies.
constexpr SetPiece kIntroCast[] = {
    {"svwalk8",  "Golemstart2", kEnemyTeam,   Degrees(180), kIntroWalker1},
    {"svwalk8",  "Golemstart3", kEnemyTeam,   Degrees(180), kIntroWalker2},
    {"avfigh08", "Razorstart4", kIntroTeam,   Degrees(0),   kIntroCraft1},
    {"avtank08", "Razorstart1", kIntroTeam,   Degrees(0),   kIntroCraft2},
    {"avfigh08", "Razorstart3", kIntroTeam,   Degrees(0),   kIntroCraft3},
    {"abapc_r",  "Wreckage1",   kNeutralTeam, Degrees(2),   kIntroWreck1},
    {"abapc_r",  "Wreckage2",   kNeutralTeam, Degrees(45),  kIntroWreck2},
    {"asbody01", "Bodymine1",   kNeutralTeam, Degrees(0),   kIntroBody1},
    {"asbody02", "Bodymine2",   kNeutralTeam, Degrees(0),   kIntroBody2},
    {"asbody03", "Bodymine3",   kNeutralTeam, Degrees(0),   kIntroBody3},
    {"asbody04", "Bodymine4",   kNeutralTeam, Degrees(0),   kIntroBody4},
    {"asbody05", "Bodymine5",   kNeutralTeam, Degrees(0),   kIntroBody5},
};
// The intro's objects in the order they are marked and cleared away.
constexpr HandleSlot kIntroObjects[] = {
    kIntroWalker1, kIntroWalker2, kIntroCraft1, kIntroCraft2, kIntroCraft3, kIntroWreck1, kIntroWreck2,
    kIntroBody1,   kIntroBody2,   kIntroBody3,  kIntroBody4,  kIntroBody5,
};
constexpr SetPiece kEnemyBase[] = {
    {"svartl8", "artil1", kEnemyTeam, Degrees(0), kFirstArtillery},
    {"svartl8", "artil2", kEnemyTeam, Degrees(0), Nth(kFirstArtillery, 1)},
    {"svartl8", "artil3", kEnemyTeam, Degrees(0), Nth(kFirstArtillery, 2)},
    {"svartl8", "artil4", kEnemyTeam, Degrees(0), Nth(kFirstArtillery, 3)},
    {"svartl8", "artil5", kEnemyTeam, Degrees(0), Nth(kFirstArtillery, 4)},
    {"svartl8", "artil6", kEnemyTeam, Degrees(0), kArtillery6},
    {"svrecy",  "svrecy", kEnemyTeam, Degrees(0), kEnemyRecycler},
    {"svmuf",   "svmuf",  kEnemyTeam, Degrees(0), kEnemyFactory},
};
constexpr SetPiece kConvoy[] = {
    {"avscav",  "avscav1", kConvoyTeam, Degrees(0), kConvoyScavenger1},
    {"avscav",  "avscav2", kConvoyTeam, Degrees(0), kConvoyScavenger2},
    {"avscav",  "avscav3", kConvoyTeam, Degrees(0), kConvoyScavenger3},
    {"avcnst7", "avcnst",  kConvoyTeam, Degrees(0), kConvoyConstructor},
    {"avslf",   "avslf",   kConvoyTeam, Degrees(0), kConvoyArmory},
    {"avmuf8",  "avmuf",   kConvoyTeam, Degrees(0), kConvoyFactory},
};
constexpr SetPiece kLaunchPadPiece = {"sblpadprop", "sblpad", kEnemyTeam, Degrees(0), kLaunchPad};
constexpr SetPiece kAlienObjectPiece = {"hbcharon", "CharonSpawn", kNeutralTeam, Degrees(120), kAlienObject};
constexpr SetPiece kPowerAndTowers[] = {
    {"sblpow", "sblpow1", kEnemyTeam, Degrees(0)},
    {"sblpow", "sblpow2", kEnemyTeam, Degrees(0)},
    {"sbtowe", "sbtowe1", kEnemyTeam, Degrees(90)},
    {"sbtowe", "sbtowe2", kEnemyTeam, Degrees(0)},
};
// The hauler that comes for the pod, and its ten escorts.
constexpr SetPiece kPodConvoy[] = {
    {"svhaul", "spawn1", kEnemyTeam, Degrees(0), kHauler},
    {"svfigh", "spawn2", kEnemyTeam, Degrees(0), kFirstEscort},
    {"svfigh", "spawn2", kEnemyTeam, Degrees(0), Nth(kFirstEscort, 1)},
    {"svfigh", "spawn2", kEnemyTeam, Degrees(0), Nth(kFirstEscort, 2)},
    {"svfigh", "spawn3", kEnemyTeam, Degrees(0), Nth(kFirstEscort, 3)},
    {"svtank", "spawn3", kEnemyTeam, Degrees(0), Nth(kFirstEscort, 4)},
    {"svtank", "spawn3", kEnemyTeam, Degrees(0), Nth(kFirstEscort, 5)},
    {"svtank", "spawn4", kEnemyTeam, Degrees(0), Nth(kFirstEscort, 6)},
    {"svtank", "spawn4", kEnemyTeam, Degrees(0), Nth(kFirstEscort, 7)},
    {"svapc",  "spawn4", kEnemyTeam, Degrees(0), Nth(kFirstEscort, 8)},
    {"svapc",  "spawn4", kEnemyTeam, Degrees(0), Nth(kFirstEscort, 9)},
};

// The convoy arrives damaged: each of these keeps that share of its health.
struct HealthShare {
  HandleSlot unit;
  double share;
};
constexpr HealthShare kConvoyDamage[] = {
    {kConvoyScavenger1, 0.24}, {kConvoyScavenger2, 0.49}, {kConvoyScavenger3, 0.74}, {kConvoyConstructor, 0.49},
};

// Who joins the player at the meeting.
constexpr HandleSlot kConvoyUnits[] = {
    kConvoyFactory, kConvoyArmory, kConvoyConstructor, kConvoyScavenger1, kConvoyScavenger2, kConvoyScavenger3,
};
constexpr HandleSlot kConvoyScavengers[] = {kConvoyScavenger1, kConvoyScavenger2, kConvoyScavenger3};
constexpr const char* kTurretTankPosts[kTurretTankCount] = {"post1", "post2", "post3", "post4"};
// clang-format on

class ORLA08 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    for (Float k : SlotsFrom(Float{}, kFloatCount)) {
      if (k != kUnusedTimer) Disarm(k);
    }
    ints_[kIntroCameraHeight] = kIntroCameraStart;
    ints_[kArtilleryCameraHeight] = kArtilleryCameraStart;
    ints_[kConvoyCameraHeight] = kConvoyCameraStart;
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void RunIntro();
  void BuildBase();
  void RunOpeningCamera();
  void DamageTransportWithoutPad();
  void FollowPodCarrier();
  void FollowJoinedProduction();
  void MeetConvoy();
  void GuardArtillery();
  void CheckFactoryDeployed();
  void RunArtilleryCamera();
  void PlayVoicesCAndN();
  void PostTurretTanks();
  void CheckArtilleryDestroyed();
  void PlayTimedVoices();
  void PlaceDataPod();
  void SendEnemyConvoy();
  void RunConvoyCamera();
  void VisitAlienObject();
  void CheckCutOffGeyser();
  void CheckEnemyProductionLost();
  void CheckEarlyLoss();
  void CheckPodDestroyed();
  void CheckPodAtPad();
  void CheckEnemyConvoyEnd();
  void CheckVictory();
  void CheckFactoryLost();
  void CheckPadLost();

  void StartIntro();
  void EndIntro();
  void FileEnemyUnit(const ObjectFacts& o);
  void FilePlayerUnit(const ObjectFacts& o);
  bool IsActiveEnemy(HandleSlot slot) {
    return IsAliveAndPilot2(handles_[slot]) && GetTeamNum(handles_[slot]) != kPlayerTeam;
  }
  bool FactoryStands() { return Alive(kConvoyFactory) && SlotIsClass(kConvoyFactory, kFactoryClass); }
  void StopConvoyScavengers();
  // Ends the mission once, with the voice that tells why.
  void EndOnce(Ending ending, const char* voice, const char* debriefing, float delay = kEndDelay);
};

// ---- filing new objects ----

void ORLA08::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h);
  // The map's own objects are left alone.
  if (engine.updateCount() <= 1) return;
  if (o.team == kEnemyTeam) FileEnemyUnit(o);
  if (o.team == kPlayerTeam) FilePlayerUnit(o);
}

// Every test applies: a unit may be filed under more than one kind.
void ORLA08::FileEnemyUnit(const ObjectFacts& o) {
  if (o.IsClass("CLASS_TURRETTANK")) FileOrRoam(kTurretTanks, o.handle);
  if (o.NameBegins("svfigh")) FileInFirstEmpty(kFighters, o.handle);
  if (o.NameBegins("svtank")) FileInFirstEmpty(kTanks, o.handle);
  if ((o.IsClass("CLASS_SCAVENGER") || o.IsClass("CLASS_SCAVENGERH")) && !o.HasProductionLabel()) {
    FileInFirstEmpty(kScavengers, o.handle);
  }
  if (o.IsClass("CLASS_TUG")) FileInFirstEmpty(kHaulerSlot, o.handle);
}

// The silo is any race's: its ODF name reads "bsilo" from the second letter on.
void ORLA08::FilePlayerUnit(const ObjectFacts& o) {
  if (o.IsClass("CLASS_WALKER")) FileInFirstEmpty(kWalkerSlot, o.handle);
  if (o.NameBeginsPastRaceLetter("bsilo")) FileInFirstEmpty(kSiloSlot, o.handle);
}

// ---- the frame ----

void ORLA08::Update() {
  StandardFramePrologue();
  RunIntro();
  if (!bools_[kIntroOver]) return;

  BuildBase();
  handles_[kPlayer] = GetPlayerHandle();
  RunOpeningCamera();
  DamageTransportWithoutPad();
  FollowPodCarrier();
  FollowJoinedProduction();
  MeetConvoy();
  GuardArtillery();
  CheckFactoryDeployed();
  RunArtilleryCamera();
  PlayVoicesCAndN();
  PostTurretTanks();
  CheckArtilleryDestroyed();
  PlayTimedVoices();
  PlaceDataPod();
  SendEnemyConvoy();
  RunConvoyCamera();
  VisitAlienObject();
  CheckCutOffGeyser();
  CheckEnemyProductionLost();
  CheckEarlyLoss();
  CheckPodDestroyed();
  CheckPodAtPad();
  CheckEnemyConvoyEnd();
  CheckVictory();
  CheckFactoryLost();
  CheckPadLost();
}

// The walkers are made to win their fight: damage cannot destroy them and
// they do not run dry. When the three craft are down they walk off; the
// intro ends with its camera path, its message, a cancel, or the first walker gone.
void ORLA08::RunIntro() {
  if (bools_[kIntroOver]) return;
  if (!bools_[kIntroStarted]) StartIntro();
  if (!Alive(kIntroCraft1) && !Alive(kIntroCraft2) && !Alive(kIntroCraft3)) {
    Goto(handles_[kIntroWalker1], "SGolemend", 1);
    Goto(handles_[kIntroWalker2], "SGolemend", 1);
  }
  RampPerSecond(ints_[kIntroCameraHeight], kIntroCameraRise, TickRate());
  if (CameraPath("intro_camera", ints_[kIntroCameraHeight], kIntroCameraSpeed, handles_[kIntroWalker1]) ||
      IsAudioMessageDone(handles_[kWaitedMessage]) || CameraCancelled() || !Around(kIntroWalker1)) {
    bools_[kIntroOver] = true;
    CameraFinish();
    EndIntro();
  }
}

void ORLA08::StartIntro() {
  BuildPieces(kIntroCast);
  for (HandleSlot walker : {kIntroWalker1, kIntroWalker2}) {
    SetMaxHealth(handles_[walker], 0);
    SetMaxAmmo(handles_[walker], 0);
  }
  for (HandleSlot slot : kIntroObjects) SetNoScrapFlagByHandle(handles_[slot]);
  SetSkill(handles_[kIntroWalker1], kIntroWalkerSkill);
  SetSkill(handles_[kIntroWalker2], kIntroWalkerSkill);
  Attack(handles_[kIntroWalker1], handles_[kIntroCraft2], 1);
  Attack(handles_[kIntroWalker2], handles_[kIntroCraft1], 1);
  Attack(handles_[kIntroCraft1], handles_[kIntroWalker1], 1);
  Attack(handles_[kIntroCraft2], handles_[kIntroWalker1], 1);
  Attack(handles_[kIntroCraft3], handles_[kIntroWalker2], 1);
  IFace_ConsoleCmd("sky.fogrange 0 250", true);
  bools_[kIntroStarted] = true;
  CameraReady();
  handles_[kWaitedMessage] = AudioMessage("Nmisn08-intro.wav", false);
}

void ORLA08::EndIntro() {
  IFace_ConsoleCmd("sky.fogrange 30 100", true);
  for (HandleSlot slot : kIntroObjects) {
    if (Around(slot)) RemoveObject(handles_[slot]);
  }
}

void ORLA08::BuildBase() {
  if (!FireOnce(bools_[kBaseBuilt])) return;
  engine.useQX1Pilots(kPlayerTeam) = true;
  engine.useQX1Pilots(kEnemyTeam) = true;
  for (auto [a, b] :
       {std::pair{kPlayerTeam, kConvoyTeam}, std::pair{kEnemyTeam, kConvoyTeam}, std::pair{kEnemyTeam, kIntroTeam}}) {
    Ally(a, b);
    Ally(b, a);
  }

  BuildPieces(kEnemyBase);
  BuildPieces(kConvoy);
  for (const HealthShare& d : kConvoyDamage) {
    const Handle unit = handles_[d.unit];
    SetCurHealth(unit, static_cast<int>(GetMaxHealth(unit) * d.share));
  }
  handles_[kConvoyGeyserTap] = BuildObject(kGeyserTapOdf, kNeutralTeam, GetHandle("convoy_geyser"));
  handles_[kLaunchPad] = BuildSetPiece(engine, kLaunchPadPiece);
  handles_[kNavChokePoint] = BuildNavCamera("cam1", "Choke Point");
  handles_[kAlienObject] = BuildSetPiece(engine, kAlienObjectPiece);
  handles_[kCutOffGeyserTap] = BuildObject(kGeyserTapOdf, kNeutralTeam, GetHandle("cut_off_geyser"));
  handles_[kKeyScrap] = GetHandle("key_scrap");
  BuildPieces(kPowerAndTowers);
  handles_[kTransport] = BuildObject(
      "svtrans_lnto", kEnemyTeam, OffsetFrom(GetTap(handles_[kLaunchPad], 0), Vector{0.0f, kTransportAbovePad, 0.0f}));

  Defend(handles_[kConvoyFactory], 1);
  SetScrap(kEnemyTeam, kEnemyScrap);
  engine.currentPilots(kEnemyTeam) = kEnemyPilots;
  Follow(handles_[kConvoyConstructor], handles_[kConvoyFactory], 1);
  for (HandleSlot scavenger : kConvoyScavengers) Follow(handles_[scavenger], handles_[kConvoyFactory], 1);
  Follow(handles_[kConvoyArmory], handles_[kConvoyConstructor], 0);
  for (int k = 0; k < kArtilleryCount; ++k) Defend(handles_[kFirstArtillery + k], 1);

  const float now = GameTime();
  floats_[kVoiceAAt] = now + kVoiceADelay;
  floats_[kNextMeetingCheck] = now + kFirstMeetingCheck;
  floats_[kVoiceKAt] = now + kVoiceKDelay;
  floats_[kVoiceLAt] = now + kVoiceLDelay;
  floats_[kNextPodCheck] = now + kPodDelay;
  floats_[kNextConvoyEndCheck] = now + kConvoyEndDelay;
  floats_[kNextArtilleryGuard] = now + kArtilleryGuardInterval;
  floats_[kNextFactoryCheck] = now + kFirstFactoryCheck;
  floats_[kNextAlienObjectCheck] = now + kFirstAlienObjectCheck;
  bools_[kOpeningCameraRunning] = true;
  floats_[kOpeningCameraEnd] = now + kOpeningCameraSeconds;
  CameraReady();
}

void ORLA08::RunOpeningCamera() {
  if (bools_[kOpeningCameraRunning]) {
    CameraPath("camera_circle", kOpeningCameraHeight, kOpeningCameraSpeed, handles_[kKeyScrap]);
  }
  if (!bools_[kOpeningCameraOver] && (Passed(kOpeningCameraEnd) || CameraCancelled())) {
    CameraFinish();
    bools_[kOpeningCameraRunning] = false;
    bools_[kOpeningCameraOver] = true;
    ShowObjectives({{"misn0900.otf", Goal::kOpen}});
  }
  if (CameraCancelled()) StopAudioMessage(ints_[kVoiceAId]);
}

void ORLA08::DamageTransportWithoutPad() {
  if (!Around(kLaunchPad) && Around(kTransport)) Damage(handles_[kTransport], kTransportDamage);
}

// Whoever picks the pod up is followed: a player's unit, or the enemy, whose
// carrier counts as the hauler. A pod that nobody carries is neutral, and the
// hauler is sent for it.
void ORLA08::FollowPodCarrier() {
  if (bools_[kPodFree] && Alive(kPod)) {
    handles_[kPodCarrier] = CarrierOf(handles_[kPod]);
    if (Alive(kPodCarrier)) {
      bools_[kPodFree] = false;
      if (GetTeamNum(handles_[kPodCarrier]) == kPlayerTeam) {
        bools_[kPodCarriedByPlayer] = true;
      } else {
        bools_[kPodCarriedByEnemy] = true;
        handles_[kPodCarrier] = handles_[kHauler];
        SetTeamNum(handles_[kPod], kPodHaulerTeam);
      }
    }
  }
  if (!Alive(kPodCarrier)) {
    bools_[kPodFree] = true;
    bools_[kPodCarriedByPlayer] = false;
    bools_[kPodCarriedByEnemy] = false;
    SetTeamNum(handles_[kPod], kNeutralTeam);
  }
  if (Alive(kPod)) {
    if (Alive(kHauler) && bools_[kPodFree] && FireOnce(bools_[kPickupOrdered])) {
      Pickup(handles_[kHauler], handles_[kPod], 1);
    }
    if (bools_[kPodCarriedByEnemy] && FireOnce(bools_[kDropoffOrdered])) Dropoff(handles_[kHauler], "soviet_path", 1);
  }
  if (!Alive(kHauler)) {
    bools_[kPickupOrdered] = false;
    bools_[kDropoffOrdered] = false;
  }
}

// The engine moves the handed-over factory and armory into team 1's record
// in its update; from then on the mission follows that record.
void ORLA08::FollowJoinedProduction() {
  if (!bools_[kConvoyJoined] || GetTeamNum(handles_[kConvoyFactory]) != kPlayerTeam) return;
  handles_[kConvoyFactory] = engine.factory(kPlayerTeam);
  handles_[kConvoyArmory] = engine.armory(kPlayerTeam);
}

// The convoy's leader speaks, sends the factory home, and the convoy joins
// the player who meets the factory there.
void ORLA08::MeetConvoy() {
  if (Passed(kVoiceAAt) && FireOnce(bools_[kVoiceAPlayed])) ints_[kVoiceAId] = AudioMessage("Nmisn08-A.wav", false);
  if (bools_[kVoiceAPlayed] && !bools_[kFactorySentHome] && IsAudioMessageDone(ints_[kVoiceAId])) {
    Goto(handles_[kConvoyFactory], "return_path", 1);
    bools_[kFactorySentHome] = true;
  }
  if (bools_[kFactorySentHome] && !bools_[kConvoyJoined] && Passed(kNextMeetingCheck)) {
    ArmTimer(kNextMeetingCheck, kMeetingCheckInterval);
    if (Distance(kPlayer, kConvoyFactory) < kMeetingReach) {
      Stop(handles_[kConvoyFactory], 0);
      Defend(handles_[kConvoyArmory], 0);
      Defend(handles_[kConvoyConstructor], 0);
      for (HandleSlot unit : kConvoyUnits) SetTeamNum(handles_[unit], kPlayerTeam);
      for (HandleSlot scavenger : kConvoyScavengers) SetBestGroup(handles_[scavenger]);
      engine.currentPilots(kPlayerTeam) = kPlayerPilots;
      AudioMessage("Nmisn08-B.wav", false);
      bools_[kConvoyJoined] = true;
      ArmTimer(kArtilleryCameraAt, kArtilleryCameraDelay);
    }
  }
  // The scrap waits for the joined convoy's capacity to count for team 1.
  if (!bools_[kStartingScrapSet] && TeamScrapCapacity(kPlayerTeam) > 0 && bools_[kConvoyJoined]) {
    SetScrap(kPlayerTeam, kPlayerScrap);
    bools_[kStartingScrapSet] = true;
  }
}

void ORLA08::GuardArtillery() {
  if (bools_[kArtilleryDestroyed] || !Passed(kNextArtilleryGuard)) return;
  ArmTimer(kNextArtilleryGuard, kArtilleryGuardInterval);
  for (int k = 0; k < kArtilleryCount; ++k) {
    if (Alive(Nth(kFirstArtillery, k))) Defend(handles_[kFirstArtillery + k], 1);
  }
}

// The factory counts as deployed once it stands as a factory; it, or a silo
// of the player's, stops the scavengers following it about.
void ORLA08::CheckFactoryDeployed() {
  if (!bools_[kFactoryDeployed] && Passed(kNextFactoryCheck)) {
    ArmTimer(kNextFactoryCheck, kFactoryCheckInterval);
    if (FactoryStands()) bools_[kFactoryDeployed] = true;
  }
  if (!bools_[kScavengersStopped] && (bools_[kFactoryDeployed] || Alive(kSilo)) && !bools_[kArtilleryDestroyed]) {
    StopConvoyScavengers();
    bools_[kScavengersStopped] = true;
  }
}

void ORLA08::StopConvoyScavengers() {
  for (HandleSlot scavenger : kConvoyScavengers) Stop(handles_[scavenger], 0);
}

// The camera shows the sixth artillery piece once the convoy has joined; the
// enemy then takes up its plan. Artillery 6 lost while the camera runs ends
// the camera there, without the plan: the player is not left in a cut-scene.
void ORLA08::RunArtilleryCamera() {
  const bool running = bools_[kArtilleryCameraStarted] && !bools_[kArtilleryCameraOver];
  if (!Alive(kArtillery6)) {
    if (running) {
      CameraFinish();
      bools_[kArtilleryCameraOver] = true;
    }
    return;
  }
  if (bools_[kConvoyJoined] && Passed(kArtilleryCameraAt) && FireOnce(bools_[kArtilleryCameraStarted])) {
    CameraReady();
    ArmTimer(kArtilleryCameraEnd, kArtilleryCameraSeconds);
  }
  if (!bools_[kArtilleryCameraStarted] || bools_[kArtilleryCameraOver]) return;
  CameraPath("camera_path", ints_[kArtilleryCameraHeight], kArtilleryCameraSpeed, handles_[kArtillery6]);
  RampPerSecond(ints_[kArtilleryCameraHeight], kArtilleryCameraRise, TickRate());
  if (!Passed(kArtilleryCameraEnd)) return;
  CameraFinish();
  ShowObjectives({{"misn0900.otf", Goal::kDone}, {"misn0901.otf", Goal::kOpen}});
  Stop(handles_[kConvoyConstructor], 0);
  SetTeamPlan(engine, "misn09.aip");
  bools_[kArtilleryCameraOver] = true;
  ArmTimer(kVoiceCNCheck, kVoiceCDelay);
}

// A minute after the camera: voice C, then voice N once the player is at the
// "Choke Point" camera or an enemy fighter comes near.
void ORLA08::PlayVoicesCAndN() {
  if (Passed(kVoiceCNCheck) && FireOnce(bools_[kVoiceCPlayed])) {
    ArmTimer(kVoiceCNCheck, kVoiceCInterval);
    AudioMessage("Nmisn08-C.wav", false);
  }
  if (!Passed(kVoiceCNCheck) || bools_[kVoiceNPlayed]) return;
  ArmTimer(kVoiceCNCheck, kVoiceNInterval);
  const bool atNav = Alive(kNavChokePoint) && Distance(kNavChokePoint, kPlayer) < kNavReach;
  const bool fighterNear = (IsActiveEnemy(kFirstFighter) && Distance(kFirstFighter, kPlayer) < kFighterSighting) ||
                           (IsActiveEnemy(kFighter2) && Distance(kFighter2, kPlayer) < kFighterSighting);
  if (atNav || fighterNear) {
    AudioMessage("Nmisn08-N.wav", false);
    bools_[kVoiceNPlayed] = true;
  }
}

// Each turret tank goes to its post once, then is told to hold it.
void ORLA08::PostTurretTanks() {
  for (int k = 0; k < kTurretTankCount; ++k) {
    const HandleSlot tank = Nth(kFirstTurretTank, k);
    bool& sent = bools_[kFirstTurretTankSent + k];
    float& nextOrder = floats_[kFirstTurretTankOrder + k];
    if (Alive(tank) && FireOnce(sent)) {
      Goto(handles_[tank], kTurretTankPosts[k], 1);
      nextOrder = GameTime() + kTurretTankFirstGuard;
    }
    if (sent && GameTime() > nextOrder) {
      nextOrder = GameTime() + kTurretTankGuardInterval;
      if (Alive(tank)) Defend(handles_[tank], 1);
    }
  }
}

void ORLA08::CheckArtilleryDestroyed() {
  if (bools_[kArtilleryDestroyed]) return;
  for (int k = 0; k < kArtilleryCount; ++k) {
    if (Alive(Nth(kFirstArtillery, k))) return;
  }
  AudioMessage("Nmisn08-D.wav", false);
  StopConvoyScavengers();
  ShowObjectives({{"misn0901.otf", Goal::kDone}, {"misn0902.otf", Goal::kOpen}, {"misn0903.otf", Goal::kOpen}});
  if (!bools_[kPodPlaced]) SetTeamPlan(engine, "misn09a.aip");
  bools_[kArtilleryDestroyed] = true;
}

void ORLA08::PlayTimedVoices() {
  if (Passed(kVoiceKAt) && FireOnce(bools_[kVoiceKPlayed])) AudioMessage("Nmisn08-K.wav", false);
  if (Passed(kVoiceLAt) && FireOnce(bools_[kVoiceLPlayed])) AudioMessage("Nmisn08-L.wav", false);
}

// The pod comes while the player is away from the convoy's geyser, with the
// hauler and its escorts to collect it.
void ORLA08::PlaceDataPod() {
  if (bools_[kPodPlaced] || !Passed(kNextPodCheck)) return;
  ArmTimer(kNextPodCheck, kPodCheckInterval);
  if (!(Distance(kPlayer, kConvoyGeyserTap) > kPodPlacementGap)) return;
  handles_[kPod] = BuildObject("obdata", kPodHaulerTeam, handles_[kConvoyGeyserTap]);
  BuildPieces(kPodConvoy);
  for (int k = 0; k < kEscortCount; ++k) Defend(handles_[kFirstEscort + k], 1);
  Pickup(handles_[kHauler], handles_[kPod], 1);
  if (!bools_[kArtilleryDestroyed]) {
    ShowObjectives({{"misn0901.otf", Goal::kFailed}, {"misn0902.otf", Goal::kOpen}, {"misn0903.otf", Goal::kOpen}});
  }
  ArmTimer(kNextVictoryCheck, kFirstVictoryCheck);
  SetTeamPlan(engine, "misn09b.aip");
  bools_[kPodFree] = true;
  bools_[kPodPlaced] = true;
}

void ORLA08::SendEnemyConvoy() {
  if (!bools_[kPodPlaced] || !bools_[kPodCarriedByEnemy] || !FireOnce(bools_[kEnemyTookPod])) return;
  SetObjectiveOn(handles_[kPod]);
  SetObjectiveName(handles_[kPod], "Alien Relic");
  Goto(handles_[kHauler], "soviet_path", 1);
  for (int k = 0; k < kEscortCount; ++k) Follow(handles_[kFirstEscort + k], handles_[kHauler], 1);
  ArmTimer(kConvoyCameraTime, kConvoyCameraDelay);
}

void ORLA08::RunConvoyCamera() {
  if (bools_[kEnemyTookPod] && Passed(kConvoyCameraTime) && FireOnce(bools_[kConvoyCameraStarted])) {
    AudioMessage("Nmisn08-M.wav", false);
    CameraReady();
    ArmTimer(kConvoyCameraTime, kConvoyCameraSeconds);
  }
  if (!bools_[kConvoyCameraStarted] || bools_[kConvoyCameraOver]) return;
  CameraPath("convoy_cam_path", ints_[kConvoyCameraHeight], kConvoyCameraSpeed, handles_[kHauler]);
  RampPerSecond(ints_[kConvoyCameraHeight], kConvoyCameraRise, TickRate());
  if (Passed(kConvoyCameraTime) || CameraCancelled()) {
    CameraFinish();
    bools_[kConvoyCameraOver] = true;
  }
}

void ORLA08::VisitAlienObject() {
  if (Alive(kAlienObject) && !bools_[kPlayerAtAlienObject] && Passed(kNextAlienObjectCheck)) {
    ArmTimer(kNextAlienObjectCheck, kAlienObjectCheckInterval);
    if (Distance(kPlayer, kAlienObject) < kAlienObjectReach) {
      AudioMessage("Nmisn08-E.wav", false);
      bools_[kPlayerAtAlienObject] = true;
    }
  }
  if (bools_[kPlayerAtAlienObject] && !bools_[kAlienObjectInspected] && IsInfo("hbcharon")) {
    AudioMessage("Nmisn08-F.wav", false);
    handles_[kNavAlienRelic] = BuildNavCamera("charon_spawn", "Alien Relic");
    bools_[kAlienObjectInspected] = true;
  }
}

// Shares its timer with the deployment check, which re-arms it first.
void ORLA08::CheckCutOffGeyser() {
  if (!(bools_[kArtilleryDestroyed] || bools_[kPodPlaced]) || bools_[kCutOffGeyserReached]) return;
  if (!Passed(kNextFactoryCheck)) return;
  ArmTimer(kNextFactoryCheck, kFactoryCheckInterval);
  if (!FactoryStands() || !(Distance(kConvoyFactory, kCutOffGeyserTap) < kCutOffGeyserReach)) return;
  ShowObjectives({{"misn0901.otf", bools_[kArtilleryDestroyed] ? Goal::kDone : Goal::kFailed},
                  {"misn0902.otf", Goal::kDone},
                  {"misn0903.otf", Goal::kOpen}});
  bools_[kCutOffGeyserReached] = true;
}

void ORLA08::CheckEnemyProductionLost() {
  if (!Alive(kEnemyRecycler) && !Alive(kEnemyFactory) && FireOnce(bools_[kFirstVoiceOPlayed])) {
    AudioMessage("Nmisn08-O.wav", false);
  }
}

void ORLA08::EndOnce(Ending ending, const char* voice, const char* debriefing, float delay) {
  AudioMessage(voice, false);
  EndMission(ending, debriefing, delay);
  bools_[kMissionEnded] = true;
}

// Before the artillery falls and before voice K, losing all three scavengers
// with little scrap left loses.
void ORLA08::CheckEarlyLoss() {
  if (!bools_[kScavengersStopped] || bools_[kMissionEnded] || bools_[kArtilleryDestroyed] || bools_[kVoiceKPlayed]) {
    return;
  }
  for (HandleSlot scavenger : kConvoyScavengers) {
    if (Alive(scavenger)) return;
  }
  ints_[kPlayerScrapAtCheck] = TeamScrap(kPlayerTeam);
  if (ints_[kPlayerScrapAtCheck] < kEarlyLossScrap) {
    EndOnce(Ending::kLoss, "Nmisn08-Fail5.wav", "ORLA08f4.des", kEarlyLossDelay);
  }
}

void ORLA08::CheckPodDestroyed() {
  if (bools_[kEnemyTookPod] && !Alive(kPod) && !bools_[kMissionEnded]) {
    EndOnce(Ending::kLoss, "Nmisn08-Fail4.wav", "ORLA08f1.des");
  }
}

// The hauler at the pad: the transport takes the pod away under the launch
// camera, and the mission is lost when the camera ends.
void ORLA08::CheckPodAtPad() {
  if (bools_[kPodCarriedByEnemy] && Alive(kLaunchPad) && Distance(kHauler, kLaunchPad) < kPadReach &&
      !bools_[kMissionEnded]) {
    handles_[kWaitedMessage] = AudioMessage("Nmisn08-Fail3.wav", false);
    bools_[kMissionEnded] = true;
    bools_[kPodAtPad] = true;
    Deploy(handles_[kTransport]);
    CameraReady();
    if (Around(kHauler)) RemoveObject(handles_[kHauler]);
    if (Around(kPod)) RemoveObject(handles_[kPod]);
  }
  if (!bools_[kPodAtPad] || bools_[kLaunchOver]) return;
  if (CameraPath("launch_camera_path", kLaunchCameraHeight, kLaunchCameraSpeed, handles_[kTransport]) ||
      IsAudioMessageDone(handles_[kWaitedMessage]) || CameraCancelled()) {
    CameraFinish();
    EndMission(Ending::kLoss, "ORLA08f2.des", kEndDelay);
    bools_[kLaunchOver] = true;
  }
}

void ORLA08::CheckEnemyConvoyEnd() {
  if (!bools_[kEnemyTookPod] || !Passed(kNextConvoyEndCheck) || bools_[kSecondVoiceOPlayed]) return;
  ArmTimer(kNextConvoyEndCheck, kConvoyEndInterval);
  ints_[kEnemiesNearConvoyGeyser] =
      CountUnitsNearObject(handles_[kConvoyGeyserTap], kConvoyEndRadius, kEnemyTeam, nullptr);
  if (ints_[kEnemiesNearConvoyGeyser] == 0) {
    AudioMessage("Nmisn08-O.wav", false);
    bools_[kSecondVoiceOPlayed] = true;
  }
}

void ORLA08::CheckVictory() {
  if (!Alive(kPod) || bools_[kPodCarriedByEnemy] || !Passed(kNextVictoryCheck) || bools_[kMissionEnded]) return;
  ArmTimer(kNextVictoryCheck, kVictoryCheckInterval);
  if (Alive(kConvoyFactory) && Distance(kConvoyFactory, kPod) < kVictoryReach) {
    EndOnce(Ending::kWin, "Nmisn08-Win1.wav", "ORLA08wn.des");
  }
}

void ORLA08::CheckFactoryLost() {
  if (!Alive(kConvoyFactory) && !bools_[kMissionEnded]) EndOnce(Ending::kLoss, "Nmisn08-Fail1.wav", "ORLA08f3.des");
}

void ORLA08::CheckPadLost() {
  if ((!Alive(kLaunchPad) || !Alive(kTransport)) && !bools_[kMissionEnded]) {
    EndOnce(Ending::kLoss, "Nmisn08-Fail2.wav", "ORLA08f5.des");
  }
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA08; }
