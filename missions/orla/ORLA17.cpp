// The seventeenth and last campaign mission of the first faction. The ground
// shakes throughout. An alien transport stands somewhere on the map, guarded
// by four power taps: the player must find it within ten minutes, destroy the
// taps (which destroys the transport) and get back to the recycler before a
// three-minute cockpit timer runs out. Ambushes lie along the approaches,
// three aliens come at set times, and a raid on the recycler begins three
// minutes after the transport is found and renews itself when wiped out.
// The transport not found in time takes off; the timer run out away from the
// recycler evacuates the base; the recycler destroyed loses too.
//
// Built as the editor's ORLA17Editor only.
#include <algorithm>
#include <cstdio>
#include <new>

#include "CameraMoves.h"
#include "MissionKit.h"
#include "ORLA17Slots.h"
#include "ObjectFacts.h"
#include "OdfLookup.h"
#include "Placement.h"
#include "Replacement.h"
#include "SetPieces.h"

namespace {

using namespace orla17;

// Seconds.
constexpr float kTimedAlienDelays[kTimedAliens] = {150.0f, 230.0f, 310.0f};
constexpr float kDeadlineDelay = 600.0f;
constexpr float kLateMessageDelays[kLateMessages] = {60.0f, 85.0f, 115.0f, 140.0f};
constexpr float kRaidDelay = 180.0f;
constexpr float kFirstQuakeDelay = 2.0f;
constexpr float kQuakeIntervalRange = 3.0f;
constexpr float kFirstHealthTickDelay = 5.0f;
constexpr float kHealthTickInterval = 1.0f;
constexpr float kFirstNearestEnemyDelay = 3.0f;
constexpr float kNearestEnemyInterval = 3.0f;
constexpr float kTakeOffSeconds = 30.0f;
constexpr float kSkyReferenceDelay = 15.0f;
constexpr float kFlatSkyBeforeStars = 5.0f;
constexpr float kEvacuationCommandSeconds = 5.0f;
constexpr float kEvacuationCameraTurnDelay = 4.0f;
constexpr float kDeadlineLossDelay = 25.0f;
constexpr float kCockpitLossDelay = 20.0f;
constexpr float kRecyclerLossDelay = 7.0f;
constexpr float kWinDelay = 12.0f;
// The message timers once their message has played.
constexpr float kLateMessagePlayed = 1e8f;
// Timers that wait for an event, at set-up.
constexpr float kNoTakeOff = 999999.0f;
constexpr float kNoEvacuation = 1e6f;
constexpr float kNotBeforeBuild = 1e7f;
constexpr float kNoRaid = 1e14f;
constexpr float kNoHealthTick = 1e11f;
constexpr float kNoNearestEnemy = 1e12f;

// Distances.
constexpr float kFoundByPlayer = 80.0f;  // the player at point 0 of "transfound"
constexpr float kFoundByEnemy = 160.0f;  // the transport's nearest enemy this near it
constexpr float kDontGoWarning = 50.0f;
constexpr float kDontGoGroupReach = 100.0f;
constexpr float kReturnAmbushReach = 80.0f;
constexpr float kHomeReach = 160.0f;        // the player back at the recycler: the win
constexpr float kEvacuationReach = 320.0f;  // the timer runs out farther away: the evacuation

// Health given each tick to the transport and to its taps while it is hidden.
constexpr int kTransportHealing = 100;
constexpr int kTapHealing = 50;
constexpr int kTransportDestruction = 999999999;

// The cockpit timer and its warning and alert times.
constexpr int kCockpitSeconds = 180;
constexpr int kCockpitWarn = 120;
constexpr int kCockpitAlert = 30;

constexpr int kStartingScrap = 80;
constexpr float kFirstQuake = 2.0f;
constexpr int kFirstQuakeStrength = 2;
constexpr int kLateQuakeStrength = 6;

// The sky at set-up, and how it moves each second in the sequences.
constexpr int kFogAtStart[5] = {165, 178, 173, 150, 250};  // red, green, blue, near, far
constexpr int kFirstOpeningHeight = 6000;
constexpr int kOpeningHeightPerSecond = -200;
constexpr int kFogPerSecond = 10;
constexpr float kEvacuationCameraRisePerSecond = 5.0f;
constexpr float kFirstEvacuationCameraHeight = 15.0f;

// Headings in hundredths of a degree, as the map's set-up has them.
constexpr Heading kBaseHeading = Hundredths(180);
constexpr Heading kTransportHeading = Hundredths(45);

constexpr int kEvacuationCommand = CommandRecycle;  // the AiCommand code 19
constexpr int kEvacuationPriority = 1;

// The lander that comes for the player after the win, above the recycler.
constexpr Vector kLanderFromRecycler{50.0f, 250.0f, 50.0f};
constexpr const char* kLanderOdf = "avtrans_lnto";

constexpr int kClouds = 10;
constexpr float kCloudBaseHeight = 250.0f;

// The units the evacuation takes along: every class of craft and person.
constexpr const char* kListedClasses[] = {"CLASS_AIR",
                                          "CLASS_APC",
                                          "CLASS_ARTILLERY",
                                          "CLASS_ASSAULTTANK",
                                          "CLASS_BOMBER",
                                          "CLASS_COMMVEHICLE",
                                          "CLASS_CONSTRUCTIONRIG",
                                          "CLASS_CRAFT",
                                          "CLASS_DEPLOYABLE",
                                          "CLASS_PERSON",
                                          "CLASS_HOWITZER",
                                          "CLASS_MINELAYER",
                                          "CLASS_MORPHTANK",
                                          "CLASS_RECYCLERVEHICLE",
                                          "CLASS_SAV",
                                          "CLASS_SCAVENGER",
                                          "CLASS_SCAVENGERH",
                                          "CLASS_SERVICE",
                                          "CLASS_SERVICEH",
                                          "CLASS_TRACKEDDEPLOYABLE",
                                          "CLASS_TRACKEDVEHICLE",
                                          "CLASS_TUG",
                                          "CLASS_WALKER",
                                          "CLASS_WINGMAN",
                                          "CLASS_TURRETTANK"};

// clang-format off
constexpr SetPiece kBase[] = {
    {"avrecy", "avrecy",  kPlayerTeam, kBaseHeading, kRecycler},
    {"avmuf",  "avmuf",   kPlayerTeam, kBaseHeading, kFactory},
    {"avtank", "avtank1", kPlayerTeam},
    {"avtank", "avtank2", kPlayerTeam},
};

// An ambush pair: two paths that trigger it within a near reach, two within
// a far one, where its two aliens start and where they go.
struct AmbushPair {
  const char* nearTriggers[2];
  float nearReach;
  const char* farTriggers[2];
  float farReach;
  const char* spawns[2];
  const char* destinations[2];
  int slots[2];
};
constexpr AmbushPair kAmbushPairTable[kAmbushPairs] = {
    {{"spawn1a", "spawnalt1a"},  80.0f, {"cheat1a", "cheatalt1a"}, 160.0f, {"spawn1b", "spawnalt1b"},
     {"transport1", "transport2"}, {kAmbushPair1, kAmbushPair1Second}},
    {{"spawn2a", "spawnalt2a"},  80.0f, {"cheat2a", "cheatalt2a"}, 160.0f, {"spawn2b", "spawnalt2b"},
     {"transport3", "transport4"}, {kAmbushPair2, kAmbushPair2Second}},
    {{"spawn3a", "spawnalt3a"}, 100.0f, {"cheat3a", "cheatalt3a"}, 200.0f, {"spawn3b", "spawnalt3b"},
     {"transport5", "transport6"}, {kAmbushPair3, kAmbushPair3Second}},
};
constexpr const char* kTimedAlienGoals[kTimedAliens] = {"transport7", "transport8", "transport9"};
constexpr HandleSlot kTimedAlienSlots[kTimedAliens] = {kTimedAlien1, kTimedAlien2, kTimedAlien3};

// A group behind the "dontgo" line: where the player sets it off, where its
// raider starts, and its two slots.
struct DontGoGroup {
  const char* trigger;
  const char* raiderPath;
  int slots[2];
};
constexpr DontGoGroup kDontGoGroupTable[kDontGoGroups] = {
    {"dontgo1", "dgs1", {kDontGo1, kDontGo1Second}},
    {"dontgo2", "dgs2", {kDontGo2, kDontGo2Second}},
    {"dontgo3", "dgs3", {kDontGo3, kDontGo3Second}},
};
constexpr const char* kRaiderPaths[kRaiders] = {"spawnrand", "spawnrand", "spawnrand2", "spawnrand2"};
constexpr const char* kLateMessageFiles[kLateMessages] = {"NMisn17-D.wav", "Nmisn17-E.wav", "NMisn17-F.wav",
                                                          "NMisn17-G.wav"};
// clang-format on

class ORLA17 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  ORLA17() : units_(ListOf(kUnitList)) {}

  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    floats_[kTakeOffEnd] = kNoTakeOff;
    for (int k = 0; k < kLateMessages; ++k) floats_[kFirstLateMessage + k] = kNoTakeOff;
    floats_[kSkyReference] = kNoEvacuation;
    floats_[kEvacuationCommandsEnd] = kNoEvacuation;
    for (int k = 0; k < kTimedAliens; ++k) floats_[kFirstTimedAlien + k] = kNotBeforeBuild;
    floats_[kDeadline] = kNotBeforeBuild;
    floats_[kRaid] = kNoRaid;
    floats_[kNextHealthTick] = kNoHealthTick;
    floats_[kNextNearestEnemy] = kNoNearestEnemy;
    floats_[kEvacuationCameraHeight] = kFirstEvacuationCameraHeight;
    ints_[kOpeningHeight] = kFirstOpeningHeight;
    for (int k = 0; k < 5; ++k) ints_[kFogRed + k] = kFogAtStart[k];
  }

  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildMap();
  void FollowBaseBuildings();
  bool CheckTaps();
  void RefreshNearestEnemy();
  void ShowObjectives();
  void ShakeGround();
  void RunOpening();
  void KeepTransportUp();
  void KeepTapsUp();
  void ReleaseTriggeredAmbushes();
  void ReleaseTimedAliens();
  void GuardDontGoZone();
  void CheckTapsDown();
  void PlayLateMessages();
  void CheckTransportFound();
  void RunRaid();
  void CheckDeadline();
  void RunTakeOff();
  void CheckCockpitTimer();
  void CheckRecyclerLost();
  void RunEvacuation();
  void ReleaseReturnAmbush();
  void CheckWin();
  void PackUpAfterWin();
  void PlayTapMessages();

  void ReleaseAmbushPair(int pair);
  void BuildRaid();
  void ScatterClouds();
  void SendFog();
  int TapsAround();
  void Evacuate(Handle unit) { SetCommand(unit, kEvacuationCommand, kEvacuationPriority, 0, nullptr, 0); }
  bool PlayerWithin(const char* path, float reach) { return DistanceToPath(kPlayer, path) < reach; }

  UnitList units_;
  bool tapErrorShown_ = false;  // the missing-taps line is written once a session
};

