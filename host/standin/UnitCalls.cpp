// Health, ammunition, weapons; pilots and players; teams and groups; orders;
// animation, taps, power and scavengers.
#include <algorithm>
#include <cmath>

#include "Calls.h"

using namespace qxs;
using namespace qxs::calls;

namespace {

// The hardpoint type of a weapon: [WeaponClass] "wpnCategory" of its ODF.
std::string WeaponType(const World& w, const char* weapon) {
  // The weapon name goes through FileStore::OdfFileName before the lookup. A weapon with no such
  // file, or no category in it, gives "", and GiveWeapon then matches no hardpoint. The result is
  // lowercased so that it compares with HardpointType's lowercased text.
  const IniFile* ini = w.Files().Ini(FileStore::OdfFileName(weapon));
  const std::string* category = ini ? ini->Find("WeaponClass", "wpnCategory") : nullptr;
  return category ? Lower(*category) : std::string();
}

// Characters 4-7 of a "weaponHard%d" value, up to an underscore
// ("HP_CANNON_1" -> "cann", "HP_GUN_1" -> "gun").
std::string HardpointType(const std::string& hardpoint) {
  // A value of three characters or fewer has nothing from index 3 on, so its type is "".
  if (hardpoint.size() <= 3) return {};
  // This takes up to four characters from index 3. Cutting at the first underscore shortens types
  // under four letters; with no underscore in them, find gives npos and all four stay
  // ("HP_MORTAR_1" -> "mort").
  std::string type = hardpoint.substr(3, 4);
  return Lower(type.substr(0, type.find('_')));
}

// Logged as the object, its target (the path, else the object), the priority,
// and whatever more the call was given.
void Order(Handle h, int command, int priority, Handle who, const std::string& path, const char* call,
           std::vector<Arg> more = {}) {
  // The target is logged as the path when there is one, else as the `who` handle. Extra arguments
  // such as the command number or FireAt's flag follow the priority.
  std::vector<Arg> args = {N(h), path.empty() ? N(who) : Arg(path), N(priority)};
  for (Arg& arg : more) args.push_back(std::move(arg));
  Object* o = NoteOn(W(), h, call, std::move(args));
  if (!o) return;
  // All four order fields are overwritten together. An order given without a path clears an
  // earlier order's path, and one without a target leaves `who` at 0.
  o->command = command;
  o->priority = priority;
  o->who = who;
  o->commandPath = path;
}

}  // namespace

// ---- health, damage, ammunition, weapons ------------------------------------

float GetHealth(Handle h) {
  // Gives the ratio of current to maximum health, such as 30 / 120 = 0.25. A maximum of 0 or less
  // gives 0 instead of dividing.
  const Object* o = Obj(W(), h);
  return o && o->maxHealth > 0 ? static_cast<float>(o->health) / static_cast<float>(o->maxHealth) : 0.0f;
}

int GetCurHealth(Handle h) {
  const Object* o = Obj(W(), h);
  return o ? o->health : 0;
}

int GetMaxHealth(Handle h) {
  const Object* o = Obj(W(), h);
  return o ? o->maxHealth : 0;
}

// A destroyed object stays at 0 while it is still around.
void SetCurHealth(Handle h, int health) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetCurHealth", {N(h), N(health)});
  if (!o) return;
  // A dying object keeps its health. A value of 0 or below is not stored but goes through
  // World::Kill.
  if (o->dying) return;
  if (health <= 0) {
    w->Kill(h);
    return;
  }
  // The health is capped at the maximum: with a maximum of 100, setting 250 stores 100.
  o->health = std::min(health, o->maxHealth);
}

void AddHealth(Handle h, int amount) {
  World* w = W();
  Object* o = NoteOn(w, h, "AddHealth", {N(h), N(amount)});
  if (!o) return;
  if (o->dying) return;
  // A negative amount becomes damage through World::Damage, so AddHealth(h, -20) acts as Damage(h,
  // 20).
  if (amount < 0) {
    w->Damage(h, static_cast<float>(-amount));
    return;
  }
  // The sum is taken in long and capped at the maximum: 90 + 25 with a maximum of 100 stores 100.
  o->health = static_cast<int>(std::min<long>(static_cast<long>(o->health) + amount, o->maxHealth));
}

