// The skeleton mission as a player meets it, and the pattern of a mission's
// tests: copy this file as <Mission>Test.cpp and keep its parts.
//
//   1. The scenarios of the sample map, each played to its ending in every
//      build, and saved and loaded at chosen frames (MissionSpec).
//   2. The saved layout: the slots header against the saved game's positions,
//      and the block counts the module writes.
//   3. The mission's own behaviour, a few strong cases: the world changed as
//      play would change it, and what the mission does checked in the log,
//      the objectives and the world. A case that needs a map of its own
//      builds it with MapBuilder.
//
// The skeleton also shows the mission kit's steps at work through a module
// loaded like any plug-in: set pieces from a table, a nav camera, objectives
// from lines, a fire-once latch, an ending after one message and one after two.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MissionHarness.h"
#include "MissionSuite.h"
#include "SkeletonSlots.h"

using namespace mission_harness;
using namespace colour;

namespace {

// ---- 1. the scenarios ----

// The win message lasts 5 s; the mission is won when it ends.
void WinsAsTheMessageEnds(const RunRecord& r) {
  const int message = r.FrameOf("AudioMessage skelwin.wav");
  ASSERT_GT(message, 0);
  EXPECT_EQ(r.outcome.frame, message + 50);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) / 10.0f);
}

// Both fail messages start together; the loss comes when the later one ends,
// for 2 s on.
void LosesTwoSecondsAfterBothMessages(const RunRecord& r) {
  const int first = r.FrameOf("AudioMessage skelfail1.wav");
  ASSERT_GT(first, 0);
  EXPECT_EQ(r.FrameOf("AudioMessage skelfail2.wav"), first);
  EXPECT_EQ(r.outcome.frame, first + 50);
  EXPECT_FLOAT_EQ(r.outcome.when, static_cast<float>(r.outcome.frame) / 10.0f + 2.0f);
}

const MissionSpec kSkeletonSpec = {"Skeleton",
                                   "SkeletonMission",
                                   "",
                                   "skeleton",
                                   {{"win", Won, "skelwn.des", {1, 30, 41, 60}, WinsAsTheMessageEnds},
                                    {"lose-depot", Lost, "skelfl.des", {42, 70}, LosesTwoSecondsAfterBothMessages},
                                    // The loss during the win message is called later than the win: the
                                    // host keeps the first ending.
                                    {"lose-during-win", Won, "skelwn.des", {45}, WinsAsTheMessageEnds}},
                                   400};
const bool kSuiteRegistered = RegisterMissionSuite(kSkeletonSpec);

MissionSetup Skeleton(std::function<void(qxs::World&)> prepare = {}) {
  return MissionSetup{Deliverable("SkeletonMission"), SampleMap("skeleton"), std::move(prepare)};
}

class SkeletonTest : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(Skeleton(std::move(prepare)));
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  std::unique_ptr<MissionRun> run;
};

}  // namespace

// ---- 2. the saved layout ----

TEST(SkeletonLayout, SlotsSitWhereTheSavedGameHasThem) {
  using namespace skeleton;
  // The reserved slots of every campaign and training mission, and of the
  // sandbox, are pinned here once. No saved bytes are pinned for this
  // fixture, so its slots that no other part reads keep their pins too.
  ExpectPinned(SlotPins{
      .readElsewhere = {{"CampaignSlots::kFirstFrameDone", CampaignSlots::kFirstFrameDone, 0},
                        {"CampaignSlots::kTickRate", CampaignSlots::kTickRate, 0},
                        {"CampaignSlots::kFrameCount", CampaignSlots::kFrameCount, 1},
                        {"CampaignSlots::kDifficulty", CampaignSlots::kDifficulty, 2},
                        {"SandboxSlots::kFirstFrameDone", SandboxSlots::kFirstFrameDone, 0},
                        {"SandboxSlots::kTickRate", SandboxSlots::kTickRate, 0},
                        {"SandboxSlots::kDifficulty", SandboxSlots::kDifficulty, 1},
                        {"kWinMessage", kWinMessage, 4}},
      .unseenByTheSavedBytes = {{"kWon", kWon, 2}, {"kLost", kLost, 3}, {"kFirstFailMessage", kFirstFailMessage, 3}}});
  MissionRun run(Skeleton());
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frame();
  ExpectBlockCounts(run, 5, 1, 5, 5);
}

// A scenario's `clock` line fixes the calendar clock for the whole process;
// the tests of a suite share one process, so a run leaves the clock as the
// test had it, and the next run draws as a fresh qxrun would.
TEST(SkeletonHarness, ARunLeavesTheCalendarClockAsTheTestHadIt) {
  unsetenv(qxs::kClockVariable);
  {
    MissionRun run(Skeleton());
    ASSERT_TRUE(run.Ready()) << run.Error();
    run.world().SetClock(1234);
  }
  EXPECT_EQ(std::getenv(qxs::kClockVariable), nullptr);
  {
    FixedClock fixed(99);
    {
      MissionRun run(Skeleton());
      run.world().SetClock(1234);
    }
    ASSERT_NE(std::getenv(qxs::kClockVariable), nullptr);
    EXPECT_STREQ(std::getenv(qxs::kClockVariable), "99");
  }
}

// ---- 3. the mission's own behaviour ----

