// Shared by the stand-in's scripting functions: the current world, the call
// count, and the event log's argument formatting.
#pragma once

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
// Numbers go into the log as numbers; the log writes them out when it is read.
inline Arg N(long value) { return Arg::Int(value); }
inline Arg F(double value) { return Arg::Float(value); }
inline Arg X(unsigned long value) { return Arg::Hex(value); }
inline std::string B(bool value) { return value ? "true" : "false"; }
// A point or direction as "x y z".
inline Arg Where(const Vector& v) { return Arg::Point(v.x, v.y, v.z); }

inline void Note(World& w, const char* call, std::vector<Arg> args) {
  w.log.Add(w.Frame(), w.Time(), call, std::move(args));
}

// An object to read: a query leaves the world's search bookkeeping alone.
inline const Object* Obj(const World* w, Handle h) { return w && h ? w->Find(h) : nullptr; }
// An object to change: the searches look at it again before they next answer.
inline Object* Change(World* w, Handle h) { return w && h ? w->Find(h) : nullptr; }

// Follows the arguments of a call made on handle 0 or on an object that is gone.
inline constexpr const char* kNoObject = "(no object)";

// Logs a call that would change object h and gives the object. A call on 0
// or on an object that is gone changes nothing and gives null, but is logged
// all the same, its arguments followed by kNoObject, so that a check can see
// what a plug-in asked of nothing (an order to a dead unit).
inline Object* NoteOn(World* w, Handle h, const char* call, std::vector<Arg> args) {
  if (!w) return nullptr;
  Object* o = Change(w, h);
  if (!o) args.emplace_back(kNoObject);
  Note(*w, call, std::move(args));
  return o;
}

inline bool TeamOk(int team) { return team >= 0 && team < kTeams; }

float Distance(const Vector& a, const Vector& b);
float FlatDistance(const Vector& a, float x, float z);

}  // namespace qxs::calls
