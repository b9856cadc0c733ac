// The eleventh campaign mission of the first faction: an infiltration. The
// player starts outside a team-2 base and passes as the enemy by taking over
// the fighter "svfigt11" that shuttles between the base's spawn geyser and its
// first checkpoint. Disguised, he inspects the hangar, the factory and the
// silo in that order, stays beside the communications tower while an upload
// runs for 45 seconds, and then reaches the drop zone, all within a cockpit
// countdown of 1200 seconds. Odd behaviour first draws a warning, then blows
// the cover and sends the base against him; an alarm (his own craft damaged or
// seen at the first checkpoint, or the enemy fighter badly damaged before the
// take-over) loses the mission.
//
// Built as the game's ORLA11 and the editor's ORLA11Editor.
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <optional>

#include "MissionKit.h"
#include "ORLA11Slots.h"
#include "OdfLookup.h"
#include "Placement.h"
#include "SetPieces.h"

namespace {

using namespace orla11;

// Distances that move the script on.
constexpr float kBuildingReach = 120.0f;        // the player near a building of the inspection
constexpr float kInspectionReach = 56.0f;       // the player at a building he inspects
constexpr float kCheckpointAlarmReach = 60.0f;  // the starting craft seen at checkpoint 1
constexpr float kFighterHaltReach = 80.0f;      // the enemy fighter at checkpoint 1
constexpr float kFighterHomeReach = 100.0f;     // the enemy fighter back at its geyser
constexpr float kUploadStartReach = 48.0f;
constexpr float kUploadWarningRange = 60.0f;
constexpr float kUploadLostRange = 68.0f;
constexpr float kNavGivingReach = 80.0f;  // the player at a checkpoint tower
constexpr float kNavTakingBackRange = 240.0f;
constexpr float kDropZoneReach = 60.0f;
constexpr float kFighter1_1AtCheckpoint = 40.0f;  // the first patrol at checkpoint 1
constexpr float kFighter1_2AtCheckpoint = 56.0f;
constexpr float kPatrolAtTap = 40.0f;
constexpr float kPatrolTriggerRange = 320.0f;
constexpr float kCycleTapReach = 50.0f;
constexpr float kCycleFactoryReach = 70.0f;

// What an alarm takes.
constexpr float kStartingCraftAlarmHealth = 0.9f;
constexpr float kEnemyFighterAlarmHealth = 0.5f;

// Seconds.
constexpr float kOpeningCamera = 12.0f;
constexpr float kDisguiseBriefingDelay = 10.0f;
constexpr float kBriefingShot = 6.0f;
constexpr float kFighterHalt = 20.0f;
constexpr float kFirstFighterReturnTest = 10.0f;
constexpr float kFighterReturnTestInterval = 3.0f;
constexpr float kFirstAlarmWave = 5.0f;
constexpr float kAlarmWaveInterval = 120.0f;
constexpr float kUploadLength = 45.0f;
constexpr float kUploadWarningInterval = 5.0f;
constexpr float kUploadTickInterval = 3.0f;
constexpr float kResponseDelay = 10.0f;  // after the upload
constexpr float kDropZoneQuiet = 120.0f;
constexpr float kDropZoneTestInterval = 1.0f;
constexpr float kAttackOrderInterval = 180.0f;
constexpr float kNavTestInterval = 1.0f;
constexpr float kTowerRepairInterval = 1.0f;
constexpr float kPatrolPathTestInterval = 10.0f;
// The first turns of the patrols the first one sets going.
constexpr float kFighter2_1FirstTurn = 15.0f;
constexpr float kFighter2_2FirstTurn = 11.0f;
constexpr float kFighter1_1FirstTurn = 10.0f;
constexpr float kFighter4_1FirstTurn = 12.0f;
constexpr float kWinDelay = 7.0f;
constexpr float kAlarmLossDelay = 10.0f;
constexpr float kTimeLossDelay = 15.0f;

constexpr int kTowerRepair = 200;
constexpr int kDisguiseAmmo = 2000;
constexpr long kEnemyFighterWeapons = 3;
constexpr int kCountdownSeconds = 1200;
constexpr int kCountdownWarning = 300;
constexpr int kCountdownAlert = 120;
constexpr Vector kInspectionCamera{0.0f, 7.0f, -15.0f};  // behind and above the player
constexpr int kOpeningCameraHeight = 4000;
constexpr int kOpeningCameraSpeed = 2000;
constexpr int kNavTeam = 3;  // the checkpoints' navs while they are not the player's

constexpr const char* kDisguiseOdf = "svfigt11";
constexpr const char* kCheckPointName = "Check Point";
constexpr const char* kDropZonePath = "apcamr20";
constexpr const char* kAlarmDebriefing = "ORLA11fl3.des";

// clang-format off
constexpr SetPiece kBase[] = {
    {"sbcheckt1", "checktower1", kEnemyTeam, Degrees(315), kCheckpointTower1},
    {"sbhang",    "svguntower2", kEnemyTeam, Degrees(135), kHangar},
    {"svmuf",     "svmuf",       kEnemyTeam, Degrees(180), kFactory},
    {"sbsilo",    "silo1",       kEnemyTeam, Degrees(90),  kSilo1},
    {"sbcheckt2", "center",      kEnemyTeam, Degrees(135), kCheckpointTower2},
    {"sbsilo",    "silo2",       kEnemyTeam, Degrees(90),  kSilo2},
    {"sbsilo",    "silo3",       kEnemyTeam, Degrees(90),  kSilo3},
    {"sbsilo",    "silo4",       kEnemyTeam, Degrees(90),  kSilo4},
    {"sbbarr",    "sbbarr1",     kEnemyTeam, Degrees(315)},
    {"sbbarr",    "sbbarr2",     kEnemyTeam, Degrees(315)},
    {"sbbarr",    "sbbarr3",     kEnemyTeam, Degrees(260)},
    {"sbbarr",    "sbbarr4",     kEnemyTeam, Degrees(280)},
    {"sbbarr",    "sbbarr5",     kEnemyTeam, Degrees(280)},
    {"sbbarr",    "sbbarr6",     kEnemyTeam, Degrees(225)},
    {"sbbarr",    "sbbarr7",     kEnemyTeam, Degrees(225)},
    {"sbbarr",    "sbbarr8",     kEnemyTeam, Degrees(135)},
    {"sbbarr",    "sbbarr9",     kEnemyTeam, Degrees(225)},
    {"sbcafe",    "sbcafe1",     kEnemyTeam, Degrees(45)},
    {"svscav",    "svscav1",     kEnemyTeam, Degrees(90)},
    {"svscav",    "svscav2",     kEnemyTeam, Degrees(90)},
    {"svscav",    "svscav3",     kEnemyTeam, Degrees(90)},
    {"svscav",    "svscav4",     kEnemyTeam, Degrees(90)},
};
constexpr SetPiece kCommTowerPiece = {"sbcomm", "svcom_tower", kEnemyTeam, Degrees(0), kCommTower};
constexpr SetPiece kReserve[] = {
    {"svfigh", "pfighter2", kEnemyTeam, Degrees(0),   kFighterAtPfighter2},
    {"svfigh", "pfighter1", kEnemyTeam, Degrees(170), kFighterAtPfighter1},
    {"svtank", "ptank2",    kEnemyTeam, Degrees(80),  kTankAtPtank2},
    {"svtank", "ptank1",    kEnemyTeam, Degrees(135), kTankAtPtank1},
};
constexpr SetPiece kDefences[] = {
    {"svapc",  "papc",      kEnemyTeam, Degrees(10)},
    {"svartl", "artil1",    kEnemyTeam, Degrees(90),  kNoSlot, Placement::kPilotless},
    {"svartl", "artil2",    kEnemyTeam, Degrees(90),  kNoSlot, Placement::kPilotless},
    {"svartl", "artil3",    kEnemyTeam, Degrees(90),  kNoSlot, Placement::kPilotless},
    {"svartl", "artil4",    kEnemyTeam, Degrees(90),  kNoSlot, Placement::kPilotless},
    {"svturr", "turret7",   kEnemyTeam, Degrees(0),   kTurret7},
    {"svturr", "turret1",   kEnemyTeam, Degrees(315), kTurret1},
    {"svturr", "turret2",   kEnemyTeam, Degrees(90),  kTurret2},
    {"svturr", "turret3",   kEnemyTeam, Degrees(190), kTurret3},
    {"svturr", "turret4",   kEnemyTeam, Degrees(190), kTurret4},
    {"svturr", "turret5",   kEnemyTeam, Degrees(190), kTurret5},
    {"svturr", "turret6",   kEnemyTeam, Degrees(80),  kTurret6},
    {"svfigh", "svfigh1_1", kEnemyTeam, Degrees(90),  kPatrolFighter1_1},
    {"svfigh", "svfigh1_2", kEnemyTeam, Degrees(90),  kPatrolFighter1_2},
    {"svfigh", "svfigh2_1", kEnemyTeam, Degrees(0),   kPatrolFighter2_1},
    {"svfigh", "svfigh2_2", kEnemyTeam, Degrees(0),   kPatrolFighter2_2},
    {"svfigh", "svfigh3_1", kEnemyTeam, Degrees(0),   kPatrolFighter3_1},
    {"svfigh", "svfigh3_2", kEnemyTeam, Degrees(0),   kPatrolFighter3_2},
    {"svfigh", "svfigh4_1", kEnemyTeam, Degrees(0),   kPatrolFighter4_1},
    {"svfigh", "svfigh4_2", kEnemyTeam, Degrees(0),   kPatrolFighter4_2},
    {"svtank", "gtank1",    kEnemyTeam, Degrees(110), kGuardTank1},
    {"svtank", "gtank2",    kEnemyTeam, Degrees(110), kGuardTank2},
};
// The taps built on the base's geysers, found by their labels.
constexpr GeyserTap kGeyserTaps[] = {
    {"spawn_geyser1", kSpawnGeyser1Tap}, {"spawn_geyser2", kSpawnGeyser2Tap}, {"spawn_geyser",  kSpawnGeyserTap},
    {"choke_geyser",  kChokeGeyserTap},  {"check2_geyser", kCheck2GeyserTap}, {"center_geyser", kCenterGeyserTap},
};
// The host is asked for each tap; a geyser the map lacks gets none, and the
// console names it.
void SayNoGeyser(const char* geyser) { ConsoleLine("ERROR: no geyser labelled \"%s\" for its tap", geyser); }
constexpr GeyserTapRules kTapRules{.missing = MissingGeyser::kAskHost, .noTap = SayNoGeyser};
// The checkpoints' navs: where each stands and whether it is named when the
// player is given it.
struct CheckpointNav {
  HandleSlot slot;
  const char* path;
  bool named;
};
constexpr CheckpointNav kCheckpoint1Nav = {kNavCenter, "center_cam", false};
constexpr CheckpointNav kCheckpoint2Navs[] = {
    {kNavStart,  "start_cam",  true}, {kNavCheck2, "check2_cam", true}, {kNavCheck3, "check3_cam", true},
    {kNavCheck4, "check4_cam", true}, {kNavGoal,   "goal_cam",   false},
};
// clang-format on

constexpr HandleSlot kGuards[] = {kGuardTank1,       kGuardTank2,       kPatrolFighter1_1, kPatrolFighter1_2,
                                  kPatrolFighter2_1, kPatrolFighter2_2, kPatrolFighter3_1, kPatrolFighter3_2,
                                  kPatrolFighter4_1, kPatrolFighter4_2};
// The patrols and guards, in handle order, that attack on a raid or after the upload.
constexpr HandleSlot kPatrolsAndGuards[] = {kPatrolFighter1_1, kPatrolFighter1_2, kPatrolFighter2_1, kPatrolFighter2_2,
                                            kPatrolFighter3_1, kPatrolFighter3_2, kPatrolFighter4_1, kPatrolFighter4_2,
                                            kGuardTank1,       kGuardTank2};
// The patrols that join the response when the cover is blown.
constexpr HandleSlot kFirstPatrols[] = {kPatrolFighter1_1, kPatrolFighter1_2, kPatrolFighter2_1, kPatrolFighter2_2};
constexpr const char* kAlarmWave[kAlarmWaveSize] = {"svfigh", "svfigh", "svltnk", "svltnk"};
// The crafts of the base that give the player away once he sits in one,
// by the first six characters of their ODF names.
constexpr const char* kBaseCombatVehicles[] = {"svfigh", "svtank", "svartl", "svturr"};

// A patrol fighter's turn on its paths: every 10 s it is sent on by where it is.
struct PatrolCycle {
  HandleSlot fighter;
  Float timer;
  Bool toggle;
};
constexpr PatrolCycle kPatrolCycles[] = {
    {kPatrolFighter1_1, kNextPathTest1_1, kPathToggle1_1}, {kPatrolFighter2_1, kNextPathTest2_1, kPathToggle2_1},
    {kPatrolFighter2_2, kNextPathTest2_2, kPathToggle2_2}, {kPatrolFighter3_1, kNextPathTest3_1, kPathToggle3_1},
    {kPatrolFighter3_2, kNextPathTest3_2, kPathToggle3_2}, {kPatrolFighter4_1, kNextPathTest4_1, kPathToggle4_1},
    {kPatrolFighter4_2, kNextPathTest4_2, kPathToggle4_2}};

// A fighter that, once near its mark, sends another on to "path4" and starts
// that one's turn.
struct PatrolTrigger {
  HandleSlot fighter;
  HandleSlot mark;
  HandleSlot sends;
  Bool toggle;
  Float timer;
  float delay;
  Bool latch;
};
// clang-format off
constexpr PatrolTrigger kPatrolTriggers[] = {
    {kPatrolFighter2_1, kEnemyFactory, kPatrolFighter3_1, kPathToggle3_1, kNextPathTest3_1, 5.0f,  kFighter2_1Triggered},
    {kPatrolFighter2_2, kEnemyFactory, kPatrolFighter3_2, kPathToggle3_2, kNextPathTest3_2, 10.0f, kFighter2_2Triggered},
    {kPatrolFighter3_1, kSilo1,        kPatrolFighter4_2, kPathToggle4_2, kNextPathTest4_2, 5.0f,  kFighter3_1Triggered},
};
// clang-format on

// The briefing: three shots, each an object camera on one building with its
// message, then the closing messages.
struct BriefingShot {
  Bool latch;
  Bool after;
  HandleSlot building;
  Vector offset;
  const char* message;
};
constexpr BriefingShot kBriefingShots[] = {
    {kBriefingShot1, kBriefingStarted, kHangar, {0.0f, 10.0f, 60.0f}, "Nmisn11-C.wav"},
    {kBriefingShot2, kBriefingShot1, kFactory, {30.0f, 30.0f, 30.0f}, "Nmisn11-D.wav"},
    {kBriefingShot3, kBriefingShot2, kSilo1, {-10.0f, 15.0f, 40.0f}, "Nmisn11-E.wav"},
};

// ---- the inspection rules ----

// Some of the mission's bools, each below 64, as one word.
using BoolSet = std::uint64_t;
constexpr BoolSet Bools(std::initializer_list<Bool> indexes) {
  BoolSet set = 0;
  for (Bool k : indexes) set |= BoolSet{1} << k;  // an index of 64 or more is no constant: the table fails to build
  return set;
}

// When a rule applies: these bools set, those clear, the player within
// inspection reach of a building, a timer passed.
struct When {
  BoolSet set = 0;
  BoolSet clear = 0;
  std::optional<HandleSlot> building = std::nullopt;
  std::optional<Float> timer = std::nullopt;
  [[nodiscard]] constexpr When Near(HandleSlot b) const {
    When w = *this;
    w.building = b;
    return w;
  }
  [[nodiscard]] constexpr When After(Float t) const {
    When w = *this;
    w.timer = t;
    return w;
  }
};
constexpr When Given(std::initializer_list<Bool> set, std::initializer_list<Bool> clear) {
  return When{Bools(set), Bools(clear)};
}

// What a rule does, in this order: the player's camera starts or ends, a
// timer is set, a message plays, the objectives show the four buildings'
// lines in their colours, and bools are set.
struct Then {
  bool camera = false;
  bool finishCamera = false;
  std::optional<Float> timer = std::nullopt;
  float seconds = 0.0f;
  const char* message = nullptr;
  bool showsObjectives = false;
  Goal lines[4] = {};
  BoolSet set = 0;
  [[nodiscard]] constexpr Then Time(Float t, float s) const {
    Then then = *this;
    then.timer = t;
    then.seconds = s;
    return then;
  }
  [[nodiscard]] constexpr Then Say(const char* m) const {
    Then then = *this;
    then.message = m;
    return then;
  }
  [[nodiscard]] constexpr Then Show(Goal hangar, Goal factory, Goal silo, Goal tower) const {
    Then then = *this;
    then.showsObjectives = true;
    then.lines[0] = hangar;
    then.lines[1] = factory;
    then.lines[2] = silo;
    then.lines[3] = tower;
    return then;
  }
  [[nodiscard]] constexpr Then Set(std::initializer_list<Bool> bools) const {
    Then then = *this;
    then.set |= Bools(bools);
    return then;
  }
};
constexpr Then Nothing() { return Then{}; }
// The camera on the player, started once for an inspection; the step timer
// ends it.
constexpr Then Camera(Bool started, float seconds) {
  Then then;
  then.camera = true;
  return then.Time(kStepTimer, seconds).Set({started});
}
constexpr Then EndCamera(Bool done) {
  Then then;
  then.finishCamera = true;
  return then.Set({done});
}
// The base grows suspicious: the cover is blown when the grace ends.
constexpr Then Suspect(float grace = 20.0f) {
  return Nothing().Say("Nmisn11-C6.wav").Time(kSuspicionGraceEnd, grace).Set({kSuspicion});
}

struct InspectionRule {
  const char* name;
  When when;
  Then then;
};

constexpr Goal W = Goal::kOpen;
constexpr Goal G = Goal::kDone;
constexpr Goal Y = Goal::kWarning;
constexpr Goal R = Goal::kFailed;

// The inspections go hangar, factory, silo. Coming near the silo or the
// factory too early gives one warning; inspecting the next building in order
// makes it good, after which both count; a further wrong step starts the
// suspicion (the C6 messages), and some steps blow the cover at once. Coming
// near the tower afterwards starts a chain that blows the cover in the end
// whatever the upload does. "Not caught" is: neither suspicion nor a blown cover.
// clang-format off
constexpr InspectionRule kInspectionRules[] = {
    {"A1",  Given({}, {kUploadComplete, kOutOfOrderWarned, kSuspicion, kHangarInspected}).Near(kHangar),
            Camera(kHangarCameraStarted, 5.0f).Say("Nmisn11-C2.wav").Show(G, W, W, W).Set({kHangarInspected})},
    {"A2",  Given({kHangarCameraStarted}, {kUploadComplete, kHangarCameraDone}).After(kStepTimer),
            EndCamera(kHangarCameraDone)},
    {"A3",  Given({kHangarInspected}, {kUploadComplete, kOutOfOrderWarned, kSuspicion, kFactoryInspected})
                .Near(kFactory),
            Camera(kFactoryCameraStarted, 6.0f).Say("Nmisn11-C3.wav").Show(G, G, W, W).Set({kFactoryInspected})},
    {"A4",  Given({kFactoryCameraStarted}, {kUploadComplete, kFactoryCameraDone}).After(kStepTimer),
            EndCamera(kFactoryCameraDone)},
    {"A5",  Given({kFactoryInspected}, {kUploadComplete, kSiloInspected, kOutOfOrderWarned, kSuspicion})
                .Near(kSilo1),
            Camera(kSiloCameraStarted, 6.0f).Say("Nmisn11-C4.wav").Show(G, G, G, W).Set({kSiloInspected})},
    {"A6",  Given({kSiloCameraStarted}, {kUploadComplete, kSiloCameraDone}).After(kStepTimer),
            EndCamera(kSiloCameraDone)},
    {"B1",  Given({kHangarInspected, kNearSilo}, {kFactoryInspected, kOutOfOrderWarned, kSuspicion, kCoverBlown}),
            Nothing().Say("Nmisn11-O1.wav").Show(G, W, Y, W).Set({kOutOfOrderWarned})},
    {"B2",  Given({kHangarInspected, kOutOfOrderWarned}, {kSuspicion, kCoverBlown, kSiloInspected}).Near(kFactory),
            Camera(kFactoryCameraStarted, 6.0f).Say("Nmisn11-O2.wav").Show(G, G, G, W)
                .Set({kOutOfOrderMadeGood, kSiloInspected})},
    {"B3",  Given({kHangarInspected, kOutOfOrderWarned, kNearHangar}, {kSiloInspected, kSuspicion, kCoverBlown}),
            Suspect().Show(G, W, R, W)},
    {"B4",  Given({kHangarInspected, kOutOfOrderWarned, kNearTower}, {kSiloInspected, kSuspicion, kCoverBlown}),
            Suspect().Show(G, W, Y, R)},
    {"B5",  Given({kHangarInspected, kNearTower}, {kFactoryInspected, kOutOfOrderWarned, kSuspicion, kCoverBlown}),
            Suspect().Show(G, W, W, Y)},
    {"B6",  Given({kFactoryInspected, kNearTower}, {kSiloInspected, kOutOfOrderWarned, kSuspicion, kCoverBlown}),
            Suspect().Show(G, G, W, Y)},
    {"C1",  Given({kNearFactory},
                  {kHangarInspected, kOutOfOrderWarned, kOutOfOrderMadeGood, kSuspicion, kCoverBlown}),
            Nothing().Say("Nmisn11-O1.wav").Show(W, Y, W, W).Set({kOutOfOrderWarned})},
    {"C2",  Given({kOutOfOrderWarned}, {kHangarInspected, kSuspicion, kOutOfOrderMadeGood}).Near(kHangar),
            Camera(kHangarCameraStarted, 7.0f).Say("Nmisn11-O2.wav").Show(G, G, W, W).Set({kOutOfOrderMadeGood})},
    {"C3",  Given({kOutOfOrderMadeGood, kNearFactory}, {kSiloInspected, kSuspicion, kCoverBlown}),
            Suspect().Show(G, R, W, W)},
    {"C4",  Given({kOutOfOrderMadeGood, kNearTower}, {kSiloInspected, kSuspicion, kCoverBlown}),
            Suspect().Show(G, G, W, Y)},
    {"D1",  Given({kNearSilo, kOutOfOrderWarned}, {kHangarInspected, kOutOfOrderMadeGood, kSuspicion, kCoverBlown}),
            Nothing().Show(W, Y, R, W).Set({kCoverBlown})},
    {"D2",  Given({kNearTower, kOutOfOrderWarned}, {kOutOfOrderMadeGood, kSuspicion, kCoverBlown, kSiloInspected}),
            Nothing().Show(W, Y, W, R).Set({kCoverBlown})},
    {"D3",  Given({kOutOfOrderMadeGood}, {kSuspicion, kCoverBlown, kSiloInspected}).Near(kSilo1),
            Camera(kSiloCameraStarted, 6.0f).Say("Nmisn11-C4.wav").Show(G, G, G, W).Set({kSiloInspected})},
    {"D4",  Given({kNearSilo}, {kHangarInspected, kOutOfOrderWarned, kSuspicion, kCoverBlown}),
            Suspect().Show(W, W, Y, W)},
    {"D5",  Given({kNearTower},
                  {kOutOfOrderWarned, kHangarInspected, kSuspicion, kCoverBlown, kTowerApproachedEarly}),
            Suspect(15.0f).Show(W, W, W, Y).Set({kTowerApproachedEarly})},
    {"D6",  Given({kNearTower, kOutOfOrderWarned, kSiloInspected}, {kSuspicion, kCoverBlown, kReminded}),
            Nothing().Say("Nmisn11-C5.wav").Time(kReminderToBlownCover, 20.0f).Show(G, G, G, Y).Set({kReminded})},
    {"D7",  Given({kNearTower, kSiloInspected}, {kOutOfOrderWarned, kSuspicion, kCoverBlown, kAllInspectedAnnounced}),
            Nothing().Say("Nmisn11-O1.wav").Time(kReminderTimer, 30.0f).Show(G, G, G, G)
                .Set({kAllInspectedAnnounced})},
    {"D8",  Given({kAllInspectedAnnounced}, {kReminded}).After(kReminderTimer),
            Nothing().Say("Nmisn11-C5.wav").Time(kReminderToBlownCover, 20.0f).Set({kReminded})},
    {"D9",  Given({kOutOfOrderWarned}, {kOutOfOrderMadeGood, kSiloInspected, kSuspicion, kDelayedReminderArmed}),
            Nothing().Time(kReminderTimer, 100.0f).Set({kDelayedReminderArmed})},
    {"D10", Given({kDelayedReminderArmed}, {kOutOfOrderMadeGood, kSiloInspected, kReminded}).After(kReminderTimer),
            Nothing().Say("Nmisn11-C5.wav").Time(kReminderToBlownCover, 40.0f).Set({kReminded})},
    {"D11", Given({kReminded}, {kSuspicion}).After(kReminderToBlownCover),
            Suspect(10.0f)},
    {"D12", Given({kSuspicion}, {kCoverBlown}).After(kSuspicionGraceEnd),
            Nothing().Set({kCoverBlown})},
};
// clang-format on

class ORLA11 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  // Floats 0 and 26 keep their value: the first is set when the upload ends,
  // the second when the base is built.
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    engine.useQX1Pilots(kPlayerTeam) = true;
    engine.useQX1Pilots(kEnemyTeam) = true;
    for (Float k : SlotsFrom(Float{}, kFloatCount)) {
      if (k != kResponseAfterUpload && k != kNextTowerRepair) Disarm(k);
    }
  }

  void ObjectAdded(Handle h) override { EnterAndApplySkill(h); }

  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildBase();
  void FollowFactoryAndRepairTower();
  void RaiseAlarms();
  void RunOpeningCamera();
  void RunFirstPatrol();
  void TriggerPatrols();
  void CyclePatrols();
  void ShuttleEnemyFighter();
  void CheckDisguise();
  void RunBriefingCamera();
  void MarkProximity();
  void ApplyInspectionRules();
  void RespondToSuspicion();
  void RunUpload();
  void GiveCheckpointNavs();
  void TakeCheckpointNavsBack();
  void LoseOnAlarm();
  void CheckEnd();

  void BuildEnemyFighter();
  void SoundAlarm(const char* message);
  void CheckStartingCraftAtCheckpoint();
  void SendAlarmWave();
  bool Holds(const When& when);
  void Apply(const Then& then);
  void ShowProgress(const Goal (&lines)[4]);
  void BuildResponseTanks();
  void MoveTurrets();
  void SendShadowingFighter();
  void ReplaceNav(const CheckpointNav& nav, int team, bool naming);
  bool Hostile(HandleSlot slot) {
    return IsAliveAndPilot2(handles_[slot]) && GetTeamNum(handles_[slot]) != kPlayerTeam;
  }
  // Each unit of the list that is hostile attacks the player.
  template <size_t N>
  void HostilesAttack(const HandleSlot (&slots)[N]) {
    for (HandleSlot slot : slots) {
      if (Hostile(slot)) Attack(handles_[slot], handles_[kPlayer], 1);
    }
  }
  void SetBools(BoolSet set);
};