void Damage(Handle h, int amount) {
  World* w = W();
  // Damage reaches World::Damage only when NoteOn finds the object; DamageF and SelfDamage take
  // the same route with a float amount.
  if (!NoteOn(w, h, "Damage", {N(h), N(amount)})) return;
  w->Damage(h, static_cast<float>(amount));
}

void DamageF(Handle h, float amount) {
  World* w = W();
  if (!NoteOn(w, h, "DamageF", {N(h), F(amount)})) return;
  w->Damage(h, amount);
}

void SelfDamage(Handle h, float amount) {
  World* w = W();
  if (!NoteOn(w, h, "SelfDamage", {N(h), F(amount)})) return;
  w->Damage(h, amount);
}

int GetCurAmmo(Handle h) {
  const Object* o = Obj(W(), h);
  return o ? o->ammo : 0;
}

int GetMaxAmmo(Handle h) {
  Object* o = Change(W(), h);
  return o ? o->maxAmmo : 0;
}

void SetCurAmmo(Handle h, int ammo) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetCurAmmo", {N(h), N(ammo)});
  if (!o) return;
  // The value is clamped to 0..maxAmmo: with a maximum of 500, setting -3 stores 0 and 900 stores
  // 500.
  o->ammo = std::clamp(ammo, 0, o->maxAmmo);
}

// A maximum of 0 or less leaves the ammunition as it is: the stand-in spends
// none, so such a unit never runs dry.
void SetMaxAmmo(Handle h, int ammo) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetMaxAmmo", {N(h), N(ammo)});
  if (!o) return;
  if (ammo <= 0) return;
  o->maxAmmo = ammo;
  // Lowering the maximum trims the current ammunition (400 with a new maximum of 250 becomes 250).
  // Raising it leaves the current amount as it is.
  o->ammo = std::min(o->ammo, ammo);
}

void AddAmmo(Handle h, int amount) {
  World* w = W();
  Object* o = NoteOn(w, h, "AddAmmo", {N(h), N(amount)});
  if (!o) return;
  // A negative amount spends ammunition. The sum stays within 0..maxAmmo, so 10 + (-25) gives 0.
  o->ammo = static_cast<int>(std::clamp<long>(static_cast<long>(o->ammo) + amount, 0, o->maxAmmo));
}

float GetCurLocalAmmo(Handle h, int slot) {
  Object* o = Change(W(), h);
  // A slot outside 0..kWeaponSlots-1 gives 0 rather than reading past the arrays.
  return o && slot >= 0 && slot < kWeaponSlots ? o->localAmmo[slot] : 0.0f;
}

float GetMaxLocalAmmo(Handle h, int slot) {
  Object* o = Change(W(), h);
  return o && slot >= 0 && slot < kWeaponSlots ? o->maxLocalAmmo[slot] : 0.0f;
}

void SetCurLocalAmmo(Handle h, float ammo, int slot) {
  // The slot is checked before NoteOn, so a bad slot is neither logged nor applied.
  if (slot < 0 || slot >= kWeaponSlots) return;
  Object* o = NoteOn(W(), h, "SetCurLocalAmmo", {N(h), F(ammo), N(slot)});
  if (!o) return;
  // The value is clamped to that slot's own maximum, not to the object's maxAmmo.
  o->localAmmo[slot] = std::clamp(ammo, 0.0f, o->maxLocalAmmo[slot]);
}

void AddLocalAmmo(Handle h, float amount, int slot) {
  if (slot < 0 || slot >= kWeaponSlots) return;
  Object* o = NoteOn(W(), h, "AddLocalAmmo", {N(h), F(amount), N(slot)});
  if (!o) return;
  o->localAmmo[slot] = std::clamp(o->localAmmo[slot] + amount, 0.0f, o->maxLocalAmmo[slot]);
}

