// The third campaign mission of the first faction: recover a relic. The
// player starts with a recycler and a factory across from a team-2 base. The
// relic lies at one of four sites, drawn from the clock at the start, under
// guard. Once the player's units find it, an enemy tug sets out to carry it
// to the enemy base, while five waves of attackers come one after another at
// the player's recycler. Bringing the relic to the recycler and beating the
// enemy (its recycler and every attacker destroyed, or the fifth wave
// destroyed) wins. The relic not found in time, the player's recycler lost,
// the relic carried home by the enemy tug, or the relic destroyed loses.
//
// Built as the game's ORLA03 and the editor's ORLA03Editor.
#include <cstdio>
#include <new>

#include "MissionKit.h"
#include "ORLA03Slots.h"
#include "ObjectFacts.h"
#include "Placement.h"
#include "Random.h"
#include "SetPieces.h"

namespace {

using namespace orla03;

// Timers that wait for an event to set them, each the nearest float.
constexpr float kReminderNotYet = 1e15f;
constexpr float kEnemyTugNotYet = 1e12f;
constexpr float kDiscoveryCameraNotYet = 1e10f;
constexpr float kNotYet = 1e9f;

// Seconds.
constexpr float kFirstWaveDelay = 30.0f;
constexpr float kLateGuardsDelay = 240.0f;
constexpr float kLateGuardsRevealDelay = 60.0f;
constexpr float kFirstTurretDelay = 30.0f;
constexpr float kTurretInterval = 15.0f;
constexpr float kFirstDiscoveryTestDelay = 3.0f;
constexpr float kFirstReminderDelay = 90.0f;
constexpr float kReminderInterval = 85.0f;
constexpr float kEnemyTugDelay = 200.0f;
constexpr float kDiscoveryCameraLength = 23.0f;
constexpr float kLossDelay = 20.0f;

// Distances.
constexpr float kGuardRange = 480.0f;
constexpr float kDiscoveryRange = 320.0f;
constexpr float kDeliveryReach = 80.0f;
constexpr float kEnemyTugHomeReach = 48.0f;
constexpr float kApproachRange = 240.0f;

constexpr int kNavCameraHealing = 1000;
constexpr int kStartingScrap = 20;
constexpr int kRelicCameraHeight = 500;
constexpr int kRelicCameraSpeed = 1200;
constexpr int kEnemyTugCameraHeight = 3000;
constexpr int kEnemyTugCameraSpeed = 6000;

// clang-format off
constexpr SetPiece kNavCameras[] = {
    {kNavCameraOdf, "swgeyser", kPlayerTeam, Degrees(0), kNavSouthWestGeyser, Placement::kObject},
    {kNavCameraOdf, "nwgeyser", kPlayerTeam, Degrees(0), kNavNorthWestGeyser, Placement::kObject},
    {kNavCameraOdf, "negeyser", kPlayerTeam, Degrees(0), kNavNorthEastGeyser, Placement::kObject},
    {kNavCameraOdf, "sovbasecam", kPlayerTeam, Degrees(0), kNavEnemyBase, Placement::kObject},
};
constexpr SetPiece kBases[] = {
    {"svrecy",  "sovrecy",     kEnemyTeam,   Degrees(0), kEnemyRecycler},
    {"svmuf",   "sovmuf",      kEnemyTeam,   Degrees(0), kEnemyFactory},
    {"svturr",  "turrspawn1",  kEnemyTeam},
    {"svturr",  "turrspawn2",  kEnemyTeam},
    {"svturr",  "turrspawn3",  kEnemyTeam},
    {"svturr",  "turrspawn4",  kEnemyTeam},
    {"avrecy3", "recyspawn",   kPlayerTeam,  Degrees(0), kPlayerRecycler},
    {"avmuf3",  "mufspawn",    kPlayerTeam},
    {"obdata",  "relicstart1", kNeutralTeam, Degrees(0), kRelic, Placement::kObject},
    {"svfigh",  "figh1spawn",  kEnemyTeam,   Degrees(0), kEnemyFighterOne},
    {"svfigh",  "figh2spawn",  kEnemyTeam,   Degrees(0), kEnemyFighterTwo},
    {"svfigh",  "figh3spawn",  kEnemyTeam,   Degrees(0), kEnemyFighterThree},
    {"svfigh",  "figh4spawn",  kEnemyTeam,   Degrees(0), kEnemyFighterFour},
};
// clang-format on

struct NavName {
  HandleSlot slot;
  const char* name;
};
constexpr NavName kNavNames[] = {{kNavSouthWestGeyser, "SW Geyser"},
                                 {kNavNorthWestGeyser, "NW Geyser"},
                                 {kNavNorthEastGeyser, "NE Geyser"},
                                 {kNavEnemyBase, "KOR Base"}};

struct PatrolOrder {
  HandleSlot slot;
  const char* path;
};
constexpr PatrolOrder kFighterPatrols[] = {{kEnemyFighterOne, "innerpatrol"},
                                           {kEnemyFighterTwo, "innerpatrol"},
                                           {kEnemyFighterThree, "outerpatrol"},
                                           {kEnemyFighterFour, "scouting"}};

constexpr const char* kTurretPosts[kEnemyTurrets] = {"turret1", "turret2", "turret3", "turret4"};

// The waves. Each unit is built at a path or, with none, near the enemy
// recycler, and only while the building that turns it out stands.
enum class Source { kAny, kFactory, kRecycler };
struct WaveUnit {
  const char* odf;
  const char* path;  // nullptr: near the enemy recycler
  Source source;
};
struct Wave {
  HandleSlot firstSlot;
  int size;
  WaveUnit units[4];
  bool needsRecycler;       // the whole wave waits for the enemy recycler
  float nextWaveDelay;      // once it is destroyed
  const char* approach;     // its units near the player's recycler
  const char* destruction;  // nullptr: none
};
// clang-format off
constexpr Wave kWaves[kWaveCount] = {
    {kWaveOne, 2, {{"svfigh", "wave1", Source::kAny}, {"svfigh", "wave1", Source::kAny}},
     false, 60.0f, "Nmisn03-B.wav", "Nmisn03-C.wav"},
    {kWaveTwo, 2, {{"svtank", "spawn2new", Source::kFactory}, {"svfigh", "spawn2new", Source::kRecycler}},
     false, 74.0f, "Nmisn03-D.wav", "Nmisn03-E.wav"},
    {kWaveThree, 3, {{"svfigh", nullptr, Source::kAny}, {"svfigh", nullptr, Source::kAny},
                     {"svfigh", nullptr, Source::kAny}},
     true, 60.0f, "Nmisn03-H.wav", "Nmisn03-I.wav"},
    {kWaveFour, 3, {{"svtank", "spawnotherside", Source::kFactory}, {"svfigh", "spawnotherside", Source::kRecycler},
                    {"svfigh", "spawnotherside", Source::kRecycler}},
     false, 30.0f, "Nmisn03-J.wav", "Nmisn03-K.wav"},
    {kWaveFive, 4, {{"svtank", nullptr, Source::kFactory}, {"svfigh", nullptr, Source::kRecycler},
                    {"svfigh", nullptr, Source::kRecycler}, {"svfigh", nullptr, Source::kRecycler}},
     false, 0.0f, "Nmisn03-L.wav", nullptr},
};
// clang-format on
constexpr int kLastWave = kWaveCount - 1;
constexpr int kStateAfterLastWave = kWaveCount + 1;

// When the enemy is beaten by the fifth wave's end while its recycler
// stands, everything it still has pulls back.
struct RetreatOrder {
  HandleSlot slot;
  const char* path;
};
constexpr RetreatOrder kRetreats[] = {
    {kFirstEscort, "retreatpoint1"},
    {Nth(kFirstEscort, 1), "retreatpoint28"},
    {kEnemyFighterFour, "retreatpoint20"},
    {kFirstRelicGuard, "retreatpoint19"},
    {Nth(kFirstRelicGuard, 1), "retreatpoint18"},
    {Nth(kFirstRelicGuard, 2), "retreatpoint17"},
    {Nth(kFirstRelicGuard, 3), "retreatpoint16"},
    {Nth(kFirstRelicGuard, 4), "retreatpoint15"},
    {Nth(kFirstRelicGuard, 5), "retreatpoint14"},
    {kFirstLateGuard, "retreatpoint9"},
    {Nth(kFirstLateGuard, 1), "retreatpoint8"},
    {kFirstEnemyTurret, "retreatpoint2"},
    {Nth(kFirstEnemyTurret, 1), "retreatpoint3"},
    {Nth(kFirstEnemyTurret, 2), "retreatpoint4"},
    {Nth(kFirstEnemyTurret, 3), "retreatpoint5"},
};

constexpr const char* kTugHomeMessageFiles[kTugHomeMessages] = {"Nmisn03-fail3a.wav", "Nmisn03-fail3b.wav",
                                                                "Nmisn03-fail3c.wav", "Nmisn03-fail3d.wav"};

// A path or camera of the relic's site: the prefix, the site's digit, the
// suffix ("relicpatrolpath" 3 "a").
struct SitePath {
  char name[kNameSize];
  SitePath(const char* prefix, int site, const char* suffix = "") {
    std::snprintf(name, sizeof name, "%s%d%s", prefix, site, suffix);
  }
};

class ORLA03 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    for (int k = 1; k < kWaveCount; ++k) Disarm(Nth(kWaveAt, k));
    floats_[kNextReminder] = kReminderNotYet;
    floats_[kEnemyTugAt] = kEnemyTugNotYet;
    floats_[kDiscoveryCameraEndsAt] = kDiscoveryCameraNotYet;
    for (int k = 0; k < kEnemyTurrets; ++k) floats_[kFirstEnemyTurretAt + k] = kNotYet;
    floats_[kFirstDiscoveryTest] = kNotYet;
    ints_[kWaveState] = 1;
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildSetPieces();
  void FollowPlayerAndRecycler();
  void PlaceRelicAtSite();
  void PlaceRelicGuards();
  void PlaceEnemyTurrets();
  void RevealRelicSite();
  void CheckPlayerTugTakesRelic();
  void CheckDelivery();
  void RunEnemyTug();
  void CheckEnemyTugHome();  // loss 3
  void RemindOfRelic();
  void CheckRelicDeadline();  // loss 1
  void CheckDiscovery();
  void RunDiscoveryCamera();
  void RebuildObjectives();
  void RunWaves();
  void PlayWaveMessages();
  void CheckEnemyRecyclerDestroyed();
  void CheckEnemyBeaten();
  void CheckWin();
  void CheckPlayerRecyclerLost();  // loss 2
  void OrderRetreat();
  void CheckRelicDestroyed();  // loss 4
  void CheckLastWaveWithRecyclerGone();

