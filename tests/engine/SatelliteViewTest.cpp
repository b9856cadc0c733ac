// Satellite view: the uplink's power and its announcements, switching the view
// on and off, the craft rebuilt and held while the view runs, the ways a view
// ends, terrain-expose satellites, and the weapons a player on foot gets back.
#include <cstdio>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FeatureLists.h"
#include "Rearming.h"

using namespace layout;

namespace {

constexpr int kTeam = 1;  // the local player's

// Each test starts with team 1's player in an avtank at (300, 200, 5). kSatState is 0 with no
// view, 1 while the satellite is built and not yet deployed, and 2 while the view runs.
class SatelliteViewTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    Odf("QXRsatviewon", "[GameObjectClass]\n");
    Odf("QXRsatviewlock", "[GameObjectClass]\n");
    Odf("abcomm", "[GameObjectClass]\nclassLabel = i76building\nQXRClasslabel = comm\nRequiresQX2Power = 1\n");
    // abcomx is abcomm with a SatelliteConfig, so its views use the terrain-expose satellite
    // QXRsatexpose instead of QXRsatview.
    Odf("abcomx",
        "[GameObjectClass]\nclassLabel = i76building\nQXRClasslabel = comm\nRequiresQX2Power = 1\n"
        "SatelliteConfig = QXRsatexpose\n");
    Odf("QXRsatview", "[GameObjectClass]\nclassLabel = satellite\n");
    Odf("QXRsatexpose", "[GameObjectClass]\nclassLabel = satellite\nweaponName1 = gexpose\nmaxAmmo = 100\n");
    Odf("gexpose", "[WeaponClass]\nclassLabel = TerrainExpose\n");
    // The tank has five hardpoints but only four weapon names, so the shield hardpoint starts
    // empty. pilotCost 2 would show up in the team's pilot count if a rebuild charged for it.
    Odf("avtank",
        "[GameObjectClass]\nclassLabel = wingman\npilotCost = 2\nmaxAmmo = 500\n"
        "weaponHard1 = HP_CANNON_1\nweaponHard2 = HP_GUN_1\nweaponHard3 = HP_GUN_2\n"
        "weaponHard4 = HP_MORTAR_1\nweaponHard5 = HP_SHIELD_1\n"
        "weaponName1 = gcannon\nweaponName2 = gchain\nweaponName3 = gchain\nweaponName4 = gmortar\n");
    Odf("aspilo",
        "[GameObjectClass]\nclassLabel = person\nweaponHard1 = HP_HAND_1\nweaponHard2 = HP_PACK_1\n"
        "weaponName1 = gpistol\n");
    for (const char* w : {"gcannon", "gblast"}) Odf(w, "[WeaponClass]\nwpnCategory = CANN\n");
    for (const char* w : {"gchain", "gminigun"}) Odf(w, "[WeaponClass]\nwpnCategory = GUN\n");
    Odf("gmortar", "[WeaponClass]\nwpnCategory = MORT\n");
    for (const char* w : {"gpistol", "grifle"}) Odf(w, "[WeaponClass]\nwpnCategory = HAND\n");
    Odf("gjetpack", "[WeaponClass]\nwpnCategory = PACK\n");
    // Event sounds 13 and 16 are the uplink up and down announcements; the files are added so that
    // their playing is logged as AudioMessage.
    Odf("aevent", "[BettyVoice]\nEVENT_SOUND_13 = uplinkup.wav\nEVENT_SOUND_16 = uplinkdown.wav\n");
    world.Files().Add("uplinkup.wav", "RIFF");
    world.Files().Add("uplinkdown.wav", "RIFF");
    // The player's team is made the local team, so the uplink announcements for it are played and
    // counted.
    world.localTeam = kTeam;
    craft = Build("avtank", kTeam, At(300, 200, 5));
    world.SetPlayer(kTeam, craft);
  }

  Handle Tower(const char* odf = "abcomm") { return Build(odf, kTeam, At(50, 50)); }
  void SwitchOn() { Build("QXRsatviewon", kTeam); }
  void SwitchOff() { Build("QXRsatviewoff", kTeam); }
  // A negative value leaves the team without power; the tests treat 0 as powered again.
  void Power(int power) { world.teams[kTeam].power = power; }
  int State() { return engine->Int(kSatState, kTeam); }
  Handle Satellite() { return engine->Hnd(kSatObject, kTeam); }
  Handle Craft() { return engine->Hnd(kSatPlayerCraft, kTeam); }
  bool Available() { return engine->Bool(kSatelliteAvailable, kTeam); }
  int Played(const char* sound) const { return world.log.Count("AudioMessage", sound); }
  // Counts console lines that match the text exactly.
  int Lines(const std::string& text) const {
    int n = 0;
    for (const std::string& line : world.console) n += line == text;
    return n;
  }
  qxs::Object& Of(Handle h) { return *world.Find(h); }

  // A tower with power, the view switched on and the satellite up: it is
  // built and deploys as that frame ends, and the view runs from the next.
  void RunningView(const char* tower = "abcomm") {
    Tower(tower);
    Frame();
    SwitchOn();
    Frame();
    Frame();
    ASSERT_EQ(State(), 2);
  }

  Handle craft = 0;
};

}  // namespace

