// The second mission of the second faction. The player escorts three APCs
// from the base to a launch pad where a lander waits. Team 2 lays a chain of
// ambushes along the road, each set off once, either by a team-1 unit near a
// map path or by an APC near a nav point. All three APCs at the pad win; one
// APC lost loses.
//
// Built as the editor's KOR02Editor only.
#include <cstdio>
#include <initializer_list>
#include <new>

#include "KOR02Slots.h"
#include "MissionKit.h"
#include "Placement.h"
#include "SetPieces.h"

namespace {

using namespace kor02;

// Sizes both APC tables below and every per-APC loop, but CheckWin reads exactly three arrival
// flags, so it must stay in step with this count.
constexpr int kApcCount = 3;
constexpr int kPlatoonSize = 11;
constexpr int kEnemyCameraCount = 8;
constexpr int kMineCount = 64;
// Length of each group's unit list: entries left out are null, and BuildGroup stops at the first
// null, so a group holds at most seven units (kMainFull uses all seven).
constexpr int kMaxAmbushUnits = 7;

// Distances that set the ambushes off.
constexpr float kAmbushTwoReach = 336.0f;
// Every reach is tested with a strict "<", so a unit exactly at the reach does not trigger.
constexpr float kAmbushThreeReach = 360.0f;
constexpr float kAmbushFourReach = 360.0f;
constexpr float kMainGroupReach = 336.0f;
// An APC closer than this to the first nav, when no team-1 unit has already brought ambush two
// out, brings the group out with a different set of targets.
constexpr float kNavOneReach = 160.0f;
constexpr float kNavThreeArtilleryReach = 320.0f;
// Two reaches apply at the third nav. An APC coming in first passes 320, which brings out ambush
// three with its mines, and only later passes 160, which brings out ambush four in its second
// form.
constexpr float kNavThreeAmbushFourReach = 160.0f;
// An APC or the player this close to the pad brings out ambush five.
constexpr float kPadApproach = 440.0f;
// Measured from the player to the path "bdnet4", not to a point.
constexpr float kNetFourReach = 440.0f;
// CheckEnemyContact plays its message once the enemy tracked near the net's first unit comes
// within this distance.
constexpr float kContactReach = 320.0f;
// The player this close to "bdnet9" or "bdnet12" builds team 2's eight cameras.
constexpr float kEnemyCameraSight = 328.0f;
// Any object this close to a camera path counts as on that camera. No team is checked here.
constexpr float kOnEnemyCamera = 20.0f;
// Measured from the enemy nearest the second fighter to the first fighter.
constexpr float kFighterContact = 40.0f;
// Either fighter this close to its own path counts as arrived at its nav.
constexpr float kFighterAtNav = 20.0f;
// An APC this close to the pad counts as arrived, once per APC.
constexpr float kArrivalReach = 80.0f;

// Seconds.
constexpr float kFirstAttackDelay = 10.0f;
constexpr float kPlatoonSceneDelay = 3.0f;
constexpr float kArtilleryMarkDelay = 15.0f;
constexpr float kSortieDelay = 45.0f;

// Timers that wait for an event to set them. The largest is the float
// nearest 1e11, as the saved games hold it.
constexpr float kFirstTimersNotYet = 1.0e8f;
constexpr float kSortieNotYet = 1.0e10f;
constexpr float kPlatoonNotYet = 1.0e9f;
// Used for the artillery marking timer and for every timer from kFirstSpareLateTimer to the last
// float.
constexpr float kFarFuture = 99999997952.0f;
// LaunchFirstAttack writes this into the first attack's timer once both attackers are out.
constexpr float kFirstAttackDone = 999999995904.0f;

// Added to the pad's tap 0 along the vector's second component to get the lander's spawn point.
constexpr float kLanderHeight = 375.0f;
// Given to each Retreat order that CheckWin issues.
constexpr int kRetreatPriority = 1000;
// Every unit from this slot to the platoon's last falls back at the win (the
// slots before the first attackers are never filled).
constexpr HandleSlot kFirstRetreating = Nth(kSecondAttacker, 1);

// The intro follows the first APC along its path; the platoon scene the
// platoon's first tank.
constexpr int kIntroCameraHeight = 500;
// The camera's height and speed during the intro, passed to CameraPath each frame the scene runs.
constexpr int kIntroCameraSpeed = 800;
// The same two values for the platoon scene, which films from higher up and moves faster.
constexpr int kPlatoonCameraHeight = 1000;
constexpr int kPlatoonCameraSpeed = 2400;

// clang-format off
constexpr SetPiece kBase[] = {
    {"sbhqcp", "sbhqcp",  kPlayerTeam, Degrees(45)},
    {"sblpow", "sblpow1", kPlayerTeam, Degrees(0)},
    {"sblpow", "sblpow2", kPlayerTeam, Degrees(0)},
    {"sbbarr", "sbbarr1", kPlayerTeam, Degrees(225)},
    {"sbbarr", "sbbarr2", kPlayerTeam, Degrees(225)},
    {"sbtowe", "sbtowe1", kPlayerTeam, Degrees(270)},
    {"sbtowe", "sbtowe2", kPlayerTeam, Degrees(270)},
    {"sbtowe", "sbtowe3", kPlayerTeam, Degrees(180)},
    {"sbtowe", "sbtowe4", kPlayerTeam, Degrees(180)},
    {"svfigh", "svfigh2", kPlayerTeam, Degrees(160), kFighterTwo},
    {kNavCameraOdf, "apcamr4", kPlayerTeam, Degrees(0), kNoSlot, Placement::kObject},
    {kNavCameraOdf, "apcamr5", kPlayerTeam, Degrees(0), kNavApcamr5, Placement::kObject},
    {kNavCameraOdf, "apcamr6", kPlayerTeam, Degrees(0), kNoSlot, Placement::kObject},
    {kNavCameraOdf, "apcamr7", kPlayerTeam, Degrees(0), kNoSlot, Placement::kObject},
    {kNavCameraOdf, "apcamr8", kPlayerTeam, Degrees(0), kNoSlot, Placement::kObject},
    {kNavCameraOdf, "apcamr9", kPlayerTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"svfigh", "svfigh3",  kPlayerTeam, Degrees(150), kFighterThree},
    {"svfigh", "svfigh5",  kPlayerTeam, Degrees(150), kFighterFive},
    {"svfigh", "svfigh6",  kPlayerTeam, Degrees(150), kFighterSix},
    {"svtank", "svtank5",  kPlayerTeam, Degrees(150), kTankFive},
    {"svtank", "svtank4",  kPlayerTeam, Degrees(150), kTankFour},
    {"svtank", "svtank12", kPlayerTeam, Degrees(150), kTankTwelve},
    {"svapc2", "svapc0",   kPlayerTeam, Degrees(135), kFirstApc},
    {"svapc2", "svapc1",   kPlayerTeam, Degrees(135), Nth(kFirstApc, 1)},
    {"svapc2", "svapc2",   kPlayerTeam, Degrees(135), Nth(kFirstApc, 2)},
};

// Team 2's groups, each built at its path with heading 0 into consecutive
// handle slots from the first.
struct AmbushGroup {
  // The spawn path shared by all units in the group.
  const char* path;
  // The unit in list entry k goes to slot firstSlot + k.
  HandleSlot firstSlot;
  // Unit kinds in spawn order; the list ends at the first null.
  const char* odfs[kMaxAmbushUnits];
};
// Indexes kGroups. The two fourth-group forms share the path "bdsp4" and their slots but differ in
// which units they hold. kMainSmall and kMainFull share slots, and their first four units are the
// same tanks.
enum Group : int {
  kGroupTwo, kGroupThree, kGroupFourFirstForm, kGroupFourSecondForm,
  kMainSmall, kMainFull, kGroupFive, kGroupNetFour, kGroupCount
};
// Lists shorter than kMaxAmbushUnits are filled out with null pointers, and BuildGroup relies on
// that to know where to stop.
constexpr AmbushGroup kGroups[kGroupCount] = {
    {"bdsp2",    kAmbushTwo,   {"bvraz", "bvraz", "bvraz", "bvtank"}},
    {"bdsp3",    kAmbushThree, {"bvartl", "bvartl", "bvtank"}},
    {"bdsp4",    kAmbushFour,  {"bvartl", "bvtank", "bvtank"}},
    {"bdsp4",    kAmbushFour,  {"bvartl", "bvartl", "bvtank"}},
    {"bdspmain", kMainGroup,   {"bvtank", "bvtank", "bvtank", "bvtank"}},
    {"bdspmain", kMainGroup,   {"bvtank", "bvtank", "bvtank", "bvtank", "bvraz", "bvraz", "bvraz"}},
    {"bdsp5",    kAmbushFive,  {"bvraz", "bvraz", "bvraz"}},
    {"bdnet4",   kNetFour,     {"bvtank", "bvtank", "bvraz", "bvraz", "bvraz", "bvraz"}},
};
// clang-format on

const char* const kApcObjectives[kApcCount] = {"misns201.otf", "misns202.otf", "misns203.otf"};
// Indexed by APC from 0, so APC 1 arriving plays misns216.wav.
const char* const kArrivalMessages[kApcCount] = {"misns216.wav", "misns217.wav", "misns218.wav"};
// Camera k is built at path k into slot kFirstEnemyCamera + k. The object nearest that path is
// kept in kFirstNearestToNet + k.
const char* const kEnemyCameraPaths[kEnemyCameraCount] = {"bdnet7",  "bdnet8",  "bdnet9",  "bdnet10",
                                                          "bdnet11", "bdnet12", "bdnet13", "bdnet14"};
// Tank k of the platoon spawns at path k, so the eleven tanks use paths "100" to "110".
const char* const kPlatoonPaths[kPlatoonSize] = {"100", "101", "102", "103", "104", "105",
                                                 "106", "107", "108", "109", "110"};
// The platoon tanks that go for the APCs; the rest leave the scene.
constexpr HandleSlot kPlatoonAttackerOne = Nth(kFirstPlatoonTank, 3);
// The fifth platoon tank, which RunPlatoonScene sends at APC 2.
constexpr HandleSlot kPlatoonAttackerTwo = Nth(kFirstPlatoonTank, 4);

// An order of the script: the unit in a slot attacks an APC (1 to 3).
struct ApcAttack {
  // A handle slot, not a handle; it is read through handles_ when the order is given.
  HandleSlot unit;
  // Counted from 1 and turned into a slot by Apc.
  int apc;
};

// The four slot counts come from the kor02 enums, which fix the size of bools_, floats_, handles_
// and ints_.
class KOR02 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  // Runs before the first Update. It gives each event-driven timer a placeholder value until the
  // script arms it.
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    floats_[kFirstAttack] = kFirstTimersNotYet;
    floats_[kSpareTimer] = kFirstTimersNotYet;
    floats_[kFighterSortie] = kSortieNotYet;
    floats_[kPlatoonScene] = kPlatoonNotYet;
    floats_[kArtilleryMarking] = kFarFuture;
    // Covers every float from kFirstSpareLateTimer up to kFloatCount - 1.
    for (int k = kFirstSpareLateTimer; k < kFloatCount; ++k) floats_[k] = kFarFuture;
  }

  // Each object added to the world passes through EnterAndApplySkill.
  void ObjectAdded(Handle h) override { EnterAndApplySkill(h); }

  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildSetPieces();
  void RunIntroScene();
  void ShowObjectives();
  void LaunchFirstAttack();
  void StartPlatoonScene();
  void RunPlatoonScene();
  void CheckAmbushTwo();
  void CheckAmbushThree();
  void MarkArtillery();
  void CheckAmbushFour();
  void SendMainGroupAfterArtillery();
  void CheckAmbushFive();
  void CheckMainGroupByPresence();
  void CheckNetFour();
  void CheckEnemyContact();
  void RunEnemyCameras();
  void RunFighterSortie();
  void CheckApcLost();
  void CheckArrivals();
  void CheckWin();

  void BuildGroup(Group group);
  // Counts APCs from 1: Apc(1) reads handles_[kFirstApc] and Apc(3) reads handles_[kFirstApc + 2].
  Handle Apc(int apc) { return handles_[kFirstApc + apc - 1]; }
  // Each order sends its slot's unit at its APC with a level-1 Attack. When independentEach is
  // true, each unit is also given independence 1 as it is ordered.
  void AttackApcs(std::initializer_list<ApcAttack> orders, bool independentEach);
  // Gives independence 1 to count consecutive slots, starting with first.
  void MakeIndependent(HandleSlot first, int count);
  void SendArtilleryAtApcs();
  void LaunchAmbushThreeAtApcs();
  void SendMainGroupAtApcs();
  // Which object is nearest to the path's start, kept in `slot`, and
  // whether it is within `reach` of it.
  bool NearestWithin(HandleSlot slot, const char* path, float reach);
  // Reads whatever handle the slot holds now. The path triggers call it just after NearestWithin
  // has filled the same slot.
  bool OnPlayerTeam(HandleSlot slot) { return GetTeamNum(handles_[slot]) == kPlayerTeam; }
  // True as soon as one APC is strictly inside reach of the path.
  bool AnyApcWithin(const char* path, float reach);
  bool AnyApcAlive(bool alive);
  // Callers also test kFirstAttackLaunched, so this alone does not mean the attack has happened.
  bool FirstAttackersDown() { return !Alive(kFirstAttacker) && !Alive(kSecondAttacker); }
};

