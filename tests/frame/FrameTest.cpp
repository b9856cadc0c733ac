// The frame as the host meets it: a mission module loaded from disk, driven
// only through GetMisnAPI's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Game.h"

namespace {

// The probe mission module prints what each of its callbacks does to the world console, and these
// tests read that console.
const std::string kProbe = std::string(QX_TEST_PLUGIN_DIR) + "/ProbeMission.so";

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A private copy: every test starts with the module's frame state fresh.
    ASSERT_TRUE(game.Load(kProbe, true, &error)) << error;
  }
  // The console lines the probe mission printed since the last call.
  std::vector<std::string> Said() {
    std::vector<std::string> lines(game.world().console.begin() + static_cast<std::ptrdiff_t>(seen),
                                   game.world().console.end());
    seen = game.world().console.size();
    return lines;
  }
  // Uses up the new lines just as the overload above does. A second check for the same line fails
  // unless the line was printed again.
  bool Said(const std::string& line) {
    auto lines = Said();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The table that the module's GetMisnAPI gave. It is dereferenced without a null check, so it
  // relies on SetUp's load having passed.
  MissionExports& api() { return *game.exports(); }

  qxs::Game game;
  size_t seen = 0;
};

}  // namespace

TEST_F(FrameTest, TableCarriesTheSignatureAndTheServicesCopy) {
  EXPECT_EQ(api().signature1, 0x4C89322Du);
  EXPECT_EQ(api().signature2, 0x7E475348u);
  ASSERT_NE(api().services, nullptr);
  // A fresh host table, used to check that the module's copy holds the same WinMission callback.
  HostServices original = qxs::MakeHostServices();
  EXPECT_EQ(api().services->WinMission, original.WinMission) << "word 0 points at the plug-in's copy of the table";
  // Each callback is cast to void* so that entries of different function types can share one list.
  for (auto callback : {reinterpret_cast<void*>(api().Start), reinterpret_cast<void*>(api().Hook17)}) {
    EXPECT_NE(callback, nullptr);
  }
}

TEST_F(FrameTest, MissionReadsTheTimeTheHostWritesIntoItsCopy) {
  api().Start();
  // The host writes the time into the copy it reaches through the table, and Update reads it from
  // there. The output "update 1 at 12.5" is mission 1 reporting that time.
  api().services->gameTime = 12.5f;
  api().Update();
  EXPECT_TRUE(Said("update 1 at 12.5"));
}

TEST_F(FrameTest, CallbacksBeforeAnyMissionDoNothing) {
  // No Start or LoadState has run yet, so each callback gives a fixed answer: the save succeeds,
  // the join is refused, the respawn ODF is "player", the loss is 0, and nothing is printed.
  api().Update();
  api().ObjectAdded(1);
  EXPECT_TRUE(api().SaveState(false));
  EXPECT_FALSE(api().PlayerJoined(1, 1, true));
  EXPECT_STREQ(api().RespawnOdf(3), "player");
  EXPECT_EQ(api().OwnLoss(1), 0);
  EXPECT_TRUE(Said().empty());
}

TEST_F(FrameTest, LoadStateFirstCreatesTheMissionAndRunsItsLoad) {
  EXPECT_TRUE(api().LoadState(true));
  auto lines = Said();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "construct 1");
  EXPECT_EQ(lines[1], "first frame 1 floats 99999");
}

// A load that has no mission object to reach loaded nothing: the host must
// not play on as if it had.
TEST_F(FrameTest, LoadStateWithoutAMissionObjectFails) {
  // With this interface int set, the probe's load cannot reach a mission object, whether the load
  // is fresh or not.
  game.world().ifaceInts["probe.nomission"] = 1;
  for (bool fresh : {true, false}) {
    SCOPED_TRACE(fresh);
    EXPECT_FALSE(api().LoadState(fresh));
    EXPECT_TRUE(api().AfterLoad(fresh)) << "nothing to convert";
  }
  EXPECT_TRUE(Said().empty());
}

TEST_F(FrameTest, WorldSwitchParksBringsBackAndCreates) {
  api().Start();
  // World 1 has no mission yet, so the switch constructs mission 2 and then tells it that it
  // switched to world 1.
  api().WorldSwitched(1);
  auto lines = Said();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "construct 2"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "switched 2 to 1"), lines.end());
  api().WorldSwitched(0);
  EXPECT_TRUE(Said("switched 1 to 0")) << "the first mission comes back for world 0";
  api().WorldSwitched(1);
  EXPECT_TRUE(Said("switched 2 to 1")) << "and the second one is parked, not lost";
}

TEST_F(FrameTest, FinishDestroysAndLaterCallbacksStartAfresh) {
  api().Start();
  // Clears Start's lines so that only Finish's two lines remain.
  Said();
  api().Finish();
  auto lines = Said();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "finish 1");
  EXPECT_EQ(lines[1], "destroy 1");
  // After Finish no mission exists, so Update prints nothing. The next Start constructs a new
  // mission, numbered 2.
  api().Update();
  EXPECT_TRUE(Said().empty());
  api().Start();
  EXPECT_TRUE(Said("construct 2"));
}

