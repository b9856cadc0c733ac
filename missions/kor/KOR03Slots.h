// KOR03's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace kor03 {

enum Bool : int {
  kFirstFrameDone = 0,
  kFirstRunnerMayGainEscorts = 1,  // to 4, one per runner
  kFirstRunnersEscorts = 5,        // runners 1 to 3 at 5, 6, 7; runner 4's at 9
  kFourthRunnersEscorts = 9,
  kRebuildObjectives = 8,
  kRunnersReleased = 10,
  kSetPiecesBuilt = 11,
  kHomeReached = 12,
  kDeadlinePassed = 13,
  kAlarmRaised = 14,
  kRecyclerDestroyed = 15,
  kWarned = 16,
  kForbiddenZoneEntered = 17,
  kFirstReminderPlayed = 18,  // to 20
  kPatrolContactMessage = 21,
  kPatrolFoundEnemy = 22,
  kFirstMineFieldLaid = 23,  // to 25
  kPatrolReleased = 26,
  kBoolCount = 27
};
enum Float : int {  // absolute game times
  kDeadline = 0,
  kFirstReminder = 1,  // to 3
  kNextPatrolTriggerTest = 4,
  kNextPatrolContactTest = 5,
  kNextSquadOrders = 6,
  kFloatCount = 7
};
enum HandleSlot : int {
  kFirstSquadMember = 0,  // to 4
  kFirstRunner = 12,      // to 15
  kFirstEscort = 16,      // to 23, two per runner
  kEnemyRecycler = 24,
  kPlayer = 25,
  kFirstBomber = 26,  // to 29
  kFirstPatrolUnit = 30,
  kSecondPatrolUnit = 31,
  kEnemyNearFirstPatrolUnit = 32,
  kEnemyNearSecondPatrolUnit = 33,
  kNavHomeBase = 34,
  kNavOutpost = 35,
  kHandleCount = 36
};
enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kForbiddenZoneMessage = 4,
  kDeadlineMessage = 5,
  kHomeMessage = 6,
  kIntCount = 7
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kSetPiecesBuilt), "set pieces built on the first frame"},
    {FromFrame(1), NoneZero(kDeadline, kNextSquadOrders), "timers set at set-up"},
    {IsSet(kFirstRunnerMayGainEscorts), IsSet(kRecyclerDestroyed), "enemy recycler destroyed before the runners"},
    {IsSet(kHomeReached), IsSet(kRecyclerDestroyed), "enemy recycler destroyed before the way home"},
    {IsSet(kPatrolContactMessage), IsSet(kPatrolFoundEnemy), "patrol's contact before its message"},
    {IsSet(kPatrolFoundEnemy), IsSet(kPatrolReleased), "patrol released before its contact"},
    {IsClear(kRunnersReleased), EmptySlots(kFirstRunner, Nth(kFirstRunner, 3)), "runners built with their release"},
    {IsClear(kFirstRunnersEscorts), EmptySlots(kFirstEscort, Nth(kFirstEscort, 1)), "runner 1's escorts"},
    {IsClear(Nth(kFirstRunnersEscorts, 1)), EmptySlots(Nth(kFirstEscort, 2), Nth(kFirstEscort, 3)),
     "runner 2's escorts"},
    {IsClear(Nth(kFirstRunnersEscorts, 2)), EmptySlots(Nth(kFirstEscort, 4), Nth(kFirstEscort, 5)),
     "runner 3's escorts"},
    {IsClear(kFourthRunnersEscorts), EmptySlots(Nth(kFirstEscort, 6), Nth(kFirstEscort, 7)), "runner 4's escorts"},
    {IsClear(kPatrolReleased), EmptySlots(kFirstPatrolUnit, kEnemyNearSecondPatrolUnit),
     "patrol built with its release"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace kor03
