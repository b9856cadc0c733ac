// The eighth campaign mission of the second faction. Team 2 keeps two
// construction rigs busy putting up power plants, towers and silos, moves its
// factory and later its recycler to new geysers, and answers with tanks, an
// artillery piece and raids. Once the enemy base fails, the defector Tarvesk
// arrives; the player's "savtnk" tanks follow him, and each may go over to
// the enemy as an "hvsav". Destroying the enemy recycler wins; there is no
// scripted loss.
//
// Built as the editor's KOR08Editor.
#include <iterator>
#include <new>

#include "KOR08Slots.h"
#include "MissionKit.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "Replacement.h"
#include "SavedParts.h"
#include "SetPieces.h"
#include "SlotFiling.h"
#include "TeamPlans.h"
#include "TimeBase.h"

namespace {

using namespace kor08;

// Distances that move the script on.
constexpr float kFarFromTempTap = 80.0f;
// A rig closer than this to the temporary geyser's tap is told to defend while the silo waits for
// restocking; it is twice the 80 that sends waiting rigs to the tap.
constexpr float kNearTempTap = 160.0f;
// Used twice: the player this close to the moving factory ends the choke-point check silently, and
// the factory this close to the first dis geyser's tap sets off the choke-point message.
constexpr float kChokePointReach = 80.0f;
constexpr float kCentreGeyserReach = 80.0f;
constexpr float kEnemyBaseRadius = 160.0f;
// An enemy recycler with no towers or no power plants inside this radius, while team 2 holds under
// 10 scrap, opens the flight phase.
constexpr float kLastGeyserReach = 80.0f;
// Rig 2 starts its building cycle once within this distance of the last geyser's tap. The escaping
// recycler uses the smaller kLastGeyserReach before it is sent onto the geyser.
constexpr float kRig2NearLastGeyser = 240.0f;
constexpr float kRevealReach = 120.0f;
constexpr float kTankAttackReach = 160.0f;
constexpr float kDefectorFollowReach = 104.0f;

// Health fractions of the defector.
constexpr float kDefectorHurtHealth = 0.8f;
// Compared with GetHealth, so both are fractions of full health. Below 0.8 plays the hurt message.
// Below 0.1 starts the three-second death.
constexpr float kDefectorDyingHealth = 0.1f;

// Health added each time a one-second timer passes: 200 to the enemy recycler until it escapes,
// and 300 to the defector until anyone shoots him.
constexpr int kRecyclerRegen = 200;
constexpr int kDefectorRegen = 300;
// Applied once, three seconds after the defector falls below the dying fraction.
constexpr int kDefectorFinishDamage = 1000;
// On a minute frame, a listed tank converts when the random draw up to 1 falls below this. A draw
// of 0.05 converts; a draw of 0.3 does not.
constexpr float kConversionChance = 0.1f;
// Stored straight into kBasePhaseAfter when the set pieces are built, replacing the very large
// start value.
constexpr float kBasePhaseGameTime = 120.0f;
// The longer delay goes with the ending where the defector lives, which also plays two messages
// instead of one.
constexpr float kDefectorWinDelay = 35.0f;
constexpr float kPlainWinDelay = 25.0f;

// The path where team 2's scavengers, start fighter, artillery and replacement factory appear.
constexpr const char* kEnemySpawn = "american_spawn";
constexpr const char* kConvertedOdf = "hvsav";
// The class a deployed production unit has while undeployed. Undeployed tests it to learn when a
// factory or recycler ordered to undeploy can be driven.
constexpr const char* kUndeployedClass = "CLASS_SCAVENGERH";

// clang-format off
constexpr SetPiece kBases[] = {
    {"bvmuf",    "avmuf",     kEnemyTeam,  Degrees(0),        kEnemyFactory},
    {"bvrecy8",  "avrecycle", kEnemyTeam,  Degrees(0),        kEnemyRecycler},
    {"svrecy",   "svrecycle", kPlayerTeam, Hundredths(26000), kPlayerRecycler},
    {"svsavmuf", "svmuf",     kPlayerTeam, Hundredths(4500),  kPlayerFactory},
};
constexpr SetPiece kEnemyPowerAndTowers[] = {
    {"abwpow", "powerplant1", kEnemyTeam, Hundredths(23500), kEnemyPowerPlant1},
    {"abwpow", "powerplant2", kEnemyTeam, Hundredths(23500), kEnemyPowerPlant2},
    {"abtowe", "basetower1",  kEnemyTeam, Hundredths(9000),  kEnemyTower1},
    {"abtowe", "basetower2",  kEnemyTeam, Hundredths(27000), kEnemyTower2},
};
// All four appear at the enemy spawn with heading 0. The three scavengers take consecutive slots
// from kScavenger1, and the first is the one rig 2 later sends down go_path.
constexpr SetPiece kEnemyScavengersAndFighter[] = {
    {"bvscav", kEnemySpawn, kEnemyTeam, Degrees(0), kScavenger1},
    {"bvscav", kEnemySpawn, kEnemyTeam, Degrees(0), Nth(kScavenger1, 1)},
    {"bvscav", kEnemySpawn, kEnemyTeam, Degrees(0), Nth(kScavenger1, 2)},
    {"bvfigh", kEnemySpawn, kEnemyTeam, Degrees(0), kStartFighter},
};
// The geysers whose taps fill handles 275 to 284, in that order.
constexpr const char* kTapGeysers[] = {
    "center_geyser", "first_geyser", "last_geyser", "sv_geyser", "av_geyser",
    "temp_geyser", "turret_geyser", "dis_geyser1", "dis_geyser2", "avmuf_geyser",
};
// clang-format on
static_assert(kCentreTap + static_cast<int>(std::size(kTapGeysers)) == kAvmufGeyserTap + 1);

// One rig's share of the base building: where it counts, what it has
// counted, its marks and timers, and where it drops each building off.
struct RigSite {
  HandleSlot rig;
  HandleSlot countAround;  // the object counted around
  // 720 for rig 1 and 320 for rig 2.
  float radius;
  Int counts[3];       // silos, power plants, towers
  Bool buildingMarks;  // first of three: silo, power plant, tower
  Bool dropoffMarks;   // first of three
  // countAt paces both choosing and the done check; dropoffAt paces drop-off attempts.
  Float countAt, dropoffAt;
  const char* paths[3];  // drop-off paths: silo, power plant, tower
  bool sendsScavenger;   // a rig with nothing to build sends the scavenger once
};

// Silo, power plant, tower: the ODF built, and the scrap a drop-off needs
// more than.
constexpr const char* kBuildingOdfs[3] = {"absilo", "abwpow", "abtowe"};
// A drop-off needs strictly more scrap than this: 9 or more for a silo, and 11 or more for a power
// plant or tower.
constexpr int kDropoffScrap[3] = {8, 10, 10};

// clang-format off
constexpr RigSite kRigSites[] = {
    {kRig1, kTempGeyserTap, 720.0f, {kSilosNearTempTap, kPowerNearTempTap, kTowersNearTempTap},
     kRig1SiloMark, kRig1SiloDropped, kRig1CountAt, kRig1DropoffAt, {"center_silo", "main_field2", "main_field1"}, false},
    {kRig2, kLastGeyserTap, 320.0f, {kSilosNearLastTap, kPowerNearLastTap, kTowersNearLastTap},
     kRig2SiloMark, kRig2SiloDropped, kRig2CountAt, kRig2DropoffAt, {"alt_silo", "alt_power", "alt_tower"}, true},
};
// clang-format on

// The enemy buildings the escaping recycler (and the defector's arrival)
// makes look like the player's.
constexpr HandleSlot kDisguisedBase[] = {kEnemyTower1,      kEnemyTower2,      kTurret1,
                                         kEnemyPowerPlant1, kEnemyPowerPlant2, kPower1};

// Keeps all its progress in the fixed-size bool, float, handle and int slots of KOR08Slots.h, as
// latches and timers; each step reads and sets those slots.
class KOR08 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override;
  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void PruneTankList();
  void ReadPlayerAndClearAttackOrders();
  void RegenerateRecycler();
  void BuildSetPieces();
  void ReadProductionUnits();
  void RunRigsFirstWorks();
  void RunArtillery();
  void RunSiloChain();
  void StartBasePhase();
  void RunTavks();
  void StartAttackPhase();
  void RunAttackPhase();
  void RunEnemyBaseFailing();
  void RunRig1Base();
  void RunRig2Base();
  void RunDefector();
  void RunTankList();
  void AnnounceFollowers();
  void RegenerateDefector();
  void JudgeWhoHurtDefector();
  void RunDefectorEnd();
  void CheckWin();

