// The fourth training mission: the recycler, a nav camera and a fighter, then
// two target drones. Each step waits for the player to select or let go of a
// unit, be shot at, come near a drone or target it, and answers with a voice
// line. Both drones destroyed after the recycler lesson win; a drone destroyed
// before it, or the player's fighter lost, loses. Built only as the editor's
// Training04Editor.
#include <new>

#include "MissionKit.h"
#include "ObjectFacts.h"
#include "OdfLookup.h"
#include "SetPieces.h"
#include "Tran04Slots.h"

namespace {

using namespace tran04;

constexpr int kDroneTeam = kEnemyTeam;
constexpr int kStartingScrap = 30;
constexpr float kDroneReach = 240.0f;

// Seconds.
constexpr float kCameraPromptDelay = 5.0f;
constexpr float kFighterLessonDelay = 3.0f;
constexpr float kDeselectionLineDelay = 10.0f;
constexpr float kWinDelay = 10.0f;
constexpr float kLossDelay = 5.0f;

constexpr const char* kRecyclerClass = "CLASS_RECYCLER";
constexpr const char* kLossDebriefing = "tran04l1.des";

// clang-format off
constexpr SetPiece kExercise[] = {
    {"QXRgysr", "geyser1", kNeutralTeam, Degrees(0),   kNoSlot,    Placement::kObject},
    {"QXRgysr", "geyser2", kNeutralTeam, Degrees(0),   kNoSlot,    Placement::kObject},
    {"avtest",  "avturr2", kDroneTeam,   Degrees(150), kFirstDrone},
    {"avtest",  "avturr1", kDroneTeam,   Degrees(110), kSecondDrone},
    {"avrect4", "avrecy",  kPlayerTeam,  Degrees(0),   kRecycler},
    {"apcamr",  "apcamr1", kPlayerTeam,  Degrees(0),   kNavCamera, Placement::kObject},
};
// clang-format on

class Tran04 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override { StandardFirstFrameSetup(); }
  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildTheExercise();
  void SeeTheRecyclerSelected();
  void SeeTheRecyclerDeployed();
  void SeeTheRecyclerSelectedAgain();
  void SeeTheRecyclerDeselected();
  void PromptForTheCamera();
  void SeeTheCameraSelected();
  void StartTheFighterLesson();
  void LoseWithTheFighter();
  void SeeTheFighterSelected();
  void TimeTheFighterDeselection();
  void SeeTheFighterLetGo();
  void SeeTheFighterShotAt();
  void SeeTheFirstDroneDestroyed();
  void SeeThePlayerNearTheSecondDrone();
  void SeeTheSecondDroneTargeted();
  void SeeTheFighterSelectedAtTheDrone();
  void WinWithBothDronesGone();
  void LoseWithADroneGoneEarly();

  [[nodiscard]] bool Selected(int k) const { return IsSelected(handles_[k]); }
  void StartTimer(float delay) { ArmTimer(kStepTimer, delay); }
  void StopTimer() { Disarm(kStepTimer); }
  [[nodiscard]] bool TimerIdle() const { return floats_[kStepTimer] == kNever; }
};

// The player's factory and fighter go on file by their names past the race
// letter (the latest of each wins), also those placed with the map. Units of
// other sides get the skill.
void Tran04::ObjectAdded(Handle h) {
  const ObjectFacts facts = EnterObject(h);
  if (facts.team != kPlayerTeam) return;
  if (facts.NameBeginsPastRaceLetter("vmuf")) {
    bools_[kFactoryFiled] = true;
    handles_[kFactory] = h;
  } else if (facts.NameBeginsPastRaceLetter("vfigh")) {
    bools_[kFighterFiled] = true;
    handles_[kFighter] = h;
  }
}

void Tran04::Update() {
  StandardFramePrologue();
  handles_[kPlayer] = GetPlayerHandle();
  BuildTheExercise();
  SeeTheRecyclerSelected();
  SeeTheRecyclerDeployed();
  SeeTheRecyclerSelectedAgain();
  SeeTheRecyclerDeselected();
  PromptForTheCamera();
  SeeTheCameraSelected();
  StartTheFighterLesson();
  LoseWithTheFighter();
  SeeTheFighterSelected();
  TimeTheFighterDeselection();
  SeeTheFighterLetGo();
  SeeTheFighterShotAt();
  SeeTheFirstDroneDestroyed();
  SeeThePlayerNearTheSecondDrone();
  SeeTheSecondDroneTargeted();
  SeeTheFighterSelectedAtTheDrone();
  WinWithBothDronesGone();
  LoseWithADroneGoneEarly();
}

void Tran04::BuildTheExercise() {
  if (bools_[kBuilt]) return;
  BuildPieces(kExercise);
  SetScrap(kPlayerTeam, kStartingScrap);
  AudioMessage("tran0401.wav", false);
  AudioMessage("tran0402.wav", false);
  AudioMessage("tran0424.wav", false);
  ShowObjectives({{"tran0401.otf", Goal::kOpen}});
  bools_[kBuilt] = true;
}

void Tran04::SeeTheRecyclerSelected() {
  if (bools_[kRecyclerSelected] || !Alive(kRecycler) || !Selected(kRecycler)) return;
  AudioMessage("tran0425.wav", false);
  bools_[kRecyclerSelected] = true;
}

void Tran04::SeeTheRecyclerDeployed() {
  if (!bools_[kRecyclerSelected] || bools_[kRecyclerDeployed] || !Alive(kRecycler)) return;
  if (!SlotIsClass(kRecycler, kRecyclerClass)) return;
  AudioMessage("tran0424.wav", false);
  bools_[kRecyclerDeployed] = true;
}

