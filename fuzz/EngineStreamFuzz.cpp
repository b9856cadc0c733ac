// A single-player mission loaded from a damaged saved game: the rules
// engine's record (blocks, tables, lava outlines) and the mission's own
// blocks. The game saved has objects in every list, so the record's lists
// are in use; a small world keeps each run quick.
#include "FullWorld.h"
#include "SavedStream.h"

namespace {

constexpr fullworld::Size kObjects{150, 50};

const qxs::SavedGame& RealGame() {
  static const qxs::SavedGame saved = fuzzstream::SaveRealGame(
      [](qxs::Game& game) {
        game.world().LoadSharedData(QX_DATA_DIR "/common");
        game.world().LoadMapFolder(QX_DATA_DIR "/probe");
        fullworld::AddOdfs(game.world());
        game.StartNew();
        fullworld::Populate(game.world(), kObjects);
        game.Frames(10);
      });
  return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qxs::SavedGame& real = RealGame();
  fuzzstream::LoadAndPlay(real, fuzzstream::StreamFromInput(real.bytes, data, size), 3);
  return 0;
}
