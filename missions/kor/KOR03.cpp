// The third mission of the second faction: a raid. The player's small base
// and four bombers must destroy team 2's recycler within ten minutes and then
// come home. An alarm at the enemy base brings out a strike squad that
// renews itself, a fighter patrol may spot the player and raise the same
// alarm, mine fields appear at three trigger points, and once the recycler is
// dead four runners drive off, each gaining two escorts when the player comes
// near. Reaching home after the kill wins; the deadline, or the forbidden
// zone after its warning, loses.
//
// Built as the game's KOR03 and the editor's KOR03Editor.
#include <cstdio>
#include <new>

#include "KOR03Slots.h"
#include "MissionKit.h"
#include "Placement.h"
#include "SetPieces.h"

namespace {

using namespace kor03;

constexpr int kSquadSize = 5;
constexpr int kRunnerCount = 4;
constexpr int kReminderCount = 3;
constexpr int kBomberCount = 4;
constexpr int kMineFieldCount = 3;

// Distances.
constexpr float kAlarmReach = 160.0f;
constexpr float kEscortReach = 328.0f;
constexpr float kHomeReach = 160.0f;
constexpr float kForbiddenReach = 40.0f;
constexpr float kPatrolTriggerReach = 80.0f;
constexpr float kPatrolSight = 144.0f;
constexpr float kMineTriggerReach = 200.0f;

// Seconds after the build.
constexpr float kDeadlineDelay = 600.0f;
constexpr float kReminderDelays[kReminderCount] = {120.0f, 280.0f, 380.0f};
constexpr float kFirstPatrolTestDelay = 5.0f;
constexpr float kFirstSquadOrdersDelay = 15.0f;
// Seconds between passes.
constexpr float kPatrolTestInterval = 3.0f;
constexpr float kSquadOrdersInterval = 8.0f;

// The timers before the build.
constexpr float kRemindersNotYet = 1.0e7f;
constexpr float kPatrolTriggerNotYet = 1.0e13f;
constexpr float kPatrolContactNotYet = 1.0e15f;
constexpr float kSquadOrdersNotYet = 1.0e10f;

// Headings in the tables are degrees (Degrees() makes the hundredths the
// placement takes).
// clang-format off
constexpr SetPiece kBases[] = {
    {"avrecy", "avrecyspawn", kEnemyTeam,  Degrees(270), kEnemyRecycler, Placement::kUnit,
     GotoObjectNamed("avrecygeyser")},
    {"avturr", "avturr1",     kEnemyTeam,  Degrees(225)},
    {"avturr", "avturr2",     kEnemyTeam,  Degrees(90)},
    {"avturr", "avturr3",     kEnemyTeam,  Degrees(0)},
    {"avturr", "avturr4",     kEnemyTeam,  Degrees(0)},
    {"avturr", "avturr5",     kEnemyTeam,  Degrees(270)},
    {"avturr", "avturr6",     kEnemyTeam,  Degrees(270)},
    {"abspow", "abspow1",     kEnemyTeam,  Degrees(0)},
    {"abspow", "abspow2",     kEnemyTeam,  Degrees(0)},
    {"abtowe", "abtowe1",     kEnemyTeam,  Degrees(0)},
    {"abtowe", "abtowe2",     kEnemyTeam,  Degrees(0)},
    {"abtowe", "abtowe3",     kEnemyTeam,  Degrees(0)},
    {"abmbld", "abmbld",      kEnemyTeam,  Degrees(0)},
    {"abcafe", "abcafe",      kEnemyTeam,  Degrees(225)},
    {"abbarr", "abbarr",      kEnemyTeam,  Degrees(225)},
    {"abstor", "abstor",      kEnemyTeam,  Degrees(330)},
    {"sbspow", "sbspow1",     kPlayerTeam, Degrees(0)},
    {"sbspow", "sbspow2",     kPlayerTeam, Degrees(0)},
    {"sbtowe", "sbtowe1",     kPlayerTeam, Degrees(0)},
    {"sbtowe", "sbtowe2",     kPlayerTeam, Degrees(0)},
    {"sbhang", "sbhang1",     kPlayerTeam, Degrees(270)},
    {"sbhang", "sbhang2",     kPlayerTeam, Degrees(225)},
    {"sbhqcp", "sbhqcp",      kPlayerTeam, Degrees(225)},
    {"sbcafe", "sbcafe",      kPlayerTeam, Degrees(160)},
    {"sbbarr", "sbbarr1",     kPlayerTeam, Degrees(180)},
    {"sbbarr", "sbbarr2",     kPlayerTeam, Degrees(180)},
    {"sbbarr", "sbbarr3",     kPlayerTeam, Degrees(180)},
};
constexpr SetPiece kBombers[kBomberCount] = {
    {"svhraz", "bomb1", kPlayerTeam, Degrees(0), kFirstBomber},
    {"svhraz", "bomb2", kPlayerTeam, Degrees(0), Nth(kFirstBomber, 1)},
    {"svhraz", "bomb3", kPlayerTeam, Degrees(0), Nth(kFirstBomber, 2)},
    {"svhraz", "bomb4", kPlayerTeam, Degrees(0), Nth(kFirstBomber, 3)},
};

// Each runner drives its own path and gains its own pair of escorts.
struct Runner {
  const char* odf;
  const char* path;
  const char* escorts[2];
  int escortBool;
};
constexpr Runner kRunners[kRunnerCount] = {
    {"avtank", "bdpath1", {"avtank", "avtank"}, kFirstRunnersEscorts},
    {"avfigh", "bdpath2", {"avfigh", "avfigh"}, kFirstRunnersEscorts + 1},
    {"avfigh", "bdpath3", {"avfigh", "avtank"}, kFirstRunnersEscorts + 2},
    {"avtank", "bdpath4", {"avtank", "avtank"}, kFourthRunnersEscorts},
};

// A field is laid when the player comes near either of its two triggers.
struct MineField {
  const char* triggers[2];
  int firstMine;
  int lastMine;
  int laidBool;
};
constexpr MineField kMineFields[kMineFieldCount] = {
    {{"minetrig1", "minetrig1b"}, 1, 11, kFirstMineFieldLaid},
    {{"minetrig2", "minetrig2b"}, 12, 22, kFirstMineFieldLaid + 1},
    {{"minetrig3", "minetrig3b"}, 23, 34, kFirstMineFieldLaid + 2},
};

// The patrol comes out at the first of its two trigger points that a
// bomber or the player reaches.
struct PatrolRoute {
  const char* trigger;
  const char* spawn;
  const char* path;
};
constexpr PatrolRoute kPatrolRoutes[] = {
    {"patroltrig1", "patrolspawn1", "patrolpath1"},
    {"patroltrig2", "patrolspawn2", "patrolpath2"},
};
// clang-format on

const char* const kSquad[kSquadSize] = {"avtank", "avtank", "avtank", "avfigh", "avfigh"};
// The alarm's squad goes for the player as each member stands; a squad built
// again waits for the next pass of orders.
enum class SquadOrders { kAttackAsTheyStand, kAtTheNextPass };
const char* const kReminders[kReminderCount] = {"misns307.wav", "misns308.wav", "misns309.wav"};

class KOR03 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    Disarm(kDeadline);
    for (int k = 0; k < kReminderCount; ++k) floats_[kFirstReminder + k] = kRemindersNotYet;
    floats_[kNextPatrolTriggerTest] = kPatrolTriggerNotYet;
    floats_[kNextPatrolContactTest] = kPatrolContactNotYet;
    floats_[kNextSquadOrders] = kSquadOrdersNotYet;
  }

  void ObjectAdded(Handle h) override { EnterAndApplySkill(h); }

  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildSetPieces();
  void FollowEnemyRecycler() { handles_[kEnemyRecycler] = engine.recycler(kEnemyTeam); }
  void ShowObjectives();
  void PlayReminders();
  void CheckAlarm();
  void RunStrikeSquad();
  void CheckKill();
  void GiveEscorts();
  void CheckHome();
  void CheckDeadline();
  void CheckWarning();
  void CheckForbiddenZone();
  void ReleasePatrol();
  void CheckPatrolContact();
  void LayMineFields();

  void BuildSquad(SquadOrders orders);
  bool PlayerWithin(const char* path, float reach) { return DistanceToPath(kPlayer, path) < reach; }
  [[nodiscard]] bool RecyclerDestroyed() const { return bools_[kRecyclerDestroyed]; }
  void PatrolAttacks(Handle enemy);
};

