// The deathmatch loaded from a damaged saved game: its blocks, its hill path,
// its counters and its respawn points.
#include <string>

#include "SavedStream.h"

namespace {

const qxs::SavedGame& RealGame() {
  static const qxs::SavedGame saved = fuzzstream::SaveRealGame(
      [](qxs::Game& game) {
        game.world().LoadSharedData(QX_DATA_DIR "/common");
        game.world().LoadMapFolder(QX_DATA_DIR "/deathmatch");
        game.StartNew();
        game.Frames(40);
      });
  return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qxs::SavedGame& real = RealGame();
  fuzzstream::LoadAndPlay(real, fuzzstream::StreamFromInput(real.bytes, data, size), 3);
  return 0;
}
