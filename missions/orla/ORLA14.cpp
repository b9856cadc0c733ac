// The fourteenth campaign mission of the first faction: an economic build-up
// under harassment. The player starts with a small base and a recycler; two
// tanks and an APC of an allied team drive to a meeting point and join the
// player there; a scavenger, an APC and a turret wait at the north-west
// geyser; an alien artifact lays a field of mines once it is shot. Single
// aliens come every 240 s, up to a cap that grows with the difficulty, and
// attack one of the player's scavengers or the recycler; on the mission's own
// map two pairs of raiders strike early too. Holding more than 74 scrap wins;
// losing the recycler loses.
//
// Built as the game's ORLA14 and the editor's ORLA14Editor.
#include <algorithm>
#include <cstdio>
#include <new>

#include "MissionKit.h"
#include "ORLA14Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "Random.h"
#include "SavedCounters.h"
#include "SetPieces.h"

namespace {

using namespace orla14;

constexpr int kOrderPriority = 1;
constexpr int kAllyTeam = 5;
constexpr int kAlienTeam = 2;
constexpr int kMineTeam = 3;

// Seconds.
constexpr float kSecondOpeningMessageDelay = 2.0f;
constexpr float kOpeningShotLength = 8.0f;
constexpr float kFirstAlienDelay = 120.0f;
constexpr float kAlienInterval = 240.0f;
constexpr float kNorthWestHintDelay = 180.0f;
constexpr float kNorthWestShotLength = 3.0f;
constexpr float kFirstRaidDelay = 300.0f;
constexpr float kSecondRaidDelay = 400.0f;
constexpr float kRouteCheckInterval = 5.0f;
constexpr float kMineInterval = 1.0f;
constexpr float kEndingDelay = 10.0f;

// Distances.
constexpr float kAlliesMeet = 80.0f;
constexpr float kNorthWestReach = 120.0f;
constexpr float kArtifactWarning = 120.0f;
constexpr float kRoutePointReach = 10.0f;

// The aliens' route: to the start of "savstart", then along "alien_path" to its point 27, and back.
constexpr int kAlienPathEnd = 27;

constexpr int kCapPerDifficulty = 25;
constexpr int kMines = 13;
constexpr int kStartingScrapBonus = 10;
constexpr int kFirstScrapMessage = 40;
constexpr int kSecondScrapMessage = 65;
constexpr int kWinningScrap = 74;  // more than this wins
constexpr int kHardDifficulty = 2;

constexpr const char* kOwnTrn = "ORLAmisn14.trn";

// clang-format off
constexpr SetPiece kBase[] = {
    {"avcnst", "avcnst",  kPlayerTeam, Degrees(315)},
    {"abmbld", "abmbld",  kPlayerTeam, Degrees(270)},
    {"abhang", "abhang",  kPlayerTeam, Degrees(90)},
    {"abtowe", "misn15b", kPlayerTeam, Degrees(270)},
};
constexpr SetPiece kArtifactAndRecycler[] = {
    {"ubtart", "ubtart", kNeutralTeam, Degrees(315), kArtifact},
    {"avrecy", "avrecy", kPlayerTeam,  Degrees(0),   kRecycler},
};
constexpr SetPiece kAllies[] = {
    {"svtank", "svtank1", kAllyTeam, Degrees(0), kFirstAlliedTank},
    {"svtank", "svtank2", kAllyTeam, Degrees(0), Nth(kFirstAlliedTank, 1)},
    {"svapc",  "svapc",   kAllyTeam, Degrees(0), kAlliedApc},
};
constexpr SetPiece kNorthWestSupply[] = {
    {"avscav", "scav3here", kPlayerTeam, Degrees(0), kGivenScavenger},
    {"avapc",  "mufhere",   kPlayerTeam, Degrees(0)},
    {"avturr", "turhere",   kPlayerTeam, Degrees(0)},
};

struct NavCamera {
  const char* path;
  const char* name;
  HandleSlot slot;
};
constexpr NavCamera kNavCameras[] = {
    {"apcamr0", "Geyser Site", kNavGeyserSite},       {"apcamr1", "NW Geyser", kNavNorthWest},
    {"apcamr2", "NE Geyser",   kNavNorthEast},        {"apcamr3", "Geyser Site", kNavSecondGeyserSite},
    {"apcamr4", "Supply",      kNavSupply},           {"apcamr5", "Nav Beta", kNavBeta},
};

// The early raids: where each pair lands, where it goes, and when.
struct Raid {
  const char* from;
  const char* to;
  Float due;
};
constexpr Raid kRaids[] = {{"alien1", "deny1", kFirstRaidAt}, {"alien2", "deny2", kSecondRaidAt}};
constexpr HandleSlot kAlliedUnits[] = {kFirstAlliedTank, Nth(kFirstAlliedTank, 1), kAlliedApc};
// clang-format on

// The tap on the geyser by the base; a geyser the map lacks gets none, and
// one console line names it.
constexpr GeyserTap kGeyserTaps[] = {{"eggeizr15", kGeyserTap}};

class ORLA14 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    ints_[kAlienCap] = CapForDifficulty(Difficulty());
    for (Float k : {kNextMine, kSecondOpeningMessageAt, kNextAlien, kNorthWestShotEnd, kSpareTimer}) Disarm(k);
    Ally(kPlayerTeam, kAllyTeam);
    Ally(kAllyTeam, kPlayerTeam);
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void PruneTargets();
  void BuildMap();
  void FollowRecycler();
  void RunOpening();
  void JoinAllies();
  void RunNorthWestGeyser();
  void RunNorthWestCamera();
  void WarnOfArtifact();
  void LayMineField();
  void SendAlien();
  void RouteAliens();
  void SendEarlyRaids();
  void CheckLoss();
  void CheckSilos();
  void PlayScrapMessages();
  void CheckWin();

