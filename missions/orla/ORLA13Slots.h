// ORLA13's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace orla13 {

enum Bool : int {
  kFirstFrameDone = 0,
  kRescueOneOpen = 1,
  kRescueOneDone = 2,
  kRescueTwoOpen = 3,
  kRescueTwoDone = 4,
  kRescueThreeOpen = 5,
  kRescueThreeDone = 6,
  kNoApcNearRescueOne = 7,  // refreshed while the first rescue waits for an APC
  kFactoryBuilt = 8,        // the first objective
  kRebuildObjectives = 9,
  kMapBuilt = 10,
  kFirstOpeningShot = 11,
  kSecondOpeningShot = 12,
  kBarracksCamera = 13,
  kFirstWaveWarned = 14,
  kFirstWaveArrived = 15,
  kEnemySurrendered = 16,  // after the third wave
  kFourthWaveDone = 17,
  kFifthWaveDone = 18,
  kBarracksRescueOpen = 19,
  kNoApcHintPlayed = 20,
  kApcChosen = 21,  // for the open rescue
  kBarracksPilotsOut = 22,
  kWon = 23,
  kLost = 24,
  kRescueEndCamera = 25,
  kBoardingCamera = 28,     // the first rescue's boarding
  kRescueOneBoarding = 31,  // to 33, one per rescue
  kRescueTwoBoarding = 32,
  kRescueThreeBoarding = 33,
  kBoolCount = 34
};

enum Float : int {  // absolute game times
  kCameraShotEnd = 0,
  kNextAlienWave = 1,
  kBarracksPilotsMessageAt = 2,
  kRescueOneOpensAt = 3,  // to 5, one per rescue
  kRescueTwoOpensAt = 4,
  kRescueThreeOpensAt = 5,
  kRescueOneBoardingEnds = 6,  // to 8, one per rescue
  kRescueTwoBoardingEnds = 7,
  kRescueThreeBoardingEnds = 8,
  kNextBarracksHealing = 9,
  kFloatCount = 10
};

inline constexpr int kListCapacity = 128;

enum HandleSlot : int {
  kFirstApc = 0,             // to 127: the player's APCs in the order they came (count: int kApcCount)
  kFirstEnemyVehicle = 128,  // to 255: the enemy's vehicles (count: int kEnemyVehicleCount)
  kPlayerFactory = 256,
  kFirstRescueCamera = 257,  // to 259; 0 until the rescue opens
  kCameraShotMessage = 260,  // the id of the message a camera shot stops
  kPlayer = 261,
  kRecycler = 262,  // team 1's recycler as the engine has it
  kEnemyRecycler = 267,
  kBarracks = 268,
  kChosenApc = 269,
  kFirstPilot = 270,       // to 272: the pilots of the current rescue
  kFirstTower = 273,       // to 276
  kFirstPowerPlant = 277,  // and 278
  kHandleCount = 279
};

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kApcCount = 3,
  kEnemyVehicleCount = 4,
  kAlienWaves = 5,
  kIntCount = 6
};

inline constexpr int kRescues = 3;
inline constexpr int kPilotsPerRescue = 3;
inline constexpr int kTowers = 4;
inline constexpr int kPowerPlants = 2;

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);
static_assert(kFirstEnemyVehicle == kFirstApc + kListCapacity && kPlayerFactory == kFirstEnemyVehicle + kListCapacity &&
              kFirstPilot + kPilotsPerRescue == kFirstTower && kFirstTower + kTowers == kFirstPowerPlant &&
              kFirstPowerPlant + kPowerPlants == kHandleCount);

// The unit lists, kept in the runs above.
inline constexpr UnitListRun kApcList{kFirstApc, kListCapacity, kApcCount};
inline constexpr UnitListRun kEnemyVehicleList{kFirstEnemyVehicle, kListCapacity, kEnemyVehicleCount};

// Handle slots that hold audio-message ids: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kCameraShotMessage, 1}};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// The saved ints that have ranges: a load refuses a game outside them.
inline constexpr SavedIntRange kSavedRanges[] = {
    {kApcCount, 0, kListCapacity, "APC list length"},
    {kEnemyVehicleCount, 0, kListCapacity, "enemy vehicle list length"},
};
constexpr const auto& DeclaredSavedRanges(Int /*block*/) { return kSavedRanges; }

// What every game saved past its first frame holds: a load refuses a game
// that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kMapBuilt), "map built on the first frame"},
    {FromFrame(1), NoneZero(kCameraShotEnd, kNextBarracksHealing), "timers set at set-up and on the first frame"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla13
