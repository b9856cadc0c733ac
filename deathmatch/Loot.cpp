// Loot: goals lie around the map's loot field; each team's pad gets a lander
// that equips the team with a hauler and two turrets, takes off with a goal
// an allied carrier brings it, and scores the goal when it has flown as long
// as it took to land. When the goals are gone the best collector wins.
#include <cmath>
#include <cstdio>

#include "Colours.h"
#include "Deathmatch.h"
#include "TimeBase.h"

namespace {

constexpr const char* kDefaultGoalOdf = "abcratelt";
constexpr float kGoalAboveFloor = 1.0f;
constexpr float kDropHeight = 375.0f;
constexpr float kCaptureDistance = 30.0f;
constexpr float kTieBreakWidth = 10.0f;
constexpr int kLanderClockSeconds = 60;
constexpr float kEquipMinRadius = 20.0f;  // the team's hauler and turrets stand this far from the pad
constexpr float kEquipMaxRadius = 40.0f;

// The first of the candidate names that exists as an ODF, else "".
template <size_t N>
const char* FirstExisting(char (&candidates)[N][kNameSize]) {
  for (auto& name : candidates) {
    if (name[0] && DoesODFExist(name)) return name;
  }
  return "";
}

// "<race><base><world letter>", "<race><base>", then "a<base>".
const char* RaceVehicleOdf(char race, const char* base, char (&out)[3][kNameSize]) {
  const char letter = WorldLetter();
  if (letter) std::snprintf(out[0], kNameSize, "%c%s%c", race, base, letter);
  else out[0][0] = '\0';
  std::snprintf(out[1], kNameSize, "%c%s", race, base);
  std::snprintf(out[2], kNameSize, "a%s", base);
  return FirstExisting(out);
}

Handle BuildNear(const char* odf, int team, Handle pad) {
  Vector at;
  GetPosition(pad, at);
  const Handle h = BuildObject(odf, team, GetPositionNear(at, kEquipMinRadius, kEquipMaxRadius));
  SetBestGroup(h);
  return h;
}

}  // namespace

void Deathmatch::PlaceLootGoals(int count, float minRadius, float maxRadius) {
  const Handle field = BuildObject("nparr", 0, "lootfield");
  Vector centre{0.0f, TerrainFindFloor(0.0f, 0.0f), 0.0f};
  if (IsAround(field)) GetPosition(field, centre);
  char odf[kNameSize];
  const char* chosen = GetVarItemStr("network.session.svar12");
  std::snprintf(odf, sizeof odf, "%s", chosen && chosen[0] ? chosen : kDefaultGoalOdf);
  // Goals placed again by a rerun set-up go on top of those tracked, never
  // past the last goal slot.
  for (int n = 0; n < count && ints[kLootGoalsTracked] < kMaxLootGoals; ++n) {
    Vector p = GetPositionNear(centre, minRadius, maxRadius);
    p.y = TerrainFindFloor(p.x, p.z) + kGoalAboveFloor;
    const Handle stand = BuildObject("aspilo", 0, p);
    if (!IsAround(stand)) continue;
    SetRandomHeadingAngle(stand);
    Matrix m;
    GetPosition(stand, m);
    handles[kLootGoal + ints[kLootGoalsTracked]] = BuildObject(odf, 0, m);
    ++ints[kLootGoalsTracked];
    RemoveObject(stand);
  }
  if (IsAround(field)) RemoveObject(field);
}

void Deathmatch::UpdateLoot() {
  TrackLootGoals();
  bools[kAllLandersIn] = true;
  bools[kLootTieBreak] = false;
  for (int t = 0; t < kDmTeams; ++t) {
    if (!IsAround(handles[kLootTransport + t])) continue;
    UpdateLootTeam(t);
    if (bools[kLanderLeaving + t]) bools[kAllLandersIn] = false;
  }
  if (ints[kLootGoalsTracked] < 1 && bools[kAllLandersIn] && !bools[kGameOver]) EndLootGame();
}