  // Parts of the steps above.
  void OrderSiloDropoff();
  void RestockSilo();
  void UndeployFactory();
  void DriveFactoryOnConvoy();
  void CheckChokePoint();
  void SendFactoryToCentre();
  void ReplaceLostFactory();
  void OrderAttackersOnRecycler();
  void CheckEnemyBase();
  void EscapeWithRecycler();
  void RunRigBuilding(const RigSite& site);
  bool ChooseBuilding(const RigSite& site);
  bool DropOffBuilding(const RigSite& site);
  void CheckBuildingDone(const RigSite& site);
  void FollowDefector(int k);
  void AttackDefector(int k);
  void ConvertTank(int k);
  bool OnceAMinute() const;

  void FileEnemyUnit(const ObjectFacts& o);
  void FilePlayerUnit(const ObjectFacts& o);
  void DisguiseBase(int team);
  // Walkers of this list read entry k from handles_[kFirstListedTank + k] and pair it with the
  // bools kFirstTankFollows + k, kFirstTankAttacked + k and kFirstTankConverted + k.
  UnitList Tanks() { return ListOf(kTankList); }
  void Plan(const char* plan) { SetTeamPlan(engine, kEnemyTeam, plan); }
  bool Undeployed(HandleSlot slot) { return Alive(slot) && SlotIsClass(slot, kUndeployedClass); }
  int Count(HandleSlot around, float radius, const char* odf) {
    return CountUnitsNearObject(handles_[around], radius, kEnemyTeam, odf);
  }
  // Also stores the value read in kLastEnemyScrap, so every scrap check leaves its reading in the
  // ints.
  int EnemyScrap() { return ints_[kLastEnemyScrap] = TeamScrap(kEnemyTeam); }
  void BuildIfAlive(HandleSlot rig, const char* odf) {
    if (Alive(rig)) Build(handles_[rig], odf, 1);
  }
  void DropoffIfAlive(HandleSlot rig, const char* path) {
    if (Alive(rig)) Dropoff(handles_[rig], path, 1);
  }
  void GotoIfAlive(HandleSlot unit, Handle where) {
    if (Alive(unit)) Goto(handles_[unit], where, 1);
  }
  void DefendIfAlive(HandleSlot unit) {
    if (Alive(unit)) Defend(handles_[unit], 1);
  }
};

// Every timer but the two regeneration timers starts not running; those two
// start at once, as after a fresh load, so both regenerations run from the
// first frame.
void KOR08::FirstFrameSetup() {
  StandardFirstFrameSetup();
  for (float& f : floats_) f = kNever;
  // A placeholder until BuildSetPieces stores kBasePhaseGameTime here.
  floats_[kBasePhaseAfter] = 999999.875f;
  floats_[kRigToCentreTapDistance] = 1.0f;
  floats_[kRecyclerRegenAt] = 0.0f;
  floats_[kDefectorRegenAt] = 0.0f;
  ints_[kSetAtStart] = 1;
  // Every rig count slot from kSilosNearTempTap through kPowerNearLastTap starts at 1, before any
  // rig has counted.
  for (Int k : SlotsFromTo(kSilosNearTempTap, kPowerNearLastTap)) ints_[k] = 1;
  // Nonzero starts let the recycler's base read as standing until CheckEnemyBase first counts.
  ints_[kTowersNearRecycler] = 3;
  ints_[kPowerNearRecycler] = 3;
}

// ---- filing new objects ----

void KOR08::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h);
  // Objects added during the first update are entered, but not filed into team slots or the tank
  // list.
  if (engine.updateCount() <= 1) return;
  if (o.team == kEnemyTeam) FileEnemyUnit(o);
  if (o.team == kPlayerTeam) FilePlayerUnit(o);
}

