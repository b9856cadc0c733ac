// The one way the stand-in and its runner read a whole number from text: a
// whole decimal number, with at most a leading '+', nothing after it, within
// the int range. "abc", "1.5", "0x10" and "99999999999" are not numbers.
// And the one way they read a real number: a decimal number written in full,
// finite, within the float range, however small ("1e-40" is a number, and
// so is "1e-50", which reads as 0); "nan", "inf", "1e39", "0x10" and "1.5x"
// are not numbers.
#pragma once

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

// What a refusal says a real number must be, the same words wherever one is refused.
inline constexpr const char* kFiniteNumberWords = "a finite decimal number within the float range";

// strtof would also take hex ("0x10" as 16), which a hand-written number never means.
inline bool IsDecimalText(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
}

// strtof reports a number too small for a normal float as out of range too,
// though it gives its nearest float (a subnormal, or 0): only one too large
// for the range, given as infinite, is no number.
inline bool ParseFiniteNumber(const std::string& text, float& out) {
  if (!IsDecimalText(text)) return false;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace qxs
