// Loading a mission from a damaged saved game: a real game of the mission
// linked into the fuzz target is played and saved once; each input then
// becomes the saved stream of a fresh load (LoadState, AfterLoad) that plays
// a few frames.
//
// An input whose first byte is 0 is the whole stream. Any other input edits
// the real saved game, so that damage deep inside a large record is reached:
//   byte 0        not 0
//   bytes 1-4     the length to cut the stream to (little-endian; past the end: no cut)
//   then, repeated: a 4-byte offset (taken modulo the stream's length), a
//                   length byte n and n bytes written there
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Game.h"

namespace fuzzstream {

// A new game of the linked-in mission on the installed product's files and
// the sample map folder `map` (under data/), played by `play`, then saved.
qxs::SavedGame SaveRealGame(const char* map, const std::function<void(qxs::Game&)>& play);

std::vector<std::uint8_t> StreamFromInput(const std::vector<std::uint8_t>& real, const std::uint8_t* data, size_t size);

// The fuzz target's run: the input's stream is loaded into a fresh game
// restored from the real game's world, which plays a few frames; then the
// mission finishes.
int LoadAndPlay(const qxs::SavedGame& real, const std::uint8_t* data, size_t size);

}  // namespace fuzzstream
