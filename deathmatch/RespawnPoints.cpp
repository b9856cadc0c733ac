// The map's respawn points: a path named "<odf>_<seconds>[_...]" keeps an
// object of that ODF standing at the path, rebuilt that many seconds after it
// is lost.
#include <cstdlib>
#include <cstring>

#include "Deathmatch.h"

namespace {

constexpr float kDefaultDelay = 10.0f;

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
  point.delay = value > 0 ? static_cast<float>(value) : kDefaultDelay;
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
