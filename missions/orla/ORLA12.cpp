// The twelfth campaign mission of the first faction. The player starts with a
// recycler before a fortified team-2 base and must destroy its factory. Each
// silo lost lowers a cap on the enemy's scrap. The enemy strikes the
// player's recycler early, holds choke points with fighters, sends an attack
// group against any turret or communication building the player puts up,
// rallies its defenders when a silo is hit, guards its factory once it is
// damaged, brings an artillery battery into range after fifteen minutes to
// shell the player's scavengers, and refits its scavengers when its scrap
// runs low. Losing the player's recycler loses.
//
// Built as the game's ORLA12 and the editor's ORLA12Editor.
#include <new>
#include <optional>

#include "MissionKit.h"
#include "ORLA12Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "Replacement.h"
#include "SetPieces.h"
#include "SlotFiling.h"
#include "TeamPlans.h"

namespace {

using namespace orla12;

// Every order the script gives has this priority.
constexpr int kOrderPriority = 1;

// Seconds.
constexpr float kFirstStrikeDelay = 5.0f;
constexpr float kChokePointDelay = 5.0f;
constexpr float kArtilleryDelay = 900.0f;
constexpr float kFirstBasePlanDelay = 60.0f;
constexpr float kBasePlanInterval = 240.0f;
constexpr float kFirstTurretPoll = 120.0f;
constexpr float kTurretPollInterval = 3.0f;
constexpr float kFirstSiloRally = 2.0f;
constexpr float kSiloRallyInterval = 120.0f;
constexpr float kFirstFactoryCount = 120.0f;
constexpr float kFactoryCountInterval = 60.0f;
constexpr float kArtilleryMarchPoll = 10.0f;
constexpr float kArtilleryPositionPoll = 5.0f;
constexpr float kArtilleryStrikeDelay = 120.0f;
constexpr float kFirstScrapCheck = 60.0f;
constexpr float kScrapCheckInterval = 60.0f;
constexpr float kEndingDelay = 15.0f;

// Distances.
constexpr float kSiloTurretReach = 60.0f;
constexpr float kKeyGeyserReach = 80.0f;
constexpr float kFactoryGuardReach = 60.0f;
constexpr float kFactoryWatchRadius = 320.0f;
constexpr float kArtilleryPositionReach = 20.0f;

// Health fractions that raise the alarms.
constexpr float kSiloAlarmHealth = 0.95f;
constexpr float kFactoryAlertHealth = 0.9f;

constexpr int kStartingPlayerPilots = 10;
constexpr int kStartingEnemyPilots = 40;
constexpr int kStartingPlayerScrap = 40;
constexpr int kStartingEnemyScrap = 200;
constexpr int kAlertScrap = 40;
constexpr int kRefitBelowScrap = 40;
constexpr int kFewUnitsNearFactory = 2;

constexpr const char* kScavengerOdf = "svscav";

// clang-format off
// The base, first down to the cafe: the enemy factory then leaves for its geyser.
constexpr SetPiece kBaseToCafe[] = {
    {"sbcheckt1", "checktower1", kEnemyTeam, Degrees(315)},
    {"sbhang",    "svguntower2", kEnemyTeam, Degrees(135)},
    {"svmuf12",   "svmuf",       kEnemyTeam, Degrees(180), kEnemyFactory},
    {"sbsilo",    "silo1",       kEnemyTeam, Degrees(90),  kFirstSilo},
    {"sbcheckt2", "center",      kEnemyTeam, Degrees(135), kSecondCheckpointTower},
    {"sbsilo",    "silo2",       kEnemyTeam, Degrees(90),  Nth(kFirstSilo, 1)},
    {"sbsilo",    "silo3",       kEnemyTeam, Degrees(90),  Nth(kFirstSilo, 2)},
    {"sbsilo",    "silo4",       kEnemyTeam, Degrees(90),  Nth(kFirstSilo, 3)},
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
};
constexpr SetPiece kArmoryAndTower[] = {
    {"svslf",  "svslf",       kEnemyTeam, Degrees(0), kEnemyArmory},
    {"sbcomm", "svcom_tower", kEnemyTeam, Degrees(0)},
};
constexpr SetPiece kBaseTurrets[] = {
    {"svturr", "turret1", kEnemyTeam, Degrees(180), kFirstTurret},
    {"svturr", "turret2", kEnemyTeam, Degrees(180), Nth(kFirstTurret, 1)},
    {"svturr", "turret3", kEnemyTeam, Degrees(180), Nth(kFirstTurret, 2)},
    {"svturr", "turret4", kEnemyTeam, Degrees(90),  Nth(kFirstTurret, 3)},
    {"svturr", "turret5", kEnemyTeam, Degrees(180), Nth(kFirstTurret, 4)},
    {"svturr", "turret6", kEnemyTeam, Degrees(180), Nth(kFirstTurret, 5)},
};
constexpr SetPiece kGarrison[] = {
    {"svartl", "artil1",   kEnemyTeam,  Degrees(90),  kFirstArtillery},
    {"svartl", "artil2",   kEnemyTeam,  Degrees(90),  Nth(kFirstArtillery, 1)},
    {"svartl", "artil3",   kEnemyTeam,  Degrees(90),  Nth(kFirstArtillery, 2)},
    {"svartl", "artil4",   kEnemyTeam,  Degrees(90),  Nth(kFirstArtillery, 3)},
    {"svfigh", "fighter1", kEnemyTeam,  Degrees(180), kFirstFighter},
    {"svfigh", "fighter2", kEnemyTeam,  Degrees(190), Nth(kFirstFighter, 1)},
    {"svfigh", "fighter3", kEnemyTeam,  Degrees(0),   Nth(kFirstFighter, 2)},
    {"svfigh", "fighter4", kEnemyTeam,  Degrees(0),   Nth(kFirstFighter, 3)},
    {"svfigh", "fighter5", kEnemyTeam,  Degrees(135), Nth(kFirstFighter, 4)},
    {"svfigh", "fighter6", kEnemyTeam,  Degrees(135), Nth(kFirstFighter, 5)},
    {"svtank", "tank1",    kEnemyTeam,  Degrees(45),  kFirstTank},
    {"svtank", "tank2",    kEnemyTeam,  Degrees(45),  Nth(kFirstTank, 1)},
    {"svtank", "tank3",    kEnemyTeam,  Degrees(270), Nth(kFirstTank, 2)},
    {"svtank", "tank4",    kEnemyTeam,  Degrees(280), Nth(kFirstTank, 3)},
    {"svtank", "tank5",    kEnemyTeam,  Degrees(135)},
    {"svtank", "tank6",    kEnemyTeam,  Degrees(0)},
    {"svtank", "tank7",    kEnemyTeam,  Degrees(0)},
    {"svtank", "tank8",    kEnemyTeam,  Degrees(0)},
    {"svtank", "tank9",    kEnemyTeam,  Degrees(0)},
    {"avrecy", "avrecy",   kPlayerTeam, Degrees(135), kRecycler},
    {kScavengerOdf, "svscav1", kEnemyTeam, Degrees(15), kFirstEnemyScavenger,     Placement::kPilotless},
    {kScavengerOdf, "svscav2", kEnemyTeam, Degrees(15), Nth(kFirstEnemyScavenger, 1), Placement::kPilotless},
    {kScavengerOdf, "svscav3", kEnemyTeam, Degrees(90), Nth(kFirstEnemyScavenger, 2), Placement::kPilotless},
    {kScavengerOdf, "svscav4", kEnemyTeam, Degrees(15), Nth(kFirstEnemyScavenger, 3), Placement::kPilotless},
};

// A tap on each geyser the map names, in this order; some are kept. A
// geyser the map lacks gets no tap: one console line names it.
constexpr GeyserTap kGeyserTaps[] = {
    {"spawn_geyser1"},                   {"spawn_geyser2"},
    {"key_geyser1",   kTapKeyGeyserOne}, {"key_geyser2",   kTapKeyGeyserTwo},
    {"center_geyser", kTapCenterGeyser}, {"split_geyser",  kTapSplitGeyser},
};

// New team-2 units of these ODFs fill the attack group's slots.
struct GroupSlots {
  const char* odfPrefix;
  SlotRun run;
};
constexpr GroupSlots kGroupSlots[] = {
    {"svapc1", {kApcOne, 2}}, {"svhr12", {kRaiderOne, 2}}, {"svtk12", {kFirstEscort, kEscorts}}};

// The attack group: each unit attacks the first of its targets that is
// alive, and its escort follows it.
struct AttackOrder {
  HandleSlot unit;
  HandleSlot targets[3];
  HandleSlot escort;
  Bool ordered;  // set once it is sent
};
constexpr AttackOrder kAttackGroup[] = {
    {kRaiderTwo, {kPlayerTurret, kPlayerFactory, kPlayerComm}, kFirstEscort,     kRaiderTwoOrdered},
    {kApcOne,    {kPlayerComm, kPlayerTurret, kPlayerFactory}, Nth(kFirstEscort, 1), kApcOneOrdered},
    {kRaiderOne, {kPlayerTurret, kPlayerFactory, kPlayerComm}, Nth(kFirstEscort, 2), kRaiderOneOrdered},
};
// The attack group as the rally and the retarget order it.
constexpr HandleSlot kAttackUnits[] = {kApcOne, kRaiderOne, kRaiderTwo};

// The turrets that guard the factory, each with the bool that marks it there.
constexpr HandleSlot kFactoryTurrets[] = {kFirstTurret, Nth(kFirstTurret, 1), Nth(kFirstTurret, 4), Nth(kFirstTurret, 5)};

// The player's objects whose attacker the artillery warning looks for, and
// the message each gives.
struct WatchedObject {
  HandleSlot slot;
  const char* message;
};
constexpr WatchedObject kArtilleryWatch[] = {
    {kRecycler,                 "Nmisn12-B.wav"},
    {kPlayerFactory,            "Nmisn12-B.wav"},
    {kFirstPlayerScavenger,     "Nmisn12-B.wav"},
    {Nth(kFirstPlayerScavenger, 1), "Nmisn12-B.wav"},
    {Nth(kFirstPlayerScavenger, 2), "misn1302.wav"},
};
// clang-format on

class ORLA12 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    for (Float k : SlotsFromTo(kFirstStrikeAt, kNextFactoryCount)) Disarm(k);
    floats_[kNextScrapCheck] = kFirstScrapCheck;
    ints_[kEnemyScrapReading] = 100;
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void KeepAttackGroupBooks();
  void ReleaseLostTankEscorts();
  void BuildBase();
  void FollowProductionBuildings();
  void CapEnemyScrap();
  void PostTurrets();
  void PollTurrets();
  void OrderFirstStrike();
  void SendFightersToChokePoints();
  void RenewBasePlan();
  void EscortWithTanks();
  void DetectOutpost();
  void OrderAttackGroup();
  void LaunchAttackGroup();
  void RetargetAttackGroup();
  void RunSiloAlarm();
  void RaiseFactoryAlert();
  void GuardFactory();
  void EndFactoryAlert();
  void MarchArtillery();
  void PositionArtillery();
  void OrderArtilleryStrike();
  void WarnOfArtillery();
  void RefitScavengers();
  void CheckEnding();

