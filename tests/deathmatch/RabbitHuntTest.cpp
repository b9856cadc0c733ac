// The rabbit hunt: making the rabbit, following its player into a new craft,
// its score and its mark, its hunter, and finding a new rabbit.
#include "DeathmatchFixture.h"

namespace {

using DM = Deathmatch;

constexpr const char* kSeason = "It's wabbit hunting season. Do you feel lucky?";
constexpr const char* kReset = "Reset the rabbit... it's hunting season!";

// Each helper drives the fixture's world and module directly, so a test controls joins, frames and
// handles without a scenario.
class RabbitHuntTest : public DeathmatchFixture {
 protected:
  // The ivar is set before Make creates the module, then one frame runs; after this frame the
  // host's player is already the rabbit.
  void Session() {
    Ivar(23, 1);
    Make();
    Frame();
  }
  // The team number is also the slot passed to both calls; the world is told first, then the
  // module, and the returned handle is that team's player object.
  Handle Join(int team, const char* name) {
    world.JoinPlayer(team, team, name);
    dm->PlayerJoined(team, team, true);
    return world.Player(team);
  }
  // Counts exact matches of any colour over the whole message box, so a count only grows and shows
  // how often a line was said.
  int Said(const std::string& text) {
    int n = 0;
    for (const auto& [line, colour] : world.messageBox) n += line == text;
    return n;
  }
  Handle Rabbit() { return dm->Hnd(DM::kRabbit); }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) Frame();
  }
};

}  // namespace

TEST_F(RabbitHuntTest, TheServersPlayerIsTheFirstRabbitAndKeepsItInANewCraft) {
  Session();
  Handle player = world.Player(1);
  ASSERT_NE(player, 0);
  EXPECT_EQ(Rabbit(), player);
  EXPECT_TRUE(dm->Bool(DM::kRabbitIsPlayer));
  EXPECT_EQ(dm->Int(DM::kRabbitTeam), 1);
  EXPECT_EQ(Said(kSeason), 1) << "told to the rabbit himself";
  EXPECT_EQ(world.log.Count("SetObjectiveName"), 0) << "the rabbit does not mark himself";

  // After one frame the rabbit handle follows the player into the new craft, and the season line
  // is said a second time.
  Handle craft = world.Build("avtank", 1, Matrix{});
  world.SetPlayer(1, craft);
  Frame();
  EXPECT_EQ(Rabbit(), craft);
  EXPECT_EQ(Said(kSeason), 2);
}

TEST_F(RabbitHuntTest, AComputerRabbitGoesToTeamFifteenAndIsMarkedForEveryone) {
  Session();
  Handle bot = world.Build("avtank", 5, Matrix{});
  world.Find(bot)->pilot = true;
  dm->MakeRabbit(bot);
  EXPECT_EQ(Rabbit(), bot);
  EXPECT_EQ(Obj(bot).team, 15);
  EXPECT_FALSE(dm->Bool(DM::kRabbitIsPlayer));
  EXPECT_EQ(dm->Int(DM::kRabbitTeam), 0);
  EXPECT_EQ(Obj(bot).objectiveName, "Wabbit!");
  EXPECT_TRUE(Obj(bot).objectiveOn);
  // A removed handle and handle 0 are both passed in; neither replaces the current rabbit.
  Handle gone = world.Build("avtank", 5, Matrix{});
  world.Remove(gone);
  dm->MakeRabbit(gone);
  dm->MakeRabbit(0);
  EXPECT_EQ(Rabbit(), bot) << "only an object that is around becomes the rabbit";
}

TEST_F(RabbitHuntTest, TheRabbitScoresEveryFiveSecondsOnlyWithSomeoneToHuntIt) {
  Session();
  // Alone, 120 frames give no AddScore; with a rival, 100 frames add 2, one point per 50 frames,
  // which at 10 frames a second is five seconds.
  Frames(120);
  EXPECT_EQ(world.log.Count("AddScore"), 0) << "alone on the server";
  Join(2, "Rival");
  int before = world.teams[1].score;
  Frames(100);
  EXPECT_EQ(world.teams[1].score, before + 2);
  EXPECT_EQ(world.teams[2].score, 0);

  // Teardown and setup are run by hand around a fresh world, so team 1's score starts again from
  // 0.
  TearDown();
  world = qxs::World();
  SetUp();
  Session();
  dm->Int(DM::kBotsPresent) = 1;
  Frames(100);
  EXPECT_EQ(world.teams[1].score, 2) << "computer players hunt too";
}

TEST_F(RabbitHuntTest, OthersSeeTheRabbitAsWabbit) {
  Session();
  Handle rival = Join(2, "Rival");
  dm->MakeRabbit(rival);
  EXPECT_EQ(Obj(rival).objectiveName, "Wabbit!");
  // The mark is cleared by hand, and within 10 frames the module sets it again.
  world.Find(rival)->objectiveOn = false;
  Frames(10);
  EXPECT_TRUE(Obj(rival).objectiveOn) << "shown again every second";
}

