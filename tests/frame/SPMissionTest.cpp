// The single-player base class: saving and loading the engine and the
// mission's blocks, through a mission module as the host drives it.
#include <gtest/gtest.h>

#include <string>

#include "Game.h"
#include "RulesEngine.h"
#include "SPMission.h"
#include "SavedGameParts.h"

namespace {

const std::string kProbe = std::string(QX_TEST_PLUGIN_DIR) + "/ProbeMission.so";

// The host call a save's mission blocks start at (the calls before it are
// the engine's), found by walking the records' descriptions.
size_t CallOfTheBlocks(const qxs::SaveStream& stream) {
  // Splits the stream's records into the engine's record and the mission's named blocks, using the
  // written bytes to place each part.
  const SavedGameParts parts = SavedGameParts::OfMission(stream.Records(), stream.Bytes());
  EXPECT_TRUE(parts.Whole()) << "the save is the engine's record and the mission's blocks";
  const StreamPart* bools = parts.Part("bools");
  // The bools block is the first mission block, so its call index is where the mission's share
  // starts. If the block is absent, the result is 0.
  return bools ? parts.Call(*bools) : 0;
}

class SPMissionTest : public ::testing::Test {
 protected:
  static void Open(qxs::Game& g, bool withFloats = true) {
    // The flag is set before the load and the start, so the probe sees it from the outset.
    if (!withFloats) g.world().ifaceInts["probe.nofloats"] = 1;
    std::string error;
    ASSERT_TRUE(g.Load(kProbe, true, &error)) << error;
    g.StartNew();
  }
  void Open() { Open(game); }
  qxs::Game game;
};

}  // namespace

TEST_F(SPMissionTest, SkippedSaveWritesNothing) {
  Open();
  game.world().stream.BeginWrite();
  // With the skip argument set, SaveState still reports success but the stream gets no bytes.
  EXPECT_TRUE(game.SaveState(true));
  EXPECT_TRUE(game.world().stream.Bytes().empty());
}

TEST_F(SPMissionTest, SaveWritesTheEngineThenTheBlocksAndSkipsEmptyOnes) {
  for (bool floats : {true, false}) {
    SCOPED_TRACE(floats ? "with floats" : "without floats");
    qxs::Game g;
    Open(g, floats);
    g.world().stream.BeginWrite();
    ASSERT_TRUE(g.SaveState(false));
    auto records = g.world().stream.Records();
    const size_t engineCalls = CallOfTheBlocks(g.world().stream);
    // The mission writes one record per nonempty block: bools, floats and two int blocks. Without
    // floats the empty float block is skipped, so there are 3 records instead of 4.
    ASSERT_EQ(records.size(), engineCalls + (floats ? 4 : 3));
    std::string tail;
    for (size_t i = engineCalls; i < records.size(); ++i) {
      // Each record becomes its type letter and count; for example, "b3" is one transfer of three
      // bools.
      tail += records[i].type + std::to_string(records[i].count) + " ";
    }
    EXPECT_EQ(tail, floats ? "b3 f2 i2 i3 " : "b3 i2 i3 ");
  }
}

TEST_F(SPMissionTest, FailedBoolReadStopsTheLoad) {
  Open();
  qxs::SavedGame saved = game.Save();
  // CallOfTheBlocks gives a 0-based index, while stream calls are counted from 1. Adding 1 gives
  // the number of the call that reads the bools.
  const int boolsRead = static_cast<int>(CallOfTheBlocks(game.world().stream)) + 1;
  qxs::Game loaded;
  ASSERT_TRUE(loaded.Load(kProbe, true));
  // The saved world is copied in and attached to the new Game. Its stream is then given the saved
  // bytes and set up for reading.
  loaded.world() = *saved.world;
  loaded.world().Attach(&loaded);
  loaded.world().stream.SetBytes(saved.bytes);
  loaded.world().stream.BeginRead();
  // The bools read fails, so the load must stop there, and Calls() stays at that number.
  loaded.world().stream.FailAtCall(boolsRead);
  EXPECT_FALSE(loaded.exports()->LoadState(false));
  EXPECT_EQ(loaded.world().stream.Calls(), boolsRead) << "no block after the bools is read";
}

TEST_F(SPMissionTest, LoadRestoresAndConvertsEngineHandlesBeforeTheMissions) {
  game.world().Files().Add("avtank.odf", "[GameObjectClass]\nclassLabel = wingman\n");
  Open();
  game.world().Build("avtank", 2, Matrix{});
  game.Frames(3);
  qxs::SavedGame saved = game.Save();
  ASSERT_TRUE(saved.saveResult);
  qxs::Game loaded;
  ASSERT_TRUE(loaded.Load(kProbe, true));
  ASSERT_TRUE(loaded.Restore(saved));
  auto converts = loaded.world().log.All("ConvertHandles");
  ASSERT_EQ(converts.size(), 2u);
  // The first conversion covers the engine's whole handle table. The second covers the mission's
  // two handles.
  EXPECT_EQ(converts[0]->Arg(0), std::to_string(layout::kHandleCount));
  EXPECT_EQ(converts[1]->Arg(0), "2");
  // Restoring a saved game runs the mission's load, not its first-frame set-up, so that line was
  // printed only once.
  EXPECT_EQ(loaded.world().log.Count("PrintConsoleMessage", "first frame 1 floats 99999"), 1)
      << "a loaded mission does not run its first-frame set-up again";
  loaded.Frame();
  EXPECT_EQ(loaded.world().console.back(), "update 1 at 0.4");
}

