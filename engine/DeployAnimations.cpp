// An aircraft plays its "deploy" animation once each time it deploys.
#include "FeatureLists.h"
#include "RulesEngine.h"

void RulesEngine::UpdateDeployAnimations() {
  TeamList aircraft = AirList(*this);
  aircraft.Upkeep();
  if (aircraft.Empty()) return;
  for (int t = 0; t < kEngineTeams; ++t) {
    for (int n = 0; n < aircraft.Count(t); ++n) {
      const Handle craft = aircraft.Entry(t, n);
      // The flag follows the deployed state every frame. The animation therefore starts only on
      // the frame deployment begins, and undeploying clears the flag for the next deployment.
      bool& animated = Bool(layout::kAirDeployAnimated, t, n);
      const bool deployed = IsDeployed(craft);
      if (deployed && !animated) {
        SetAnimation(craft, "deploy", 1);
        StartAnimation(craft);
      }
      animated = deployed;
    }
  }
}
