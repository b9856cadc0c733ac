// The sixth campaign mission of the first faction. It opens at night with the
// camera gliding down over a marker, then lays out a large enemy base and a
// small allied force. Two tanks wait at a rendezvous and join the player when
// he comes near; a fighter waits by the volcano; the enemy's radar array must
// go while the base may be alerted by approach, by damage or by the sight of
// the player's units, and survivors of broken patrol pairs run to the enemy
// recycler. Once the radar is gone a short camera sequence plays and the
// player's recycler and factory arrive; the mission is won once the enemy
// recycler is gone too, and lost if the player's recycler is lost after it
// has arrived.
//
// Built as the game's ORLA06 and the editor's ORLA06Editor.
#include <new>
#include <optional>
#include <utility>

#include "CameraMoves.h"
#include "MissionKit.h"
#include "ORLA06Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "Replacement.h"
#include "SetPieces.h"
#include "TeamPlans.h"
#include "Vectors.h"

namespace {

using namespace orla06;

// Distances that move the script on.
constexpr float kJoinRange = 160.0f;           // a rendezvous tank this near the player joins
constexpr float kOutpostRange = 90.0f;         // the player at the "KOR Outpost" nav
constexpr float kGiftEscortRange = 160.0f;     // enemy fighters this near the player hold the gift back
constexpr float kAwayFromVolcano = 320.0f;     // the gift waits until the player is this far from it
constexpr float kGiftPickUpRange = 56.0f;      // the player at the gift fighter
constexpr float kTurretSpotAlarm = 56.0f;      // the player this near "turret1_spot" alerts the base
constexpr float kKlaxonRange = 170.0f;         // the player this near the radar hears the klaxon
constexpr float kCameraGeyserSight = 128.0f;   // the player this near the camera geyser sees the radar
constexpr float kAlliedUnitAlarm = 80.0f;      // an allied unit this near "turret1_spot" alerts the base
constexpr float kRunnerCaught = 40.0f;         // the player this near a lone patrol unit makes it run
constexpr float kRunnerAtRecycler = 80.0f;     // a runner this near the enemy recycler has arrived
constexpr float kRadarUnderFireHealth = 0.5f;  // below this the radar calls for help
constexpr float kUndamagedHealth = 0.95f;      // below this an object counts as damaged

// Seconds.
constexpr float kOpeningDelay = 9.0f;
constexpr float kPairReleaseDelay = 121.0f;
constexpr float kFirstRadarApproachDelay = 27.0f;
constexpr float kFirstRendezvousDelay = 15.0f;  // after the opening message
constexpr float kRendezvousInterval = 3.0f;
constexpr float kGiftDelay = 240.0f;  // after the join
constexpr float kPairAttackDelay = 60.0f;
constexpr float kFirstOutpostDelay = 10.0f;
constexpr float kOutpostInterval = 4.0f;
constexpr float kGiftInterval = 5.0f;
constexpr float kGiftStage = 10.0f;
constexpr float kGiftApproachInterval = 3.0f;
constexpr float kRadarApproachInterval = 5.0f;
constexpr float kKlaxonInterval = 6.0f;
constexpr float kCrewDelay = 20.0f;
constexpr float kRunnerWarningDelay = 3.0f;
constexpr float kSecondCameraPathDelay = 10.0f;
constexpr float kArrivalDelay = 7.5f;
constexpr float kRadarCameraLength = 20.0f;
constexpr float kEndingDelay = 15.0f;

constexpr int kStartingScrap = 10;
constexpr int kArrivalScrap = 30;
constexpr int kArrivalPilots = 20;
constexpr int kEnemyArrivalScrap = 60;
constexpr int kEnemyArrivalPilots = 40;

// The intro: the camera glides down over a marker high above the map, at
// night. The places are constants, so a game loaded during the intro glides
// where a new one does.
constexpr const char* kRainVariable = "options.graphics.rain";
constexpr const char* kNightSky[] = {"sky.bolt.enable 0", "sky.fogcolor 0 0 0",      "sky.ambientcolor 0 0 0",
                                     "sun.angle 18",      "sky.visibilityrange 600", "sky.fogrange 500 600"};
constexpr const char* kDaySky[] = {"sky.fogcolor 148 134 33", "sky.ambientcolor 127 127 127",
                                   "sky.bolt.enable 1",       "sun.angle 11",
                                   "sky.fogrange 30 100",     "sky.visibilityrange 250"};
constexpr GlideIntro kIntro{.markerOdf = "venspin",
                            .markerAt = {0.0f, 200.0f, 0.0f},
                            .voice = "Nmisn06-intro.wav",
                            .start = {0.0f, 40.0f, 0.0f},
                            .end = {0.0f, -10.0f, 0.0f},
                            .speed = 80.0f,
                            .nightSky = kNightSky,
                            .daySky = kDaySky};

// The radar camera sequence.
constexpr int kRadarPathHeight = 4000;
constexpr int kRadarPathSpeed = 4000;
constexpr int kMoviePathHeight = 160;

constexpr const char* kTurretSpot = "turret1_spot";

constexpr GeyserTap kGeyserTaps[] = {
    {"volcano_geyz1", kVolcanoTapOne}, {"volcano_geyz2", kVolcanoTapTwo}, {"recycle_spawn_geyz", kRecycleSpawnTap},
    {"radar_geyser", kRadarTap},       {"camera_geyser", kCameraTap},     {"show_geyser", kShowTap},
};

// clang-format off
constexpr SetPiece kEnemyBuildings[] = {
    {"sbtowe", "sbtowe1",  kEnemyTeam,   Degrees(0),   kTowerOne},
    {"sbtowe", "sbtowe2",  kEnemyTeam,   Degrees(0),   kTowerTwo},
    {"sbcomm", "sbradar1", kEnemyTeam,   Degrees(0),   kRadar},
    {"sblpow", "sblpow1",  kEnemyTeam,   Degrees(0),   kPowerPlant},
    {"sbcafe", "sbcafe1",  kEnemyTeam,   Degrees(225), kCafeOne},
    {"sbcafe", "sbcafe2",  kEnemyTeam,   Degrees(225), kCafeTwo},
    {"abstor", "storage1", kNeutralTeam, Degrees(0)},
    {"abstor", "storage2", kNeutralTeam, Degrees(85)},
    {"abstor", "storage3", kNeutralTeam, Degrees(0)},
    {"abstor", "storage4", kNeutralTeam, Degrees(180)},
};
constexpr SetPiece kAlliesAndEnemyProduction[] = {
    {"avfigh", "avfigh1",     kPlayerTeam, Degrees(180), kAlliedFighter},
    {"avtank", "avtank1",     kPlayerTeam, Degrees(0),   kAlliedTank},
    {"avtank", "fennoch",     kEnemyTeam,  Degrees(180), kRendezvousTankOne},
    {"avtank", "fennochwing", kEnemyTeam,  Degrees(180), kRendezvousTankTwo},
    {"avturr", "avturr1",     kPlayerTeam, Degrees(0),   kAlliedTurretOne},
    {"avturr", "avturr2",     kPlayerTeam, Degrees(0),   kAlliedTurretTwo},
    {"avslf6", "avslf1",      kPlayerTeam, Degrees(0),   kAlliedSlf},
    {"svrecy", "svrecy1",     kEnemyTeam,  Degrees(90),  kEnemyRecycler},
    {"svmuf",  "svmuf1",      kEnemyTeam,  Degrees(270), kEnemyFactory},
};
constexpr SetPiece kEnemyBase[] = {
    {"sbbarr",    "sbbarr1",         kEnemyTeam,   Degrees(180)},
    {"sbbarr",    "sbbarr2",         kEnemyTeam,   Degrees(180)},
    {"sbbarr",    "sbbarr3",         kEnemyTeam,   Degrees(180)},
    {"sblpow",    "sblpow3",         kEnemyTeam,   Degrees(0),   kEnemyPowerThree, Placement::kObject},
    {"sblpow",    "sblpow4",         kEnemyTeam,   Degrees(0),   kEnemyPowerFour,  Placement::kObject},
    {"svfigh",    "svfigh1",         kEnemyTeam,   Degrees(0),   kFighterOne},
    {"svfigh",    "svfigh2",         kEnemyTeam,   Degrees(0),   kFighterTwo},
    {"svfigh",    "svpatrol1_1",     kEnemyTeam,   Degrees(0),   kFirstPatrolOne},
    {"svfigh",    "svpatrol1_2",     kEnemyTeam,   Degrees(0),   kFirstPatrolTwo},
    {"svfigh",    "svpatrol2_1",     kEnemyTeam,   Degrees(0),   kSecondPatrolOne},
    {"svfigh",    "svpatrol2_2",     kEnemyTeam,   Degrees(0),   kSecondPatrolTwo},
    {"svfigh",    "svpatrol3_1",     kEnemyTeam,   Degrees(0),   kThirdPatrolOne},
    {"svfigh",    "svpatrol3_2",     kEnemyTeam,   Degrees(0),   kThirdPatrolTwo},
    {"svfigh",    "svpatrol4_1",     kEnemyTeam,   Degrees(0),   kFourthPatrolOne},
    {"svfigh",    "svpatrol4_2",     kEnemyTeam,   Degrees(0),   kFourthPatrolTwo},
    {"svturr",    "svturr1",         kEnemyTeam,   Degrees(0),   kEnemyTurretOne},
    {"svturr",    "svturr2",         kEnemyTeam,   Degrees(0),   kEnemyTurretTwo},
    {"svturr",    "svturr3",         kEnemyTeam,   Degrees(0)},
    {"svturr",    "svturr4",         kEnemyTeam,   Degrees(0)},
    {"svtank",    "psvtank1",        kEnemyTeam,   Degrees(230), kParkedTankOne,   Placement::kPilotless},
    {"svtank",    "psvtank2",        kEnemyTeam,   Degrees(230), kParkedTankTwo,   Placement::kPilotless},
    {"svfigh",    "psvfigh1",        kEnemyTeam,   Degrees(320), kParkedFighter,   Placement::kPilotless},
    {"svturr",    "psvturr1",        kEnemyTeam,   Degrees(230), kParkedTurretOne, Placement::kPilotless},
    {"svturr",    "psvturr2",        kEnemyTeam,   Degrees(230), kParkedTurretTwo, Placement::kPilotless},
    {"svapc6",    "svapc2",          kEnemyTeam,   Degrees(70),  kParkedCarrier,   Placement::kPilotless},
    {"svapc6",    "svapc1",          kEnemyTeam,   Degrees(60)},
    {"svhaul",    "svhaul1",         kEnemyTeam,   Degrees(60)},
    {"svcnst",    "svcnst1",         kEnemyTeam,   Degrees(60)},
    {"apQXRrepa", "aprepa1",         kNeutralTeam, Degrees(0),   kNoSlot,          Placement::kObject},
    {"apQXRrepa", "aprepa2",         kNeutralTeam, Degrees(0),   kNoSlot,          Placement::kObject},
    {"apQXRrepa", "aprepa3",         kNeutralTeam, Degrees(0),   kNoSlot,          Placement::kObject},
    {"apQXRrepa", "aprepa4",         kNeutralTeam, Degrees(0),   kNoSlot,          Placement::kObject},
    {"apQXRrepa", "aprepa5",         kNeutralTeam, Degrees(0),   kNoSlot,          Placement::kObject},
    {"apQXRammo", "apammo1",         kNeutralTeam, Degrees(0),   kNoSlot,          Placement::kObject},
    {"apQXRammo", "apammo2",         kNeutralTeam, Degrees(0),   kNoSlot,          Placement::kObject},
    {"apQXRammo", "apammo3",         kNeutralTeam, Degrees(0),   kNoSlot,          Placement::kObject},
    {"svtank7",   "test_tank_spawn", kEnemyTeam,   Degrees(0),   kTestTank},
    {"svturr",    "test_turr_spawn", kEnemyTeam,   Degrees(0),   kTestTurret},
};
// The player's recycler and factory, which arrive once the radar has fallen.
constexpr SetPiece kArrival[] = {
    {"avrecy6", "recycle_spawn", kPlayerTeam, Degrees(0), kRecycler},
    {"avmuf6",  "muf_spawn",     kPlayerTeam, Degrees(0), kFactory},
};
// clang-format on

struct PatrolOrder {
  HandleSlot unit;
  const char* path;
};
constexpr PatrolOrder kOpeningPatrols[] = {
    {kFighterOne, "patrol_path3"},     {kFighterTwo, "patrol_path3"},      {kThirdPatrolOne, "patrol_path1"},
    {kThirdPatrolTwo, "patrol_path1"}, {kFourthPatrolOne, "patrol_path2"}, {kFourthPatrolTwo, "patrol_path2"},
};

// The patrol pairs that are rebuilt at the enemy recycler once both are
// gone; the first two can lose a unit and send the other running to the
// recycler, which a running flag and a mark per unit follow.
struct PatrolPair {
  HandleSlot first;
  HandleSlot second;
  std::optional<Bool> running;  // none for a pair that sends no runner
  std::optional<Bool> firstMark;
  std::optional<Bool> secondMark;
  const char* path;  // where the rebuilt pair patrols
};
constexpr PatrolPair kPatrolPairs[] = {
    {kFirstPatrolOne, kFirstPatrolTwo, kRunnerOfFirstPair, kFirstPairMarkOne, kFirstPairMarkTwo, "patrol_path1"},
    {kThirdPatrolOne, kThirdPatrolTwo, kRunnerOfSecondPair, kSecondPairMarkOne, kSecondPairMarkTwo, "patrol_path1"},
    {kFourthPatrolOne, kFourthPatrolTwo, std::nullopt, std::nullopt, std::nullopt, "patrol_path2"},
};
constexpr int kRunnerPairCount = 2;

// The hut crews the alerted base sends out, in handles 10 to 14, and the
// parked vehicles they board with what each boarded vehicle is then told.
struct CrewMember {
  const char* odf;
  const char* hut;
};
constexpr int kCrewSize = 5;
constexpr CrewMember kPilotCrew[kCrewSize] = {{"sspilo", "hut2_spawn"},
                                              {"sspilo", "hut2_spawn"},
                                              {"sspilo", "hut2_spawn"},
                                              {"sspilo", "hut1_spawn"},
                                              {"sspilo", "hut1_spawn"}};
constexpr CrewMember kCrewWithSoldiers[kCrewSize] = {{"sspilo", "hut2_spawn"},
                                                     {"sspilo", "hut2_spawn"},
                                                     {"sssold", "hut2_spawn"},
                                                     {"sspilo", "hut1_spawn"},
                                                     {"sssold", "hut1_spawn"}};
enum class CrewOrder { kAttackPlayer, kGuardRadar, kBackToTurretSpot };
struct Boarding {
  HandleSlot crew;
  HandleSlot vehicle;
  CrewOrder order;
};
constexpr Boarding kPilotBoardings[] = {{kFirstHutCrew, kParkedTankOne, CrewOrder::kAttackPlayer},
                                        {Nth(kFirstHutCrew, 1), kParkedTankTwo, CrewOrder::kAttackPlayer},
                                        {Nth(kFirstHutCrew, 2), kParkedFighter, CrewOrder::kAttackPlayer}};
constexpr Boarding kSoldierBoardings[] = {{kFirstHutCrew, kParkedTankOne, CrewOrder::kGuardRadar},
                                          {Nth(kFirstHutCrew, 1), kParkedTankTwo, CrewOrder::kGuardRadar},
                                          {Nth(kFirstHutCrew, 3), kParkedTurretOne, CrewOrder::kBackToTurretSpot}};
constexpr HandleSlot kSoldiers[] = {Nth(kFirstHutCrew, 2), Nth(kFirstHutCrew, 4)};

constexpr HandleSlot kParkedVehicles[] = {kParkedTankOne, kParkedTankTwo, kParkedFighter, kParkedTurretOne,
                                          kParkedTurretTwo};
constexpr struct {
  HandleSlot parked;
  HandleSlot crewed;
} kParkedTurrets[] = {{kParkedTurretOne, kCrewedTurretOne}, {kParkedTurretTwo, kCrewedTurretTwo}};
// Damage to any of these, once the radar is spotted, alerts the base.
constexpr HandleSlot kWatchedForDamage[] = {kTowerOne,      kTowerTwo,        kRadar,          kPowerPlant,
                                            kCafeOne,       kCafeTwo,         kParkedTankOne,  kParkedTankTwo,
                                            kParkedFighter, kParkedTurretOne, kParkedTurretTwo};
constexpr HandleSlot kAlliedUnits[] = {kAlliedFighter, kAlliedTank, kJoinedTankOne, kJoinedTankTwo};
constexpr HandleSlot kRadarDefenders[] = {kFirstPatrolTwo, kThirdPatrolOne, kFourthPatrolOne};

class ORLA06 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    for (float& timer : floats_) timer = kNever;
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

