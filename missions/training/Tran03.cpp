// The third training mission: moving and deploying a recycler and gathering
// scrap. The player selects the recycler, undeploys it, brings it to the goal
// geyser "Check Point 1" and deploys it there; once the team's scrap runs low
// and a scavenger is on file, an enemy fighter, kept at full strength until
// then, attacks the scavenger. Destroying the fighter with scrap left wins;
// losing the recycler, or the scavenger during the attack, loses. Built only
// as the editor's Training03Editor.
#include <new>

#include "MissionKit.h"
#include "ObjectFacts.h"
#include "OdfLookup.h"
#include "Placement.h"
#include "SetPieces.h"
#include "Tran03Slots.h"

namespace {

using namespace tran03;

constexpr int kFighterTeam = kEnemyTeam;
constexpr int kStartingScrap = 7;
constexpr int kAttackBelowScrap = 5;
constexpr int kWinAboveScrap = 1;
constexpr int kFighterTopUp = 50;
constexpr float kGoalReach = 160.0f;
constexpr float kLossDelay = 10.0f;
constexpr float kWinDelay = 20.0f;

constexpr const char* kRecyclerClass = "CLASS_RECYCLER";
constexpr const char* const kScavengerClasses[] = {"CLASS_SCAVENGER", "CLASS_SCAVENGERH"};

class Tran03 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    Disarm(kUnused);
  }
  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildTheExercise();
  void ReadTheRecycler();
  void SeeTheRecyclerSelected();
  void SeeTheRecyclerUndeployed();
  void SeeTheRecyclerNearTheGoal();
  void SeeTheRecyclerSelectedNearTheGoal();
  void SeeTheRecyclerDeployedAtTheGoal();
  void SeeTheRecyclerSelectedAfterDeploying();
  void KeepTheFighterWhole();
  void LaunchTheAttack();
  void LoseWithTheRecyclerOrScavenger();
  void SeeTheFighterDestroyed();
  void WinWithScrapLeft();

  [[nodiscard]] bool RecyclerSelected() const { return IsSelected(handles_[kRecycler]); }

  bool recyclerIsDeployed_ = false;  // read afresh every frame
};

// A scavenger of the player's side goes on file (the latest wins); a
// production unit of that class does not. Units of other sides get the skill.
void Tran03::ObjectAdded(Handle h) {
  const ObjectFacts facts = EnterObject(h);
  if (facts.team != kPlayerTeam) return;
  if (facts.IsClassIn(kScavengerClasses) && !facts.HasProductionLabel()) {
    bools_[kScavengerFiled] = true;
    handles_[kScavenger] = h;
  }
}

void Tran03::Update() {
  StandardFramePrologue();
  BuildTheExercise();
  ReadTheRecycler();
  SeeTheRecyclerSelected();
  SeeTheRecyclerUndeployed();
  SeeTheRecyclerNearTheGoal();
  SeeTheRecyclerSelectedNearTheGoal();
  SeeTheRecyclerDeployedAtTheGoal();
  SeeTheRecyclerSelectedAfterDeploying();
  KeepTheFighterWhole();
  LaunchTheAttack();
  LoseWithTheRecyclerOrScavenger();
  SeeTheFighterDestroyed();
  WinWithScrapLeft();
}

void Tran03::BuildTheExercise() {
  if (bools_[kBuilt]) return;
  AudioMessage("tran0301.wav", false);
  AudioMessage("tran0302.wav", false);
  const Handle startGeyser = BuildObject("QXRgysr", kNeutralTeam, "startgeyser");
  BuildObject("QXRgysr", kNeutralTeam, "geyserb");
  handles_[kGoalTap] = BuildObject(kGeyserTapOdf, kNeutralTeam, BuildObject("QXRgysr", kNeutralTeam, "goalgeyser"));
  handles_[kRecycler] = PlaceAtPath("avrect3", kPlayerTeam, "startgeyser", Degrees(70));
  constexpr int kPriority = 1;
  Goto(handles_[kRecycler], startGeyser, kPriority);
  SetTeamNum(handles_[kRecycler], kPlayerTeam);
  handles_[kFighter] = PlaceAtPath("svfigh", kFighterTeam, "svfigh", Degrees(0));
  SetObjectiveOn(handles_[kRecycler]);
  SetObjectiveName(handles_[kRecycler], "recycler");
  SetScrap(kPlayerTeam, kStartingScrap);
  AddObjectiveLine("tran0301.otf");
  AddObjectiveLine("tran0302.otf");
  bools_[kBuilt] = true;
}

