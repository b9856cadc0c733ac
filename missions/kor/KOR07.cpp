// The seventh campaign mission of the second faction. The player drives an
// APC into the enemy base, breaks three soldiers out of the military prison
// and uses each soldier aboard to take over one neutral building: the
// recycler, the factory and the supply hangar. Team 2 raises an alarm, sends
// fighters, brings up a factory and has its construction rig put up towers,
// a power plant and, later, barracks. Destroying the enemy recycler wins;
// losing all three soldiers before they board, or the APC before the
// recycler or the factory is taken, loses.
//
// Built as the editor's KOR07Editor.
#include <initializer_list>
#include <new>
#include <optional>

#include "KOR07Slots.h"
#include "MissionKit.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "Replacement.h"
#include "SetPieces.h"
#include "SlotFiling.h"
#include "TeamPlans.h"

namespace {

using namespace kor07;

// Distances that move the script on.
constexpr float kPrisonApproach = 120.0f;
// A soldier nearer than this to the APC counts as having reached it, and FollowSoldiers boards him
// 0.2 s later.
constexpr float kSoldierAtApc = 16.0f;
// Used for three counts of team-2 units: around the APC by RemoveStragglers and CheckClearOfEnemy,
// and around the neutral factory by CheckEnemyNearNeutralFactory.
constexpr float kEnemyReach = 160.0f;  // no team-2 unit this near the APC: the soldiers are clear
// The storage message plays once, on the first frame after the prison camera ends that finds the
// APC farther than this from the storage building.
constexpr float kStorageNear = 56.0f;
// The second post-factory fighter is ordered onto the APC only while the APC is within this of the
// storage building and the first fighter still lives.
constexpr float kStorageReach = 160.0f;
// The player inside this range of the supply hangar sets kPlayerSawHangar, which picks the factory
// capture's message and starts RegroupEnemy.
constexpr float kHangarSeen = 56.0f;
// The rig is removed only while the player is strictly farther than this from it.
constexpr float kRigOutOfSight = 320.0f;
// Once the first rig has left, the player nearer than this to the enemy recycler brings the
// barracks rig.
constexpr float kBarracksApproach = 320.0f;
// The silo message plays when the player is nearer than this to the player's silo, tested every 5
// s.
constexpr float kSiloReach = 72.0f;

// Health fractions.
constexpr float kAlarmScavengerHealth = 0.91f;
// Enemy power slot 1, enemy recycler or rig below this fraction raises the alarm; the scavengers
// use the lower 0.91, so e.g. a scavenger at 0.92 does not, but the rig at 0.94 does.
constexpr float kAlarmBaseHealth = 0.95f;
// The prison below half health sets kPrisonHalfDestroyed, which lets RunRigTowers start the rig's
// chain.
constexpr float kPrisonHalfHealth = 0.5f;
// The APC below this fraction plays its damage message once, between the second fighter's time and
// the three-aboard announcement.
constexpr float kApcDamagedHealth = 0.8f;

// Sizes kSoldierPaths and every per-soldier loop; slot runs such as kFirstSoldier,
// kFirstSoldierReached, kFirstSoldierDied and kFirstSoldierAboard are read as first + 0 to first +
// 2.
constexpr int kSoldierCount = 3;
// Written as each team's pilot count at set-up; each boarding soldier adds one to the player's
// count and each soldier stepping out for a capture takes one away.
constexpr int kSetPilotsPlayer = 8;
constexpr int kSetPilotsEnemy = 40;
// Set as team 2's scrap at set-up and again when the third alarm fighter comes, and added once
// more with the second post-factory fighter.
constexpr int kEnemyScrap = 40;
// Added to the player on the recycler and factory captures; the hangar capture adds none.
constexpr int kCaptureScrap = 20;
constexpr int kLostFactoryScrap = 20;
constexpr int kPowerPlantScrap = 20;
// The delay handed to EndMission for every ending.
constexpr float kEndDelay = 10.0f;

// Built both for the three prison soldiers and for each soldier who steps out of the APC for a
// capture.
constexpr const char* kSoldierOdf = "sssold";
// Every team-2 unit placed by PlaceAtPath in this mission comes out at this path.
constexpr const char* kSpawnPoint = "muf_point";

// clang-format off
constexpr SetPiece kPrisonBreak[] = {
    {"svapc7",  "svapc",  kPlayerTeam, Degrees(0),   kApc},
    {"avrecy",  "avrecy", kEnemyTeam,  Degrees(0),   kEnemyRecycler},
    {"abbarr7", "jail",   kEnemyTeam,  Degrees(225), kPrison},
};
// Only the first box is filed, into kStorage, which the prison camera looks at and the APC's
// storage distances are measured to.
constexpr SetPiece kEnemyStorage[] = {
    {"abstor", "boxes",   kEnemyTeam, Degrees(135), kStorage},
    {"abstor", "abstor1", kEnemyTeam, Degrees(135)},
    {"abstor", "abstor2", kEnemyTeam, Degrees(125)},
    {"abstor", "abstor3", kEnemyTeam, Degrees(135)},
    {"abstor", "abstor4", kEnemyTeam, Degrees(225)},
};
// Power slot 1 and the rig filed here are watched by RaiseAlarmByDamage, and power slot 1 is
// rebuilt by RebuildPowerAndTower when it falls.
constexpr SetPiece kEnemyBase[] = {
    {"absilo", "avsilo",      kEnemyTeam, Degrees(270), kEnemySilo},
    {"absilo", "absilo",      kEnemyTeam, Degrees(45)},
    {"abhang", "hangar",      kEnemyTeam, Degrees(135), kEnemyHangar},
    {"absupp", "absupp",      kEnemyTeam, Degrees(90)},
    {"avcnst", "rig",         kEnemyTeam, Degrees(0),   kRig},
    {"abwpow", "main_power",  kEnemyTeam, Degrees(315), kPowerSlot1},
    {"abwpow", "wind_power2", kEnemyTeam, Degrees(315)},
    {"avturr", "bturret1",    kEnemyTeam, Degrees(0),   kEnemyTurret1},
    {"avturr", "bturret2",    kEnemyTeam, Degrees(225), kEnemyTurret2},
};
// The team-2 "main_tower" is filed in kTurretSlot1, the slot RebuildPowerAndTower watches for a
// fallen tower.
constexpr SetPiece kNeutralAndPlayerBase[] = {
    {"svrecy", "recycle_spawn", kNeutralTeam, Degrees(0),   kNeutralRecycler},
    {"svmuf",  "muf_spawn",     kNeutralTeam, Degrees(0),   kNeutralFactory},
    {"abtowe", "main_tower",    kEnemyTeam,   Degrees(0),   kTurretSlot1},
    {"sbhang", "supply",        kNeutralTeam, Degrees(135), kSupplyHangar},
    {"sbsilo", "svsilo",        kPlayerTeam,  Degrees(0),   kPlayerSilo},
    {"sbsupp", "stuff1",        kPlayerTeam,  Degrees(315)},
    {"sbhang", "stuff2",        kPlayerTeam,  Degrees(135)},
    {"sbtowe", "guntower1",     kPlayerTeam,  Degrees(270), kGunTower1},
    {"sbtowe", "guntower2",     kPlayerTeam,  Degrees(0),   kGunTower2},
};
// Built only by BuildSupplies, after the hangar's capture has armed kSuppliesAt; the ammo and
// repair pieces are placed as objects.
constexpr SetPiece kSupplyUnits[] = {
    {"svscav", "supply1", kPlayerTeam, Degrees(0), kSupplyScavenger1},
    {"svturr", "supply2", kPlayerTeam, Degrees(0), kSupplyTurret1},
    {"svturr", "supply3", kPlayerTeam, Degrees(0), kSupplyTurret2},
    {"svscav", "supply4", kPlayerTeam, Degrees(0), kSupplyScavenger2},
    {"apammo", "supply5", kPlayerTeam, Degrees(0), kFirstAmmo,           Placement::kObject},
    {"apammo", "supply6", kPlayerTeam, Degrees(0), Nth(kFirstAmmo, 1),   Placement::kObject},
    {"apammo", "supply7", kPlayerTeam, Degrees(0), Nth(kFirstAmmo, 2),   Placement::kObject},
    {"aprepa", "supply8", kPlayerTeam, Degrees(0), kFirstRepair,         Placement::kObject},
    {"aprepa", "supply9", kPlayerTeam, Degrees(0), Nth(kFirstRepair, 1), Placement::kObject},
};
// The host is asked for each tap, geyser or none; nothing is said of one it
// cannot build.
constexpr GeyserTap kGeyserTaps[] = {
    {"geyser2", kGeyser2Tap}, {"geyser3", kGeyser3Tap}, {"field_geyser1", kFieldGeyserTap}, {"con_geyser", kConGeyserTap},
};
// clang-format on

// Where the soldiers come out of the fallen prison.
constexpr const char* kSoldierPaths[kSoldierCount] = {"con1_spot", "con2_spot", "con3_spot"};

// Declared ahead so CaptureEffect can name a KOR07 member function before the class is defined.
class KOR07;
using CaptureEffect = void (KOR07::*)();

// One capture: a soldier taken from the APC walks to a building while the
// camera watches it, and the building changes hands when he gets there (or
// when the player cancels the camera).
struct Capture {
  // The slot the APC's distance is measured to and the camera is aimed at while the capture runs.
  HandleSlot building;
  // The factory's capture runs only while kPlayerHasFactory is false; the hangar's only once
  // kFactoryCaptured is true.
  std::optional<Bool> gate;  // a bool that must hold for the capture to run, if any
  bool gateValue;            // the value the gate must hold
  // The capture's latches, set in this order as it advances; none is cleared here, so each capture
  // runs at most once.
  Bool underWay, camera, soldierOut, arrival, captured;
  // First armed by AnnounceBreakOut at 1, 2 or 3 s, then re-armed 3 s ahead after each test that
  // finds the APC near.
  Float timer;                            // the next time the APC's distance is tested
  float apcDistance;                      // the APC this near the building starts it
  float offsetX, offsetY, offsetZ;        // the camera's offset from the building
  std::optional<HandleSlot> destination;  // the slot the soldier retreats to; none: the path
  // Read only when destination is empty: the hangar's soldier retreats along "con_path".
  const char* destinationPath;
  // The soldier counts as arrived within arrivalDistance of this slot; for the hangar it is the
  // con geyser's tap, not the hangar.
  HandleSlot arrivalObject;
  float arrivalDistance;
  bool arrivalWhileAlive;  // the arrival is tested only while the soldier lives
  // Run once through this->* when the capture completes, just before its captured latch is set.
  CaptureEffect effect;
};

// All script state lives in the four slot arrays sized by the kor07 counts; Update calls each step
// once per frame in a fixed order.
class KOR07 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override;
  void ObjectAdded(Handle h) override;
  void Update() override;

