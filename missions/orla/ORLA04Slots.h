// ORLA04's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace orla04 {

// The 64 mine spots, "mine_1" to "mine_64": spot n keeps its flag in bool
// kFirstMinePresent + n - 1, its mine in handle kFirstMine + n - 1 and its
// re-arm time in float kFirstMineRearm + n - 1.
inline constexpr int kMineSpots = 64;
inline constexpr int kDefenceWaves = 4;
inline constexpr int kAttackWaves = 4;
inline constexpr int kTurretSlots = 4;
inline constexpr int kConvoyTanks = 5;
inline constexpr int kRaiders = 3;

enum Bool : int {
  kFirstFrameDone = 0,
  kIntroOver = 2,
  kIntroStarted = 3,
  kFinalCamera = 4,
  kVictory = 5,  // no enemy of the waves left: objective "misn0502.otf" done
  kConvoyBuilt = 6,
  kBaseBuilt = 7,
  kStructureReached = 8,  // objective "misn0501.otf" done
  kWon = 10,
  kLost = 11,
  kInspectionMessagePlayed = 12,  // objective "misn0503.otf" done
  kCounterAttackSent = 17,
  kDefenceBeaten = 18,
  kFirstDefenceWaveSent = 20,  // to 23, waves 1 to 4
  kRaidersEnabled = 24,
  kWavesScheduled = 25,
  kFirstApproachMessage = 26,
  kStructureHandedOver = 27,
  kRaiderArrived = 28,
  kFirstTurretArrivalPending = 29,  // to 32, turret slots 1 to 4
  kFirstAttackWaveSent = 33,        // to 36, attack waves 1 to 4 on the structure
  kFirstAttackOrder = 37,           // to 45, one per attack-wave unit place (see kAttackWaveUnits)
  kEnemyRecyclerDestroyed = 46,
  kSurvivorsOrdered = 47,
  kStructureCameraStarted = 48,
  kStructureCameraOver = 49,
  kHarassmentOver = 50,
  kNextHarassPairDue = 51,
  kRebuildObjectives = 52,
  kFirstMinePresent = 53,  // to 116
  kBoolCount = 117
};

enum Float : int {            // absolute game times
  kFirstDefenceWaveTime = 1,  // to 4
  kRaiderWindowEnd = 5,
  kFirstMineRearm = 6,  // to 69
  kNextRaiderArrivalCheck = 70,
  kStructureCameraStart = 71,
  kStructureCameraEnd = 72,
  kAttackWave1Time = 73,
  kAttackWave2Time = 74,
  kInspectionDeadline = 75,
  kAttackWave3Time = 76,
  kAttackWave4Time = 77,
  kInspectionMessageAt = 78,
  kFirstHarassAt = 79,
  kFloatCount = 80
};

enum HandleSlot : int {
  kIntroMessage = 0,  // the id of the intro's voice message
  kIntroMarker = 1,
  kEnemyFactory = 4,
  kFirstConvoyTank = 5,  // to 9
  kStructure = 10,
  kPlayer = 11,
  kEnemyRecycler = 12,
  kRecycler = 13,  // team 1's recycler as the engine has it
  kCounterTank = 14,
  kCounterFighter1 = 15,
  kCounterFighter2 = 16,
  kWave1Fighter1 = 17,  // escort of turret slot 1
  kWave1Fighter2 = 18,  // escort of turret slot 2
  kWave1Turret1 = 19,
  kWave1Turret2 = 20,
  kWave2Tank1 = 21,  // escort of turret slot 3
  kWave2Tank2 = 22,  // escort of turret slot 4
  kWave2Turret1 = 23,
  kWave2Turret2 = 24,
  kWave3Fighter1 = 27,
  kWave3Fighter2 = 28,
  kWave4Fighter1 = 31,
  kWave4Fighter2 = 32,
  kHarasser1 = 33,
  kHarasser2 = 34,
  kFirstMine = 36,     // to 99
  kFirstRaider = 100,  // to 102
  kNavVolcano = 105,
  kAttack1Fighter = 107,
  kAttack2Tank = 109,
  kAttack3Fighter1 = 110,
  kAttack3Fighter2 = 111,
  kAttack4Fighter = 113,
  kAttack4Tank = 114,
  kHandleCount = 115
};

enum Int : int { kTickRate = 0, kFrameCount = 1, kDifficulty = 2, kRaiderTarget = 3, kIntCount = 4 };

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);
static_assert(kFirstMinePresent + kMineSpots == kBoolCount);
static_assert(kFirstMineRearm + kMineSpots == kNextRaiderArrivalCheck);
static_assert(kFirstMine + kMineSpots == kFirstRaider);
static_assert(kFirstDefenceWaveSent + kDefenceWaves == kRaidersEnabled);
static_assert(kFirstAttackWaveSent + kAttackWaves == kFirstAttackOrder);

// Handle slots that hold audio-message ids: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kIntroMessage, 1}};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kIntroStarted), "intro started on the first frame"},
    {FromFrame(1), NoneZero(kFirstDefenceWaveTime, kRaiderWindowEnd), "timers set at set-up"},
    {FromFrame(1), NoneZero(kStructureCameraEnd, kFirstHarassAt), "timers set at set-up"},
    {IsSet(kIntroOver), IsSet(kBaseBuilt), "base built as the intro ends"},
    {IsSet(kBaseBuilt), IsSet(kIntroOver), "intro over before the base is built"},
    {IsSet(kBaseBuilt), NoneZero(kFirstMineRearm, Nth(kFirstMineRearm, kMineSpots - 1)),
     "mine timers set with the base"},
    {IsSet(kWavesScheduled), IsSet(kFirstApproachMessage), "approach message before the waves are scheduled"},
    {IsSet(kStructureCameraOver), IsSet(kStructureCameraStarted), "structure camera started before it ends"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla04
