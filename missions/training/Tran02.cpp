// The second training mission: commanding a turret. The player selects the
// turret, sees it sent to the target range, selects it again, orders it to
// engage and watches it destroy a target drone. Each step has a voice line
// and a reminder repeated until the player acts. Losing the turret loses the
// mission; the drone gone wins it. Built only as the editor's Training02Editor.
#include <new>

#include "MissionKit.h"
#include "Placement.h"
#include "SetPieces.h"
#include "Tran02Slots.h"

namespace {

using namespace tran02;

constexpr int kDroneTeam = kEnemyTeam;
// The order a unit carries out once the player has told it to engage.
constexpr int kEngageCommand = 3;
constexpr Heading kUnitHeading = Degrees(135);
constexpr float kRangeReach = 80.0f;

// Seconds.
constexpr float kPromptDelay = 1.0f;
constexpr float kFirstReminderDelay = 30.0f;
constexpr float kReminderInterval = 15.0f;
constexpr float kEngageLossDelay = 2.0f;
constexpr float kTurretLossDelay = 5.0f;
constexpr float kEndDelay = 10.0f;

constexpr const char* kLossDebriefing = "tran02l1.des";

// The reminder's lines, by step 1 to 8. Step 8's plays once.
constexpr int kFirstStep = 1;
constexpr int kLastStep = 8;
// clang-format off
constexpr const char* kReminderLines[kLastStep] = {
    "tran0202.wav", "tran0203.wav", "tran0204.wav", "tran0211.wav",
    "tran0206.wav", "misn0109.wav", "tran0207.wav", "tran0208.wav"};
// clang-format on

// Once `due` has passed, plays the step's line and gives when the next one is
// due: 15 s on, never after step 8's. A step outside 1 to 8 has no line.
float Reminder(float due, int step) {
  const float now = GameTime();
  if (now <= due) return due;
  if (step < kFirstStep || step > kLastStep) return now + kReminderInterval;
  AudioMessage(kReminderLines[step - kFirstStep], false);
  return step == kLastStep ? kNever : now + kReminderInterval;
}

class Tran02 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    Disarm(kPromptAt);
    Disarm(kReminderAt);
  }

  void ObjectAdded(Handle h) override { EnterAndApplySkill(h); }

  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildTheExercise();
  void RemindOfTheStep();
  void PromptToSelect();
  void SeeTheTurretSelected();
  void SeeTheTurretDeselected();
  void SeeTheTurretAtTheRange();
  void SeeTheTurretSelectedAgain();
  void SeeTheEngageOrder();
  void SeeTheDroneGone();
  void LoseWithTheTurret();

  void ArmReminder(int step) {
    ints_[kReminderStep] = step;
    ArmTimer(kReminderAt, kFirstReminderDelay);
  }
  [[nodiscard]] bool TurretSelected() const { return IsSelected(handles_[kTurret]); }
};

void Tran02::Update() {
  StandardFramePrologue();
  BuildTheExercise();
  if (Alive(kTurret)) {
    RemindOfTheStep();
    PromptToSelect();
    SeeTheTurretSelected();
    SeeTheTurretDeselected();
    SeeTheTurretAtTheRange();
    SeeTheTurretSelectedAgain();
    SeeTheEngageOrder();
    SeeTheDroneGone();
  } else {
    LoseWithTheTurret();
  }
}

void Tran02::BuildTheExercise() {
  if (bools_[kBuilt]) return;
  // Each unit joins the best free group, its pilot charged to its team.
  handles_[kTurret] = PlaceAtPath("avturr", kPlayerTeam, "avturr", kUnitHeading);
  handles_[kRangeNav] = BuildObject("nparr", kNeutralTeam, "nparr");
  handles_[kDrone] = PlaceAtPath("avhaul", kDroneTeam, "avhaul1", kUnitHeading);
  handles_[kSecondDrone] = PlaceAtPath("avhaul", kDroneTeam, "avhaul2", kUnitHeading);
  SetObjectiveOn(handles_[kTurret]);
  SetObjectiveName(handles_[kTurret], "Turret");
  AudioMessage("tran0201.wav", false);
  ArmTimer(kPromptAt, kPromptDelay);
  ShowObjectives({{"tran0201.otf", Goal::kDone}});
  bools_[kBuilt] = true;
}

void Tran02::RemindOfTheStep() { floats_[kReminderAt] = Reminder(floats_[kReminderAt], ints_[kReminderStep]); }

void Tran02::PromptToSelect() {
  if (!Passed(kPromptAt)) return;
  AudioMessage("tran0204a.wav", false);
  Disarm(kPromptAt);
  ArmReminder(3);
  bools_[kSelectionOpen] = true;
}

void Tran02::SeeTheTurretSelected() {
  if (bools_[kSelected] || !bools_[kSelectionOpen] || !TurretSelected()) return;
  AudioMessage("tran0206.wav", false);
  SetObjectiveOff(handles_[kTurret]);
  SetObjectiveOn(handles_[kRangeNav]);
  SetObjectiveName(handles_[kRangeNav], "Target Range");
  bools_[kSelected] = true;
  ArmReminder(5);
}

void Tran02::SeeTheTurretDeselected() {
  if (!bools_[kSelected] || bools_[kDeselectedAtRange] || TurretSelected()) return;
  AudioMessage("misn0109.wav", false);
  bools_[kDeselectedAtRange] = true;
  ArmReminder(6);
}

// Reaching the range counts whether or not the turret was deselected.
void Tran02::SeeTheTurretAtTheRange() {
  if (!bools_[kSelected] || bools_[kAtRange] || Distance(kRangeNav, kTurret) >= kRangeReach) return;
  AudioMessage("tran0207.wav", false);
  bools_[kAtRange] = true;
  ArmReminder(7);
}

void Tran02::SeeTheTurretSelectedAgain() {
  if (!bools_[kAtRange] || bools_[kSelectedAgain] || !TurretSelected()) return;
  AudioMessage("tran0208.wav", false);
  bools_[kSelectedAgain] = true;
  ArmReminder(8);
}

// Ordering the engagement with the drone already gone loses; the drone-gone
// step then calls the win too, and the host keeps the loss, the first call.
void Tran02::SeeTheEngageOrder() {
  if (!bools_[kSelectedAgain] || bools_[kEngaged] || GetCurrentCommand(handles_[kTurret]) != kEngageCommand) return;
  Disarm(kReminderAt);
  AudioMessage("tran0209.wav", false);
  if (Alive(kDrone)) {
    constexpr int kPriority = 1;
    Goto(handles_[kDrone], handles_[kTurret], kPriority);
    SetObjectiveOff(handles_[kRangeNav]);
    SetObjectiveOn(handles_[kDrone]);
    SetObjectiveName(handles_[kDrone], "Target Drone");
  } else {
    EndMission(Ending::kLoss, kLossDebriefing, kEngageLossDelay);
  }
  bools_[kEngaged] = true;
}

// Only the first drone counts; the second plays no part.
void Tran02::SeeTheDroneGone() {
  if (!bools_[kEngaged] || bools_[kWon] || Around(kDrone)) return;
  AudioMessage("tran0210.wav", false);
  bools_[kWon] = true;
  EndMission(Ending::kWin, "tran02w1.des", kEndDelay);
}

void Tran02::LoseWithTheTurret() {
  if (FireOnce(bools_[kTurretLost])) EndMission(Ending::kLoss, kLossDebriefing, kTurretLossDelay);
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) Tran02; }