// Each range check keeps a run of consecutive slots from spilling into the next named slot. Here
// the three arrival flags must end before kRebuildObjectives.
static_assert(kFirstApcArrived + kApcCount - 1 < kRebuildObjectives);
// The eleven platoon slots must end before kNearestToMain.
static_assert(kFirstPlatoonTank + kPlatoonSize - 1 < kNearestToMain);
// The eight camera slots must end before kNavApcamr5.
static_assert(kFirstEnemyCamera + kEnemyCameraCount - 1 < kNavApcamr5);
// The eight nearest-object slots must end before kEnemyNearSecondFighter.
static_assert(kFirstNearestToNet + kEnemyCameraCount - 1 < kEnemyNearSecondFighter);

// ---- the frame ----

void KOR02::Update() {
  StandardFramePrologue();
  // Refreshed every frame because CheckAmbushFive, CheckNetFour and RunEnemyCameras all measure
  // from the player.
  handles_[kPlayer] = GetPlayerHandle();

  // BuildSetPieces runs first because later steps read the APC and pad handles it fills. Flags
  // raised by CheckApcLost or CheckArrivals are seen by ShowObjectives only on the next frame,
  // since it runs earlier in the frame.
  BuildSetPieces();
  RunIntroScene();
  ShowObjectives();
  LaunchFirstAttack();
  StartPlatoonScene();
  RunPlatoonScene();
  CheckAmbushTwo();
  CheckAmbushThree();
  MarkArtillery();
  CheckAmbushFour();
  SendMainGroupAfterArtillery();
  CheckAmbushFive();
  CheckMainGroupByPresence();
  CheckNetFour();
  CheckEnemyContact();
  RunEnemyCameras();
  RunFighterSortie();
  // Loss is checked before the win. Each of these steps calls EndAfterMessages every frame with
  // its own latched flag.
  CheckApcLost();
  CheckArrivals();
  CheckWin();
}

