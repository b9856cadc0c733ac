// The sixth campaign mission of the second faction: destroy the target
// building deep in the enemy base. Three minelayers keep laying mines along
// six paths, four reinforcement points send tanks whenever the player comes
// near, interceptors come for the player once a minelayer is shot, and a
// counter-attack starts when the player nears a silo. Destroying the building
// wins once its message ends; losing the player's recycler loses.
//
// Built as the game's KOR06 and the editor's KOR06Editor.
#include <new>

#include "KOR06Slots.h"
#include "MissionKit.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "SetPieces.h"
#include "TeamPlans.h"

namespace {

using namespace kor06;

// Seconds.
constexpr float kFirstMinelayerCheckDelay = 10.0f;
constexpr float kMinelayerCheckInterval = 3.0f;
constexpr float kPlanChangeDelay = 120.0f;
constexpr float kReinforcementCheckInterval = 3.0f;
constexpr float kReinforcementRearm = 300.0f;
constexpr float kLossDelay = 2.0f;

// Distances from the player.
constexpr float kMinefieldWarningRange = 200.0f;
constexpr float kArtilleryWarningRange = 160.0f;
constexpr float kSiloRange = 320.0f;
constexpr float kTargetSightRange = 240.0f;
// A minelayer is filed with the nearest working path; none is nearer than this.
constexpr float kFarthestWorkingPath = 99999.0f;

constexpr int kPlayerScrap = 20;
constexpr int kIdle = 0;  // GetCurrentCommand of a unit whose order is done

constexpr int kWorkingPaths = 3;
constexpr const char* kWorkingPathStarts[kWorkingPaths] = {"m1", "m2", "m3"};
constexpr const char* kWorkingPathRoutes[kWorkingPaths] = {"s1", "s2", "s3"};
// The paths the minelayers are sent along in turn, shared by all three.
constexpr const char* kMineCycle[kMineCycleLength] = {"s1", "s2", "s3", "m1", "m2", "m3"};

// clang-format off
constexpr SetPiece kMinelayers[] = {
    {"avmine", "m1", kEnemyTeam},
    {"avmine", "m2", kEnemyTeam},
    {"avmine", "m3", kEnemyTeam},
};
constexpr SetPiece kEnemyBase[] = {
    {"abmbld", "abmbld",    kEnemyTeam,  Degrees(0), kTarget},
    {"avartl", "avartl3",   kEnemyTeam,  Degrees(0), kFirstArtillery},
    {"avartl", "avartl4",   kEnemyTeam,  Degrees(0), kSecondArtillery},
    {"avturr", "avturr0",   kEnemyTeam,  Degrees(0), kFirstTurret},
    {"avturr", "avturr1",   kEnemyTeam,  Degrees(0), Nth(kFirstTurret, 1)},
    {"avturr", "defender1", kEnemyTeam,  Degrees(0), Nth(kFirstTurret, 2)},
    {"avturr", "defender2", kEnemyTeam,  Degrees(0), Nth(kFirstTurret, 3)},
    {"svrecy", "svrecy",    kPlayerTeam, Degrees(0), kOwnRecycler},
    {"absilo", "absilo2",   kEnemyTeam,  Degrees(0), kSilo},
    {"absilo", "absilo1",   kEnemyTeam},
    {"ablpow", "ablpow1",   kEnemyTeam},
    {"ablpow", "ablpow2",   kEnemyTeam},
    {"ablpow", "ablpow3",   kEnemyTeam},
    {"abtowe", "abtowe1",   kEnemyTeam},
    {"abtowe", "abtowe2",   kEnemyTeam},
    {"abtowe", "abtowe3",   kEnemyTeam},
    {"abtowe", "abtowe4",   kEnemyTeam},
    {"abtowe", "abtowe5",   kEnemyTeam},
    {"abtowe", "abtowe6",   kEnemyTeam},
    {"abhang", "abhang",    kEnemyTeam},
};
constexpr SetPiece kWalkers[] = {
    {"svwalk", "svwalk1", kPlayerTeam, Degrees(315)},
    {"svwalk", "svwalk2", kPlayerTeam, Degrees(315)},
    {"svwalk", "svwalk3", kPlayerTeam, Degrees(315)},
};
// clang-format on

// The base's guns hold their ground, in this order.
constexpr HandleSlot kDefenders[] = {kFirstArtillery,      kSecondArtillery, Nth(kFirstTurret, 2),
                                     Nth(kFirstTurret, 3), kFirstTurret,     Nth(kFirstTurret, 1)};
constexpr const char* kCounterAttack[] = {"bvltnk", "bvltnk", "bvtank", "bvtank", "bvrckt"};

// A reinforcement point sends two tanks and a turret tank whenever the player
// comes within its radius of the path's start, then waits to re-arm: the far
// points count from their last check, the near ones from the build.
enum class Rearm { kFromLastCheck, kFromNow };
struct ReinforcementPoint {
  const char* path;
  Bool closed;
  Float check;
  float radius;
  Rearm rearm;
};
// clang-format off
constexpr ReinforcementPoint kReinforcementPoints[] = {
    {"counter2", kFirstReinforcementPointClosed,         kFirstReinforcementCheck,         320.0f, Rearm::kFromLastCheck},
    {"counter3", Nth(kFirstReinforcementPointClosed, 1), Nth(kFirstReinforcementCheck, 1), 320.0f, Rearm::kFromLastCheck},
    {"counter4", Nth(kFirstReinforcementPointClosed, 2), Nth(kFirstReinforcementCheck, 2), 160.0f, Rearm::kFromNow},
    {"counter5", Nth(kFirstReinforcementPointClosed, 3), Nth(kFirstReinforcementCheck, 3), 160.0f, Rearm::kFromNow},
};
// clang-format on
constexpr const char* kReinforcementUnits[] = {"bvtank", "bvtank", "bvturr"};

class KOR06 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    Disarm(kPlanChange);
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void ShowObjectives();
  void ReadPlayer();
  void BuildBase();
  void FollowOwnRecycler();
  void WarnOfMinefield();
  void ChangePlan();
  void WorkMinelayers();
  void RunReinforcementPoints();
  void WarnOfArtillery();
  void LaunchCounterAttack();
  void CheckTargetFound();
  bool CheckWin();  // true while the win message plays: the rest of the frame waits
  void CheckLoss();

