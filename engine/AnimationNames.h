// The animations an object's ODF names in its "animName1" to "animName16"
// keys decide how the engine animates it.
#pragma once

// Names "deploy" or "undeploy": a building that can play its packing up.
bool NamesDeployAnimation(const char* odfFile);
// Names both "QXRloop" and "QXRoff": a building that shows whether it works.
bool NamesLoopAndOffAnimations(const char* odfFile);
// Names "build", searched in key order until a key that neither the ODF nor
// its class-label ODF has: an armory that plays its building once per launch.
bool NamesBuildAnimation(const char* odfFile);
