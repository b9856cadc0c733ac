// KOR02's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace kor02 {

enum Bool : int {
  kFirstFrameDone = 0,
  kFirstAttackersDestroyed = 1,
  kSetPiecesBuilt = 2,
  kAllArrived = 3,
  kEnemyContactMessage = 4,
  kApcLost = 5,
  kFirstAttackLaunched = 6,
  kAmbushTwoLaunched = 7,    // "bdsp2"
  kAmbushThreeLaunched = 8,  // "bdsp3"
  kAmbushFourLaunched = 9,   // "bdsp4"
  kAmbushFiveLaunched = 10,  // "bdsp5"
  kMainGroupLaunched = 11,
  kEnemyCameraDestroyed = 17,
  kNetFourLaunched = 18,  // "bdnet4"
  kEnemyCamerasBuilt = 19,
  kArtilleryMarked = 23,
  kFightersSent = 24,
  kFightersClear = 25,    // tested, never set
  kFirstApcArrived = 27,  // to 29, one per APC
  kRebuildObjectives = 30,
  kPlatoonSceneStarted = 31,
  kIntroOver = 36,
  kPlatoonSceneOver = 37,
  kBoolCount = 38
};
enum Float : int {  // absolute game times
  kFirstAttack = 0,
  kSpareTimer = 1,  // set at the start, never read
  kFighterSortie = 2,
  kArtilleryMarking = 3,
  kPlatoonScene = 4,
  kFirstSpareLateTimer = 5,  // to 8, likewise
  kFloatCount = 9
};
enum HandleSlot : int {
  kLander = 0,
  kPlayer = 1,
  kFighterTwo = 2,  // 2 to 8: the player's starting fighters and tanks, by their paths
  kFighterThree = 3,
  kTankFour = 4,
  kTankFive = 5,
  kFighterFive = 6,
  kFighterSix = 7,
  kTankTwelve = 8,
  kFirstApc = 9,  // to 11
  kFirstAttacker = 12,
  kSecondAttacker = 13,
  kAmbushTwo = 16,         // to 19
  kAmbushThree = 20,       // to 22: two artillery pieces and a tank
  kAmbushFour = 23,        // to 25
  kMainGroup = 26,         // to 32: four tanks, three raiders
  kAmbushFive = 33,        // to 35
  kFirstPlatoonTank = 39,  // to 49
  kNearestToMain = 50,
  kPad = 65,
  kNearestToAmbushThree = 66,
  kNearestToAmbushFour = 67,
  kNearestToAmbushTwo = 68,
  kEnemyNearNetFour = 69,
  kNavLaunchPad = 70,
  kFirstEnemyCamera = 77,  // to 84, at "bdnet7" to "bdnet14"
  kNavApcamr5 = 85,
  kNetFour = 87,  // to 92: two tanks, four raiders
  kFirstSortieFighter = 93,
  kSecondSortieFighter = 94,
  kFirstNearestToNet = 95,  // to 102, nearest to "bdnet7" to "bdnet14"
  kEnemyNearSecondFighter = 103,
  kEnemyNearFirstFighter = 104,
  kHandleCount = 105
};
enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kIntroMessage = 4,
  kFirstPlatoonMessage = 5,
  kSecondPlatoonMessage = 6,
  kLossMessage = 8,
  kSecondWinMessage = 9,
  kThirdWinMessage = 10,
  kFirstWinMessage = 11,
  kIntCount = 12
};

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);

// What every game saved past its first frame holds: a load refuses a game
// that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kSetPiecesBuilt), "set pieces built on the first frame"},
    {FromFrame(1), NoneZero(kFirstAttack, LastSlotOf<Float>()), "timers set at set-up"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

}  // namespace kor02
