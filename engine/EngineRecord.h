// The rules engine's saved record, described once: RulesEngine::Save and
// Load walk it, and so do the tools that take saved games apart.
#pragma once

#include "SavedRecord.h"

// Its four blocks, fifteen tables and kLavaFields lava outlines (each a
// "lava outline point count", list k, and its "lava outline points").
const SavedRecord& EngineRecord();