  // Public so the namespace-level kCaptures table can take their addresses as member pointers.
  void CaptureRecycler();
  void CaptureFactory();
  void CaptureHangar();

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildSetPieces();
  void OrderTurrets();
  void CheckPrisonApproach();
  void SendEnemyScavengers();
  void RaiseAlarmByDamage();
  void CheckPrisonHalfDestroyed();
  void RaiseAlarmByTime();
  void RespondToAlarm();
  void ShowPrisonDestroyed();
  void BuildSoldiers();
  void EndPrisonCamera();
  void RunAfterPrisonCamera();
  void SendFightersAfterEnemyFactory();
  void SendTurretTank();
  void CheckEnemyFactoryLost();
  void FollowSoldiers();
  void AnnounceBreakOut();
  void RemoveStragglers();
  void CheckClearOfEnemy();
  void RunCaptures();
  void CheckHangarSeen();
  void RegroupEnemy();
  void CheckEnemyNearNeutralFactory();
  void OrderWalker();
  void RunRigTowers();
  void SendRigAway();
  void RunBarracks();
  void PostBarracksTurretTank();
  void CheckPlayerFactory();
  void CheckSiloApproach();
  void CheckEnd();

  // Steps one capture's latches forward by at most one test each per frame.
  void RunCapture(const Capture& c);
  // Returns whether a soldier is left for a capture and marks him used.
  bool TakeSoldierForCapture();
  void BuildSupplies();
  void RebuildPowerAndTower();
  void ChangePlan(const char* plan);
  void FileEnemyUnit(const ObjectFacts& o);
  // Arms the timer and returns true, so one assignment both starts a boarding delay and sets the
  // reached latch.
  bool OnCourseAt(Float slot, float seconds) {
    ArmTimer(slot, seconds);
    return true;
  }
  // Counts set bools among the kSoldierCount slots starting at first; e.g. aboard latches 1, 0, 1
  // give 2.
  int CountMarks(int first) const {
    int n = 0;
    for (int k = 0; k < kSoldierCount; ++k) n += bools_[first + k] ? 1 : 0;
    return n;
  }
};

// clang-format off
constexpr Capture kCaptures[] = {
    {kNeutralRecycler, std::nullopt, true,
     kRecyclerCaptureUnderWay, kRecyclerCamera, kRecyclerSoldierOut, kRecyclerSoldierArrived, kRecyclerCaptured,
     kRecyclerCaptureAt, 40.0f, -40.0f, 10.0f, 20.0f, kNeutralRecycler, nullptr, kNeutralRecycler, 20.0f, false,
     &KOR07::CaptureRecycler},
    {kNeutralFactory, kPlayerHasFactory, false,
     kFactoryCaptureUnderWay, kFactoryCamera, kFactorySoldierOut, kFactorySoldierArrived, kFactoryCaptured,
     kFactoryCaptureAt, 32.0f, -30.0f, 10.0f, 40.0f, kNeutralFactory, nullptr, kNeutralFactory, 16.0f, false,
     &KOR07::CaptureFactory},
    {kSupplyHangar, kFactoryCaptured, true,
     kHangarCaptureUnderWay, kHangarCamera, kHangarSoldierOut, kHangarSoldierArrived, kHangarCaptured,
     kHangarCaptureAt, 56.0f, 10.0f, 10.0f, 80.0f, std::nullopt, "con_path", kConGeyserTap, 24.0f, true,
     &KOR07::CaptureHangar},
};
// clang-format on

// Every timer starts not running: a step that reads one before any step has
// set it waits, instead of firing on the first frame.
void KOR07::FirstFrameSetup() {
  // Runs before the timers are cleared, so any float it sets is overwritten with kNever below.
  StandardFirstFrameSetup();
  for (float& f : floats_) f = kNever;
  // Both counts start non-zero; the steps here overwrite each with a fresh count before testing
  // it.
  ints_[kEnemiesNearApc] = 10;
  ints_[kEnemiesNearApcEscaping] = 10;
  bools_[kSetAtStartA] = true;
  bools_[kSetAtStartB] = true;
}