static_assert(kFirstRunnersEscorts + 2 < kRebuildObjectives);
static_assert(kFirstReminderPlayed + kReminderCount - 1 < kPatrolContactMessage);
static_assert(kFirstEscort + 2 * kRunnerCount == kEnemyRecycler);

// ---- the frame ----

void KOR03::Update() {
  StandardFramePrologue();
  handles_[kPlayer] = GetPlayerHandle();

  BuildSetPieces();
  FollowEnemyRecycler();
  ShowObjectives();
  PlayReminders();
  CheckAlarm();
  RunStrikeSquad();
  CheckKill();
  GiveEscorts();
  CheckHome();
  CheckDeadline();
  CheckWarning();
  CheckForbiddenZone();
  ReleasePatrol();
  CheckPatrolContact();
  LayMineFields();
}

void KOR03::BuildSetPieces() {
  if (bools_[kSetPiecesBuilt]) return;
  AudioMessage("misns301.wav", false);
  bools_[kRebuildObjectives] = true;
  bools_[kSetPiecesBuilt] = true;
  BuildPieces(kBases);
  const float now = GameTime();
  floats_[kDeadline] = now + kDeadlineDelay;
  for (int k = 0; k < kReminderCount; ++k) floats_[kFirstReminder + k] = now + kReminderDelays[k];
  floats_[kNextPatrolTriggerTest] = now + kFirstPatrolTestDelay;
  floats_[kNextPatrolContactTest] = now + kFirstPatrolTestDelay;
  floats_[kNextSquadOrders] = now + kFirstSquadOrdersDelay;
  BuildPieces(kBombers);
  handles_[kNavHomeBase] = BuildNavCamera("basenav", "Home Base");
  handles_[kNavOutpost] = BuildNavCamera("avrecy", "Morvane Outpost");
}

