// Reading a map description (map.txt) line by line: every line kind reads
// its words through one reader, so that a line reads whole or is refused.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "WholeNumber.h"
#include "World.h"

namespace qxs {

namespace {

// One map line's words, read in order, each as its kind says. The first
// reason a word does not read is kept; a word left over is refused, so a
// line never counts for what it only begins with.
class MapWords {
 public:
  explicit MapWords(std::string_view line) : line_(line) {
    SkipSpace();
    first_ = at_;
  }

  bool More() const { return at_ < line_.size(); }

  // The next word, "" at the line's end.
  std::string Next() {
    const size_t start = at_;
    while (More() && !IsSpace(line_[at_])) ++at_;
    read_ = at_;
    std::string word(line_.substr(start, at_ - start));
    SkipSpace();
    return word;
  }

  bool Word(std::string& out, const std::string& refusal) {
    out = Next();
    return !out.empty() || Refuse(refusal);
  }

  // A whole number from low to high; `refusal` for none, or for a word that is not one.
  bool Whole(int& out, int low, int high, const std::string& refusal) {
    int value = 0;
    if (!ParseWholeNumber(Next(), value) || value < low || value > high) return Refuse(refusal);
    out = value;
    return true;
  }

  // A real number; `missing` for none, and a word that is not one is named
  // as "<context>: '<word>' is not <what> (...)".
  bool Real(float& out, const std::string& missing, const std::string& context, std::string_view what) {
    const std::string word = Next();
    if (word.empty()) return Refuse(missing);
    if (!ParseFiniteNumber(word, out)) {
      return Refuse(context + ": '" + word + "' is not " + std::string(what) + " (" + kFiniteNumberWords + ")");
    }
    return true;
  }

  // The rest of the line as one text, as it is written but for the blanks
  // after its last word (those before a comment, or ending the line).
  std::string Rest() {
    size_t end = line_.size();
    while (end > at_ && IsSpace(line_[end - 1])) --end;
    std::string text(line_.substr(at_, end - at_));
    at_ = line_.size();
    return text;
  }

  // True when no word is left over.
  bool End() {
    if (!More()) return true;
    const std::string read(line_.substr(first_, read_ - first_));
    const std::string left = Next();
    return Refuse("'" + left + "' is left over after '" + read + "'");
  }

  bool Refuse(const std::string& why) {
    if (why_.empty()) why_ = why;
    return false;
  }
  const std::string& Why() const { return why_; }

 private:
  static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
  void SkipSpace() {
    while (More() && IsSpace(line_[at_])) ++at_;
  }