TEST_F(SkeletonTest, SetPiecesAreBuiltFromTheTableAndAMissingOneIsNamedOnce) {
  Open([](qxs::World& w) { w.ifaceInts["options.play.difficulty"] = 1; });
  run->Frames(20);
  const qxs::Object* depot = run->Obj(run->Newest("abdepot"));
  ASSERT_NE(depot, nullptr);
  EXPECT_NEAR(depot->where.front.x, 1.0f, 1e-5f) << "heading 90 degrees faces +x";
  EXPECT_EQ(run->Obj(run->Newest("svtank"))->team, 2);
  EXPECT_EQ(run->Obj(run->Newest("svtank"))->skill, 2) << "the difficulty plus one";
  EXPECT_EQ(run->ConsoleLines("ERROR: "),
            std::vector<std::string>{"ERROR: could not build \"abmissing\" for team 1 at path \"depot\""});
  const Handle nav = run->Newest("apcamr");
  ASSERT_NE(nav, 0);
  EXPECT_EQ(run->log().Count("SetObjectiveName"), 1);
  EXPECT_EQ(run->log().First("SetObjectiveName")->Arg(1), "Goal");
}

TEST_F(SkeletonTest, ObjectivesShowEachStateInItsColour) {
  Open();
  run->Frame();
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("skel01.otf", kWhite), Line("skel02.otf", kWhite)}));
  EXPECT_EQ(run->log().First("AddObjective")->Arg(2), "8") << "every line shows for 8 s";
  run->Frames(310);  // the warning comes 30 s in, below the lines shown
  EXPECT_EQ(run->Objectives().back(), Line("skel03.otf", kYellow));
  EXPECT_EQ(run->log().Count("AddObjective", "skel03.otf"), 1) << "the latch fires once";
  ASSERT_TRUE(run->Apply("kill odf abdepot"));
  run->Frame();
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("skel01.otf", kWhite), Line("skel02.otf", kRed)}));
  ASSERT_TRUE(run->Apply("move player path goal"));
  run->Frame();
  EXPECT_EQ(run->Objectives(), (std::vector<std::string>{Line("skel01.otf", kGreen), Line("skel02.otf", kWhite)}))
      << "the depot's line is open again once the goal is reached without it";
}

TEST_F(SkeletonTest, OneFailMessageEndingEarlyStillWaitsForTheOther) {
  Open();
  run->Frame();
  ASSERT_TRUE(run->Apply("kill odf abdepot"));
  run->Frame();
  run->FinishAudio("skelfail1.wav");
  run->Frames(20);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
  run->FinishAudio("skelfail2.wav");
  run->Frame();
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Lost);
}

// The win message's id sits in a handle slot: a load keeps it as saved, so
// the mission still waits for that message after the load.
TEST_F(SkeletonTest, TheWinWaitsForItsMessageAcrossALoad) {
  Open();
  run->Frame();
  ASSERT_TRUE(run->Apply("move player path goal"));
  run->Frames(3);
  ASSERT_TRUE(run->SaveAndLoad());
  EXPECT_EQ(run->Peek().Bool(skeleton::kWon), true);
  run->Frames(20);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running) << "the message is still playing";
  EXPECT_TRUE(run->RunUntilDecided(60));
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Won);
  EXPECT_EQ(run->log().Count("AudioMessage", "skelwin.wav"), 1) << "the latch held through the load";
}

// A map of the test's own: no depot path, so the depot cannot be built and
// the mission, whose loss waits on the depot, is lost at once.
TEST_F(SkeletonTest, AMapWithoutTheDepotIsLostAtOnce) {
  MapBuilder map;
  map.Line("object avscout 1 at 0 0 player").Path("guard", {{0, 200}}).Path("goal", {{300, 0}});
  map.File("avscout.odf", "[GameObjectClass]\nclassLabel = wingman\n");
  run = std::make_unique<MissionRun>(
      MissionSetup{Deliverable("SkeletonMission"), "", [&map](qxs::World& w) { map.ApplyTo(w); }});
  ASSERT_TRUE(run->Ready()) << run->Error();
  run->Frame();
  EXPECT_EQ(run->ConsoleLines("ERROR: ").size(), 2u) << "the depot and the missing ODF";
  EXPECT_TRUE(run->RunUntilDecided(100));
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Lost);
}

// What the slots header says every game holds is checked as a game loads:
// the set-piece latch cleared after the first frame, the warning timer at
// 0.0 after it, the win message's slot filled while the win latch is clear.
// Each is refused with one line naming the implication.
TEST_F(SkeletonTest, ALoadRefusesWhatTheImplicationsRuleOut) {
  struct Case {
    const char* part;
    size_t at;  // bytes into the part
    std::vector<std::uint8_t> value;
    const char* line;
  };
  const std::vector<std::uint8_t> zeroFloat(sizeof(float), 0);
  const std::vector<std::uint8_t> handleSeven = {7, 0, 0, 0};
  const Case cases[] = {
      {"bools",
       skeleton::kSetPiecesBuilt,
       {0},
       "set pieces built on the first frame (bool 1 is clear while the frame count is 5)"},
      {"floats", sizeof(float) * skeleton::kWarningAt, zeroFloat,
       "warning timer armed on the first frame (float 0 is 0 while the frame count is 5)"},
      {"handles", sizeof(Handle) * skeleton::kWinMessage, handleSeven,
       "win message started with the win (handle 4 holds 7 while bool 2 is clear)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Open();
    run->Frames(5);
    qxs::SavedGame saved = run->game().Save();
    const SavedBlocks blocks(run->world().stream.Records(), saved.bytes);
    const StreamPart* part = blocks.Part(c.part);
    ASSERT_TRUE(part);
    std::memcpy(saved.bytes.data() + part->offset + c.at, c.value.data(), c.value.size());
    EXPECT_FALSE(run->LoadSaved(saved));
    EXPECT_EQ(run->ConsoleLines("ERROR: saved game"),
              std::vector<std::string>{std::string("ERROR: saved game: the mission's blocks cannot be read at its ") +
                                       c.line + "; it is not loaded."});
  }
}
