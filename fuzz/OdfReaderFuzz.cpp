// The stand-in's ODF and TRN reader on arbitrary bytes, and what the rules
// engine makes of an object built from such an ODF: the text is read as an
// ODF, as the map's TRN and as lines of a map description; every key it names
// is asked for through the host's functions (each type, several buffer sizes)
// and through the engine's inherited lookups; then an object of that ODF
// enters the world for a few teams and the engine runs a few frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FullWorld.h"
#include "OdfLookup.h"

namespace {

// Keys asked per input: enough to reach every kind of line, few enough to stay fast.
constexpr size_t kMostKeys = 64;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// (section, key) pairs as the text names them, roughly as a reader would see them.
std::vector<std::pair<std::string, std::string>> NamedKeys(const std::vector<std::string>& lines) {
  std::vector<std::pair<std::string, std::string>> keys;
  std::string section;
  for (const std::string& raw : lines) {
    std::string_view line = Trim(raw);
    if (!line.empty() && line.front() == '[') {
      section = std::string(line.substr(1, line.find(']') == std::string_view::npos ? line.npos : line.find(']') - 1));
    } else if (size_t eq = line.find('='); eq != std::string_view::npos && keys.size() < kMostKeys) {
      keys.emplace_back(section, std::string(Trim(line.substr(0, eq))));
    }
  }
  keys.emplace_back("GameObjectClass", "classLabel");
  keys.emplace_back("", "");
  return keys;
}

void AskThroughTheHost(const char* file, const std::string& section, const std::string& key) {
  const char* s = section.c_str();
  const char* k = key.c_str();
  // A guard byte just past the size given must survive every copy.
  char text[kNameSize + 1];
  for (int size : {1, 2, 16, kNameSize}) {
    text[size] = '\x7f';
    GetODFString(file, s, k, size, text, nullptr);
    GetODFString(file, s, k, size, text, "fallback %s%n");
    if (text[size] != '\x7f') __builtin_trap();
  }
  int i = 0;
  float f = 0.0f;
  bool b = false;
  unsigned long c = 0;
  GetODFInt(file, s, k, &i, -1);
  GetODFFloat(file, s, k, &f, -1.0f);
  GetODFBool(file, s, k, &b, true);
  GetODFColor(file, s, k, &c, 0);
}

void AskThroughTheEngine(const char* file, const std::string& section, const std::string& key) {
  char text[kNameSize];
  int i = 0;
  float f = 0.0f;
  bool b = false;
  LookupString(file, section.c_str(), key.c_str(), text, sizeof text, "");
  LookupInt(file, section.c_str(), key.c_str(), i, 0);
  LookupFloat(file, section.c_str(), key.c_str(), f, 0.0f);
  LookupBool(file, section.c_str(), key.c_str(), b, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fullworld::EngineWorld w;
  w.world.Files().Add("fuzz.odf", text);
  w.world.Files().Add("fuzz.trn", text);
  w.world.trnName = "fuzz.trn";
  const std::vector<std::string> lines = Lines(text);
  for (const auto& [section, key] : NamedKeys(lines)) {
    AskThroughTheHost("fuzz.odf", section, key);
    AskThroughTheHost(GetMapTRNFilename(), section, key);
    AskThroughTheEngine("fuzz.odf", section, key);
  }
  for (const std::string& line : lines) w.world.AddMapLine(line);
  for (int team : {0, 1, 15}) w.world.Build("fuzz", team, Matrix{});
  for (int frame = 0; frame < 3; ++frame) w.Frame();
  return 0;
}
