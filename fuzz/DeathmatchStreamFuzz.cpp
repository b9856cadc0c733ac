// The deathmatch loaded from a damaged saved game: its blocks, its hill path,
// its counters and its respawn points.
#include "SavedStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const qxs::SavedGame real = fuzzstream::SaveRealGame("deathmatch", [](qxs::Game& game) { game.Frames(40); });
  return fuzzstream::LoadAndPlay(real, data, size);
}