TEST_F(SatelliteViewTest, SwitchingOnWithPowerRebuildsTheCraftAsItWasAndHoldsIt) {
  Tower();
  Frame();
  EXPECT_EQ(Played("uplinkup.wav"), 1);
  EXPECT_TRUE(Available());
  // What the craft carries by now, against what its ODF would give it.
  qxs::Object& old = Of(craft);
  // The craft's weapons, health, ammo and local ammo now differ from its ODF, and the rebuilt
  // craft must carry these values rather than the ODF's.
  old.weapons[0] = "gblast";
  old.weapons[1] = "gchain";
  old.weapons[2] = "gminigun";
  old.health = 700;
  old.ammo = 321;
  for (int k = 0; k < 5; ++k) old.maxLocalAmmo[k] = 50, old.localAmmo[k] = 10.0f + static_cast<float>(k);
  // With three frames to deploy, state 1 lasts long enough to check that the old craft still
  // stands.
  world.deployFrames = 3;
  SwitchOn();
  // A stale off marker the engine still holds is taken away with its line.
  Handle staleOff = world.PlaceMapObject("QXRsatviewoff", kTeam, Matrix{});
  engine->Hnd(kSatViewOffMarker, kTeam) = staleOff;
  // The team has 5 of 10 pilots; the count must still be 5 after the rebuild, although the tank's
  // ODF has pilotCost 2.
  engine->maxPilots(kTeam) = 10;
  engine->currentPilots(kTeam) = 5;
  Frame();
  EXPECT_FALSE(Around(staleOff));
  EXPECT_EQ(Lines("Removed SatelliteOff Switch"), 1);
  ASSERT_TRUE(Around(Satellite()));
  EXPECT_EQ(OdfOf(Satellite()), "QXRsatview");
  EXPECT_EQ(Of(Satellite()).where.posit.x, 300.0f) << "built where the player is";
  EXPECT_EQ(world.log.Count("Deploy", std::to_string(Satellite())), 1);
  EXPECT_EQ(world.Player(kTeam), Satellite());
  EXPECT_EQ(world.log.Count("FireAt"), 0) << "no terrain-expose weapon";
  EXPECT_EQ(State(), 1);
  EXPECT_TRUE(Around(craft)) << "the craft stays until the satellite is up";

  // Once the satellite is up, the old craft is replaced by a rebuilt one kept in kSatPlayerCraft,
  // at the same place as the satellite.
  Frames(3);
  ASSERT_EQ(State(), 2);
  EXPECT_FALSE(Around(craft));
  const Handle rebuilt = Craft();
  ASSERT_TRUE(Around(rebuilt));
  const qxs::Object& now = Of(rebuilt);
  EXPECT_EQ(now.odf, "avtank");
  EXPECT_EQ(now.where.posit.z, 200.0f);
  EXPECT_EQ(Of(Satellite()).where.posit.z, 200.0f);
  EXPECT_EQ(now.health, 700);
  EXPECT_EQ(now.ammo, 321);
  // Slots 0 to 2 keep the weapons set above; slot 3 keeps the ODF's gmortar; slot 4, the shield
  // hardpoint, has no weapon.
  const std::string expected[5] = {"gblast", "gchain", "gminigun", "gmortar", ""};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(now.weapons[k], expected[k]) << "slot " << k;
  // One SetCurLocalAmmo call per slot restores the local ammo, 10 plus the slot number.
  const auto localAmmo = world.log.All("SetCurLocalAmmo", std::to_string(rebuilt));
  ASSERT_EQ(localAmmo.size(), 5u);
  for (const qxs::Event* e : localAmmo) {
    const int slot = std::stoi(e->Arg(2));
    EXPECT_EQ(std::stof(e->Arg(1)), 10.0f + static_cast<float>(slot)) << "slot " << slot;
  }
  // While the view runs, the craft is held: pilot class satpilot, objective on, no independence, a
  // stop command and priority 1.
  EXPECT_EQ(now.pilotClass, "satpilot");
  EXPECT_TRUE(now.objectiveOn);
  EXPECT_EQ(now.independence, 0);
  EXPECT_EQ(now.command, qxs::kCmdStop);
  EXPECT_EQ(now.priority, 1);
  EXPECT_FALSE(engine->Bool(kSatCraftIsPerson, kTeam));
  EXPECT_EQ(engine->currentPilots(kTeam), 5) << "the same craft built again costs the team no pilot";

  // Independence is changed from outside to show that the hold is applied again on every update.
  Of(rebuilt).independence = 1;
  Frame();
  EXPECT_EQ(Of(rebuilt).independence, 0) << "held every frame";
  EXPECT_EQ(Played("uplinkup.wav"), 1);
}

