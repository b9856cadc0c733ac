// ORLA02's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace orla02 {

enum Bool : int {
  kFirstFrameDone = 0,
  kStartingScrapGiven = 1,
  kStartingFightersSent = 2,
  kFirstWaveSent = 3,
  kSecondWaveSent = 4,
  kThirdWaveSent = 5,
  kTurretsSecondOrders = 7,
  kReinforcementsBuilt = 9,
  kReinforcementResent = 10,
  kTransportsSent = 11,
  kDepartureWaveSent = 12,
  kSetPiecesBuilt = 13,
  kAllClear = 14,
  kTransportsAtPad = 15,
  kPlayerAtPad = 16,  // the finale begins
  kStartingFighterDied = 17,
  kFighterDeathMessagePlayed = 18,
  kTowerLost = 19,
  kSolarArrayLost = 20,
  kTransportLost = 21,
  kFinaleCameraRunning = 22,
  kWon = 23,
  kFirstReinforcementStopped = 24,
  kSecondReinforcementStopped = 25,
  kRecyclerJoined = 26,
  kOpeningMessagePlayed = 27,
  kStartingFightersAtScavengers = 28,
  kWaveFighterAtScavenger = 29,
  kLost = 30,  // LoseMission called
  kBaseCutSceneBegun = 31,
  kBaseCameraRunning = 32,
  kBaseCutSceneEnded = 33,
  kBaseUnitsRemoved = 34,
  kBaseFightersSent = 35,
  kFinaleTanksLinedUp = 36,
  kInBaseCamera = 37,
  kBaseAttacked = 38,
  kTowerDestroyed = 39,
  kTanksWithdrawn = 40,
  kLeadTankPastGeyser = 41,
  kGeyserTankBuilt = 42,
  kBuildingsDestroyed = 43,
  kPowerPlantAttacked = 44,
  kFinaleRunning = 46,
  kTurretObjectiveMet = 47,
  kFinaleMessagePlayed = 48,
  kFirstPadReminder = 49,
  kSecondPadReminder = 50,
  kBoolCount = 51
};

enum Float : int {  // absolute game times; kNever when not running
  kNextTowerRegeneration = 0,
  kFirstWaveAt = 1,
  kDepartureWaveAt = 2,
  kFighterDeathMessageAt = 3,
  kNextAllClearTest = 4,
  kTransportsDepartAt = 5,
  kSecondWaveAt = 6,
  kThirdWaveAt = 7,
  kTurretsSecondOrdersAt = 8,
  kFinaleEndsAt = 9,
  kReinforcementsAt = 10,
  kBaseCutSceneEndsAt = 11,
  kBaseFightersAt = 12,  // in the finale: the tanks' line-up
  kInBaseCameraAt = 13,
  kTowerDestructionAt = 14,
  kNextFinaleStepAt = 15,
  kNextTurretTest = 16,
  kPadDeadline = 18,  // the next reminder, then the loss, while the player is awaited
  kFloatCount = 19
};

enum HandleSlot : int {
  kPlayer = 0,
  kTrackedMessage = 1,  // the id of the audio message last started that is tracked
  kAlliedRecycler = 2,
  kGeyserTap = 3,  // on "geyser1"
  kCamGeyserTap = 4,
  kShotGeyserTap = 5,
  kFirstStorage = 6,  // 6 to 8: "STOR1" to "STOR3"
  kTransportOne = 9,
  kTransportTwo = 10,
  kStartingFighterOne = 12,
  kStartingFighterTwo = 13,
  kFirstWave = 15,   // 15, 16
  kSecondWave = 18,  // 18, 19
  kWaveApc = 21,
  kWaveTank = 22,
  kWaveFighter = 24,
  kDepartureFighter = 27,
  kDepartureTankOne = 28,
  kDepartureTankTwo = 29,
  kPadTanks = 30,      // 30 to 32
  kPadPairTanks = 33,  // 33, 34
  kFirstTurret = 36,   // 36 to 39
  kLaunchPad = 40,
  kCommandTower = 42,
  kSolarArray = 43,  // at "SOLAR1"
  kSecondSolar = 44,
  kThirdSolar = 45,
  kReinforcementFighter = 46,
  kReinforcementTank = 47,
  kSupply = 48,
  kCafe = 50,
  kFirstBarracks = 51,
  kSecondBarracks = 52,
  kHangar = 53,
  kBaseRecycler = 54,  // 54 to 58: the enemy base's cut-scene units
  kBaseFactory = 55,
  kBaseTankOne = 56,
  kBaseTankTwo = 57,
  kBaseFighter = 58,
  kFinaleTanks = 54,       // 54 to 56 from the finale on
  kCutSceneFighters = 61,  // 61, 62: the enemy base's; 61 to 63 in the finale
  kGeyserTank = 61,        // the finale's tank built at the "cam_geyser" tap
  kBaseSoldierOne = 64,
  kBaseSoldierTwo = 65,
  kFourthStorage = 68,  // "STOR4"
  kFinalePowerPlant = 69,
  kLander = 70,
  kScavengers = 71,    // 71 to 198: team 1's scavengers, kScavengerCount long
  kTurretTanks = 199,  // 199 to 326: team 1's turret tanks, kTurretTankCount long
  kHandleCount = 327
};

