// The one way the stand-in and its runner read a whole number from text: a
// whole decimal number, with at most a leading '+', nothing after it, within
// the int range. "abc", "1.5", "0x10" and "99999999999" are not numbers.
// And the one way they read a real number: written in full, finite, within
// the float range ("nan", "inf", "1e39" and "1.5x" are not numbers).
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace qxs {

// `tooLarge` (when given) tells a number beyond the int range from other text.
inline bool ParseWholeNumber(std::string_view text, int& out, bool* tooLarge = nullptr) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (tooLarge) *tooLarge = error == std::errc::result_out_of_range && end == last;
  if (first == last || error != std::errc() || end != last) return false;
  out = value;
  return true;
}

inline bool ParseFiniteNumber(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(text.c_str(), &end);
  if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace qxs
