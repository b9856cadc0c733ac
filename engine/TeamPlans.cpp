/*
 * Sets a team's AI plan and reads that plan's pilot amount and delay into the engine. It also
 * files units in their team's roamer list with a wait in frames, and picks the pilot ODF for a
 * race. The pilot name starts from a base chosen by two network session options and gets the race
 * letter. It is written into the plug-in's shared pilot buffer.
 */
#include "TeamPlans.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "OdfLookup.h"
#include "TimeBase.h"

namespace {

constexpr const char* kPlainPilot = "aspilo";

bool IsTeam(int team) { return team >= 0 && team < kEngineTeams; }

}  // namespace

bool SetTeamPlan(RulesEngine& engine, int team, const char* plan) {
  if (!IsTeam(team)) return false;
  // A null plan is treated as an empty name, so the team still gets a plan call and the function
  // returns false.
  const char* file = plan ? plan : "";
  SetPlan(file, team);
  std::snprintf(engine.planName[team], sizeof engine.planName[team], "%s", file);
  OpenODF(file);
  GetODFInt(file, "Cheat", "pilotAmount", &engine.Int(layout::kPilotAmount, team), 0);
  GetODFInt(file, "Cheat", "pilotDelay", &engine.Int(layout::kPilotDelay, team), kDefaultPilotDelay);
  CloseODF(file);
  // A name that snprintf cut short still counts as set.
  return engine.planName[team][0] != '\0';
}

const ListFields& RoamerListFields() {
  static const ListFields fields = [] {
    ListFields f;
    f.bools = {layout::kRoamerRoams, layout::kRoamerMoving, layout::kRoamerWaiting};
    f.floats = {layout::kRoamerGoalRadius};
    f.handles = {layout::kRoamerGoal};
    f.ints = {layout::kRoamerWait, layout::kRoamerGoalKind};
    return f;
  }();
  return fields;
}

void AddRoamer(RulesEngine& engine, Handle unit, float delaySeconds) {
  int t = GetTeamNum(unit);
  char classText[kInfoTextSize] = {};
  GetObjInfo(unit, InfoClass, classText);
  TeamList roamers(engine, layout::kRoamerList, RoamerListFields());
  int n = roamers.Append(t, unit);
  // A negative index means the list is full, so the unit is not filed.
  if (n < 0) return;
  if (ClassIs(classText, "CLASS_TURRETTANK")) engine.Bool(layout::kRoamerRoams, t, n) = true;
  // A delay beyond what an int holds waits as long as an int allows.
  engine.Int(layout::kRoamerWait, t, n) = DurationFrames(delaySeconds, engine.tickRate);
}

const char* PilotOdfBaseName(bool ivar16Set, bool ivar62Set) {
  if (ivar16Set) return ivar62Set ? "aspilo_p" : "aspilo";
  return ivar62Set ? "aspilo_mp" : "aspilo_m";
}

void RaceVariantOdf(const char* name, char raceLetter, char (&out)[kNameSize]) {
  std::snprintf(out, sizeof out, "%s", name ? name : "");
  if (out[0] == '\0') return;
  out[0] = raceLetter;
  // For example, base "aspilo" with race 'b' tries "bspilo" and falls back to "aspilo".
  if (!DoesODFExist(out)) out[0] = 'a';
}

const char* PilotOdfName(char raceLetter) {
  const char* base = kPlainPilot;
  if (IsNetworkOn()) {
    base = PilotOdfBaseName(GetVarItemInt("network.session.ivar16") != 0, GetVarItemInt("network.session.ivar62") != 0);
  }
  char(&buffer)[kNameSize] = PilotOdfBuffer();
  RaceVariantOdf(base, raceLetter, buffer);
  // If even the 'a' variant is missing, the plain pilot name is used.
  if (!DoesODFExist(buffer)) std::snprintf(buffer, sizeof buffer, "%s", kPlainPilot);
  return buffer;
}
