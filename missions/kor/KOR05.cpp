// The fifth campaign mission of the second faction: hold the base. Two
// artillery pieces shell the player's power plants, a walker comes in after
// the intro, fighters raid at random intervals and tank waves come every
// three minutes once the walker is gone. An enemy recycler arrives 70 s in
// with two APCs sent against the factory and two escorts. After the third
// wave the enemy recycler is marked: destroying it wins the mission. Losing
// the player's recycler loses it.
//
// Built as the game's KOR05 and the editor's KOR05Editor.
#include <cstdlib>
#include <new>

#include "KOR05Slots.h"
#include "MissionKit.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "SetPieces.h"
#include "TeamPlans.h"

namespace {

using namespace kor05;

// Seconds.
constexpr float kEnemyRecyclerDelay = 70.0f;
constexpr float kFirstRaidDelay = 180.0f;
constexpr float kWalkerDelay = 10.0f;
constexpr float kFirstWaveDelay = 120.0f;
constexpr float kWaveInterval = 180.0f;
constexpr float kRaidIntervalBase = 50.0f;
constexpr float kRaidIntervalStep = 10.0f;
constexpr int kRaidIntervalChoices = 4;
constexpr float kEndingDelay = 10.0f;

constexpr float kApcAtFactory = 100.0f;
constexpr int kStartingScrap = 10;
constexpr int kWalkerPilots = 30;
constexpr int kTargetWave = 3;
constexpr int kWaveSize = 3;

// The intro camera's flight around the hangar.
constexpr int kIntroCameraHeight = 5000;
constexpr int kIntroCameraSpeed = 10000;

// Once the engine is past its set-up, units of these ODFs that team 2 turns
// out go straight for the player's recycler.
constexpr const char* kRecyclerHunters[] = {"bvltnk", "bvhraz", "avfigh"};

// clang-format off
constexpr SetPiece kBase[] = {
    {"svrecy", "svrecy",  kPlayerTeam, Degrees(90),  kOwnRecycler},
    {"svmuf",  "svmuf",   kPlayerTeam, Degrees(0),   kOwnFactory},
    {"svscav", "svscav1", kPlayerTeam, Degrees(315)},
    {"svscav", "svscav2", kPlayerTeam, Degrees(315)},
    {"sblpow", "sblpow3", kPlayerTeam, Degrees(0),   kPowerPlantThree},
    {"sblpow", "sblpow2", kPlayerTeam, Degrees(0),   kPowerPlantTwo},
    {"sblpow", "sblpow1", kPlayerTeam, Degrees(0),   kPowerPlantOne},
    {"sbtowe", "sbtowe1", kPlayerTeam, Degrees(0)},
    {"sbtowe5", "sbtowe2", kPlayerTeam, Degrees(0)},
    {"sbtowe", "sbtowe3", kPlayerTeam, Degrees(0)},
    {"svmine", "svmine",  kPlayerTeam, Degrees(315)},
    {"svtank", "svtank",  kPlayerTeam, Degrees(45)},
    {"svltnk", "svltnk",  kPlayerTeam, Degrees(315)},
    {"avturr", "avturr0", kEnemyTeam,  Degrees(0)},
};
constexpr SetPiece kHangarAndArtillery[] = {
    {"sbhang", "sbhang", kPlayerTeam, Degrees(0), kHangar},
    {"avartl", "spawn1", kEnemyTeam,  Degrees(0), kFirstArtillery},
    {"avartl", "spawn2", kEnemyTeam,  Degrees(0), kSecondArtillery},
};
// clang-format on

// The runtime's generator, as the game's own scripts draw from it: the
// mission never seeds it.
int DrawRaidChoice() { return std::rand() % kRaidIntervalChoices; }

class KOR05 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    for (float& time : floats_) time = kNever;
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildBase();
  void ShowObjectives();
  void FollowProductionBuildings();
  void RunIntroCamera();
  void RetargetArtillery();
  void LaunchWalker();
  void AnnounceLosses();
  void SendRaid();
  void BringEnemyRecycler();
  void StartWaveTimer();
  void SendWave();
  void CheckWin();
  void CheckLoss();

  void EndIntro();
  void MarkEnemyRecycler();
  bool ArtilleryAndWalkerDown() { return !Alive(kFirstArtillery) && !Alive(kSecondArtillery) && !Alive(kWalker); }
  Handle BuildEnemy(const char* odf, const char* path) { return BuildObject(odf, kEnemyTeam, path); }
};

