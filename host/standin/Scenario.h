// Timed world changes, as a player and the simulation would make them: a
// small text file, one change per line, "at <frame> <action> <arguments>".
// The same files drive the runner and the mission tests (see data/README.md).
#pragma once

#include <string>
#include <vector>

#include "World.h"

namespace qxs {

class Game;

struct ScenarioStep {
  int frame = 0;
  std::vector<std::string> words;  // the action and its arguments
  int line = 0;
};

class Scenario {
 public:
  bool Parse(const std::string& text, std::string* error = nullptr);
  // A file written by hand (ReadHandWrittenFile): anything else is refused
  // with the reason in `error`, and a line Parse refuses as "FILE line N: ...".
  bool LoadFile(const std::string& path, std::string* error = nullptr);
  // Applies every step due at or before the world's current frame that has
  // not run yet. Gives false (with a console line) for a step that cannot be
  // applied, such as an object that is not there.
  bool ApplyDue(Game& game);
  bool Done() const { return next_ >= steps_.size(); }
  const std::vector<ScenarioStep>& Steps() const { return steps_; }

  // Resolves an object selector: "player", "label <L>", "odf <name>" (the
  // newest object of that ODF), "handle <n>", "team <t>" (that team's
  // player object). Gives 0 when there is none.
  // `at` is advanced past the words used.
  static Handle Select(const World& world, const std::vector<std::string>& words, size_t& at);
  // Resolves a place: "path <name> [<point>]", "near <object> [<distance>]"
  // (that far along +x from it), "at <x> <z>". False with the reason when
  // there is no such place.
  static bool Place(const World& world, const std::vector<std::string>& words, size_t& at, float& x, float& z,
                    std::string& why);

 private:
  bool Apply(Game& game, const ScenarioStep& step);
  std::vector<ScenarioStep> steps_;
  size_t next_ = 0;
};

}  // namespace qxs
