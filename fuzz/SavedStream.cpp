#include "SavedStream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace fuzzstream {

namespace {

// Damage that a load lets through often shows only as the game goes on.
constexpr int kFramesAfterLoad = 200;

}  // namespace

qxs::SavedGame SaveRealGame(const char* map, const std::function<void(qxs::Game&)>& play) {
  qxs::Game game;
  game.world().LoadSharedData(QX_DATA_DIR "/common");
  game.world().LoadMapFolder(std::string(QX_DATA_DIR "/") + map);
  game.Bind(GetMisnAPI);
  game.StartNew();
  play(game);
  game.world().log.Clear();  // every load copies the saved world; its log is not needed
  qxs::SavedGame saved = game.Save();
  game.Finish();
  return saved;
}

int LoadAndPlay(const qxs::SavedGame& real, const std::uint8_t* data, size_t size) {
  qxs::Game game;
  game.Bind(GetMisnAPI);
  qxs::SavedGame damaged{real.world, StreamFromInput(real.bytes, data, size), real.saveResult};
  if (game.Restore(damaged)) game.Frames(kFramesAfterLoad);
  game.Finish();
  return 0;
}

}  // namespace fuzzstream
