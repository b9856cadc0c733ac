// KOR08's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace kor08 {

// How many of the player's tanks the list keeps; one bool column of flags
// each for following, attacking and conversion.
inline constexpr int kTankListCapacity = 128;

enum Bool : int {
  kFirstFrameDone = 0,
  kSetPiecesBuilt = 1,
  kFactoryOnConvoy = 2,
  kFactorySentToCentre = 3,
  kRigsFirstDropoff = 5,
  kFactoryRedeployed = 7,
  kAttackArmed = 8,
  kAttackPhase = 9,
  kFlightPhase = 10,
  kRigsOnCentrePath = 18,
  kRigsFirstBuild = 19,
  kSiloChainDone = 21,
  kSiloChainBuild = 32,
  kSiloChainDropoff = 33,
  kSiloChainRestock = 34,
  kBasePhase = 35,
  kRecyclerEscaping = 36,
  kRecyclerAtLastGeyser = 37,
  kRecyclerRedeployed = 38,
  kArtilleryOrdered = 39,
  kArtilleryBuilt = 40,
  kFactoryUndeployOrdered = 41,
  kRedeployedFactoryPlan = 42,
  kRecyclerUndeployOrdered = 43,
  kScavengerSent = 44,
  kRig1SiloMark = 45,     // 45 to 47: silo, power plant, tower being built
  kRig1SiloDropped = 48,  // 48 to 50: the same dropped off
  kRig2SiloMark = 51,     // 51 to 53
  kRig2SiloDropped = 54,  // 54 to 56
  kChokePointHandled = 57,
  kThreeTavksSeen = 58,
  kTavksOrdered = 59,
  kRazorOrdered = 60,
  kApcOrdered = 61,
  kWalkerOrdered = 62,
  kFinalPlan = 64,
  kMissionWon = 65,
  kDefectorAnnounced = 66,
  kFactoryReplaced = 67,
  kRig2SiloOrdered = 72,
  kRig2AtLastGeyser = 73,
  kRig1Sent = 74,
  kDefectorPresent = 75,
  kDefectorRegenStopped = 76,
  kFirstTankFollows = 77,     // 77 + k for list entry k
  kFirstTankAttacked = 205,   // 205 + k
  kFirstTankConverted = 333,  // 333 + k
  kDefectorMessageSaid = 461,
  kDefectorFinished = 462,
  kDefectorRevealed = 463,
  kDefectorFollowsPlayer = 464,
  kDefectorHurtSaid = 465,
  kPlayerShotDefector = 469,
  kTankShotDefector = 470,
  kDefectorDying = 471,
  kConversionSaid = 472,
  kTankAttackedDefector = 473,
  kBoolCount = 474
};

enum Float : int {  // absolute game times unless said otherwise
  kBasePhaseAfter = 0,
  kRigToCentreTapDistance = 1,  // a distance
  kSiloChainAt = 6,
  kSiloDropoffAt = 7,
  kFirstDropoffAt = 9,
  kRecyclerAt = 15,
  kFactoryAt = 16,
  kRig1DropoffAt = 17,
  kRig2DropoffAt = 18,
  kChokePointAt = 19,
  kTavkAt = 20,
  kEnemyBaseCheckAt = 22,
  kRig1CountAt = 23,
  kRig2CountAt = 24,
  kRecyclerRegenAt = 25,
  kDefectorRegenAt = 26,
  kBasePhaseStart = 27,
  kRevealAt = 28,
  kTankAttackAt = 29,
  kDefectorDeathAt = 30,
  kDefectorFollowAt = 31,
  kFloatCount = 32
};