// Goals that are gone leave the list; a goal pushed off the map is replaced
// in the loot field. A map that gives no size has no bounds to leave. Only
// the goals tracked when the frame began are examined, so a replacement that
// lands outside is dealt with next frame rather than in an endless loop.
void Deathmatch::TrackLootGoals() {
  const float halfWidth = floats[kMapWidth] / 2.0f;
  const float halfDepth = floats[kMapDepth] / 2.0f;
  const bool bounded = halfWidth > 0.0f && halfDepth > 0.0f;
  auto drop = [this](int n) {
    const int last = ints[kLootGoalsTracked] - 1;
    for (int k = n; k < last; ++k) handles[kLootGoal + k] = handles[kLootGoal + k + 1];
    handles[kLootGoal + last] = 0;
    --ints[kLootGoalsTracked];
  };
  int examined = ints[kLootGoalsTracked];
  for (int n = 0; n < examined;) {
    const Handle goal = handles[kLootGoal + n];
    if (!IsAround(goal)) {
      drop(n);
      --examined;
      continue;
    }
    SetObjectiveOn(goal);
    Vector at;
    GetPosition(goal, at);
    if (bounded && (std::fabs(at.x) > halfWidth || std::fabs(at.z) > halfDepth)) {
      // Dropped first, so that a full list still has room for the replacement.
      drop(n);
      --examined;
      RemoveObject(goal);
      PlaceLootGoals(1, floats[kLootGoalMinRadius], floats[kLootGoalMaxRadius]);
      AddToMessagesBox2("-- Loot Goal out of bounds! I'mma light your pants on fire! -TWK", kYellow);
      continue;
    }
    ++n;
  }
}

void Deathmatch::UpdateLootTeam(int t) {
  Handle& lander = handles[kLander + t];
  if (!IsAround(lander)) {
    CountUp(ints[kLanderClock + t]);
    bools[kLanderLeaving + t] = false;
    bools[kLanderLanding + t] = false;
    // A lander lost on its way out loses the goal it carried with it.
    bools[kGoalAboard + t] = false;
    ints[kLandingFrames + t] = 0;
  }
  // A clock a saved game left past the period wraps as one that reached it;
  // without a tick rate there is no period, and the clock never comes round.
  const int period = PeriodFrames(kLanderClockSeconds, tickRate);
  if (period > 0 && ints[kLanderClock + t] >= period) ints[kLanderClock + t] = 0;
  if (!IsAround(lander) && !bools[kNoLanderOdf + t] && ints[kLanderClock + t] == 0) DropLander(t);
  if (!IsAround(lander) || bools[kNoLanderOdf + t]) return;

  if (IsDeployed(lander) && !bools[kLanderLanding + t] && !IsAround(handles[kHauler + t])) {
    Deploy(lander);  // without its hauler the team cannot use it: it leaves
    bools[kLanderLeaving + t] = true;
  }
  if (!IsDeployed(lander) && bools[kLanderLanding + t]) CountUp(ints[kLandingFrames + t]);
  if (IsDeployed(lander) && !bools[kLanderLeaving + t]) {
    SetObjectiveOff(lander);
    ints[kTakeOffFrames + t] = 0;
    if (bools[kLanderLanding + t]) {
      EquipLootTeam(t);
      bools[kLanderLanding + t] = false;
    }
    CaptureLootGoal(t);
  }
  if (!IsDeployed(lander) && bools[kLanderLeaving + t]) {
    SetObjectiveOn(lander);
    CountUp(ints[kTakeOffFrames + t]);
  }
  if (ints[kTakeOffFrames + t] == ints[kLandingFrames + t] && bools[kLanderLeaving + t]) LanderHome(t);
}

void Deathmatch::DropLander(int t) {
  const Handle pad = handles[kLootTransport + t];
  const Handle tap = GetTap(pad, 0);
  Vector at;
  GetPosition(IsAround(tap) ? tap : pad, at);
  at.y = TerrainFindFloor(at.x, at.z) + kDropHeight;
  char names[2][kNameSize];
  std::snprintf(names[0], kNameSize, "%cvtrans_lnto", GetRace(pad));
  std::snprintf(names[1], kNameSize, "avtrans_lnto");
  const char* odf = FirstExisting(names);
  if (!odf[0]) {
    bools[kNoLanderOdf + t] = true;
    return;
  }
  handles[kLander + t] = BuildObject(odf, t, at);
  bools[kLanderLanding + t] = true;
  ints[kLandingFrames + t] = 0;
  SetObjectiveOn(handles[kLander + t]);
}