void KOR02::BuildSetPieces() {
  // Runs only on the first frame; the flag is set partway through the body.
  if (bools_[kSetPiecesBuilt]) return;
  // The handle is kept so RunIntroScene can wait on the message and stop it.
  ints_[kIntroMessage] = AudioMessage("misns200.wav", false);
  handles_[kPad] = PlaceAtPath("sblpadprop", kPlayerTeam, "sblpad", Degrees(0));
  // The lander waits high above the pad's landing point, its tap 0.
  const Vector above = OffsetFrom(GetTap(handles_[kPad], 0), Vector{0.0f, kLanderHeight, 0.0f});
  // Built at the point above the pad and on team 1.
  handles_[kLander] = BuildObject("svtrans_lnto", kPlayerTeam, above);
  BuildPieces(kBase);
  bools_[kSetPiecesBuilt] = true;
  // Counts the ten seconds to the first attack from set-up.
  ArmTimer(kFirstAttack, kFirstAttackDelay);
  // Prepares the camera for the intro path that RunIntroScene starts in this same frame.
  CameraReady();
  handles_[kNavLaunchPad] = BuildNavCamera("cam1", "Launch Pad");
}

void KOR02::RunIntroScene() {
  if (bools_[kIntroOver]) return;
  // Called again each frame until the scene ends, following the first APC along "cinpath1".
  CameraPath("cinpath1", kIntroCameraHeight, kIntroCameraSpeed, Apc(1));
  // The scene ends when the intro message finishes or the player cancels the camera, whichever
  // comes first.
  if (!IsAudioMessageDone(ints_[kIntroMessage]) && !CameraCancelled()) return;
  bools_[kIntroOver] = true;
  // Makes ShowObjectives, which runs next in this frame, draw the first objective list.
  bools_[kRebuildObjectives] = true;
  CameraFinish();
  // Cuts the intro message short if the camera was cancelled first.
  StopAudioMessage(ints_[kIntroMessage]);
  AudioMessage("misns202.wav", false);
}

