// The fifth campaign mission of the first faction: a reconnaissance deep in
// enemy ground. After an opening in which an allied platoon is overrun, the
// player (with a recycler) finds and identifies an unknown object, then three
// stamps, survives an ambush and the counter-attacks that follow, and, while a
// countdown runs, identifies the enemy launch pad. A nav point "Dust Off" is
// then placed at one of four points; the player and the recycler both
// reaching it win. Six losses: the object not approached, the object not
// identified, the stamps not found, the countdown run out (or the player
// straying from the pad after nearing the enemy recycler), the recycler
// destroyed, the stamps not identified in time. An alarm at a turret raises
// three patrols that call for reinforcements; an enemy platoon goes for the
// recycler once the pad is known.
//
// Built as the game's ORLA05 and the editor's ORLA05Editor.
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <new>

#include "CameraMoves.h"
#include "MissionKit.h"
#include "ORLA05Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "Random.h"
#include "SetPieces.h"

namespace {

using namespace orla05;

// The opening's allied platoon and the simulation's units.
constexpr int kAlliedTeam = 3;

// Distances that move the script on.
constexpr float kAlarmRange = 160.0f;
// A patrol leader calls its one reinforcement only while its nearest enemy is closer than this; at
// 450 or more ReinforcePatrol waits for the next test.
constexpr float kReinforcementCall = 450.0f;
// The player coming within 800 of the object starts the approach message and the object reminders.
constexpr float kObjectInSight = 800.0f;
// Closer than 100 to the object counts as reached, unless the object is already identified.
constexpr float kObjectReach = 100.0f;
constexpr float kTurretWarning = 336.0f;
// Nearing the third stamp within 160 plays its message and arms the four T reminders of loss 6.
constexpr float kThirdStampReach = 160.0f;
// Measured from the first ambush fighter to its nearest enemy at each ambush test.
constexpr float kAmbushRange = 328.0f;
// Either ambush fighter this near the path "cam1spawn" lets the ambush message play.
constexpr float kAmbushAtStarport = 320.0f;
constexpr float kSimulationClearance = 320.0f;  // no enemy this near the player
// Within 200 of the enemy recycler, the pad leash starts and the timed V, W and X messages stop.
constexpr float kEnemyRecyclerReach = 200.0f;
// Once the leash time is up, being farther than 320 from the pad starts loss 4.
constexpr float kPadLeash = 320.0f;
// The player and the recycler must both be under 80 from the "Dust Off" nav on the same frame.
constexpr float kDustOffReach = 80.0f;
// The enemy platoon's fighter calls the rest of the platoon when its nearest enemy is closer than
// this.
constexpr float kPlatoonRange = 328.0f;

// Seconds.
constexpr float kOpeningLength = 30.0f;
// The first ambush test comes 20 s after the set pieces are built, then one every 1.5 s until the
// fighters engage.
constexpr float kFirstAmbushTest = 20.0f;
constexpr float kAmbushTestInterval = 1.5f;
// The patrols' reinforcement tests are armed at set-up, but they only run once the alarm is
// raised.
constexpr float kFirstReinforcementDelay = 30.0f;
constexpr float kReinforcementTestInterval = 2.0f;
// 60 s after the approach, the first "S" reminder plays, then a second one 20 s later.
constexpr float kFirstObjectReminder = 60.0f;
constexpr float kObjectReminderInterval = 20.0f;
// 25 s after the object is reached, the first "E" reminder plays, then a second one 10 s later.
constexpr float kFirstCloseReminder = 25.0f;
constexpr float kCloseReminderInterval = 10.0f;
constexpr float kIdentificationMessageDelay = 5.0f;
// 80 s after the identification message, the first "H" reminder plays, then one every 40 s.
constexpr float kFirstStampReminder = 80.0f;
constexpr float kStampReminderInterval = 40.0f;
// Once all stamps are identified, the ambush message waits at least 15 s.
constexpr float kAmbushMessageDelay = 15.0f;
constexpr float kFirstTReminder = 25.0f;
constexpr float kTReminderInterval = 15.0f;
constexpr float kNextMessagesDelay = 50.0f;
// Counted from the frame on which the ambush is known destroyed: waves at 60, 180 and 300 s.
constexpr float kCounterAttackDelays[kCounterAttacks] = {60.0f, 180.0f, 300.0f};
// Counted from StartCountdown. With a start at 2000 s, the simulation is due at 2386, V at 2810, W
// at 3110, X at 3260 and the deadline at 3410.
constexpr float kCountdownLength = 1410.0f;
constexpr float kSimulationDelay = 386.0f;
constexpr float kMessageVDelay = 810.0f;
constexpr float kMessageWDelay = 1110.0f;
constexpr float kMessageXDelay = 1260.0f;
constexpr float kPadMessagesDelay = 2.0f;
constexpr float kLateMessageAdDelay = 30.0f;
// Once the enemy recycler is neared, the player has 120 s before the pad leash is checked.
constexpr float kRecyclerApproachLeash = 120.0f;
constexpr float kWinDelay = 5.0f;

// Timers that wait for an event to set them (each the nearest float).
constexpr float kSoonest = 999999.0f;
constexpr float kNotYet8 = 1e8f;
constexpr float kNotYet9 = 1e9f;
constexpr float kNotYet10 = 1e10f;
constexpr float kNotYet11 = 1e11f;
constexpr float kNotYet12 = 1e12f;
constexpr float kNotYet14 = 1e14f;
constexpr float kNotYet16 = 1e16f;

// Reminders given before the deadline becomes final.
constexpr int kObjectReminders = 2;
constexpr int kCloseReminders = 2;
// RemindToFindStamps gives three; loss 3 starts when the next timer after the third has passed.
constexpr int kStampReminders = 3;
// A float because its count lives in a float slot, stepped by 1.0f and compared with ==; whole
// numbers up to 4 are exact.
constexpr float kTReminders = 4.0f;

constexpr int kStartingScrap = 5;
// The maximum health given to the opening's allied recycler, which the four first attackers are
// sent against.
constexpr int kAlliedRecyclerHealth = 50;
// Added to each platoon unit on every frame of the opening.
constexpr int kPlatoonHealing = 50;
// Added to each stamp every frame, so they cannot be destroyed.
constexpr int kStampHealing = 1000;
// Damage dealt each frame to the enemy lander while it is still around and its pad is gone.
constexpr int kLanderCrash = 9000;

// The cut-scenes.
constexpr int kObjectCameraStartHeight = 800;
// Added to the object camera's height, which starts at 800, through RampPerSecond with the tick
// rate; after 4 s it has risen by about 600.
constexpr int kObjectCameraRise = 150;  // per second
constexpr int kObjectCameraSpeed = 5000;
constexpr int kOpeningCameraHeight = 1000;
constexpr int kOpeningCameraSpeed = 2500;
// The ambush camera sits at this offset from the first ambush fighter.
constexpr Vector kAmbushCameraOffset{3.0f, 1.0f, -9.0f};
// The lander camera sits at this offset from the pad and looks at the lander.
constexpr Vector kLanderCameraOffset{40.0f, 40.0f, -10.0f};
constexpr Vector kSimulationCameraOffset{0.0f, 10.0f, -40.0f};
// Landers come down from this high above where they are wanted.
constexpr float kEnemyLanderHeight = 375.0f;
// The winning lander is built between 30 and 60 from the nav and 200 above that point.
constexpr float kDustOffLanderHeight = 200.0f;
constexpr float kDustOffLanderNear = 30.0f;
constexpr float kDustOffLanderFar = 60.0f;

// The cockpit timer of the countdown: its seconds, warning and alert.
constexpr int kCockpitSeconds = 540;
// Passed to StartCockpitTimer with the 540 s, in that order, once messages N and O are both over.
constexpr int kCockpitWarn = 362;
constexpr int kCockpitAlert = 180;

// Indexed by DustOffPoint, which maps any saved value outside 0 to 3 onto the first point.
constexpr const char* kDustOffPoints[kSpawnPoints] = {"bugout1", "bugout2", "bugout3", "bugout4"};

// clang-format off
constexpr SetPiece kObjectAndRecyclers[] = {
    {"obheph",  "obheph", kNeutralTeam, Degrees(135), kObject},
    {"avrecy5", "avrecy", kPlayerTeam,  Degrees(180), kRecycler},
    {"svrecy",  "svrecy", kEnemyTeam,   Degrees(180), kEnemyRecycler},
};
// Two player tanks stand with the enemy base. Only the pad, the two ambush fighters and the alarm
// turret get slots; the other buildings and turrets are placed without one.
constexpr SetPiece kEnemyBase[] = {
    {"avtank",     "avtank1", kPlayerTeam, Degrees(180)},
    {"avtank",     "avtank2", kPlayerTeam, Degrees(180)},
    {"sblpadprop", "sblpad",  kEnemyTeam,  Degrees(0), kEnemyPad},
    {"sbbarr",     "sbbarr1", kEnemyTeam,  Degrees(180)},
    {"sbbarr",     "sbbarr2", kEnemyTeam,  Degrees(180)},
    {"sbbarr",     "sbbarr3", kEnemyTeam,  Degrees(0)},
    {"sbbarr",     "sbbarr4", kEnemyTeam,  Degrees(0)},
    {"sbcafe",     "sbcafe1", kEnemyTeam,  Degrees(90)},
    {"sbhqcp",     "sbhqcp1", kEnemyTeam,  Degrees(180)},
    {"sbwpow",     "sbwpow1", kEnemyTeam,  Degrees(270)},
    {"sbtowe",     "sbtowe1", kEnemyTeam,  Degrees(0)},
    {"sbtowe",     "sbtowe2", kEnemyTeam,  Degrees(180)},
    {"svturr",     "svturr1", kEnemyTeam,  Degrees(0)},
    {"svturr",     "svturr2", kEnemyTeam,  Degrees(0)},
    {"svturr",     "svturr4", kEnemyTeam,  Degrees(0)},
    {"svfigh",     "svfigh1", kEnemyTeam,  Degrees(0), kAmbushFighter1},
    {"svfigh",     "svfigh2", kEnemyTeam,  Degrees(0), kAmbushFighter2},
    {"svturr",     "svturr3", kEnemyTeam,  Degrees(0), kAlarmTurret},
};
// The four attackers fill kFirstAttacker and the next three slots, which BuildSetPieces and
// EndOpening walk with k from 0 to 3.
constexpr SetPiece kStampsAndOpening[] = {
    {"obstp02",  "obstp2",    kNeutralTeam, Degrees(180), kStamp02},
    {"obstp01",  "obstp1",    kNeutralTeam, Degrees(240), kStamp01},
    {"obstp03",  "obstp3",    kNeutralTeam, Degrees(150), kStamp03},
    {"svturr",   "svturr5",   kEnemyTeam,   Degrees(0),   kWarningTurret},
    {"svtank05", "SCar1",     kEnemyTeam,   Degrees(0),   kFirstAttacker},
    {"svfigh05", "SFlanker1", kEnemyTeam,   Degrees(0),   Nth(kFirstAttacker, 1)},
    {"svfigh05", "SFlanker2", kEnemyTeam,   Degrees(0),   Nth(kFirstAttacker, 2)},
    {"svfigh05", "SFlanker3", kEnemyTeam,   Degrees(0),   Nth(kFirstAttacker, 3)},
    {"avtank05", "Dunmarrow", kAlliedTeam,  Degrees(0),   kPlatoonTank1},
    {"avtank05", "SGrizzly2", kAlliedTeam,  Degrees(0),   kPlatoonTank2},
    {"avtank05", "SGrizzly3", kAlliedTeam,  Degrees(0),   kPlatoonTank3},
    {"avfigh05", "SRazor1",   kAlliedTeam,  Degrees(0),   kPlatoonFighter1},
    {"avfigh05", "SRazor2",   kAlliedTeam,  Degrees(0),   kPlatoonFighter2},
    {"avrecy",   "Minnesota", kAlliedTeam,  Degrees(0),   kAlliedRecycler, Placement::kObject},
};
// Built last in BuildSetPieces and told to defend.
constexpr SetPiece kArtilleryPiece[] = {{"svartl", "svartl1", kEnemyTeam, Degrees(0), kArtillery}};
// The simulation: tanks and fighters of the allied side, shown as a drill.
constexpr SetPiece kSimulationUnits[] = {
    {"avtank", "sim1",  kAlliedTeam, Degrees(0), kFirstSimulationTank},
    {"avtank", "sim2",  kAlliedTeam, Degrees(0), Nth(kFirstSimulationTank, 1)},
    {"avtank", "sim3",  kAlliedTeam, Degrees(0), Nth(kFirstSimulationTank, 2)},
    {"avtank", "sim4",  kAlliedTeam, Degrees(0), Nth(kFirstSimulationTank, 3)},
    {"avtank", "sim5",  kAlliedTeam, Degrees(0), Nth(kFirstSimulationTank, 4)},
    {"avfigh", "sim6",  kAlliedTeam, Degrees(0), kFirstSimulationFighter},
    {"avfigh", "sim7",  kAlliedTeam, Degrees(0), Nth(kFirstSimulationFighter, 1)},
    {"avfigh", "sim8",  kAlliedTeam, Degrees(0), Nth(kFirstSimulationFighter, 2)},
    {"avfigh", "sim9",  kAlliedTeam, Degrees(0), Nth(kFirstSimulationFighter, 3)},
    {"avfigh", "sim10", kAlliedTeam, Degrees(0), Nth(kFirstSimulationFighter, 4)},
};
// clang-format on

constexpr HandleSlot kAlliedPlatoon[] = {kPlatoonTank1, kPlatoonTank2, kPlatoonTank3, kPlatoonFighter1,
                                         kPlatoonFighter2};
// Healed each frame by FollowPlayerAndRecycler; the order here has no effect on the mission.
constexpr HandleSlot kStamps[] = {kStamp02, kStamp01, kStamp03};
// The stamps' messages, played over whatever plays when all three are known.
constexpr const char* kStampMessageFiles[] = {"Nmisn05-Ja.wav", "Nmisn05-Jb.wav", "Nmisn05-Jc.wav"};
// All five start together when the simulation starts; the fourth, "Nmisn05-Qc.wav", ending
// triggers the second moves.
constexpr const char* kSimulationMessageFiles[kSimulationMessages] = {
    "Nmisn05-U.wav", "Nmisn05-Qa.wav", "Nmisn05-Qb.wav", "Nmisn05-Qc.wav", "Nmisn05-Qd.wav"};
// Latches per message: RunSimulation sets each one as its message ends, and the camera ends only
// when all five are set or on a cancel.
constexpr Bool kSimulationMessageDone[kSimulationMessages] = {kFirstSimulationMessageDone, kSecondSimulationMessageDone,
                                                              kThirdSimulationMessageDone, kFourthSimulationMessageDone,
                                                              kFifthSimulationMessageDone};
// The simulation's second moves, given once "Nmisn05-Qc.wav" is over.
struct SimulationMove {
  // The path point the listed units are sent to.
  const char* point;
  // How many entries of units are used; no more than 4.
  int count;
  // Handle slot numbers of the simulation units.
  int units[4];
};
// clang-format off
constexpr SimulationMove kSimulationMoves[] = {
    {"simpoint1", 4, {kFirstSimulationTank,     kFirstSimulationTank + 1, kFirstSimulationTank + 3, kFirstSimulationFighter + 1}},
    {"simpoint3", 3, {kFirstSimulationTank + 2, kFirstSimulationFighter,  kFirstSimulationFighter + 4}},
    {"simpoint5", 3, {kFirstSimulationTank + 4, kFirstSimulationFighter + 2, kFirstSimulationFighter + 3}},
};
// clang-format on

// An enemy patrol raised by the alarm: where its spawn choice is kept, its
// leader and reinforcement, its latches and test timer, its route, and what
// comes when it calls for help.
struct PatrolGroup {
  // Used in the spawn name built by PlacePatrol.
  int number;  // 1 to 3, as its spawn paths name it
  // The int slot where FirstFrameSetup stores the patrol's drawn spawn point.
  Int spawnChoice;
  // The slot for the patrol leader, which is built when the alarm is raised and whose distance to
  // its nearest enemy triggers the call.
  HandleSlot leader;
  // The slot for the one unit built by the call.
  HandleSlot reinforcement;
  // These three latches mark, each at most once, that the leader was built, that it was ordered
  // onto its route and that it was reinforced.
  Bool placed;
  Bool ordered;
  Bool reinforced;
  // The next time ReinforcePatrol tests this patrol; it is re-armed 2 s ahead on each test until
  // the patrol is reinforced.
  Float nextTest;
  // The path that both the leader and its reinforcement patrol.
  const char* route;
  // The reinforcement's type; the leader's type comes from its spawn choice instead.
  const char* reinforcementOdf;
};
// clang-format off
constexpr PatrolGroup kPatrolTable[kPatrols] = {
    {1, kFirstPatrolSpawn,         kPatrol1Leader, kPatrol1Reinforcement, kFirstPatrolPlaced,         kFirstPatrolOrdered,         kFirstReinforcementSent,  kFirstReinforcementTest,         "patrol1", "svtank"},
    {2, Nth(kFirstPatrolSpawn, 1), kPatrol2Leader, kPatrol2Reinforcement, Nth(kFirstPatrolPlaced, 1), Nth(kFirstPatrolOrdered, 1), kSecondReinforcementSent, Nth(kFirstReinforcementTest, 1), "patrol2", "svfigh"},
    {3, Nth(kFirstPatrolSpawn, 2), kPatrol3Leader, kPatrol3Reinforcement, Nth(kFirstPatrolPlaced, 2), Nth(kFirstPatrolOrdered, 2), kThirdReinforcementSent,  Nth(kFirstReinforcementTest, 2), "patrol3", "svfigh"},
};
// clang-format on
// A patrol spawned at choice 2 is a tank; any other, a fighter.
constexpr int kTankSpawn = 2;

// Each wave's three units take this slot and the next two, built in the order of
// kCounterAttackOdfs.
constexpr HandleSlot kCounterAttackUnits[kCounterAttacks] = {kFirstCounterAttack, kSecondCounterAttack,
                                                             kThirdCounterAttack};
// Unit u of every wave: a fighter, a tank, a fighter.
constexpr const char* kCounterAttackOdfs[] = {"svfigh", "svtank", "svfigh"};

// All its state lives in the saved bool, float, handle and int slots, so a reload resumes each
// step where it left off.
class ORLA05 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  // Seeds every timer and draws the random spawn and dust-off choices; the set pieces wait for the
  // first Update.
  void FirstFrameSetup() override;
  // Every new object is entered, and any whose label begins with "recy" is named "Wyoming" as an
  // objective.
  void ObjectAdded(Handle h) override;
  // Runs every step once per frame, in the order of the declarations below.
  void Update() override;

