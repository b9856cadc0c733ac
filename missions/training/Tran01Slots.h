// Tran01's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used. The four course
// lists follow the blocks in the saved game.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Mission.h"
#include "SavedParts.h"
#include "SavedRecord.h"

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
constexpr const auto& DeclaredSavedRanges(Int /*block*/) { return kSavedRanges; }

// A course point, saved as it is: x then z, 8 bytes.
struct CoursePoint {
  float x;
  float z;
};
static_assert(sizeof(CoursePoint) == 8);

// A course longer than this is flown only this far; a saved game that
// claims more points for a course is refused.
inline constexpr int kMaxCoursePoints = 4096;

// What the course lists are saved from and read into: the mission's courses,
// and its ints, which hold the course flown and the point reached in it.
struct CourseLists {
  std::vector<CoursePoint>* courses;
  int* ints;
};

// The record after the blocks: for each course k from 1, "course k point
// count" (0 to kMaxCoursePoints) and "course k points", each point a number;
// the point index must then lie within the course it indexes, so that a
// stream read out of step shows there.
inline const SavedRecord kCourseLists = [] {
  SavedRecord r{.name = "Tran01's course lists"};
  for (int k = 0; k < kCourseCount; ++k) {
    const std::string course = "course " + std::to_string(k + 1);
    AddPointList<CoursePoint>(
        r, [k](void* o) -> std::vector<CoursePoint>& { return static_cast<CourseLists*>(o)->courses[k]; },
        {.name = course + " point count", .high = kMaxCoursePoints},
        {.name = course + " points", .elementName = course + " point"}, true);
  }
  r.checks.push_back({.needs = static_cast<int>(r.parts.size()) - 1,
                      .before = static_cast<int>(r.parts.size()),
                      .run = [](void* o, PartReader& reader) {
                        const CourseLists& lists = *static_cast<CourseLists*>(o);
                        const auto& course = lists.courses[std::min(lists.ints[kCourse], kCourseCount - 1)];
                        reader.Within("point index, int 6", lists.ints[kPoint], 0,
                                      std::max(0, static_cast<int>(course.size()) - 1));
                      }});
  return r;
}();

// What every game saved past its first frame holds: a load refuses a game
// that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kBuilt), "course built on the first frame"},
    {FromFrame(1), NotZero(kTolerance), "tolerance set at set-up"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace tran01
