// Tran04's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace tran04 {

enum Bool : int {
  kFirstFrameDone = 0,
  kFactoryFiled = 1,
  kFighterFiled = 2,
  kBuilt = 3,
  kRecyclerSelected = 4,
  kRecyclerDeployed = 5,
  kRecyclerSelectedAgain = 9,
  kRecyclerDeselected = 10,
  kCameraSelected = 11,
  kFighterLessonStarted = 12,
  kFighterSelected = 13,
  kFighterDeselectionLineGiven = 14,
  kFirstDroneDestroyed = 15,
  kNearSecondDrone = 16,
  kSecondDroneTargeted = 17,
  kFighterSelectedAtDrone = 18,
  kEnded = 19,                     // the win or the loss, whichever came first
  kRecyclerSelectedAgainToo = 20,  // set with kRecyclerSelectedAgain; nothing reads it
  kFighterShotAt = 21,
  kBoolCount = 23
};
enum Float : int {
  kStepTimer = 1,  // when the waiting step is due, absolute; kNever when idle
  kFloatCount = 2
};
enum HandleSlot : int {
  kPlayer = 0,  // read afresh every frame
  kFirstDrone = 1,
  kSecondDrone = 2,
  kRecycler = 3,
  kFactory = 4,
  kNavCamera = 5,
  kFighter = 6,
  kHandleCount = 8
};
enum Int : int { kTickRate = 0, kFrameCount = 1, kDifficulty = 2, kIntCount = 13 };

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

}  // namespace tran04
