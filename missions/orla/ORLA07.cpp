// The seventh campaign mission of the first faction. Team 3 starts allied with
// both the player and the enemy and holds a recycler near the player's
// landing. Two enemy walkers leave their base after a while and are followed
// by voice and nav cameras as they pass geyser taps; a third comes when the
// alliance breaks, which it does once the player strays from the "Colorado
// Base" nav: team 3 is cut loose from the enemy, a walker goes for its
// recycler, and the recycler is destroyed a little later. Enemy patrols, a
// plan that follows the player's mix of units and a relic site complete the
// map. The mission is won once the enemy recycler and factory are destroyed
// and the player has stood at the relic site, in either order; it is lost
// when the player's recycler dies.
//
// Built as the game's ORLA07 and the editor's ORLA07Editor.
#include <cstddef>
#include <iterator>
#include <new>

#include "CameraMoves.h"
#include "MissionKit.h"
#include "ORLA07Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "Replacement.h"
#include "SetPieces.h"
#include "TeamPlans.h"

namespace {

using namespace orla07;

constexpr int kTeamThree = 3;

// Distances that move the script on.
constexpr float kAllianceRange = 320.0f;      // farther than this from "Colorado Base" breaks the alliance
constexpr float kProximityRange = 560.0f;     // nearer than this puts the alliance check off
constexpr float kWalkerApproach = 320.0f;     // the player this near a walker starts the approach tracking
constexpr float kNearWalker = 80.0f;          // the player this near a tracked walker
constexpr float kWalkerAtTapRange = 80.0f;    // a walker this near a tap
constexpr float kWalkerNearTap = 60.0f;       // the second walker this near its tap
constexpr float kWalkerAtStopGeyser = 80.0f;  // a walker this near the stop geyser attacks
constexpr float kRelicSiteRange = 70.0f;      // the player this near the ruin
constexpr float kCrippledHealth = 0.25f;
constexpr float kPlanCountRange = 4000.0f;

// Seconds, or game times where a step starts a timer at a fixed time.
constexpr float kWalkersDepartDelay = 329.0f;
constexpr float kFirstAllianceCheckDelay = 280.0f;
constexpr float kFightersAtTime = 100.0f;
constexpr float kFirstTapCheckDelay = 285.0f;
constexpr float kFirstWalkerCheckDelay = 61.0f;
constexpr float kSecondPatrolDelay = 20.0f;
constexpr float kFirstFactoryCheckDelay = 5.0f;
constexpr float kStartMarkTime = 10.0f;
constexpr float kVoiceBTime = 200.0f;
constexpr float kFirstProximityTime = 45.0f;
constexpr float kFirstRelicCheckTime = 30.0f;
constexpr float kAllianceInterval = 10.0f;
constexpr float kProximityInterval = 32.0f;
constexpr float kVoiceDDelay = 10.0f;
constexpr float kVoiceEDelay = 7.0f;
constexpr float kReprieveDelay = 13.0f;
constexpr float kRemovalDelay = 15.0f;
constexpr float kVoiceFDelay = 5.0f;
constexpr float kVoiceGDelay = 30.0f;
constexpr float kPlanInterval = 420.0f;
constexpr float kHealInterval = 1.0f;
constexpr float kWalkerCheckInterval = 6.0f;
constexpr float kFactoryCheckInterval = 2.0f;
constexpr float kApproachPlayerInterval = 21.0f;
constexpr float kApproachTapInterval = 9.0f;
constexpr float kApproachTapDelay = 13.0f;
constexpr float kTapCheckInterval = 19.0f;
constexpr float kTapNavDelay = 20.0f;
constexpr float kSecondTapInterval = 14.0f;
constexpr float kTapPlayerDelay = 100.0f;
constexpr float kTapPlayerInterval = 23.0f;
constexpr float kStopCheckInterval = 30.0f;
constexpr float kCrippledVoiceDelay = 6.0f;
constexpr float kRelicCheckInterval = 3.0f;
constexpr float kEndingDelay = 30.0f;
constexpr float kLossDelay = 15.0f;

constexpr int kHealAmount = 500;
constexpr int kTeamThreeDamage = 20000;
constexpr int kStartingScrap = 30;
constexpr int kEnemyScrap = 40;
constexpr int kEnemyPilots = 40;
constexpr long kWalkerWeapons = 1;    // the walkers fire their first weapon only
constexpr long kCrippledWeapons = 4;  // a crippled walker fires its third

// The intro: the camera glides up over a transport among clouds. The places
// are constants, so a game loaded during the intro glides where a new one does.
// The intro's voice plays on after it.
constexpr GlideIntro kIntro{.markerOdf = "avtrans_d",
                            .markerAt = {0.0f, 270.0f, 0.0f},
                            .voice = "Nmisn07-intro.wav",
                            .start = {75.0f, 120.0f, 0.0f},
                            .end = {75.0f, 160.0f, 0.0f},
                            .speed = 175.0f,
                            .voicePlaysOn = true};
constexpr int kCloudCount = 5;
constexpr Vector kCloudPositions[kCloudCount] = {
    {60.0f, 0.0f, 25.0f}, {60.0f, 0.0f, -25.0f}, {80.0f, 0.0f, 70.0f}, {80.0f, 0.0f, 0.0f}, {80.0f, 0.0f, -70.0f}};

// clang-format off
constexpr SetPiece kBases[] = {
    {"avrecy7", "avrecy", kPlayerTeam, Degrees(0),   kRecycler},
    {"avcnst7", "avcnst", kPlayerTeam, Degrees(0)},
    {"svrecy",  "svrecy", kEnemyTeam,  Degrees(180), kEnemyRecycler},
    {"svmuf",   "svmuf",  kEnemyTeam,  Degrees(90),  kEnemyFactory},
};
constexpr SetPiece kEnemyDefences[] = {
    {"sblpow", "sblpow1",  kEnemyTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"sblpow", "sblpow2",  kEnemyTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"sblpow", "sblpow3",  kEnemyTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"sbtowe", "sbtowe1",  kEnemyTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"sbtowe", "sbtowe2",  kEnemyTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"sbtowe", "sbtowe3",  kEnemyTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"svwalk", "sovgech1", kEnemyTeam, Degrees(0), kWalkerOne},
    {"svwalk", "sovgech2", kEnemyTeam, Degrees(0), kWalkerTwo},
    {kNavCameraOdf, "cam1", kPlayerTeam, Degrees(0), kNavDropZone, Placement::kObject},
    {kNavCameraOdf, "cam2", kPlayerTeam, Degrees(0), kNavKorMainBase, Placement::kObject},
    {kNavCameraOdf, "cam5", kPlayerTeam, Degrees(0), kNavColoradoBase, Placement::kObject},
};
constexpr SetPiece kTeamThreeRecyclerPiece[] = {
    {"avrecy", "avrecy2", kTeamThree, Degrees(270), kTeamThreeRecycler},
};
constexpr SetPiece kPatrolsAndRelics[] = {
    {"svtank",     "svpatrol1_1", kEnemyTeam,   Degrees(0),   kFirstPatrolTank},
    {"svfigh",     "svpatrol1_2", kEnemyTeam,   Degrees(0),   kFirstPatrolFighterOne},
    {"svfigh",     "svpatrol1_3", kEnemyTeam,   Degrees(0),   kFirstPatrolFighterTwo},
    {"svtank",     "svpatrol2_1", kEnemyTeam,   Degrees(0),   kSecondPatrolTank},
    {"svfigh",     "svpatrol2_2", kEnemyTeam,   Degrees(0),   kSecondPatrolFighterOne},
    {"svfigh",     "svpatrol2_3", kEnemyTeam,   Degrees(0),   kSecondPatrolFighterTwo},
    {"hbrelic01",  "hbrelic01",   kNeutralTeam, Degrees(135), kRelicOne},
    {"hbrelic02",  "hbrelic02a",  kNeutralTeam, Degrees(135)},
    {"hbrelic02",  "hbrelic02b",  kNeutralTeam, Degrees(315)},
    {"hbrelic03",  "hbrelic03",   kNeutralTeam, Degrees(315), kRelicThree},
    {"hbrelic04",  "hbrelic04",   kNeutralTeam, Degrees(45)},
    {"hbcerbruin", "hbcerb",      kNeutralTeam, Degrees(230), kRuin},
    {"hbcerbclaw", "hbcerbclaw1", kNeutralTeam, Degrees(100)},
    {"hbcerbclaw", "hbcerbclaw2", kNeutralTeam, Degrees(45)},
    {"hbcerbclaw", "hbcerbclaw3", kNeutralTeam, Degrees(340)},
    {"hbcerbgrab", "hbcerbgrab1", kNeutralTeam, Degrees(120)},
    {"hbcerbgrab", "hbcerbgrab2", kNeutralTeam, Degrees(320)},
    {"hbcerbgrab", "hbcerbgrab3", kNeutralTeam, Degrees(310)},
};
// clang-format on

struct NavName {
  HandleSlot nav;
  const char* name;
};
constexpr NavName kNavNames[] = {
    {kNavDropZone, "Drop Zone"}, {kNavColoradoBase, "Colorado Base"}, {kNavKorMainBase, "KOR Main Base"}};

constexpr GeyserTap kWalkerTaps[] = {{"giez_spawn2", kTapTwo}, {"giez_spawn3", kTapThree}};
constexpr GeyserTap kBaseTaps[] = {{"attack_geyser", kAttackTap},
                                   {"korrecycle_geyser", kKorRecycleTap},
                                   {"stop_geyser1", kStopTapOne},
                                   {"stop_geyser2", kStopTapTwo},
                                   {"stop_geyser3", kStopTapThree}};

// The three walkers at the stop geyser and when crippled: each with its
// check timer, its attack latch and its crippled flag.
struct Walker {
  HandleSlot unit;
  Float stopCheck;
  Bool attacked;
  Bool crippled;
};
constexpr Walker kWalkers[] = {{kWalkerOne, kWalkerOneStopCheck, kWalkerOneAttacked, kWalkerOneCrippled},
                               {kWalkerTwo, kWalkerTwoStopCheck, kWalkerTwoAttacked, kWalkerTwoCrippled},
                               {kWalkerThree, kWalkerThreeStopCheck, kWalkerThreeAttacked, kWalkerThreeCrippled}};
// The stop-geyser checks are due at once once a walker is tracked.
constexpr float kStopCheckTimes[] = {100.0f, 105.0f, 110.0f};

// The two starting walkers as they are tracked: each has its tap, the nav
// camera that marks it there and what the voices say about it.
struct WalkerRoute {
  HandleSlot walker;
  HandleSlot tap;
  HandleSlot nav;
  const char* navPath;
  const char* navName;
  Bool atTap;                      // it reached its tap first, without an approach
  const char* atTapAfterApproach;  // it reached its tap after the other was approached
  const char* reachedTapFirst;
  const char* navPlaced;
  const char* reachedTapSecond;
};
constexpr WalkerRoute kWalkerOneRoute = {kWalkerOne,      kTapThree,       kNavAlphaTwo,    "cam3_spawn",
                                         "Nav Alpha 2",   kWalkerOneAtTap, "Nmisn07-S.wav", "Nmisn07-H.wav",
                                         "Nmisn07-I.wav", "Nmisn07-U.wav"};
constexpr WalkerRoute kWalkerTwoRoute = {kWalkerTwo,      kTapTwo,         kNavAlphaOne,    "cam2_spawn",
                                         "Nav Alpha 1",   kWalkerTwoAtTap, "Nmisn07-I.wav", "Nmisn07-T.wav",
                                         "Nmisn07-S.wav", "Nmisn07-J.wav"};

// Approaching a walker: the first one near gets the tracking going.
struct WalkerApproach {
  HandleSlot walker;
  Bool first;
  float voiceODelay;
  float playerCheckDelay;
};
constexpr WalkerApproach kApproaches[] = {{kWalkerOne, kWalkerOneApproachedFirst, 20.0f, 10.0f},
                                          {kWalkerTwo, kWalkerTwoApproachedFirst, 5.0f, 60.0f}};

constexpr HandleSlot kFirstPatrol[] = {kFirstPatrolTank, kFirstPatrolFighterOne, kFirstPatrolFighterTwo};
constexpr HandleSlot kSecondPatrol[] = {kSecondPatrolTank, kSecondPatrolFighterOne, kSecondPatrolFighterTwo};
constexpr HandleSlot kCarrierTargets[] = {kTurretOne, kTurretTwo, kFactory, kRecycler};

class ORLA07 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override;
  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildBase();
  void FollowProductionBuildings();
  void SendWalkers();
  void SendSecondPatrol();
  void RunAlliance();
  void PlayBreakVoices();
  void RunTeamThreeRecycler();
  void CheckWalkerApproach();
  void CheckFactoryObjective();
  void TrackAfterApproach();
  void TrackWithoutApproach();
  void RunStopGeyser();
  void ChooseEnemyPlan();
  void OrderCarrier();
  void CheckCrippledWalkers();
  void CheckRelicSite();
  void HealRuin();
  void CheckEnemyBase();
  void CheckLoss();

