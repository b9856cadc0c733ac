// Tran01's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used. The four course
// lists follow the blocks in the saved game.
#pragma once

#include "Mission.h"

namespace tran01 {

enum Bool : int {
  kFirstFrameDone = 0,
  kBuilt = 1,
  kToldToTakeFighter = 2,
  kCombatPhase = 6,
  kSecondDroneAnnounced = 7,
  kCourseStarted = 8,
  kCourseOneDone = 9,
  kCourseTwoDone = 10,
  kCourseFourEntered = 11,
  kToleranceWidened = 12,
  kFirstDroneReached = 13,
  kWon = 14,
  kCourseThreeDone = 15,
  kStrayLost = 16,
  kBoolCount = 17
};
enum Float : int {
  kWarningTimer = 0,  // the next reminder or stray warning, absolute
  kTolerance = 1,
  kWideningAt = 2,
  kFloatCount = 3
};
enum HandleSlot : int { kFighter = 0, kFirstDrone = 1, kSecondDrone = 2, kHandleCount = 3 };
enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kCourse = 3,  // 0 to 3, 4 once all are flown
  kOpeningMessage = 4,
  kWarnings = 5,
  kPoint = 6,  // in the current course
  kIntCount = 7
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

inline constexpr int kCourseCount = 4;

// The saved ints that have ranges: a load refuses a game outside them. The
// point index is checked against its course once the courses are read.
inline constexpr SavedIntRange kSavedRanges[] = {
    {kCourse, 0, kCourseCount, "course"},
};

}  // namespace tran01
