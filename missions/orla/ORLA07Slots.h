// ORLA07's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace orla07 {

enum Bool : int {
  kFirstFrameDone = 0,
  kIntroOver = 4,
  kIntroStarted = 5,
  kBaseBuilt = 6,
  kWalkerApproached = 7,
  kWalkerOneApproachedFirst = 8,  // walker 19
  kWalkerTwoApproachedFirst = 9,  // walker 20
  kEnemyBaseDestroyed = 10,       // the enemy recycler and factory
  kWalkerAtTap = 13,
  kWalkerTwoAtTap = 14,  // walker 20 at tap 27
  kWalkerOneAtTap = 15,  // walker 19 at tap 28
  kTapNavPlaced = 16,
  kAllianceBroken = 17,
  kTeamThreeRecyclerRemoved = 18,
  kVoiceOPlayed = 19,
  kVoiceDPlayed = 20,
  kVoiceEPlayed = 21,
  kTeamThreeRecyclerDamaged = 22,
  kTrackingNavPlaced = 23,
  kVoiceRApproachPlayed = 24,
  kVoiceKPlayed = 25,
  kVoiceFPlayed = 26,
  kVoiceRTapPlayed = 28,
  kNewPlanGiven = 29,
  kWalkersDeparted = 30,
  kSecondPatrolSent = 32,
  kWalkerOneAttacked = 35,  // at the stop geyser; to 37 for walker 21
  kWalkerTwoAttacked = 36,
  kWalkerThreeAttacked = 37,
  kWalkerOneCrippled = 38,  // to 40 for walker 21
  kWalkerTwoCrippled = 39,
  kWalkerThreeCrippled = 40,
  kFightersSent = 41,
  kVoiceBPlayed = 42,
  kCarrierOrdered = 43,
  kFactoryObjectiveDone = 44,
  kLost = 45,
  kRelicSiteReached = 46,
  kRelicInspected = 47,
  kReprieveOver = 48,
  kVoiceGPlayed = 49,
  kBoolCount = 50
};

enum Float : int {  // absolute game times
  kVoiceOAt = 1,
  kVoiceDAt = 2,
  kVoiceEAt = 3,
  kReprieveEndsAt = 4,
  kVoiceFGAt = 5,  // "Nmisn07-F.wav", then "Nmisn07-G.wav"
  kTapNavAt = 6,
  kTeamThreeRemovalAt = 7,
  kNextAllianceCheck = 8,
  kNextWalkerCheck = 9,
  kNextTapWalkerCheck = 11,  // the tracking stages
  kNextApproachPlayerCheck = 12,
  kNextTapCheck = 13,
  kNextApproachTapCheck = 14,
  kNextSecondTapCheck = 15,
  kWalkersDepartAt = 16,
  kStartMark = 17,  // set to 10 at the start, read by no step
  kSecondPatrolAt = 18,
  kWalkerOneStopCheck = 21,  // to 23 for walker 21
  kWalkerTwoStopCheck = 22,
  kWalkerThreeStopCheck = 23,
  kNextPlanChoice = 24,
  kFightersAt = 25,
  kVoiceBAt = 26,
  kNextProximityCheck = 27,
  kVoiceKAt = 28,
  kNextFactoryCheck = 29,
  kNextRelicCheck = 30,
  kTeamThreeHealAt = 31,
  kRuinHealAt = 32,
  kFloatCount = 33
};

enum HandleSlot : int {
  kIntroMessage = 0,  // an audio-message id
  kIntroMarker = 4,
  kFirstCloud = 5,  // to 9
  kPlayer = 10,
  kDeathScrapOne = 11,
  kDeathScrapTwo = 12,
  kDeathScrapThree = 13,
  kNavDropZone = 14,
  kNavAlphaOne = 15,
  kNavAlphaTwo = 16,
  kNavKorMainBase = 17,
  kNavColoradoBase = 18,
  kWalkerOne = 19,
  kWalkerTwo = 20,
  kWalkerThree = 21,  // arrives when the alliance breaks
  kTeamThreeRecycler = 22,
  kEnemyRecycler = 24,
  kEnemyFactory = 25,
  kTapTwo = 27,    // at "giez_spawn2"
  kTapThree = 28,  // at "giez_spawn3"
  kRecycler = 29,  // the engine's recycler and factory of team 1
  kFactory = 30,
  kAttackTap = 31,
  kKorRecycleTap = 32,
  kStopTapOne = 33,
  kStopTapTwo = 34,
  kStopTapThree = 35,
  kFirstPatrolTank = 36,  // 36 to 38: a tank and two fighters
  kFirstPatrolFighterOne = 37,
  kFirstPatrolFighterTwo = 38,
  kSecondPatrolTank = 39,  // 39 to 41
  kSecondPatrolFighterOne = 40,
  kSecondPatrolFighterTwo = 41,
  kFirstRaider = 42,  // 42 to 44: fighters sent down "gech_path2"
  kCarrier = 45,
  kTurretOne = 46,
  kTurretTwo = 47,
  kRelicOne = 48,
  kRelicThree = 49,
  kRuin = 50,
  kHandleCount = 51
};

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kFightersCounted = 3,
  kTanksCounted = 4,
  kIntCount = 5
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// Handle slots that hold audio-message ids: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kIntroMessage, 1}};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kIntroStarted), "intro started on the first frame"},
    {FromFrame(1), NoneZero(kVoiceOAt, kRuinHealAt), "timers set at set-up"},
    {IsSet(kIntroOver), IsSet(kBaseBuilt), "base built as the intro ends"},
    {IsSet(kBaseBuilt), IsSet(kIntroOver), "intro over before the base is built"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla07
