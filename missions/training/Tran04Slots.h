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

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kBuilt), "exercise built on the first frame"},
    {IsSet(kRecyclerDeployed), IsSet(kRecyclerSelected), "recycler selected before it deploys"},
    {IsSet(kRecyclerSelectedAgain), IsSet(kRecyclerDeployed), "recycler deployed before it is selected again"},
    {IsSet(kRecyclerSelectedAgain), IsSet(kRecyclerSelectedAgainToo), "both marks of the recycler selected again"},
    {IsSet(kRecyclerSelectedAgainToo), IsSet(kRecyclerSelectedAgain), "both marks of the recycler selected again"},
    {IsSet(kRecyclerDeselected), IsSet(kRecyclerSelectedAgain), "recycler selected again before it is let go"},
    {IsSet(kRecyclerDeselected), NotZero(kStepTimer), "step timer set as the recycler is let go"},
    {IsSet(kCameraSelected), IsSet(kRecyclerDeselected), "recycler let go before the camera is selected"},
    {IsSet(kFighterLessonStarted), IsSet(kCameraSelected), "camera selected before the fighter lesson"},
    {IsSet(kFighterLessonStarted), IsSet(kFighterFiled), "fighter filed before its lesson"},
    {IsSet(kFighterSelected), IsSet(kFighterLessonStarted), "fighter lesson started before the fighter is selected"},
    {IsSet(kFighterDeselectionLineGiven), IsSet(kFighterSelected), "fighter selected before it is let go"},
    {IsSet(kFighterShotAt), IsSet(kFighterSelected), "fighter selected before it is shot at"},
    {IsSet(kNearSecondDrone), IsSet(kFirstDroneDestroyed), "first drone destroyed before the second is neared"},
    {IsSet(kSecondDroneTargeted), IsSet(kNearSecondDrone), "second drone neared before it is targeted"},
    {IsSet(kFighterSelectedAtDrone), IsSet(kSecondDroneTargeted), "second drone targeted before the fighter is sent"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace tran04
