// The build's list of missions (mission-modules.txt, written by
// qx_write_mission_list): every build of every mission and network game, with
// its sample map. The tests, the runner, the sweep and the fuzz targets take
// the missions from it, so that a mission joins them all by being added to
// plugins/CMakeLists.txt.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mission_list {

enum class Build { Game, Editor };
enum class Kind { Mission, Network };

// One line: "<mission> <deliverable> <game|editor> <map> <mission|network> <module file>".
struct Entry {
  std::string mission;      // "Tran04", "QXRDeathmatch"
  std::string deliverable;  // the module's name as it ships: "Training04Editor"
  Build build = Build::Game;
  std::string map;  // the sample map folder under data/: "tran04"
  Kind kind = Kind::Mission;
  std::string module;  // the module file
};

// "Training04Editor on tran04".
std::ostream& operator<<(std::ostream& out, const Entry& e);

// Reads the list. A line that does not read as an entry makes it fail,
// with `error` naming the line.
bool Read(const std::string& file, std::vector<Entry>& out, std::string* error = nullptr);

// Where this build writes its list.
std::string ThisBuildsListFile();
// The list of this build; a list that cannot be read fails
// the caller's run, so this gives it or stops with the reason.
const std::vector<Entry>& OfThisBuild();

// The missions in list order, each name once.
std::vector<std::string> Missions(const std::vector<Entry>& list);

// One entry per mission and map, in list order: the game build where the
// mission ships one, else its editor build. A network game stands once per map.
std::vector<Entry> OneBuildPerMap(const std::vector<Entry>& list);

// A mission on its map as tests name it: the mission's name, with the map's
// when the mission has several ("ORLA01", "QXRDeathmatch_race").
std::string MapName(const std::vector<Entry>& list, const Entry& e);

// One entry per deliverable, in list order (a network game on its first map).
std::vector<Entry> OnePerDeliverable(const std::vector<Entry>& list);

// What a name given on a command line stands for: a deliverable (any case;
// `editor` asks for the editor build of its mission) or a mission, whose game
// build is picked (its editor build with `editor`), or its only build.
struct Choice {
  const Entry* entry = nullptr;  // null: `error` says why, naming the builds there are
  std::string note;              // set when the build played is not the name given
  std::string error;
};
Choice ChooseBuild(const std::vector<Entry>& list, const std::string& name, bool editor);

// "ORLA01 (ORLA01, ORLA01Editor), ..., Tran04 (Training04Editor), ...".
std::string DescribeBuilds(const std::vector<Entry>& list);

}  // namespace mission_list
