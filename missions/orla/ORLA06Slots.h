// ORLA06's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace orla06 {

enum Bool : int {
  kFirstFrameDone = 0,
  kIntroOver = 2,
  kIntroStarted = 3,
  kRainWasOn = 4,  // rain was on before the intro switched it off
  kDeployedRecyclerSeen = 6,
  kBaseBuilt = 7,
  kRadarSpotted = 8,  // from the camera geyser
  kBaseAlerted = 9,
  kCrewTimerStarted = 10,
  kTanksJoined = 18,
  kGiftPlaced = 22,
  kGiftApproachOpen = 23,
  kRunnerOfFirstPair = 27,   // a runner of pair (171, 172) is running
  kRunnerOfSecondPair = 29,  // of pair (177, 178)
  kRadarDestroyed = 32,
  kEnemyRecyclerGone = 33,
  kRadarMarked = 34,  // and the turrets called back
  kRecyclerArrived = 35,
  kRunnerWarningPlayed = 39,
  kFirstPairMarkOne = 40,  // runner marks of handles 171, 172
  kFirstPairMarkTwo = 41,
  kSecondPairMarkOne = 44,  // of handles 177, 178
  kSecondPairMarkTwo = 45,
  kRunnerArrived = 46,
  kRunnerArrivalMessage = 47,
  kPairReleased = 48,  // pair (174, 175) released or sent to attack
  kCrewOut = 49,
  kPlayerInParkedVehicle = 50,
  kBaseDamageNoticed = 51,
  kAlarmWithSoldiers = 52,
  kKlaxonPlaying = 275,
  kPilotEjected = 276,
  kRadarDamageCall = 277,
  kMissionEnded = 290,  // won or lost
  kRadarCameraOver = 295,
  kOutpostMessage = 298,
  kPilotWarned = 299,
  kOpeningShown = 300,
  kFirstCameraPath = 301,
  kSecondCameraPath = 302,
  kCrewOrdered = 303,
  kBoolCount = 304
};

enum Float : int {  // absolute game times
  kCrewOutAt = 0,
  kNextGiftCheck = 1,
  kRunnerWarningAt = 4,
  kPairReleaseAt = 5,
  kGiftStageAt = 6,
  kKlaxonRearmAt = 8,
  kNextRendezvousCheck = 9,  // first the opening message's time
  kNextRadarApproachCheck = 10,
  kNextGiftApproachCheck = 11,
  kSecondCameraPathAt = 24,
  kRecyclerArrivalAt = 25,
  kRadarCameraEndAt = 27,
  kNextOutpostCheck = 28,
  kFloatCount = 29
};

enum HandleSlot : int {
  kIntroMessage = 0,  // an audio-message id
  kIntroMarker = 1,
  kPlayer = 2,
  kRecycler = 3,  // the engine's recycler of team 1 once it has arrived
  kFactory = 4,
  kGiftFighter = 5,
  kNavVolcanoPeak = 6,
  kVolcanoTapOne = 7,
  kVolcanoTapTwo = 8,
  kFirstHutCrew = 10,  // to 14
  kTowerOne = 15,
  kTowerTwo = 16,
  kRadar = 17,
  kPowerPlant = 18,
  kCafeOne = 24,
  kCafeTwo = 25,
  kNavOutpost = 26,
  kNavRendezvous = 28,
  kNavUtah = 31,
  kNavKorBase = 32,
  kAlliedFighter = 37,
  kAlliedTank = 39,
  kRendezvousTankOne = 40,  // team 2 until they join
  kRendezvousTankTwo = 41,
  kAlliedTurretOne = 42,
  kAlliedTurretTwo = 43,
  kAlliedSlf = 44,
  kParkedCarrier = 45,
  kEnemyRecycler = 157,
  kEnemyFactory = 158,
  kEnemyPowerThree = 160,
  kEnemyPowerFour = 161,
  kBaseTower = 162,
  kTestTank = 167,
  kFighterOne = 168,
  kFighterTwo = 169,
  kFirstPatrolOne = 171,  // the four patrol pairs: (171, 172), (174, 175),
  kFirstPatrolTwo = 172,  // (177, 178), (180, 181)
  kSecondPatrolOne = 174,
  kSecondPatrolTwo = 175,
  kThirdPatrolOne = 177,
  kThirdPatrolTwo = 178,
  kFourthPatrolOne = 180,
  kFourthPatrolTwo = 181,
  kEnemyTurretOne = 182,
  kEnemyTurretTwo = 183,
  kCrewedTurretOne = 184,
  kCrewedTurretTwo = 185,
  kParkedTankOne = 186,  // the parked pilotless vehicles, to 190
  kParkedTankTwo = 187,
  kParkedFighter = 188,
  kParkedTurretOne = 189,
  kParkedTurretTwo = 190,
  kRecycleSpawnTap = 191,
  kTestTurret = 193,
  kRadarTap = 197,
  kCameraTap = 198,
  kShowTap = 199,
  kJoinedTankOne = 200,
  kJoinedTankTwo = 201,
  kHandleCount = 202
};

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kFightersNearPlayer = 6,
  kLongVoice = 7,  // the id of "Nmisn06-B.wav", later "Nmisn06-H.wav"
  kIntCount = 8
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
    {FromFrame(1), NoneZero(kCrewOutAt, kNextOutpostCheck), "timers set at set-up"},
    {IsSet(kIntroOver), IsSet(kBaseBuilt), "base built as the intro ends"},
    {IsSet(kBaseBuilt), IsSet(kIntroOver), "intro over before the base is built"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla06
