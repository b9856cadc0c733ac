#include "SavedGameFile.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string_view>

#include "FileStore.h"
#include "PrivateFiles.h"
#include "TextLines.h"
#include "WholeNumber.h"

namespace qxs {

namespace {

constexpr const char* kFirstLine = "qxrun saved game";
// The settings of the run that made the file; only "ivar" may repeat.
constexpr std::string_view kSettings[] = {"module", "map", "shared", "scenario", "ivar", "clock", "fresh-load"};
constexpr std::string_view kRepeatedSetting = "ivar";
// Far more than any saved game needs (the rules engine's record takes a few
// megabytes as text): a larger file is not read.
constexpr std::uintmax_t kMostBytes = 256u << 20;
constexpr int kValuesALine = 16;
constexpr size_t kBytesALine = 64;

size_t ElementSize(char type) { return type == 'f' || type == 'i' ? 4 : 1; }

// A float whose decimal form reads back as itself is written so; any other
// (not a number, infinite, subnormal) by its bits.
std::string FloatText(float value) {
  if (value == 0.0f || std::fpclassify(value) == FP_NORMAL) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
  }
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  char text[16];
  std::snprintf(text, sizeof text, "0x%08" PRIx32, bits);
  return text;
}

bool ReadWhole(const std::string& text, long long& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, error] = std::from_chars(first, last, out);
  return first != last && error == std::errc() && end == last;
}

// What Fingerprint gives: 16 hex digits, in small letters.
bool IsFingerprint(std::string_view text) {
  return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool IsSetting(std::string_view key) {
  return std::find(std::begin(kSettings), std::end(kSettings), key) != std::end(kSettings);
}

std::string SettingNames() {
  std::string names;
  for (std::string_view key : kSettings) names += (names.empty() ? "" : ", ") + std::string(key);
  return names;
}

// The settings whose values have a form of their own: the clock, whole seconds
// as `--clock` takes them (a negative one would read as the real calendar's),
// a session integer as `--ivar` takes it, and whether the run began with the
// host's fresh load.
bool SettingReads(const std::string& key, const std::string& value, std::string& why) {
  int seconds = 0;
  if (key == "clock" && (!ParseWholeNumber(value, seconds) || seconds < 0)) {
    why = "the clock is a whole number of seconds from 0 to " + std::to_string(INT32_MAX) + ", not '" + value + "'";
    return false;
  }
  std::pair<std::string, int> sessionInt;
  if (key == "ivar" && !ParseSessionInt(value, sessionInt)) {
    why = "ivar '" + value + "' is not NAME=VALUE with a whole number for the value";
    return false;
  }
  if (key == "fresh-load" && value != "yes" && value != "no") {
    why = "fresh-load is 'yes' or 'no', not '" + value + "'";
    return false;
  }
  return true;
}

// A value as a message shows it: a control character escaped, so that the
// message stays one line and shows what is there.
std::string Shown(std::string_view value) {
  static constexpr std::string_view kControls("\n\r\t\v\f\0", 6);
  static constexpr std::string_view kLetters = "nrtvf0";
  std::string shown;
  for (char c : value) {
    const size_t control = kControls.find(c);
    if (control != std::string_view::npos) {
      shown += '\\';
      shown += kLetters[control];
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      shown += hex;
    } else {
      shown += c;
    }
  }
  return shown;
}

// What a setting's line "<key> <value>" cannot keep of its value: a '#'
// starts a comment, a line end or a NUL ends or refuses the line, and the
// reader drops the blanks at either end of a value.
struct Unkept {
  char c;
  const char* name;
  const char* why;
};
constexpr const char* kEndsALine = "a line of a saved game file cannot hold";
constexpr const char* kDropped = "a saved game file drops from a value's ends";
constexpr Unkept kNotInside[] = {{'#', "a '#'", "starts a comment in a saved game file"},
                                 {'\n', "a line feed", kEndsALine},
                                 {'\r', "a carriage return", kEndsALine},
                                 {'\0', "a NUL byte", kEndsALine}};
// Line ends are refused wherever they stand, so these are the other blanks.
constexpr Unkept kNotAtAnEnd[] = {{' ', "a space", kDropped},
                                  {'\t', "a tab", kDropped},
                                  {'\v', "a vertical tab", kDropped},
                                  {'\f', "a form feed", kDropped}};

bool ValueWritable(const std::string& key, const std::string& value, std::string& why) {
  auto refuse = [&](const char* where, const Unkept& u) {
    why = key + " '" + Shown(value) + "' " + where + " " + u.name + ", which " + u.why;
    return false;
  };
  for (const Unkept& u : kNotInside) {
    if (value.find(u.c) != std::string::npos) return refuse("holds", u);
  }
  for (const Unkept& u : kNotAtAnEnd) {
    if (!value.empty() && value.front() == u.c) return refuse("begins with", u);
    if (!value.empty() && value.back() == u.c) return refuse("ends with", u);
  }
  return true;
}

bool ReadHexBits(const std::string& text, std::uint32_t& out) {
  if (text.size() != 10 || text.compare(0, 2, "0x") != 0) return false;
  const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), out, 16);
  return error == std::errc() && end == text.data() + text.size();
}