// Audio ids are small numbers that are also the handles of the first objects
// built; a load must not turn the id of a message still playing into one.
TEST_F(SPMissionTest, AudioIdInAHandleSlotSurvivesTheLoad) {
  game.world().Files().Add("avtank.odf", "[GameObjectClass]\nclassLabel = wingman\n");
  game.world().ifaceInts["probe.audio"] = 1;
  game.world().SetAudioLength("probe.wav", 10.0f);
  Open();
  // Three objects take the lowest handles, so 1 is both the audio id and the handle of an object.
  for (int k = 0; k < 3; ++k) game.world().Build("avtank", 2, Matrix{});
  game.Frames(2);
  ASSERT_EQ(game.world().console.back(), "audio 1 done 0");
  qxs::SavedGame saved = game.Save();
  qxs::Game loaded;
  loaded.world().ifaceInts["probe.audio"] = 1;
  ASSERT_TRUE(loaded.Load(kProbe, true));
  ASSERT_TRUE(loaded.Restore(saved));
  // The saved handle 1 maps to a different handle. Had the audio id been converted the same way,
  // it would no longer name the playing message.
  ASSERT_NE(loaded.world().ConvertHandle(1), 1) << "the saved handle 1 now stands for another object";
  loaded.Frame();
  EXPECT_EQ(loaded.world().console.back(), "audio 1 done 0") << "still the same message, still playing";
  // Over later frames the message finishes, so done becomes 1. The count of AudioMessage calls
  // confirms the load did not start the message again.
  loaded.Frames(100);
  EXPECT_EQ(loaded.world().console.back(), "audio 1 done 1");
  EXPECT_EQ(loaded.world().log.Count("AudioMessage"), 1);
}

TEST_F(SPMissionTest, SkillRuleSparesThePlayersTeam) {
  game.world().Files().Add("avtank.odf", "[GameObjectClass]\nclassLabel = wingman\n");
  // Difficulty 2 is set before the start. The object on team 1 then gets skill 0, and the object
  // on team 2 gets skill 3.
  game.world().ifaceInts["options.play.difficulty"] = 2;
  Open();
  Handle mine = game.world().Build("avtank", 1, Matrix{});
  Handle theirs = game.world().Build("avtank", 2, Matrix{});
  EXPECT_EQ(game.world().Find(mine)->skill, 0);
  EXPECT_EQ(game.world().Find(theirs)->skill, 3);
}

TEST_F(SPMissionTest, EveryObjectReachesTheMissionsEngine) {
  for (const char* marker : {"QXRsatviewon.odf", "QXRsatviewoff.odf"}) {
    // Both markers use the i76building class label.
    game.world().Files().Add(marker, "[GameObjectClass]\nclassLabel = i76building\n");
  }
  Open();
  Handle off = game.world().Build("QXRsatviewoff", 2, Matrix{});
  Handle on = game.world().Build("QXRsatviewon", 2, Matrix{});
  EXPECT_EQ(game.world().Find(off), nullptr) << "the engine filed both markers and kept the newest";
  EXPECT_NE(game.world().Find(on), nullptr);
  EXPECT_EQ(game.world().Find(on)->skill, 1) << "the mission's own filing still follows";
}

// The world letter is read by the base class's constructor, in this process.
namespace {
// Overrides only FirstFrameSetup, so constructing it runs just the base class's constructor.
class LetterMission : public SPMission {
 public:
  void FirstFrameSetup() override {}
};
}  // namespace

TEST(WorldLetter, ReadFromTheMapOrLeftEmpty) {
  struct Case {
    const char* trn;
    char letter;
  } cases[] = {{"[World]\nWorldLetter = bq\n", 'b'}, {"[Size]\nWidth = 10\n", '\0'}};
  for (const Case& c : cases) {
    qxs::World world;
    world.trnName = "test.trn";
    world.Files().Add("test.trn", c.trn);
    // The world is installed first because the constructor reads the TRN through it. It is
    // uninstalled at the end of each case, before this world goes out of scope.
    qxs::Install(&world);
    auto mission = std::make_unique<LetterMission>();
    EXPECT_EQ(WorldLetter(), c.letter) << c.trn;
    EXPECT_EQ(world.openOdfs, 0) << "the TRN is closed again";
    qxs::Install(nullptr);
  }
}
