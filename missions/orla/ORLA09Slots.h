// ORLA09's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here carry nothing; they are saved with the rest.
#pragma once

#include "Mission.h"
#include "SlotFiling.h"

namespace orla09 {

inline constexpr int kRouteCount = 7;

enum Bool : int {
  kFirstFrameDone = 0,
  kOpeningCameraDone = 2,
  kOpeningCameraStarted = 3,
  kRelicTakenCamera = 4,
  kLossCamera = 5,
  kBaseBuilt = 6,
  kFirstNearestPost = 12,  // 12 to 18: the post on "geyser1" ... "geyser7" is nearest the relic
  kEnemyCarries = 19,
  kRelicFree = 20,
  kPlayerCarries = 21,
  kFirstRouteTaken = 22,  // 22 to 28: tug route 1 ... 7 taken
  kFirstSentBack = 30,    // 30 to 35: the tug of route 2 ... 7 sent back to its post
  kReturnOrdered = 37,
  kTugHasRelic = 38,
  kRelicMarked = 39,
  kEscortsFollowRelic = 41,
  kTurretTank1Sent = 46,
  kTurretTank2Sent = 47,
  kTurretTank3Defending = 48,
  kTurretTank1Defending = 49,
  kTurretTank2Defending = 50,
  kArtillery1Defending = 51,
  kArtillery2Defending = 52,
  kArtillery3Defending = 53,
  kArtillery1Sent = 54,
  kArtillery2Sent = 55,
  kArtillery3Sent = 56,
  kRouteChosen = 57,
  kFighter1Following = 58,
  kFighter2Following = 59,
  kLightTank1Following = 60,
  kLightTank2Following = 61,
  kSecondPlanGiven = 64,
  kEnded = 67,  // a win or loss is under way
  kCarrierAttacked = 68,
  kRelicTakenAnnounced = 69,
  kBoolCount = 72
};

enum Float : int {  // absolute game times
  kRelicTakenCameraEnd = 0,
  kUnusedTimer1 = 1,  // 1 to 6: set by the first frame, read by nothing
  kUnusedTimer2 = 2,
  kUnusedTimer3 = 3,
  kUnusedFour = 4,
  kUnusedTimer5 = 5,
  kUnusedTimer6 = 6,
  kNextArtillery1Arrival = 7,
  kNextArtillery2Arrival = 8,
  kNextArtillery3Arrival = 9,
  kNextTurretTank1Arrival = 10,
  kNextTurretTank2Arrival = 11,
  kNextRelicRepair = 12,
  kNextArtilleryStrike = 13,
  kFloatCount = 14
};

enum HandleSlot : int {
  kWaitedMessage = 0,  // the id of the message playing: the opening's, then the loss's
  kSpinner = 1,
  kPlayer = 2,
  kTug = 3,
  kRelicCarrier = 4,
  kRelic = 5,
  kNavRelicSite = 6,
  kNavKorBase = 7,
  kNavDropZone = 8,
  kArtillery1 = 9,  // 9 to 11
  kArtillery2 = 10,
  kArtillery3 = 11,
  kTurretTank1 = 12,  // 12 to 14
  kTurretTank2 = 13,
  kTurretTank3 = 14,
  kEnemyRecycler = 15,  // team 2's recycler as the engine has it
  kEnemyFactory = 16,   // team 2's factory as the engine has it
  kOwnRecycler = 17,    // team 1's recycler as the engine has it
  kFighter1 = 18,
  kFighter2 = 19,
  kLightTank1 = 20,
  kLightTank2 = 21,
  kPost1GeyserTap = 22,
  kPost3GeyserTap = 23,
  kFirstPost = 24,  // 24 to 30: the taps on "geyser1" to "geyser7"
  kHowitzer1 = 31,
  kHowitzer2 = 32,
  kHandleCount = 33
};

enum Int : int { kTickRate = 0, kFrameCount = 1, kDifficulty = 2, kIntCount = 4 };

// The runs of slots that units entering the world are filed into.
inline constexpr SlotRun kArtillery{kArtillery1, 3};
inline constexpr SlotRun kTurretTanks{kTurretTank1, 3};
inline constexpr SlotRun kFighters{kFighter1, 2};
inline constexpr SlotRun kLightTanks{kLightTank1, 2};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);
static_assert(kFirstNearestPost + kRouteCount <= kEnemyCarries && kFirstRouteTaken + kRouteCount <= 29 &&
              kFirstPost + kRouteCount == kHowitzer1);

// Handle slots that hold audio-message ids: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kWaitedMessage, 1}};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kOpeningCameraStarted), "opening camera started on the first frame"},
    {FromFrame(1), NoneZero(kRelicTakenCameraEnd, kUnusedTimer6), "timers set at set-up"},
    {FromFrame(1), NotZero(kNextArtilleryStrike), "artillery strike timed at set-up"},
    {IsSet(kOpeningCameraDone), IsSet(kBaseBuilt), "base built as the opening camera ends"},
    {IsSet(kBaseBuilt), IsSet(kOpeningCameraDone), "opening camera over before the base is built"},
    {IsSet(kBaseBuilt), NoneZero(kNextArtillery1Arrival, kNextRelicRepair), "timers set with the base"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla09
