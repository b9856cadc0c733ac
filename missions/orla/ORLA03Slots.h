// ORLA03's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace orla03 {

enum Bool : int {
  kFirstFrameDone = 0,
  kSetPiecesBuilt = 1,
  kEnemyBeaten = 2,
  kRelicDelivered = 3,  // the relic has reached the player's recycler
  kEnemyTugHome = 12,   // its fail messages and camera running
  kEnemyTugCameraOver = 13,
  kEnemyTugCarriesRelic = 15,
  kFirstWaveDestroyed = 16,  // 16 to 19: waves 1 to 4 destroyed
  kEnemyEndHandled = 27,     // the retreat or the final message
  kEnemyRecyclerLostHandled = 28,
  kEnemyRecyclerMessage = 30,
  kPlayerNearEnemyRecycler = 31,
  kRelicGuardsPlaced = 35,
  kRelicRevealed = 36,  // its nav camera built
  kEnemyRecyclerSecondMessage = 39,
  kPlayerTugHasRelic = 41,
  kEnemyTugSent = 42,
  kDiscoveryCameraOver = 43,
  kFirstWaveApproach = 44,  // 44 to 48: waves 1 to 5 near the player's recycler
  kAwaitingRevealMessage = 49,
  kRelicDiscovered = 50,
  kRebuildObjectives = 51,
  kRelicAtSite = 52,
  kSixGuardsPlaced = 53,
  kDeliveryObjectiveShown = 54,
  kRetreatOrdered = 55,
  kWon = 56,                        // waiting for the win's messages to end
  kLost = 57,                       // shared by losses 1, 2 and 4
  kFirstWaveDestroyedMessage = 58,  // 58 to 61: waves 1 to 4's destruction message due
  kFirstEnemyTurretPlaced = 64,     // 64 to 67
  kBoolCount = 68
};

enum Float : int {  // absolute game times
  kWaveAt = 0,      // 0 to 4: waves 1 to 5
  kLateGuardsAt = 5,
  kRevealAt = 6,
  kNextReminder = 9,  // then the deadline
  kEnemyTugAt = 10,
  kDiscoveryCameraEndsAt = 11,
  kFirstEnemyTurretAt = 12,  // 12 to 15
  kFirstDiscoveryTest = 16,
  kFloatCount = 17
};

enum HandleSlot : int {
  kEnemyRecycler = 0,
  kEnemyFactory = 1,
  kEnemyFighterOne = 2,
  kEnemyFighterTwo = 4,
  kEnemyFighterThree = 7,
  kEnemyFighterFour = 9,
  kFirstRelicGuard = 11,  // 11 to 16
  kEnemyTug = 21,
  kFirstEscort = 22,  // 22, 23
  kPlayer = 24,
  kFirstLateGuard = 25,  // 25, 26
  kNavSouthWestGeyser = 29,
  kNavNorthWestGeyser = 30,
  kNavNorthEastGeyser = 31,
  kNavEnemyBase = 32,
  kNavRelic = 33,
  kPlayerRecycler = 34,  // every frame the engine's recycler of team 1
  kWaveOne = 35,         // 35, 36
  kWaveTwo = 38,         // 38, 39
  kWaveThree = 41,       // 41 to 43
  kWaveFour = 45,        // 45 to 47
  kWaveFive = 50,        // 50 to 53
  kRelic = 59,
  kFirstEnemyTurret = 61,  // 61 to 64
  kRecyclerGeyser = 65,
  kFactoryGeyser = 66,
  kTugs = 67,  // 67 to 194: team 1's tugs, kTugCount long
  kHandleCount = 195
};

inline constexpr int kTugCapacity = 128;
inline constexpr int kWaveCount = 5;
inline constexpr int kRelicSites = 4;
inline constexpr int kRelicGuards = 6;
inline constexpr int kLateGuards = 2;
inline constexpr int kEnemyTurrets = 4;
inline constexpr int kEscorts = 2;
inline constexpr int kReminders = 4;
inline constexpr int kTugHomeMessages = 4;

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kRelicSite = 4,  // 0 to 3; the paths and cameras of site N = int 4 + 1
  kWaveState = 5,  // 1 to 6: state k + 1 once wave k is sent
  kUnitsNearRelic = 6,
  kRemindersGiven = 7,
  kDiscoveryMessageA = 9,
  kDiscoveryMessageB = 10,
  kRevealMessage = 11,
  kFirstTugHomeMessage = 12,  // 12 to 15
  kDeadlineMessage = 16,
  kEnemyGoneMessage = 17,  // 17 to 20: the messages the win waits for
  kRetreatMessage = 18,
  kWinMessage = 19,
  kDeliveryMessage = 20,
  kTugCount = 21,
  kIntCount = 22
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);
static_assert(kTugs + kTugCapacity == kHandleCount);

