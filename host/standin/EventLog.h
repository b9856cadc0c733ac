// Every observable call a plug-in makes, in order, with the frame and game
// time at which it was made. Tests assert on it; the runner prints it.
//
// A call's arguments are kept as they were given (numbers as numbers) and
// turned into text only when someone reads the log, so a long game that
// nobody reads costs no formatting.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qxs {

// One argument of a logged call.
class Arg {
 public:
  Arg(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
  Arg(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}
  static Arg Int(long value);
  static Arg Float(double value);               // as "%g" writes it
  static Arg Hex(unsigned long value);          // "0x%08lX" of its low 32 bits
  static Arg Point(float x, float y, float z);  // the three as "%g" writes them, a space between
  // A printable character as it is; any other as an escape, "\0" or "\x07",
  // so that the log stays text.
  static Arg Char(char c);
  std::string Text() const;
  void AppendTo(std::string& out) const;

 private:
  enum class Kind : unsigned char { Text, Int, Float, Hex, Point, Char };
  explicit Arg(Kind kind) : kind_(kind) {}
  Kind kind_;
  union {
    long i;
    double f;
    unsigned long x;
    float p[3];
  } value_{};
  std::string text_;
};

// Text joined to an argument: the argument is written out at once.
inline std::string operator+(const std::string& a, const Arg& b) { return a + b.Text(); }
inline std::string operator+(const Arg& a, const std::string& b) { return a.Text() + b; }
inline std::string operator+(const char* a, const Arg& b) { return std::string(a) + b.Text(); }
inline std::string operator+(const Arg& a, const char* b) { return a.Text() + b; }

struct Event {
  int frame = 0;
  float time = 0.0f;
  std::string call;
  std::vector<std::string> args;

  std::string Arg(size_t i) const { return i < args.size() ? args[i] : std::string(); }
};

class EventLog {
 public:
  // Room for a whole mission's log from the start: growing it call by call
  // would copy it into ever larger blocks, each new to the process.
  EventLog() {
    events_.reserve(kExpectedEvents);
    unwritten_.reserve(kExpectedEvents);
  }

  void Add(int frame, float time, std::string call, std::vector<qxs::Arg> args);
  // Sets an argument of an event already logged (a call noted before its result was known).
  void SetArg(size_t event, size_t arg, qxs::Arg value);
  size_t Size() const { return events_.size(); }
  const std::vector<Event>& Events() const;
  void Clear();

  // Events of that call, optionally only those whose first argument is arg0.
  std::vector<const Event*> All(std::string_view call, std::string_view arg0 = {}) const;
  int Count(std::string_view call, std::string_view arg0 = {}) const;
  const Event* First(std::string_view call, std::string_view arg0 = {}) const;
  const Event* Last(std::string_view call, std::string_view arg0 = {}) const;

  void Print(std::ostream& out, size_t from = 0) const;
  static std::string Format(const Event& e);

 private:
  // The event's line; its arguments from `unwritten` when they are not text yet.
  static void AppendLine(std::string& out, const Event& e, const std::vector<qxs::Arg>* unwritten);

  static constexpr size_t kExpectedEvents = 1024;
  mutable std::vector<Event> events_;
  mutable std::vector<std::vector<qxs::Arg>> unwritten_;  // the arguments of events_[written_...]
  mutable size_t written_ = 0;                            // events whose arguments are text
};

}  // namespace qxs
