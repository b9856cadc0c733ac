// ORLA08's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here carry nothing; they are saved with the rest.
#pragma once

#include "Mission.h"
#include "SlotFiling.h"

namespace orla08 {

enum Bool : int {
  kFirstFrameDone = 0,
  kStartingScrapSet = 1,
  kIntroOver = 3,
  kIntroStarted = 4,
  kPodAtPad = 5,
  kLaunchOver = 6,
  kBaseBuilt = 7,
  kEnemyTookPod = 8,  // the enemy convoy is on its way
  kArtilleryCameraStarted = 9,
  kArtilleryDestroyed = 13,
  kVoiceKPlayed = 14,
  kVoiceLPlayed = 15,
  kPodPlaced = 16,
  kConvoyJoined = 18,
  kFirstTurretTankSent = 20,  // 20 to 23: turret tanks 1 to 4 sent to their posts
  kPodCarriedByPlayer = 31,
  kPodCarriedByEnemy = 32,
  kPodFree = 33,
  kPickupOrdered = 34,
  kDropoffOrdered = 35,
  kMissionEnded = 36,
  kOpeningCameraOver = 38,
  kArtilleryCameraOver = 45,
  kConvoyCameraStarted = 46,
  kConvoyCameraOver = 47,
  kFactoryDeployed = 48,
  kScavengersStopped = 49,
  kPlayerAtAlienObject = 50,
  kAlienObjectInspected = 51,
  kVoiceAPlayed = 53,
  kFactorySentHome = 54,
  kVoiceCPlayed = 55,
  kVoiceNPlayed = 56,
  kCutOffGeyserReached = 57,
  kFirstVoiceOPlayed = 58,
  kOpeningCameraRunning = 59,
  kSecondVoiceOPlayed = 60,
  kBoolCount = 61
};

enum Float : int {  // absolute game times
  kVoiceAAt = 1,
  kVoiceKAt = 3,
  kVoiceLAt = 4,
  kNextPodCheck = 5,
  kNextMeetingCheck = 7,
  kArtilleryCameraAt = 8,
  kNextConvoyEndCheck = 9,
  kFirstTurretTankOrder = 10,  // 10 to 13: next guard order of turret tanks 1 to 4
  kNextVictoryCheck = 14,
  kNextArtilleryGuard = 15,
  kOpeningCameraEnd = 17,
  kArtilleryCameraEnd = 22,
  kConvoyCameraTime = 23,  // the voice "M" first, then the end of the convoy camera
  kNextFactoryCheck = 24,
  kNextAlienObjectCheck = 25,
  kUnusedTimer = 26,  // the one timer the first frame leaves alone
  kVoiceCNCheck = 27,
  kFloatCount = 28
};

enum HandleSlot : int {
  kWaitedMessage = 0,  // the intro message's id, later that of "Nmisn08-Fail3.wav"
  kTransport = 1,
  kIntroWalker1 = 2,
  kIntroWalker2 = 3,
  kIntroCraft1 = 4,
  kIntroCraft2 = 5,
  kIntroCraft3 = 6,
  kIntroBody1 = 8,  // 8 to 12: the bodies among the wreckage
  kIntroBody2 = 9,
  kIntroBody3 = 10,
  kIntroBody4 = 11,
  kIntroBody5 = 12,
  kIntroWreck1 = 13,
  kIntroWreck2 = 14,
  kPlayer = 15,
  kPod = 16,
  kNavChokePoint = 17,
  kAlienObject = 18,
  kSilo = 19,
  kKeyScrap = 20,
  kHauler = 21,  // the enemy tug filed on entry, then the pod hauler
  kConvoyGeyserTap = 23,
  kCutOffGeyserTap = 24,
  kFirstArtillery = 25,  // 25 to 30: artillery 1 to 6
  kArtillery6 = 30,
  kEnemyRecycler = 31,
  kEnemyFactory = 32,
  kLaunchPad = 34,
  kFirstTurretTank = 35,  // 35 to 38
  kFirstFighter = 39,     // 39 to 42
  kFighter2 = 40,
  kFirstTank = 43,       // 43, 44
  kFirstScavenger = 45,  // 45 to 47
  kConvoyFactory = 49,   // after the meeting, the engine's factory of team 1
  kConvoyScavenger1 = 50,
  kConvoyScavenger2 = 51,
  kConvoyScavenger3 = 52,
  kWalker = 53,
  kConvoyArmory = 55,  // after the meeting, the engine's armory of team 1
  kConvoyConstructor = 56,
  kPodCarrier = 57,
  kFirstEscort = 58,  // 58 to 67: the hauler's ten escorts
  kNavAlienRelic = 68,
  kHandleCount = 69
};

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kIntroCameraHeight = 3,
  kEnemiesNearConvoyGeyser = 4,
  kArtilleryCameraHeight = 5,
  kConvoyCameraHeight = 6,
  kPlayerScrapAtCheck = 7,
  kVoiceAId = 8,
  kIntCount = 9
};

inline constexpr int kArtilleryCount = 6;
inline constexpr int kTurretTankCount = 4;
inline constexpr int kEscortCount = 10;

// The runs of slots that units entering the world are filed into.
inline constexpr SlotRun kTurretTanks{kFirstTurretTank, kTurretTankCount};
inline constexpr SlotRun kFighters{kFirstFighter, 4};
inline constexpr SlotRun kTanks{kFirstTank, 2};
inline constexpr SlotRun kScavengers{kFirstScavenger, 3};
inline constexpr SlotRun kHaulerSlot{kHauler, 1};
inline constexpr SlotRun kWalkerSlot{kWalker, 1};
inline constexpr SlotRun kSiloSlot{kSilo, 1};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// Handle slots that hold audio-message ids: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kWaitedMessage, 1}};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kIntroStarted), "intro started on the first frame"},
    {FromFrame(1), NoneZero(kVoiceAAt, kNextAlienObjectCheck), "timers set at set-up"},
    {FromFrame(1), NotZero(kVoiceCNCheck), "voice timer set at set-up"},
    {IsSet(kIntroOver), IsSet(kBaseBuilt), "base built as the intro ends"},
    {IsSet(kBaseBuilt), IsSet(kIntroOver), "intro over before the base is built"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace orla08