  // The objective list, rebuilt whole at each change.
  void ShowObjectives();
  UnitList Targets() { return ListOf(kTargetList); }
  UnitList Aliens() { return ListOf(kAlienList); }
  // The cap grows with the difficulty, which the options may set to anything,
  // and stops at what the alien list holds.
  static int CapForDifficulty(int difficulty) {
    const long long cap = (static_cast<long long>(difficulty) + 2) * kCapPerDifficulty;
    return static_cast<int>(std::clamp<long long>(cap, 0, kListCapacity));
  }
  bool OnOwnMap();
  Handle DrawTarget();
  void RouteAlien(Handle& alien);
};

// ---- filing new objects ----

void ORLA14::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h, RecyclerName{"Texas"});
  if (o.team != kPlayerTeam) return;
  const bool scavenger = o.IsClass("CLASS_SCAVENGER") || o.IsClass("CLASS_SCAVENGERH");
  if (scavenger && !o.HasProductionLabel()) Targets().Append(h);
  if (o.NameBeginsPastRaceLetter("bsilo")) CountUp(ints_[kSilosBuilt]);
}

// ---- the frame ----

void ORLA14::Update() {
  StandardFramePrologue();
  PruneTargets();
  handles_[kPlayer] = GetPlayerHandle();

  BuildMap();
  FollowRecycler();
  RunOpening();
  JoinAllies();
  RunNorthWestGeyser();
  RunNorthWestCamera();
  WarnOfArtifact();
  LayMineField();
  SendAlien();
  RouteAliens();
  SendEarlyRaids();
  CheckLoss();
  CheckSilos();
  PlayScrapMessages();
  CheckWin();
}

void ORLA14::ShowObjectives() {
  ::ShowObjectives({{"misn1501.otf", DoneIf(bools_[kAlliesJoined])},
                    {"misn1502.otf", DoneIf(bools_[kNorthWestReached])},
                    {"misn1503.otf", DoneIf(bools_[kTwoSilosBuilt])},
                    {"misn1504.otf", DoneIf(bools_[kFourthObjectiveDone])}});
}

void ORLA14::PruneTargets() { Targets().PruneGone(); }

bool ORLA14::OnOwnMap() {
  char trn[kTrnNameSize] = {};
  const char* name = GetMapTRNFilename();
  std::snprintf(trn, sizeof trn, "%s", name ? name : "");
  return SameText(trn, kOwnTrn);
}

void ORLA14::BuildMap() {
  if (bools_[kMapBuilt]) return;
  ShowObjectives();
  bools_[kEarlyRaids] = OnOwnMap();
  BuildPieces(kBase);
  BuildObject("apQXRsand", kNeutralTeam, "apsand");
  BuildPieces(kArtifactAndRecycler);
  for (const NavCamera& nav : kNavCameras) handles_[nav.slot] = BuildNavCamera(nav.path, nav.name);
  BuildPieces(kAllies);
  BuildGeyserTaps(kGeyserTaps, kNameAMissingGeyser);

  ArmTimer(kNorthWestHintAt, kNorthWestHintDelay);
  ArmTimer(kFirstRaidAt, kFirstRaidDelay);
  ArmTimer(kSecondRaidAt, kSecondRaidDelay);
  ArmTimer(kNextRouteCheck, kRouteCheckInterval);
  AddScrap(kPlayerTeam, kStartingScrapBonus);
  for (HandleSlot k : kAlliedUnits) Goto(handles_[k], "tank_path", 0);
  handles_[kOpeningMessage] = AudioMessage("Nmisn14-A.wav", false);
  ArmTimer(kSecondOpeningMessageAt, kSecondOpeningMessageDelay);
  ArmTimer(kNextAlien, kFirstAlienDelay);
  Targets().Append(handles_[kRecycler]);
  bools_[kMapBuilt] = true;
  if (Around(kNavBeta)) SetUserTarget(handles_[kNavBeta]);
}

