// The sandbox as a player meets it: the Sandbox01 and Sandbox01Editor
// modules on their sample map, driven while the tests inspect objects,
// destroy the enemy recyclers and let the reward lines play; checked in what
// it builds, says and gives. Nothing ever ends the sandbox: its scenario
// reaches the reward and the game is still running.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "MissionHarness.h"
#include "MissionSuite.h"
#include "Playground01Slots.h"

using namespace mission_harness;

namespace {

using namespace playground01;

constexpr float kLineSeconds = 5.0f;  // the stand-in's length of every message

// The reward: the second line starts as the first ends, the weapon is given
// twice as the second ends, and the game goes on.
void RewardsAfterBothLines(const RunRecord& r) {
  const int first = r.FrameOf("AudioMessage qxrsandbox01b.wav");
  const int second = r.FrameOf("AudioMessage qxrsandbox01c.wav");
  ASSERT_GT(first, 0);
  EXPECT_EQ(second, first + 50);
  EXPECT_EQ(r.FrameOf("GiveWeapon gtechno"), second + 50);
  EXPECT_EQ(std::count(r.trace.begin(), r.trace.end(), std::to_string(second + 50) + " GiveWeapon gtechno"), 2);
}

const MissionSpec kPlayground01Spec = {"Playground01",
                                       "Sandbox01",
                                       "Sandbox01Editor",
                                       "playground01",
                                       // Saved during the egg, with one recycler down, and during each line.
                                       {{"win", StillRunning, "", {7, 25, 60, 110}, RewardsAfterBothLines}},
                                       150};
const bool kSuiteRegistered = RegisterMissionSuite(kPlayground01Spec);

class Playground01Test : public ::testing::Test {
 protected:
  void Open(std::function<void(qxs::World&)> prepare = {}) {
    run = std::make_unique<MissionRun>(
        MissionSetup{Deliverable("Sandbox01"), SampleMap("playground01"), std::move(prepare)});
    ASSERT_TRUE(run->Ready()) << run->Error();
  }
  void Do(const std::string& action) {
    ASSERT_TRUE(run->Apply(action));
    run->Frame();
  }
  // The five kinds inspected in the egg's order, a frame each.
  void FindTheEgg() {
    for (const char* object : {"odf abcomm", "odf abshldbld", "label pylon", "odf abhang", "odf abtowe"}) {
      Do(std::string("inspect ") + object);
    }
  }
  int Count(const std::string& call, const std::string& arg0 = {}) { return run->log().Count(call, arg0); }
  std::vector<std::string> Flags() { return run->ConsoleLines("Flagged "); }

  std::unique_ptr<MissionRun> run;
};

}  // namespace

TEST(Playground01Layout, SlotsSitWhereTheSavedGameHasThem) {
  ExpectPinned(SlotPins{.readElsewhere = {{"kRewardLine1", kRewardLine1, 12},
                                          {"kRewardLine2", kRewardLine2, 13},
                                          {"kDifficulty", kDifficulty, 1}},
                        .unseenByTheSavedBytes = {{"kBasesBuilt", kBasesBuilt, 1},
                                                  {"kScrapFieldsLaid", kScrapFieldsLaid, 2},
                                                  {"kFirstEggStep", kFirstEggStep, 3},
                                                  {"kEggActivated", kEggActivated, 8},
                                                  {"kRewardHeld", kRewardHeld, 9},
                                                  {"kRewardLine1Started", kRewardLine1Started, 10},
                                                  {"kRewardLine2Started", kRewardLine2Started, 11},
                                                  {"kRewardGiven", kRewardGiven, 12},
                                                  {"kRewardedPlayer", kRewardedPlayer, 0}}});
  MissionRun run(MissionSetup{Deliverable("Sandbox01"), SampleMap("playground01"),
                              [](qxs::World& w) { w.ifaceInts["options.play.difficulty"] = 2; }});
  ASSERT_TRUE(run.Ready()) << run.Error();
  run.Frames(5);
  ExpectBlockCounts(run, 13, 0, 14, 2);  // no float block
  EXPECT_EQ(run.Peek().Int(kDifficulty), 2) << "int 1 holds the difficulty; no frame is counted there";
}

