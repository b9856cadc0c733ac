// KOR07's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace kor07 {

enum Bool : int {
  kFirstFrameDone = 0,
  kSetPiecesBuilt = 1,
  kRecyclerCaptureUnderWay = 2,
  kRecyclerCamera = 3,
  kRecyclerCaptured = 4,
  kRecyclerSoldierOut = 5,
  kRecyclerSoldierArrived = 6,
  kSoldiersBuilt = 7,
  kPrisonCameraStarted = 8,
  kPrisonCameraEnded = 9,
  kPrisonDestroyed = 14,
  kFirstSoldierReached = 15,  // 15 to 17: soldiers 1 to 3 at the APC
  kThreeAboard = 18,
  kTwoAboard = 19,
  kOneAboard = 20,
  kNoSoldierLeft = 21,
  kFactoryCaptureUnderWay = 23,
  kFactoryCamera = 24,
  kFactorySoldierOut = 25,
  kFactorySoldierArrived = 26,
  kFactoryCaptured = 27,
  kHangarCaptureUnderWay = 28,
  kHangarCamera = 29,
  kHangarSoldierOut = 30,
  kHangarSoldierArrived = 31,
  kHangarCaptured = 32,
  kFactoryMessagePlayed = 33,
  kFirstSoldierAboard = 34,  // 34 to 36
  kFirstSoldierDied = 37,    // 37 to 39: died before boarding
  kEscapePhase = 40,
  kFirstSoldierUsed = 41,
  kSecondSoldierUsed = 42,
  kMissionOver = 43,
  kSuppliesBuilt = 44,
  kScavengersSent = 45,
  kFirstFighterSent = 46,
  kSecondFighterSent = 47,
  kThirdFighterSent = 48,
  kAlarm = 50,
  kEnemyFactoryBuilt = 51,
  kSoldierBoarded = 52,
  kPlayerSawHangar = 53,
  kPlayerApproachedPrison = 54,
  kTurretTankSent = 55,
  kAlarmTurretBuilt = 56,
  kStorageMessagePlayed = 57,
  kClearOfEnemy = 58,
  kPrisonHalfDestroyed = 59,
  kEnemyRegrouped = 60,
  kEnemyFactoryLost = 61,
  kEnemyFactoryBack = 62,
  kWalkerFirstOrder = 65,
  kEnemyNearNeutralFactory = 66,
  kWalkerSecondOrder = 67,
  kFirstTowerDropoff = 69,
  kPowerDropoff = 70,
  kSecondTowerDropoff = 71,
  kRigLeft = 74,
  kBarracksPhase = 75,
  kPowerRebuildOrdered = 80,
  kSetAtStartA = 81,  // set by the first frame, read by nothing
  kPowerRebuildDropoff = 82,
  kBarracksTurretDefends = 84,
  kTowerRebuildOrdered = 85,
  kSetAtStartB = 86,  // set by the first frame, read by nothing
  kTowerRebuildDropoff = 87,
  kPlayerHasFactory = 88,
  kSiloMessagePlayed = 89,
  kSuppliesMessagePlayed = 91,
  kHangarMessagePlayed = 92,
  kBarracksDropoff = 93,
  kApcDamageMessagePlayed = 94,
  kFullObjectivesShown = 95,
  kBoolCount = 96
};

enum Float : int {  // absolute game times
  kSoldierOutAt = 0,
  kSoldiersAt = 1,
  kPrisonCameraEnd = 2,
  kSuppliesAt = 4,
  kFirstSoldierAboardAt = 5,  // 5 to 7
  kEnemyFactoryFightersAt = 9,
  kSecondFighterAt = 10,
  kThirdFighterAt = 11,
  kScavengersAt = 13,
  kAlarmAt = 14,
  kClearCheckAt = 15,
  kNeutralFactoryCheckAt = 16,
  kBarracksCheckAt = 18,
  kBarracksTurretAt = 19,
  kRebuildAt = 20,
  kPowerOrderedAt = 21,
  kPowerDroppedAt = 22,
  kSecondTowerOrderedAt = 23,
  kSecondTowerDroppedAt = 24,
  kRecyclerCaptureAt = 28,
  kFactoryCaptureAt = 29,
  kHangarCaptureAt = 30,
  kSiloCheckAt = 31,
  kEnemyFactoryAt = 32,
  kStragglerCheckAt = 33,
  kTurretOrdersAt = 34,
  kFloatCount = 35
};

