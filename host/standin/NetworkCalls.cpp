// The network session: players and their names and craft, team play, groups
// and alliances, spawn points, and the few object calls that only network
// games make (empty craft, inert objects, random headings, flight).
#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

#include "Calls.h"

using namespace qxs;
using namespace qxs::calls;

namespace {

// Keeps the position of `where` and turns it to `radians` about the vertical axis, dropping any
// tilt. The front is (sin, 0, cos), so 0 faces +z: radians 0 gives front (0,0,1) and right
// (1,0,0).
Matrix Facing(const Matrix& where, float radians) {
  Matrix m = where;
  m.front = Vector{std::sin(radians), 0.0f, std::cos(radians)};
  m.right = Vector{std::cos(radians), 0.0f, -std::sin(radians)};
  m.up = Vector{0.0f, 1.0f, 0.0f};
  return m;
}

// A handle that finds no object, 0 included, falls back to the origin in x and z at the terrain's
// height there, so spawn lookups always return a point on the ground.
Vector PositionOf(const World& w, Handle h) {
  const Object* o = w.Find(h);
  return o ? o->where.posit : Vector{0.0f, w.FloorAt(0.0f, 0.0f), 0.0f};
}

// Groups count from 0, and each covers kGroupSize consecutive teams starting at team 1. With a
// group size of g, group 0 starts at team 1 and group 1 starts at team 1 + g.
int FirstTeamOfGroup(int group) { return 1 + group * kGroupSize; }

// The tally of the player whose object h is; null for 0 or any other object.
Team* TallyOf(World* w, Handle h) {
  // An unknown handle, or a negative team from PlayerTeamOf for an object that is no team's
  // player, gives null. Callers then skip the update or read 0.
  int team = w && Obj(w, h) ? w->PlayerTeamOf(h) : -1;
  return team < 0 ? nullptr : &w->teams[team];
}

// Shared body of AddKills, AddDeaths and AddScore, with `field` pointing at the Team member to
// change. The call is logged for any handle, but only a player's team tally changes, through
// AddToCount.
void AddToTally(const char* call, int Team::*field, Handle h, int amount) {
  World* w = W();
  if (!w) return;
  Note(*w, call, {N(h), N(amount)});
  if (Team* t = TallyOf(w, h)) t->*field = AddToCount(t->*field, amount);
}

// Reads the same member through the pointer. A missing world, or any handle that is not a player's
// object, reads 0.
int ReadTally(int Team::*field, Handle h) {
  const Team* t = TallyOf(W(), h);
  return t ? t->*field : 0;
}

}  // namespace

// ---- objects ----------------------------------------------------------------

Handle BuildEmptyCraftNear(Handle near, const char* odf, int team, float minRadius, float maxRadius) {
  World* w = W();
  Object* from = Change(w, near);
  if (!from) return 0;
  // The call is logged first with a placeholder handle. Once Build returns, argument 3 of that
  // entry is overwritten with the real handle, or 0.
  size_t at = w->log.Size();
  Note(*w, "BuildEmptyCraftNear", {N(near), S(odf), N(team), "0"});
  Matrix m;
  m.posit = GetPositionNear(from->where.posit, minRadius, maxRadius);
  // An invalid team builds nothing and logs handle 0. A null ODF is built under an empty name.
  Handle h = TeamOk(team) ? w->Build(odf ? odf : "", team, m) : 0;
  // Clearing the pilot flag makes IsAliveAndPilot report false for this craft.
  if (Object* craft = w->Find(h)) craft->pilot = false;
  w->log.SetArg(at, 3, N(h));
  return h;
}

void MakeInert(Handle h) {
  World* w = W();
  // Nothing changes when NoteOn finds no object to act on.
  Object* o = NoteOn(w, h, "MakeInert", {N(h)});
  if (!o) return;
  o->inert = true;
}

void SetRandomHeadingAngle(Handle h) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetRandomHeadingAngle", {N(h)});
  if (!o) return;
  // The heading comes from the world's random draw; the position is kept and any tilt is lost.
  o->where = Facing(o->where, w->Random(6.2831853f));
}

// Anything more than a metre above the terrain is in the air.
bool IsFlying(Handle h) {
  World* w = W();
  Object* o = Change(w, h);
  // An object being removed never counts as flying, whatever its height. The test is strict, so
  // exactly one unit above the floor is still grounded.
  return o && !o->removing && o->where.posit.y > w->FloorAt(o->where.posit.x, o->where.posit.z) + 1.0f;
}

// ---- spawn points -----------------------------------------------------------