// ---- filing new objects ----

// Units of the player's side are listed for the evacuation; the lander that
// comes for the player is not one of them.
void ORLA17::ObjectAdded(Handle h) {
  const ObjectFacts o = EnterObject(h, RecyclerName{"Texas"});
  if (o.team != kPlayerTeam) return;
  if (!o.IsClassIn(kListedClasses) || units_.Full() || SameText(o.rawName, kLanderOdf)) return;
  units_.Append(h);
  if (bools_[kEvacuateNewUnits]) Evacuate(h);
}

// ---- the frame ----

void ORLA17::Update() {
  StandardFramePrologue();
  units_.PruneGone();
  handles_[kPlayer] = GetPlayerHandle();

  BuildMap();
  FollowBaseBuildings();
  if (!CheckTaps()) return;
  RefreshNearestEnemy();
  ShowObjectives();
  ShakeGround();
  RunOpening();
  KeepTransportUp();
  KeepTapsUp();
  ReleaseTriggeredAmbushes();
  ReleaseTimedAliens();
  GuardDontGoZone();
  CheckTapsDown();
  PlayLateMessages();
  CheckTransportFound();
  RunRaid();
  CheckDeadline();
  RunTakeOff();
  CheckCockpitTimer();
  CheckRecyclerLost();
  RunEvacuation();
  ReleaseReturnAmbush();
  CheckWin();
  PackUpAfterWin();
  PlayTapMessages();
}

