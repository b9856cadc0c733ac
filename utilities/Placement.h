// Placing units for the mission scripts. Every placement follows three rules:
// a vehicle ODF is replaced by its world-letter variant when the map's world
// has one, the unit's pilot cost is charged to its team from the engine's
// second update on, and a vehicle joins the best free group.
//
// Every placement takes its arguments in one order: the engine, what to build
// (the ODF), for whom (the team), where, then the heading and the options. A
// call in another order does not compile.
#pragma once

#include "Heading.h"
#include "HostFunctions.h"
#include "HostLink.h"
#include "RulesEngine.h"

inline constexpr int kBestGroup = -1;  // any group below 0: the best free group

// How a vehicle placed at a path joins its team: by default into the best
// free group with its pilot; `noPilot` keeps the team's pilots and builds the
// vehicle without its pilot AI.
struct PlacementOptions {
  int group = kBestGroup;
  bool noPilot = false;
};

// A stand-in building that the host drops onto a path, at a point or next to
// an object; its position tells where a unit placed there stands.
inline constexpr const char* kPlacementMarker = "abstor";

// A unit at the start of `path`, facing `heading`, on the terrain. Gives 0
// when nothing was built (no such path or ODF).
Handle BuildUnitAtPath(RulesEngine& engine, const char* odf, int team, const char* path, Heading heading = {},
                       PlacementOptions options = {});

// A unit at a point, facing `heading`: a vehicle stands where the host puts it
// at that point, a building is built turned at the marker's height (no floor
// correction at a point). Pilots are charged and a vehicle joins the best free
// group. Gives 0 when nothing was built.
Handle BuildUnitAtPoint(RulesEngine& engine, const char* odf, int team, const Vector& point, Heading heading);

// Where an object stands, moved by (dx, dy, dz); the origin moved for 0 or a
// gone object.
Vector OffsetFrom(Handle h, const Vector& offset);

// A unit where `near` stands: a vehicle takes near's orientation, anything else
// faces +z. Gives 0 when nothing was built (no such ODF, or `near` is 0 or gone).
Handle BuildUnitNearObject(RulesEngine& engine, const char* odf, int team, Handle near);

// ---- the rules shared with unit replacement ----

// A vehicle ODF has 'v' or 'V' as its second character ("avtank").
bool IsVehicleOdf(const char* odf);

// The ODF name to build for `odf`: for a vehicle, its world-letter variant
// ("avtank" + 'a') when that ODF exists, kept in `variant`; otherwise odf.
const char* BuildNameFor(const char* odf, char (&variant)[kNameSize]);

// [GameObjectClass] "pilotCost" of the ODF, else of its class-label ODF; 0 when
// neither has it.
int PilotCostOf(const char* odf);

// Adds the cost to the team's current pilots once the engine is past its first
// update (the set-up update builds the map's starting units free).
void ChargePilots(RulesEngine& engine, int team, int cost);
