// Pools: a map whose production buildings ask for second-edition pools gets a
// pool at every AI path named "pool...", once per game, unless something
// other than a sign, deposit or scrap already stands there.
#include <cstdio>
#include <string>
#include <vector>

#include "HostLink.h"
#include "ObjectFacts.h"
#include "RulesEngine.h"

namespace {

// Closer than this, an object other than a sign, deposit or scrap keeps the pool out.
constexpr float kPoolClearance = 50.0f;

bool LeavesRoomForPool(Handle probe) {
  Handle nearest = NearestObject(probe);
  char classText[kInfoTextSize] = {};
  GetObjInfo(nearest, InfoClass, classText);
  if (ObjectDistance(probe, nearest) > kPoolClearance) return true;
  return ClassIs(classText, "CLASS_SIGN") || ClassIs(classText, "CLASS_DEPOSIT") || ClassIs(classText, "CLASS_SCRAP");
}

// The point on the terrain below where an object stands.
Matrix OnFloorAt(Handle h) {
  Matrix m;
  GetPosition(h, m);
  m.posit.y = TerrainFindFloor(m.posit.x, m.posit.z);
  return m;
}

// A temporary tap finds the pool's final place; when no tap can be built the
// floor below the probe serves.
void PlacePoolAt(Handle probe) {
  Matrix where = OnFloorAt(probe);
  Handle tap = BuildObject("QXRpooltap", 0, where);
  if (tap) {
    where = OnFloorAt(tap);
    RemoveObject(tap);
  }
  BuildObject("QXRpool", 0, where);
}

void PlacePoolAtPath(const char* path) {
  Handle probe = BuildObject("qxrpooltest", 0, path);
  if (!probe) {
    char text[kMessageSize];
    std::snprintf(text, sizeof text, "ERROR: no pool at path '%s': 'qxrpooltest' could not be built there!", path);
    PrintConsoleMessage(text);
    return;
  }
  if (LeavesRoomForPool(probe)) PlacePoolAt(probe);
  RemoveObject(probe);
}

// The names are copied first: every object built below comes back through
// ObjectAdded, and the host's list is only valid until its next use.
std::vector<std::string> PoolPaths() {
  int count = 0;
  const char* const* names = nullptr;
  GetAiPaths(count, names);
  std::vector<std::string> pools;
  for (int i = 0; names && i < count; ++i) {
    if (RawNameBegins(names[i], "pool")) pools.emplace_back(names[i]);
  }
  return pools;
}

}  // namespace

void RulesEngine::PlacePoolsOnce(const ObjectFacts& o) {
  bool recycler = o.IsClass("CLASS_RECYCLERVEHICLE") || o.IsClass("CLASS_RECYCLER");
  if (!(o.HasProductionLabel() || recycler) || Bool(layout::kPoolsPlaced)) return;
  bool usePools = false;
  LookupBool(o.odfFile, "GameObjectClass", "UseQX2Pools", usePools, false);
  if (!usePools) return;
  // Set before building, so that nothing built here starts the placement again.
  Bool(layout::kPoolsPlaced) = true;
  for (const std::string& path : PoolPaths()) PlacePoolAtPath(path.c_str());
}
