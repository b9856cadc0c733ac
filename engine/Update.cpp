// The engine's per-frame update.
#include "RulesEngine.h"

void RulesEngine::Update() {}
