// ORLA12's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace orla12 {

enum Bool : int {
  kFirstFrameDone = 0,
  kBaseBuilt = 3,
  kScrapEmptied = 4,  // all four silos lost: the enemy's scrap went to 0
  kTurretsPosted = 5,
  kFirstStrikeOrdered = 6,
  kFightersAtChokePoints = 7,
  kTurretOneRedirected = 8,  // to the first key geyser
  kTurretTwoSent = 9,        // to the second key geyser
  kArtilleryMarching = 10,
  kArtilleryInPosition = 11,
  kArtilleryStrikeOrdered = 12,
  kScrapCappedAt150 = 26,
  kScrapCappedAt100 = 27,
  kScrapCappedAt50 = 28,
  kOutpostSeen = 30,  // a player turret or communication building: the outpost plan is set
  kAttackGroupLaunched = 31,
  kAttackGroupRetargeted = 32,
  kApcOneOrdered = 34,
  kRaiderTwoOrdered = 35,
  kRaiderOneOrdered = 36,
  kOutpostPlanInForce = 42,  // holds back the periodic base plan
  kFirstTankFollowing = 44,  // to 47, tanks 1 to 4
  kSiloAlarm = 48,           // a silo was hit: the rally repeats for good
  kSiloTurretsSettled = 49,  // turrets 5 and 6 defend silo 1
  kFactoryAlert = 50,
  kFactoryAlertOver = 51,         // never raised again
  kFirstFactoryGuardMarked = 52,  // to 55: turrets 1, 2, 5 and 6 defend the factory
  kEnded = 59,
  kScavengersRefitted = 60,
  kArtilleryWarned = 61,
  kBoolCount = 62
};

enum Float : int {  // absolute game times
  kFirstStrikeAt = 0,
  kChokePointsAt = 1,
  kArtilleryTimer = 3,  // the march, then polling for the position
  kArtilleryStrikeAt = 4,
  kNextBasePlan = 5,
  kTurretPolling = 7,
  kNextSiloRally = 8,
  kNextFactoryCount = 9,
  kNextScrapCheck = 10,  // for the scavenger refit
  kFloatCount = 11
};

enum HandleSlot : int {
  kSplitGeyser = 0,  // the geyser object itself
  kPlayer = 1,
  kRecycler = 2,  // team 1's recycler as the engine has it
  kPlayerFactory = 3,
  kNavDropZone = 4,
  kFirstSilo = 10,  // to 13
  kEnemyFactory = 19,
  kEnemyArmory = 20,
  kFirstTurret = 22,     // to 27
  kFirstArtillery = 28,  // to 31
  kFirstFighter = 32,    // to 37
  kApcOne = 38,
  kApcTwo = 39,  // filled, never ordered
  kRaiderOne = 40,
  kRaiderTwo = 41,
  kFirstTank = 48,    // to 51
  kFirstEscort = 52,  // to 55; the fourth is filled, never ordered
  kTapKeyGeyserOne = 56,
  kTapKeyGeyserTwo = 57,
  kTapSplitGeyser = 58,
  kTapCenterGeyser = 59,
  kPlayerTurret = 61,  // the latest
  kPlayerComm = 62,
  kSecondCheckpointTower = 63,
  kFirstEnemyScavenger = 64,     // to 67
  kFirstRefittedScavenger = 68,  // to 71
  kArtilleryEscort = 72,
  kPlayerRig = 73,
  kFirstPlayerScavenger = 74,  // to 76
  kHandleCount = 77
};

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kUnitsNearFactory = 3,
  kEnemyScrapReading = 4,
  kLastArtilleryShooter = 5,
  kIntCount = 6
};

inline constexpr int kSilos = 4;
inline constexpr int kTurrets = 6;
inline constexpr int kArtilleryPieces = 4;
inline constexpr int kFighters = 6;
inline constexpr int kKeptTanks = 4;
inline constexpr int kEscorts = 4;
inline constexpr int kEnemyScavengers = 4;
inline constexpr int kPlayerScavengers = 3;

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);
static_assert(kFirstSilo + kSilos <= kEnemyFactory && kFirstTurret + kTurrets == kFirstArtillery &&
              kFirstArtillery + kArtilleryPieces == kFirstFighter && kFirstFighter + kFighters == kApcOne &&
              kFirstTank + kKeptTanks == kFirstEscort && kFirstEscort + kEscorts == kTapKeyGeyserOne &&
              kFirstEnemyScavenger + kEnemyScavengers == kFirstRefittedScavenger &&
              kFirstPlayerScavenger + kPlayerScavengers == kHandleCount);

// What every game saved past its first frame holds: a load refuses a game
// that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kBaseBuilt), "base built on the first frame"},
    {FromFrame(1), NoneZero(kFirstStrikeAt, kNextScrapCheck), "timers set at set-up"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla12