void ORLA14::FollowRecycler() { handles_[kRecycler] = engine.recycler(kPlayerTeam); }

// Once the first message is done, a short shot follows the first allied tank.
void ORLA14::RunOpening() {
  if (IsAudioMessageDone(handles_[kOpeningMessage]) && Passed(kSecondOpeningMessageAt)) {
    AudioMessage("Nmisn14-B.wav", false);
    CameraReady();
    Disarm(kSecondOpeningMessageAt);
    bools_[kOpeningCamera] = true;
    ArmTimer(kOpeningShotEnd, kOpeningShotLength);
  }
  if (!bools_[kOpeningCamera]) return;
  const Handle tank = handles_[kFirstAlliedTank];
  CameraObject(tank, 8.0f, 6.0f, 12.0f, tank);
  if (!Passed(kOpeningShotEnd) && !CameraCancelled() && Around(kFirstAlliedTank)) return;
  bools_[kOpeningCamera] = false;
  CameraFinish();
}

void ORLA14::JoinAllies() {
  if (bools_[kAlliesJoined]) return;
  if (Distance(kFirstAlliedTank, kNavBeta) >= kAlliesMeet &&
      Distance(kFirstAlliedTank, kNavSecondGeyserSite) >= kAlliesMeet) {
    return;
  }
  bools_[kAlliesJoined] = true;
  AudioMessage("Nmisn14-C.wav", false);
  ShowObjectives();
  for (HandleSlot k : kAlliedUnits) {
    SetTeamNum(handles_[k], kPlayerTeam);
    SetBestGroup(handles_[k]);
  }
}

void ORLA14::RunNorthWestGeyser() {
  if (bools_[kNorthWestReached]) return;
  if (Passed(kNorthWestHintAt) && FireOnce(bools_[kNorthWestTargeted])) {
    SetUserTarget(handles_[kNavNorthWest]);
    AudioMessage("Nmisn14-D.wav", false);
  }
  if (Distance(kNavNorthWest, kPlayer) >= kNorthWestReach) return;
  AudioMessage("Nmisn14-E.wav", false);
  BuildPieces(kNorthWestSupply);
  bools_[kNorthWestReached] = true;
  ShowObjectives();
  bools_[kNorthWestCamera] = true;
  ArmTimer(kNorthWestShotEnd, kNorthWestShotLength);
  CameraReady();
}

// The shot holds still over the new scavenger (speed 0) until its time is up
// or the scavenger is gone.
void ORLA14::RunNorthWestCamera() {
  if (bools_[kNorthWestCamera]) CameraPath("rescue_cam1", 1000, 0, handles_[kGivenScavenger]);
  if (!bools_[kNorthWestReached] || (!Passed(kNorthWestShotEnd) && Around(kGivenScavenger))) return;
  bools_[kNorthWestCamera] = false;
  Disarm(kNorthWestShotEnd);
  CameraFinish();
}

void ORLA14::WarnOfArtifact() {
  if (bools_[kArtifactWarned] || Distance(kPlayer, kArtifact) >= kArtifactWarning) return;
  bools_[kArtifactWarned] = true;
  AudioMessage("Nmisn14-Warn1.wav", false);
  AudioMessage("Nmisn14-Warn2.wav", false);
}

// Once shot, the artifact lays thirteen mines at "tartdef1" to "tartdef13",
// one a second.
void ORLA14::LayMineField() {
  if (!bools_[kArtifactShot] && GetWhoShotMe(handles_[kArtifact]) != 0) {
    bools_[kArtifactShot] = true;
    floats_[kNextMine] = GameTime();
  }
  if (!bools_[kArtifactShot] || bools_[kMineFieldLaid] || !Passed(kNextMine)) return;
  CountUp(ints_[kMinesLaid]);
  const char* mine = Difficulty() == kHardDifficulty ? "QXRoboltmineH" : "QXRoboltmine";
  char path[kNameSize] = {};
  std::snprintf(path, sizeof path, "tartdef%d", ints_[kMinesLaid]);
  BuildObject(mine, kMineTeam, path);
  ArmTimer(kNextMine, kMineInterval);
  if (ints_[kMinesLaid] >= kMines) bools_[kMineFieldLaid] = true;
}