void KOR03::ShowObjectives() {
  if (!bools_[kRebuildObjectives]) return;
  ClearObjectives();
  if (!RecyclerDestroyed()) {
    AddObjectiveLine("misns301.otf", Goal::kOpen);
  } else {
    AddObjectiveLine("misns302.otf", Goal::kOpen);
    AddObjectiveLine("misns301.otf", Goal::kDone);
  }
  if (bools_[kHomeReached]) AddObjectiveLine("misns302.otf", Goal::kDone);
  bools_[kRebuildObjectives] = false;
}

void KOR03::PlayReminders() {
  if (RecyclerDestroyed()) return;
  for (int k = 0; k < kReminderCount; ++k) {
    if (Passed(Nth(kFirstReminder, k)) && FireOnce(bools_[kFirstReminderPlayed + k]))
      AudioMessage(kReminders[k], false);
  }
}

void KOR03::CheckAlarm() {
  if (!Alive(kEnemyRecycler) || !PlayerWithin("bdspawntrig", kAlarmReach) || bools_[kAlarmRaised]) return;
  BuildSquad(SquadOrders::kAttackAsTheyStand);
  bools_[kAlarmRaised] = true;
  AudioMessage("misns310.wav", false);
}

// Every 8 s while the alarm is up the squad goes for the player; a squad
// wholly destroyed is built again, and takes its orders at the next pass.
void KOR03::RunStrikeSquad() {
  if (!bools_[kAlarmRaised] || !Passed(kNextSquadOrders)) return;
  bool anyAlive = false;
  for (int k = 0; k < kSquadSize; ++k) {
    if (!Alive(Nth(kFirstSquadMember, k))) continue;
    anyAlive = true;
    Attack(handles_[kFirstSquadMember + k], handles_[kPlayer], 1);
  }
  if (!anyAlive) BuildSquad(SquadOrders::kAtTheNextPass);
  ArmTimer(kNextSquadOrders, kSquadOrdersInterval);
}