void ORLA11::Update() {
  StandardFramePrologue();
  handles_[kPlayer] = GetPlayerHandle();

  BuildBase();
  FollowFactoryAndRepairTower();
  RaiseAlarms();
  RunOpeningCamera();
  RunFirstPatrol();
  TriggerPatrols();
  CyclePatrols();
  // Once the alarm is raised the infiltration is over: only the loss is left.
  if (bools_[kAlarm]) {
    LoseOnAlarm();
  } else {
    ShuttleEnemyFighter();
    CheckDisguise();
    RunBriefingCamera();
    MarkProximity();
    ApplyInspectionRules();
    RespondToSuspicion();
    RunUpload();
    GiveCheckpointNavs();
    TakeCheckpointNavsBack();
  }
  CheckEnd();
}

// ---- the base ----

void ORLA11::BuildBase() {
  if (bools_[kBaseBuilt]) return;
  BuildPieces(kBase);
  handles_[kEnemyFactory] = handles_[kFactory];
  Goto(handles_[kEnemyFactory], GetHandle("sovmufgeyser"), 1);
  handles_[kCommTower] = BuildSetPiece(engine, kCommTowerPiece);
  handles_[kNavDropZone] = BuildObject(kNavCameraOdf, kPlayerTeam, kDropZonePath);
  BuildGeyserTaps(kGeyserTaps, kTapRules);
  BuildPieces(kReserve);
  Defend(handles_[kSpawnGeyser1Tap], 1);
  BuildPieces(kDefences);

  AudioMessage("Nmisn11-A.wav", false);
  handles_[kStartingCraft] = GetPlayerHandle();
  ShowObjectives({{"misn1200.otf", Goal::kOpen}});
  for (HandleSlot guard : kGuards) Defend(handles_[guard], 1);
  StartCockpitTimer(kCountdownSeconds, kCountdownWarning, kCountdownAlert);
  SetObjectiveOn(handles_[kCheckpointTower1]);
  SetObjectiveName(handles_[kCheckpointTower1], kCheckPointName);
  ReplaceNav(kCheckpoint1Nav, kNavTeam, false);
  for (const CheckpointNav& nav : kCheckpoint2Navs) ReplaceNav(nav, kNavTeam, false);
  BuildEnemyFighter();
  CameraReady();
  ArmTimer(kStepTimer, kOpeningCamera);
  SetObjectiveName(handles_[kNavDropZone], "Drop Zone");
  // The tower's repair runs from here on, whichever way the game started.
  floats_[kNextTowerRepair] = GameTime();
  bools_[kBaseBuilt] = true;
}

