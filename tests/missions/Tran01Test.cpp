// The first training mission as a player meets it: the Training01Editor
// module on its sample map, flown course by course while the tests move the
// player, leave and take the fighter and destroy the drones, and check the
// warnings, the timer, the win and each loss. Its course lists travel after
// the mission's blocks in the saved game; the tests read them there, and
// load saved games whose lists were cut short or claim impossible counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MissionHarness.h"
#include "MissionSuite.h"
#include "Tran01Slots.h"

using namespace mission_harness;

namespace {

using Course = std::vector<std::pair<float, float>>;
using Courses = std::vector<Course>;

// Saved elements the tests look at.
constexpr int kToleranceFloat = tran01::kTolerance;
// The course index; 0 is course 1, so 3 is the fourth and last course.
constexpr int kCourseInt = tran01::kCourse;
constexpr int kWarningsInt = tran01::kWarnings;
constexpr int kPointInt = tran01::kPoint;
constexpr int kCourseFourEnteredBool = tran01::kCourseFourEntered;
constexpr int kMissionInts = tran01::kIntCount;

// Every loss in this mission ends with this debriefing: idling, straying, and straying after the
// drones are gone.
constexpr const char* kLossDebriefing = "misn01l1.des";

// The sample map's courses.
const Courses kMapCourses = {{{0, 100}, {0, 160}, {0, 220}, {0, 280}},
                             {{0, 280}, {60, 280}, {120, 280}, {180, 280}},
                             {{180, 280}, {180, 220}, {180, 160}, {180, 100}},
                             {{300, 0}, {300, -60}, {300, -120}, {300, -180}}};

// The prepare callback, if given, changes the sample map's world before the mission builds. The
// tests use it to replace paths, for example to empty the drone paths or to shorten a course.
MissionSetup Tran01(std::function<void(qxs::World&)> prepare = {}) {
  return MissionSetup{Deliverable("Training01Editor"), SampleMap("tran01"), std::move(prepare)};
}

// The records the course lists take: a count per course, a record per point.
size_t ListRecords(const Courses& courses) {
  // One count record per course plus one per point. For the sample map that is 4 + 16 = 20.
  size_t n = courses.size();
  for (const Course& c : courses) n += c.size();
  return n;
}

// Each count takes an int and each point takes 8 bytes (two floats). For the sample map with
// 4-byte ints that is 4 × 4 + 16 × 8 = 144 bytes.
size_t ListBytes(const Courses& courses) {
  size_t n = courses.size() * sizeof(int);
  for (const Course& c : courses) n += c.size() * 8;
  return n;
}

// The course lists as saved: each a count, then that many (x, z) pairs.
Courses ReadSavedCourses(const SavedBlocks& saved) {
  Courses courses;
  // Returns early with the courses read so far if a part is missing, so a comparison against the
  // expected lists also fails and shows how far reading got.
  for (int k = 1; k <= tran01::kCourseCount; ++k) {
    const std::string course = "course " + std::to_string(k);
    const StreamPart* count = saved.Part(course + " point count");
    const StreamPart* points = saved.Part(course + " points");
    if (!count || !points) {
      ADD_FAILURE() << course << " is not in the saved game";
      return courses;
    }
    Course read;
    // Uses the points part's own count, not the value in the count part, to decide how many pairs
    // to read.
    for (int n = 0; n < points->count; ++n) {
      float xz[2];
      // memcpy rather than a cast, because the stream data carries no float alignment guarantee;
      // pair n starts 8 × n bytes into the part.
      std::memcpy(xz, saved.Data(*points) + 8 * static_cast<size_t>(n), sizeof xz);
      read.emplace_back(xz[0], xz[1]);
    }
    courses.push_back(read);
  }
  return courses;
}

void PutInt(qxs::SavedGame& saved, size_t offset, int value) {
  // Being a fatal assertion in a void helper, an out-of-range offset fails the test and returns
  // from PutInt without writing anything.
  ASSERT_LE(offset + sizeof value, saved.bytes.size());
  std::memcpy(saved.bytes.data() + offset, &value, sizeof value);
}

// Where course k's count lies in a saved game holding these lists.
size_t CountOffset(const qxs::SavedGame& saved, const Courses& courses, size_t k) {
  // The course lists are the last bytes of the saved game, so they start ListBytes before the end.
  // For k = 1 on the sample map, course 2's count lies 4 + 4 × 8 = 36 bytes past that start.
  size_t at = saved.bytes.size() - ListBytes(courses);
  for (size_t c = 0; c < k; ++c) at += sizeof(int) + courses[c].size() * 8;
  return at;
}

// Assumes the mission's int block sits directly before the course lists, so int index lies index ×
// sizeof(int) bytes into the kMissionInts ints ending at the lists' start.
size_t MissionIntOffset(const qxs::SavedGame& saved, const Courses& courses, int index) {
  return saved.bytes.size() - ListBytes(courses) - static_cast<size_t>(kMissionInts) * sizeof(int) +
         static_cast<size_t>(index) * sizeof(int);
}

class Tran01Test : public ::testing::Test {
 protected:
  // Builds a fresh run each call, so a loop can reopen the mission per case. The single Frame lets
  // the mission build before a test looks at anything.
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(Tran01(std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
    run->Frame();
  }
  Handle Fighter() { return run->Newest("avfigh"); }
  Handle FirstDrone() {
    for (Handle h : run->world().Handles()) {
      // Returns the first drone in world order, or 0 when the map has none.
      if (run->Obj(h)->odf == "avtest") return h;
    }
    return 0;
  }
  void TakeFighter() {
    run->EnterCraft(Fighter());
    run->Frame();
  }
  void MoveTo(float x, float z) {
    // Each move is followed by one frame, so the mission sees every position the tests place the
    // player at.
    ASSERT_TRUE(run->Apply("move player at " + std::to_string(x) + " " + std::to_string(z)));
    run->Frame();
  }
  // A little past the middle of each leg: nearer the next point, still within
  // 40 of the one left behind.
  void FlyCourse(const Course& course) {
    // A course of n points takes n − 1 moves. On a 60-long leg from (0, 100) to (0, 160) the move
    // goes to (0, 133): 27 from the next point and 33 from the one left.
    for (size_t i = 0; i + 1 < course.size(); ++i) {
      MoveTo(course[i].first + 0.55f * (course[i + 1].first - course[i].first),
             course[i].second + 0.55f * (course[i + 1].second - course[i].second));
    }
  }
  void StartCourse() {
    // Takes the fighter first, then reaches course 1's first point, so the course starts with the
    // fighter able to fly it.
    TakeFighter();
    MoveTo(0, 100);
  }
  // Reads the saved blocks, including the course lists, without leaving the running game.
  SavedBlocks Saved() { return run->Peek(&tran01::kCourseLists); }
  int Count(const std::string& audio) { return run->log().Count("AudioMessage", audio); }
  std::vector<int> FramesOf(const std::string& audio) { return run->FramesOf("AudioMessage", audio, 0, audio); }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- the build ----

TEST_F(Tran01Test, BuildsTheFighterDronesPylonsAndReadsTheCoursesOnce) {
  run = std::make_unique<MissionRun>(Tran01());
  ASSERT_TRUE(run->Ready());
  // Five frames give the build time to finish and the objectives time to be set before the checks.
  run->Frames(5);
  const qxs::Object* fighter = run->Obj(Fighter());
  ASSERT_NE(fighter, nullptr);
  EXPECT_EQ(fighter->team, 1);
  EXPECT_FALSE(fighter->pilot) << "a training fighter without its pilot";
  // The log counts build calls, while CountAround counts what stands on the map, so the two
  // numbers differ.
  EXPECT_EQ(run->log().Count("BuildObject", "nparr2"), 122) << "one for each pylon the mission knows";
  EXPECT_EQ(run->CountAround("nparr2"), 6) << "the map has six";
  EXPECT_EQ(run->CountAround("avtest"), 2);
  EXPECT_EQ(run->Obj(run->Newest("avtest"))->team, 2);
  EXPECT_EQ(run->CountAround("apQXRammo"), 2);
  EXPECT_EQ(Count("misn0101.wav"), 1);
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{"misn0101.otf 0xFFFFFFFF", "misn0103.otf 0xFFFFFFFF"}));