void KOR08::FileEnemyUnit(const ObjectFacts& o) {
  const Handle h = o.handle;
  // A turret tank takes the first free of two slots. With both full and kExtraTurretTankGate still
  // 0, it is stored in kExtraTurretTank, replacing any earlier one.
  if (o.IsClass("CLASS_TURRETTANK") && !FileInFirstEmpty(SlotRun{kTurretTank1, 2}, h) &&
      handles_[kExtraTurretTankGate] == 0) {
    handles_[kExtraTurretTank] = h;
  }
  if (o.NameBegins("bvfigh")) FileInFirstEmpty(SlotRun{kFighter1, 2}, h);
  if (o.IsClass("CLASS_CONSTRUCTIONRIG")) FileInFirstEmpty(SlotRun{kRig1, 2}, h);
  if (o.NameBegins("bvtavk")) FileInFirstEmpty(SlotRun{kFirstTavk, 3}, h);
  if (o.IsClass("CLASS_TURRET"))
    FileInFirstEmptyOf(ScatteredSlots{kTurret1, kTurret2, kTurret3, kTurret4, kTurret5}, h);
  // Filed by label, not class. The tests are independent ifs, so one object can be filed under
  // more than one of them.
  if (o.LabelBegins("power")) FileInFirstEmptyOf(ScatteredSlots{kPower1, kPower2, kPower3, kPower4, kPower5}, h);
  if (o.NameBeginsPastRaceLetter("bsilo")) FileInFirstEmpty(SlotRun{kSilo1, 2}, h);
  if (o.NameBegins("bvhraz")) FileInFirstEmpty(SlotRun{kRazor, 1}, h);
  if (o.LabelBegins("apc") || o.IsClass("CLASS_APC")) FileInFirstEmpty(SlotRun{kApc, 1}, h);
  if (o.IsClass("CLASS_WALKER")) FileInFirstEmpty(SlotRun{kWalker, 1}, h);
}

void KOR08::FilePlayerUnit(const ObjectFacts& o) {
  if (o.LabelBegins("power")) FileInFirstEmpty(SlotRun{kPlayerPower1, 2}, o.handle);
  // Only team 1's savtnk tanks join the list that the defector steps walk.
  if (o.NameBegins("savtnk")) Tanks().Append(o.handle);
}

// ---- the frame ----

void KOR08::Update() {
  // RegenerateRecycler runs before ReadProductionUnits, so it uses the enemy recycler handle read
  // on the previous frame. Each phase starter runs before the steps of its phase, so a phase
  // opened this frame also runs its first step this frame.
  StandardFramePrologue();
  PruneTankList();
  ReadPlayerAndClearAttackOrders();
  RegenerateRecycler();
  BuildSetPieces();
  ReadProductionUnits();
  RunRigsFirstWorks();
  RunArtillery();
  RunSiloChain();
  StartBasePhase();
  RunTavks();
  StartAttackPhase();
  RunAttackPhase();
  RunEnemyBaseFailing();
  RunRig1Base();
  RunRig2Base();
  RunDefector();
  RunTankList();
  AnnounceFollowers();
  RegenerateDefector();
  JudgeWhoHurtDefector();
  RunDefectorEnd();
  CheckWin();
}

void KOR08::PruneTankList() { Tanks().PruneGone(); }

// A unit that died loses its attack order: a new one in its slot gets one.
void KOR08::ReadPlayerAndClearAttackOrders() {
  handles_[kPlayer] = GetPlayerHandle();
  if (!Alive(kRazor)) bools_[kRazorOrdered] = false;
  if (!Alive(kApc)) bools_[kApcOrdered] = false;
  if (!Alive(kWalker)) bools_[kWalkerOrdered] = false;
}

void KOR08::RegenerateRecycler() {
  // Stops for good once the recycler starts escaping. The timer starts at 0, so healing begins on
  // the first frame.
  if (!Alive(kEnemyRecycler) || bools_[kRecyclerEscaping] || !Passed(kRecyclerRegenAt)) return;
  AddHealth(handles_[kEnemyRecycler], kRecyclerRegen);
  ArmTimer(kRecyclerRegenAt, 1.0f);
}

void KOR08::BuildSetPieces() {
  // Everything below happens once; kSetPiecesBuilt latches it.
  if (!FireOnce(bools_[kSetPiecesBuilt])) return;
  BuildPieces(kBases);
  for (int k = 0; k < static_cast<int>(std::size(kTapGeysers)); ++k) {
    const Handle geyser = GetHandle(kTapGeysers[k]);
    // Two geysers are kept as well as their taps: the last geyser for the escaping recycler, and
    // the avmuf geyser for a replacement factory.
    if (kCentreTap + k == kLastGeyserTap) handles_[kLastGeyser] = geyser;
    if (kCentreTap + k == kAvmufGeyserTap) handles_[kAvmufGeyser] = geyser;
    // Each tap is built on the neutral team at its geyser and fills kCentreTap + k. The
    // static_assert keeps the list ending at kAvmufGeyserTap.
    handles_[kCentreTap + k] = BuildObject(kGeyserTapOdf, kNeutralTeam, geyser);
  }
  handles_[kBaseNav] = BuildNavCamera("cam", "Morvane Base");
  handles_[kDropZoneNav] = BuildNavCamera("basecam", "Drop Zone");
  BuildPieces(kEnemyPowerAndTowers);
  SetScrap(kPlayerTeam, 25);
  SetScrap(kEnemyTeam, 40);
  engine.currentPilots(kPlayerTeam) = 10;
  engine.currentPilots(kEnemyTeam) = 60;
  AudioMessage("misns800.wav", false);
  ShowObjectives({{"misns800.otf", Goal::kOpen}});
  BuildPieces(kEnemyScavengersAndFighter);
  // The first enemy-base check comes at 60 seconds; CheckEnemyBase then re-arms it every 5
  // seconds.
  ArmTimer(kEnemyBaseCheckAt, 60.0f);
  Plan("misns8.aip");
  floats_[kBasePhaseAfter] = kBasePhaseGameTime;
  // Lets StartAttackPhase fire once. CheckEnemyBase clears it when the flight phase begins, so the
  // attack phase cannot start again.
  bools_[kAttackArmed] = true;
}

void KOR08::ReadProductionUnits() {
  // Re-read every frame, so a handle stored elsewhere in these four slots lasts only until the
  // next frame's read.
  handles_[kPlayerRecycler] = engine.recycler(kPlayerTeam);
  handles_[kPlayerFactory] = engine.factory(kPlayerTeam);
  handles_[kEnemyRecycler] = engine.recycler(kEnemyTeam);
  handles_[kEnemyFactory] = engine.factory(kEnemyTeam);
}

void KOR08::RunRigsFirstWorks() {
  // Both rigs must be filed before either gets its first order.
  if (Alive(kRig1) && Alive(kRig2) && !bools_[kRigsFirstBuild]) {
    Build(handles_[kRig1], "abwpow", 1);
    Build(handles_[kRig2], "abtowe", 1);
    ArmTimer(kFirstDropoffAt, 10.0f);
    Plan("misns8a.aip");
    bools_[kRigsFirstBuild] = true;
  }
  // Ten seconds later, team 2 gets 60 scrap toward the first power plant and tower drop-offs.
  if (bools_[kRigsFirstBuild] && !bools_[kRigsFirstDropoff] && Passed(kFirstDropoffAt)) {
    AddScrap(kEnemyTeam, 60);
    DropoffIfAlive(kRig1, "rpower1");
    DropoffIfAlive(kRig2, "rtower1");
    bools_[kRigsFirstDropoff] = true;
  }
  // A turret filed in kTurret1 and a power plant in kPower1 show that the first buildings stand.
  // The rigs then go down center_path, and the silo chain starts 90 seconds later.
  if (bools_[kRigsFirstDropoff] && Alive(kTurret1) && Alive(kPower1) && !bools_[kRigsOnCentrePath]) {
    for (HandleSlot rig : {kRig1, kRig2}) {
      if (Alive(rig)) Goto(handles_[rig], "center_path", 1);
    }
    bools_[kRigsOnCentrePath] = true;
    ArmTimer(kSiloChainAt, 90.0f);
  }
}