enum HandleSlot : int {
  kLastGeyser = 0,   // the geyser itself; its tap is kLastGeyserTap
  kAvmufGeyser = 1,  // the geyser itself; its tap is kAvmufGeyserTap
  kPlayer = 2,
  kBaseNav = 3,
  kDropZoneNav = 4,
  kChokePointNav = 5,
  kRig1 = 7,
  kRig2 = 8,
  kEnemyFactory = 9,
  kEnemyRecycler = 10,
  kFirstListedTank = 13,  // 13 to 140
  kPlayerRecycler = 269,
  kPlayerFactory = 270,
  kTurretTank1 = 271,
  kTurretTank2 = 272,
  kExtraTurretTankGate = 273,  // never written: further turret tanks all go to 274
  kExtraTurretTank = 274,
  kCentreTap = 275,  // 275 to 284: the taps, in the order of the geyser table
  kFirstGeyserTap = 276,
  kLastGeyserTap = 277,
  kSvGeyserTap = 278,
  kAvGeyserTap = 279,
  kTempGeyserTap = 280,
  kTurretGeyserTap = 281,
  kDisGeyser1Tap = 282,
  kDisGeyser2Tap = 283,
  kAvmufGeyserTap = 284,
  kScavenger1 = 285,  // 285 to 287
  kRazor = 288,
  kApc = 290,
  kFirstTavk = 293,  // 293 to 295
  kTurret1 = 297,
  kTurret2 = 298,
  kPower1 = 299,
  kPower2 = 300,
  kTurret3 = 301,
  kTurret4 = 302,
  kPower3 = 303,
  kPower4 = 304,
  kSilo1 = 305,
  kSilo2 = 306,
  kTurret5 = 307,
  kPower5 = 308,
  kPlayerPower1 = 309,
  kPlayerPower2 = 310,
  kFighter1 = 311,
  kFighter2 = 312,
  kWalker = 313,
  kEnemyPowerPlant1 = 317,
  kEnemyPowerPlant2 = 318,
  kEnemyTower1 = 319,
  kEnemyTower2 = 320,
  kRaider1 = 321,
  kRaider2 = 322,
  kDefector = 323,
  kArtillery = 324,
  kStartFighter = 325,
  kHandleCount = 326
};

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kTankCount = 3,
  kSetAtStart = 4,  // set by the first frame, read by nothing
  kLastEnemyScrap = 5,
  kTowersNearRecycler = 7,
  kPowerNearRecycler = 8,
  kSilosNearTempTap = 9,
  kTowersNearTempTap = 10,
  kPowerNearTempTap = 11,
  kSilosNearLastTap = 12,
  kTowersNearLastTap = 13,
  kPowerNearLastTap = 14,
  kIntCount = 15
};

static_assert(kFirstTankFollows + kTankListCapacity == kFirstTankAttacked &&
              kFirstTankAttacked + kTankListCapacity == kFirstTankConverted &&
              kFirstTankConverted + kTankListCapacity == kDefectorMessageSaid);
static_assert(kFirstListedTank + kTankListCapacity == 141);
static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// The unit lists, kept in the runs above.
inline constexpr UnitListRun kTankList{kFirstListedTank,  kTankListCapacity,  kTankCount,
                                       kFirstTankFollows, kFirstTankAttacked, kFirstTankConverted};

// The saved ints that have ranges: a load refuses a game outside them.
inline constexpr SavedIntRange kSavedRanges[] = {
    {kTankCount, 0, kTankListCapacity, "tank list length"},
};
constexpr const auto& DeclaredSavedRanges(Int /*block*/) { return kSavedRanges; }

// What every game saved past its first frame holds: a load refuses a game
// that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kSetPiecesBuilt), "set pieces built on the first frame"},
    {FromFrame(1), NotZero(kBasePhaseAfter), "base phase timed at set-up"},
    {FromFrame(1), NoneZero(kSiloChainAt, kRig2CountAt), "timers set at set-up"},
    {FromFrame(1), NoneZero(kBasePhaseStart, kDefectorFollowAt), "timers set at set-up"},
    {FromFrame(1), AtLeast(kSetAtStart, 1), "int set at set-up"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace kor08
