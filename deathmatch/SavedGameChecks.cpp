// What a saved deathmatch holds, checked as it loads. The stream carries no
// version, length or checksum, so a value no game leaves in a part, or two
// parts that disagree, is what tells a damaged stream, or one read out of
// step, from the game that was saved. Each refusal names its part in one
// console line; every value a game may hold is taken.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "Deathmatch.h"
#include "SavedParts.h"

namespace {

// The first float after the spawn positions; floats 48-50 are spare.
constexpr int kFirstSpareFloat = Deathmatch::kSpawnPosition + 3 * kDmTeams;
constexpr int kSpareBools[] = {1, Deathmatch::kSpawnWorkedOut + kDmTeams};
// A detour's checks are counted up to one past the most it is given.
constexpr int kBotGoalChecksCounted = Deathmatch::kMostBotGoalChecks + 1;

enum class Block { kBool, kInt, kHandle };

const char* BlockWord(Block b) {
  switch (b) {
    case Block::kBool:
      return "bool";
    case Block::kInt:
      return "int";
    case Block::kHandle:
      break;
  }
  return "handle";
}

// Elements of one block that a game leaves 0 while a condition holds.
struct Run {
  Block block;
  int first;
  int count;
};

struct Blocks {
  const bool* bools;
  const int* ints;
  const Handle* handles;
  int At(Block b, int k) const {
    return b == Block::kBool ? static_cast<int>(bools[k]) : b == Block::kInt ? ints[k] : handles[k];
  }
  bool AllZero(const Run& run) const {
    switch (run.block) {
      case Block::kBool:
        return ::AllZero(bools + run.first, run.count);
      case Block::kInt:
        return ::AllZero(ints + run.first, run.count);
      case Block::kHandle:
        break;
    }
    return ::AllZero(handles + run.first, run.count);
  }
};

// The first element of `run` that is not 0 is refused as "<what>, <block>
// <n> (holds <v>, <why>)".
void ExpectZero(const Blocks& blocks, PartReader& reader, const Run& run, const char* what, const char* why) {
  if (!reader.Ok() || blocks.AllZero(run)) return;
  for (int k = run.first; k < run.first + run.count && reader.Ok(); ++k) {
    const int v = blocks.At(run.block, k);
    if (v == 0) continue;
    char part[kMessageSize];
    std::snprintf(part, sizeof part, "%s, %s %d (holds %d, %s)", what, BlockWord(run.block), k, v, why);
    reader.Fail(part);
  }
}

}  // namespace

