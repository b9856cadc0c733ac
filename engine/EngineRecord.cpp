/*
 * Builds, once, the description of everything the rules engine saves, in the order a save writes
 * and a load reads it. The description holds four variable blocks and fifteen tables. Each part
 * names a RulesEngine member and how its bytes are kept. Two checks are tied to the parts they
 * need read first, and each lava field adds a point count and its points. EngineRecord hands the
 * same record to every caller.
 */
#include "EngineRecord.h"

#include <string>

#include "RulesEngine.h"

namespace {

// Fixes the class to RulesEngine, so each entry names only its member. The kind defaults to kRaw,
// which all fifteen tables use.
template <auto member>
SavedPart Part(const char* name, PartKind kind = PartKind::kRaw) {
  return MemberPart<RulesEngine, member>(name, kind);
}

SavedRecord MakeEngineRecord() {
  SavedRecord r;
  r.parts = {
      Part<&RulesEngine::bools>("bool block", PartKind::kBools),
      Part<&RulesEngine::floats>("float block", PartKind::kFloats),
      Part<&RulesEngine::handles>("handle block", PartKind::kHandles),
      Part<&RulesEngine::ints>("int block", PartKind::kInts),
      Part<&RulesEngine::portalExitMatrix>("portal exit matrix table"),
      Part<&RulesEngine::portalEffectIn>("portal entry effect table"),
      Part<&RulesEngine::portalEffectOut>("portal exit effect table"),
      Part<&RulesEngine::portalEffectVehicle>("portal vehicle effect table"),
      Part<&RulesEngine::portalUnitName>("portal unit name table"),
      Part<&RulesEngine::launchPadTransportName>("launch pad transport table"),
      Part<&RulesEngine::raceLetter>("race letters"),
      Part<&RulesEngine::replaceOnDeathMatrix>("replace-on-death matrix table"),
      Part<&RulesEngine::replaceOnDeathOdf>("replace-on-death ODF table"),
      Part<&RulesEngine::LavaFadeColor>("lava fade colour"),
      Part<&RulesEngine::commandPostWarningSound>("command post warning sound table"),
      Part<&RulesEngine::planName>("plan names"),
      Part<&RulesEngine::LavaDamageEmitter>("lava damage emitter"),
      Part<&RulesEngine::FarPosition>("off-map position"),
      Part<&RulesEngine::savedOnFootWeapons>("on-foot weapon table"),
  };
  // The counts in the int block are checked once it is read, ahead of the
  // outlines.
  const int intBlock = r.Find("int block");
  // The check needs the part Find returns for the int block. Its .before is parts.size() taken
  // now, which is 19 (four blocks plus fifteen tables), the index the first lava outline part will
  // get.
  r.checks.push_back(
      {.needs = intBlock, .before = static_cast<int>(r.parts.size()), .run = [](void* o, PartReader& reader) {
         static_cast<RulesEngine*>(o)->CheckLoadedBlocks(reader);
       }});
  // The tables after them, so that a record whose session and updates
  // disagree is named for that.
  r.checks.push_back(
      {.needs = r.Find("off-map position"),
       .before = static_cast<int>(r.parts.size()),
       .run = [](void* o, PartReader& reader) { static_cast<RulesEngine*>(o)->CheckLoadedTables(reader); }});
  // Each lava field adds its own count and points pair. The lambda captures k to reach
  // lavaOutlines[k], and the count is bounded by kMaxLavaOutlinePoints and reported under the name
  // "lava outline k".
  for (int k = 0; k < kLavaFields; ++k) {
    AddPointList<std::pair<float, float>>(
        r, [k](void* o) -> LavaOutline& { return static_cast<RulesEngine*>(o)->lavaOutlines[k]; },
        {.name = "lava outline point count",
         .high = kMaxLavaOutlinePoints,
         .list = k,
         .rangeName = "lava outline " + std::to_string(k),
         .rangeTag = "a point count of "},
        {.name = "lava outline points", .list = k}, false);
  }
  return r;
}

}  // namespace

const SavedRecord& EngineRecord() {
  // A function-local static is built on the first call, and C++ makes that first construction
  // happen once even with concurrent callers. Later calls, from Save, Load or the tools, share it.
  static const SavedRecord record = MakeEngineRecord();
  return record;
}