Handle GetSpawnpointHandle(int team) {
  World* w = W();
  if (!w) return 0;
  // Takes the first of the team's points, in the order Spawnpoints gives them. A team with none,
  // or a missing world, gives 0.
  std::vector<Handle> points = w->Spawnpoints(team);
  return points.empty() ? 0 : points.front();
}

// A team without a spawn point of its own starts at the first neutral one,
// else at the origin.
Vector GetSpawnpoint(int team) {
  World* w = W();
  if (!w) return Vector{};
  Handle h = GetSpawnpointHandle(team);
  // Team 0 is the fallback, and asking for team 0 itself searches only once. When neither search
  // finds a point, PositionOf(0) gives the origin on the terrain.
  if (!h && team != 0) h = GetSpawnpointHandle(0);
  return PositionOf(*w, h);
}

// The spawn point farthest from every player's object.
Vector GetSafestSpawnpoint() {
  World* w = W();
  if (!w) return Vector{};
  Handle best = 0;
  float bestDistance = -1.0f;
  // Asks for every spawn point with -1 and scores each by its distance to the nearest team player
  // object. With no players, every point scores 1e10; the strict comparison keeps the earlier
  // point on a tie, so the first point wins. With no points, best stays 0 and the result is the
  // origin.
  for (Handle p : w->Spawnpoints(-1)) {
    float nearest = 1.0e10f;
    for (int t = 0; t < kTeams; ++t) {
      if (const Object* player = w->Find(w->Player(t))) {
        nearest = std::min(nearest, Distance(player->where.posit, w->Find(p)->where.posit));
      }
    }
    if (nearest > bestDistance) {
      bestDistance = nearest;
      best = p;
    }
  }
  return PositionOf(*w, best);
}

Vector GetRandomSpawnpoint(int team) {
  World* w = W();
  if (!w) return Vector{};
  std::vector<Handle> points = w->Spawnpoints(team);
  if (points.empty()) return PositionOf(*w, 0);
  // A test's queued draw may lie outside the range: it picks an end.
  const float drawn = w->Random(static_cast<float>(points.size()));
  const float last = static_cast<float>(points.size() - 1);
  // With 3 points, a draw of 2.7 gives index 2, a queued 5.0 clamps to 2, and a draw of zero or
  // below gives 0.
  const size_t k = drawn > 0.0f ? static_cast<size_t>(std::min(drawn, last)) : 0;
  return PositionOf(*w, points[k]);
}

// ---- health -----------------------------------------------------------------

void SetMaxHealth(Handle h, int health) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetMaxHealth", {N(h), N(health)});
  if (!o) return;
  // Health of zero or less only makes the object indestructible. A positive value clears that
  // flag, sets the maximum and lowers current health to it: with health 800 and a new maximum of
  // 500, health becomes 500, while health 300 stays 300.
  o->indestructible = health <= 0;
  if (health > 0) {
    o->maxHealth = health;
    o->health = std::min(o->health, health);
  }
}

// ---- players ----------------------------------------------------------------

void AddPilotByHandle(Handle h) {
  World* w = W();
  // Only logs the call; no state changes.
  NoteOn(w, h, "AddPilotByHandle", {N(h)});
}

bool IsAliveAndPilot(Handle h) {
  World* w = W();
  const Object* o = Obj(w, h);
  // A dead or departing object is never a pilot, and a person always counts as its own pilot. A
  // craft that is some team's player object reports false. Any other craft reports its pilot flag.
  if (!o || o->removing || o->health <= 0) return false;
  if (o->IsPerson()) return true;
  for (int t = 0; t < kTeams; ++t) {
    if (w->Player(t) == h) return false;
  }
  return o->pilot;
}

const char* GetPlayerName(Handle h) {
  World* w = W();
  if (!Obj(w, h)) return "";
  for (int t = 0; t < kTeams; ++t) {
    if (w->Player(t) != h) continue;
    Team& team = w->teams[t];
    // The name is filled in on first use and stored, so team 3 reads "Player 3". The returned
    // pointer lives in the team's string.
    if (team.playerName.empty()) team.playerName = "Player " + std::to_string(t);
    return team.playerName.c_str();
  }
  return "";
}

const char* GetPlayerODF(int team, int set) {
  World* w = W();
  if (!w || !TeamOk(team)) return "";
  const Team& t = w->teams[team];
  // An out-of-range set or an empty slot falls back to slot 0, then to the world's default ODF. An
  // invalid team gives "".
  if (set >= 0 && set < kVehicleSets && !t.playerOdf[set].empty()) return t.playerOdf[set].c_str();
  return t.playerOdf[0].empty() ? w->defaultPlayerOdf.c_str() : t.playerOdf[0].c_str();
}