void KOR08::RunArtillery() {
  // Placed once the rigs leave, and sent once toward the temporary geyser's tap.
  if (bools_[kRigsOnCentrePath] && FireOnce(bools_[kArtilleryBuilt])) {
    handles_[kArtillery] = PlaceAtPath("avartl8", kEnemyTeam, kEnemySpawn);
  }
  if (Alive(kArtillery) && FireOnce(bools_[kArtilleryOrdered])) Goto(handles_[kArtillery], handles_[kTempGeyserTap], 1);
}

void KOR08::RunSiloChain() {
  // Both rigs build silos, and a drop-off is tried 5 seconds later.
  if (!bools_[kSiloChainBuild] && Passed(kSiloChainAt)) {
    ArmTimer(kSiloDropoffAt, 5.0f);
    BuildIfAlive(kRig1, "absilo");
    BuildIfAlive(kRig2, "absilo");
    bools_[kSiloChainBuild] = true;
  }
  if (bools_[kSiloChainBuild] && !bools_[kSiloChainDropoff] && Passed(kSiloDropoffAt)) OrderSiloDropoff();
  // A silo in kSilo1 shows the drop-off is built. The rigs then build a power plant and a tower,
  // and the restock and factory timers both start at 10 seconds.
  if (bools_[kSiloChainDropoff] && !bools_[kSiloChainRestock] && Alive(kSilo1)) {
    BuildIfAlive(kRig1, "abwpow");
    BuildIfAlive(kRig2, "abtowe");
    Plan("misns8b.aip");
    ArmTimer(kSiloChainAt, 10.0f);
    ArmTimer(kFactoryAt, 10.0f);
    bools_[kSiloChainRestock] = true;
  }
  if (bools_[kSiloChainRestock] && !bools_[kSiloChainDone] && Passed(kSiloChainAt)) RestockSilo();
}

// Too little scrap: the rigs gather near the temporary geyser and wait.
void KOR08::OrderSiloDropoff() {
  // Re-armed on every try, so a rig short of scrap tries again every 5 seconds until
  // kSiloChainDropoff is set.
  ArmTimer(kSiloDropoffAt, 5.0f);
  const int scrap = EnemyScrap();
  // Kept as saved: a distance too small for a normal float is 0.
  if (Alive(kRig1)) {
    floats_[kRigToCentreTapDistance] = KeptFloat(Distance(kRig1, kTempGeyserTap));
  } else if (Alive(kRig2)) {
    floats_[kRigToCentreTapDistance] = KeptFloat(Distance(kRig2, kTempGeyserTap));
  }
  // While waiting, one distance decides for both rigs: rig 1's, or rig 2's if rig 1 is gone. At
  // 100 both go to the tap; at 60 both defend.
  if (scrap < 9) {
    for (HandleSlot rig : {kRig1, kRig2}) {
      if (floats_[kRigToCentreTapDistance] >= kFarFromTempTap) {
        GotoIfAlive(rig, handles_[kTempGeyserTap]);
      } else {
        DefendIfAlive(rig);
      }
    }
    return;
  }
  // With 9 or more scrap, rig 1 drops the silo and rig 2 goes along. If rig 1 is gone, rig 2 drops
  // it alone.
  if (Alive(kRig1)) {
    Dropoff(handles_[kRig1], "center_silo", 1);
    if (Alive(kRig2)) Goto(handles_[kRig2], "center_silo", 1);
    bools_[kSiloChainDropoff] = true;
  } else if (Alive(kRig2)) {
    Dropoff(handles_[kRig2], "center_silo", 1);
    bools_[kSiloChainDropoff] = true;
  }
}

void KOR08::RestockSilo() {
  // Tried every 5 seconds until team 2 holds 15 scrap. Each failed try adds 2, so from 9 scrap, if
  // nothing else changes it, the reads go 9, 11, 13, 15 and the fourth try succeeds.
  ArmTimer(kSiloChainAt, 5.0f);
  if (EnemyScrap() >= 15) {
    Plan("misns8g.aip");
    DropoffIfAlive(kRig1, "main_field2");
    DropoffIfAlive(kRig2, "main_field1");
    bools_[kSiloChainDone] = true;
    return;
  }
  // If rig 1 is near the tap, both rigs defend, rig 2 wherever it is. If rig 1 is far or gone,
  // only a near rig 2 defends.
  if (Alive(kRig1) && Distance(kRig1, kTempGeyserTap) < kNearTempTap) {
    Defend(handles_[kRig1], 1);
    DefendIfAlive(kRig2);
  } else if (Alive(kRig2) && Distance(kRig2, kTempGeyserTap) < kNearTempTap) {
    Defend(handles_[kRig2], 1);
  }
  AddScrap(kEnemyTeam, 2);
}

void KOR08::StartBasePhase() {
  // Needs a second turret and a second power plant filed and the base-phase time passed;
  // kBasePhase makes it run once.
  if (!Alive(kTurret2) || !Alive(kPower2) || bools_[kBasePhase] || !Passed(kBasePhaseAfter)) return;
  // Rig 1 is sent out after 20 seconds and counts from 5. Rig 2 first measures its distance to the
  // last geyser after 60.
  ArmTimer(kBasePhaseStart, 20.0f);
  Plan("misns8b.aip");
  ArmTimer(kRig1CountAt, 5.0f);
  bools_[kBasePhase] = true;
  ArmTimer(kRig2CountAt, 60.0f);
}

void KOR08::RunTavks() {
  // The first two tavks follow the factory as soon as the second one exists. After that, the third
  // tavk is looked for every 30 seconds.
  if (Alive(Nth(kFirstTavk, 1)) && !bools_[kTavksOrdered] && Alive(kEnemyFactory)) {
    Follow(handles_[kFirstTavk + 1], handles_[kEnemyFactory], 1);
    if (Alive(kFirstTavk)) Follow(handles_[kFirstTavk], handles_[kEnemyFactory], 1);
    bools_[kTavksOrdered] = true;
    ArmTimer(kTavkAt, 30.0f);
  }
  if (bools_[kTavksOrdered] && Passed(kTavkAt) && !bools_[kThreeTavksSeen]) {
    ArmTimer(kTavkAt, 30.0f);
    if (Alive(Nth(kFirstTavk, 2))) bools_[kThreeTavksSeen] = true;
  }
}