// ---- filing new objects ----

void KOR05::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h);
  if (o.team == kPlayerTeam) return;
  if (o.team == kEnemyTeam && engine.updateCount() > 1) {
    if (o.IsClass("CLASS_WALKER")) handles_[kFiledWalker] = h;
    for (const char* hunter : kRecyclerHunters) {
      if (o.NameBegins(hunter)) Goto(h, handles_[kOwnRecycler], 1);
    }
  }
  if (o.IsClass("CLASS_TURRETTANK")) Roam(h);
}

// ---- the frame ----

void KOR05::Update() {
  StandardFramePrologue();

  BuildBase();
  ShowObjectives();
  FollowProductionBuildings();
  RunIntroCamera();
  RetargetArtillery();
  LaunchWalker();
  AnnounceLosses();
  SendRaid();
  BringEnemyRecycler();
  StartWaveTimer();
  SendWave();
  CheckWin();
  CheckLoss();
}

void KOR05::BuildBase() {
  if (bools_[kSetPiecesBuilt]) return;
  BuildPieces(kBase);
  AddScrap(kPlayerTeam, kStartingScrap);
  bools_[kIntroCameraRunning] = true;
  bools_[kSetPiecesBuilt] = true;
  ArmTimer(kEnemyRecyclerArrival, kEnemyRecyclerDelay);
  BuildPieces(kHangarAndArtillery);
  CameraReady();
  ints_[kIntroMessage] = AudioMessage("misns501.wav", false);
}

void KOR05::ShowObjectives() {
  if (!bools_[kRebuildObjectives]) return;
  ClearObjectives();
  AddObjectiveLine("misns501.otf", DoneIf(ArtilleryAndWalkerDown()));
  if (!bools_[kEnemyRecyclerIsTarget]) {
    AddObjectiveLine("misns502.otf");
  } else {
    AddObjectiveLine("misns502.otf", Goal::kDone);
    AddObjectiveLine("misns503.otf", DoneIf(!Alive(kEnemyRecycler)));
  }
  bools_[kRebuildObjectives] = false;
}

// A rebuilt recycler or factory is the one the script speaks of.
void KOR05::FollowProductionBuildings() {
  handles_[kOwnRecycler] = engine.recycler(kPlayerTeam);
  handles_[kOwnFactory] = engine.factory(kPlayerTeam);
  if (bools_[kEnemyRecyclerArrived]) handles_[kEnemyRecycler] = engine.recycler(kEnemyTeam);
}

// The camera circles the hangar through both intro messages; the player may
// cut it short.
void KOR05::RunIntroCamera() {
  if (!bools_[kIntroCameraRunning]) return;
  CameraPath("campath", kIntroCameraHeight, kIntroCameraSpeed, handles_[kHangar]);
  if (MessagesDone({ints_[kIntroMessage]}) && !bools_[kSecondIntroMessageStarted]) {
    ints_[kIntroMessage] = AudioMessage("misns503.wav", false);
    bools_[kSecondIntroMessageStarted] = true;
  }
  if (CameraCancelled() || MessagesDone({ints_[kIntroMessage]})) EndIntro();
}

void KOR05::EndIntro() {
  ArmTimer(kNextRaid, kFirstRaidDelay);
  Goto(handles_[kOwnRecycler], GetHandle("eggeizr11"), 1);
  Goto(handles_[kOwnFactory], GetHandle("eggeizr12"), 1);
  Attack(handles_[kFirstArtillery], handles_[kPowerPlantThree], 1);
  Attack(handles_[kSecondArtillery], handles_[kPowerPlantTwo], 1);
  ArmTimer(kWalkerTime, kWalkerDelay);
  CameraFinish();
  bools_[kRebuildObjectives] = true;
  StopAudioMessage(ints_[kIntroMessage]);
  bools_[kIntroCameraRunning] = false;
}

// Each piece turns to the next building once its first target is down.
void KOR05::RetargetArtillery() {
  if (!bools_[kWalkerLaunched]) return;
  if (!bools_[kFirstArtilleryRetargeted] && !Alive(kPowerPlantThree)) {
    Attack(handles_[kFirstArtillery], handles_[kPowerPlantOne], 1);
    bools_[kFirstArtilleryRetargeted] = true;
  }
  if (!bools_[kSecondArtilleryRetargeted] && !Alive(kPowerPlantTwo)) {
    Attack(handles_[kSecondArtillery], handles_[kHangar], 1);
    bools_[kSecondArtilleryRetargeted] = true;
  }
}