void ORLA11::BuildEnemyFighter() {
  handles_[kEnemyFighter] = PlaceNear(kDisguiseOdf, kEnemyTeam, handles_[kSpawnGeyserTap]);
  SetWeaponMask(handles_[kEnemyFighter], kEnemyFighterWeapons);
  Goto(handles_[kEnemyFighter], "first_path", 1);
}

void ORLA11::FollowFactoryAndRepairTower() {
  handles_[kEnemyFactory] = engine.factory(kEnemyTeam);
  if (!Alive(kCommTower) || !Passed(kNextTowerRepair)) return;
  AddHealth(handles_[kCommTower], kTowerRepair);
  ArmTimer(kNextTowerRepair, kTowerRepairInterval);
}

// ---- alarms ----

void ORLA11::RaiseAlarms() {
  const bool watching = !bools_[kAlarm] && !bools_[kDisguised];
  if (watching && Alive(kStartingCraft) && GetHealth(handles_[kStartingCraft]) < kStartingCraftAlarmHealth) {
    SoundAlarm("Nmisn11-Fail1.wav");
  }
  if (Around(kEnemyFighter) && !bools_[kAlarm] && !bools_[kDisguised] &&
      GetHealth(handles_[kEnemyFighter]) < kEnemyFighterAlarmHealth) {
    SoundAlarm("Nmisn11-Fail3.wav");
  }
  CheckStartingCraftAtCheckpoint();
  SendAlarmWave();
  if (bools_[kAlarm] && !Alive(kStartingCraft) && FireOnce(bools_[kPerceivedTeamRestored])) {
    SetPerceivedTeam(handles_[kPlayer], kPlayerTeam);
  }
}