  void FileEnemyGroupUnit(const ObjectFacts& o);
  void FilePlayerUnit(const ObjectFacts& o);
  bool IsBaseTurret(Handle h) const;
  void BuildBaseTurrets();
  // An enemy unit that can take an order: alive, piloted, not gone over to the player.
  bool Available(HandleSlot k) { return IsAliveAndPilot2(handles_[k]) && GetTeamNum(handles_[k]) != kPlayerTeam; }
  // The first of the slots whose object is alive; kNoSlot when none is.
  template <size_t N>
  std::optional<HandleSlot> FirstAlive(const HandleSlot (&slots)[N]);
  int LostSilos();

  // The base turrets are filed before their slots hold them: while they are
  // placed they are kept off the roamer list, since they hold posts.
  bool placingBaseTurrets_ = false;
};

// ---- filing new objects ----

void ORLA12::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h, RecyclerName{"Texas"});
  if (engine.updateCount() > 1) {
    if (o.team == kEnemyTeam) FileEnemyGroupUnit(o);
    if (o.team == kPlayerTeam) FilePlayerUnit(o);
  }
  if (o.team != kPlayerTeam && o.IsClass("CLASS_TURRETTANK") && !placingBaseTurrets_ && !IsBaseTurret(h)) {
    Roam(h);
  }
}

