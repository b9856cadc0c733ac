// The ninth campaign mission of the first faction: a race for an alien relic.
// The relic lies in the open and repairs itself every second. The player must
// bring it, carried by one of the player's units, within 80 of the player's
// recycler. An enemy tug goes for it along one of seven routes, chosen by
// which of seven geyser posts is nearest the relic, picks it up and takes it
// home. The relic brought within 80 of the enemy recycler, the relic
// destroyed, or the player's recycler destroyed, loses.
//
// Built as the game's ORLA09 and the editor's ORLA09Editor.
#include <new>

#include "CameraMoves.h"
#include "MissionKit.h"
#include "ORLA09Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "SetPieces.h"
#include "SlotFiling.h"
#include "TeamPlans.h"

namespace {

using namespace orla09;

// Distances that move the script on.
constexpr float kRelicMarkReach = 80.0f;        // the player this near the relic marks it
constexpr float kTurretTankHomeGap = 24.0f;     // turret tank 3 this far from the enemy recycler
constexpr float kTugReach = 80.0f;              // the tug at the relic or at its post
constexpr float kTugBackAtPost = 40.0f;         // a tug this near its post is sent to it
constexpr float kStrikeAtPlayerRange = 160.0f;  // the player this near post 1 draws the strike
constexpr float kHomeReach = 80.0f;             // the relic at either recycler

// Seconds.
constexpr float kRelicTakenCameraSeconds = 6.0f;
constexpr float kArrivalCheckInterval = 3.0f;
constexpr float kStrikeInterval = 150.0f;
constexpr float kRepairInterval = 1.0f;
constexpr float kEndDelay = 15.0f;
// The first strike comes at this game time, not this long after the build.
constexpr float kFirstStrikeAt = 180.0f;
constexpr float kRelicTakenCameraNotYet = 9999999.0f;
constexpr float kUnusedFourValue = 4.0f;

constexpr int kRelicRepair = 100;
constexpr int kEnemyPlanScrap = 15;  // the second plan needs more scrap than this
constexpr int kPlayerScrap = 30;
constexpr int kPlayerPilots = 10;
constexpr int kEnemyScrap = 40;
constexpr int kEnemyPilots = 40;

// The opening: a glide from above the spinner down past it.
constexpr Vector kSpinnerAt{0.0f, 300.0f, 0.0f};
constexpr Vector kGlideFrom{0.0f, 50.0f, 0.0f};
constexpr Vector kGlideTo{0.0f, -20.0f, 0.0f};
constexpr float kGlideSpeed = 120.0f;
// The orbits around the relic taken and around the enemy recycler.
constexpr Vector kRelicOrbit{50.0f, 5.0f, 0.0f};
constexpr Vector kLossOrbit{100.0f, 10.0f, 0.0f};
constexpr float kOrbitTurn = -25.0f;

constexpr int kNoBool = -1;

// clang-format off
constexpr SetPiece kRelicPiece = {"hbsavchunk", "relic", kNeutralTeam, Degrees(0), kRelic};
constexpr SetPiece kRecyclers[] = {
    {"svrecy", "svrecy", kEnemyTeam,  Degrees(270), kEnemyRecycler},
    {"avrecy", "avrecy", kPlayerTeam, Degrees(45),  kOwnRecycler},
};
constexpr SetPiece kEnemyBase[] = {
    {"svartl", "svartl1", kEnemyTeam, Degrees(0),   kHowitzer1},
    {"svartl", "svartl2", kEnemyTeam, Degrees(0),   kHowitzer2},
    {"svmuf",  "svmuf",   kEnemyTeam, Degrees(270), kEnemyFactory},
    {"sbbarr", "sbbarr1", kEnemyTeam, Degrees(110)},
    {"sbbarr", "sbbarr2", kEnemyTeam, Degrees(110)},
    {"svcnst", "svcnst",  kEnemyTeam, Degrees(110)},
    {"sbsilo", "sbsilo",  kEnemyTeam, Degrees(0)},
};
constexpr SetPiece kFlashCannon = {"apQXRflsh", "FlashCannonSpawn", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject};

// The seven posts, and the bools of the route each post chooses (1 to 7).
constexpr HandleSlot Post(int route) { return HandleSlot(kFirstPost + route - 1); }
constexpr int NearestBool(int route) { return kFirstNearestPost + route - 1; }
constexpr int TakenBool(int route) { return kFirstRouteTaken + route - 1; }
constexpr int SentBackBool(int route) { return kFirstSentBack + route - 2; }

// The geyser taps: two at the enemy's artillery posts and the seven posts
// that choose the tug's route, each on the geyser of that label.
// The host is asked for each tap, geyser or none, and says nothing of one it
// cannot build.
constexpr GeyserTap kGeyserTaps[] = {
    {"post1_geyser", kPost1GeyserTap}, {"post3_geyser", kPost3GeyserTap},
    {"geyser1", Post(1)}, {"geyser2", Post(2)}, {"geyser3", Post(3)}, {"geyser4", Post(4)},
    {"geyser5", Post(5)}, {"geyser6", Post(6)}, {"geyser7", Post(7)},
};

// The tug's seven routes: the post that chooses it when nearest the relic,
// the path out, the way home (none: to the enemy recycler), and the bool that
// records the tug sent back to its post once the player has the relic.
struct TugRoute {
  int nearest;
  HandleSlot post;
  int taken;
  const char* outbound;
  const char* homeward;
  int sentBack;
};
constexpr TugRoute kTugRoutes[kRouteCount] = {
    {NearestBool(1), Post(1), TakenBool(1), "relic_path1",         "main_return_path",   kNoBool},
    {NearestBool(2), Post(2), TakenBool(2), "relic_path1",         nullptr,              SentBackBool(2)},
    {NearestBool(3), Post(3), TakenBool(3), "attack_path_central", "lsouth_return_path", SentBackBool(3)},
    {NearestBool(4), Post(4), TakenBool(4), "attack_path_central", "main_return_path",   SentBackBool(4)},
    {NearestBool(5), Post(5), TakenBool(5), "attack_path_south",   "ssouth_return_path", SentBackBool(5)},
    {NearestBool(6), Post(6), TakenBool(6), "attack_path_north",   "main_return_path",   SentBackBool(6)},
    {NearestBool(7), Post(7), TakenBool(7), "attack_path_south",   "msouth_return_path", SentBackBool(7)},
};

// Units sent along a path once, then told to hold their post once they are
// near it, tested every few seconds from a while after the build.
struct PostGuard {
  HandleSlot unit;
  const char* path;
  Bool sent;
  Bool defending;
  Float nextCheck;
  float firstCheck;  // seconds after the build
  HandleSlot post;
  float reach;
};
constexpr PostGuard kTurretTankGuards[] = {
    {kTurretTank1, "relic_path1", kTurretTank1Sent, kTurretTank1Defending, kNextTurretTank1Arrival, 19.0f, Post(1), 40.0f},
    {kTurretTank2, "relic_path1", kTurretTank2Sent, kTurretTank2Defending, kNextTurretTank2Arrival, 20.0f, Post(2), 40.0f},
};
constexpr PostGuard kArtilleryGuards[] = {
    {kArtillery1, "artil1_path", kArtillery1Sent, kArtillery1Defending, kNextArtillery1Arrival, 21.0f, kPost1GeyserTap, 16.0f},
    {kArtillery2, "artil2_path", kArtillery2Sent, kArtillery2Defending, kNextArtillery2Arrival, 22.0f, kPost3GeyserTap, 16.0f},
    {kArtillery3, "relic_path1", kArtillery3Sent, kArtillery3Defending, kNextArtillery3Arrival, 23.0f, Post(2), 40.0f},
};
// The order latches that go with a unit once it is no longer alive.
struct OrderLatches {
  HandleSlot unit;
  Bool first;
  Bool second;
};
constexpr OrderLatches kOrderLatches[] = {
    {kTurretTank1, kTurretTank1Sent, kTurretTank1Defending}, {kTurretTank2, kTurretTank2Sent, kTurretTank2Defending},
    {kArtillery1, kArtillery1Defending, kArtillery1Sent},    {kArtillery2, kArtillery2Defending, kArtillery2Sent},
    {kArtillery3, kArtillery3Defending, kArtillery3Sent},    {kFighter1, kFighter1Following, kCarrierAttacked},
    {kFighter2, kFighter2Following, kCarrierAttacked},       {kLightTank1, kLightTank1Following, kCarrierAttacked},
    {kLightTank2, kLightTank2Following, kCarrierAttacked},
};
// Who turns on whoever carries the relic.
constexpr HandleSlot kCarrierAttackers[] = {kFighter1,   kFighter2,  kLightTank1, kLightTank2, kHowitzer1,
                                            kHowitzer2,  kArtillery1, kArtillery2, kArtillery3};
constexpr HandleSlot kLightTankSlots[] = {kLightTank1, kLightTank2};
constexpr HandleSlot kHowitzers[] = {kHowitzer1, kHowitzer2};
// clang-format on

class ORLA09 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  ORLA09() { SetOpeningVectors(); }

  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    floats_[kRelicTakenCameraEnd] = kRelicTakenCameraNotYet;
    for (Float unused : {kUnusedTimer1, kUnusedTimer2, kUnusedTimer3, kUnusedTimer5, kUnusedTimer6}) {
      Disarm(unused);
    }
    floats_[kUnusedFour] = kUnusedFourValue;
    floats_[kNextArtilleryStrike] = kFirstStrikeAt;
    SetOpeningVectors();
    bools_[kRelicFree] = true;
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void RunOpeningCamera();
  void FollowRelicCarrier();
  void CheckCarrierLost();
  void ForgetDeadTugsRoute();
  void RunRelicTakenCamera();
  void ForgetDeadUnitsOrders();
  void ChooseRoute();
  void BuildBase();
  void MarkRelic();
  void FollowProduction();
  void OrderEnemyUnits();
  void RunTug();
  void SendTugBack();
  void AttackCarrier();
  void StrikeWithArtillery();
  void RepairRelic();
  void CheckEndings();