void ORLA11::SoundAlarm(const char* message) {
  AudioMessage(message, false);
  bools_[kAlarm] = true;
  ArmTimer(kNextAlarmWave, kFirstAlarmWave);
}

// The checkpoint watches the craft the player came in, wherever he is.
void ORLA11::CheckStartingCraftAtCheckpoint() {
  if (!Alive(kStartingCraft) || Distance(kStartingCraft, kCheckpointTower1) >= kCheckpointAlarmReach) return;
  if (bools_[kDisguised] || bools_[kAlarm]) return;
  AudioMessage("Nmisn11-Fail1.wav", false);
  ArmTimer(kNextAlarmWave, kFirstAlarmWave);
  ShowObjectives({{"misn1200.otf", Goal::kFailed}});
  bools_[kAlarm] = true;
  EndMission(Ending::kLoss, kAlarmDebriefing, kAlarmLossDelay);
}

// Waves from the spawn geyser keep coming until the mission ends.
void ORLA11::SendAlarmWave() {
  if (!bools_[kAlarm] || !Passed(kNextAlarmWave)) return;
  ArmTimer(kNextAlarmWave, kAlarmWaveInterval);
  for (int k = 0; k < kAlarmWaveSize; ++k) {
    const HandleSlot slot = Nth(kFirstAlarmWaveUnit, k);
    handles_[slot] = PlaceNear(kAlarmWave[k], kEnemyTeam, handles_[kSpawnGeyserTap]);
    Attack(handles_[slot], handles_[kPlayer], 1);
  }
}

