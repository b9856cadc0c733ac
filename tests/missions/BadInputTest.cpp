// Every plug-in module meets bad input the way a player's installation could
// give it: ODF and TRN values of the wrong type, names of 63, 64 and 200
// characters, format text, keys out of their sections, empty and one-point
// paths, objects and players gone, teams outside 0-15 from the host, a tick
// rate of 0. Each module plays on, saves and loads again; the sanitizers
// check that nothing crashes or writes past a buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Game.h"
#include "MissionList.h"

namespace {

struct Module {
  std::string name;
  std::string path;
  std::string map;
};

void PrintTo(const Module& module, std::ostream* out) { *out << module.name; }

// The probe mission and one build of every mission and network game of the
// build's list, each on its sample map.
std::vector<Module> Modules() {
  std::vector<Module> modules = {{"ProbeMission", std::string(QX_TEST_PLUGIN_DIR) + "/ProbeMission.so", "probe"}};
  for (const mission_list::Entry& e : mission_list::OneBuildPerMap(mission_list::OfThisBuild())) {
    const bool known =
        std::any_of(modules.begin(), modules.end(), [&](const Module& m) { return m.name == e.mission; });
    if (!known) modules.push_back({e.mission, e.module, e.map});
  }
  return modules;
}

// Rewrites every line of every ODF and TRN in the world's files.
void RewriteLines(qxs::World& world, const std::function<std::string(const std::string& line)>& rewrite) {
  for (const std::string& name : world.Files().Names()) {
    const std::string lower = qxs::Lower(name);
    if (lower.size() < 4 || (lower.substr(lower.size() - 4) != ".odf" && lower.substr(lower.size() - 4) != ".trn")) {
      continue;
    }
    std::string text, line;
    const std::string& old = world.Files().Ini(name)->Text();
    for (size_t start = 0; start <= old.size();) {
      size_t end = old.find('\n', start);
      if (end == std::string::npos) end = old.size();
      text += rewrite(old.substr(start, end - start)) + "\n";
      start = end + 1;
    }
    world.Files().Add(name, text);
  }
}

// Every value ("key = value") becomes `value`.
std::function<void(qxs::World&)> EveryValue(const std::string& value) {
  return [value](qxs::World& world) {
    RewriteLines(world, [&](const std::string& line) {
      const size_t eq = line.find('=');
      return eq == std::string::npos || line.rfind('[', 0) == 0 ? line : line.substr(0, eq + 1) + " " + value;
    });
  };
}

void EveryPath(qxs::World& world, size_t keep) {
  for (const std::string& name : world.PathNames()) {
    std::vector<std::pair<float, float>> points = world.FindPath(name)->points;
    points.resize(std::min(points.size(), keep));
    world.AddPath(name, points);
  }
}

void EveryObjectsTeam(qxs::World& world, int team) {
  for (Handle h : world.Handles()) world.misreportedTeams[h] = team;
}

struct BadInput {
  const char* name;
  std::function<void(qxs::World&)> beforeStart;                    // the installation and map as found
  std::function<void(qxs::Game&)> duringPlay = [](qxs::Game&) {};  // what happens at frame 5
};

const std::vector<BadInput>& BadInputs() {
  static const std::vector<BadInput> rows = {
      {"values of the wrong type", EveryValue("twelve")},
      {"numbers out of range", EveryValue("99999999999999999999")},
      {"negative numbers", EveryValue("-2147483648")},
      {"names of 63 characters", EveryValue(std::string(63, 'n'))},
      {"names of 64 characters", EveryValue(std::string(64, 'n'))},
      {"names of 200 characters", EveryValue(std::string(200, 'n'))},
      {"format text in values", EveryValue("%s%n%s%n%x%x%x")},
      {"format text in keys",
       [](qxs::World& world) {
         RewriteLines(
             world, [](const std::string& line) { return line.find('=') == std::string::npos ? line : "%s%n" + line; });
       }},
      {"missing sections",
       [](qxs::World& world) {
         RewriteLines(world, [](const std::string& line) { return line.rfind('[', 0) == 0 ? std::string() : line; });
       }},
      {"empty paths", [](qxs::World& world) { EveryPath(world, 0); }},
      {"paths of one point", [](qxs::World& world) { EveryPath(world, 1); }},
      {"handles 0 and gone", [](qxs::World&) {},
       [](qxs::Game& game) {
         for (Handle h : game.world().Handles()) game.world().Kill(h);
         for (int t = 0; t < qxs::kTeams; ++t) game.world().SetPlayer(t, 0);
       }},
      {"teams above 15 from the host", [](qxs::World& world) { EveryObjectsTeam(world, 16); },
       [](qxs::Game& game) { EveryObjectsTeam(game.world(), 1000); }},
      {"teams below 0 from the host", [](qxs::World& world) { EveryObjectsTeam(world, -1); },
       [](qxs::Game& game) {
         EveryObjectsTeam(game.world(), -2147483647 - 1);
         game.PlayerJoined(7, -1, true);
         game.PlayerJoined(8, 16, true);
       }},
      {"a tick rate of 0", [](qxs::World& world) { world.misreportedTickRate = 0; }},
      {"a negative tick rate", [](qxs::World& world) { world.misreportedTickRate = -10; }},
  };
  return rows;
}

class BadInputTest : public ::testing::TestWithParam<Module> {
 protected:
  std::unique_ptr<qxs::Game> Open() {
    auto game = std::make_unique<qxs::Game>();
    EXPECT_TRUE(game->world().LoadSharedData(std::string(QX_DATA_DIR) + "/common"));
    EXPECT_TRUE(game->world().LoadMapFolder(std::string(QX_DATA_DIR) + "/" + GetParam().map));
    return game;
  }
  void Load(qxs::Game& game) {
    std::string error;
    ASSERT_TRUE(game.Load(GetParam().path, true, &error)) << error;
  }
};

}  // namespace

TEST_P(BadInputTest, EachModulePlaysSavesAndLoadsOn) {
  for (const BadInput& bad : BadInputs()) {
    SCOPED_TRACE(bad.name);
    std::unique_ptr<qxs::Game> game = Open();
    bad.beforeStart(game->world());
    Load(*game);
    game->StartNew();
    game->Frames(5);
    bad.duringPlay(*game);
    game->Frames(5);
    const qxs::SavedGame saved = game->Save();
    EXPECT_TRUE(saved.saveResult);
    game->Frames(5);
    game->Finish();
    game.reset();

    auto loaded = std::make_unique<qxs::Game>();
    Load(*loaded);
    EXPECT_TRUE(loaded->Restore(saved)) << "the module reads back what it wrote";
    loaded->Frames(5);
    EXPECT_EQ(loaded->world().Frame(), 15);
    loaded->Finish();
  }
}

INSTANTIATE_TEST_SUITE_P(Modules, BadInputTest, ::testing::ValuesIn(Modules()),
                         [](const ::testing::TestParamInfo<Module>& module) { return module.param.name; });