void ORLA17::BuildMap() {
  if (bools_[kMapBuilt]) return;
  const float now = GameTime();
  handles_[kOpeningMessage] = AudioMessage("Nmisn17-A.wav", false);
  BuildPieces(kBase);
  Goto(handles_[kRecycler], GetHandle("recygeyser"), 1);
  Goto(handles_[kFactory], GetHandle("mufgeyser"), 1);
  SetTeamNum(handles_[kRecycler], kPlayerTeam);
  SetTeamNum(handles_[kFactory], kPlayerTeam);
  handles_[kScrapCam] = GetHandle("scrapcam");
  handles_[kScrapCam2] = GetHandle("scrapcam2");
  for (int k = 0; k < kTimedAliens; ++k) floats_[kFirstTimedAlien + k] = now + kTimedAlienDelays[k];
  floats_[kDeadline] = now + kDeadlineDelay;
  handles_[kNavHomeBase] = BuildNavCamera("basenav", "Home Base");
  SetScrap(kPlayerTeam, kStartingScrap);
  bools_[kMapBuilt] = true;
  handles_[kAlienTransport] =
      BuildSetPiece(engine, {"hbtrans", "hbtrans", kEnemyTeam, kTransportHeading, kAlienTransport});
  StartEarthQuake(kFirstQuake);
  ints_[kQuakeStrength] = kFirstQuakeStrength;
  floats_[kNextEarthQuake] = now + kFirstQuakeDelay;
  SetObjectiveOn(handles_[kAlienTransport]);
  floats_[kNextHealthTick] = now + kFirstHealthTickDelay;
  floats_[kNextNearestEnemy] = now + kFirstNearestEnemyDelay;
  if (Host().Service3) Host().Service3();
}