// ---- the opening and the patrols ----

void ORLA11::RunOpeningCamera() {
  if (!bools_[kBaseBuilt] || bools_[kOpeningCameraDone]) return;
  CameraPath("start_camera_path", kOpeningCameraHeight, kOpeningCameraSpeed, handles_[kCommTower]);
  if (!CameraCancelled() && !Passed(kStepTimer)) return;
  CameraFinish();
  bools_[kOpeningCameraDone] = true;
}

void ORLA11::RunFirstPatrol() {
  if (bools_[kBriefingDone] && FireOnce(bools_[kFirstPatrolStage1])) {
    for (HandleSlot fighter : {kPatrolFighter1_1, kPatrolFighter1_2}) Goto(handles_[fighter], "path1_to", 1);
  }
  if (bools_[kFirstPatrolStage1] && !bools_[kFirstPatrolStage2] && Alive(kPatrolFighter1_1) &&
      Distance(kPatrolFighter1_1, kCheckpointTower1) < kFighter1_1AtCheckpoint && Alive(kPatrolFighter1_2) &&
      Distance(kPatrolFighter1_2, kCheckpointTower1) < kFighter1_2AtCheckpoint) {
    for (HandleSlot fighter : {kPatrolFighter1_1, kPatrolFighter1_2}) Goto(handles_[fighter], "path1_from", 1);
    bools_[kFirstPatrolStage2] = true;
  }
  if (bools_[kFirstPatrolStage2] && !bools_[kFirstPatrolStage3] &&
      Distance(kPatrolFighter1_1, kCenterGeyserTap) < kPatrolAtTap &&
      Distance(kPatrolFighter1_2, kCenterGeyserTap) < kPatrolAtTap) {
    Goto(handles_[kPatrolFighter1_1], "path2", 1);
    Patrol(handles_[kPatrolFighter1_2], "path5", 1);
    Goto(handles_[kPatrolFighter2_1], "path3", 1);
    ArmTimer(kNextPathTest2_1, kFighter2_1FirstTurn);
    bools_[kFirstPatrolStage3] = true;
  }
  if (bools_[kFirstPatrolStage3] && !bools_[kFirstPatrolStage4] && Alive(kPatrolFighter1_1) &&
      Distance(kPatrolFighter1_1, kCheck2GeyserTap) < kPatrolTriggerRange) {
    Goto(handles_[kPatrolFighter2_2], "path2", 1);
    Goto(handles_[kPatrolFighter4_1], "path4", 1);
    bools_[kPathToggle4_1] = true;
    ArmTimer(kNextPathTest2_2, kFighter2_2FirstTurn);
    ArmTimer(kNextPathTest1_1, kFighter1_1FirstTurn);
    ArmTimer(kNextPathTest4_1, kFighter4_1FirstTurn);
    bools_[kFirstPatrolStage4] = true;
  }
}

