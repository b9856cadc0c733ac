#include "Scenario.h"

#include <algorithm>
#include <sstream>

#include "FileStore.h"
#include "Game.h"
#include "TextLines.h"
#include "WholeNumber.h"

namespace qxs {

namespace {

// A number written in full: a finite real, or a whole number within the int
// range. Scenarios are checked with these when they are read, so that the
// steps apply only numbers that fit.
bool ReadReal(const std::string& text, float& out) { return ParseFiniteNumber(text, out); }

bool ReadWhole(const std::string& text, int& out) { return ParseWholeNumber(text, out); }

float Number(const std::vector<std::string>& w, size_t i, float fallback = 0.0f) {
  float value = fallback;
  return i < w.size() && ReadReal(w[i], value) ? value : fallback;
}

int Whole(const std::vector<std::string>& w, size_t i, int fallback = 0) {
  int value = fallback;
  return i < w.size() && ReadWhole(w[i], value) ? value : fallback;
}

// Walks a step's words as its action reads them, and says what is missing or
// out of range.
class StepCheck {
 public:
  explicit StepCheck(const std::vector<std::string>& words) : w_(words) {}

  const std::string& Error() const { return error_; }
  bool More() const { return at_ < w_.size(); }
  bool Next(const std::string& word) {
    if (!More() || w_[at_] != word) return false;
    ++at_;
    return true;
  }
  bool Word(const char* what) {
    if (!More()) return Fail(std::string("no ") + what);
    ++at_;
    return true;
  }
  bool Whole(const char* what, int low, int high) {
    int value = 0;
    if (!More()) return Fail(std::string("no ") + what);
    if (!ReadWhole(w_[at_], value) || value < low || value > high) {
      return Fail(std::string(what) + " '" + w_[at_] + "' is not a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high));
    }
    ++at_;
    return true;
  }
  bool Real(const char* what) {
    float value = 0.0f;
    if (!More()) return Fail(std::string("no ") + what);
    if (!ReadReal(w_[at_], value)) return Fail(std::string(what) + " '" + w_[at_] + "' is not " + kFiniteNumberWords);
    ++at_;
    return true;
  }
  // A share of a range: a number from 0 to 1.
  bool Fraction(const char* what) {
    float value = 0.0f;
    if (!More()) return Fail(std::string("no ") + what);
    if (!ReadReal(w_[at_], value) || value < 0.0f || value > 1.0f) {
      return Fail(std::string(what) + " '" + w_[at_] + "' is not a number from 0 to 1");
    }
    ++at_;
    return true;
  }
  bool Object() {
    if (Next("player")) return true;
    if (Next("label") || Next("odf") || Next("oldest") || Next("second")) return Word("name");
    if (Next("team")) return Whole("team", 0, kTeams - 1);
    if (Next("handle")) return Whole("handle", 0, INT32_MAX);
    return Fail(More() ? "'" + w_[at_] + "' is no object (player, label, odf, oldest, second, team or handle)"
                       : std::string("no object"));
  }
  bool Place() {
    if (Next("path")) return Word("path name") && (!More() || Whole("path point", 0, INT32_MAX));
    if (Next("near")) return Object() && (!More() || Real("distance"));
    if (Next("at")) return Real("x") && Real("z");
    return Fail("no place (path, near or at)");
  }
  bool OptionalBy() { return !Next("by") || Object(); }
  bool End() { return More() ? Fail("unexpected '" + w_[at_] + "'") : true; }
  bool Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
  }