void KOR03::CheckKill() {
  if (Alive(kEnemyRecycler) || RecyclerDestroyed()) return;
  AudioMessage("misns302.wav", false);
  if (!bools_[kRunnersReleased]) {
    for (int k = 0; k < kRunnerCount; ++k) {
      handles_[kFirstRunner + k] = PlaceAtPath(kRunners[k].odf, kEnemyTeam, "bdspawn1", Degrees(0));
      Goto(handles_[kFirstRunner + k], kRunners[k].path, 1);
    }
    bools_[kRunnersReleased] = true;
    bools_[kAlarmRaised] = false;
  }
  for (int k = 0; k < kRunnerCount; ++k) bools_[kFirstRunnerMayGainEscorts + k] = true;
  bools_[kRecyclerDestroyed] = true;
  bools_[kRebuildObjectives] = true;
}

// Whether the runner still lives is not asked: a runner that is gone is far
// from everything, so it gains no escorts.
void KOR03::GiveEscorts() {
  for (int k = 0; k < kRunnerCount; ++k) {
    const Runner& runner = kRunners[k];
    if (!bools_[kFirstRunnerMayGainEscorts + k] || Distance(kPlayer, Nth(kFirstRunner, k)) >= kEscortReach ||
        bools_[runner.escortBool]) {
      continue;
    }
    const Handle own = handles_[kFirstRunner + k];
    for (int e = 0; e < 2; ++e) {
      Handle& escort = handles_[kFirstEscort + 2 * k + e];
      escort = PlaceNear(runner.escorts[e], kEnemyTeam, own);
      Follow(escort, own, 1);
    }
    bools_[runner.escortBool] = true;
  }
}

void KOR03::CheckHome() {
  if (PlayerWithin("homesweethome", kHomeReach) && !bools_[kHomeReached] && RecyclerDestroyed()) {
    ints_[kHomeMessage] = AudioMessage("misns303.wav", false);
    bools_[kHomeReached] = true;
    bools_[kRebuildObjectives] = true;
  }
  EndAfterMessages(bools_[kHomeReached], {ints_[kHomeMessage]}, Ending::kWin, "misns3w1.des");
}

void KOR03::CheckDeadline() {
  if (Passed(kDeadline) && !RecyclerDestroyed() && !bools_[kDeadlinePassed]) {
    ints_[kDeadlineMessage] = AudioMessage("misns304.wav", false);
    bools_[kDeadlinePassed] = true;
  }
  EndAfterMessages(bools_[kDeadlinePassed], {ints_[kDeadlineMessage]}, Ending::kLoss, "misns3l1.des");
}

void KOR03::CheckWarning() {
  if (!PlayerWithin("don'tgohere", kForbiddenReach) || bools_[kWarned] || RecyclerDestroyed()) return;
  AudioMessage("misns305.wav", false);
  bools_[kWarned] = true;
}

void KOR03::CheckForbiddenZone() {
  if (PlayerWithin("iwarnedyou", kForbiddenReach) && !bools_[kForbiddenZoneEntered] && !RecyclerDestroyed()) {
    ints_[kForbiddenZoneMessage] = AudioMessage("misns306.wav", false);
    bools_[kForbiddenZoneEntered] = true;
  }
  EndAfterMessages(bools_[kForbiddenZoneEntered], {ints_[kForbiddenZoneMessage]}, Ending::kLoss, "misns3l2.des");
}