 private:
  // The first half of the per-frame script, one step each, in order.
  void BuildSetPieces();
  void FollowPlayerAndRecycler();
  void RaiseAlarm();
  void ReinforcePatrols();
  void CheckRecyclerLost();
  void RunOpening();
  void CrashStrandedLander();
  void ShowObjectives();
  void ApproachObject();
  void RemindToApproach();
  void CloseOnObject();
  void RemindToLookCloser();
  void IdentifyObject();
  void WarnOfTurret();
  void IdentifyStamps();
  void RemindOfStamps();
  void CheckAllStamps();
  void NearThirdStamp();
  void RemindToFindStamps();
  void SpringAmbush();
  void PlayAmbushMessage();
  void RunObjectCamera();
  void RunAmbushCamera();
  // The second half.
  void AnswerAmbushDestroyed();
  void SendCounterAttacks();
  void StartCountdown();
  void RunLanderCamera();
  void StartCockpitTimerOnce();
  void StartSimulation();
  void RunSimulation();
  void PlayTimedMessages();
  void ApproachEnemyRecycler();
  void CheckStrayFromPad();
  void IdentifyPad();
  void PlayPadMessages();
  void PlayLateMessageAd();
  void PlaceDustOff();
  void CheckWin();
  void EndLateCountdown();
  void RunEnemyPlatoon();
  void EndEarlyPhase();
  void CheckCountdownRunOut();