  std::string_view line_;
  size_t at_ = 0;
  size_t first_ = 0;  // where the line's first word starts
  size_t read_ = 0;   // where the last word read ends
  std::string why_;
};

Matrix MatrixAt(float x, float y, float z, float headingDegrees) {
  Matrix m;
  float a = headingDegrees * 3.14159265f / 180.0f;
  m.front = Vector{std::sin(a), 0.0f, std::cos(a)};
  m.right = Vector{std::cos(a), 0.0f, -std::sin(a)};
  m.posit = Vector{x, y, z};
  return m;
}

// A player's craft that no ODF names is a map's to give: the plug-ins meet it
// when they build it.
void NoteCraftWithoutOdf(World& world, const std::string& setting, const std::string& odf) {
  if (odf.empty() || world.Files().OdfExists(odf)) return;
  world.console.push_back("map.txt: " + setting + " " + odf + " names no ODF of the map or the shared data");
}

bool ReadTrn(World& world, MapWords& words) {
  std::string name;
  if (!words.Word(name, "trn needs a file name") || !words.End()) return false;
  world.trnName = name;
  // A map may name a TRN file the installation lacks: the plug-ins meet that.
  if (!world.Files().Exists(name))
    world.console.push_back("map.txt: trn " + name + " is no file of the map or the shared data");
  return true;
}

bool ReadTerrain(World& world, MapWords& words) {
  float height = 0.0f;
  if (!words.Real(height, "terrain needs a height", "terrain", "a height") || !words.End()) return false;
  world.terrainHeight = height;
  return true;
}

bool ReadTickRate(World& world, MapWords& words) {
  // Any rate the host could write through EnableHighTPS reaches the plug-in;
  // the clock itself cannot run at one that is not positive.
  int rate = 0;
  if (!words.Whole(rate, INT32_MIN, INT32_MAX, "tickrate needs a whole number") || !words.End()) return false;
  world.tickRate = rate;
  if (rate <= 0) {
    world.console.push_back("map.txt: tickrate " + std::to_string(rate) +
                            " is given to the plug-in as it is; the clock runs at 10 frames a second");
  }
  return true;
}

bool ReadAudio(World& world, MapWords& words) {
  static const std::string kForm = "audio needs a file name and its length in seconds (a number of 0 or more)";
  std::string file, seconds;
  float length = 0.0f;
  if (!words.Word(file, kForm) || !words.Word(seconds, kForm)) return false;
  if (!ParseFiniteNumber(seconds, length) || length < 0.0f) return words.Refuse(kForm);
  if (!words.End()) return false;
  world.SetAudioLength(file, length);
  return true;
}

bool ReadPath(World& world, MapWords& words) {
  std::string name;
  if (!words.Word(name, "path needs a name")) return false;
  if (world.FindPath(name)) return words.Refuse("path " + name + ": the map has a path of that name already");
  std::vector<float> coordinates;
  while (words.More()) {
    float value = 0.0f;
    if (!words.Real(value, "", "path " + name, "a coordinate")) return false;
    coordinates.push_back(value);
  }
  if (coordinates.size() % 2 != 0) {
    return words.Refuse("path " + name + ": " + std::to_string(coordinates.size()) +
                        " coordinates, not pairs of x and z");
  }
  // A path without points is bad input the plug-ins must meet, not a slip of the map's.
  if (coordinates.empty()) world.console.push_back("map.txt: path " + name + " has no points");
  std::vector<std::pair<float, float>> points;
  for (size_t k = 0; k < coordinates.size(); k += 2) points.emplace_back(coordinates[k], coordinates[k + 1]);
  world.AddPath(name, std::move(points));
  return true;
}

// ---- team <t> <key> ...

bool ReadRace(World& world, int t, MapWords& words) {
  const std::string race = words.Next();
  if (race.size() != 1 || !std::isalpha(static_cast<unsigned char>(race[0]))) {
    return words.Refuse("race needs one letter, not '" + race + "'");
  }
  if (!words.End()) return false;
  world.teams[t].race = race[0];
  return true;
}

bool ReadPower(World& world, int t, MapWords& words) {
  int power = 0, maxPower = 0;
  if (!words.Whole(power, INT32_MIN, INT32_MAX, "power needs two numbers") ||
      !words.Whole(maxPower, INT32_MIN, INT32_MAX, "power needs two numbers") || !words.End()) {
    return false;
  }
  world.teams[t].power = power;
  world.teams[t].maxPower = maxPower;
  return true;
}

bool ReadScrap(World& world, int t, MapWords& words) {
  int scrap = 0;
  if (!words.Whole(scrap, INT32_MIN, INT32_MAX, "scrap needs a number") || !words.End()) return false;
  world.teams[t].scrap = std::max(0, scrap);  // a team holds no less than none, as a scenario's scrap step keeps it
  return true;
}

// A player's name is the rest of the line, in as many words as it has.
bool ReadName(World& world, int t, MapWords& words) {
  const std::string name = words.Rest();
  if (name.empty()) return words.Refuse("name needs a text");
  world.teams[t].playerName = name;
  return true;
}

// The craft of vehicle set 0, then of the sets after it, as many as there are.
bool ReadPlayerOdfs(World& world, int t, MapWords& words) {
  std::string odfs[kVehicleSets];
  if (!words.Word(odfs[0], "odf needs an ODF name")) return false;
  int sets = 1;
  while (sets < kVehicleSets && words.More()) odfs[sets++] = words.Next();
  if (!words.End()) return false;
  for (int set = 0; set < sets; ++set) {
    world.teams[t].playerOdf[set] = odfs[set];
    NoteCraftWithoutOdf(world, "team " + std::to_string(t) + " odf", odfs[set]);
  }
  return true;
}

bool ReadAllies(World& world, int t, MapWords& words) {
  std::vector<int> allies;
  do {
    int other = 0;
    if (!words.Whole(other, 0, kTeams - 1, "ally needs teams 0-15")) return false;
    allies.push_back(other);
  } while (words.More());
  for (int other : allies) world.teams[t].allied[other] = world.teams[other].allied[t] = true;
  return true;
}

bool ReadTeamLine(World& world, MapWords& words) {
  using KeyReader = bool (*)(World&, int, MapWords&);
  static constexpr std::pair<std::string_view, KeyReader> kKeys[] = {{"race", ReadRace},      {"power", ReadPower},
                                                                     {"scrap", ReadScrap},    {"name", ReadName},
                                                                     {"odf", ReadPlayerOdfs}, {"ally", ReadAllies}};
  int t = 0;
  std::string key;
  if (!words.Whole(t, 0, kTeams - 1, "team needs a number 0-15 and a key") ||
      !words.Word(key, "team needs a number 0-15 and a key")) {
    return false;
  }
  for (const auto& [name, read] : kKeys) {
    if (key == name) return read(world, t, words);
  }
  return words.Refuse("unknown team key " + key);
}

// ---- session and interface variables

bool ReadWholeVariable(std::map<std::string, int>& variables, const std::string& kind, MapWords& words) {
  std::string name, value;
  if (!words.Word(name, kind + " needs a name and a value") || !words.Word(value, kind + " needs a name and a value"))
    return false;
  int number = 0;
  if (!ParseWholeNumber(value, number))
    return words.Refuse(kind + " " + name + ": '" + value + "' is not a whole number");
  if (!words.End()) return false;
  variables[name] = number;
  return true;
}

bool ReadIvar(World& world, MapWords& words) { return ReadWholeVariable(world.sessionInts, "ivar", words); }
bool ReadIface(World& world, MapWords& words) { return ReadWholeVariable(world.ifaceInts, "iface", words); }

bool ReadSvar(World& world, MapWords& words) {
  std::string name, value;
  if (!words.Word(name, "svar needs a name and a value") || !words.Word(value, "svar needs a name and a value") ||
      !words.End()) {
    return false;
  }
  world.sessionStrings[name] = value;
  return true;
}

// ---- the session

bool ReadTeamplay(World& world, MapWords& words) {
  if (!words.End()) return false;
  world.teamplay = true;
  return true;
}

bool ReadLocalTeam(World& world, MapWords& words) {
  int team = 0;
  if (!words.Whole(team, 0, kTeams - 1, "localteam needs a team 0-15") || !words.End()) return false;
  world.localTeam = team;
  return true;
}

bool ReadPlayerOdf(World& world, MapWords& words) {
  std::string odf;
  if (!words.Word(odf, "playerodf needs an ODF name") || !words.End()) return false;
  world.defaultPlayerOdf = odf;
  NoteCraftWithoutOdf(world, "playerodf", odf);
  return true;
}

// A server without a word.
bool ReadNetwork(World& world, MapWords& words) {
  const std::string mode = words.Next();
  if (!mode.empty() && mode != "server" && mode != "client") {
    return words.Refuse("network is 'server' or 'client', not '" + mode + "'");
  }
  if (!words.End()) return false;
  world.networkOn = true;
  world.server = mode != "client";
  return true;
}

// ---- object <odf> <team> (at <x> <z> | path <name>) [heading <deg>] [label <text>] [player]

struct ObjectOptions {
  bool headingGiven = false;
  float heading = 0.0f;
  bool labelGiven = false;
  std::string label;
  bool player = false;
};

bool ReadObjectPlace(World& world, MapWords& words, float& x, float& z) {
  std::string where;
  if (!words.Word(where, "object needs odf, team, place")) return false;
  if (where == "at") {
    return words.Real(x, "at needs x and z", "at", "a coordinate") &&
           words.Real(z, "at needs x and z", "at", "a coordinate");
  }
  if (where != "path") return words.Refuse("object place must be 'at' or 'path'");
  const std::string name = words.Next();
  const Path* p = world.FindPath(name);
  if (!p || p->points.empty()) return words.Refuse("no path " + name);
  x = p->points[0].first;
  z = p->points[0].second;
  return true;
}

// An option given twice would leave which one counts to the reader.
bool ReadObjectOption(MapWords& words, ObjectOptions& options) {
  const std::string option = words.Next();
  bool* given = option == "heading"  ? &options.headingGiven
                : option == "label"  ? &options.labelGiven
                : option == "player" ? &options.player
                                     : nullptr;
  if (!given) return words.Refuse("unknown object option " + option);
  if (*given) return words.Refuse("object: '" + option + "' is given twice");
  *given = true;
  if (option == "heading") {
    return words.Real(options.heading, "heading needs a number of degrees", "heading", "a number of degrees");
  }
  if (option == "label") return words.Word(options.label, "label needs a text");
  return true;
}

bool ReadObject(World& world, MapWords& words) {
  std::string odf;
  int team = 0;
  float x = 0.0f, z = 0.0f;
  if (!words.Word(odf, "object needs odf, team, place") ||
      !words.Whole(team, 0, kTeams - 1, "object needs odf, team, place") || !ReadObjectPlace(world, words, x, z)) {
    return false;
  }
  ObjectOptions options;
  while (words.More()) {
    if (!ReadObjectOption(words, options)) return false;
  }
  const float y = world.FloorAt(x, z);
  const Handle h = world.PlaceMapObject(odf, team, MatrixAt(x, y, z, options.heading), options.label);
  if (!h) return words.Refuse("no ODF " + odf);
  if (options.player) world.SetPlayer(team, h);
  return true;
}

using LineReader = bool (*)(World&, MapWords&);

LineReader ReaderOf(std::string_view kind) {
  static constexpr std::pair<std::string_view, LineReader> kLines[] = {
      {"trn", ReadTrn},         {"terrain", ReadTerrain},   {"tickrate", ReadTickRate},   {"audio", ReadAudio},
      {"path", ReadPath},       {"team", ReadTeamLine},     {"ivar", ReadIvar},           {"svar", ReadSvar},
      {"iface", ReadIface},     {"teamplay", ReadTeamplay}, {"localteam", ReadLocalTeam}, {"playerodf", ReadPlayerOdf},
      {"network", ReadNetwork}, {"object", ReadObject}};
  for (const auto& [name, read] : kLines) {
    if (kind == name) return read;
  }
  return nullptr;
}

}  // namespace

bool World::AddMapLine(const std::string& line, std::string* error) {
  MapWords words(std::string_view(line).substr(0, line.find('#')));
  if (!words.More()) return true;
  const std::string kind = words.Next();
  const LineReader read = ReaderOf(kind);
  if (read && read(*this, words)) return true;
  if (error) *error = read ? words.Why() : "unknown line '" + kind + "'";
  return false;
}

}  // namespace qxs
