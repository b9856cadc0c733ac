// The tenth campaign mission of the first faction: an escort. Three player
// transports each carry an alien relic from the base towards a launch pad.
// The third leaves the column at the first waypoint, changes sides and is
// flown away, relic and all, from an enemy launch pad. The player brings the
// other two past two turret blockades to the first launch pad, which the
// enemy attacks and destroys, and on to the second. The mission is won when
// the player and both transports have each come near the second pad, and
// lost when a transport that is still the player's is destroyed.
//
// Built as the game's ORLA10 and the editor's ORLA10Editor.
#include <new>

#include "MissionKit.h"
#include "ORLA10Slots.h"
#include "Placement.h"
#include "SetPieces.h"

namespace {

using namespace orla10;

// This mission's timers that are not running hold a time further off than
// the usual one.
constexpr float kNotRunning = 999999.0f;

// Distances that move the script on.
constexpr float kNavReach = 40.0f;           // a unit at a nav camera
constexpr float kCheckPointReach = 40.0f;    // transport 1 at point 1 of "check2"
constexpr float kEnemyPadReach = 70.0f;      // transport 3 at the enemy launch pad
constexpr float kPadAttackRange = 360.0f;    // the column this near the first pad brings its attack
constexpr float kSecondPadArrival = 160.0f;  // the player or a transport at the second pad

// Seconds.
constexpr float kSetOffDelay = 15.0f;
constexpr float kDefectionDelay = 15.0f;
constexpr float kLanderStay = 30.0f;
constexpr float kEscapeDelay = 40.0f;
constexpr float kLastStrikeDelay = 15.0f;
constexpr float kEndingDelay = 15.0f;

constexpr int kHealthTopUp = 300;  // what keeps transport 3, the enemy pad and its lander whole
constexpr int kPadScratch = -1;    // the first pad is hurt as its attack starts
constexpr int kStartingScrap = 50;
constexpr int kWalkerSkill = 3;
constexpr float kLanderHeight = 375.0f;  // above tap 0 of the enemy pad

constexpr const char* kLossDebriefing = "misn11l1.des";
constexpr const char* kWinDebriefing = "ORLA10wn1.des";

// clang-format off
// The headings of these tables are in degrees; the placement takes hundredths.
constexpr SetPiece kScavenger = {"avslf", "avslf", kPlayerTeam, Degrees(0)};
constexpr SetPiece kPlayerBase[] = {
    {"abl",    "avhaul0", kPlayerTeam, Degrees(0)},
    {"abbarr", "abbarr1", kPlayerTeam, Degrees(90)},
    {"abbarr", "abbarr2", kPlayerTeam, Degrees(90)},
    {"abbarr", "abbarr3", kPlayerTeam, Degrees(90)},
    {"abbarr", "abbarr4", kPlayerTeam, Degrees(0)},
    {"abbarr", "abbarr5", kPlayerTeam, Degrees(0)},
    {"abhqcp", "abhqcp1", kPlayerTeam, Degrees(0)},
    {"absilo", "absilo1", kPlayerTeam, Degrees(0)},
    {"absilo", "absilo2", kPlayerTeam, Degrees(90)},
    {"abmbld", "abmbld",  kPlayerTeam, Degrees(0)},
    {"abspow", "abspow1", kPlayerTeam, Degrees(0)},
    {"abtowe", "abtowe1", kPlayerTeam, Degrees(90)},
    {"avhaul", "avhaul0", kPlayerTeam, Degrees(325), kTransport1},
    {"avhaul", "avhaul1", kPlayerTeam, Degrees(325), kTransport2},
    {"avhaul", "avhaul2", kPlayerTeam, Degrees(325), kTransport3},
};
constexpr SetPiece kRelics[] = {
    {"hbsavchunk", "avhaul0", kNeutralTeam, Degrees(0), kRelic1, Placement::kObject},
    {"hbsavchunk", "avhaul1", kNeutralTeam, Degrees(0), kRelic2, Placement::kObject},
    {"hbsavchunk", "avhaul2", kNeutralTeam, Degrees(0), kRelic3, Placement::kObject},
};
constexpr SetPiece kEscortsAndGuns[] = {
    {"avltnk", "avltnk1", kPlayerTeam, Degrees(0)},
    {"avtank", "avtank1", kPlayerTeam, Degrees(0)},
    {"avtank", "avtank2", kPlayerTeam, Degrees(0)},
    {"svartl", "svartl1", kEnemyTeam,  Degrees(0)},
    {"svartl", "svartl2", kEnemyTeam,  Degrees(0)},
    {"svturr", "svturr0", kEnemyTeam,  Degrees(0)},
    {"svturr", "svturr1", kEnemyTeam,  Degrees(0)},
};
constexpr SetPiece kWalker = {"svwalk8", "svwalk1", kEnemyTeam, Degrees(0)};
constexpr SetPiece kBlockadesAndEnemyPad[] = {
    {"svturr",     "svturr2",         kEnemyTeam, Degrees(0),   kFirstBlockadeTurret},
    {"svturr",     "second_blockade", kEnemyTeam, Degrees(0),   kSecondBlockadeTurret},
    {"svturr",     "svturr3",         kEnemyTeam, Degrees(0),   kThirdTurret},
    {"sblpadprop", "sblpad",          kEnemyTeam, Degrees(270), kEnemyPad},
};
constexpr SetPiece kEnemyPower[] = {
    {"sbspow", "sbspow1", kEnemyTeam, Degrees(180)},
    {"sbspow", "sbspow2", kEnemyTeam, Degrees(90)},
    {"sbtowe", "sbtowe1", kEnemyTeam, Degrees(90)},
    {"sbtowe", "sbtowe2", kEnemyTeam, Degrees(90)},
    {"sbspow", "sbspow1", kEnemyTeam, Degrees(0)},
    {"sbspow", "sbspow1", kEnemyTeam, Degrees(0)},
};
constexpr SetPiece kPlayerPads[] = {
    {"ablpadprop", "ablpad1", kPlayerTeam, Degrees(0),   kFirstPad},
    {"ablpadprop", "ablpad2", kPlayerTeam, Degrees(325), kSecondPad},
};
struct Nav {
  HandleSlot slot;
  const char* path;
  const char* name;
};
constexpr Nav kNavs[] = {
    {kNavWaypoint1, "apcamr3", "Waypoint 1"},
    {kNavWaypoint2, "apcamr4", "Waypoint 2"},
    {kNavLaunchPad, "apcamr5", "Launch Pad"},
};
struct Transport {
  HandleSlot slot;
  const char* name;
};
constexpr Transport kTransports[] = {
    {kTransport1, "Transport 1"},
    {kTransport2, "Transport 2"},
    {kTransport3, "Transport 3"},
};
// clang-format on
struct Cargo {
  int transport;
  int relic;
};
constexpr Cargo kCargo[] = {{kTransport1, kRelic1}, {kTransport2, kRelic2}, {kTransport3, kRelic3}};

class ORLA10 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    for (Float timer : {kLanderRemovalAt, kEscapeAt, kLastStrikeAt, kDefectionAt, kSetOffAt}) {
      floats_[timer] = kNotRunning;
    }
  }

  void ObjectAdded(Handle h) override { EnterAndApplySkill(h); }

  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildMap();
  void TopUpTransport3();
  void SetColumnOff();
  void CheckTransport3LeavesColumn();
  void ChangeTransport3Sides();
  void WarnOfBlockade();
  void TargetSecondWaypoint();
  void FlyTransport3Away();
  void CheckSecondCheckPoint();
  void SendColumnToPads();
  void StartPadAttack();
  void KeepPadAttackGoing();
  void SendColumnToEscape();
  void LaunchLastStrike();
  void CheckLoss();
  void MarkArrivals();
  void CheckWin();

  void BuildEnemyLander();
  void LoadRelics();
  // The column's orders: transports 1 and 2, and transport 3 while it is
  // still in the column.
  void SendColumn(const char* path);
  void BuildAttackTanks();
  void SendAttackTanks();
  Handle BuildStrikeFighter(const char* path) { return PlaceAtPath("svfigh", kEnemyTeam, path); }
  // A nav camera counts as reached once it is destroyed.
  bool Reached(HandleSlot unit, HandleSlot nav) { return Distance(unit, nav) < kNavReach || !Alive(nav); }
};

