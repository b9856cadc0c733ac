// Attached objects ride on their parent, fight its target and leave with it.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FeatureLists.h"

namespace {

using namespace layout;
using Handles = std::vector<Handle>;

class AttachedObjectsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Odf("turret", "[GameObjectClass]\nclassLabel = turret\n");
    Odf("tank", "[GameObjectClass]\nclassLabel = wingman\nAttachedObject1 = turret\nAttachedObject2 = turret\n");
    Odf("enemy", "[GameObjectClass]\nclassLabel = wingman\n");
    // Runs one update before any test builds.
    Frame();
  }
  // A tank of the team and its two turrets (slots 0 and 1).
  struct Tank {
    Handle body;
    Handles turrets;
  };
  Tank BuildTank(int team) {
    Tank tank{Build("tank", team, At(10, 20)), {}};
    TeamList parents = AttachedParentList(*engine);
    // The tank was just built, so its entry is the team's last.
    const int n = parents.Count(team) - 1;
    EXPECT_EQ(parents.Entry(team, n), tank.body);
    // Slots 0 and 1 of that entry hold the two turrets named by the tank's ODF.
    tank.turrets = {engine->Hnd(kAttachedChild, team, 0, n), engine->Hnd(kAttachedChild, team, 1, n)};
    return tank;
  }
  // The occupied slots of entry n of the team.
  Handles Turrets(int team, int n) {
    return {engine->Hnd(kAttachedChild, team, 0, n), engine->Hnd(kAttachedChild, team, 1, n)};
  }
  // Counts logged calls whose arguments include the handle as text.
  int Orders(const char* call, Handle h) const { return world.log.Count(call, std::to_string(h)); }
};

TEST_F(AttachedObjectsTest, TurretsTakeTheTanksPlaceOrientationAndVelocityEveryFrame) {
  Tank tank = BuildTank(1);
  qxs::Object& body = *world.Find(tank.body);
  // Two positions show that the copy happens on every frame, not just once.
  for (float x : {50.0f, 70.0f}) {
    body.where.posit = Vector{x, 3.0f, 60.0f};
    body.where.right = Vector{0.0f, 0.0f, -1.0f};
    body.where.front = Vector{1.0f, 0.0f, 0.0f};
    body.velocity = Vector{x / 10.0f, 0.0f, 2.0f};
    Frame();
    for (Handle turret : tank.turrets) {
      const qxs::Object& t = *world.Find(turret);
      EXPECT_EQ(std::vector<float>({t.where.posit.x, t.where.posit.y, t.where.posit.z, t.where.right.z, t.where.front.x,
                                    t.velocity.x, t.velocity.z}),
                std::vector<float>({x, 3.0f, 60.0f, -1.0f, 1.0f, x / 10.0f, 2.0f}));
    }
  }
}

TEST_F(AttachedObjectsTest, TurretsAttackTheTanksTargetAndAreCalledOffOnceWhenItIsLost) {
  Tank tank = BuildTank(1);
  Handle enemy = Build("enemy", 2);
  world.Find(tank.body)->target = enemy;
  // Two frames with a target give two Attack orders per turret.
  Frames(2);
  for (Handle turret : tank.turrets) {
    EXPECT_EQ(Orders("Attack", turret), 2) << "ordered every frame while the tank has a target";
    EXPECT_EQ(world.Find(turret)->who, enemy);
  }
  world.Kill(enemy);
  // Three frames after the target is lost bring a single stop order and no further Attack.
  Frames(3);
  for (Handle turret : tank.turrets) {
    EXPECT_EQ(Orders("SetCommand", turret), 1);
    EXPECT_EQ(world.Find(turret)->command, CommandStopAttack);
    EXPECT_EQ(Orders("Attack", turret), 2);
  }
}

TEST_F(AttachedObjectsTest, TurretsGoInTheUpdateAfterTheirTank) {
  Tank tank = BuildTank(1);
  world.Kill(tank.body);
  for (Handle turret : tank.turrets) EXPECT_TRUE(Around(turret)) << "until the next update";
  Frame();
  for (Handle turret : tank.turrets) EXPECT_FALSE(Around(turret));
  // The dead tank's entry is gone as well.
  EXPECT_EQ(AttachedParentList(*engine).Count(1), 0);
}

TEST_F(AttachedObjectsTest, ACapturedTankTakesItsSlotsAlongAndItsTurretsKeepTheirTeam) {
  Tank tank = BuildTank(1);
  Handle enemy = Build("enemy", 2);
  world.Find(tank.body)->target = enemy;
  Frame();
  // The tank moves to team 2 after it has attacked, and then its target is cleared. This checks
  // that the remembered attack travels with the entry, since the single stop order still comes.
  world.SetTeam(tank.body, 2);
  world.Find(tank.body)->target = 0;
  Frame();
  EXPECT_EQ(Entries(AttachedParentList(*engine), 2), Handles{tank.body});
  EXPECT_EQ(Turrets(2, 0), tank.turrets);
  for (Handle turret : tank.turrets) {
    // The turrets keep team 1 even though their slots now sit under team 2.
    EXPECT_EQ(world.Find(turret)->team, 1);
    EXPECT_EQ(Orders("SetCommand", turret), 1) << "the attack was remembered across the move";
  }
  EXPECT_EQ(AttachedParentList(*engine).Count(1), 0);
}

TEST_F(AttachedObjectsTest, DroppingTheFirstOfThreeTanksKeepsTheOthersSlots) {
  Tank first = BuildTank(1), second = BuildTank(1), third = BuildTank(1);
  // Removing entry 0 moves the later entries down together with their slots.
  world.Kill(first.body);
  Frame();
  EXPECT_EQ(Entries(AttachedParentList(*engine), 1), (Handles{second.body, third.body}));
  EXPECT_EQ(Turrets(1, 0), second.turrets);
  EXPECT_EQ(Turrets(1, 1), third.turrets);
  EXPECT_EQ(Turrets(1, 2), (Handles{0, 0})) << "the freed last place is cleared";
}

}  // namespace