  void FileMinelayer(Handle h);
  void SendInterceptors();
  void SendNextMinePath(Handle minelayer);
  void RunReinforcementPoint(const ReinforcementPoint& point);

  Handle BuildEnemy(const char* odf, const char* path) { return PlaceAtPath(odf, kEnemyTeam, path, Degrees(0)); }
  float PlayerTo(const char* path, int point) { return SlotPathDistance(player_, path, point); }
  float PlayerToSlot(HandleSlot k) { return DistanceTo(k, player_); }

  // Read afresh at the start of every frame's script, never saved.
  Handle player_ = 0;
};

// ---- filing new objects ----

void KOR06::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h);
  if (o.team == kPlayerTeam) return;
  if (o.team == kEnemyTeam && o.IsClass("CLASS_MINELAYER")) FileMinelayer(h);
}

// Each path nearer than the best so far orders the minelayer there at once:
// the last order is the nearest path's.
void KOR06::FileMinelayer(Handle h) {
  float best = kFarthestWorkingPath;
  int chosen = 0;
  for (int k = 0; k < kWorkingPaths; ++k) {
    const float distance = PathPointDistance(h, kWorkingPathStarts[k], 1);
    if (distance >= best) continue;
    best = distance;
    chosen = k;
    Goto(h, kWorkingPathRoutes[k], 1);
  }
  handles_[kFirstMinelayer + chosen] = h;
  ints_[kNextMinePath] = chosen;
}

// ---- the frame ----

void KOR06::Update() {
  StandardFramePrologue();

  ShowObjectives();
  ReadPlayer();
  BuildBase();
  FollowOwnRecycler();
  WarnOfMinefield();
  ChangePlan();
  WorkMinelayers();
  RunReinforcementPoints();
  WarnOfArtillery();
  LaunchCounterAttack();
  CheckTargetFound();
  if (CheckWin()) return;
  CheckLoss();
}

void KOR06::ShowObjectives() {
  if (!bools_[kRebuildObjectives]) return;
  ::ShowObjectives({{"misns601.otf", DoneIf(bools_[kTargetFound])}, {"misns602.otf", DoneIf(bools_[kWinPending])}});
  bools_[kRebuildObjectives] = false;
}

void KOR06::ReadPlayer() { player_ = GetPlayerHandle(); }

// The reinforcement points check from the start, however the game began.
void KOR06::BuildBase() {
  if (bools_[kSetPiecesBuilt]) return;
  ints_[kNextMinePath] = 0;
  ArmTimer(kPlanChange, kPlanChangeDelay);
  BuildPieces(kMinelayers);
  BuildPieces(kEnemyBase);
  BuildObject(kNavCameraOdf, kPlayerTeam, "apcamr0");
  BuildPieces(kWalkers);
  for (HandleSlot slot : kDefenders) Defend(handles_[slot], 1);
  SetScrap(kPlayerTeam, kPlayerScrap);
  ArmTimer(kNextMinelayerCheck, kFirstMinelayerCheckDelay);
  for (const ReinforcementPoint& point : kReinforcementPoints) floats_[point.check] = GameTime();
  AudioMessage("misns601.wav", false);
  bools_[kRebuildObjectives] = true;
  bools_[kSetPiecesBuilt] = true;
}