  SavedBlocks saved = Saved();
  // The course lists are saved straight from the build, matching the map's four paths.
  EXPECT_EQ(ReadSavedCourses(saved), kMapCourses);
  EXPECT_FLOAT_EQ(saved.Float(kToleranceFloat), 40.0f);
  EXPECT_EQ(run->Obj(run->Newest("avtest"))->skill, 1) << "difficulty 0 plus 1";
}

// ---- the start ----

TEST_F(Tran01Test, IdlingAtTheStartLosesOnTheFifthReminder) {
  // Plays the scripted scenario for up to 2000 frames and records its trace and outcome.
  RunRecord r = PlayThrough(Tran01(), Play{SampleScenario("tran01", "lose-idle"), {}, 2000});
  ASSERT_EQ(r.outcome.kind, qxs::Outcome::Lost) << Describe(r.outcome);
  EXPECT_EQ(r.outcome.debriefing, kLossDebriefing);
  std::vector<int> reminders;
  for (const std::string& line : r.trace) {
    if (line.find("AddObjective misn0101.otf 0xFF00FF00") != std::string::npos) {
      // Each trace line starts with its frame number, which stoi reads up to the first non-digit.
      reminders.push_back(std::stoi(line));
    }
  }
  ASSERT_EQ(reminders.size(), 5u);
  // At ten frames a second, the first reminder at frame 301 comes 30 s after the build, and later
  // reminders come every 200 frames (20 s).
  EXPECT_NEAR(reminders[0], 301, 1) << "30 s after the build";
  for (size_t k = 1; k < reminders.size(); ++k) EXPECT_NEAR(reminders[k] - reminders[k - 1], 200, 1);
  EXPECT_EQ(r.outcome.frame, reminders[4]);
  // The loss's time is the frame's time plus 10 s: the fifth reminder at frame f ends the mission
  // at f / 10 + 10 seconds.
  EXPECT_NEAR(r.outcome.when, static_cast<float>(r.outcome.frame) / 10.0f + 10.0f, 1e-3);
  EXPECT_EQ(r.FrameOf("AddObjective misn0102.otf 0xFFFF0000"), r.outcome.frame);
  EXPECT_EQ(r.FrameOf("AudioMessage misn0123.wav"), r.outcome.frame);
}

TEST_F(Tran01Test, ReachingTheStartOnFootStartsTheCourseButOnlyTheFighterFliesIt) {
  Open();
  MoveTo(0, 100);
  EXPECT_TRUE(run->Started("misn0122.wav"));
  EXPECT_FALSE(run->Playing("misn0101.wav")) << "the opening message is cut";
  EXPECT_EQ(run->log().Count("StartCockpitTimerUp", "0"), 1);
  EXPECT_TRUE(run->world().cockpitClock.countsUp);

  // On foot the player reaches the first leg's midpoint but the point index stays put. In the
  // fighter, the same spot advances it to 1.
  MoveTo(0, 133);
  EXPECT_EQ(Saved().Int(kPointInt), 0) << "course 1 waits for the fighter";
  run->EnterCraft(Fighter());
  MoveTo(0, 133);
  EXPECT_EQ(Saved().Int(kPointInt), 1);
  EXPECT_EQ(Count("misn0122.wav"), 1);
}

TEST_F(Tran01Test, ReachingTheStartInTheFighterShowsTheCourseObjectives) {
  Open();
  StartCourse();
  // Starting in the fighter skips the on-foot prompt "misn0122.wav".
  EXPECT_FALSE(run->Started("misn0122.wav"));
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{"misn0101.otf 0xFF00FF00", "misn0103.otf 0xFFFFFFFF"}));
}