// One value of a record, appended to the stream's bytes.
bool AppendValue(char type, const std::string& token, std::vector<std::uint8_t>& bytes, std::string& why) {
  if (type == 'b') {
    long long value = 0;
    if (!ReadWhole(token, value) || value < 0 || value > 1) {
      why = "'" + token + "' is not a bool (0 or 1)";
      return false;
    }
    bytes.push_back(static_cast<std::uint8_t>(value));
    return true;
  }
  std::uint8_t raw[4] = {};
  if (type == 'i') {
    long long value = 0;
    if (!ReadWhole(token, value) || value < INT32_MIN || value > INT32_MAX) {
      why = "'" + token + "' is not a whole number within the int range";
      return false;
    }
    const auto narrow = static_cast<std::int32_t>(value);
    std::memcpy(raw, &narrow, sizeof raw);
  } else {
    std::uint32_t bits = 0;
    if (!ReadHexBits(token, bits)) {
      // Bits are written as 0x and 8 digits; any other hex would read as a
      // number ("0x7f80000" as 133693440), far from the bits meant.
      float value = 0.0f;
      if (!ParseFiniteNumber(token, value)) {
        why = "'" + token + "' is not a float (a finite decimal number, or 0x and 8 hex digits)";
        return false;
      }
      std::memcpy(&bits, &value, sizeof bits);
    }
    std::memcpy(raw, &bits, sizeof raw);
  }
  bytes.insert(bytes.end(), raw, raw + sizeof raw);
  return true;
}

// Raw bytes: hex, two digits a byte, in tokens of any even length.
bool AppendHex(const std::string& token, std::vector<std::uint8_t>& bytes, std::string& why) {
  if (token.size() % 2 != 0) {
    why = "'" + token + "' is not bytes in hex (two digits a byte)";
    return false;
  }
  for (size_t k = 0; k < token.size(); k += 2) {
    std::uint8_t byte = 0;
    const auto [end, error] = std::from_chars(token.data() + k, token.data() + k + 2, byte, 16);
    if (error != std::errc() || end != token.data() + k + 2) {
      why = "'" + token + "' is not bytes in hex (two digits a byte)";
      return false;
    }
    bytes.push_back(byte);
  }
  return true;
}

void WriteRecord(std::ostream& out, const SaveStream::Record& r, const std::uint8_t* data) {
  out << "record " << r.type << " " << r.count << "\n";
  if (r.type == 'r') {
    static const char kDigits[] = "0123456789abcdef";
    for (size_t k = 0; k < r.bytes; ++k) {
      out << kDigits[data[k] >> 4] << kDigits[data[k] & 15];
      if ((k + 1) % kBytesALine == 0 || k + 1 == r.bytes) out << "\n";
    }
    return;
  }
  for (int k = 0; k < r.count; ++k) {
    const std::uint8_t* at = data + static_cast<size_t>(k) * ElementSize(r.type);
    if (r.type == 'b') {
      out << static_cast<int>(*at);
    } else if (r.type == 'i') {
      std::int32_t value = 0;
      std::memcpy(&value, at, sizeof value);
      out << value;
    } else {
      float value = 0.0f;
      std::memcpy(&value, at, sizeof value);
      out << FloatText(value);
    }
    out << ((k + 1) % kValuesALine == 0 || k + 1 == r.count ? "\n" : " ");
  }
}