TEST_F(SatelliteViewTest, SwitchingOffReturnsThePlayerToTheReleasedCraft) {
  RunningView();
  const Handle satellite = Satellite(), rebuilt = Craft();
  SwitchOff();
  Frame();
  EXPECT_EQ(State(), 0);
  EXPECT_FALSE(Around(satellite));
  EXPECT_EQ(world.Player(kTeam), rebuilt);
  // The released craft gets back the aspilo pilot class and independence 1, and kRestoreWeapons is
  // raised for the player's next time on foot.
  EXPECT_EQ(Of(rebuilt).pilotClass, "aspilo");
  EXPECT_FALSE(Of(rebuilt).objectiveOn);
  EXPECT_EQ(Of(rebuilt).independence, 1);
  EXPECT_TRUE(engine->Bool(kRestoreWeapons, kTeam));
  EXPECT_TRUE(Around(engine->Hnd(kSatViewOffMarker, kTeam)));
  EXPECT_FALSE(Around(engine->Hnd(kSatViewOnMarker, kTeam)));
  Frames(3);
  // The off marker left standing does not start a second satellite on later updates.
  EXPECT_EQ(Built("QXRsatview"), 1) << "the off marker starts nothing";
}

TEST_F(SatelliteViewTest, WithoutPowerARequestIsRefusedUnderALock) {
  Tower();
  // Without power, the first update puts up a lock marker and the uplink is not announced.
  Power(-1);
  Frame();
  EXPECT_FALSE(Available());
  EXPECT_EQ(Played("uplinkup.wav"), 0);
  // Uplink down is announced only after an uplink up, and this team never had one.
  EXPECT_EQ(Played("uplinkdown.wav"), 0) << "the uplink was never up";
  const Handle lock = engine->Hnd(kSatViewLockMarker, kTeam);
  ASSERT_TRUE(Around(lock));
  EXPECT_EQ(OdfOf(lock), "QXRsatviewlock");
  SwitchOn();
  Frame();
  // A switch-on made under the lock is removed with its console line, and no satellite is built.
  EXPECT_EQ(Lines("Removed SatelliteOn Switch"), 1);
  EXPECT_FALSE(Around(engine->Hnd(kSatViewOnMarker, kTeam)));
  EXPECT_EQ(Built("QXRsatview"), 0);
  EXPECT_EQ(State(), 0);
  // The lock handle stays the same over updates, so no second lock is built while the first
  // stands.
  EXPECT_EQ(engine->Hnd(kSatViewLockMarker, kTeam), lock) << "one lock at a time";

  Power(0);
  // With power back, the lock is removed and the uplink up is announced for the first time.
  Frame();
  EXPECT_FALSE(Around(lock)) << "power back: the lock goes";
  EXPECT_EQ(Played("uplinkup.wav"), 1);
}

