/*
 * Builds bounded ODF file names and numbered keys, and reads ODF settings with one level of
 * class-label inheritance. Every copy goes through AppendBounded, so each buffer stays
 * zero-terminated. Each Lookup function and FindOdfHoldingKey wraps a host reader in a lambda for
 * InheritedLookup, which tries the object's ODF before its class-label ODF.
 */
#include "OdfLookup.h"

#include <cstdio>
#include <cstring>

#include "HostLink.h"

namespace {

// Appends as much of `text` (`length` characters) as fits before the last
// place of `out`, which keeps the terminating zero; gives the new end.
size_t AppendBounded(char* out, size_t size, size_t end, const char* text, size_t length) {
  // Needs end at most size - 1, which holds because each end is 0 or an earlier return. With size
  // 8 and end 5, room is 2: a four-character text copies two characters and the zero goes at
  // out[7].
  const size_t room = size - 1 - end;
  const size_t n = length < room ? length : room;
  std::memcpy(out + end, text, n);
  out[end + n] = '\0';
  return end + n;
}

}  // namespace

// Keys and file names are built by the dozen for every object that enters:
// plain copies, not formatted text.
void NumberedKey(char* key, size_t size, const char* stem, int number) {
  char digits[12];
  int count = 0;
  // Negative numbers give 0. Digits come out lowest first (305 gives 5, 0, 3) and are reversed
  // below.
  unsigned value = number < 0 ? 0u : static_cast<unsigned>(number);
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  char reversed[12];
  for (int i = 0; i < count; ++i) reversed[i] = digits[count - 1 - i];
  // A stem that fills the key leaves no room, and the number is dropped.
  const size_t end = AppendBounded(key, size, 0, stem, std::strlen(stem));
  AppendBounded(key, size, end, reversed, static_cast<size_t>(count));
}

void MakeOdfFileName(const char* odf, OdfFileName& file) {
  const char* name = odf ? odf : "";
  const size_t n = std::strlen(name);
  // The test ignores case, so "TANK.ODF" gains no second extension.
  const bool hasExtension = n >= 4 && RawNameBegins(name + n - 4, ".odf");
  // A name that is too long is cut and then gets no ".odf"; a null or empty name gives just
  // ".odf".
  const size_t end = AppendBounded(file, sizeof file, 0, name, n);
  if (!hasExtension) AppendBounded(file, sizeof file, end, ".odf", 4);
}

void OdfFileOfRawName(const char* rawName, OdfFileName& file) {
  char name[kNameSize] = {};
  if (rawName) AppendBounded(name, sizeof name, 0, rawName, std::strlen(rawName));
  // Only when DoesODFExist rejects the exact name is it cut at its first ':' ("avtank:2" becomes
  // "avtank").
  if (!DoesODFExist(name)) {
    char* colon = std::strchr(name, ':');
    if (colon) *colon = '\0';
  }
  MakeOdfFileName(name, file);
}

void OdfFileOf(Handle h, OdfFileName& file) {
  char raw[kInfoTextSize] = {};
  GetObjInfo(h, InfoOdfName, raw);
  OdfFileOfRawName(raw, file);
}

namespace {

// Names and classes are ASCII: folding them needs no locale, and classifying
// an object folds many of them.
char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads the key from the object's ODF, then from its class-label ODF.
template <typename Read>
bool InheritedLookup(const char* odfFile, Read read) {
  // Returns before opening anything, so the outputs keep what the callers set beforehand.
  if (!odfFile || !*odfFile) return false;
  OpenODF(odfFile);
  bool found = read(odfFile);
  char classLabel[kNameSize] = {};
  // Read only when the object's own ODF lacks the key; that ODF closes before the class-label one
  // opens.
  bool hasClassLabel = !found &&
                       GetODFString(odfFile, "GameObjectClass", "classlabel", kNameSize, classLabel, nullptr) &&
                       classLabel[0] != '\0';
  CloseODF(odfFile);
  if (found || !hasClassLabel) return found;
  OdfFileName baseFile;
  MakeOdfFileName(classLabel, baseFile);
  OpenODF(baseFile);
  found = read(baseFile);
  CloseODF(baseFile);
  return found;
}

}  // namespace

bool LookupString(const char* odfFile, const char* section, const char* key, char* out, int size,
                  const char* fallback) {
  bool found =
      InheritedLookup(odfFile, [&](const char* file) { return GetODFString(file, section, key, size, out, nullptr); });
  if (!found && fallback && out && size > 0) std::snprintf(out, static_cast<size_t>(size), "%s", fallback);
  return found;
}

bool LookupInt(const char* odfFile, const char* section, const char* key, int& out, int fallback) {
  out = fallback;
  return InheritedLookup(odfFile, [&](const char* file) { return GetODFInt(file, section, key, &out, fallback); });
}

bool LookupFloat(const char* odfFile, const char* section, const char* key, float& out, float fallback) {
  out = fallback;
  return InheritedLookup(odfFile, [&](const char* file) { return GetODFFloat(file, section, key, &out, fallback); });
}

bool LookupBool(const char* odfFile, const char* section, const char* key, bool& out, bool fallback) {
  out = fallback;
  return InheritedLookup(odfFile, [&](const char* file) { return GetODFBool(file, section, key, &out, fallback); });
}

bool FindOdfHoldingKey(const char* odfFile, const char* section, const char* key, OdfFileName& holder) {
  // Cleared first, so a false result leaves it empty; the lambda only checks that the key is
  // readable and records the file that held it.
  holder[0] = '\0';
  return InheritedLookup(odfFile, [&](const char* file) {
    char value[kNameSize] = {};
    if (!GetODFString(file, section, key, sizeof value, value, nullptr)) return false;
    std::snprintf(holder, sizeof holder, "%s", file);
    return true;
  });
}

bool LabelIs(const char* label, const char* prefix) { return RawNameBegins(label, prefix); }

bool ClassIs(const char* classText, const char* name) { return SameText(classText, name); }

bool SameText(const char* a, const char* b) {
  // Null on either side, even on both, counts as unequal; "abc" and "abcd" differ because only one
  // reaches its end.
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b) {
    if (FoldCase(*a) != FoldCase(*b)) return false;
  }
  return *a == '\0' && *b == '\0';
}

bool RawNameBeginsPastRaceLetter(const char* rawName, const char* prefix) {
  return rawName && rawName[0] != '\0' && RawNameBegins(rawName + 1, prefix);
}

bool RawNameBegins(const char* rawName, const char* prefix) {
  if (!rawName || !prefix) return false;
  // A shorter name fails at its terminator; an empty prefix matches any non-null name.
  for (; *prefix; ++rawName, ++prefix) {
    if (!*rawName || FoldCase(*rawName) != FoldCase(*prefix)) {
      return false;
    }
  }
  return true;
}
