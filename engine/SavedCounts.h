// The counts and counters of the engine record's int block. A count bounds a
// list, a queue or a loop, so a saved game's value outside its range is
// brought back into it when the record is loaded; a counter may hold any
// value (it stops at the ends of the int range). Tools that damage saved games
// on purpose walk the same table.
#pragma once

#include <climits>

#include "RulesEngine.h"

struct SavedCount {
  const char* name;
  layout::Range ints;  // one element, or one per team
  int low;
  int high;
};

// clang-format off
inline constexpr SavedCount kSavedCounts[] = {
    {"pilot unit list",         layout::kPilotUnitList.count,       0, kListEntries},
    {"pilot cost list",         layout::kPilotCostList.count,       0, kListEntries},
    {"recycle point list",      layout::kRecyclePointList.count,    0, kListEntries},
    {"fury list",               layout::kFuryList.count,            0, kListEntries},
    {"teleportable list",       layout::kTeleportableList.count,    0, kListEntries},
    {"barracks list",           layout::kBarracksList.count,        0, kListEntries},
    {"building list",           layout::kBuildingList.count,        0, kListEntries},
    {"APC list",                layout::kApcList.count,             0, kListEntries},
    {"launch pad list",         layout::kLaunchPadList.count,       0, kListEntries},
    {"command post list",       layout::kCommandPostList.count,     0, kListEntries},
    {"comm tower list",         layout::kCommTowerList.count,       0, kListEntries},
    {"portal list",             layout::kPortalList.count,          0, kListEntries},
    {"portal switch list",      layout::kPortalSwitchList.count,    0, kListEntries},
    {"scavenger list",          layout::kScavengerList.count,       0, kListEntries},
    {"power plant list",        layout::kPowerPlantList.count,      0, kListEntries},
    {"aircraft list",           layout::kAirList.count,             0, kListEntries},
    {"attached parent list",    layout::kAttachedParentList.count,  0, kListEntries},
    {"replace-on-death list",   layout::kReplaceOnDeathList.count,  0, kListEntries},
    {"switchable list",         layout::kSwitchableList.count,      0, kListEntries},
    {"roamer list",             layout::kRoamerList.count,          0, kListEntries},
    {"tower list",              layout::kTowerList.count,           0, kListEntries},
    {"minelayer list",          layout::kMinelayerList.count,       0, kListEntries},
    {"patrol ship list",        layout::kPatrolShipList.count,      0, kListEntries},
    {"scrap list",              layout::kScrapListCount,            0, layout::kScrapListEntries.count},
    {"delete-on-load list",     layout::kDeleteOnLoadListCount,     0, layout::kDeleteOnLoadListEntries.count},
    {"damageable list",         layout::kDamageableListCount,       0, layout::kDamageableListEntries.count},
    {"undeploy queue",          layout::kUndeployCount,             0, layout::kUndeployBuilding.count},
    {"barracks count",          layout::kBarracksCount,             0, kListEntries},
    {"lava field count",        layout::kLavaFieldCount,            0, kLavaFields},
    {"scrap factor",            layout::kScrapFactor,               0, 4},
    // Counters: any value is taken as it stands.
    {"update count",            layout::kUpdateCount,               INT_MIN, INT_MAX},
    {"object count",            layout::kObjectCount,               INT_MIN, INT_MAX},
    {"minelayer route count",   layout::kMinelayerRouteCount,       INT_MIN, INT_MAX},
    {"patrol route count",      layout::kPatrolRouteCount,          INT_MIN, INT_MAX},
};
// clang-format on