  void GatherClouds(IntroMoment moment);
  void GiveBaseOrders();
  void CheckAlliance();
  void CheckProximity();
  void BreakAlliance();
  void DestroyTeamThreeRecycler();
  void GiveNewPlan();
  void ArmStopChecks();
  void PlaceNav(const WalkerRoute& route);
  void AttackAtStopGeyser(const Walker& w);
  void Win();

  bool ActiveEnemy(int k) { return IsAliveAndPilot2(handles_[k]) && GetTeamNum(handles_[k]) != kPlayerTeam; }
};

// ---- set-up and filing ----

void ORLA07::FirstFrameSetup() {
  StandardFirstFrameSetup();
  for (float& timer : floats_) timer = kNever;
  floats_[kStartMark] = kStartMarkTime;
  floats_[kVoiceBAt] = kVoiceBTime;
  floats_[kNextProximityCheck] = kFirstProximityTime;
  floats_[kNextRelicCheck] = kFirstRelicCheckTime;
  Ally(kPlayerTeam, kTeamThree);
  Ally(kTeamThree, kPlayerTeam);
  Ally(kEnemyTeam, kTeamThree);
  Ally(kTeamThree, kEnemyTeam);
}

// From the engine's second update on, the player's turrets and an enemy
// carrier are filed; turret tanks not of the player's side always roam.
void ORLA07::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h, RecyclerName{"Utah"});
  if (engine.updateCount() > 1) {
    if (o.team == kPlayerTeam && o.IsClass("CLASS_TURRET")) {
      if (!Around(kTurretOne)) {
        handles_[kTurretOne] = h;
      } else if (!Around(kTurretTwo)) {
        handles_[kTurretTwo] = h;
      }
    } else if (o.team == kEnemyTeam && (o.LabelBegins("apc") || o.IsClass("CLASS_APC")) && !Around(kCarrier)) {
      handles_[kCarrier] = h;
    }
  }
  if (o.team != kPlayerTeam && o.IsClass("CLASS_TURRETTANK")) Roam(h);
}

