// Tran02's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace tran02 {

enum Bool : int {
  kFirstFrameDone = 0,
  kTurretLost = 1,
  kDeselectedAtRange = 2,
  kBuilt = 3,
  kAtRange = 13,
  kSelectionOpen = 16,
  kSelected = 17,
  kSelectedAgain = 19,
  kEngaged = 20,
  kWon = 21,
  kBoolCount = 23
};
enum Float : int {
  kPromptAt = 0,    // the selection prompt, absolute; kNever once given
  kReminderAt = 1,  // the next reminder, absolute; kNever when none is due
  kFloatCount = 2
};
enum HandleSlot : int { kTurret = 2, kRangeNav = 3, kDrone = 4, kSecondDrone = 5, kHandleCount = 6 };
enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kReminderStep = 4,  // 1 to 8, the line the reminder repeats
  kIntCount = 6
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kBuilt), "turret and drones built on the first frame"},
    {FromFrame(1), NoneZero(kPromptAt, kReminderAt), "timers set at set-up"},
    {IsSet(kSelected), IsSet(kSelectionOpen), "selection step opened before the turret is selected"},
    {IsSet(kDeselectedAtRange), IsSet(kSelected), "turret selected before it is deselected"},
    {IsSet(kAtRange), IsSet(kSelected), "turret selected before it reaches the range"},
    {IsSet(kSelectedAgain), IsSet(kAtRange), "turret at the range before it is selected again"},
    {IsSet(kEngaged), IsSet(kSelectedAgain), "turret selected again before the engage order"},
    {IsSet(kWon), IsSet(kEngaged), "engage order before the win"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace tran02
