// A deathmatch mission object in this process, in a stand-in world read from
// the sample deathmatch map, with the world's object events forwarded to it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Deathmatch.h"
#include "Game.h"
#include "World.h"

// The world's object events and loss reports, handed to the deathmatch
// object when there is one, as the host hands them to the plug-in.
struct DeathmatchEvents : qxs::PluginEvents {
  void ObjectAdded(Handle h) override {
    if (dm) dm->ObjectAdded(h);
  }
  void ObjectRemoved(Handle h) override {
    if (dm) dm->ObjectRemoved(h);
  }
  int OwnLoss(Handle h) override { return dm ? dm->OwnLoss(h) : 0; }
  int KillNotice(Handle victim, Handle killer) override { return dm ? dm->KillNotice(victim, killer) : 0; }
  int PersonKillNotice(Handle victim, Handle killer) override { return dm ? dm->PersonKillNotice(victim, killer) : 0; }

  std::unique_ptr<Deathmatch> dm;
};

class DeathmatchFixture : public ::testing::Test, public DeathmatchEvents {
 protected:
  void SetUp() override {
    services = qxs::MakeHostServices();
    BindHostServices(&services);
    world.Attach(this);
    world.SetTimeWord(&Host().gameTime);
    qxs::Install(&world);
    // The installed product's files, then the map.
    ASSERT_TRUE(world.LoadSharedData(std::string(QX_DATA_DIR) + "/common"));
    ASSERT_TRUE(world.LoadMapFolder(std::string(QX_DATA_DIR) + "/deathmatch"));
    // The cases place their own hill and checkpoints where they need them.
    for (const char* label : {"koth", "kothmarker", "checkpoint1"}) world.Remove(world.FindByLabel(label));
  }
  void TearDown() override {
    dm.reset();
    qxs::Install(nullptr);
  }

  // A new world read from the map again, with no mission yet.
  void Fresh() {
    TearDown();
    world = qxs::World();
    SetUp();
  }
  // A new mission object on the host's fresh-load path.
  Deathmatch& Make() {
    dm = std::make_unique<Deathmatch>();
    dm->LoadState(true);
    return *dm;
  }
  // Sets "network.session.ivar<k>".
  void Ivar(int k, int value) { world.sessionInts["network.session.ivar" + std::to_string(k)] = value; }
  void Svar(int k, const std::string& value) {
    world.sessionStrings["network.session.svar" + std::to_string(k)] = value;
  }
  void Frame() {
    world.AdvanceClock();
    dm->Update();
    world.AfterFrame();
  }
  const qxs::Object& Obj(Handle h) {
    const qxs::Object* o = world.Find(h);
    EXPECT_NE(o, nullptr) << "no object " << h;
    static const qxs::Object kNone;
    return o ? *o : kNone;
  }
  int Builds(const std::string& odf) { return world.log.Count("BuildObject", odf); }

  qxs::World world;
  HostServices services{};
};