// ---- the frame ----

void ORLA07::Update() {
  StandardFramePrologue();
  handles_[kPlayer] = GetPlayerHandle();
  if (!RunGlideIntro(kIntro,
                     {.marker = kIntroMarker, .voice = kIntroMessage, .started = kIntroStarted, .over = kIntroOver},
                     [this](IntroMoment moment) { GatherClouds(moment); })) {
    return;
  }

  BuildBase();
  FollowProductionBuildings();
  SendWalkers();
  SendSecondPatrol();
  RunAlliance();
  PlayBreakVoices();
  RunTeamThreeRecycler();
  CheckWalkerApproach();
  CheckFactoryObjective();
  TrackAfterApproach();
  TrackWithoutApproach();
  RunStopGeyser();
  ChooseEnemyPlan();
  OrderCarrier();
  CheckCrippledWalkers();
  CheckRelicSite();
  HealRuin();
  CheckEnemyBase();
  CheckLoss();
}

// ---- 1. the intro ----

// The clouds gather round the marker as it is built and go with it.
void ORLA07::GatherClouds(IntroMoment moment) {
  if (moment == IntroMoment::kMarkerBuilt) {
    for (int k = 0; k < kCloudCount; ++k) {
      handles_[kFirstCloud + k] = BuildObject("venusclouds", kNeutralTeam, kCloudPositions[k]);
    }
  } else if (moment == IntroMoment::kMarkerGone) {
    for (HandleSlot k : SlotsFrom(kFirstCloud, kCloudCount)) {
      if (Around(k)) RemoveObject(handles_[k]);
    }
  }
}

