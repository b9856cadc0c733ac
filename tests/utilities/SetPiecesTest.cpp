#include <string>
#include <vector>

#include "SetPieces.h"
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