  // Damaged: below 95 % of its health (an absent object too).
  static bool IsDamaged(Handle h) { return GetHealth(h) < kUndamagedHealth; }
  // Turns the object to face +x where it stands.
  static void FaceAlongX(Handle h);

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildBase();
  void ShowOpeningMessage();
  void ReleasePatrolPair();
  void RunRendezvous();
  void CheckRadarApproach();
  void RunAlertedBase();
  void DetectPlayer();
  void RunRunners();
  void ReplacePatrols();
  void CheckRadarDestroyed();
  void RunRadarCamera();
  void BringRecycler();
  void WatchRecycler();
  void CheckWin();

  void SwitchRain(IntroMoment moment);
  void GiveOpeningOrders();
  void CheckJoin();
  void JoinTank(HandleSlot tank, HandleSlot joined);
  void SendPairToAttack();
  void CheckOutpost();
  void PlaceGiftFighter();
  void OpenGiftApproach();
  void WarnGiftPilot();
  void EjectGiftPilot();
  void MarkRadar();
  void SoundKlaxon();
  void CallTurretsBack();
  void SendHutCrews();
  void CrewParkedTurrets();
  void OrderCrews();
  void CallRadarDefenders();
  void SpotRadar();
  void NoticePlayerInParkedVehicle();
  void NoticeDamage();
  void NoticeAlliedUnits();
  void StartRunner();
  void FollowRunners();
  void CheckRunnerArrival();
  void RebuildRunnerPairs();
  void EndRadarCamera(bool cancelled);