TEST_F(FrameTest, FinishClearsTheWorldEntryOfTheDestroyedMission) {
  api().Start();           // mission 1, world 0
  api().WorldSwitched(1);  // mission 1 parked as world 0, mission 2 created
  api().WorldSwitched(0);  // mission 1 current again, still held as world 0
  api().Finish();          // destroys mission 1
  Said();
  // The entry for world 0 was cleared when mission 1 was destroyed, so switching to world 0
  // constructs a new mission, number 3.
  api().WorldSwitched(0);
  EXPECT_TRUE(Said("construct 3")) << "world 0 no longer refers to the destroyed mission";
  api().WorldSwitched(1);
  EXPECT_TRUE(Said("switched 2 to 1"));
}

TEST_F(FrameTest, WorldIndexOutsideZeroToTwoIsRefused) {
  api().Start();
  Said();
  // Worlds 3, -1 and 1000 leave mission 1 current. Its update shows time 0 because nothing wrote a
  // time.
  for (int world : {3, -1, 1000}) api().WorldSwitched(world);
  EXPECT_TRUE(Said().empty()) << "no mission created, none switched";
  api().Update();
  EXPECT_TRUE(Said("update 1 at 0"));
}

TEST_F(FrameTest, KillNoticeDefaultsDependOnWhetherTheVictimIsAPlayer) {
  game.world().Files().Add("avtank.odf", "[GameObjectClass]\nclassLabel = wingman\n");
  api().Start();
  // The same ODF builds two objects: one on team 1, which becomes the player, and one on team 2.
  Handle player = game.world().Build("avtank", 1, Matrix{});
  Handle other = game.world().Build("avtank", 2, Matrix{});
  game.world().SetPlayer(1, player);
  // The four answers differ only in which argument is the player's object. The same defaults come
  // back after Finish, when no mission exists.
  EXPECT_EQ(api().KillNotice(player, other), 0);
  EXPECT_EQ(api().KillNotice(other, player), 2);
  EXPECT_EQ(api().PersonKillNotice(player, other), 1);
  EXPECT_EQ(api().PersonKillNotice(other, player), 2);
  api().Finish();
  EXPECT_EQ(api().KillNotice(player, other), 0) << "the same answers with no mission";
}

// Every module the build makes, deliverables and test modules alike: each
// exports GetMisnAPI and nothing else, and binds through the loader.
TEST(PluginModule, EveryBuiltModuleExportsGetMisnAPIOnlyAndBinds) {
  // Collects every .so file from both plug-in folders. With the error_code form, a folder that
  // cannot be opened adds no modules instead of throwing.
  std::vector<std::string> modules;
  for (const char* folder : {QX_PLUGIN_DIR, QX_TEST_PLUGIN_DIR}) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.path().extension() == ".so") modules.push_back(entry.path().string());
    }
  }
  // Sorted so the order of checks and traces does not depend on the directory listing.
  std::sort(modules.begin(), modules.end());
  ASSERT_NE(std::find(modules.begin(), modules.end(), std::string(QX_PLUGIN_DIR) + "/BlankEditor.so"), modules.end())
      << "the deliverables are built before this test";
  ASSERT_NE(std::find(modules.begin(), modules.end(), kProbe), modules.end());
  // One nm for all of them, each line naming its module ("<module>:<symbol>").
  std::string command = "nm -D --defined-only -A";
  // Each path is single-quoted for the shell. Stderr is discarded, so only nm's symbol lines come
  // back.
  for (const std::string& module : modules) command += " '" + module + "'";
  command += " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::map<std::string, std::vector<std::string>> exported;
  char line[1024];
  while (fgets(line, sizeof line, pipe)) {
    const std::string text = line;
    // Splits at ".so:". For example, "/p/X.so:0000 T GetMisnAPI\n" files the text "0000 T
    // GetMisnAPI\n" under the key "/p/X.so".
    const size_t colon = text.find(".so:");
    if (colon != std::string::npos) exported[text.substr(0, colon + 3)].push_back(text.substr(colon + 4));
  }
  // pclose returns nm's exit status; it is nonzero when some module could not be read.
  EXPECT_EQ(pclose(pipe), 0);
  for (const std::string& module : modules) {
    SCOPED_TRACE(module);
    // If nm printed no line for a module, operator[] gives an empty list, and the size check below
    // catches it.
    const std::vector<std::string>& symbols = exported[module];
    // Each module must define exactly one dynamic symbol. If there are more, the message shows the
    // second one.
    ASSERT_EQ(symbols.size(), 1u) << (symbols.empty() ? "nothing exported" : symbols[1]);
    // In nm output, " T " marks a symbol in the text section, so GetMisnAPI must be a defined
    // function.
    EXPECT_NE(symbols[0].find(" T GetMisnAPI"), std::string::npos) << symbols[0];

    qxs::Game game;
    std::string error;
    // Each module must also bind through the same loader that the host uses.
    EXPECT_TRUE(game.Load(module, false, &error)) << error;
  }
}