// Lost APCs first in red, then those on the road in white, then those at
// the pad in green.
void KOR02::ShowObjectives() {
  // Example: APC 2 lost, APC 1 at the pad and APC 3 still on the road gives misns202 failed,
  // misns203 open and misns201 done, in that order.
  if (!bools_[kRebuildObjectives]) return;
  ClearObjectives();
  for (int k = 0; k < kApcCount; ++k) {
    if (!Alive(Nth(kFirstApc, k))) AddObjectiveLine(kApcObjectives[k], Goal::kFailed);
  }
  for (int k = 0; k < kApcCount; ++k) {
    if (Alive(Nth(kFirstApc, k)) && !bools_[kFirstApcArrived + k]) AddObjectiveLine(kApcObjectives[k], Goal::kOpen);
  }
  for (int k = 0; k < kApcCount; ++k) {
    if (Alive(Nth(kFirstApc, k)) && bools_[kFirstApcArrived + k]) AddObjectiveLine(kApcObjectives[k], Goal::kDone);
  }
  bools_[kRebuildObjectives] = false;
}

void KOR02::LaunchFirstAttack() {
  // Both attackers spawn at "bdsp1". The tank goes for APC 1 and the bvraz for APC 3, and both
  // become independent.
  if (Passed(kFirstAttack) && !bools_[kFirstAttackLaunched]) {
    handles_[kFirstAttacker] = PlaceAtPath("bvtank", kEnemyTeam, "bdsp1");
    handles_[kSecondAttacker] = PlaceAtPath("bvraz", kEnemyTeam, "bdsp1");
    AttackApcs({{kFirstAttacker, 1}, {kSecondAttacker, 3}}, false);
    MakeIndependent(kFirstAttacker, 2);
    bools_[kFirstAttackLaunched] = true;
    floats_[kFirstAttack] = kFirstAttackDone;
  }
  // After the launch, waits until both attackers are down, then plays the message once and starts
  // the three-second wait for the platoon scene.
  if (!bools_[kFirstAttackLaunched] || !FirstAttackersDown() || bools_[kFirstAttackersDestroyed]) return;
  AudioMessage("misns203.wav", false);
  bools_[kFirstAttackersDestroyed] = true;
  ArmTimer(kPlatoonScene, kPlatoonSceneDelay);
}

void KOR02::StartPlatoonScene() {
  // Needs the first attackers down and the platoon timer passed. The scene starts once.
  if (!FirstAttackersDown() || bools_[kPlatoonSceneStarted] || !bools_[kFirstAttackLaunched] ||
      !Passed(kPlatoonScene)) {
    return;
  }
  // Both messages start together and are kept so RunPlatoonScene can wait on both.
  ints_[kFirstPlatoonMessage] = AudioMessage("misns204.wav", false);
  ints_[kSecondPlatoonMessage] = AudioMessage("misns205.wav", false);
  bools_[kPlatoonSceneStarted] = true;
  CameraReady();
  for (int k = 0; k < kPlatoonSize; ++k) {
    handles_[kFirstPlatoonTank + k] = PlaceAtPath("bvtank", kEnemyTeam, kPlatoonPaths[k]);
  }
}

void KOR02::RunPlatoonScene() {
  if (!bools_[kPlatoonSceneStarted] || bools_[kPlatoonSceneOver]) return;
  // Follows the first platoon tank along "platooncam" every frame until the scene ends.
  CameraPath("platooncam", kPlatoonCameraHeight, kPlatoonCameraSpeed, handles_[kFirstPlatoonTank]);
  // The scene ends when both messages are done or the player cancels the camera.
  if (!MessagesDone({ints_[kFirstPlatoonMessage], ints_[kSecondPlatoonMessage]}) && !CameraCancelled()) return;
  CameraFinish();
  StopAudioMessage(ints_[kFirstPlatoonMessage]);
  StopAudioMessage(ints_[kSecondPlatoonMessage]);
  AudioMessage("misns206.wav", false);
  // Only the fourth and fifth tanks stay, sent at APC 3 and APC 2. The loop below removes the
  // other nine.
  AttackApcs({{kPlatoonAttackerOne, 3}, {kPlatoonAttackerTwo, 2}}, false);
  for (HandleSlot k : SlotsFrom(kFirstPlatoonTank, kPlatoonSize)) {
    if (k != kPlatoonAttackerOne && k != kPlatoonAttackerTwo) RemoveObject(handles_[k]);
  }
  bools_[kPlatoonSceneOver] = true;
}

