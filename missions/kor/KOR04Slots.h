// KOR04's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace kor04 {

// The tug table: tug k (from 0) is handle kFirstTug + k, its relic handle
// kFirstRelic + k, and it has one bool in each of the three columns.
inline constexpr int kTugPlaces = 10;
inline constexpr int kTugsNeededAtStart = 5;

enum Bool : int {
  kFirstFrameDone = 0,
  kRebuildObjectives = 1,
  kFirstTugSentOn = 2,  // to 11: the tug has been sent along "escort"
  kLost = 12,
  kCounterAttackLaunched = 13,
  kCockpitTimerRunOut = 14,
  kWarned = 16,
  kBridgeGroupDestroyed = 17,
  kWon = 18,
  kSetPiecesBuilt = 20,
  kBridgeReached = 21,
  kFirstTugCounted = 22,    // to 31: still counted as alive
  kFirstTugDelivered = 32,  // to 41
  kBoolCount = 42
};
enum Float : int {  // absolute game times
  kFirstFighter = 0,
  kNextTug = 1,
  kSpareTimer = 2,  // set at the start, never read
  kFighterPair = 3,
  kBridgeGroupArrival = 4,
  kCounterAttack = 5,
  kFloatCount = 6
};
enum HandleSlot : int {
  kFirstRelic = 0,  // to 9
  kFirstTug = 10,   // to 19
  kNavBridge = 20,
  kFirstBridgeUnit = 21,  // to 23
  kFirstRocketTank = 27,  // to 30
  kHandleCount = 31
};
enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kTugsNeeded = 3,
  kTugsRegistered = 4,
  kTugsLost = 5,
  kTugsDelivered = 6,
  kIntCount = 7
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);
static_assert(kFirstTugSentOn + kTugPlaces <= kLost && kFirstTugCounted + kTugPlaces == kFirstTugDelivered &&
              kFirstTugDelivered + kTugPlaces == kBoolCount);
static_assert(kFirstRelic + kTugPlaces == kFirstTug && kFirstTug + kTugPlaces == kNavBridge);

// The unit lists, kept in the runs above.
inline constexpr UnitListRun kTugList{kFirstTug, kTugPlaces, kTugsRegistered};

// The saved ints that have ranges: a load refuses a game outside them.
inline constexpr SavedIntRange kSavedRanges[] = {
    {kTugsNeeded, 0, kTugPlaces, "tugs needed"},
    {kTugsRegistered, 0, kTugPlaces, "tug list length"},
};
constexpr const auto& DeclaredSavedRanges(Int /*block*/) { return kSavedRanges; }

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kSetPiecesBuilt), "set pieces built on the first frame"},
    {FromFrame(1), NoneZero(kFirstFighter, kCounterAttack), "timers set at set-up"},
    {FromFrame(1), AtLeast(kTugsNeeded, kTugsNeededAtStart), "tugs needed, set at set-up"},
    {IsSet(kBridgeGroupDestroyed), IsSet(kBridgeReached), "bridge reached before its group fell"},
    {IsClear(kCounterAttackLaunched), EmptySlots(kFirstRocketTank, Nth(kFirstRocketTank, 3)),
     "rocket tanks sent with the counter-attack"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace kor04