  bool ActiveEnemy(int k) { return IsAliveAndPilot2(handles_[k]) && GetTeamNum(handles_[k]) != kPlayerTeam; }
  bool AllyAlive() { return Alive(kJoinedTankOne) || Alive(kJoinedTankTwo); }
  bool RunnerMayStart(HandleSlot runner, HandleSlot partner);
  bool RebuildPair(const PatrolPair& pair, const char* odf, const char* path);
  void BoardParkedVehicles(const Boarding (&boardings)[3]);
};

// ---- mission-local routines ----

void ORLA06::FaceAlongX(Handle h) {
  constexpr float kQuarterTurn = 1.5707961f;
  const Vector facing = RotateDirectionAboutVertical(0.0f, 0.0f, 1.0f, kQuarterTurn);
  Vector position;
  GetPosition(h, position);
  SetPosition(h, BuildMatrixFacing(position, facing));
  SetVectorPosition(h, position);
}

// ---- filing new objects ----

// Recyclers are "Utah" to the player, whichever side holds them; turret tanks
// not of the player's side roam once the player's recycler has arrived.
void ORLA06::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h);
  if (o.LabelBegins("recy")) SetObjectiveName(h, "Utah");
  if (o.team != kPlayerTeam && o.IsClass("CLASS_TURRETTANK") && bools_[kRecyclerArrived]) {
    Roam(h);
  }
}