// The unit lists, kept in the runs above.
inline constexpr UnitListRun kTugList{kTugs, kTugCapacity, kTugCount};

// The saved ints that have ranges: a load refuses a game outside them.
inline constexpr SavedIntRange kSavedRanges[] = {
    {kRelicSite, 0, kRelicSites - 1, "relic site"},
    {kWaveState, 0, kWaveCount + 1, "wave state"},
    {kTugCount, 0, kTugCapacity, "tug list length"},
};
constexpr const auto& DeclaredSavedRanges(Int /*block*/) { return kSavedRanges; }

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kSetPiecesBuilt), "set pieces built on the first frame"},
    {FromFrame(1), IsSet(kRelicAtSite), "relic moved to its site on the first frame"},
    {FromFrame(1), NoneZero(kWaveAt, kLateGuardsAt), "wave and guard timers set at set-up"},
    {FromFrame(1), NoneZero(kNextReminder, kFirstDiscoveryTest), "timers set at set-up"},
    {FromFrame(1), AtLeast(kWaveState, 1), "wave state set at set-up"},
    {IsSet(kSixGuardsPlaced), IsSet(kRelicGuardsPlaced), "relic guards placed with the six"},
    {IsSet(kRelicRevealed), IsSet(kRelicGuardsPlaced), "relic guards placed before the reveal"},
    {IsSet(kRelicDelivered), IsSet(kRelicRevealed), "relic site revealed before the delivery"},
    {IsSet(kEnemyTugSent), IsSet(kRelicDiscovered), "relic discovered before the enemy tug"},
    {IsSet(kEnemyTugCarriesRelic), IsSet(kEnemyTugSent), "enemy tug sent before it carries the relic"},
    {IsSet(kEnemyTugHome), IsSet(kEnemyTugCarriesRelic), "enemy tug carries the relic home"},
    {IsSet(kEnemyTugCameraOver), IsSet(kEnemyTugHome), "enemy tug home before its camera ends"},
    {IsSet(kDiscoveryCameraOver), IsSet(kRelicDiscovered), "relic discovered before its camera ends"},
    {IsSet(kWon), IsSet(kRelicDelivered), "relic delivered before the win"},
    {IsSet(kWon), IsSet(kEnemyBeaten), "enemy beaten before the win"},
    {IsClear(kSixGuardsPlaced), EmptySlots(kFirstRelicGuard, Nth(kFirstRelicGuard, kRelicGuards - 1)),
     "six relic guards placed with their latch"},
    {IsClear(kRelicGuardsPlaced), EmptySlots(kFirstLateGuard, Nth(kFirstLateGuard, 1)), "late relic guards"},
    {IsClear(kEnemyTugSent), EmptySlots(kEnemyTug, Nth(kFirstEscort, 1)), "enemy tug and escorts built when sent"},
    {IsClear(kRelicRevealed), EmptySlots(kNavRelic, kNavRelic), "relic's nav camera built with the reveal"},
    {IsClear(kFirstEnemyTurretPlaced), EmptySlots(kFirstEnemyTurret, kFirstEnemyTurret), "enemy turret 1"},
    {IsClear(Nth(kFirstEnemyTurretPlaced, 1)), EmptySlots(Nth(kFirstEnemyTurret, 1), Nth(kFirstEnemyTurret, 1)),
     "enemy turret 2"},
    {IsClear(Nth(kFirstEnemyTurretPlaced, 2)), EmptySlots(Nth(kFirstEnemyTurret, 2), Nth(kFirstEnemyTurret, 2)),
     "enemy turret 3"},
    {IsClear(Nth(kFirstEnemyTurretPlaced, 3)), EmptySlots(Nth(kFirstEnemyTurret, 3), Nth(kFirstEnemyTurret, 3)),
     "enemy turret 4"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

// The guards' reveal time is the host's clock as it read when they were
// placed, set against it in the same frame: a load takes it however small.
inline constexpr Float kFloatsAsGiven[] = {kRevealAt};
constexpr const auto& DeclaredFloatsAsGiven(Float /*block*/) { return kFloatsAsGiven; }

}  // namespace orla03
