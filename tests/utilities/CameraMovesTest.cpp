/*
 * Checks the camera step helpers, the random draw, the per-second ramp and the fixed clock against
 * the utilities fixture. The glide and orbit steps keep their progress in the shared state
 * returned by CameraMoves(). The fixture resets that state before and after each test, so a move
 * left active cannot carry into the next one. Each glide step first advances the world clock by
 * one frame. The random tests check that draws repeat within one calendar second, and that a fixed
 * clock set in the environment pins that second.
 */
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "CameraMoves.h"
#include "Random.h"
#include "utilities/UtilitiesFixture.h"

namespace {

class CameraMovesTest : public UtilitiesTest {
 protected:
  void SetUp() override {
    UtilitiesTest::SetUp();
    // Cleared before the subject is placed, so the first Glide or Orbit call in a test starts a
    // new move instead of continuing an old one.
    CameraMoves() = CameraStepState{};
    subject = Place("abcomm", 1, 0, 0, 0);
    CameraReady();
  }
  void TearDown() override {
    CameraMoves() = CameraStepState{};
    UtilitiesTest::TearDown();
  }

  // Runs the next frame's glide step.
  bool Glide(float speed = 100.0f) {
    // The clock moves before the step, so the first call happens at 0.1 s; the end time of 20
    // checked below depends on this.
    world.AdvanceClock();
    return GlideCameraStep(kStart, subject, subject, kEnd, speed);
  }

  // Start and end differ only in z, by 20 units; at speed 100 this gives the 20 s glide the first
  // test traces.
  const Vector kStart{0.0f, 10.0f, -30.0f};
  const Vector kEnd{0.0f, 10.0f, -10.0f};
  Handle subject = 0;
};

}  // namespace

TEST_F(CameraMovesTest, GlideMovesHalfItsShareEachStepAndEndsOnTime) {
  // 20 units at speed 100 take 20 s; at 10 steps a second each step moves 0.05.
  ASSERT_FALSE(Glide());
  ExpectNear(world.camera.offset, kStart, "the first step shows the start");
  ASSERT_FALSE(Glide());
  ExpectNear(world.camera.offset, {0.0f, 10.0f, -29.95f}, "second step");
  EXPECT_EQ(CameraMoves().endTime, 20) << "started at 0.1 s: ends after 20 s";
  while (world.Time() < 20.0f - 1e-3f) ASSERT_FALSE(Glide()) << "at " << world.Time();
  EXPECT_TRUE(Glide()) << "past the end time";
  EXPECT_EQ(world.log.Count("CameraFinish"), 1);
  EXPECT_FALSE(CameraMoves().active);
  EXPECT_FALSE(Glide()) << "the next call starts a new glide";
  // A fresh glide shows its start again, so the stored z is back at -30.
  EXPECT_EQ(CameraMoves().offset.z, kStart.z);
}

TEST_F(CameraMovesTest, GlideEndsOnCancelOrWhenItsTargetDisappears) {
  struct Case {
    const char* what;
    std::function<void(qxs::World&, Handle)> atThirdStep;
  } cases[] = {{"cancel", [](qxs::World& w, Handle) { w.camera.cancelled = true; }},
               {"target gone", [](qxs::World& w, Handle h) { w.Remove(h); }}};
  // Each case places a new subject and readies the camera, so the third step ends only that case's
  // glide; two cases give two CameraFinish entries.
  for (const Case& c : cases) {
    subject = Place("abcomm", 1, 0, 0, 0);
    CameraReady();
    EXPECT_FALSE(Glide()) << c.what;
    EXPECT_FALSE(Glide()) << c.what;
    c.atThirdStep(world, subject);
    EXPECT_TRUE(Glide()) << c.what;
  }
  EXPECT_EQ(world.log.Count("CameraFinish"), 2);
}

// Cases are zero length, zero speed, both, and negative speed; each must finish on its first step
// with finite offsets, not with values from dividing by zero.
TEST_F(CameraMovesTest, GlideOfNoLengthOrNoSpeedFinishesAtOnce) {
  struct Case {
    Vector end;
    float speed;
  } cases[] = {{{0.0f, 10.0f, -30.0f}, 100.0f},
               {{0.0f, 10.0f, -10.0f}, 0.0f},
               {{0.0f, 10.0f, -30.0f}, 0.0f},
               {{0.0f, 10.0f, -10.0f}, -50.0f}};
  for (const Case& c : cases) {
    world.AdvanceClock();
    EXPECT_TRUE(GlideCameraStep(kStart, subject, subject, c.end, c.speed)) << "speed " << c.speed;
    const CameraStepState& s = CameraMoves();
    EXPECT_TRUE(std::isfinite(s.offset.x) && std::isfinite(s.offset.y) && std::isfinite(s.offset.z));
    ExpectNear(s.step, {0, 0, 0}, "no step");
    EXPECT_FALSE(s.active);
  }
  EXPECT_EQ(world.log.Count("CameraFinish"), 4);
}

