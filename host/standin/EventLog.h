// Every observable call a plug-in makes, in order, with the frame and game
// time at which it was made. Tests assert on it; the runner prints it.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qxs {

struct Event {
  int frame = 0;
  float time = 0.0f;
  std::string call;
  std::vector<std::string> args;

  std::string Arg(size_t i) const { return i < args.size() ? args[i] : std::string(); }
};

class EventLog {
 public:
  void Add(int frame, float time, std::string call, std::vector<std::string> args);
  const std::vector<Event>& Events() const { return events_; }
  void Clear() { events_.clear(); }

  // Events of that call, optionally only those whose first argument is arg0.
  std::vector<const Event*> All(std::string_view call, std::string_view arg0 = {}) const;
  int Count(std::string_view call, std::string_view arg0 = {}) const;
  const Event* First(std::string_view call, std::string_view arg0 = {}) const;
  const Event* Last(std::string_view call, std::string_view arg0 = {}) const;

  void Print(std::ostream& out, size_t from = 0) const;
  static std::string Format(const Event& e);

 private:
  std::vector<Event> events_;
};

}  // namespace qxs
