/*
 * The caller's loopPlaying flag is the only state: a call that matches it does nothing, and an
 * unpowered call waits while the loop's frame exceeds 1.
 */
#include "PowerAnimation.h"

namespace {

constexpr const char* kLoop = "QXRLoop";
constexpr const char* kOff = "QXRoff";
constexpr float kLoopStart = 1.0f;

void Play(Handle building, const char* animation) {
  SetAnimation(building, animation, 0);
  StartAnimation(building);
}

}  // namespace

void ShowPowerByAnimation(Handle building, bool powered, bool& loopPlaying) {
  if (powered && !loopPlaying) {
    loopPlaying = true;
    Play(building, kLoop);
  } else if (!powered && loopPlaying && GetAnimationFrame(building, kLoop) <= kLoopStart) {
    loopPlaying = false;
    Play(building, kOff);
  }
}
