// Armory launches: a powerup moving away from its team's armory is announced
// once to that team, and an armory with a "build" animation plays it once.
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace {

using namespace layout;

// Seven sound keys, one for the building and one for each powerup group; SetUp registers each file
// so that all of them exist.
const char* const kArmoryClass =
    "[ArmoryClass]\nbuildingSound = build.wav\nammoSound = ammo.wav\nrepaSound = repa.wav\nnavSound = nav.wav\n"
    "weaponSound = weapon.wav\nbombSound = bomb.wav\notherSound = other.wav\n";

class ArmoriesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    for (const char* sound : {"build", "ammo", "repa", "nav", "weapon", "bomb", "other"}) {
      // Empty files are enough; only the names need to exist.
      world.Files().Add(std::string(sound) + ".wav", "");
    }
    // abarmo has no animName keys, so it has no build animation and its state stays 0.
    Odf("abarmo", std::string("[GameObjectClass]\nclassLabel = armory\nQXRClasslabel = slf\n") + kArmoryClass);
    Odf("apammo", "[GameObjectClass]\nclassLabel = powerup_reload\n");
    Frame();
  }

  Handle Armory(const char* odf = "abarmo", int team = 1) {
    Handle h = Build(odf, team, At(0, 0));
    // The engine is expected to know the team's armory right after it is built.
    EXPECT_EQ(engine->armory(team), h);
    return h;
  }
  // Powerups belong to team 0 and lie on the x axis, at `distance` from the armory at the origin.
  Handle Powerup(float distance, const char* odf = "apammo") { return Build(odf, 0, At(distance, 0)); }
  void MoveTo(Handle powerup, float distance) { world.Find(powerup)->where.posit = Vector{distance, 0, 0}; }
  // The powerup lies at `from` for two frames, then moves to `to` for one.
  void Launch(Handle powerup, float from, float to) {
    MoveTo(powerup, from);
    Frames(2);
    MoveTo(powerup, to);
    Frame();
  }
  std::vector<std::string> Played() const {
    std::vector<std::string> files;
    for (const qxs::Event* e : world.log.All("AudioMessage")) files.push_back(e->Arg(0));
    return files;
  }
  // Both accessors return references, so tests can also reset these fields by hand.
  int& State(int team = 1) { return engine->Int(kArmoryState, team); }
  Handle& Launched(int team = 1) { return engine->Hnd(kArmoryLaunched, team); }
  using Files = std::vector<std::string>;
};

}  // namespace

