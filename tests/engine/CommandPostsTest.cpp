// Command posts: the motion sensor's warnings and their pause, the sensor
// swapped with the post's power, the power rules, the loop and off
// animations, and what a gone post leaves behind.
#include <string>

#include "EngineFixture.h"
#include "FeatureLists.h"

using namespace layout;

namespace {

constexpr int kTeam = 1;  // the local player's

class CommandPostsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadProductData();
    // The shared post puts an ordinary tap in slot 0 and the motion sensor in slot 1. The variants
    // add power rules, a third tap or animation names.
    const std::string post =
        "[GameObjectClass]\nQXRClasslabel = hqcp\ntapOdf1 = abhqtap\ntapOdf2 = QXRcommandtap\n"
        "[HQCPClass]\nWarningSound = alarm.wav\n";
    Odf("abhqcp", post);
    Odf("abhqq2", post + "[GameObjectClass]\nRequiresQX2Power = 1\n");
    Odf("abhqq1", post + "[GameObjectClass]\nRequiresQX1Power = 1\n");
    Odf("abhqlu", post + "[GameObjectClass]\ntapOdf3 = abhqtap\nRequiresLungPower = 1\n");
    Odf("abhqan", post + "[GameObjectClass]\nRequiresQX2Power = 1\nanimName1 = QXRloop\nanimName2 = QXRoff\n");
    // abhqns names no sensor tap.
    Odf("abhqns", "[GameObjectClass]\nQXRClasslabel = hqcp\ntapOdf1 = abhqtap\n");
    Odf("abhqtap", "[GameObjectClass]\nclassLabel = tap\n");
    // The sensor's range comes from its class-label ODF.
    Odf("QXRcommandtap", "[GameObjectClass]\nclassLabel = motionsensor\n");
    // The class-label ODF whose rangeScan of 100 the sensor uses.
    Odf("motionsensor", "[MotionSensorClass]\nrangeScan = 100\n");
    Odf("avtank", "[GameObjectClass]\nclassLabel = wingman\n");
    // The sound file must exist for a warning to play.
    world.Files().Add("alarm.wav", "RIFF");
    Frame();
  }

  Handle Post(const char* odf = "abhqcp") {
    Handle post = Build(odf, kTeam);
    EXPECT_TRUE(CommandPostList(*engine).Contains(kTeam, post)) << odf;
    return post;
  }
  // The sensor is the post's second tap.
  Handle Sensor(Handle post) const { return world.Find(post)->taps[1]; }
  // Tanks start 1000 away, well beyond the 100 range.
  Handle Tank(int team = 2) { return Build("avtank", team, At(1000, 0)); }
  void MoveTo(Handle h, float x) { world.Find(h)->where.posit = Vector{x, 0, 0}; }
  // Counts played warnings by their sound.
  int Warnings() const { return world.log.Count("AudioMessage", "alarm.wav"); }
};

}  // namespace

TEST_F(CommandPostsTest, EnemiesComingIntoRangeWarnAtMostOncePerTenSeconds) {
  Handle post = Post();
  Handle a = Tank();
  Handle b = Tank();
  Handle ally = Tank(3);
  // Team 3 is allied with the post's team both ways.
  world.teams[1].allied[3] = world.teams[3].allied[1] = true;
  Frames(2);
  MoveTo(ally, 50);
  Frame();
  EXPECT_EQ(Warnings(), 0) << "allies are not counted";
  // a comes within 50 of the post at the origin, which raises the enemy count and sets off the
  // first warning.
  MoveTo(a, 50);
  Frame();
  EXPECT_EQ(Warnings(), 1);
  EXPECT_EQ(engine->Float(kCommandPostRange, kTeam, 0), 100.0f);
  // Twenty-nine frames later b comes within 60, so the count rises to 2 inside the pause and no
  // warning plays. The next 150 frames bring no change in the count, so they add none either.
  Frames(29);
  MoveTo(b, -60);
  Frames(150);
  EXPECT_EQ(Warnings(), 1) << "the second came within the pause; then the count stayed";
  EXPECT_EQ(engine->Int(kCommandPostLastCount, kTeam, 0), 2);
  // b leaving and then returning lowers the count and raises it again, and a rise after the pause
  // warns.
  MoveTo(b, 1000);
  Frame();
  MoveTo(b, 80);
  Frame();
  EXPECT_EQ(Warnings(), 2) << "back after the pause";
  MoveTo(b, 1000);
  Frame();
  MoveTo(b, 80);
  Frame();
  EXPECT_EQ(Warnings(), 2) << "again within the pause";
  // The pause starts at 100 when the warning plays and drops by 1 per frame, so two frames later
  // it reads 98.
  EXPECT_EQ(engine->Float(kCommandPostCooldown, kTeam, 0), 98.0f);
  EXPECT_EQ(CommandPostList(*engine).Entry(kTeam, 0), post);
}