void ORLA11::TriggerPatrols() {
  for (const PatrolTrigger& t : kPatrolTriggers) {
    if (bools_[t.latch] || !Alive(t.fighter) || Distance(t.fighter, t.mark) >= kPatrolTriggerRange) continue;
    Goto(handles_[t.sends], "path4", 1);
    bools_[t.toggle] = true;
    ArmTimer(t.timer, t.delay);
    bools_[t.latch] = true;
  }
}

// Between the centre geyser's paths 2 and 3, and back to "path4" at the
// factory; the cycle rests only once the cover is blown and the alarm raised.
void ORLA11::CyclePatrols() {
  if (bools_[kCoverBlown] && bools_[kAlarm]) return;
  for (const PatrolCycle& p : kPatrolCycles) {
    if (!Alive(p.fighter) || !Passed(p.timer)) continue;
    ArmTimer(p.timer, kPatrolPathTestInterval);
    const bool atTap = Distance(p.fighter, kCenterGeyserTap) < kCycleTapReach;
    if (atTap && !bools_[p.toggle]) {
      Goto(handles_[p.fighter], "path3", 1);
      bools_[p.toggle] = true;
    } else if (atTap) {
      Goto(handles_[p.fighter], "path2", 1);
      bools_[p.toggle] = false;
    } else if (Distance(p.fighter, kEnemyFactory) < kCycleFactoryReach) {
      Goto(handles_[p.fighter], "path4", 1);
    }
  }
}

// ---- the disguise ----

// The fighter waits at the checkpoint, flies back to its geyser and is built
// there anew, until the player has taken it over.
void ORLA11::ShuttleEnemyFighter() {
  if (bools_[kDisguised]) return;
  if (bools_[kBaseBuilt] && !bools_[kFighterHalted] && Around(kEnemyFighter) &&
      Distance(kEnemyFighter, kCheckpointTower1) < kFighterHaltReach) {
    Stop(handles_[kEnemyFighter], 1);
    bools_[kFighterHalted] = true;
    ArmTimer(kFighterHaltEnd, kFighterHalt);
  }
  if (bools_[kFighterHalted] && Passed(kFighterHaltEnd) && FireOnce(bools_[kFighterSentBack])) {
    Goto(handles_[kEnemyFighter], "first_path", 1);
    ArmTimer(kNextFighterReturnTest, kFirstFighterReturnTest);
  }
  if (!bools_[kFighterSentBack] || !Passed(kNextFighterReturnTest)) return;
  ArmTimer(kNextFighterReturnTest, kFighterReturnTestInterval);
  if (Distance(kEnemyFighter, kSpawnGeyserTap) >= kFighterHomeReach) return;
  RemoveObject(handles_[kEnemyFighter]);
  BuildEnemyFighter();
  bools_[kFighterHalted] = false;
  bools_[kFighterSentBack] = false;
}

void ORLA11::CheckDisguise() {
  char odf[kInfoTextSize];
  GetObjInfo(handles_[kPlayer], InfoOdfName, odf);
  if (RawNameBegins(odf, kDisguiseOdf) && !bools_[kDisguised]) {
    if (Alive(kPlayer)) AddAmmo(handles_[kPlayer], kDisguiseAmmo);
    ShowProgress({W, W, W, W});
    AudioMessage("Nmisn11-B.wav", false);
    ArmTimer(kStepTimer, kDisguiseBriefingDelay);
    if (Alive(kCheckpointTower1)) SetObjectiveOff(handles_[kCheckpointTower1]);
    bools_[kDisguised] = true;
  }
  if (bools_[kDisguised]) {
    for (const char* vehicle : kBaseCombatVehicles) {
      if (RawNameBegins(odf, vehicle)) bools_[kInBaseCombatVehicle] = true;
    }
  }
  // A disguised player in one of the base's own combat vehicles is found
  // out by the patrols, again every 180 s.
  if (bools_[kInBaseCombatVehicle] && !bools_[kAttackOrdered]) {
    HostilesAttack(kPatrolsAndGuards);
    if (!bools_[kUploadComplete] && FireOnce(bools_[kRaidObjectiveShown])) {
      ShowObjectives({{"misn1206.otf", Goal::kOpen}});
    }
    bools_[kAttackOrdered] = true;
    ArmTimer(kAttackOrderEnd, kAttackOrderInterval);
  }
  if (Passed(kAttackOrderEnd)) bools_[kAttackOrdered] = false;
}

