/*
 * Plays a module from a new game on its map through the scenario's due steps up to a frame, then
 * saves the world with the save's host calls and the scenario steps left over.
 */
#include "PlayedGame.h"

namespace fuzzstream {

bool PlayAndSave(const std::string& module, const std::string& map, const std::string& scenario, int frame,
                 PlayedGame& out, std::string* error) {
  if (!scenario.empty() && !out.rest.LoadFile(map + "/" + scenario, error)) return false;
  qxs::Game game;
  if (!game.world().LoadSharedData(QX_DATA_DIR "/common") || !game.world().LoadMapFolder(map)) {
    if (error) *error = "cannot read the product's data or the map folder " + map;
    return false;
  }
  if (!game.Load(module, false, error)) return false;
  game.StartNew();
  // The loop also stops when the game ends, so a later frame saves the finished game.
  while (game.world().Frame() < frame && game.world().Result().kind == qxs::Outcome::Running) {
    out.rest.ApplyDue(game);
    game.Frame();
  }
  game.world().log.Clear();  // every load copies the saved world; its log is not needed
  out.saved = game.Save();
  out.calls = game.world().stream.Records();
  game.Finish();
  return true;
}

}  // namespace fuzzstream
