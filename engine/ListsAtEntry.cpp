// Lists that objects join by what they are rather than by their label: the
// objects the session set-up removes, the aircraft, and everything with health.
#include <iterator>

#include "FeatureLists.h"
#include "ObjectFacts.h"
#include "RulesEngine.h"

namespace {

// Objects that have health but that lava leaves alone.
// clang-format off
const char* const kUndamageableClasses[] = {
    "CLASS_NAVBEACON",       "CLASS_OBJECTSPAWN",   "CLASS_KINGOFHILL",     "CLASS_FLAG",
    "CLASS_POWERUP_CAMERA",  "CLASS_POWERUP_MONEY", "CLASS_POWERUP_RELOAD", "CLASS_POWERUP_REPAIR",
    "CLASS_POWERUP_SERVICE", "CLASS_POWERUP_WEAPON", "CLASS_WEAPON",        "CLASS_SPAWNBUOY",
    "CLASS_SAV",             "CLASS_SPRAYBUILDING"};
// clang-format on
static_assert(std::size(kUndamageableClasses) == 14);

}  // namespace

void RulesEngine::FileDeleteOnLoad(const ObjectFacts& o) {
  bool deleteOnLoad = false;
  LookupBool(o.odfFile, "GameObjectClass", "DeleteOnLoad", deleteOnLoad, false);
  if (deleteOnLoad) DeleteOnLoadList(*this).Append(o.handle);
}

void RulesEngine::FileAircraft(const ObjectFacts& o) {
  if (o.HasTeam() && o.IsClass("CLASS_AIR")) AirList(*this).Append(o.team, o.handle);
}

void RulesEngine::FileDamageable(const ObjectFacts& o) {
  if (GetMaxHealth(o.handle) > 0 && !o.IsClassIn(kUndamageableClasses)) DamageableList(*this).Append(o.handle);
}
