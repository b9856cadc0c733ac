#include "World.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "TextLines.h"

namespace qxs {

namespace {

World* gCurrent = nullptr;

std::string Upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

int IntKey(const IniFile* ini, const char* section, const char* key, int fallback) {
  const std::string* v = ini ? ini->Find(section, key) : nullptr;
  if (!v) return fallback;
  char* end = nullptr;
  long value = std::strtol(v->c_str(), &end, 10);
  return end == v->c_str() ? fallback : static_cast<int>(std::clamp<long>(value, -1000000000L, 1000000000L));
}

std::string StringKey(const IniFile* ini, const char* section, const char* key) {
  const std::string* v = ini ? ini->Find(section, key) : nullptr;
  return v ? *v : std::string();
}

// "CLASS_" and the label in capitals; none for no label.
std::string ClassOfLabel(std::string_view label) { return label.empty() ? std::string() : "CLASS_" + Upper(label); }

}  // namespace

World* Current() { return gCurrent; }
void Install(World* world) { gCurrent = world; }

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

bool IsPersonClass(std::string_view classSig) { return SameIgnoringCase(classSig, "CLASS_PERSON"); }

bool IsCraftClass(std::string_view classSig) {
  // clang-format off
  static constexpr std::string_view kCraft[] = {
      "CLASS_APC",         "CLASS_ARMORY_VEHICLE", "CLASS_ARTILLERY",      "CLASS_ASSAULTTANK",
      "CLASS_BOMBER",      "CLASS_COMMVEHICLE",    "CLASS_CONSTRUCTIONRIG", "CLASS_CRAFT",
      "CLASS_DEPLOYABLE",  "CLASS_HOWITZER",       "CLASS_MINELAYER",       "CLASS_MORPHTANK",
      "CLASS_RECYCLERVEHICLE", "CLASS_SCAVENGER",  "CLASS_SCAVENGERH",      "CLASS_SERVICE",
      "CLASS_SERVICEH",    "CLASS_TRACKEDDEPLOYABLE", "CLASS_TRACKEDVEHICLE", "CLASS_TUG",
      "CLASS_TURRETTANK",  "CLASS_WALKER",         "CLASS_WINGMAN",         "CLASS_AIR",
      "CLASS_SATELLITE"};
  // clang-format on
  for (std::string_view craft : kCraft) {
    if (SameIgnoringCase(classSig, craft)) return true;
  }
  return false;
}

std::uint8_t KindsOfClass(std::string_view classSig) {
  std::uint8_t kinds = 0;
  if (IsCraftClass(classSig)) kinds |= kCraftKind;
  if (IsPersonClass(classSig)) kinds |= kPersonKind;
  if (classSig == "CLASS_CAMERAPOD") kinds |= kCameraPodKind;
  return kinds;
}

// Which team slot an object of a class takes when it enters the world (0: none).
int TeamSlotOfClass(std::string_view classSig) {
  // clang-format off
  static const std::map<std::string, int> kSlots = {
      {"CLASS_RECYCLER", 1},  {"CLASS_RECYCLERVEHICLE", 1}, {"CLASS_FACTORY", 2},
      {"CLASS_ARMORY", 3},    {"CLASS_CONSTRUCTIONRIG", 4}, {"CLASS_BARRACKS", 9},
      {"CLASS_COMMTOWER", 10}, {"CLASS_SUPPLYDEPOT", 11},   {"CLASS_SILO", 12},
      {"CLASS_TELEPORTAL", 13}, {"CLASS_POWERED", 14}};
  // clang-format on
  auto it = kSlots.find(Upper(classSig));
  return it == kSlots.end() ? 0 : it->second;
}

World::World() : files_(std::make_shared<FileStore>()), random_(12345u) {
  for (int t = 0; t < kTeams; ++t) teams[t].allied[t] = true;
  ifaceInts["options.play.taunts"] = 1;  // the player's option, on as the game ships it
}

// ---------------------------------------------------------------- map set-up

bool World::LoadSharedData(const std::string& folder) { return files_->AddFolder(folder) > 0; }

bool World::LoadMapFolder(const std::string& folder) {
  if (files_->AddFolder(folder) == 0) return false;
  // A folder without a map description is a bare map; anything of that name
  // that is not a small file (a folder, a link to a device, a FIFO) is refused.
  const std::string path = folder + "/map.txt";
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
  std::string text, why;
  if (!ReadHandWrittenFile(path, "a map description", text, &why)) {
    console.push_back(why);
    return false;
  }
  TextLines lines(text);
  std::string_view line;
  bool ok = true;
  while (lines.Next(line)) {
    std::string error;
    if (!AddMapLine(std::string(line), &error)) {
      console.push_back("map.txt:" + std::to_string(lines.Number()) + ": " + error);
      ok = false;
    }
  }
  if (lines.Why().empty()) return ok;
  console.push_back("map.txt:" + std::to_string(lines.Number()) + ": " + lines.Why());
  return false;
}

void World::AddPath(const std::string& name, std::vector<std::pair<float, float>> points) {
  auto known = pathIndex_.find(name);
  if (known != pathIndex_.end()) {
    paths_[known->second].points = std::move(points);
    return;
  }
  pathIndex_.emplace(name, paths_.size());
  paths_.push_back(Path{name, std::move(points)});
}

const Path* World::FindPath(std::string_view name) const {
  auto known = pathIndex_.find(name);
  return known == pathIndex_.end() ? nullptr : &paths_[known->second];
}

std::vector<std::string> World::PathNames() const {
  std::vector<std::string> names;
  for (const Path& p : paths_) names.push_back(p.name);
  return names;
}

Handle World::PlaceMapObject(const std::string& odf, int team, const Matrix& where, const std::string& label) {
  Handle h = Create(odf, team, where, label);
  if (!h) return 0;
  for (Handle tap : CreateTaps(h)) mapObjects_.push_back(tap);
  mapObjects_.push_back(h);
  return h;
}

// ------------------------------------------------------------------- objects

Object* World::Find(Handle h) {
  Object* o = objects_.Find(h);
  if (o) index_.Touch(*o);
  return o;
}

World::ObjectTable& World::ObjectTable::operator=(const ObjectTable& other) {
  if (this == &other) return *this;
  Clear();
  for (const Object* o : other.InOrder()) Insert(*o);
  return *this;
}

// Handles are given out in increasing order, so a new object goes at the end
// of the walk; one with a lower handle (never given out by the world) finds
// its place.
Object& World::ObjectTable::Insert(Object o) {
  const auto h = static_cast<size_t>(o.handle);
  if (h >= byHandle_.size()) byHandle_.resize(std::max(h + 1, byHandle_.size() * 2));
  byHandle_[h] = std::make_unique<Object>(std::move(o));
  Object* stored = byHandle_[h].get();
  stored->filed = Object::Filed{};
  const Object* last = inOrder_.empty() ? nullptr : inOrder_.back();
  if (last && last->handle > stored->handle) {
    CloseGaps();
    auto at = std::upper_bound(inOrder_.begin(), inOrder_.end(), stored->handle,
                               [](Handle handle, const Object* other) { return handle < other->handle; });
    at = inOrder_.insert(at, stored);
    for (auto k = at; k != inOrder_.end(); ++k) (*k)->filed.orderAt = static_cast<size_t>(k - inOrder_.begin());
    return *stored;
  }
  stored->filed.orderAt = inOrder_.size();
  inOrder_.push_back(stored);
  return *stored;
}

void World::ObjectTable::Erase(Handle h) {
  Object* o = Find(h);
  if (!o) return;
  const size_t k = o->filed.orderAt;
  if (k < inOrder_.size() && inOrder_[k] == o) {
    inOrder_[k] = nullptr;
    ++erased_;
  }
  byHandle_[static_cast<size_t>(h)].reset();
}

void World::ObjectTable::CloseGaps() const {
  size_t kept = 0;
  for (Object* o : inOrder_) {
    if (!o) continue;
    o->filed.orderAt = kept;
    inOrder_[kept++] = o;
  }
  inOrder_.resize(kept);
  erased_ = 0;
}

void World::ObjectTable::Clear() {
  byHandle_.clear();
  inOrder_.clear();
  erased_ = 0;
}

Handle World::FindByLabel(std::string_view label) const {
  if (label.empty()) return 0;
  const auto group = Index().byLabel.find(Lower(label));
  if (group == Index().byLabel.end()) return 0;
  // Of objects sharing a label, the first built.
  Handle first = 0;
  for (const Object* o : group->second) {
    if (!first || o->handle < first) first = o->handle;
  }
  return first;
}

void World::SearchIndex::Clear() {
  everyObjectTouched = false;
  for (auto& m : byTeam) m.clear();
  byClass.clear();
  byLabel.clear();
  for (int t = 0; t < kTeams; ++t) {
    squares[t].clear();
    offGrid[t].clear();
    minX[t] = minZ[t] = 0;
    maxX[t] = maxZ[t] = -1;
  }
  touched.clear();
  built = false;
}

void World::SearchIndex::Add(Object& o) {
  if (!built) return;
  const Object* member = &o;
  Enter(byTeam[o.team], member, &Object::Filed::teamAt);
  Enter(byClass[o.classSig], member, &Object::Filed::classAt);
  if (!o.label.empty()) Enter(byLabel[Lower(o.label)], member, &Object::Filed::labelAt);
  File(o);
}

void World::SearchIndex::Drop(Object& o) {
  if (!built) return;
  Leave(byTeam[o.team], o, &Object::Filed::teamAt);
  Leave(byClass, o.classSig, o, &Object::Filed::classAt);
  if (!o.label.empty()) Leave(byLabel, Lower(o.label), o, &Object::Filed::labelAt);
  Unfile(o);
  if (o.filed.touched) {
    o.filed.touched = false;
    Leave(touched, o, &Object::Filed::touchedAt);
  }
}

NearEntry World::SearchIndex::EntryOf(Object& o) {
  return NearEntry{o.where.posit, o.handle, &o, o.name, o.kinds, !o.removing, o.health > 0};
}

// Files the object in its team's grid by where it stands now, with what its
// search entry says of it.
void World::SearchIndex::File(Object& o) {
  Object::Filed& f = o.filed;
  const Vector& p = o.where.posit;
  const bool onGrid = grid::OnGrid(p);
  const int x = onGrid ? grid::SquareOf(p.x) : 0, z = onGrid ? grid::SquareOf(p.z) : 0;
  const std::int64_t key = grid::Key(x, z);
  if (f.inGrid && f.team == o.team && f.outside == !onGrid && (!onGrid || f.cell == key)) {
    (*f.place)[f.slot] = EntryOf(o);
    return;
  }
  Unfile(o);
  f.inGrid = true;
  f.team = o.team;
  f.outside = !onGrid;
  f.cell = key;
  // A square keeps its place in the map until it is emptied and erased.
  f.place = onGrid ? &squares[o.team][key] : &offGrid[o.team];
  f.slot = static_cast<std::uint32_t>(f.place->size());
  f.place->push_back(EntryOf(o));
  if (!onGrid) return;
  if (maxX[o.team] < minX[o.team]) {
    minX[o.team] = maxX[o.team] = x;
    minZ[o.team] = maxZ[o.team] = z;
    return;
  }
  minX[o.team] = std::min(minX[o.team], x);
  maxX[o.team] = std::max(maxX[o.team], x);
  minZ[o.team] = std::min(minZ[o.team], z);
  maxZ[o.team] = std::max(maxZ[o.team], z);
}

// The entry's place goes to the last entry of its square (or list).
void World::SearchIndex::Unfile(Object& o) {
  Object::Filed& f = o.filed;
  if (!f.inGrid) return;
  f.inGrid = false;
  std::vector<NearEntry>& entries = *f.place;
  if (f.slot + 1 != entries.size()) {
    entries[f.slot] = entries.back();
    entries[f.slot].object->filed.slot = f.slot;
  }
  entries.pop_back();
  if (!f.outside && entries.empty()) squares[f.team].erase(f.cell);
}

void World::SearchIndex::Touch(Object& o) {
  if (!built || everyObjectTouched || o.filed.touched) return;
  o.filed.touched = true;
  Enter(touched, &o, &Object::Filed::touchedAt);
}

void World::SearchIndex::Refile(const std::vector<Object*>& every) {
  for (Object* o : touched) {
    o->filed.touched = false;
    if (!everyObjectTouched) File(*o);
  }
  touched.clear();
  if (!everyObjectTouched) return;
  everyObjectTouched = false;
  for (Object* o : every) File(*o);
}

void World::SearchIndex::Leave(ObjectGroups& groups, const std::string& key, const Object& o, Place at) {
  auto group = groups.find(key);
  if (group == groups.end()) return;
  Leave(group->second, o, at);
  if (group->second.empty()) groups.erase(group);
}

const World::SearchIndex& World::Index() const {
  if (!index_.built) {
    index_.Clear();
    index_.built = true;
    for (Object* o : objects_.InOrder()) index_.Add(*o);
  }
  return index_;
}

const World::SearchIndex& World::GridIndex() const {
  Index();
  index_.Refile(objects_.InOrder());
  return index_;
}

void World::RefileAll() {
  if (index_.built) index_.everyObjectTouched = true;
}

std::uint32_t World::NameNumber(std::string_view rawName) const {
  const auto known = nameNumbers_.find(Lower(rawName));
  return known == nameNumbers_.end() ? 0 : known->second;
}

void World::SetClass(Object& o, std::string classSig) {
  o.kinds = KindsOfClass(classSig);
  o.classSig = std::move(classSig);
}

const std::vector<const Object*>& World::TeamObjects(int team) const {
  static const std::vector<const Object*> kNone;
  return team < 0 || team >= kTeams ? kNone : Index().byTeam[team];
}

const World::ObjectGroups& World::ObjectsByClass() const { return Index().byClass; }

void World::Reindex(Object& o, int team) {
  index_.Drop(o);
  o.team = team;
  index_.Add(o);
}

std::vector<Handle> World::Handles() const {
  std::vector<Handle> out;
  out.reserve(objects_.Size());
  for (const Object* o : objects_.InOrder()) out.push_back(o->handle);
  return out;
}

const IniFile* World::OdfOf(const Object& o) const { return files_->Ini(FileStore::OdfFileName(o.odf)); }

Handle World::Create(std::string_view name, int team, const Matrix& where, const std::string& label) {
  if (name.empty()) return 0;
  std::string odf(name);
  if (!files_->OdfExists(odf)) {
    odf = odf.substr(0, odf.find(':'));
    if (!files_->OdfExists(odf)) return 0;
  }
  const IniFile* ini = files_->Ini(FileStore::OdfFileName(odf));
  Object o;
  o.handle = NewHandle();
  o.rawName = std::string(name.substr(0, kInfoTextSize - 1));
  o.name =
      nameNumbers_.try_emplace(Lower(o.rawName), static_cast<std::uint32_t>(nameNumbers_.size() + 1)).first->second;
  o.odf = odf;
  // A deployable comes out packed up: the class its ODF names for that.
  const std::string packedLabel = StringKey(ini, "GameObjectClass", "undeployedClass");
  SetClass(o, ClassOfLabel(packedLabel.empty() ? StringKey(ini, "GameObjectClass", "classLabel") : packedLabel));
  o.label = label;
  o.team = std::clamp(team, 0, kTeams - 1);
  o.race = static_cast<char>(std::tolower(static_cast<unsigned char>(odf[0])));
  o.where = where;
  o.maxHealth = std::max(0, IntKey(ini, "GameObjectClass", "maxHealth", 1000));
  o.health = o.maxHealth;
  o.maxAmmo = std::max(0, IntKey(ini, "GameObjectClass", "maxAmmo", 0));
  o.ammo = o.maxAmmo;
  for (int s = 0; s < kWeaponSlots; ++s) {
    std::string n = std::to_string(s + 1);
    o.weapons[s] = StringKey(ini, "GameObjectClass", ("weaponName" + n).c_str());
    o.hardpoints[s] = StringKey(ini, "GameObjectClass", ("weaponHard" + n).c_str());
  }
  o.pilot = o.IsCraft();
  if (o.classSig == "CLASS_LANDER") o.landingFrames = std::max(1, landerFrames);
  o.bornAt = time_;
  Handle h = o.handle;
  Object& stored = objects_.Insert(std::move(o));
  index_.Add(stored);
  TakeTeamSlot(stored);
  return h;
}

// A building's taps are objects of their own, made with it: [GameObjectClass]
// "tapOdf1" to "tapOdf8" of its ODF name the ODFs of its taps 0 to 7. A tap has
// no taps of its own.
std::vector<Handle> World::CreateTaps(Handle h) {
  std::vector<Handle> made;
  const Object* building = Find(h);
  if (!building) return made;
  const IniFile* ini = OdfOf(*building);
  const int team = building->team;
  const Matrix where = building->where;
  for (int i = 0; i < kTaps; ++i) {
    std::string tapOdf = StringKey(ini, "GameObjectClass", ("tapOdf" + std::to_string(i + 1)).c_str());
    Handle tap = Create(tapOdf, team, where, "");
    if (!tap) continue;
    Find(h)->taps[i] = tap;
    made.push_back(tap);
  }
  return made;
}

// A deployable holds its team's slot packed up as much as deployed.
void World::TakeTeamSlot(Object& o) {
  int slot = TeamSlotOfClass(ClassWhen(o, true));
  if (slot == 0 || o.team == 0) return;
  Handle& held = teams[o.team].slots[slot];
  if (held == 0 || !Find(held)) {
    held = o.handle;
    o.teamSlot = slot;
  }
}

Handle World::Build(std::string_view odf, int team, const Matrix& where) {
  Handle h = Create(odf, team, where, "");
  if (!h) return 0;
  std::vector<Handle> taps = CreateTaps(h);
  if (!plugin_) return h;
  for (Handle tap : taps) {
    if (Find(tap)) plugin_->ObjectAdded(tap);
  }
  if (Find(h)) plugin_->ObjectAdded(h);
  return h;
}

void World::Remove(Handle h) {
  Object* o = Find(h);
  if (!o || o->removing) return;
  o->removing = true;
  if (plugin_) plugin_->ObjectRemoved(h);
  for (Team& t : teams) {
    if (t.player == h) t.player = 0;
    for (Handle& s : t.slots) {
      if (s == h) s = 0;
    }
  }
  // What it carried keeps its handle: handles are never given out again, so
  // a carrier that is gone is no carrier (MoveCarriedObjects lets go of it).
  index_.Drop(*o);
  objects_.Erase(h);
}

void World::Kill(Handle h, Handle killer) {
  if (Destroy(h, killer, false)) Remove(h);
}

void World::KillInPlace(Handle h, Handle killer) { Destroy(h, killer, true); }

// Health 0 and the loss reported; false for an object gone or already destroyed.
bool World::Destroy(Handle h, Handle killer, bool stays) {
  Object* o = Find(h);
  if (!o || o->dying || o->removing) return false;
  o->dying = true;
  o->health = 0;
  if (killer && killer != h) o->whoShotMe = killer;
  std::vector<Arg> args = {Arg::Int(h), o->odf, Arg::Int(killer)};
  if (stays) args.push_back("stays");
  log.Add(frame_, time_, "~Killed", std::move(args));
  ReportLoss(h, killer);
  return true;
}

// One rule for every loss: a person (a pilot on foot) is reported through
// PersonKillNotice; a player's own craft lost to nobody or to itself through
// OwnLoss; every other object, a player's craft killed by another included,
// through KillNotice. When the plug-in answers 0 for a player's craft, the
// pilot comes out of the wreck and walks on as that player.
void World::ReportLoss(Handle h, Handle killer) {
  if (!plugin_) return;
  const int team = PlayerTeamOf(h);
  const bool person = Find(h)->IsPerson();
  const bool ownLoss = !person && team >= 0 && (killer == 0 || killer == h);
  int answer = 0;
  const char* call = "~KillNotice";
  if (person) {
    call = "~PersonKillNotice";
    answer = plugin_->PersonKillNotice(h, killer);
  } else if (ownLoss) {
    call = "~OwnLoss";
    answer = plugin_->OwnLoss(h);
  } else {
    answer = plugin_->KillNotice(h, killer);
  }
  log.Add(frame_, time_, call, {std::to_string(h), std::to_string(killer), std::to_string(answer)});
  const Object* craft = Find(h);
  if (answer == 0 && !person && team >= 0 && craft && Player(team) == h) EjectPilot(team, *craft);
}

// The pilot of the craft's pilot class when that ODF exists, else "aspilo",
// at the craft's place.
Handle World::BuildPilotOf(const Object& craft, int team) {
  const Matrix at = craft.where;
  const std::string pilotClass = craft.pilotClass;
  Handle pilot = pilotClass.empty() ? 0 : Build(pilotClass, team, at);
  if (!pilot) pilot = Build("aspilo", team, at);
  return pilot;
}

// The craft's pilot, now the team's player.
Handle World::EjectPilot(int team, const Object& craft) {
  const Handle pilot = BuildPilotOf(craft, team);
  if (!pilot) return 0;
  SetPlayer(team, pilot);
  log.Add(frame_, time_, "~Ejected", {std::to_string(team), std::to_string(pilot)});
  return pilot;
}

Handle World::HopOut(int team) {
  Object* craft = Find(Player(team));
  if (!craft || craft->IsPerson()) return 0;
  craft->pilot = false;
  return EjectPilot(team, *craft);
}

Handle World::BailOut(Handle h) {
  Object* craft = Find(h);
  if (!craft || !craft->pilot || craft->IsPerson()) return 0;
  const int team = PlayerTeamOf(h);
  if (team >= 0) return HopOut(team);
  craft->pilot = false;
  const Handle pilot = BuildPilotOf(*craft, craft->team);
  log.Add(frame_, time_, "~BailedOut", {std::to_string(h), std::to_string(pilot)});
  return pilot;
}

bool World::Board(Handle pilot, Handle h) {
  const Object* person = Find(pilot);
  Object* craft = Find(h);
  if (!person || !craft || pilot == h || !person->IsPerson() || person->health <= 0) return false;
  if (PlayerTeamOf(pilot) >= 0) return false;  // a player takes a craft through EnterCraft
  if (!craft->IsCraft() || craft->pilot || craft->health <= 0 || PlayerTeamOf(h) >= 0) return false;
  craft->pilot = true;
  craft->pilotClass = person->odf;
  const int team = person->team;
  log.Add(frame_, time_, "~Boarded", {std::to_string(pilot), std::to_string(h)});
  Remove(pilot);
  if (Find(h) && Find(h)->team != team) SetTeam(h, team);
  return true;
}

void World::LeavePlayer(int team) {
  if (team < 0 || team >= kTeams) return;
  log.Add(frame_, time_, "~Left", {std::to_string(team), teams[team].playerName});
  teams[team].inSession = false;
  Handle h = teams[team].player;
  teams[team].player = 0;
  Remove(h);
}

int World::PlayerTeamOf(Handle h) const {
  for (int t = 0; h && t < kTeams; ++t) {
    if (teams[t].player == h) return t;
  }
  return -1;
}

void World::AddScore(int team, int points) {
  if (team < 0 || team >= kTeams) return;
  log.Add(frame_, time_, "~Scored", {std::to_string(team), std::to_string(points)});
  teams[team].score = AddToCount(teams[team].score, points);
}

void World::Damage(Handle h, float amount, Handle shooter) {
  Object* o = Find(h);
  if (!o) return;
  if (shooter) {
    o->whoShotMe = shooter;
    const Object* s = Find(shooter);
    if (s && !teams[o->team].allied[s->team]) o->lastEnemyShotAt = time_;
  }
  if (o->indestructible || o->dying) return;  // a destroyed object stays at 0
  double left = static_cast<double>(o->health) - static_cast<double>(amount);
  if (!(left > 0.0)) {  // also catches NaN damage
    // Damage with no shooter of its own is the last shooter's kill, as long
    // as that is another object still around.
    Handle killer = shooter;
    if (!killer && o->whoShotMe != h && Find(o->whoShotMe)) killer = o->whoShotMe;
    Kill(h, killer);
    return;
  }
  o->health = static_cast<int>(std::min(left, static_cast<double>(o->maxHealth)));
}

void World::SetTeam(Handle h, int team) {
  Object* o = Find(h);
  if (!o) return;
  team = std::clamp(team, 0, kTeams - 1);
  if (o->teamSlot && teams[o->team].slots[o->teamSlot] == h) teams[o->team].slots[o->teamSlot] = 0;
  o->teamSlot = 0;
  Reindex(*o, team);
  TakeTeamSlot(*o);
}

void World::SetTeamScrap(int team, int scrap, int capacity) {
  if (team < 0 || team >= kTeams) return;
  Team& t = teams[team];
  if (capacity >= 0) t.fixedScrapCapacity = capacity;
  t.scrap = std::clamp(scrap, 0, ScrapCapacity(team));
}

void World::SetPilotAboard(Handle h, bool aboard) {
  Object* o = Find(h);
  if (!o) return;
  o->pilot = aboard;
  log.Add(frame_, time_, aboard ? "~PilotIn" : "~PilotOut", {std::to_string(h)});
}

void World::FinishOrder(Handle h) {
  Object* o = Find(h);
  if (!o) return;
  o->command = 0;
  o->who = 0;
  o->commandPath.clear();
  log.Add(frame_, time_, "~Idle", {std::to_string(h)});
}

void World::TouchDown(Handle h) {
  Object* o = Find(h);
  if (!o) return;
  o->where.posit.y = FloorAt(o->where.posit.x, o->where.posit.z);
  if (o->landingFrames > 0) o->landingFrames = 0;  // a lander set down ends its descent
  SetDeployed(h, true);
  log.Add(frame_, time_, "~TouchDown", {std::to_string(h)});
}

void World::SetDeployed(Handle h, bool deployed) {
  Object* o = Find(h);
  if (!o) return;
  o->deployCountdown = -1;
  o->undeploying = false;
  ApplyDeployment(*o, deployed);
}

// The class an object reports deployed or packed up. A deployable whose ODF
// names [GameObjectClass] "undeployedClass" reports that class packed up and
// its "classLabel" class deployed; without the key a recycler packs up into a
// recycler vehicle, and any other object keeps its class.
std::string World::ClassWhen(const Object& o, bool deployed) const {
  const IniFile* ini = OdfOf(o);
  const std::string packedLabel = StringKey(ini, "GameObjectClass", "undeployedClass");
  if (!packedLabel.empty())
    return ClassOfLabel(deployed ? StringKey(ini, "GameObjectClass", "classLabel") : packedLabel);
  if (deployed && o.classSig == "CLASS_RECYCLERVEHICLE") return "CLASS_RECYCLER";
  if (!deployed && o.classSig == "CLASS_RECYCLER") return "CLASS_RECYCLERVEHICLE";
  return o.classSig;
}

// Every deploy and undeploy comes here, whoever asked for it: the object's
// class follows, and the searches by class find it under its new one.
void World::ApplyDeployment(Object& o, bool deployed) {
  o.deployed = deployed;
  std::string now = ClassWhen(o, deployed);
  if (now == o.classSig) return;
  index_.Drop(o);
  SetClass(o, std::move(now));
  index_.Add(o);
  log.Add(frame_, time_, "~Class", {std::to_string(o.handle), o.classSig});
}

Handle World::Unfold(Handle h, std::string_view buildingOdf) {
  const Object* o = Find(h);
  if (!o || !files_->OdfExists(buildingOdf)) return 0;
  const Matrix where = o->where;
  const int team = o->team;
  log.Add(frame_, time_, "~Unfold", {std::to_string(h), std::string(buildingOdf)});
  Remove(h);
  return Build(buildingOdf, team, where);
}

void World::SetPlayer(int team, Handle h) {
  if (team < 0 || team >= kTeams) return;
  teams[team].player = h;
}

void World::EnterCraft(Handle craft) {
  Object* o = Find(craft);
  if (!o) return;
  if (o->IsCraft()) o->pilot = true;
  if (o->team != localTeam) SetTeam(craft, localTeam);
  const Handle before = LocalPlayer();
  SetPlayer(localTeam, craft);
  if (before != craft && Find(before) && Find(before)->IsPerson()) Remove(before);
}

Handle World::Player(int team) const {
  if (team < 0 || team >= kTeams) return 0;
  Handle h = teams[team].player;
  return Find(h) ? h : 0;
}

void World::JoinPlayer(int id, int team, const std::string& name) {
  if (team < 0 || team >= kTeams) return;
  Team& t = teams[team];
  t.inSession = true;
  t.playerId = id;
  if (!name.empty()) t.playerName = name;
  log.Add(frame_, time_, "~Joined", {std::to_string(id), std::to_string(team), t.playerName});
}

int World::PlayersInSession() const {
  int count = 0;
  for (int t = 0; t < kTeams; ++t) {
    if (t == localTeam || teams[t].inSession) ++count;
  }
  return count;
}

int World::GroupOf(int team) const {
  if (!teamplay || team < 1 || team > 2 * kGroupSize) return -1;
  return (team - 1) / kGroupSize;
}

std::vector<Handle> World::Spawnpoints(int team) const {
  std::vector<Handle> out;
  for (const Object* o : objects_.InOrder()) {
    if (!o->removing && o->classSig == "CLASS_SPAWNPNT" && (team < 0 || o->team == team)) out.push_back(o->handle);
  }
  return out;
}

// ---------------------------------------------------------------------- time

float World::AdvanceClock() {
  ++frame_;
  time_ = static_cast<float>(frame_) / static_cast<float>(ClockRate());
  WriteTimeWord();
  RefileAll();
  return time_;
}

void World::AfterFrame() {
  ExpireLifespans();
  for (Object* o : objects_.InOrder()) {
    AdvanceDeployment(*o);
    AdvanceAnimation(*o);
  }
  MoveLanders();
  MoveCarriedObjects();
  ScoreHill();
  if (camera.ready) ++camera.framesRun;
  KeepScrapWithinCapacity();
}

// What Deploy asked is done as the simulation moves on, never inside the call:
// an object sent off undeploys as the frame of the call ends (a lander starts
// climbing then), one deploying deploys when its countdown runs out.
void World::AdvanceDeployment(Object& o) {
  if (o.undeploying) {
    o.undeploying = false;
    ApplyDeployment(o, false);
  }
  if (o.deployCountdown > 0 && --o.deployCountdown == 0) ApplyDeployment(o, true);
}

// A running animation moves on by animationStep frames; a one-shot (mode 1)
// holds its last frame, any other mode starts again from frame 0.
void World::AdvanceAnimation(Object& o) const {
  if (!o.animRunning) return;
  const float length = static_cast<float>(std::max(1, animationLength));
  o.animFrame += animationStep;
  if (o.animFrame < length) return;
  o.animFrame = o.animMode == 1 ? length : 0.0f;
}

// A lander comes straight down from where it was built, touches the terrain
// and deploys; sent off (undeployed by Deploy) it climbs until it is removed.
void World::MoveLanders() {
  constexpr float kClimbPerFrame = 5.0f;
  for (Object* lander : objects_.InOrder()) {
    Object& o = *lander;
    if (o.classSig != "CLASS_LANDER") continue;
    Vector& p = o.where.posit;
    const float floor = FloorAt(p.x, p.z);
    if (o.landingFrames > 0) {
      p.y = floor + (p.y - floor) * static_cast<float>(o.landingFrames - 1) / static_cast<float>(o.landingFrames);
      if (--o.landingFrames == 0) ApplyDeployment(o, true);
    } else if (o.landingFrames == 0 && !o.deployed) {
      p.y += kClimbPerFrame;
      o.takingOff = true;
    }
  }
}

void World::MoveCarriedObjects() {
  for (Object* o : objects_.InOrder()) {
    if (o->carrier == 0) continue;
    const Object* carrier = objects_.Find(o->carrier);
    if (!carrier) {
      o->carrier = 0;
      continue;
    }
    o->where.posit = carrier->where.posit;
    index_.Touch(*o);
  }
}

// Each whole second, every player within the hill radius of an object built
// from "koth" scores a point.
void World::ScoreHill() {
  if (frame_ % ClockRate() != 0) return;
  for (const Object* hillObject : objects_.InOrder()) {
    const Object& hill = *hillObject;
    if (Lower(hill.odf) != "koth" || hill.removing) continue;
    for (int t = 0; t < kTeams; ++t) {
      const Object* p = Find(Player(t));
      if (!p) continue;
      float dx = p->where.posit.x - hill.where.posit.x, dz = p->where.posit.z - hill.where.posit.z;
      if (dx * dx + dz * dz <= hillRadius * hillRadius) AddScore(t, 1);
    }
  }
}

void World::ExpireLifespans() {
  std::vector<Handle> due;
  for (const Object* o : objects_.InOrder()) {
    if (o->lifespanEnd >= 0.0f && time_ >= o->lifespanEnd) due.push_back(o->handle);
  }
  for (Handle h : due) Remove(h);
}

int World::ScrapCapacity(int team) const {
  if (team < 0 || team >= kTeams) return 0;
  if (teams[team].fixedScrapCapacity >= 0) return teams[team].fixedScrapCapacity;
  // Each object's share is read from its ODF once, and again only when the
  // files have changed since.
  const std::uint64_t revision = files_->Revision();
  long long capacity = 0;
  for (const Object* o : TeamObjects(team)) {
    if (o->capacityRead != revision) {
      o->scrapCapacity = ScrapCapacityOf(*o);
      o->capacityRead = revision;
    }
    capacity += o->scrapCapacity;
  }
  return static_cast<int>(std::min<long long>(capacity, INT32_MAX));
}

// Scrap above what the team can now hold (its recycler lost) is lost with it.
void World::KeepScrapWithinCapacity() {
  for (int t = 0; t < kTeams; ++t) teams[t].scrap = std::clamp(teams[t].scrap, 0, ScrapCapacity(t));
}

int World::ScrapCapacityOf(const Object& o) const {
  const IniFile* ini = OdfOf(o);
  const std::string* v = ini ? ini->Find("GameObjectClass", "scrapCapacity") : nullptr;
  if (!v && ini) {
    std::string classLabel = StringKey(ini, "GameObjectClass", "classLabel");
    const IniFile* base = files_->Ini(FileStore::OdfFileName(classLabel));
    v = base ? base->Find("GameObjectClass", "scrapCapacity") : nullptr;
  }
  return v ? std::max(0, std::atoi(v->c_str())) : 0;
}

// -------------------------------------------------------------- presentation

int World::StartAudio(std::string_view file) {
  auto it = audioLengths_.find(Lower(file));
  float length = it == audioLengths_.end() ? defaultAudioLength : it->second;
  audio_.push_back(Audio{nextAudioId_++, std::string(file), time_, length, false});
  return audio_.back().id;
}

bool World::AudioDone(int id) const {
  for (const Audio& a : audio_) {
    if (a.id == id) return a.stopped || time_ >= a.startedAt + a.length;
  }
  return true;  // 0 and ids never given out: nothing is playing
}

void World::FinishAudio(int id) {
  for (Audio& a : audio_) {
    if (a.id == id) a.stopped = true;
  }
}

void World::FinishAllAudio() {
  for (Audio& a : audio_) a.stopped = true;
}

bool World::FinishAudioFile(std::string_view file) {
  bool started = false;
  for (Audio& a : audio_) {
    if (Lower(a.file) != Lower(file)) continue;
    a.stopped = true;
    started = true;
  }
  return started;
}

void World::End(Outcome::Kind kind, float when, const char* debriefing) {
  log.Add(frame_, time_, kind == Outcome::Won ? "WinMission" : "LoseMission",
          {std::to_string(when), debriefing ? debriefing : ""});
  if (outcome_.kind != Outcome::Running) return;  // the first ending holds
  outcome_.kind = kind;
  outcome_.when = when;
  outcome_.debriefing = debriefing ? debriefing : "";
  outcome_.frame = frame_;
}

bool World::EndDue() const {
  const bool outcomeDue = outcome_.kind != Outcome::Running && !(time_ < outcome_.when);
  return outcomeDue || (gameoverAt && !(time_ < *gameoverAt));
}

void World::SetClock(long long seconds) {
  clock_ = seconds;
  setenv(kClockVariable, std::to_string(seconds).c_str(), 1);
}

// A queued value is the share of the range the draw gives, as the
// generator's own draws are.
float World::Random(float range) {
  if (!randomQueue_.empty()) {
    const float share = randomQueue_.front();
    randomQueue_.erase(randomQueue_.begin());
    return share * range;
  }
  float unit = std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
  if (unit >= 1.0f) unit = 0.0f;
  return unit * range;
}

// ---------------------------------------------------------------- saved game

Handle World::ConvertHandle(Handle saved) const {
  if (saved == 0) return 0;
  auto it = restoredHandles_.find(saved);
  if (it != restoredHandles_.end()) return it->second;
  return restoredHandles_.empty() && Find(saved) ? saved : 0;
}

World World::RestoredCopy() const {
  World copy = *this;
  copy.plugin_ = nullptr;
  copy.timeWord_ = nullptr;
  copy.objects_.Clear();
  copy.index_.Clear();
  copy.restoredHandles_.clear();
  std::map<Handle, Handle>& map = copy.restoredHandles_;
  for (const Object* o : objects_.InOrder()) map[o->handle] = copy.NewHandle();
  auto renumber = [&map](Handle h) {
    auto it = map.find(h);
    return it == map.end() ? 0 : it->second;
  };
  for (const Object* o : objects_.InOrder()) {
    Object n = *o;
    n.handle = renumber(o->handle);
    n.who = renumber(o->who);
    n.target = renumber(o->target);
    n.whoShotMe = renumber(o->whoShotMe);
    n.carrier = renumber(o->carrier);
    for (Handle& t : n.taps) t = renumber(t);
    copy.objects_.Insert(std::move(n));
  }
  for (Team& t : copy.teams) {
    t.player = renumber(t.player);
    for (Handle& s : t.slots) s = renumber(s);
  }
  copy.camera.object = renumber(camera.object);
  copy.camera.target = renumber(camera.target);
  copy.mapObjects_.clear();
  copy.stream = SaveStream();
  return copy;
}

}  // namespace qxs
