// Reading an object's ODF settings the way the rules engine does: a key comes
// from the object's own ODF and, when absent there, from the ODF that its
// [GameObjectClass] "classlabel" names (one level only). Every ODF opened for
// a lookup is closed again before the lookup returns.
#pragma once

#include <cstddef>

#include "HostFunctions.h"

// A file name: a 63-character ODF name with ".odf" still fits.
inline constexpr int kOdfFileSize = 72;
using OdfFileName = char[kOdfFileSize];

// A key made of a stem and a whole number from 0 up ("animName" and 3 give
// "animName3"), bounded to `size` characters with the terminating zero.
void NumberedKey(char* key, size_t size, const char* stem, int number);

// "name" + ".odf", bounded; a name that already ends in ".odf" is kept.
void MakeOdfFileName(const char* odf, OdfFileName& file);
// The ODF file of an object's raw ODF name: the raw name when an ODF of that
// name exists, else the name cut before its first ':'; then ".odf".
void OdfFileOfRawName(const char* rawName, OdfFileName& file);
// The same for a live object (its raw name is GetObjInfo selector 0).
void OdfFileOf(Handle h, OdfFileName& file);

// Each gives whether the key was found (in the object's ODF or its class-label
// ODF); when it was not, `out` takes the fallback (for text: the fallback when
// one is given, else `out` is left as it is).
bool LookupString(const char* odfFile, const char* section, const char* key, char* out, int size,
                  const char* fallback = nullptr);
bool LookupInt(const char* odfFile, const char* section, const char* key, int& out, int fallback);
bool LookupFloat(const char* odfFile, const char* section, const char* key, float& out, float fallback);
bool LookupBool(const char* odfFile, const char* section, const char* key, bool& out, bool fallback);

// Which file holds the key: the object's ODF when it has the key, else its
// class-label ODF when that has it. False (and `holder` empty) when neither does.
bool FindOdfHoldingKey(const char* odfFile, const char* section, const char* key, OdfFileName& holder);

// Tests on texts, all without regard to case.
// The label begins with `prefix` ("RECYCLER" begins "recy").
bool LabelIs(const char* label, const char* prefix);
// The whole class text is `name`.
bool ClassIs(const char* classText, const char* name);
// The two texts are the same (weapon names, ODF names).
bool SameText(const char* a, const char* b);
// The raw ODF name begins with `prefix`, compared over the prefix's length.
bool RawNameBegins(const char* rawName, const char* prefix);
// The same test on the name past its first character, the race letter
// ("avfigh" begins "vfigh"), never read past the end of a shorter name.
bool RawNameBeginsPastRaceLetter(const char* rawName, const char* prefix);
