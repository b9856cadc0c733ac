// ORLA15's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number.
#pragma once

#include "Mission.h"

namespace orla15 {

enum Bool : int {
  kFirstFrameDone = 0,
  kCounterAttackStarted = 3,
  kMapBuilt = 4,
  kReinforcementCamera = 5,  // the camera on the latest reinforcement is running
  kWon = 6,
  kLost = 7,
  kOpeningCamera = 8,
  kBoolCount = 9
};

enum Float : int {  // absolute game times unless said
  kNextWave = 0,
  kReinforcementCameraEnd = 1,
  kReinforcementCameraDecision = 2,
  kNextHangarSpawn = 3,
  kSecondCounterAttack = 4,
  kHangarInterval = 5,  // seconds between hangar spawns, not a time
  kOpeningCameraEnd = 6,
  kNextRaid = 7,
  kUnusedFloat8 = 8,
  kFloatCount = 9
};

enum HandleSlot : int {
  kHeadquarters = 0,
  kHangar = 1,
  kLatestReinforcement = 4,
  kRecycler = 5,  // the one built at set-up
  kFactory = 6,
  kFirstOpeningMessage = 7,  // message ids, kept as saved through a load
  kSecondOpeningMessage = 8,
  kNavNorthWestGeyser = 9,
  kNavFoothillGeysers = 10,
  kNavGeyserSite = 11,
  kNavAlienHq = 12,
  kFirstGuard = 14,  // 14-16
  kFirstTower = 17,  // 17-20
  kHandleCount = 21
};

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kNextWaveType = 3,  // 1 to 7
  kWaveExpiries = 4,
  kIntCount = 5
};

inline constexpr int kGuardCount = 3;
inline constexpr int kTowerCount = 4;

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);
static_assert(kFirstGuard + kGuardCount == kFirstTower && kFirstTower + kTowerCount == kHandleCount);

// Handle slots that hold audio-message ids: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kFirstOpeningMessage, 2}};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kMapBuilt), "map built on the first frame"},
    {FromFrame(1), NoneZero(kNextWave, kUnusedFloat8), "timers set at set-up"},
    {FromFrame(1), AtLeast(kNextWaveType, 1), "next wave's type, drawn on the first frame"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla15