  void StartOpening();
  void EndOpening();
  void SetOpeningVectors() {
    spinnerAt_ = kSpinnerAt;
    glideFrom_ = kGlideFrom;
    glideTo_ = kGlideTo;
  }
  void GuardPost(const PostGuard& g);
  void SendTugOut(int route);
  void OrderTugHome();
  void SendTugToPost(const TugRoute& r);
  bool Hostile(HandleSlot slot) {
    return IsAliveAndPilot2(handles_[slot]) && GetTeamNum(handles_[slot]) != kPlayerTeam;
  }
  void EndWith(Ending ending, const char* voice, const char* debriefing);

  // The opening's spinner position and glide offsets; a load mid-glide
  // starts the glide again from these.
  Vector spinnerAt_;
  Vector glideFrom_;
  Vector glideTo_;
};

// ---- filing new objects ----

void ORLA09::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h);
  if (o.LabelBegins("recy")) SetObjectiveName(h, "Wyoming");
  // The map's own objects are left alone.
  if (engine.updateCount() <= 1 || o.team != kEnemyTeam) return;
  if (o.IsClass("CLASS_TUG") && !Around(kTug)) handles_[kTug] = h;
  if (o.IsClass("CLASS_HOWITZER") || o.IsClass("CLASS_ARTILLERY")) FileOrRoam(kArtillery, h);
  if (o.IsClass("CLASS_TURRETTANK")) FileOrRoam(kTurretTanks, h);
  if (o.NameBegins("svfigh")) FileInFirstEmpty(kFighters, h);
  if (o.NameBegins("svltnk")) FileInFirstEmpty(kLightTanks, h);
}

