// A mission's set pieces as data: each row says what to build, where, for
// which team, facing where, which handle slot keeps it, and an order the
// unit is given as soon as it stands; one routine builds a table of rows in
// order, each row's order right after its unit, before the next row.
//
//   constexpr SetPiece kOutpost[] = {
//       {.odf = "avmuf", .path = "avmuf", .team = kEnemy, .slot = kFactory,
//        .then = GotoObjectNamed("avmufgeyser")},
//       {"abtowe", "abtowe1", kEnemy, Degrees(180)},
//   };
//   BuildSetPieces(kOutpost);  // a Mission's own; BuildSetPieces(engine, kOutpost, handles) elsewhere
//
// A row's heading is a Heading and its slot a handle slot's name, so a row
// that gives them as bare numbers, or in each other's place, does not compile.
#pragma once

#include <cstddef>

#include "Heading.h"
#include "HostFunctions.h"
#include "RulesEngine.h"
#include "SlotKinds.h"

// How a row is placed.
enum class Placement {
  kUnit,       // the usual placement at the path's start: pilots charged, best group
  kPilotless,  // a vehicle without its pilot (and its pilot AI), in no group
  kObject,     // the host's own build at the path, no heading
};

// The order a row's unit takes as soon as it stands (priority 1).
enum class RowOrder {
  kNone,
  kGotoPath,         // along the path named
  kGotoObjectNamed,  // to the object GetHandle finds by the name
};
struct Then {
  RowOrder order = RowOrder::kNone;
  const char* target = nullptr;
};
constexpr Then GotoPath(const char* path) { return {RowOrder::kGotoPath, path}; }
constexpr Then GotoObjectNamed(const char* name) { return {RowOrder::kGotoObjectNamed, name}; }

struct SetPiece {
  const char* odf;
  const char* path;
  int team;
  Heading heading = {};
  HandleSlotIndex slot = kNoSlot;  // the handle slot that keeps the object, if any
  Placement how = Placement::kUnit;
  Then then = {};
};

// Builds one row and gives its order; a row that builds nothing (no such ODF
// or path) gives one "ERROR: " console line naming it and 0, and no order.
Handle BuildSetPiece(RulesEngine& engine, const SetPiece& row);

// Builds the `count` rows in order, each into its slot of the `handleCount`
// handles (a slot outside the block is left alone).
void BuildSetPieceRows(RulesEngine& engine, const SetPiece* rows, size_t count, Handle* handles, int handleCount);

template <size_t N, size_t H>
void BuildSetPieces(RulesEngine& engine, const SetPiece (&rows)[N], Handle (&handles)[H]) {
  BuildSetPieceRows(engine, rows, N, handles, static_cast<int>(H));
}

// ---- geyser taps ----

// A tap (kGeyserTapOdf, no one's) built on the map's geyser of that label,
// and the handle slot that keeps it, if any.
//
//   constexpr GeyserTap kTaps[] = {{"spawn_geyser", kSpawnTap}, {"key_geyser"}};
//   BuildGeyserTaps(kTaps);  // a Mission's own
struct GeyserTap {
  const char* geyser;
  HandleSlotIndex slot = kNoSlot;
};

// What a table does for a geyser the map lacks, and what it says when a row
// gives no tap. The defaults build nothing there and say so on one "ERROR: "
// line naming the tap, its team and the label.
enum class MissingGeyser {
  kSkipRow,  // no build is asked for
  kAskHost,  // the host is asked to build on no object all the same (it builds nothing)
};
using TapLine = void (*)(const char* geyser);
void SayNoTapBuilt(const char* geyser);
struct GeyserTapRules {
  MissingGeyser missing = MissingGeyser::kSkipRow;
  TapLine noTap = SayNoTapBuilt;  // for a row that gives no tap, whatever the cause
  TapLine noGeyser = nullptr;     // for a row whose geyser the map lacks
};
// Rules that build nothing for a geyser the map lacks and say so on one
// "ERROR: " line naming the geyser, and nothing else.
void SayNoGeyserOnTheMap(const char* geyser);
inline constexpr GeyserTapRules kNameAMissingGeyser{.noTap = nullptr, .noGeyser = SayNoGeyserOnTheMap};

// Builds the `count` rows in order, each tap into its slot of the
// `handleCount` handles (a row without a slot keeps nothing).
void BuildGeyserTapRows(const GeyserTap* rows, size_t count, const GeyserTapRules& rules, Handle* handles,
                        int handleCount);
