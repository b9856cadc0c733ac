// Hidden markers switch a team ability on or off by their mere presence; a
// team keeps at most one marker of each kind. Building a satellite-view
// marker also removes the marker of the opposite kind, so the newest wins.
#include "ObjectFacts.h"
#include "RulesEngine.h"

namespace {

void RemoveUnlessSelf(Handle marker, Handle self) {
  if (marker != self && IsAround(marker)) RemoveObject(marker);
}

// The limit markers are stored by the updates that build them; here a second
// marker of a kind only takes the place of the first.
void ReplaceLimitMarker(Handle& stored, Handle self) {
  if (stored == self || !IsAround(stored)) return;
  RemoveObject(stored);
  stored = self;
}

}  // namespace

void RulesEngine::FileHiddenMarker(const ObjectFacts& o) {
  using namespace layout;
  if (!o.HasTeam()) return;
  const int t = o.team;
  if (o.NameBegins("QXRsatviewon")) {
    RemoveUnlessSelf(Hnd(kSatViewOnMarker, t), o.handle);
    Hnd(kSatViewOnMarker, t) = o.handle;
    RemoveUnlessSelf(Hnd(kSatViewOffMarker, t), o.handle);
  } else if (o.NameBegins("QXRsatviewoff")) {
    RemoveUnlessSelf(Hnd(kSatViewOffMarker, t), o.handle);
    Hnd(kSatViewOffMarker, t) = o.handle;
    RemoveUnlessSelf(Hnd(kSatViewOnMarker, t), o.handle);
  } else if (o.NameBegins("QXRlimitpilots")) {
    ReplaceLimitMarker(Hnd(kPilotLimitMarker, t), o.handle);
  } else if (o.NameBegins("QXRlimitoffense")) {
    ReplaceLimitMarker(Hnd(kLimitMarker, t, 0), o.handle);
  } else if (o.NameBegins("QXRlimitdefense")) {
    ReplaceLimitMarker(Hnd(kLimitMarker, t, 1), o.handle);
  } else if (o.NameBegins("QXRlimitutility")) {
    ReplaceLimitMarker(Hnd(kLimitMarker, t, 2), o.handle);
  }
}
