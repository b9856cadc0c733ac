/*
 * Tells whether an ODF names certain animations by reading its GameObjectClass keys animName1 to
 * animName16 in order and testing each value with ClassIs. The deploy and loop/off checks skip
 * absent keys and keep reading. The build check stops at the first absent key, so a build name
 * listed after a gap is never seen.
 */
#include "AnimationNames.h"

#include "HostLink.h"
#include "OdfLookup.h"

namespace {

constexpr int kAnimationKeys = 16;

enum class AtMissingKey { kGoOn, kStop };

// Reads the keys in order, each by the inherited lookup, until `done` says the
// answer is known; gives whether it was.
template <typename Done>
bool ScanAnimationNames(const char* odfFile, Done done, AtMissingKey atMissing = AtMissingKey::kGoOn) {
  for (int k = 1; k <= kAnimationKeys; ++k) {
    char key[16];
    NumberedKey(key, sizeof key, "animName", k);
    char name[kNameSize] = {};
    if (!LookupString(odfFile, "GameObjectClass", key, name, sizeof name)) {
      if (atMissing == AtMissingKey::kStop) return false;
      continue;
    }
    if (done(name)) return true;
  }
  return false;
}

}  // namespace

bool NamesDeployAnimation(const char* odfFile) {
  return ScanAnimationNames(odfFile,
                            [](const char* name) { return ClassIs(name, "deploy") || ClassIs(name, "undeploy"); });
}

bool NamesLoopAndOffAnimations(const char* odfFile) {
  bool loop = false, off = false;
  return ScanAnimationNames(odfFile, [&](const char* name) {
    loop = loop || ClassIs(name, "QXRloop");
    off = off || ClassIs(name, "QXRoff");
    return loop && off;
  });
}

bool NamesBuildAnimation(const char* odfFile) {
  return ScanAnimationNames(
      odfFile, [](const char* name) { return ClassIs(name, "build"); }, AtMissingKey::kStop);
}
