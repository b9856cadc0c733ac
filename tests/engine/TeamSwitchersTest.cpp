// Team-switching weapons: the exact hit that switches, the time on the
// shooter's side, the return home, and what never switches.
#include <string>

#include "ClassLists.h"
#include "EngineFixture.h"

using namespace layout;

namespace {

// Every craft has 1000 health. switchshell is switch ordnance through its QXRClasslabel SwitchBolt
// and sets one damage value per armour letter: N 50, H 80, S 30. svswit fires it from its second
// weapon, with no switch time of its own. svswit3 fires switchshell3, which takes its label and
// damage from switchshell and a switch time of 3 from its own TeamSwitcherClass section.
class TeamSwitchersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    const std::string craft = "[GameObjectClass]\nclassLabel = wingman\nmaxHealth = 1000\n";
    Odf("avtank", craft);
    Odf("avshldh", craft + "weaponName1 = shieldh\n");
    Odf("avshlds", craft + "weaponName1 = shields\n");
    Odf("shieldh", "[WeaponClass]\nclassLabel = shieldup\n[ShieldUpgradeClass]\nshieldClass = H\n");
    Odf("shields", "[WeaponClass]\nclassLabel = shieldup\n");
    // The switch weapon sits behind an ordinary one, whose ordnance is no switch ordnance.
    Odf("svswit", craft + "weaponName1 = gcann\nweaponName2 = gswitch\n");
    Odf("svswit3", craft + "weaponName1 = gswitch3\n");
    Odf("svcann", craft + "weaponName1 = gcann\n");
    Odf("gcann", "[WeaponClass]\nordName = cannshell\n");
    Odf("cannshell", "[OrdnanceClass]\ndamageValue(N) = 50\n");
    Odf("gswitch", "[WeaponClass]\nordName = switchshell\n");
    Odf("switchshell",
        "[OrdnanceClass]\nQXRClasslabel = SwitchBolt\ndamageValue(N) = 50\ndamageValue(H) = 80\n"
        "damageValue(S) = 30\n");
    // Label and damage come from the class-label ODF, the time from its own.
    Odf("gswitch3", "[WeaponClass]\nordName = switchshell3\n");
    Odf("switchshell3", "[GameObjectClass]\nclassLabel = switchshell\n[TeamSwitcherClass]\nswitchTime = 3\n");
    Frame();
  }

  // -1 stands for a handle the world no longer holds.
  int TeamOf(Handle h) const { return world.Find(h) ? world.Find(h)->team : -1; }
  // A new view on each call, so it shows the switchable list as it stands after the last update.
  bool Listed(int team, Handle h) { return TeamList(*engine, kSwitchableList, SwitchableFields()).Contains(team, h); }
};

}  // namespace

// svswit's ordnance has no switchTime and takes 100 updates, while svswit3's 3 seconds at tick
// rate 10 give 30. The victim changes to the shooter's team on the update after the hit and stays
// there for updates - 1 more. It is back on team 2 on the next update. mate sits in group 3 of
// team 2, the group the returning tank is expected to be in.
TEST_F(TeamSwitchersTest, AnExactSwitchHitTurnsTheVictimForTheSwitchTimeThenSendsItHome) {
  struct Case {
    const char* shooter;
    int updates;  // switch time x tick rate 10
  } cases[] = {{"svswit", 100}, {"svswit3", 30}};
  for (const Case& c : cases) {
    Handle tank = Build("avtank", 2);
    Handle mate = Build("avtank", 2);
    world.Find(mate)->group = 3;
    Handle shooter = Build(c.shooter, 1);
    Frame();
    // A loss of 50 equals damageValue(N), the exact value for a craft without a shield.
    world.Damage(tank, 50, shooter);
    Frame();
    EXPECT_EQ(TeamOf(tank), 1) << c.shooter;
    Frames(c.updates - 1);
    EXPECT_EQ(TeamOf(tank), 1) << c.shooter << ": still on the shooter's side";
    Frame();
    EXPECT_EQ(TeamOf(tank), 2) << c.shooter << ": home after " << c.updates << " updates";
    EXPECT_EQ(world.Find(tank)->group, 3) << c.shooter << ": back in its home group";
    EXPECT_FALSE(engine->Bool(kSwitchableSwitched, 2, 0));
    // After the return, five more updates leave it at home, so the hit is not read a second time.
    Frames(5);
    EXPECT_EQ(TeamOf(tank), 2) << c.shooter << ": the old hit does not switch it again";
    // Clearing the world lets the next case begin from empty lists, with the tank again at entry
    // 0.
    world.Remove(tank);
    world.Remove(mate);
    world.Remove(shooter);
  }
}