  void GuardRelic(HandleSlot slot, const char* patrol);
  void SendWave(int wave);
  Handle BuildWaveUnit(const WaveUnit& unit);
  bool WaveDead(int wave);
  bool AnyWaveUnitAlive();
  bool AnyWaveUnitNearPlayerRecycler(int wave);

  UnitList Tugs() { return ListOf(kTugList); }
  // The site's digit, 1 to 4; a saved game's stray value counts as site 1.
  [[nodiscard]] int Site() const {
    const int index = ints_[kRelicSite];
    return index >= 0 && index < kRelicSites ? index + 1 : 1;
  }
  // An escort acts while it is alive, its pilot aboard, and not captured.
  bool EscortCanAct(HandleSlot slot) {
    return IsAliveAndPilot2(handles_[slot]) && GetTeamNum(handles_[slot]) != kPlayerTeam;
  }
  Handle BuildEnemyNear(const char* odf, HandleSlot slot) { return PlaceNear(odf, kEnemyTeam, handles_[slot]); }
};

// ---- filing new objects ----

void ORLA03::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h);
  if (o.LabelBegins("recy")) SetObjectiveName(h, "Wyoming");
  if (o.team == kPlayerTeam && o.IsClass("CLASS_TUG")) Tugs().Append(h);
}

