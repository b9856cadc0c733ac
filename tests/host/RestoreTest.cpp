// Restoring a saved game into a fresh copy of a module, as the game does: a
// load the plug-in reports as failed goes no further, nor does one that left
// bytes of the stream unread.
#include <gtest/gtest.h>

#include <string>

#include "Game.h"

namespace {

const std::string kProbe = std::string(QX_TEST_PLUGIN_DIR) + "/ProbeMission.so";

class RestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.world().LoadSharedData(QX_DATA_DIR "/common"));
    ASSERT_TRUE(game.world().LoadMapFolder(QX_DATA_DIR "/probe"));
    ASSERT_TRUE(game.Load(kProbe, true));
    game.StartNew();
    game.Frames(3);
  }
  // A fresh copy of the module, restoring `saved`.
  bool Restore(const qxs::SavedGame& saved, std::string* error = nullptr) {
    EXPECT_TRUE(loaded.Load(kProbe, true));
    return loaded.Restore(saved, error);
  }

  qxs::Game game;
  qxs::Game loaded;
};

}  // namespace

TEST_F(RestoreTest, AnIntactSaveRestoresWithNothingNoted) {
  qxs::SavedGame saved = game.Save();
  EXPECT_TRUE(Restore(saved));
  EXPECT_EQ(loaded.world().log.Count("~UnreadBytes"), 0);
  EXPECT_EQ(loaded.world().log.Count("ConvertHandles"), 2) << "AfterLoad ran: the engine's and the mission's";
}

// A plug-in that reads less than was saved has read the stream out of step:
// the restore fails, says how much was left, and AfterLoad is not called.
TEST_F(RestoreTest, BytesLeftUnreadFailTheRestore) {
  qxs::SavedGame saved = game.Save();
  const size_t size = saved.bytes.size();
  saved.bytes.resize(size + 8, 0xAB);
  std::string error;
  EXPECT_FALSE(Restore(saved, &error)) << "the plug-in read only what it expected";
  EXPECT_EQ(error, "LoadState(false) left saved bytes unread; the saved game is not restored");
  EXPECT_EQ(loaded.world().log.Count("~UnreadBytes", "8"), 1);
  EXPECT_EQ(loaded.world().log.Count("ConvertHandles"), 0) << "no AfterLoad";
  ASSERT_FALSE(loaded.world().console.empty());
  EXPECT_EQ(loaded.world().console.back(),
            "load: the plug-in left 8 of the " + std::to_string(size + 8) + " saved bytes unread");
}

TEST_F(RestoreTest, AFailedLoadStopsTheRestoreBeforeAfterLoad) {
  game.world().ifaceInts["probe.readmore"] = 1;  // the loaded copy reads one int past the end
  qxs::SavedGame saved = game.Save();
  std::string error;
  EXPECT_FALSE(Restore(saved, &error));
  EXPECT_EQ(error, "LoadState(false) reported failure; the saved game is not restored");
  EXPECT_EQ(loaded.world().log.Count("~LoadFailed"), 1);
  EXPECT_EQ(loaded.world().log.Count("ConvertHandles"), 0) << "no AfterLoad";
}
