// ORLA14's saved slots. Their positions are the layout of its saved games:
// every value is written out, and a new slot takes a new number. Slots not
// named here are kept in the saved game but never used.
#pragma once

#include "Mission.h"

namespace orla14 {

enum Bool : int {
  kFirstFrameDone = 0,
  kAliensOnAlienPath = 1,  // one route phase for all aliens: "savstart" (false) or "alien_path" (true)
  kNorthWestTargeted = 2,
  kArtifactShot = 3,
  kMineFieldLaid = 4,
  kScrapMessage40Played = 5,
  kScrapMessage65Played = 6,
  kNorthWestReached = 7,
  kWon = 9,
  kMapBuilt = 10,
  kAlliesJoined = 11,
  kFourthObjectiveDone = 13,  // no step sets it: the fourth line turns green at the win
  kLost = 14,
  kOpeningCamera = 15,
  kNorthWestCamera = 16,
  kEarlyRaids = 19,  // the map is the mission's own
  kTwoSilosBuilt = 20,
  kArtifactWarned = 21,
  kBoolCount = 22
};

enum Float : int {  // absolute game times
  kNextMine = 0,
  kOpeningShotEnd = 1,
  kSecondOpeningMessageAt = 2,
  kNextAlien = 3,
  kNorthWestHintAt = 4,
  kNorthWestShotEnd = 6,
  kSpareTimer = 7,  // set to never at set-up; no step reads it
  kFirstRaidAt = 8,
  kSecondRaidAt = 9,
  kNextRouteCheck = 11,
  kFloatCount = 12
};

inline constexpr int kListCapacity = 128;

enum HandleSlot : int {
  kFirstTarget = 0,  // to 127: the recycler and the player's scavengers (count: int kTargetCount)
  kArtifact = 128,
  kPlayer = 129,
  kGivenScavenger = 136,  // at the north-west geyser
  kAlliedApc = 137,
  kOpeningMessage = 138,  // the id of the first opening message
  kFirstRaider = 139,     // and 140: the latest early raid
  kGeyserTap = 145,
  kRecycler = 147,  // team 1's recycler as the engine has it
  kNavGeyserSite = 148,
  kNavNorthWest = 149,
  kNavNorthEast = 150,
  kNavSecondGeyserSite = 151,
  kNavSupply = 152,
  kNavBeta = 153,
  kFirstAlliedTank = 154,  // and 155
  kFirstAlien = 156,       // to 283: the aliens sent so far (count: int kAliensSent)
  kHandleCount = 284
};

enum Int : int {
  kTickRate = 0,
  kFrameCount = 1,
  kDifficulty = 2,
  kTargetCount = 3,
  kAlienCap = 4,
  kMinesLaid = 5,
  kAliensSent = 6,
  kSilosBuilt = 7,
  kIntCount = 8
};

inline constexpr int kRaiders = 2;
inline constexpr int kAlliedTanks = 2;

static_assert(kFirstFrameDone == CampaignSlots::kFirstFrameDone && kTickRate == CampaignSlots::kTickRate &&
              kFrameCount == CampaignSlots::kFrameCount && kDifficulty == CampaignSlots::kDifficulty);
static_assert(kFirstTarget + kListCapacity == kArtifact && kFirstAlien + kListCapacity == kHandleCount &&
              kFirstAlliedTank + kAlliedTanks == kFirstAlien);

// The unit lists, kept in the runs above.
inline constexpr UnitListRun kTargetList{kFirstTarget, kListCapacity, kTargetCount};
inline constexpr UnitListRun kAlienList{kFirstAlien, kListCapacity, kAliensSent};

// Handle slots that hold audio-message ids: a load keeps them as saved.
inline constexpr HandleSlotRun<HandleSlot> kMessageIdSlots[] = {{kOpeningMessage, 1}};
constexpr const auto& DeclaredMessageIds(HandleSlot /*block*/) { return kMessageIdSlots; }

// The saved ints that have ranges: a load refuses a game outside them.
inline constexpr SavedIntRange kSavedRanges[] = {
    {kTargetCount, 0, kListCapacity, "target list length"},
    {kAliensSent, 0, kListCapacity, "alien list length"},
};
constexpr const auto& DeclaredSavedRanges(Int /*block*/) { return kSavedRanges; }

// What every game saved past its first frame holds, and what one latch says
// of another: a load refuses a game that breaks one.
inline constexpr SavedImplication kSavedImplications[] = {
    {FromFrame(1), IsSet(kMapBuilt), "map built on the first frame"},
    {FromFrame(1), NotZero(kNextMine), "mine timer set at set-up"},
    {FromFrame(1), NoneZero(kSecondOpeningMessageAt, kNorthWestHintAt), "opening timers set on the first frame"},
    {FromFrame(1), NoneZero(kNorthWestShotEnd, kSecondRaidAt), "timers set on the first frame"},
    {FromFrame(1), NotZero(kNextRouteCheck), "route check timed on the first frame"},
    {IsSet(kNorthWestCamera), IsSet(kNorthWestReached), "north-west geyser reached before its camera"},
    {IsClear(kNorthWestReached), EmptySlots(kGivenScavenger, kGivenScavenger),
     "scavenger given at the north-west geyser"},
    {IsSet(kMineFieldLaid), IsSet(kArtifactShot), "artifact shot before its mine field"},
    {IsSet(kTwoSilosBuilt), AtLeast(kSilosBuilt, 2), "two silos built"},
};
constexpr const auto& DeclaredImplications(Bool /*block*/) { return kSavedImplications; }

// The first mine is due at the host's clock as it read when the artifact was
// first shot, set against it in the same frame: a load takes it however small.
inline constexpr Float kFloatsAsGiven[] = {kNextMine};
constexpr const auto& DeclaredFloatsAsGiven(Float /*block*/) { return kFloatsAsGiven; }

}  // namespace orla14