// The bases come first; the scrap fields, whose step runs before the bases'
// in every frame, a frame later. Teams 5, 6 and 7 are allies, and the
// sandbox gives other teams' units no skill.
TEST_F(Playground01Test, TheBasesComeFirstAndTheScrapFieldsAFrameLater) {
  Open([](qxs::World& w) { w.ifaceInts["options.play.difficulty"] = 2; });
  run->Frame();
  EXPECT_EQ(run->CountAround("abcomm"), 1);
  EXPECT_EQ(run->CountAround("abtowe"), 4);
  EXPECT_EQ(run->CountAround("nparr2"), 3) << "arrows 1, 2 and 300 of the sample";
  EXPECT_EQ(Count("BuildObject", "nparr2"), 300);
  EXPECT_EQ(run->CountAround("spplayammo2"), 9);
  const qxs::Object* barracks = run->Obj(run->Newest("sbbarr"));
  ASSERT_NE(barracks, nullptr);
  EXPECT_EQ(barracks->team, 0);
  const qxs::Object* tower = run->Obj(run->Newest("sbtowe"));
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(tower->team, 6);
  EXPECT_EQ(tower->skill, 0);
  EXPECT_NEAR(run->Obj(run->Newest("avcnst_twk"))->where.front.x, 1.0f, 1e-5f) << "heading 9000 faces +x";
  EXPECT_EQ(Count("BuildObject", "scrgenmp"), 0);
  EXPECT_TRUE(run->ConsoleLines("ERROR: ").empty()) << "every set piece of the sample is there";

  run->Frame();
  EXPECT_EQ(Count("BuildObject", "scrgenmp"), 299);
  EXPECT_EQ(run->CountAround("scrgenmp"), 3) << "fields 1, 2 and 299 of the sample";
  run->Frames(5);
  EXPECT_EQ(Count("BuildObject", "scrgenmp"), 299) << "laid once";
  EXPECT_EQ(Count("BuildObject", "abcomm"), 1) << "built once";
  for (const auto& [a, b] : {std::pair{5, 6}, {6, 7}, {5, 7}}) {
    EXPECT_TRUE(run->world().teams[a].allied[b]) << a << " and " << b;
  }
  EXPECT_FALSE(run->world().teams[1].allied[5]);
}

// The sample map's own scavenger labelled "MyScav" is put to work; without
// one a scavenger is built at "spavscav".
TEST_F(Playground01Test, TheMapsScavengerIsKeptElseOneIsBuilt) {
  for (const bool mapHasOne : {true, false}) {
    SCOPED_TRACE(mapHasOne ? "with MyScav" : "without");
    Open([mapHasOne](qxs::World& w) {
      if (!mapHasOne) w.Remove(w.FindByLabel("MyScav"));
    });
    run->Frame();
    EXPECT_EQ(Count("BuildObject", "avscav_twk"), mapHasOne ? 0 : 1);
    EXPECT_EQ(run->CountAround("avscav_twk"), 1);
    const Handle scavenger = run->Newest("avscav_twk");
    if (mapHasOne) {
      EXPECT_EQ(scavenger, run->ByLabel("MyScav"));
    }
    EXPECT_EQ(run->OrderOf(scavenger), "20 0");
    EXPECT_GE(run->log().Count("SetBestGroup", std::to_string(scavenger)), 1);
  }
}

// The scrap kind is the draw from 0 to 3, floored, plus one, kept within 1
// to 3: a draw of exactly 3 gives the largest kind.
TEST_F(Playground01Test, TheScrapKindFollowsTheDrawUpToItsUpperBound) {
  struct Draw {
    float value;
    const char* odf;
  };
  const Draw kDraws[] = {{0.0f, "npscr1"},   {0.999f, "npscr1"}, {1.0f, "npscr2"},  {2.5f, "npscr3"},
                         {2.999f, "npscr3"}, {3.0f, "npscr3"},   {-1.0f, "npscr1"}, {1e9f, "npscr3"}};
  Open([&kDraws](qxs::World& w) {
    for (const Draw& d : kDraws) w.QueueRandom(d.value / 3.0f);  // of the 3 kinds the draw asks
  });
  run->Frames(2);
  std::vector<std::string> built;
  for (const qxs::Event* e : run->log().All("BuildObject")) {
    if (e->Arg(0).rfind("npscr", 0) == 0) built.push_back(e->Arg(0));
  }
  ASSERT_EQ(built.size(), 299u);
  for (size_t k = 0; k < std::size(kDraws); ++k) EXPECT_EQ(built[k], kDraws[k].odf) << "draw " << kDraws[k].value;
}

// Only the next step's kind is looked for: a kind inspected early counts
// for nothing, and counts once it is its turn.
TEST_F(Playground01Test, EggStepsOutOfOrderDoNotCount) {
  Open();
  run->Frame();
  Do("inspect odf abshldbld");
  Do("inspect odf abhang");
  EXPECT_TRUE(Flags().empty());
  Do("inspect odf abcomm");
  run->Frames(3);  // held: seen once
  Do("inspect label pylon");
  EXPECT_EQ(Flags(), std::vector<std::string>{"Flagged abcomm"});
  Do("inspect odf abshldbld");
  Do("inspect odf abtowe");
  Do("inspect label pylon");
  Do("inspect odf abhang");
  EXPECT_EQ(Flags(), (std::vector<std::string>{"Flagged abcomm", "Flagged abshld", "Flagged pylon", "Flagged abhang"}));
  EXPECT_EQ(Count("AudioMessage"), 0) << "no egg yet";
  Do("inspect odf abtowe");
  EXPECT_EQ(Flags().back(), "Flagged abtowe");
  EXPECT_EQ(run->ConsoleLines("Egg Activated!").size(), 1u);
}

