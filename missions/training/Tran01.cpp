// The first training mission: a flying course, then a combat exercise. The
// player takes a training fighter through four courses (the map's paths
// "path_1" to "path_4") while a count-up cockpit timer runs, keeping within a
// tolerance of the next course point; straying, or idling at the start,
// draws warnings, and the fifth loses. After the last course two target
// drones are to be destroyed; when both are gone the mission is won.
//
// The course points are read from the map once and travel with the saved
// game after the variable blocks, so that a loaded game flies the same
// courses. Built only as the editor's Training01Editor.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "MissionKit.h"
#include "Placement.h"
#include "SavedCounters.h"
#include "SetPieces.h"
#include "Tran01Slots.h"

namespace {

using namespace tran01;

constexpr int kDroneTeam = kEnemyTeam;

constexpr int kLastCourse = kCourseCount - 1;
constexpr int kPylonCount = 122;

constexpr float kStartTolerance = 40.0f;
constexpr float kToleranceWidening = 1.5f;
constexpr float kDroneReach = 80.0f;

// Seconds.
constexpr float kFirstReminderDelay = 30.0f;
constexpr float kReminderInterval = 20.0f;
constexpr float kStrayWarningInterval = 15.0f;
constexpr float kWideningDelay = 5.0f;
constexpr float kWideningQuiet = 45.0f;
constexpr float kStrayLossDelay = 5.0f;
constexpr float kEndDelay = 10.0f;

constexpr int kWarningsAllowed = 4;
// The cockpit timer counts up from 0, warns at 300 s and alerts at 240 s.
constexpr int kTimerStart = 0;
constexpr int kTimerWarn = 300;
constexpr int kTimerAlert = 240;

constexpr const char* kLossDebriefing = "misn01l1.des";

class Tran01 : public Mission<kBoolCount, kFloatCount, kHandleCount, kIntCount> {
 public:
  void FirstFrameSetup() override {
    StandardFirstFrameSetup();
    floats_[kTolerance] = kStartTolerance;
  }

  Trailing TrailingRecord() override { return {&kCourseLists, &savedLists_}; }
  void ObjectAdded(Handle h) override;
  void Update() override;

 private:
  // The per-frame script, one step each, in the order Update runs them.
  void BuildCourse();
  void WaitAtTheStart();
  void FlyCourse();
  void WidenTolerance();
  void EnterCourseFour();
  void RunCombat();
  void CheckWarningsExhausted();

  void ReadCoursesFromMap();
  [[nodiscard]] bool CourseStepRuns() const;
  void FinishCourse();
  void WarnOfStraying();

  [[nodiscard]] float DistanceToPoint(const CoursePoint& p) const {
    return std::sqrt((p.x - player_.x) * (p.x - player_.x) + (p.z - player_.z) * (p.z - player_.z));
  }
  [[nodiscard]] bool NearFirstPoint(int course) const {
    return !courses_[course].empty() && DistanceToPoint(courses_[course][0]) < floats_[kTolerance];
  }
  [[nodiscard]] bool InFighter() const { return playerHandle_ == handles_[kFighter]; }

  std::vector<CoursePoint> courses_[kCourseCount];
  CourseLists savedLists_{courses_, ints_};