// A full run of slots ignores the unit.
void ORLA12::FileEnemyGroupUnit(const ObjectFacts& o) {
  for (const GroupSlots& slots : kGroupSlots) {
    if (!o.NameBegins(slots.odfPrefix)) continue;
    FileInFirstEmpty(slots.run, o.handle);
    return;
  }
}

void ORLA12::FilePlayerUnit(const ObjectFacts& o) {
  if (o.IsClass("CLASS_TURRET")) {
    handles_[kPlayerTurret] = o.handle;
  } else if (o.LabelBegins("comm")) {
    FileInFirstEmpty(SlotRun{kPlayerComm, 1}, o.handle);
  } else if (o.IsClass("CLASS_CONSTRUCTIONRIG")) {
    FileInFirstEmpty(SlotRun{kPlayerRig, 1}, o.handle);
  } else if ((o.IsClass("CLASS_SCAVENGER") || o.IsClass("CLASS_SCAVENGERH")) && !o.HasProductionLabel()) {
    FileInFirstEmpty(SlotRun{kFirstPlayerScavenger, kPlayerScavengers}, o.handle);
  }
}

bool ORLA12::IsBaseTurret(Handle h) const {
  for (HandleSlot k : SlotsFrom(kFirstTurret, kTurrets)) {
    if (h != 0 && handles_[k] == h) return true;
  }
  return false;
}

