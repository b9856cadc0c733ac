// Playground01's saved slots. Their positions are the layout of its saved
// games: every value is written out, and a new slot takes a new number. The
// sandbox keeps no floats, counts no frames and holds its difficulty in int 1.
#pragma once

#include "Mission.h"

namespace playground01 {

enum Bool : int {
  kFirstFrameDone = 0,
  kBasesBuilt = 1,
  kScrapFieldsLaid = 2,
  kFirstEggStep = 3,  // the five egg steps seen, in order: bools 3 to 7
  kEggSteps = 5,
  kLastEggStep = kFirstEggStep + kEggSteps - 1,
  kEggActivated = 8,
  kRewardHeld = 9,  // never set: the reward runs while it is clear
  kRewardLine1Started = 10,
  kRewardLine2Started = 11,
  kRewardGiven = 12,
  kBoolCount = 13
};
enum Float : int { kFloatCount = 0 };
enum HandleSlot : int {
  kRewardedPlayer = 0,
  kTeam5Recycler = 1,
  kTeam7Recycler = 2,
  kFirstEggGeyser = 3,  // at "spgeyser1" to "spgeyser6": handles 3 to 8
  kEggGeysers = 6,
  kFirstEggScrapMine = 9,  // at "spwnscr1" to "spwnscr3": handles 9 to 11
  kEggScrapMines = 3,
  kRewardLine1 = 12,  // audio-message ids, not objects
  kRewardLine2 = 13,
  kHandleCount = 14
};
enum Int : int { kTickRate = 0, kDifficulty = 1, kIntCount = 2 };

static_assert(kFirstFrameDone == SandboxSlots::kFirstFrameDone && kTickRate == SandboxSlots::kTickRate &&
              kDifficulty == SandboxSlots::kDifficulty);
static_assert(kLastEggStep == 7 && kFirstEggScrapMine == kFirstEggGeyser + kEggGeysers &&
              kRewardLine1 == kFirstEggScrapMine + kEggScrapMines);

// Handle slots that hold audio-message ids: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kRewardLine1, kRewardLine2 - kRewardLine1 + 1}};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// What one latch of a saved game says of another and of the handle slots
// its step fills: a load refuses a game that breaks one. The sandbox counts
// no frames, so its latches answer for one another.
inline constexpr SavedImplication kSavedImplications[] = {
    {IsSet(kScrapFieldsLaid), IsSet(kBasesBuilt), "bases built before the scrap fields"},
    {IsSet(kFirstEggStep), IsSet(kBasesBuilt), "bases built before the first egg step"},
    {IsSet(Nth(kFirstEggStep, 1)), IsSet(kFirstEggStep), "egg step 1 seen before step 2"},
    {IsSet(Nth(kFirstEggStep, 2)), IsSet(Nth(kFirstEggStep, 1)), "egg step 2 seen before step 3"},
    {IsSet(Nth(kFirstEggStep, 3)), IsSet(Nth(kFirstEggStep, 2)), "egg step 3 seen before step 4"},
    {IsSet(kLastEggStep), IsSet(Nth(kFirstEggStep, 3)), "egg step 4 seen before step 5"},
    {IsSet(kEggActivated), IsSet(kLastEggStep), "egg steps seen before the egg"},
    {IsSet(kRewardLine1Started), IsSet(kEggActivated), "egg activated before the reward"},
    {IsSet(kRewardLine2Started), IsSet(kRewardLine1Started), "first reward line before the second"},
    {IsSet(kRewardGiven), IsSet(kRewardLine2Started), "reward lines before the reward"},
    {IsClear(kEggActivated), EmptySlots(kTeam5Recycler, Nth(kFirstEggScrapMine, kEggScrapMines - 1)),
     "egg's recyclers, geysers and scrap mines built with it"},
    {IsClear(kRewardLine1Started), EmptySlots(kRewardLine1, kRewardLine1), "first reward line's id"},
    {IsClear(kRewardLine2Started), EmptySlots(kRewardLine2, kRewardLine2), "second reward line's id"},
    {IsClear(kRewardGiven), EmptySlots(kRewardedPlayer, kRewardedPlayer), "player rewarded with the reward"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace playground01
