// Shared by the stand-in's scripting functions: the current world, the call
// count, and the event log's argument formatting.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "World.h"

namespace qxs::calls {

// The current world, counting the call; null when no world is installed.
inline World* W() {
  World* w = Current();
  if (w) ++w->calls;
  return w;
}

inline std::string S(const char* text) { return text ? std::string(text) : std::string("(none)"); }
inline std::string N(long value) { return std::to_string(value); }
inline std::string F(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}
inline std::string B(bool value) { return value ? "true" : "false"; }
// A point or direction as "x y z".
inline std::string Where(const Vector& v) { return F(v.x) + " " + F(v.y) + " " + F(v.z); }
inline std::string X(unsigned long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%08lX", value & 0xFFFFFFFFul);
  return buffer;
}

inline void Note(World& w, const char* call, std::vector<std::string> args) {
  w.log.Add(w.Frame(), w.Time(), call, std::move(args));
}

inline Object* Obj(World* w, Handle h) { return w && h ? w->Find(h) : nullptr; }

inline bool TeamOk(int team) { return team >= 0 && team < kTeams; }

float Distance(const Vector& a, const Vector& b);
float FlatDistance(const Vector& a, float x, float z);

}  // namespace qxs::calls
