// The per-team lists that objects join at entry by their label, name or class,
// each with every per-entry field it owns. The classification files entries
// here and the per-frame feature of each list keeps it, through the same
// views, so an entry that moves to another team or is dropped takes all of its
// fields along.
#pragma once

#include "GlobalList.h"
#include "TeamList.h"

// Pilots on foot, and units that cost pilots.
TeamList PilotUnitList(RulesEngine& e);
TeamList PilotCostList(RulesEngine& e);
// Objects that can take over a team's recycler slot.
TeamList RecyclePointList(RulesEngine& e);
TeamList FuryList(RulesEngine& e);
TeamList AirList(RulesEngine& e);
TeamList PowerPlantList(RulesEngine& e);
// Parents, each with the eight objects attached to it.
TeamList AttachedParentList(RulesEngine& e);
TeamList ReplaceOnDeathList(RulesEngine& e);
TeamList MinelayerList(RulesEngine& e);
TeamList PatrolShipList(RulesEngine& e);
TeamList CommandPostList(RulesEngine& e);
TeamList LaunchPadList(RulesEngine& e);
TeamList TowerList(RulesEngine& e);
TeamList CommTowerList(RulesEngine& e);
TeamList ApcList(RulesEngine& e);
// Barracks and recyclers, where APCs reload; their taps go with them to a new team.
TeamList BarracksList(RulesEngine& e);
TeamList PortalList(RulesEngine& e);
TeamList PortalSwitchList(RulesEngine& e);

// Objects removed by the session set-up (at most 128, all teams).
inline GlobalList DeleteOnLoadList(RulesEngine& e) {
  return GlobalList(e, layout::kDeleteOnLoadListCount, layout::kDeleteOnLoadListEntries);
}
// Objects with health, which lava hurts (at most 2048, all teams).
inline GlobalList DamageableList(RulesEngine& e) {
  return GlobalList(e, layout::kDamageableListCount, layout::kDamageableListEntries);
}
