// A world installed for the scripting functions, with a few ODFs, and a
// recorder in place of a plug-in.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "World.h"

// Logs each ObjectAdded and ObjectRemoved as "added <handle>" or "removed <handle>" before it
// calls onAdded or onRemoved, if one is set. That order puts the outer object's event ahead of any
// event caused from inside its callback.
struct RecordingPlugin : qxs::PluginEvents {
  std::vector<std::string> events;
  std::function<void(Handle)> onAdded;
  std::function<void(Handle)> onRemoved;
  void ObjectAdded(Handle h) override {
    events.push_back("added " + std::to_string(h));
    if (onAdded) onAdded(h);
  }
  void ObjectRemoved(Handle h) override {
    events.push_back("removed " + std::to_string(h));
    if (onRemoved) onRemoved(h);
  }
};

class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // avtank's maxHealth of 2000 is the health the damage test counts down from, and avrecy's
    // scrapCapacity of 40 is what each recycler adds to its team's capacity.
    world.Files().Add("avtank.odf",
                      "[GameObjectClass]\nclassLabel = wingman\nmaxHealth = 2000\nmaxAmmo = 300\n"
                      "weaponName1 = gchain\nweaponHard1 = HP_GUN_1\nweaponHard2 = HP_GUN_2\n"
                      "weaponHard3 = HP_CANNON_1\n");
    world.Files().Add("avrecy.odf", "[GameObjectClass]\nclassLabel = recycler\nscrapCapacity = 40\n");
    world.Files().Add("abstor.odf", "[GameObjectClass]\nclassLabel = silo\n");
    world.Files().Add("gchain.odf", "[WeaponClass]\nclassLabel = machinegun\nwpnCategory = GUN\n");
    world.Files().Add("gcann.odf", "[WeaponClass]\nclassLabel = cannon\nwpnCategory = CANN\n");
    world.Attach(&plugin);
    // The free scripting functions act on the installed world, so each test must install its own.
    qxs::Install(&world);
  }
  // Installing nullptr ensures no scripting call can reach this world once the fixture is
  // destroyed.
  void TearDown() override { qxs::Install(nullptr); }

  Matrix At(float x, float z) {
    Matrix m;
    m.posit = Vector{x, 0.0f, z};
    return m;
  }

  qxs::World world;
  RecordingPlugin plugin;
};
