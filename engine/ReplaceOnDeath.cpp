// An object with a successor: while it stands, its place is remembered every
// update (raised by its height offset); when it has left the world, the
// successor is built there for the successor's team, which a capture does not
// change.
#include <cstdio>

#include "FeatureLists.h"
#include "RulesEngine.h"
#include "SavedParts.h"

namespace {

using namespace layout;

// A cleared row holds no orientation at all, which no standing object has.
bool WasRemembered(const Matrix& m) {
  auto zero = [](const Vector& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; };
  return !(zero(m.right) && zero(m.up) && zero(m.front));
}

}  // namespace

void RulesEngine::UpdateReplaceOnDeath() {
  TeamList objects = ReplaceOnDeathList(*this);
  objects.Upkeep(nullptr, [this, &objects](int t, int n) {
    const Handle h = objects.Entry(t, n);
    const bool dead = !IsNotDeadAndPilot2(h);
    const bool due = !Bool(kReplaceExplode, t, n) || dead;
    // Copied out: building the successor files it, possibly into this very list.
    char odf[kEngineNameSize];
    std::snprintf(odf, sizeof odf, "%.*s", kEngineNameSize - 1, replaceOnDeathOdf[t][n]);
    const Matrix where = replaceOnDeathMatrix[t][n];
    // An object removed before any update saw it (a map object that the
    // session set-up deletes) has no place to leave its successor.
    if (due && WasRemembered(where) && DoesODFExist(odf)) BuildObject(odf, Int(kReplaceTeam, t, n), where);
    return dead;
  });
  if (objects.Empty()) return;
  for (int t = 0; t < kEngineTeams; ++t) {
    for (int n = 0; n < objects.Count(t); ++n) {
      const Handle h = objects.Entry(t, n);
      if (!IsAround(h)) continue;
      Matrix where;
      GetPosition(h, where);
      where.posit.y += Float(kReplaceHeight, t, n);
      replaceOnDeathMatrix[t][n] = KeptMatrix(where);
    }
  }
}