void KOR08::StartAttackPhase() {
  // All three latches must hold; clearing kAttackArmed makes this fire only once.
  if (!bools_[kThreeTavksSeen] || !bools_[kBasePhase] || !bools_[kAttackArmed]) return;
  bools_[kAttackArmed] = false;
  bools_[kAttackPhase] = true;
}

void KOR08::RunAttackPhase() {
  // Each step keeps its own latches and timers, so the factory's move runs over many frames:
  // undeploy, convoy, choke point, centre geyser, redeploy, and a replacement if it dies.
  if (!bools_[kAttackPhase]) return;
  UndeployFactory();
  DriveFactoryOnConvoy();
  CheckChokePoint();
  SendFactoryToCentre();
  ReplaceLostFactory();
  if (!bools_[kRedeployedFactoryPlan] && bools_[kFactoryRedeployed]) {
    Plan("misns8c.aip");
    bools_[kRedeployedFactoryPlan] = true;
  }
  OrderAttackersOnRecycler();
}

// The engine queues undeploy requests named "QXRundep" and the slot's digit:
// 2 is the factory's.
void KOR08::UndeployFactory() {
  // Checked every 10 seconds after the silo restock arms kFactoryAt. Team 2 needs 12 or more scrap
  // before the undeploy request is placed.
  if (bools_[kFactoryUndeployOrdered] || !Alive(kEnemyFactory) || !Passed(kFactoryAt)) return;
  ArmTimer(kFactoryAt, 10.0f);
  if (EnemyScrap() <= 11) return;
  BuildObject("QXRundep2", kEnemyTeam, handles_[kEnemyFactory]);
  bools_[kFactoryUndeployOrdered] = true;
  // Gives the undeploy 10 seconds before DriveFactoryOnConvoy first looks.
  ArmTimer(kFactoryAt, 10.0f);
}

void KOR08::DriveFactoryOnConvoy() {
  // Waits for the undeployed class, so the factory is never ordered to move while still deployed.
  if (!bools_[kFactoryUndeployOrdered] || bools_[kFactoryOnConvoy] || !Passed(kFactoryAt) ||
      !Undeployed(kEnemyFactory)) {
    return;
  }
  Goto(handles_[kEnemyFactory], "convoy_path", 1);
  Plan("misns8d.aip");
  // The centre-geyser check waits 60 seconds; the choke-point check starts in 10.
  ArmTimer(kFactoryAt, 60.0f);
  ArmTimer(kChokePointAt, 10.0f);
  for (HandleSlot fighter : {kFighter1, kFighter2}) {
    if (Alive(fighter)) Follow(handles_[fighter], handles_[kEnemyFactory], 1);
  }
  bools_[kFactoryOnConvoy] = true;
}

void KOR08::CheckChokePoint() {
  // Checked every 6 seconds until one case fires. If the player reaches the factory first, the
  // choke-point message, nav camera and objective never appear.
  if (!bools_[kFactoryOnConvoy] || bools_[kChokePointHandled] || !Alive(kEnemyFactory) || !Passed(kChokePointAt)) {
    return;
  }
  ArmTimer(kChokePointAt, 6.0f);
  if (Distance(kPlayer, kEnemyFactory) < kChokePointReach) {
    bools_[kChokePointHandled] = true;
  } else if (Distance(kEnemyFactory, kDisGeyser1Tap) < kChokePointReach) {
    AudioMessage("misns801.wav", false);
    handles_[kChokePointNav] = BuildNavCamera("cam_spawn", "Choke Point");
    ShowObjectives({{"misns800.otf", Goal::kOpen}, {"misns801.otf", Goal::kOpen}});
    bools_[kChokePointHandled] = true;
  }
}

void KOR08::SendFactoryToCentre() {
  // Checked every 5 seconds once the convoy's 60 seconds pass. A factory within 80 of the centre
  // tap is sent onto it.
  if (!bools_[kFactorySentToCentre] && bools_[kFactoryOnConvoy] && Alive(kEnemyFactory) && Passed(kFactoryAt)) {
    ArmTimer(kFactoryAt, 5.0f);
    if (Distance(kEnemyFactory, kCentreTap) < kCentreGeyserReach) {
      Goto(handles_[kEnemyFactory], handles_[kCentreTap], 1);
      bools_[kFactorySentToCentre] = true;
    }
  }
  // Deploying gives the factory CLASS_FACTORY again. That marks it redeployed and lets
  // RunAttackPhase switch once to misns8c.aip.
  if (bools_[kFactorySentToCentre] && !bools_[kFactoryRedeployed] && Alive(kEnemyFactory) &&
      SlotIsClass(kEnemyFactory, "CLASS_FACTORY")) {
    bools_[kFactoryRedeployed] = true;
  }
}

void KOR08::ReplaceLostFactory() {
  // Fires once, for a factory lost at any time after it set out on the convoy.
  if (!bools_[kFactoryOnConvoy] || Alive(kEnemyFactory) || bools_[kFactoryReplaced]) return;
  handles_[kRaider1] = PlaceAtPath("bvtank", kEnemyTeam, "t1post");
  handles_[kRaider2] = PlaceAtPath("bvtank", kEnemyTeam, "t1post");
  if (Alive(kPlayerRecycler)) {
    Attack(handles_[kRaider1], handles_[kPlayerRecycler], 1);
    Attack(handles_[kRaider2], handles_[kPlayerRecycler], 1);
  }
  // The new factory starts at the spawn and heads for the avmuf geyser. Clearing
  // kFactoryRedeployed lets a later deploy mark it again while kFactorySentToCentre holds.
  handles_[kEnemyFactory] = PlaceAtPath("bvmuf", kEnemyTeam, kEnemySpawn);
  Goto(handles_[kEnemyFactory], handles_[kAvmufGeyser], 1);
  bools_[kFactoryRedeployed] = false;
  bools_[kFactoryReplaced] = true;
}

void KOR08::OrderAttackersOnRecycler() {
  struct Attacker {
    HandleSlot unit;
    Bool ordered;
    int priority;
  };
  // The razor and the APC attack at priority 1, the walker at 0.
  for (const Attacker& a :
       {Attacker{kRazor, kRazorOrdered, 1}, Attacker{kApc, kApcOrdered, 1}, Attacker{kWalker, kWalkerOrdered, 0}}) {
    // A unit is ordered once per life: its flag is set even when the player's recycler is gone,
    // and only its death clears it.
    if (!Alive(a.unit) || bools_[a.ordered]) continue;
    if (Alive(kPlayerRecycler)) Attack(handles_[a.unit], handles_[kPlayerRecycler], a.priority);
    bools_[a.ordered] = true;
  }
}