enum HandleSlot : int {
  kPlayer = 0,
  kGetumStarted = 2,
  kNeutralRecycler = 3,  // the player's once captured
  kNeutralFactory = 4,   // the player's once captured
  kApc = 5,
  kPlayerSilo = 6,
  kGunTower1 = 7,
  kGunTower2 = 8,
  kEnemyRecycler = 9,
  kEnemyFactory = 10,
  kEnemyScavenger1 = 11,
  kEnemyScavenger2 = 12,
  kEnemySilo = 13,
  kEnemyHangar = 14,
  kTurretSlot2 = 15,
  kTurretSlot3 = 16,
  kTurretSlot1 = 19,  // the main tower at first
  kPowerSlot1 = 20,   // the main power plant at first
  kGeyser1 = 21,      // later the tap built on it
  kGeyser2Tap = 22,
  kGeyser3Tap = 23,
  kFieldGeyserTap = 24,
  kPrison = 25,
  kSupplyHangar = 26,
  kPowerSlot2 = 27,
  kPowerSlot3 = 28,
  kFirstSoldier = 29,  // 29 to 31
  kStorage = 32,
  kSupplyScavenger1 = 34,
  kSupplyTurret1 = 35,
  kSupplyTurret2 = 36,
  kSupplyScavenger2 = 37,
  kFirstAmmo = 38,    // 38 to 40
  kFirstRepair = 41,  // 41, 42
  kFighter1 = 43,
  kFighter2 = 44,
  kFighter3 = 45,
  kFirstTank = 47,       // 47, 48
  kFirstLightTank = 49,  // 49, 50
  kWalker = 51,
  kTurretTank1 = 52,
  kTurretTank2 = 53,
  kBarracksTurretTank = 55,
  kRig = 56,
  kPowerOrdered = 57,        // a flag (0 or 1), not an object
  kSecondTowerOrdered = 58,  // a flag (0 or 1), not an object
  kPlayerFactory = 67,
  kSoldierOnFoot = 68,
  kConGeyserTap = 69,
  kEnemyTurret1 = 70,
  kEnemyTurret2 = 71,
  kHandleCount = 76
};

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kEnemiesNearApc = 3,
  kEnemiesNearNeutralFactory = 4,
  kEnemiesNearApcEscaping = 5,
  kIntCount = 7
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// The rig's order flags sit in two handle slots: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kPowerOrdered, 2}};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kSetPiecesBuilt), "set pieces built on the first frame"},
    {FromFrame(1), IsSet(kSetAtStartA), "bool set at set-up"},
    {FromFrame(1), IsSet(kSetAtStartB), "bool set at set-up"},
    {FromFrame(1), NoneZero(kSoldierOutAt, kTurretOrdersAt), "timers set at set-up"},
    {IsClear(kSoldiersBuilt), EmptySlots(kFirstSoldier, Nth(kFirstSoldier, 2)), "soldiers built with their latch"},
    {IsClear(kEnemyFactoryBuilt), EmptySlots(kEnemyFactory, kEnemyFactory), "enemy factory built with its latch"},
    {IsClear(kSuppliesBuilt), EmptySlots(kSupplyScavenger1, Nth(kFirstRepair, 1)), "supplies built with their latch"},
    {IsClear(kBarracksDropoff), EmptySlots(kBarracksTurretTank, kBarracksTurretTank),
     "barracks turret tank built with the drop-off"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace kor07