// ---- the frame ----

void ORLA09::Update() {
  SPMission::Update();
  CountFrame();
  handles_[kPlayer] = GetPlayerHandle();
  FirstFrameSetupOnce();
  RunOpeningCamera();
  if (!bools_[kOpeningCameraDone]) return;

  FollowRelicCarrier();
  CheckCarrierLost();
  ForgetDeadTugsRoute();
  RunRelicTakenCamera();
  ForgetDeadUnitsOrders();
  ChooseRoute();
  BuildBase();
  MarkRelic();
  FollowProduction();
  OrderEnemyUnits();
  RunTug();
  SendTugBack();
  AttackCarrier();
  StrikeWithArtillery();
  RepairRelic();
  CheckEndings();
}

void ORLA09::RunOpeningCamera() {
  if (bools_[kOpeningCameraDone]) return;
  if (!bools_[kOpeningCameraStarted]) StartOpening();
  if (GlideCameraStep(glideFrom_, handles_[kSpinner], handles_[kSpinner], glideTo_, kGlideSpeed) ||
      IsAudioMessageDone(handles_[kWaitedMessage]) || CameraCancelled() || !Around(kSpinner)) {
    CameraFinish();
    bools_[kOpeningCameraDone] = true;
    StopAudioMessage(handles_[kWaitedMessage]);
    EndOpening();
  }
}

