// Objects: create, remove, exist, identify; position, motion, terrain, paths.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Calls.h"

using namespace qxs;
using namespace qxs::calls;

namespace qxs::calls {

float Distance(const Vector& a, const Vector& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The distance in the ground plane, with height ignored.
float FlatDistance(const Vector& a, float x, float z) {
  float dx = a.x - x, dz = a.z - z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace qxs::calls

namespace {

// Uses the terrain function when one is set, and otherwise the world's single flat height.
float Floor(const World& w, float x, float z) { return w.terrain ? w.terrain(x, z) : w.terrainHeight; }

// The compass heading the matrix faces, in degrees from 0 to 360 (0 faces +z,
// 90 faces +x), to two decimals.
double HeadingOf(const Matrix& m) {
  constexpr double kDegreesPerRadian = 57.29577951308232;
  // atan2 of x over z measures from +z toward +x, so front (-1,0,0) gives -90, which becomes 270.
  // The angle is rounded to hundredths before wrapping. The last check returns plain 0 for a zero
  // result, including the -0 that rounding a tiny negative angle gives.
  double degrees = std::atan2(static_cast<double>(m.front.x), static_cast<double>(m.front.z)) * kDegreesPerRadian;
  degrees = std::round(degrees * 100.0) / 100.0;
  if (degrees < 0.0) degrees += 360.0;
  return degrees >= 360.0 || degrees == 0.0 ? 0.0 : degrees;
}

// Logged as the ODF, the team, the place, the handle built (0 for none) and
// what more the call was given.
Handle BuildAndNote(World& w, const char* odf, int team, const Matrix& m, const Arg& where,
                    std::vector<Arg> more = {}) {
  Handle h = 0;
  // The build is noted before the plug-in hears of the object, so that what
  // its ObjectAdded does follows the build in the log.
  size_t at = w.log.Size();
  // The "0" at index 3 is a placeholder that SetArg replaces once Build returns. The extra
  // arguments follow it, such as the heading for a matrix build.
  std::vector<Arg> args = {S(odf), N(team), where, "0"};
  for (Arg& arg : more) args.push_back(std::move(arg));
  Note(w, "BuildObject", std::move(args));
  h = w.Build(odf ? odf : "", team, m);
  w.log.SetArg(at, 3, N(h));
  return h;
}

void CopyText(const std::string& text, char (&out)[kInfoTextSize]) {
  // Copies at most kInfoTextSize - 1 bytes and always terminates the string, so longer text is cut
  // off.
  size_t n = std::min(text.size(), static_cast<size_t>(kInfoTextSize - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

std::string WeaponClassOf(const World& w, const std::string& weapon) {
  // Reads the weapon's ODF, preferring [WeaponClass] classLabel over [GameObjectClass]. A label
  // "cannon" becomes "CLASS_CANNON". A missing file or an empty label gives "".
  const IniFile* ini = w.Files().Ini(FileStore::OdfFileName(weapon));
  if (!ini) return {};
  const std::string* label = ini->Find("WeaponClass", "classLabel");
  if (!label) label = ini->Find("GameObjectClass", "classLabel");
  if (!label || label->empty()) return {};
  std::string sig = "CLASS_";
  for (char c : *label) sig += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return sig;
}

}  // namespace

Handle BuildObject(const char* odf, int team, const char* path) {
  World* w = W();
  if (!w) return 0;
  const Path* p = path ? w->FindPath(path) : nullptr;
  if (!p || p->points.empty()) {
    Note(*w, "BuildObject", {S(odf), N(team), "path " + S(path), "0"});
    return 0;
  }
  Matrix m;
  // The object stands at the path's first point, on the terrain. An unknown or empty path is
  // logged with handle 0 and builds nothing.
  m.posit = Vector{p->points[0].first, Floor(*w, p->points[0].first, p->points[0].second), p->points[0].second};
  return BuildAndNote(*w, odf, team, m, "path " + S(path));
}

Handle BuildObject(const char* odf, int team, const Matrix& where) {
  World* w = W();
  return w ? BuildAndNote(*w, odf, team, where, Where(where.posit), {"heading " + F(HeadingOf(where))}) : 0;
}

Handle BuildObject(const char* odf, int team, const Vector& where) {
  World* w = W();
  if (!w) return 0;
  Matrix m;
  m.posit = where;
  return BuildAndNote(*w, odf, team, m, Where(where));
}

Handle BuildObject(const char* odf, int team, Handle at) {
  World* w = W();
  if (!w) return 0;
  const Object* o = Obj(w, at);
  if (!o || o->removing) {
    Note(*w, "BuildObject", {S(odf), N(team), "object " + N(at), "0"});
    return 0;
  }
  // Takes the other object's whole matrix, orientation included. An object being removed is
  // refused like a missing one.
  return BuildAndNote(*w, odf, team, o->where, "object " + N(at));
}

void RemoveObject(Handle h) {
  World* w = W();
  const Object* o = Obj(w, h);
  // The ODF is logged only when the object is found. A null from NoteOn stops the removal.
  if (!NoteOn(w, h, "RemoveObject", o ? std::vector<Arg>{N(h), o->odf} : std::vector<Arg>{N(h)})) return;
  w->Remove(h);
}

bool IsAround(Handle h) {
  World* w = W();
  const Object* o = Obj(w, h);
  // Counts an object whose health is gone as long as it is not being removed; IsAlive also needs
  // health above 0.
  return o && !o->removing;
}

bool IsAlive(Handle& h) {
  const Object* o = Obj(W(), h);
  return o && !o->removing && o->health > 0;
}

void SetLifespan(Handle h, float seconds) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetLifespan", {N(h), F(seconds)});
  if (!o) return;
  // A negative lifespan is none: the object stays until something destroys it.
  o->lifespanEnd = seconds < 0.0f ? -1.0f : w->Time() + seconds;
}

void SetNoScrapFlagByHandle(Handle h) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetNoScrapFlagByHandle", {N(h)});
  if (!o) return;
  o->noScrap = true;
}

void PreloadODF(const char* odf) {
  World* w = W();
  if (!w || !odf) return;
  // Stored lowercased, so the same ODF in any case is kept once; the log keeps the spelling given.
  w->preloaded.insert(Lower(odf));
  Note(*w, "PreloadODF", {S(odf)});
}

bool GetObjInfo(Handle h, ObjectInfoType type, char (&out)[kInfoTextSize]) {
  // Clearing the output first means every false return leaves an empty string.
  out[0] = '\0';
  World* w = W();
  const Object* o = Obj(w, h);
  if (!o) return false;
  int t = static_cast<int>(type);
  std::string text;
  if (t == InfoOdfName) {
    text = o->rawName;
  } else if (t == InfoOdfFile) {
    text = FileStore::OdfFileName(o->odf);
  } else if (t == InfoClass) {
    text = o->classSig;
  } else if (t >= InfoWeapon0 && t < InfoWeapon0 + kWeaponSlots) {
    text = o->weapons[t - InfoWeapon0];
  } else if (t >= InfoWeaponFile0 && t < InfoWeaponFile0 + kWeaponSlots) {
    const std::string& weapon = o->weapons[t - InfoWeaponFile0];
    if (!weapon.empty()) text = FileStore::OdfFileName(weapon);
  } else if (t >= InfoItemClass0 && t < InfoItemClass0 + kWeaponSlots) {
    text = WeaponClassOf(*w, o->weapons[t - InfoItemClass0]);
  } else {
    return false;
  }
  CopyText(text, out);
  // True only when some text was found.
  return !text.empty();
}

const char* GetLabel(Handle h) {
  const Object* o = Obj(W(), h);
  return o ? o->label.c_str() : "";
}

Handle GetHandle(const char* label) {
  World* w = W();
  return w && label ? w->FindByLabel(label) : 0;
}

int GetTeamNum(Handle h) {
  World* w = W();
  const Object* o = Obj(w, h);
  if (!o) return 0;
  // A handle listed in misreportedTeams reports that team instead of its real one.
  auto misreported = w->misreportedTeams.find(h);
  return misreported == w->misreportedTeams.end() ? o->team : misreported->second;
}

void SetTeamNum(Handle h, int team) {
  World* w = W();
  if (!NoteOn(w, h, "SetTeamNum", {N(h), N(team)})) return;
  // Changed through the world rather than by writing the object's team field.
  w->SetTeam(h, team);
}

char GetRace(Handle h) {
  const Object* o = Obj(W(), h);
  return o ? o->race : 0;
}

char GetRaceOfTeam(int team) {
  World* w = W();
  return w && TeamOk(team) ? w->teams[team].race : 0;
}

void GetPosition(Handle h, Matrix& out) {
  const Object* o = Obj(W(), h);
  // A missing object gives a default matrix or vector.
  out = o ? o->where : Matrix{};
}

void GetPosition(Handle h, Vector& out) {
  const Object* o = Obj(W(), h);
  out = o ? o->where.posit : Vector{};
}

// Logged with the new position and the direction the object now faces.
void SetPosition(Handle h, const Matrix& where) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetPosition", {N(h), Where(where.posit), Where(where.front)});
  if (!o) return;
  o->where = where;
}

void SetVectorPosition(Handle h, const Vector& where) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetVectorPosition", {N(h), Where(where)});
  if (!o) return;
  // Only the position changes; the orientation is kept.
  o->where.posit = where;
}

void SetPosition(Handle h, const char* path) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetPosition", {N(h), "path " + S(path)});
  if (!o) return;
  const Path* p = path ? w->FindPath(path) : nullptr;
  // The call is logged even when the path is missing, and the object then stays where it was.
  // Otherwise only the position changes, with y taken from the terrain.
  if (!p || p->points.empty()) return;
  const auto [x, z] = p->points[0];
  o->where.posit = Vector{x, Floor(*w, x, z), z};
}

Vector GetVelocity(Handle h) {
  const Object* o = Obj(W(), h);
  return o ? o->velocity : Vector{};
}

void SetVelocity(Handle h, const Vector& velocity) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetVelocity", {N(h), Where(velocity)});
  if (!o) return;
  o->velocity = velocity;
}

