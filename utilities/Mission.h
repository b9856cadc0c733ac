// The base every campaign and training mission is written on: it owns the
// mission's four saved slot arrays, binds them to the frame with their counts,
// and names the reserved slots once.
//
//   class ORLA01 : public Mission<orla01::kBoolCount, orla01::kFloatCount,
//                                 orla01::kHandleCount, orla01::kIntCount> { ... };
//
// The mission's own slot names live in its slots header (ORLA01Slots.h), with
// the positions its saved game fixes written out, shared with its tests.
#pragma once

#include <cstddef>

#include "HostLink.h"
#include "SPMission.h"

// The reserved slots of the campaign and training missions: bool 0 records
// that the first frame's set-up ran; int 0 takes the tick rate, int 1 counts
// frames, int 2 holds the difficulty; a mission's own ints start at 3.
struct CampaignSlots {
  static constexpr int kFirstFrameDone = 0;
  static constexpr int kTickRate = 0;
  static constexpr int kFrameCount = 1;
  static constexpr int kDifficulty = 2;
  static constexpr int kFirstFreeInt = 3;
};

// The sandbox counts no frames: int 1 holds its difficulty.
struct SandboxSlots {
  static constexpr int kFirstFrameDone = 0;
  static constexpr int kTickRate = 0;
  static constexpr int kFrameCount = ReservedSlots::kNoSlot;
  static constexpr int kDifficulty = 1;
  static constexpr int kFirstFreeInt = 2;
};

template <int BoolCount, int FloatCount, int HandleCount, int IntCount, typename Reserved = CampaignSlots>
class Mission : public SPMission {
  static_assert(BoolCount > Reserved::kFirstFrameDone, "the mission's bools hold the first-frame bool");
  static_assert(IntCount >= Reserved::kFirstFreeInt, "the mission's ints hold the reserved ints");
  static_assert(FloatCount >= 0 && HandleCount >= 0, "slot counts are not negative");

 public:
  using Slots = Reserved;

 protected:
  Mission() {
    BindVariables(
        VariableBlocks{bools_, BoolCount, floats_, FloatCount, handles_, HandleCount, ints_, IntCount},
        ReservedSlots{Reserved::kFirstFrameDone, Reserved::kTickRate, Reserved::kFrameCount, Reserved::kDifficulty});
  }

  // ---- reading slots ----
  // The host is handed the slots themselves: it takes handles by reference.
  // Whether the object in handle slot k is alive; false for an empty slot.
  bool Alive(int k) { return IsAlive(handles_[k]); }
  bool Around(int k) const { return IsAround(handles_[k]); }
  // The distance between the objects of two handle slots (far when either is
  // empty or gone), and from one to a point of a path.
  float Distance(int a, int b) { return SlotDistance(handles_[a], handles_[b]); }
  float DistanceTo(int k, Handle other) { return SlotDistance(handles_[k], other); }
  float DistanceToPath(int k, const char* path, int point = 0) { return SlotPathDistance(handles_[k], path, point); }
  // Whether the game time is past the absolute time in float slot k.
  bool Passed(int k) const { return GameTime() > floats_[k]; }
  int TickRate() const { return ints_[Reserved::kTickRate]; }

  // Zero-length arrays are not C++: a mission without floats keeps one
  // element that is never bound, so nothing of it is saved.
  bool bools_[static_cast<size_t>(BoolCount)];
  float floats_[static_cast<size_t>(FloatCount > 0 ? FloatCount : 1)];
  Handle handles_[static_cast<size_t>(HandleCount > 0 ? HandleCount : 1)];
  int ints_[static_cast<size_t>(IntCount)];
};