TEST_F(CommandPostsTest, OnlyTheLocalPlayerOfTheTeamOrAnAllyHearsTheWarning) {
  struct Case {
    const char* what;
    int local;
    bool allied;
    bool soundExists;
    int warnings;
  } cases[] = {{"own team", kTeam, false, true, 1},
               {"allied team", 4, true, true, 1},
               {"other team", 4, false, true, 0},
               {"no sound file", kTeam, false, false, 0}};
  for (const Case& c : cases) {
    world.log.Clear();
    world.localTeam = c.local;
    // Team 4's alliance is set both ways for each case.
    world.teams[kTeam].allied[4] = world.teams[4].allied[kTeam] = c.allied;
    // Removing the sound file checks that with no file, no warning plays.
    if (!c.soundExists) world.Files().Remove("alarm.wav");
    Handle post = Post();
    Handle tank = Tank();
    Frame();
    MoveTo(tank, 10);
    Frame();
    EXPECT_EQ(world.log.Count("AudioMessage"), c.warnings) << c.what;
    EXPECT_EQ(engine->Float(kCommandPostCooldown, kTeam, 0), 100.0f) << c.what << ": the pause starts regardless";
    // Cleanup leaves no post and no tank, and restores the sound file and the local team for the
    // next case.
    world.Remove(post);
    world.Remove(tank);
    world.Files().Add("alarm.wav", "RIFF");
    world.localTeam = kTeam;
    Frame();
  }
}

TEST_F(CommandPostsTest, TheScanRangeIsReadFromTheSensorsOwnName) {
  struct Case {
    const char* rawName;
    float range;
  } cases[] = {{"QXRcommandtap", 100.0f}, {"widesensor", 250.0f}, {"widesensor:1", 0.0f}};
  // widesensor carries its own range of 250, while the ":1" form of its name yields a range of 0.
  Odf("widesensor", "[GameObjectClass]\nclassLabel = motionsensor\n[MotionSensorClass]\nrangeScan = 250\n");
  for (const Case& c : cases) {
    Handle post = Post();
    Handle sensor = Sensor(post);
    // Only the sensor's raw name is changed, so the range follows the name rather than the ODF it
    // was built from.
    world.Find(sensor)->rawName = c.rawName;
    Frame();
    EXPECT_EQ(engine->Float(kCommandPostRange, kTeam, 0), c.range) << c.rawName;
    world.Remove(post);
    Frame();
  }
}

// The range is the one read from the sensor a frame begins with: in the
// frame a sensor is swapped the old one's range stays, and the new one's is
// read the frame after. A range lost from a saved game comes back at once.
TEST_F(CommandPostsTest, TheScanRangeIsReadFromTheSensorEveryFrame) {
  Post("abhqq2");
  const auto range = [&] { return engine->Float(kCommandPostRange, kTeam, 0); };
  Frame();
  EXPECT_EQ(range(), 100.0f);
  const float kExpected[] = {100.0f, 0.0f, 0.0f, 100.0f};  // swapped out, dummy, swapped back, working
  // Power below 0 in frames 0 and 1 swaps the sensor out, and power 0 in frames 2 and 3 swaps it
  // back.
  const int kPower[] = {-1, -1, 0, 0};
  for (int k = 0; k < 4; ++k) {
    world.teams[kTeam].power = kPower[k];
    Frame();
    EXPECT_EQ(range(), kExpected[k]) << "frame " << k;
  }
  engine->Float(kCommandPostRange, kTeam, 0) = 0.0f;  // as a saved game may hold it
  MoveTo(Tank(), 50);
  Frame();
  EXPECT_EQ(range(), 100.0f);
  EXPECT_EQ(Warnings(), 1) << "the tank in range is seen";
}

TEST_F(CommandPostsTest, APostWithoutPowerGetsADummySensorAndAWorkingOneWhenPowerReturns) {
  struct Case {
    const char* odf;
    const char* cut;
  } cases[] = {{"abhqq2", "team power below 0"}, {"abhqq1", "tap 0 out of ammunition"}, {"abhqlu", "a tap lost"}};
  for (const Case& c : cases) {
    world.log.Clear();
    Handle post = Post(c.odf);
    Handle first = Sensor(post);
    // Tap 0 gets ammunition, so emptying it later can cut the QX1 post's power.
    Handle tap0 = world.Find(post)->taps[0];
    world.Find(tap0)->maxLocalAmmo[0] = 5.0f;
    world.Find(tap0)->localAmmo[0] = 5.0f;
    Handle tank = Tank();
    Frames(2);
    EXPECT_EQ(Sensor(post), first) << c.odf << ": a working sensor stays";
    // Only abhqlu has a tap 2, since its ODF names a third tap.
    Handle lostTap = world.Find(post)->taps[2];
    if (std::string(c.odf) == "abhqq2") world.teams[kTeam].power = -1;
    if (std::string(c.odf) == "abhqq1") world.Find(tap0)->localAmmo[0] = 0.0f;
    if (std::string(c.odf) == "abhqlu") world.Kill(lostTap);
    Frame();
    EXPECT_FALSE(Around(first)) << c.cut;
    // The old sensor is destroyed once, by self-damage.
    EXPECT_EQ(world.log.Count("SelfDamage", std::to_string(first)), 1) << c.cut;
    EXPECT_EQ(OdfOf(Sensor(post)), "QXRdummytap") << c.cut;
    EXPECT_EQ(engine->Hnd(kCommandPostSensorTap, kTeam, 0), Sensor(post));
    MoveTo(tank, 10);
    Frames(3);
    EXPECT_EQ(Warnings(), 0) << c.cut << ": an unpowered post does not watch";
    EXPECT_EQ(world.log.Count("BuildObject", "QXRdummytap"), 1) << c.cut << ": swapped once";
    if (std::string(c.odf) == "abhqlu") break;  // a lost tap does not come back
    world.teams[kTeam].power = 0;
    world.Find(tap0)->localAmmo[0] = 5.0f;
    Handle dummy = Sensor(post);
    // The swap back happens in this frame, while the range is still the one read from the dummy.
    Frame();
    EXPECT_FALSE(Around(dummy)) << c.cut;
    EXPECT_EQ(OdfOf(Sensor(post)), "QXRcommandtap") << c.cut;
    EXPECT_EQ(Warnings(), 0) << c.cut << ": the range was read from the dummy";
    Frame();
    EXPECT_EQ(Warnings(), 1) << c.cut << ": the tank in range is news to the new sensor";
    world.Remove(post);
    world.Remove(tank);
    Frame();
  }
}