TEST_F(SatelliteViewTest, TheLastTowerLosingPowerEndsTheViewInTheSameUpdate) {
  RunningView();
  const Handle satellite = Satellite();
  // Losing power during a running view ends it in that same update: satellite removed, player back
  // in the held craft, lock up.
  Power(-5);
  Frame();
  EXPECT_EQ(Played("uplinkdown.wav"), 1);
  EXPECT_TRUE(Around(engine->Hnd(kSatViewLockMarker, kTeam)));
  EXPECT_EQ(State(), 0);
  EXPECT_FALSE(Around(satellite));
  EXPECT_EQ(world.Player(kTeam), Craft());
  Frames(5);
  // Later updates without power do not repeat the down announcement.
  EXPECT_EQ(Played("uplinkdown.wav"), 1) << "announced once";
}

TEST_F(SatelliteViewTest, AGoneTowerListTakesTheSwitchesAway) {
  Handle tower = Tower();
  Frame();
  SwitchOn();
  // The tower goes in the same update as the switch-on, so the switch is taken away before a
  // satellite is built.
  world.Remove(tower);
  Frame();
  EXPECT_FALSE(Available());
  EXPECT_FALSE(Around(engine->Hnd(kSatViewOnMarker, kTeam)));
  EXPECT_EQ(Built("QXRsatview"), 0);
}

TEST_F(SatelliteViewTest, TerrainExposeViewsAreFedAndEndByTheirCounter) {
  struct Case {
    bool online;
    int framesToEnd;  // after the satellite is undeployed, with its ammunition spent
  } cases[] = {{false, 1}, {true, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.online ? "online" : "offline");
    world.networkOn = c.online;
    // Each case needs its own craft, because the previous case's craft was rebuilt and then
    // removed.
    craft = Build("avtank", kTeam, At(300, 200, 5));
    world.SetPlayer(kTeam, craft);
    RunningView("abcomx");
    const Handle satellite = Satellite();
    EXPECT_TRUE(engine->Bool(kSatTerrainExpose, kTeam));
    // The last FireAt comes from the satellite, which fires its terrain-expose weapon when the
    // view starts.
    const qxs::Event* fire = world.log.Last("FireAt");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->Arg(0), std::to_string(satellite));
    const int fed = world.log.Count("AddAmmo", std::to_string(satellite));
    Frame();
    // Exactly one more AddAmmo after one more update shows the satellite is fed on every update.
    EXPECT_EQ(world.log.Count("AddAmmo", std::to_string(satellite)), fed + 1) << "10 a frame while it runs";
    Of(satellite).ammo = 0;
    world.SetDeployed(satellite, false);  // the player undeploys it
    // One update short of the count the view is still running; the next update ends it.
    Frames(c.framesToEnd - 1);
    EXPECT_EQ(State(), 2);
    Frame();
    EXPECT_EQ(State(), 0);
    EXPECT_FALSE(Around(satellite));
    // Cleanup removes the held craft and every abcomx tower, then runs an update, so the next case
    // starts with no tower and no view.
    world.Remove(Craft());
    for (Handle h : Standing("abcomx")) world.Remove(h);
    Frame();
  }
}

TEST_F(SatelliteViewTest, ALostOrEmptyCraftEndsTheView) {
  // A rifle is saved as the on-foot weapon for slot 0, so the pilot who ends up on foot can be
  // checked for it.
  std::snprintf(engine->savedOnFootWeapons[0][kTeam], kEngineNameSize, "grifle");
  RunningView();
  Handle satellite = Satellite();
  world.Kill(Craft());
  Frame();
  EXPECT_EQ(State(), 0);
  // When the held craft is destroyed, the satellite gets one Damage call of 90001.
  EXPECT_EQ(world.log.Count("Damage", std::to_string(satellite)), 1);
  EXPECT_EQ(world.log.Last("Damage")->Arg(1), "90001");
  // The satellite's destruction puts its pilot on foot, who gets back the
  // weapons carried on foot before.
  const Handle pilot = world.Player(kTeam);
  ASSERT_TRUE(Around(pilot));
  EXPECT_EQ(OdfOf(pilot), "aspilo");
  EXPECT_EQ(Of(pilot).weapons[0], "grifle");
  // The on-foot pilot has already received the saved weapons, so kRestoreWeapons is not left
  // raised.
  EXPECT_FALSE(engine->Bool(kRestoreWeapons, kTeam));
  EXPECT_TRUE(Around(engine->Hnd(kSatViewOffMarker, kTeam))) << "the on marker gave way to an off marker";
  EXPECT_FALSE(Around(engine->Hnd(kSatViewOnMarker, kTeam)));

  // A new view, and the rebuilt craft loses its pilot.
  Handle tank = Build("avtank", kTeam, At(10, 10));
  world.SetPlayer(kTeam, tank);
  SwitchOn();
  Frames(2);
  ASSERT_EQ(State(), 2);
  satellite = Satellite();
  // Taking the pilot out of the held craft also ends the view, this time through a KillPilot call
  // on the satellite.
  world.SetPilotAboard(Craft(), false);
  Frame();
  EXPECT_EQ(State(), 0);
  EXPECT_EQ(world.log.Count("KillPilot", std::to_string(satellite)), 1);
  EXPECT_FALSE(Around(satellite));
  // The emptied craft is released, with its objective turned off.
  EXPECT_FALSE(Of(Craft()).objectiveOn);
  EXPECT_FALSE(engine->Bool(kRestoreWeapons, kTeam));
  EXPECT_TRUE(Around(engine->Hnd(kSatViewOffMarker, kTeam)));
}