// The briefing shows the three buildings in their order, one shot each,
// moving on when a shot's time is up or the player cancels.
void ORLA11::RunBriefingCamera() {
  if (bools_[kBriefingDone]) return;
  if (bools_[kDisguised] && Passed(kStepTimer) && FireOnce(bools_[kBriefingStarted])) CameraReady();
  for (const BriefingShot& shot : kBriefingShots) {
    if (!bools_[shot.after] || bools_[shot.latch]) continue;
    if (shot.after != kBriefingStarted && !Passed(kStepTimer) && !CameraCancelled()) continue;
    if (shot.after != kBriefingStarted) StopAudioMessage(ints_[kBriefingMessage]);
    const Handle building = handles_[shot.building];
    CameraObject(building, shot.offset.x, shot.offset.y, shot.offset.z, building);
    ints_[kBriefingMessage] = AudioMessage(shot.message, false);
    ArmTimer(kStepTimer, kBriefingShot);
    bools_[shot.latch] = true;
  }
  if (!bools_[kBriefingShot3] || (!Passed(kStepTimer) && !CameraCancelled())) return;
  StopAudioMessage(ints_[kBriefingMessage]);
  AudioMessage("Nmisn11-F.wav", false);
  AudioMessage("Nmisn11-G.wav", false);
  CameraFinish();
  bools_[kBriefingDone] = true;
}

// ---- the inspection ----

void ORLA11::MarkProximity() {
  struct Near {
    HandleSlot building;
    Bool mark;
  };
  constexpr Near kBuildings[] = {
      {kHangar, kNearHangar}, {kFactory, kNearFactory}, {kSilo1, kNearSilo}, {kCommTower, kNearTower}};
  for (const Near& n : kBuildings) {
    const float d = Distance(kPlayer, n.building);
    if (d < kBuildingReach) bools_[n.mark] = true;
    if (d > kBuildingReach) bools_[n.mark] = false;
  }
}

// The rules are tried in their order, each seeing what the ones before it
// did in the same frame.
void ORLA11::ApplyInspectionRules() {
  for (const InspectionRule& rule : kInspectionRules) {
    if (Holds(rule.when)) Apply(rule.then);
  }
}

bool ORLA11::Holds(const When& when) {
  for (BoolSet s = when.set; s; s &= s - 1) {
    if (!bools_[std::countr_zero(s)]) return false;
  }
  for (BoolSet c = when.clear; c; c &= c - 1) {
    if (bools_[std::countr_zero(c)]) return false;
  }
  if (when.building && Distance(kPlayer, *when.building) >= kInspectionReach) return false;
  return !when.timer || Passed(*when.timer);
}

void ORLA11::Apply(const Then& then) {
  if (then.camera) {
    CameraReady();
    CameraObject(handles_[kPlayer], kInspectionCamera.x, kInspectionCamera.y, kInspectionCamera.z, handles_[kPlayer]);
  }
  if (then.finishCamera) CameraFinish();
  if (then.timer) ArmTimer(*then.timer, then.seconds);
  if (then.message) AudioMessage(then.message, false);
  if (then.showsObjectives) ShowProgress(then.lines);
  SetBools(then.set);
}

void ORLA11::SetBools(BoolSet set) {
  for (; set; set &= set - 1) bools_[std::countr_zero(set)] = true;
}

// The disguise done, then the hangar, the factory, the silo and the tower.
void ORLA11::ShowProgress(const Goal (&lines)[4]) {
  ShowObjectives({{"misn1200.otf", Goal::kDone},
                  {"misn1201.otf", lines[0]},
                  {"misn1202.otf", lines[1]},
                  {"misn1203.otf", lines[2]},
                  {"misn1204.otf", lines[3]}});
}

// ---- the base's response ----

void ORLA11::RespondToSuspicion() {
  if (bools_[kSuspicion] && !bools_[kCoverBlown]) {
    for (HandleSlot guard : {kGuardTank1, kGuardTank2}) {
      if (!Hostile(guard)) continue;
      if (bools_[kNearTower]) {
        Follow(handles_[guard], handles_[kPlayer], 1);
      } else {
        Goto(handles_[guard], handles_[kCommTower], 1);
      }
    }
  }
  if (bools_[kCoverBlown] && FireOnce(bools_[kResponseLaunched])) {
    AudioMessage("Nmisn11-C7.wav", false);
    if (!bools_[kUploadRunning]) ShowObjectives({{"misn1206.otf", Goal::kOpen}});
    SetPerceivedTeam(handles_[kPlayer], kPlayerTeam);
    BuildResponseTanks();
    for (HandleSlot tank : {kTankAtPtank2, kTankAtPtank1}) {
      if (Hostile(tank)) Goto(handles_[tank], handles_[kCommTower], 1);
    }
    for (int k = 0; k < kResponseTankCount; ++k) Attack(handles_[kFirstResponseTank + k], handles_[kPlayer], 1);
    HostilesAttack(kFirstPatrols);
  } else if (bools_[kResponseLaunched] && !Alive(kFirstResponseTank) && !Alive(Nth(kFirstResponseTank, 1)) &&
             !Alive(Nth(kFirstResponseTank, 2))) {
    BuildResponseTanks();
    for (int k = 0; k < kResponseTankCount; ++k) Attack(handles_[kFirstResponseTank + k], handles_[kPlayer], 1);
    if (!bools_[kBaseAlerted]) MoveTurrets();
  }
  if (bools_[kOutOfOrderWarned] && FireOnce(bools_[kBaseAlerted])) {
    MoveTurrets();
    SendShadowingFighter();
  }
}

// Two tanks from each of the spawn geysers' taps.
void ORLA11::BuildResponseTanks() {
  constexpr HandleSlot kFromTap[kResponseTankCount] = {kSpawnGeyser1Tap, kSpawnGeyser1Tap, kSpawnGeyser2Tap,
                                                       kSpawnGeyser2Tap};
  for (int k = 0; k < kResponseTankCount; ++k) {
    handles_[kFirstResponseTank + k] = PlaceNear("svtank", kEnemyTeam, handles_[kFromTap[k]]);
  }
}

void ORLA11::MoveTurrets() {
  if (Hostile(kTurret1)) Goto(handles_[kTurret1], "turret1_path", 1);
  if (Hostile(kTurret6)) Goto(handles_[kTurret6], "turret2_path", 1);
}

// A fighter follows the player from the nearer end of the base.
void ORLA11::SendShadowingFighter() {
  const char* spawn = Distance(kPlayer, kFactory) < Distance(kPlayer, kSilo1) ? "3spawn" : "4spawn";
  handles_[kShadowingFighter] = PlaceAtPath("svfigh", kEnemyTeam, spawn);
  Follow(handles_[kShadowingFighter], handles_[kPlayer], 1);
}

// ---- the upload ----

