// Build-category limits: a team under first-edition limits may build offense,
// defense or utility only as far as its player's craft provides them. Each
// closed category is a hidden marker object of that team.
#include "HostLink.h"
#include "OdfLookup.h"
#include "RulesEngine.h"

namespace {

using namespace layout;

constexpr int kCategories = 3;
constexpr const char* kCategoryWords[kCategories] = {"offense", "defense", "utility"};
constexpr const char* kMarkerOdfs[kCategories] = {"QXRlimitoffense", "QXRlimitdefense", "QXRlimitutility"};
constexpr int kNoProvide = -1;
// "provideCount" is the ODF author's; names past this many are not read.
constexpr int kMaxProvideNames = 256;

// The craft whose provides count: the one the player left for the satellite
// view while that view is on, else the player's own object.
Handle ProvideSource(RulesEngine& e, int t) {
  const Handle craft = e.Hnd(kSatPlayerCraft, t);
  if (IsAround(e.Hnd(kSatObject, t)) && IsAround(craft)) return craft;
  return GetPlayerHandle(t);
}

// The category of a provide value: only its first seven characters count.
int CategoryOf(const char* value) {
  for (int k = 0; k < kCategories; ++k) {
    if (RawNameBegins(value, kCategoryWords[k])) return k;
  }
  return kNoProvide;
}

// The first of the craft's provides that is a category, read from the ODF that
// holds "provideCount" (the craft's own, else its class-label ODF).
int ProvidedCategory(Handle source) {
  if (!IsAround(source)) return kNoProvide;
  OdfFileName file, holder;
  OdfFileOf(source, file);
  if (!FindOdfHoldingKey(file, "GameObjectClass", "provideCount", holder)) return kNoProvide;
  OpenODF(holder);
  int count = 0;
  GetODFInt(holder, "GameObjectClass", "provideCount", &count, 0);
  int category = kNoProvide;
  for (int i = 1; i <= count && i <= kMaxProvideNames && category == kNoProvide; ++i) {
    char key[32];
    NumberedKey(key, sizeof key, "provideName", i);
    char value[kNameSize] = {};
    if (GetODFString(holder, "GameObjectClass", key, sizeof value, value, nullptr)) category = CategoryOf(value);
  }
  CloseODF(holder);
  return category;
}

void SetMarkers(RulesEngine& e, int t, int openCategory) {
  for (int k = 0; k < kCategories; ++k) {
    Handle& marker = e.Hnd(kLimitMarker, t, k);
    const bool standing = IsAround(marker);
    if (k == openCategory) {
      if (standing) RemoveObject(marker);
    } else if (!standing) {
      marker = BuildObject(kMarkerOdfs[k], t, e.FarPosition);
    }
  }
}

}  // namespace

void RulesEngine::UpdateProvideLimits() {
  for (int t = 0; t < kEngineTeams; ++t) {
    if (!useQX1Limits(t) || IsPlayer(Hnd(kProvideSource, t))) continue;
    const Handle source = ProvideSource(*this, t);
    Hnd(kProvideSource, t) = source;
    SetMarkers(*this, t, ProvidedCategory(source));
  }
}
