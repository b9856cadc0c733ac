// The counts and counters of the engine record's int block. A count bounds a
// list, a queue or a loop, so a saved game's value outside its range is
// damage, and the record is not loaded; a counter counts up from 0 and stops
// at the end of the int range, and the object count may hold any value.
// Tools that damage saved games on purpose walk the same table.
#pragma once

#include <climits>

#include "RulesEngine.h"

struct SavedCount {
  const char* name;
  layout::Range ints;  // one element, or one per team
  int low;
  int high;
  // The handles the count says are in use, packed from the front: the first
  // of the list's (team t's run follows at entries + high * t), or kNoEntries.
  // Every entry past the count is 0, as the list clears a place it frees.
  int entries = kNoEntries;
  static constexpr int kNoEntries = -1;
};

// clang-format off
inline constexpr SavedCount kSavedCounts[] = {
    {"pilot unit list",         layout::kPilotUnitList.count,       0, kListEntries, layout::kPilotUnitList.entriesFirst},
    {"pilot cost list",         layout::kPilotCostList.count,       0, kListEntries, layout::kPilotCostList.entriesFirst},
    {"recycle point list",      layout::kRecyclePointList.count,    0, kListEntries, layout::kRecyclePointList.entriesFirst},
    {"fury list",               layout::kFuryList.count,            0, kListEntries, layout::kFuryList.entriesFirst},
    {"teleportable list",       layout::kTeleportableList.count,    0, kListEntries, layout::kTeleportableList.entriesFirst},
    {"barracks list",           layout::kBarracksList.count,        0, kListEntries, layout::kBarracksList.entriesFirst},
    {"building list",           layout::kBuildingList.count,        0, kListEntries, layout::kBuildingList.entriesFirst},
    {"APC list",                layout::kApcList.count,             0, kListEntries, layout::kApcList.entriesFirst},
    {"launch pad list",         layout::kLaunchPadList.count,       0, kListEntries, layout::kLaunchPadList.entriesFirst},
    {"command post list",       layout::kCommandPostList.count,     0, kListEntries, layout::kCommandPostList.entriesFirst},
    {"comm tower list",         layout::kCommTowerList.count,       0, kListEntries, layout::kCommTowerList.entriesFirst},
    {"portal list",             layout::kPortalList.count,          0, kListEntries, layout::kPortalList.entriesFirst},
    {"portal switch list",      layout::kPortalSwitchList.count,    0, kListEntries, layout::kPortalSwitchList.entriesFirst},
    {"scavenger list",          layout::kScavengerList.count,       0, kListEntries, layout::kScavengerList.entriesFirst},
    {"power plant list",        layout::kPowerPlantList.count,      0, kListEntries, layout::kPowerPlantList.entriesFirst},
    {"aircraft list",           layout::kAirList.count,             0, kListEntries, layout::kAirList.entriesFirst},
    {"attached parent list",    layout::kAttachedParentList.count,  0, kListEntries, layout::kAttachedParentList.entriesFirst},
    {"replace-on-death list",   layout::kReplaceOnDeathList.count,  0, kListEntries, layout::kReplaceOnDeathList.entriesFirst},
    {"switchable list",         layout::kSwitchableList.count,      0, kListEntries, layout::kSwitchableList.entriesFirst},
    {"roamer list",             layout::kRoamerList.count,          0, kListEntries, layout::kRoamerList.entriesFirst},
    {"tower list",              layout::kTowerList.count,           0, kListEntries, layout::kTowerList.entriesFirst},
    {"minelayer list",          layout::kMinelayerList.count,       0, kListEntries, layout::kMinelayerList.entriesFirst},
    {"patrol ship list",        layout::kPatrolShipList.count,      0, kListEntries, layout::kPatrolShipList.entriesFirst},
    {"scrap list",              layout::kScrapListCount,            0, layout::kScrapListEntries.count, layout::kScrapListEntries.first},
    {"delete-on-load list",     layout::kDeleteOnLoadListCount,     0, layout::kDeleteOnLoadListEntries.count, layout::kDeleteOnLoadListEntries.first},
    {"damageable list",         layout::kDamageableListCount,       0, layout::kDamageableListEntries.count, layout::kDamageableListEntries.first},
    {"undeploy queue",          layout::kUndeployCount,             0, layout::kUndeployBuilding.count, layout::kUndeployBuilding.first},
    {"barracks count",          layout::kBarracksCount,             0, kListEntries},
    {"lava field count",        layout::kLavaFieldCount,            0, kLavaFields},
    {"scrap factor",            layout::kScrapFactor,               0, 4},
    // Counters.
    {"update count",            layout::kUpdateCount,               0, INT_MAX},
    {"object count",            layout::kObjectCount,               INT_MIN, INT_MAX},
    {"minelayer route count",   layout::kMinelayerRouteCount,       0, INT_MAX},
    {"patrol route count",      layout::kPatrolRouteCount,          0, INT_MAX},
};
// clang-format on