// ---- filing new objects ----

void KOR07::ObjectAdded(Handle h) {
  // Every new object is entered first; filing into this mission's slots follows.
  const ObjectFacts o = EnterObject(h);
  // Only team-2 objects arriving once the host's update count is past 1 are filed; set pieces put
  // in slots by BuildPieces are not filed again here.
  if (o.team == kEnemyTeam && engine.updateCount() > 1) FileEnemyUnit(o);
  // A factory of the player's own while the neutral one stands.
  if (o.team == kPlayerTeam && o.NameBegins("svmuf") && Alive(kNeutralFactory) && handles_[kPlayerFactory] == 0 &&
      engine.updateCount() > 1) {
    // Only the first such factory is kept, since the slot must still be empty; CheckPlayerFactory
    // reads it.
    handles_[kPlayerFactory] = h;
  }
}

void KOR07::FileEnemyUnit(const ObjectFacts& o) {
  // Scavengers carrying a production label are left unfiled; a unit may pass more than one test
  // below and be filed in each matching run.
  if ((o.IsClass("CLASS_SCAVENGER") || o.IsClass("CLASS_SCAVENGERH")) && !o.HasProductionLabel()) {
    // SendEnemyScavengers also writes these two slots directly when it places its scavengers.
    FileInFirstEmpty(SlotRun{kEnemyScavenger1, 2}, o.handle);
  }
  if (o.NameBegins("bvfigh")) FileInFirstEmpty(SlotRun{kFighter1, 2}, o.handle);
  if (o.NameBegins("bvtank")) FileInFirstEmpty(SlotRun{kFirstTank, 2}, o.handle);
  if (o.NameBegins("bvltnk")) FileInFirstEmpty(SlotRun{kFirstLightTank, 2}, o.handle);
  if (o.IsClass("CLASS_WALKER")) FileInFirstEmpty(SlotRun{kWalker, 1}, o.handle);
  if (o.IsClass("CLASS_TURRETTANK")) FileOrRoam(SlotRun{kTurretTank1, 2}, o.handle);
  // The three scattered tower slots drive the rig: slot 2 gates the power plant order, slot 3 lets
  // SendRigAway act, slot 1 is rebuilt when it falls.
  if (o.IsClass("CLASS_TURRET")) FileInFirstEmptyOf(ScatteredSlots{kTurretSlot1, kTurretSlot2, kTurretSlot3}, o.handle);
  // Power slot 2 standing lets RunRigTowers order the second tower.
  if (o.LabelBegins("power")) FileInFirstEmptyOf(ScatteredSlots{kPowerSlot1, kPowerSlot2, kPowerSlot3}, o.handle);
}

// ---- the frame ----

void KOR07::Update() {
  StandardFramePrologue();
  // Refreshed every frame because most steps measure distances from kPlayer.
  handles_[kPlayer] = GetPlayerHandle();

  // Order matters: set pieces come first, each step reads latches set earlier in the same frame
  // (the prison's fall, then soldiers, then the camera's end), and CheckEnd runs last on this
  // frame's state.
  BuildSetPieces();
  OrderTurrets();
  CheckPrisonApproach();
  SendEnemyScavengers();
  RaiseAlarmByDamage();
  CheckPrisonHalfDestroyed();
  RaiseAlarmByTime();
  RespondToAlarm();
  ShowPrisonDestroyed();
  BuildSoldiers();
  EndPrisonCamera();
  RunAfterPrisonCamera();
  SendFightersAfterEnemyFactory();
  SendTurretTank();
  CheckEnemyFactoryLost();
  FollowSoldiers();
  AnnounceBreakOut();
  RemoveStragglers();
  CheckClearOfEnemy();
  RunCaptures();
  CheckHangarSeen();
  RegroupEnemy();
  CheckEnemyNearNeutralFactory();
  OrderWalker();
  RunRigTowers();
  SendRigAway();
  RunBarracks();
  PostBarracksTurretTank();
  CheckPlayerFactory();
  CheckSiloApproach();
  CheckEnd();
}

// Each plan switch also re-marks both gun towers and whatever kNeutralRecycler holds as perceived
// enemy.
void KOR07::ChangePlan(const char* plan) {
  SetTeamPlan(engine, kEnemyTeam, plan);
  for (HandleSlot slot : {kGunTower1, kGunTower2, kNeutralRecycler}) SetPerceivedTeam(handles_[slot], kEnemyTeam);
}

void KOR07::BuildSetPieces() {
  // The rest runs only on the frame kSetPiecesBuilt is latched; the saved-game checks expect that
  // on the first frame.
  if (!FireOnce(bools_[kSetPiecesBuilt])) return;
  BuildPieces(kPrisonBreak);
  // The enemy recycler is sent to the object named "eggeizr10".
  Goto(handles_[kEnemyRecycler], GetHandle("eggeizr10"), 1);
  // Kept apart from the taps: the prison camera watches it, and it later becomes the enemy
  // factory's goal.
  handles_[kGeyser1] = GetHandle("geyser1");
  BuildGeyserTaps(kGeyserTaps, {.missing = MissingGeyser::kAskHost, .noTap = nullptr});
  BuildPieces(kEnemyStorage);
  handles_[kGetumStarted] = GetHandle("getum_started");
  BuildPieces(kEnemyBase);
  BuildPieces(kNeutralAndPlayerBase);
  engine.currentPilots(kPlayerTeam) = kSetPilotsPlayer;
  SetScrap(kEnemyTeam, kEnemyScrap);
  engine.currentPilots(kEnemyTeam) = kSetPilotsEnemy;
  SetObjectiveOn(handles_[kPrison]);
  SetObjectiveName(handles_[kPrison], "Military Prison");
  AudioMessage("misns700.wav", false);
  ShowObjectives({{"misns700.otf", Goal::kOpen}});
  // Timers set here run from set-up: scavengers at 8 s, turret orders at 60 s, the neutral factory
  // check at 240 s.
  ArmTimer(kScavengersAt, 8.0f);
  for (HandleSlot slot : {kNeutralFactory, kRig, kEnemyTurret1, kEnemyTurret2}) Defend(handles_[slot], 1);
  ArmTimer(kTurretOrdersAt, 60.0f);
  for (HandleSlot slot : {kGunTower1, kGunTower2, kNeutralRecycler}) SetPerceivedTeam(handles_[slot], kEnemyTeam);
  ArmTimer(kNeutralFactoryCheckAt, 240.0f);
  // The rig's first tower is ordered now; its dropoff waits in RunRigTowers for the prison to be
  // half down.
  Build(handles_[kRig], "abtowe", 1);
}

void KOR07::OrderTurrets() {
  if (!Passed(kTurretOrdersAt)) return;
  // Re-armed before the orders, so the turrets are told to defend every 180 s while they live.
  ArmTimer(kTurretOrdersAt, 180.0f);
  for (HandleSlot slot : {kEnemyTurret1, kEnemyTurret2}) {
    if (Alive(slot)) Defend(handles_[slot], 1);
  }
}