  void PlacePatrol(const PatrolGroup& patrol);
  void ReinforcePatrol(const PatrolGroup& patrol);
  void EndOpening();
  void AddObjectiveLines();
  // A unit of the enemy that the player has not captured, alive and flown.
  bool Fighting(HandleSlot k) { return IsAliveAndPilot2(handles_[k]) && GetTeamNum(handles_[k]) != kPlayerTeam; }
  void AmbushFightersAttack(Handle target);
  void SendPlatoonFighter(bool independent);
  void CloseCountdown();
  void BuildSimulation();
  void EndSimulationCamera();
  void StartLoss4(const char* first);
  // Builds an enemy unit of the given type near whatever the slot holds.
  Handle BuildNear(const char* odf, HandleSlot near) { return PlaceNear(odf, kEnemyTeam, handles_[near]); }
  bool AllAmbushFightersDown() { return !Alive(kAmbushFighter1) && !Alive(kAmbushFighter2); }
  // Clamps the saved choice to one of the four dust-off points.
  [[nodiscard]] int DustOffPoint() const;
};

// Only seeds state; nothing is built here.
void ORLA05::FirstFrameSetup() {
  StandardFirstFrameSetup();
  // These wait at kSoonest until their events arm them: identification, countdown, simulation,
  // messages, opening and counter-attacks.
  static constexpr Float kSoonestTimers[] = {kIdentificationMessageAt,
                                             kCountdownDeadline,
                                             kMessageVAt,
                                             kSimulationAt,
                                             kMessageWAt,
                                             kMessageXAt,
                                             kOpeningEnd,
                                             kFirstCounterAttackAt,
                                             Nth(kFirstCounterAttackAt, 1),
                                             Nth(kFirstCounterAttackAt, 2)};
  static constexpr Float kTimersAt1e8[] = {kNextAmbushTest, kFirstReinforcementTest, Nth(kFirstReinforcementTest, 1),
                                           Nth(kFirstReinforcementTest, 2)};
  for (Float k : kSoonestTimers) floats_[k] = kSoonest;
  Disarm(kNextMessagesAt);
  // The ambush test and the patrol tests wait until BuildSetPieces arms them.
  for (Float k : kTimersAt1e8) floats_[k] = kNotYet8;
  for (Float k : {kPadMessagesAt, kNextCloseReminder, kAmbushMessageNotBefore}) floats_[k] = kNotYet9;
  floats_[kNextObjectReminder] = kNotYet10;
  // Stamp reminders wait far off until the identification message arms them.
  floats_[kNextStampReminder] = kNotYet11;
  floats_[kLateMessageAdAt] = kNotYet12;
  floats_[kRecyclerApproachDeadline] = kNotYet12;
  // T reminders wait until NearThirdStamp arms them; the counter starts at zero.
  floats_[kNextTReminder] = kNotYet16;
  floats_[kTRemindersGiven] = 0.0f;
  // Makes the first Update build the world, then the latch is cleared.
  bools_[kSetPiecesPending] = true;
  // Keeps "misn0600.otf" in the objective list until the identification message plays.
  bools_[kInitialObjective] = true;
  // Cleared when the X message time passes or the late countdown ends; PlayPadMessages chooses its
  // early or late branch by this flag.
  bools_[kEarlyPhase] = true;
  // The object camera starts at 800 and rises while it runs.
  ints_[kObjectCameraHeight] = kObjectCameraStartHeight;
  // Drawn back to back within one second: normally all four alike.
  for (int k = 0; k < kPatrols; ++k) ints_[kFirstPatrolSpawn + k] = RandomIntUpTo(kSpawnPoints - 1);
  // The dust-off point is drawn now so a reload keeps the same point.
  ints_[kDustOffPoint] = RandomIntUpTo(kSpawnPoints - 1);
}

// ---- filing new objects ----

void ORLA05::ObjectAdded(Handle h) {
  // Also covers replacement recyclers, which keep the same objective name.
  if (EnterObject(h).LabelBegins("recy")) SetObjectiveName(h, "Wyoming");
}

// ---- the frame ----

void ORLA05::Update() {
  // The order matters: the set pieces are built first, then the player and recycler handles are
  // refreshed before any step reads them, and ShowObjectives runs after every step that earlier in
  // the frame asks for a rebuild.
  StandardFramePrologue();
  BuildSetPieces();
  FollowPlayerAndRecycler();
  RaiseAlarm();
  ReinforcePatrols();
  CheckRecyclerLost();
  RunOpening();
  CrashStrandedLander();
  ShowObjectives();
  ApproachObject();
  RemindToApproach();
  CloseOnObject();
  RemindToLookCloser();
  IdentifyObject();
  WarnOfTurret();
  IdentifyStamps();
  RemindOfStamps();
  CheckAllStamps();
  NearThirdStamp();
  RemindToFindStamps();
  SpringAmbush();
  PlayAmbushMessage();
  RunObjectCamera();
  RunAmbushCamera();

  // The second half depends on latches from the first: AnswerAmbushDestroyed needs the stamps, and
  // everything after it flows from the countdown it schedules.
  AnswerAmbushDestroyed();
  SendCounterAttacks();
  StartCountdown();
  RunLanderCamera();
  StartCockpitTimerOnce();
  StartSimulation();
  RunSimulation();
  PlayTimedMessages();
  ApproachEnemyRecycler();
  CheckStrayFromPad();
  IdentifyPad();
  PlayPadMessages();
  PlayLateMessageAd();
  PlaceDustOff();
  CheckWin();
  // EndLateCountdown needs the enemy recycler neared and CheckCountdownRunOut needs it not neared,
  // so at most one of them acts on the deadline.
  EndLateCountdown();
  RunEnemyPlatoon();
  EndEarlyPhase();
  CheckCountdownRunOut();
}

// ---- the first half ----