TEST_F(RabbitHuntTest, TheLastShooterIsTheHunterAndTakesOverWhenTheRabbitVanishes) {
  Session();
  Handle rival = Join(2, "Rival");
  Handle third = Join(3, "Third");
  dm->MakeRabbit(rival);
  // After one frame the shooter is the hunter; a later hit by the host makes team 1 the hunter.
  world.Damage(rival, 10.0f, third);
  Frame();
  EXPECT_EQ(dm->Hnd(DM::kHunter), third);
  EXPECT_TRUE(dm->Bool(DM::kHunterIsPlayer));
  EXPECT_EQ(dm->Int(DM::kHunterTeam), 3);
  world.Damage(rival, 10.0f, world.Player(1));
  Frame();
  EXPECT_EQ(dm->Int(DM::kHunterTeam), 1);

  // The rabbit player dies (his team is passed over) and leaves no object.
  dm->Int(DM::kPreviousRabbitTeam) = 2;
  world.Remove(rival);
  Frame();
  // The first frame without the object keeps the handle; the second gives the rabbit to the
  // hunter.
  EXPECT_EQ(Rabbit(), rival) << "one frame without a rabbit is allowed";
  Frame();
  EXPECT_EQ(Rabbit(), world.Player(1));
  EXPECT_EQ(Said(kReset), 0) << "a hunter takes over without the reset line";
}

TEST_F(RabbitHuntTest, AVanishedRabbitIsResetToTheNextTeamInTurnWithOneLine) {
  Session();
  Handle rival = Join(2, "Rival");
  Join(3, "Third");
  dm->MakeRabbit(rival);
  dm->Int(DM::kPreviousRabbitTeam) = 2;
  world.Remove(rival);
  Frame();
  // The next frame's search starts from this counter: at 35, 35 % 16 = 3, and team 3 has a player,
  // so Third becomes the rabbit.
  const int frame = dm->Int(DM::kFrameCounter);
  Frame();
  // Turn order from the frame counter, skipping team 0 and the last rabbit's team.
  int expected = -1;
  for (int i = 0; i < 16 && expected < 0; ++i) {
    int d = (frame + i) % 16;
    if (d != 0 && d != 2 && world.Player(d)) expected = d;
  }
  EXPECT_EQ(Rabbit(), world.Player(expected));
  // A reset clears the previous rabbit's team to 0, and 20 more frames bring no second reset line.
  EXPECT_EQ(dm->Int(DM::kPreviousRabbitTeam), 0);
  EXPECT_EQ(Said(kReset), 1);
  Frames(20);
  EXPECT_EQ(Said(kReset), 1);
}

TEST_F(RabbitHuntTest, ARabbitPlayerWhoLostHisCraftAliveStaysTheRabbit) {
  Session();
  Handle rival = Join(2, "Rival");
  dm->MakeRabbit(rival);
  world.Remove(rival);
  Handle pilot = world.Build("aspilo", 2, Matrix{});  // he bailed out
  world.SetPlayer(2, pilot);
  // As with a new craft, one frame keeps the old handle and the next moves the rabbit to the
  // pilot.
  Frame();
  EXPECT_EQ(Rabbit(), rival);
  Frame();
  EXPECT_EQ(Rabbit(), pilot);
  EXPECT_EQ(Said(kReset), 0);
}

TEST_F(RabbitHuntTest, NobodyToHuntShowsTheResetLineOnceUntilSomeoneComes) {
  Session();
  dm->Int(DM::kPreviousRabbitTeam) = 1;  // the lone player was the rabbit and died
  // With no one left to hunt, 50 frames show the reset line once and leave a handle to nothing.
  world.Remove(world.Player(1));
  Frames(50);
  EXPECT_FALSE(world.Find(Rabbit()));
  EXPECT_EQ(Said(kReset), 1) << "not a line every frame";
  Handle rival = Join(2, "Rival");
  Frame();
  EXPECT_EQ(Rabbit(), rival);
  EXPECT_EQ(Said(kReset), 2) << "and once more when the search finds one";
}

TEST_F(RabbitHuntTest, AComputerPlayerIsFoundWhenNoPlayerCanBe) {
  Session();
  Handle bot = world.Build("avtank", 6, Matrix{});
  // A computer player put straight into a slot is found once no player can be, and moves to team
  // 15.
  dm->Hnd(DM::kBot + 40) = bot;
  dm->Int(DM::kPreviousRabbitTeam) = 1;
  world.Remove(world.Player(1));
  Frames(2);
  EXPECT_EQ(Rabbit(), bot);
  EXPECT_EQ(Obj(bot).team, 15);
  EXPECT_EQ(Said(kReset), 1);
}