// ---- the frame ----

void ORLA12::Update() {
  StandardFramePrologue();
  handles_[kPlayer] = GetPlayerHandle();

  KeepAttackGroupBooks();
  ReleaseLostTankEscorts();
  BuildBase();
  FollowProductionBuildings();
  CapEnemyScrap();
  PostTurrets();
  PollTurrets();
  OrderFirstStrike();
  SendFightersToChokePoints();
  RenewBasePlan();
  EscortWithTanks();
  DetectOutpost();
  OrderAttackGroup();
  LaunchAttackGroup();
  RetargetAttackGroup();
  RunSiloAlarm();
  RaiseFactoryAlert();
  GuardFactory();
  EndFactoryAlert();
  MarchArtillery();
  PositionArtillery();
  OrderArtilleryStrike();
  WarnOfArtillery();
  RefitScavengers();
  CheckEnding();
}

// A unit of the group that is lost may be ordered again; with both raiders
// lost the group may form anew.
void ORLA12::KeepAttackGroupBooks() {
  if (!bools_[kAttackGroupLaunched]) return;
  if (!Alive(kApcOne)) bools_[kApcOneOrdered] = false;
  if (!Alive(kRaiderTwo)) bools_[kRaiderTwoOrdered] = false;
  if (!Alive(kRaiderOne)) bools_[kRaiderOneOrdered] = false;
  if (!Alive(kRaiderOne) && !Alive(kRaiderTwo)) {
    bools_[kOutpostSeen] = false;
    bools_[kAttackGroupLaunched] = false;
    bools_[kAttackGroupRetargeted] = false;
  }
}

void ORLA12::ReleaseLostTankEscorts() {
  for (int k = 0; k < kKeptTanks; ++k) {
    if (!Alive(Nth(kFirstTank, k))) bools_[kFirstTankFollowing + k] = false;
  }
}

void ORLA12::BuildBase() {
  if (bools_[kBaseBuilt]) return;
  engine.useQX1Pilots(kPlayerTeam) = true;
  engine.useQX1Pilots(kEnemyTeam) = true;
  BuildPieces(kBaseToCafe);
  Goto(handles_[kEnemyFactory], GetHandle("sovmufgeyser"), kOrderPriority);
  BuildPieces(kArmoryAndTower);
  BuildGeyserTaps(kGeyserTaps, kNameAMissingGeyser);
  handles_[kSplitGeyser] = GetHandle("split_geyser");
  handles_[kNavDropZone] = BuildNavCamera("apcamr20", "Drop Zone");
  BuildBaseTurrets();
  BuildPieces(kGarrison);

  AudioMessage("Nmisn12-A.wav", false);
  ShowObjectives({{"misn1300.otf", Goal::kOpen}});
  engine.currentPilots(kPlayerTeam) = kStartingPlayerPilots;
  engine.currentPilots(kEnemyTeam) = kStartingEnemyPilots;
  SetScrap(kPlayerTeam, kStartingPlayerScrap);
  SetScrap(kEnemyTeam, kStartingEnemyScrap);
  for (int k = 0; k < 2; ++k) Defend(handles_[kFirstTank + k], kOrderPriority);
  for (int k = 0; k < kArtilleryPieces; ++k) Defend(handles_[kFirstArtillery + k], kOrderPriority);
  handles_[kArtilleryEscort] = PlaceNear("svtank", kEnemyTeam, handles_[kFirstArtillery]);
  Defend(handles_[kArtilleryEscort], kOrderPriority);

  ArmTimer(kFirstStrikeAt, kFirstStrikeDelay);
  ArmTimer(kArtilleryTimer, kArtilleryDelay);
  bools_[kBaseBuilt] = true;
}