// ---- the frame ----

void ORLA03::Update() {
  StandardFramePrologue();
  handles_[kPlayer] = GetPlayerHandle();
  Tugs().PruneGone();

  BuildSetPieces();
  FollowPlayerAndRecycler();
  PlaceRelicAtSite();
  PlaceRelicGuards();
  PlaceEnemyTurrets();
  RevealRelicSite();
  CheckPlayerTugTakesRelic();
  CheckDelivery();
  RunEnemyTug();
  CheckEnemyTugHome();
  RemindOfRelic();
  CheckRelicDeadline();
  CheckDiscovery();
  RunDiscoveryCamera();
  RebuildObjectives();
  RunWaves();
  PlayWaveMessages();
  CheckEnemyRecyclerDestroyed();
  CheckEnemyBeaten();
  CheckWin();
  CheckPlayerRecyclerLost();
  OrderRetreat();
  CheckRelicDestroyed();
  CheckLastWaveWithRecyclerGone();
}

void ORLA03::BuildSetPieces() {
  if (!FireOnce(bools_[kSetPiecesBuilt])) return;
  const float now = GameTime();
  engine.useQX1Pilots(kPlayerTeam) = true;
  engine.useQX1Pilots(kEnemyTeam) = true;
  floats_[kWaveAt] = now + kFirstWaveDelay;
  floats_[kLateGuardsAt] = now + kLateGuardsDelay;
  AudioMessage("Nmisn03-A.wav", true);
  handles_[kRecyclerGeyser] = GetHandle("sovrecgeyser");
  handles_[kFactoryGeyser] = GetHandle("sovmufgeyser");
  BuildPieces(kNavCameras);
  BuildPieces(kBases);

  for (const NavName& nav : kNavNames) SetObjectiveName(handles_[nav.slot], nav.name);
  Goto(handles_[kEnemyRecycler], handles_[kRecyclerGeyser], 1);
  Goto(handles_[kEnemyFactory], handles_[kFactoryGeyser], 1);
  for (const PatrolOrder& patrol : kFighterPatrols) Patrol(handles_[patrol.slot], patrol.path, 1);
  AddObjectiveLine("misn0401.otf");
  AddObjectiveLine("misn0400.otf");

  // Drawn once per start from the clock: a new game at another second may
  // find the relic elsewhere.
  ints_[kRelicSite] = RandomIntUpTo(kRelicSites - 1);
  for (int k = 0; k < kEnemyTurrets; ++k) {
    floats_[kFirstEnemyTurretAt + k] = now + kFirstTurretDelay + kTurretInterval * static_cast<float>(k);
  }
  floats_[kFirstDiscoveryTest] = now + kFirstDiscoveryTestDelay;
  SetScrap(kPlayerTeam, kStartingScrap);
}