// Mounts the weapon on a hardpoint of its type. Calls that give the same
// weapon again fill that type's hardpoints one after another (from the first,
// round again after the last); a call with another weapon starts at the first.
// A weapon arrives with its slot's local ammunition full.
void GiveWeapon(Handle h, const char* weapon) {
  if (!weapon || !*weapon) return;
  World* w = W();
  Object* o = NoteOn(w, h, "GiveWeapon", {N(h), S(weapon)});
  if (!o) return;
  // The slots collected are every hardpoint whose type equals the weapon's category. A weapon with
  // no category matches none, so it is logged but mounted nowhere.
  std::string type = WeaponType(*w, weapon);
  std::vector<int> slots;
  for (int s = 0; s < kWeaponSlots; ++s) {
    if (!type.empty() && HardpointType(o->hardpoints[s]) == type) slots.push_back(s);
  }
  if (slots.empty()) return;
  // operator[] makes an empty record the first time a type is given. The record keeps the last
  // slot and weapon for each hardpoint type.
  Object::GivenWeapon& last = o->lastGiven[type];
  size_t next = 0;
  // Example: matching slots {1, 3, 4}, and the same weapon last went to slot 3. The next slot is
  // index (1 + 1) % 3 = 2, which is slot 4; the call after that wraps to index 0, slot 1. A
  // recorded slot that no longer matches restarts at the first slot.
  if (Lower(last.weapon) == Lower(weapon)) {
    auto at = std::find(slots.begin(), slots.end(), last.slot);
    next = at == slots.end() ? 0 : (static_cast<size_t>(at - slots.begin()) + 1) % slots.size();
  }
  // Mounting replaces whatever that slot held and refills its local ammunition to the slot's
  // maximum.
  o->weapons[slots[next]] = weapon;
  o->localAmmo[slots[next]] = o->maxLocalAmmo[slots[next]];
  last = Object::GivenWeapon{slots[next], weapon};
}

void SetWeaponMask(Handle h, long mask) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetWeaponMask", {N(h), N(mask)});
  if (!o) return;
  o->weaponMask = mask;
}

// ---- pilots, players, user --------------------------------------------------

bool IsPlayer(Handle h) {
  World* w = W();
  if (!Obj(w, h)) return false;
  // A handle counts as a player only when some team records it as its player. A gone object is
  // refused first.
  for (const Team& t : w->teams) {
    if (t.player == h) return true;
  }
  return false;
}

Handle GetPlayerHandle() {
  World* w = W();
  return w ? w->LocalPlayer() : 0;
}

Handle GetPlayerHandle(int team) {
  World* w = W();
  return w ? w->Player(team) : 0;
}

int GetLocalPlayerTeamNumber() {
  World* w = W();
  // A local team number that TeamOk refuses is reported as 0.
  return w && TeamOk(w->localTeam) ? w->localTeam : 0;
}

void SetAsUser(Handle h, int team) {
  World* w = W();
  // A bad team is refused before NoteOn, so that call is not logged.
  if (!TeamOk(team) || !NoteOn(w, h, "SetAsUser", {N(h), N(team)})) return;
  w->SetPlayer(team, h);
}

bool IsAliveAndPilot2(Handle h) {
  const Object* o = Obj(W(), h);
  // This test goes by health above 0, while IsNotDeadAndPilot2 goes by the dying flag. An object
  // at 0 health that is not marked dying passes only the second.
  return o && !o->removing && o->health > 0 && o->pilot;
}

bool IsNotDeadAndPilot2(Handle h) {
  Object* o = Change(W(), h);
  return o && !o->removing && !o->dying && o->pilot;
}

bool IsPerson(Handle h) {
  Object* o = Change(W(), h);
  return o && o->IsPerson();
}

void RemovePilotAI(Handle h) {
  World* w = W();
  Object* o = NoteOn(w, h, "RemovePilotAI", {N(h)});
  if (!o) return;
  o->pilot = false;
}

