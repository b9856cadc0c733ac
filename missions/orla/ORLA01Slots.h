// ORLA01's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number.
#pragma once

#include "Mission.h"

namespace orla01 {

enum Bool : int {
  kFirstFrameDone = 0,
  kSetPiecesBuilt = 1,
  kFirstIntroCamera = 2,
  kStartIntroTankDrive = 3,  // cleared on the frame it is used
  kSecondIntroCamera = 4,
  kFirstScavengerFiled = 5,
  kFirstFighterFiled = 6,
  kMarkedScrapReached = 7,
  kOpeningObjectivesClosed = 8,
  kScavengerFallsBack = 9,
  kSecondScavengerSent = 10,
  kFighterPhase = 11,
  kRepeatingFighters = 12,
  kWon = 13,   // waiting for the win message to end
  kLost = 14,  // waiting for the fail message to end
  kStartingScrapGiven = 15,
  kRecyclerHandedOver = 16,
  kBoolCount = 17
};

enum Float : int {  // absolute game times
  kNextFighter = 0,
  kNextHealing = 1,
  kAmbushAt = 2,
  kFloatCount = 3
};

enum HandleSlot : int {
  kPlayer = 0,
  kWaitedMessage = 1,  // the id of the audio message the script waits on
  kGeyser = 2,
  kRecycler = 3,  // team 1's recycler as the engine has it, once the scrap is given
  kHangar = 4,
  kBunker = 5,
  kMbld = 6,
  kNavOutpost = 7,
  kNavScrapField = 8,
  kLander = 9,
  kIntroTank = 10,
  kFirstScavenger = 11,
  kSecondScavenger = 12,
  kMarkedScrap = 13,
  kHandleCount = 14
};

enum Int : int { kTickRate = 0, kFrameCount = 1, kDifficulty = 2, kIntCount = 3 };

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// Handle slots that hold audio-message ids: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kWaitedMessage, 1}};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kSetPiecesBuilt), "set pieces built on the first frame"},
    {FromFrame(1), NoneZero(kNextHealing, kAmbushAt), "timers set at set-up"},
    {IsSet(kRecyclerHandedOver), NotZero(kNextFighter), "fighter timer set as the recycler is handed over"},
    {IsSet(kMarkedScrapReached), IsSet(kFirstScavengerFiled), "first scavenger filed before it reaches the scrap"},
    {IsSet(kFighterPhase), IsSet(kFirstFighterFiled), "first fighter filed before the fighter phase"},
    {IsSet(kRepeatingFighters), IsSet(kFighterPhase), "fighter phase begun before the repeating fighters"},
    {IsSet(kScavengerFallsBack), IsSet(kRepeatingFighters), "repeating fighters before the scavenger falls back"},
    {IsSet(kSecondScavengerSent), IsSet(kOpeningObjectivesClosed),
     "opening objectives closed before the second scavenger"},
    {IsSet(kWon), IsSet(kSecondScavengerSent), "second scavenger sent before the win"},
    {IsClear(kFirstScavengerFiled), EmptySlots(kFirstScavenger, kFirstScavenger),
     "first scavenger filed with its latch"},
    {IsClear(kSecondScavengerSent), EmptySlots(kSecondScavenger, kSecondScavenger), "second scavenger built when sent"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla01