// The player's recycler is the engine's: a replacement counts as the same.
void ORLA03::FollowPlayerAndRecycler() {
  handles_[kPlayer] = GetPlayerHandle();
  handles_[kPlayerRecycler] = engine.recycler(kPlayerTeam);
  for (HandleSlot nav : {kNavSouthWestGeyser, kNavNorthWestGeyser, kNavNorthEastGeyser}) {
    AddHealth(handles_[nav], kNavCameraHealing);
  }
}

void ORLA03::PlaceRelicAtSite() {
  if (FireOnce(bools_[kRelicAtSite])) SetPosition(handles_[kRelic], SitePath("relicstart", Site()).name);
}

// Six guards when the player comes near the relic, or two once four minutes
// have passed; the site is revealed at once or a minute later.
void ORLA03::PlaceRelicGuards() {
  if (bools_[kRelicRevealed] || bools_[kSixGuardsPlaced]) return;
  const SitePath patrolA("relicpatrolpath", Site(), "a");
  const SitePath patrolB("relicpatrolpath", Site(), "b");
  if (Distance(kPlayer, kRelic) < kGuardRange) {
    for (int k = 0; k < kRelicGuards; ++k) {
      GuardRelic(Nth(kFirstRelicGuard, k), k < kRelicGuards / 2 ? patrolA.name : patrolB.name);
    }
    bools_[kRelicGuardsPlaced] = true;
    bools_[kSixGuardsPlaced] = true;
    floats_[kRevealAt] = GameTime();
  }
  if (Passed(kLateGuardsAt) && !bools_[kRelicGuardsPlaced]) {
    GuardRelic(kFirstLateGuard, patrolA.name);
    GuardRelic(Nth(kFirstLateGuard, 1), patrolB.name);
    bools_[kRelicGuardsPlaced] = true;
    ArmTimer(kRevealAt, kLateGuardsRevealDelay);
  }
}