// ---- the courses ----

TEST_F(Tran01Test, FourCoursesFlownInTurnWidenTheToleranceAndOpenTheCombat) {
  Open();
  StartCourse();
  FlyCourse(kMapCourses[0]);
  FlyCourse(kMapCourses[1]);
  EXPECT_EQ(Count("misn0104.wav"), 1) << "course 2 flown";
  FlyCourse(kMapCourses[2]);
  const int courseThree = run->world().Frame();
  run->Frames(60);
  // Frame 51 after the third course is about 5 s at ten frames a second; the sixty frames run
  // first give the message time to play.
  EXPECT_NEAR(FramesOf("misn0105.wav").at(0) - courseThree, 51, 1) << "5 s after course 3";
  EXPECT_EQ(FramesOf("misn0107.wav"), FramesOf("misn0105.wav"));
  // Tolerance widens from 40 to 60 after course 3.
  EXPECT_FLOAT_EQ(Saved().Float(kToleranceFloat), 60.0f);

  MoveTo(300, 0);
  EXPECT_TRUE(Saved().Bool(kCourseFourEnteredBool));
  FlyCourse(kMapCourses[3]);
  EXPECT_EQ(run->log().Count("StopCockpitTimer"), 1);
  EXPECT_TRUE(run->Started("misn0109.wav"));
  const qxs::Object* first = run->Obj(FirstDrone());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->objectiveOn);
  EXPECT_EQ(first->objectiveName, "Combat Training");
  EXPECT_EQ(Saved().Int(kCourseInt), 4);
  // Every move from FlyCourse stays within 40 of a course point, so no stray warning fires.
  EXPECT_EQ(Count("misn0103.wav"), 0) << "flown close, never warned";
}

