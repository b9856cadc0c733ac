// The fourth mission of the second faction. The player holds a bridge for
// seven minutes while a cockpit timer runs; then tugs arrive one every 45 s.
// Every tug of the player's that enters the world is given an alien relic to
// carry, and the relics are to be brought to the goal. Team 2 attacks with
// fighters, a bridge group and, later, rocket tanks. Enough deliveries win;
// more than a third of the needed tugs lost loses.
//
// Built as the game's KOR04 and the editor's KOR04Editor.
#include <algorithm>
#include <new>

#include "KOR04Slots.h"
#include "MissionKit.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "SetPieces.h"
#include "TeamPlans.h"

namespace {

using namespace kor04;

constexpr int kBridgeGroupSize = 3;
constexpr int kRocketTankCount = 4;

// Distances.
constexpr float kBridgeReach = 200.0f;
constexpr float kWarningReach = 200.0f;
constexpr float kGoalReach = 100.0f;

// Seconds.
constexpr float kHoldTheBridge = 420.0f;
constexpr float kFirstFighterDelay = 30.0f;
constexpr float kFighterPairDelay = 30.0f;
constexpr float kBridgeGroupDelay = 100.0f;
constexpr float kTugInterval = 45.0f;
constexpr float kCounterAttackDelay = 150.0f;
constexpr float kWinDelay = 10.0f;
constexpr float kLossDelay = 15.0f;

// The cockpit timer: its seconds, and the seconds left at its warning and alert.
constexpr int kTimerSeconds = 420;
constexpr int kTimerWarning = 300;
constexpr int kTimerAlert = 0;

constexpr int kStartingScrap = 50;
constexpr int kStartingPilots = 30;

constexpr const char* kRelicOdf = "hbsavchunk";
constexpr const char* kTugOdf = "svhaul";

// clang-format off
constexpr SetPiece kEnemyArtillery[] = {
    {"avartl", "spawn2",  kEnemyTeam, Degrees(0)},
    {"avartl", "avartl0", kEnemyTeam, Degrees(0)},
};
constexpr SetPiece kPlayerBase[] = {
    {"svrecy", "svrecy",  kPlayerTeam, Degrees(290)},
    {"svcnst", "svcnst",  kPlayerTeam, Degrees(0)},
    {"sbspow", "sbspow1", kPlayerTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"sbspow", "sbspow2", kPlayerTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"sbtowe", "sbtowe1", kPlayerTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"sbtowe", "sbtowe2", kPlayerTeam, Degrees(0), kNoSlot, Placement::kObject},
};
constexpr SetPiece kEnemyDefences[] = {
    {"abtowe", "tower1", kEnemyTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"abtowe", "tower2", kEnemyTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"ablpow", "power1", kEnemyTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"ablpow", "power2", kEnemyTeam, Degrees(0), kNoSlot, Placement::kObject},
};
constexpr SetPiece kBridgeGroup[kBridgeGroupSize] = {
    {"avtank", "sbridge", kEnemyTeam, Degrees(0), kFirstBridgeUnit},
    {"avtank", "sbridge", kEnemyTeam, Degrees(0), Nth(kFirstBridgeUnit, 1)},
    {"avhraz", "sbridge", kEnemyTeam, Degrees(0), Nth(kFirstBridgeUnit, 2)},
};
// What team 2 brings out once the player is at the bridge.
constexpr SetPiece kEnemyBase[] = {
    {"avltnk", "spawn3", kEnemyTeam, Degrees(0)},
    {"avturr", "spawn3", kEnemyTeam, Degrees(0)},
    {"avscav", "spawn3", kEnemyTeam, Degrees(0)},
    {"avrecy", "spawn3", kEnemyTeam, Degrees(0)},
};
constexpr SetPiece kRocketTanks[kRocketTankCount] = {
    {"avrckt", "counter", kEnemyTeam, Degrees(0), kFirstRocketTank,         Placement::kUnit, GotoPath("sbridge")},
    {"avrckt", "counter", kEnemyTeam, Degrees(0), Nth(kFirstRocketTank, 1), Placement::kUnit, GotoPath("sbridge")},
    {"avrckt", "counter", kEnemyTeam, Degrees(0), Nth(kFirstRocketTank, 2), Placement::kUnit, GotoPath("sbridge")},
    {"avrckt", "counter", kEnemyTeam, Degrees(0), Nth(kFirstRocketTank, 3), Placement::kUnit, GotoPath("sbridge")},
};
// clang-format on

// The counter-attack waits on the third tug (place 2).
constexpr HandleSlot kCounterAttackTug = Nth(kFirstTug, 2);

class KOR04 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    ints_[kTugsNeeded] = kTugsNeededAtStart;
    for (Float k : {kFirstFighter, kNextTug, kSpareTimer, kFighterPair, kCounterAttack}) Disarm(k);
    for (int k = 0; k < TugsNeeded(); ++k) bools_[kFirstTugCounted + k] = true;
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void ShowObjectives();
  void BuildSetPieces();
  void SendFirstFighter();
  void SendTug();
  void SendFighterPair();
  void SendBridgeGroup();
  void CheckBridgeReached(Handle player);
  void CheckBridgeCleared();
  void CheckWarning(Handle player);
  void LaunchCounterAttack();
  void FollowTugs();
  void CheckWin();