// ---- the frame ----

void ORLA06::Update() {
  StandardFramePrologue();
  handles_[kPlayer] = GetPlayerHandle();
  if (!RunGlideIntro(kIntro,
                     {.marker = kIntroMarker, .voice = kIntroMessage, .started = kIntroStarted, .over = kIntroOver},
                     [this](IntroMoment moment) { SwitchRain(moment); })) {
    return;
  }

  BuildBase();
  ShowOpeningMessage();
  ReleasePatrolPair();
  RunRendezvous();
  CheckRadarApproach();
  RunAlertedBase();
  DetectPlayer();
  RunRunners();
  ReplacePatrols();
  CheckRadarDestroyed();
  RunRadarCamera();
  BringRecycler();
  WatchRecycler();
  CheckWin();
}

// ---- 1. the intro ----

// Rain that was on goes off before night falls for the intro, and comes
// back with the day.
void ORLA06::SwitchRain(IntroMoment moment) {
  if (moment == IntroMoment::kBeforeNight) {
    bools_[kRainWasOn] = IFace_GetInteger(kRainVariable) != 0;
    if (bools_[kRainWasOn]) IFace_ConsoleCmd("options.graphics.rain 0", true);
  } else if (moment == IntroMoment::kDayBack && bools_[kRainWasOn]) {
    IFace_ConsoleCmd("options.graphics.rain 1", true);
  }
}

// ---- 2. the base ----

void ORLA06::BuildBase() {
  if (bools_[kBaseBuilt]) return;
  engine.useQX1Pilots(kPlayerTeam) = true;
  engine.useQX1Pilots(kEnemyTeam) = true;
  BuildGeyserTaps(kGeyserTaps);

  BuildPieces(kEnemyBuildings);
  handles_[kNavRendezvous] = BuildNavCamera("navfennoch", "Rendezvous Point");
  BuildPieces(kAlliesAndEnemyProduction);
  FaceAlongX(GetHandle("sovrecgeyser"));
  Goto(handles_[kEnemyRecycler], GetHandle("sovrecgeyser"), 1);
  Goto(handles_[kEnemyFactory], GetHandle("sovmufgeyser"), 1);
  BuildPieces(kEnemyBase);

  GiveOpeningOrders();
  ArmTimer(kNextRendezvousCheck, kOpeningDelay);
  ArmTimer(kPairReleaseAt, kPairReleaseDelay);
  ArmTimer(kNextRadarApproachCheck, kFirstRadarApproachDelay);
  SetScrap(kPlayerTeam, kStartingScrap);
  bools_[kBaseBuilt] = true;
}

// The rendezvous tanks wait, taken for the player's; pair (171, 172) is left
// to itself and pair (174, 175) waits for its release.
void ORLA06::GiveOpeningOrders() {
  SetIndependence(handles_[kTestTank], 0);
  SetIndependence(handles_[kTestTurret], 0);
  SetObjectiveOff(handles_[kRadar]);
  for (const PatrolOrder& order : kOpeningPatrols) Patrol(handles_[order.unit], order.path, 1);
  for (HandleSlot tank : {kRendezvousTankOne, kRendezvousTankTwo}) {
    SetIndependence(handles_[tank], 0);
    Stop(handles_[tank], 1);
    SetPerceivedTeam(handles_[tank], kPlayerTeam);
  }
  Stop(handles_[kSecondPatrolOne], 1);
  Stop(handles_[kSecondPatrolTwo], 1);
}

// ---- 3. and 4. ----