// ---- 2. and 3. the bases ----

void ORLA07::BuildBase() {
  if (bools_[kBaseBuilt]) return;
  engine.useQX1Pilots(kPlayerTeam) = true;
  engine.useQX1Pilots(kEnemyTeam) = true;
  handles_[kDeathScrapOne] = GetHandle("death_scrap");
  handles_[kDeathScrapTwo] = GetHandle("death_scrap2");
  handles_[kDeathScrapThree] = GetHandle("death_scrap3");

  BuildPieces(kBases);
  Goto(handles_[kEnemyRecycler], GetHandle("korrecycle_geyser"), 1);
  Goto(handles_[kEnemyFactory], GetHandle("sovmufgeyser"), 1);
  BuildPieces(kEnemyDefences);
  for (const NavName& nav : kNavNames) SetObjectiveName(handles_[nav.nav], nav.name);
  BuildGeyserTaps(kWalkerTaps);
  BuildPieces(kTeamThreeRecyclerPiece);
  Goto(handles_[kTeamThreeRecycler], GetHandle("attack_geyser"), 1);
  BuildGeyserTaps(kBaseTaps);
  BuildPieces(kPatrolsAndRelics);

  AudioMessage("Nmisn07-A.wav", false);
  ShowObjectives({{"misn0800.otf", Goal::kOpen}, {"misn0801.otf", Goal::kOpen}});
  GiveBaseOrders();
  bools_[kBaseBuilt] = true;
  ArmTimer(kNextFactoryCheck, kFirstFactoryCheckDelay);
  SetScrap(kPlayerTeam, kStartingScrap);
}

// The heals of team 3's recycler and of the ruin start with the base: the
// ruin must stand for the win.
void ORLA07::GiveBaseOrders() {
  Defend(handles_[kWalkerOne], 1);
  Defend(handles_[kWalkerTwo], 1);
  ArmTimer(kWalkersDepartAt, kWalkersDepartDelay);
  ArmTimer(kNextAllianceCheck, kFirstAllianceCheckDelay);
  floats_[kFightersAt] = kFightersAtTime;
  ArmTimer(kNextTapCheck, kFirstTapCheckDelay);
  ArmTimer(kNextWalkerCheck, kFirstWalkerCheckDelay);
  ArmTimer(kSecondPatrolAt, kSecondPatrolDelay);
  ArmTimer(kTeamThreeHealAt, kHealInterval);
  ArmTimer(kRuinHealAt, kHealInterval);
  SetWeaponMask(handles_[kWalkerOne], kWalkerWeapons);
  SetWeaponMask(handles_[kWalkerTwo], kWalkerWeapons);
}