 private:
  const std::vector<std::string>& w_;
  size_t at_ = 1;
  std::string error_;
};

// Whether the step's action exists and has its arguments, each in range.
bool CheckStep(const std::vector<std::string>& w, std::string& why) {
  StepCheck c(w);
  const std::string& a = w[0];
  bool ok = false;
  bool restIsText = false;
  if (a == "cancel-camera") {
    ok = true;
  } else if (a == "finish-audio") {
    ok = !c.More() || c.Word("audio file");
  } else if (a == "scrap") {
    ok = c.Whole("team", 0, kTeams - 1) && c.Whole("scrap", INT32_MIN, INT32_MAX) &&
         (!c.More() || c.Whole("capacity", 0, INT32_MAX));
  } else if (a == "clock") {
    ok = c.Whole("seconds", 0, INT32_MAX);
  } else if (a == "random") {
    ok = c.Fraction("value");
    while (ok && c.More()) ok = c.Fraction("value");
  } else if (a == "remove") {
    ok = c.Object();
  } else if (a == "set") {
    if (c.Next("svar")) ok = c.Word("name") && c.Word("text");
    else if (c.Next("iface") || c.Next("ivar")) ok = c.Word("name") && c.Whole("value", INT32_MIN, INT32_MAX);
    else ok = c.Fail("set takes iface, ivar or svar");
  } else if (a == "join") {
    ok = c.Whole("player id", INT32_MIN, INT32_MAX) && c.Whole("team", 0, kTeams - 1);
    restIsText = true;  // the player's name, in any number of words
  } else if (a == "leave") {
    ok = c.Whole("team", 0, kTeams - 1);
  } else if (a == "build") {
    ok = c.Word("ODF") && c.Whole("team", 0, kTeams - 1) && c.Place();
  } else if (a == "move") {
    ok = c.Object() && c.Place();
  } else if (a == "kill") {
    ok = c.Object() && c.OptionalBy();
    c.Next("stays");
  } else if (a == "damage") {
    ok = c.Object() && c.Real("amount") && c.OptionalBy();
  } else if (a == "team") {
    ok = c.Object() && c.Whole("team", INT32_MIN, INT32_MAX);
  } else if (a == "load") {
    ok = c.Object() && c.Whole("scrap", 0, INT32_MAX);
  } else if (a == "score") {
    ok = c.Object() && c.Whole("points", INT32_MIN, INT32_MAX);
  } else if (a == "target") {
    ok = c.Object() && (!c.More() || c.Object());
  } else if (a == "carry") {
    ok = c.Object() && (c.Next("by") || c.Fail("no 'by'")) && c.Object();
  } else if (a == "unfold") {
    ok = c.Object() && c.Word("building ODF");
  } else if (a == "land" || a == "deploy" || a == "undeploy" || a == "hop-out" || a == "enter" || a == "drop" ||
             a == "inspect" || a == "idle" || a == "dropoff" || a == "select" || a == "deselect") {
    ok = c.Object();
  } else if (a == "order") {
    ok = c.Object() && c.Whole("command", 0, INT32_MAX);
  } else {
    ok = c.Fail("unknown action");
  }
  ok = ok && (restIsText || c.End());
  if (!ok) why = c.Error();
  return ok;
}

}  // namespace

bool Scenario::Parse(const std::string& text, std::string* error) {
  TextLines lines(text);
  std::string_view line;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lines.Number()) + ": " + why;
    return false;
  };
  while (lines.Next(line)) {
    const int number = lines.Number();
    std::istringstream words(std::string(line.substr(0, line.find('#'))));
    std::string at;
    if (!(words >> at)) continue;
    ScenarioStep step;
    step.line = number;
    std::string frame;
    if (at != "at" || !(words >> frame) || !ReadWhole(frame, step.frame) || step.frame < 0) {
      return fail("expected 'at <frame> <action>' with a frame from 0 to " + std::to_string(INT32_MAX));
    }
    std::string word;
    while (words >> word) step.words.push_back(word);
    if (step.words.empty()) return fail("no action");
    std::string why;
    if (!CheckStep(step.words, why)) return fail(step.words[0] + ": " + why);
    steps_.push_back(std::move(step));
  }
  if (!lines.Why().empty()) return fail(lines.Why());
  std::stable_sort(steps_.begin(), steps_.end(),
                   [](const ScenarioStep& a, const ScenarioStep& b) { return a.frame < b.frame; });
  return true;
}

bool Scenario::LoadFile(const std::string& path, std::string* error) {
  std::string text;
  if (!ReadHandWrittenFile(path, "a scenario", text, error)) return false;
  std::string why;
  if (Parse(text, &why)) return true;
  if (error) *error = path + " " + why;  // "FILE line N: ...", as a saved game file's refusal
  return false;
}

Handle Scenario::Select(const World& world, const std::vector<std::string>& w, size_t& at) {
  if (at >= w.size()) return 0;
  const std::string& kind = w[at++];
  if (kind == "player") return world.LocalPlayer();
  if (at >= w.size()) return 0;
  const std::string& value = w[at++];
  if (kind == "label") return world.FindByLabel(value);
  if (kind == "team") return world.Player(Whole(w, at - 1, -1));
  if (kind == "handle") return Whole(w, at - 1, 0);
  if (kind == "odf") {
    Handle newest = 0;
    for (Handle h : world.Handles()) {
      if (Lower(world.Find(h)->odf) == Lower(value)) newest = h;
    }
    return newest;
  }
  if (kind == "oldest" || kind == "second") {
    int passed = kind == "oldest" ? 0 : 1;  // objects of that ODF to pass over
    for (Handle h : world.Handles()) {
      if (Lower(world.Find(h)->odf) == Lower(value) && passed-- == 0) return h;
    }
  }
  return 0;
}