void ORLA10::Update() {
  StandardFramePrologue();
  handles_[kPlayer] = GetPlayerHandle();

  BuildMap();
  TopUpTransport3();
  SetColumnOff();
  CheckTransport3LeavesColumn();
  ChangeTransport3Sides();
  WarnOfBlockade();
  TargetSecondWaypoint();
  FlyTransport3Away();
  CheckSecondCheckPoint();
  SendColumnToPads();
  StartPadAttack();
  KeepPadAttackGoing();
  SendColumnToEscape();
  LaunchLastStrike();
  CheckLoss();
  MarkArrivals();
  CheckWin();
}

void ORLA10::BuildMap() {
  if (bools_[kMapBuilt]) return;
  engine.useQX1Pilots(kPlayerTeam) = true;
  engine.useQX1Pilots(kEnemyTeam) = true;

  Goto(BuildSetPiece(engine, kScavenger), GetHandle("slfgeyser"), 1);
  BuildPieces(kPlayerBase);
  LoadRelics();
  BuildPieces(kEscortsAndGuns);
  SetSkill(BuildSetPiece(engine, kWalker), kWalkerSkill);
  BuildPieces(kBlockadesAndEnemyPad);
  BuildEnemyLander();
  BuildPieces(kEnemyPower);
  for (const Nav& nav : kNavs) handles_[nav.slot] = BuildNavCamera(nav.path, nav.name);
  BuildPieces(kPlayerPads);

  for (const Transport& transport : kTransports) {
    SetObjectiveName(handles_[transport.slot], transport.name);
    SetObjectiveOn(handles_[transport.slot]);
  }
  SetUserTarget(handles_[kNavWaypoint1]);
  SetScrap(kPlayerTeam, kStartingScrap);
  AudioMessage("Nmisn10-A.wav", false);
  ShowObjectives({{"misn1101.otf", Goal::kOpen}});
  bools_[kMapBuilt] = true;
  ArmTimer(kSetOffAt, kSetOffDelay);
}