void ORLA09::StartOpening() {
  IFace_ConsoleCmd("sky.visibilityrange 250", true);
  IFace_ConsoleCmd("sky.fogrange 175 250", true);
  IFace_ConsoleCmd("sun.angle 12", true);
  IFace_ConsoleCmd("sun.color 255 255 255", true);
  handles_[kSpinner] = BuildObject("iospin", kNeutralTeam, spinnerAt_);
  bools_[kOpeningCameraStarted] = true;
  CameraReady();
  handles_[kWaitedMessage] = AudioMessage("Nmisn09-intro.wav", false);
}

void ORLA09::EndOpening() {
  IFace_ConsoleCmd("sky.visibilityrange 250", true);
  IFace_ConsoleCmd("sky.fogrange 175 250", true);
  IFace_ConsoleCmd("sun.angle 11", true);
  if (Around(kSpinner)) RemoveObject(handles_[kSpinner]);
}

// While the relic lies free, whoever picks it up is followed: a unit of the
// player's side, or the enemy, whose carrier counts as the tug.
void ORLA09::FollowRelicCarrier() {
  if (!bools_[kRelicFree] || !Alive(kRelic)) return;
  handles_[kRelicCarrier] = CarrierOf(handles_[kRelic]);
  if (!Alive(kRelicCarrier)) return;
  bools_[kRelicFree] = false;
  if (GetTeamNum(handles_[kRelicCarrier]) == kPlayerTeam) {
    bools_[kPlayerCarries] = true;
  } else {
    bools_[kEnemyCarries] = true;
    handles_[kRelicCarrier] = handles_[kTug];
  }
}

// A carrier lost frees the relic, and the tug's route is chosen again.
void ORLA09::CheckCarrierLost() {
  if (bools_[kPlayerCarries] && !Alive(kRelicCarrier) && !bools_[kEnemyCarries]) {
    bools_[kRelicFree] = true;
    for (Bool b : {kCarrierAttacked, kRouteChosen, kPlayerCarries, kFighter1Following, kFighter2Following}) {
      bools_[b] = false;
    }
  }
  if (bools_[kEnemyCarries] && !Alive(kTug)) {
    for (HandleSlot tank : kLightTankSlots) {
      if (Hostile(tank) && Alive(kRelic)) Goto(handles_[tank], handles_[kRelic], 1);
    }
    bools_[kEnemyCarries] = false;
    bools_[kRouteChosen] = false;
    bools_[kRelicFree] = true;
  }
}

void ORLA09::ForgetDeadTugsRoute() {
  if (Alive(kTug)) return;
  for (const TugRoute& r : kTugRoutes) {
    bools_[r.taken] = false;
    if (r.sentBack != kNoBool) bools_[r.sentBack] = false;
  }
  for (Bool b : {kReturnOrdered, kTugHasRelic, kRouteChosen, kRelicTakenAnnounced}) bools_[b] = false;
}

