// The facts a mission's slots header builds its saved implications from
// (SPMission.h's SavedImplication), each on slots of its own block:
//
//   inline constexpr SavedImplication kSavedImplications[] = {
//       {FromFrame(1), IsSet(kBaseBuilt), "base built on the first frame"},
//       {IsSet(kWon), IsSet(kBaseBuilt), "base built before the win"},
//       {FromFrame(1), NoneZero(kFirstTimer, kLastTimer), "timers set at set-up"},
//       {FromFrame(1), NotZero(kTimer), "timer set at set-up"},
//       {IsClear(kEggActivated), EmptySlots(kFirstEggGeyser, kLastEggGeyser), "egg geysers built with the egg"},
//   };
//   constexpr const auto& DeclaredImplications(Bool) { return kSavedImplications; }
//
// A slot of another block does not compile, nor does a run that reaches past
// its block; Mission checks the slots against the mission's own blocks.
#pragma once

#include "SPMission.h"
#include "SlotKinds.h"

// The frame count is `frame` or more: the mission's own count of its frames.
consteval SavedFact FromFrame(int frame) {
  return SavedFact{.kind = SavedFact::Kind::kFrameCountAtLeast, .value = frame};
}

template <BoolSlotEnum B>
consteval SavedFact IsSet(B slot) {
  return SavedFact{.kind = SavedFact::Kind::kBoolSet, .first = slot, .last = slot};
}

template <BoolSlotEnum B>
consteval SavedFact IsClear(B slot) {
  return SavedFact{.kind = SavedFact::Kind::kBoolClear, .first = slot, .last = slot};
}

template <IntSlotEnum I>
consteval SavedFact AtLeast(I slot, int value) {
  return SavedFact{.kind = SavedFact::Kind::kIntAtLeast, .first = slot, .last = slot, .value = value};
}

// Floats from `first` to `last` (both included), none of them 0.0: timers
// armed, or disarmed to a time far off.
template <FloatSlotEnum F>
consteval SavedFact NoneZero(F first, F last) {
  if (last < first || !RunFits(first, last - first + 1)) DeclaredRunLiesOutsideItsBlock();
  return SavedFact{.kind = SavedFact::Kind::kFloatsNoneZero, .first = first, .last = last};
}
template <FloatSlotEnum F>
consteval SavedFact NotZero(F slot) {
  return NoneZero(slot, slot);
}

// Handle slots from `first` to `last` (both included) that all hold 0, as
// saved: nothing was filed into them yet.
template <HandleSlotEnum H>
consteval SavedFact EmptySlots(H first, H last) {
  if (last < first || !RunFits(first, last - first + 1)) DeclaredRunLiesOutsideItsBlock();
  return SavedFact{.kind = SavedFact::Kind::kHandlesEmpty, .first = first, .last = last};
}
