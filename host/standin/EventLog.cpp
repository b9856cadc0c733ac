/*
 * Turns a plug-in's logged calls into text. Arg holds one argument as a tagged number, point,
 * character or string and writes it only when asked. EventLog keeps events in call order, with
 * each event's arguments held as Arg values in unwritten_ until Events (and so All, Count, First
 * and Last) turns them into text and advances written_. Print and Format write each event as
 * frame, time, call and arguments, and Print reads pending arguments straight from unwritten_
 * without keeping their text. SetArg edits whichever form an event currently holds.
 */
#include "EventLog.h"

#include <charconv>
#include <ostream>

namespace qxs {

namespace {

// The log's numbers as printf writes them ("%g", "%6d", "%9.2f",
// "0x%08lX"), appended without a format string parsed or a string made per
// number: a run's whole log is written this way.
void AppendGeneral(std::string& out, double value) {
  char buffer[32];
  // General format with six significant digits matches "%g": 0.5 gives "0.5", 1234567 gives
  // "1.23457e+06". If the conversion fails, end is taken as buffer, so nothing is appended.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

void AppendPadded(std::string& out, const char* first, const char* last, size_t width, char pad) {
  const auto length = static_cast<size_t>(last - first);
  // Pads on the left only, so 42 at width 6 becomes four spaces then "42". Longer text is never
  // cut.
  if (length < width) out.append(width - length, pad);
  out.append(first, length);
}

void AppendInt(std::string& out, long value, size_t width = 0) {
  char buffer[24];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  AppendPadded(out, buffer, ec == std::errc() ? end : buffer, width, ' ');
}

void AppendFixed2(std::string& out, double value, size_t width) {
  char buffer[48];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  AppendPadded(out, buffer, ec == std::errc() ? end : buffer, width, ' ');
}

void AppendHex32(std::string& out, unsigned long value) {
  char buffer[16];
  // Only the low 32 bits are kept, and to_chars writes lower-case digits, which the loop raises.
  // So 0x1ff becomes "1FF", then "0x000001FF" after zero padding to eight.
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value & 0xFFFFFFFFul, 16).ptr;
  for (char* c = buffer; c != end; ++c) {
    if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
  }
  out += "0x";
  AppendPadded(out, buffer, end, 8, '0');
}

// Printable ASCII, whatever the locale: the log is read as plain text.
void AppendChar(std::string& out, char c) {
  // The cast keeps bytes above 0x7f from being negative, so byte 7 becomes "\x07" and byte 0xe9
  // becomes "\xe9".
  const auto code = static_cast<unsigned char>(c);
  if (code >= 0x20 && code < 0x7f) {
    out += c;
    return;
  }
  if (code == 0) {
    out += "\\0";
    return;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[code >> 4];
  out += kDigits[code & 15];
}

}  // namespace

Arg Arg::Int(long value) {
  Arg a(Kind::Int);
  a.value_.i = value;
  return a;
}

Arg Arg::Float(double value) {
  Arg a(Kind::Float);
  a.value_.f = value;
  return a;
}

Arg Arg::Hex(unsigned long value) {
  Arg a(Kind::Hex);
  a.value_.x = value;
  return a;
}

Arg Arg::Char(char c) {
  Arg a(Kind::Char);
  a.value_.i = c;
  return a;
}

Arg Arg::Point(float x, float y, float z) {
  Arg a(Kind::Point);
  a.value_.p[0] = x;
  a.value_.p[1] = y;
  a.value_.p[2] = z;
  return a;
}

void Arg::AppendTo(std::string& out) const {
  switch (kind_) {
    case Kind::Int:
      AppendInt(out, value_.i);
      return;
    case Kind::Float:
      AppendGeneral(out, value_.f);
      return;
    case Kind::Hex:
      AppendHex32(out, value_.x);
      return;
    case Kind::Point:
      for (int k = 0; k < 3; ++k) {
        if (k) out += ' ';
        // The three values are separated by single spaces, so the point 1, 2.5, 0 is written as "1
        // 2.5 0".
        AppendGeneral(out, static_cast<double>(value_.p[k]));
      }
      return;
    case Kind::Char:
      AppendChar(out, static_cast<char>(value_.i));
      return;
    case Kind::Text:
      out += text_;
      return;
  }
}

std::string Arg::Text() const {
  std::string out;
  AppendTo(out);
  return out;
}

void EventLog::Add(int frame, float time, std::string call, std::vector<qxs::Arg> args) {
  // The event's own args stay empty until Events converts them. Rule: unwritten_ holds exactly the
  // events from written_ onward.
  events_.push_back(Event{frame, time, std::move(call), {}});
  unwritten_.push_back(std::move(args));
}

void EventLog::SetArg(size_t event, size_t arg, qxs::Arg value) {
  if (event >= events_.size()) return;
  // Events from written_ onward still hold Arg values, found at offset event - written_. Earlier
  // ones already hold text and get the value's text instead. An index out of range changes
  // nothing.
  if (event >= written_) {
    std::vector<qxs::Arg>& args = unwritten_[event - written_];
    if (arg < args.size()) args[arg] = std::move(value);
    return;
  }
  if (arg < events_[event].args.size()) events_[event].args[arg] = value.Text();
}

const std::vector<Event>& EventLog::Events() const {
  // k counts through unwritten_ from 0 while written_ walks events_. Once every pending event is
  // text, unwritten_ is emptied and written_ equals events_.size().
  for (size_t k = 0; written_ < events_.size(); ++k, ++written_) {
    std::vector<std::string>& text = events_[written_].args;
    text.reserve(unwritten_[k].size());
    for (const qxs::Arg& a : unwritten_[k]) text.push_back(a.Text());
  }
  unwritten_.clear();
  return events_;
}

void EventLog::Clear() {
  events_.clear();
  unwritten_.clear();
  written_ = 0;
}

std::vector<const Event*> EventLog::All(std::string_view call, std::string_view arg0) const {
  std::vector<const Event*> out;
  // Events() formats any pending arguments first. The returned pointers point into events_, so a
  // later Add that grows it, or a Clear, leaves them dangling.
  for (const Event& e : Events()) {
    if (e.call != call) continue;
    // An empty arg0 matches every event of the call, including one with no arguments.
    if (!arg0.empty() && (e.args.empty() || e.args[0] != arg0)) continue;
    out.push_back(&e);
  }
  return out;
}

int EventLog::Count(std::string_view call, std::string_view arg0) const {
  return static_cast<int>(All(call, arg0).size());
}

const Event* EventLog::First(std::string_view call, std::string_view arg0) const {
  auto all = All(call, arg0);
  return all.empty() ? nullptr : all.front();
}

const Event* EventLog::Last(std::string_view call, std::string_view arg0) const {
  auto all = All(call, arg0);
  return all.empty() ? nullptr : all.back();
}

void EventLog::AppendLine(std::string& out, const Event& e, const std::vector<qxs::Arg>* unwritten) {
  AppendInt(out, e.frame, 6);
  out += ' ';
  AppendFixed2(out, static_cast<double>(e.time), 9);
  out += "  ";
  out += e.call;
  out += '(';
  const size_t count = unwritten ? unwritten->size() : e.args.size();
  for (size_t i = 0; i < count; ++i) {
    if (i) out += ", ";
    if (unwritten) (*unwritten)[i].AppendTo(out);
    else out += e.args[i];
  }
  out += ')';
}

std::string EventLog::Format(const Event& e) {
  std::string line;
  AppendLine(line, e, nullptr);
  return line;
}

// Events whose arguments nobody has read yet are written from the arguments
// as they were given, without keeping their text: a run prints its whole log
// once, at its end. The text goes out a few pages at a time.
void EventLog::Print(std::ostream& out, size_t from) const {
  constexpr size_t kChunk = 3584;
  std::string text;
  text.reserve(kChunk + 512);  // one page, the longest line included
  for (size_t i = from; i < events_.size(); ++i) {
    // Events before written_ use their stored text, and later ones are formatted from their Arg
    // values at offset i - written_.
    AppendLine(text, events_[i], i < written_ ? nullptr : &unwritten_[i - written_]);
    text += '\n';
    // The text is flushed once it passes 3584 bytes, so at most one chunk plus a line is held at a
    // time.
    if (text.size() >= kChunk) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
    }
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace qxs