// The unit's loss in the frame must equal the ordnance's damage value for its armour, so a loss of
// 70 does not match 50. A shot from the victim's own team, a hit on the player's craft, ordinary
// cannon ordnance and damage with shooter handle 0 switch nothing.
TEST_F(TeamSwitchersTest, OnlyOneExactHitOfASwitchOrdnanceFromAnotherTeamSwitchesAnAiUnit) {
  struct Case {
    const char* what;
    const char* shooter;
    int shooterTeam;
    int loss;
    bool player;
    bool switched;
  } cases[] = {
      {"one switch hit", "svswit", 1, 50, false, true},
      {"another hit in the same frame", "svswit", 1, 70, false, false},
      {"shot from its home team", "svswit", 2, 50, false, false},
      {"the player's craft", "svswit", 1, 50, true, false},
      {"a weapon without switch ordnance", "svcann", 1, 50, false, false},
      {"damage without a shooter", nullptr, 1, 50, false, false},
  };
  for (const Case& c : cases) {
    Handle tank = Build("avtank", 2);
    Handle shooter = c.shooter ? Build(c.shooter, c.shooterTeam) : 0;
    if (c.player) world.SetPlayer(2, tank);
    Frame();
    world.Damage(tank, static_cast<float>(c.loss), shooter);
    Frame();
    EXPECT_EQ(TeamOf(tank), c.switched ? 1 : 2) << c.what;
    // The player record is cleared so that the next case's tank is not taken for the player.
    world.SetPlayer(2, 0);
    world.Remove(tank);
    if (shooter) world.Remove(shooter);
  }
}

// avshldh carries a shield with shieldClass H, so only a loss of 80 matches. avshlds carries a
// shield without shieldClass and is measured as S, 30. The plain tank stays at N, 50.
TEST_F(TeamSwitchersTest, ACarriedShieldDecidesTheArmourTheHitIsMeasuredAgainst) {
  struct Case {
    const char* victim;
    int loss;
    bool switched;
  } cases[] = {{"avshldh", 80, true},   // damageValue(H)
               {"avshldh", 50, false},  // damageValue(N) no longer counts
               {"avshlds", 30, true},   // no shieldClass: "S"
               {"avtank", 50, true}};
  for (const Case& c : cases) {
    Handle tank = Build(c.victim, 2);
    Handle shooter = Build("svswit", 1);
    Frame();
    world.Damage(tank, static_cast<float>(c.loss), shooter);
    Frame();
    EXPECT_EQ(TeamOf(tank), c.switched ? 1 : 2) << c.victim << " losing " << c.loss;
    world.Remove(tank);
    world.Remove(shooter);
  }
}

// The switched tank stays filed under team 2 while teams 1 and 3 hold it, and the unswitched one
// moves to team 3's list. The update after the capture and these 99 make the 100 updates after the
// switch.
TEST_F(TeamSwitchersTest, ASwitchedUnitStaysInItsHomeListWhateverTeamHoldsIt) {
  Handle tank = Build("avtank", 2);
  Handle other = Build("avtank", 2);
  Handle shooter = Build("svswit", 1);
  Frame();
  world.Damage(tank, 50, shooter);
  Frame();
  world.SetTeam(tank, 3);  // captured while switched
  world.SetTeam(other, 3);
  Frame();
  EXPECT_TRUE(Listed(2, tank));
  EXPECT_FALSE(Listed(1, tank) || Listed(3, tank));
  EXPECT_TRUE(Listed(3, other)) << "an unswitched unit follows its new team";
  Frames(99);
  EXPECT_EQ(TeamOf(tank), 2) << "sent home on time from wherever it is";
}

// 40 updates pass before the save and 60 after the load, 100 in all, so the time left on the
// switch is carried through the saved stream.
TEST_F(TeamSwitchersTest, ASwitchedUnitComesHomeOnTimeAfterASaveAndLoad) {
  Handle tank = Build("avtank", 2);
  Handle shooter = Build("svswit", 1);
  Frame();
  world.Damage(tank, 50, shooter);
  Frame();
  Frames(40);
  world.stream.BeginWrite();
  ASSERT_TRUE(engine->Save());
  // The new engine can only know of the switch through what Load reads from the stream.
  FreshEngine();
  world.stream.BeginRead();
  ASSERT_TRUE(engine->Load(false));
  Frames(59);
  EXPECT_EQ(TeamOf(tank), 1);
  Frame();
  EXPECT_EQ(TeamOf(tank), 2);
}