TEST_F(SatelliteViewTest, APlayerOnFootGetsTheWeaponsBackAfterAView) {
  Handle person = Build("aspilo", kTeam);
  world.SetPlayer(kTeam, person);
  Of(person).weapons[0] = "grifle";
  Of(person).weapons[1] = "gjetpack";
  // The on-foot weapons are saved on an update while the player is on foot.
  Frame();
  EXPECT_STREQ(engine->savedOnFootWeapons[0][kTeam], "grifle");
  EXPECT_STREQ(engine->savedOnFootWeapons[1][kTeam], "gjetpack");
  world.Remove(person);
  // The player gets into the tank before the view. The saved names must survive the view and the
  // switch-off.
  world.SetPlayer(kTeam, craft);  // into the tank, and into a view from it
  RunningView();
  SwitchOff();
  Frame();
  ASSERT_TRUE(engine->Bool(kRestoreWeapons, kTeam));
  EXPECT_STREQ(engine->savedOnFootWeapons[0][kTeam], "grifle") << "kept while the player drives";

  // The new pilot starts with its ODF's pistol, so finding the rifle and jetpack proves they were
  // given back on this update.
  Handle onFoot = Build("aspilo", kTeam);  // out of the craft again, with the ODF's weapons
  world.SetPlayer(kTeam, onFoot);
  Frame();
  EXPECT_EQ(Of(onFoot).weapons[0], "grifle");
  EXPECT_EQ(Of(onFoot).weapons[1], "gjetpack");
  // The flag drops once the weapons are given, so a later time on foot gets nothing.
  EXPECT_FALSE(engine->Bool(kRestoreWeapons, kTeam));
}

TEST_F(SatelliteViewTest, ARunningViewGoesOnAfterASaveAndLoad) {
  RunningView();
  const Handle satellite = Satellite(), rebuilt = Craft();
  Frame();
  // The engine's state goes through a save into the world stream and is read back by a fresh
  // engine.
  world.stream.BeginWrite();
  ASSERT_TRUE(engine->Save());
  FreshEngine();
  world.stream.BeginRead();
  ASSERT_TRUE(engine->Load(false));
  // Breaking the hold after the load shows that the loaded view still holds the craft on the next
  // update.
  Of(rebuilt).independence = 1;
  Frame();
  EXPECT_EQ(State(), 2);
  EXPECT_EQ(Of(rebuilt).independence, 0);
  // The loaded state keeps the uplink marked as up, so it is not announced a second time.
  EXPECT_EQ(Played("uplinkup.wav"), 1) << "the uplink is still known to be up";
  SwitchOff();
  Frame();
  EXPECT_EQ(State(), 0);
  EXPECT_FALSE(Around(satellite));
  EXPECT_EQ(world.Player(kTeam), rebuilt);
}