// Set off, like the other path triggers, by a team-1 unit only.
void KOR02::CheckAmbushTwo() {
  // A team-1 unit nearest "bdsp2" within 336 sends the four units at APCs 3, 1, 3 and 2. The APC
  // trigger at the first nav is tried only when that did not fire, and it sends them at 1, 2, 2
  // and 3.
  if (bools_[kAmbushTwoLaunched]) return;
  if (NearestWithin(kNearestToAmbushTwo, "bdsp2", kAmbushTwoReach) && OnPlayerTeam(kNearestToAmbushTwo)) {
    BuildGroup(kGroupTwo);
    AttackApcs({{kAmbushTwo, 3}, {Nth(kAmbushTwo, 1), 1}, {Nth(kAmbushTwo, 2), 3}, {Nth(kAmbushTwo, 3), 2}}, false);
    MakeIndependent(kAmbushTwo, 4);
    bools_[kAmbushTwoLaunched] = true;
  }
  if (bools_[kAmbushTwoLaunched] || !AnyApcWithin("nav1", kNavOneReach)) return;
  BuildGroup(kGroupTwo);
  AttackApcs({{kAmbushTwo, 1}, {Nth(kAmbushTwo, 1), 2}, {Nth(kAmbushTwo, 2), 2}, {Nth(kAmbushTwo, 3), 3}}, false);
  MakeIndependent(kAmbushTwo, 4);
  bools_[kAmbushTwoLaunched] = true;
}

// A team-1 unit near the path brings the group out to fight where it
// stands; the APCs near the third nav bring it out with a mine field and
// its guns aimed at them.
void KOR02::CheckAmbushThree() {
  // The unit trigger builds the group with no orders and makes only its tank independent. The nav3
  // trigger also lays mines and aims the two artillery pieces at the APCs.
  if (bools_[kAmbushThreeLaunched]) return;
  if (NearestWithin(kNearestToAmbushThree, "bdsp3", kAmbushThreeReach) && OnPlayerTeam(kNearestToAmbushThree)) {
    BuildGroup(kGroupThree);
    MakeIndependent(Nth(kAmbushThree, 2), 1);
    bools_[kAmbushThreeLaunched] = true;
  } else if (AnyApcWithin("nav3", kNavThreeArtilleryReach)) {
    BuildGroup(kGroupThree);
    // Holds one mine's path name at a time, "mine1" through "mine64"; snprintf truncates to
    // kNameSize.
    char path[kNameSize] = {};
    for (int k = 1; k <= kMineCount; ++k) {
      std::snprintf(path, sizeof path, "mine%d", k);
      BuildObject("QXRprox", kEnemyTeam, path);
    }
    SendArtilleryAtApcs();
    MakeIndependent(Nth(kAmbushThree, 2), 1);
    bools_[kAmbushThreeLaunched] = true;
    // Only this branch arms the marking, so the artillery is marked 15 s after APCs reach the
    // third nav.
    ArmTimer(kArtilleryMarking, kArtilleryMarkDelay);
  }
}

void KOR02::MarkArtillery() {
  // Marks the first two slots of ambush three and of ambush four, whatever units those slots hold
  // when it fires.
  if (!Passed(kArtilleryMarking) || bools_[kArtilleryMarked]) return;
  SetObjectiveOn(handles_[kAmbushThree]);
  SetObjectiveOn(handles_[kAmbushThree + 1]);
  AudioMessage("misns210.wav", false);
  SetObjectiveOn(handles_[kAmbushFour]);
  SetObjectiveOn(handles_[kAmbushFour + 1]);
  bools_[kArtilleryMarked] = true;
}

void KOR02::CheckAmbushFour() {
  if (bools_[kAmbushFourLaunched]) return;
  // The first form gets no orders. In the second form, the first two units go for APCs 1 and 2 and
  // the third follows the first.
  if (NearestWithin(kNearestToAmbushFour, "bdsp4", kAmbushFourReach) && OnPlayerTeam(kNearestToAmbushFour)) {
    BuildGroup(kGroupFourFirstForm);
    MakeIndependent(Nth(kAmbushFour, 2), 1);
    bools_[kAmbushFourLaunched] = true;
  } else if (AnyApcWithin("nav3", kNavThreeAmbushFourReach)) {
    BuildGroup(kGroupFourSecondForm);
    AttackApcs({{kAmbushFour, 1}, {Nth(kAmbushFour, 1), 2}}, false);
    Follow(handles_[kAmbushFour + 2], handles_[kAmbushFour], 1);
    MakeIndependent(Nth(kAmbushFour, 2), 1);
    bools_[kAmbushFourLaunched] = true;
  }
}