void KOR08::RunEnemyBaseFailing() {
  // Before the flight phase, this step only checks whether the enemy base fails.
  if (!bools_[kFlightPhase]) {
    CheckEnemyBase();
    return;
  }
  // The recycler undeploys once the defector has been revealed or a listed tank has shot him. Team
  // 2 gets 20 scrap, and QXRundep1 is placed on the recycler.
  if ((bools_[kDefectorRevealed] || bools_[kTankShotDefector]) && !bools_[kRecyclerUndeployOrdered] &&
      Alive(kEnemyRecycler)) {
    AddScrap(kEnemyTeam, 20);
    Plan("misns8c.aip");
    BuildObject("QXRundep1", kEnemyTeam, handles_[kEnemyRecycler]);
    ArmTimer(kRecyclerAt, 10.0f);
    bools_[kRecyclerUndeployOrdered] = true;
  }
  EscapeWithRecycler();
  // misns8f.aip comes once the recycler has redeployed and both turret tank slots hold living
  // units.
  if (bools_[kRecyclerRedeployed] && !bools_[kFinalPlan] && Alive(kTurretTank1) && Alive(kTurretTank2)) {
    Plan("misns8f.aip");
    bools_[kFinalPlan] = true;
  }
}

// The base fails when the recycler has lost its towers or its power plants
// near it and team 2 is short of scrap.
void KOR08::CheckEnemyBase() {
  // Checked every 5 seconds. For example, 2 towers, 0 power plants and 8 scrap open the flight
  // phase; 1 of each with 5 scrap does not, and neither do 0 towers with 10 scrap.
  if (!Around(kEnemyRecycler) || !Passed(kEnemyBaseCheckAt)) return;
  ArmTimer(kEnemyBaseCheckAt, 5.0f);
  ints_[kTowersNearRecycler] = Count(kEnemyRecycler, kEnemyBaseRadius, "abtowe");
  ints_[kPowerNearRecycler] = Count(kEnemyRecycler, kEnemyBaseRadius, "abwpow");
  const int scrap = EnemyScrap();
  if ((ints_[kTowersNearRecycler] == 0 || ints_[kPowerNearRecycler] == 0) && scrap < 10) {
    // Ends the attack phase for good and opens the flight phase, which RunDefector also waits for.
    bools_[kAttackArmed] = false;
    bools_[kAttackPhase] = false;
    bools_[kFlightPhase] = true;
  }
}

void KOR08::DisguiseBase(int team) {
  // Only how team 1 perceives these objects changes: the listed slots and the factory, each if
  // alive.
  for (HandleSlot slot : kDisguisedBase) {
    if (Alive(slot)) SetPerceivedTeam(handles_[slot], team);
  }
  if (Alive(kEnemyFactory)) SetPerceivedTeam(handles_[kEnemyFactory], team);
}

void KOR08::EscapeWithRecycler() {
  if (bools_[kRecyclerUndeployOrdered] && !bools_[kRecyclerEscaping] && Passed(kRecyclerAt) &&
      Undeployed(kEnemyRecycler)) {
    // Once undeployed, the recycler drives escape_route looking like team 1's, and the base is
    // disguised along with it.
    Goto(handles_[kEnemyRecycler], "escape_route", 1);
    ArmTimer(kRecyclerAt, 60.0f);
    SetPerceivedTeam(handles_[kEnemyRecycler], kPlayerTeam);
    DisguiseBase(kPlayerTeam);
    bools_[kRecyclerEscaping] = true;
  }
  // The approach check re-arms the timer only until the recycler reaches the
  // last geyser: re-armed every time, the redeploy check behind it would
  // never find the timer passed.
  if (bools_[kRecyclerEscaping] && !bools_[kRecyclerAtLastGeyser] && Alive(kEnemyRecycler) && Passed(kRecyclerAt)) {
    ArmTimer(kRecyclerAt, 10.0f);
    if (Distance(kEnemyRecycler, kLastGeyserTap) < kLastGeyserReach) {
      Goto(handles_[kEnemyRecycler], handles_[kLastGeyser], 1);
      // Near the last geyser's tap, the recycler drives onto the geyser and shows as team 2 again;
      // the rest of the base stays disguised.
      SetPerceivedTeam(handles_[kEnemyRecycler], kEnemyTeam);
      bools_[kRecyclerAtLastGeyser] = true;
    }
  }
  if (bools_[kRecyclerAtLastGeyser] && !bools_[kRecyclerRedeployed] && Alive(kEnemyRecycler) && Passed(kRecyclerAt)) {
    // Checked every 5 seconds until the recycler has its deployed class again; then the plan
    // switches back to misns8a.aip.
    ArmTimer(kRecyclerAt, 5.0f);
    if (SlotIsClass(kEnemyRecycler, "CLASS_RECYCLER")) {
      Plan("misns8a.aip");
      bools_[kRecyclerRedeployed] = true;
    }
  }
}

void KOR08::RunRig1Base() {
  // Runs once, 20 seconds into the base phase. Rig 1 builds a silo if none is filed in kSilo1, or
  // else follows that silo; rig 2 sets off down go_path.
  if (bools_[kBasePhase] && Passed(kBasePhaseStart) && FireOnce(bools_[kRig1Sent])) {
    if (!Alive(kSilo1)) {
      BuildIfAlive(kRig1, "absilo");
    } else if (Alive(kRig1)) {
      Follow(handles_[kRig1], handles_[kSilo1], 1);
    }
    if (Alive(kRig2)) Goto(handles_[kRig2], "go_path", 1);
  }
  // Rig 1 then runs the shared building cycle with the first site, for as long as it lives.
  if (bools_[kRig1Sent] && Alive(kRig1) && Passed(kRig1CountAt)) RunRigBuilding(kRigSites[0]);
}

void KOR08::RunRig2Base() {
  if (!bools_[kBasePhase] || !Alive(kRig2)) return;
  if (FireOnce(bools_[kRig2SiloOrdered])) Build(handles_[kRig2], "absilo", 1);
  // Checked every 10 seconds until rig 2 is within 240 of the last geyser's tap. Reaching it arms
  // the first drop-off check and starts rig 2's building cycle.
  if (Passed(kRig2CountAt) && !bools_[kRig2AtLastGeyser]) {
    ArmTimer(kRig2CountAt, 10.0f);
    if (Distance(kRig2, kLastGeyserTap) < kRig2NearLastGeyser) {
      ArmTimer(kRig2DropoffAt, 5.0f);
      bools_[kRig2AtLastGeyser] = true;
    }
  }
  if (bools_[kRig2AtLastGeyser] && Passed(kRig2CountAt)) RunRigBuilding(kRigSites[1]);
}