void ORLA09::RunRelicTakenCamera() {
  if (bools_[kEnemyCarries] && FireOnce(bools_[kRelicTakenAnnounced])) {
    AudioMessage("Nmisn09-B.wav", false);
    bools_[kRelicTakenCamera] = true;
    ArmTimer(kRelicTakenCameraEnd, kRelicTakenCameraSeconds);
    CameraReady();
  }
  if (!bools_[kRelicTakenCamera]) return;
  if (OrbitCameraStep(handles_[kRelic], kRelicOrbit.x, kRelicOrbit.y, kRelicOrbit.z, handles_[kRelic], 0.0f, kOrbitTurn,
                      0.0f) ||
      Passed(kRelicTakenCameraEnd) || CameraCancelled()) {
    CameraFinish();
    bools_[kRelicTakenCamera] = false;
  }
}

// Only a unit that was filed can be lost: a slot still empty clears nothing.
void ORLA09::ForgetDeadUnitsOrders() {
  for (const OrderLatches& l : kOrderLatches) {
    if (handles_[l.unit] == 0 || Alive(l.unit)) continue;
    bools_[l.first] = false;
    bools_[l.second] = false;
  }
}

// The post strictly nearest the relic chooses the route; a tie leaves the
// last choice as it was.
void ORLA09::ChooseRoute() {
  if (!Alive(kTug) || !bools_[kRelicFree] || bools_[kRouteChosen]) return;
  int nearest = 0;
  float best = 0.0f;
  bool tie = false;
  for (int r = 0; r < kRouteCount; ++r) {
    const float d = Distance(kTugRoutes[r].post, kRelic);
    if (r == 0 || d < best) {
      nearest = r;
      best = d;
      tie = false;
    } else if (d == best) {
      tie = true;
    }
  }
  if (!tie) {
    for (int r = 0; r < kRouteCount; ++r) bools_[kTugRoutes[r].nearest] = r == nearest;
  }
  bools_[kRouteChosen] = true;
}

// The relic's repair timer is armed here: the first frame's set-up finds it
// at 0 on one start path and at "never" on the other.
void ORLA09::BuildBase() {
  if (!FireOnce(bools_[kBaseBuilt])) return;
  engine.useQX1Pilots(kPlayerTeam) = true;
  engine.useQX1Pilots(kEnemyTeam) = true;
  handles_[kRelic] = BuildSetPiece(engine, kRelicPiece);
  handles_[kNavRelicSite] = BuildNavCamera("cam1", "Relic Site");
  handles_[kNavKorBase] = BuildNavCamera("cam2", "KOR Base");
  handles_[kNavDropZone] = BuildNavCamera("cam3", "Drop Zone");
  BuildPieces(kRecyclers);
  BuildGeyserTaps(kGeyserTaps, {.missing = MissingGeyser::kAskHost, .noTap = nullptr});
  BuildPieces(kEnemyBase);
  SetPosition(handles_[kPlayer], "PlayerSpawn");
  BuildSetPiece(engine, kFlashCannon);
  AudioMessage("Nmisn09-A.wav", false);
  ShowObjectives({{"misn1000.otf", Goal::kOpen}});
  for (HandleSlot howitzer : kHowitzers) SetIndependence(handles_[howitzer], 1);
  SetScrap(kPlayerTeam, kPlayerScrap);
  engine.currentPilots(kPlayerTeam) = kPlayerPilots;
  SetScrap(kEnemyTeam, kEnemyScrap);
  engine.currentPilots(kEnemyTeam) = kEnemyPilots;
  SetTeamPlan(engine, "misn10.aip");
  const float now = GameTime();
  for (const PostGuard& g : kTurretTankGuards) floats_[g.nextCheck] = now + g.firstCheck;
  for (const PostGuard& g : kArtilleryGuards) floats_[g.nextCheck] = now + g.firstCheck;
  floats_[kNextRelicRepair] = now + kRepairInterval;
  bools_[kEscortsFollowRelic] = true;
}

void ORLA09::MarkRelic() {
  if (bools_[kRelicMarked] || !(Distance(kPlayer, kRelic) < kRelicMarkReach)) return;
  SetObjectiveOn(handles_[kRelic]);
  SetObjectiveName(handles_[kRelic], "Alien Relic");
  bools_[kRelicMarked] = true;
}

