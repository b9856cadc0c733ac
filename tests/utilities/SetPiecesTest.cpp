#include <string>
#include <vector>

#include "SetPieces.h"
#include "Vectors.h"
#include "utilities/UtilitiesFixture.h"

namespace {

enum HandleSlot : int { kTank, kLostFighter, kFighter, kHandleCount };

class SetPiecesTest : public UtilitiesTest {
 protected:
  void SetUp() override {
    UtilitiesTest::SetUp();
    world.AddPath("spawn", {{0, 0}});
    world.AddPath("road", {{100, 0}, {200, 0}});
    Matrix at;
    at.posit = Vector{300, 0, 0};
    world.PlaceMapObject("abcomm", 0, at, "geyser");
  }
  // The units built and the orders given, in order, as "<call> <first
  // argument>" (without the storage building placement drops to find a spot).
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const qxs::Event& e : world.log.Events()) {
      if ((e.call == "BuildObject" && e.Arg(0) != "abstor") || e.call == "Goto")
        calls.push_back(e.call + " " + e.Arg(0));
    }
    return calls;
  }
};

}  // namespace

// Each row's order follows its own unit, before the next row is built; a row
// that builds nothing names itself and orders nothing.
TEST_F(SetPiecesTest, EachRowsOrderFollowsItsUnitBeforeTheNextRow) {
  constexpr SetPiece kRows[] = {
      {.odf = "avtank", .path = "spawn", .team = 2, .slot = kTank, .then = GotoPath("road")},
      {.odf = "avfigh", .path = "nowhere", .team = 2, .slot = kLostFighter, .then = GotoPath("road")},
      {.odf = "avfigh", .path = "spawn", .team = 2, .slot = kFighter, .then = GotoObjectNamed("geyser")},
      {"avtank", "spawn", 2},
  };
  Handle handles[kHandleCount] = {};
  BuildSetPieces(*engine, kRows, handles);
  const Handle geyser = world.FindByLabel("geyser");
  EXPECT_EQ(handles[1], 0);
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"BuildObject avtank", "Goto " + std::to_string(handles[0]), "BuildObject avfigh",
                                      "Goto " + std::to_string(handles[2]), "BuildObject avtank"}));
  EXPECT_EQ(world.Find(handles[0])->commandPath, "road");
  EXPECT_EQ(world.Find(handles[2])->who, geyser);
  EXPECT_EQ(world.log.Count("PrintConsoleMessage"), 1) << "the row that built nothing";
}

// Each tap stands on its geyser, as the geyser stands, and goes into its row's
// slot. Where the map lacks a geyser, the table's rules say whether the host
// is still asked (on no object) and which lines are said, in row order.
TEST_F(SetPiecesTest, GeyserTapsStandOnTheirGeysersAndAMissingOneFollowsTheTablesRules) {
  Matrix turned = BuildMatrixFacing(Vector{500, 0, 0}, Vector{1, 0, 0});
  world.PlaceMapObject("abcomm", 0, turned, "turned_geyser");
  world.Files().Add("qxrtapgysr.odf", "[GameObjectClass]\nclassLabel = tap\n");
  const std::string geyser = "object " + std::to_string(world.FindByLabel("turned_geyser"));
  constexpr GeyserTap kRows[] = {{"gone", kLostFighter}, {"turned_geyser", kTank}, {"turned_geyser"}};

  struct Case {
    const char* what;
    GeyserTapRules rules;
    std::vector<std::string> builtAt;  // where each BuildObject was asked
    std::vector<std::string> lines;
  };
  const std::string kDefaultLine = R"(ERROR: could not build "qxrtapgysr" for team 0 at the object labelled "gone")";
  const Case cases[] = {
      {"the defaults", {}, {geyser, geyser}, {kDefaultLine}},
      {"the host asked all the same, nothing said",
       {.missing = MissingGeyser::kAskHost, .noTap = nullptr},
       {"object 0", geyser, geyser},
       {}},
      {"a line for the missing geyser and for no tap",
       {.missing = MissingGeyser::kAskHost,
        .noTap = [](const char* g) { ConsoleLine("no tap on %s", g); },
        .noGeyser = [](const char* g) { ConsoleLine("no geyser %s", g); }},
       {"object 0", geyser, geyser},
       {"no geyser gone", "no tap on gone"}},
      {"a line for the missing geyser only",
       {.noTap = nullptr, .noGeyser = [](const char* g) { ConsoleLine("no geyser %s", g); }},
       {geyser, geyser},
       {"no geyser gone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.log.Clear();
    Handle handles[kHandleCount] = {kTank, kTank, kTank};  // not yet taps
    BuildGeyserTapRows(kRows, std::size(kRows), c.rules, handles, kHandleCount);

    std::vector<std::string> builtAt;
    std::vector<std::string> lines;
    for (const qxs::Event& e : world.log.Events()) {
      if (e.call == "BuildObject") builtAt.push_back(e.Arg(2));
      if (e.call == "PrintConsoleMessage") lines.push_back(e.Arg(0));
    }
    EXPECT_EQ(builtAt, c.builtAt);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(handles[kLostFighter], 0) << "the missing geyser's slot is emptied";
    EXPECT_EQ(handles[kFighter], kTank) << "a row without a slot keeps nothing";
    const qxs::Object* tap = world.Find(handles[kTank]);
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(qxs::Lower(tap->odf), "qxrtapgysr");
    EXPECT_EQ(tap->team, 0);
    ExpectNear(tap->where.posit, Vector{500, 0, 0}, "on the geyser");
    EXPECT_NEAR(tap->where.front.x, 1.0f, 1e-4f) << "turned as the geyser";
  }
}
