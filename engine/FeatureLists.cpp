/*
 * Gives each per-team list a TeamList view over a RulesEngine. The view pairs the list's layout
 * slot with the per-entry fields that belong to it: bools, ints, floats, handles, slot arrays,
 * name tables and matrix tables held by member pointer, plus whether taps move with an entry. The
 * field sets are built once and kept, so calling a list function, as each feature does whenever it
 * touches its list, costs only the TeamList construction. Lists with no fields of their own use
 * the constructor without a field set.
 */
#include "FeatureLists.h"

namespace {

using namespace layout;

// A field set built once, on first use.
template <typename Fill>
const ListFields& Fields(Fill fill) {
  // The static belongs to one instantiation of Fields, and each lambda expression has its own
  // type. So each call site below keeps its own field set, built on first use by a single call of
  // fill.
  static const ListFields fields = [&fill] {
    ListFields f;
    fill(f);
    return f;
  }();
  return fields;
}

// Buildings and vehicles whose taps go with them to a new team.
const ListFields& TapsOnly() {
  // This lambda is one expression with one type, so PowerPlantList, TowerList and BarracksList
  // share a single field set.
  return Fields([](ListFields& f) { f.moveTaps = true; });
}

}  // namespace

TeamList PilotUnitList(RulesEngine& e) {
  // Each entry carries one float of its own.
  return TeamList(e, kPilotUnitList, Fields([](ListFields& f) { f.floats = {kPilotUnitDistance}; }));
}

TeamList PilotCostList(RulesEngine& e) {
  return TeamList(e, kPilotCostList, Fields([](ListFields& f) {
                    f.floats = {kPilotCostDistance};
                    f.ints = {kPilotCostCommand};
                  }));
}

// These lists carry only their handles, and their entries take no taps when they change team.
TeamList RecyclePointList(RulesEngine& e) { return TeamList(e, kRecyclePointList); }

TeamList FuryList(RulesEngine& e) { return TeamList(e, kFuryList); }

// Each entry carries one bool, and its taps follow it to a new team.
TeamList AirList(RulesEngine& e) {
  return TeamList(e, kAirList, Fields([](ListFields& f) {
                    f.bools = {kAirDeployAnimated};
                    f.moveTaps = true;
                  }));
}

TeamList PowerPlantList(RulesEngine& e) { return TeamList(e, kPowerPlantList, TapsOnly()); }

// The child and attacking fields are slot arrays, several values per entry rather than one.
TeamList AttachedParentList(RulesEngine& e) {
  return TeamList(e, kAttachedParentList, Fields([](ListFields& f) {
                    f.slotHandles = {kAttachedChild};
                    f.slotBools = {kAttachedAttacking};
                    f.moveTaps = true;
                  }));
}

// Besides its block fields, each entry owns a row in replaceOnDeathOdf and one in
// replaceOnDeathMatrix. Moving or dropping the entry carries those rows too.
TeamList ReplaceOnDeathList(RulesEngine& e) {
  return TeamList(e, kReplaceOnDeathList, Fields([](ListFields& f) {
                    f.ints = {kReplaceTeam};
                    f.floats = {kReplaceHeight};
                    f.bools = {kReplaceExplode};
                    f.names = {&RulesEngine::replaceOnDeathOdf};
                    f.matrices = {&RulesEngine::replaceOnDeathMatrix};
                    f.moveTaps = true;
                  }));
}

// Minelayers and patrol ships keep no taps, so none move with them.
TeamList MinelayerList(RulesEngine& e) {
  return TeamList(e, kMinelayerList, Fields([](ListFields& f) {
                    f.bools = {kMinelayerLaid, kMinelayerSent};
                    f.ints = {kMinelayerRoute};
                  }));
}

TeamList PatrolShipList(RulesEngine& e) {
  return TeamList(e, kPatrolShipList, Fields([](ListFields& f) { f.bools = {kPatrolShipPatrolling}; }));
}

