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

}  // namespace orla01
