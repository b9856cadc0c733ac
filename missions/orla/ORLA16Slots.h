// ORLA16's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number.
#pragma once

#include "Mission.h"

namespace orla16 {

inline constexpr int kTowers = 7;
inline constexpr int kGuardSlotsPerTower = 5;
inline constexpr int kGuardsWhenHard = 3;  // guards per tower
inline constexpr int kGuardsOtherwise = 2;
inline constexpr int kFactories = 4;
inline constexpr int kCrystals = 3;
inline constexpr int kMines = 64;
inline constexpr int kArtillerySlots = 128;
inline constexpr int kOpeningShots = 7;

enum Bool : int {
  kFirstFrameDone = 0,
  kBaseBuilt = 1,
  kMinefieldLaid = 2,
  kRebuildObjectives = 3,
  kOpeningStarted = 4,
  kFirstOpeningShot = 5,  // 5-11: shot 1 ... 7 running
  kOpeningOver = 12,
  kTowerFallCamera = 13,
  kLost = 14,
  kWon = 15,  // the crystals are destroyed
  kFactoryAmbushSent = 16,
  kTowerFallCameraOver = 17,
  kDetonating = 18,
  kAllTowersDown = 19,
  kFirstGuardsSpawned = 20,      // 20-26: guards spawned at tower 1 ... 7
  kFirstTowerDown = 27,          // 27-33: tower 1 ... 7 down
  kFirstFactoryDemolished = 37,  // 37-40: factory 1 ... 4 demolished
  kBoolCount = 41
};

enum Float : int {  // absolute game times
  kNextFactoryAmbushTest = 0,
  kNextMinefieldTest = 1,
  kFirstFactorySpawn = 2,  // 2-5: next spawn at factory 1 ... 4
  kFirstGuardTest = 6,     // 6-12: next guard test at tower 1 ... 7
  kFirstDemolition = 13,   // 13-16: demolition of factory 1 ... 4
  kFloatCount = 17
};

enum HandleSlot : int {
  kFirstFactory = 0,  // 0-3: "hbfact" at "hbfact1" ... "hbfact4"
  kNavFactory = 4,
  kNavHomeBase = 5,
  kFirstGuard = 6,          // 6-40: five slots per tower
  kOpeningMessage = 41,     // a message id, kept as saved through a load
  kFirstCrystal = 42,       // 42-44
  kOwnRecycler = 45,        // team 1's recycler as the engine has it
  kFirstAmbushCraft = 46,   // 46-49: one per factory
  kFirstMine = 50,          // 50-113
  kTowerFallMessage = 114,  // a message id, kept as saved through a load
  kWinGeyser = 115,
  kFirstArtillery = 116,        // 116-243: the player's artillery
  kFirstCounterAttacker = 244,  // 244-371: one per artillery slot
  kFirstTower = 372,            // 372-378
  kHandleCount = 379
};

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kTowerCount = 3,
  kGuardsPerTower = 4,
  kNextMine = 5,  // mines detonated so far
  kIntCount = 6
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);
static_assert(kFirstOpeningShot + kOpeningShots == kOpeningOver);
static_assert(kFirstGuardsSpawned + kTowers == kFirstTowerDown && kFirstTowerDown + kTowers <= kFirstFactoryDemolished);
static_assert(kFirstFactoryDemolished + kFactories == kBoolCount);
static_assert(kFirstDemolition + kFactories == kFloatCount && kFirstGuardTest + kTowers == kFirstDemolition);
static_assert(kFirstGuard + kTowers * kGuardSlotsPerTower == kOpeningMessage);
static_assert(kFirstMine + kMines == kTowerFallMessage);
static_assert(kFirstArtillery + kArtillerySlots == kFirstCounterAttacker);
static_assert(kFirstCounterAttacker + kArtillerySlots == kFirstTower && kFirstTower + kTowers == kHandleCount);

