// Objects join the lists of the features that act on whole classes:
// teleporting, APC reloading at barracks, scavenger scrap, power-loss
// warnings, team switching and roaming between buildings.
#include <iterator>

#include "ClassLists.h"
#include "ObjectFacts.h"
#include "RulesEngine.h"
#include "SavedCounters.h"

namespace {

// clang-format off
const char* const kMobileClasses[] = {
    "CLASS_AIR",           "CLASS_APC",           "CLASS_ARMORY",          "CLASS_ARTILLERY",
    "CLASS_ASSAULTTANK",   "CLASS_BOMBER",        "CLASS_COMMVEHICLE",     "CLASS_CONSTRUCTIONRIG",
    "CLASS_CRAFT",         "CLASS_DEPLOYABLE",    "CLASS_PERSON",          "CLASS_HOWITZER",
    "CLASS_MINELAYER",     "CLASS_MORPHTANK",     "CLASS_RECYCLERVEHICLE", "CLASS_SAV",
    "CLASS_SCAVENGER",     "CLASS_SCAVENGERH",    "CLASS_SERVICE",         "CLASS_SERVICEH",
    "CLASS_TRACKEDDEPLOYABLE", "CLASS_TRACKEDVEHICLE", "CLASS_TUG",        "CLASS_WALKER",
    "CLASS_WINGMAN",       "CLASS_TORPEDO",       "CLASS_ARTIFACT",        "CLASS_BOID",
    "CLASS_FLAG",          "CLASS_POWERUP_CAMERA", "CLASS_POWERUP_MONEY",  "CLASS_POWERUP_RELOAD",
    "CLASS_POWERUP_REPAIR", "CLASS_POWERUP_SERVICE", "CLASS_WEAPON",       "CLASS_POWERUP_WEAPON",
    "CLASS_SEEKER"};
// clang-format on
static_assert(std::size(kMobileClasses) == 37);

// clang-format off
const char* const kSwitchableClasses[] = {
    "CLASS_AIR",           "CLASS_APC",           "CLASS_ARMORY",          "CLASS_ARTILLERY",
    "CLASS_ASSAULTTANK",   "CLASS_BOMBER",        "CLASS_COMMVEHICLE",     "CLASS_CONSTRUCTIONRIG",
    "CLASS_CRAFT",         "CLASS_DEPLOYABLE",    "CLASS_FACTORY",         "CLASS_PERSON",
    "CLASS_HOWITZER",      "CLASS_MINELAYER",     "CLASS_MORPHTANK",       "CLASS_RECYCLER",
    "CLASS_RECYCLERVEHICLE", "CLASS_SAV",         "CLASS_SCAVENGER",       "CLASS_SCAVENGERH",
    "CLASS_SERVICE",       "CLASS_SERVICEH",      "CLASS_TRACKEDDEPLOYABLE", "CLASS_TRACKEDVEHICLE",
    "CLASS_TUG",           "CLASS_WALKER",        "CLASS_WINGMAN",         "CLASS_TURRET"};
// clang-format on
static_assert(std::size(kSwitchableClasses) == 28);

// clang-format off
const char* const kBuildingClasses[] = {
    "CLASS_FACTORY",       "CLASS_COMMBUNKER",    "CLASS_POWERED",         "CLASS_RECYCLER",
    "CLASS_COMMTOWER",     "CLASS_BARRACKS",      "CLASS_BOMBERBAY",       "CLASS_BUILDING",
    "CLASS_I76BUILDING",   "CLASS_JAMMER",        "CLASS_EXTRACTOR",       "CLASS_SILO",
    "CLASS_MOTIONSENSOR",  "CLASS_SEEKER",        "CLASS_SHIELDTOWER",     "CLASS_SUPPLYDEPOT",
    "CLASS_TELEPORTAL",    "CLASS_TURRET"};
// clang-format on
static_assert(std::size(kBuildingClasses) == 18);

// Team slots 1 to 14 hold the team's key units; those never change sides.
constexpr int kFirstTeamSlot = 1;
// Both bounds are inclusive, so slots 1 through 14 are checked.
constexpr int kLastTeamSlot = 14;
// Cap on a team's barracks count; a team that reaches it stops counting further barracks.
constexpr int kMaxBarracksCount = 128;

// An object counts as a key unit when any of its team's slots 1 to 14 returns its own handle. Such
// units are kept out of the switchable list.
bool HoldsTeamSlot(const ObjectFacts& o) {
  for (int slot = kFirstTeamSlot; slot <= kLastTeamSlot; ++slot) {
    if (GetObjectByTeamSlot(o.team, slot) == o.handle) return true;
  }
  return false;
}

}  // namespace