void KOR07::CheckPrisonApproach() {
  // Runs once, on the first frame the player is within kPrisonApproach of the prison after set-up.
  if (!bools_[kSetPiecesBuilt] || bools_[kPlayerApproachedPrison] || Distance(kPlayer, kPrison) >= kPrisonApproach) {
    return;
  }
  AudioMessage("misns722.wav", false);
  // RaiseAlarmByTime raises the alarm 120 s later unless the prison has fallen first.
  ArmTimer(kAlarmAt, 120.0f);
  bools_[kPlayerApproachedPrison] = true;
}

void KOR07::SendEnemyScavengers() {
  // Runs once, 8 s after set-up; each scavenger is placed straight into its slot.
  if (!bools_[kSetPiecesBuilt] || !Passed(kScavengersAt) || bools_[kScavengersSent]) return;
  for (HandleSlot slot : {kEnemyScavenger1, kEnemyScavenger2}) {
    handles_[slot] = PlaceAtPath("bvscav", kEnemyTeam, kSpawnPoint);
    Goto(handles_[slot], handles_[kGetumStarted], 0);
  }
  // CheckSiloApproach starts testing 10 s later.
  ArmTimer(kSiloCheckAt, 10.0f);
  bools_[kScavengersSent] = true;
}

void KOR07::RaiseAlarmByDamage() {
  // Tested every frame until the prison falls; kAlarm is never cleared here.
  if (bools_[kPrisonDestroyed]) return;
  bool hurt = false;
  for (HandleSlot slot : {kEnemyScavenger1, kEnemyScavenger2}) {
    // Once one unit is found hurt, the rest are not queried.
    hurt = hurt || (Alive(slot) && GetHealth(handles_[slot]) < kAlarmScavengerHealth);
  }
  for (HandleSlot slot : {kPowerSlot1, kEnemyRecycler, kRig}) {
    hurt = hurt || (Alive(slot) && GetHealth(handles_[slot]) < kAlarmBaseHealth);
  }
  if (hurt) bools_[kAlarm] = true;
}

void KOR07::CheckPrisonHalfDestroyed() {
  // Not latched: it re-sets the flag each frame the prison is below half, and nothing here clears
  // it.
  if (Alive(kPrison) && GetHealth(handles_[kPrison]) < kPrisonHalfHealth) bools_[kPrisonHalfDestroyed] = true;
}

void KOR07::RaiseAlarmByTime() {
  // Needs the player to have neared the prison, so kAlarmAt is armed; before that it holds kNever.
  if (bools_[kPlayerApproachedPrison] && Passed(kAlarmAt) && !bools_[kAlarm] && !bools_[kPrisonDestroyed]) {
    bools_[kAlarm] = true;
  }
}

void KOR07::RespondToAlarm() {
  // At most one fighter is sent per frame, since the three sends are chained by else-if, 20 s
  // apart.
  if (!bools_[kAlarm]) return;
  if (!bools_[kFirstFighterSent]) {
    handles_[kFighter1] = PlaceAtPath("bvfigh", kEnemyTeam, kSpawnPoint);
    Attack(handles_[kFighter1], handles_[kPlayer], 1);
    ArmTimer(kSecondFighterAt, 20.0f);
    bools_[kFirstFighterSent] = true;
  } else if (Passed(kSecondFighterAt) && !bools_[kSecondFighterSent]) {
    handles_[kFighter2] = PlaceAtPath("bvfigh", kEnemyTeam, kSpawnPoint);
    Attack(handles_[kFighter2], handles_[kPlayer], 1);
    ArmTimer(kThirdFighterAt, 20.0f);
    bools_[kSecondFighterSent] = true;
  } else if (bools_[kSecondFighterSent] && Passed(kThirdFighterAt) && !bools_[kThirdFighterSent]) {
    handles_[kFighter3] = PlaceAtPath("bvfigh", kEnemyTeam, kSpawnPoint);
    // The third fighter goes for the APC while the second lives, otherwise for the player.
    Attack(handles_[kFighter3], handles_[Alive(kFighter2) ? kApc : kPlayer], 1);
    SetScrap(kEnemyTeam, kEnemyScrap);
    bools_[kThirdFighterSent] = true;
  }
  // One turret tank joins while the third fighter lives and the prison stands; SendTurretTank
  // moves it out in the same frame.
  if (Alive(kFighter3) && !bools_[kPrisonDestroyed] && !bools_[kAlarmTurretBuilt]) {
    handles_[kTurretTank1] = PlaceAtPath("bvturr", kEnemyTeam, kSpawnPoint);
    bools_[kAlarmTurretBuilt] = true;
  }
}

void KOR07::ShowPrisonDestroyed() {
  // Acts from the first frame after set-up that finds the prison gone.
  if (!bools_[kSetPiecesBuilt] || Alive(kPrison)) return;
  if (!bools_[kPrisonDestroyed]) {
    CameraReady();
    // From the prison's fall, the soldiers come 1.5 s later and the camera ends 3.5 s later.
    ArmTimer(kSoldiersAt, 1.5f);
    bools_[kPrisonDestroyed] = true;
  }
  if (!bools_[kPrisonCameraStarted]) {
    // The camera sits on geyser1 and looks at the storage building.
    CameraObject(handles_[kGeyser1], -15.0f, 10.0f, -50.0f, handles_[kStorage]);
    ArmTimer(kPrisonCameraEnd, 3.5f);
    bools_[kPrisonCameraStarted] = true;
  }
}

void KOR07::BuildSoldiers() {
  // Runs once, 1.5 s after the prison falls.
  if (!bools_[kPrisonDestroyed] || !Passed(kSoldiersAt) || bools_[kSoldiersBuilt]) return;
  for (int k = 0; k < kSoldierCount; ++k) {
    // A reference, so the built soldier goes straight into his own slot.
    Handle& soldier = handles_[kFirstSoldier + k];
    soldier = BuildObject(kSoldierOdf, kPlayerTeam, kSoldierPaths[k]);
    SetIndependence(soldier, 0);
    // Independence 0 and an order to board: each walks to the APC, where FollowSoldiers takes
    // over.
    GetIn(soldier, handles_[kApc], 1);
  }
  bools_[kSoldiersBuilt] = true;
}

void KOR07::EndPrisonCamera() {
  if (!bools_[kPrisonCameraStarted] || !Passed(kPrisonCameraEnd) || bools_[kPrisonCameraEnded]) return;
  CameraFinish();
  // The enemy factory comes 5 s after the camera ends.
  ArmTimer(kEnemyFactoryAt, 5.0f);
  bools_[kPrisonCameraEnded] = true;
}

void KOR07::RunAfterPrisonCamera() {
  if (!bools_[kPrisonCameraEnded]) return;
  // Plays once the APC is farther than kStorageNear from the storage, not nearer.
  if (!bools_[kStorageMessagePlayed] && Distance(kApc, kStorage) > kStorageNear) {
    AudioMessage("misns710.wav", false);
    bools_[kStorageMessagePlayed] = true;
  }
  if (Alive(kApc) && Passed(kSecondFighterAt) && !bools_[kThreeAboard] &&
      GetHealth(handles_[kApc]) < kApcDamagedHealth && !bools_[kApcDamageMessagePlayed]) {
    AudioMessage("misns723.wav", false);
    bools_[kApcDamageMessagePlayed] = true;
  }
  if (Passed(kEnemyFactoryAt) && !bools_[kEnemyFactoryBuilt]) {
    // The factory defends and heads for geyser1.
    handles_[kEnemyFactory] = PlaceAtPath("bvmuf", kEnemyTeam, kSpawnPoint);
    Defend(handles_[kEnemyFactory], 1);
    Goto(handles_[kEnemyFactory], handles_[kGeyser1], 1);
    // The slot is replaced by a tap built at the geyser, so later orders to kGeyser1 aim at the
    // tap.
    handles_[kGeyser1] = BuildObject(kGeyserTapOdf, kNeutralTeam, handles_[kGeyser1]);
    // Its fighters start 30 s later.
    ArmTimer(kEnemyFactoryFightersAt, 30.0f);
    bools_[kEnemyFactoryBuilt] = true;
  }
}