// Values that serve as indexes or loop bounds have their ranges, and so do
// the session's options as the set-up stores them: no game leaves one
// outside, so such a stream is damaged, or read out of step.
void Deathmatch::CheckLoadedBlocks(PartReader& reader) {
  struct Bound {
    int index, count, low, high;
    const char* name;
  };
  // A joined session, and a game saved before its first frame, have no
  // hill point yet (0).
  const int lastHillPoint = std::max(0, static_cast<int>(hillPath.size()) - 1);
  const int checkpoints = std::clamp(ints[kCheckpointCount], 0, kMaxCheckpoints);
  // Outside a loot game the goals to place are the session's number as it is.
  const int fewestLootGoals = IsLoot() ? (bools[kSessionSetUp] ? 1 : 0) : INT_MIN;
  const int mostLootGoals = IsLoot() ? kMaxLootGoals : INT_MAX;
  // clang-format off
  const Bound bounds[] = {
      {kFramesLeft,          1,        0,               INT_MAX,               "frames left"},
      {kGameType,            1,        0,               0xFF,                  "game type"},
      {kVehicleSet,          1,        0,               0xFF,                  "vehicle set"},
      {kEmptyCraftCount,     1,        0,               kEmptyCraftCapacity,   "empty craft count"},
      {kSpawnKillWindow,     1,        0,               INT_MAX,               "spawn-kill window"},
      {kHillPointIndex,      1,        -1,              lastHillPoint,         "hill point"},
      {kHillMovePeriod,      1,        0,               INT_MAX,               "hill move period"},
      {kFlagDefenders,       1,        0,               5,                     "flag defenders"},
      {kLootGoalsToPlace,    1,        fewestLootGoals, mostLootGoals,         "loot goals to place"},
      {kLootGoalsTracked,    1,        0,               kMaxLootGoals,         "loot goals tracked"},
      {kPilotOption16,       2,        0,               1,                     "pilot option"},
      {kRaceLeader,          1,        -1,              kDmTeams - 1,          "race leader"},
      {kComputerSkill,       1,        0,               4,                     "computer skill"},
      {kBotsPresent,         1,        0,               kMaxBots,              "computer players present"},
      {kBotsWanted,          1,        0,               kMaxBots,              "computer players wanted"},
      {kRoamersPresent,      1,        0,               kMaxRoamers,           "roaming units present"},
      {kRoamersWanted,       1,        0,               kMaxRoamers,           "roaming units wanted"},
      {kBotGoalChecks,       kMaxBots, 0,               kBotGoalChecksCounted, "computer player's goal checks"},
      {kRabbitTeam,          1,        -1,              kDmTeams - 1,          "rabbit's team"},
      {kPreviousRabbitTeam,  1,        -1,              kDmTeams - 1,          "previous rabbit's team"},
      {kHunterTeam,          1,        -1,              kDmTeams - 1,          "hunter's team"},
      {kFramesWithoutRabbit, 1,        0,               INT_MAX,               "frames without a rabbit"},
      {kCheckpointCount,     1,        0,               kMaxCheckpoints,       "checkpoint count"},
      {kFinishers,           1,        0,               kDmTeams,              "finishers"},
      {kNextCheckpoint,      kDmTeams, 0,               checkpoints + 1,       "next checkpoint"},
      {kCheckpointsPassed,   kDmTeams, 0,               INT_MAX,               "checkpoints passed"},
      {kLapsDone,            kDmTeams, 0,               INT_MAX,               "laps done"},
      {kFrameCounter,        1,        0,               INT_MAX,               "frame counter"},
  };
  // clang-format on
  for (const Bound& b : bounds) {
    for (int slot = b.index; slot < b.index + b.count; ++slot) {
      reader.Bounded(IntSlotName{b.name, slot}, ints[slot], b.low, b.high);
    }
  }
  // Each frame sets the session up, when it is not, before its timer step
  // counts the frame.
  if (ints[kFrameCounter] > 0 && !bools[kSessionSetUp]) {
    char part[kMessageSize];
    std::snprintf(part, sizeof part, "session set-up (bool 0 is clear after %d frames)", ints[kFrameCounter]);
    reader.Fail(part);
  }
  // The roaming units' ODF name is text: it ends inside its 64 characters.
  reinterpret_cast<char*>(&ints[kRoamerOdf])[kNameSize - 1] = '\0';
}

// Every float is a spawn position, a radius or the map's size from its TRN
// file: a block read from the wrong place (the bits of ints or handles, or
// floats a few bytes off) shows here. Floats 48-50 are written by no step.
// The checkpoint radius and the map's size are kept as the TRN file gave
// them, however small.
void Deathmatch::CheckLoadedFloats(PartReader& reader) const {
  char part[kMessageSize];
  for (int k = 0; k < kFloatCount && reader.Ok(); ++k) {
    const float f = floats[k];
    const bool spare = k >= kFirstSpareFloat && k < kCheckpointRadius;
    const bool asGiven = k == kCheckpointRadius || k == kMapWidth || k == kMapDepth;
    if (spare && f != 0.0f) {
      std::snprintf(part, sizeof part, "float %d (%g, a spare float no step writes)", k, static_cast<double>(f));
      reader.Fail(part);
    } else if (asGiven ? !IsKeptAsGiven(f) : !IsKeptFloat(f)) {
      std::snprintf(part, sizeof part, "float %d (%g, no position, radius or map size a game keeps)", k,
                    static_cast<double>(f));
      reader.Fail(part);
    }
  }
}

// What one part of a loaded game implies about another, where every game
// makes it so.
void Deathmatch::CrossCheckLoadedParts(PartReader& reader) const {
  CheckSessionLatch(reader);
  CheckCountedSlots(reader);
  CheckModeState(reader);
  CheckTeamState(reader);
}

// The set-up alone writes -1 to the race leader, and only a race moves it
// on: before the set-up it is 0; after it, outside a race, -1. The set-up
// also makes the game type and the map type agree.
void Deathmatch::CheckSessionLatch(PartReader& reader) const {
  char part[kMessageSize];
  const int leader = ints[kRaceLeader];
  if (!bools[kSessionSetUp] && leader != 0) {
    std::snprintf(part, sizeof part, "session set-up (bool 0 is clear, yet the race leader, int %d, holds %d)",
                  kRaceLeader, leader);
    reader.Fail(part);
  } else if (bools[kSessionSetUp] && !IsRace() && leader != -1) {
    std::snprintf(part, sizeof part, "race leader, int %d (%d outside a race, where the set-up leaves -1)", kRaceLeader,
                  leader);
    reader.Fail(part);
  }
  if (TypesMismatch(ints[kGameType], ints[kMapType])) {
    std::snprintf(part, sizeof part, "game type, int %d (%d on a map of type %d, int %d: the set-up makes them agree)",
                  kGameType, ints[kGameType], ints[kMapType], kMapType);
    reader.Fail(part);
  }
  for (int k : kSpareBools) {
    if (!bools[k]) continue;
    std::snprintf(part, sizeof part, "bool %d (set, a spare bool no step writes)", k);
    reader.Fail(part);
  }
}