void ORLA05::BuildSetPieces() {
  // Runs once: the latch is cleared before anything is built.
  if (!bools_[kSetPiecesPending]) return;
  bools_[kSetPiecesPending] = false;
  engine.useQX1Pilots(kPlayerTeam) = true;
  engine.useQX1Pilots(kEnemyTeam) = true;
  // The id is kept so RunOpening can end the opening when the message finishes, and EndOpening can
  // stop it.
  ints_[kOpeningMessage] = AudioMessage("Nmisn05-A.wav", false);
  handles_[kGeyser] = GetHandle("BeaconGeyser");
  SetObjectiveName(handles_[kGeyser], "5th Platoon");
  BuildPieces(kObjectAndRecyclers);
  // The enemy recycler is sent to "sovrecgeyser" at once.
  Goto(handles_[kEnemyRecycler], GetHandle("sovrecgeyser"), 1);
  BuildPieces(kEnemyBase);
  // The enemy's lander comes down onto its pad.
  const Handle padTap = GetTap(handles_[kEnemyPad], 0);
  handles_[kEnemyLander] =
      BuildObject("svtrans_lnto", kEnemyTeam, OffsetFrom(padTap, {0.0f, kEnemyLanderHeight, 0.0f}));
  BuildPieces(kStampsAndOpening);
  SetMaxHealth(handles_[kAlliedRecycler], kAlliedRecyclerHealth);
  // The attacker slots, SCar1 and the three flankers, all go for the allied recycler.
  for (int k = 0; k < 4; ++k) Attack(handles_[kFirstAttacker + k], handles_[kAlliedRecycler], 1);
  // Each patrol's first reinforcement test is 30 s after the set pieces are built.
  for (const PatrolGroup& patrol : kPatrolTable) ArmTimer(patrol.nextTest, kFirstReinforcementDelay);
  SetObjectiveOn(handles_[kGeyser]);
  // The opening camera runs from the next steps of this frame until EndOpening.
  CameraReady();
  ArmTimer(kOpeningEnd, kOpeningLength);
  bools_[kOpening] = true;
  SetScrap(kPlayerTeam, kStartingScrap);
  BuildPieces(kArtilleryPiece);
  Defend(handles_[kArtillery], 1);
  ArmTimer(kNextAmbushTest, kFirstAmbushTest);
}

// A replacement recycler counts as the same objective; the stamps cannot be
// destroyed.
void ORLA05::FollowPlayerAndRecycler() {
  // Refreshed every frame, so a rebuilt recycler is picked up as the objective.
  handles_[kPlayer] = GetPlayerHandle();
  handles_[kRecycler] = engine.recycler(kPlayerTeam);
  for (HandleSlot stamp : kStamps) AddHealth(handles_[stamp], kStampHealing);
}

// An enemy near the alarm turret, or the turret's loss, places the three
// patrols and sends them along their routes.
void ORLA05::RaiseAlarm() {
  if (bools_[kAlarmRaised]) return;
  // The nearest enemy is looked up every frame until the alarm is raised.
  handles_[kAlarmTarget] = NearestEnemy(handles_[kAlarmTurret]);
  // Stays quiet while the target is at 160 or more and the turret lives; an enemy within 160 or
  // the turret's death raises the alarm.
  if (Distance(kAlarmTarget, kAlarmTurret) >= kAlarmRange && Alive(kAlarmTurret)) return;
  for (const PatrolGroup& patrol : kPatrolTable) PlacePatrol(patrol);
  bools_[kAlarmRaised] = true;
}

void ORLA05::PlacePatrol(const PatrolGroup& patrol) {
  // FireOnce on the placed latch guards the build, and a separate latch guards the route order, so
  // the two steps are kept apart.
  if (FireOnce(bools_[patrol.placed])) {
    // A saved game may hold any choice; one outside the four is the first.
    int choice = ints_[patrol.spawnChoice];
    // For example, a saved choice of 7 becomes 0, giving spawn point 1.
    if (choice < 0 || choice >= kSpawnPoints) choice = 0;
    char spawn[kNameSize];
    // Patrol 2 with choice 3 spawns at "pat2sp4"; with choice 2 it spawns at "pat2sp3" as a tank.
    std::snprintf(spawn, sizeof spawn, "pat%dsp%d", patrol.number, choice + 1);
    const char* odf = choice == kTankSpawn ? "svtank" : "svfigh";
    handles_[patrol.leader] = BuildSetPiece(engine, SetPiece{odf, spawn, kEnemyTeam});
  }
  if (FireOnce(bools_[patrol.ordered])) Patrol(handles_[patrol.leader], patrol.route, 1);
}

void ORLA05::ReinforcePatrols() {
  // Before the alarm no patrol exists, so no test runs.
  if (!bools_[kAlarmRaised]) return;
  for (const PatrolGroup& patrol : kPatrolTable) ReinforcePatrol(patrol);
}

// Every 2 s a patrol leader with an enemy in sight calls one reinforcement.
void ORLA05::ReinforcePatrol(const PatrolGroup& patrol) {
  // Once reinforced, the patrol is never tested again.
  if (!Passed(patrol.nextTest) || bools_[patrol.reinforced]) return;
  // Re-armed before the alive and range checks, so a dead or distant leader is simply tested again
  // 2 s later.
  ArmTimer(patrol.nextTest, kReinforcementTestInterval);
  if (!Alive(patrol.leader)) return;
  if (DistanceTo(patrol.leader, NearestEnemy(handles_[patrol.leader])) >= kReinforcementCall) return;
  // The reinforcement is built beside the leader and follows the same route.
  handles_[patrol.reinforcement] = BuildNear(patrol.reinforcementOdf, patrol.leader);
  Patrol(handles_[patrol.reinforcement], patrol.route, 1);
  bools_[patrol.reinforced] = true;
}

void ORLA05::CheckRecyclerLost() {
  // Loss 5 fires once when the recycler slot holds nothing alive, playing two failure messages.
  if (!Alive(kRecycler) && FireOnce(bools_[kLoss5Started])) {
    handles_[kLoss5MessageA] = AudioMessage("Nmisn05-Fail2.wav", false);
    handles_[kLoss5MessageB] = AudioMessage("Nmisn05-Fail3.wav", false);
  }
  // Called every frame with the latch; the mission ends in "ORLA05fl5.des" through
  // EndAfterMessages with both message ids.
  EndAfterMessages(bools_[kLoss5Started], {handles_[kLoss5MessageA], handles_[kLoss5MessageB]}, Ending::kLoss,
                   "ORLA05fl5.des");
}

// The allied platoon holds out while the camera runs; the opening ends with
// its message, after 30 s, or on the player's cancel.
void ORLA05::RunOpening() {
  if (!bools_[kOpening]) return;
  // The camera follows the opening path while looking at the first platoon tank.
  CameraPath("openingcampath", kOpeningCameraHeight, kOpeningCameraSpeed, handles_[kPlatoonTank1]);
  // The platoon is healed each frame so it holds out for the whole scene.
  for (HandleSlot k : kAlliedPlatoon) AddHealth(handles_[k], kPlatoonHealing);
  // Whichever comes first ends the opening: the message ends, the 30 s pass or the camera is
  // cancelled.
  if (IsAudioMessageDone(ints_[kOpeningMessage]) || Passed(kOpeningEnd) || CameraCancelled()) EndOpening();
}

void ORLA05::EndOpening() {
  StopAudioMessage(ints_[kOpeningMessage]);
  // The id is cleared after the message is stopped.
  ints_[kOpeningMessage] = 0;
  // Added now, then replaced later this frame when ShowObjectives rebuilds the list from the
  // latches.
  AddObjectiveLine("misn0600.otf");
  bools_[kRebuildObjectives] = true;
  CameraFinish();
  bools_[kOpening] = false;
  // Every opening unit still around is removed, so none of them lingers into the mission.
  for (int k = 0; k < 4; ++k) {
    if (Around(Nth(kFirstAttacker, k))) RemoveObject(handles_[kFirstAttacker + k]);
  }
  for (HandleSlot k : kAlliedPlatoon) {
    if (Around(k)) RemoveObject(handles_[k]);
  }
  if (Around(kAlliedRecycler)) RemoveObject(handles_[kAlliedRecycler]);
}

void ORLA05::CrashStrandedLander() {
  // A lander whose pad has been destroyed is damaged every frame until it is gone.
  if (!Around(kEnemyPad) && Around(kEnemyLander)) Damage(handles_[kEnemyLander], kLanderCrash);
}

void ORLA05::ShowObjectives() {
  if (!bools_[kRebuildObjectives]) return;
  // The latch is cleared before the rebuild, so any step can ask for a rebuild by setting it and
  // the list is rebuilt once.
  bools_[kRebuildObjectives] = false;
  ClearObjectives();
  AddObjectiveLines();
}

