// The first campaign mission of the second faction. The player holds a base
// south of a team-2 outpost (factory, silo, recycler). Three minutes in, the
// enemy recycler sets out with five escorts along one of three passes to
// escape to a safe point. A player unit within 160 of it turns the convoy
// back: the recycler deploys at a geyser near the outpost and team 2 takes an
// AI plan and a stream of reinforcements from its factory. Destroying the
// factory, the silo and the recycler wins; the recycler escaping or the
// player's recycler dying loses. Three minutes after the enemy recycler dies
// a small cavalry group rides in along one of two paths.
//
// Built as the game's KOR01 and the editor's KOR01Editor.
#include <new>

#include "KOR01Slots.h"
#include "MissionKit.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "Random.h"
#include "SetPieces.h"
#include "TeamPlans.h"

namespace {

using namespace kor01;

// Distances that move the script on.
constexpr float kSpottingRange = 160.0f;     // a player unit this near the recycler turns the convoy back
constexpr float kGeyserReach = 40.0f;        // the retreating recycler at the deployment geyser
constexpr float kWalkerCutOffReach = 40.0f;  // the walker at its nav camera
constexpr float kConvoyNearMark = 56.0f;     // the convoy at the walker's camera or its pass exit
constexpr float kHalfwayReach = 80.0f;
constexpr float kSafePointReach = 48.0f;
constexpr float kCavalryNearCutOff = 160.0f;
constexpr float kCavalryAtBase = 40.0f;

// Seconds.
constexpr float kConvoyDelay = 180.0f;
constexpr float kCavalryDelay = 180.0f;

// Timers that wait for an event to set them.
constexpr float kConvoyNotYet = 1e10f;
constexpr float kCavalryNotYet = 1e9f;
constexpr float kNoReinforcement = 1e11f;

constexpr int kPlayerScrap = 20;
constexpr int kEnemyScrap = 50;
// The camera on the escaping recycler: its offset from it.
constexpr float kEscapeCameraX = 12.0f;
constexpr float kEscapeCameraY = 5.0f;
constexpr float kEscapeCameraZ = 12.0f;

constexpr int kEscortCount = 5;
constexpr int kPassCount = 3;
constexpr int kReinforcementCount = 11;
constexpr int kScavengerCount = 2;
constexpr int kLastOrderPriority = 1000;

constexpr const char* kPassPaths[kPassCount] = {"upperpath", "midpath", "lowerpath"};
// The walker's camera sees the convoy go by on its pass.
constexpr const char* kConvoyPassingCutOff[kPassCount] = {"misns117.wav", "misns116.wav", "misns115.wav"};

// clang-format off
constexpr SetPiece kOutpost[] = {
    {.odf = "avmuf", .path = "avmuf", .team = kEnemyTeam, .slot = kFactory, .then = GotoObjectNamed("avmufgeyser")},
    {"absilo", "absilo",  kEnemyTeam,  Degrees(290), kSilo},
    {"avrecy", "avrecy",  kEnemyTeam,  Degrees(0),   kEnemyRecycler},
    {"svrecy", "svrecy",  kPlayerTeam, Degrees(180), kOwnRecycler},
    {"ablpow", "ablpow1", kEnemyTeam,  Degrees(20)},
    {"ablpow", "ablpow2", kEnemyTeam,  Degrees(90)},
    {"abtowe", "abtowe1", kEnemyTeam,  Degrees(0)},
    {"abtowe", "abtowe2", kEnemyTeam,  Degrees(180)},
    {"avturr", "avturr1", kEnemyTeam,  Degrees(225)},
    {"avturr", "avturr2", kEnemyTeam,  Degrees(225)},
    {"avturr", "avturr3", kEnemyTeam,  Degrees(225)},
};
// The escorts: three fighters and four tanks, of which the last two stay home.
constexpr SetPiece kConvoy[] = {
    {"avfigh", "avfigh3", kEnemyTeam, Degrees(225), kFirstEscort},
    {"avfigh", "avfigh4", kEnemyTeam, Degrees(225), Nth(kFirstEscort, 1)},
    {"avfigh", "avfigh5", kEnemyTeam, Degrees(225), Nth(kFirstEscort, 2)},
    {"avtank", "avtank5", kEnemyTeam, Degrees(225), Nth(kFirstEscort, 3)},
    {"avtank", "avtank6", kEnemyTeam, Degrees(225), Nth(kFirstEscort, 4)},
    {"avtank", "avtank7", kEnemyTeam, Degrees(225), Nth(kFirstEscort, 5)},
    {"avtank", "avtank8", kEnemyTeam, Degrees(225), Nth(kFirstEscort, 6)},
};
constexpr SetPiece kHomeDefenders[] = {
    {"svtank", "tank1", kPlayerTeam},
    {"svtank", "tank2", kPlayerTeam},
    {"svfigh", "figh1", kPlayerTeam},
    {"svturr", "turr1", kPlayerTeam},
    {"svturr", "turr2", kPlayerTeam},
};
constexpr SetPiece kNavCameras[] = {
    {kNavCameraOdf, "apcamr0", kPlayerTeam, Degrees(0), kNavHomeBase, Placement::kObject},
    {kNavCameraOdf, "walkcam1", kPlayerTeam, Degrees(0), kNavWalkerCutOff, Placement::kObject},
    {kNavCameraOdf, "hidcamupper", kPlayerTeam, Degrees(0), kNavUpperExit, Placement::kObject},
    {kNavCameraOdf, "hidcammiddle", kPlayerTeam, Degrees(0), kNavMiddleExit, Placement::kObject},
    {kNavCameraOdf, "hidcamlower", kPlayerTeam, Degrees(0), kNavLowerExit, Placement::kObject},
};
struct NavName {
  int slot;
  const char* name;
};
constexpr NavName kNavNames[] = {
    {kNavWalkerCutOff, "Walker Cut Off"},  {kNavOutpost, "American Outpost"}, {kNavUpperExit, "Upper Pass Exit"},
    {kNavMiddleExit, "Middle Pass Exit"}, {kNavLowerExit, "Lower Pass Exit"}, {kNavHomeBase, "Home Base"},
};
// clang-format on

// A reinforcement: the unit, whether it also needs the silo standing, and its
// delay after the recycler deployed or after it died on the road.
struct Reinforcement {
  const char* odf;
  bool needsSilo;
  float afterDeployment;
  float afterRecyclerLost;
};
// clang-format off
constexpr Reinforcement kReinforcements[kReinforcementCount] = {
    {"avtank", false, 25.0f, 25.0f},    {"avfigh", false, 30.0f, 35.0f},    {"avfigh", false, 35.0f, 40.0f},
    {"avtank", false, 90.0f, 90.0f},    {"avfigh", false, 95.0f, 95.0f},    {"avtank", false, 100.0f, 100.0f},
    {"avtank", true, 190.0f, 190.0f},   {"avtank", true, 195.0f, 195.0f},   {"avfigh", true, 200.0f, 200.0f},
    {"avturr", false, 60.0f, 60.0f},    {"avturr", false, 75.0f, 75.0f}};
// clang-format on

class KOR01 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    floats_[kConvoyDeparture] = kConvoyNotYet;
    floats_[kCavalryArrival] = kCavalryNotYet;
    for (int k = 0; k < kReinforcementCount; ++k) floats_[kFirstReinforcement + k] = kNoReinforcement;
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildSetPieces();
  void FollowProductionBuildings();
  void ShowObjectives();
  void SendConvoy();
  void CheckWalkerAtCutOff();
  void CheckConvoyAtPassExit();
  void CheckConvoySpotted();
  void DeployRecyclerAtGeyser();
  void RecallEscorts();
  void CheckRecyclerLostOnTheRoad();
  void SendReinforcements();
  void CheckEnemyLosses();
  void CheckWin();
  void CheckConvoyPassingCutOff();
  void CheckConvoyHalfway();
  void CheckRecyclerEscaped();
  void CheckOwnRecyclerLost();
  void RunCavalry();

