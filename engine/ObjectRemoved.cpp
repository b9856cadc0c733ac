// Bookkeeping for an object leaving the world.
#include "RulesEngine.h"

void RulesEngine::ObjectRemoved(Handle) {}