// Every rule that holds adds its lines, in this order.
void ORLA05::AddObjectiveLines() {
  // The rules are checked independently. For example, once the pad is known, "misn0606.otf" is
  // listed open with 0605 and 0604 done, and the cockpit rule drops out.
  const bool* b = bools_;
  if (b[kPadKnown]) {
    AddObjectiveLine("misn0606.otf");
    AddObjectiveLine("misn0605.otf", Goal::kDone);
    AddObjectiveLine("misn0604.otf", Goal::kDone);
  }
  if (b[kCockpitTimerStarted] && !b[kPadKnown]) {
    AddObjectiveLine("misn0605.otf");
    AddObjectiveLine("misn0604.otf", Goal::kDone);
  }
  // Between the ambush being destroyed and the countdown starting, 0604 is not listed; once the
  // cockpit timer starts, it comes back as done.
  if (b[kAllStampsIdentified] && !b[kNextMessagesPending] && !b[kAmbushDestroyed]) AddObjectiveLine("misn0604.otf");
  if (b[kIdentificationMessagePlayed] && !b[kAllStampsIdentified]) {
    AddObjectiveLine("misn0603.otf");
    AddObjectiveLine("misn0602.otf", Goal::kDone);
    AddObjectiveLine("misn0601.otf", Goal::kDone);
  }
  if (b[kObjectReached] && !b[kIdentificationMessagePlayed]) {
    AddObjectiveLine("misn0602.otf");
    AddObjectiveLine("misn0601.otf", Goal::kDone);
  }
  if (b[kObjectApproached] && !b[kObjectReached] && !b[kObjectIdentified]) AddObjectiveLine("misn0601.otf");
  // Cleared when the identification message plays.
  if (b[kInitialObjective]) AddObjectiveLine("misn0600.otf");
}

// ---- the object ----

void ORLA05::ApproachObject() {
  // The first time the player is within 800, the "B" message plays and the object reminders are
  // armed 60 s ahead.
  if (!bools_[kObjectApproached] && Distance(kObject, kPlayer) < kObjectInSight) {
    bools_[kObjectApproached] = true;
    handles_[kApproachMessage] = AudioMessage("Nmisn05-B.wav", false);
    ArmTimer(kNextObjectReminder, kFirstObjectReminder);
  }
  // The object is marked only after the "B" message has finished, and only once.
  if (bools_[kObjectApproached] && IsAudioMessageDone(handles_[kApproachMessage]) && FireOnce(bools_[kObjectMarked])) {
    SetObjectiveOn(handles_[kObject]);
    SetObjectiveName(handles_[kObject], "Object");
    bools_[kRebuildObjectives] = true;
  }
}

// Loss 1: two reminders to reach the object; 20 s after the second the loss
// comes, reached or not by then.
void ORLA05::RemindToApproach() {
  // Reminders stop once the object is reached or identified. Traced: approach at 100 s, "S" at 160
  // and 180, count 2, next timer at 200.
  if (bools_[kObjectApproached] && !bools_[kObjectReached] && !bools_[kObjectIdentified] &&
      Passed(kNextObjectReminder) && ints_[kObjectRemindersGiven] < kObjectReminders) {
    AudioMessage("Nmisn05-S.wav", false);
    ArmTimer(kNextObjectReminder, kObjectReminderInterval);
    CountUp(ints_[kObjectRemindersGiven]);
  }
  // For the trace above, loss 1 starts at 200 s if both reminders were given.
  if (ints_[kObjectRemindersGiven] == kObjectReminders && Passed(kNextObjectReminder) &&
      FireOnce(bools_[kLoss1Started])) {
    // The id is kept in an int slot for EndAfterMessages.
    ints_[kLoss1Message] = AudioMessage("Nmisn05-Fail1.wav", false);
  }
  EndAfterMessages(bools_[kLoss1Started], {ints_[kLoss1Message]}, Ending::kLoss, "ORLA05fl1.des");
}

void ORLA05::CloseOnObject() {
  // Returns at once if already reached, still 100 or more away, or already identified.
  if (bools_[kObjectReached] || Distance(kPlayer, kObject) >= kObjectReach || bools_[kObjectIdentified]) return;
  bools_[kObjectReached] = true;
  handles_[kCloseMessageC] = AudioMessage("Nmisn05-C.wav", false);
  handles_[kCloseMessageD] = AudioMessage("Nmisn05-D.wav", false);
  SetObjectiveOff(handles_[kObject]);
  // The object camera starts here and RunObjectCamera drives it until both messages end.
  CameraReady();
  bools_[kObjectCamera] = true;
  // Arms the "E" reminders 25 s ahead.
  ArmTimer(kNextCloseReminder, kFirstCloseReminder);
}

// Loss 2: two reminders to identify the object; the loss comes 10 s after
// the second unless it has been identified.
void ORLA05::RemindToLookCloser() {
  // Traced: reached at 300 s, "E" at 325 and 335, then loss 2 at 345 unless the object is
  // identified by then.
  if (!bools_[kObjectIdentified] && Passed(kNextCloseReminder) && ints_[kCloseRemindersGiven] < kCloseReminders) {
    AudioMessage("Nmisn05-E.wav", false);
    CountUp(ints_[kCloseRemindersGiven]);
    ArmTimer(kNextCloseReminder, kCloseReminderInterval);
  }
  if (ints_[kCloseRemindersGiven] == kCloseReminders && Passed(kNextCloseReminder) && !bools_[kObjectIdentified] &&
      FireOnce(bools_[kLoss2Started])) {
    ints_[kLoss2Message] = AudioMessage("Nmisn05-Fail1.wav", false);
  }
  EndAfterMessages(bools_[kLoss2Started], {ints_[kLoss2Message]}, Ending::kLoss, "ORLA05fl2.des");
}

void ORLA05::IdentifyObject() {
  // Fires once, when IsInfo reports "obheph".
  if (!bools_[kObjectIdentified] && IsInfo("obheph")) {
    bools_[kObjectIdentified] = true;
    ArmTimer(kIdentificationMessageAt, kIdentificationMessageDelay);
    // Marking it as reached as well stops CloseOnObject and its reminders from starting later.
    bools_[kObjectReached] = true;
    SetObjectiveOff(handles_[kObject]);
    bools_[kRebuildObjectives] = true;
  }
  // 5 s after identification, the "F" message plays, the initial objective is dropped and the
  // stamp reminders are armed 80 s ahead.
  if (Passed(kIdentificationMessageAt) && FireOnce(bools_[kIdentificationMessagePlayed])) {
    handles_[kIdentificationMessage] = AudioMessage("Nmisn05-F.wav", false);
    bools_[kInitialObjective] = false;
    bools_[kAwaitIdentificationMessage] = true;
    ArmTimer(kNextStampReminder, kFirstStampReminder);
  }
  // Once "F" ends, the geyser objective is turned off and the "Starport" nav is built at
  // "cam1spawn".
  if (bools_[kAwaitIdentificationMessage] && IsAudioMessageDone(handles_[kIdentificationMessage])) {
    bools_[kAwaitIdentificationMessage] = false;
    SetObjectiveOff(handles_[kGeyser]);
    handles_[kNavStarport] = BuildNavCamera("cam1spawn", "Starport");
    bools_[kRebuildObjectives] = true;
  }
}

void ORLA05::WarnOfTurret() {
  // The turret warning plays once, the first time the player is within 336 of the warning turret.
  if (!bools_[kTurretWarned] && Distance(kPlayer, kWarningTurret) < kTurretWarning) {
    bools_[kTurretWarned] = true;
    AudioMessage("Nmisn05-G.wav", false);
  }
}

// ---- the stamps ----

void ORLA05::IdentifyStamps() {
  // Each stamp latches on its own, in any order, and stays set.
  if (IsInfo("obstp01")) bools_[kStamp01Identified] = true;
  if (IsInfo("obstp02")) bools_[kStamp02Identified] = true;
  if (IsInfo("obstp03")) bools_[kStamp03Identified] = true;
}

// Loss 6: four reminders once the third stamp has been neared; the loss
// follows the fourth.
void ORLA05::RemindOfStamps() {
  // Checked before the reminder step below, so loss 6 starts on the frame after the fourth
  // reminder raises the count to 4.
  if (floats_[kTRemindersGiven] == kTReminders && FireOnce(bools_[kLoss6Started])) {
    handles_[kLoss6Message] = AudioMessage("Nmisn05-Fail1.wav", false);
  }
  EndAfterMessages(bools_[kLoss6Started], {handles_[kLoss6Message]}, Ending::kLoss, "ORLA05fl6.des");
  // Traced: the third stamp neared at 500 s gives "T" at 525, 540, 555 and 570; loss 6 then starts
  // on the next frame.
  if (!bools_[kAllStampsIdentified] && !bools_[kLoss6Started] && Passed(kNextTReminder) &&
      floats_[kTRemindersGiven] < kTReminders) {
    AudioMessage("Nmisn05-T.wav", false);
    ArmTimer(kNextTReminder, kTReminderInterval);
    floats_[kTRemindersGiven] += 1.0f;
  }
}

