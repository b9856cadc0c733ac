// A world installed for the scripting functions with a rules engine attached
// in place of a plug-in: every object the world builds or removes reaches the
// engine as it would through a mission.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game.h"
#include "HostLink.h"
#include "RulesEngine.h"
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
    qxs::Install(&world);
  }
  void TearDown() override { qxs::Install(nullptr); }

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

  qxs::World world;
  std::unique_ptr<RulesEngine> engine = std::make_unique<RulesEngine>();
  EnginePlugin plugin;
};
