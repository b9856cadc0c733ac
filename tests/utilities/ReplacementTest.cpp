/*
 * Checks ReplaceUnitKeepingState, which swaps a unit for one built from another ODF. The new unit
 * must take over the player's seat, health, ammunition, velocity, current command, scrap, position
 * with a height offset, team and group. Pilots are charged by the base ODF's cost. Weapons are
 * carried over only when both crafts' hardpoint types match. The fixture adds five GUN weapons and
 * one CANN weapon, plus three crafts: avold and avnew share hardpoint types, and avmix puts a
 * cannon at its third hardpoint.
 */
#include <map>
#include <string>

#include "Replacement.h"
#include "Vectors.h"
#include "utilities/UtilitiesFixture.h"

namespace {

constexpr int kAttack = 5;  // the stand-in's attack command

class ReplacementTest : public UtilitiesTest {
 protected:
  void SetUp() override {
    UtilitiesTest::SetUp();
    qxs::FileStore& files = world.Files();
    for (const char* weapon : {"gchain", "gmini", "gblast", "gpulse", "gspike"}) {
      files.Add(std::string(weapon) + ".odf", "[WeaponClass]\nwpnCategory = GUN\n");
    }
    files.Add("gcann.odf", "[WeaponClass]\nwpnCategory = CANN\n");
    // hp_gun_2 is in lower case, yet the same-type test below expects avold and avnew to match.
    const std::string guns =
        "weaponHard1 = HP_GUN_1\nweaponHard2 = hp_gun_2\nweaponHard3 = HP_GUN_3\n"
        "weaponHard4 = HP_GUN_4\nweaponHard5 = HP_GUN_5\n";
    files.Add("avold.odf", "[GameObjectClass]\nclassLabel = wingman\nmaxHealth = 2000\nmaxAmmo = 300\n" + guns +
                               "weaponName1 = gchain\nweaponName2 = gmini\nweaponName3 = gblast\n"
                               "weaponName4 = gpulse\nweaponName5 = gspike\n");
    // avnew's third weapon is gchain where avold has gblast, so the weapons carried over can be
    // told from the new ODF's own weapons.
    files.Add("avnew.odf", "[GameObjectClass]\nclassLabel = wingman\npilotCost = 4\nmaxHealth = 3000\nmaxAmmo = 500\n" +
                               guns +
                               "weaponName1 = gchain\nweaponName2 = gmini\nweaponName3 = gchain\n"
                               "weaponName4 = gpulse\nweaponName5 = gspike\n");
    // The cannon at the third hardpoint is what makes avmix's types differ from the all-gun
    // crafts.
    files.Add("avmix.odf",
              "[GameObjectClass]\nclassLabel = wingman\nweaponHard1 = HP_GUN_1\nweaponHard2 = HP_GUN_2\n"
              "weaponHard3 = HP_CANNON_1\nweaponHard4 = HP_GUN_3\nweaponHard5 = HP_GUN_4\n"
              "weaponName3 = gcann\n");
  }

  // The weapon of each GiveWeapon call and how often it was given.
  std::map<std::string, int> Given() const {
    std::map<std::string, int> given;
    // The weapon's name is the event's second argument; repeated gifts of the same weapon add to
    // its count.
    for (const qxs::Event* e : world.log.All("GiveWeapon")) ++given[e->Arg(1)];
    return given;
  }
};

}  // namespace

TEST_F(ReplacementTest, PlayersCraftReseatsThePlayerWithItsHealthAndAmmunition) {
  Handle old = Place("avold", 1, 10, 0, 20);
  world.SetPlayer(1, old);
  // These values differ from avnew's maximums of 3000 health and 500 ammo, so carried-over state
  // cannot be mistaken for a fresh unit's.
  SetCurHealth(old, 700);
  SetCurAmmo(old, 50);
  SetVelocity(old, Vector{1, 2, 3});
  Handle unit = ReplaceUnitKeepingState(*engine, old, "avnew");
  ASSERT_NE(unit, 0);
  EXPECT_FALSE(IsAround(old));
  EXPECT_EQ(world.Player(1), unit);
  EXPECT_EQ(world.log.Count("SetAsUser"), 1);
  EXPECT_EQ(GetCurHealth(unit), 700);
  EXPECT_EQ(GetCurAmmo(unit), 50);
  ExpectNear(GetVelocity(unit), {1, 2, 3}, "velocity");
  // Unlike the non-player swaps below, re-seating the player charges no pilot cost.
  EXPECT_EQ(engine->currentPilots(1), 0) << "the player brings the pilot";
}