float TerrainFindFloor(float x, float z) {
  World* w = W();
  return w ? Floor(*w, x, z) : 0.0f;
}

Vector GetPositionNear(const Vector& centre, float minRadius, float maxRadius) {
  World* w = W();
  if (!w) return centre;
  float angle = w->Random(6.2831853f);
  // A maximum below the minimum clamps to the minimum. With a minimum of 10, a maximum of 30 and a
  // draw of 5, the radius is 15. Without a world, the centre comes back unchanged.
  float radius = minRadius + w->Random(std::max(0.0f, maxRadius - minRadius));
  Vector p{centre.x + radius * std::cos(angle), 0.0f, centre.z + radius * std::sin(angle)};
  p.y = Floor(*w, p.x, p.z);
  return p;
}

// Power-ups are the objects whose class begins "CLASS_POWERUP", and what else
// an armory launches: weapon crates, day wreckers and nav beacons.
static bool IsPowerupClass(const std::string& classSig) {
  // rfind from position 0 tests for a prefix, so every class beginning "CLASS_POWERUP" matches.
  return classSig.rfind("CLASS_POWERUP", 0) == 0 || classSig == "CLASS_WEAPON" || classSig == "CLASS_DAYWRECKER" ||
         classSig == "CLASS_NAVBEACON";
}