void ORLA12::BuildBaseTurrets() {
  placingBaseTurrets_ = true;
  BuildPieces(kBaseTurrets);
  placingBaseTurrets_ = false;
}

// A replacement building counts as the same objective.
void ORLA12::FollowProductionBuildings() {
  handles_[kRecycler] = engine.recycler(kPlayerTeam);
  handles_[kPlayerFactory] = engine.factory(kPlayerTeam);
  handles_[kEnemyFactory] = engine.factory(kEnemyTeam);
  handles_[kEnemyArmory] = engine.armory(kEnemyTeam);
}

int ORLA12::LostSilos() {
  int lost = 0;
  for (int k = 0; k < kSilos; ++k) lost += Alive(Nth(kFirstSilo, k)) ? 0 : 1;
  return lost;
}

// Each cap comes once, in the first frame the scrap is above it with enough
// silos lost; scrap at the cap exactly waits until it rises.
void ORLA12::CapEnemyScrap() {
  struct Cap {
    int silosLost;
    int scrap;
    int applied;
  };
  constexpr Cap kCaps[] = {
      {1, 150, kScrapCappedAt150}, {2, 100, kScrapCappedAt100}, {3, 50, kScrapCappedAt50}, {4, 0, kScrapEmptied}};
  const int lost = LostSilos();
  for (const Cap& cap : kCaps) {
    if (lost >= cap.silosLost && TeamScrap(kEnemyTeam) > cap.scrap && !bools_[cap.applied]) {
      bools_[cap.applied] = true;
      SetScrap(kEnemyTeam, cap.scrap);
    }
  }
}

void ORLA12::PostTurrets() {
  if (!bools_[kBaseBuilt] || bools_[kTurretsPosted]) return;
  Retreat(handles_[kFirstTurret], "turret_path1", kOrderPriority);
  Retreat(handles_[kFirstTurret + 1], "turret_path1", kOrderPriority);
  Defend(handles_[kFirstTurret + 2], kOrderPriority);
  Defend(handles_[kFirstTurret + 3], kOrderPriority);
  Retreat(handles_[kFirstTurret + 4], "turret_path2", kOrderPriority);
  Retreat(handles_[kFirstTurret + 5], "turret_path2", kOrderPriority);
  Goto(handles_[kEnemyArmory], handles_[kSplitGeyser], kOrderPriority);
  bools_[kTurretsPosted] = true;
  ArmTimer(kTurretPolling, kFirstTurretPoll);
}

// Each poll that finds turrets 5 and 6 not yet settled pushes the timer on,
// so the key-geyser tests start only 3 s after they settle.
void ORLA12::PollTurrets() {
  if (!bools_[kTurretsPosted]) return;
  const HandleSlot five = Nth(kFirstTurret, 4);
  const HandleSlot six = Nth(kFirstTurret, 5);
  if (Passed(kTurretPolling) && !bools_[kSiloTurretsSettled]) {
    ArmTimer(kTurretPolling, kTurretPollInterval);
    if (Distance(five, kFirstSilo) < kSiloTurretReach && Distance(six, kFirstSilo) < kSiloTurretReach) {
      Defend(handles_[five], kOrderPriority);
      Defend(handles_[six], kOrderPriority);
      bools_[kSiloTurretsSettled] = true;
    }
  }
  if (Passed(kTurretPolling) && !bools_[kTurretOneRedirected] &&
      Distance(kFirstTurret, kTapKeyGeyserTwo) < kKeyGeyserReach) {
    Goto(handles_[kFirstTurret], handles_[kTapKeyGeyserOne], kOrderPriority);
    bools_[kTurretOneRedirected] = true;
  }
  if (Passed(kTurretPolling) && !bools_[kTurretTwoSent] &&
      Distance(Nth(kFirstTurret, 1), kTapKeyGeyserTwo) < kKeyGeyserReach) {
    Goto(handles_[kFirstTurret + 1], handles_[kTapKeyGeyserTwo], kOrderPriority);
    bools_[kTurretTwoSent] = true;
  }
}

