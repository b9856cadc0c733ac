// A mission module's game as the stream fuzzers damage it: played from a new
// game on its sample map through a scenario's steps up to a frame (or the
// game's end, if sooner), then saved.
#pragma once

#include <string>
#include <vector>

#include "Game.h"
#include "Scenario.h"

namespace fuzzstream {

struct PlayedGame {
  qxs::SavedGame saved;
  std::vector<qxs::SaveStream::Record> calls;  // the save's host calls
  qxs::Scenario rest;                          // the scenario's steps still to come
};

// Plays `module` on the map folder `map` (the product's data beside it in
// "common") through `scenario` (a file of the map folder, "" for none) up to
// `frame`. False, with the reason in `error`, when the scenario, the
// product's data, the map or the module cannot be read.
bool PlayAndSave(const std::string& module, const std::string& map, const std::string& scenario, int frame,
                 PlayedGame& out, std::string* error = nullptr);

}  // namespace fuzzstream
