// The once-per-session set-up, run by the first update after a fresh start:
// the map's settings, clouds, lava-field outlines and their ground markers,
// the minelayer and patrol route counts, the installation check, the network
// scrap factor and the objects that asked to be deleted on load.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "BuildKind.h"
#include "Colours.h"
#include "HostLink.h"
#include "OdfLookup.h"
#include "RulesEngine.h"
#include "SavedCounters.h"

namespace {

using namespace layout;

constexpr int kCloudTypes = 16;
constexpr int kMaxCloudsPerType = 1500;
constexpr int kCloudCapTrigger = 1050;  // a total above this is cut to 1500 shared by the types
// A malformed grid size must not leave the first frame building markers for
// ever: no edge gets more than this many.
constexpr int kMaxMarkersPerEdge = 10000;

struct CloudType {
  char name[kEngineNameSize] = {};
  float height = 100.0f;
  int team = 0;
};

struct MapSettings {
  float metersPerGrid = 0.0f;
  float width = 0.0f;
  float depth = 0.0f;
  int tileSize = 0;
  CloudType clouds[kCloudTypes];
  int namedClouds = 0;  // types 0 to namedClouds - 1 are built
};

// The integer part of v, held within -limit..limit (v may be huge).
int WholePart(float v, int limit) {
  if (!(v < static_cast<float>(limit))) return limit;
  if (!(v > -static_cast<float>(limit))) return -limit;
  return static_cast<int>(v);
}

// Reads [Size] and [Clouds] into the settings and [Lava] into the record.
MapSettings ReadMapSettings(RulesEngine& e) {
  char trn[kTrnNameSize] = {};
  const char* mapTrn = GetMapTRNFilename();
  std::snprintf(trn, sizeof trn, "%s", mapTrn ? mapTrn : "");
  MapSettings s;
  OpenODF(trn);
  GetODFFloat(trn, "Size", "MetersPerGrid", &s.metersPerGrid, 0.0f);
  GetODFFloat(trn, "Size", "Width", &s.width, 0.0f);
  GetODFFloat(trn, "Size", "Depth", &s.depth, 0.0f);
  s.width += 500.0f;
  s.depth += 500.0f;
  GetODFInt(trn, "Clouds", "TileSize", &s.tileSize, 0);
  for (int k = 0; k < kCloudTypes; ++k) {
    CloudType& c = s.clouds[k];
    char key[24];  // room for any int, though k is below kCloudTypes
    std::snprintf(key, sizeof key, "Name%d", k);
    GetODFString(trn, "Clouds", key, kEngineNameSize, c.name, "");
    std::snprintf(key, sizeof key, "Height%d", k);
    GetODFFloat(trn, "Clouds", key, &c.height, 100.0f);
    std::snprintf(key, sizeof key, "Team%d", k);
    GetODFInt(trn, "Clouds", key, &c.team, 0);
    if (c.name[0] != '\0') ++s.namedClouds;
  }
  GetODFInt(trn, "Lava", "LavaDamage", &e.Int(kLavaDamage), 250);
  GetODFInt(trn, "Lava", "LavaHeight", &e.Int(kLavaHeight), 15);
  unsigned long fadeColour = 0;
  GetODFColor(trn, "Lava", "LavaFadeColor", &fadeColour, 0xFFFF4000ul);
  e.LavaFadeColor = static_cast<unsigned int>(fadeColour);
  GetODFBool(trn, "Lava", "LavaRemovesScrap", &e.Bool(kLavaRemovesScrap), false);
  GetODFString(trn, "Lava", "LavaDamageEmitter", kEngineNameSize, e.LavaDamageEmitter, "QXRlavadmg");
  CloseODF(trn);
  return s;
}

// The editor shows clouds only offline, and only when the player asked for
// them; the game spawns them wherever this machine runs the world.
bool CloudsMaySpawn() {
  if (IsEditorBuild()) {
    return IFace_GetInteger("options.instant.awarev13") != 0 && !IsNetworkOn() &&
           IFace_GetInteger("options.instant.bool2") != 0;
  }
  return !IsNetworkOn() || ImServer();
}

// How many clouds beyond the first each named type gets. A map without a grid
// size has no cloud density to work from: each type then gets its one cloud.
int ExtraCloudsPerType(const MapSettings& s) {
  const int n = s.namedClouds;
  if (!(s.width > 0.0f) || s.tileSize <= 0 || n <= 0 || s.metersPerGrid == 0.0f) return 0;
  float per = s.depth * s.width * 0.5f / s.metersPerGrid / static_cast<float>(s.tileSize) / static_cast<float>(n);
  int whole = WholePart(per, kMaxCloudsPerType);
  if (whole * n > kCloudCapTrigger) whole = kMaxCloudsPerType / n;
  return whole;
}

// A random place over the map at the type's height, facing one of the four
// axis directions.
Matrix CloudPlacement(const MapSettings& s, float height) {
  float hx = s.width * 0.5f;
  if (GetRandomFloat(1.0f) <= 0.5f) hx = -hx;
  float hz = s.depth * 0.5f;
  if (GetRandomFloat(1.0f) <= 0.5f) hz = -hz;
  Matrix m;
  m.posit.x = GetRandomFloat(hx);
  m.posit.y = height;
  m.posit.z = GetRandomFloat(hz);
  float r = GetRandomFloat(2.0f);
  m.up = Vector{0.0f, 1.0f, 0.0f};
  if (r <= 0.5f) {
    m.front = Vector{0.0f, 0.0f, 1.0f};
    m.right = Vector{1.0f, 0.0f, 0.0f};
  } else if (r <= 1.0f) {
    m.front = Vector{1.0f, 0.0f, 0.0f};
    m.right = Vector{0.0f, 0.0f, -1.0f};
  } else if (r <= 1.5f) {
    m.front = Vector{0.0f, 0.0f, -1.0f};
    m.right = Vector{-1.0f, 0.0f, 0.0f};
  } else {
    m.front = Vector{-1.0f, 0.0f, 0.0f};
    m.right = Vector{0.0f, 0.0f, 1.0f};
  }
  return m;
}

void SpawnClouds(const MapSettings& s) {
  const int extra = ExtraCloudsPerType(s);
  for (int k = 0; k < s.namedClouds; ++k) {
    const CloudType& type = s.clouds[k];
    for (int c = 0; c <= extra; ++c) BuildObject(type.name, type.team, CloudPlacement(s, type.height));
  }
}

// Outline k - 1 holds the points of the path "lavafield<k>". An outline keeps
// at most the points a saved game can carry back.
void ReadLavaOutlines(RulesEngine& e) {
  for (int k = 1; k <= kLavaFields; ++k) {
    LavaOutline& outline = e.lavaOutlines[k - 1];
    outline.clear();
    char path[kNameSize];
    std::snprintf(path, sizeof path, "lavafield%d", k);
    int count = 0;
    if (!GetPathPoints(path, count, nullptr)) continue;
    CountUp(e.Int(kLavaFieldCount));
    if (count > kMaxLavaOutlinePoints) {
      char* text = ConsoleMessageBuffer();
      std::snprintf(text, kMessageSize, "WARNING: Path '%s' has %d points; only the first %d outline the lava field.",
                    path, count, kMaxLavaOutlinePoints);
      PrintConsoleMessage(text);
    }
    count = std::clamp(count, 0, kMaxLavaOutlinePoints);
    if (count == 0) continue;
    std::vector<float> xz(2 * static_cast<size_t>(count), 0.0f);
    int filled = count;
    if (!GetPathPoints(path, filled, xz.data())) continue;
    filled = std::clamp(filled, 0, count);
    for (size_t i = 0; i < static_cast<size_t>(filled); ++i) outline.emplace_back(xz[2 * i], xz[2 * i + 1]);
  }
}

// Markers along every edge of every lava field, closing each outline. Without
// a grid size each edge gets the one marker at its start.
void MarkLavaEdges(RulesEngine& e, float metersPerGrid) {
  const int fields = std::clamp(e.Int(kLavaFieldCount), 0, kLavaFields);
  for (int o = 0; o < fields; ++o) {
    const LavaOutline& outline = e.lavaOutlines[o];
    const size_t points = outline.size();
    for (size_t j = 0; j < points; ++j) {
      const auto [x0, z0] = outline[j];
      const auto [x1, z1] = outline[(j + 1) % points];
      const float dx = x1 - x0;
      const float dz = z1 - z0;
      const float length = std::sqrt(dx * dx + dz * dz);
      const int markers =
          metersPerGrid == 0.0f ? 1 : WholePart(length / (metersPerGrid * 4.0f), kMaxMarkersPerEdge - 1) + 1;
      for (int s = 0; s < markers; ++s) {
        const float x = x0 + dx * static_cast<float>(s) / static_cast<float>(markers);
        const float z = z0 + dz * static_cast<float>(s) / static_cast<float>(markers);
        BuildObject("QXRlavafield", 0, Vector{x, TerrainFindFloor(x, z), z});
      }
    }
  }
}

// `rest` is what follows a route name's team digits.
void CountRoute(RulesEngine& e, int team, const char* rest) {
  if (!IsEngineTeam(team)) return;
  if (RawNameBegins(rest, "MLay")) CountUp(e.Int(kMinelayerRouteCount, team));
  if (RawNameBegins(rest, "Patrol")) CountUp(e.Int(kPatrolRouteCount, team));
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// AI paths "<team>MLay<n>" and "<team>Patrol<n>", the team in one or two digits.
void CountRoutes(RulesEngine& e) {
  int count = 0;
  const char* const* names = nullptr;
  GetAiPaths(count, names);
  if (!names) return;
  for (int i = 0; i < count; ++i) {
    const char* name = names[i];
    if (!name || !IsDigit(name[0])) continue;
    CountRoute(e, name[0] - '0', name + 1);
    if (IsDigit(name[1])) CountRoute(e, (name[0] - '0') * 10 + (name[1] - '0'), name + 2);
  }
}

// clang-format off
constexpr const char* kRequiredFiles[] = {
    "qxreditor.txt", "qxshell_messgallary.cfg", "qxshell_credits.cfg", "qxshell_editornotes.cfg",
    "avrecy.odf",    "qxrwelcome.inf",          "QXRundep1.odf",       "QXRundep2.odf",
    "QXRundep3.odf", "QXRvars.txt",             "QXRgysr.odf",         "svrecy.odf",
    "QXRMoon.des",   "powerbolt.odf",           "win.wav",             "svtank.odf",
    "apQXRwrck.odf", "mpobjective_koth.otf",    "Gallary.txt",         "cnstshold.odf",
    "QXRStrat.dll",  "QXRacloud.msh",           "hvsav.odf",           "qxescape_640X480.cfg"};
// clang-format on
static_assert(std::size(kRequiredFiles) == 24);

// A product without all its files cannot be played: the session ends.
void CheckInstallation() {
  for (const char* file : kRequiredFiles) {
    if (DoesFileExist(file)) continue;
    AddToMessagesBox2("-- Aborting!", kRed);
    NoteGameoverWithCustomMessage("Quexmoor Revival not installed properly!");
    if (IsNetworkOn()) {
      DoGameover(10.0f);
    } else {
      LoseAt(GameTime() + 10.0f, nullptr);
    }
    return;
  }
}

void ReadScrapFactor(RulesEngine& e) {
  int factor = IsNetworkOn() ? GetVarItemInt("network.session.ivar81") : 0;
  e.Int(kScrapFactor) = std::clamp(factor, 0, 4);
}

void DeleteObjectsFiledForDeletion(RulesEngine& e) {
  const int count = std::clamp(e.Int(kDeleteOnLoadListCount), 0, kDeleteOnLoadListEntries.count);
  Handle filed[kDeleteOnLoadListEntries.count];
  for (int n = 0; n < kDeleteOnLoadListEntries.count; ++n) {
    filed[n] = e.Hnd(kDeleteOnLoadListEntries, n);
    e.Hnd(kDeleteOnLoadListEntries, n) = 0;
  }
  e.Int(kDeleteOnLoadListCount) = 0;
  for (int n = 0; n < count; ++n) {
    if (IsAround(filed[n])) RemoveObject(filed[n]);
  }
}

}  // namespace

void RulesEngine::SessionSetup() {
  FarPosition = kFarPosition;
  const MapSettings map = ReadMapSettings(*this);
  if (CloudsMaySpawn()) SpawnClouds(map);
  ReadLavaOutlines(*this);
  MarkLavaEdges(*this, map.metersPerGrid);
  CountRoutes(*this);
  CheckInstallation();
  ReadScrapFactor(*this);
  DeleteObjectsFiledForDeletion(*this);
  Bool(layout::kSessionSetUp) = true;
}