// Each transport picks up the relic built where it stands.
void ORLA10::LoadRelics() {
  BuildPieces(kRelics);
  for (const Cargo& c : kCargo) SetObjectiveName(handles_[c.relic], "Alien Relic");
  for (const Cargo& c : kCargo) Pickup(handles_[c.transport], handles_[c.relic], 1);
}

// The lander waits high above the enemy pad's tap 0.
void ORLA10::BuildEnemyLander() {
  handles_[kEnemyLander] =
      BuildObject("svtrans_lnto", kEnemyTeam, OffsetFrom(GetTap(handles_[kEnemyPad], 0), {0.0f, kLanderHeight, 0.0f}));
}

void ORLA10::TopUpTransport3() {
  if (!Alive(kTransport3)) return;
  for (HandleSlot slot : {kTransport3, kEnemyPad, kEnemyLander}) AddHealth(handles_[slot], kHealthTopUp);
}

void ORLA10::SetColumnOff() {
  if (!Passed(kSetOffAt) || !FireOnce(bools_[kColumnSetOff])) return;
  AudioMessage("Nmisn10-K.wav", false);
  for (HandleSlot slot : {kTransport1, kTransport2, kTransport3}) Goto(handles_[slot], "base1", 1);
}

void ORLA10::CheckTransport3LeavesColumn() {
  if (bools_[kTransport3LeftColumn] || !Reached(kTransport3, kNavWaypoint1)) return;
  ArmTimer(kDefectionAt, kDefectionDelay);
  Goto(handles_[kTransport3], "brackhold", 1);
  bools_[kTransport3LeftColumn] = true;
}