void ORLA03::GuardRelic(HandleSlot slot, const char* patrol) {
  handles_[slot] = BuildEnemyNear("svfigh", kRelic);
  Patrol(handles_[slot], patrol, 1);
  SetIndependence(handles_[slot], 1);
}

void ORLA03::PlaceEnemyTurrets() {
  for (int k = 0; k < kEnemyTurrets; ++k) {
    if (!Passed(Nth(kFirstEnemyTurretAt, k)) || !Alive(kEnemyRecycler) ||
        !FireOnce(bools_[kFirstEnemyTurretPlaced + k])) {
      continue;
    }
    handles_[kFirstEnemyTurret + k] = BuildEnemyNear("svturr", kEnemyRecycler);
    Goto(handles_[kFirstEnemyTurret + k], kTurretPosts[k], 1);
  }
}

// A nav camera marks the site; it is named once the message ends, and the
// reminders start 90 s later.
void ORLA03::RevealRelicSite() {
  if (Passed(kRevealAt) && bools_[kRelicGuardsPlaced] && FireOnce(bools_[kRelicRevealed])) {
    ints_[kRevealMessage] = AudioMessage("Nmisn03-F.wav", true);
    handles_[kNavRelic] = BuildObject(kNavCameraOdf, kPlayerTeam, SitePath("reliccam", Site()).name);
    bools_[kAwaitingRevealMessage] = true;
    ArmTimer(kNextReminder, kFirstReminderDelay);
  }
  if (bools_[kAwaitingRevealMessage] && IsAudioMessageDone(ints_[kRevealMessage])) {
    SetObjectiveName(handles_[kNavRelic], "Investigate KOR");
    bools_[kRebuildObjectives] = true;
    bools_[kAwaitingRevealMessage] = false;
  }
}

// Only a listed tug (team 1's, of class "CLASS_TUG") draws the escorts.
void ORLA03::CheckPlayerTugTakesRelic() {
  if (bools_[kPlayerTugHasRelic]) return;
  const UnitList tugs = Tugs();
  const Handle carrier = CarrierOf(handles_[kRelic]);
  for (int k = 0; k < tugs.Size(); ++k) {
    if (carrier != tugs[k]) continue;
    AudioMessage("Nmisn03-Tug1.wav", true);
    SetObjectiveOff(handles_[kRelic]);
    for (HandleSlot e : SlotsFrom(kFirstEscort, kEscorts)) {
      if (EscortCanAct(e)) Attack(handles_[e], tugs[k], 1);
    }
    bools_[kPlayerTugHasRelic] = true;
    return;
  }
}

void ORLA03::CheckDelivery() {
  if (!bools_[kRelicRevealed] || Distance(kRelic, kPlayerRecycler) >= kDeliveryReach) return;
  if (!FireOnce(bools_[kRelicDelivered])) return;
  ints_[kDeliveryMessage] = AudioMessage("Nmisn03-Tug2.wav", true);
  bools_[kRebuildObjectives] = true;
}

// Sent 200 s after the discovery; it heads home only once it carries the relic.
void ORLA03::RunEnemyTug() {
  if (Passed(kEnemyTugAt) && Alive(kEnemyRecycler) && FireOnce(bools_[kEnemyTugSent])) {
    handles_[kEnemyTug] = BuildEnemyNear("svhaul", kEnemyRecycler);
    handles_[kFirstEscort] = BuildEnemyNear("svfigh", kEnemyRecycler);
    handles_[kFirstEscort + 1] = BuildEnemyNear("svfigh", kEnemyRecycler);
    Pickup(handles_[kEnemyTug], handles_[kRelic], 1);
    Follow(handles_[kFirstEscort], handles_[kEnemyTug], 1);
    Follow(handles_[kFirstEscort + 1], handles_[kEnemyTug], 1);
  }
  if (!bools_[kEnemyTugSent] || bools_[kEnemyTugCarriesRelic] || !Alive(kEnemyTug)) return;
  if (CarrierOf(handles_[kRelic]) != handles_[kEnemyTug]) return;
  bools_[kEnemyTugCarriesRelic] = true;
  Goto(handles_[kEnemyTug], "dropoff", 1);
  AudioMessage("Nmisn03-P.wav", true);
  SetObjectiveOn(handles_[kEnemyTug]);
  SetObjectiveName(handles_[kEnemyTug], "KOR Tug");
}

