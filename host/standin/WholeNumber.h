// The one way the stand-in and its runner read a whole number from text: a
// whole decimal number with at most one sign, a leading '+' or '-', nothing
// after it, within the int range. "abc", "1.5", "0x10", "+-1" and
// "99999999999" are not numbers.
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
#include <utility>

namespace qxs {

// `tooLarge` (when given) tells a number beyond the int range from other text.
inline bool ParseWholeNumber(std::string_view text, int& out, bool* tooLarge = nullptr) {
  const char* first = text.data();
  const char* last = first + text.size();
  // A leading '+' is skipped but before a '-', which from_chars would read
  // as the sign ("+-1" as -1): left with the '+', from_chars refuses it.
  if (last - first > 1 && first[0] == '+' && first[1] != '-') ++first;
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (tooLarge) *tooLarge = error == std::errc::result_out_of_range && end == last;
  if (first == last || error != std::errc() || end != last) return false;
  out = value;
  return true;
}

// A session integer as it is set: "NAME=VALUE", a name of one character or
// more and a whole number for the value ("a=1"; not "=1", "a=b" or "a= 1").
inline bool ParseSessionInt(std::string_view text, std::pair<std::string, int>& out) {
  const size_t equals = text.find('=');
  if (equals == 0 || equals == std::string_view::npos) return false;
  int value = 0;
  if (!ParseWholeNumber(text.substr(equals + 1), value)) return false;
  out = {std::string(text.substr(0, equals)), value};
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