void ORLA09::FollowProduction() {
  handles_[kOwnRecycler] = engine.recycler(kPlayerTeam);
  handles_[kEnemyRecycler] = engine.recycler(kEnemyTeam);
  handles_[kEnemyFactory] = engine.factory(kEnemyTeam);
}

// Each order is given once.
void ORLA09::OrderEnemyUnits() {
  if (bools_[kEscortsFollowRelic]) {
    if (Alive(kFighter1) && FireOnce(bools_[kFighter1Following])) Follow(handles_[kFighter1], handles_[kRelic], 1);
    if (Alive(kFighter2) && FireOnce(bools_[kFighter2Following])) Follow(handles_[kFighter2], handles_[kRelic], 1);
  }
  for (const PostGuard& g : kTurretTankGuards) GuardPost(g);
  if (Alive(kTurretTank3) && Alive(kEnemyRecycler) && Distance(kTurretTank3, kEnemyRecycler) > kTurretTankHomeGap &&
      FireOnce(bools_[kTurretTank3Defending])) {
    Defend(handles_[kTurretTank3], 1);
  }
  if (Alive(kFighter1) && Alive(kFighter2) && Alive(kTurretTank1) && Alive(kTurretTank2) &&
      TeamScrap(kEnemyTeam) > kEnemyPlanScrap && FireOnce(bools_[kSecondPlanGiven])) {
    SetTeamPlan(engine, "misn10a.aip");
  }
  for (const PostGuard& g : kArtilleryGuards) GuardPost(g);
}

void ORLA09::GuardPost(const PostGuard& g) {
  if (Alive(g.unit) && FireOnce(bools_[g.sent])) Goto(handles_[g.unit], g.path, 1);
  if (!bools_[g.sent] || bools_[g.defending] || !Passed(g.nextCheck)) return;
  ArmTimer(g.nextCheck, kArrivalCheckInterval);
  if (Alive(g.unit) && Distance(g.unit, g.post) < g.reach) {
    Defend(handles_[g.unit], 1);
    bools_[g.defending] = true;
  }
}

// The hostile tug goes out along the route of the nearest post, takes the
// relic when it is near it or at the post, and goes home with it.
void ORLA09::RunTug() {
  if (!Hostile(kTug) || !bools_[kRouteChosen]) return;
  if (Hostile(kLightTank1) && FireOnce(bools_[kLightTank1Following])) Follow(handles_[kLightTank1], handles_[kTug], 1);
  if (Hostile(kLightTank2) && FireOnce(bools_[kLightTank2Following])) Follow(handles_[kLightTank2], handles_[kTug], 1);
  for (int r = 0; r < kRouteCount; ++r) SendTugOut(r);
  if (bools_[kTugHasRelic] && bools_[kEnemyCarries] && FireOnce(bools_[kReturnOrdered])) OrderTugHome();
}

void ORLA09::SendTugOut(int route) {
  const TugRoute& r = kTugRoutes[route];
  const bool free = bools_[kRelicFree] && !bools_[kTugHasRelic];
  if (free && bools_[r.nearest] && !bools_[r.taken]) {
    Goto(handles_[kTug], r.outbound, 1);
    bools_[r.taken] = true;
  }
  if (!free || !bools_[r.taken]) return;
  const float toRelic = Distance(kTug, kRelic);
  const float toPost = Distance(kTug, r.post);
  const bool atRelic = toRelic < toPost && toRelic < kTugReach;
  if (!atRelic && !(toPost < kTugReach)) return;
  Pickup(handles_[kTug], handles_[kRelic], 1);
  bools_[kTugHasRelic] = true;
  if (route != 0 || !atRelic) return;
  for (HandleSlot tank : kLightTankSlots) {
    if (Hostile(tank)) Follow(handles_[tank], handles_[kTug], 0);
  }
}

