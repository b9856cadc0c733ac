// KOR01's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace kor01 {

enum Bool : int {
  kFirstFrameDone = 0,
  kDeployedRecyclerMarked = 1,
  kConvoyHalfway = 3,
  kEnemyRecyclerLost = 4,
  kSiloLost = 5,
  kFactoryLost = 6,
  kConvoySpotted = 7,
  kSetPiecesBuilt = 8,
  kWon = 9,
  kConvoyPassedCutOff = 10,
  kWalkerAtCutOff = 11,
  kRecyclerDeployed = 12,
  kOwnRecyclerLost = 13,
  kConvoyOut = 17,
  kCavalryCutOffMessage = 18,
  kCavalryBaseMessage = 20,
  kWinMessageStarted = 26,
  kCavalrySent = 27,
  kCavalryOrdered = 28,
  kCavalryOnPathOne = 29,
  kCavalryOnPathTwo = 30,
  kRecyclerEscaped = 33,
  kFactoryObjectiveDone = 34,
  kSiloObjectiveDone = 35,
  kRebuildObjectives = 36,
  kEscortsRecalled = 37,
  kConvoyTurnedBack = 52,
  kConvoyAtExit = 53,
  kFirstReinforcementSent = 54,  // to 64, one per reinforcement
  kRecyclerLostOnTheRoad = 65,
  kBoolCount = 66
};
enum Float : int {  // absolute game times
  kConvoyDeparture = 0,
  kCavalryArrival = 1,
  kFirstReinforcement = 16,  // to 26
  kFloatCount = 27
};
enum HandleSlot : int {
  kEnemyRecycler = 0,
  kFirstEscort = 1,  // to 5; 6 and 7 hold the two tanks removed at once
  kSilo = 8,
  kFactory = 9,
  kOwnRecycler = 10,
  kDeployGeyser = 12,
  kWalker = 15,
  kNavWalkerCutOff = 18,
  kNavUpperExit = 21,
  kNavMiddleExit = 22,
  kNavLowerExit = 23,
  kNavHomeBase = 24,
  kFirstCavalry = 25,    // to 27
  kFirstScavenger = 30,  // and 31
  kSpotter = 43,
  kNavOutpost = 44,
  kHandleCount = 45
};
enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kPass = 3,
  kCavalryPath = 4,
  kEscapeMessageOne = 5,
  kEscapeMessageTwo = 6,
  kRecyclerLossMessageOne = 7,
  kRecyclerLossMessageTwo = 8,
  kWinMessage = 9,
  kIntCount = 10
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// What every game saved past its first frame holds: a load refuses a game
// that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kSetPiecesBuilt), "set pieces built on the first frame"},
    {FromFrame(1), NoneZero(kConvoyDeparture, kCavalryArrival), "convoy and cavalry timers set at set-up"},
    {FromFrame(1), NoneZero(kFirstReinforcement, LastSlotOf<Float>()), "reinforcement timers set at set-up"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace kor01