bool Scenario::Place(const World& world, const std::vector<std::string>& w, size_t& at, float& x, float& z,
                     std::string& why) {
  std::string how = at < w.size() ? w[at++] : "";
  if (how == "path" && at < w.size()) {
    const Path* p = world.FindPath(w[at++]);
    const int point = Whole(w, at++, 0);
    if (!p || point < 0 || static_cast<size_t>(point) >= p->points.size()) {
      why = "no such path point";
      return false;
    }
    x = p->points[static_cast<size_t>(point)].first;
    z = p->points[static_cast<size_t>(point)].second;
    return true;
  }
  if (how == "near") {
    Handle other = Select(world, w, at);
    const Object* target = world.Find(other);
    if (!target) {
      why = "nothing to go near";
      return false;
    }
    x = target->where.posit.x + Number(w, at++, 5.0f);
    z = target->where.posit.z;
    return true;
  }
  if (how == "at") {
    x = Number(w, at);
    z = Number(w, at + 1);
    at += 2;
    return true;
  }
  why = "a place is path, near or at";
  return false;
}

bool Scenario::ApplyDue(Game& game) {
  bool ok = true;
  while (next_ < steps_.size() && steps_[next_].frame <= game.world().Frame()) {
    ok = Apply(game, steps_[next_++]) && ok;
  }
  return ok;
}