TEST_F(CommandPostsTest, APostWithoutASensorTapGetsOneAtThePostItself) {
  // Built at x 40, z 70 with no sensor tap named.
  Handle post = Build("abhqns", kTeam, At(40, 70));
  Frame();
  const qxs::Object* sensor = world.Find(Sensor(post));
  // The sensor must exist and stand at the post's position.
  ASSERT_NE(sensor, nullptr);
  EXPECT_EQ(sensor->odf, "QXRcommandtap");
  EXPECT_EQ(sensor->where.posit.x, 40.0f);
  EXPECT_EQ(sensor->where.posit.z, 70.0f);
}

TEST_F(CommandPostsTest, AnAnimatedPostTurnsOffOnlyWhenItsLoopIsBackAtTheStart) {
  Handle post = Post("abhqan");
  Frame();
  EXPECT_EQ(world.log.Count("SetAnimation", std::to_string(post)), 1);
  EXPECT_EQ(world.Find(post)->animName, "QXRLoop");
  EXPECT_TRUE(world.Find(post)->animRunning);
  // Frame 5 is mid-loop, so cutting power waits for the loop to finish.
  world.Find(post)->animFrame = 5.0f;
  world.teams[kTeam].power = -1;
  Frames(3);
  EXPECT_EQ(world.Find(post)->animName, "QXRLoop") << "mid-loop it plays on";
  // Frame 1 counts as the loop's start, so the off animation is set.
  world.Find(post)->animFrame = 1.0f;
  Frame();
  EXPECT_EQ(world.Find(post)->animName, "QXRoff");
  world.teams[kTeam].power = 0;
  Frame();
  EXPECT_EQ(world.Find(post)->animName, "QXRLoop");
  // Three SetAnimation calls: loop, off, then loop again.
  EXPECT_EQ(world.log.Count("SetAnimation", std::to_string(post)), 3);
  Post("abhqcp");
  Frames(2);
  EXPECT_EQ(world.log.Count("SetAnimation"), 3) << "a post whose ODF names no animations shows none";
}

TEST_F(CommandPostsTest, AGonePostTakesItsTapZeroAndSensorAlong) {
  Handle post = Post();
  Handle tap0 = world.Find(post)->taps[0];
  Handle sensor = Sensor(post);
  Frame();
  world.Remove(post);
  Frame();
  EXPECT_FALSE(Around(tap0));
  // Tap 0 is removed outright, while the sensor goes by self-damage.
  EXPECT_EQ(world.log.Count("RemoveObject", std::to_string(tap0)), 1);
  EXPECT_EQ(world.log.Count("SelfDamage", std::to_string(sensor)), 1);
  EXPECT_FALSE(Around(sensor));
  EXPECT_EQ(CommandPostList(*engine).Count(kTeam), 0);
}

TEST_F(CommandPostsTest, ACapturedPostMovesWithItsTapsAndSettings) {
  // A first post holds entry 0 of team 1, so the post that is later captured is entry 1.
  Post();
  Handle post = Post("abhqq2");
  // An enemy from team 3 comes within 10 before the capture, which plays the warning and starts
  // the pause.
  Handle tank = Tank(3);
  Frame();
  MoveTo(tank, 10);
  Frame();
  world.SetTeam(post, 2);
  Frame();
  EXPECT_EQ(Entries(CommandPostList(*engine), 2), (std::vector<Handle>{post}));
  EXPECT_EQ(world.Find(Sensor(post))->team, 2);
  EXPECT_TRUE(engine->Bool(kCommandPostRequiresQX2Power, 2, 0));
  EXPECT_STREQ(engine->commandPostWarningSound[2][0], "alarm.wav");
  EXPECT_EQ(engine->Float(kCommandPostCooldown, 2, 0), 99.0f) << "the pause goes on";
  EXPECT_FALSE(engine->Bool(kCommandPostRequiresQX2Power, kTeam, 1)) << "the freed place is cleared";
}
