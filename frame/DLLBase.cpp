/*
 * Default kill-notice answers: a player victim gets 0, or 1 for a person kill; any other victim
 * gets 2.
 */
#include "DLLBase.h"

int DLLBase::DefaultKillNotice(Handle victim) { return IsPlayer(victim) ? 0 : 2; }
int DLLBase::DefaultPersonKillNotice(Handle victim) { return IsPlayer(victim) ? 1 : 2; }

int DLLBase::KillNotice(Handle victim, Handle) { return DefaultKillNotice(victim); }
int DLLBase::PersonKillNotice(Handle victim, Handle) { return DefaultPersonKillNotice(victim); }