// One of the targets, drawn from the host's numbers: 0 when there is none.
Handle ORLA14::DrawTarget() {
  const UnitList targets = Targets();
  const int drawn = WholeDraw(static_cast<float>(targets.Size()));
  if (targets.Empty()) return 0;
  return targets[std::clamp(drawn, 0, targets.Size() - 1)];
}

// An alien lands at one of two places, drawn from the clock-seeded
// generator, and attacks one of the player's scavengers or the recycler;
// with no target listed it is given no order.
void ORLA14::SendAlien() {
  UnitList aliens = Aliens();
  if (!Passed(kNextAlien) || aliens.Size() >= std::clamp(ints_[kAlienCap], 0, kListCapacity)) return;
  const char* landing = RandomIntUpTo(1) == 1 ? "alien1" : "alien2";
  const Handle alien = PlaceAtPath("hvsav", kAlienTeam, landing);
  const Handle target = DrawTarget();
  if (target) Attack(alien, target, kOrderPriority);
  ArmTimer(kNextAlien, kAlienInterval);
  aliens.Append(alien);
}

// All aliens share one route phase: the first to reach the start of
// "savstart" turns every idle alien onto "alien_path", the first to reach its
// point 27 turns them back.
void ORLA14::RouteAlien(Handle& alien) {
  bool& onAlienPath = bools_[kAliensOnAlienPath];
  const auto idle = [&alien] { return IsAlive(alien) && GetCurrentCommand(alien) == CommandNone; };
  if (idle() && !onAlienPath) Goto(alien, "savstart", kOrderPriority);
  if (!onAlienPath && SlotPathDistance(alien, "savstart", 0) < kRoutePointReach) onAlienPath = true;
  if (idle() && onAlienPath) Goto(alien, "alien_path", kOrderPriority);
  if (onAlienPath && SlotPathDistance(alien, "alien_path", kAlienPathEnd) < kRoutePointReach) onAlienPath = false;
}

void ORLA14::RouteAliens() {
  if (!Passed(kNextRouteCheck)) return;
  const UnitList aliens = Aliens();
  for (int k = 0; k < aliens.Size(); ++k) RouteAlien(handles_[kFirstAlien + k]);
  ArmTimer(kNextRouteCheck, kRouteCheckInterval);
}

void ORLA14::SendEarlyRaids() {
  if (!bools_[kEarlyRaids]) return;
  for (const Raid& raid : kRaids) {
    if (!Passed(raid.due)) continue;
    for (int k = 0; k < kRaiders; ++k) {
      handles_[kFirstRaider + k] = PlaceAtPath("hvsat", kAlienTeam, raid.from);
      Goto(handles_[kFirstRaider + k], raid.to, kOrderPriority);
    }
    Disarm(raid.due);
  }
}

void ORLA14::CheckLoss() {
  if (bools_[kLost] || Alive(kRecycler)) return;
  AudioMessage("Nmisn14-Fail1.wav", false);
  bools_[kLost] = true;
  EndMission(Ending::kLoss, "ORLA14fl1.des", kEndingDelay);
}

// The count only goes up: two silos built complete the objective for good.
void ORLA14::CheckSilos() {
  if (ints_[kSilosBuilt] > 1 && FireOnce(bools_[kTwoSilosBuilt])) ShowObjectives();
}

// Each message is tied to an exact amount: scrap that passes it between two
// frames skips it for good.
void ORLA14::PlayScrapMessages() {
  const int scrap = TeamScrap(kPlayerTeam);
  if (scrap == kFirstScrapMessage && FireOnce(bools_[kScrapMessage40Played])) AudioMessage("Nmisn14-G.wav", false);
  if (scrap == kSecondScrapMessage && FireOnce(bools_[kScrapMessage65Played])) AudioMessage("Nmisn14-H.wav", false);
}

void ORLA14::CheckWin() {
  if (bools_[kWon] || TeamScrap(kPlayerTeam) <= kWinningScrap) return;
  ::ShowObjectives({{"misn1501.otf", Goal::kDone},
                    {"misn1502.otf", Goal::kDone},
                    {"misn1503.otf", Goal::kDone},
                    {"misn1504.otf", Goal::kDone}});
  bools_[kWon] = true;
  AudioMessage("Nmisn14-Win1.wav", false);
  EndMission(Ending::kWin, "ORLA14wn1.des", kEndingDelay);
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA14; }