// Home with the relic: four messages under a camera on the tug, then the loss.
void ORLA03::CheckEnemyTugHome() {
  if (bools_[kEnemyTugCarriesRelic] && Distance(kEnemyTug, kEnemyRecycler) < kEnemyTugHomeReach &&
      FireOnce(bools_[kEnemyTugHome])) {
    for (int k = 0; k < kTugHomeMessages; ++k) {
      ints_[kFirstTugHomeMessage + k] = AudioMessage(kTugHomeMessageFiles[k], false);
    }
    CameraReady();
  }
  if (!bools_[kEnemyTugHome] || bools_[kEnemyTugCameraOver]) return;
  CameraPath("korreliccam", kEnemyTugCameraHeight, kEnemyTugCameraSpeed, handles_[kEnemyTug]);
  const int* messages = &ints_[kFirstTugHomeMessage];
  const bool done = MessagesDone({messages[0], messages[1], messages[2], messages[3]});
  if (!done && Around(kEnemyTug) && !CameraCancelled()) return;
  CameraFinish();
  for (int k = 0; k < kTugHomeMessages; ++k) StopAudioMessage(messages[k]);
  EndMission(Ending::kLoss, "ORLA03fl3.des");
  bools_[kEnemyTugCameraOver] = true;
}

// Once revealed and until found or taken by the enemy: a reminder every 85 s,
// four in all.
void ORLA03::RemindOfRelic() {
  if (bools_[kRelicDiscovered] || !bools_[kRelicRevealed] || bools_[kEnemyTugCarriesRelic]) return;
  if (ints_[kRemindersGiven] >= kReminders || !Passed(kNextReminder)) return;
  AudioMessage("Nmisn03-O.wav", true);
  ArmTimer(kNextReminder, kReminderInterval);
  CountUp(ints_[kRemindersGiven]);
}

// 85 s after the fourth reminder the mission is lost, even when the relic
// was found meanwhile; not once it is won and waits for its messages.
void ORLA03::CheckRelicDeadline() {
  if (bools_[kWon] || ints_[kRemindersGiven] != kReminders || !Passed(kNextReminder)) return;
  if (FireOnce(bools_[kLost])) ints_[kDeadlineMessage] = AudioMessage("Nmisn03-fail1.wav", true);
  if (!IsAudioMessageDone(ints_[kDeadlineMessage])) return;
  EndMission(Ending::kLoss, "ORLA03fl1.des");
  ints_[kRemindersGiven] = 0;
}

// Any unit of the player's within reach of the relic (its own nav camera
// left out) finds it, before the reveal too.
void ORLA03::CheckDiscovery() {
  if (bools_[kRelicDiscovered] || !Passed(kFirstDiscoveryTest)) return;
  int near = CountUnitsNearObject(handles_[kRelic], kDiscoveryRange, kPlayerTeam, nullptr);
  if (Alive(kNavRelic)) near -= 1;
  ints_[kUnitsNearRelic] = near;
  if (near < 1) return;
  bools_[kRelicDiscovered] = true;
  ints_[kDiscoveryMessageA] = AudioMessage("Nmisn03-Ga.wav", true);
  ints_[kDiscoveryMessageB] = AudioMessage("Nmisn03-Gb.wav", true);
  bools_[kDeliveryObjectiveShown] = true;
  ArmTimer(kEnemyTugAt, kEnemyTugDelay);
  CameraReady();
  ArmTimer(kDiscoveryCameraEndsAt, kDiscoveryCameraLength);
}

void ORLA03::RunDiscoveryCamera() {
  if (!bools_[kRelicDiscovered] || bools_[kDiscoveryCameraOver]) return;
  if (MessagesDone({ints_[kDiscoveryMessageA], ints_[kDiscoveryMessageB]}) || !Around(kRelic) || CameraCancelled()) {
    CameraFinish();
    StopAudioMessage(ints_[kDiscoveryMessageA]);
    StopAudioMessage(ints_[kDiscoveryMessageB]);
    bools_[kDiscoveryCameraOver] = true;
    bools_[kRebuildObjectives] = true;
    return;
  }
  if (!Passed(kDiscoveryCameraEndsAt)) {
    CameraPath(SitePath("reliccin", Site()).name, kRelicCameraHeight, kRelicCameraSpeed, handles_[kRelic]);
  }
}