// The base buildings as the engine has them: a rebuilt one counts as the same.
void ORLA17::FollowBaseBuildings() {
  handles_[kRecycler] = engine.recycler(kPlayerTeam);
  handles_[kFactory] = engine.factory(kPlayerTeam);
  handles_[kArmory] = engine.armory(kPlayerTeam);
}

// Nothing else runs until the transport and its four taps exist; the frame
// in which they are first found ends here too. A transport short of taps, or
// gone once built, is named once on the console; one that could not be built
// was named by its build.
bool ORLA17::CheckTaps() {
  if (bools_[kTapsExist]) return true;
  int found = 0;
  if (Around(kAlienTransport)) {
    for (int k = 0; k < kTaps; ++k) {
      handles_[kFirstTap + k] = GetTap(handles_[kAlienTransport], k);
      if (!Around(Nth(kFirstTap, k))) break;
      ++found;
    }
    bools_[kTapsExist] = found == kTaps;
  }
  if (!bools_[kTapsExist] && !tapErrorShown_) {
    tapErrorShown_ = true;
    if (Around(kAlienTransport)) {
      ConsoleLine("ERROR: the alien transport \"hbtrans\" has %d of its %d taps: the mission waits for them", found,
                  kTaps);
    } else if (handles_[kAlienTransport] != 0) {
      ConsoleLine("ERROR: the alien transport \"hbtrans\" is missing: the mission waits for it");
    }
  }
  return false;
}

void ORLA17::RefreshNearestEnemy() {
  if (bools_[kTransportFound] || !Passed(kNextNearestEnemy) || !Alive(kAlienTransport)) return;
  handles_[kTransportNearestEnemy] = NearestEnemy(handles_[kAlienTransport]);
  ArmTimer(kNextNearestEnemy, kNearestEnemyInterval);
}

void ORLA17::ShowObjectives() {
  if (!bools_[kRebuildObjectives]) return;
  ClearObjectives();
  if (!bools_[kTransportFound]) AddObjectiveLine("misn1801.otf", Goal::kOpen);
  if (bools_[kTransportFound] && !bools_[kTapsDown]) AddObjectiveLine("misn1802.otf", Goal::kOpen);
  if (bools_[kTapsDown] && !bools_[kWon]) {
    AddObjectiveLine("misn1803.otf", Goal::kOpen);
    AddObjectiveLine("misn1802.otf", Goal::kDone);
  }
  if (bools_[kWon]) {
    AddObjectiveLine("misn1803.otf", Goal::kDone);
    AddObjectiveLine("misn1802.otf", Goal::kDone);
  }
  bools_[kRebuildObjectives] = false;
}

// Every fourth update is a strong one.
void ORLA17::ShakeGround() {
  if (!Passed(kNextEarthQuake)) return;
  CountUp(ints_[kQuakeUpdates]);
  ArmTimer(kNextEarthQuake, GetRandomFloat(kQuakeIntervalRange));
  const float strength = static_cast<float>(ints_[kQuakeStrength]);
  const float magnitude = ints_[kQuakeUpdates] % 4 == 1 ? GetRandomFloat(4.0f) * strength + 3.0f * strength
                                                        : GetRandomFloat(2.0f) * strength + 2.0f * strength;
  UpdateEarthQuake(magnitude);
}

