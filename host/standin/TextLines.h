// The one way the stand-in and its runner split a file written by hand (a map
// description, a scenario, a saved game file) into lines, as an editor on any
// system writes it: a UTF-8 byte-order mark where the file begins is skipped,
// and a line ends with LF or CR LF (the last one may end with neither), so a
// line's text never carries a CR. A file that does not read as text so stops
// at the first line that does not, with the reason: UTF-16 (by its mark, or
// by the NUL bytes of its ASCII characters) and CR line ends alone, which
// would otherwise run the whole file into one line.
#pragma once

#include <string>
#include <string_view>

namespace qxs {

class TextLines {
 public:
  explicit TextLines(std::string_view text) : rest_(text) {
    static constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (rest_.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
      rest_.remove_prefix(kUtf8Mark.size());
    } else if (rest_.substr(0, 2) == "\xFF\xFE" || rest_.substr(0, 2) == "\xFE\xFF") {
      number_ = 1;
      why_ = "the file is UTF-16 text (it begins with a UTF-16 byte-order mark); only UTF-8 text is read";
    }
  }

  // The next line, without its line end. False at the end of the text, and
  // at a line that is not text (Why() then says why, Number() which line).
  bool Next(std::string_view& line) {
    if (!why_.empty() || rest_.empty()) return false;
    ++number_;
    const size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\0') != std::string_view::npos) {
      why_ = "a NUL byte; the file is not UTF-8 text (UTF-16 text has one in every ASCII character)";
    } else if (line.find('\r') != std::string_view::npos) {
      why_ = "a carriage return inside the line; a line ends with LF or CR LF";
    }
    return why_.empty();
  }

  // The number of the line Next gave or stopped at, from 1.
  int Number() const { return number_; }
  // Why the text stopped before its end; "" when it did not.
  const std::string& Why() const { return why_; }

 private:
  std::string_view rest_;
  int number_ = 0;
  std::string why_;
};

}  // namespace qxs
