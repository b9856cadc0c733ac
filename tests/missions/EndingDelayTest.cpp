// What the missions do between an ending call and the game time it names,
// which the host plays frame by frame: the first ending holds and the game
// ends at its time; a mission whose win and loss are latched apart calls the
// other ending when its cause comes in the delay (logged, and kept out); one
// whose endings share a latch calls nothing more; each ending's message plays
// once. Each case plays a sample scenario to its first ending call, brings the
// other ending's cause in the next frame, and is saved and loaded in the delay
// with the same outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "MissionHarness.h"

using namespace mission_harness;

namespace {

struct DelayCase {
  const char* name;
  const char* module;
  const char* map;
  const char* scenario;     // the sample scenario that reaches the first ending, or its lines ("at ...")
  const char* inTheDelay;   // scenario lines applied in the frame after the ending call ("" none)
  int delayFrames;          // the frames from the call to the end: its delay at the map's tick rate
  const char* debriefing;   // of the first ending, which holds
  int winCalls, lossCalls;  // the ending calls made in all
  std::vector<std::pair<std::string, int>> messages;  // audio messages and how often each plays
};

int Count(const RunRecord& r, const std::string& text) {
  return static_cast<int>(std::count_if(r.trace.begin(), r.trace.end(), [&](const std::string& line) {
    const size_t space = line.find(' ');
    return line.compare(space + 1, std::string::npos, text) == 0 ||
           line.compare(space + 1, text.size() + 1, text + " ") == 0;
  }));
}

class EndingDelayTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(EndingDelayTest, TheFirstEndingHoldsToItsTime) {
  const DelayCase& c = GetParam();
  const MissionSetup setup{Deliverable(c.module), SampleMap(c.map), {}};
  const bool lines = std::string(c.scenario).rfind("at ", 0) == 0;
  const std::string sample = lines ? c.scenario : SampleScenario(c.map, c.scenario);
  const RunRecord plain = PlayThrough(setup, Play{sample, {}});
  ASSERT_NE(plain.outcome.kind, qxs::Outcome::Running) << "the sample scenario reaches an ending";
  const int called = plain.outcome.frame;
  std::string scenario = sample;
  for (size_t from = 0; *c.inTheDelay && from != std::string::npos;) {
    const size_t end = std::string(c.inTheDelay).find('\n', from);
    scenario += "\nat " + std::to_string(called + 1) + " " + std::string(c.inTheDelay).substr(from, end - from);
    from = end == std::string::npos ? end : end + 1;
  }
  const Play play{scenario, {}};
  const RunRecord r =
      c.delayFrames > 1 ? ExpectSameOutcomeWhenSavedAt(setup, play, {called + 1}) : PlayThrough(setup, play);
  EXPECT_EQ(Describe(r.outcome), Describe(plain.outcome)) << "the first ending holds";
  EXPECT_EQ(r.outcome.debriefing, c.debriefing);
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.frames, called + c.delayFrames) << "the game ends at the time the first ending named";
  EXPECT_EQ(Count(r, "WinMission"), c.winCalls);
  EXPECT_EQ(Count(r, "LoseMission"), c.lossCalls);
  for (const auto& [message, times] : c.messages) EXPECT_EQ(Count(r, "AudioMessage " + message), times) << message;
}

