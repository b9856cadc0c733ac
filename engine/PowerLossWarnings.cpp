// A team that loses a power plant hears its race's warning. A plant taken by
// another team is no loss: its entry moves to the new team in silence.
#include "FeatureLists.h"
#include "RulesEngine.h"
#include "VoiceEvents.h"

void RulesEngine::UpdatePowerLossWarnings() {
  PowerPlantList(*this).Upkeep(nullptr, [this](int t, int) {
    PlayVoiceEvent(*this, t, "EVENT_SOUND_12");
    return true;
  });
}
