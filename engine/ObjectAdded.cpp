// Classification of an object entering the world: the engine reads what the
// object is once, then runs every step below in this fixed order. A step
// whose condition does not hold does nothing; each later step may rely on
// what the earlier ones filed.
#include <cstdio>

#include "GlobalList.h"
#include "HostLink.h"
#include "ObjectFacts.h"
#include "RulesEngine.h"
#include "SavedCounters.h"

namespace {

// Above this many objects every new scrap object makes room by removing the oldest.
constexpr int kObjectLimit = 3000;
// Entry builds objects (scrap holds, attached objects, markers) whose own
// entry may build more. ODFs that name each other would do so without end;
// an object this deep is counted but not classified. Chains that a list
// bounds (an ODF that attaches itself fills its team's 128 entries) stay
// well within it.
constexpr int kDeepestEntry = 2 * kListEntries;

struct EntryUnderway {
  explicit EntryUnderway(int& count) : count_(count) { ++count_; }
  ~EntryUnderway() { --count_; }
  int& count_;
};

void ReportTooDeep(Handle h) {
  char raw[kInfoTextSize] = {};
  GetObjInfo(h, InfoOdfName, raw);
  char* line = ConsoleMessageBuffer();
  std::snprintf(line, kMessageSize, "ERROR: '%s' was built by objects entering the map, %d deep! It is not classified.",
                raw, kDeepestEntry);
  PrintConsoleMessage(line);
}

}  // namespace

void RulesEngine::ObjectAdded(Handle h) {
  const EntryUnderway underway(entriesUnderway);
  if (entriesUnderway > kDeepestEntry) {
    CountUp(Int(layout::kObjectCount));  // removal counts every object down again
    ReportTooDeep(h);
    return;
  }
  const ObjectFacts o = StartClassification(h);  // 1
  PlayDeployedMessage(o);                        // 2
  ReadTeamRuleFlags(o);                          // 3
  PlacePoolsOnce(o);                             // 4
  CountPilotHoldAndCost(o);                      // 5
  ApplyHeightOffsetAndGroup(o);                  // 6
  BuildAttachedObjects(o);                       // 7
  FileReplacementOnDeath(o);                     // 8
  FileDeleteOnLoad(o);                           // 9
  FileAircraft(o);                               // 10
  FileProductionBuilding(o);                     // 11
  QueueUndeployRequest(o);                       // 12
  FileComputerMinelayerOrPatrol(o);              // 13
  FileFuryUnit(o);                               // 14
  FileDamageable(o);                             // 15
  FileRecyclePoint(o);                           // 16
  FilePilotOnFoot(o);                            // 17
  FileBuildingFeature(o);                        // 18
  FileHiddenMarker(o);                           // 19
  FileApcOrPortal(o);                            // 20
  FileInClassLists(o);                           // 21
  ListScrapWithinObjectLimit(o);                 // 22
}

ObjectFacts RulesEngine::StartClassification(Handle h) {
  CountUp(Int(layout::kObjectCount));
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
