// Voice events: the race's event ODF, its fallback, and who hears it.
#include "EngineFixture.h"
#include "VoiceEvents.h"

namespace {

class VoiceEventsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Team 3 is the team this machine listens for. Team 4 gets the same race letter, so the two
    // teams differ only by number.
    world.localTeam = 3;
    engine->raceLetter[3] = 's';
    engine->raceLetter[4] = 's';
    // Both sound files exist, so when nothing plays, the cause is the ODF lookup or the team test
    // rather than a missing file.
    world.Files().Add("power.wav", "");
    world.Files().Add("generic.wav", "");
  }
  int Played(const char* sound) const { return world.log.Count("AudioMessage", sound); }
};

TEST_F(VoiceEventsTest, RaceOdfFirstThenDefaultRaceAndOnlyForTheLocalTeam) {
  Odf("sevent", "[BettyVoice]\nEVENT_SOUND_12 = power.wav\n");
  Odf("aevent", "[BettyVoice]\nEVENT_SOUND_12 = generic.wav\n");
  PlayVoiceEvent(*engine, 3, "EVENT_SOUND_12");
  EXPECT_EQ(Played("power.wav"), 1);
  PlayVoiceEvent(*engine, 4, "EVENT_SOUND_12");
  EXPECT_EQ(Played("power.wav"), 1) << "team 4's announcement is not heard on team 3's machine";
  engine->raceLetter[3] = 'z';
  PlayVoiceEvent(*engine, 3, "EVENT_SOUND_12");
  EXPECT_EQ(Played("generic.wav"), 1) << "a race without an event ODF uses aevent.odf";
}

TEST_F(VoiceEventsTest, MissingOdfKeyOrSoundPlaysNothing) {
  // The first call runs before any sevent ODF exists. The later calls cover a sound file that is
  // absent, a key that is absent, and team numbers -1 and 16. Each one must end with no
  // AudioMessage.
  PlayVoiceEvent(*engine, 3, "EVENT_SOUND_12");
  Odf("sevent", "[BettyVoice]\nEVENT_SOUND_12 = gone.wav\n");
  PlayVoiceEvent(*engine, 3, "EVENT_SOUND_12");
  PlayVoiceEvent(*engine, 3, "EVENT_SOUND_13");
  PlayVoiceEvent(*engine, -1, "EVENT_SOUND_12");
  PlayVoiceEvent(*engine, 16, "EVENT_SOUND_12");
  EXPECT_EQ(world.log.Count("AudioMessage"), 0);
}

}  // namespace