int CountPlayers() {
  World* w = W();
  return w ? w->PlayersInSession() : 0;
}

void AddKills(Handle h, int kills) { AddToTally("AddKills", &Team::kills, h, kills); }
void AddDeaths(Handle h, int deaths) { AddToTally("AddDeaths", &Team::deaths, h, deaths); }
void AddScore(Handle h, int points) { AddToTally("AddScore", &Team::score, h, points); }
int GetKills(Handle h) { return ReadTally(&Team::kills, h); }
int GetDeaths(Handle h) { return ReadTally(&Team::deaths, h); }
int GetScore(Handle h) { return ReadTally(&Team::score, h); }

// ---- teams and groups -------------------------------------------------------

void Ally(int a, int b) {
  World* w = W();
  if (!w || !TeamOk(a) || !TeamOk(b)) return;
  Note(*w, "Ally", {N(a), N(b)});
  // Alliance is set in both directions at once. a == b is accepted and leaves the team allied with
  // itself.
  w->teams[a].allied[b] = w->teams[b].allied[a] = true;
}

// A team stays allied with itself.
void UnAlly(int a, int b) {
  World* w = W();
  // a == b returns before logging, so no entry is written.
  if (!w || !TeamOk(a) || !TeamOk(b) || a == b) return;
  Note(*w, "UnAlly", {N(a), N(b)});
  w->teams[a].allied[b] = w->teams[b].allied[a] = false;
}

bool IsAlly(Handle a, Handle b) {
  World* w = W();
  const Object* x = Obj(w, a);
  const Object* y = Obj(w, b);
  // Uses each object's real team field, not the misreported team GetTeamNum may report.
  return x && y && w->teams[x->team].allied[y->team];
}

int WhichTeamGroup(int team) {
  World* w = W();
  return w ? w->GroupOf(team) : -1;
}

int GetFirstAlliedTeam(int team) {
  World* w = W();
  int group = w ? w->GroupOf(team) : -1;
  // A team in no group is its own first and last allied team. In group 1 with group size g, the
  // first team is 1 + g and the last is 2g.
  return group < 0 ? team : FirstTeamOfGroup(group);
}

int GetLastAlliedTeam(int team) {
  World* w = W();
  int group = w ? w->GroupOf(team) : -1;
  return group < 0 ? team : FirstTeamOfGroup(group) + kGroupSize - 1;
}

void SetMPTeamRace(int group, char race) {
  World* w = W();
  if (!w) return;
  Note(*w, "SetMPTeamRace", {N(group), Arg::Char(race)});
  for (int t = 0; t < kTeams; ++t) {
    // Checking group >= 0 keeps a negative group from matching teams that belong to no group.
    if (w->GroupOf(t) == group && group >= 0) w->teams[t].race = race;
  }
}

// ---- session ----------------------------------------------------------------

const char* GetVarItemStr(const char* name) {
  World* w = W();
  if (!w || !name) return "";
  auto it = w->sessionStrings.find(name);
  return it == w->sessionStrings.end() ? "" : it->second.c_str();
}

int GetCVarItemInt(int team, int item) {
  World* w = W();
  // Only item 0 is answered, with the team's group; any other item gives 0.
  if (!w || item != 0) return 0;
  return w->GroupOf(team);
}

void SetGravity(float gravity) {
  World* w = W();
  if (!w) return;
  Note(*w, "SetGravity", {F(gravity)});
  w->gravity = gravity;
}

// A command "<name> <whole number>" naming an interface integer the world
// holds sets it, as the game's console sets its variables.
void IFace_ConsoleCmd(const char* command, bool now) {
  World* w = W();
  if (!w) return;
  Note(*w, "IFace_ConsoleCmd", {S(command), B(now)});
  std::istringstream words(command ? command : "");
  std::string name, rest;
  long value = 0;
  // Needs exactly two words, the second a whole number. With a held "wave", "wave 3" sets it to 3,
  // while "wave 3 x" or "wave x" is ignored. The call is logged first either way, and `now` is
  // only logged.
  if (!(words >> name >> value) || (words >> rest)) return;
  auto held = w->ifaceInts.find(name);
  // Unknown names and values outside int's range leave everything unchanged.
  if (held != w->ifaceInts.end() && value >= INT_MIN && value <= INT_MAX) held->second = static_cast<int>(value);
}

void WantBotKillMessages() {
  World* w = W();
  if (!w) return;
  Note(*w, "WantBotKillMessages", {});
  // Only sets the world's flag.
  w->botKillMessages = true;
}