// Three shots: down onto the transport, then over the two scrap fields; the
// opening message's end or the player's cancel ends them.
void ORLA17::RunOpening() {
  if (FireOnce(bools_[kOpeningStarted])) {
    CameraReady();
    bools_[kShotOpencam3] = true;
  }
  if (bools_[kShotOpencam1] && CameraPath("opencam1", 1500, 30000, handles_[kScrapCam])) {
    bools_[kShotOpencam1] = false;
    bools_[kShotOpencam2] = true;
  }
  if (bools_[kShotOpencam2] && CameraPath("opencam2", 1500, 34000, handles_[kScrapCam2])) {
    bools_[kShotOpencam2] = false;
    RemoveObject(handles_[kScrapCam]);
    RemoveObject(handles_[kScrapCam2]);
  }
  if (bools_[kShotOpencam3]) {
    RampPerSecond(ints_[kOpeningHeight], kOpeningHeightPerSecond, TickRate());
    if (CameraPath("opencam3", ints_[kOpeningHeight], 7000, handles_[kAlienTransport])) {
      bools_[kShotOpencam3] = false;
      bools_[kShotOpencam1] = true;
    }
  }
  if (bools_[kOpeningOver] || !(IsAudioMessageDone(handles_[kOpeningMessage]) || CameraCancelled())) return;
  StopAudioMessage(handles_[kOpeningMessage]);
  bools_[kOpeningOver] = true;
  bools_[kShotOpencam3] = bools_[kShotOpencam1] = bools_[kShotOpencam2] = false;
  CameraFinish();
  bools_[kRebuildObjectives] = true;
}

// The hidden transport heals on the health tick; once found, every frame.
void ORLA17::KeepTransportUp() {
  if (!bools_[kTapsDown]) {
    if (Alive(kAlienTransport) && Passed(kNextHealthTick)) AddHealth(handles_[kAlienTransport], kTransportHealing);
    return;
  }
  if (FireOnce(bools_[kTransportDestroyed])) Damage(handles_[kAlienTransport], kTransportDestruction);
}

void ORLA17::KeepTapsUp() {
  if (bools_[kTransportFound] || !Passed(kNextHealthTick)) return;
  for (int k = 0; k < kTaps; ++k) {
    if (Alive(Nth(kFirstTap, k))) AddHealth(handles_[kFirstTap + k], kTapHealing);
  }
  ArmTimer(kNextHealthTick, kHealthTickInterval);
}

void ORLA17::ReleaseTriggeredAmbushes() {
  for (int pair = 0; pair < kAmbushPairs; ++pair) {
    const AmbushPair& p = kAmbushPairTable[pair];
    const bool near = PlayerWithin(p.nearTriggers[0], p.nearReach) || PlayerWithin(p.nearTriggers[1], p.nearReach);
    const bool far = PlayerWithin(p.farTriggers[0], p.farReach) || PlayerWithin(p.farTriggers[1], p.farReach);
    if (near || far) ReleaseAmbushPair(pair);
  }
}

void ORLA17::ReleaseAmbushPair(int pair) {
  if (!FireOnce(bools_[kFirstAmbushPairReleased + pair])) return;
  const AmbushPair& p = kAmbushPairTable[pair];
  for (int k = 0; k < 2; ++k) {
    const Handle alien = PlaceAtPath("hvsat", kEnemyTeam, p.spawns[k]);
    handles_[p.slots[k]] = alien;
    Goto(alien, p.destinations[k], 1);
    SetIndependence(alien, 1);
  }
}

void ORLA17::ReleaseTimedAliens() {
  for (int k = 0; k < kTimedAliens; ++k) {
    if (!Passed(Nth(kFirstTimedAlien, k)) || !FireOnce(bools_[kFirstTimedAlienReleased + k])) continue;
    const Handle alien = PlaceAtPath("hvsav", kEnemyTeam, "spawnrand");
    handles_[kTimedAlienSlots[k]] = alien;
    Goto(alien, kTimedAlienGoals[k], 1);
    SetIndependence(alien, 1);
  }
}