// Once the artillery of both groups is down, the main group comes out.
void KOR02::SendMainGroupAfterArtillery() {
  // Waits until both groups have come out and the first two slots of each are no longer alive.
  if (!bools_[kAmbushFourLaunched] || !bools_[kAmbushThreeLaunched] || bools_[kMainGroupLaunched]) return;
  for (HandleSlot slot : {kAmbushThree, Nth(kAmbushThree, 1), kAmbushFour, Nth(kAmbushFour, 1)}) {
    if (Alive(slot)) return;
  }
  BuildGroup(kMainSmall);
  bools_[kMainGroupLaunched] = true;
  // The four tanks go two at APC 1 and two at APC 2.
  AttackApcs({{kMainGroup, 1}, {Nth(kMainGroup, 1), 1}, {Nth(kMainGroup, 2), 2}, {Nth(kMainGroup, 3), 2}}, false);
}

void KOR02::CheckAmbushFive() {
  if (bools_[kAmbushFiveLaunched]) return;
  // The player or any of the three APCs closer than 440 to the pad is enough.
  bool near = Distance(kPlayer, kPad) < kPadApproach;
  for (int k = 0; k < kApcCount; ++k) near = near || Distance(Nth(kFirstApc, k), kPad) < kPadApproach;
  if (!near) return;
  BuildGroup(kGroupFive);
  // One unit for each APC, in order.
  AttackApcs({{kAmbushFive, 1}, {Nth(kAmbushFive, 1), 2}, {Nth(kAmbushFive, 2), 3}}, false);
  bools_[kAmbushFiveLaunched] = true;
}

void KOR02::CheckMainGroupByPresence() {
  if (bools_[kMainGroupLaunched]) return;
  // Unlike the other paths, this brings out all seven units and gives them no orders.
  if (!NearestWithin(kNearestToMain, "bdspmain", kMainGroupReach) || !OnPlayerTeam(kNearestToMain)) return;
  BuildGroup(kMainFull);
  bools_[kMainGroupLaunched] = true;
}

// The net's group comes out with a second artillery group at "bdsp4". That
// group latches both the third ambush (which then no longer comes) and the
// fourth, so a later trigger of the fourth cannot build it again over it.
void KOR02::CheckNetFour() {
  // Fires once, when the player comes within 440 of "bdnet4". The six units go two to each APC,
  // and each is made independent.
  if (DistanceToPath(kPlayer, "bdnet4") < kNetFourReach && !bools_[kNetFourLaunched]) {
    BuildGroup(kGroupNetFour);
    AttackApcs({{kNetFour, 1},
                {Nth(kNetFour, 1), 1},
                {Nth(kNetFour, 2), 2},
                {Nth(kNetFour, 3), 2},
                {Nth(kNetFour, 4), 3},
                {Nth(kNetFour, 5), 3}},
               true);
    bools_[kNetFourLaunched] = true;
    BuildGroup(kGroupFourSecondForm);
    bools_[kAmbushThreeLaunched] = true;
    bools_[kAmbushFourLaunched] = true;
    // The first unit of the fourth group goes for APC 3, and the other two follow it.
    AttackApcs({{kAmbushFour, 3}}, false);
    Follow(handles_[kAmbushFour + 1], handles_[kAmbushFour], 1);
    Follow(handles_[kAmbushFour + 2], handles_[kAmbushFour], 1);
  }
  // Tracks the enemy nearest the net's first unit each frame until the contact message has played.
  if (bools_[kNetFourLaunched] && !bools_[kEnemyContactMessage]) {
    handles_[kEnemyNearNetFour] = NearestEnemy(handles_[kNetFour]);
  }
}

void KOR02::CheckEnemyContact() {
  // Plays misns209.wav once, when the tracked enemy comes within 320 of the net's first unit.
  if (Distance(kEnemyNearNetFour, kNetFour) >= kContactReach || bools_[kEnemyContactMessage]) return;
  AudioMessage("misns209.wav", false);
  bools_[kEnemyContactMessage] = true;
}

// Team 2 watches the road with cameras; a unit on one of them brings the
// artillery out, and a camera destroyed sends its fighters 45 s later.
void KOR02::RunEnemyCameras() {
  // The eight cameras are built once, when the player comes near either watched path.
  if ((DistanceToPath(kPlayer, "bdnet9") < kEnemyCameraSight ||
       DistanceToPath(kPlayer, "bdnet12") < kEnemyCameraSight) &&
      !bools_[kEnemyCamerasBuilt]) {
    for (int k = 0; k < kEnemyCameraCount; ++k) {
      handles_[kFirstEnemyCamera + k] = BuildObject(kNavCameraOdf, kEnemyTeam, kEnemyCameraPaths[k]);
    }
    bools_[kEnemyCamerasBuilt] = true;
    AudioMessage("misns207.wav", false);
  }
  if (!bools_[kEnemyCamerasBuilt]) return;
  bool unitOnCamera = false;
  for (int k = 0; k < kEnemyCameraCount; ++k) {
    // Recomputed for every camera each frame once the cameras exist.
    handles_[kFirstNearestToNet + k] = NearestToPath(kEnemyCameraPaths[k]);
    unitOnCamera = unitOnCamera || DistanceToPath(Nth(kFirstNearestToNet, k), kEnemyCameraPaths[k]) < kOnEnemyCamera;
  }
  // Each frame that finds an object on a camera brings ambush three out at the APCs, unless it has
  // already come out.
  if (unitOnCamera && !bools_[kAmbushThreeLaunched]) LaunchAmbushThreeAtApcs();
  bool cameraLost = false;
  // One camera that is not alive is enough to start the 45-second sortie timer, once.
  for (int k = 0; k < kEnemyCameraCount; ++k) cameraLost = cameraLost || !Alive(Nth(kFirstEnemyCamera, k));
  if (!cameraLost || bools_[kEnemyCameraDestroyed]) return;
  ArmTimer(kFighterSortie, kSortieDelay);
  bools_[kEnemyCameraDestroyed] = true;
  AudioMessage("misns208.wav", false);
}