TEST_F(CameraMovesTest, OrbitTurnsItsAnglesAtTheGivenRates) {
  // Starting just under 360 checks the wrap of angle1 on the first step.
  CameraMoves().angle1 = 359.5f;
  ASSERT_FALSE(OrbitCameraStep(subject, 30.0f, 0.0f, 40.0f, subject, 10.0f, 0.0f, 0.0f));
  ExpectNear(world.camera.offset, {30.0f, 0.0f, 40.0f}, "the first step shows the start offset");
  const CameraStepState& s = CameraMoves();
  EXPECT_FLOAT_EQ(s.angle1, 1.5f) << "359.5 is taken back by 359, then the step of 1 degree";
  EXPECT_FLOAT_EQ(s.angle2, 1.0f);
  EXPECT_FLOAT_EQ(s.angle3, 0.0f);
  ASSERT_FALSE(OrbitCameraStep(subject, 30.0f, 0.0f, 40.0f, subject, 10.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(s.angle1, 2.5f);
  EXPECT_FLOAT_EQ(s.angle2, 2.0f);
  EXPECT_FLOAT_EQ(s.angle3, 0.0f);
  // 0.017453292 converts degrees to radians; the radius 50 comes from the start offset (30, 0,
  // 40), since 30² + 40² = 50².
  float radians = 2.5f * 0.017453292f;
  ExpectNear(s.offset, {50.0f * std::sin(radians), 50.0f * std::cos(2.0f * 0.017453292f), 50.0f}, "radius 50");
  // b and c turn A1/A3 and A2/A3 in pairs.
  OrbitCameraStep(subject, 30.0f, 0.0f, 40.0f, subject, 0.0f, -25.0f, 5.0f);
  EXPECT_FLOAT_EQ(s.angle1, 0.0f);
  EXPECT_FLOAT_EQ(s.angle2, 2.5f);
  EXPECT_FLOAT_EQ(s.angle3, -2.0f);
  world.camera.cancelled = true;
  EXPECT_TRUE(OrbitCameraStep(subject, 30.0f, 0.0f, 40.0f, subject, 10.0f, 0.0f, 0.0f));
  EXPECT_FALSE(s.active);
}

TEST(RandomTest, DrawsInTheSameSecondRepeatAndStayInRange) {
  bool compared = false;
  // Up to five attempts, because the second may turn over between two draws and leave nothing to
  // compare.
  for (int attempt = 0; attempt < 5 && !compared; ++attempt) {
    std::time_t before = std::time(nullptr);
    int first = RandomIntUpTo(1000);
    int second = RandomIntUpTo(1000);
    if (std::time(nullptr) != before) continue;  // the second turned over between the draws
    EXPECT_EQ(first, second);
    compared = true;
  }
  EXPECT_TRUE(compared);
  for (int n : {0, 1, 3, 6}) {
    int value = RandomIntUpTo(n);
    EXPECT_GE(value, 0);
    EXPECT_LE(value, n);
  }
  EXPECT_EQ(RandomIntUpTo(-1), 0) << "no modulo of 0";
  EXPECT_EQ(RandomIntUpTo(-7), 0);
  EXPECT_GE(RandomIntUpTo(2147483647), 0);
}

TEST(RampPerSecondTest, MovesByTheRateOverTheTickRateAndHoldsWithoutOne) {
  // The limit cases expect the value to saturate at the int bounds rather than wrap.
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    int value;
    int perSecond;
    int tickRate;
    int expected;
  } cases[] = {
      {4000, -150, 10, 3985},                          // the finale sinks 15 a frame
      {4000, -150, 20, 3993},                          // 7.5 truncated toward zero
      {800, 150, 10, 815},        {800, 150, 0, 800},  // no tick rate: the camera stays
      {800, 150, -5, 800},        {kMax - 5, 150, 10, kMax},
      {kMin + 5, -150, 10, kMin}, {0, 7, 10, 0},  // less than one a frame
  };
  for (const auto& c : cases) {
    int value = c.value;
    RampPerSecond(value, c.perSecond, c.tickRate);
    EXPECT_EQ(value, c.expected) << c.value << " by " << c.perSecond << " at " << c.tickRate;
  }
}

TEST(RandomTest, AFixedClockRepeatsTheSameDrawsEveryRun) {
  // The third argument 1 overwrites any value already set; with the clock fixed, two draws must
  // match whenever they are made.
  setenv(kFixedClockVariable, "1234567", 1);
  const int first = RandomIntUpTo(1000);
  EXPECT_EQ(CalendarSeconds(), 1234567);
  EXPECT_EQ(RandomIntUpTo(1000), first);
  setenv(kFixedClockVariable, "not a time", 1);
  EXPECT_NEAR(static_cast<double>(CalendarSeconds()), static_cast<double>(std::time(nullptr)), 2.0)
      << "a value that is no whole number leaves the machine's clock";
  // Removed so that later tests read the machine's real clock.
  unsetenv(kFixedClockVariable);
}
