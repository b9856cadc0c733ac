// A single-player mission loaded from a damaged saved game: the rules
// engine's record (blocks, tables, lava outlines) and the mission's own
// blocks. The game saved has objects in every list, so the record's lists
// are in use; a small world keeps each run quick.
#include "FullWorld.h"
#include "SavedStream.h"

namespace {

constexpr fullworld::Size kObjects{150, 50};

void PlayABusyGame(qxs::Game& game) {
  fullworld::AddOdfs(game.world());
  fullworld::Populate(game.world(), kObjects);
  game.Frames(10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const qxs::SavedGame real = fuzzstream::SaveRealGame("probe", PlayABusyGame);
  return fuzzstream::LoadAndPlay(real, data, size);
}