bool Scenario::Apply(Game& game, const ScenarioStep& step) {
  World& world = game.world();
  const std::vector<std::string>& w = step.words;
  const std::string& action = w[0];
  world.log.Add(world.Frame(), world.Time(), "~Scenario", std::vector<Arg>(w.begin(), w.end()));
  auto fail = [&](const std::string& why) {
    world.console.push_back("scenario line " + std::to_string(step.line) + ": " + why);
    return false;
  };
  size_t at = 1;
  if (action == "finish-audio") {  // finish-audio [<file>]: every message, or those of that file
    if (w.size() < 2) {
      world.FinishAllAudio();
      return true;
    }
    return world.FinishAudioFile(w[1]) ? true : fail("no audio message " + w[1] + " was started");
  }
  if (action == "scrap") {  // scrap <team> <scrap> [<capacity>]
    int team = -1, scrap = 0, capacity = -1;
    if (w.size() < 3 || w.size() > 4 || !ReadWhole(w[1], team) || team < 0 || team >= kTeams ||
        !ReadWhole(w[2], scrap) || (w.size() == 4 && (!ReadWhole(w[3], capacity) || capacity < 0))) {
      return fail("scrap needs a team 0-15, the scrap and perhaps a capacity of 0 or more");
    }
    world.SetTeamScrap(team, scrap, capacity);
    return true;
  }
  if (action == "random") {  // random <value> ...: the shares of their ranges the next draws give, in order
    std::vector<float> values(w.size() - 1);
    for (size_t k = 1; k < w.size(); ++k) {
      if (!ReadReal(w[k], values[k - 1]) || values[k - 1] < 0.0f || values[k - 1] > 1.0f) {
        return fail("random takes numbers from 0 to 1, not '" + w[k] + "'");
      }
    }
    if (values.empty()) return fail("random needs at least one value");
    for (float v : values) world.QueueRandom(v);
    return true;
  }
  if (action == "clock") {  // clock <seconds>: what the calendar clock reads from now on
    world.SetClock(Whole(w, 1));
    return true;
  }
  if (action == "cancel-camera") {
    world.camera.cancelled = true;
    return true;
  }
  if (action == "set") {  // set iface|ivar|svar <name> <value>
    if (w.size() < 4) return fail("set needs a kind, a name and a value");
    if (w[1] == "svar") world.sessionStrings[w[2]] = w[3];
    else (w[1] == "ivar" ? world.sessionInts : world.ifaceInts)[w[2]] = Whole(w, 3);
    return true;
  }
  if (action == "join") {  // join <id> <team> [<name>]: a network player joins
    int team = Whole(w, 2, -1);
    if (team < 0 || team >= kTeams) return fail("join needs an id and a team 0-15");
    std::string name;
    for (size_t k = 3; k < w.size(); ++k) name += (name.empty() ? "" : " ") + w[k];
    world.JoinPlayer(Whole(w, 1), team, name);
    game.PlayerJoined(Whole(w, 1), team, true);
    return true;
  }
  if (action == "leave") {  // leave <team>: that team's player leaves the session
    int team = Whole(w, 1, -1);
    if (team < 0 || team >= kTeams) return fail("leave needs a team 0-15");
    world.LeavePlayer(team);
    return true;
  }
  if (action == "build") {  // build <odf> <team> <place>: a unit the player's side (or the AI) turns out
    int team = Whole(w, 2, -1);
    if (team < 0 || team >= kTeams) return fail("build needs an ODF, a team 0-15 and a place");
    at = 3;
    float x = 0, z = 0;
    std::string why;
    if (!Place(world, w, at, x, z, why)) return fail(why);
    Matrix where;
    where.posit = Vector{x, world.FloorAt(x, z), z};
    return world.Build(w[1], team, where) ? true : fail("no ODF " + w[1]);
  }

  Handle h = Select(world, w, at);
  if (!world.Find(h)) return fail("no object for '" + action + "'");
  Object& o = *world.Find(h);
  if (action == "move") {  // move <sel> <place>
    float x = 0, z = 0;
    std::string why;
    if (!Place(world, w, at, x, z, why)) return fail(why);
    o.where.posit = Vector{x, world.FloorAt(x, z), z};
    return true;
  }
  if (action == "kill" || action == "damage") {  // kill <sel> [by <sel>] [stays]; damage <sel> <amount> [by <sel>]
    float amount = action == "damage" ? Number(w, at++, 0.0f) : 0.0f;
    Handle by = 0;
    if (at < w.size() && w[at] == "by") {
      ++at;
      by = Select(world, w, at);
    }
    const bool stays = at < w.size() && w[at] == "stays";
    if (action == "damage") world.Damage(h, amount, by);
    else if (stays) world.KillInPlace(h, by);
    else world.Kill(h, by);
    return true;
  }
  if (action == "remove") {  // the object leaves the world without being destroyed
    world.Remove(h);
    return true;
  }
  if (action == "team") {
    world.SetTeam(h, Whole(w, at, 0));
    return true;
  }
  if (action == "land") {  // the object comes down onto the terrain
    o.where.posit.y = world.FloorAt(o.where.posit.x, o.where.posit.z);
    return true;
  }
  if (action == "load") {  // load <sel> <scrap>: a scavenger's load (0 when it has unloaded)
    o.scavengerScrap = std::max(0, Whole(w, at, 0));
    return true;
  }
  if (action == "deploy" || action == "undeploy") {
    world.SetDeployed(h, action == "deploy");
    return true;
  }
  if (action == "target") {  // target <sel> [<sel>]: what the object aims at; none without a second object
    o.target = Select(world, w, at);
    return true;
  }
  if (action == "score") {  // score <object> <points>: the host's own points for that player
    int team = world.PlayerTeamOf(h);
    if (team < 0 || at >= w.size()) return fail("score needs a player's object and points");
    world.AddScore(team, Whole(w, at, 0));
    return true;
  }
  if (action == "hop-out") {  // the player climbs out of his craft and stands beside it
    int team = world.PlayerTeamOf(h);
    if (team < 0 || !world.HopOut(team)) return fail("hop-out needs a player sitting in a craft");
    return true;
  }
  if (action == "carry") {  // carry <sel> by <sel>: the second object picks up the first
    Handle by = 0;
    if (at < w.size() && w[at] == "by") {
      ++at;
      by = Select(world, w, at);
    }
    if (!world.Find(by) || by == h) return fail("carry needs another object to carry it");
    o.carrier = by;
    o.where.posit = world.Find(by)->where.posit;
    return true;
  }
  if (action == "drop") {  // drop <sel>: its carrier lets it go where it is
    if (!world.Find(o.carrier)) return fail("drop needs an object that is carried");
    o.carrier = 0;
    return true;
  }
  if (action == "inspect") {  // inspect <sel>: the player's information display shows the object
    world.infoOdf = o.odf;
    return true;
  }
  if (action == "unfold") {  // unfold <sel> <building odf>: a vehicle deploys into a building
    if (at >= w.size()) return fail("unfold needs the building's ODF");
    return world.Unfold(h, w[at]) ? true : fail("no ODF " + w[at]);
  }
  if (action == "dropoff") {  // dropoff <sel>: a constructor puts up the building it was told to build
    if (o.buildOdf.empty() || o.command != kCmdDropoff)
      return fail("dropoff needs a constructor told to Build and Dropoff");
    const Path* path = world.FindPath(o.commandPath);
    if (!path || path->points.empty()) return fail("no path '" + o.commandPath + "'");
    const std::string odf = o.buildOdf;
    const int team = o.team;
    o.buildOdf.clear();
    Matrix where;
    where.posit = Vector{path->points[0].first, 0.0f, path->points[0].second};
    where.posit.y = world.FloorAt(where.posit.x, where.posit.z);
    return world.Build(odf, team, where) ? true : fail("no ODF " + odf);
  }
  if (action == "select" || action == "deselect") {  // the player selects the object, or lets it go
    o.selected = action == "select";
    return true;
  }
  if (action == "order") {  // order <sel> <command>: the player gives the unit an order of that number
    o.command = Whole(w, at, 0);
    o.priority = 0;
    o.who = 0;
    o.commandPath.clear();
    return true;
  }
  if (action == "idle") {  // the unit has carried out its order and stands idle
    world.FinishOrder(h);
    return true;
  }
  if (action == "enter") {  // the local player takes this object
    world.EnterCraft(h);
    return true;
  }
  return fail("unknown action '" + action + "'");
}

}  // namespace qxs