void ORLA10::ChangeTransport3Sides() {
  if (!Passed(kDefectionAt) || !FireOnce(bools_[kTransport3Defected])) return;
  AudioMessage("Nmisn10-B.wav", false);
  AudioMessage("Nmisn10-C.wav", false);
  SetTeamNum(handles_[kTransport3], kEnemyTeam);
  Defend(handles_[kFirstBlockadeTurret], 0);
  Defend(handles_[kThirdTurret], 0);
  AudioMessage("Nmisn10-D.wav", false);
  Goto(BuildStrikeFighter("strike1"), "strike_path1", 0);
  ShowObjectives({{"misn1102.otf", Goal::kOpen}});
}

// Any distance but exactly 0 gives the warning, so it comes as soon as the
// turret stands once transport 3 has changed sides.
void ORLA10::WarnOfBlockade() {
  if (!bools_[kTransport3Defected] || bools_[kBlockadeWarned]) return;
  if (!Alive(kFirstBlockadeTurret) || Distance(kFirstBlockadeTurret, kPlayer) == 0.0f) return;
  AudioMessage("Nmisn10-E.wav", false);
  bools_[kBlockadeWarned] = true;
}

void ORLA10::TargetSecondWaypoint() {
  if (bools_[kWaypoint2Targeted]) return;
  if (!(Reached(kTransport1, kNavWaypoint1) || Distance(kPlayer, kNavWaypoint1) < kNavReach)) return;
  SetUserTarget(handles_[kNavWaypoint2]);
  bools_[kWaypoint2Targeted] = true;
}

// At the enemy pad transport 3 and its relic are taken away, and the lander
// leaves with them; it stays whole until it is gone.
void ORLA10::FlyTransport3Away() {
  if (bools_[kTransport3LeftColumn] && !bools_[kTransport3FlownAway] &&
      Distance(kTransport3, kEnemyPad) < kEnemyPadReach) {
    if (Around(kEnemyLander)) Deploy(handles_[kEnemyLander]);
    if (Around(kTransport3)) RemoveObject(handles_[kTransport3]);
    if (Around(kRelic3)) RemoveObject(handles_[kRelic3]);
    bools_[kTransport3FlownAway] = true;
    ArmTimer(kLanderRemovalAt, kLanderStay);
  }
  if (!bools_[kTransport3FlownAway] || !Around(kEnemyLander)) return;
  if (Passed(kLanderRemovalAt)) {
    RemoveObject(handles_[kEnemyLander]);
  } else {
    AddHealth(handles_[kEnemyLander], kHealthTopUp);
  }
}

void ORLA10::CheckSecondCheckPoint() {
  if (bools_[kTransport1AtCheckPoint2] || DistanceToPath(kTransport1, "check2", 1) >= kCheckPointReach) return;
  SetObjectiveOff(handles_[kTransport3]);
  bools_[kTransport1AtCheckPoint2] = true;
  SetUserTarget(handles_[kNavLaunchPad]);
  AudioMessage("Nmisn10-F.wav", false);
  Attack(BuildStrikeFighter("strike2"), handles_[kTransport2], 1);
}

void ORLA10::SendColumnToPads() {
  if (!bools_[kTransport1AtCheckPoint2] || bools_[kSentToBase2] || Alive(kSecondBlockadeTurret)) return;
  AudioMessage("Nmisn10-K.wav", false);
  SendColumn("base2");
  bools_[kSentToBase2] = true;
}

void ORLA10::StartPadAttack() {
  if (!bools_[kSentToBase2] || bools_[kPadAttackStarted]) return;
  if (!(Distance(kFirstPad, kPlayer) < kPadAttackRange || Distance(kFirstPad, kTransport1) < kPadAttackRange)) return;
  BuildAttackTanks();
  AddHealth(handles_[kFirstPad], kPadScratch);
  AudioMessage("Nmisn10-G.wav", false);
  SendAttackTanks();
  bools_[kPadAttackStarted] = true;
}

// The attack goes on as a pair of tanks, rebuilt only when both are dead,
// until the pad falls.
void ORLA10::KeepPadAttackGoing() {
  if (!bools_[kPadAttackStarted]) return;
  if (!Alive(kFirstPad) && FireOnce(bools_[kFirstPadLost])) {
    AudioMessage("Nmisn10-H.wav", false);
    ArmTimer(kEscapeAt, kEscapeDelay);
  }
  if (Alive(kFirstAttackTank) || Alive(kSecondAttackTank) || !Alive(kFirstPad)) return;
  BuildAttackTanks();
  SendAttackTanks();
}

