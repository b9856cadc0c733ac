#include "EventLog.h"

#include <cstdio>
#include <ostream>

namespace qxs {

void EventLog::Add(int frame, float time, std::string call, std::vector<std::string> args) {
  events_.push_back(Event{frame, time, std::move(call), std::move(args)});
}

std::vector<const Event*> EventLog::All(std::string_view call, std::string_view arg0) const {
  std::vector<const Event*> out;
  for (const Event& e : events_) {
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
  for (size_t i = from; i < events_.size(); ++i) out << Format(events_[i]) << '\n';
}

}  // namespace qxs
