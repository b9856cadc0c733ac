// Classification of an object entering the world.
#include "RulesEngine.h"

void RulesEngine::ObjectAdded(Handle) {}
