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

}  // namespace tran03
