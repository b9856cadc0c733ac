// A whole mission's event log: ORLA01 played to its win through its sample
// scenario, as the runner plays it, shows the placements and skills it sets.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Game.h"
#include "Scenario.h"

namespace {

Vector Parsed(const std::string& xyz) {
  Vector v;
  std::istringstream(xyz) >> v.x >> v.y >> v.z;
  return v;
}

// The handles that BuildObject gave for that ODF, in order.
std::vector<std::string> BuiltAs(const qxs::EventLog& log, const std::string& odf) {
  std::vector<std::string> handles;
  for (const qxs::Event* e : log.All("BuildObject", odf)) handles.push_back(e->Arg(3));
  return handles;
}

}  // namespace

TEST(MissionLog, ORLA01WinShowsItsPlacementsAndSkills) {
  constexpr int kDifficulty = 2;
  qxs::Game game;
  qxs::World& world = game.world();
  ASSERT_TRUE(world.LoadSharedData(QX_DATA_DIR "/common"));
  ASSERT_TRUE(world.LoadMapFolder(QX_DATA_DIR "/orla01"));
  world.ifaceInts["options.play.difficulty"] = kDifficulty;
  std::string error;
  qxs::Scenario scenario;
  ASSERT_TRUE(scenario.LoadFile(QX_DATA_DIR "/orla01/win.scn", &error)) << error;
  ASSERT_TRUE(game.Load(QX_PLUGIN_DIR "/ORLA01.so", true, &error)) << error;
  game.StartNew();
  for (int f = 0; f < 3000 && world.Result().kind == qxs::Outcome::Running; ++f) {
    EXPECT_TRUE(scenario.ApplyDue(game));
    game.Frame();
  }
  ASSERT_EQ(world.Result().kind, qxs::Outcome::Won);
  const qxs::EventLog& log = world.log;

  // The opening's recycler is built beside the geyser and turned a quarter from +z.
  const std::vector<std::string> recyclers = BuiltAs(log, "avrecy1");
  ASSERT_EQ(recyclers.size(), 1u);
  const qxs::Event* built = log.First("BuildObject", "avrecy1");
  const qxs::Event* placed = log.First("SetPosition", recyclers[0]);
  ASSERT_NE(placed, nullptr) << "the recycler's placement is logged";
  EXPECT_EQ(placed->frame, built->frame);
  EXPECT_EQ(placed->Arg(1), built->Arg(2)) << "where it was built";
  const Vector facing = Parsed(placed->Arg(2));
  EXPECT_NEAR(facing.x, 1.0f, 1e-5f);
  EXPECT_NEAR(facing.z, 0.0f, 1e-5f);

  // Every object of another team than the player's takes the difficulty + 1
  // as its skill when it comes: the enemy's fighters as they arrive, the
  // neutral recycler; none of the player's own.
  std::vector<std::string> others = BuiltAs(log, "svfigh");
  ASSERT_GE(others.size(), 3u) << "the first fighter and the stream";
  others.push_back(recyclers[0]);
  for (const std::string& h : others) {
    SCOPED_TRACE("object " + h);
    const qxs::Event* skill = log.First("SetSkill", h);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->Arg(1), std::to_string(kDifficulty + 1));
  }
  for (const qxs::Event* e : log.All("BuildObject")) {
    if (e->Arg(1) != "1") continue;
    EXPECT_EQ(log.Count("SetSkill", e->Arg(3)), 0) << e->Arg(0) << " is the player's";
  }
}