void KOR06::FollowOwnRecycler() { handles_[kOwnRecycler] = engine.recycler(kPlayerTeam); }

void KOR06::WarnOfMinefield() {
  if (bools_[kMinefieldWarned]) return;
  for (const char* start : kWorkingPathStarts) {
    if (PlayerTo(start, 1) >= kMinefieldWarningRange) continue;
    AudioMessage("misns602.wav", false);
    bools_[kMinefieldWarned] = true;
    return;
  }
}

void KOR06::ChangePlan() {
  if (!Passed(kPlanChange)) return;
  SetTeamPlan(engine, kEnemyTeam, "misns6.aip");
  Disarm(kPlanChange);
}

void KOR06::WorkMinelayers() {
  if (!Passed(kNextMinelayerCheck)) return;
  for (int k = 0; k < kWorkingPaths; ++k) {
    const Handle minelayer = handles_[kFirstMinelayer + k];
    if (!Alive(Nth(kFirstMinelayer, k))) continue;
    if (GetLastEnemyShot(minelayer) > 0.0f && !bools_[kInterceptorsSent]) SendInterceptors();
    if (GetCurrentCommand(minelayer) == kIdle) SendNextMinePath(minelayer);
  }
  ArmTimer(kNextMinelayerCheck, kMinelayerCheckInterval);
}

void KOR06::SendInterceptors() {
  bools_[kInterceptorsSent] = true;
  for (const char* path : {"counter1", "counter2"}) Attack(BuildEnemy("bvraz", path), player_, 1);
}

// A load keeps the position within the cycle (kSavedRanges).
void KOR06::SendNextMinePath(Handle minelayer) {
  int& next = ints_[kNextMinePath];
  Mine(minelayer, kMineCycle[next], 1);
  next = (next + 1) % kMineCycleLength;
}

void KOR06::RunReinforcementPoints() {
  for (const ReinforcementPoint& point : kReinforcementPoints) RunReinforcementPoint(point);
}

void KOR06::RunReinforcementPoint(const ReinforcementPoint& point) {
  if (bools_[point.closed] || !Passed(point.check)) return;
  float& check = floats_[point.check];
  if (PlayerTo(point.path, 0) >= point.radius) {
    check = GameTime() + kReinforcementCheckInterval;
    return;
  }
  for (const char* odf : kReinforcementUnits) BuildEnemy(odf, point.path);
  check = (point.rearm == Rearm::kFromLastCheck ? check : GameTime()) + kReinforcementRearm;
}

void KOR06::WarnOfArtillery() {
  if (bools_[kArtilleryWarned]) return;
  if (PlayerToSlot(kFirstArtillery) >= kArtilleryWarningRange &&
      PlayerToSlot(kSecondArtillery) >= kArtilleryWarningRange) {
    return;
  }
  bools_[kArtilleryWarned] = true;
  AudioMessage("misns605.wav", false);
}

void KOR06::LaunchCounterAttack() {
  if (bools_[kCounterAttackLaunched] || PlayerToSlot(kSilo) >= kSiloRange) return;
  for (const char* odf : kCounterAttack) Goto(BuildEnemy(odf, "counter_attack"), "counter_attack_path", 1);
  AudioMessage("misns603.wav", false);
  bools_[kCounterAttackLaunched] = true;
}

void KOR06::CheckTargetFound() {
  if (bools_[kTargetFound] || PlayerToSlot(kTarget) >= kTargetSightRange) return;
  bools_[kTargetFound] = true;
  bools_[kRebuildObjectives] = true;
  SetObjectiveOn(handles_[kTarget]);
}

// The win is called once: the won latch keeps a target that stays gone from
// starting the win over.
bool KOR06::CheckWin() {
  if (!bools_[kWinPending] && !bools_[kWon] && !Alive(kTarget)) {
    ints_[kWinMessage] = AudioMessage("misns609.wav", false);
    bools_[kWon] = true;
    bools_[kWinPending] = true;
    bools_[kRebuildObjectives] = true;
  }
  if (!bools_[kWinPending]) return false;
  if (!MessagesDone({ints_[kWinMessage]})) return true;
  EndMission(Ending::kWin, "misns6w1.des");
  bools_[kWinPending] = false;
  return false;
}

void KOR06::CheckLoss() {
  if (bools_[kLost] || Alive(kOwnRecycler)) return;
  bools_[kLost] = true;
  EndMission(Ending::kLoss, "misns6l1.des", kLossDelay);
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) KOR06; }
