// Loading a mission from a damaged saved game: a real game of the mission
// linked into the fuzz target is played and saved once; each input then
// becomes the saved stream of a fresh load (LoadState, AfterLoad) that plays
// 200 frames. StreamEdits.h gives the form of an input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Game.h"
#include "StreamEdits.h"

namespace fuzzstream {

// A new game of the linked-in mission on the installed product's files and
// the sample map folder `map` (under data/), played by `play`, then saved.
qxs::SavedGame SaveRealGame(const char* map, const std::function<void(qxs::Game&)>& play);

// The fuzz target's run: the input's stream is loaded into a fresh game
// restored from the real game's world, which plays 200 frames when the
// mission takes it; then the mission finishes.
int LoadAndPlay(const qxs::SavedGame& real, const std::uint8_t* data, size_t size);

}  // namespace fuzzstream
