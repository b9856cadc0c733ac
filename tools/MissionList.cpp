/*
 * Reads the build's mission list, with one line per build, and answers which build to run or name.
 * Each line holds five words: mission, deliverable, "game" or "editor", map, and "mission" or
 * "network". The rest of the line is the module path. OfThisBuild reads the file named by
 * QX_MISSION_LIST once and exits the process if the file is unreadable or empty. ChooseBuild
 * matches a name, ignoring case, first against deliverables and then against missions, and falls
 * back on PickBuild's editor-or-game preference.
 */
#include "MissionList.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace mission_list {

namespace {

// isFirst is set even when neither word matches; the return value alone tells whether the word was
// valid.
bool ReadWord(std::string_view word, std::string_view first, std::string_view second, bool& isFirst) {
  isFirst = word == first;
  return isFirst || word == second;
}

// The cast keeps characters above 127 from reaching isspace as negative values, which is
// undefined.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view SkipSpace(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

// The next word of `rest`, which then goes on after it; empty when none is left.
std::string_view NextWord(std::string_view& rest) {
  rest = SkipSpace(rest);
  std::size_t end = 0;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// The module file is the rest of the line, so that a path may hold spaces.
// A line is read word by word in place: a run reads the whole list to find
// one build.
bool ReadEntry(const std::string& line, Entry& e) {
  std::string_view rest(line);
  std::string_view words[5];
  for (std::string_view& word : words) {
    word = NextWord(rest);
    // A line with fewer than five words is rejected; so is one with exactly five, because the
    // module check below then finds nothing.
    if (word.empty()) return false;
  }
  bool game = false, mission = false;
  // The third word must be game or editor, and the fifth must be mission or network.
  if (!ReadWord(words[2], "game", "editor", game) || !ReadWord(words[4], "mission", "network", mission)) return false;
  e.mission = words[0];
  e.deliverable = words[1];
  e.map = words[3];
  e.build = game ? Build::Game : Build::Editor;
  e.kind = mission ? Kind::Mission : Kind::Network;
  // In "alpha alphaG game hills mission mods/my plug.dll", the module is "mods/my plug.dll", with
  // the leading space skipped.
  e.module = SkipSpace(rest);
  return !e.module.empty();
}

bool SameName(const std::string& a, const std::string& b) {
  // Sizes are compared first, so std::equal never reads past b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Keeps a mission's first entry for each deliverable, in list order, so a deliverable listed on
// several maps appears only once.
std::vector<const Entry*> BuildsOf(const std::vector<Entry>& list, const std::string& mission) {
  std::vector<const Entry*> builds;
  for (const Entry& e : list) {
    const bool known =
        std::any_of(builds.begin(), builds.end(), [&](const Entry* b) { return b->deliverable == e.deliverable; });
    if (e.mission == mission && !known) builds.push_back(&e);
  }
  return builds;
}

std::string Names(const std::vector<const Entry*>& builds) {
  std::string text;
  for (const Entry* b : builds) text += (text.empty() ? "" : ", ") + b->deliverable;
  return text;
}

// The build of `mission` asked for: its editor build with `editor`, else its
// game build, else its only one.
Choice PickBuild(const std::vector<Entry>& list, const std::string& mission, bool editor) {
  const std::vector<const Entry*> builds = BuildsOf(list, mission);
  const Build wanted = editor ? Build::Editor : Build::Game;
  // An exact game or editor match wins. Failing that, a game request takes a mission's single
  // build of any kind, but an editor request never falls back.
  for (const Entry* b : builds) {
    if (b->build == wanted) return Choice{b, {}, {}};
  }
  if (!editor && builds.size() == 1) return Choice{builds.front(), {}, {}};
  return Choice{
      nullptr, {}, mission + " has no " + (editor ? "editor" : "game") + " build; its builds: " + Names(builds)};
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Entry& e) { return out << e.deliverable << " on " << e.map; }

bool Read(const std::string& file, std::vector<Entry>& out, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    // error may be null when the caller only needs the result.
    if (error) *error = "cannot read " + file;
    return false;
  }
  // out is cleared only once the file has opened. On a bad line it keeps the entries read so far.
  out.clear();
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // Lines holding only spaces and tabs are skipped but still counted, so reported line numbers
    // match the file.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    Entry e;
    if (!ReadEntry(line, e)) {
      if (error) *error = file + " line " + std::to_string(number) + " is not a mission's line: " + line;
      return false;
    }
    out.push_back(std::move(e));
  }
  return true;
}

std::string ThisBuildsListFile() { return QX_MISSION_LIST; }

const std::vector<Entry>& OfThisBuild() {
  // The static local is initialised once, on first call; later calls return the same list.
  static const std::vector<Entry> list = [] {
    std::vector<Entry> entries;
    std::string error;
    if (!Read(ThisBuildsListFile(), entries, &error) || entries.empty()) {
      // A read that succeeded on an empty file leaves error empty, hence the "empty" text.
      std::fprintf(stderr, "the build's list of missions: %s\n", error.empty() ? "empty" : error.c_str());
      std::exit(EXIT_FAILURE);
    }
    return entries;
  }();
  return list;
}

std::vector<std::string> Missions(const std::vector<Entry>& list) {
  std::vector<std::string> names;
  for (const Entry& e : list) {
    // Mission names are kept in order of first appearance, without repeats.
    if (std::find(names.begin(), names.end(), e.mission) == names.end()) names.push_back(e.mission);
  }
  return names;
}

std::vector<Entry> OneBuildPerMap(const std::vector<Entry>& list) {
  std::vector<Entry> chosen;
  for (const Entry& e : list) {
    auto same = std::find_if(chosen.begin(), chosen.end(),
                             [&](const Entry& c) { return c.mission == e.mission && c.map == e.map; });
    if (same == chosen.end()) chosen.push_back(e);
    else if (same->build == Build::Editor && e.build == Build::Game) *same = e;
  }
  return chosen;
}

std::string MapName(const std::vector<Entry>& list, const Entry& e) {
  const bool otherMaps =
      std::any_of(list.begin(), list.end(), [&](const Entry& o) { return o.mission == e.mission && o.map != e.map; });
  // A mission played on one map is named alone; one with other maps gets "_map" added, as in
  // "alpha_hills".
  return otherMaps ? e.mission + "_" + e.map : e.mission;
}

std::vector<Entry> OnePerDeliverable(const std::vector<Entry>& list) {
  std::vector<Entry> chosen;
  for (const Entry& e : list) {
    const bool known =
        std::any_of(chosen.begin(), chosen.end(), [&](const Entry& c) { return c.deliverable == e.deliverable; });
    if (!known) chosen.push_back(e);
  }
  return chosen;
}

// A deliverable match wins at once, except that an editor request for a game build is redirected
// to the mission's editor build, which may fail.
Choice ChooseBuild(const std::vector<Entry>& list, const std::string& name, bool editor) {
  for (const Entry& e : list) {
    if (!SameName(e.deliverable, name)) continue;
    return !editor || e.build == Build::Editor ? Choice{&e, {}, {}} : PickBuild(list, e.mission, true);
  }
  for (const std::string& mission : Missions(list)) {
    if (!SameName(mission, name)) continue;
    Choice c = PickBuild(list, mission, editor);
    if (c.entry) {
      const std::vector<const Entry*> builds = BuildsOf(list, mission);
      // The message lists all the mission's builds and says which one is played.
      c.note = mission + " ships as " + Names(builds) +
               (builds.size() == 1 ? " only; playing that" : "; playing " + c.entry->deliverable);
    }
    return c;
  }
  return Choice{nullptr, {}, "no plug-in named '" + name + "'; the builds are: " + DescribeBuilds(list)};
}

// Produces text such as "alpha (alphaG, alphaE), beta (betaG)", with missions in first-appearance
// order.
std::string DescribeBuilds(const std::vector<Entry>& list) {
  std::string text;
  for (const std::string& mission : Missions(list)) {
    text += (text.empty() ? "" : ", ") + mission + " (" + Names(BuildsOf(list, mission)) + ")";
  }
  return text;
}

}  // namespace mission_list
