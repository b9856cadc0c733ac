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

}  // namespace playground01
