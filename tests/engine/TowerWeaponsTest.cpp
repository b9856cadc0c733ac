// Tower weapons: unmarked weapons become their tower variants, on their own
// hardpoints and with their local ammunition.
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FeatureLists.h"

namespace {

// abtowe has one cannon and one mortar hardpoint. abtow2 has two cannon hardpoints, the second
// written in lower case. Every weapon and tower-variant ODF here carries a wpnCategory of CANN or
// MORT.
class TowerWeaponsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    const std::string tower = "[GameObjectClass]\nclassLabel = turret\nQXRClasslabel = tower\n";
    Odf("abtowe", tower + "weaponHard1 = HP_CANNON_1\nweaponHard2 = HP_MORTAR_1\n");
    Odf("abtow2", tower + "weaponHard1 = HP_CANNON_1\nweaponHard2 = hp_cannon_2\n");
    for (const char* cannon : {"avcann", "avblst", "avGTnn", "avGTst", "abGT"}) {
      Odf(cannon, "[WeaponClass]\nwpnCategory = CANN\n");
    }
    for (const char* mortar : {"avmort", "avGTrt"}) Odf(mortar, "[WeaponClass]\nwpnCategory = MORT\n");
    Frame();
  }

  // A tower of team 3 holding these weapons, each slot with 100 rounds of
  // room and 10 (k + 3) rounds left.
  Handle Tower(const char* odf, std::vector<std::string> weapons) {
    Handle h = Build(odf, 3);
    qxs::Object* o = world.Find(h);
    for (size_t k = 0; k < weapons.size(); ++k) {
      o->weapons[k] = weapons[k];
      o->maxLocalAmmo[k] = 100.0f;
      o->localAmmo[k] = 10.0f * static_cast<float>(k + 3);
    }
    EXPECT_TRUE(TowerList(*engine).Contains(3, h)) << odf << " is filed as a tower";
    return h;
  }
  // Counts the GiveWeapon calls by weapon name, which is argument 1.
  std::map<std::string, int> Given() const {
    std::map<std::string, int> given;
    for (const qxs::Event* e : world.log.All("GiveWeapon")) ++given[e->Arg(1)];
    return given;
  }
  void ExpectArmed(Handle tower, std::vector<std::string> weapons) {
    const qxs::Object* o = world.Find(tower);
    for (size_t k = 0; k < weapons.size(); ++k) {
      EXPECT_EQ(o->weapons[k], weapons[k]) << "slot " << k;
      EXPECT_EQ(o->localAmmo[k], 10.0f * static_cast<float>(k + 3)) << "slot " << k << " keeps its ammunition";
    }
  }
  using Counts = std::map<std::string, int>;
};

}  // namespace

// A variant puts "GT" in place of the third and fourth characters, so avcann becomes avGTnn and
// avmort becomes avGTrt. On abtow2 the second cannon's weapon is given twice, and with avcann in
// both slots avGTnn is given three times. Each slot ends with its variant and keeps its rounds.
TEST_F(TowerWeaponsTest, EachUnmarkedWeaponBecomesItsTowerVariantOnItsOwnHardpoint) {
  struct Case {
    const char* tower;
    std::vector<std::string> weapons, armed;
    Counts given;
  } cases[] = {
      {"abtowe", {"avcann", "avmort"}, {"avGTnn", "avGTrt"}, {{"avGTnn", 1}, {"avGTrt", 1}}},
      // two hardpoints of one type: the second slot's weapon is given twice to reach it
      {"abtow2", {"avcann", "avblst"}, {"avGTnn", "avGTst"}, {{"avGTnn", 1}, {"avGTst", 2}}},
      {"abtow2", {"avcann", "avcann"}, {"avGTnn", "avGTnn"}, {{"avGTnn", 3}}},
  };
  for (const Case& c : cases) {
    world.log.Clear();
    Handle tower = Tower(c.tower, c.weapons);
    Frame();
    EXPECT_EQ(Given(), c.given) << c.tower << " " << c.weapons[0] << ", " << c.weapons[1];
    ExpectArmed(tower, c.armed);
    Frames(3);
    EXPECT_EQ(Given(), c.given) << "a tower whose weapons all carry the mark is left alone";
    world.Remove(tower);
  }
}

// A third character G or a fourth character T, in either case, marks a weapon as already being a
// tower variant.
TEST_F(TowerWeaponsTest, AWeaponWithGThirdOrTFourthIsLeftInPlace) {
  for (const char* marked : {"avGann", "avgann", "avcTnn", "avctnn", "AVGTNN"}) {
    world.log.Clear();
    Handle tower = Tower("abtowe", {marked});
    Frames(2);
    EXPECT_EQ(world.log.Count("GiveWeapon"), 0) << marked;
    EXPECT_EQ(world.Find(tower)->weapons[0], marked);
    world.Remove(tower);
  }
}

// A name shorter than four characters is cut at two and gets "GT", so both "ab" and "abc" become
// abGT.
TEST_F(TowerWeaponsTest, ShortNamesAreMarkedAsWholeNames) {
  for (const char* name : {"ab", "abc"}) {
    world.log.Clear();
    Handle tower = Tower("abtowe", {name});
    Frame();
    EXPECT_EQ(Given(), (Counts{{"abGT", 1}})) << name;
    world.Remove(tower);
  }
}

// avzapp's variant avGTpp has no ODF, so nothing is given and the slot keeps its weapon. Once the
// ODF exists, the next update gives it.
TEST_F(TowerWeaponsTest, AMissingVariantIsTriedAgainEveryUpdate) {
  Handle tower = Tower("abtowe", {"avzapp"});
  Odf("avzapp", "[WeaponClass]\nwpnCategory = CANN\n");
  Frames(3);
  EXPECT_EQ(world.log.Count("GiveWeapon"), 0);
  EXPECT_EQ(world.Find(tower)->weapons[0], "avzapp") << "the slot keeps what it had";
  Odf("avGTpp", "[WeaponClass]\nwpnCategory = CANN\n");
  Frame();
  EXPECT_EQ(Given(), (Counts{{"avGTpp", 1}}));
  ExpectArmed(tower, {"avGTpp"});
}