void ORLA12::OrderFirstStrike() {
  if (!bools_[kBaseBuilt] || !Passed(kFirstStrikeAt) || bools_[kFirstStrikeOrdered]) return;
  for (HandleSlot k : {Nth(kFirstTank, 2), Nth(kFirstTank, 3), Nth(kFirstFighter, 4), Nth(kFirstFighter, 5)}) {
    if (Available(k)) Attack(handles_[k], handles_[kRecycler], kOrderPriority);
  }
  bools_[kFirstStrikeOrdered] = true;
  ArmTimer(kChokePointsAt, kChokePointDelay);
}

void ORLA12::SendFightersToChokePoints() {
  if (!bools_[kFirstStrikeOrdered] || !Passed(kChokePointsAt) || bools_[kFightersAtChokePoints]) return;
  for (HandleSlot k : SlotsFrom(kFirstFighter, 2)) {
    if (Available(k)) Goto(handles_[k], "choke_point1", kOrderPriority);
  }
  if (Available(Nth(kFirstFighter, 2))) Goto(handles_[kFirstFighter + 2], handles_[kTapKeyGeyserOne], kOrderPriority);
  if (Available(Nth(kFirstFighter, 3))) Goto(handles_[kFirstFighter + 3], handles_[kTapKeyGeyserTwo], kOrderPriority);
  bools_[kFightersAtChokePoints] = true;
  ArmTimer(kNextBasePlan, kFirstBasePlanDelay);
}

void ORLA12::RenewBasePlan() {
  if (!Passed(kNextBasePlan) || bools_[kOutpostPlanInForce] || bools_[kFactoryAlert]) return;
  ArmTimer(kNextBasePlan, kBasePlanInterval);
  SetTeamPlan(engine, "misn13.aip");
}

void ORLA12::EscortWithTanks() {
  constexpr HandleSlot kFollowed[kKeptTanks] = {kEnemyFactory, kEnemyFactory, kSecondCheckpointTower,
                                                kSecondCheckpointTower};
  for (int k = 0; k < kKeptTanks; ++k) {
    if (bools_[kFirstTankFollowing + k] || !Available(Nth(kFirstTank, k))) continue;
    Follow(handles_[kFirstTank + k], handles_[kFollowed[k]], kOrderPriority);
    bools_[kFirstTankFollowing + k] = true;
  }
}

void ORLA12::DetectOutpost() {
  if ((!Alive(kPlayerTurret) && !Alive(kPlayerComm)) || bools_[kOutpostSeen] || bools_[kFactoryAlert]) return;
  SetTeamPlan(engine, "misn13a.aip");
  bools_[kOutpostPlanInForce] = true;
  bools_[kOutpostSeen] = true;
}

template <size_t N>
std::optional<HandleSlot> ORLA12::FirstAlive(const HandleSlot (&slots)[N]) {
  for (HandleSlot k : slots) {
    if (Alive(k)) return k;
  }
  return std::nullopt;
}

// A unit whose targets are all gone waits, unordered, for the next frame.
void ORLA12::OrderAttackGroup() {
  if (!bools_[kOutpostSeen] || bools_[kAttackGroupLaunched]) return;
  for (const AttackOrder& order : kAttackGroup) {
    if (bools_[order.ordered] || !Available(order.unit)) continue;
    const std::optional<HandleSlot> target = FirstAlive(order.targets);
    if (!target) continue;
    Attack(handles_[order.unit], handles_[*target], kOrderPriority);
    if (Available(order.escort)) Follow(handles_[order.escort], handles_[order.unit], kOrderPriority);
    bools_[order.ordered] = true;
  }
}

void ORLA12::LaunchAttackGroup() {
  if (!bools_[kApcOneOrdered] || !bools_[kRaiderTwoOrdered] || !bools_[kRaiderOneOrdered] ||
      bools_[kAttackGroupLaunched]) {
    return;
  }
  bools_[kOutpostPlanInForce] = false;
  bools_[kAttackGroupLaunched] = true;
}

