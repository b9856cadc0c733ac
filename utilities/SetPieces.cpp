#include "SetPieces.h"

#include "HostLink.h"
#include "Placement.h"

namespace {

constexpr int kNoGroup = 0;

Handle Place(const SetPiece& row, RulesEngine& mission) {
  switch (row.how) {
    case Placement::kPilotless:
      return BuildUnitAtPath(row.odf, row.path, mission, row.team, row.heading, kNoGroup, true);
    case Placement::kObject:
      return BuildObject(row.odf, row.team, row.path);
    case Placement::kUnit:
      break;
  }
  return BuildUnitAtPath(row.odf, row.path, mission, row.team, row.heading);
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

}  // namespace

Handle BuildSetPiece(const SetPiece& row, RulesEngine& mission) {
  const Handle h = Place(row, mission);
  if (!h) {
    ConsoleLine("ERROR: could not build \"%s\" for team %d at path \"%s\"", row.odf ? row.odf : "", row.team,
                row.path ? row.path : "");
    return 0;
  }
  GiveOrder(h, row.then);
  return h;
}

void BuildSetPieces(const SetPiece* rows, size_t count, RulesEngine& mission, Handle* handles, int handleCount) {
  for (size_t k = 0; k < count; ++k) {
    const Handle h = BuildSetPiece(rows[k], mission);
    if (rows[k].slot >= 0 && rows[k].slot < handleCount) handles[rows[k].slot] = h;
  }
}