// Two handles per entry: the first tap and the sensor tap. The warning sound name is a table row.
TeamList CommandPostList(RulesEngine& e) {
  return TeamList(e, kCommandPostList, Fields([](ListFields& f) {
                    f.bools = {kCommandPostAnimated, kCommandPostLoopPlaying, kCommandPostRequiresQX1Power,
                               kCommandPostRequiresQX2Power, kCommandPostRequiresLungPower};
                    f.handles = {kCommandPostTap0, kCommandPostSensorTap};
                    f.ints = {kCommandPostTapCount, kCommandPostLastCount};
                    f.floats = {kCommandPostCooldown, kCommandPostRange};
                    f.names = {&RulesEngine::commandPostWarningSound};
                    f.moveTaps = true;
                  }));
}

// Four frame-based floats, two amounts, the transport handle, three state bools and the
// transport's name row.
TeamList LaunchPadList(RulesEngine& e) {
  return TeamList(e, kLaunchPadList, Fields([](ListFields& f) {
                    f.floats = {kLaunchPadInterval, kLaunchPadClock, kLaunchPadDownTime, kLaunchPadFlight};
                    f.ints = {kLaunchPadPilotAmount, kLaunchPadScrapAmount};
                    f.handles = {kLaunchPadTransport};
                    f.bools = {kLaunchPadDisabled, kLaunchPadActive, kLaunchPadLanded};
                    f.names = {&RulesEngine::launchPadTransportName};
                    f.moveTaps = true;
                  }));
}

TeamList TowerList(RulesEngine& e) { return TeamList(e, kTowerList, TapsOnly()); }

TeamList CommTowerList(RulesEngine& e) {
  return TeamList(e, kCommTowerList, Fields([](ListFields& f) {
                    f.bools = {kCommAnimated, kCommLoopPlaying, kCommRequiresQX1Power, kCommRequiresQX2Power,
                               kCommRequiresLungPower};
                    f.ints = {kCommTapCount};
                    f.moveTaps = true;
                  }));
}

// The APC's fields stay with the entry, but it has no taps to move.
TeamList ApcList(RulesEngine& e) {
  return TeamList(e, kApcList, Fields([](ListFields& f) {
                    f.floats = {kApcReloadTime, kApcReloadCounter};
                    f.handles = {kApcTarget};
                    f.bools = {kApcReturning, kApcSkip, kApcPilotLost, kApcNoBarracks, kApcEmptyAnnounced};
                  }));
}

TeamList BarracksList(RulesEngine& e) { return TeamList(e, kBarracksList, TapsOnly()); }

// clang-format off
TeamList PortalList(RulesEngine& e) {
  // The largest set: thirteen bools, six ints, one float, two handles, four name tables and the
  // exit matrix table.
  return TeamList(e, kPortalList, Fields([](ListFields& f) {
                    f.bools = {kPortalAnimated,         kPortalLoopPlaying,      kPortalRandomDestination,
                               kPortalRandomUsesChannels, kPortalCanEnter,        kPortalCanExit,
                               kPortalRequiresQX1Power, kPortalRequiresQX2Power, kPortalRequiresLungPower,
                               kPortalExitForwardOnly,  kPortalShowChannel,      kPortalShowingName,
                               kPortalPowered};
                    f.ints = {kPortalChannel,           kPortalExitVelocity,   kPortalDestinationTeamFilter,
                              kPortalTeleportTeamFilter, kPortalTeleportFilter, kPortalLungTapCount};
                    f.floats = {kPortalTargetRange};
                    f.handles = {kPortalDestination, kPortalDestinationTap};
                    f.names = {&RulesEngine::portalEffectIn, &RulesEngine::portalEffectOut,
                               &RulesEngine::portalEffectVehicle, &RulesEngine::portalUnitName};
                    f.matrices = {&RulesEngine::portalExitMatrix};
                    f.moveTaps = true;
                  }));
}
// clang-format on

TeamList PortalSwitchList(RulesEngine& e) {
  // Each switch carries only the channel it selects.
  return TeamList(e, kPortalSwitchList, Fields([](ListFields& f) { f.ints = {kPortalSwitchChannel}; }));
}