// A replacement building counts as the same objective.
void ORLA07::FollowProductionBuildings() {
  handles_[kRecycler] = engine.recycler(kPlayerTeam);
  handles_[kFactory] = engine.factory(kPlayerTeam);
}

// ---- 4. and 5. walkers and the second patrol leave ----

void ORLA07::SendWalkers() {
  if (!bools_[kBaseBuilt] || !Passed(kWalkersDepartAt) || !FireOnce(bools_[kWalkersDeparted])) return;
  Goto(handles_[kWalkerOne], "gech_path1", 1);
  Goto(handles_[kWalkerTwo], "gech_path2", 1);
}

void ORLA07::SendSecondPatrol() {
  if (!Passed(kSecondPatrolAt) || !FireOnce(bools_[kSecondPatrolSent])) return;
  Goto(handles_[kSecondPatrolFighterOne], handles_[kRecycler], 1);
  Goto(handles_[kSecondPatrolFighterTwo], handles_[kRecycler], 1);
}

// ---- 6. the alliance ----

void ORLA07::RunAlliance() {
  if (bools_[kAllianceBroken]) return;
  if (Passed(kFightersAt) && FireOnce(bools_[kFightersSent])) {
    for (int k = 0; k < 3; ++k) {
      handles_[kFirstRaider + k] = PlaceNear("svfigh", kEnemyTeam, handles_[kEnemyRecycler]);
      Goto(handles_[kFirstRaider + k], "gech_path2", 1);
    }
  }
  if (Passed(kVoiceBAt) && FireOnce(bools_[kVoiceBPlayed])) AudioMessage("Nmisn07-B.wav", false);
  CheckAlliance();
  CheckProximity();
}

void ORLA07::CheckAlliance() {
  if (!Passed(kNextAllianceCheck)) return;
  ArmTimer(kNextAllianceCheck, kAllianceInterval);
  if (Distance(kPlayer, kNavColoradoBase) > kAllianceRange) BreakAlliance();
}

// Team 3 is cut loose from the enemy, whose new walker goes for its recycler.
// The fighter built first goes untracked: its handle takes the light tank.
void ORLA07::BreakAlliance() {
  UnAlly(kTeamThree, kEnemyTeam);
  UnAlly(kEnemyTeam, kTeamThree);
  SetTeamNum(handles_[kTeamThreeRecycler], kTeamThree);
  handles_[kSecondPatrolFighterOne] = PlaceNear("svfigh", kEnemyTeam, handles_[kEnemyRecycler]);
  handles_[kSecondPatrolFighterOne] = PlaceNear("svltnk", kEnemyTeam, handles_[kEnemyRecycler]);
  handles_[kWalkerThree] = BuildObject("svwalk", kEnemyTeam, "gech_spawn");
  SetWeaponMask(handles_[kWalkerThree], kWalkerWeapons);
  Attack(handles_[kWalkerThree], handles_[kTeamThreeRecycler], 1);
  AudioMessage("Nmisn07-C.wav", false);
  ArmTimer(kVoiceDAt, kVoiceDDelay);
  for (HandleSlot unit : kSecondPatrol) {
    if (Alive(unit)) Goto(handles_[unit], handles_[kNavDropZone], 1);
  }
  bools_[kAllianceBroken] = true;
}

// While the player stays near "Colorado Base" the alliance check waits, and
// the patrols go for him and his recycler.
void ORLA07::CheckProximity() {
  if (!Passed(kNextProximityCheck)) return;
  ArmTimer(kNextProximityCheck, kProximityInterval);
  if (Distance(kPlayer, kNavColoradoBase) >= kProximityRange) return;
  ArmTimer(kNextAllianceCheck, kAllianceInterval);
  for (HandleSlot unit : kFirstPatrol) {
    if (ActiveEnemy(unit)) Attack(handles_[unit], handles_[kPlayer], 1);
  }
  for (HandleSlot unit : kSecondPatrol) {
    if (ActiveEnemy(unit)) Attack(handles_[unit], handles_[kRecycler], 1);
  }
}

// ---- 7. and 8. team 3's recycler after the break ----