  void BuildEnemyOutpost();
  void BuildConvoyAndWalker();
  void BuildNavCamerasAndDefenders();
  Goal FirstObjective(bool& shown);
  void ScheduleReinforcements(bool afterDeployment);
  void SendCavalryAlong(int pathChoice);
  bool CavalryWithin(float distance, HandleSlot mark);

  float RecyclerTo(const char* path) { return DistanceToPath(kEnemyRecycler, path); }
  [[nodiscard]] int Pass() const { return ints_[kPass] >= 0 && ints_[kPass] < kPassCount ? ints_[kPass] : 0; }
};

static_assert(kFirstReinforcementSent + kReinforcementCount - 1 < kRecyclerLostOnTheRoad);
static_assert(kFirstReinforcement + kReinforcementCount == kFloatCount);
static_assert(kFirstEscort + kEscortCount + 1 < kSilo);

// ---- filing new objects ----

// Turret tanks that team 2 turns out once its recycler has deployed roam.
void KOR01::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h);
  if (o.team == kPlayerTeam) return;
  if (o.IsClass("CLASS_TURRETTANK") && bools_[kRecyclerDeployed]) Roam(h);
}

// ---- the frame ----

void KOR01::Update() {
  StandardFramePrologue();

  BuildSetPieces();
  FollowProductionBuildings();
  ShowObjectives();
  SendConvoy();
  CheckWalkerAtCutOff();
  CheckConvoyAtPassExit();
  CheckConvoySpotted();
  DeployRecyclerAtGeyser();
  RecallEscorts();
  CheckRecyclerLostOnTheRoad();
  SendReinforcements();
  CheckEnemyLosses();
  CheckWin();
  CheckConvoyPassingCutOff();
  CheckConvoyHalfway();
  CheckRecyclerEscaped();
  CheckOwnRecyclerLost();
  RunCavalry();
}