void ORLA05::CheckAllStamps() {
  // Fires once, when the three latches are all set.
  if (!bools_[kAllStampsIdentified] && bools_[kStamp01Identified] && bools_[kStamp02Identified] &&
      bools_[kStamp03Identified]) {
    bools_[kAllStampsIdentified] = true;
    // The three stamp messages get the true flag and fill kFirstStampMessage and the next two
    // slots.
    for (int k = 0; k < 3; ++k) handles_[kFirstStampMessage + k] = AudioMessage(kStampMessageFiles[k], true);
    // Shares its latch with NearThirdStamp, so whichever comes first stops the other and the H
    // reminders.
    bools_[kStampRemindersStopped] = true;
    // The ambush message waits at least 15 s, unless SpringAmbush has already pulled this time
    // back.
    ArmTimer(kAmbushMessageNotBefore, kAmbushMessageDelay);
  }
  // The objectives are rebuilt once, after all three stamp messages are done.
  if (bools_[kAllStampsIdentified] &&
      MessagesDone(
          {handles_[kFirstStampMessage], handles_[kFirstStampMessage + 1], handles_[kFirstStampMessage + 2]}) &&
      FireOnce(bools_[kStampMessagesOver])) {
    bools_[kRebuildObjectives] = true;
  }
}

void ORLA05::NearThirdStamp() {
  // When all stamps are identified first, the T reminders are never armed, so loss 6 cannot come.
  if (bools_[kStampRemindersStopped] || Distance(kStamp03, kPlayer) >= kThirdStampReach) return;
  AudioMessage("Nmisn05-I.wav", false);
  bools_[kStampRemindersStopped] = true;
  ArmTimer(kNextTReminder, kFirstTReminder);
}

// Loss 3: three reminders to look for the stamps; 40 s after the third the
// loss comes, whatever has been found by then.
void ORLA05::RemindToFindStamps() {
  // Traced: "F" at 200 s gives "H" at 280, 320 and 360, then loss 3 at 400.
  if (bools_[kIdentificationMessagePlayed] && !bools_[kStampRemindersStopped] && Passed(kNextStampReminder) &&
      ints_[kStampRemindersGiven] < kStampReminders) {
    AudioMessage("Nmisn05-H.wav", false);
    ArmTimer(kNextStampReminder, kStampReminderInterval);
    CountUp(ints_[kStampRemindersGiven]);
  }
  // The count alone decides: once three reminders have been given, finding the stamps later does
  // not stop loss 3.
  if (ints_[kStampRemindersGiven] == kStampReminders && Passed(kNextStampReminder) && FireOnce(bools_[kLoss3Started])) {
    ints_[kLoss3Message] = AudioMessage("Nmisn05-Fail1.wav", false);
  }
  EndAfterMessages(bools_[kLoss3Started], {ints_[kLoss3Message]}, Ending::kLoss, "ORLA05fl3.des");
}

// ---- the ambush ----

// The two fighters go for the first enemy that comes near the leader, or,
// once the stamps are identified, for the player.
void ORLA05::SpringAmbush() {
  // Until the fighters engage, the first fighter's nearest enemy is tested every 1.5 s.
  if (!bools_[kAmbushEngaged] && Passed(kNextAmbushTest)) {
    handles_[kAmbushTarget] = NearestEnemy(handles_[kAmbushFighter1]);
    if (Distance(kAmbushTarget, kAmbushFighter1) < kAmbushRange) {
      AmbushFightersAttack(handles_[kAmbushTarget]);
      bools_[kAmbushEngaged] = true;
      // Set to one second ago, so an engagement by proximity lets the ambush message play without
      // the 15 s wait.
      floats_[kAmbushMessageNotBefore] = GameTime() - 1.0f;
    }
    ArmTimer(kNextAmbushTest, kAmbushTestInterval);
  }
  // Once the stamps are all identified, the fighters are sent at the player with no range test.
  if (bools_[kAllStampsIdentified] && !bools_[kAmbushEngaged]) {
    AmbushFightersAttack(handles_[kPlayer]);
    bools_[kAmbushEngaged] = true;
  }
}

void ORLA05::AmbushFightersAttack(Handle target) {
  for (HandleSlot k : {kAmbushFighter1, kAmbushFighter2}) {
    // Dead, unpiloted or captured fighters are skipped.
    if (!Fighting(k)) continue;
    Attack(handles_[k], target, 1);
    SetIndependence(handles_[k], 1);
  }
}

void ORLA05::PlayAmbushMessage() {
  if (bools_[kAmbushMessagePlayed]) return;
  // Either fighter near the starport path is enough.
  const bool nearStarport = DistanceToPath(kAmbushFighter1, "cam1spawn") < kAmbushAtStarport ||
                            DistanceToPath(kAmbushFighter2, "cam1spawn") < kAmbushAtStarport;
  // All four conditions must hold together: near the path, engaged, past the not-before time and
  // the third stamp message over.
  if (!nearStarport || !bools_[kAmbushEngaged] || !Passed(kAmbushMessageNotBefore) ||
      !IsAudioMessageDone(handles_[kFirstStampMessage + 2])) {
    return;
  }
  bools_[kAmbushMessagePlayed] = true;
  handles_[kAmbushMessage] = AudioMessage("Nmisn05-K.wav", false);
  // The camera is readied only if the first fighter is around; RunAmbushCamera ends at once when
  // it is gone.
  if (Around(kAmbushFighter1)) CameraReady();
  bools_[kAmbushCamera] = true;
  // Clearing the flag lets SpringAmbush test and issue orders again on later frames.
  bools_[kAmbushEngaged] = false;
}

// The camera rises over the object as its two messages play.
void ORLA05::RunObjectCamera() {
  if (!bools_[kObjectCamera]) return;
  // The saved height is used so a reload resumes the rise where it was.
  CameraPath("cam1path", ints_[kObjectCameraHeight], kObjectCameraSpeed, handles_[kObject]);
  RampPerSecond(ints_[kObjectCameraHeight], kObjectCameraRise, TickRate());
  // Ends when both close messages are done or on a cancel, stopping whatever is still playing.
  if (!MessagesDone({handles_[kCloseMessageC], handles_[kCloseMessageD]}) && !CameraCancelled()) return;
  CameraFinish();
  StopAudioMessage(handles_[kCloseMessageC]);
  StopAudioMessage(handles_[kCloseMessageD]);
  bools_[kObjectCamera] = false;
  bools_[kRebuildObjectives] = true;
}

void ORLA05::RunAmbushCamera() {
  if (!bools_[kAmbushCamera]) return;
  if (Around(kAmbushFighter1)) {
    CameraObject(handles_[kAmbushFighter1], kAmbushCameraOffset.x, kAmbushCameraOffset.y, kAmbushCameraOffset.z,
                 handles_[kAmbushFighter1]);
  }
  // Ends on the message ending, a cancel or the first fighter being gone.
  if (IsAudioMessageDone(handles_[kAmbushMessage]) || CameraCancelled() || !Around(kAmbushFighter1)) {
    CameraFinish();
    bools_[kAmbushCamera] = false;
  }
}

// ---- the second half: counter-attacks and the countdown ----

void ORLA05::AnswerAmbushDestroyed() {
  // Fires once, when both ambush fighters are down and all three stamps are identified.
  if (bools_[kAmbushDestroyedHeard] || !AllAmbushFightersDown() || !bools_[kAllStampsIdentified]) return;
  bools_[kAmbushDestroyedHeard] = true;
  handles_[kAmbushOverMessageL] = AudioMessage("Nmisn05-L.wav", false);
  handles_[kAmbushOverMessageM] = AudioMessage("Nmisn05-M.wav", false);
  ArmTimer(kNextMessagesAt, kNextMessagesDelay);
  bools_[kNextMessagesPending] = true;
  bools_[kAmbushDestroyed] = true;
  // Arms the three waves at 60, 180 and 300 s from now.
  for (int k = 0; k < kCounterAttacks; ++k) ArmTimer(Nth(kFirstCounterAttackAt, k), kCounterAttackDelays[k]);
}

// Each counter-attack waits for a frame on which the enemy recycler stands.
void ORLA05::SendCounterAttacks() {
  for (int k = 0; k < kCounterAttacks; ++k) {
    // A due wave stays unsent while the enemy recycler is dead and goes out on the first later
    // frame it is alive.
    if (!Passed(Nth(kFirstCounterAttackAt, k)) || bools_[kFirstCounterAttackSent + k] || !Alive(kEnemyRecycler))
      continue;
    bools_[kFirstCounterAttackSent + k] = true;
    for (int u = 0; u < 3; ++u) {
      // For example, k=1 and u=1 builds a tank into kSecondCounterAttack+1.
      const int unit = kCounterAttackUnits[k] + u;
      handles_[unit] = BuildNear(kCounterAttackOdfs[u], kEnemyRecycler);
      // Every unit is sent at the player's recycler as it stands at that moment, and set
      // independent.
      Attack(handles_[unit], handles_[kRecycler], 1);
      SetIndependence(handles_[unit], 1);
    }
  }
}