inline constexpr int kListCapacity = 128;
inline constexpr int kStorageCount = 3;
inline constexpr int kTurretCount = 4;
inline constexpr int kPadTankCount = 3;
inline constexpr int kFinaleTankCount = 3;
inline constexpr int kPadPairCount = 2;
inline constexpr int kWaveFighterCount = 2;

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kScavengerCount = 3,
  kTurretTankCount = 4,
  kFinaleCameraHeight = 5,
  kFightersNear = 6,
  kUnitsCounted = 7,  // tanks near the player, or turrets at the tower
  kIntCount = 8
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);
static_assert(kScavengers + kListCapacity == kTurretTanks && kTurretTanks + kListCapacity == kHandleCount);

// The unit lists, kept in the runs above.
inline constexpr UnitListRun kScavengerList{kScavengers, kListCapacity, kScavengerCount};
inline constexpr UnitListRun kTurretTankList{kTurretTanks, kListCapacity, kTurretTankCount};

// Handle slots that hold audio-message ids: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kTrackedMessage, 1}};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// The saved ints that have ranges: a load refuses a game outside them.
inline constexpr SavedIntRange kSavedRanges[] = {
    {kScavengerCount, 0, kListCapacity, "scavenger list length"},
    {kTurretTankCount, 0, kListCapacity, "turret tank list length"},
};
constexpr const auto& DeclaredSavedRanges(Int /*block*/) { return kSavedRanges; }

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kSetPiecesBuilt), "set pieces built on the first frame"},
    {FromFrame(1), NoneZero(kNextTowerRegeneration, kPadDeadline), "timers set at set-up"},
    {IsSet(kBaseCutSceneBegun), IsSet(kAllClear), "all clear before the enemy base's cut-scene"},
    {IsSet(kBaseCutSceneEnded), IsSet(kBaseCutSceneBegun), "enemy base's cut-scene begun before it ends"},
    {IsSet(kTransportsAtPad), IsSet(kBaseUnitsRemoved),
     "cut-scene's units removed before the transports reach the pad"},
    {IsSet(kPlayerAtPad), IsSet(kTransportsAtPad), "transports at the pad before the player"},
    {IsSet(kWon), IsSet(kPlayerAtPad), "player at the pad before the win"},
    {IsClear(kFirstWaveSent), EmptySlots(kFirstWave, Nth(kFirstWave, 1)), "first wave built when sent"},
    {IsClear(kSecondWaveSent), EmptySlots(kSecondWave, Nth(kSecondWave, 1)), "second wave built when sent"},
    {IsClear(kThirdWaveSent), EmptySlots(kWaveApc, kWaveFighter), "third wave built when sent"},
    {IsClear(kReinforcementsBuilt), EmptySlots(kReinforcementFighter, kReinforcementTank),
     "reinforcements built with their latch"},
    {IsClear(kDepartureWaveSent), EmptySlots(kDepartureFighter, kDepartureTankTwo), "departure wave built when sent"},
    {IsClear(kBaseCutSceneBegun), EmptySlots(kBaseRecycler, kBaseSoldierTwo),
     "enemy base's cut-scene units built as it begins"},
    {IsClear(kBaseCutSceneEnded), EmptySlots(kTransportOne, kTransportTwo), "transports built as the cut-scene ends"},
    {IsClear(kBaseCutSceneEnded), EmptySlots(kLander, kLander), "lander built as the cut-scene ends"},
    {IsClear(kTransportsAtPad), EmptySlots(kPadTanks, Nth(kPadPairTanks, 1)),
     "tanks sent once the transports are at the pad"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla02