// Once the taps are down the player is warned off the "dontgo" line; going
// on past it sets off the groups behind it.
void ORLA17::GuardDontGoZone() {
  if (bools_[kTapsDown] && !bools_[kDontGoWarned] && PlayerWithin("dontgo", kDontGoWarning)) {
    AudioMessage("Nmisn17-I.wav", false);
    bools_[kDontGoWarned] = true;
  }
  if (!bools_[kDontGoWarned]) return;
  for (int k = 0; k < kDontGoGroups; ++k) {
    const DontGoGroup& g = kDontGoGroupTable[k];
    if (bools_[kFirstDontGoGroupReleased + k] || !PlayerWithin(g.trigger, kDontGoGroupReach)) continue;
    handles_[g.slots[0]] = PlaceAtPath("hvsat", kEnemyTeam, g.raiderPath);
    handles_[g.slots[1]] = PlaceAtPath("hvsav", kEnemyTeam, "spawn1");
    bools_[kFirstDontGoGroupReleased + k] = true;
  }
}

int ORLA17::TapsAround() {
  int standing = 0;
  for (int k = 0; k < kTaps; ++k) standing += Around(Nth(kFirstTap, k)) ? 1 : 0;
  return standing;
}

void ORLA17::CheckTapsDown() {
  if (bools_[kTapsDown] || bools_[kDeadlinePassed] || TapsAround() > 0) return;
  AudioMessage("NMisn17-C4.wav", false);
  bools_[kTapsDown] = true;
  bools_[kRebuildObjectives] = true;
  for (int k = 0; k < kLateMessages; ++k) ArmTimer(Nth(kFirstLateMessage, k), kLateMessageDelays[k]);
  ints_[kQuakeStrength] = kLateQuakeStrength;
  StartCockpitTimer(kCockpitSeconds, kCockpitWarn, kCockpitAlert);
}

void ORLA17::PlayLateMessages() {
  if (bools_[kWon]) return;
  for (int k = 0; k < kLateMessages; ++k) {
    if (!Passed(Nth(kFirstLateMessage, k))) continue;
    AudioMessage(kLateMessageFiles[k], false);
    ArmTimer(Nth(kFirstLateMessage, k), kLateMessagePlayed);
  }
}

// Found by the player at "transfound", or by any enemy of the transport that
// comes near it; the ambushes not yet released come out now.
void ORLA17::CheckTransportFound() {
  if (bools_[kTransportFound]) return;
  if (!PlayerWithin("transfound", kFoundByPlayer) &&
      !(DistanceTo(kAlienTransport, handles_[kTransportNearestEnemy]) < kFoundByEnemy)) {
    return;
  }
  AudioMessage("Nmisn17-B.wav", false);
  bools_[kTransportFound] = true;
  if (Alive(kAlienTransport)) SetObjectiveOff(handles_[kAlienTransport]);
  for (int k = 0; k < kTaps; ++k) {
    if (Alive(Nth(kFirstTap, k))) SetObjectiveOn(handles_[kFirstTap + k]);
  }
  bools_[kRebuildObjectives] = true;
  ArmTimer(kRaid, kRaidDelay);
  for (int pair = 0; pair < kAmbushPairs; ++pair) ReleaseAmbushPair(pair);
}

// The raid renews itself only when all four raiders are dead at once.
void ORLA17::RunRaid() {
  if (!bools_[kTapsDown] && !bools_[kRaidStarted] && Passed(kRaid)) {
    bools_[kRaidStarted] = true;
    BuildRaid();
  }
  if (!bools_[kRaidStarted]) return;
  for (int k = 0; k < kRaiders; ++k) {
    if (Alive(Nth(kFirstRaider, k))) return;
  }
  BuildRaid();
}

void ORLA17::BuildRaid() {
  for (int k = 0; k < kRaiders; ++k) {
    handles_[kFirstRaider + k] = PlaceAtPath("hvsav", kEnemyTeam, kRaiderPaths[k]);
    Attack(handles_[kFirstRaider + k], handles_[kRecycler], 1);
  }
}