void ORLA07::PlayBreakVoices() {
  if (bools_[kAllianceBroken] && Passed(kVoiceDAt) && FireOnce(bools_[kVoiceDPlayed])) {
    AudioMessage("Nmisn07-D.wav", false);
    ArmTimer(kVoiceEAt, kVoiceEDelay);
  }
  if (bools_[kVoiceDPlayed] && Passed(kVoiceEAt) && FireOnce(bools_[kVoiceEPlayed])) {
    AudioMessage("Nmisn07-Ea.wav", false);
    AudioMessage("Nmisn07-Eb.wav", false);
    ArmTimer(kReprieveEndsAt, kReprieveDelay);
  }
  if (Passed(kReprieveEndsAt)) bools_[kReprieveOver] = true;
}

// Healed while the reprieve lasts; then damaged, removed with the "Colorado
// Base" nav, and the enemy turns to its new plan.
void ORLA07::RunTeamThreeRecycler() {
  if (Alive(kTeamThreeRecycler) && !bools_[kReprieveOver] && Passed(kTeamThreeHealAt)) {
    AddHealth(handles_[kTeamThreeRecycler], kHealAmount);
    ArmTimer(kTeamThreeHealAt, kHealInterval);
  }
  if (!bools_[kVoiceEPlayed] || !bools_[kReprieveOver]) return;
  DestroyTeamThreeRecycler();
  if (bools_[kTeamThreeRecyclerRemoved] && Passed(kVoiceFGAt) && FireOnce(bools_[kVoiceFPlayed])) {
    AudioMessage("Nmisn07-F.wav", false);
    ArmTimer(kVoiceFGAt, kVoiceGDelay);
  }
  if (bools_[kVoiceFPlayed] && Passed(kVoiceFGAt) && FireOnce(bools_[kVoiceGPlayed])) {
    AudioMessage("Nmisn07-G.wav", false);
  }
  if (bools_[kVoiceFPlayed]) GiveNewPlan();
}

void ORLA07::DestroyTeamThreeRecycler() {
  if (FireOnce(bools_[kTeamThreeRecyclerDamaged])) {
    if (Alive(kTeamThreeRecycler)) Damage(handles_[kTeamThreeRecycler], kTeamThreeDamage);
    ArmTimer(kTeamThreeRemovalAt, kRemovalDelay);
  }
  if (!Passed(kTeamThreeRemovalAt) || !FireOnce(bools_[kTeamThreeRecyclerRemoved])) return;
  if (Around(kTeamThreeRecycler)) RemoveObject(handles_[kTeamThreeRecycler]);
  RemoveObject(handles_[kNavColoradoBase]);
  ArmTimer(kVoiceFGAt, kVoiceFDelay);
}

void ORLA07::GiveNewPlan() {
  if (!FireOnce(bools_[kNewPlanGiven])) return;
  SetTeamPlan(engine, kEnemyTeam, "misn08.aip");
  SetScrap(kEnemyTeam, kEnemyScrap);
  engine.currentPilots(kEnemyTeam) = kEnemyPilots;
  ArmTimer(kNextPlanChoice, kPlanInterval);
  if (Alive(kWalkerThree)) Goto(handles_[kWalkerThree], "gech_path2", 1);
  for (HandleSlot unit : kFirstPatrol) {
    if (ActiveEnemy(unit)) Goto(handles_[unit], "cam3_spawn", 1);
  }
}

// ---- 9. a walker approached ----

void ORLA07::ArmStopChecks() {
  for (size_t k = 0; k < std::size(kWalkers); ++k) floats_[kWalkers[k].stopCheck] = kStopCheckTimes[k];
}

void ORLA07::CheckWalkerApproach() {
  if (!bools_[kWalkerApproached] && !bools_[kWalkerAtTap] && Passed(kNextWalkerCheck)) {
    ArmTimer(kNextWalkerCheck, kWalkerCheckInterval);
    for (const WalkerApproach& a : kApproaches) {
      if (bools_[a.first] || Distance(kPlayer, a.walker) >= kWalkerApproach) continue;
      AudioMessage("Nmisn07-N.wav", false);
      ArmTimer(kVoiceOAt, a.voiceODelay);
      ArmTimer(kNextApproachPlayerCheck, a.playerCheckDelay);
      ArmStopChecks();
      bools_[a.first] = true;
      ArmTimer(kNextApproachTapCheck, kApproachTapDelay);
      bools_[kWalkerApproached] = true;
      break;
    }
  }
  if (bools_[kWalkerApproached] && Passed(kVoiceOAt) && FireOnce(bools_[kVoiceOPlayed])) {
    AudioMessage("Nmisn07-O.wav", false);
  }
}

// ---- 10. the player's factory ----

void ORLA07::CheckFactoryObjective() {
  if (!Passed(kNextFactoryCheck) || bools_[kFactoryObjectiveDone]) return;
  ArmTimer(kNextFactoryCheck, kFactoryCheckInterval);
  if (!Alive(kFactory) || !SlotIsClass(kFactory, "CLASS_FACTORY")) return;
  ShowObjectives({{"misn0800.otf", Goal::kDone}, {"misn0801.otf", Goal::kOpen}});
  bools_[kFactoryObjectiveDone] = true;
}

