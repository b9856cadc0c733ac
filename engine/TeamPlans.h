// Small engine routines the missions call: a computer team's AI plan with its
// pilot trickle, handing a unit to the roaming feature, and the name of the
// pilot ODF that a player of a race gets.
#pragma once

#include "HostLink.h"
#include "RulesEngine.h"
#include "TeamList.h"

// The team the plan form without a team gives its plan to.
inline constexpr int kPlanTeam = 2;
// Seconds between pilot trickles when the plan does not say.
inline constexpr int kDefaultPilotDelay = 15;

// Gives `team` the AI plan `plan`, keeps the plan's name and reads its [Cheat]
// "pilotAmount" and "pilotDelay". True when the stored plan name is not empty;
// a team outside 0-15 is refused (false, nothing changed).
bool SetTeamPlan(RulesEngine& engine, int team, const char* plan);
// The enemy-plan form: the plan goes to team 2. The missions with a plan file
// of their own pass that file to this form.
inline bool SetTeamPlan(RulesEngine& engine, const char* plan) { return SetTeamPlan(engine, kPlanTeam, plan); }

// The roamer list and the fields that travel with each of its entries.
const ListFields& RoamerListFields();
// Files `unit` in its team's roamer list; a full list ignores it.
void AddRoamer(RulesEngine& engine, Handle unit, float delaySeconds);

// The base name of the pilot ODF for the network session's two pilot options.
const char* PilotOdfBaseName(bool ivar16Set, bool ivar62Set);
// `name` with its first character replaced by the race letter; when no ODF of
// that name exists, the first character becomes 'a'. The result goes to `out`.
void RaceVariantOdf(const char* name, char raceLetter, char (&out)[kNameSize]);
// The pilot ODF for a player of that race, in the plug-in's pilot ODF buffer.
const char* PilotOdfName(char raceLetter);
