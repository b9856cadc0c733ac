// The deathmatch's saved stream, described once: SaveState and LoadState
// walk it, and so do the tools that take saved games apart.
#include <algorithm>
#include <climits>
#include <cstring>

#include "Deathmatch.h"
#include "SavedParts.h"

namespace {

Deathmatch& Of(void* object) { return *static_cast<Deathmatch*>(object); }

}  // namespace

// Once a part cannot be read (or holds a value no game leaves there) the
// rest of the stream is not where it should be: nothing more is read or
// applied, not even the gravity. Values read that index tables are still
// kept within them, for a host that runs the mission all the same.
const SavedRecord& DeathmatchRecord() {
  static const SavedRecord record = [] {
    SavedRecord r{.name = "the deathmatch stream"};
    r.parts = {
        MemberPart<Deathmatch, &Deathmatch::bools>("bool block", PartKind::kBools),
        MemberPart<Deathmatch, &Deathmatch::floats>("float block", PartKind::kFloats),
        MemberPart<Deathmatch, &Deathmatch::handles>("handle block", PartKind::kHandles),
        MemberPart<Deathmatch, &Deathmatch::ints>("int block", PartKind::kInts),
    };
    const int floatBlock = r.Find("float block");
    r.checks.push_back({.needs = floatBlock, .before = floatBlock + 1, .run = [](void* o, PartReader& reader) {
                          Of(o).CheckLoadedFloats(reader);
                        }});
    const int intBlock = r.Find("int block");
    AddPointList<std::pair<float, float>>(
        r, [](void* o) -> std::vector<std::pair<float, float>>& { return Of(o).hillPath; },
        {.name = "hill path point count", .high = kMaxHillPoints}, {.name = "hill path points"}, false);

    // The counters repeat ints 0 and 1 of the int block, after the count of
    // objects added and a reserved int that is 0 in every save: they are read
    // aside and taken only when they agree.
    SavedPart counters = MemberPart<Deathmatch, &Deathmatch::savedCounters>("counters", PartKind::kInts);
    counters.access.from = [](const void* o) -> const void* {
      Deathmatch& d = Of(const_cast<void*>(o));
      const int values[4] = {d.objectsAdded, d.reserved, d.ints[Deathmatch::kTimeLimitMinutes],
                             d.ints[Deathmatch::kFrameCounter]};
      std::copy(std::begin(values), std::end(values), d.savedCounters);
      return d.savedCounters;
    };
    r.parts.push_back(std::move(counters));
    const int countersPart = static_cast<int>(r.parts.size()) - 1;
    r.checks.push_back({.needs = countersPart, .before = countersPart + 1, .run = [](void* o, PartReader& reader) {
                          Deathmatch& d = Of(o);
                          const int* c = d.savedCounters;
                          const int timeLimit = d.ints[Deathmatch::kTimeLimitMinutes];
                          const int frames = d.ints[Deathmatch::kFrameCounter];
                          reader.Within("count of objects added", c[0], 0, INT_MAX);
                          reader.Within("reserved int", c[1], 0, 0);
                          reader.Within("counters' time limit (the int block holds it too)", c[2], timeLimit,
                                        timeLimit);
                          reader.Within("counters' frame counter (the int block holds it too)", c[3], frames, frames);
                          if (!reader.Ok()) return;
                          d.objectsAdded = c[0];
                          d.reserved = c[1];
                        }});

    // The world letter is text: it is taken ended inside its 64 characters.
    SavedPart letter = MemberPart<Deathmatch, &Deathmatch::savedLetter>("world letter", PartKind::kRaw);
    letter.access.from = [](const void*) -> const void* { return WorldLetterBuffer(); };
    r.parts.push_back(std::move(letter));
    const int letterPart = static_cast<int>(r.parts.size()) - 1;
    const int afterLetter = letterPart + 1;
    r.checks.push_back({.needs = letterPart, .before = afterLetter, .run = [](void* o, PartReader&) {
                          Deathmatch& d = Of(o);
                          d.savedLetter[kNameSize - 1] = '\0';
                          std::memcpy(WorldLetterBuffer(), d.savedLetter, kNameSize);
                        }});
    r.checks.push_back({.needs = intBlock, .before = afterLetter, .run = [](void* o, PartReader& reader) {
                          Of(o).CheckLoadedBlocks(reader);
                          if (reader.Ok()) Of(o).CrossCheckLoadedParts(reader);
                        }});
    r.checks.push_back({.needs = intBlock, .before = afterLetter, .run = [](void* o, PartReader& reader) {
                          if (reader.Ok())
                            SetGravity(static_cast<float>(Of(o).ints[Deathmatch::kGravityTimesTwo]) * 0.5f);
                        }});

    // The respawn points count too: a save without them could not be
    // loaded. The table is taken whole or not at all: a count read without
    // its points (or one that no save writes) would leave points in use that
    // were never loaded.
    SavedPart count{.name = "respawn point count",
                    .kind = PartKind::kInts,
                    .counting = PartCount::kCount,
                    .high = RespawnPointTable::kCapacity};
    count.access.size = [](const void*) { return RespawnPoints().count; };
    count.access.resize = [](void* o, int n) { Of(o).savedRespawnCount = n; };
    SavedPart points{.name = "respawn points",
                     .kind = PartKind::kRaw,
                     .counting = PartCount::kAll,
                     .elementBytes = static_cast<int>(sizeof(RespawnPoint))};
    points.access.at = [](void*) -> void* { return RespawnPoints().points; };
    SavedPart objects{.name = "respawn point objects", .kind = PartKind::kHandles, .counting = PartCount::kAll};
    objects.access.at = [](void*) -> void* { return RespawnPoints().objects; };
    r.parts.push_back(std::move(count));
    r.parts.push_back(std::move(points));
    r.parts.push_back(std::move(objects));
    r.checks.push_back({.needs = -1,
                        .before = static_cast<int>(r.parts.size()),
                        .run = [](void* o, PartReader& reader) { Of(o).TakeRespawnPoints(reader); }});
    return r;
  }();
  return record;
}