void ORLA12::RetargetAttackGroup() {
  if (!bools_[kAttackGroupLaunched] || Alive(kPlayerTurret) || bools_[kAttackGroupRetargeted]) return;
  const std::optional<HandleSlot> target = FirstAlive({kPlayerComm, kPlayerFactory});
  if (!target) return;
  for (HandleSlot k : kAttackUnits) {
    if (Available(k)) Attack(handles_[k], handles_[*target], kOrderPriority);
  }
  bools_[kAttackGroupRetargeted] = true;
}

// The first silo hit raises the alarm for good: the defenders rally at the
// silos every 120 s from then on.
void ORLA12::RunSiloAlarm() {
  for (int k = 0; k < kSilos && !bools_[kSiloAlarm]; ++k) {
    const HandleSlot silo = Nth(kFirstSilo, k);
    if (Alive(silo) && GetHealth(handles_[silo]) < kSiloAlarmHealth) {
      ArmTimer(kNextSiloRally, kFirstSiloRally);
      bools_[kSiloAlarm] = true;
    }
  }
  if (!bools_[kSiloAlarm] || !Passed(kNextSiloRally)) return;
  ArmTimer(kNextSiloRally, kSiloRallyInterval);
  constexpr HandleSlot kRallied[] = {kFirstTank,   Nth(kFirstTank, 1),   Nth(kFirstTank, 2),   Nth(kFirstTank, 3),
                                     kFirstTurret, Nth(kFirstTurret, 1), Nth(kFirstTurret, 4), Nth(kFirstTurret, 5)};
  for (HandleSlot k : kRallied) {
    if (Available(k)) Goto(handles_[k], "silo_spot", kOrderPriority);
  }
  if (!bools_[kAttackGroupLaunched]) return;
  for (HandleSlot k : kAttackUnits) {
    if (Available(k)) Goto(handles_[k], "silo_spot", kOrderPriority);
  }
}

void ORLA12::RaiseFactoryAlert() {
  if (!Alive(kEnemyFactory) || bools_[kFactoryAlert] || GetHealth(handles_[kEnemyFactory]) >= kFactoryAlertHealth ||
      bools_[kFactoryAlertOver]) {
    return;
  }
  for (HandleSlot k : kFactoryTurrets) {
    if (Available(k)) Goto(handles_[k], handles_[kEnemyFactory], kOrderPriority);
  }
  AddScrap(kEnemyTeam, kAlertScrap);
  ArmTimer(kNextFactoryCount, kFirstFactoryCount);
  SetTeamPlan(engine, "misn13c.aip");
  bools_[kFactoryAlert] = true;
}

void ORLA12::GuardFactory() {
  if (!bools_[kFactoryAlert]) return;
  for (int k = 0; k < static_cast<int>(std::size(kFactoryTurrets)); ++k) {
    const HandleSlot turret = kFactoryTurrets[k];
    bool& marked = bools_[kFirstFactoryGuardMarked + k];
    if (marked || !Alive(turret) || Distance(turret, kEnemyFactory) >= kFactoryGuardReach) continue;
    Defend(handles_[turret], kOrderPriority);
    marked = true;
  }
}

// The alert ends only when fewer than two of the player's units are left
// near the factory.
void ORLA12::EndFactoryAlert() {
  if (bools_[kEnded] || !bools_[kFactoryAlert] || !Passed(kNextFactoryCount) || bools_[kFactoryAlertOver]) return;
  ArmTimer(kNextFactoryCount, kFactoryCountInterval);
  ints_[kUnitsNearFactory] = CountUnitsNearObject(handles_[kEnemyFactory], kFactoryWatchRadius, kPlayerTeam, nullptr);
  if (ints_[kUnitsNearFactory] >= kFewUnitsNearFactory) return;
  bools_[kFactoryAlertOver] = true;
  bools_[kFactoryAlert] = false;
}

void ORLA12::MarchArtillery() {
  if (!Passed(kArtilleryTimer) || bools_[kArtilleryMarching]) return;
  ArmTimer(kArtilleryTimer, kArtilleryMarchPoll);
  for (int k = 0; k < kArtilleryPieces; ++k) {
    if (Available(Nth(kFirstArtillery, k))) Retreat(handles_[kFirstArtillery + k], "artil_path1", kOrderPriority);
  }
  if (Available(kArtilleryEscort)) Retreat(handles_[kArtilleryEscort], "artil_path1", kOrderPriority);
  bools_[kArtilleryMarching] = true;
}