void ORLA06::ShowOpeningMessage() {
  if (bools_[kOpeningShown] || !Passed(kNextRendezvousCheck)) return;
  ArmTimer(kNextRendezvousCheck, kFirstRendezvousDelay);
  AudioMessage("Nmisn06-A.wav", false);
  ShowObjectives({{"misn0700.otf", Goal::kOpen}});
  bools_[kOpeningShown] = true;
}

void ORLA06::ReleasePatrolPair() {
  if (!Passed(kPairReleaseAt) || bools_[kTanksJoined] || !Alive(kSecondPatrolOne) || !Alive(kSecondPatrolTwo) ||
      bools_[kPairReleased]) {
    return;
  }
  Patrol(handles_[kSecondPatrolOne], "patrol_path1", 1);
  Patrol(handles_[kSecondPatrolTwo], "patrol_path1", 1);
  bools_[kPairReleased] = true;
}

// ---- 5. the rendezvous, the fighter gift and the outpost ----

void ORLA06::RunRendezvous() {
  if (bools_[kRadarDestroyed]) return;
  CheckJoin();
  SendPairToAttack();
  CheckOutpost();
  if (bools_[kBaseAlerted] || bools_[kRadarSpotted]) return;
  PlaceGiftFighter();
  OpenGiftApproach();
  WarnGiftPilot();
  EjectGiftPilot();
}

void ORLA06::CheckJoin() {
  if (!Passed(kNextRendezvousCheck) || bools_[kTanksJoined] || bools_[kBaseAlerted]) return;
  ArmTimer(kNextRendezvousCheck, kRendezvousInterval);
  auto nearPlayer = [this](HandleSlot tank) { return Alive(tank) && Distance(tank, kPlayer) < kJoinRange; };
  if (!nearPlayer(kRendezvousTankOne) && !nearPlayer(kRendezvousTankTwo)) return;
  ints_[kLongVoice] = AudioMessage("Nmisn06-B.wav", false);
  JoinTank(kRendezvousTankOne, kJoinedTankOne);
  JoinTank(kRendezvousTankTwo, kJoinedTankTwo);
  ShowObjectives({{"misn0700.otf", Goal::kDone}, {"misn0701.otf", Goal::kOpen}});
  ArmTimer(kNextGiftCheck, kGiftDelay);
  ArmTimer(kPairReleaseAt, kPairAttackDelay);
  handles_[kNavOutpost] = BuildNavCamera("cam1_spawn", "KOR Outpost");
  bools_[kTanksJoined] = true;
  ArmTimer(kNextOutpostCheck, kFirstOutpostDelay);
}

void ORLA06::JoinTank(HandleSlot tank, HandleSlot joined) {
  if (Alive(tank)) handles_[joined] = ReplaceUnitKeepingState(engine, handles_[tank], "avtank", kPlayerTeam, 0.0f);
}

// A pair still waiting a minute after the join goes for the player.
void ORLA06::SendPairToAttack() {
  if (!bools_[kTanksJoined] || !Passed(kPairReleaseAt) || bools_[kPairReleased]) return;
  for (HandleSlot unit : {kSecondPatrolOne, kSecondPatrolTwo}) {
    if (ActiveEnemy(unit)) Attack(handles_[unit], handles_[kPlayer], 1);
  }
  bools_[kPairReleased] = true;
}

void ORLA06::CheckOutpost() {
  if (!Around(kNavOutpost) || !Passed(kNextOutpostCheck) || bools_[kOutpostMessage]) return;
  ArmTimer(kNextOutpostCheck, kOutpostInterval);
  if (Distance(kPlayer, kNavOutpost) >= kOutpostRange) return;
  AudioMessage("Nmisn06-B2.wav", false);
  bools_[kOutpostMessage] = true;
}

// The fighter appears at the volcano while the player is well away from it
// and no enemy fighter is near him.
void ORLA06::PlaceGiftFighter() {
  if (!bools_[kTanksJoined] || bools_[kGiftPlaced] || !(Passed(kNextGiftCheck) || bools_[kOutpostMessage])) return;
  ArmTimer(kNextGiftCheck, kGiftInterval);
  ints_[kFightersNearPlayer] = CountUnitsNearObject(handles_[kPlayer], kGiftEscortRange, kEnemyTeam, "svfighV");
  if (Distance(kPlayer, kVolcanoTapOne) <= kAwayFromVolcano || ints_[kFightersNearPlayer] != 0) return;
  AudioMessage("Nmisn06-C.wav", false);
  handles_[kNavVolcanoPeak] = BuildNavCamera("jump_cam_spawn", "Volcano Peak");
  handles_[kGiftFighter] = PlaceNear("avfigh", kPlayerTeam, handles_[kVolcanoTapOne]);
  Stop(handles_[kGiftFighter], 1);
  SetIndependence(handles_[kGiftFighter], 0);
  bools_[kGiftPlaced] = true;
  ArmTimer(kGiftStageAt, kGiftStage);
}

void ORLA06::OpenGiftApproach() {
  if (!bools_[kGiftPlaced] || !Passed(kGiftStageAt) || bools_[kGiftApproachOpen]) return;
  bools_[kGiftApproachOpen] = true;
  ArmTimer(kNextGiftApproachCheck, kGiftStage);
}

void ORLA06::WarnGiftPilot() {
  if (!bools_[kGiftApproachOpen] || !Passed(kNextGiftApproachCheck) || bools_[kPilotWarned]) return;
  ArmTimer(kNextGiftApproachCheck, kGiftApproachInterval);
  if (!Alive(kGiftFighter) || Distance(kGiftFighter, kPlayer) >= kGiftPickUpRange) return;
  Stop(handles_[kGiftFighter], 1);
  AudioMessage("Nmisn06-C2.wav", false);
  bools_[kPilotWarned] = true;
  ArmTimer(kNextGiftApproachCheck, kGiftStage);
}