// Both routes are tested in one pass: when both are reached at once, the
// second pair takes the patrol's slots.
void KOR03::ReleasePatrol() {
  if (bools_[kPatrolReleased] || bools_[kAlarmRaised] || !Alive(kEnemyRecycler) || !Passed(kNextPatrolTriggerTest)) {
    return;
  }
  for (const PatrolRoute& route : kPatrolRoutes) {
    bool reached = PlayerWithin(route.trigger, kPatrolTriggerReach);
    for (int k = 0; k < kBomberCount; ++k) {
      reached = reached || DistanceToPath(Nth(kFirstBomber, k), route.trigger) < kPatrolTriggerReach;
    }
    if (!reached) continue;
    handles_[kFirstPatrolUnit] = PlaceAtPath("bvfigh", kEnemyTeam, route.spawn, Degrees(0));
    handles_[kSecondPatrolUnit] = PlaceAtPath("bvfigh", kEnemyTeam, route.spawn, Degrees(0));
    AudioMessage("misns219.wav", false);
    for (HandleSlot unit : {kFirstPatrolUnit, kSecondPatrolUnit}) {
      Goto(handles_[unit], route.path, 1);
      SetIndependence(handles_[unit], 0);
    }
    bools_[kPatrolReleased] = true;
  }
  ArmTimer(kNextPatrolTriggerTest, kPatrolTestInterval);
}

// A patrol unit that sees an enemy raises the alarm (without the alarm's
// own message) and both go for it.
void KOR03::CheckPatrolContact() {
  if (bools_[kPatrolContactMessage] || !bools_[kPatrolReleased] || bools_[kAlarmRaised]) return;
  handles_[kEnemyNearFirstPatrolUnit] = NearestEnemy(handles_[kFirstPatrolUnit]);
  handles_[kEnemyNearSecondPatrolUnit] = NearestEnemy(handles_[kSecondPatrolUnit]);
  if (!Passed(kNextPatrolContactTest)) return;
  if (Distance(kFirstPatrolUnit, kEnemyNearFirstPatrolUnit) < kPatrolSight) {
    PatrolAttacks(handles_[kEnemyNearFirstPatrolUnit]);
  }
  if (Distance(kSecondPatrolUnit, kEnemyNearSecondPatrolUnit) < kPatrolSight) {
    PatrolAttacks(handles_[kEnemyNearSecondPatrolUnit]);
  }
  ArmTimer(kNextPatrolContactTest, kPatrolTestInterval);
  if (bools_[kPatrolFoundEnemy] && FireOnce(bools_[kPatrolContactMessage])) AudioMessage("misns220.wav", false);
}

void KOR03::LayMineFields() {
  char path[kNameSize] = {};
  for (const MineField& field : kMineFields) {
    if (bools_[field.laidBool]) continue;
    if (!PlayerWithin(field.triggers[0], kMineTriggerReach) && !PlayerWithin(field.triggers[1], kMineTriggerReach)) {
      continue;
    }
    for (int k = field.firstMine; k <= field.lastMine; ++k) {
      std::snprintf(path, sizeof path, "mine%d", k);
      BuildObject("QXRprox", kEnemyTeam, path);
    }
    bools_[field.laidBool] = true;
  }
}

// ---- shared by the steps ----

void KOR03::BuildSquad(SquadOrders orders) {
  for (int k = 0; k < kSquadSize; ++k) {
    Handle& member = handles_[kFirstSquadMember + k];
    member = PlaceAtPath(kSquad[k], kEnemyTeam, "bdspawn1", Degrees(0));
    if (orders == SquadOrders::kAttackAsTheyStand) Attack(member, handles_[kPlayer], 1);
  }
}

void KOR03::PatrolAttacks(Handle enemy) {
  bools_[kAlarmRaised] = true;
  Attack(handles_[kFirstPatrolUnit], enemy, 1);
  Attack(handles_[kSecondPatrolUnit], enemy, 1);
  bools_[kPatrolFoundEnemy] = true;
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) KOR03; }