// Lists keep their entries packed below their counts, and computer players
// and roaming units are built only in slots below the number wanted.
void Deathmatch::CheckCountedSlots(PartReader& reader) const {
  const Blocks blocks{bools, ints, handles};
  char part[kMessageSize];
  const int craft = ints[kEmptyCraftCount], goals = ints[kLootGoalsTracked];
  const int bots = ints[kBotsWanted], roamers = ints[kRoamersWanted];
  ExpectZero(blocks, reader, {Block::kHandle, kEmptyCraft + craft, kEmptyCraftCapacity - craft}, "empty craft list",
             "past the count in int 6");
  ExpectZero(blocks, reader, {Block::kHandle, kLootGoal + goals, kMaxLootGoals - goals}, "loot goals",
             "past the count in int 46");
  const Run botSlots[] = {{Block::kHandle, kBot + bots, kMaxBots - bots},
                          {Block::kHandle, kBotTarget + bots, kMaxBots - bots},
                          {Block::kBool, kBotHeadingForPickup + bots, kMaxBots - bots},
                          {Block::kInt, kBotGoalChecks + bots, kMaxBots - bots}};
  for (const Run& run : botSlots) {
    ExpectZero(blocks, reader, run, "computer player slot", "past the number wanted in int 153");
  }
  ExpectZero(blocks, reader, {Block::kHandle, kRoamer + roamers, kMaxRoamers - roamers}, "roaming unit slot",
             "past the number wanted in int 155");
  if (ints[kBotsPresent] > bots) {
    std::snprintf(part, sizeof part, "computer players present, int %d (%d, more than the %d wanted)", kBotsPresent,
                  ints[kBotsPresent], bots);
    reader.Fail(part);
  }
  if (ints[kRoamersPresent] > roamers) {
    std::snprintf(part, sizeof part, "roaming units present, int %d (%d, more than the %d wanted)", kRoamersPresent,
                  ints[kRoamersPresent], roamers);
    reader.Fail(part);
  }
}

// Each mode's state is written only while the session plays that mode, the
// rabbit's only in a rabbit hunt, lives only while they are in use.
void Deathmatch::CheckModeState(PartReader& reader) const {
  const Blocks blocks{bools, ints, handles};
  struct Unused {
    bool inUse;
    Run run;
    const char* what;
    const char* why;
  };
  constexpr int kLootInts = kGroupTotal - kLootGoalsTracked;
  constexpr int kLootBools = kFirstWarning - kLootState;
  const int lives = ints[kLivesPerPlayer];
  // clang-format off
  const Unused unused[] = {
      {IsLoot(), {Block::kInt, kLootGoalsTracked, kLootInts}, "loot state", "outside a loot game"},
      {IsLoot(), {Block::kBool, kLootState, kLootBools}, "loot state", "outside a loot game"},
      {IsLoot(), {Block::kBool, kLootTieBreak, 1}, "loot state", "outside a loot game"},
      {IsLoot(), {Block::kHandle, kLootGoal, kHandleCount - kLootGoal}, "loot state", "outside a loot game"},
      {IsRace(), {Block::kInt, kNextCheckpoint, kRaceLeader - kNextCheckpoint}, "race state", "outside a race"},
      {IsRace(), {Block::kInt, kFinishers, 1}, "race state", "outside a race"},
      {IsRace(), {Block::kBool, kCheckpointsCounted, 1}, "race state", "outside a race"},
      {IsCaptureTheFlag(), {Block::kHandle, kFlag, 2 * kDmTeams}, "flags", "outside capture the flag"},
      {bools[kRabbitHunt], {Block::kBool, kRabbitIsPlayer, 2}, "rabbit state", "outside a rabbit hunt"},
      {bools[kRabbitHunt], {Block::kInt, kRabbitTeam, 4}, "rabbit state", "outside a rabbit hunt"},
      {bools[kRabbitHunt], {Block::kHandle, kRabbit, 2}, "rabbit state", "outside a rabbit hunt"},
      {lives > 0, {Block::kBool, kOutOfLives, kDmTeams}, "lives state", "while lives are not in use"},
      {lives > 0, {Block::kBool, kHasLives, kDmTeams}, "lives state", "while lives are not in use"},
      {lives > 0, {Block::kBool, kSurvivorsArmed, 1}, "lives state", "while lives are not in use"},
      {lives != 0, {Block::kInt, kLivesLeft, kDmTeams}, "lives left", "while lives are unlimited"},
      {bools[kRespawnAtLowAltitude], {Block::kBool, kLowAltitudeRespawn, kDmTeams}, "low-altitude respawn",
       "while the map's option, bool 315, is off"},
  };
  // clang-format on
  for (const Unused& u : unused) {
    if (!u.inUse) ExpectZero(blocks, reader, u.run, u.what, u.why);
  }
  // The hill's path is read, and its point chosen, only in king of the hill.
  char part[kMessageSize];
  if (!IsKingOfTheHill() && (!hillPath.empty() || ints[kHillPointIndex] > 0)) {
    std::snprintf(part, sizeof part, "hill path (%d points, hill point %d, outside king of the hill)",
                  static_cast<int>(hillPath.size()), ints[kHillPointIndex]);
    reader.Fail(part);
  }
  // A spawn fills a team's lives, and a death takes one while any are left.
  for (int t = 0; t < kDmTeams && lives != 0 && reader.Ok(); ++t) {
    const int left = ints[kLivesLeft + t];
    if (left == 0 || left == lives || (lives > 0 && left > 0 && left < lives)) continue;
    std::snprintf(part, sizeof part, "lives left, int %d (%d, with %d lives per player)", kLivesLeft + t, left, lives);
    reader.Fail(part);
  }
}