// The engine files the team's recycler as it enters the world, in the frame
// that builds it, so the slot is never empty while the recycler stands.
void Tran03::ReadTheRecycler() {
  handles_[kRecycler] = engine.recycler(kPlayerTeam);
  recyclerIsDeployed_ = SlotIsClass(kRecycler, kRecyclerClass);
}

void Tran03::SeeTheRecyclerSelected() {
  if (!bools_[kBuilt] || bools_[kRecyclerSelected] || !Alive(kRecycler) || !RecyclerSelected()) return;
  AudioMessage("tran0303.wav", false);
  SetObjectiveOff(handles_[kRecycler]);
  SetObjectiveOn(handles_[kGoalTap]);
  SetObjectiveName(handles_[kGoalTap], "Check Point 1");
  bools_[kRecyclerSelected] = true;
}

void Tran03::SeeTheRecyclerUndeployed() {
  if (!bools_[kRecyclerSelected] || bools_[kUndeployed] || !Alive(kRecycler) || recyclerIsDeployed_) return;
  AudioMessage("tran0304.wav", false);
  bools_[kUndeployed] = true;
}

void Tran03::SeeTheRecyclerNearTheGoal() {
  if (!bools_[kUndeployed] || bools_[kNearGoal] || !Alive(kRecycler) || Distance(kGoalTap, kRecycler) >= kGoalReach)
    return;
  AudioMessage("tran0305.wav", false);
  bools_[kNearGoal] = true;
}

void Tran03::SeeTheRecyclerSelectedNearTheGoal() {
  if (!bools_[kNearGoal] || bools_[kSelectedNearGoal] || !Alive(kRecycler) || !RecyclerSelected()) return;
  AudioMessage("tran0306.wav", false);
  bools_[kSelectedNearGoal] = true;
}

void Tran03::SeeTheRecyclerDeployedAtTheGoal() {
  if (!bools_[kNearGoal] || bools_[kDeployedAtGoal] || !Alive(kRecycler) || !recyclerIsDeployed_) return;
  SetObjectiveOff(handles_[kGoalTap]);
  ShowObjectives({{"tran0301.otf", Goal::kDone}, {"tran0302.otf", Goal::kOpen}});
  AudioMessage("tran0307.wav", false);
  bools_[kDeployedAtGoal] = true;
}

// Unlike the steps before it, this one does not ask for a recycler that still
// stands: one destroyed while it is selected is answered too.
void Tran03::SeeTheRecyclerSelectedAfterDeploying() {
  if (!bools_[kDeployedAtGoal] || bools_[kSelectedAfterDeploying] || !RecyclerSelected()) return;
  AudioMessage("tran0309.wav", false);
  bools_[kSelectedAfterDeploying] = true;
}

void Tran03::KeepTheFighterWhole() {
  if (!bools_[kAttackLaunched] && Alive(kFighter)) AddHealth(handles_[kFighter], kFighterTopUp);
}

// Without a scavenger on file the attack never comes and the mission stays open.
void Tran03::LaunchTheAttack() {
  if (!bools_[kDeployedAtGoal] || bools_[kAttackLaunched] || TeamScrap(kPlayerTeam) >= kAttackBelowScrap ||
      !bools_[kScavengerFiled])
    return;
  AudioMessage("tran0308.wav", false);
  bools_[kAttackLaunched] = true;
  constexpr int kPriority = 1;
  Attack(handles_[kFighter], handles_[kScavenger], kPriority);
}

// Called whatever came before: after a win the host keeps the win.
void Tran03::LoseWithTheRecyclerOrScavenger() {
  if (bools_[kLost]) return;
  if (Alive(kRecycler) && !(bools_[kAttackLaunched] && !Alive(kScavenger))) return;
  bools_[kLost] = true;
  AudioMessage("tran0313.wav", false);
  EndMission(Ending::kLoss, "tran03l1.des", kLossDelay);
}

void Tran03::SeeTheFighterDestroyed() {
  if (!bools_[kAttackLaunched] || bools_[kFighterDestroyed] || Alive(kFighter)) return;
  AudioMessage("tran0314.wav", false);
  bools_[kFighterDestroyed] = true;
}

void Tran03::WinWithScrapLeft() {
  if (!bools_[kFighterDestroyed] || bools_[kWon] || TeamScrap(kPlayerTeam) <= kWinAboveScrap) return;
  AudioMessage("tran0310.wav", false);
  AudioMessage("tran0315.wav", false);
  bools_[kWon] = true;
  EndMission(Ending::kWin, "tran03w1.des", kWinDelay);
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) Tran03; }