// Each entry of the teleportable list carries the portal it last came out of, that portal's target
// range and an in-transit flag. The set is built on the first call and the same object is returned
// every time, so every list that shares these fields sees one definition.
const ListFields& TeleportableFields() {
  static const ListFields fields = [] {
    ListFields f;
    f.handles = {layout::kTeleportExitPortal};
    f.floats = {layout::kTeleportExitRange};
    f.bools = {layout::kTeleportInTransit};
    return f;
  }();
  return fields;
}

// Each scavenger entry keeps one int, its scrap load at its last update.
const ListFields& ScavengerFields() {
  static const ListFields fields = [] {
    ListFields f;
    f.ints = {layout::kScavengerLastScrap};
    return f;
  }();
  return fields;
}

// A switchable entry keeps its home team, health and armour class as ints, whether it is switched
// now, and the update count at which it switches back.
const ListFields& SwitchableFields() {
  static const ListFields fields = [] {
    ListFields f;
    f.ints = {layout::kSwitchableHomeTeam, layout::kSwitchableHealth, layout::kSwitchableArmorClass};
    f.bools = {layout::kSwitchableSwitched};
    f.floats = {layout::kSwitchableSwitchBack};
    f.moveTaps = true;
    return f;
  }();
  return fields;
}

// The checks below do not exclude one another, so one object can join several lists. For example,
// a recycler goes into both the barracks list and, if its class is listed, the switchable and
// building lists. Objects without a team join none.
void RulesEngine::FileInClassLists(const ObjectFacts& o) {
  using namespace layout;
  if (!o.HasTeam()) return;
  const int t = o.team;

  TeamList teleportable(*this, kTeleportableList, TeleportableFields());
  // The count is checked before the ODF is read, so a full team list skips the lookup. CanTeleport
  // is on unless the ODF turns it off.
  if (o.IsClassIn(kMobileClasses) && teleportable.Count(t) < kListEntries) {
    bool canTeleport = true;
    LookupBool(o.odfFile, "GameObjectClass", "CanTeleport", canTeleport, true);
    if (canTeleport) teleportable.Append(t, o.handle);
  }

  // Recyclers and objects whose label begins "recy" also count as reload points for APCs.
  if (o.IsClass("CLASS_BARRACKS") || o.IsClass("CLASS_RECYCLER") || o.LabelBegins("recy")) {
    TeamList(*this, kBarracksList).Append(t, o.handle);
  }

  // The label prefix and one of the two scavenger classes must both match.
  if (o.LabelBegins("scav") && (o.IsClass("CLASS_SCAVENGER") || o.IsClass("CLASS_SCAVENGERH"))) {
    TeamList(*this, kScavengerList, ScavengerFields()).Append(t, o.handle);
  }

  // The whole label: a "powerplant" is no power plant here.
  if (o.LabelEquals("power")) TeamList(*this, kPowerPlantList).Append(t, o.handle);

  TeamList switchable(*this, kSwitchableList, SwitchableFields());
  // The room check here means the Append below always finds a free entry, so its index can be used
  // without testing it.
  if (o.IsClassIn(kSwitchableClasses) && switchable.Count(t) < kListEntries) {
    bool canSwitch = true;
    LookupBool(o.odfFile, "GameObjectClass", "CanSwitch", canSwitch, true);
    if (canSwitch && !HoldsTeamSlot(o)) {
      char armorClass[kInfoTextSize] = {};
      // The first character of armorClass is stored, with "N" taken when the ODF names none. It
      // passes through signed char before being widened to int.
      LookupString(o.odfFile, "GameObjectClass", "armorClass", armorClass, sizeof armorClass, "N");
      int n = switchable.Append(t, o.handle);
      Int(kSwitchableArmorClass, t, n) = static_cast<signed char>(armorClass[0]);
      Int(kSwitchableHomeTeam, t, n) = t;
      // The health at entry is the starting point that the switchable update later compares
      // against.
      Int(kSwitchableHealth, t, n) = GetCurHealth(o.handle);
    }
  }

  // Buildings with no maximum health stay out of the building list.
  if (o.IsClassIn(kBuildingClasses) && GetMaxHealth(o.handle) > 0) {
    TeamList(*this, kBuildingList).Append(t, o.handle);
  }

  // hasBarracks is set on every counted barracks, not only the first.
  if (o.IsClass("CLASS_BARRACKS") && Int(kBarracksCount, t) < kMaxBarracksCount) {
    CountUp(Int(kBarracksCount, t));
    Bool(kHasBarracks, t) = true;
  }
}
