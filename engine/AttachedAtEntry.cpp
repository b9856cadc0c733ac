// Objects that bring companions or a successor: up to eight attached objects
// built with the object (kept on it by the attached-object update), and the
// object that takes its place where it dies.
#include <cstdio>

#include "FeatureLists.h"
#include "HostLink.h"
#include "ObjectFacts.h"
#include "RulesEngine.h"

namespace {

using namespace layout;

// Whether the ODF itself names a class-label ODF.
bool NamesClassLabel(const char* odfFile) {
  char classLabel[kNameSize] = {};
  OpenODF(odfFile);
  bool named = GetODFString(odfFile, "GameObjectClass", "classlabel", sizeof classLabel, classLabel, nullptr) &&
               classLabel[0] != '\0';
  CloseODF(odfFile);
  return named;
}

void ReportMissingAttachment(const char* attached, const char* parentFile) {
  char* text = ConsoleMessageBuffer();
  std::snprintf(text, kMessageSize, "ERROR: ODF '%s' Doesn't Exist! Fix ODF: %s!", attached, parentFile);
  PrintConsoleMessage(text);
}

}  // namespace

// The parent takes its list entry before its first child is built: a child is
// classified inside BuildObject and, when it has attachments of its own, takes
// an entry too, so the parent's entry must already be its own by then. That
// also bounds an ODF that attaches itself: the chain ends when the list is full.
void RulesEngine::BuildAttachedObjects(const ObjectFacts& o) {
  if (!o.HasTeam()) return;
  const int t = o.team;
  TeamList parents = AttachedParentList(*this);
  const bool inherits = NamesClassLabel(o.odfFile);
  int row = -1;
  bool built = false;
  for (int k = 1; k <= kAttachedChild.slots; ++k) {
    char key[32];
    NumberedKey(key, sizeof key, "AttachedObject", k);
    char attached[kNameSize] = {};
    const bool named = LookupString(o.odfFile, "GameObjectClass", key, attached, sizeof attached);
    // The class-label ODF lists its attachments without gaps; the first it lacks ends them.
    if (!named && inherits) break;
    if (!named || (row < 0 && parents.Count(t) >= kListEntries)) continue;
    NumberedKey(key, sizeof key, "AttachedIndependent", k);
    bool independent = true;
    LookupBool(o.odfFile, "GameObjectClass", key, independent, true);
    if (!DoesODFExist(attached)) {
      ReportMissingAttachment(attached, o.odfFile);
      continue;
    }
    if (row < 0 && (row = parents.Append(t, o.handle)) < 0) break;
    Matrix where;
    GetPosition(o.handle, where);
    Handle child = BuildObject(attached, t, where);
    Hnd(kAttachedChild, t, k - 1, row) = child;
    if (child && !independent) SetIndependence(child, 0);
    built = built || child != 0;
  }
  if (row >= 0 && !built) parents.RemoveAt(t, row);
}

void RulesEngine::FileReplacementOnDeath(const ObjectFacts& o) {
  if (!o.HasTeam()) return;
  const int t = o.team;
  char successor[kEngineNameSize] = {};
  if (!LookupString(o.odfFile, "GameObjectClass", "ReplaceOnDeath", successor, sizeof successor)) return;
  const int n = ReplaceOnDeathList(*this).Append(t, o.handle);
  if (n < 0) return;
  std::snprintf(replaceOnDeathOdf[t][n], kEngineNameSize, "%s", successor);
  int team = t;
  LookupInt(o.odfFile, "GameObjectClass", "ReplaceTeam", team, t);
  Int(kReplaceTeam, t, n) = team >= kEngineTeams ? t : team;
  LookupFloat(o.odfFile, "GameObjectClass", "ReplaceHeight", Float(kReplaceHeight, t, n), 0.0f);
  LookupBool(o.odfFile, "GameObjectClass", "ReplaceExplode", Bool(kReplaceExplode, t, n), false);
}
