// Tran03's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace tran03 {

enum Bool : int {
  kFirstFrameDone = 0,
  kScavengerFiled = 1,
  kBuilt = 2,
  kRecyclerSelected = 14,
  kUndeployed = 15,
  kNearGoal = 16,
  kSelectedNearGoal = 17,
  kDeployedAtGoal = 18,
  kSelectedAfterDeploying = 19,
  kAttackLaunched = 20,
  kFighterDestroyed = 21,
  kWon = 22,
  kLost = 23,
  kBoolCount = 25
};
enum Float : int { kUnused = 0, kFloatCount = 1 };
enum HandleSlot : int { kScavenger = 0, kFighter = 1, kGoalTap = 2, kRecycler = 3, kHandleCount = 4 };
enum Int : int { kTickRate = 0, kFrameCount = 1, kDifficulty = 2, kIntCount = 4 };

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kBuilt), "recycler and fighter built on the first frame"},
    {FromFrame(1), NotZero(kUnused), "float set at set-up"},
    {IsClear(kScavengerFiled), EmptySlots(kScavenger, kScavenger), "scavenger filed with its latch"},
    {IsSet(kUndeployed), IsSet(kRecyclerSelected), "recycler selected before it is undeployed"},
    {IsSet(kNearGoal), IsSet(kUndeployed), "recycler undeployed before it nears the goal"},
    {IsSet(kSelectedNearGoal), IsSet(kNearGoal), "recycler near the goal before it is selected there"},
    {IsSet(kDeployedAtGoal), IsSet(kNearGoal), "recycler near the goal before it deploys there"},
    {IsSet(kSelectedAfterDeploying), IsSet(kDeployedAtGoal), "recycler deployed before it is selected again"},
    {IsSet(kAttackLaunched), IsSet(kDeployedAtGoal), "recycler deployed before the attack"},
    {IsSet(kAttackLaunched), IsSet(kScavengerFiled), "scavenger filed before the attack"},
    {IsSet(kFighterDestroyed), IsSet(kAttackLaunched), "attack launched before the fighter falls"},
    {IsSet(kWon), IsSet(kFighterDestroyed), "fighter destroyed before the win"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace tran03