void ORLA05::StartCountdown() {
  // Runs once, 50 s after the ambush-over messages.
  if (!bools_[kNextMessagesPending] || !Passed(kNextMessagesAt)) return;
  bools_[kNextMessagesPending] = false;
  handles_[kCountdownMessageN] = AudioMessage("Nmisn05-N.wav", false);
  handles_[kCountdownMessageO] = AudioMessage("Nmisn05-O.wav", false);
  const float now = GameTime();
  // All four timed events and the deadline count from this single time.
  floats_[kCountdownDeadline] = now + kCountdownLength;
  floats_[kSimulationAt] = now + kSimulationDelay;
  floats_[kMessageVAt] = now + kMessageVDelay;
  floats_[kMessageWAt] = now + kMessageWDelay;
  floats_[kMessageXAt] = now + kMessageXDelay;
  for (Bool k : {kSimulationPending, kMessageVPending, kMessageWPending, kMessageXPending, kCountdownRunning}) {
    bools_[k] = true;
  }
  bools_[kRebuildObjectives] = true;
  bools_[kCockpitTimerDue] = true;
  bools_[kLanderCamera] = true;
  CameraReady();
  // The lander leaves its pad while RunLanderCamera watches it.
  Deploy(handles_[kEnemyLander]);
}

// The enemy lander leaves its pad while the countdown's first message plays.
void ORLA05::RunLanderCamera() {
  if (!bools_[kLanderCamera]) return;
  if (Around(kEnemyLander)) {
    CameraObject(handles_[kEnemyPad], kLanderCameraOffset.x, kLanderCameraOffset.y, kLanderCameraOffset.z,
                 handles_[kEnemyLander]);
  }
  // Ends when message "N" ends, on a cancel or when the lander is gone; any lander left over is
  // then removed.
  if (!IsAudioMessageDone(handles_[kCountdownMessageN]) && !CameraCancelled() && Around(kEnemyLander)) return;
  CameraFinish();
  bools_[kLanderCamera] = false;
  if (Around(kEnemyLander)) RemoveObject(handles_[kEnemyLander]);
}

void ORLA05::StartCockpitTimerOnce() {
  // Waits for both countdown messages to be done; then the timer starts once and the pad is
  // marked.
  if (!bools_[kCockpitTimerDue] || !MessagesDone({handles_[kCountdownMessageN], handles_[kCountdownMessageO]}) ||
      !FireOnce(bools_[kCockpitTimerStarted])) {
    return;
  }
  StartCockpitTimer(kCockpitSeconds, kCockpitWarn, kCockpitAlert);
  SetObjectiveOn(handles_[kEnemyPad]);
  bools_[kRebuildObjectives] = true;
}

// The simulation runs once its time has come and no enemy is near the player.
void ORLA05::StartSimulation() {
  // Never runs once the pad is identified.
  if (!bools_[kSimulationPending] || bools_[kPadIdentified] || !Passed(kSimulationAt)) return;
  handles_[kPlayerNearestEnemy] = NearestEnemy(handles_[kPlayer]);
  // Delayed frame by frame while any enemy is within 320 of the player.
  if (Distance(kPlayerNearestEnemy, kPlayer) <= kSimulationClearance) return;
  BuildSimulation();
  CameraReady();
  for (int k = 0; k < kSimulationMessages; ++k) {
    handles_[kFirstSimulationMessage + k] = AudioMessage(kSimulationMessageFiles[k], false);
  }
  bools_[kSimulationCamera] = true;
  bools_[kSimulationPending] = false;
  // The cockpit timer is hidden while the simulation plays.
  HideCockpitTimer();
}

void ORLA05::BuildSimulation() {
  BuildPieces(kSimulationUnits);
  // All ten units are sent to "simpoint5" as soon as they are built.
  for (const SetPiece& unit : kSimulationUnits) Goto(handles_[unit.slot.index], "simpoint5", 1);
}

void ORLA05::RunSimulation() {
  if (bools_[kSimulationCamera]) {
    // The camera follows the fifth simulation tank, "sim5".
    const int lastTank = kFirstSimulationTank + kSimulationTanks - 1;
    CameraObject(handles_[lastTank], kSimulationCameraOffset.x, kSimulationCameraOffset.y, kSimulationCameraOffset.z,
                 handles_[lastTank]);
    // After the fourth message, "Qc", ends, the units are split across three points once.
    if (IsAudioMessageDone(handles_[kFirstSimulationMessage + 3]) && FireOnce(bools_[kSimulationReordered])) {
      for (const SimulationMove& move : kSimulationMoves) {
        for (int k = 0; k < move.count; ++k) Goto(handles_[move.units[k]], move.point, 1);
      }
    }
    bool allDone = true;
    for (int k = 0; k < kSimulationMessages; ++k) {
      if (IsAudioMessageDone(handles_[kFirstSimulationMessage + k])) bools_[kSimulationMessageDone[k]] = true;
      allDone = allDone && bools_[kSimulationMessageDone[k]];
    }
    if (allDone || CameraCancelled()) EndSimulationCamera();
  }
  // After the camera ends, the units are removed once, and the cockpit timer is stopped and
  // hidden.
  if (bools_[kSimulationOver] && FireOnce(bools_[kSimulationUnitsRemoved])) {
    for (const SetPiece& unit : kSimulationUnits) RemoveObject(handles_[unit.slot.index]);
    StopCockpitTimer();
    HideCockpitTimer();
  }
}

void ORLA05::EndSimulationCamera() {
  CameraFinish();
  bools_[kSimulationOver] = true;
  bools_[kSimulationCamera] = false;
  // Any simulation message still playing is cut off.
  for (int k = 0; k < kSimulationMessages; ++k) StopAudioMessage(handles_[kFirstSimulationMessage + k]);
}

void ORLA05::PlayTimedMessages() {
  // The V, W and X messages stop for good once the pad is identified or the enemy recycler is
  // neared.
  if (bools_[kPadIdentified] || bools_[kEnemyRecyclerApproached]) return;
  struct Timed {
    Float at;
    Bool pending;
    const char* file;
  };
  static constexpr Timed kTimed[] = {{kMessageVAt, kMessageVPending, "Nmisn05-V.wav"},
                                     {kMessageWAt, kMessageWPending, "Nmisn05-W.wav"},
                                     {kMessageXAt, kMessageXPending, "Nmisn05-X.wav"}};
  for (const Timed& t : kTimed) {
    // Each message plays once, on the first frame after its time has passed.
    if (!Passed(t.at) || !bools_[t.pending]) continue;
    AudioMessage(t.file, false);
    bools_[t.pending] = false;
  }
}

// Coming near the enemy recycler trades the countdown's plain loss for a
// leash: 120 s later the player must be near the pad.
void ORLA05::ApproachEnemyRecycler() {
  if (bools_[kEnemyRecyclerApproached] || Distance(kPlayer, kEnemyRecycler) >= kEnemyRecyclerReach ||
      bools_[kPadIdentified]) {
    return;
  }
  // Fires once; no effect after the pad is identified.
  bools_[kEnemyRecyclerApproached] = true;
  AudioMessage("Nmisn05-Z.wav", false);
  ArmTimer(kRecyclerApproachDeadline, kRecyclerApproachLeash);
}

void ORLA05::CheckStrayFromPad() {
  // Traced: nearing the recycler at 1000 s means that from 1120 s on, any frame spent farther than
  // 320 from the pad, with the pad unknown, starts loss 4.
  if (bools_[kTooFarFromPad] || !bools_[kEnemyRecyclerApproached] || Distance(kPlayer, kEnemyPad) <= kPadLeash ||
      bools_[kPadIdentified] || !Passed(kRecyclerApproachDeadline)) {
    return;
  }
  bools_[kTooFarFromPad] = true;
  // Loss 4 here begins with "Y" in place of "AD".
  StartLoss4("Nmisn05-Y.wav");
}

void ORLA05::IdentifyPad() {
  if (bools_[kPadIdentified] || !IsInfo("sblpadprop")) return;
  bools_[kPadIdentified] = true;
  // The pad messages come 2 s after identification.
  ArmTimer(kPadMessagesAt, kPadMessagesDelay);
  bools_[kPadKnown] = true;
  HideCockpitTimer();
  SetObjectiveOff(handles_[kEnemyPad]);
}