// Handle slots that hold audio-message ids: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {
    {kOpeningMessage, 1},
    {kTowerFallMessage, 1},
};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// The saved ints that have ranges: a load refuses a game outside them.
inline constexpr SavedIntRange kSavedRanges[] = {
    {kTowerCount, 0, kTowers, "tower count"},
    {kGuardsPerTower, 0, kGuardSlotsPerTower, "guards per tower"},
    {kNextMine, 0, kMines, "next mine"},
};
constexpr const auto& DeclaredSavedRanges(Int /*block*/) { return kSavedRanges; }

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kBaseBuilt), "base built on the first frame"},
    {FromFrame(1), IsSet(kOpeningStarted), "opening camera started on the first frame"},
    {FromFrame(1), NoneZero(kNextFactoryAmbushTest, Nth(kFirstDemolition, kFactories - 1)), "timers set at set-up"},
    {FromFrame(1), AtLeast(kTowerCount, kTowers), "tower count set at set-up"},
    {FromFrame(1), AtLeast(kGuardsPerTower, kGuardsOtherwise), "guards per tower set at set-up"},
    {IsSet(kAllTowersDown), IsSet(kMinefieldLaid), "minefield laid by the fall of the last tower"},
    {IsSet(kDetonating), IsSet(kAllTowersDown), "all towers down before the detonation"},
    {IsSet(kTowerFallCameraOver), IsSet(kAllTowersDown), "all towers down before their camera ends"},
    {IsSet(kFirstFactoryDemolished), IsSet(kWon), "crystals destroyed before factory 1 is demolished"},
    {IsSet(Nth(kFirstFactoryDemolished, 1)), IsSet(kWon), "crystals destroyed before factory 2 is demolished"},
    {IsSet(Nth(kFirstFactoryDemolished, 2)), IsSet(kWon), "crystals destroyed before factory 3 is demolished"},
    {IsSet(Nth(kFirstFactoryDemolished, 3)), IsSet(kWon), "crystals destroyed before factory 4 is demolished"},
    {IsClear(kMinefieldLaid), EmptySlots(kFirstMine, Nth(kFirstMine, kMines - 1)), "mines laid with the minefield"},
    {IsClear(kFactoryAmbushSent), EmptySlots(kFirstAmbushCraft, Nth(kFirstAmbushCraft, kFactories - 1)),
     "factory ambush built when sent"},
    {IsClear(kAllTowersDown), EmptySlots(kTowerFallMessage, kTowerFallMessage), "tower-fall message's id"},
    {IsClear(kWon), EmptySlots(kWinGeyser, kWinGeyser), "win camera's geyser built with the win"},
    {IsClear(kFirstGuardsSpawned), EmptySlots(kFirstGuard, Nth(kFirstGuard, 4)), "tower 1's guards"},
    {IsClear(Nth(kFirstGuardsSpawned, 1)), EmptySlots(Nth(kFirstGuard, 5), Nth(kFirstGuard, 9)), "tower 2's guards"},
    {IsClear(Nth(kFirstGuardsSpawned, 2)), EmptySlots(Nth(kFirstGuard, 10), Nth(kFirstGuard, 14)), "tower 3's guards"},
    {IsClear(Nth(kFirstGuardsSpawned, 3)), EmptySlots(Nth(kFirstGuard, 15), Nth(kFirstGuard, 19)), "tower 4's guards"},
    {IsClear(Nth(kFirstGuardsSpawned, 4)), EmptySlots(Nth(kFirstGuard, 20), Nth(kFirstGuard, 24)), "tower 5's guards"},
    {IsClear(Nth(kFirstGuardsSpawned, 5)), EmptySlots(Nth(kFirstGuard, 25), Nth(kFirstGuard, 29)), "tower 6's guards"},
    {IsClear(Nth(kFirstGuardsSpawned, 6)), EmptySlots(Nth(kFirstGuard, 30), Nth(kFirstGuard, 34)), "tower 7's guards"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla16