  // Read afresh every frame.
  Handle playerHandle_ = 0;
  Vector player_{};
};

// ---- filing new objects ----

void Tran01::ObjectAdded(Handle h) { EnterAndApplySkill(h); }

// ---- the frame ----

void Tran01::Update() {
  StandardFramePrologue();
  playerHandle_ = GetPlayerHandle();
  player_ = Vector{};
  GetPosition(playerHandle_, player_);

  BuildCourse();
  WaitAtTheStart();
  FlyCourse();
  WidenTolerance();
  EnterCourseFour();
  RunCombat();
  CheckWarningsExhausted();
}

void Tran01::BuildCourse() {
  if (bools_[kBuilt]) return;
  handles_[kFighter] = PlaceAtPath("avfigh", kPlayerTeam, "avfigh", Degrees(55), PlacementOptions{.noPilot = true});
  ints_[kOpeningMessage] = AudioMessage("misn0101.wav", false);
  ReadCoursesFromMap();
  for (int k = 1; k <= kPylonCount; ++k) {
    char path[kNameSize];
    std::snprintf(path, sizeof path, "pylon%d", k);
    BuildObject("nparr2", kPlayerTeam, path);
  }
  handles_[kFirstDrone] = PlaceAtPath("avtest", kDroneTeam, "svturr0", Degrees(225));
  handles_[kSecondDrone] = PlaceAtPath("avtest", kDroneTeam, "svturr1", Degrees(135));
  BuildObject("apQXRammo", kNeutralTeam, "apammo1");
  BuildObject("apQXRammo", kNeutralTeam, "apammo2");
  bools_[kBuilt] = true;
  ArmTimer(kWarningTimer, kFirstReminderDelay);
  AddObjectiveLine("misn0101.otf");
  AddObjectiveLine("misn0103.otf");
  ints_[kWarnings] = 0;
}

// A path the map lacks, or cannot give, leaves its course empty.
void Tran01::ReadCoursesFromMap() {
  for (int k = 0; k < kCourseCount; ++k) {
    std::vector<CoursePoint>& course = courses_[k];
    course.clear();
    char name[kNameSize];
    std::snprintf(name, sizeof name, "path_%d", k + 1);
    int count = 0;
    if (!GetPathPoints(name, count, nullptr) || count <= 0) continue;
    if (count > kMaxCoursePoints) count = kMaxCoursePoints;
    std::vector<float> pairs(static_cast<size_t>(count) * 2);
    if (!GetPathPoints(name, count, pairs.data())) continue;
    for (int i = 0; i < count && i < kMaxCoursePoints; ++i) {
      course.push_back(CoursePoint{pairs[2 * static_cast<size_t>(i)], pairs[2 * static_cast<size_t>(i) + 1]});
    }
  }
}

// Idling before the start draws a reminder (and a warning) every 20 s.
void Tran01::WaitAtTheStart() {
  if (bools_[kCourseStarted]) return;
  if (Passed(kWarningTimer)) {
    ArmTimer(kWarningTimer, kReminderInterval);
    ShowObjectives({{"misn0101.otf", Goal::kDone}});
    CountUp(ints_[kWarnings]);
  }
  if (!NearFirstPoint(0)) return;
  if (!InFighter() && !bools_[kToldToTakeFighter]) {
    bools_[kToldToTakeFighter] = true;
    StopAudioMessage(ints_[kOpeningMessage]);
    AudioMessage("misn0122.wav", false);
  } else {
    ShowObjectives({{"misn0101.otf", Goal::kDone}, {"misn0103.otf", Goal::kOpen}});
  }
  StartCockpitTimerUp(kTimerStart, kTimerWarn, kTimerAlert);
  floats_[kWarningTimer] = 0.0f;
  ints_[kWarnings] = 0;
  bools_[kCourseStarted] = true;
  ints_[kPoint] = 0;
}

bool Tran01::CourseStepRuns() const {
  switch (ints_[kCourse]) {
    case 0:
      return bools_[kCourseStarted] && !bools_[kCourseOneDone] && InFighter();
    case 1:
      return bools_[kCourseOneDone] && !bools_[kCourseTwoDone];
    case 2:
      return bools_[kCourseTwoDone] && !bools_[kCourseThreeDone];
    case 3:
      return bools_[kCourseFourEntered] && !bools_[kCombatPhase];
    default:
      return false;
  }
}

// The player keeps to the point ahead; once the point after it is nearer,
// that one is next. A course with no point after the current one (too short,
// or an index a saved game left outside it) is over.
void Tran01::FlyCourse() {
  if (!CourseStepRuns()) return;
  const std::vector<CoursePoint>& course = courses_[ints_[kCourse]];
  const int size = static_cast<int>(course.size());
  int& point = ints_[kPoint];
  if (point < 0 || point >= size - 1) {
    FinishCourse();
    return;
  }
  const float d = DistanceToPoint(course[static_cast<size_t>(point)]);
  if (d > floats_[kTolerance] && Passed(kWarningTimer)) WarnOfStraying();
  if (DistanceToPoint(course[static_cast<size_t>(point) + 1]) < d) {
    ++point;
    if (point == size - 1) FinishCourse();
  }
}

// A warning while both drones are already gone loses at once.
void Tran01::WarnOfStraying() {
  AudioMessage("misn0103.wav", false);
  if (!Alive(kFirstDrone) && !Alive(kSecondDrone) && !bools_[kStrayLost]) {
    bools_[kStrayLost] = true;
    EndMission(Ending::kLoss, kLossDebriefing, kStrayLossDelay);
  }
  CountUp(ints_[kWarnings]);
  ArmTimer(kWarningTimer, kStrayWarningInterval);
}

void Tran01::FinishCourse() {
  switch (ints_[kCourse]) {
    case 0:
      bools_[kCourseOneDone] = true;
      break;
    case 1:
      bools_[kCourseTwoDone] = true;
      AudioMessage("misn0104.wav", false);
      break;
    case 2:
      bools_[kCourseThreeDone] = true;
      ArmTimer(kWideningAt, kWideningDelay);
      break;
    default:
      StopCockpitTimer();
      bools_[kCombatPhase] = true;
      SetObjectiveOn(handles_[kFirstDrone]);
      SetObjectiveName(handles_[kFirstDrone], "Combat Training");
      AudioMessage("misn0109.wav", false);
      break;
  }
  if (ints_[kCourse] < kLastCourse) ints_[kPoint] = 0;
  CountUp(ints_[kCourse]);
}

void Tran01::WidenTolerance() {
  if (!bools_[kCourseThreeDone] || bools_[kToleranceWidened] || !Passed(kWideningAt)) return;
  ArmTimer(kWarningTimer, kWideningQuiet);
  AudioMessage("misn0105.wav", false);
  floats_[kTolerance] *= kToleranceWidening;
  AudioMessage("misn0107.wav", false);
  bools_[kToleranceWidened] = true;
}

// Reaching course 4's start at any time marks it entered and restarts the
// point index and the warnings of the course in progress.
void Tran01::EnterCourseFour() {
  if (bools_[kCourseFourEntered] || !NearFirstPoint(kLastCourse)) return;
  ints_[kWarnings] = 0;
  ints_[kPoint] = 0;
  floats_[kWarningTimer] = 0.0f;
  bools_[kCourseFourEntered] = true;
  if (!InFighter()) AudioMessage("misn0122.wav", false);
}

// Only once the courses are flown: drones destroyed earlier do not win.
void Tran01::RunCombat() {
  if (!bools_[kCombatPhase]) return;
  if (!bools_[kFirstDroneReached] && Alive(kFirstDrone) && DistanceTo(kFirstDrone, playerHandle_) < kDroneReach) {
    HideCockpitTimer();
    AudioMessage("misn0111.wav", false);
    bools_[kFirstDroneReached] = true;
  }
  if (!bools_[kSecondDroneAnnounced] && !Alive(kFirstDrone) && Alive(kSecondDrone)) {
    SetObjectiveOn(handles_[kSecondDrone]);
    SetObjectiveName(handles_[kSecondDrone], "Combat Training 2");
    AudioMessage("misn0113.wav", false);
    bools_[kSecondDroneAnnounced] = true;
  }
  if (!bools_[kWon] && !Alive(kFirstDrone) && !Alive(kSecondDrone)) {
    AudioMessage("misn0121.wav", false);
    bools_[kWon] = true;
    EndMission(Ending::kWin, "misn01w1.des", kEndDelay);
  }
}

void Tran01::CheckWarningsExhausted() {
  if (ints_[kWarnings] <= kWarningsAllowed || bools_[kStrayLost]) return;
  Disarm(kWarningTimer);
  ShowObjectives({{"misn0102.otf", Goal::kFailed}});
  AudioMessage("misn0123.wav", false);
  EndMission(Ending::kLoss, kLossDebriefing, kEndDelay);
  ints_[kWarnings] = 0;
}

}  // namespace

DLLBase* CreateMission() { return new (std::nothrow) Tran01; }