  void GiveRelic(Handle tug);
  void FollowTug(int k);
  UnitList Tugs() { return ListOf(kTugList); }
  [[nodiscard]] int TugsNeeded() const { return std::clamp(ints_[kTugsNeeded], 0, kTugPlaces); }
};

// ---- filing new objects ----

// Turret tanks of the other teams roam from the first frame on; every tug of
// the player's, the map's own included, takes a relic while the table has room.
void KOR04::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h);
  if (o.team != kPlayerTeam) {
    if (o.IsClass("CLASS_TURRETTANK")) Roam(h);
    return;
  }
  if (o.IsClass("CLASS_TUG")) GiveRelic(h);
}

// A tug that finds the table full gets no relic and no place: the script
// keeps no more tugs than the table holds.
void KOR04::GiveRelic(Handle tug) {
  UnitList tugs = Tugs();
  if (tugs.Full()) return;
  Handle& relic = handles_[kFirstRelic + tugs.Size()];
  relic = BuildObject(kRelicOdf, kNeutralTeam, tug);
  SetObjectiveName(relic, "Alien Relic");
  Pickup(tug, relic, 1);
  tugs.Append(tug);
}

// ---- the frame ----

void KOR04::Update() {
  StandardFramePrologue();
  const Handle player = GetPlayerHandle();

  ShowObjectives();
  BuildSetPieces();
  SendFirstFighter();
  SendTug();
  SendFighterPair();
  SendBridgeGroup();
  CheckBridgeReached(player);
  CheckBridgeCleared();
  CheckWarning(player);
  LaunchCounterAttack();
  FollowTugs();
  CheckWin();
}

void KOR04::ShowObjectives() {
  if (!bools_[kRebuildObjectives]) return;
  Goal relics = Goal::kOpen;
  if (bools_[kWon]) {
    relics = Goal::kDone;
  } else if (bools_[kLost]) {
    relics = Goal::kFailed;
  }
  ::ShowObjectives({{"misns401.otf", DoneIf(bools_[kBridgeGroupDestroyed])}, {"misns402.otf", relics}});
  bools_[kRebuildObjectives] = false;
}

void KOR04::BuildSetPieces() {
  if (bools_[kSetPiecesBuilt]) return;
  bools_[kSetPiecesBuilt] = true;
  const float now = GameTime();
  floats_[kNextTug] = now + kHoldTheBridge;
  floats_[kFirstFighter] = now + kFirstFighterDelay;
  BuildPieces(kEnemyArtillery);
  handles_[kNavBridge] = BuildNavCamera("camerapt", "Bridge");
  BuildPieces(kPlayerBase);
  floats_[kFighterPair] = now + kFighterPairDelay;
  floats_[kBridgeGroupArrival] = now + kBridgeGroupDelay;
  AddScrap(kPlayerTeam, kStartingScrap);
  engine.currentPilots(kPlayerTeam) = kStartingPilots;
  engine.currentPilots(kEnemyTeam) = kStartingPilots;
  bools_[kRebuildObjectives] = true;
  AudioMessage("misns401.wav", false);
  StartCockpitTimer(kTimerSeconds, kTimerWarning, kTimerAlert);
  BuildPieces(kEnemyDefences);
}

void KOR04::SendFirstFighter() {
  if (!Passed(kFirstFighter)) return;
  Goto(PlaceAtPath("avfigh", kEnemyTeam, "spawn4", Degrees(0)), "wakeup", 1);
  Disarm(kFirstFighter);
}