void Deathmatch::EquipLootTeam(int t) {
  const Handle pad = handles[kLootTransport + t];
  const char race = GetRace(pad);
  char hauler[3][kNameSize];
  char turret[3][kNameSize];
  const char* haulerOdf = RaceVehicleOdf(race, "vhaul_mp", hauler);
  const char* turretOdf = RaceVehicleOdf(race, "vturr_mp", turret);
  if (!IsAround(handles[kHauler + t])) handles[kHauler + t] = BuildNear(haulerOdf, t, pad);
  for (int k = 0; k < 2; ++k) {
    Handle& h = handles[kTurret + 2 * t + k];
    if (!IsAround(h)) h = BuildNear(turretOdf, t, pad);
  }
}

// One goal per frame: the first tracked goal an allied carrier has brought
// near the deployed lander goes aboard, and the lander takes off.
void Deathmatch::CaptureLootGoal(int t) {
  Handle lander = handles[kLander + t];
  for (int n = 0; n < ints[kLootGoalsTracked]; ++n) {
    Handle goal = handles[kLootGoal + n];
    if (ObjectDistance(lander, goal) > kCaptureDistance) continue;
    const Handle carrier = CarrierOf(goal);
    if (!IsAround(carrier) || !IsTeamAllied(t, GetTeamNum(carrier))) continue;
    RemoveObject(goal);
    Deploy(lander);
    bools[kLanderLeaving + t] = true;
    bools[kGoalAboard + t] = true;
    return;
  }
}

void Deathmatch::LanderHome(int t) {
  RemoveObject(handles[kLander + t]);
  ints[kTakeOffFrames + t] = 0;
  ints[kLanderClock + t] = 0;
  ints[kLandingFrames + t] = 0;
  bools[kLanderLeaving + t] = false;
  if (!bools[kGoalAboard + t]) return;
  const Handle player = GetPlayerHandle(t);
  AddScore(player, 1);
  char(&text)[kDmMessageSize] = DmMessageBuffer();
  std::snprintf(text, sizeof text, "-- %s Captured a Goal! %d Goals Left!", GetPlayerName(player),
                ints[kLootGoalsTracked]);
  AddToMessagesBox2(text, kYellow);
  bools[kGoalAboard + t] = false;
}

// Team play compares the two groups' totals (a tie of the totals goes to
// group 2 when nobody scored); single play compares the best player with the
// best of the rest. A tie with goals scored places one more goal.
void Deathmatch::EndLootGame() {
  int best = 0;
  int second = 0;
  int winnerGroup = 1;
  Handle bestPlayer = 0;
  if (IsTeamplayOn()) {
    int totals[2] = {0, 0};
    for (int t = 1; t < kDmTeams; ++t) {
      const int group = GetCVarItemInt(t, 0);
      if (group == 0 || group == 1) totals[group] += GetScore(GetPlayerHandle(t));
    }
    best = totals[0];
    second = totals[1];
    winnerGroup = totals[1] >= totals[0] ? 2 : 1;
  } else {
    int bestTeam = 0;
    for (int t = 1; t < kDmTeams; ++t) {
      const Handle p = GetPlayerHandle(t);
      if (p != 0 && (bestPlayer == 0 || GetScore(p) > best)) {
        bestPlayer = p;
        bestTeam = t;
        best = GetScore(p);
      }
    }
    for (int t = 1; t < kDmTeams; ++t) {
      const Handle p = GetPlayerHandle(t);
      if (p != 0 && t != bestTeam && GetScore(p) > second) second = GetScore(p);
    }
  }
  if (best == second && best + second != 0) {
    bools[kLootTieBreak] = true;
    AddToMessagesBox2("-- Tie Breaker!", kYellow);
    PlaceLootGoals(1, floats[kLootGoalMinRadius], floats[kLootGoalMinRadius] + kTieBreakWidth);
    return;
  }
  char(&text)[kDmMessageSize] = DmMessageBuffer();
  if (IsTeamplayOn()) std::snprintf(text, sizeof text, "Team %d has won, Collected the most Goals.", winnerGroup);
  else std::snprintf(text, sizeof text, "%s has won, Collected the most Goals.", GetPlayerName(bestPlayer));
  NoteGameoverWithCustomMessage(text);
  bools[kGameOver] = true;
  DoGameover(10.0f);
}