TEST_F(Tran01Test, StrayingWarnsEveryFifteenSecondsAndTheFifthLoses) {
  RunRecord r = PlayThrough(Tran01(), Play{SampleScenario("tran01", "lose-stray"), {}, 2000});
  ASSERT_EQ(r.outcome.kind, qxs::Outcome::Lost) << Describe(r.outcome);
  std::vector<int> warnings;
  for (const std::string& line : r.trace) {
    if (line.find("AudioMessage misn0103.wav") != std::string::npos) warnings.push_back(std::stoi(line));
  }
  ASSERT_EQ(warnings.size(), 5u);
  // The first warning comes at frame 21, with no 15 s wait; later ones come 150 frames (15 s)
  // apart, and the fifth ends the mission.
  EXPECT_EQ(warnings[0], 21) << "at once: the start leaves no warning pending";
  for (size_t k = 1; k < warnings.size(); ++k) EXPECT_NEAR(warnings[k] - warnings[k - 1], 150, 1);
  EXPECT_EQ(r.outcome.frame, warnings[4]);
  EXPECT_EQ(r.outcome.debriefing, kLossDebriefing);
}

TEST_F(Tran01Test, EnteringCourseFourEarlyRestartsThePointAndTheWarnings) {
  Open();
  StartCourse();
  MoveTo(0, 133);
  // Moving far off course 1 after its first point gives exactly one warning. The move to (300, 0),
  // course 4's first point, then resets both the warnings and the point index.
  MoveTo(-300, 133);
  ASSERT_EQ(Saved().Int(kWarningsInt), 1);
  MoveTo(300, 0);
  SavedBlocks saved = Saved();
  EXPECT_TRUE(saved.Bool(kCourseFourEnteredBool));
  EXPECT_EQ(saved.Int(kWarningsInt), 0);
  EXPECT_EQ(saved.Int(kPointInt), 0);
  // Reaching course 4's start early sets only the entered flag; the course index does not advance.
  EXPECT_EQ(saved.Int(kCourseInt), 0) << "still course 1";
}