// The transport not found in time takes off: it is rebuilt in its flying
// form and a sequence of thirty seconds follows it up through the clouds.
void ORLA17::CheckDeadline() {
  if (!Passed(kDeadline) || bools_[kDeadlinePassed] || bools_[kTapsDown] || bools_[kTransportFound]) return;
  const float now = GameTime();
  AudioMessage("NMisn17-Fail2.wav", false);
  bools_[kDeadlinePassed] = true;
  handles_[kAlienTransport] =
      ReplaceUnitKeepingState(engine, handles_[kAlienTransport], "hvtrans_to", kKeepTeam, -15.0f);
  CameraReady();
  floats_[kTakeOffEnd] = now + kTakeOffSeconds;
  floats_[kSkyReference] = now + kSkyReferenceDelay;
  IFace_ConsoleCmd("dome.name europadome.xsi", true);
  EndMission(Ending::kLoss, "ORLA17fl1.des", kDeadlineLossDelay);
  ScatterClouds();
}

void ORLA17::ScatterClouds() {
  Vector centre;
  GetPosition(handles_[kAlienTransport], centre);
  for (int k = 0; k < kClouds; ++k) {
    Vector where = GetPositionNear(centre, 20.0f, 100.0f);
    where.y = kCloudBaseHeight + GetRandomFloat(50.0f);
    BuildObject(GetRandomFloat(10.0f) <= 5.0f ? "QXRacloud" : "QXRacloud2", kNeutralTeam, where);
  }
}

void ORLA17::SendFog() {
  char command[kMessageSize];
  std::snprintf(command, sizeof command, "sky.fogcolor %d %d %d", ints_[kFogRed], ints_[kFogGreen], ints_[kFogBlue]);
  IFace_ConsoleCmd(command, true);
}

// The sky turns flat five seconds before the reference time and starry at
// it, each in the one frame whose game time equals it; from then on the fog
// darkens to nothing by the end. In the last second the whole seconds left
// are 0: that second counts as one, so the fog reaches its end.
void ORLA17::RunTakeOff() {
  if (!bools_[kDeadlinePassed] || bools_[kTakeOffOrbitOver]) return;
  const float now = GameTime();
  if (now < floats_[kTakeOffEnd]) {
    if (IsDeployed(handles_[kAlienTransport])) Deploy(handles_[kAlienTransport]);
    if (now == floats_[kSkyReference] - kFlatSkyBeforeStars) IFace_ConsoleCmd("sky.toggle flat", true);
    if (now == floats_[kSkyReference]) IFace_ConsoleCmd("sky.toggle stars", true);
    if (now > floats_[kSkyReference]) {
      const float left = floats_[kTakeOffEnd] - now;
      const int secondsLeft = left >= 1.0f ? static_cast<int>(std::min(left, 1.0e6f)) : 1;
      for (Int k : SlotsFromTo(kFogRed, kFogBlue)) ints_[k] -= ints_[k] / secondsLeft;
      SendFog();
    }
  }
  if (OrbitCameraStep(handles_[kAlienTransport], -100.0f, 5.0f, 100.0f, handles_[kAlienTransport], -3.0f, -5.0f,
                      -3.0f) ||
      CameraCancelled()) {
    CameraFinish();
    bools_[kTakeOffOrbitOver] = true;
    IFace_ConsoleCmd("dome.name achillesdome.xsi", true);
  }
}

// The timer run out with the player away from the recycler: the base is
// evacuated and the player left behind.
void ORLA17::CheckCockpitTimer() {
  if (!bools_[kTapsDown] || bools_[kEndingIssued] || !(Distance(kPlayer, kRecycler) > kEvacuationReach) ||
      GetCockpitTimer() > 0) {
    return;
  }
  CameraReady();
  EndMission(Ending::kLoss, "ORLA17fl2.des", kCockpitLossDelay);
  AudioMessage("NMisn17-H.wav", false);
  bools_[kEndingIssued] = true;
  bools_[kEvacuating] = true;
  ArmTimer(kEvacuationCameraTurn, kEvacuationCameraTurnDelay);
  for (int k = 0; k < units_.Size(); ++k) {
    if (IsAround(units_[k]) && !IsPlayer(units_[k])) RemoveObject(units_[k]);
  }
  BuildObject("abbarr", kPlayerTeam, "spawnrand");
  RemoveObject(handles_[kRecycler]);
  RemoveObject(handles_[kFactory]);
  RemoveObject(handles_[kArmory]);
  handles_[kEvacuationTransport] = BuildObject("avtrans_to", kPlayerTeam, "basenav");
}

