// Hidden helper objects live off the map, on the terrain at x = -4000, z = -4000.
#include "RulesEngine.h"

void RulesEngine::ParkHiddenHelpers() {
  using namespace layout;
  // The flag is raised even when no helper is around to move.
  Bool(kHelpersParked) = true;
  Matrix park;  // identity orientation
  // Only x and z come from kFarPosition; the height is the terrain floor there, so parked objects
  // rest on the ground.
  park.posit = Vector{kFarPosition.x, TerrainFindFloor(kFarPosition.x, kFarPosition.z), kFarPosition.z};
  auto parkIfAround = [&park](Handle h) {
    // Handles no longer around are skipped.
    if (IsAround(h)) SetPosition(h, park);
  };
  for (int t = 0; t < kEngineTeams; ++t) {
    for (int kind = 0; kind < kProductionKinds; ++kind) parkIfAround(scrapHold(ProductionKind(kind), t));
    for (int k = 0; k < kLimitMarker.perTeam; ++k) parkIfAround(Hnd(kLimitMarker, t, k));
    parkIfAround(Hnd(kSatViewOnMarker, t));
    parkIfAround(Hnd(kSatViewOffMarker, t));
    parkIfAround(Hnd(kSatViewLockMarker, t));
    parkIfAround(Hnd(kPilotLimitMarker, t));
  }
}