void KOR01::BuildSetPieces() {
  if (bools_[kSetPiecesBuilt]) return;
  bools_[kSetPiecesBuilt] = true;
  AudioMessage("misns101.wav", false);
  handles_[kDeployGeyser] = GetHandle("eggeizr10");
  BuildEnemyOutpost();
  BuildConvoyAndWalker();
  BuildNavCamerasAndDefenders();
  ArmTimer(kConvoyDeparture, kConvoyDelay);
  SetScrap(kPlayerTeam, kPlayerScrap);
  SetScrap(kEnemyTeam, kEnemyScrap);
  // Drawn back to back: both come from the same clock-seeded draw.
  ints_[kPass] = RandomIntUpTo(kPassCount - 1);
  ints_[kCavalryPath] = RandomIntUpTo(3);
  bools_[kRebuildObjectives] = true;
}

void KOR01::BuildEnemyOutpost() { BuildPieces(kOutpost); }

void KOR01::BuildConvoyAndWalker() {
  Goto(handles_[kOwnRecycler], GetHandle("recygeyser"), 1);
  SetScrap(kEnemyTeam, kEnemyScrap);
  SetScrap(kPlayerTeam, kPlayerScrap);
  BuildPieces(kConvoy);
  handles_[kNavOutpost] = BuildObject(kNavCameraOdf, kPlayerTeam, "ambase");
  handles_[kWalker] = PlaceAtPath("svwalk", kPlayerTeam, "spawnwalker1", Degrees(180));
}

void KOR01::BuildNavCamerasAndDefenders() {
  // The cameras are named once all stand, the outpost's among them.
  BuildPieces(kNavCameras);
  for (const NavName& nav : kNavNames) SetObjectiveName(handles_[nav.slot], nav.name);
  // The convoy leaves with two tanks only: the last two stay home.
  RemoveObject(handles_[kFirstEscort + kEscortCount]);
  RemoveObject(handles_[kFirstEscort + kEscortCount + 1]);
  BuildPieces(kHomeDefenders);
}

// A replacement building counts as the same objective.
void KOR01::FollowProductionBuildings() {
  handles_[kOwnRecycler] = engine.recycler(kPlayerTeam);
  handles_[kEnemyRecycler] = engine.recycler(kEnemyTeam);
  handles_[kFactory] = engine.factory(kEnemyTeam);
}

// The first line: stop the recycler. It turns red once the recycler has
// deployed (it got away from the road) and stays red until the win, when it
// is no longer shown.
Goal KOR01::FirstObjective(bool& shown) {
  shown = true;
  if (bools_[kRecyclerEscaped] || (bools_[kRecyclerDeployed] && !bools_[kWon])) return Goal::kFailed;
  if (!bools_[kRecyclerDeployed]) return DoneIf(!Alive(kEnemyRecycler));
  shown = false;
  return Goal::kOpen;
}

