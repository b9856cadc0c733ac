// ORLA05's saved slots, for both halves of its script. Their positions are
// the layout of its saved games: every value is written out, and a new slot
// takes a new number. Slots not named here are kept in the saved game but
// never used.
#pragma once

#include "Mission.h"

namespace orla05 {

inline constexpr int kPatrols = 3;
inline constexpr int kSpawnPoints = 4;  // each patrol's and the "Dust Off" nav's choice
inline constexpr int kSimulationTanks = 5;
inline constexpr int kSimulationFighters = 5;
inline constexpr int kSimulationMessages = 5;
inline constexpr int kCounterAttacks = 3;
inline constexpr int kPlatoonFighters = 4;
inline constexpr int kPlatoonTanks = 4;

enum Bool : int {
  kFirstFrameDone = 0,
  kSetPiecesPending = 1,
  kStampRemindersStopped = 2,
  kStamp01Identified = 3,
  kStampMessagesOver = 6,
  kStamp02Identified = 7,
  kStamp03Identified = 9,
  kLoss2Started = 15,
  kAllStampsIdentified = 16,
  kObjectApproached = 19,
  kTurretWarned = 20,  // "Nmisn05-G.wav" played
  kLoss5Started = 23,
  kRebuildObjectives = 25,
  kObjectReached = 26,  // within 100, or identified
  kIdentificationMessagePlayed = 28,
  kAmbushDestroyed = 29,
  kAmbushEngaged = 30,
  kAwaitIdentificationMessage = 32,
  kAmbushDestroyedHeard = 33,  // the ambush's end has been answered
  kNextMessagesPending = 34,
  kCockpitTimerStarted = 36,
  kPlatoonSent = 38,
  kMessageVPending = 39,
  kSimulationPending = 40,
  kMessageWPending = 41,
  kMessageXPending = 42,
  kCountdownRunning = 43,
  kEarlyPhase = 44,
  kCockpitTimerDue = 45,
  kAmbushMessagePlayed = 46,
  kOpening = 47,
  kObjectCamera = 48,
  kAmbushCamera = 49,
  kFirstPatrolPlaced = 50,       // to 52
  kFirstPatrolOrdered = 53,      // to 55
  kFirstCounterAttackSent = 57,  // to 59
  kPadIdentified = 60,
  kFirstReinforcementSent = 61,  // patrol 1; patrols 2 and 3 are kSecondReinforcementSent and kThirdReinforcementSent
  kLatePadMessages = 62,
  kSecondReinforcementSent = 63,
  kThirdReinforcementSent = 64,
  kPadKnown = 66,  // the pad's messages and objectives follow
  kDustOffDue = 67,
  kDustOffWaiting = 68,
  kObjectIdentified = 69,
  kEnemyRecyclerApproached = 70,
  kLoss6Started = 72,
  kAlarmRaised = 73,
  kSecondPlatoonFighter = 80,
  kSimulationCamera = 81,
  kSimulationUnitsRemoved = 82,
  kSimulationOver = 83,
  kSimulationReordered = 84,
  kTooFarFromPad = 85,  // the "Nmisn05-Y.wav" route of loss 4
  kLateMessageAdPlayed = 86,
  kInitialObjective = 87,
  kEarlyPadMessages = 89,
  kFirstSimulationMessageDone = 90,  // U; then Qa 91, Qb 93, Qc 96, Qd 97
  kSecondSimulationMessageDone = 91,
  kLoss4Started = 92,
  kThirdSimulationMessageDone = 93,
  kLoss3Started = 94,
  kLoss1Started = 95,
  kFourthSimulationMessageDone = 96,
  kFifthSimulationMessageDone = 97,
  kObjectMarked = 98,
  kLanderCamera = 99,
  kBoolCount = 100
};

enum Float : int {  // absolute game times, but for the reminder count
  kIdentificationMessageAt = 2,
  kNextMessagesAt = 3,
  kCountdownDeadline = 6,
  kMessageVAt = 8,
  kSimulationAt = 9,
  kMessageWAt = 10,
  kNextAmbushTest = 11,
  kPadMessagesAt = 12,
  kMessageXAt = 13,  // and the end of the early phase
  kOpeningEnd = 14,
  kFirstCounterAttackAt = 17,    // to 19
  kFirstReinforcementTest = 21,  // to 23, patrols 1 to 3
  kLateMessageAdAt = 24,
  kNextObjectReminder = 25,  // "Nmisn05-S.wav"
  kNextCloseReminder = 26,   // "Nmisn05-E.wav"
  kNextStampReminder = 27,   // "Nmisn05-H.wav"
  kAmbushMessageNotBefore = 30,
  kTRemindersGiven = 31,  // a count, kept as a float
  kNextTReminder = 32,
  kRecyclerApproachDeadline = 33,
  kFloatCount = 35
};

enum HandleSlot : int {
  kEnemyLander = 0,
  kAlliedRecycler = 1,
  kObject = 2,
  kFirstSimulationTank = 3,      // to 7
  kFirstSimulationFighter = 8,   // to 12
  kFirstSimulationMessage = 13,  // to 17: U, Qa, Qb, Qc, Qd
  kCloseMessageC = 18,
  kCloseMessageD = 19,
  kAmbushTarget = 20,
  kAmbushMessage = 21,  // "Nmisn05-K.wav"
  kPlatoonTarget = 23,
  kPlayer = 25,
  kGeyser = 27,
  kWarningTurret = 28,
  kRecycler = 29,  // team 1's recycler as the engine has it
  kEnemyRecycler = 30,
  kEnemyPad = 31,
  kNavStarport = 32,
  kNavDustOff = 33,
  kArtillery = 34,
  kFirstCounterAttack = 35,     // 35 to 37; the second 47 to 49, the third 50 to 52
  kApproachMessage = 38,        // "Nmisn05-B.wav"
  kIdentificationMessage = 39,  // "Nmisn05-F.wav"
  kFirstStampMessage = 40,      // to 42: Ja, Jb, Jc
  kCountdownMessageN = 43,
  kCountdownMessageO = 44,
  kSecondCounterAttack = 47,
  kThirdCounterAttack = 50,
  kAmbushFighter1 = 53,
  kAmbushFighter2 = 54,
  kAlarmTurret = 57,
  kAlarmTarget = 58,
  kStamp02 = 60,
  kStamp01 = 64,
  kStamp03 = 66,
  kPlatoonTank1 = 71,  // the allied platoon of the opening: 71, 72, 74, 77, 80
  kPlatoonTank2 = 72,
  kPlatoonTank3 = 74,
  kPlatoonFighter1 = 77,
  kPlatoonFighter2 = 80,
  kLoss5MessageA = 81,
  kLoss5MessageB = 82,
  kPatrol1Leader = 83,
  kPatrol1Reinforcement = 84,
  kPatrol2Leader = 87,
  kPatrol2Reinforcement = 88,
  kPatrol3Leader = 91,
  kPatrol3Reinforcement = 92,
  kAmbushOverMessageL = 98,
  kAmbushOverMessageM = 99,
  kLoss6Message = 100,
  kFirstAttacker = 101,  // to 104, the opening's attackers
  kPlayerNearestEnemy = 105,
  kEnemyPlatoonLeader = 106,
  kFirstEnemyPlatoonFighter = 107,  // to 110
  kFirstEnemyPlatoonTank = 111,     // to 114
  kHandleCount = 121
};

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kObjectCameraHeight = 3,
  kFirstPatrolSpawn = 4,  // to 6
  kDustOffPoint = 7,
  kObjectRemindersGiven = 8,  // "Nmisn05-S.wav"
  kCloseRemindersGiven = 9,   // "Nmisn05-E.wav"
  kStampRemindersGiven = 10,  // "Nmisn05-H.wav"
  kLoss2Message = 11,
  kLoss3Message = 12,
  kFirstLoss4Message = 13,  // to 15
  kLoss1Message = 16,
  kOpeningMessage = 17,  // "Nmisn05-A.wav"
  kIntCount = 18
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);
static_assert(kFirstSimulationTank + kSimulationTanks == kFirstSimulationFighter);
static_assert(kFirstSimulationFighter + kSimulationFighters == kFirstSimulationMessage);
static_assert(kFirstSimulationMessage + kSimulationMessages == kCloseMessageC);
static_assert(kFirstEnemyPlatoonFighter + kPlatoonFighters == kFirstEnemyPlatoonTank);
static_assert(kFirstLoss4Message + 3 == kLoss1Message);