void KOR07::SendFightersAfterEnemyFactory() {
  if (!bools_[kEnemyFactoryBuilt]) return;
  // Skipped when RespondToAlarm has already sent the first fighter; this path then also waits on
  // that path's kSecondFighterAt.
  if (Passed(kEnemyFactoryFightersAt) && !bools_[kFirstFighterSent]) {
    handles_[kFighter1] = PlaceAtPath("bvfigh", kEnemyTeam, kSpawnPoint);
    for (HandleSlot slot : {kGunTower1, kGunTower2, kNeutralRecycler}) SetPerceivedTeam(handles_[slot], kEnemyTeam);
    ArmTimer(kSecondFighterAt, 30.0f);
    bools_[kFirstFighterSent] = true;
  }
  if (bools_[kFirstFighterSent] && Passed(kSecondFighterAt) && !bools_[kSecondFighterSent]) {
    handles_[kFighter2] = PlaceAtPath("bvfigh", kEnemyTeam, kSpawnPoint);
    // Otherwise the second fighter gets no order here.
    if (Alive(kFighter1) && Distance(kApc, kStorage) < kStorageReach) Attack(handles_[kFighter2], handles_[kApc], 1);
    // Switches team 2 to misns7.aip and adds kEnemyScrap with it.
    ChangePlan("misns7.aip");
    AddScrap(kEnemyTeam, kEnemyScrap);
    bools_[kSecondFighterSent] = true;
  }
}

void KOR07::SendTurretTank() {
  // Moves whatever unit is in kTurretTank1 once, be it the alarm's tank or one filed by
  // ObjectAdded.
  if (!Alive(kTurretTank1) || bools_[kTurretTankSent]) return;
  Goto(handles_[kTurretTank1], "turret_spot", 1);
  bools_[kTurretTankSent] = true;
}

void KOR07::CheckEnemyFactoryLost() {
  // Losing the built factory switches to misns7c.aip with extra scrap.
  if (bools_[kEnemyFactoryBuilt] && !Alive(kEnemyFactory) && !bools_[kEnemyFactoryLost]) {
    AddScrap(kEnemyTeam, kLostFactoryScrap);
    ChangePlan("misns7c.aip");
    bools_[kEnemyFactoryBack] = false;
    bools_[kEnemyFactoryLost] = true;
    // Returning defers the back-check to a later frame.
    return;
  }
  // If the slot again holds a living factory, the plan is restored and it returns to the geyser;
  // the two latches let this repeat on each loss.
  if (!bools_[kEnemyFactoryLost] || !Alive(kEnemyFactory) || bools_[kEnemyFactoryBack]) return;
  // Restores misns7a.aip after a regroup, misns7.aip before.
  ChangePlan(bools_[kEnemyRegrouped] ? "misns7a.aip" : "misns7.aip");
  Goto(handles_[kEnemyFactory], handles_[kGeyser1], 1);
  bools_[kEnemyFactoryLost] = false;
  bools_[kEnemyFactoryBack] = true;
}

// A soldier boards 0.2 s after he reaches the APC; one who dies before he
// reaches it is lost.
void KOR07::FollowSoldiers() {
  if (!bools_[kSoldiersBuilt]) return;
  for (int k = 0; k < kSoldierCount; ++k) {
    // Only a soldier who never reached the APC is marked died; the mark is never cleared, and
    // CheckEnd reads all three.
    if (!Alive(Nth(kFirstSoldier, k)) && !bools_[kFirstSoldierReached + k]) bools_[kFirstSoldierDied + k] = true;
  }
  for (int k = 0; k < kSoldierCount; ++k) {
    bool& reached = bools_[kFirstSoldierReached + k];
    if (!bools_[kFirstSoldierDied + k] && !reached && Distance(Nth(kFirstSoldier, k), kApc) < kSoldierAtApc) {
      // E.g. a soldier at 15 units from the APC latches reached and is due aboard 0.2 s later.
      reached = OnCourseAt(Nth(kFirstSoldierAboardAt, k), 0.2f);
    }
    if (!reached || !Passed(Nth(kFirstSoldierAboardAt, k)) || bools_[kFirstSoldierAboard + k]) continue;
    // Boarding removes the soldier, adds a player pilot and plays the boarding message each time.
    RemoveObject(handles_[kFirstSoldier + k]);
    CountUp(engine.currentPilots(kPlayerTeam));
    AudioMessage("misns702.wav", false);
    bools_[kSoldierBoarded] = true;
    // Each boarding pushes the straggler check 5 s out.
    ArmTimer(kStragglerCheckAt, 5.0f);
    bools_[kFirstSoldierAboard + k] = true;
  }
}

void KOR07::AnnounceBreakOut() {
  // Runs only before the escape phase and before any capture has started.
  if (bools_[kEscapePhase] || bools_[kRecyclerCaptureUnderWay] || bools_[kFactoryCaptureUnderWay] ||
      bools_[kHangarCaptureUnderWay]) {
    return;
  }
  // Only three mixes announce: 3 aboard, 2 aboard with 1 dead, 1 aboard with 2 dead; e.g. 2 aboard
  // with one still walking waits.
  const int aboard = CountMarks(kFirstSoldierAboard);
  const int died = CountMarks(kFirstSoldierDied);
  const char* message = nullptr;
  if (aboard == 3 && FireOnce(bools_[kThreeAboard])) message = "misns704.wav";
  else if (aboard == 2 && died == 1 && FireOnce(bools_[kTwoAboard])) message = "misns705.wav";
  else if (aboard == 1 && died == 2 && FireOnce(bools_[kOneAboard])) message = "misns706.wav";
  if (!message) return;
  AudioMessage(message, false);
  // Staggering the capture timers 1, 2 and 3 s keeps the three captures from testing on the same
  // frame at first.
  ArmTimer(kClearCheckAt, 3.0f);
  ArmTimer(kRecyclerCaptureAt, 1.0f);
  ArmTimer(kFactoryCaptureAt, 2.0f);
  ArmTimer(kHangarCaptureAt, 3.0f);
  bools_[kEscapePhase] = true;
}

// Soldiers still on foot with no enemy about are taken as lost.
void KOR07::RemoveStragglers() {
  // Runs every 5 s after a boarding, until the escape phase.
  if (!Alive(kApc) || !bools_[kSoldierBoarded] || !Passed(kStragglerCheckAt) || bools_[kEscapePhase]) return;
  ArmTimer(kStragglerCheckAt, 5.0f);
  ints_[kEnemiesNearApc] = CountUnitsNearObject(handles_[kApc], kEnemyReach, kEnemyTeam, nullptr);
  // Any team-2 unit within kEnemyReach keeps the walkers alive.
  if (ints_[kEnemiesNearApc] != 0) return;
  for (int k = 0; k < kSoldierCount; ++k) {
    // A removed soldier who never reached the APC is marked died by FollowSoldiers next frame;
    // e.g. 2 aboard and one removed gives the 2-aboard, 1-dead announcement.
    if (Alive(Nth(kFirstSoldier, k))) RemoveObject(handles_[kFirstSoldier + k]);
  }
}