void Tran04::SeeTheRecyclerSelectedAgain() {
  if (!bools_[kRecyclerDeployed] || bools_[kRecyclerSelectedAgain] || !Alive(kRecycler) || !Selected(kRecycler)) return;
  AudioMessage("tran0406.wav", false);
  bools_[kRecyclerSelectedAgainToo] = true;
  bools_[kRecyclerSelectedAgain] = true;
}

void Tran04::SeeTheRecyclerDeselected() {
  if (!bools_[kRecyclerSelectedAgain] || bools_[kRecyclerDeselected] || !Alive(kRecycler) || Selected(kRecycler))
    return;
  AudioMessage("tran0407.wav", false);
  bools_[kRecyclerDeselected] = true;
  StartTimer(kCameraPromptDelay);
}

// Plays once: the timer it waits on is then idle.
void Tran04::PromptForTheCamera() {
  if (!bools_[kRecyclerDeselected] || bools_[kCameraSelected] || !Passed(kStepTimer)) return;
  AudioMessage("tran0408.wav", false);
  StopTimer();
}

void Tran04::SeeTheCameraSelected() {
  if (!bools_[kRecyclerDeselected] || bools_[kCameraSelected] || !Selected(kNavCamera)) return;
  AudioMessage("tran0409.wav", false);
  bools_[kCameraSelected] = true;
  StartTimer(kFighterLessonDelay);
}

// Waits for the player to turn out a fighter.
void Tran04::StartTheFighterLesson() {
  if (!bools_[kCameraSelected] || bools_[kFighterLessonStarted] || !Passed(kStepTimer) || !bools_[kFighterFiled])
    return;
  AudioMessage("tran0410.wav", false);
  bools_[kFighterLessonStarted] = true;
  StopTimer();
}

// Only a fighter that was filed can be lost: until the player has one, the
// lesson waits for it.
void Tran04::LoseWithTheFighter() {
  if (!bools_[kCameraSelected] || bools_[kEnded] || !bools_[kFighterFiled] || Alive(kFighter)) return;
  EndMission(Ending::kLoss, kLossDebriefing, kLossDelay);
  bools_[kEnded] = true;
}

void Tran04::SeeTheFighterSelected() {
  if (!bools_[kFighterLessonStarted] || bools_[kFighterSelected] || !Alive(kFighter) || !Selected(kFighter)) return;
  AudioMessage("tran0411.wav", false);
  bools_[kFighterSelected] = true;
}

void Tran04::TimeTheFighterDeselection() {
  if (!bools_[kFighterSelected] || bools_[kFighterDeselectionLineGiven] || !Alive(kFighter) || Selected(kFighter) ||
      !TimerIdle())
    return;
  StartTimer(kDeselectionLineDelay);
}

void Tran04::SeeTheFighterLetGo() {
  if (!bools_[kFighterSelected] || bools_[kFighterDeselectionLineGiven] || !Passed(kStepTimer)) return;
  AudioMessage("tran0412.wav", false);
  bools_[kFighterDeselectionLineGiven] = true;
  StopTimer();
}

void Tran04::SeeTheFighterShotAt() {
  if (!bools_[kFighterSelected] || bools_[kFighterShotAt] || !Alive(kFighter) ||
      GetLastEnemyShot(handles_[kFighter]) <= 0.0f)
    return;
  AudioMessage("tran0413.wav", false);
  bools_[kFighterShotAt] = true;
}

void Tran04::SeeTheFirstDroneDestroyed() {
  if (bools_[kFirstDroneDestroyed] || Alive(kFirstDrone)) return;
  AudioMessage("tran0415.wav", false);
  if (Alive(kSecondDrone)) {
    SetObjectiveOn(handles_[kSecondDrone]);
    SetObjectiveName(handles_[kSecondDrone], "Drone 2");
  }
  bools_[kFirstDroneDestroyed] = true;
}

void Tran04::SeeThePlayerNearTheSecondDrone() {
  if (!bools_[kFirstDroneDestroyed] || bools_[kNearSecondDrone] || handles_[kPlayer] == 0 ||
      handles_[kSecondDrone] == 0 || Distance(kPlayer, kSecondDrone) >= kDroneReach)
    return;
  AudioMessage("tran0416.wav", false);
  AudioMessage("tran0418.wav", false);
  bools_[kNearSecondDrone] = true;
}

// The same line as the fighter lesson's start.
void Tran04::SeeTheSecondDroneTargeted() {
  if (!bools_[kNearSecondDrone] || bools_[kSecondDroneTargeted] || GetUserTarget() != handles_[kSecondDrone]) return;
  AudioMessage("tran0410.wav", false);
  bools_[kSecondDroneTargeted] = true;
}

void Tran04::SeeTheFighterSelectedAtTheDrone() {
  if (!bools_[kSecondDroneTargeted] || bools_[kFighterSelectedAtDrone] || !Selected(kFighter)) return;
  AudioMessage("tran0420.wav", false);
  bools_[kFighterSelectedAtDrone] = true;
}

// Needs only the recycler lesson and both drones gone: the drone steps need
// not have fired.
void Tran04::WinWithBothDronesGone() {
  if (!bools_[kRecyclerSelectedAgain] || bools_[kEnded] || Alive(kFirstDrone) || Alive(kSecondDrone)) return;
  AudioMessage("tran0421.wav", false);
  EndMission(Ending::kWin, "tran04w1.des", kWinDelay);
  bools_[kEnded] = true;
}

void Tran04::LoseWithADroneGoneEarly() {
  if (bools_[kRecyclerSelectedAgain] || bools_[kEnded] || (Alive(kFirstDrone) && Alive(kSecondDrone))) return;
  bools_[kEnded] = true;
  EndMission(Ending::kLoss, kLossDebriefing, kLossDelay);
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) Tran04; }
