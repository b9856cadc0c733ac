// ORLA11's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots
// without a name here are saved and have no role.
#pragma once

#include "Mission.h"

namespace orla11 {

enum Bool : int {
  kFirstFrameDone = 0,
  kBaseBuilt = 3,
  // The player within reach of a building (set nearer than 120, cleared
  // farther than 120).
  kNearHangar = 5,
  kNearFactory = 6,
  kNearSilo = 7,
  kNearTower = 8,
  kHangarInspected = 10,
  kFactoryInspected = 11,
  kSiloInspected = 12,
  kUploadRunning = 19,
  kUploadComplete = 21,
  kOutOfRangeWarned = 22,  // re-armed every 5 s
  kSuspicion = 27,         // the cover is blown when the grace ends
  kOutOfOrderWarned = 28,
  kOutOfOrderMadeGood = 29,
  kCoverBlown = 30,
  kAllInspectedAnnounced = 32,
  kTowerApproachedEarly = 33,  // before anything was inspected
  kResponseLaunched = 34,
  kUploadTick = 35,  // re-armed every 3 s
  kBriefingStarted = 36,
  kBriefingDone = 37,
  kBriefingShot1 = 38,
  kBriefingShot2 = 39,
  kBriefingShot3 = 40,
  kOpeningCameraDone = 41,
  kDisguised = 43,
  kFighterHalted = 45,
  kFighterSentBack = 46,
  kAlarm = 48,
  kReminded = 49,  // "Nmisn11-C5.wav" given
  kDelayedReminderArmed = 50,
  kBaseAlerted = 51,  // turrets moved, shadowing fighter sent
  kHangarCameraStarted = 52,
  kFactoryCameraStarted = 53,
  kSiloCameraStarted = 54,
  kHangarCameraDone = 55,
  kFactoryCameraDone = 56,
  kSiloCameraDone = 57,
  kPerceivedTeamRestored = 58,
  kFirstPatrolStage1 = 59,
  kFirstPatrolStage2 = 63,
  kFirstPatrolStage4 = 64,
  kFighter2_1Triggered = 65,
  kFirstPatrolStage3 = 67,
  kFighter2_2Triggered = 69,
  kFighter3_1Triggered = 70,
  // The path toggles of the patrol fighters (not of fighter 1_2).
  kPathToggle1_1 = 79,
  kPathToggle2_1 = 80,
  kPathToggle2_2 = 81,
  kPathToggle3_1 = 82,
  kPathToggle3_2 = 83,
  kPathToggle4_1 = 84,
  kPathToggle4_2 = 85,
  kWon = 86,
  kLost = 87,
  kCheckpoint2NavsGiven = 88,
  kCheckpoint1NavGiven = 89,
  kNavsTakenBack = 90,
  kInBaseCombatVehicle = 91,
  kNavAnnounced = 92,
  kRaidObjectiveShown = 93,  // "misn1206.otf"
  kAttackOrdered = 94,       // re-armed after 180 s
  kBoolCount = 95
};

enum Float : int {  // absolute game times
  kResponseAfterUpload = 0,
  kUploadEnd = 2,
  kNextOutOfRangeWarning = 3,
  kSuspicionGraceEnd = 4,
  kNextUploadTick = 5,
  kStepTimer = 6,  // the opening, the briefing's shots, the inspection cameras
  kNextDropZoneTest = 8,
  kFighterHaltEnd = 11,
  kNextFighterReturnTest = 12,
  kNextAlarmWave = 13,
  kReminderToBlownCover = 14,
  kReminderTimer = 15,
  // The next path test of the patrol fighters (not of fighter 1_2).
  kNextPathTest1_1 = 17,
  kNextPathTest2_1 = 19,
  kNextPathTest2_2 = 20,
  kNextPathTest3_1 = 21,
  kNextPathTest3_2 = 22,
  kNextPathTest4_1 = 23,
  kNextPathTest4_2 = 24,
  kNextNavTest = 25,
  kNextTowerRepair = 26,
  kAttackOrderEnd = 27,
  kFloatCount = 28
};

enum HandleSlot : int {
  kPlayer = 0,
  kStartingCraft = 1,
  kCheckpointTower2 = 2,
  kNavCenter = 3,  // navs 3 to 8 at "center_cam" ... "goal_cam"
  kNavStart = 4,
  kNavCheck2 = 5,
  kNavCheck3 = 6,
  kNavCheck4 = 7,
  kNavGoal = 8,
  kNavDropZone = 9,
  kEnemyFighter = 10,  // the "svfigt11" the player must take over
  kSpawnGeyserTap = 11,
  kChokeGeyserTap = 12,
  kCheck2GeyserTap = 13,
  kCenterGeyserTap = 14,
  kCheckpointTower1 = 15,
  kHangar = 16,
  kFactory = 17,
  kSilo1 = 18,
  kCommTower = 19,
  kSilo2 = 21,
  kSilo3 = 22,
  kSilo4 = 23,
  kFirstResponseTank = 24,  // 24 to 27
  kSpawnGeyser1Tap = 28,
  kSpawnGeyser2Tap = 29,
  kFighterAtPfighter2 = 30,
  kFighterAtPfighter1 = 31,
  kTankAtPtank1 = 32,
  kTankAtPtank2 = 33,
  kTurret7 = 34,
  kTurret1 = 35,
  kTurret2 = 36,
  kTurret3 = 37,
  kTurret4 = 38,
  kTurret5 = 39,
  kTurret6 = 40,
  // The patrol fighters, by the paths they start at ("svfigh1_1" ...).
  kPatrolFighter1_1 = 41,
  kPatrolFighter1_2 = 42,
  kPatrolFighter2_1 = 43,
  kPatrolFighter2_2 = 44,
  kPatrolFighter3_1 = 45,
  kPatrolFighter3_2 = 46,
  kPatrolFighter4_1 = 47,
  kPatrolFighter4_2 = 48,
  kGuardTank1 = 49,
  kGuardTank2 = 50,
  kFirstAlarmWaveUnit = 51,  // 51 to 54
  kShadowingFighter = 55,
  kEnemyFactory = 56,  // team 2's factory as the engine has it
  kHandleCount = 57
};

inline constexpr int kResponseTankCount = 4;
inline constexpr int kAlarmWaveSize = 4;

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kBriefingMessage = 3,  // the id of the briefing message playing
  kIntCount = 4
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// What every game saved past its first frame holds: a load refuses a game
// that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kBaseBuilt), "base built on the first frame"},
    {FromFrame(1), NoneZero(kUploadEnd, kNextNavTest), "timers set at set-up"},
    {FromFrame(1), NotZero(kAttackOrderEnd), "attack order timer set at set-up"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

// The first tower repair is due at the host's clock as it read on the first
// frame, set against it in the same frame: a load takes it however small.
inline constexpr Float kFloatsAsGiven[] = {kNextTowerRepair};
constexpr const auto& DeclaredFloatsAsGiven(Float /*block*/) { return kFloatsAsGiven; }

}  // namespace orla11