void ORLA05::PlayPadMessages() {
  if (!bools_[kPadKnown] || !Passed(kPadMessagesAt)) return;
  // Early branch: the V, W and X messages are still ahead. "R" plays only if the simulation never
  // started.
  if (bools_[kEarlyPhase] && !bools_[kEarlyPadMessages]) {
    AudioMessage("Nmisn05-AB.wav", false);
    AudioMessage("Nmisn05-AC.wav", false);
    if (bools_[kSimulationPending]) AudioMessage("Nmisn05-R.wav", false);
    SendPlatoonFighter(true);
    CloseCountdown();
    bools_[kEarlyPadMessages] = true;
  }
  // Late branch: the early phase is over, so the platoon leader is set independent and "AD"
  // follows 30 s later.
  if (!bools_[kEarlyPhase] && !bools_[kLatePadMessages]) {
    AudioMessage("Nmisn05-AB.wav", false);
    AudioMessage("Nmisn05-AC.wav", false);
    SetIndependence(handles_[kEnemyPlatoonLeader], 1);
    bools_[kLatePadMessages] = true;
    CloseCountdown();
    ArmTimer(kLateMessageAdAt, kLateMessageAdDelay);
  }
}

// The pad is known: the countdown stops and the "Dust Off" nav is placed.
void ORLA05::CloseCountdown() {
  // Stops the countdown losses and asks PlaceDustOff to place the nav.
  bools_[kCountdownRunning] = false;
  bools_[kDustOffDue] = true;
  // Pushing these times far ahead also keeps EndEarlyPhase from firing through X.
  for (Float k : {kCountdownDeadline, kMessageXAt, kMessageVAt, kMessageWAt}) floats_[k] = kNotYet12;
  bools_[kRebuildObjectives] = true;
}

// The enemy platoon's fighter, built when it is not there, goes for the
// player's recycler.
void ORLA05::SendPlatoonFighter(bool independent) {
  // A new fighter is built only if the slot holds nothing around.
  if (!Around(kEnemyPlatoonLeader)) {
    handles_[kEnemyPlatoonLeader] = BuildSetPiece(engine, SetPiece{"svfigh", "korplatoonspawn", kEnemyTeam});
  }
  // A fighter that is dead, unpiloted or on the player's team gets no orders.
  if (!Fighting(kEnemyPlatoonLeader)) return;
  Attack(handles_[kEnemyPlatoonLeader], handles_[kRecycler], 1);
  if (independent) SetIndependence(handles_[kEnemyPlatoonLeader], 1);
}

void ORLA05::PlayLateMessageAd() {
  // Plays once, 30 s after the late pad messages.
  if (!Passed(kLateMessageAdAt) || !FireOnce(bools_[kLateMessageAdPlayed])) return;
  floats_[kLateMessageAdAt] = kNotYet14;
  AudioMessage("Nmisn05-AD.wav", false);
  SendPlatoonFighter(false);
}

// A nav placed by the early pad messages is built again whenever it is lost.
void ORLA05::PlaceDustOff() {
  if (bools_[kDustOffDue]) {
    // Uses the point drawn at set-up, so a rebuilt nav stands in the same place.
    handles_[kNavDustOff] = BuildNavCamera(kDustOffPoints[DustOffPoint()], "Dust Off");
    bools_[kDustOffDue] = false;
    bools_[kDustOffWaiting] = true;
    SetObjectiveOff(handles_[kEnemyPad]);
  }
  // Only after the early pad messages is a lost nav rebuilt; after the late ones it is placed
  // once.
  if (bools_[kEarlyPadMessages] && !Alive(kNavDustOff)) bools_[kDustOffDue] = true;
}

// A saved game may hold any point: one outside the four is the first.
int ORLA05::DustOffPoint() const {
  const int point = ints_[kDustOffPoint];
  // For example, a saved 5 or -1 gives 0, the point "bugout1".
  return point >= 0 && point < kSpawnPoints ? point : 0;
}

void ORLA05::CheckWin() {
  // Checked every frame while the nav waits; both distances must be under 80.
  if (!bools_[kDustOffWaiting] || Distance(kRecycler, kNavDustOff) >= kDustOffReach ||
      Distance(kPlayer, kNavDustOff) >= kDustOffReach) {
    return;
  }
  AudioMessage("Nmisn05-Win.wav", false);
  // Clearing the wait flag right after ending the mission makes the win and the lander happen only
  // once.
  EndMission(Ending::kWin, "ORLA05wn1.des", kWinDelay);
  bools_[kDustOffWaiting] = false;
  bools_[kRebuildObjectives] = true;
  Vector nav;
  GetPosition(handles_[kNavDustOff], nav);
  // The lander is dropped 30 to 60 from the nav and 200 above that spot.
  Vector drop = GetPositionNear(nav, kDustOffLanderNear, kDustOffLanderFar);
  drop.y += kDustOffLanderHeight;
  BuildObject("avtrans_lnto", kPlayerTeam, drop);
}

void ORLA05::EndLateCountdown() {
  // All four must hold: the deadline has passed, the countdown runs, the enemy recycler was
  // neared, and the pad messages time has passed.
  if (!Passed(kCountdownDeadline) || !bools_[kCountdownRunning] || !bools_[kEnemyRecyclerApproached] ||
      !Passed(kPadMessagesAt)) {
    return;
  }
  AudioMessage("Nmisn05-AD.wav", false);
  AudioMessage("Nmisn05-AE.wav", false);
  SendPlatoonFighter(true);
  bools_[kCountdownRunning] = false;
  // Clears X so EndEarlyPhase cannot act on it, then ends the early phase directly.
  floats_[kMessageXAt] = kNotYet12;
  bools_[kEarlyPhase] = false;
}

// The platoon's fighter calls in eight more once an enemy is near it; while
// the countdown runs, one more platoon can follow the first.
void ORLA05::RunEnemyPlatoon() {
  if (Alive(kEnemyPlatoonLeader)) {
    handles_[kPlatoonTarget] = NearestEnemy(handles_[kEnemyPlatoonLeader]);
    // Fires once per leader: the fighters are built first, then the tanks, all beside the leader.
    if (Distance(kEnemyPlatoonLeader, kPlatoonTarget) < kPlatoonRange && FireOnce(bools_[kPlatoonSent])) {
      for (int k = 0; k < kPlatoonFighters + kPlatoonTanks; ++k) {
        const HandleSlot unit = Nth(kFirstEnemyPlatoonFighter, k);
        handles_[unit] = BuildNear(k < kPlatoonFighters ? "svfigh" : "svtank", kEnemyPlatoonLeader);
        // Every unit goes for the player's recycler and is set independent.
        Attack(handles_[unit], handles_[kRecycler], 1);
        SetIndependence(handles_[unit], 1);
      }
    }
  }
  // While the countdown runs, one more leader may come, but only once this leader and every
  // platoon unit are dead.
  if (!bools_[kCountdownRunning] || bools_[kSecondPlatoonFighter] || Alive(kEnemyPlatoonLeader)) return;
  for (int k = 0; k < kPlatoonFighters + kPlatoonTanks; ++k) {
    if (Alive(Nth(kFirstEnemyPlatoonFighter, k))) return;
  }
  bools_[kSecondPlatoonFighter] = true;
  handles_[kEnemyPlatoonLeader] = BuildSetPiece(engine, SetPiece{"svfigh", "korplatoonspawn", kEnemyTeam});
  // Clearing the latch lets the new leader call a platoon of its own.
  bools_[kPlatoonSent] = false;
}

void ORLA05::EndEarlyPhase() {
  // The early phase ends once the X message time passes; CloseCountdown pushes that time away.
  if (Passed(kMessageXAt)) bools_[kEarlyPhase] = false;
}

// Loss 4: the countdown ran out far from the enemy recycler.
void ORLA05::CheckCountdownRunOut() {
  // Set again every frame while the conditions hold, but StartLoss4 clears the countdown flag, so
  // it fires once.
  if (Passed(kCountdownDeadline) && bools_[kCountdownRunning] && !bools_[kEnemyRecyclerApproached]) {
    StartLoss4("Nmisn05-AD.wav");
  }
  // The three loss 4 message ids are read from consecutive int slots.
  EndAfterMessages(bools_[kLoss4Started],
                   {ints_[kFirstLoss4Message], ints_[kFirstLoss4Message + 1], ints_[kFirstLoss4Message + 2]},
                   Ending::kLoss, "ORLA05fl4.des");
}

void ORLA05::StartLoss4(const char* first) {
  // The first message varies by cause: "AD" when the countdown runs out, "Y" when the player
  // strays from the pad.
  ints_[kFirstLoss4Message] = AudioMessage(first, false);
  ints_[kFirstLoss4Message + 1] = AudioMessage("Nmisn05-AA.wav", false);
  ints_[kFirstLoss4Message + 2] = AudioMessage("Nmisn05-Fail3.wav", false);
  // Clearing the countdown flag stops both loss 4 paths and EndLateCountdown from firing again.
  bools_[kCountdownRunning] = false;
  bools_[kLoss4Started] = true;
}

}  // namespace

// With nothrow new, a failed allocation gives a null pointer instead of an exception.
DLLBase* CreateMission() { return new (std::nothrow) ORLA05; }