// Handle slots that hold audio-message ids: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {
    {kFirstSimulationMessage, kSimulationMessages + 2},  // and C, D
    {kAmbushMessage, 1},
    {kApproachMessage, kCountdownMessageO - kApproachMessage + 1},
    {kLoss5MessageA, 2},
    {kAmbushOverMessageL, kLoss6Message - kAmbushOverMessageL + 1},
};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// The saved ints that have ranges: a load refuses a game outside them.
inline constexpr SavedIntRange kSavedRanges[] = {
    {kFirstPatrolSpawn, 0, kSpawnPoints - 1, "first patrol's spawn point"},
    {kFirstPatrolSpawn + 1, 0, kSpawnPoints - 1, "second patrol's spawn point"},
    {kFirstPatrolSpawn + 2, 0, kSpawnPoints - 1, "third patrol's spawn point"},
    {kDustOffPoint, 0, kSpawnPoints - 1, "dust-off point"},
};
constexpr const auto& DeclaredSavedRanges(Int /*block*/) { return kSavedRanges; }

// What every game saved past its first frame holds: a load refuses a game
// that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsClear(kSetPiecesPending), "set pieces built on the first frame"},
    {FromFrame(1), NoneZero(kIdentificationMessageAt, kNextMessagesAt), "timers set at set-up"},
    {FromFrame(1), NotZero(kCountdownDeadline), "countdown deadline set at set-up"},
    {FromFrame(1), NoneZero(kMessageVAt, kOpeningEnd), "timers set at set-up"},
    {FromFrame(1), NoneZero(kFirstCounterAttackAt, Nth(kFirstCounterAttackAt, 2)),
     "counter-attack timers set at set-up"},
    {FromFrame(1), NoneZero(kFirstReinforcementTest, kNextStampReminder), "timers set at set-up"},
    {FromFrame(1), NoneZero(kNextTReminder, kRecyclerApproachDeadline), "timers set at set-up"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla05