void ORLA09::OrderTugHome() {
  for (const TugRoute& r : kTugRoutes) {
    if (!bools_[r.taken]) continue;
    if (r.homeward) {
      Goto(handles_[kTug], r.homeward, 1);
    } else {
      Goto(handles_[kTug], handles_[kEnemyRecycler], 1);
    }
    return;
  }
}

// Once the player's side has the relic, a tug out on routes 2 to 7 goes back
// to its post.
void ORLA09::SendTugBack() {
  if (!bools_[kPlayerCarries]) return;
  for (const TugRoute& r : kTugRoutes) {
    if (r.sentBack == kNoBool || !bools_[r.taken] || bools_[r.sentBack]) continue;
    if (Distance(kTug, r.post) < kTugBackAtPost) {
      SendTugToPost(r);
    } else if (bools_[kTugHasRelic]) {
      SendTugToPost(r);
      bools_[kTugHasRelic] = false;
    }
  }
}

void ORLA09::SendTugToPost(const TugRoute& r) {
  Goto(handles_[kTug], handles_[r.post], 1);
  bools_[r.taken] = false;
  bools_[r.sentBack] = true;
}

void ORLA09::AttackCarrier() {
  if (handles_[kRelicCarrier] == 0 || !FireOnce(bools_[kCarrierAttacked])) return;
  for (HandleSlot unit : kCarrierAttackers) {
    if (Hostile(unit)) Attack(handles_[unit], handles_[kRelicCarrier], 1);
  }
}

// The two howitzers shell post 1, or the player when near it; not while the
// relic's carrier is under attack.
void ORLA09::StrikeWithArtillery() {
  if (!Passed(kNextArtilleryStrike) || bools_[kCarrierAttacked]) return;
  ArmTimer(kNextArtilleryStrike, kStrikeInterval);
  const Handle target = Distance(kPlayer, Post(1)) < kStrikeAtPlayerRange ? handles_[kPlayer] : handles_[Post(1)];
  for (HandleSlot howitzer : kHowitzers) {
    if (Hostile(howitzer)) Attack(handles_[howitzer], target, 1);
  }
}

void ORLA09::RepairRelic() {
  if (!Alive(kRelic) || !Passed(kNextRelicRepair)) return;
  AddHealth(handles_[kRelic], kRelicRepair);
  ArmTimer(kNextRelicRepair, kRepairInterval);
}

void ORLA09::EndWith(Ending ending, const char* voice, const char* debriefing) {
  AudioMessage(voice, false);
  EndMission(ending, debriefing, kEndDelay);
  bools_[kEnded] = true;
}

// The first ending that holds closes the others; the loss at the enemy's
// recycler waits for its camera, which runs on after that.
void ORLA09::CheckEndings() {
  if (!bools_[kEnded] && bools_[kPlayerCarries] && Distance(kRelic, kOwnRecycler) < kHomeReach) {
    EndWith(Ending::kWin, "Nmisn09-Win.wav", "ORLA09wn.des");
  }
  if (!bools_[kEnded] && bools_[kEnemyCarries] && Distance(kRelic, kEnemyRecycler) < kHomeReach) {
    handles_[kWaitedMessage] = AudioMessage("Nmisn09-Fail1.wav", false);
    bools_[kEnded] = true;
    bools_[kLossCamera] = true;
    CameraReady();
  }
  if (bools_[kLossCamera] && (OrbitCameraStep(handles_[kEnemyRecycler], kLossOrbit.x, kLossOrbit.y, kLossOrbit.z,
                                              handles_[kEnemyRecycler], 0.0f, kOrbitTurn, 0.0f) ||
                              IsAudioMessageDone(handles_[kWaitedMessage]) || CameraCancelled())) {
    CameraFinish();
    bools_[kLossCamera] = false;
    EndMission(Ending::kLoss, "ORLA09fl1.des", kEndDelay);
  }
  if (!bools_[kEnded] && !Alive(kRelic)) EndWith(Ending::kLoss, "Nmisn09-Fail3.wav", "ORLA09fl2.des");
  if (!bools_[kEnded] && !Alive(kOwnRecycler)) EndWith(Ending::kLoss, "Nmisn09-Fail2.wav", "ORLA09fl3.des");
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA09; }