// ---- 11. and 12. tracking the walkers ----

void ORLA07::PlaceNav(const WalkerRoute& route) { handles_[route.nav] = BuildNavCamera(route.navPath, route.navName); }

// The walker not approached is followed: the player near it, or it at its tap.
void ORLA07::TrackAfterApproach() {
  if (!bools_[kWalkerApproached]) return;
  const WalkerRoute* followed = bools_[kWalkerOneApproachedFirst]   ? &kWalkerTwoRoute
                                : bools_[kWalkerTwoApproachedFirst] ? &kWalkerOneRoute
                                                                    : nullptr;
  if (Passed(kNextApproachPlayerCheck) && !bools_[kTrackingNavPlaced] && !bools_[kVoiceRApproachPlayed]) {
    ArmTimer(kNextApproachPlayerCheck, kApproachPlayerInterval);
    if (followed && Distance(kPlayer, followed->walker) < kNearWalker) {
      AudioMessage("Nmisn07-R.wav", false);
      bools_[kVoiceRApproachPlayed] = true;
    }
  }
  if (Passed(kNextApproachTapCheck) && !bools_[kVoiceRApproachPlayed] && !bools_[kTrackingNavPlaced]) {
    ArmTimer(kNextApproachTapCheck, kApproachTapInterval);
    if (followed && Distance(followed->walker, followed->tap) < kWalkerAtTapRange) {
      AudioMessage(followed->atTapAfterApproach, false);
      PlaceNav(*followed);
      bools_[kTrackingNavPlaced] = true;
    }
  }
}

// After the break, the first walker at its tap is marked; then the other one
// is watched at its own tap and for the player near it.
void ORLA07::TrackWithoutApproach() {
  if (!bools_[kAllianceBroken] || bools_[kWalkerApproached]) return;
  if (Passed(kNextTapCheck) && !bools_[kWalkerAtTap]) {
    ArmTimer(kNextTapCheck, kTapCheckInterval);
    for (const WalkerRoute* route : {&kWalkerTwoRoute, &kWalkerOneRoute}) {
      if (Distance(route->walker, route->tap) >= kWalkerAtTapRange) continue;
      AudioMessage(route->reachedTapFirst, false);
      ArmTimer(kTapNavAt, kTapNavDelay);
      ArmStopChecks();
      bools_[kWalkerAtTap] = true;
      bools_[route->atTap] = true;
      break;
    }
  }
  for (const WalkerRoute* route : {&kWalkerTwoRoute, &kWalkerOneRoute}) {
    if (!bools_[route->atTap] || !Passed(kTapNavAt) || bools_[kTapNavPlaced]) continue;
    AudioMessage(route->navPlaced, false);
    PlaceNav(*route);
    ArmTimer(kNextSecondTapCheck, kSecondTapInterval);
    ArmTimer(kNextTapWalkerCheck, kTapPlayerDelay);
    bools_[kTapNavPlaced] = true;
  }
  if (!bools_[kTapNavPlaced]) return;
  const WalkerRoute& other = bools_[kWalkerTwoAtTap] ? kWalkerOneRoute : kWalkerTwoRoute;
  if (Passed(kNextSecondTapCheck) && !bools_[kTrackingNavPlaced] && !bools_[kVoiceRTapPlayed]) {
    ArmTimer(kNextSecondTapCheck, kSecondTapInterval);
    if (Distance(other.walker, other.tap) < kWalkerNearTap) {
      AudioMessage(other.reachedTapSecond, false);
      PlaceNav(other);
      bools_[kTrackingNavPlaced] = true;
    }
  }
  if (Passed(kNextTapWalkerCheck) && !bools_[kTrackingNavPlaced] && !bools_[kVoiceRTapPlayed]) {
    ArmTimer(kNextTapWalkerCheck, kTapPlayerInterval);
    if (Distance(kPlayer, other.walker) < kNearWalker) {
      AudioMessage("Nmisn07-R.wav", false);
      bools_[kVoiceRTapPlayed] = true;
    }
  }
}

// ---- 13. the stop geyser ----

void ORLA07::RunStopGeyser() {
  if (!bools_[kWalkerApproached] && !bools_[kWalkerAtTap]) return;
  for (const Walker& w : kWalkers) AttackAtStopGeyser(w);
}