TEST_F(ReplacementTest, UnitKeepsOrdersPlaceAndScrapAndItsTeamIsCharged) {
  std::snprintf(WorldLetterBuffer(), kNameSize, "a");
  // The variant avnewa is built, but its pilotCost of 9 is never charged; avnew's 4 is.
  world.Files().Add("avnewa.odf", "[GameObjectClass]\nclassLabel = wingman\npilotCost = 9\n");
  engine->updateCount() = 2;
  Handle target = Place("abcomm", 1, 0, 0, 0);
  Matrix where = BuildMatrixFacing(Vector{5, 10, 5}, Vector{1, 0, 0});
  struct Case {
    int team;
    float height;
    int builtTeam;
    float y;
    int pilots[3];  // teams 0-2 after the swap
  } cases[] = {
      {kKeepTeam, 0.0f, 2, 10.0f, {0, 0, 4}}, {kKeepTeam, 5.0f, 2, 15.0f, {0, 0, 4}}, {1, -15.0f, 1, -5.0f, {0, 4, 0}}};
  for (const Case& c : cases) {
    // Charges are reset each row, so each row sees only its own swap.
    for (int t = 0; t < 3; ++t) engine->currentPilots(t) = 0;
    Handle old = world.Build("avold", 2, where);
    SetCommand(old, kAttack, 1, target, nullptr, 0);
    SetScavengerCurScrap(old, 17);
    Handle unit = ReplaceUnitKeepingState(*engine, old, "avnew", c.team, c.height);
    ASSERT_NE(unit, 0);
    const qxs::Object* o = world.Find(unit);
    EXPECT_EQ(o->odf, "avnewa") << "the world-letter variant";
    EXPECT_EQ(o->team, c.builtTeam);
    ExpectNear(o->where.posit, {5, c.y, 5}, "height offset");
    ExpectNear(o->where.front, {1, 0, 0}, "orientation");
    EXPECT_EQ(GetCurrentCommand(unit), kAttack);
    EXPECT_EQ(GetCurrentWho(unit), target);
    EXPECT_EQ(GetScavengerCurScrap(unit), 17);
    EXPECT_GE(o->group, 0);
    EXPECT_TRUE(IsNotDeadAndPilot2(unit));
    for (int t = 0; t < 3; ++t) EXPECT_EQ(engine->currentPilots(t), c.pilots[t]) << "team " << t << ", base ODF's cost";
    EXPECT_FALSE(IsAround(old));
  }
}

// Without a pilot the new unit has none either and costs nothing, unless a
// crew mans it: then it is piloted and charged as any manned unit.
TEST_F(ReplacementTest, PilotlessUnitStaysPilotlessAndCostsNothingUnlessManned) {
  // Update 2 is the first update at which a manned unit would be charged, so a charge of 0 here
  // comes from the missing pilot alone.
  engine->updateCount() = 2;
  for (const Crew crew : {Crew::kAsTheOldUnit, Crew::kManned}) {
    const bool manned = crew == Crew::kManned;
    SCOPED_TRACE(manned ? "manned" : "as the old unit");
    engine->currentPilots(2) = 0;
    Handle old = Place("avold", 2, 0, 0, 0);
    world.Find(old)->pilot = false;  // the pilot has bailed out
    Handle unit = ReplaceUnitKeepingState(*engine, old, "avnew", 2, 0.0f, crew);
    ASSERT_NE(unit, 0);
    EXPECT_EQ(IsNotDeadAndPilot2(unit), manned);
    // A manned replacement is charged avnew's cost of 4.
    EXPECT_EQ(engine->currentPilots(2), manned ? 4 : 0);
  }
}

TEST_F(ReplacementTest, SameTypeHardpointsGiveEachOldWeaponUpToItsSlot) {
  Handle unit = ReplaceUnitKeepingState(*engine, Place("avold", 2, 0, 0, 0), "avnew");
  ASSERT_NE(unit, 0);
  std::map<std::string, int> expected = {{"gspike", 5}, {"gpulse", 4}, {"gblast", 3}, {"gmini", 2}, {"gchain", 1}};
  EXPECT_EQ(Given(), expected) << "slot k's weapon is given count(k) = k + 1 times";
  const char* slots[] = {"gchain", "gmini", "gblast", "gpulse", "gspike"};
  // Each slot ends with the old unit's weapon, so slot 2 holds gblast although avnew names gchain
  // there.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(world.Find(unit)->weapons[k], slots[k]) << "slot " << k;
}

TEST_F(ReplacementTest, MixedHardpointTypesCarryNoWeapons) {
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {{"avold", "avmix"}, {"avmix", "avold"}, {"avmix", "avmix"}};
  for (const Case& c : cases) {
    world.log.Clear();
    ASSERT_NE(ReplaceUnitKeepingState(*engine, Place(c.from, 2, 0, 0, 0), c.to), 0);
    EXPECT_EQ(world.log.Count("GiveWeapon"), 0) << c.from << " to " << c.to;
  }
  // Crafts without hardpoints (all types empty) count as matching; empty slots give nothing.
  world.log.Clear();
  // Neither avtank nor avfigh has any hardpoint.
  ASSERT_NE(ReplaceUnitKeepingState(*engine, Place("avtank", 2, 0, 0, 0), "avfigh"), 0);
  EXPECT_EQ(world.log.Count("GiveWeapon"), 0);
}

TEST_F(ReplacementTest, NoNewUnitKeepsTheOldOne) {
  engine->updateCount() = 2;
  Handle old = Place("avold", 2, 0, 0, 0);
  EXPECT_EQ(ReplaceUnitKeepingState(*engine, old, "avnothing"), 0);
  EXPECT_TRUE(IsAround(old)) << "a missing ODF must not make the unit vanish";
  EXPECT_EQ(engine->currentPilots(2), 0);
  ASSERT_FALSE(world.console.empty());
  // The console line must quote the ODF name that could not be built.
  EXPECT_NE(world.console.back().find("\"avnothing\""), std::string::npos) << world.console.back();

  int objects = world.ObjectCount();
  world.Remove(old);
  // A removed handle and handle 0 both fail without building anything.
  for (Handle gone : {old, Handle{0}}) EXPECT_EQ(ReplaceUnitKeepingState(*engine, gone, "avnew"), 0);
  // A null ODF fails, but the avold placed for the call stays, so the count check below accounts
  // for it against the removed old unit.
  EXPECT_EQ(ReplaceUnitKeepingState(*engine, Place("avold", 2, 0, 0, 0), nullptr), 0);
  EXPECT_EQ(world.ObjectCount(), objects) << "nothing is built for a unit that is gone";
  EXPECT_EQ(world.openOdfs, 0);
}