// The first tug ends the hold: the timer stops and goes. The tug registers
// itself (and takes its relic) as it enters the world.
void KOR04::SendTug() {
  if (!Passed(kNextTug)) return;
  if (FireOnce(bools_[kCockpitTimerRunOut])) {
    AudioMessage("misns402.wav", false);
    StopCockpitTimer();
    HideCockpitTimer();
  }
  SetObjectiveOn(PlaceAtPath(kTugOdf, kPlayerTeam, "spawn1", Degrees(0)));
  floats_[kNextTug] = ints_[kTugsRegistered] < ints_[kTugsNeeded] ? GameTime() + kTugInterval : kNever;
}

void KOR04::SendFighterPair() {
  if (!Passed(kFighterPair)) return;
  PlaceAtPath("avfigh", kEnemyTeam, "spawn4", Degrees(0));
  PlaceAtPath("avfigh", kEnemyTeam, "spawn4", Degrees(0));
  Disarm(kFighterPair);
}

void KOR04::SendBridgeGroup() {
  if (!Passed(kBridgeGroupArrival)) return;
  BuildPieces(kBridgeGroup);
  Disarm(kBridgeGroupArrival);
}

void KOR04::CheckBridgeReached(Handle player) {
  if (bools_[kBridgeReached] || PathPointDistance(player, "sbridge", 0) >= kBridgeReach) return;
  bools_[kBridgeReached] = true;
  BuildPieces(kEnemyBase);
}

void KOR04::CheckBridgeCleared() {
  if (bools_[kBridgeGroupDestroyed] || !bools_[kBridgeReached]) return;
  for (int k = 0; k < kBridgeGroupSize; ++k) {
    if (Alive(Nth(kFirstBridgeUnit, k))) return;
  }
  AudioMessage("misns405.wav", false);
  bools_[kBridgeGroupDestroyed] = true;
  SetTeamPlan(engine, "misns4.aip");
  bools_[kRebuildObjectives] = true;
  ArmTimer(kCounterAttack, kCounterAttackDelay);
}

void KOR04::CheckWarning(Handle player) {
  if (bools_[kWarned] || PathPointDistance(player, "warn1", 0) >= kWarningReach) return;
  AudioMessage("misns409.wav", false);
  bools_[kWarned] = true;
}

void KOR04::LaunchCounterAttack() {
  if (!Alive(kCounterAttackTug) || bools_[kCounterAttackLaunched]) return;
  if (!Passed(kCounterAttack) && DistanceToPath(kCounterAttackTug, "warn1") >= kWarningReach) return;
  BuildPieces(kRocketTanks);
  bools_[kCounterAttackLaunched] = true;
  Disarm(kCounterAttack);
}

// Places without a tug are measured too: an empty handle is far from the goal.
void KOR04::FollowTugs() {
  for (int k = 0; k < TugsNeeded(); ++k) {
    if (handles_[kFirstTug + k] != 0) FollowTug(k);
    if (DistanceToPath(Nth(kFirstTug, k), "goal") < kGoalReach && FireOnce(bools_[kFirstTugDelivered + k])) {
      CountUp(ints_[kTugsDelivered]);
    }
  }
}

// A tug seen carrying is sent along the escort path once; a tug lost counts
// once, also after it delivered, and every further loss past a third of the
// tugs needed ends the mission again (the host keeps the first ending).
void KOR04::FollowTug(int k) {
  const Handle tug = handles_[kFirstTug + k];
  if (!bools_[kFirstTugSentOn + k] && IsCarryingCargo(tug)) {
    Goto(tug, "escort", 1);
    bools_[kFirstTugSentOn + k] = true;
  }
  if (Alive(Nth(kFirstTug, k)) || !bools_[kFirstTugCounted + k]) return;
  AudioMessage("misns403.wav", false);
  bools_[kFirstTugCounted + k] = false;
  CountUp(ints_[kTugsLost]);
  if (ints_[kTugsLost] <= ints_[kTugsNeeded] / 3) return;
  EndMission(Ending::kLoss, "misns4l1.des", kLossDelay);
  bools_[kLost] = true;
  bools_[kRebuildObjectives] = true;
}

// Won once the deliveries reach one fewer than the tugs needed: two
// deliveries in one frame must not step over that count.
void KOR04::CheckWin() {
  if (static_cast<long long>(ints_[kTugsDelivered]) < static_cast<long long>(ints_[kTugsNeeded]) - 1 || bools_[kWon])
    return;
  EndMission(Ending::kWin, "misns4w1.des", kWinDelay);
  bools_[kWon] = true;
  bools_[kRebuildObjectives] = true;
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) KOR04; }
