// Each team's newest recycler, factory, armory and construction rig, each
// with a hidden scrap-hold object kept off the map while it stands.
#include <cstdio>

#include "HostLink.h"
#include "ObjectFacts.h"
#include "RulesEngine.h"

namespace {

// The label each kind of production building begins with, and the hold built
// for it when its ODF names no existing one; in the order of the kinds.
constexpr const char* kLabels[kProductionKinds] = {"recy", "muf", "slf", "cnst"};
constexpr const char* kDefaultScrapHolds[kProductionKinds] = {"recyshold", "mufshold", "slfshold", "cnstshold"};

}  // namespace

void RulesEngine::FileProductionBuilding(const ObjectFacts& o) {
  int k = 0;
  while (k < kProductionKinds && !o.LabelBegins(kLabels[k])) ++k;
  if (k == kProductionKinds || !o.HasTeam()) return;
  const auto kind = static_cast<ProductionKind>(k);
  const int t = o.team;

  char holdOdf[kEngineNameSize];
  ChooseScrapHoldOdf(o.odfFile, kind, holdOdf);

  if (kind == kRecyclerKind) {
    Hnd(layout::kRecyclerTap, t) = GetTap(o.handle, 0);
    raceLetter[t] = GetRace(o.handle);
  } else if (kind == kFactoryKind && raceLetter[t] == 0) {
    raceLetter[t] = GetRace(o.handle);
  }
  SetIndependence(o.handle, 0);
  productionBuilding(kind, t) = o.handle;

  if (IsAround(scrapHold(kind, t))) return;
  scrapHold(kind, t) = BuildObject(holdOdf, t, FarPosition);
}

void ChooseScrapHoldOdf(const char* odfFile, ProductionKind kind, char (&odf)[kEngineNameSize]) {
  odf[0] = '\0';
  LookupString(odfFile, "GameObjectClass", "ScrapHold", odf, kEngineNameSize, "");
  if (!DoesODFExist(odf)) std::snprintf(odf, sizeof odf, "%s", kDefaultScrapHolds[kind]);
}
