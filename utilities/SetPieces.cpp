/*
 * Builds tables of set-piece rows and geyser-tap rows in order, storing each result in the row's
 * slot when that slot lies inside the caller's handle block. A set piece goes through the path
 * placement builder or the host's plain build, then gets its follow-up order. A geyser tap is
 * built on a labelled map object and reports failures through the callbacks the caller chose.
 */
#include "SetPieces.h"

#include "HostLink.h"
#include "MissionKit.h"
#include "Placement.h"

namespace {

constexpr int kNoGroup = 0;

Handle Place(RulesEngine& engine, const SetPiece& row) {
  switch (row.how) {
    case Placement::kPilotless:
      return BuildUnitAtPath(engine, row.odf, row.team, row.path, row.heading,
                             PlacementOptions{.group = kNoGroup, .noPilot = true});
    case Placement::kObject:
      return BuildObject(row.odf, row.team, row.path);
    case Placement::kUnit:
      break;
  }
  return BuildUnitAtPath(engine, row.odf, row.team, row.path, row.heading);
}

constexpr int kRowOrderPriority = 1;

void GiveOrder(Handle h, const Then& then) {
  switch (then.order) {
    case RowOrder::kGotoPath:
      Goto(h, then.target, kRowOrderPriority);
      break;
    case RowOrder::kGotoObjectNamed:
      Goto(h, GetHandle(then.target), kRowOrderPriority);
      break;
    case RowOrder::kNone:
      break;
  }
}

// A row's handle into its slot, when the row has one among the handles.
void KeepInSlot(Handle* handles, int handleCount, HandleSlotIndex slot, Handle h) {
  // An index outside 0 to handleCount-1 is dropped; a valid slot still receives 0 from a failed
  // row.
  if (slot.index >= 0 && slot.index < handleCount) handles[slot.index] = h;
}

}  // namespace

Handle BuildSetPiece(RulesEngine& engine, const SetPiece& row) {
  const Handle h = Place(engine, row);
  if (!h) {
    ConsoleLine("ERROR: could not build \"%s\" for team %d at path \"%s\"", row.odf ? row.odf : "", row.team,
                row.path ? row.path : "");
    return 0;
  }
  GiveOrder(h, row.then);
  return h;
}

void BuildSetPieceRows(RulesEngine& engine, const SetPiece* rows, size_t count, Handle* handles, int handleCount) {
  for (size_t k = 0; k < count; ++k) {
    KeepInSlot(handles, handleCount, rows[k].slot, BuildSetPiece(engine, rows[k]));
  }
}

void SayNoTapBuilt(const char* geyser) {
  ConsoleLine("ERROR: could not build \"%s\" for team %d at the object labelled \"%s\"", kGeyserTapOdf, kNeutralTeam,
              geyser ? geyser : "");
}

void SayNoGeyserOnTheMap(const char* geyser) {
  ConsoleLine("ERROR: no geyser \"%s\" on the map for its tap", geyser ? geyser : "");
}

namespace {

Handle BuildGeyserTap(const GeyserTap& row, const GeyserTapRules& rules) {
  const Handle geyser = row.geyser ? GetHandle(row.geyser) : 0;
  Handle tap = 0;
  // Under kSkipRow a missing geyser asks for no build, so tap stays 0; under kAskHost the host is
  // asked with handle 0.
  if (geyser || rules.missing == MissingGeyser::kAskHost) tap = BuildObject(kGeyserTapOdf, kNeutralTeam, geyser);
  const char* label = row.geyser ? row.geyser : "";
  if (!geyser && rules.noGeyser) rules.noGeyser(label);
  // Both callbacks can fire for one row: a missing geyser calls noGeyser and then, with tap still
  // 0, noTap.
  if (!tap && rules.noTap) rules.noTap(label);
  return tap;
}

}  // namespace

void BuildGeyserTapRows(const GeyserTap* rows, size_t count, const GeyserTapRules& rules, Handle* handles,
                        int handleCount) {
  for (size_t k = 0; k < count; ++k) {
    KeepInSlot(handles, handleCount, rows[k].slot, BuildGeyserTap(rows[k], rules));
  }
}
