/*
 * Places units by first building a marker object to learn where the host would set something down,
 * removing it, then building the real unit, or its world-letter variant, at that spot. Path
 * placement drops a building onto the terrain before building it and turns a vehicle after it
 * stands. Point placement turns without the floor correction. Near-object placement uses a marker
 * only for buildings. Each builder charges pilots just before its build call.
 */
#include "Placement.h"

#include <cstdio>

#include "OdfLookup.h"
#include "SavedCounters.h"
#include "Vectors.h"

namespace {

constexpr int kMarkerTeam = 0;

const Vector kFacingPlusZ{0.0f, 0.0f, 1.0f};

// The matrix facing `facing` at (x, z), dropped onto the terrain.
Matrix OnTerrainFacing(const Vector& position, const Vector& facing) {
  Matrix m = BuildMatrixFacing(position, facing);
  // Only y changes; x, z and the facing stay as BuildMatrixFacing set them.
  m.posit.y = TerrainFindFloor(m.posit.x, m.posit.z);
  return m;
}

}  // namespace

// A null or empty name returns false before odf[1] is read, so a one-character name reads only its
// terminator.
bool IsVehicleOdf(const char* odf) { return odf && odf[0] && (odf[1] == 'v' || odf[1] == 'V'); }

const char* BuildNameFor(const char* odf, char (&variant)[kNameSize]) {
  variant[0] = '\0';
  char letter = WorldLetter();
  if (!IsVehicleOdf(odf) || letter == '\0') return odf;
  // A name with no room for the letter has no variant.
  int length = std::snprintf(variant, sizeof variant, "%s%c", odf, letter);
  // Example: "avtank" with letter 'a' gives "avtanka"; a reported length at or above the buffer
  // size means the text was cut, so the cut name is dropped and odf is used.
  if (length < 0 || length >= static_cast<int>(sizeof variant) || !DoesODFExist(variant)) {
    variant[0] = '\0';
    return odf;
  }
  return variant;
}

int PilotCostOf(const char* odf) {
  OdfFileName file;
  MakeOdfFileName(odf, file);
  int cost = 0;
  // The last argument is the fallback, so an ODF without the key costs 0.
  LookupInt(file, "GameObjectClass", "pilotCost", cost, 0);
  return cost;
}

void ChargePilots(RulesEngine& engine, int team, int cost) {
  // Update counts 0 and 1 are set-up, so starting units are free; a team outside 0 to
  // kEngineTeams-1 is not counted at all.
  if (engine.updateCount() <= 1 || team < 0 || team >= kEngineTeams) return;
  CountBy(engine.currentPilots(team), cost);
}

Handle BuildUnitAtPath(RulesEngine& engine, const char* odf, int team, const char* path, Heading heading,
                       PlacementOptions options) {
  if (!odf || !path) return 0;
  Handle marker = BuildObject(kPlacementMarker, kMarkerTeam, path);
  Matrix markerMatrix;
  GetPosition(marker, markerMatrix);
  // Read before the marker is removed: a marker the host could not place makes the whole call give
  // 0.
  bool placed = IsAround(marker);
  // The heading turns +z about the vertical; a heading of 0 leaves the facing at (0, 0, 1).
  Vector facing = RotateDirectionAboutVertical(0.0f, 0.0f, 1.0f, heading.Radians());

  bool vehicle = IsVehicleOdf(odf);
  char variant[kNameSize];
  const char* name = BuildNameFor(odf, variant);
  // A vehicle is built where the marker stands and turned once it exists; a
  // building is built already turned and on the terrain.
  Matrix where = vehicle ? markerMatrix : OnTerrainFacing(markerMatrix.posit, facing);
  RemoveObject(marker);
  // The marker is already removed here, so it is gone on every way out, failures included.
  if (!placed || !DoesODFExist(name)) return 0;

  if (!options.noPilot) ChargePilots(engine, team, PilotCostOf(odf));
  Handle h = BuildObject(name, team, where);
  if (!h || !vehicle) return h;

  Vector standing;
  GetPosition(h, standing);
  // The vehicle is set on the floor at the spot the host chose, now turned to the heading.
  SetPosition(h, OnTerrainFacing(standing, facing));
  // The default -1 picks the best group; a group of 0 or more gets no SetBestGroup call.
  if (options.group < 0) SetBestGroup(h);
  if (options.noPilot) RemovePilotAI(h);
  return h;
}

Handle BuildUnitAtPoint(RulesEngine& engine, const char* odf, int team, const Vector& point, Heading heading) {
  if (!odf) return 0;
  const Handle marker = BuildObject(kPlacementMarker, kMarkerTeam, point);
  Matrix where;
  GetPosition(marker, where);
  const Vector facing = RotateDirectionAboutVertical(0.0f, 0.0f, 1.0f, heading.Radians());

  const bool vehicle = IsVehicleOdf(odf);
  char variant[kNameSize];
  const char* name = BuildNameFor(odf, variant);
  // Only a building is turned in advance; with no TerrainFindFloor it keeps the marker's height.
  if (!vehicle) where = BuildMatrixFacing(where.posit, facing);
  RemoveObject(marker);
  if (!DoesODFExist(name)) return 0;

  ChargePilots(engine, team, PilotCostOf(odf));
  const Handle h = BuildObject(name, team, where);
  if (!h || !vehicle) return h;

  Vector standing;
  GetPosition(h, standing);
  // The vehicle is turned where it stands, also without a floor correction.
  SetPosition(h, BuildMatrixFacing(standing, facing));
  SetBestGroup(h);
  return h;
}

Vector OffsetFrom(Handle h, const Vector& offset) {
  Vector at{};
  GetPosition(h, at);
  return Vector{at.x + offset.x, at.y + offset.y, at.z + offset.z};
}

Handle BuildUnitNearObject(RulesEngine& engine, const char* odf, int team, Handle near) {
  // Nothing stands where a gone object stood: its position would be the origin.
  if (!odf || !IsAround(near)) return 0;
  Matrix nearMatrix;
  GetPosition(near, nearMatrix);

  bool vehicle = IsVehicleOdf(odf);
  char variant[kNameSize];
  const char* name = BuildNameFor(odf, variant);
  // A vehicle takes near's whole matrix, orientation included.
  Matrix where = nearMatrix;
  if (!vehicle) {
    // The marker finds the spot next to `near` where a building fits.
    Handle marker = BuildObject(kPlacementMarker, kMarkerTeam, nearMatrix);
    Vector spot;
    GetPosition(marker, spot);
    where = BuildMatrixFacing(spot, kFacingPlusZ);
    RemoveObject(marker);
  }
  if (!DoesODFExist(name)) return 0;

  ChargePilots(engine, team, PilotCostOf(odf));
  Handle h = BuildObject(name, team, where);
  // There is no group option here: every vehicle built by this call joins the best free group.
  if (h && vehicle) SetBestGroup(h);
  return h;
}
