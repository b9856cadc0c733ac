// The sandbox: a free-play map that neither wins nor loses. The first frame
// builds the player's base, an allied base of team 6, the navigation arrows
// and power-ups; the next frame lays the scrap fields. An easter egg waits
// for the player to inspect five kinds of object in a fixed order: two enemy
// recyclers (teams 5 and 7) then appear with their AI plans and an attack
// warning, and once both are gone two reward lines play and the player gets
// two weapons. Teams 5, 6 and 7 are allies; no other team's units get skill.
//
// Built as the game's Sandbox01 and the editor's Sandbox01Editor.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "MissionKit.h"
#include "Placement.h"
#include "Playground01Slots.h"
#include "SetPieces.h"
#include "TeamPlans.h"

namespace {

using namespace playground01;

constexpr int kAlliedTeam = 6;
constexpr int kFirstEnemyTeam = 5;
constexpr int kSecondEnemyTeam = 7;
constexpr int kScrapMineTeam = 15;

// The numbered runs of the map's paths; a map may have fewer, and a missing
// path leaves its object unbuilt without a word.
constexpr int kArrows = 300;
constexpr int kScrapFields = 299;
constexpr int kScrapKinds = 3;  // "npscr1" to "npscr3"

constexpr int kEnemyStartingScrap = 30;
constexpr Vector kFirstEnemyRecyclerAt{-1180.0f, 0.0f, -1055.0f};
constexpr Vector kSecondEnemyRecyclerAt{100.0f, 0.0f, 600.0f};

// The order the scavenger starts with.
constexpr int kScavengerCommand = 20;

constexpr char kAttackWarning[] = "Incoming Enemy Attack! Prepare base defences!";
static_assert(sizeof kAttackWarning <= kNameSize, "the warning fits an objective's 64-character line");
constexpr const char* kRewardWeapon = "gtechno";
constexpr int kRewardWeapons = 2;

// clang-format off
// The player's production: recycler, factory, armory and constructor.
constexpr SetPiece kPlayerProduction[] = {
    {"avrecy_twk", "spavrecy", kPlayerTeam},
    {"avmuf_twk",  "spavmuf",  kPlayerTeam},
    {"avslf_twk",  "spavslf",  kPlayerTeam},
    {"avcnst_twk", "spavcnst", kPlayerTeam, Degrees(90)},
};
constexpr SetPiece kPlayerBuildings[] = {
    {"abcomm",     "spabcomm",  kPlayerTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"ablpadprop", "spablpad",  kPlayerTeam, Degrees(135)},
    {"abhang",     "spabhang",  kPlayerTeam, Degrees(90)},
    {"ablpow",     "spablpow",  kPlayerTeam, Degrees(90)},
    {"abspow",     "spabspow",  kPlayerTeam, Degrees(90)},
    {"abwpow",     "spabwpow",  kPlayerTeam, Degrees(90)},
    {"abbarr",     "spabbarr1", kPlayerTeam, Degrees(90)},
    {"abbarr",     "spabbarr2", kPlayerTeam, Degrees(90)},
    {"abtowe",     "spabtowe1", kPlayerTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"abtowe",     "spabtowe2", kPlayerTeam, Degrees(315)},
    {"abtowe",     "spabtowe3", kPlayerTeam, Degrees(240)},
    {"abtowe",     "spabtowe4", kPlayerTeam, Degrees(225)},
    {"abshldbld",  "spabshld",  kPlayerTeam, Degrees(315)},
    {"absilo",     "spabsilo",  kPlayerTeam, Degrees(90)},
    {"abstor",     "spabstor",  kPlayerTeam, Degrees(135)},
    {"abmbld",     "spabmbld",  kPlayerTeam, Degrees(180)},
    {"abhqcp",     "spabhqcp",  kPlayerTeam, Degrees(90)},
};
// Team 6's base, with two neutral barracks among its buildings.
constexpr SetPiece kAlliedBase[] = {
    {"sbshldbld",  "spsbshld",  kAlliedTeam,  Degrees(0), kNoSlot, Placement::kObject},
    {"sbcomm",     "spsbcomm",  kAlliedTeam,  Degrees(0), kNoSlot, Placement::kObject},
    {"sbhqcp",     "spsbhqcp",  kAlliedTeam,  Degrees(0), kNoSlot, Placement::kObject},
    {"sbcafe",     "spsbcafe1", kAlliedTeam,  Degrees(0), kNoSlot, Placement::kObject},
    {"sbcafe",     "spsbcafe2", kAlliedTeam,  Degrees(0), kNoSlot, Placement::kObject},
    {"sbspow",     "spsbspow",  kAlliedTeam,  Degrees(0), kNoSlot, Placement::kObject},
    {"sblpow",     "spsblpow",  kAlliedTeam,  Degrees(0), kNoSlot, Placement::kObject},
    {"sbwpow",     "spsbwpow",  kAlliedTeam,  Degrees(0), kNoSlot, Placement::kObject},
    {"sbsilo",     "spsbsilo",  kAlliedTeam,  Degrees(0), kNoSlot, Placement::kObject},
    {"sbtowe",     "spsbtowe",  kAlliedTeam,  Degrees(0), kNoSlot, Placement::kObject},
    {"sblpadprop", "spsblpad",  kAlliedTeam,  Degrees(0), kNoSlot, Placement::kObject},
    {"sbbarr",     "spsbbarr1", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"sbbarr",     "spsbbarr2", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"sbhang",     "spsbhang",  kAlliedTeam,  Degrees(0), kNoSlot, Placement::kObject},
};
constexpr SetPiece kPowerUps[] = {
    {"spplayrepa1", "sprepa1", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayrepa2", "sprepa1", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayrepa2", "sprepa1", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayrepa2", "sprepa1", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayammo1", "spammo1", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayammo2", "spammo1", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayammo2", "spammo1", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayammo2", "spammo1", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayammo1", "spammo2", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayammo2", "spammo2", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayammo2", "spammo2", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayammo2", "spammo2", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayammo1", "spammo3", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayammo2", "spammo3", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayammo2", "spammo3", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
    {"spplayammo2", "spammo3", kNeutralTeam, Degrees(0), kNoSlot, Placement::kObject},
};

// The egg: the kinds of object the player must inspect, in order, and what
// the console says as each is seen.
struct EggStep {
  const char* inspected;
  const char* flagged;
};
constexpr EggStep kEggStepOrder[] = {
    {"abcomm",    "Flagged abcomm"},
    {"abshldbld", "Flagged abshld"},
    {"nparr",     "Flagged pylon"},
    {"abhang",    "Flagged abhang"},
    {"abtowe",    "Flagged abtowe"},
};
static_assert(sizeof kEggStepOrder / sizeof kEggStepOrder[0] == kEggSteps);

// Teams 5, 6 and 7 stand together: each pair allied from both sides, in this order.
constexpr int kAlliances[][2] = {{kFirstEnemyTeam, kAlliedTeam},      {kAlliedTeam, kFirstEnemyTeam},
                                 {kAlliedTeam, kSecondEnemyTeam},     {kSecondEnemyTeam, kAlliedTeam},
                                 {kFirstEnemyTeam, kSecondEnemyTeam}, {kSecondEnemyTeam, kFirstEnemyTeam}};
// clang-format on

// The scrap kind for a draw from 0 to 3: 1 to 3, also for a draw of exactly
// 3 and for anything the host gives outside that range.
int ScrapKindOf(float draw) {
  const float kind = std::floor(draw) + 1.0f;
  if (!(kind > 1.0f)) return 1;
  if (kind >= static_cast<float>(kScrapKinds)) return kScrapKinds;
  return static_cast<int>(kind);
}

class Playground01 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount, SandboxSlots> {
 public:
  void FirstFrameSetup() override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void LayScrapFields();
  void BuildBases();
  void SeeNextEggStep();
  void ActivateEgg();
  void RewardThePlayer();

  void PostTheScavenger();
  void PlaceArrows();
  void BuildEnemyRecycler(HandleSlot slot, int team, const Vector& where);
};

void Playground01::FirstFrameSetup() {
  StandardFirstFrameSetup();
  for (const auto& pair : kAlliances) Ally(pair[0], pair[1]);
}

// The scrap fields come before the first frame's set-up and the bases, so
// they are laid in the frame after the bases.
void Playground01::Update() {
  SPMission::Update();
  LayScrapFields();
  FirstFrameSetupOnce();
  BuildBases();
  SeeNextEggStep();
  ActivateEgg();
  RewardThePlayer();
}

void Playground01::LayScrapFields() {
  if (!bools_[kBasesBuilt] || !FireOnce(bools_[kScrapFieldsLaid])) return;
  char odf[kNameSize];
  char path[kNameSize];
  for (int k = 1; k <= kScrapFields; ++k) {
    std::snprintf(odf, sizeof odf, "npscr%d", ScrapKindOf(GetRandomFloat(static_cast<float>(kScrapKinds))));
    std::snprintf(path, sizeof path, "spscr%d", k);
    BuildObject(odf, kNeutralTeam, path);
    std::snprintf(path, sizeof path, "spscrfld%d", k);
    BuildObject("scrgenmp", kNeutralTeam, path);
  }
}

void Playground01::BuildBases() {
  if (!FireOnce(bools_[kBasesBuilt])) return;
  BuildPieces(kPlayerProduction);
  PostTheScavenger();
  BuildPieces(kPlayerBuildings);
  PlaceArrows();
  BuildPieces(kAlliedBase);
  BuildPieces(kPowerUps);
}

// A scavenger the map places under the label "MyScav" is kept; otherwise one
// is built.
void Playground01::PostTheScavenger() {
  Handle scavenger = GetHandle("MyScav");
  if (!IsAround(scavenger)) scavenger = PlaceAtPath("avscav_twk", kPlayerTeam, "spavscav");
  SetBestGroup(scavenger);
  SetCommand(scavenger, kScavengerCommand, 0, 0, nullptr, 0);
}

void Playground01::PlaceArrows() {
  char path[kNameSize];
  for (int k = 1; k <= kArrows; ++k) {
    std::snprintf(path, sizeof path, "sparr%d", k);
    BuildObject("nparr2", kNeutralTeam, path);
  }
}

// Only the next step's kind is looked for: a kind inspected out of turn
// does not count.
void Playground01::SeeNextEggStep() {
  for (int k = 0; k < kEggSteps; ++k) {
    if (bools_[kFirstEggStep + k]) continue;
    if (!IsInfo(kEggStepOrder[k].inspected)) return;
    bools_[kFirstEggStep + k] = true;
    PrintConsoleMessage(kEggStepOrder[k].flagged);
    return;
  }
}

void Playground01::ActivateEgg() {
  if (!bools_[kLastEggStep] || !FireOnce(bools_[kEggActivated])) return;
  PrintConsoleMessage("Egg Activated!");
  char path[kNameSize];
  for (int k = 0; k < kEggGeysers; ++k) {
    std::snprintf(path, sizeof path, "spgeyser%d", k + 1);
    handles_[kFirstEggGeyser + k] = BuildObject("QXRgysr", kNeutralTeam, path);
  }
  for (int k = 0; k < kEggScrapMines; ++k) {
    std::snprintf(path, sizeof path, "spwnscr%d", k + 1);
    handles_[kFirstEggScrapMine + k] = BuildObject("QXRscrpmin", kScrapMineTeam, path);
  }
  BuildEnemyRecycler(kTeam5Recycler, kFirstEnemyTeam, kFirstEnemyRecyclerAt);
  BuildEnemyRecycler(kTeam7Recycler, kSecondEnemyTeam, kSecondEnemyRecyclerAt);
  SetScrap(kFirstEnemyTeam, kEnemyStartingScrap);
  SetScrap(kSecondEnemyTeam, kEnemyStartingScrap);
  SetTeamPlan(engine, kFirstEnemyTeam, "qxrsandbox01a.aip");
  SetTeamPlan(engine, kSecondEnemyTeam, "qxrsandbox01b.aip");
  ClearObjectives();
  AddObjective(kAttackWarning, kRed, kObjectiveSeconds);
  AudioMessage("qxrsandbox01a.wav", false);
}

// Built at the point and then set there exactly: a build may settle the
// recycler elsewhere (onto the terrain, out of another's way).
void Playground01::BuildEnemyRecycler(HandleSlot slot, int team, const Vector& where) {
  handles_[slot] = BuildObject("svrecy", team, where);
  SetVectorPosition(handles_[slot], where);
}

// Once both enemy recyclers are gone: the two lines one after the other,
// then the weapons.
void Playground01::RewardThePlayer() {
  if (!bools_[kEggActivated] || bools_[kRewardHeld] || Around(kTeam5Recycler) || Around(kTeam7Recycler)) return;
  if (FireOnce(bools_[kRewardLine1Started])) handles_[kRewardLine1] = AudioMessage("qxrsandbox01b.wav", false);
  if (!IsAudioMessageDone(handles_[kRewardLine1])) return;
  if (FireOnce(bools_[kRewardLine2Started])) handles_[kRewardLine2] = AudioMessage("qxrsandbox01c.wav", false);
  if (!IsAudioMessageDone(handles_[kRewardLine2]) || !FireOnce(bools_[kRewardGiven])) return;
  handles_[kRewardedPlayer] = GetPlayerHandle();
  for (int k = 0; k < kRewardWeapons; ++k) GiveWeapon(handles_[kRewardedPlayer], kRewardWeapon);
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) Playground01; }