void KillPilot(Handle h) {
  World* w = W();
  Object* o = NoteOn(w, h, "KillPilot", {N(h)});
  if (!o) return;
  o->pilot = false;
}

void SetPilotClass(Handle h, const char* odf) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetPilotClass", {N(h), S(odf)});
  if (!o) return;
  o->pilotClass = odf ? odf : "";
  // Giving a pilot class also marks the object as piloted.
  o->pilot = true;
}

void EjectPilot(Handle h) {
  World* w = W();
  if (!NoteOn(w, h, "EjectPilot", {N(h)})) return;
  w->BailOut(h);
}

// ---- teams, alliances, slots, groups, AI ------------------------------------

bool IsTeamAllied(int a, int b) {
  World* w = W();
  return w && TeamOk(a) && TeamOk(b) && w->teams[a].allied[b];
}

int GetCommanderTeam(int team) {
  World* w = W();
  if (!w || !TeamOk(team)) return 0;
  // A valid stored commander wins. Otherwise a team in a group answers with that group's first
  // team, 1 + group * kGroupSize, and a team in no group (GroupOf below 0) is its own commander.
  int commander = w->teams[team].commander;
  if (TeamOk(commander)) return commander;
  int group = w->GroupOf(team);
  return group < 0 ? team : 1 + group * kGroupSize;
}

bool IsTeamplayOn() {
  World* w = W();
  return w && w->teamplay;
}

Handle GetObjectByTeamSlot(int team, int slot) {
  World* w = W();
  // Slot 0 and slots out of range give 0. So does a recorded handle the world no longer finds.
  if (!w || !TeamOk(team) || slot <= 0 || slot >= kTeamSlots) return 0;
  Handle h = w->teams[team].slots[slot];
  return w->Find(h) ? h : 0;
}

// Puts the object into the slot its class takes on its team, in place of
// whatever held that slot.
void ResetTeamSlot(Handle h) {
  World* w = W();
  // A missing object is only logged. A class with slot 0, or an object on team 0, returns without
  // logging or changing anything.
  Object* o = Change(w, h);
  if (!o) {
    NoteOn(w, h, "ResetTeamSlot", {N(h)});
    return;
  }
  int slot = TeamSlotOfClass(o->classSig);
  if (slot == 0 || o->team == 0) return;
  Note(*w, "ResetTeamSlot", {N(h), N(slot)});
  Handle& held = w->teams[o->team].slots[slot];
  // The old holder's teamSlot is cleared before the slot is taken, so it no longer claims that
  // slot.
  if (Object* previous = Change(w, held)) previous->teamSlot = 0;
  held = h;
  o->teamSlot = slot;
}

int GetFirstEmptyGroup(int team) {
  World* w = W();
  if (!w || !TeamOk(team)) return -1;
  // Each group index used by an object of the team is marked, and indices outside 0..kGroups-1 are
  // ignored. The first unmarked index is returned, or -1 when all are used or the team is invalid.
  bool used[kGroups] = {};
  for (Handle h : w->Handles()) {
    const Object* o = w->Find(h);
    if (o->team == team && o->group >= 0 && o->group < kGroups) used[o->group] = true;
  }
  for (int g = 0; g < kGroups; ++g) {
    if (!used[g]) return g;
  }
  return -1;
}

// Joins a group of the same ODF on the team, else the first empty one.
void SetBestGroup(Handle h) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetBestGroup", {N(h)});
  if (!o) return;
  for (Handle other : w->Handles()) {
    const Object* p = w->Find(other);
    // The first other object in Handles() order with the same team and ODF wins; the ODFs are
    // compared ignoring case. When the fallback gives -1, the group stays unchanged.
    if (other != h && p->team == o->team && p->group >= 0 && Lower(p->odf) == Lower(o->odf)) {
      o->group = p->group;
      return;
    }
  }
  int group = GetFirstEmptyGroup(o->team);
  if (group >= 0) o->group = group;
}

