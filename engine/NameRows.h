// Reading a row of one of the engine's name tables. The rows travel raw in the
// saved game, so a damaged one may lack its terminating NUL; what a feature
// reads out of a row is always a terminated text of at most 63 characters.
#pragma once

#include <cstring>

#include "RulesEngine.h"

using NameText = char[kEngineNameSize];

inline void ReadNameRow(const char (&row)[kEngineNameSize], NameText& out) {
  size_t length = 0;
  while (length + 1 < kEngineNameSize && row[length] != '\0') ++length;
  std::memcpy(out, row, length);
  out[length] = '\0';
}