// Reads the file's lines, comments and blank lines dropped, with their numbers.
class Lines {
 public:
  explicit Lines(const std::string& text) : text_(text) {}
  bool Next(std::string& line) {
    std::string_view read;
    while (text_.Next(read)) {
      read = read.substr(0, read.find('#'));
      const size_t first = read.find_first_not_of(" \t");
      if (first == std::string_view::npos) continue;
      const size_t last = read.find_last_not_of(" \t");
      line = std::string(read.substr(first, last - first + 1));
      return true;
    }
    return false;
  }
  int Number() const { return text_.Number(); }
  // Why the file stopped before its end, "" when it did not: a line that is not text.
  const std::string& Why() const { return text_.Why(); }

 private:
  TextLines text_;
};

bool ReadText(const std::string& path, std::string& text, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    why = "cannot read " + path + ": not a file";
    return false;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMostBytes) {
    why = "cannot read " + path + (ec ? ": " + ec.message() : ": larger than a saved game can be");
    return false;
  }
  // An empty file reads as an empty text, which the reader then refuses for what it is.
  if (!ReadFileBytes(path, size, text)) {
    why = "cannot read " + path;
    return false;
  }
  return true;
}

// The values of one record, from the lines after its header.
bool ReadValues(Lines& lines, SaveStream::Record& r, std::vector<std::uint8_t>& bytes, std::string& why) {
  const auto wanted = static_cast<size_t>(r.count);  // values, or bytes for raw records
  size_t have = 0;
  const size_t start = bytes.size();
  std::string line;
  while (have < wanted) {
    if (!lines.Next(line)) {
      why = "the file ends inside a record";
      return false;
    }
    std::istringstream tokens(line);
    std::string token;
    while (tokens >> token) {
      if (have >= wanted) {
        why = "more values than the record's count";
        return false;
      }
      if (r.type == 'r' ? !AppendHex(token, bytes, why) : !AppendValue(r.type, token, bytes, why)) return false;
      have = r.type == 'r' ? bytes.size() - start : have + 1;
    }
    if (have > wanted) {
      why = "more bytes than the record's count";
      return false;
    }
  }
  r.bytes = bytes.size() - start;
  return true;
}

bool SameRecords(const std::vector<SaveStream::Record>& a, const std::vector<SaveStream::Record>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const SaveStream::Record& x, const SaveStream::Record& y) {
                      return x.type == y.type && x.count == y.count && x.bytes == y.bytes;
                    });
}

bool SameGame(const SavedGameFile& a, const SavedGameFile& b) {
  return a.settings == b.settings && a.frame == b.frame && a.fingerprint == b.fingerprint && a.bytes == b.bytes &&
         SameRecords(a.records, b.records);
}