TEST_F(SatelliteViewTest, ASatelliteGoneBeforeItIsUpLeavesNoViewHanging) {
  Tower();
  Frame();
  // Five frames to deploy keep the satellite in state 1 while it is removed.
  world.deployFrames = 5;
  SwitchOn();
  Frame();
  ASSERT_EQ(State(), 1);
  world.Remove(Satellite());
  world.SetPlayer(kTeam, craft);  // the host puts the player back
  // Losing the satellite in state 1 clears the view and swaps the on marker for an off marker, and
  // the original craft stays.
  Frame();
  EXPECT_EQ(State(), 0);
  EXPECT_FALSE(Around(engine->Hnd(kSatViewOnMarker, kTeam)));
  EXPECT_TRUE(Around(engine->Hnd(kSatViewOffMarker, kTeam)));
  EXPECT_TRUE(Around(craft)) << "the craft was never rebuilt";
  SwitchOn();
  Frame();
  // A second switch-on builds a second satellite, so nothing from the lost view blocks a new one.
  EXPECT_EQ(Built("QXRsatview"), 2) << "the view can be switched on again";
}

TEST_F(SatelliteViewTest, TheCraftIsRebuiltFromTheNameItsOdfHasOrKept) {
  Tower();
  Frame();
  // The raw name has a suffix after ':', which the rebuild must cut off to find the avtank ODF.
  Of(craft).rawName = "avtank:3";
  SwitchOn();
  Frames(2);
  ASSERT_EQ(State(), 2);
  EXPECT_EQ(Built("avtank"), 1) << "built from the name cut at ':'";
  EXPECT_EQ(Built("avtank:3"), 0);
  SwitchOff();
  Frame();

  // A craft whose ODF is nowhere is kept rather than removed.
  Handle odd = Craft();
  // With no ODF for this name, the craft is held as it is and not replaced.
  Of(odd).rawName = "nosuchcraft";
  world.SetPlayer(kTeam, odd);
  SwitchOn();
  Frames(2);
  ASSERT_EQ(State(), 2);
  EXPECT_TRUE(Around(odd));
  EXPECT_EQ(Craft(), odd);
  EXPECT_EQ(Of(odd).pilotClass, "satpilot");
  EXPECT_TRUE(Of(odd).objectiveOn);
}

// RepeatCount(k) is the count of slots up to and including k with slot k's type, starting at 1.
// Shared(k) is set when another slot has the same non-empty type.
TEST(HardpointRearming, RepeatsAndSharedSlots) {
  struct Case {
    const char* name;
    const char* types[kHardpoints];
    int repeats[kHardpoints];
    bool shared[kHardpoints];
  } cases[] = {
      {"all differ", {"cann", "gun", "mort", "shie", "hand"}, {1, 1, 1, 1, 1}, {false, false, false, false, false}},
      {"slots 1 and 2 shared",
       {"cann", "gun", "gun", "mort", "shie"},
       {1, 1, 2, 1, 1},
       {false, true, true, false, false}},
      {"three of a kind", {"gun", "cann", "gun", "gun", ""}, {1, 1, 2, 3, 1}, {true, false, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hardpoints h;
    // The types are copied into the fixed buffers of the Hardpoints value, truncated to fit.
    for (int k = 0; k < kHardpoints; ++k) std::snprintf(h.type[k], sizeof h.type[k], "%s", c.types[k]);
    for (int k = 0; k < kHardpoints; ++k) {
      EXPECT_EQ(h.RepeatCount(k), c.repeats[k]) << "slot " << k;
      EXPECT_EQ(h.Shared(k), c.shared[k]) << "slot " << k;
    }
  }
}

TEST_F(SatelliteViewTest, RearmingGivesOnlyWhatDiffersOrSharesItsType) {
  // The tank is built for team 2, so it is not the player's craft; all cases rearm the same tank.
  Handle tank = Build("avtank", 2);
  const Hardpoints hardpoints = ReadHardpoints("avtank.odf");
  struct Case {
    const char* name;
    WeaponNames wanted;
    std::vector<std::string> given;  // in order
  } cases[] = {
      {"same weapons, unshared slots untouched", {"gcannon", "", "", "gmortar", ""}, {}},
      {"slot 2's weapon twice", {"", "", "gminigun", "", ""}, {"gminigun", "gminigun"}},
      {"a differing weapon once", {"gblast", "", "", "", ""}, {"gblast"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is cleared for each case, so only this case's GiveWeapon calls are compared.
    world.log.Clear();
    Rearm(tank, c.wanted, hardpoints);
    std::vector<std::string> given;
    for (const qxs::Event* e : world.log.All("GiveWeapon")) given.push_back(e->Arg(1));
    EXPECT_EQ(given, c.given);
  }
  // After all cases, slot 2 still holds the minigun from the second case.
  EXPECT_EQ(Of(tank).weapons[2], "gminigun");
}
