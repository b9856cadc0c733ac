#include "Scenario.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Game.h"

namespace qxs {

namespace {

float Number(const std::vector<std::string>& w, size_t i, float fallback = 0.0f) {
  if (i >= w.size()) return fallback;
  try {
    return std::stof(w[i]);
  } catch (...) {
    return fallback;
  }
}

}  // namespace

bool Scenario::Parse(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string at;
    if (!(words >> at)) continue;
    ScenarioStep step;
    step.line = number;
    if (at != "at" || !(words >> step.frame) || step.frame < 0) {
      if (error) *error = "line " + std::to_string(number) + ": expected 'at <frame> <action>'";
      return false;
    }
    std::string word;
    while (words >> word) step.words.push_back(word);
    if (step.words.empty()) {
      if (error) *error = "line " + std::to_string(number) + ": no action";
      return false;
    }
    steps_.push_back(std::move(step));
  }
  std::stable_sort(steps_.begin(), steps_.end(),
                   [](const ScenarioStep& a, const ScenarioStep& b) { return a.frame < b.frame; });
  return true;
}

bool Scenario::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), error);
}

Handle Scenario::Select(const World& world, const std::vector<std::string>& w, size_t& at) {
  if (at >= w.size()) return 0;
  const std::string& kind = w[at++];
  if (kind == "player") return world.LocalPlayer();
  if (at >= w.size()) return 0;
  const std::string& value = w[at++];
  if (kind == "label") return world.FindByLabel(value);
  if (kind == "team") return world.Player(std::atoi(value.c_str()));
  if (kind == "handle") return std::atoi(value.c_str());
  if (kind == "odf") {
    Handle newest = 0;
    for (Handle h : world.Handles()) {
      if (Lower(world.Find(h)->odf) == Lower(value)) newest = h;
    }
    return newest;
  }
  if (kind == "oldest") {
    for (Handle h : world.Handles()) {
      if (Lower(world.Find(h)->odf) == Lower(value)) return h;
    }
  }
  return 0;
}

bool Scenario::Place(const World& world, const std::vector<std::string>& w, size_t& at, float& x, float& z,
                     std::string& why) {
  std::string how = at < w.size() ? w[at++] : "";
  if (how == "path" && at < w.size()) {
    const Path* p = world.FindPath(w[at++]);
    const float point = Number(w, at++, 0);
    if (!p || !(point >= 0.0f && point < static_cast<float>(p->points.size()))) {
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
  world.log.Add(world.Frame(), world.Time(), "~Scenario", w);
  auto fail = [&](const std::string& why) {
    world.console.push_back("scenario line " + std::to_string(step.line) + ": " + why);
    return false;
  };
  size_t at = 1;
  if (action == "finish-audio") {
    world.FinishAllAudio();
    return true;
  }
  if (action == "cancel-camera") {
    world.camera.cancelled = true;
    return true;
  }
  if (action == "set") {  // set iface|ivar|svar <name> <value>
    if (w.size() < 4) return fail("set needs a kind, a name and a value");
    if (w[1] == "svar") world.sessionStrings[w[2]] = w[3];
    else (w[1] == "ivar" ? world.sessionInts : world.ifaceInts)[w[2]] = std::atoi(w[3].c_str());
    return true;
  }
  if (action == "join") {  // join <id> <team> [<name>]: a network player joins
    int team = w.size() >= 3 ? std::atoi(w[2].c_str()) : -1;
    if (team < 0 || team >= kTeams) return fail("join needs an id and a team 0-15");
    std::string name;
    for (size_t k = 3; k < w.size(); ++k) name += (name.empty() ? "" : " ") + w[k];
    world.JoinPlayer(std::atoi(w[1].c_str()), team, name);
    game.PlayerJoined(std::atoi(w[1].c_str()), team, true);
    return true;
  }
  if (action == "leave") {  // leave <team>: that team's player leaves the session
    int team = w.size() >= 2 ? std::atoi(w[1].c_str()) : -1;
    if (team < 0 || team >= kTeams) return fail("leave needs a team 0-15");
    world.LeavePlayer(team);
    return true;
  }
  if (action == "build") {  // build <odf> <team> <place>: a unit the player's side (or the AI) turns out
    int team = w.size() >= 3 ? std::atoi(w[2].c_str()) : -1;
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
  if (action == "kill" || action == "damage") {  // kill <sel> [by <sel>]; damage <sel> <amount> [by <sel>]
    float amount = action == "damage" ? Number(w, at++, 0.0f) : 0.0f;
    Handle by = 0;
    if (at < w.size() && w[at] == "by") {
      ++at;
      by = Select(world, w, at);
    }
    if (action == "kill") world.Kill(h, by);
    else world.Damage(h, amount, by);
    return true;
  }
  if (action == "team") {
    world.SetTeam(h, static_cast<int>(Number(w, at, 0)));
    return true;
  }
  if (action == "land") {  // the object comes down onto the terrain
    o.where.posit.y = world.FloorAt(o.where.posit.x, o.where.posit.z);
    return true;
  }
  if (action == "load") {  // load <sel> <scrap>: a scavenger's load (0 when it has unloaded)
    o.scavengerScrap = std::max(0, static_cast<int>(Number(w, at, 0)));
    return true;
  }
  if (action == "deploy" || action == "undeploy") {
    o.deployed = action == "deploy";
    return true;
  }
  if (action == "target") {  // target <sel> [<sel>]: what the object aims at; none without a second object
    o.target = Select(world, w, at);
    return true;
  }
  if (action == "score") {  // score <object> <points>: the host's own points for that player
    int team = world.PlayerTeamOf(h);
    if (team < 0 || at >= w.size()) return fail("score needs a player's object and points");
    world.AddScore(team, static_cast<int>(Number(w, at, 0)));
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
  if (action == "unfold") {  // unfold <sel> <building odf>: a vehicle deploys into a building
    if (at >= w.size()) return fail("unfold needs the building's ODF");
    return world.Unfold(h, w[at]) ? true : fail("no ODF " + w[at]);
  }
  if (action == "inspect") {  // the player's information display shows this object (IsInfo)
    world.infoObject = h;
    return true;
  }
  if (action == "enter") {  // the local player takes this object
    world.EnterCraft(h);
    return true;
  }
  return fail("unknown action '" + action + "'");
}

}  // namespace qxs