// Reads a saved game file's text whole; `path` names it in a refusal.
bool ParseSavedGame(const std::string& text, const std::string& path, SavedGameFile& game, std::string* error) {
  std::string why;
  game = SavedGameFile{};
  Lines lines(text);
  // A line that is not text ends the file where it stands, whatever was
  // expected there. An empty file has no line: it is refused at its first.
  auto fail = [&](const std::string& reason) {
    if (error) {
      *error = path + " line " + std::to_string(std::max(1, lines.Number())) + ": " +
               (lines.Why().empty() ? reason : lines.Why());
    }
    return false;
  };
  std::string line;
  if (!lines.Next(line) || line != kFirstLine) {
    const bool empty = lines.Number() == 0;  // nothing, or a byte-order mark alone
    return fail(std::string(empty ? "the file is empty, not a saved game" : "not a saved game") + " (it begins \"" +
                kFirstLine + "\")");
  }
  bool haveFrame = false, ended = false;
  while (lines.Next(line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (ended) return fail("text after \"end\"");
    if (key == "end" && line == "end") {
      ended = true;
      continue;
    }
    if (key == "record") {
      std::string type, count;
      long long n = -1;
      if (!(words >> type >> count) || type.size() != 1 || std::string("bfir").find(type[0]) == std::string::npos ||
          !ReadWhole(count, n) || n < 0 || n > static_cast<long long>(kMostBytes)) {
        return fail("a record is \"record <b|f|i|r> <count>\"");
      }
      SaveStream::Record r{type[0], static_cast<int>(n), 0};
      if (!ReadValues(lines, r, game.bytes, why)) return fail(why);
      game.records.push_back(r);
      continue;
    }
    if (!game.records.empty()) return fail("a record or \"end\" was expected, not '" + key + "'");
    std::string value;
    std::getline(words >> std::ws, value);
    // A line given twice would leave which one counts to the reader.
    const bool given = key == "frame"         ? haveFrame
                       : key == "fingerprint" ? !game.fingerprint.empty()
                                              : key != kRepeatedSetting && !game.All(key).empty();
    if (given) return fail("'" + key + "' is given twice");
    if (key == "frame") {
      long long frame = -1;
      if (!ReadWhole(value, frame) || frame < 0 || frame > INT32_MAX)
        return fail("the frame is a whole number of 0 or more");
      game.frame = static_cast<int>(frame);
      haveFrame = true;
    } else if (key == "fingerprint") {
      if (!IsFingerprint(value)) return fail("the fingerprint is 16 hex digits (0-9, a-f)");
      game.fingerprint = value;
    } else if (IsSetting(key)) {
      if (!SettingReads(key, value, why)) return fail(why);
      game.settings.emplace_back(key, value);
    } else {
      return fail("unknown setting '" + key + "' (" + SettingNames() + ")");
    }
  }
  if (!lines.Why().empty()) return fail(lines.Why());  // a line after the end that is not text
  if (!ended) return fail("the file ends before its \"end\" line");
  if (!haveFrame || game.fingerprint.empty()) return fail("no frame or no fingerprint");
  return true;
}

}  // namespace

std::vector<std::string> SavedGameFile::All(const std::string& key) const {
  std::vector<std::string> values;
  for (const auto& [k, v] : settings) {
    if (k == key) values.push_back(v);
  }
  return values;
}

std::string SavedGameFile::Get(const std::string& key) const {
  for (const auto& [k, v] : settings) {
    if (k == key) return v;
  }
  return {};
}

std::string Fingerprint(const EventLog& log) {
  std::ostringstream text;
  log.Print(text);
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (char c : text.str()) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
  return hex;
}

bool CheckSavedGameSettings(const std::vector<std::pair<std::string, std::string>>& settings, std::string* error) {
  std::string why;
  for (const auto& [key, value] : settings) {
    if (!ValueWritable(key, value, why)) {
      if (error) *error = why;
      return false;
    }
  }
  return true;
}

bool WriteSavedGameFile(const std::string& path, const SavedGameFile& game, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot save to " + path + ": " + why + "; nothing was written";
    return false;
  };
  std::string why;
  if (!CheckSavedGameSettings(game.settings, &why)) return fail(why);
  std::ostringstream out;
  out << kFirstLine << "\n"
      << "# The run that made it (a runner plays it again to rebuild the world), its frame and a\n"
      << "# fingerprint of what it had done by then; then the plug-in's saved stream, record by\n"
      << "# record: b bools (0 or 1), f floats (numbers, or 0x and the 8 hex digits of the bits),\n"
      << "# i ints, r bytes in hex. Edit the values, keep each record's count.\n";
  for (const auto& [key, value] : game.settings) out << key << " " << value << "\n";
  out << "frame " << game.frame << "\n"
      << "fingerprint " << game.fingerprint << "\n";
  size_t at = 0;
  for (const SaveStream::Record& r : game.records) {
    if (at + r.bytes > game.bytes.size()) break;
    WriteRecord(out, r, game.bytes.data() + at);
    at += r.bytes;
  }
  out << "end\n";
  if (at != game.bytes.size()) return fail("the saved stream does not match its records");
  // What is written must be what the reader gives back: a save that
  // loads as something else, or not at all, is no save.
  const std::string text = out.str();
  SavedGameFile back;
  if (!ParseSavedGame(text, path, back, &why)) return fail("it would not read back: " + why);
  if (!SameGame(back, game)) return fail("it would not read back as the game saved");
  return ReplaceFileWhole(path, text, error);
}

bool ReadSavedGameFile(const std::string& path, SavedGameFile& game, std::string* error) {
  std::string text, why;
  if (!ReadText(path, text, why)) {
    if (error) *error = why;
    return false;
  }
  return ParseSavedGame(text, path, game, error);
}

}  // namespace qxs
