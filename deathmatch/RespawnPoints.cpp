// The map's respawn points: a path named "<odf>_<seconds>[_...]" keeps an
// object of that ODF standing at the path, rebuilt that many seconds after it
// is lost.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Deathmatch.h"
#include "SavedParts.h"

namespace {

// Paths with these beginnings serve other purposes.
bool IsReservedPath(const char* name) {
  static const char* const kPrefixes[] = {"king",  "edge_path", "spawntank", "spawnrocket",
                                          "base1", "base2",     "path",      "lavafield"};
  for (const char* prefix : kPrefixes) {
    if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
  }
  return false;
}

// Fills the record from the path name; false when the name has no '_'.
bool ReadRespawnPath(const char* name, RespawnPoint& point) {
  std::memset(&point, 0, sizeof point);
  std::strncpy(point.path, name, sizeof point.path - 1);
  std::memcpy(point.odf, point.path, sizeof point.odf);
  char* underscore = std::strchr(point.odf, '_');
  if (!underscore) return false;
  *underscore = '\0';
  char seconds[kNameSize] = {};
  std::strncpy(seconds, underscore + 1, sizeof seconds - 1);
  if (char* next = std::strchr(seconds, '_')) *next = '\0';
  long value = std::strtol(seconds, nullptr, 10);
  point.delay = value > 0 ? static_cast<float>(value) : kDefaultRespawnDelay;
  return true;
}

}  // namespace

void Deathmatch::SetupRespawnPoints() {
  RespawnPointTable& table = RespawnPoints();
  std::memset(&table, 0, sizeof table);
  int count = 0;
  const char* const* names = nullptr;
  GetAiPaths(count, names);
  for (int k = 0; k < count && names && table.count < RespawnPointTable::kCapacity; ++k) {
    const char* name = names[k] ? names[k] : "";
    if (IsReservedPath(name)) continue;
    if (ReadRespawnPath(name, table.points[table.count])) ++table.count;
  }
  std::memset(&table.points[table.count], 0,
              sizeof(RespawnPoint) * static_cast<size_t>(RespawnPointTable::kCapacity - table.count));
  for (int k = 0; k < table.count; ++k) {
    table.objects[k] = BuildObject(table.points[k].odf, 0, table.points[k].path);
    table.points[k].waiting = 0;
  }
}

void Deathmatch::UpdateRespawnPoints() {
  RespawnPointTable& table = RespawnPoints();
  float now = GameTime();
  for (int k = 0; k < table.count; ++k) {
    RespawnPoint& point = table.points[k];
    bool alive = IsAlive(table.objects[k]);
    if (!alive && point.waiting == 0) {
      point.waiting = 1;
      point.due = now + point.delay;
    }
    if (point.waiting == 1 && now > point.due) {
      table.objects[k] = BuildObject(point.odf, 0, point.path);
      point.waiting = 0;
    }
  }
}

// ---- the saved table ----

// A record the set-up wrote: both names end inside their 64 characters, the
// ODF is the one the path's name gives, the flag is 0 or 1 and the reserved
// bytes are 0.
void Deathmatch::CheckRespawnPoint(PartReader& reader, int k, const RespawnPoint& p) {
  const bool named = std::memchr(p.path, '\0', sizeof p.path) && std::memchr(p.odf, '\0', sizeof p.odf);
  RespawnPoint fromPath;
  const bool odfOfPath = named && ReadRespawnPath(p.path, fromPath) && std::strcmp(fromPath.odf, p.odf) == 0;
  const bool plain = p.waiting <= 1 && p.reserved[0] == 0 && p.reserved[1] == 0 && p.reserved[2] == 0;
  if (odfOfPath && plain) return;
  char part[kNameSize * 2];
  std::snprintf(part, sizeof part, "respawn point %d (not a record the set-up writes)", k);
  reader.Fail(part);
}

// A wait of no finite length would keep a pick-up away for ever: the delay
// is the one the path's name gives, as the set-up read it, and a rebuild
// falls due no later than a delay from now (now when its time is no number).
void Deathmatch::BoundRespawnTimes(RespawnPointTable& table) {
  const float now = GameTime();
  int bounded = 0;
  for (int k = 0; k < table.count; ++k) {
    RespawnPoint& p = table.points[k];
    const RespawnPoint saved = p;
    RespawnPoint fromPath;
    p.delay = ReadRespawnPath(p.path, fromPath) ? fromPath.delay : kDefaultRespawnDelay;
    const float latest = now + p.delay;
    if (std::isnan(p.due) || p.due < -std::numeric_limits<float>::max()) p.due = now;
    if (p.due > latest) p.due = latest;
    if (std::memcmp(&saved, &p, sizeof p) != 0) ++bounded;
  }
  if (bounded == 0) return;
  char* line = DmMessageBuffer();
  std::snprintf(line, kDmMessageSize,
                "Saved game: %d respawn point(s) held a time that is no number or beyond its path's delay; "
                "each is now within it.",
                bounded);
  PrintConsoleMessage(line);
}
