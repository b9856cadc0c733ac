// King of the hill: the hill ("koth" and its marker) moves along the map's
// "kothpath", once at the start or every move period, and stays shown as an
// objective. The host scores the players who hold it.
#include "Colours.h"
#include "Deathmatch.h"
#include "Random.h"

namespace {

// A generator that keeps giving the excluded point must not hold the frame:
// after this many draws the hill takes the next point in order.
constexpr int kHillDraws = 32;

}  // namespace

void Deathmatch::UpdateHill() {
  ShowHill();
  const int period = ints[kHillMovePeriod];
  const int frame = ints[kFrameCounter];
  if (period > 0 && frame % period == 0) {
    if (frame > 3) AddToMessagesBox2("-- The Hill Has Moved!", kYellow);
    MoveHill();
    ShowHill();
  }
  if (period == 0 && frame == 0) {
    MoveHill();
    ShowHill();
  }
}

void Deathmatch::ShowHill() {
  if (IsAround(handles[kHill])) SetObjectiveOn(handles[kHill]);
}

void Deathmatch::MoveHill() {
  const Handle hill = handles[kHill];
  const Handle marker = handles[kHillMarker];
  const int points = static_cast<int>(hillPath.size());
  if (!IsAround(hill) || !IsAround(marker) || points < 1) return;
  if (points <= 1) ints[kHillPointIndex] = -1;
  const int k = ints[kHillMovePeriod] > 0 ? DrawHillPoint(points) : 0;
  ints[kHillPointIndex] = k;
  const auto [x, z] = hillPath[static_cast<size_t>(k)];
  Matrix m;
  GetPosition(hill, m);
  m.posit = Vector{x, TerrainFindFloor(x, z), z};
  SetPosition(hill, m);
  SetPosition(marker, m);
}

// A random point of the path other than the one the hill stands on.
int Deathmatch::DrawHillPoint(int points) {
  const int last = ints[kHillPointIndex];
  for (int draw = 0; draw < kHillDraws; ++draw) {
    const int k = WholeDraw(static_cast<float>(points));
    if (k >= 0 && k < points && k != last) return k;
  }
  return last >= 0 && last < points ? (last + 1) % points : 0;
}
