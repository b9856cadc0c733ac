#include "EventLog.h"

#include <cstdio>
#include <ostream>

namespace qxs {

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

Arg Arg::Point(float x, float y, float z) {
  Arg a(Kind::Point);
  a.value_.p[0] = x;
  a.value_.p[1] = y;
  a.value_.p[2] = z;
  return a;
}

std::string Arg::Text() const {
  char buffer[96];
  switch (kind_) {
    case Kind::Int:
      return std::to_string(value_.i);
    case Kind::Float:
      std::snprintf(buffer, sizeof buffer, "%g", value_.f);
      return buffer;
    case Kind::Hex:
      std::snprintf(buffer, sizeof buffer, "0x%08lX", value_.x & 0xFFFFFFFFul);
      return buffer;
    case Kind::Point:
      std::snprintf(buffer, sizeof buffer, "%g %g %g", static_cast<double>(value_.p[0]),
                    static_cast<double>(value_.p[1]), static_cast<double>(value_.p[2]));
      return buffer;
    case Kind::Text:
      break;
  }
  return text_;
}

void EventLog::Add(int frame, float time, std::string call, std::vector<qxs::Arg> args) {
  events_.push_back(Event{frame, time, std::move(call), {}});
  unwritten_.push_back(std::move(args));
}

void EventLog::SetArg(size_t event, size_t arg, qxs::Arg value) {
  if (event >= events_.size()) return;
  if (event >= written_) {
    std::vector<qxs::Arg>& args = unwritten_[event - written_];
    if (arg < args.size()) args[arg] = std::move(value);
    return;
  }
  if (arg < events_[event].args.size()) events_[event].args[arg] = value.Text();
}

const std::vector<Event>& EventLog::Events() const {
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
  for (const Event& e : Events()) {
    if (e.call != call) continue;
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

std::string EventLog::Format(const Event& e) {
  char head[64];
  std::snprintf(head, sizeof head, "%6d %9.2f  ", e.frame, static_cast<double>(e.time));
  std::string line = head + e.call + "(";
  for (size_t i = 0; i < e.args.size(); ++i) {
    if (i) line += ", ";
    line += e.args[i];
  }
  return line + ")";
}

void EventLog::Print(std::ostream& out, size_t from) const {
  const std::vector<Event>& events = Events();
  for (size_t i = from; i < events.size(); ++i) out << Format(events[i]) << '\n';
}

}  // namespace qxs
