// The calls of the missions that build at an object, move to a path, carry
// cargo and look at objects: what the stand-in does with each, and the
// scenario lines that take, drop and inspect.
#include <gtest/gtest.h>

#include "Game.h"
#include "Scenario.h"
#include "StandInFixture.h"

TEST_F(StandInTest, BuildingAtAnObjectAndMovingToAPath) {
  Matrix turned = At(30.0f, 40.0f);
  turned.front = Vector{1.0f, 0.0f, 0.0f};
  const Handle geyser = world.Build("abstor", 0, turned);
  const Handle tap = BuildObject("avtank", 2, geyser);
  ASSERT_NE(tap, 0);
  EXPECT_FLOAT_EQ(world.Find(tap)->where.posit.x, 30.0f);
  EXPECT_FLOAT_EQ(world.Find(tap)->where.front.x, 1.0f) << "turned as the object is";
  EXPECT_EQ(world.log.Last("BuildObject")->Arg(2), "object " + std::to_string(geyser));
  EXPECT_EQ(BuildObject("avtank", 2, Handle{0}), 0);
  EXPECT_EQ(world.log.Last("BuildObject")->Arg(3), "0") << "nothing built at no object, and logged";

  world.terrainHeight = 7.0f;
  world.AddPath("PlayerSpawn", {{100.0f, -60.0f}, {0.0f, 0.0f}});
  SetPosition(tap, "PlayerSpawn");
  EXPECT_FLOAT_EQ(world.Find(tap)->where.posit.x, 100.0f);
  EXPECT_FLOAT_EQ(world.Find(tap)->where.posit.y, 7.0f);
  EXPECT_FLOAT_EQ(world.Find(tap)->where.posit.z, -60.0f);
  SetPosition(tap, "nowhere");
  EXPECT_FLOAT_EQ(world.Find(tap)->where.posit.x, 100.0f) << "a missing path moves nothing";
  EXPECT_EQ(world.log.Count("SetPosition"), 1);
}

// A maximum of 0 is no limit, as SetMaxHealth(h, 0) is: the ammunition stays.
TEST_F(StandInTest, MaximumAmmunitionAndHealth) {
  const Handle h = world.Build("avtank", 2, At(0, 0));
  SetMaxAmmo(h, 100);
  EXPECT_EQ(GetMaxAmmo(h), 100);
  EXPECT_EQ(GetCurAmmo(h), 100) << "300 kept within the new maximum";
  SetMaxAmmo(h, 0);
  EXPECT_EQ(GetCurAmmo(h), 100);
  EXPECT_EQ(world.log.Count("SetMaxAmmo"), 2);
  SetMaxHealth(h, 0);
  world.Damage(h, 1e9f);
  Handle kept = h;
  EXPECT_TRUE(IsAlive(kept)) << "damage cannot destroy it";
}

// Pickup and Dropoff are orders kept on the unit; what is carried is the
// scenario's to say. Cargo stays with its carrier when it changes sides.
TEST_F(StandInTest, CargoOrdersAndCargoChangingSides) {
  const Handle hauler = world.Build("avtank", 2, At(0, 0));
  Handle pod = world.Build("abstor", 3, At(50, 0));
  Pickup(hauler, pod, 1);
  EXPECT_EQ(GetCurrentCommand(hauler), qxs::kCmdPickup);
  EXPECT_EQ(GetCurrentWho(hauler), pod);
  Dropoff(hauler, "soviet_path", 1);
  EXPECT_EQ(GetCurrentCommand(hauler), qxs::kCmdDropoff);
  EXPECT_EQ(world.Find(hauler)->commandPath, "soviet_path");
  EXPECT_EQ(world.log.Count("Pickup"), 1);
  EXPECT_EQ(world.log.Count("Dropoff"), 1);

  world.Find(pod)->carrier = hauler;
  SetTeamNum(pod, 0);
  EXPECT_EQ(GetTeamNum(pod), 0);
  EXPECT_EQ(world.Find(pod)->carrier, hauler) << "still carried";
  EXPECT_TRUE(IsAlive(pod)) << "cargo with health is alive";
  EXPECT_EQ(CountUnitsNearObject(pod, 100.0f, 2, nullptr), 1) << "no ODF: every object of the team";
  EXPECT_EQ(CountUnitsNearObject(pod, 100.0f, 2, "abstor"), 0);
}

TEST(ScenarioActions, CargoIsDroppedAndObjectsInspected) {
  qxs::Game game;
  qxs::World& w = game.world();
  w.Files().Add("svhaul.odf", "[GameObjectClass]\nclassLabel = tug\n");
  w.Files().Add("hbcharon.odf", "[GameObjectClass]\nclassLabel = relic\n");
  ASSERT_TRUE(w.AddMapLine("object svhaul 2 at 0 0"));
  ASSERT_TRUE(w.AddMapLine("object hbcharon 0 at 40 0"));
  EXPECT_FALSE(IsInfo("hbcharon"));
  qxs::Scenario scenario;
  ASSERT_TRUE(
      scenario.Parse("at 0 carry odf hbcharon by odf svhaul\nat 0 drop odf hbcharon\nat 0 drop odf hbcharon\n"
                     "at 0 inspect odf hbcharon\n"));
  EXPECT_FALSE(scenario.ApplyDue(game)) << "the second drop finds nothing carrying it";
  EXPECT_EQ(w.console.size(), 1u);
  EXPECT_EQ(w.Find(w.Handles().back())->carrier, 0);
  EXPECT_TRUE(IsInfo("HBCHARON")) << "the information display shows it";
  EXPECT_FALSE(IsInfo("svhaul"));
}