// clang-format off
const DelayCase kCases[] = {
    // Each loss of the second mission has its latch: the solar array lost in
    // the tower's delay is reported too.
    {"Orla02TowerThenSolarArray", "ORLA02", "orla02", "lose-tower", "kill oldest abspow", 10, "ORLA02fl1.des", 0, 2,
     {{"Nmisn02-Fail1.wav", 1}, {"Nmisn02-Fail2.wav", 1}}},
    // Loss 2 and loss 4 share their latch.
    {"Orla03RecyclerThenRelic", "ORLA03", "orla03", "lose-recycler", "kill odf obdata", 40, "ORLA03fl2.des", 0, 1,
     {{"Nmisn03-fail2a.wav", 1}, {"Nmisn03-fail3a.wav", 0}}},
    // The win does not stop the recycler's loss.
    {"Orla04WinThenRecycler", "ORLA04Editor", "orla04", "win", "kill odf avrecy4", 30, "ORLA04wn1.des", 1, 1,
     {{"Nmisn04-Fail1.wav", 1}}},
    // Loss 5's messages play in the win's 5 s; its call would come after them.
    {"Orla05WinThenRecycler", "ORLA05", "orla05", "win", "kill odf avrecy5", 10, "ORLA05wn1.des", 1, 0,
     {{"Nmisn05-Win.wav", 1}, {"Nmisn05-Fail2.wav", 1}, {"Nmisn05-Fail3.wav", 1}}},
    // One latch for both endings.
    {"Orla06WinThenRecycler", "ORLA06", "orla06", "win", "kill odf avrecy6", 150, "ORLA06wn1.des", 1, 0,
     {{"Nmisn06-win.wav", 1}, {"NMisn06-Fail1.wav", 0}}},
    {"Orla07WinThenRecycler", "ORLA07", "orla07", "win", "kill odf avrecy7", 300, "ORLA07w1.des", 1, 1,
     {{"Nmisn07-Wina.wav", 1}, {"Nmisn03-fail2a.wav", 1}}},
    {"Orla08WinThenFactory", "ORLA08", "orla08", "win", "kill odf avmuf8", 15, "ORLA08wn.des", 1, 0,
     {{"Nmisn08-Win1.wav", 1}, {"Nmisn08-Fail1.wav", 0}}},
    {"Orla09WinThenRecycler", "ORLA09", "orla09", "win", "kill odf avrecy", 150, "ORLA09wn.des", 1, 0,
     {{"Nmisn09-Win.wav", 1}, {"Nmisn09-Fail2.wav", 0}}},
    {"Orla10WinThenTransport", "ORLA10", "orla10", "win", "kill oldest avhaul", 150, "ORLA10wn1.des", 1, 1,
     {{"Nmisn10-Win.wav", 1}, {"Nmisn10-Fail1.wav", 1}}},
    {"Orla11WinPlaysItsMessageOnce", "ORLA11", "orla11", "win", "", 70, "ORLA11wn1.des", 1, 0,
     {{"Nmisn11-Win1.wav", 1}}},
    {"Orla12WinThenRecycler", "ORLA12", "orla12", "win", "kill odf avrecy", 15, "ORLA12wn1.des", 1, 0,
     {{"Nmisn12-Win1.wav", 1}, {"Nmisn12-Fail1.wav", 0}}},
    {"Orla13WinThenRecycler", "ORLA13", "orla13", "win", "kill odf avrecy", 10, "ORLA13wn1.des", 1, 1,
     {{"Nmisn13-Win.wav", 1}, {"Nmisn13-Fail1.wav", 1}}},
    {"Orla14WinThenRecycler", "ORLA14", "orla14", "win", "kill odf avrecy", 100, "ORLA14wn1.des", 1, 1,
     {{"Nmisn14-Win1.wav", 1}, {"Nmisn14-Fail1.wav", 1}}},
    {"Orla14RecyclerThenScrap", "ORLA14", "orla14", "lose-recycler", "scrap 1 80 100", 100, "ORLA14fl1.des", 1, 1,
     {{"Nmisn14-Fail1.wav", 1}, {"Nmisn14-Win1.wav", 1}}},
    {"Orla15WinThenRecycler", "ORLA15", "orla15", "win", "kill odf avrecy", 150, "ORLA15wn1.des", 1, 1,
     {{"Nmisn15-Win1.wav", 1}, {"Nmisn15-Fail1.wav", 1}}},
    {"Orla16WinThenRecycler", "ORLA16", "orla16", "win", "kill odf avrecy", 40, "ORLA16wn1.des", 1, 1,
     {{"Nmisn16-Win1.wav", 1}, {"Nmisn16-Fail1.wav", 1}}},
    // The win and the timer's loss share their latch with the recycler's loss.
    {"Orla17WinThenRecycler", "ORLA17Editor", "orla17", "win", "kill odf avrecy", 24, "ORLA17wn1.des", 1, 0,
     {{"NMisn17-Win1.wav", 1}, {"Nmisn16-Fail1.wav", 0}}},
    // The win names no delay: the game ends in the frame of its call, and its
    // message has played once.
    {"Kor01WinNow", "KOR01", "kor01", "win", "", 0, "misns1w1.des", 1, 0, {{"misns110.wav", 1}}},
    // An APC lost while the win's messages play: the win, called once they
    // end, ends the game at once, before the loss's message is over.
    {"Kor02LossDuringTheWin", "KOR02Editor", "kor02", "lose-during-win", "", 0, "misns2w1.des", 1, 0,
     {{"misns213.wav", 1}, {"misns212.wav", 1}}},
    // Every further lost tug calls the loss again: the first tug is lost, the
    // second once the third has come (the loss), the third in the delay.
    {"Kor04TugsThenAnotherTug", "KOR04", "kor04", "at 850 kill oldest svhaul\nat 1030 kill oldest svhaul",
     "kill odf svhaul", 30, "misns4l1.des", 0, 2, {{"misns403.wav", 3}}},
    {"Kor05WinThenRecycler", "KOR05", "kor05", "win", "kill odf svrecy", 10, "misns5w1.des", 1, 0,
     {{"misns508.wav", 1}, {"misns507.wav", 0}}},
    // The target falls in the loss's 2 s: its message plays, the win it waits
    // for never comes.
    {"Kor06RecyclerThenTarget", "KOR06", "kor06", "lose-recycler", "kill odf abmbld", 2, "misns6l1.des", 0, 1,
     {{"misns609.wav", 1}}},
    // A win at once: the host plays no frame after it, so the win message is
    // heard once and the win called once.
    {"Kor06WinNow", "KOR06", "kor06", "win", "", 0, "misns6w1.des", 1, 0, {{"misns609.wav", 1}}},
    {"Kor07WinThenApc", "KOR07Editor", "kor07", "win", "kill odf svapc7", 100, "misns7w1.des", 1, 0,
     {{"misns712.wav", 1}, {"misns716.wav", 0}}},
    {"Kor08WinPlaysItsMessagesOnce", "KOR08Editor", "kor08", "win", "", 350, "misns8w1.des", 1, 0,
     {{"misns803.wav", 1}, {"misns808.wav", 1}}},
    // Straying with the drones gone loses 5 s on; the warning plays once.
    {"Tran01StrayAfterTheDrones", "Training01Editor", "tran01", "lose-stray-after-drones", "", 50, "misn01l1.des", 0, 1,
     {{"misn0103.wav", 1}}},
    {"Tran02WinThenTurret", "Training02Editor", "tran02", "win", "kill odf avturr", 100, "tran02w1.des", 1, 1,
     {{"tran0210.wav", 1}}},
    {"Tran03WinThenRecycler", "Training03Editor", "tran03", "win", "kill odf avrect3", 200, "tran03w1.des", 1, 1,
     {{"tran0315.wav", 1}, {"tran0313.wav", 1}}},
    {"Tran04WinThenFighter", "Training04Editor", "tran04", "win", "kill odf avfigh", 100, "tran04w1.des", 1, 0,
     {{"tran0421.wav", 1}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Missions, EndingDelayTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DelayCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