TEST_F(ArmoriesTest, OnlyAPowerupMovingAwayFastEnoughAndCloseEnoughIsAnnounced) {
  Armory();
  struct Case {
    float from, to;
    bool announced;
  } cases[] = {
      {4.0f, 4.0f, false}, {4.0f, 4.7f, true}, {4.0f, 4.5f, false}, {4.7f, 4.0f, false}, {25.0f, 25.8f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    world.log.Clear();
    Handle powerup = Powerup(c.from);
    Launch(powerup, c.from, c.to);
    EXPECT_EQ(Launched(), c.announced ? powerup : 0);
    // An announcement is the building sound followed by the powerup's own sound.
    EXPECT_EQ(Played(), c.announced ? (Files{"build.wav", "ammo.wav"}) : Files{});
    EXPECT_EQ(State(), 0);
    world.Remove(powerup);
    Frame();
    // Launched is cleared by hand, so the next powerup is not taken for the last one launched.
    Launched() = 0;
  }
}

TEST_F(ArmoriesTest, EachPowerupClassHasItsOwnSoundAfterTheBuildingSound) {
  Armory();
  struct Case {
    const char* classLabel;
    const char* sound;
  } cases[] = {{"powerup_reload", "ammo.wav"}, {"powerup_repair", "repa.wav"}, {"powerup_camera", "nav.wav"},
               {"NavBeacon", "nav.wav"},       {"weapon", "weapon.wav"},       {"daywrecker", "bomb.wav"},
               {"powerup_shield", "other.wav"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classLabel);
    world.log.Clear();
    Odf("pu", std::string("[GameObjectClass]\nclassLabel = ") + c.classLabel + "\n");
    Handle powerup = Powerup(4.0f, "pu");
    Launch(powerup, 4.0f, 4.7f);
    EXPECT_EQ(Played(), (Files{"build.wav", c.sound}));
    world.Remove(powerup);
  }
}

TEST_F(ArmoriesTest, SoundsPlayOnlyToTheArmorysTeamAndOnlyWhenTheirFilesExist) {
  Odf("abarm2",
      "[GameObjectClass]\nclassLabel = armory\nQXRClasslabel = slf\n"
      "[ArmoryClass]\nbuildingSound = missing.wav\nrepaSound = repa.wav\n");
  struct Case {
    const char* armory;
    int team;
  } cases[] = {{"abarmo", 2}, {"abarm2", 1}};  // another team's armory; a missing file and a missing key
  for (const Case& c : cases) {
    SCOPED_TRACE(c.armory);
    world.log.Clear();
    Handle armory = Armory(c.armory, c.team);
    Handle powerup = Powerup(4.0f);
    Launch(powerup, 4.0f, 4.7f);
    EXPECT_EQ(Launched(c.team), powerup) << "the launch is noticed all the same";
    EXPECT_EQ(Played(), Files{});
    world.Remove(powerup);
    world.Remove(armory);
  }
}

TEST_F(ArmoriesTest, ThePowerupLaunchedLastIsAnnouncedAgainOnlyAfterLeavingTheArmory) {
  Armory();
  Handle first = Powerup(4.0f);
  Launch(first, 4.0f, 4.7f);
  ASSERT_EQ(Played().size(), 2u);
  // Still within 10 of the armory, the same powerup is not announced again.
  Launch(first, 5.0f, 5.7f);
  EXPECT_EQ(Played().size(), 2u) << "the same powerup within 10 is not announced twice";

  // At 10.5 the powerup is beyond 10 and Launched is cleared, so its next launch is announced: 2
  // more files.
  MoveTo(first, 10.5f);
  Frame();
  EXPECT_EQ(Launched(), 0) << "a powerup more than 10 away is forgotten";
  Launch(first, 4.0f, 4.7f);
  EXPECT_EQ(Played().size(), 4u);

  world.Remove(first);
  Handle second = Powerup(4.0f);
  // A different powerup is announced as well, since this armory has no build animation to wait
  // for.
  Launch(second, 4.0f, 4.7f);
  EXPECT_EQ(Played().size(), 6u) << "an armory without a \"build\" animation announces every new powerup";
  EXPECT_EQ(Launched(), second);
}

TEST_F(ArmoriesTest, TheBuildAnimationIsFoundInTheArmorysOwnOrItsClassLabelOdfUntilAKeyIsMissing) {
  Odf("armbase", "[GameObjectClass]\nanimName1 = deploy\nanimName2 = Build\n");
  struct Case {
    const char* name;
    const char* gameObjectClass;
    bool animated;
  } cases[] = {
      {"own", "animName1 = deploy\nanimName2 = BUILD\n", true},
      {"class label", "classlabel = armbase\n", true},
      {"own first", "classlabel = armbase\nanimName2 = loop\n", false},  // own value of key 2 wins over the base's
      {"missing key ends the search", "animName1 = deploy\nanimName3 = build\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.log.Clear();
    Odf("abarm3", std::string("[GameObjectClass]\nQXRClasslabel = slf\n") + c.gameObjectClass + kArmoryClass);
    Handle armory = Armory("abarm3");
    Handle powerup = Powerup(4.0f);
    Launch(powerup, 4.0f, 4.7f);
    EXPECT_EQ(Played().size(), 2u);
    // State 2 while the animation runs; 0 when there is none.
    EXPECT_EQ(State(), c.animated ? 2 : 0);
    EXPECT_EQ(world.log.Count("SetAnimation"), c.animated ? 1 : 0);
    if (c.animated) {
      EXPECT_EQ(world.Find(armory)->animName, "build");
      EXPECT_TRUE(world.Find(armory)->animRunning);
    }
    world.Remove(powerup);
    world.Remove(armory);
    // State is reset by hand so that the next case starts idle.
    State() = 0;
  }
}

TEST_F(ArmoriesTest, TheBuildAnimationEndsAtFrameTenEvenWhenItStepsPastIt) {
  Odf("abarm4", std::string("[GameObjectClass]\nQXRClasslabel = slf\nanimName1 = build\n") + kArmoryClass);
  Handle armory = Armory("abarm4");
  for (float step : {1.0f, 1.5f}) {
    SCOPED_TRACE(step);
    world.animationStep = step;
    Handle powerup = Powerup(4.0f);
    Launch(powerup, 4.0f, 4.7f);
    ASSERT_EQ(State(), 2);
    world.log.Clear();
    Handle next = Powerup(4.0f);
    Launch(next, 4.0f, 4.7f);
    // While the state is 2, a new launch plays nothing.
    EXPECT_EQ(Played(), Files{}) << "no launch is announced while the animation runs";
    float seen = 0.0f;
    // The 30-frame limit stops the loop if the animation never ends.
    for (int frames = 0; State() == 2 && frames < 30; ++frames) {
      seen = world.Find(armory)->animFrame;
      Frame();
    }
    EXPECT_EQ(State(), 0);
    EXPECT_GE(seen, 10.0f);
    // With step 1.5 the frame jumps past 10, and the animation still ends on the first frame at 10
    // or more.
    EXPECT_LT(seen, 10.0f + step) << "ended on the first frame at 10 or more";
    const qxs::Event* stop = world.log.Last("SetAnimation");
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->Arg(1), "(none)") << "the animation is set to none";
    world.Remove(powerup);
    world.Remove(next);
    Frame();
  }
}

TEST_F(ArmoriesTest, AnArmoryThatIsGoneKeepsItsFields) {
  Handle armory = Armory();
  Handle powerup = Powerup(4.0f);
  Launch(powerup, 4.0f, 4.7f);
  // State is set by hand to 1, then checked to be unchanged once the armory is gone.
  State() = 1;
  world.Remove(armory);
  // At 20 the powerup is beyond the 10 that would clear Launched, yet with the armory gone it
  // stays set.
  MoveTo(powerup, 20.0f);
  Frames(2);
  EXPECT_EQ(Launched(), powerup);
  EXPECT_EQ(State(), 1);
}
