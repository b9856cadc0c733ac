// A mission asks a team's production building to pack up by building a short
// lived request object "QXRundepN": the digit N names the team slot of the
// building. The request queues the building; the per-frame update undeploys
// it when its time has run out.
#include <algorithm>
#include <cstdio>

#include "AnimationNames.h"
#include "ObjectFacts.h"
#include "RulesEngine.h"
#include "TimeBase.h"

namespace {

using namespace layout;

constexpr int kRequestDigits = 9;
constexpr float kRequestLifespan = 0.1f;  // seconds
constexpr float kDefaultUndeploySeconds = 5.0f;

// Digits 1 to 3 name team slots 1 to 3, digits 4 to 9 the slots 9 to 14.
int TeamSlotOfDigit(int digit) { return digit <= 3 ? digit : digit + 5; }

// The object in the team slot that the request names; 0 when there is none.
Handle RequestedBuilding(const ObjectFacts& request) {
  Handle found = 0;
  for (int digit = 1; digit <= kRequestDigits; ++digit) {
    char prefix[24];  // room for any int, though the digit is 1-9
    std::snprintf(prefix, sizeof prefix, "QXRundep%d", digit);
    if (!request.NameBegins(prefix)) continue;
    Handle h = GetObjectByTeamSlot(request.team, TeamSlotOfDigit(digit));
    if (IsAround(h)) found = h;
  }
  return found;
}

// The vehicle form of a building is the ODF with 'v' as its second letter
// ("abrecy.odf" packs up into "avrecy.odf"); its deploy time is the time taken.
float UndeploySeconds(Handle building) {
  OdfFileName vehicle;
  OdfFileOf(building, vehicle);
  if (vehicle[0] != '\0' && vehicle[1] != '\0') vehicle[1] = 'v';
  float seconds = kDefaultUndeploySeconds;
  if (!LookupFloat(vehicle, "DeployableClass", "timeUndeploy", seconds, kDefaultUndeploySeconds)) {
    LookupFloat(vehicle, "TrackedDeployableClass", "timeUndeploy", seconds, kDefaultUndeploySeconds);
  }
  return std::max(0.0f, seconds);
}

}  // namespace

void RulesEngine::QueueUndeployRequest(const ObjectFacts& o) {
  if (!o.NameBegins("QXRundep")) return;
  // A damaged saved game's count is read as 0 to the queue's length.
  const int n = std::clamp(Int(kUndeployCount), 0, kUndeployBuilding.count);
  if (n >= kUndeployBuilding.count) return;
  SetLifespan(o.handle, kRequestLifespan);

  const Handle building = o.HasTeam() ? RequestedBuilding(o) : 0;
  Hnd(kUndeploySlotObject, n) = building;
  if (!IsAround(building)) return;

  OdfFileName buildingFile;
  OdfFileOf(building, buildingFile);
  const bool animated = NamesDeployAnimation(buildingFile);
  Hnd(kUndeployBuilding, n) = building;
  Float(kUndeployTimer, n) = FrameSpan(UndeploySeconds(building), tickRate);
  if (animated) {
    SetAnimation(building, "undeploy", 1);
    StartAnimation(building);
  }
  Bool(kUndeployAnimated, n) = animated;
  Int(kUndeployCount) = n + 1;
}