void KOR05::LaunchWalker() {
  if (!Passed(kWalkerTime)) return;
  handles_[kWalker] = BuildEnemy("avwalk", "spawn3");
  Disarm(kWalkerTime);
  engine.currentPilots(kEnemyTeam) = kWalkerPilots;
  bools_[kWalkerLaunched] = true;
}

void KOR05::AnnounceLosses() {
  if (!bools_[kWalkerLaunched]) return;
  if (!bools_[kArtilleryAndWalkerDestroyed] && ArtilleryAndWalkerDown()) {
    AudioMessage("misns504.wav", false);
    bools_[kRebuildObjectives] = true;
    bools_[kArtilleryAndWalkerDestroyed] = true;
  }
  if (handles_[kFirstApc] != 0 && !bools_[kApcReachedFactory] && Distance(kFirstApc, kOwnFactory) < kApcAtFactory) {
    bools_[kApcReachedFactory] = true;
    AudioMessage("misns505.wav", false);
  }
}

void KOR05::SendRaid() {
  const float now = GameTime();
  if (!Passed(kNextRaid)) return;
  floats_[kNextRaid] = now + kRaidIntervalBase + kRaidIntervalStep * static_cast<float>(DrawRaidChoice());
  BuildEnemy("avfigh", "spawn5");
}

void KOR05::BringEnemyRecycler() {
  if (!Passed(kEnemyRecyclerArrival)) return;
  handles_[kFirstApc] = BuildEnemy("avapc", "spawn6");
  handles_[kSecondApc] = BuildEnemy("avapc", "spawn6");
  handles_[kEnemyRecycler] = BuildEnemy("avrecy", "spawn7");
  for (int k = 0; k < 2; ++k) Defend(BuildEnemy("bvtank", "spawn7"), 1);
  Attack(handles_[kFirstApc], handles_[kOwnFactory], 1);
  Attack(handles_[kSecondApc], handles_[kOwnFactory], 1);
  Disarm(kEnemyRecyclerArrival);
  bools_[kEnemyRecyclerArrived] = true;
}

// The waves start two minutes after the walker is gone; a walker that was
// never filed counts as gone.
void KOR05::StartWaveTimer() {
  if (!bools_[kWalkerLaunched] || Alive(kFiledWalker) || bools_[kWaveTimerStarted]) return;
  bools_[kWaveTimerStarted] = true;
  ArmTimer(kNextWave, kFirstWaveDelay);
}

void KOR05::SendWave() {
  if (!Passed(kNextWave)) return;
  CountUp(ints_[kWavesSent]);
  ArmTimer(kNextWave, kWaveInterval);
  AudioMessage("misns505.wav", false);
  const bool first = ints_[kWavesSent] == 1;
  for (int k = 0; k < kWaveSize; ++k) {
    if (first) BuildEnemy("bvhraz", "spawn6");
    else BuildEnemy("bvltnk", "spawn5");
  }
  if (ints_[kWavesSent] == kTargetWave) MarkEnemyRecycler();
}

void KOR05::MarkEnemyRecycler() {
  bools_[kEnemyRecyclerIsTarget] = true;
  BuildEnemy("avscav", "spawn7");
  BuildEnemy("avscav", "spawn7");
  BuildObject(kNavCameraOdf, kPlayerTeam, "camera1");
  SetObjectiveOn(handles_[kEnemyRecycler]);
  bools_[kRebuildObjectives] = true;
  AudioMessage("misns506.wav", false);
  SetTeamPlan(engine, kEnemyTeam, "misns5.aip");
}

void KOR05::CheckWin() {
  if (!bools_[kEnemyRecyclerIsTarget] || Alive(kEnemyRecycler) || bools_[kWon] || bools_[kLost]) return;
  bools_[kWon] = true;
  AudioMessage("misns508.wav", false);
  bools_[kRebuildObjectives] = true;
  EndMission(Ending::kWin, "misns5w1.des", kEndingDelay);
}

void KOR05::CheckLoss() {
  if (Alive(kOwnRecycler) || bools_[kLost] || bools_[kWon]) return;
  bools_[kLost] = true;
  AudioMessage("misns507.wav", false);
  EndMission(Ending::kLoss, "misns5l1.des", kEndingDelay);
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) KOR05; }
