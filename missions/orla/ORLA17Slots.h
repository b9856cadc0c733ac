// ORLA17's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number.
#pragma once

#include "Mission.h"

namespace orla17 {

inline constexpr int kUnitCapacity = 128;
inline constexpr int kTaps = 4;
inline constexpr int kAmbushPairs = 3;
inline constexpr int kTimedAliens = 3;
inline constexpr int kDontGoGroups = 3;
inline constexpr int kRaiders = 4;
inline constexpr int kLateMessages = 4;

enum Bool : int {
  kFirstFrameDone = 0,
  kTapsExist = 2,  // nothing else runs until they do
  kTakeOffOrbitOver = 3,
  kEvacuateNewUnits = 4,
  kEvacuationCameraSecondPhase = 5,
  kOpeningStarted = 6,
  kShotOpencam3 = 7,
  kShotOpencam1 = 8,
  kShotOpencam2 = 9,
  kFirstAmbushPairReleased = 10,  // 10-12
  kMapBuilt = 16,
  kTapsDown = 18,
  kTransportFound = 19,
  kReturnAmbushReleased = 20,
  kWon = 21,
  kFirstTimedAlienReleased = 23,  // 23-25
  kRebuildObjectives = 26,
  kDontGoWarned = 27,
  kFirstDontGoGroupReleased = 28,  // 28-30
  kDeadlinePassed = 32,            // the take-off sequence
  kEndingIssued = 33,              // the cockpit-timer loss or the win
  kEvacuating = 35,
  kRecyclerLossIssued = 40,
  kOpeningOver = 41,
  kTransportDestroyed = 42,
  kThreeTapsMessage = 43,
  kTwoTapsMessage = 44,
  kOneTapMessage = 45,
  kRaidStarted = 47,
  kBoolCount = 48
};

enum Float : int {  // absolute game times unless said
  kTakeOffEnd = 0,
  kSkyReference = 1,
  kEvacuationCommandsEnd = 2,
  kEvacuationCameraTurn = 3,
  kFirstTimedAlien = 5,  // 5-7
  kDeadline = 8,
  kFirstLateMessage = 9,  // 9-12
  kRaid = 13,
  kNextEarthQuake = 14,
  kNextHealthTick = 15,
  kNextNearestEnemy = 16,
  kEvacuationCameraHeight = 17,  // a length, not a time
  kFloatCount = 18
};

enum HandleSlot : int {
  kFirstUnit = 0,  // 0-127: the player's units (count: kUnitCount)
  kFactory = 128,
  kArmory = 129,
  kEvacuationTransport = 130,
  kAlienTransport = 131,
  kRecycler = 132,
  kPlayer = 133,
  kTransportNearestEnemy = 134,
  kFirstTap = 135,  // 135-138
  kAmbushPair1 = 139,
  kAmbushPair1Second = 141,
  kAmbushPair2 = 144,
  kAmbushPair2Second = 146,
  kAmbushPair3 = 147,
  kAmbushPair3Second = 149,
  kOpeningMessage = 163,  // a message id, kept as saved through a load
  kNavHomeBase = 164,
  kTimedAlien1 = 165,
  kTimedAlien2 = 168,
  kTimedAlien3 = 171,
  kDontGo1 = 174,
  kDontGo1Second = 175,
  kDontGo2 = 178,
  kDontGo2Second = 179,
  kDontGo3 = 182,
  kDontGo3Second = 183,
  kFirstRaider = 186,  // 186-189
  kReturnAmbusher = 190,
  kScrapCam = 193,
  kScrapCam2 = 194,
  kHandleCount = 195
};

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kUnitCount = 3,
  kOpeningHeight = 4,
  kTapsStanding = 5,
  kQuakeStrength = 6,
  kQuakeUpdates = 7,
  kFogRed = 8,
  kFogGreen = 9,
  kFogBlue = 10,
  kFogNear = 11,
  kFogFar = 12,
  kIntCount = 13
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);
static_assert(kFirstUnit + kUnitCapacity == kFactory && kFirstTap + kTaps == kAmbushPair1);
static_assert(kFirstRaider + kRaiders == kReturnAmbusher && kFirstLateMessage + kLateMessages == kRaid);

// The unit lists, kept in the runs above.
inline constexpr UnitListRun kUnitList{kFirstUnit, kUnitCapacity, kUnitCount};

// Handle slots that hold audio-message ids: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kOpeningMessage, 1}};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// The saved ints that have ranges: a load refuses a game outside them.
inline constexpr SavedIntRange kSavedRanges[] = {
    {kUnitCount, 0, kUnitCapacity, "unit list length"},
};
constexpr const auto& DeclaredSavedRanges(Int /*block*/) { return kSavedRanges; }

// What every game saved past its first frame holds: a load refuses a game
// that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kMapBuilt), "map built on the first frame"},
    {FromFrame(1), NoneZero(kTakeOffEnd, kEvacuationCommandsEnd), "take-off timers set at set-up"},
    {FromFrame(1), NoneZero(kFirstTimedAlien, kNextNearestEnemy), "timers set at set-up and on the first frame"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla17