// The fighter's pilot climbs out and leaves the craft to the player.
void ORLA06::EjectGiftPilot() {
  if (!bools_[kPilotWarned] || !Passed(kNextGiftApproachCheck) || bools_[kPilotEjected] || !Alive(kGiftFighter)) {
    return;
  }
  AudioMessage("Nmisn06-C3.wav", false);
  EjectPilot(handles_[kGiftFighter]);
  bools_[kPilotEjected] = true;
}

// ---- 6. the approach alarm ----

void ORLA06::MarkRadar() {
  SetObjectiveOn(handles_[kRadar]);
  SetObjectiveName(handles_[kRadar], "Radar Array");
}

void ORLA06::CheckRadarApproach() {
  if (!Passed(kNextRadarApproachCheck) || bools_[kBaseAlerted]) return;
  ArmTimer(kNextRadarApproachCheck, kRadarApproachInterval);
  if (bools_[kRadarSpotted] || DistanceToPath(kPlayer, kTurretSpot) >= kTurretSpotAlarm) return;
  AudioMessage("Nmisn06-F.wav", false);
  MarkRadar();
  bools_[kBaseAlerted] = true;
}

// ---- 7. the alerted base ----

void ORLA06::RunAlertedBase() {
  if (bools_[kRadarDestroyed] || !bools_[kBaseAlerted]) return;
  SoundKlaxon();
  CallTurretsBack();
  if (FireOnce(bools_[kCrewTimerStarted])) ArmTimer(kCrewOutAt, kCrewDelay);
  SendHutCrews();
  OrderCrews();
  CallRadarDefenders();
}

// The klaxon sounds again every 6 s while the player stays near the radar.
void ORLA06::SoundKlaxon() {
  if (Around(kRadar) && Distance(kRadar, kPlayer) < kKlaxonRange && !bools_[kKlaxonPlaying]) {
    AudioMessage("s_klaxxon.wav", false);
    bools_[kKlaxonPlaying] = true;
    ArmTimer(kKlaxonRearmAt, kKlaxonInterval);
  }
  if (bools_[kKlaxonPlaying] && Passed(kKlaxonRearmAt)) bools_[kKlaxonPlaying] = false;
}

void ORLA06::CallTurretsBack() {
  if (!FireOnce(bools_[kRadarMarked])) return;
  MarkRadar();
  for (HandleSlot turret : {kEnemyTurretOne, kEnemyTurretTwo}) {
    if (ActiveEnemy(turret)) Retreat(handles_[turret], handles_[kRadar], 1);
  }
}

// Five of the huts' crew come out: all pilots while the player sits in a
// parked vehicle, else two of them soldiers who go for him.
void ORLA06::SendHutCrews() {
  if (!Passed(kCrewOutAt) || bools_[kCrewOut]) return;
  const bool soldiers = bools_[kAlarmWithSoldiers];
  const CrewMember(&crew)[kCrewSize] = soldiers ? kCrewWithSoldiers : kPilotCrew;
  for (int k = 0; k < kCrewSize; ++k) handles_[kFirstHutCrew + k] = BuildObject(crew[k].odf, kEnemyTeam, crew[k].hut);
  if (soldiers) {
    for (HandleSlot soldier : kSoldiers) Attack(handles_[soldier], handles_[kPlayer], 1);
    BoardParkedVehicles(kSoldierBoardings);
  } else {
    CrewParkedTurrets();
    BoardParkedVehicles(kPilotBoardings);
  }
  bools_[kCrewOut] = true;
}

// The turrets are parked without pilots: each one still standing and not
// taken by the player is crewed.
void ORLA06::CrewParkedTurrets() {
  for (const auto& turret : kParkedTurrets) {
    if (!Alive(turret.parked) || GetTeamNum(handles_[turret.parked]) == kPlayerTeam) continue;
    handles_[turret.crewed] =
        ReplaceUnitKeepingState(engine, handles_[turret.parked], "svturr", kKeepTeam, 0.0f, Crew::kManned);
    Defend(handles_[turret.crewed], 1);
  }
}

void ORLA06::BoardParkedVehicles(const Boarding (&boardings)[3]) {
  for (const Boarding& b : boardings) {
    if (Around(b.vehicle)) GetIn(handles_[b.crew], handles_[b.vehicle], 1);
  }
}

// Once, as the crews come out: each vehicle whose crew member is gone (aboard)
// and which now flies for the enemy gets its orders.
void ORLA06::OrderCrews() {
  if (!bools_[kCrewOut] || !FireOnce(bools_[kCrewOrdered])) return;
  const bool soldiers = bools_[kAlarmWithSoldiers];
  for (const Boarding& b : soldiers ? kSoldierBoardings : kPilotBoardings) {
    if (Alive(b.crew) || !ActiveEnemy(b.vehicle)) continue;
    switch (b.order) {
      case CrewOrder::kAttackPlayer:
        Attack(handles_[b.vehicle], handles_[kPlayer], 1);
        break;
      case CrewOrder::kGuardRadar:
        Goto(handles_[b.vehicle], handles_[kRadar], 1);
        break;
      case CrewOrder::kBackToTurretSpot:
        Retreat(handles_[b.vehicle], kTurretSpot, 1);
        break;
    }
  }
}

void ORLA06::CallRadarDefenders() {
  if (!Around(kRadar) || !(GetHealth(handles_[kRadar]) < kRadarUnderFireHealth) || bools_[kRadarDamageCall]) return;
  for (HandleSlot unit : kRadarDefenders) {
    if (ActiveEnemy(unit)) Goto(handles_[unit], handles_[kRadar], 1);
  }
  bools_[kRadarDamageCall] = true;
}

// ---- 8. detection ----

void ORLA06::DetectPlayer() {
  if (bools_[kRadarDestroyed]) return;
  SpotRadar();
  NoticePlayerInParkedVehicle();
  NoticeDamage();
  NoticeAlliedUnits();
}

