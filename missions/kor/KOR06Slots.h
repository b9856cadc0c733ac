// KOR06's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace kor06 {

enum Bool : int {
  kFirstFrameDone = 0,
  kRebuildObjectives = 1,
  kWinPending = 2,  // the target is destroyed; the mission is won once its message ends
  kLost = 3,
  kTargetFound = 4,
  kSetPiecesBuilt = 5,
  kWon = 6,
  kMinefieldWarned = 8,
  kArtilleryWarned = 10,
  kInterceptorsSent = 11,
  kFirstReinforcementPointClosed = 12,  // to 15, one per reinforcement point; nothing closes them
  kCounterAttackLaunched = 16,
  kBoolCount = 17
};
enum Float : int {  // absolute game times
  kNextMinelayerCheck = 0,
  kFirstReinforcementCheck = 1,  // to 4, one per reinforcement point
  kPlanChange = 5,
  kFloatCount = 6
};
enum HandleSlot : int {
  kTarget = 1,
  kFirstArtillery = 2,
  kSecondArtillery = 3,
  kFirstTurret = 4,  // to 7
  kSilo = 8,
  kOwnRecycler = 9,
  kFirstMinelayer = 10,  // to 12, the minelayers of "m1" to "m3"
  kHandleCount = 16
};
enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kNextMinePath = 3,  // the minelaying cycle's position: 0 to kMineCycleLength - 1
  kWinMessage = 4,
  kIntCount = 5
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// The minelayers' paths, taken in turn: "s1", "s2", "s3", "m1", "m2", "m3".
inline constexpr int kMineCycleLength = 6;

// The saved ints that have ranges: a load refuses a game outside them.
inline constexpr SavedIntRange kSavedRanges[] = {
    {kNextMinePath, 0, kMineCycleLength - 1, "mine cycle position"},
};
constexpr const auto& DeclaredSavedRanges(Int /*block*/) { return kSavedRanges; }

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kSetPiecesBuilt), "set pieces built on the first frame"},
    {FromFrame(1), NotZero(kNextMinelayerCheck), "minelayer check timed on the first frame"},
    {FromFrame(1), NotZero(kPlanChange), "plan change timed at set-up"},
    {IsSet(kWinPending), IsSet(kWon), "target destroyed with the win pending"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

// The reinforcement points' first checks are due at the host's clock as it
// read on the first frame, set against it in the same frame: a load takes
// them however small.
inline constexpr Float kFloatsAsGiven[] = {kFirstReinforcementCheck, Nth(kFirstReinforcementCheck, 1),
                                           Nth(kFirstReinforcementCheck, 2), Nth(kFirstReinforcementCheck, 3)};
constexpr const auto& DeclaredFloatsAsGiven(Float /*block*/) { return kFloatsAsGiven; }

}  // namespace kor06