void KOR07::CheckClearOfEnemy() {
  // Tested every 3 s during the escape phase until no team-2 unit is within kEnemyReach of the
  // APC.
  if (Alive(kApc) && bools_[kEscapePhase] && Passed(kClearCheckAt) && !bools_[kClearOfEnemy]) {
    ArmTimer(kClearCheckAt, 3.0f);
    ints_[kEnemiesNearApcEscaping] = CountUnitsNearObject(handles_[kApc], kEnemyReach, kEnemyTeam, nullptr);
    if (ints_[kEnemiesNearApcEscaping] == 0) {
      AudioMessage("misns724.wav", false);
      // The follow-up message matches the announcement that started the escape.
      if (bools_[kThreeAboard]) AudioMessage("misns717.wav", false);
      else if (bools_[kTwoAboard]) AudioMessage("misns718.wav", false);
      else if (bools_[kOneAboard]) AudioMessage("misns708.wav", false);
      // The fuller objectives come 30 s after the APC is clear.
      ArmTimer(kClearCheckAt, 30.0f);
      ShowObjectives({{"misns703.otf", Goal::kDone}, {"misns701.otf", Goal::kOpen}});
      bools_[kClearOfEnemy] = true;
    }
    return;
  }
  // Shown once, 30 s after the clear message.
  if (bools_[kClearOfEnemy] && Passed(kClearCheckAt) && FireOnce(bools_[kFullObjectivesShown])) {
    ShowObjectives({{"misns703.otf", Goal::kDone}, {"misns701.otf", Goal::kOpen}, {"misns702.otf", Goal::kOpen}});
  }
}

// ---- captures ----

void KOR07::RunCaptures() {
  // All three captures are tried every frame, in table order: recycler, factory, hangar.
  for (const Capture& c : kCaptures) RunCapture(c);
  // BuildSupplies further waits for the factory message and the hangar's supply timer.
  if (bools_[kFactoryCaptured]) BuildSupplies();
}

// Each soldier aboard serves one capture, in the order they are tried.
bool KOR07::TakeSoldierForCapture() {
  // With three aboard, the first soldier, then the second, then none; with two, the second then
  // none; with one, a single soldier, after which kNoSoldierLeft blocks more.
  if (bools_[kThreeAboard] && !bools_[kFirstSoldierUsed]) return bools_[kFirstSoldierUsed] = true;
  if (bools_[kTwoAboard] && !bools_[kSecondSoldierUsed]) return bools_[kSecondSoldierUsed] = true;
  // The assignment yields true: this capture still gets the last soldier.
  if (bools_[kOneAboard]) return bools_[kNoSoldierLeft] = true;
  if (bools_[kFirstSoldierUsed] && !bools_[kSecondSoldierUsed]) return bools_[kSecondSoldierUsed] = true;
  if (bools_[kSecondSoldierUsed]) return bools_[kNoSoldierLeft] = true;
  return false;
}

void KOR07::RunCapture(const Capture& c) {
  // A gated capture is skipped entirely while its gate bool differs from gateValue.
  if (c.gate && bools_[*c.gate] != c.gateValue) return;
  // Starts only while no capture of its own is under way, the APC is within apcDistance of the
  // building and the capture's timer has passed.
  if (bools_[kEscapePhase] && !bools_[c.underWay] && Passed(c.timer) && Distance(kApc, c.building) < c.apcDistance) {
    // Re-armed whether or not a soldier is free, so a capture with none left retests every 3 s.
    ArmTimer(c.timer, 3.0f);
    if (!bools_[kNoSoldierLeft] && TakeSoldierForCapture()) {
      bools_[c.underWay] = true;
      CameraReady();
      // The APC stops and its soldier steps out 2 s later; kSoldierOutAt is shared by all three
      // captures.
      Stop(handles_[kApc], 0);
      ArmTimer(kSoldierOutAt, 2.0f);
    }
  }
  if (bools_[c.underWay] && !bools_[c.captured]) {
    // The camera is re-aimed each frame until the capture completes.
    CameraObject(handles_[c.building], c.offsetX, c.offsetY, c.offsetZ, handles_[c.building]);
    bools_[c.camera] = true;
  }
  if (bools_[c.camera] && Passed(kSoldierOutAt) && !bools_[c.soldierOut]) {
    // One slot holds the walking soldier for whichever capture is running; he is built at the APC.
    handles_[kSoldierOnFoot] = BuildObject(kSoldierOdf, kPlayerTeam, handles_[kApc]);
    if (c.destination) Retreat(handles_[kSoldierOnFoot], handles_[*c.destination], 1);
    else Retreat(handles_[kSoldierOnFoot], c.destinationPath, 1);
    // The soldier leaving takes back a pilot that his boarding added.
    CountDown(engine.currentPilots(kPlayerTeam));
    bools_[c.soldierOut] = true;
  }
  // The arrival removes the soldier; the hangar's is tested only while he lives.
  if (bools_[c.soldierOut] && !bools_[c.arrival] && (!c.arrivalWhileAlive || Alive(kSoldierOnFoot)) &&
      Distance(kSoldierOnFoot, c.arrivalObject) < c.arrivalDistance) {
    RemoveObject(handles_[kSoldierOnFoot]);
    bools_[c.arrival] = true;
  }
  // The capture completes on arrival or when the camera is cancelled, removing a soldier still on
  // foot.
  if (bools_[c.soldierOut] && !bools_[c.captured] && (bools_[c.arrival] || CameraCancelled())) {
    if (Alive(kSoldierOnFoot)) RemoveObject(handles_[kSoldierOnFoot]);
    CameraFinish();
    (this->*c.effect)();
    bools_[c.captured] = true;
  }
}

void KOR07::CaptureRecycler() {
  // The recycler is swapped for a player-team one keeping its state, and the slot takes the new
  // handle.
  handles_[kNeutralRecycler] = ReplaceUnitKeepingState(engine, handles_[kNeutralRecycler], "svrecy", kPlayerTeam);
  // The hangar's capture needs the factory's, so these branches cover each mix that can occur.
  if (!bools_[kFactoryCaptured] && !bools_[kHangarCaptured]) {
    ShowObjectives({{"misns708.otf", Goal::kOpen}});
  } else if (bools_[kFactoryCaptured] && !bools_[kHangarCaptured]) {
    ShowObjectives({{"misns708.otf", Goal::kOpen}, {"misns704.otf", Goal::kDone}, {"misns705.otf", Goal::kOpen}});
  } else if (bools_[kFactoryCaptured] && bools_[kHangarCaptured]) {
    ShowObjectives({{"misns708.otf", Goal::kOpen}, {"misns704.otf", Goal::kDone}, {"misns706.otf", Goal::kDone}});
  }
  AudioMessage("misns725.wav", false);
  AddScrap(kPlayerTeam, kCaptureScrap);
  // Team 2 moves to misns7a.aip.
  ChangePlan("misns7a.aip");
}