void ORLA06::SpotRadar() {
  if (bools_[kBaseAlerted] || bools_[kRadarSpotted] || Distance(kPlayer, kCameraTap) >= kCameraGeyserSight) return;
  MarkRadar();
  bools_[kRadarSpotted] = true;
}

// Once set it stays set, wherever the player goes.
void ORLA06::NoticePlayerInParkedVehicle() {
  if (!bools_[kRadarSpotted] || bools_[kPlayerInParkedVehicle]) return;
  for (HandleSlot parked : kParkedVehicles) bools_[kPlayerInParkedVehicle] |= IsPlayer(handles_[parked]);
}

// Damage seen after the sighting alerts the base; the huts then send soldiers
// unless the player sits in a parked vehicle.
void ORLA06::NoticeDamage() {
  if (!bools_[kBaseDamageNoticed] && bools_[kRadarSpotted]) {
    for (HandleSlot watched : kWatchedForDamage) bools_[kBaseDamageNoticed] |= IsDamaged(handles_[watched]);
  }
  if (!bools_[kBaseDamageNoticed] || bools_[kBaseAlerted]) return;
  bools_[kBaseAlerted] = true;
  if (!bools_[kPlayerInParkedVehicle]) bools_[kAlarmWithSoldiers] = true;
}

void ORLA06::NoticeAlliedUnits() {
  if (bools_[kBaseAlerted] || bools_[kRadarSpotted]) return;
  for (HandleSlot ally : kAlliedUnits) {
    if (DistanceToPath(ally, kTurretSpot) >= kAlliedUnitAlarm) continue;
    AudioMessage("Nmisn06-G.wav", false);
    bools_[kBaseAlerted] = true;
    return;
  }
}

// ---- 9. runners ----

void ORLA06::RunRunners() {
  if (bools_[kRadarDestroyed]) return;
  if (!bools_[kRunnerArrived]) {
    StartRunner();
    FollowRunners();
  }
  CheckRunnerArrival();
  RebuildRunnerPairs();
}

bool ORLA06::RunnerMayStart(HandleSlot runner, HandleSlot partner) {
  return ActiveEnemy(runner) && !ActiveEnemy(partner) && bools_[kTanksJoined] && Alive(kEnemyRecycler) &&
         !bools_[kRadarDestroyed] && !bools_[kBaseAlerted] && Distance(kPlayer, runner) < kRunnerCaught &&
         !bools_[kRunnerOfFirstPair] && !bools_[kRunnerOfSecondPair];
}

// A unit whose partner is gone runs for the enemy recycler when the player
// catches up with it: the second of each pair is tried before the first.
void ORLA06::StartRunner() {
  for (int p = 0; p < kRunnerPairCount; ++p) {
    const PatrolPair& pair = kPatrolPairs[p];
    for (const auto& [runner, partner] : {std::pair{pair.second, pair.first}, std::pair{pair.first, pair.second}}) {
      if (!RunnerMayStart(runner, partner)) continue;
      Retreat(handles_[runner], handles_[kEnemyRecycler], 1);
      SetObjectiveOn(handles_[runner]);
      SetObjectiveName(handles_[runner], "Runner");
      ArmTimer(kRunnerWarningAt, kRunnerWarningDelay);
      bools_[*pair.running] = true;
    }
  }
}

// The joined tanks warn of a runner, its units are marked, and a marked unit
// that dies while a joined tank lives is reported.
void ORLA06::FollowRunners() {
  const bool running = bools_[kRunnerOfFirstPair] || bools_[kRunnerOfSecondPair];
  if (!bools_[kRunnerWarningPlayed] && running && Passed(kRunnerWarningAt) && AllyAlive()) {
    AudioMessage("Nmisn06-D.wav", false);
    bools_[kRunnerWarningPlayed] = true;
  }
  for (int p = 0; p < kRunnerPairCount; ++p) {
    const PatrolPair& pair = kPatrolPairs[p];
    if (!bools_[*pair.running]) continue;
    if (Alive(pair.first)) bools_[*pair.firstMark] = true;
    if (Alive(pair.second)) bools_[*pair.secondMark] = true;
  }
  for (int p = 0; p < kRunnerPairCount; ++p) {
    const PatrolPair& pair = kPatrolPairs[p];
    for (const auto& [unit, mark] :
         {std::pair{pair.first, *pair.firstMark}, std::pair{pair.second, *pair.secondMark}}) {
      if (!bools_[*pair.running] || !bools_[mark] || Alive(unit) || !AllyAlive()) continue;
      AudioMessage("Nmisn06-E.wav", false);
      bools_[*pair.running] = false;
      bools_[mark] = false;
      bools_[kRunnerWarningPlayed] = false;
    }
  }
}

void ORLA06::CheckRunnerArrival() {
  if (bools_[kRunnerArrived] || bools_[kBaseAlerted] || !Around(kEnemyRecycler)) return;
  for (int p = 0; p < kRunnerPairCount; ++p) {
    const PatrolPair& pair = kPatrolPairs[p];
    for (const auto& [unit, mark] :
         {std::pair{pair.first, *pair.firstMark}, std::pair{pair.second, *pair.secondMark}}) {
      if (!bools_[mark] || Distance(unit, kEnemyRecycler) >= kRunnerAtRecycler) continue;
      SetObjectiveOff(handles_[unit]);
      bools_[kRunnerArrived] = true;
      return;
    }
  }
}

// Once a runner has arrived, the runners' pairs come back as tanks.
void ORLA06::RebuildRunnerPairs() {
  if (!bools_[kRunnerArrived]) return;
  if (!bools_[kRunnerArrivalMessage] && AllyAlive()) {
    AudioMessage("Nmisn06-I.wav", false);
    bools_[kRunnerArrivalMessage] = true;
  }
  for (int p = 0; p < kRunnerPairCount; ++p) RebuildPair(kPatrolPairs[p], "svtank", "patrol_path1");
}