void ORLA17::CheckRecyclerLost() {
  if (Alive(kRecycler) || bools_[kRecyclerLossIssued] || bools_[kEndingIssued]) return;
  bools_[kRecyclerLossIssued] = true;
  EndMission(Ending::kLoss, "ORLA17fl3.des", kRecyclerLossDelay);
  AudioMessage("Nmisn16-Fail1.wav", false);
}

// The camera watches the transport land, then rises from the player as the
// fog closes in.
void ORLA17::RunEvacuation() {
  if (!bools_[kEvacuating]) return;
  if (IsDeployed(handles_[kEvacuationTransport])) Deploy(handles_[kEvacuationTransport]);
  if (!bools_[kEvacuationCameraSecondPhase]) {
    CameraObject(handles_[kEvacuationTransport], 30.0f, 50.0f, 30.0f, handles_[kPlayer]);
    if (Passed(kEvacuationCameraTurn)) bools_[kEvacuationCameraSecondPhase] = true;
    return;
  }
  for (Int k : SlotsFromTo(kFogRed, kFogBlue)) RampPerSecond(ints_[k], kFogPerSecond, TickRate());
  RampPerSecond(ints_[kFogNear], -kFogPerSecond, TickRate());
  RampPerSecond(ints_[kFogFar], -kFogPerSecond, TickRate());
  SendFog();
  char range[kMessageSize];
  std::snprintf(range, sizeof range, "sky.fogrange %d %d", ints_[kFogNear], ints_[kFogFar]);
  IFace_ConsoleCmd(range, true);
  if (TickRate() > 0)
    floats_[kEvacuationCameraHeight] += kEvacuationCameraRisePerSecond / static_cast<float>(TickRate());
  CameraObject(handles_[kPlayer], 1.0f, floats_[kEvacuationCameraHeight], 10.0f, handles_[kPlayer]);
}

void ORLA17::ReleaseReturnAmbush() {
  if (bools_[kReturnAmbushReleased] || !bools_[kTapsDown]) return;
  if (!PlayerWithin("return1", kReturnAmbushReach) && !PlayerWithin("return2", kReturnAmbushReach)) return;
  handles_[kReturnAmbusher] = PlaceAtPath("hvsat", kEnemyTeam, "spawnreturn");
  bools_[kReturnAmbushReleased] = true;
}

void ORLA17::CheckWin() {
  if (!bools_[kTapsDown] || bools_[kWon] || !(Distance(kPlayer, kRecycler) < kHomeReach)) return;
  AudioMessage("NMisn17-Win1.wav", false);
  EndMission(Ending::kWin, "ORLA17wn1.des", kWinDelay);
  ArmTimer(kEvacuationCommandsEnd, kEvacuationCommandSeconds);
  bools_[kEndingIssued] = true;
  bools_[kWon] = true;
  bools_[kRebuildObjectives] = true;
  BuildObject(kLanderOdf, kPlayerTeam, OffsetFrom(handles_[kRecycler], kLanderFromRecycler));
}

// After the win the factory and armory are asked to pack up every frame (the
// engine queues each building once), and for five seconds every unit, also
// those that arrive, is sent to the lander.
void ORLA17::PackUpAfterWin() {
  if (!bools_[kWon]) return;
  Matrix where;
  if (Around(kFactory)) {
    GetPosition(handles_[kFactory], where);
    BuildObject("QXRundep2", kPlayerTeam, where);
  }
  if (Around(kArmory)) {
    GetPosition(handles_[kArmory], where);
    BuildObject("QXRundep3", kPlayerTeam, where);
  }
  if (GameTime() >= floats_[kEvacuationCommandsEnd]) return;
  bools_[kEvacuateNewUnits] = true;
  for (int k = 0; k < units_.Size(); ++k) Evacuate(units_[k]);
}

void ORLA17::PlayTapMessages() {
  if (bools_[kOneTapMessage]) return;
  ints_[kTapsStanding] = TapsAround();
  if (ints_[kTapsStanding] == 3 && FireOnce(bools_[kThreeTapsMessage])) AudioMessage("Nmisn17-C1.wav", false);
  if (ints_[kTapsStanding] == 2 && FireOnce(bools_[kTwoTapsMessage])) AudioMessage("Nmisn17-C2.wav", false);
  if (ints_[kTapsStanding] == 1 && FireOnce(bools_[kOneTapMessage])) AudioMessage("Nmisn17-C3.wav", false);
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) ORLA17; }