void KOR07::CaptureFactory() {
  // Like the recycler: swapped for a player-team factory in the same slot.
  handles_[kNeutralFactory] = ReplaceUnitKeepingState(engine, handles_[kNeutralFactory], "svmuf", kPlayerTeam);
  AddScrap(kPlayerTeam, kCaptureScrap);
  // The message and objectives follow only once.
  if (!FireOnce(bools_[kFactoryMessagePlayed])) return;
  // The message differs depending on whether the player has already seen the hangar.
  AudioMessage(bools_[kPlayerSawHangar] ? "misns709.wav" : "misns714.wav", false);
  if (!bools_[kRecyclerCaptured]) {
    ShowObjectives({{"misns703.otf", Goal::kDone},
                    {"misns701.otf", Goal::kOpen},
                    {"misns704.otf", Goal::kDone},
                    {"misns705.otf", Goal::kOpen}});
  }
}

// The hangar itself stays neutral: its capture brings the supplies.
void KOR07::CaptureHangar() {
  // The objective list is rebuilt from scratch, then the two done lines are added to it.
  if (!bools_[kRecyclerCaptured]) {
    ShowObjectives({{"misns703.otf", Goal::kDone}, {"misns701.otf", Goal::kOpen}});
  } else {
    ShowObjectives({{"misns708.otf", Goal::kOpen}});
  }
  AddObjectiveLine("misns704.otf", Goal::kDone);
  AddObjectiveLine("misns706.otf", Goal::kDone);
  // The message and the 15 s supply timer follow only once.
  if (!FireOnce(bools_[kHangarMessagePlayed])) return;
  AudioMessage("misns707.wav", false);
  ArmTimer(kSuppliesAt, 15.0f);
}

void KOR07::BuildSupplies() {
  if (!bools_[kFactoryMessagePlayed] || !Passed(kSuppliesAt) || bools_[kSuppliesBuilt]) return;
  // Runs once; the two supply scavengers are stopped after placing.
  BuildPieces(kSupplyUnits);
  Stop(handles_[kSupplyScavenger1], 0);
  Stop(handles_[kSupplyScavenger2], 0);
  bools_[kSuppliesBuilt] = true;
  if (!FireOnce(bools_[kSuppliesMessagePlayed])) return;
  AudioMessage("misns721.wav", false);
  Stop(handles_[kSupplyScavenger1], 0);
  Stop(handles_[kSupplyScavenger2], 0);
}

// ---- the enemy ----

void KOR07::CheckHangarSeen() {
  // Tested until the player sees the hangar, the hangar falls or the factory is captured.
  if (bools_[kPlayerSawHangar] || !Alive(kSupplyHangar) || bools_[kFactoryCaptured]) return;
  if (Distance(kPlayer, kSupplyHangar) >= kHangarSeen) return;
  AudioMessage("misns715.wav", false);
  bools_[kPlayerSawHangar] = true;
}

void KOR07::RegroupEnemy() {
  // Runs once, when the hangar has been seen or the factory captured.
  if (!(bools_[kPlayerSawHangar] || bools_[kFactoryCaptured]) || bools_[kEnemyRegrouped]) return;
  // Units are drawn back to the enemy silo only if it still stands; the plan switch and the rig's
  // defend order happen either way.
  if (Alive(kEnemySilo)) {
    for (HandleSlot slot : {kEnemyScavenger1, kEnemyScavenger2}) {
      if (Alive(slot)) Goto(handles_[slot], handles_[kEnemySilo], 1);
    }
    if (Alive(kTurretTank1)) Goto(handles_[kTurretTank1], "avsilo_spot1", 1);
    if (Alive(kTurretTank2)) Goto(handles_[kTurretTank2], "avsilo_spot2", 1);
    for (HandleSlot slot : {kFighter1, kFighter2}) {
      if (Alive(slot)) Goto(handles_[slot], handles_[kEnemySilo], 0);
    }
  }
  ChangePlan("misns7b.aip");
  if (Alive(kRig)) Defend(handles_[kRig], 1);
  bools_[kEnemyRegrouped] = true;
}

void KOR07::CheckEnemyNearNeutralFactory() {
  // Every 3 s from 240 s after set-up, until team-2 units are first found near the neutral
  // factory.
  if (!Passed(kNeutralFactoryCheckAt) || bools_[kEnemyNearNeutralFactory]) return;
  ArmTimer(kNeutralFactoryCheckAt, 3.0f);
  // The timer is re-armed before this test, so checks continue while the factory is gone.
  if (!Alive(kNeutralFactory)) return;
  ints_[kEnemiesNearNeutralFactory] = CountUnitsNearObject(handles_[kNeutralFactory], kEnemyReach, kEnemyTeam, nullptr);
  if (ints_[kEnemiesNearNeutralFactory] > 0) bools_[kEnemyNearNeutralFactory] = true;
}

void KOR07::OrderWalker() {
  if (!Alive(kWalker)) return;
  // The walker's first order, once: toward the silo if no enemy has neared the neutral factory,
  // else onto the factory.
  if (FireOnce(bools_[kWalkerFirstOrder])) {
    if (!bools_[kEnemyNearNeutralFactory] && Alive(kEnemySilo)) Goto(handles_[kWalker], handles_[kEnemySilo], 0);
    if (bools_[kEnemyNearNeutralFactory] && Alive(kNeutralFactory)) {
      Attack(handles_[kWalker], handles_[kNeutralFactory], 1);
    }
  }
  // Sends the walker onto the neutral factory once an enemy is found near it, if it has not been.
  if (!bools_[kWalkerSecondOrder] && bools_[kEnemyNearNeutralFactory] && Alive(kNeutralFactory)) {
    Attack(handles_[kWalker], handles_[kNeutralFactory], 1);
    bools_[kWalkerSecondOrder] = true;
  }
}

// The rig's chain once the prison is half down: the tower ordered at the
// start, then a power plant, then a second tower. Each order waits for the
// building before it to stand in its slot.
void KOR07::RunRigTowers() {
  if (!bools_[kPrisonHalfDestroyed]) return;
  if (Alive(kRig) && FireOnce(bools_[kFirstTowerDropoff])) Dropoff(handles_[kRig], "tower1_spot", 1);
  // The slot is used as a latch holding 1, not a handle; the power order waits for tower slot 2 to
  // stand.
  if (bools_[kFirstTowerDropoff] && Alive(kTurretSlot2) && handles_[kPowerOrdered] == 0 && Alive(kRig)) {
    Build(handles_[kRig], "abwpow", 1);
    ArmTimer(kPowerOrderedAt, 5.0f);
    handles_[kPowerOrdered] = 1;
  }
  if (handles_[kPowerOrdered] != 0 && Passed(kPowerOrderedAt) && !bools_[kPowerDropoff] && Alive(kRig)) {
    // The power plant's scrap is added 5 s after its order, with the dropoff.
    AddScrap(kEnemyTeam, kPowerPlantScrap);
    Dropoff(handles_[kRig], "power1_spot", 1);
    ArmTimer(kPowerDroppedAt, 5.0f);
    bools_[kPowerDropoff] = true;
  }
  // The second tower also waits until no rebuild order is in progress and power slot 2 stands.
  if (bools_[kPowerDropoff] && !bools_[kPowerRebuildOrdered] && !bools_[kTowerRebuildOrdered] && Alive(kPowerSlot2) &&
      handles_[kSecondTowerOrdered] == 0 && Passed(kPowerDroppedAt) && Alive(kRig)) {
    Build(handles_[kRig], "abtowe", 1);
    ArmTimer(kSecondTowerOrderedAt, 5.0f);
    handles_[kSecondTowerOrdered] = 1;
  }
  if (handles_[kSecondTowerOrdered] != 0 && Passed(kSecondTowerOrderedAt) && !bools_[kSecondTowerDropoff] &&
      Alive(kRig)) {
    Dropoff(handles_[kRig], "tower2_spot", 1);
    ArmTimer(kSecondTowerDroppedAt, 5.0f);
    bools_[kSecondTowerDropoff] = true;
  }
}