// A pair of which neither unit lives comes back at the enemy recycler.
bool ORLA06::RebuildPair(const PatrolPair& pair, const char* odf, const char* path) {
  if (Alive(pair.first) || Alive(pair.second) || !Around(kEnemyRecycler)) return false;
  for (HandleSlot unit : {pair.first, pair.second}) {
    handles_[unit] = PlaceNear(odf, kEnemyTeam, handles_[kEnemyRecycler]);
    Patrol(handles_[unit], path, 1);
  }
  return true;
}

// ---- 10. patrols rebuilt ----

// A rebuilt runner pair starts afresh: no runner, no marks, no warning.
void ORLA06::ReplacePatrols() {
  if (bools_[kRadarDestroyed]) return;
  for (const PatrolPair& pair : kPatrolPairs) {
    if (!RebuildPair(pair, "svfigh", pair.path) || !pair.running) continue;
    for (Bool flag : {*pair.running, kRunnerWarningPlayed, *pair.firstMark, *pair.secondMark}) {
      bools_[flag] = false;
    }
  }
}

// ---- 11. and 12. the radar falls ----

void ORLA06::CheckRadarDestroyed() {
  if (Around(kRadar) || bools_[kRadarDestroyed]) return;
  ints_[kLongVoice] = AudioMessage("Nmisn06-H.wav", false);
  ArmTimer(kSecondCameraPathAt, kSecondCameraPathDelay);
  ArmTimer(kRecyclerArrivalAt, kArrivalDelay);
  bools_[kRadarDestroyed] = true;
  CameraReady();
  bools_[kFirstCameraPath] = true;
  ArmTimer(kRadarCameraEndAt, kRadarCameraLength);
}

void ORLA06::RunRadarCamera() {
  if (bools_[kFirstCameraPath]) {
    CameraPath("radar_path", kRadarPathHeight, kRadarPathSpeed, handles_[kRadarTap]);
    if (Passed(kSecondCameraPathAt)) {
      bools_[kFirstCameraPath] = false;
      bools_[kSecondCameraPath] = true;
    }
  }
  // The second path holds still over the show geyser until the time is up.
  if (bools_[kSecondCameraPath]) CameraPath("movie_cam_spawn", kMoviePathHeight, 0, handles_[kShowTap]);
  if (!bools_[kRadarCameraOver] && bools_[kSecondCameraPath] && Passed(kRadarCameraEndAt)) EndRadarCamera(false);
  if ((bools_[kFirstCameraPath] || bools_[kSecondCameraPath]) && !bools_[kRadarCameraOver] && CameraCancelled()) {
    EndRadarCamera(true);
  }
}

// A sequence that ends by itself leaves the objectives as they were.
void ORLA06::EndRadarCamera(bool cancelled) {
  bools_[kFirstCameraPath] = false;
  bools_[kSecondCameraPath] = false;
  StopAudioMessage(ints_[kLongVoice]);
  CameraFinish();
  bools_[kRadarCameraOver] = true;
  if (cancelled) {
    ShowObjectives({{"misn0701.otf", Goal::kDone}, {"misn0703.otf", Goal::kOpen}, {"misn0702.otf", Goal::kOpen}});
  }
}

// ---- 13. to 15. the recycler, the loss and the win ----

void ORLA06::BringRecycler() {
  if (!bools_[kRadarDestroyed] || bools_[kRecyclerArrived] || !Passed(kRecyclerArrivalAt)) return;
  BuildPieces(kArrival);
  Goto(handles_[kRecycler], "recycle_path", 0);
  Goto(handles_[kFactory], "muf_path", 0);
  handles_[kNavUtah] = BuildNavCamera("recycle_cam_spawn", "Utah Rendezvous");
  handles_[kNavKorBase] = BuildNavCamera("recy_cam_spawn", "KOR BASE");
  AddScrap(kPlayerTeam, kArrivalScrap);
  engine.currentPilots(kPlayerTeam) = kArrivalPilots;
  AddScrap(kEnemyTeam, kEnemyArrivalScrap);
  engine.currentPilots(kEnemyTeam) = kEnemyArrivalPilots;
  SetTeamPlan(engine, kEnemyTeam, "misn07.aip");
  handles_[kBaseTower] = BuildObject("sbtowe", kEnemyTeam, "base_tower1_spawn");
  bools_[kRecyclerArrived] = true;
}

// From its arrival the player's recycler is the engine's: a replacement counts
// as the same. Losing it ends the mission, before any win of the same frame.
void ORLA06::WatchRecycler() {
  if (!bools_[kRecyclerArrived]) return;
  handles_[kRecycler] = engine.recycler(kPlayerTeam);
  if (!Around(kEnemyRecycler)) bools_[kEnemyRecyclerGone] = true;
  if (!bools_[kDeployedRecyclerSeen] && Around(kRecycler)) {
    if (SlotIsClass(kRecycler, "CLASS_RECYCLER")) {
      ShowObjectives({{"misn0703.otf", Goal::kDone}, {"misn0702.otf", Goal::kOpen}});
      bools_[kDeployedRecyclerSeen] = true;
    }
  }
  if (Around(kRecycler) || bools_[kMissionEnded]) return;
  AudioMessage("NMisn06-Fail1.wav", false);
  if (!bools_[kDeployedRecyclerSeen]) {
    ShowObjectives({{"misn0701.otf", Goal::kDone}, {"misn0703.otf", Goal::kFailed}, {"misn0702.otf", Goal::kOpen}});
  }
  EndMission(Ending::kLoss, "ORLA06fl1.des", kEndingDelay);
  bools_[kMissionEnded] = true;
}

void ORLA06::CheckWin() {
  if (!bools_[kRadarDestroyed] || !bools_[kEnemyRecyclerGone] || bools_[kMissionEnded]) return;
  AudioMessage("Nmisn06-win.wav", false);
  EndMission(Ending::kWin, "ORLA06wn1.des", kEndingDelay);
  bools_[kMissionEnded] = true;
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA06; }