void ORLA03::RebuildObjectives() {
  if (!bools_[kRebuildObjectives]) return;
  ClearObjectives();
  AddObjectiveLine("misn0401.otf", DoneIf(bools_[kEnemyBeaten]));
  if (bools_[kRelicDelivered] || bools_[kDeliveryObjectiveShown]) {
    AddObjectiveLine("misn0403.otf", DoneIf(bools_[kRelicDelivered]));
  }
  if (bools_[kRelicDiscovered] || bools_[kRelicRevealed]) {
    AddObjectiveLine("misn0405.otf", DoneIf(bools_[kRelicDiscovered]));
  }
  bools_[kRebuildObjectives] = false;
}

// ---- the waves ----

// State k sends wave k once its timer passes; from state 2 on it first waits
// for the wave before to be destroyed, which starts that timer.
void ORLA03::RunWaves() {
  const int state = ints_[kWaveState];
  if (state < 1 || state > kWaveCount) return;
  const int next = state - 1;
  if (next > 0 && WaveDead(next - 1) && FireOnce(bools_[kFirstWaveDestroyed + next - 1])) {
    bools_[kFirstWaveDestroyedMessage + next - 1] = true;
    ArmTimer(Nth(kWaveAt, next), kWaves[next - 1].nextWaveDelay);
  }
  if (!Passed(Nth(kWaveAt, next)) || (kWaves[next].needsRecycler && !Alive(kEnemyRecycler))) return;
  SendWave(next);
}

void ORLA03::SendWave(int wave) {
  const Wave& w = kWaves[wave];
  for (int k = 0; k < w.size; ++k) {
    const Handle h = BuildWaveUnit(w.units[k]);
    handles_[w.firstSlot + k] = h;
    if (wave == 0) {
      Attack(h, handles_[kPlayerRecycler], 1);
    } else {
      Goto(h, handles_[kPlayerRecycler], 1);
    }
    SetIndependence(h, 1);
  }
  ints_[kWaveState] = wave + 2;
  bools_[kFirstWaveApproach + wave] = false;
  if (wave > 0) Disarm(Nth(kWaveAt, wave));
}

// A unit whose building is down is not sent. A unit that comes near the
// recycler comes near the factory once the recycler is gone.
Handle ORLA03::BuildWaveUnit(const WaveUnit& unit) {
  if (unit.source == Source::kFactory && !Alive(kEnemyFactory)) return 0;
  if (unit.source == Source::kRecycler && !Alive(kEnemyRecycler)) return 0;
  if (unit.path) return PlaceAtPath(unit.odf, kEnemyTeam, unit.path);
  return BuildEnemyNear(unit.odf, Alive(kEnemyRecycler) ? kEnemyRecycler : kEnemyFactory);
}

bool ORLA03::WaveDead(int wave) {
  for (int k = 0; k < kWaves[wave].size; ++k) {
    if (Alive(Nth(kWaves[wave].firstSlot, k))) return false;
  }
  return true;
}

bool ORLA03::AnyWaveUnitAlive() {
  for (int wave = 0; wave < kWaveCount; ++wave) {
    if (!WaveDead(wave)) return true;
  }
  return false;
}

bool ORLA03::AnyWaveUnitNearPlayerRecycler(int wave) {
  for (int k = 0; k < kWaves[wave].size; ++k) {
    if (Distance(Nth(kWaves[wave].firstSlot, k), kPlayerRecycler) < kApproachRange) return true;
  }
  return false;
}

void ORLA03::PlayWaveMessages() {
  for (int wave = 0; wave < kWaveCount; ++wave) {
    if (!Alive(kPlayerRecycler) || !AnyWaveUnitNearPlayerRecycler(wave)) continue;
    if (!FireOnce(bools_[kFirstWaveApproach + wave])) continue;
    AudioMessage(kWaves[wave].approach, true);
    if (wave == 0) bools_[kFirstWaveDestroyedMessage] = true;
  }
  if (Distance(kPlayer, kEnemyRecycler) < kApproachRange && FireOnce(bools_[kPlayerNearEnemyRecycler])) {
    AudioMessage("Nmisn03-S.wav", true);
  }
  for (int wave = 0; wave < kLastWave; ++wave) {
    bool& due = bools_[kFirstWaveDestroyedMessage + wave];
    if (!due || (wave == 0 && !WaveDead(0))) continue;
    AudioMessage(kWaves[wave].destruction, true);
    due = false;
  }
}

