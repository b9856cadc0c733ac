// Classification of an object entering the world: the engine reads what the
// object is once, then runs every step below in this fixed order. A step
// whose condition does not hold does nothing; each later step may rely on
// what the earlier ones filed.
#include "GlobalList.h"
#include "HostLink.h"
#include "ObjectFacts.h"
#include "RulesEngine.h"

namespace {

// Above this many objects every new scrap object makes room by removing the oldest.
constexpr int kObjectLimit = 3000;

}  // namespace

void RulesEngine::ObjectAdded(Handle h) {
  const ObjectFacts o = StartClassification(h);  // 1
  PlayDeployedMessage(o);                        // 2
  ReadTeamRuleFlags(o);                          // 3
  PlacePoolsOnce(o);                             // 4
  // 5: pilot capacity (pilotHold), then pilot cost (pilotCost)
  ApplyHeightOffsetAndGroup(o);                  // 6
  // 7: attached objects, slots 1 to 8
  // 8: replacement on death
  // 9: delete-on-load list
  // 10: air list (class "CLASS_AIR")
  // 11: production building and its hidden scrap hold ("recy", "muf", "slf", "cnst")
  // 12: undeploy request object (raw name "QXRundep")
  // 13: minelayer and patrol-ship lists (team without a player)
  // 14: fury list ("fury")
  // 15: damageable list (maximum health above 0)
  // 16: recycle-point list (raw name "QXRrecyclepoint")
  // 17: pilot list ("pilo")
  // 18: geyser tap, command post, launch pad, tower, comm tower
  FileHiddenMarker(o);                           // 19
  // 20: APC, portal, portal switch
  FileInClassLists(o);                           // 21
  ListScrapWithinObjectLimit(o);                 // 22
}

ObjectFacts RulesEngine::StartClassification(Handle h) {
  ++Int(layout::kObjectCount);
  FarPosition = kFarPosition;
  return ReadObjectFacts(h);
}

// The building form of a production unit (second letter of its ODF name 'b')
// greets its own team's player when it has deployed.
void RulesEngine::PlayDeployedMessage(const ObjectFacts& o) {
  if (!o.HasProductionLabel() || (o.rawName[1] != 'b' && o.rawName[1] != 'B')) return;
  char message[kNameSize] = {};
  if (!LookupString(o.odfFile, "BuildingClass", "deployedMsg", message, sizeof message)) return;
  if (GetLocalPlayerTeamNumber() == o.team) AudioMessage(message, false);
}

// The first production building whose ODF switches a rule on keeps it on for
// its team: a flag that is already set is not read again.
void RulesEngine::ReadTeamRuleFlags(const ObjectFacts& o) {
  if (!o.HasProductionLabel() || !o.HasTeam()) return;
  if (!useQX1Limits(o.team)) LookupBool(o.odfFile, "GameObjectClass", "UseQX1Limits", useQX1Limits(o.team), false);
  if (!useQX1Pilots(o.team)) LookupBool(o.odfFile, "GameObjectClass", "UseQX1Pilots", useQX1Pilots(o.team), false);
}

// The object is raised (or lowered) from the place it was read at; later
// steps that read its position again see the new height.
void RulesEngine::ApplyHeightOffsetAndGroup(const ObjectFacts& o) {
  float offset = 0.0f;
  LookupFloat(o.odfFile, "GameObjectClass", "HeightOffset", offset, 0.0f);
  if (offset != 0.0f) {
    Matrix raised = o.where;
    raised.posit.y += offset;
    SetPosition(o.handle, raised);
  }
  bool autoGroup = false;
  LookupBool(o.odfFile, "GameObjectClass", "AutoSetGroup", autoGroup, false);
  if (autoGroup) SetBestGroup(o.handle);
}

// The map-wide object limit acts only as scrap enters the world: at most one
// old scrap object goes for each new one.
void RulesEngine::ListScrapWithinObjectLimit(const ObjectFacts& o) {
  if (!o.IsClass("CLASS_SCRAP")) return;
  GlobalList scrap = ScrapList(*this);
  if (!scrap.Append(o.handle)) return;
  if (scrap.Count() < scrap.Capacity() && Int(layout::kObjectCount) <= kObjectLimit) return;
  PrintConsoleMessage("WARNING: Too many objects on map! Deleting some!");
  Handle oldest = scrap.Entry(0);
  if (!IsAround(oldest) || oldest == o.handle) return;
  RemoveObject(oldest);
  scrap.DropGone();
}