void KOR02::RunFighterSortie() {
  if (!Passed(kFighterSortie)) return;
  if (!bools_[kFightersSent]) {
    // Both fighters spawn on team 2 at "bdspmain" and head for the two watched paths.
    handles_[kFirstSortieFighter] = PlaceAtPath("svfigh", kEnemyTeam, "bdspmain");
    handles_[kSecondSortieFighter] = PlaceAtPath("svfigh", kEnemyTeam, "bdspmain");
    bools_[kFightersSent] = true;
    Goto(handles_[kFirstSortieFighter], "bdnet9", 1);
    Goto(handles_[kSecondSortieFighter], "bdnet12", 1);
  }
  if (!bools_[kFightersClear]) {
    // Both nearest enemies are refreshed every frame until kFightersClear is set.
    handles_[kEnemyNearFirstFighter] = NearestEnemy(handles_[kFirstSortieFighter]);
    handles_[kEnemyNearSecondFighter] = NearestEnemy(handles_[kSecondSortieFighter]);
    const Handle target = handles_[kEnemyNearSecondFighter];
    // When the enemy nearest the second fighter comes within 40 of the first fighter, ambush three
    // comes out, and its artillery is turned from the APCs onto that enemy.
    if (Distance(kEnemyNearSecondFighter, kFirstSortieFighter) < kFighterContact && !bools_[kAmbushThreeLaunched]) {
      LaunchAmbushThreeAtApcs();
      if (Alive(kAmbushThree)) Attack(handles_[kAmbushThree], target, 1);
      if (Alive(Nth(kAmbushThree, 1))) Attack(handles_[kAmbushThree + 1], target, 1);
      if (Alive(Nth(kAmbushThree, 2))) Follow(handles_[kAmbushThree + 2], handles_[kAmbushThree], 1);
    }
    // The same test again, as the script has it: the one above has latched
    // the group by now, so this one never finds it free.
    if (Distance(kEnemyNearSecondFighter, kFirstSortieFighter) < kFighterContact && !bools_[kAmbushThreeLaunched]) {
      const Handle other = handles_[kEnemyNearFirstFighter];
      Attack(handles_[kAmbushThree], other, 1);
      Attack(handles_[kAmbushThree + 1], other, 1);
      Follow(handles_[kAmbushThree + 2], handles_[kAmbushThree], 1);
      if (Alive(kAmbushThree)) Attack(handles_[kAmbushThree], other, 1);
      if (Alive(Nth(kAmbushThree, 1))) Attack(handles_[kAmbushThree + 1], other, 1);
      if (Alive(Nth(kAmbushThree, 2))) Follow(handles_[kAmbushThree + 2], other, 1);
    }
  }
  // True each frame that either fighter is within 20 of its own path, so the orders below are
  // given again every such frame.
  const bool fightersAtTheirNavs = bools_[kFightersSent] && !bools_[kFightersClear] &&
                                   (DistanceToPath(kFirstSortieFighter, "bdnet9") < kFighterAtNav ||
                                    DistanceToPath(kSecondSortieFighter, "bdnet12") < kFighterAtNav);
  // The full main group comes out once, with every unit independent.
  if (fightersAtTheirNavs && !bools_[kMainGroupLaunched]) {
    BuildGroup(kMainFull);
    bools_[kMainGroupLaunched] = true;
    SendMainGroupAtApcs();
  }
  if (!fightersAtTheirNavs) return;
  // The artillery is aimed back at APCs 3 and 2 each such frame, which overrides any target set
  // against the fighters' enemy.
  if (!bools_[kAmbushThreeLaunched]) LaunchAmbushThreeAtApcs();
  if (Alive(kAmbushThree)) Attack(handles_[kAmbushThree], Apc(3), 1);
  if (Alive(Nth(kAmbushThree, 1))) Attack(handles_[kAmbushThree + 1], Apc(2), 1);
  if (Alive(Nth(kAmbushThree, 2))) Follow(handles_[kAmbushThree + 2], handles_[kAmbushThree], 1);
  bools_[kAmbushThreeLaunched] = true;
}

void KOR02::CheckApcLost() {
  // AnyApcAlive(false) is true once any APC is not alive. The loss message plays once, and the
  // flag it latches ends the game after that message.
  if (!bools_[kApcLost] && AnyApcAlive(false)) {
    ints_[kLossMessage] = AudioMessage("misns212.wav", false);
    bools_[kApcLost] = true;
    bools_[kRebuildObjectives] = true;
  }
  EndAfterMessages(bools_[kApcLost], {ints_[kLossMessage]}, Ending::kLoss, "misns2l1.des");
}

