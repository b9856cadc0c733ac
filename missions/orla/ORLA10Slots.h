// ORLA10's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots
// without a name here are saved and have no role.
#pragma once

#include "Mission.h"

namespace orla10 {

enum Bool : int {
  kFirstFrameDone = 0,
  kWon = 1,
  kLost = 2,
  kFirstPadLost = 3,
  kTransport2AtLaunchPadNav = 4,  // or that nav camera is gone
  kLastStrikeLaunched = 5,
  kPlayerArrived = 6,  // within reach of the second launch pad, for good
  kTransport1Arrived = 7,
  kTransport2Arrived = 8,
  kMapBuilt = 10,
  kTransport3LeftColumn = 11,
  kBlockadeWarned = 12,
  kTransport3Defected = 13,
  kWaypoint2Targeted = 14,
  kTransport1AtCheckPoint2 = 15,
  kSentToBase2 = 16,
  kPadAttackStarted = 17,
  kColumnSetOff = 18,
  kSentToEscape = 19,
  kTransport3FlownAway = 20,
  kBoolCount = 21
};

enum Float : int {  // absolute game times; a timer not running holds 999999
  kLanderRemovalAt = 0,
  kEscapeAt = 1,
  kLastStrikeAt = 2,
  kDefectionAt = 4,
  kSetOffAt = 5,
  kFloatCount = 6
};

enum HandleSlot : int {
  kEnemyPad = 0,
  kEnemyLander = 1,
  kRelic1 = 2,
  kRelic2 = 3,
  kRelic3 = 4,
  kPlayer = 5,
  kNavWaypoint1 = 7,
  kNavWaypoint2 = 8,
  kNavLaunchPad = 9,
  kTransport1 = 11,
  kTransport2 = 12,
  kFirstBlockadeTurret = 13,
  kSecondBlockadeTurret = 14,
  kThirdTurret = 15,  // the turret at "svturr3"
  kTransport3 = 16,
  kFirstPad = 17,
  kSecondPad = 18,
  kFirstAttackTank = 19,
  kSecondAttackTank = 20,
  kHandleCount = 21
};

enum Int : int { kTickRate = 0, kFrameCount = 1, kDifficulty = 2, kIntCount = 4 };

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kMapBuilt), "map built on the first frame"},
    {FromFrame(1), NoneZero(kLanderRemovalAt, kLastStrikeAt), "timers set at set-up"},
    {FromFrame(1), NoneZero(kDefectionAt, kSetOffAt), "timers set at set-up"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla10