// The nearest object other than h within the radius whose class passes the
// first test and which passes the second; of two as near, the later built.
template <typename ClassTest, typename Test>
static Handle NearestWithin(Handle h, float radius, ClassTest classPasses, Test passes) {
  World* w = W();
  const Object* from = Obj(w, h);
  if (!from) return 0;
  Handle best = 0;
  // Starting at the radius skips anything farther away, and with nothing in range the result is 0.
  float bestDistance = radius;
  for (const auto& [classSig, members] : w->ObjectsByClass()) {
    if (!classPasses(classSig)) continue;
    for (const Object* o : members) {
      if (o->handle == h) continue;
      const float d = Distance(from->where.posit, o->where.posit);
      // On equal distance, a lower handle than the current best is skipped. The object test runs
      // last, only on objects that would otherwise win.
      if (d > bestDistance || (d == bestDistance && o->handle < best) || !passes(*o)) continue;
      bestDistance = d;
      best = o->handle;
    }
  }
  return best;
}

Handle GetNearestPowerup(Handle h, bool, float radius) {
  // The bool argument is ignored.
  return NearestWithin(h, radius, IsPowerupClass, [](const Object&) { return true; });
}

Handle GetNearestPerson(Handle h, bool, float radius) {
  return NearestWithin(h, radius, IsPersonClass,
                       [](const Object& o) { return o.health > 0 && !o.dying && !o.removing; });
}

int CountUnitsNearObject(Handle h, float radius, int team, const char* odf) {
  World* w = W();
  const Object* from = Obj(w, h);
  if (!from) return 0;
  // Called per listed building and team per frame: only that team's objects
  // around the building, by their search entries.
  const bool anyName = !odf || !*odf;
  const std::uint32_t wanted = anyName ? 0 : w->NameNumber(odf);
  // NameNumber gives 0 for a name it never numbered.
  if (!anyName && wanted == 0) return 0;  // nothing was ever built under that name
  const Vector centre = from->where.posit;
  int count = 0;
  w->ForEachNear(team, centre, radius, [&](const NearEntry& e) {
    if (e.handle == h) return;
    // Each entry's stored position is checked against the exact radius, and h itself is never
    // counted.
    if (Distance(centre, e.at) > radius) return;
    if (!anyName && e.name != wanted) return;
    ++count;
  });
  return count;
}

bool GetPathPoints(const char* path, int& count, float* xzPairs) {
  World* w = W();
  const Path* p = w && path ? w->FindPath(path) : nullptr;
  if (!p) {
    count = 0;
    return false;
  }
  int available = static_cast<int>(p->points.size());
  if (!xzPairs) {
    count = available;
    return true;
  }
  // `count` is the buffer's capacity in pairs, and the buffer needs 2 × count floats. For a
  // 5-point path, a count of 3 returns 3 pairs and a count of 8 returns 5. A null buffer only asks
  // for the count.
  int n = std::clamp(count, 0, available);
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    xzPairs[2 * i] = p->points[i].first;
    xzPairs[2 * i + 1] = p->points[i].second;
  }
  count = n;
  return true;
}

void GetAiPaths(int& count, const char* const*& names) {
  // The names stay valid until the next call, which replaces them; without a world, count is 0.
  static std::vector<std::string> storage;
  static std::vector<const char*> pointers;
  World* w = W();
  storage = w ? w->PathNames() : std::vector<std::string>{};
  pointers.clear();
  for (const std::string& s : storage) pointers.push_back(s.c_str());
  count = static_cast<int>(pointers.size());
  names = pointers.data();
}
