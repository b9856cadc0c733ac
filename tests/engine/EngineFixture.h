// A world installed for the scripting functions with a rules engine attached
// in place of a plug-in: every object the world builds or removes reaches the
// engine as it would through a mission.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "HostLink.h"
#include "RulesEngine.h"
#include "TeamList.h"
#include "World.h"

struct EnginePlugin : qxs::PluginEvents {
  RulesEngine* engine = nullptr;
  void ObjectAdded(Handle h) override { engine->ObjectAdded(h); }
  void ObjectRemoved(Handle h) override { engine->ObjectRemoved(h); }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostServices services = qxs::MakeHostServices();
    BindHostServices(&services);
    plugin.engine = engine.get();
    world.Attach(&plugin);
    world.SetTimeWord(&Host().gameTime);
    qxs::Install(&world);
  }
  void TearDown() override {
    world.SetTimeWord(nullptr);
    qxs::Install(nullptr);
  }

  void Odf(const std::string& name, const std::string& text) { world.Files().Add(name + ".odf", text); }
  static Matrix At(float x, float z, float y = 0.0f) {
    Matrix m;
    m.posit = Vector{x, y, z};
    return m;
  }
  Handle Build(const std::string& odf, int team, const Matrix& where = Matrix{}) {
    return world.Build(odf, team, where);
  }
  bool Around(Handle h) const { return world.Find(h) != nullptr; }
  // The entries of a team's list, in order.
  static std::vector<Handle> Entries(TeamList list, int team) {
    std::vector<Handle> out;
    for (int n = 0; n < list.Count(team); ++n) out.push_back(list.Entry(team, n));
    return out;
  }

  // The installed product's files (data/common), as qxrun reads them.
  void LoadProductData() { ASSERT_TRUE(world.LoadSharedData(std::string(QX_DATA_DIR) + "/common")); }
  // A new engine record in place of the old one, hearing of objects as before.
  void FreshEngine() {
    engine = std::make_unique<RulesEngine>();
    plugin.engine = engine.get();
  }
  // One frame as the host runs it: the clock, the update, the world moving on.
  void Frame() {
    world.AdvanceClock();
    engine->Update();
    world.AfterFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // BuildObject calls the engine made for this ODF.
  int Built(const std::string& odf) const { return world.log.Count("BuildObject", odf); }
  // The objects of this ODF around now, oldest first.
  std::vector<Handle> Standing(const std::string& odf) const {
    std::vector<Handle> out;
    for (Handle h : world.Handles()) {
      if (world.Find(h)->odf == odf) out.push_back(h);
    }
    return out;
  }
  std::string OdfOf(Handle h) const {
    const qxs::Object* o = world.Find(h);
    return o ? o->odf : std::string("(gone)");
  }

  qxs::World world;
  std::unique_ptr<RulesEngine> engine = std::make_unique<RulesEngine>();
  EnginePlugin plugin;
};