void KOR02::CheckArrivals() {
  for (int k = 0; k < kApcCount; ++k) {
    // Skips APCs farther than 80 from the pad and APCs already counted. Each arrival plays its own
    // message once and redraws the objectives.
    if (Distance(Nth(kFirstApc, k), kPad) >= kArrivalReach || bools_[kFirstApcArrived + k]) continue;
    AudioMessage(kArrivalMessages[k], false);
    bools_[kFirstApcArrived + k] = true;
    bools_[kRebuildObjectives] = true;
  }
}

// With the APCs home, every enemy still out falls back to the main group's
// place while the win messages play.
void KOR02::CheckWin() {
  // APCs can arrive in any order; the win needs all three flags.
  const bool allArrived = bools_[kFirstApcArrived] && bools_[kFirstApcArrived + 1] && bools_[kFirstApcArrived + 2];
  if (allArrived && !bools_[kAllArrived]) {
    bools_[kAllArrived] = true;
    ints_[kFirstWinMessage] = AudioMessage("misns213.wav", false);
    ints_[kSecondWinMessage] = AudioMessage("misns214.wav", false);
    ints_[kThirdWinMessage] = AudioMessage("misns215.wav", false);
    // Covers every slot from kFirstRetreating to the last platoon tank. Only slots whose units are
    // alive get the order.
    for (HandleSlot k : SlotsFromTo(kFirstRetreating, Nth(kFirstPlatoonTank, kPlatoonSize - 1))) {
      if (Alive(k)) Retreat(handles_[k], "bdspmain", kRetreatPriority);
    }
    // A second run of slots, from the net's first unit to the second sortie fighter, falls back
    // the same way.
    for (HandleSlot k : SlotsFromTo(kNetFour, kSecondSortieFighter)) {
      if (Alive(k)) Retreat(handles_[k], "bdspmain", kRetreatPriority);
    }
  }
  // The game ends with the win only after all three win messages are done.
  EndAfterMessages(bools_[kAllArrived], {ints_[kFirstWinMessage], ints_[kSecondWinMessage], ints_[kThirdWinMessage]},
                   Ending::kWin, "misns2w1.des");
}

// ---- shared by the steps ----

void KOR02::BuildGroup(Group group) {
  const AmbushGroup& g = kGroups[group];
  // Example: kGroupThree has three entries, so it fills kAmbushThree through kAmbushThree + 2 and
  // stops at the fourth, null, entry.
  for (int k = 0; k < kMaxAmbushUnits && g.odfs[k]; ++k) {
    // Overwrites whatever handle the slot held before; every unit spawns on team 2 at the group's
    // path.
    handles_[g.firstSlot + k] = PlaceAtPath(g.odfs[k], kEnemyTeam, g.path);
  }
}

void KOR02::AttackApcs(std::initializer_list<ApcAttack> orders, bool independentEach) {
  for (const ApcAttack& order : orders) {
    // Apc turns the APC number into its handle, so 1 means handles_[kFirstApc].
    Attack(handles_[order.unit], Apc(order.apc), 1);
    if (independentEach) SetIndependence(handles_[order.unit], 1);
  }
}

void KOR02::MakeIndependent(HandleSlot first, int count) {
  // SlotsFrom yields count consecutive slots starting at first.
  for (HandleSlot k : SlotsFrom(first, count)) SetIndependence(handles_[k], 1);
}

void KOR02::SendArtilleryAtApcs() {
  // The first artillery piece goes for APC 3 and the second for APC 2, and the tank follows the
  // first piece.
  AttackApcs({{kAmbushThree, 3}, {Nth(kAmbushThree, 1), 2}}, false);
  Follow(handles_[kAmbushThree + 2], handles_[kAmbushThree], 1);
}

// Unlike the nav3 trigger, this lays no mines, makes no unit independent and arms no marking.
void KOR02::LaunchAmbushThreeAtApcs() {
  BuildGroup(kGroupThree);
  SendArtilleryAtApcs();
  bools_[kAmbushThreeLaunched] = true;
}

// The seven units are spread over APCs 1, 1, 2, 2, 3, 3 and 1, each also made independent.
void KOR02::SendMainGroupAtApcs() {
  AttackApcs({{kMainGroup, 1},
              {Nth(kMainGroup, 1), 1},
              {Nth(kMainGroup, 2), 2},
              {Nth(kMainGroup, 3), 2},
              {Nth(kMainGroup, 4), 3},
              {Nth(kMainGroup, 5), 3},
              {Nth(kMainGroup, 6), 1}},
             true);
}

bool KOR02::NearestWithin(HandleSlot slot, const char* path, float reach) {
  // The handle is stored before the distance is measured, so the distance and any OnPlayerTeam
  // test that follows both refer to this frame's nearest object.
  handles_[slot] = NearestToPath(path);
  return DistanceToPath(slot, path) < reach;
}

bool KOR02::AnyApcWithin(const char* path, float reach) {
  for (int k = 0; k < kApcCount; ++k) {
    if (DistanceToPath(Nth(kFirstApc, k), path) < reach) return true;
  }
  return false;
}

// Whether any APC is alive (or, for false, not alive).
bool KOR02::AnyApcAlive(bool alive) {
  for (int k = 0; k < kApcCount; ++k) {
    // Example: with APC 2 not alive, AnyApcAlive(false) returns true at k = 1 and does not look at
    // APC 3.
    if (Alive(Nth(kFirstApc, k)) == alive) return true;
  }
  return false;
}

}  // namespace

// With std::nothrow, a failed allocation returns null instead of throwing.
DLLBase* CreateMission() { return new (std::nothrow) KOR02; }