// A walker at the stop geyser goes for the player's recycler, else his
// factory; a crippled one comes back as "svwalk7". With neither standing it
// is asked again 30 s later.
void ORLA07::AttackAtStopGeyser(const Walker& w) {
  if (!Passed(w.stopCheck) || bools_[w.attacked]) return;
  ArmTimer(w.stopCheck, kStopCheckInterval);
  if (!Alive(w.unit) || Distance(w.unit, kStopTapThree) >= kWalkerAtStopGeyser) return;
  if (!Alive(kRecycler) && !Alive(kFactory)) return;
  Attack(handles_[w.unit], handles_[Alive(kRecycler) ? kRecycler : kFactory], 1);
  if (bools_[w.crippled]) {
    const Handle rebuilt = ReplaceUnitKeepingState(engine, handles_[w.unit], "svwalk7", kKeepTeam, 0.0f);
    if (rebuilt) handles_[w.unit] = rebuilt;
  }
  bools_[w.attacked] = true;
}

// ---- 14. and 15. the enemy's plan and its carrier ----

// Fewer tanks than fighters on the player's side: the enemy plays against
// fighters.
void ORLA07::ChooseEnemyPlan() {
  if (!Passed(kNextPlanChoice)) return;
  ArmTimer(kNextPlanChoice, kPlanInterval);
  ints_[kFightersCounted] = CountUnitsNearObject(handles_[kStopTapTwo], kPlanCountRange, kPlayerTeam, "avfighV:1");
  ints_[kTanksCounted] = CountUnitsNearObject(handles_[kStopTapTwo], kPlanCountRange, kPlayerTeam, "avtankV:1");
  SetTeamPlan(engine, kEnemyTeam, ints_[kTanksCounted] < ints_[kFightersCounted] ? "misn08b.aip" : "misn08a.aip");
}

void ORLA07::OrderCarrier() {
  if (Alive(kCarrier) && FireOnce(bools_[kCarrierOrdered])) {
    for (HandleSlot target : kCarrierTargets) {
      if (!Alive(target)) continue;
      Attack(handles_[kCarrier], handles_[target], 1);
      break;
    }
  }
  if (bools_[kCarrierOrdered] && !Alive(kCarrier)) bools_[kCarrierOrdered] = false;
}

// ---- 16. crippled walkers ----

void ORLA07::CheckCrippledWalkers() {
  if (Passed(kVoiceKAt) && FireOnce(bools_[kVoiceKPlayed])) AudioMessage("Nmisn07-K.wav", false);
  for (const Walker& w : kWalkers) {
    if (!Alive(w.unit) || bools_[w.crippled] || !(GetHealth(handles_[w.unit]) < kCrippledHealth)) continue;
    SetWeaponMask(handles_[w.unit], kCrippledWeapons);
    ArmTimer(kVoiceKAt, kCrippledVoiceDelay);
    bools_[w.crippled] = true;
  }
}

// ---- 17. to 20. the relic site, the ruin, the enemy base and the loss ----

void ORLA07::Win() {
  AudioMessage("Nmisn07-Wina.wav", false);
  AudioMessage("Nmisn07-Winb.wav", false);
  EndMission(Ending::kWin, "ORLA07w1.des", kEndingDelay);
}

void ORLA07::CheckRelicSite() {
  if (bools_[kRelicSiteReached]) return;
  if (!bools_[kRelicInspected] && (IsInfo("hbrelic01") || IsInfo("hbrelic02"))) {
    AudioMessage(bools_[kEnemyBaseDestroyed] ? "Nmisn07-Q.wav" : "Nmisn07-L.wav", false);
    bools_[kRelicInspected] = true;
  }
  if (!Passed(kNextRelicCheck)) return;
  ArmTimer(kNextRelicCheck, kRelicCheckInterval);
  if (Distance(kPlayer, kRuin) >= kRelicSiteRange) return;
  if (bools_[kEnemyBaseDestroyed]) {
    Win();
  } else {
    AudioMessage("Nmisn07-P.wav", false);
  }
  bools_[kRelicSiteReached] = true;
}

void ORLA07::HealRuin() {
  if (!Alive(kRuin) || !Passed(kRuinHealAt)) return;
  AddHealth(handles_[kRuin], kHealAmount);
  ArmTimer(kRuinHealAt, kHealInterval);
}

void ORLA07::CheckEnemyBase() {
  if (Alive(kEnemyRecycler) || Alive(kEnemyFactory) || !FireOnce(bools_[kEnemyBaseDestroyed])) return;
  if (bools_[kRelicSiteReached]) {
    Win();
    return;
  }
  ShowObjectives({{"misn0801.otf", Goal::kDone}, {"misn0802.otf", Goal::kOpen}});
  AudioMessage("Nmisn07-M.wav", false);
  SetObjectiveOn(handles_[kRuin]);
  SetObjectiveName(handles_[kRuin], "Relic Site");
}

// The loss does not look at the win, nor the win at the loss: the host keeps
// whichever ending came first.
void ORLA07::CheckLoss() {
  if (Alive(kRecycler) || !FireOnce(bools_[kLost])) return;
  AudioMessage("Nmisn03-fail2a.wav", false);
  EndMission(Ending::kLoss, "ORLA07f1.des", kLossDelay);
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA07; }