// ---- rig building: choose, drop off, done ----

void KOR08::RunRigBuilding(const RigSite& site) {
  // A pass that chooses ends there. With a building already in hand, both the drop-off step and
  // the done step run.
  if (!Passed(site.countAt)) return;
  if (ChooseBuilding(site)) return;
  DropOffBuilding(site);
  CheckBuildingDone(site);
}

// True when it re-armed the count timer.
bool KOR08::ChooseBuilding(const RigSite& site) {
  // Any set mark means a building is in hand, so nothing is chosen. The marks rely on silo, power
  // plant and tower being three consecutive Bool slots.
  for (int b = 0; b < 3; ++b) {
    if (bools_[site.buildingMarks + b]) return false;
  }
  ArmTimer(site.countAt, 10.0f);
  // All three counts are refreshed, then the first type counted at zero, in silo, power plant,
  // tower order, is built. For example, rig 1 counting 1 silo, 0 power plants and 2 towers within
  // 720 of the temporary tap builds abwpow and sets its second mark.
  for (int b = 0; b < 3; ++b) ints_[site.counts[b]] = Count(site.countAround, site.radius, kBuildingOdfs[b]);
  for (int b = 0; b < 3; ++b) {
    if (ints_[site.counts[b]] != 0) continue;
    Build(handles_[site.rig], kBuildingOdfs[b], 1);
    ArmTimer(site.dropoffAt, 5.0f);
    bools_[site.buildingMarks + b] = true;
    return true;
  }
  // With all three types present, the rig defends; rig 2's site also sends the first scavenger
  // down go_path, once.
  Defend(handles_[site.rig], 1);
  if (site.sendsScavenger && FireOnce(bools_[kScavengerSent])) Goto(handles_[kScavenger1], "go_path", 1);
  return true;
}

bool KOR08::DropOffBuilding(const RigSite& site) {
  for (int b = 0; b < 3; ++b) {
    // Only the first building that is marked but not yet dropped is handled, every 5 seconds.
    // Short of scrap, it waits and does not try the next type.
    if (!bools_[site.buildingMarks + b] || bools_[site.dropoffMarks + b] || !Passed(site.dropoffAt)) continue;
    ArmTimer(site.dropoffAt, 5.0f);
    if (EnemyScrap() > kDropoffScrap[b]) {
      Dropoff(handles_[site.rig], site.paths[b], 1);
      bools_[site.dropoffMarks + b] = true;
    }
    return true;
  }
  return false;
}

void KOR08::CheckBuildingDone(const RigSite& site) {
  for (int b = 0; b < 3; ++b) {
    // Every 10 seconds after a drop-off, that type is recounted. Only a count of exactly 1 clears
    // both its marks so the rig chooses again; a second tower in the radius gives 2 and leaves
    // them set.
    if (!bools_[site.dropoffMarks + b] || !Passed(site.countAt)) continue;
    ArmTimer(site.countAt, 10.0f);
    ints_[site.counts[b]] = Count(site.countAround, site.radius, kBuildingOdfs[b]);
    if (ints_[site.counts[b]] == 1) {
      bools_[site.buildingMarks + b] = false;
      bools_[site.dropoffMarks + b] = false;
    }
    return;
  }
}

// ---- the defector ----

void KOR08::RunDefector() {
  // With listed tanks present at this announcement, kDefectorMessageSaid is set, so FollowDefector
  // never adds misns807.
  if (!bools_[kFlightPhase]) return;
  if (FireOnce(bools_[kDefectorAnnounced])) {
    if (Tanks().Empty()) {
      AudioMessage("misns815.wav", false);
    } else {
      AudioMessage("misns816.wav", false);
      bools_[kDefectorMessageSaid] = true;
    }
  }
  if (FireOnce(bools_[kDefectorPresent])) {
    // Placed once as a team 1 svtank. While the enemy recycler lives, it is shown as team 1's, and
    // the defector heads for the sv geyser tap.
    handles_[kDefector] = PlaceAtPath("svtank", kPlayerTeam, "tarvesk_spawn");
    if (Alive(kEnemyRecycler)) {
      SetPerceivedTeam(handles_[kEnemyRecycler], kPlayerTeam);
      Follow(handles_[kDefector], handles_[kSvGeyserTap], 1);
    }
    DisguiseBase(kPlayerTeam);
    // The reveal check starts in 5 seconds; the tank attack checks start in 10.
    ArmTimer(kRevealAt, 5.0f);
    ArmTimer(kTankAttackAt, 10.0f);
  }
  if (bools_[kDefectorPresent] && !bools_[kDefectorRevealed] && Passed(kRevealAt)) {
    // Checked every 2 seconds until the player comes within 120 of the defector. He is then marked
    // and named, and he attacks the enemy recycler unless a listed tank has already shot him.
    ArmTimer(kRevealAt, 2.0f);
    if (Alive(kDefector) && Distance(kPlayer, kDefector) < kRevealReach) {
      SetObjectiveOn(handles_[kDefector]);
      SetObjectiveName(handles_[kDefector], "Tarvesk");
      if (!bools_[kTankShotDefector]) Attack(handles_[kDefector], handles_[kEnemyRecycler], 1);
      bools_[kDefectorRevealed] = true;
    }
  }
}

void KOR08::RunTankList() {
  // The size is read once; each entry runs the follow, attack and convert steps in that order.
  const int count = Tanks().Size();
  for (int k = 0; k < count; ++k) {
    FollowDefector(k);
    AttackDefector(k);
    ConvertTank(k);
  }
}

void KOR08::FollowDefector(int k) {
  // Entry k lives in handle slot kFirstListedTank + k, matching the per-tank bools at the same
  // offset.
  Handle& tank = handles_[kFirstListedTank + k];
  if (!bools_[kDefectorPresent] || !Alive(kDefector) || bools_[kFirstTankFollows + k] || !IsAlive(tank)) return;
  Follow(tank, handles_[kDefector], 1);
  bools_[kFirstTankFollows + k] = true;
  // Plays for a first follower only when no tanks were listed at the announcement and the defector
  // has not been finished.
  if (!bools_[kDefectorMessageSaid] && !bools_[kDefectorFinished]) {
    AudioMessage("misns807.wav", false);
    bools_[kDefectorMessageSaid] = true;
  }
}