// ---- the enemy's end, the win and the losses ----

void ORLA03::CheckEnemyRecyclerDestroyed() {
  if (bools_[kEnemyRecyclerSecondMessage] || bools_[kEnemyRecyclerMessage] || bools_[kWon] || Alive(kEnemyRecycler)) {
    return;
  }
  AudioMessage("Nmisn03-Ta.wav", false);
  bools_[kEnemyRecyclerMessage] = true;
  bools_[kEnemyRecyclerLostHandled] = true;
  if (!AnyWaveUnitAlive()) return;
  AudioMessage("Nmisn03-Tb.wav", false);
  bools_[kEnemyRecyclerSecondMessage] = true;
}

// A recycler that was never built counts as destroyed: the map's fault,
// named by its "ERROR: " line when the set pieces were built.
void ORLA03::CheckEnemyBeaten() {
  if (bools_[kEnemyBeaten] || Alive(kEnemyRecycler) || AnyWaveUnitAlive()) return;
  bools_[kEnemyBeaten] = true;
  bools_[kRebuildObjectives] = true;
}

void ORLA03::CheckWin() {
  if (bools_[kRelicDelivered] && bools_[kEnemyBeaten]) bools_[kWon] = true;
  EndAfterMessages(bools_[kWon],
                   {ints_[kEnemyGoneMessage], ints_[kRetreatMessage], ints_[kWinMessage], ints_[kDeliveryMessage]},
                   Ending::kWin, "ORLA03wn1.des");
}

void ORLA03::CheckPlayerRecyclerLost() {
  if (bools_[kWon] || Alive(kPlayerRecycler) || bools_[kLost]) return;
  AudioMessage("Nmisn03-fail2a.wav", false);
  AudioMessage("Nmisn03-fail2b.wav", false);
  bools_[kLost] = true;
  EndMission(Ending::kLoss, "ORLA03fl2.des", kLossDelay);
}

// The fifth wave destroyed while the enemy recycler stands: the enemy pulls
// back and the mission is as good as won.
void ORLA03::OrderRetreat() {
  if (bools_[kEnemyBeaten] || bools_[kEnemyEndHandled] || ints_[kWaveState] != kStateAfterLastWave) return;
  if (!WaveDead(kLastWave) || !Alive(kEnemyRecycler)) return;
  if (FireOnce(bools_[kRetreatOrdered])) {
    for (const RetreatOrder& r : kRetreats) {
      if (Alive(r.slot)) Retreat(handles_[r.slot], r.path, 1);
    }
  }
  ints_[kRetreatMessage] = AudioMessage("Nmisn03-M.wav", false);
  ints_[kWinMessage] = AudioMessage("Nmisn03-Win1.wav", false);
  bools_[kEnemyBeaten] = true;
  bools_[kRebuildObjectives] = true;
  bools_[kEnemyEndHandled] = true;
}

// Not once the mission is won and waits for its messages.
void ORLA03::CheckRelicDestroyed() {
  if (Alive(kRelic) || bools_[kLost] || bools_[kWon]) return;
  EndMission(Ending::kLoss, "ORLA03fl4.des", kLossDelay);
  for (const char* message : kTugHomeMessageFiles) AudioMessage(message, false);
  bools_[kLost] = true;
}

void ORLA03::CheckLastWaveWithRecyclerGone() {
  if (bools_[kEnemyBeaten] || bools_[kEnemyEndHandled] || ints_[kWaveState] != kStateAfterLastWave) return;
  if (!WaveDead(kLastWave) || Alive(kEnemyRecycler) || !bools_[kEnemyRecyclerLostHandled]) return;
  ints_[kEnemyGoneMessage] = AudioMessage("Nmisn03-U.wav", false);
  bools_[kEnemyBeaten] = true;
  bools_[kRebuildObjectives] = true;
  bools_[kEnemyEndHandled] = true;
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA03; }
