// KOR05's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace kor05 {

enum Bool : int {
  kFirstFrameDone = 0,
  kEnemyRecyclerArrived = 1,
  kRebuildObjectives = 2,
  kIntroCameraRunning = 3,
  kSetPiecesBuilt = 4,
  kWalkerLaunched = 5,
  kWaveTimerStarted = 6,
  kEnemyRecyclerIsTarget = 7,
  kFirstArtilleryRetargeted = 8,
  kSecondArtilleryRetargeted = 9,
  kWon = 10,
  kLost = 11,
  kSecondIntroMessageStarted = 12,
  kArtilleryAndWalkerDestroyed = 14,
  kApcReachedFactory = 15,
  kBoolCount = 16
};
enum Float : int {  // absolute game times
  kWalkerTime = 0,
  kNextWave = 1,
  kNextRaid = 2,
  kEnemyRecyclerArrival = 4,
  kFloatCount = 5
};
enum HandleSlot : int {
  kWalker = 0,
  kFirstArtillery = 1,
  kSecondArtillery = 2,
  kPowerPlantThree = 3,  // at "sblpow3"
  kPowerPlantTwo = 4,    // at "sblpow2"
  kPowerPlantOne = 5,    // at "sblpow1"
  kHangar = 6,
  kFirstApc = 7,
  kSecondApc = 8,
  kOwnRecycler = 11,
  kOwnFactory = 12,
  kFiledWalker = 13,
  kEnemyRecycler = 15,
  kHandleCount = 16
};
enum Int : int { kTickRate = 0, kFrameCount = 1, kDifficulty = 2, kWavesSent = 3, kIntroMessage = 5, kIntCount = 6 };

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// What every game saved past its first frame holds: a load refuses a game
// that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kSetPiecesBuilt), "set pieces built on the first frame"},
    {FromFrame(1), NoneZero(kWalkerTime, kEnemyRecyclerArrival), "timers set at set-up"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace kor05