void ORLA10::SendColumnToEscape() {
  if (!bools_[kFirstPadLost]) return;
  if (Passed(kEscapeAt) && FireOnce(bools_[kSentToEscape])) {
    SendColumn("escape");
    AudioMessage("Nmisn10-I.wav", false);
    SetObjectiveOn(handles_[kSecondPad]);
    ShowObjectives({{"misn1103.otf", Goal::kOpen}});
    SetObjectiveName(handles_[kSecondPad], "Launch Pad 2");
  }
  if (!bools_[kTransport2AtLaunchPadNav] && Reached(kTransport2, kNavLaunchPad)) {
    bools_[kTransport2AtLaunchPadNav] = true;
    ArmTimer(kLastStrikeAt, kLastStrikeDelay);
  }
}

void ORLA10::LaunchLastStrike() {
  if (!Passed(kLastStrikeAt) || !FireOnce(bools_[kLastStrikeLaunched])) return;
  for (int k = 0; k < 2; ++k) Attack(BuildStrikeFighter("strike2"), handles_[kTransport2], 1);
  Attack(PlaceNear("svfigh", kEnemyTeam, handles_[kSecondPad]), handles_[kPlayer], 1);
  BuildObject(kNavCameraOdf, kPlayerTeam, "last_camera");
}

// Transport 3 counts only while it is in the column. The loss is latched
// apart from the win, so a transport lost after the win still calls it; the
// host keeps the first ending.
void ORLA10::CheckLoss() {
  if (bools_[kLost]) return;
  const bool transport3Lost = !Alive(kTransport3) && !bools_[kTransport3LeftColumn];
  if (Alive(kTransport1) && Alive(kTransport2) && !transport3Lost) return;
  if (bools_[kTransport3LeftColumn]) ShowObjectives({{"misn1102.otf", Goal::kFailed}});
  AudioMessage("Nmisn10-Fail1.wav", false);
  AudioMessage("Nmisn10-Fail2.wav", false);
  bools_[kLost] = true;
  EndMission(Ending::kLoss, kLossDebriefing, kEndingDelay);
}

// Each arrival counts for good: the three need not be there together.
void ORLA10::MarkArrivals() {
  if (!bools_[kLastStrikeLaunched]) return;
  struct Arrival {
    HandleSlot unit;
    Bool mark;
  };
  constexpr Arrival kArrivals[] = {
      {kPlayer, kPlayerArrived}, {kTransport1, kTransport1Arrived}, {kTransport2, kTransport2Arrived}};
  for (const Arrival& a : kArrivals) {
    if (Distance(a.unit, kSecondPad) < kSecondPadArrival) bools_[a.mark] = true;
  }
}

void ORLA10::CheckWin() {
  if (bools_[kWon] || !bools_[kLastStrikeLaunched] || !Alive(kTransport1) || !Alive(kTransport2)) return;
  if (!bools_[kPlayerArrived] || !bools_[kTransport1Arrived] || !bools_[kTransport2Arrived]) return;
  AudioMessage("Nmisn10-Win.wav", false);
  bools_[kWon] = true;
  EndMission(Ending::kWin, kWinDebriefing, kEndingDelay);
}

void ORLA10::SendColumn(const char* path) {
  Goto(handles_[kTransport1], path, 1);
  Goto(handles_[kTransport2], path, 1);
  if (!bools_[kTransport3LeftColumn]) Goto(handles_[kTransport3], path, 1);
}

void ORLA10::BuildAttackTanks() {
  handles_[kFirstAttackTank] = PlaceAtPath("svtank", kEnemyTeam, "launch_attack");
  handles_[kSecondAttackTank] = PlaceAtPath("svtank", kEnemyTeam, "launch_attack");
}

void ORLA10::SendAttackTanks() {
  Attack(handles_[kFirstAttackTank], handles_[kFirstPad], 1);
  Attack(handles_[kSecondAttackTank], handles_[kFirstPad], 1);
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA10; }