void ORLA12::PositionArtillery() {
  if (!bools_[kArtilleryMarching] || bools_[kArtilleryInPosition] || !Passed(kArtilleryTimer)) return;
  ArmTimer(kArtilleryTimer, kArtilleryPositionPoll);
  if (Distance(Nth(kFirstArtillery, 3), kTapSplitGeyser) >= kArtilleryPositionReach) return;
  constexpr const char* kPoints[kArtilleryPieces] = {"artil_point1", "artil_point2", "artil_point3", "artil_point4"};
  for (int k = 0; k < kArtilleryPieces; ++k) {
    const HandleSlot piece = Nth(kFirstArtillery, k);
    if (!Available(piece)) continue;
    Goto(handles_[piece], kPoints[k], kOrderPriority);
    SetIndependence(handles_[piece], 1);
  }
  if (Available(kArtilleryEscort)) Follow(handles_[kArtilleryEscort], handles_[kFirstArtillery], kOrderPriority);
  ArmTimer(kArtilleryStrikeAt, kArtilleryStrikeDelay);
  bools_[kArtilleryInPosition] = true;
}

// Done once, whether or not a scavenger is there to be shelled.
void ORLA12::OrderArtilleryStrike() {
  if (!Passed(kArtilleryStrikeAt) || bools_[kArtilleryStrikeOrdered]) return;
  const HandleSlot s1 = kFirstPlayerScavenger;
  const std::optional<HandleSlot> first = FirstAlive({s1, Nth(s1, 1), Nth(s1, 2)});
  const std::optional<HandleSlot> last = FirstAlive({Nth(s1, 2), Nth(s1, 1), s1});
  if (first && Available(kFirstArtillery)) Attack(handles_[kFirstArtillery], handles_[*first], kOrderPriority);
  if (last && Available(Nth(kFirstArtillery, 1))) {
    Attack(handles_[kFirstArtillery + 1], handles_[*last], kOrderPriority);
  }
  bools_[kArtilleryStrikeOrdered] = true;
}

void ORLA12::WarnOfArtillery() {
  if (!bools_[kArtilleryInPosition]) return;
  for (const WatchedObject& watched : kArtilleryWatch) {
    if (bools_[kArtilleryWarned]) return;
    if (!Alive(watched.slot)) continue;
    ints_[kLastArtilleryShooter] = GetWhoShotMe(handles_[watched.slot]);
    const Handle shooter = ints_[kLastArtilleryShooter];
    bool byArtillery = false;
    for (int k = 0; k < kArtilleryPieces; ++k) byArtillery = byArtillery || handles_[kFirstArtillery + k] == shooter;
    if (shooter == 0 || !byArtillery) continue;
    AudioMessage(watched.message, false);
    bools_[kArtilleryWarned] = true;
  }
}

void ORLA12::RefitScavengers() {
  if (!Passed(kNextScrapCheck) || bools_[kScavengersRefitted]) return;
  ArmTimer(kNextScrapCheck, kScrapCheckInterval);
  ints_[kEnemyScrapReading] = TeamScrap(kEnemyTeam);
  if (ints_[kEnemyScrapReading] >= kRefitBelowScrap) return;
  for (int k = 0; k < kEnemyScavengers; ++k) {
    const Handle old = handles_[kFirstEnemyScavenger + k];
    if (!IsAround(old) || GetTeamNum(old) != kEnemyTeam) continue;
    const Handle refitted = ReplaceUnitKeepingState(engine, old, kScavengerOdf);
    handles_[kFirstRefittedScavenger + k] = refitted;
    Goto(refitted, handles_[kTapCenterGeyser], kOrderPriority);
  }
  bools_[kScavengersRefitted] = true;
}

// The loss is tested first: losing both in one frame loses.
void ORLA12::CheckEnding() {
  if (!Alive(kRecycler) && FireOnce(bools_[kEnded])) {
    AudioMessage("Nmisn12-Fail1.wav", false);
    EndMission(Ending::kLoss, "ORLA12fl1.des", kEndingDelay);
  }
  if (!Alive(kEnemyFactory) && FireOnce(bools_[kEnded])) {
    AudioMessage("Nmisn12-Win1.wav", false);
    EndMission(Ending::kWin, "ORLA12wn1.des", kEndingDelay);
  }
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA12; }