void SetSkill(Handle h, int skill) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetSkill", {N(h), N(skill)});
  if (!o) return;
  o->skill = skill;
}

void SetIndependence(Handle h, int independence) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetIndependence", {N(h), N(independence)});
  if (!o) return;
  o->independence = independence;
}

void SetPlan(const char* planFile, int team) {
  World* w = W();
  if (!w || !TeamOk(team)) return;
  Note(*w, "SetPlan", {S(planFile), N(team)});
  w->teams[team].plan = planFile ? planFile : "";
}

// ---- orders -----------------------------------------------------------------

void SetCommand(Handle h, int command, int priority, Handle who, const char* path, int param) {
  // A null path is stored as "", so the order is logged by its `who` handle instead.
  Order(h, command, priority, who, path ? path : "", "SetCommand", {N(command), N(param)});
}

bool IsSelected(Handle h) {
  const Object* o = Obj(W(), h);
  return o && o->selected;
}

int GetCurrentCommand(Handle h) {
  Object* o = Change(W(), h);
  return o ? o->command : 0;
}

Handle GetCurrentWho(Handle h) {
  World* w = W();
  Object* o = Change(w, h);
  // A stored handle the world no longer finds reads as 0. GetTarget and GetWhoShotMe work the same
  // way.
  return o && w->Find(o->who) ? o->who : 0;
}

Handle GetTarget(Handle h) {
  World* w = W();
  Object* o = Change(w, h);
  return o && w->Find(o->target) ? o->target : 0;
}

// The player's target is the one his own object aims at.
Handle GetUserTarget() {
  World* w = W();
  return w ? GetTarget(w->LocalPlayer()) : 0;
}

Handle GetWhoShotMe(Handle h) {
  World* w = W();
  Object* o = Change(w, h);
  return o && w->Find(o->whoShotMe) ? o->whoShotMe : 0;
}

float GetLastEnemyShot(Handle h) {
  Object* o = Change(W(), h);
  return o ? o->lastEnemyShotAt : 0.0f;
}

void Goto(Handle h, Handle target, int priority) { Order(h, kCmdGoto, priority, target, "", "Goto"); }
void Goto(Handle h, const char* path, int priority) { Order(h, kCmdGoto, priority, 0, S(path), "Goto"); }
void Follow(Handle h, Handle target, int priority) { Order(h, kCmdFollow, priority, target, "", "Follow"); }
void Attack(Handle h, Handle target, int priority) { Order(h, kCmdAttack, priority, target, "", "Attack"); }
void Defend(Handle h, int priority) { Order(h, kCmdDefend, priority, 0, "", "Defend"); }
void Defend2(Handle h, Handle target, int priority) { Order(h, CommandDefend, priority, target, "", "Defend2"); }
void Stop(Handle h, int priority) { Order(h, kCmdStop, priority, 0, "", "Stop"); }
void Retreat(Handle h, Handle target, int priority) { Order(h, kCmdRetreat, priority, target, "", "Retreat"); }
void Retreat(Handle h, const char* path, int priority) { Order(h, kCmdRetreat, priority, 0, S(path), "Retreat"); }
void Mine(Handle h, const char* path, int priority) { Order(h, kCmdMine, priority, 0, S(path), "Mine"); }
void Patrol(Handle h, const char* path, int priority) { Order(h, kCmdPatrol, priority, 0, S(path), "Patrol"); }
void Pickup(Handle h, Handle target, int priority) { Order(h, kCmdPickup, priority, target, "", "Pickup"); }
// FireAt has no priority, so it stores 0; `always` is only logged.
void FireAt(Handle h, Handle target, bool always) { Order(h, kCmdFireAt, 0, target, "", "FireAt", {B(always)}); }
void Dropoff(Handle h, const char* path, int priority) { Order(h, kCmdDropoff, priority, 0, S(path), "Dropoff"); }