void KOR01::ShowObjectives() {
  if (!bools_[kRebuildObjectives]) return;
  bools_[kRebuildObjectives] = false;
  ClearObjectives();
  bool shown = false;
  const Goal first = FirstObjective(shown);
  if (shown) AddObjectiveLine("misns101.otf", first);

  bool outpostDown = !Alive(kFactory) && !Alive(kSilo);
  if (bools_[kRecyclerDeployed]) outpostDown = outpostDown && !Alive(kEnemyRecycler);
  AddObjectiveLine("misns102.otf", DoneIf(outpostDown));

  Goal own = DoneIf(bools_[kWon]);
  if (!Alive(kOwnRecycler)) own = Goal::kFailed;
  AddObjectiveLine("misns103.otf", own);
}

void KOR01::SendConvoy() {
  if (bools_[kConvoyOut] || !Passed(kConvoyDeparture)) return;
  bools_[kConvoyOut] = true;
  Goto(handles_[kEnemyRecycler], kPassPaths[Pass()], 1);
  for (int k = 0; k < kEscortCount; ++k) {
    Follow(handles_[kFirstEscort + k], handles_[kEnemyRecycler], 1);
    SetIndependence(handles_[kFirstEscort + k], 1);
  }
  AudioMessage("misns125.wav", false);
}

void KOR01::CheckWalkerAtCutOff() {
  if (bools_[kWalkerAtCutOff] || bools_[kConvoyAtExit] || !Alive(kEnemyRecycler)) return;
  if (Distance(kWalker, kNavWalkerCutOff) >= kWalkerCutOffReach) return;
  bools_[kWalkerAtCutOff] = true;
  AudioMessage("misns123.wav", false);
}

void KOR01::CheckConvoyAtPassExit() {
  if (bools_[kConvoyAtExit] || !bools_[kConvoyHalfway]) return;
  const HandleSlot exits[kPassCount] = {kNavUpperExit, kNavMiddleExit, kNavLowerExit};
  if (Distance(kEnemyRecycler, exits[Pass()]) >= kConvoyNearMark) return;
  bools_[kConvoyAtExit] = true;
  AudioMessage("misns124.wav", false);
}

// The nearest enemy is looked for until the convoy is spotted; the one that
// spotted it is the one the first escort goes for.
void KOR01::CheckConvoySpotted() {
  if (!bools_[kConvoySpotted] && !bools_[kConvoyAtExit]) {
    handles_[kSpotter] = NearestEnemy(handles_[kEnemyRecycler]);
    if (Distance(kSpotter, kEnemyRecycler) < kSpottingRange) {
      bools_[kConvoySpotted] = true;
      AudioMessage("misns114.wav", false);
    }
  }
  if (!bools_[kConvoySpotted] || bools_[kConvoyTurnedBack]) return;
  bools_[kConvoyTurnedBack] = true;
  Goto(handles_[kEnemyRecycler], "retreat1", 1);
  Attack(handles_[kFirstEscort], handles_[kSpotter], 1);
  Follow(handles_[kFirstEscort + 1], handles_[kFirstEscort], 1);
  SetIndependence(handles_[kFirstEscort], 1);
  SetIndependence(handles_[kFirstEscort + 1], 1);
}

void KOR01::DeployRecyclerAtGeyser() {
  if (!bools_[kRecyclerDeployed] && bools_[kConvoySpotted] && Distance(kEnemyRecycler, kDeployGeyser) < kGeyserReach) {
    bools_[kRecyclerDeployed] = true;
    Goto(handles_[kEnemyRecycler], handles_[kDeployGeyser], 1);
    SetTeamPlan(engine, "misn09.aip");
    SetObjectiveOn(handles_[kEnemyRecycler]);
    SetObjectiveOn(handles_[kSilo]);
    SetObjectiveOn(handles_[kFactory]);
    AudioMessage("misns106.wav", false);
    ScheduleReinforcements(true);
    bools_[kRebuildObjectives] = true;
  }
  if (!bools_[kRecyclerDeployed] || bools_[kDeployedRecyclerMarked]) return;
  // The building that the recycler unfolds into is a new object to mark.
  if (!SlotIsClass(kEnemyRecycler, "CLASS_RECYCLER")) return;
  bools_[kDeployedRecyclerMarked] = true;
  SetObjectiveOn(handles_[kEnemyRecycler]);
}