// A team's loot pad is built when its spawn is worked out, and its lander,
// hauler and turrets only while it stands. Frames saved as the frame counter
// stood lie within it; the frames left of a time limit need a limit.
void Deathmatch::CheckTeamState(PartReader& reader) const {
  const Blocks blocks{bools, ints, handles};
  char part[kMessageSize];
  for (int t = 0; t < kDmTeams && reader.Ok(); ++t) {
    if (bools[kSpawnWorkedOut + t]) continue;
    const Run loot[] = {{Block::kInt, kLanderClock + t, 1},    {Block::kInt, kTakeOffFrames + t, 1},
                        {Block::kInt, kLandingFrames + t, 1},  {Block::kBool, kNoLanderOdf + t, 1},
                        {Block::kBool, kLanderLanding + t, 1}, {Block::kBool, kLanderLeaving + t, 1},
                        {Block::kBool, kGoalAboard + t, 1},    {Block::kHandle, kLootTransport + t, 1},
                        {Block::kHandle, kLander + t, 1},      {Block::kHandle, kHauler + t, 1},
                        {Block::kHandle, kTurret + 2 * t, 2}};
    if (std::all_of(std::begin(loot), std::end(loot), [&blocks](const Run& run) { return blocks.AllZero(run); })) {
      continue;
    }
    std::snprintf(part, sizeof part, "team %d's spawn never worked out (bool %d)", t, kSpawnWorkedOut + t);
    for (const Run& run : loot) ExpectZero(blocks, reader, run, "loot state", part);
  }
  const int frame = ints[kFrameCounter];
  for (int t = 0; t < kDmTeams && reader.Ok(); ++t) {
    const int spawned = ints[kSpawnFrame + t];
    if ((spawned >= 0 && spawned <= frame) || (spawned == kNoSpawnKillFrame && bools[kDirectRespawnOption])) continue;
    std::snprintf(part, sizeof part, "spawn frame, int %d (%d, at frame %d)", kSpawnFrame + t, spawned, frame);
    reader.Fail(part);
  }
  if (ints[kLastTauntFrame] < 0 || ints[kLastTauntFrame] > frame) {
    std::snprintf(part, sizeof part, "last taunt's frame, int %d (%d, at frame %d)", kLastTauntFrame,
                  ints[kLastTauntFrame], frame);
    reader.Fail(part);
  }
  if (ints[kFramesLeft] != 0 && ints[kTimeLimitMinutes] == 0) {
    std::snprintf(part, sizeof part, "frames left, int %d (%d, with no time limit: int %d is 0)", kFramesLeft,
                  ints[kFramesLeft], kTimeLimitMinutes);
    reader.Fail(part);
  }
}