void Build(Handle h, const char* odf, int priority) {
  Order(h, kCmdBuild, priority, 0, "", "Build", {S(odf)});
  // The build ODF is stored after the order, and only when the object is found.
  if (Object* o = Change(W(), h)) o->buildOdf = odf ? odf : "";
}

void SetPerceivedTeam(Handle h, int team) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetPerceivedTeam", {N(h), N(team)});
  if (!o) return;
  o->perceivedTeam = team;
}

// The order is kept as any other; the stand-in moves nothing, so the pilot
// boards at once.
void GetIn(Handle pilot, Handle craft, int priority) {
  Order(pilot, kCmdGetIn, priority, craft, "", "GetIn");
  // Boarding is left to World::Board, called whenever there is a world.
  if (World* w = W()) w->Board(pilot, craft);
}

// Deploy toggles, as an order the simulation carries out after the call: a
// deployed object undeploys as the frame ends, another deploys after the
// world's deploy time (at the least as the frame ends). Asked again before
// that, the order is called off.
void Deploy(Handle h) {
  World* w = W();
  Object* o = NoteOn(w, h, "Deploy", {N(h)});
  if (!o) return;
  // Example: a deployed object undeploys at the frame's end. Deploy again before then and that is
  // called off. An undeployed one gets a countdown of at least 1 frame: deployFrames 0 gives 1,
  // and 5 gives 5. A countdown of -1 calls it off.
  if (o->undeploying) {
    o->undeploying = false;
  } else if (o->deployCountdown > 0) {
    o->deployCountdown = -1;
  } else if (o->deployed) {
    o->undeploying = true;
  } else {
    o->deployCountdown = std::max(1, w->deployFrames);
  }
}

bool IsDeployed(Handle h) {
  Object* o = Change(W(), h);
  return o && o->deployed;
}

// ---- animation, taps, power, scavengers -------------------------------------

void SetAnimation(Handle h, const char* name, int mode) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetAnimation", {N(h), S(name), N(mode)});
  if (!o) return;
  // A new animation starts at frame 0 and stopped; StartAnimation must follow for it to run.
  o->animName = name ? name : "";
  o->animMode = mode;
  o->animFrame = 0.0f;
  o->animRunning = false;
}

void StartAnimation(Handle h) {
  World* w = W();
  Object* o = NoteOn(w, h, "StartAnimation", {N(h)});
  if (!o) return;
  o->animRunning = true;
}

float GetAnimationFrame(Handle h, const char* name) {
  const Object* o = Obj(W(), h);
  // A frame is given only for the animation set by name, compared ignoring case; any other name
  // reads 0.
  return o && name && Lower(o->animName) == Lower(name) ? o->animFrame : 0.0f;
}

Handle GetTap(Handle h, int index) {
  World* w = W();
  const Object* o = Obj(w, h);
  if (!o || index < 0 || index >= kTaps) return 0;
  // An index outside 0..kTaps-1, or a tap the world no longer finds, gives 0.
  return w->Find(o->taps[index]) ? o->taps[index] : 0;
}

void SetTap(Handle base, int index, Handle tap) {
  // The index is checked before NoteOn, so a bad index is not logged.
  if (index < 0 || index >= kTaps) return;
  Object* o = NoteOn(W(), base, "SetTap", {N(base), N(index), N(tap)});
  if (!o) return;
  o->taps[index] = tap;
}

int GetPower(int team) {
  World* w = W();
  return w && TeamOk(team) ? w->teams[team].power : 0;
}

int GetMaxPower(int team) {
  World* w = W();
  return w && TeamOk(team) ? w->teams[team].maxPower : 0;
}

int GetScavengerCurScrap(Handle h) {
  const Object* o = Obj(W(), h);
  return o ? o->scavengerScrap : 0;
}

void SetScavengerCurScrap(Handle h, int scrap) {
  World* w = W();
  Object* o = NoteOn(w, h, "SetScavengerCurScrap", {N(h), N(scrap)});
  if (!o) return;
  // Negative scrap is stored as 0.
  o->scavengerScrap = std::max(0, scrap);
}