void KOR07::SendRigAway() {
  // The rig leaves only after the second tower's dropoff timer, with tower slot 3 standing and the
  // player strictly beyond kRigOutOfSight.
  if (!Alive(kTurretSlot3) || !Alive(kRig) || bools_[kRigLeft] || Distance(kPlayer, kRig) <= kRigOutOfSight ||
      !Passed(kSecondTowerDroppedAt)) {
    return;
  }
  RemoveObject(handles_[kRig]);
  // The barracks check starts 10 s after the rig leaves.
  ArmTimer(kBarracksCheckAt, 10.0f);
  bools_[kRigLeft] = true;
}

void KOR07::RebuildPowerAndTower() {
  // Power rebuilds take precedence: a tower rebuild is ordered only while no power rebuild is.
  if (Alive(kRig) && !Alive(kPowerSlot1) && !bools_[kPowerRebuildOrdered]) {
    Build(handles_[kRig], "abwpow", 1);
    // kRebuildAt is shared by both rebuilds; the dropoff follows 10 s after the order.
    ArmTimer(kRebuildAt, 10.0f);
    bools_[kPowerRebuildOrdered] = true;
  }
  if (bools_[kPowerRebuildOrdered] && Passed(kRebuildAt) && !bools_[kPowerRebuildDropoff] && Alive(kRig)) {
    Dropoff(handles_[kRig], "main_power", 1);
    bools_[kPowerRebuildDropoff] = true;
  }
  // Once the slot stands again, both latches clear so the plant can be rebuilt again later.
  if (bools_[kPowerRebuildDropoff] && Alive(kPowerSlot1)) {
    bools_[kPowerRebuildDropoff] = false;
    bools_[kPowerRebuildOrdered] = false;
  }
  if (Alive(kRig) && !Alive(kTurretSlot1) && !bools_[kPowerRebuildOrdered] && !bools_[kTowerRebuildOrdered]) {
    Build(handles_[kRig], "abtowe", 1);
    ArmTimer(kRebuildAt, 10.0f);
    bools_[kTowerRebuildOrdered] = true;
  }
  if (bools_[kTowerRebuildOrdered] && !bools_[kTowerRebuildDropoff] && Passed(kRebuildAt) && Alive(kRig)) {
    Dropoff(handles_[kRig], "main_tower", 1);
    bools_[kTowerRebuildDropoff] = true;
  }
  // Likewise for the tower slot, allowing repeated rebuilds.
  if (bools_[kTowerRebuildDropoff] && Alive(kTurretSlot1)) {
    bools_[kTowerRebuildDropoff] = false;
    bools_[kTowerRebuildOrdered] = false;
  }
}

// The barracks come with a second rig once the first has left and the player
// nears the enemy recycler.
void KOR07::RunBarracks() {
  // The rebuilds run only for the second rig.
  if (bools_[kBarracksPhase]) RebuildPowerAndTower();
  // Tested every 5 s after the first rig leaves.
  if (!bools_[kBarracksPhase] && Passed(kBarracksCheckAt)) {
    ArmTimer(kBarracksCheckAt, 5.0f);
    if (Distance(kPlayer, kEnemyRecycler) < kBarracksApproach) {
      // The new rig takes over the kRig slot, and the dropoff follows 20 s later.
      handles_[kRig] = PlaceAtPath("avcns7", kEnemyTeam, "barrack_spot");
      Defend(handles_[kRig], 1);
      Build(handles_[kRig], "abbarr", 1);
      ArmTimer(kBarracksCheckAt, 20.0f);
      bools_[kBarracksPhase] = true;
    }
  }
  // The dropoff runs once, while the second rig lives.
  if (!bools_[kBarracksPhase] || !Alive(kRig) || !Passed(kBarracksCheckAt) || bools_[kBarracksDropoff]) return;
  Dropoff(handles_[kRig], "barrack_spot", 1);
  // A turret tank goes to base_turret_spot1 with the dropoff and is told to defend 60 s later.
  handles_[kBarracksTurretTank] = PlaceAtPath("bvturr", kEnemyTeam, kSpawnPoint);
  Goto(handles_[kBarracksTurretTank], "base_turret_spot1", 1);
  ArmTimer(kBarracksTurretAt, 60.0f);
  bools_[kBarracksDropoff] = true;
}

void KOR07::PostBarracksTurretTank() {
  // Runs once, 60 s after the barracks dropoff, while that tank lives.
  if (!Alive(kBarracksTurretTank) || !Passed(kBarracksTurretAt) || bools_[kBarracksTurretDefends]) return;
  Defend(handles_[kBarracksTurretTank], 1);
  if (Alive(kRig)) Defend(handles_[kRig], 1);
  bools_[kBarracksTurretDefends] = true;
}

// A factory of the player's own rules out the neutral one and the hangar.
void KOR07::CheckPlayerFactory() {
  // Set only between the recycler's capture and the factory's; it stays set, so the factory's
  // gated capture no longer runs.
  if (bools_[kRecyclerCaptured] && !bools_[kFactoryCaptured] && Alive(kPlayerFactory)) {
    bools_[kPlayerHasFactory] = true;
  }
}

void KOR07::CheckSiloApproach() {
  // Tested every 5 s from 10 s after the scavengers come, until the message plays.
  if (bools_[kSiloMessagePlayed] || !Alive(kPlayerSilo) || !Passed(kSiloCheckAt)) return;
  ArmTimer(kSiloCheckAt, 5.0f);
  if (Distance(kPlayer, kPlayerSilo) >= kSiloReach) return;
  AudioMessage("misns720.wav", false);
  bools_[kSiloMessagePlayed] = true;
}

// The win is tested first: an enemy recycler and an APC lost in one frame win.
void KOR07::CheckEnd() {
  // kMissionOver stops the ending from being started twice.
  if (bools_[kMissionOver]) return;
  if (!Alive(kEnemyRecycler)) {
    AudioMessage("misns712.wav", false);
    EndMission(Ending::kWin, "misns7w1.des", kEndDelay);
  } else if (bools_[kFirstSoldierDied] && bools_[kFirstSoldierDied + 1] && bools_[kFirstSoldierDied + 2]) {
    AudioMessage("misns711.wav", false);
    EndMission(Ending::kLoss, "misns7f1.des", kEndDelay);
  } else if (!Alive(kApc) && !bools_[kRecyclerCaptured] && !bools_[kFactoryCaptured]) {
    AudioMessage("misns716.wav", false);
    EndMission(Ending::kLoss, "misns7f2.des", kEndDelay);
  } else {
    return;
  }
  bools_[kMissionOver] = true;
}

}  // namespace

// Nothrow new gives null, not an exception, if allocation fails.
DLLBase* CreateMission() { return new (std::nothrow) KOR07; }