void ORLA11::RunUpload() {
  const float distance = Distance(kPlayer, kCommTower);
  const bool uploading = bools_[kUploadRunning] && !bools_[kUploadComplete];
  if (distance < kUploadStartReach && !bools_[kUploadRunning] && !bools_[kUploadComplete]) {
    AudioMessage("Nmisn11-D1.wav", false);
    bools_[kUploadRunning] = true;
    ArmTimer(kUploadEnd, kUploadLength);
  }
  if (uploading && distance > kUploadWarningRange && FireOnce(bools_[kOutOfRangeWarned])) {
    AudioMessage("Nmisn11-D2.wav", false);
    ArmTimer(kNextOutOfRangeWarning, kUploadWarningInterval);
  }
  if ((distance > kUploadWarningRange && Passed(kNextOutOfRangeWarning)) || distance < kUploadWarningRange) {
    bools_[kOutOfRangeWarned] = false;
  }
  if (bools_[kUploadRunning] && distance > kUploadLostRange && !bools_[kUploadComplete]) {
    AudioMessage("Nmisn11-D3.wav", false);
    bools_[kUploadRunning] = false;
  }
  if (bools_[kUploadRunning] && Passed(kUploadEnd) && FireOnce(bools_[kUploadComplete])) {
    AudioMessage("Nmisn11-D4.wav", false);
    ShowObjectives({{"misn1205.otf", Goal::kOpen}});
    ArmTimer(kNextDropZoneTest, kDropZoneQuiet);
    StopCockpitTimer();
    HideCockpitTimer();
    AudioMessage("Nmisn11-H.wav", false);
    ArmTimer(kResponseAfterUpload, kResponseDelay);
  }
  if (bools_[kUploadComplete] && Passed(kResponseAfterUpload) && FireOnce(bools_[kResponseLaunched])) {
    AudioMessage("Nmisn11-C7.wav", false);
    HostilesAttack(kPatrolsAndGuards);
  }
  if (!bools_[kUploadRunning] || bools_[kUploadComplete]) return;
  if (bools_[kUploadTick] && Passed(kNextUploadTick)) bools_[kUploadTick] = false;
  if (FireOnce(bools_[kUploadTick])) {
    AudioMessage("Nmisn11-D5.wav", false);
    ArmTimer(kNextUploadTick, kUploadTickInterval);
  }
}

// ---- the checkpoints' navs ----

// The navs of a checkpoint the disguised player looks at and stands beside
// become his; each checkpoint's once until they are taken back.
void ORLA11::GiveCheckpointNavs() {
  if (!bools_[kDisguised]) return;
  const bool looking = IsInfo("sbcheckt1") || IsInfo("sbcheckt2");
  if (looking && !bools_[kCheckpoint2NavsGiven] && Distance(kPlayer, kCheckpointTower2) < kNavGivingReach) {
    for (const CheckpointNav& nav : kCheckpoint2Navs) ReplaceNav(nav, kPlayerTeam, true);
    ArmTimer(kNextNavTest, kNavTestInterval);
    bools_[kCheckpoint2NavsGiven] = true;
    bools_[kNavsTakenBack] = false;
  }
  if (looking && !bools_[kCheckpoint1NavGiven] && Distance(kPlayer, kCheckpointTower1) < kNavGivingReach) {
    ReplaceNav(kCheckpoint1Nav, kPlayerTeam, true);
    ArmTimer(kNextNavTest, kNavTestInterval);
    bools_[kCheckpoint1NavGiven] = true;
    bools_[kNavsTakenBack] = false;
  }
  if ((bools_[kCheckpoint2NavsGiven] || bools_[kCheckpoint1NavGiven]) && FireOnce(bools_[kNavAnnounced])) {
    AudioMessage("Nmisn11-Nav.wav", false);
  }
}

// Far from a checkpoint again, the player loses its navs.
void ORLA11::TakeCheckpointNavsBack() {
  if (bools_[kNavsTakenBack] || !Passed(kNextNavTest)) return;
  if (!bools_[kCheckpoint2NavsGiven] && !bools_[kCheckpoint1NavGiven]) return;
  ArmTimer(kNextNavTest, kNavTestInterval);
  if (bools_[kCheckpoint2NavsGiven] && Distance(kPlayer, kCheckpointTower2) > kNavTakingBackRange) {
    AudioMessage("Nmisn11-D6.wav", false);
    for (const CheckpointNav& nav : kCheckpoint2Navs) ReplaceNav(nav, kNavTeam, false);
    Disarm(kNextNavTest);
    bools_[kCheckpoint2NavsGiven] = false;
    bools_[kNavAnnounced] = false;
    bools_[kNavsTakenBack] = true;
  }
  if (bools_[kCheckpoint1NavGiven] && Distance(kPlayer, kCheckpointTower1) > kNavTakingBackRange) {
    AudioMessage("Nmisn11-D6.wav", false);
    ReplaceNav(kCheckpoint1Nav, kNavTeam, false);
    Disarm(kNextNavTest);
    bools_[kCheckpoint1NavGiven] = false;
    bools_[kNavAnnounced] = false;
    bools_[kNavsTakenBack] = true;
  }
}

// A nav of the checkpoints goes and is built again for a team, named for the
// player where it is his and the nav carries a name.
void ORLA11::ReplaceNav(const CheckpointNav& nav, int team, bool naming) {
  if (Alive(nav.slot)) RemoveObject(handles_[nav.slot]);
  handles_[nav.slot] = BuildObject(kNavCameraOdf, team, nav.path);
  if (naming && nav.named) SetObjectiveName(handles_[nav.slot], kCheckPointName);
}

// ---- the endings ----

void ORLA11::LoseOnAlarm() {
  if (FireOnce(bools_[kLost])) EndMission(Ending::kLoss, kAlarmDebriefing, kAlarmLossDelay);
}

// After the upload the drop zone is tested once a second, from 120 s on;
// before it the countdown running out loses.
void ORLA11::CheckEnd() {
  if (bools_[kUploadComplete]) {
    if (!Passed(kNextDropZoneTest)) return;
    ArmTimer(kNextDropZoneTest, kDropZoneTestInterval);
    if (DistanceToPath(kPlayer, kDropZonePath, 0) < kDropZoneReach && FireOnce(bools_[kWon])) {
      AudioMessage("Nmisn11-Win1.wav", false);
      EndMission(Ending::kWin, "ORLA11wn1.des", kWinDelay);
    }
    return;
  }
  // The countdown stops at 0 and stays there, so the test of exactly 0 holds.
  if (GetCockpitTimer() == 0 && FireOnce(bools_[kLost])) {
    AudioMessage("Nmisn11-Fail2.wav", false);
    EndMission(Ending::kLoss, "ORLA11fl1.des", kTimeLossDelay);
  }
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA11; }
