// The deathmatch loaded from a damaged saved game: its blocks, its hill path,
// its counters and its respawn points. An input that edits a real game picks
// the game by its first byte: the plain map, or a game of each mode of the
// sample maps, saved at its scenario's middle step.
#include <array>
#include <memory>
#include <string>

#include "SavedStream.h"
#include "Scenario.h"

namespace {

struct ModeGame {
  const char* map;
  const char* scenario;  // nullptr: none, 40 frames played
};

constexpr std::array<ModeGame, 6> kGames = {{{"deathmatch", nullptr},
                                             {"deathmatch", "koth.scn"},
                                             {"deathmatch", "capturelimit.scn"},
                                             {"deathmatch", "loot.scn"},
                                             {"deathmatch", "rabbit.scn"},
                                             {"race", "race.scn"}}};

constexpr int kPlainFrames = 40;

void PlayToTheMiddle(qxs::Game& game, const ModeGame& g) {
  if (!g.scenario) {
    game.Frames(kPlainFrames);
    return;
  }
  qxs::Scenario scenario;
  if (!scenario.LoadFile(std::string(QX_DATA_DIR "/") + g.map + "/" + g.scenario)) return;
  const auto& steps = scenario.Steps();
  const int middle = steps.empty() ? kPlainFrames : steps[steps.size() / 2].frame + 1;
  while (game.world().Frame() < middle) {
    scenario.ApplyDue(game);
    game.Frame();
  }
}

const qxs::SavedGame& Real(size_t k) {
  static std::array<std::unique_ptr<qxs::SavedGame>, kGames.size()> games;
  if (!games[k]) {
    games[k] = std::make_unique<qxs::SavedGame>(
        fuzzstream::SaveRealGame(kGames[k].map, [k](qxs::Game& game) { PlayToTheMiddle(game, kGames[k]); }));
  }
  return *games[k];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t game = size > 0 && data[0] != 0 ? data[0] % kGames.size() : 0;
  return fuzzstream::LoadAndPlay(Real(game), data, size);
}