// The egg: geysers, scrap mines, and the enemy recyclers of teams 5 and 7
// at their points with their plans and scrap, the warning in red and its line.
TEST_F(Playground01Test, TheEggBringsTwoEnemyRecyclersWithTheirPlans) {
  Open();
  run->Frame();
  FindTheEgg();
  ASSERT_EQ(run->CountAround("svrecy"), 2);
  const SavedBlocks saved = run->Peek();
  struct Expected {
    HandleSlot slot;
    int team;
    float x, z;
    const char* plan;
  };
  for (const Expected& e : {Expected{kTeam5Recycler, 5, -1180.0f, -1055.0f, "qxrsandbox01a.aip"},
                            Expected{kTeam7Recycler, 7, 100.0f, 600.0f, "qxrsandbox01b.aip"}}) {
    const qxs::Object* recycler = run->Obj(saved.HandleAt(e.slot));
    ASSERT_NE(recycler, nullptr) << e.team;
    EXPECT_EQ(recycler->team, e.team);
    EXPECT_FLOAT_EQ(recycler->where.posit.x, e.x);
    EXPECT_FLOAT_EQ(recycler->where.posit.y, 0.0f);
    EXPECT_FLOAT_EQ(recycler->where.posit.z, e.z);
    EXPECT_EQ(run->world().teams[e.team].plan, e.plan);
    // The stand-in counts a recycler's room for scrap from the next frame: the call is what shows.
    const qxs::Event* scrap = run->log().First("SetTeamScrap", std::to_string(e.team));
    ASSERT_NE(scrap, nullptr);
    EXPECT_EQ(scrap->Arg(1), "30");
  }
  EXPECT_EQ(run->CountAround("QXRgysr"), 6);
  EXPECT_EQ(run->Obj(saved.HandleAt(kFirstEggScrapMine + 2))->team, 15);
  EXPECT_EQ(run->Objectives(),
            std::vector<std::string>{Line("Incoming Enemy Attack! Prepare base defences!", colour::kRed)});
  EXPECT_EQ(run->log().First("AddObjective")->Arg(2), "8");
  EXPECT_TRUE(run->Started("qxrsandbox01a.wav"));
  run->Frames(10);
  EXPECT_EQ(Count("BuildObject", "svrecy"), 2) << "once";
}

// One recycler down is not enough; both down play the two lines back to
// back, then the weapon twice; nothing ends the sandbox.
TEST_F(Playground01Test, BothRecyclersDestroyedGiveTheLinesThenTheWeaponTwice) {
  Open();
  run->Frame();
  FindTheEgg();
  Do("kill odf svrecy");
  run->Frames(10);
  EXPECT_FALSE(run->Started("qxrsandbox01b.wav"));
  Do("kill odf svrecy");
  EXPECT_TRUE(run->Playing("qxrsandbox01b.wav"));
  run->Frames(20);
  EXPECT_FALSE(run->Started("qxrsandbox01c.wav")) << "the second line waits for the first";
  run->FinishAudio("qxrsandbox01b.wav");
  run->Frame();
  EXPECT_TRUE(run->Playing("qxrsandbox01c.wav"));
  EXPECT_EQ(Count("GiveWeapon"), 0);
  run->FinishAudio("qxrsandbox01c.wav");
  run->Frame();
  const qxs::Object* player = run->Obj(run->Player());
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(Count("GiveWeapon", std::to_string(run->Player())), 2);
  EXPECT_EQ(player->weapons[0], "gtechno");
  EXPECT_EQ(player->weapons[1], "gtechno");
  run->Frames(300);
  EXPECT_EQ(Count("GiveWeapon"), 2);
  EXPECT_EQ(Count("AudioMessage"), 3);
  EXPECT_EQ(run->Outcome().kind, qxs::Outcome::Running);
}

// The first line's id sits in handle 12. A load converts the handle block,
// and the stand-in clears any value that was no object; the id is kept as
// saved, so the second line still waits for the first after the load.
TEST_F(Playground01Test, TheSecondLineStillWaitsForTheFirstAfterALoad) {
  Open([](qxs::World& w) { w.SetAudioLength("qxrsandbox01b.wav", 3 * kLineSeconds); });
  run->Frame();
  FindTheEgg();
  Do("kill odf svrecy");
  Do("kill odf svrecy");
  run->Frames(10);
  const Handle line = run->Peek().HandleAt(kRewardLine1);
  ASSERT_NE(line, 0);
  ASSERT_TRUE(run->SaveAndLoad());
  EXPECT_NE(run->world().ConvertHandle(line), line) << "as a handle, the id would not survive the conversion";
  EXPECT_EQ(run->Peek().HandleAt(kRewardLine1), line);
  run->Frames(100);
  EXPECT_FALSE(run->Started("qxrsandbox01c.wav"));
  EXPECT_TRUE(run->RunUntilCalled("AudioMessage", "qxrsandbox01c.wav", 60));
  const Handle secondLine = run->Peek().HandleAt(kRewardLine2);
  ASSERT_TRUE(run->SaveAndLoad());
  EXPECT_EQ(run->Peek().HandleAt(kRewardLine2), secondLine);
  run->Frames(20);
  EXPECT_EQ(Count("GiveWeapon"), 0) << "the weapon waits for the second line";
  EXPECT_TRUE(run->RunUntilCalled("GiveWeapon", {}, 40));
}