void KOR01::RecallEscorts() {
  if (bools_[kEscortsRecalled] || Alive(kEnemyRecycler)) return;
  bools_[kEscortsRecalled] = true;
  for (int k = 0; k < 3; ++k) Goto(handles_[kFirstEscort + k], handles_[kFactory], kLastOrderPriority);
}

void KOR01::CheckRecyclerLostOnTheRoad() {
  if (bools_[kRecyclerLostOnTheRoad] || bools_[kRecyclerDeployed] || Alive(kEnemyRecycler)) return;
  bools_[kRecyclerLostOnTheRoad] = true;
  SetTeamPlan(engine, "misn14.aip");
  for (int k = 0; k < kScavengerCount; ++k) {
    handles_[kFirstScavenger + k] = PlaceNear("avscav", kEnemyTeam, handles_[kFactory]);
  }
  SetObjectiveOn(handles_[kSilo]);
  SetObjectiveOn(handles_[kFactory]);
  AudioMessage("misns105.wav", false);
  ScheduleReinforcements(false);
  bools_[kRebuildObjectives] = true;
}

void KOR01::ScheduleReinforcements(bool afterDeployment) {
  for (int k = 0; k < kReinforcementCount; ++k) {
    const Reinforcement& r = kReinforcements[k];
    ArmTimer(Nth(kFirstReinforcement, k), (afterDeployment ? r.afterDeployment : r.afterRecyclerLost));
  }
}

// A wave whose building is down waits: a rebuilt factory still sends it.
void KOR01::SendReinforcements() {
  for (int k = 0; k < kReinforcementCount; ++k) {
    const Reinforcement& r = kReinforcements[k];
    bool& sent = bools_[kFirstReinforcementSent + k];
    if (sent || !Passed(Nth(kFirstReinforcement, k)) || !Alive(kFactory)) continue;
    if (r.needsSilo && !Alive(kSilo)) continue;
    sent = true;
    PlaceNear(r.odf, kEnemyTeam, handles_[kFactory]);
  }
}

void KOR01::CheckEnemyLosses() {
  if (!bools_[kEnemyRecyclerLost] && !Alive(kEnemyRecycler)) {
    bools_[kEnemyRecyclerLost] = true;
    ArmTimer(kCavalryArrival, kCavalryDelay);
  }
  if (!bools_[kFactoryLost] && !Alive(kFactory)) {
    bools_[kFactoryLost] = true;
    AudioMessage("misns108.wav", false);
    bools_[kFactoryObjectiveDone] = true;
  }
  if (!bools_[kSiloLost] && !Alive(kSilo)) {
    bools_[kSiloLost] = true;
    bools_[kSiloObjectiveDone] = true;
    AudioMessage("misns107.wav", false);
  }
  if (bools_[kFactoryObjectiveDone] && bools_[kSiloObjectiveDone]) bools_[kRebuildObjectives] = true;
}

void KOR01::CheckWin() {
  if (!bools_[kWon] && bools_[kFactoryLost] && bools_[kSiloLost] && bools_[kEnemyRecyclerLost]) {
    bools_[kWon] = true;
    bools_[kRebuildObjectives] = true;
  }
  if (!bools_[kWon]) return;
  if (!bools_[kWinMessageStarted]) {
    bools_[kWinMessageStarted] = true;
    ints_[kWinMessage] = AudioMessage("misns110.wav", false);
  }
  EndAfterMessages(bools_[kWon], {ints_[kWinMessage]}, Ending::kWin, "misns1w1.des");
}

void KOR01::CheckConvoyPassingCutOff() {
  if (bools_[kConvoyPassedCutOff] || Distance(kEnemyRecycler, kNavWalkerCutOff) >= kConvoyNearMark) return;
  bools_[kConvoyPassedCutOff] = true;
  AudioMessage(kConvoyPassingCutOff[Pass()], false);
}

