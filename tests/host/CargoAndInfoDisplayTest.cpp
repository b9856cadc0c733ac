// The calls of the missions that limit health and ammunition, carry cargo
// and look at objects: what the stand-in does with each, and the scenario
// line that inspects.
#include <gtest/gtest.h>

#include "Game.h"
#include "Scenario.h"
#include "StandInFixture.h"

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

// Dropoff is an order kept on the unit; what is carried is the scenario's to
// say. Cargo stays with its carrier when it changes sides.
TEST_F(StandInTest, DropoffOrderAndCargoChangingSides) {
  const Handle hauler = world.Build("avtank", 2, At(0, 0));
  Handle pod = world.Build("abstor", 3, At(50, 0));
  Dropoff(hauler, "soviet_path", 1);
  EXPECT_EQ(GetCurrentCommand(hauler), qxs::kCmdDropoff);
  EXPECT_EQ(world.Find(hauler)->commandPath, "soviet_path");
  EXPECT_EQ(world.log.Count("Dropoff"), 1);

  world.Find(pod)->carrier = hauler;
  SetTeamNum(pod, 0);
  EXPECT_EQ(GetTeamNum(pod), 0);
  EXPECT_EQ(world.Find(pod)->carrier, hauler) << "still carried";
  EXPECT_TRUE(IsAlive(pod)) << "cargo with health is alive";
  EXPECT_EQ(CountUnitsNearObject(pod, 100.0f, 2, nullptr), 1) << "no ODF: every object of the team";
  EXPECT_EQ(CountUnitsNearObject(pod, 100.0f, 2, "abstor"), 0);
}

TEST(ScenarioActions, ObjectsInspected) {
  qxs::Game game;
  qxs::World& w = game.world();
  w.Files().Add("svhaul.odf", "[GameObjectClass]\nclassLabel = tug\n");
  w.Files().Add("hbcharon.odf", "[GameObjectClass]\nclassLabel = relic\n");
  ASSERT_TRUE(w.AddMapLine("object svhaul 2 at 0 0"));
  ASSERT_TRUE(w.AddMapLine("object hbcharon 0 at 40 0"));
  EXPECT_FALSE(IsInfo("hbcharon"));
  qxs::Scenario scenario;
  EXPECT_FALSE(scenario.Parse("at 0 inspect\n")) << "inspect needs an object";
  ASSERT_TRUE(scenario.Parse("at 0 inspect odf hbcharon\n"));
  EXPECT_TRUE(scenario.ApplyDue(game));
  EXPECT_TRUE(IsInfo("HBCHARON")) << "the information display shows it";
  EXPECT_FALSE(IsInfo("svhaul"));
  EXPECT_FALSE(IsInfo(nullptr));
}