// The attack timer re-arms on the entry that finds it passed, so each pass
// tests the first entry only.
void KOR08::AttackDefector(int k) {
  if (!Passed(kTankAttackAt)) return;
  ArmTimer(kTankAttackAt, 10.0f);
  const HandleSlot slot = Nth(kFirstListedTank, k);
  if (!Alive(slot) || !bools_[kFirstTankFollows + k] || bools_[kFirstTankAttacked + k] || !Alive(kDefector) ||
      Distance(slot, kDefector) >= kTankAttackReach) {
    return;
  }
  // A following tank within 160 attacks once. kTankAttackedDefector then lets ConvertTank act
  // while the defector lives.
  Attack(handles_[slot], handles_[kDefector], 1);
  bools_[kTankAttackedDefector] = true;
  bools_[kFirstTankAttacked + k] = true;
}

// Once a minute of game frames; a host that gave no tick rate has no minute.
bool KOR08::OnceAMinute() const { return ComesRoundEvery(ints_[kFrameCount], 60, TickRate()); }

void KOR08::ConvertTank(int k) {
  const HandleSlot slot = Nth(kFirstListedTank, k);
  // While the defector lives, a tank converts only after some tank has attacked him; once he is
  // dead, only the minute and the chance decide. Each tank converts at most once.
  if (!bools_[kDefectorPresent] || (Alive(kDefector) && !bools_[kTankAttackedDefector]) ||
      bools_[kFirstTankConverted + k] || !Alive(slot) || !OnceAMinute() || GetRandomFloat(1.0f) >= kConversionChance) {
    return;
  }
  // Replaced in its slot by an hvsav on team 2 that keeps its state; it is made independent and
  // set on the defector.
  handles_[slot] = ReplaceUnitKeepingState(engine, handles_[slot], kConvertedOdf, kEnemyTeam, 0.0f);
  SetIndependence(handles_[slot], 1);
  if (Alive(kDefector)) Attack(handles_[slot], handles_[kDefector], 1);
  // Shares kConversionSaid with AnnounceFollowers, so misns805 played by either one silences the
  // other.
  if (FireOnce(bools_[kConversionSaid])) AudioMessage("misns805.wav", false);
  bools_[kFirstTankConverted + k] = true;
}

// The pair is heard once, when the first listed tank follows the defector.
void KOR08::AnnounceFollowers() {
  if (bools_[kConversionSaid]) return;
  const int count = Tanks().Size();
  for (int k = 0; k < count; ++k) {
    if (!bools_[kFirstTankFollows + k]) continue;
    AudioMessage("misns805.wav", false);
    AudioMessage("misns818.wav", false);
    bools_[kConversionSaid] = true;
    return;
  }
}

void KOR08::RegenerateDefector() {
  // Heals from the first frame until the player or a listed tank shoots him.
  if (!Alive(kDefector) || bools_[kDefectorRegenStopped] || !Passed(kDefectorRegenAt)) return;
  AddHealth(handles_[kDefector], kDefectorRegen);
  ArmTimer(kDefectorRegenAt, 1.0f);
}

void KOR08::JudgeWhoHurtDefector() {
  // Only the first shooter counts, since either latch skips this block. A shot from the player
  // turns the defector on the player; a shot from a listed tank starts a follow check in 5
  // seconds.
  if (!bools_[kPlayerShotDefector] && !bools_[kTankShotDefector] && Alive(kDefector)) {
    const Handle shooter = GetWhoShotMe(handles_[kDefector]);
    if (shooter != 0 && shooter == handles_[kPlayer]) {
      AudioMessage("misns819.wav", false);
      Attack(handles_[kDefector], handles_[kPlayer], 1);
      bools_[kDefectorRegenStopped] = true;
      bools_[kPlayerShotDefector] = true;
    } else if (shooter != 0 && Tanks().Contains(shooter)) {
      ArmTimer(kDefectorFollowAt, 5.0f);
      bools_[kDefectorRegenStopped] = true;
      bools_[kTankShotDefector] = true;
    }
  }
  if (!bools_[kTankShotDefector]) return;
  if (!bools_[kDefectorHurtSaid] && Alive(kDefector) && GetHealth(handles_[kDefector]) < kDefectorHurtHealth &&
      !bools_[kDefectorFollowsPlayer]) {
    AudioMessage("misns817.wav", false);
    bools_[kDefectorHurtSaid] = true;
  }
  // Checked every 3 seconds until the defector is within 104 of the player, whom he then follows.
  if (!bools_[kDefectorFollowsPlayer] && Passed(kDefectorFollowAt)) {
    ArmTimer(kDefectorFollowAt, 3.0f);
    if (Alive(kDefector) && Distance(kDefector, kPlayer) < kDefectorFollowReach) {
      Follow(handles_[kDefector], handles_[kPlayer], 1);
      AudioMessage("misns810.wav", false);
      bools_[kDefectorFollowsPlayer] = true;
    }
  }
}

void KOR08::RunDefectorEnd() {
  if (Alive(kDefector) && !bools_[kDefectorDying] && GetHealth(handles_[kDefector]) < kDefectorDyingHealth) {
    AudioMessage("misns812.wav", false);
    ArmTimer(kDefectorDeathAt, 3.0f);
    bools_[kDefectorDying] = true;
  }
  // The finishing damage lands once, 3 seconds after the dying message, and only if he still
  // lives.
  if (bools_[kDefectorDying] && Passed(kDefectorDeathAt) && FireOnce(bools_[kDefectorFinished])) {
    if (Alive(kDefector)) Damage(handles_[kDefector], kDefectorFinishDamage);
  }
}

void KOR08::CheckWin() {
  // Fires once, on the first frame the enemy recycler is no longer alive.
  if (Alive(kEnemyRecycler) || !FireOnce(bools_[kMissionWon])) return;
  const int count = Tanks().Size();
  for (int k = 0; k < count; ++k) {
    const HandleSlot slot = Nth(kFirstListedTank, k);
    // Converted tanks still alive are sent to the first geyser's tap before the ending.
    if (bools_[kFirstTankConverted + k] && Alive(slot)) Goto(handles_[slot], handles_[kFirstGeyserTap], 1);
  }
  // The same debrief file is used either way; only the messages and the delay differ.
  if (Alive(kDefector)) {
    AudioMessage("misns803.wav", false);
    AudioMessage("misns808.wav", false);
    EndMission(Ending::kWin, "misns8w1.des", kDefectorWinDelay);
  } else {
    AudioMessage("misns814.wav", false);
    EndMission(Ending::kWin, "misns8w1.des", kPlainWinDelay);
  }
}

}  // namespace

// Nothrow new returns null on a failed allocation instead of throwing.
DLLBase* CreateMission() { return new (std::nothrow) KOR08; }
