/*
 * Counts live taps 0 to 7 and checks each stated need; the first unmet one decides, and a building
 * that needs none is powered.
 */
#include "PowerRule.h"

namespace {

constexpr int kTaps = 8;

}  // namespace

int TapsAround(Handle building) {
  int around = 0;
  for (int i = 0; i < kTaps; ++i) {
    if (IsAround(GetTap(building, i))) ++around;
  }
  return around;
}

void TakeLungReferenceOnce(Handle building, const PowerNeeds& needs, int& tapCount) {
  // A building with no taps at first stays at 0 and is counted again on each call.
  if (needs.lung && tapCount == 0) tapCount = TapsAround(building);
}

bool HasPower(Handle building, int team, const PowerNeeds& needs, int tapCount) {
  if (needs.firstEdition && GetCurLocalAmmo(GetTap(building, 0), 0) == 0.0f) return false;
  if (needs.secondEdition && GetPower(team) < 0) return false;
  if (needs.lung && TapsAround(building) != tapCount) return false;
  return true;
}