// ---- the combat ----

TEST_F(Tran01Test, DronesDestroyedBeforeTheCombatDoNotWinButAStrayWarningThenLosesAtOnce) {
  RunRecord r = PlayThrough(Tran01(), Play{SampleScenario("tran01", "lose-stray-after-drones"), {}, 2000});
  ASSERT_EQ(r.outcome.kind, qxs::Outcome::Lost) << Describe(r.outcome);
  // The scripted drone kills do not win, and the first stray warning at frame 21 loses at once, 5
  // s on (2.1 + 5).
  EXPECT_EQ(r.outcome.frame, 21);
  EXPECT_NEAR(r.outcome.when, 2.1f + 5.0f, 1e-3);
  EXPECT_EQ(r.FrameOf("AudioMessage misn0121.wav"), -1);
}

TEST_F(Tran01Test, MapWithoutDronesDoesNotWinBeforeTheCombat) {
  // Empty turret paths leave the map with no drones. After 100 frames the mission must still be
  // running, because no drone was ever built to be destroyed.
  Open([](qxs::World& w) {
    w.AddPath("svturr0", {});
    w.AddPath("svturr1", {});
  });
  run->Frames(100);
  EXPECT_EQ(run->CountAround("avtest"), 0);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

TEST_F(Tran01Test, WinScenarioAnnouncesTheSecondDroneAndWinsTenSecondsOn) {
  RunRecord r = PlayThrough(Tran01(), Play{SampleScenario("tran01", "win"), {}, 2000});
  ASSERT_EQ(r.outcome.kind, qxs::Outcome::Won) << Describe(r.outcome);
  EXPECT_EQ(r.outcome.debriefing, "misn01w1.des");
  // The win comes 10 s after the frame that plays "misn0121.wav".
  EXPECT_NEAR(r.outcome.when, static_cast<float>(r.outcome.frame) / 10.0f + 10.0f, 1e-3);
  EXPECT_EQ(r.FrameOf("AudioMessage misn0121.wav"), r.outcome.frame);
  EXPECT_EQ(r.FrameOf("AudioMessage misn0111.wav"), 241) << "the first drone reached";
  EXPECT_EQ(r.FrameOf("AudioMessage misn0113.wav"), 251) << "the second drone announced";
  EXPECT_EQ(r.FrameOf("AudioMessage misn0103.wav"), -1) << "flown without a warning";
}

// ---- short courses ----

TEST_F(Tran01Test, ShortCoursesEndAtOnceAndNeverReadPastTheirEnd) {
  // Course 2 is cut to its single start point and course 3 is emptied, so the saved lists must
  // show {1 point} and {}.
  const Courses shortCourses = {kMapCourses[0], {{0, 280}}, {}, kMapCourses[3]};
  Open([](qxs::World& w) {
    w.AddPath("path_2", {{0, 280}});
    w.AddPath("path_3", {});
  });
  EXPECT_EQ(ReadSavedCourses(Saved()), shortCourses);
  StartCourse();
  FlyCourse(kMapCourses[0]);
  // A few frames let the mission pass through the one-point course and the empty one without a
  // move; course index 3 is course 4.
  run->Frames(3);
  EXPECT_EQ(Count("misn0104.wav"), 1) << "a one-point course is over as it begins";
  EXPECT_EQ(Saved().Int(kCourseInt), 3) << "and so is an empty one";
  run->Frames(60);
  EXPECT_EQ(Count("misn0105.wav"), 1);
}

// ---- save and load ----

TEST_F(Tran01Test, CourseListsSurviveASaveAndLoadIncludingEmptyAndOnePointPaths) {
  // Course 2 is empty and course 3 is a lone point far from the others, to check that a list of 0
  // or 1 survives a save and load.
  const Courses unusual = {kMapCourses[0], {}, {{5, 5}}, kMapCourses[3]};
  Open([](qxs::World& w) {
    w.AddPath("path_2", {});
    w.AddPath("path_3", {{5, 5}});
  });
  StartCourse();
  MoveTo(0, 133);
  ASSERT_TRUE(run->SaveAndLoad());
  EXPECT_EQ(ReadSavedCourses(Saved()), unusual);
  EXPECT_EQ(Saved().Int(kPointInt), 1);
  // Point 1's next leg midpoint is 160 + 0.55 × 60 = 193, so the index advances to 2 after the
  // load.
  MoveTo(0, 193);
  EXPECT_EQ(Saved().Int(kPointInt), 2) << "the point index still points into the same course";
}

// A course's point count changed in the saved game: one that no course can
// have is refused, naming it, with the first list read and the rest empty;
// one changed within the range reads the lists after it out of step, which
// a later count, or the bytes left unread, gives away.
TEST_F(Tran01Test, CourseCountsChangedInTheSavedGameFailTheLoadSafely) {
  // Each case overwrites course 2's count in a saved game taken just after the course started.
  struct Case {
    int count;
    const char* line;  // the start of the line the load gives
  } cases[] = {
      {-1, "ERROR: saved game: Tran01's course lists cannot be read at its course 2 point count (-1, outside 0-4096)"},
      {-2147483647 - 1, "ERROR: saved game: Tran01's course lists cannot be read at its course 2 point count"},
      {1 << 30, "ERROR: saved game: Tran01's course lists cannot be read at its course 2 point count"},
      {4097, "ERROR: saved game: Tran01's course lists cannot be read at its course 2 point count"},
      {3, "ERROR: saved game: Tran01's course lists cannot be read at its course 3 point count"},
      {5, "ERROR: saved game: Tran01's course lists cannot be read at its course 3 point count"},
      {0, "ERROR: saved game: Tran01's course lists cannot be read at its course 4 point count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Open();
    StartCourse();
    qxs::SavedGame saved = run->game().Save();
    ASSERT_TRUE(saved.saveResult);
    // Index 1 is course 2; CountOffset skips course 1's count and its four points.
    PutInt(saved, CountOffset(saved, kMapCourses, 1), c.count);
    EXPECT_FALSE(run->LoadSaved(saved));
    EXPECT_EQ(run->ConsoleLines(c.line).size(), 1u);
    // Only counts outside 0–4096 are refused at course 2 itself. Counts inside that range shift
    // every later read, so the error names course 3 or 4 instead, and the lists left behind are
    // not checked.
    if (c.count < 0 || c.count > 4096) {
      const Courses left = {kMapCourses[0], {}, {}, {}};
      EXPECT_EQ(ReadSavedCourses(Saved()), left) << "the first list read, the rest empty";
    }
    // Twenty more frames after the refused load check that the mission keeps running on whatever
    // lists it holds.
    run->Frames(20);  // flies on without reading past a list
  }
}

TEST_F(Tran01Test, TruncatedCourseListsFailTheLoadAndKeepWhatWasRead) {
  Open();
  StartCourse();
  qxs::SavedGame saved = run->game().Save();
  // Cut in the middle of course 3's second point.
  saved.bytes.resize(CountOffset(saved, kMapCourses, 2) + sizeof(int) + 8 + 4);
  EXPECT_FALSE(run->LoadSaved(saved));
  const Courses left = {kMapCourses[0], kMapCourses[1], {kMapCourses[2][0]}, {}};
  EXPECT_EQ(ReadSavedCourses(Saved()), left);
}

// A point index outside the course it indexes, or a course beyond the last,
// is no game's: the load is refused, naming it. Played on all the same, the
// course ends rather than reading past its list.
TEST_F(Tran01Test, SavedIndexesOutsideTheCoursesRefuseTheLoad) {
  // Each case writes one mission int in place within the block before the lists.
  struct Case {
    int slot, value;
    const char* part;
  } cases[] = {
      {kPointInt, -5, "point index, int 6 (-5, outside 0-3)"},
      {kPointInt, 4, "point index, int 6 (4, outside 0-3)"},
      {kPointInt, 1000000, "point index, int 6 (1000000, outside 0-3)"},
      {kCourseInt, 77, "course, int 3 (77, outside 0-4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    Open();
    StartCourse();
    qxs::SavedGame saved = run->game().Save();
    PutInt(saved, MissionIntOffset(saved, kMapCourses, c.slot), c.value);
    EXPECT_FALSE(run->LoadSaved(saved));
    // A bad course index is reported while the mission's blocks are read. A bad point index is
    // reported while the course lists are read, since its range depends on the course's length.
    EXPECT_EQ(run->ConsoleLines(std::string("ERROR: saved game: ") +
                                (c.slot == kCourseInt ? "the mission's blocks" : "Tran01's course lists") +
                                " cannot be read at its " + c.part)
                  .size(),
              1u);
    run->Frames(20);
  }
}

// A write of the mission's blocks that fails ends the save there: the
// course lists after it could not be read in step, so none is written.
TEST_F(Tran01Test, AFailedBlockWriteEndsTheSave) {
  Open();
  const qxs::SavedGame good = run->game().Save();
  ASSERT_TRUE(good.saveResult);
  // The good save's record count gives the number of writes a whole save makes.
  const int calls = static_cast<int>(run->world().stream.Records().size());
  // The write three records before the 20 list records of the sample map.
  const int boolsWrite = calls - static_cast<int>(ListRecords(kMapCourses)) - 3;
  run->world().stream.FailOnlyAtCall(boolsWrite);  // counted from the start of the save
  qxs::SavedGame saved = run->game().Save();
  EXPECT_FALSE(saved.saveResult);
  // The failing save makes exactly boolsWrite stream calls, so nothing after the failed write, and
  // no course list, reaches the stream.
  EXPECT_EQ(run->world().stream.Calls(), boolsWrite) << "nothing is written after the failed write";
  // Reset with FailAtCall(0), after which a full save succeeds again.
  run->world().stream.FailAtCall(0);
  EXPECT_TRUE(run->game().Save().saveResult);
}

namespace {

// Each scenario carries its outcome, its debriefing and a list of frames. In Tran02's spec such
// frames are described as the points where a save is taken. The 2000 matches the frame count given
// to this file's PlayThrough calls.
const MissionSpec kTran01Spec = {"Tran01",
                                 "",
                                 "Training01Editor",
                                 "tran01",
                                 {{"win", Won, "misn01w1.des", {1, 2, 8, 11, 25, 75, 101, 155, 205, 232, 245, 255}},
                                  {"lose-stray", Lost, kLossDebriefing, {15, 100, 400, 600}},
                                  {"lose-idle", Lost, kLossDebriefing, {310, 1000}},
                                  {"lose-stray-after-drones", Lost, kLossDebriefing}},
                                 2000};
// Registers the suite during static initialization; the bool exists only so the call runs at
// namespace scope.
const bool kSuiteRegistered = RegisterMissionSuite(kTran01Spec);

}  // namespace

TEST(Tran01Layout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace tran01;
  // Pins each slot constant to its position. kCourse is pinned as read by other tests, the rest as
  // slots the saved-byte checks do not look at.
  ExpectPinned(SlotPins{.readElsewhere = {{"kCourse", kCourse, 3}},
                        .unseenByTheSavedBytes = {{"kBuilt", kBuilt, 1},
                                                  {"kCombatPhase", kCombatPhase, 6},
                                                  {"kWon", kWon, 14},
                                                  {"kStrayLost", kStrayLost, 16},
                                                  {"kWarnings", kWarnings, 5}}});
  MissionRun run(Tran01());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  // Builds the mission and checks its saved block counts, including the course lists saved after
  // the blocks.
  ExpectBlockCounts(run, 17, 3, 3, 7, &tran01::kCourseLists);
}