void KOR01::CheckConvoyHalfway() {
  if (bools_[kConvoyHalfway]) return;
  const char* message = nullptr;
  if (RecyclerTo("halfwayupper") < kHalfwayReach) message = "misns102.wav";
  else if (RecyclerTo("halfwaymid") < kHalfwayReach) message = "misns103.wav";
  else if (RecyclerTo("halfwaylower") < kHalfwayReach) message = "misns104.wav";
  if (!message) return;
  bools_[kConvoyHalfway] = true;
  AudioMessage(message, false);
}

void KOR01::CheckRecyclerEscaped() {
  if (!bools_[kRecyclerEscaped] && bools_[kConvoyAtExit] && RecyclerTo("safepoint") < kSafePointReach) {
    bools_[kRecyclerEscaped] = true;
    ints_[kEscapeMessageOne] = AudioMessage("misns109.wav", false);
    ints_[kEscapeMessageTwo] = AudioMessage("misns111.wav", false);
    bools_[kRebuildObjectives] = true;
    CameraReady();
    CameraObject(handles_[kEnemyRecycler], kEscapeCameraX, kEscapeCameraY, kEscapeCameraZ, handles_[kEnemyRecycler]);
  }
  EndAfterMessages(bools_[kRecyclerEscaped], {ints_[kEscapeMessageOne], ints_[kEscapeMessageTwo]}, Ending::kLoss,
                   "misns1l1.des");
}

void KOR01::CheckOwnRecyclerLost() {
  if (!bools_[kOwnRecyclerLost] && !Alive(kOwnRecycler)) {
    bools_[kOwnRecyclerLost] = true;
    ints_[kRecyclerLossMessageOne] = AudioMessage("misns112.wav", false);
    ints_[kRecyclerLossMessageTwo] = AudioMessage("misns113.wav", false);
    bools_[kRebuildObjectives] = true;
  }
  EndAfterMessages(bools_[kOwnRecyclerLost], {ints_[kRecyclerLossMessageOne], ints_[kRecyclerLossMessageTwo]},
                   Ending::kLoss, "misns1l2.des");
}

void KOR01::RunCavalry() {
  if (!bools_[kCavalrySent] && Passed(kCavalryArrival)) {
    bools_[kCavalrySent] = true;
    floats_[kCavalryArrival] = kNoReinforcement;
    const char* const kRiders[] = {"avfigh", "avtank", "avfigh"};
    for (int k = 0; k < 3; ++k)
      handles_[kFirstCavalry + k] = PlaceAtPath(kRiders[k], kEnemyTeam, "cavspawn", Degrees(0));
    AudioMessage("misns122.wav", false);
  }
  if (bools_[kCavalrySent] && !bools_[kCavalryOrdered]) {
    bools_[kCavalryOrdered] = true;
    SendCavalryAlong(ints_[kCavalryPath]);
  }
  if (bools_[kCavalryOnPathOne] && !bools_[kCavalryCutOffMessage] &&
      CavalryWithin(kCavalryNearCutOff, kNavWalkerCutOff)) {
    bools_[kCavalryCutOffMessage] = true;
    AudioMessage("misns118.wav", false);
  }
  // The second path ends at the player's base: its message comes as the riders arrive there.
  if (bools_[kCavalryOnPathTwo] && !bools_[kCavalryBaseMessage] && CavalryWithin(kCavalryAtBase, kNavHomeBase)) {
    bools_[kCavalryBaseMessage] = true;
    AudioMessage("misns119.wav", false);
  }
}

void KOR01::SendCavalryAlong(int pathChoice) {
  const bool first = pathChoice % 2 == 0;
  for (int k = 0; k < 3; ++k) Goto(handles_[kFirstCavalry + k], first ? "cavpath1" : "cavpath2", 1);
  bools_[first ? kCavalryOnPathOne : kCavalryOnPathTwo] = true;
}

bool KOR01::CavalryWithin(float distance, HandleSlot mark) {
  for (int k = 0; k < 3; ++k) {
    if (Distance(Nth(kFirstCavalry, k), mark) < distance) return true;
  }
  return false;
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) KOR01; }
