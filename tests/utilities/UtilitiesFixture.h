// A world installed for the scripting functions, a rules engine standing for
// the mission, and the ODFs the placement and replacement routines read.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "HostLink.h"
#include "RulesEngine.h"
#include "World.h"

// Each test gets its own world with the shared ODFs, installed as the scripting world, and a fresh
// RulesEngine. The world letter and game time are cleared before and after each test, so no test
// sees another's state.
class UtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qxs::FileStore& files = world.Files();
    // abstor is the marker that placement builds and then removes.
    files.Add("abstor.odf", "[GameObjectClass]\nclassLabel = silo\n");
    files.Add("abcomm.odf", "[GameObjectClass]\nclassLabel = commtower\npilotCost = 0\n");
    files.Add("abcomma.odf", "[GameObjectClass]\nclassLabel = commtower\n");
    // This supplies the pilot cost of 3 for ODFs whose classLabel is wingman and that set no cost
    // of their own.
    files.Add("wingman.odf", "[GameObjectClass]\npilotCost = 3\n");
    files.Add("avtank.odf",
              "[GameObjectClass]\nclassLabel = wingman\npilotCost = 2\nmaxHealth = 2000\nmaxAmmo = 300\n");
    files.Add("avfigh.odf", "[GameObjectClass]\nclassLabel = wingman\n");  // pilot cost from its class label
    // The world reads game time through this pointer into the host's data.
    world.SetTimeWord(&Host().gameTime);
    qxs::Install(&world);
    std::memset(WorldLetterBuffer(), 0, sizeof WorldLetterBuffer());
    Host().gameTime = 0.0f;
  }
  void TearDown() override {
    qxs::Install(nullptr);
    std::memset(WorldLetterBuffer(), 0, sizeof WorldLetterBuffer());
    Host().gameTime = 0.0f;
  }

  Handle Place(const char* odf, int team, float x, float y, float z) {
    Matrix m;
    m.posit = Vector{x, y, z};
    return world.Build(odf, team, m);
  }
  int CountOf(const char* odf) const {
    int n = 0;
    // Only the stored ODF is lowered, so callers must pass the name in lower case.
    for (Handle h : world.Handles()) n += qxs::Lower(world.Find(h)->odf) == odf;
    return n;
  }

  qxs::World world;
  std::unique_ptr<RulesEngine> engine = std::make_unique<RulesEngine>();  // too large for the stack
};

// Each coordinate is compared within 1e-4, with the label on every failure.
inline void ExpectNear(const Vector& v, const Vector& expected, const char* what) {
  EXPECT_NEAR(v.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(v.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(v.z, expected.z, 1e-4f) << what;
}
