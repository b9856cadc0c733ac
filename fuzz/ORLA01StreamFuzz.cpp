// ORLA01 loaded from a damaged saved game: the rules engine's record and the
// mission's own blocks. The game saved is played from the winning scenario up
// to the fighter stream, so the scavengers, the fighters and the mission's
// timers are all in use when it is saved.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SavedStream.h"
#include "Scenario.h"

namespace {

// Past the first scavenger's fall back to the bunker, before the second one arrives.
constexpr int kSavedAtFrame = 110;

void PlayIntoTheFighterStream(qxs::Game& game) {
  qxs::Scenario scenario;
  std::string error;
  if (!scenario.LoadFile(QX_DATA_DIR "/orla01/win.scn", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  while (game.world().Frame() < kSavedAtFrame) {
    scenario.ApplyDue(game);
    game.Frame();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const qxs::SavedGame real = fuzzstream::SaveRealGame("orla01", PlayIntoTheFighterStream);
  return fuzzstream::LoadAndPlay(real, data, size);
}
