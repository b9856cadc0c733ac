// Teleport portals send whatever comes within their range to another portal
// of the same channel, turning the traveller's orientation and velocity by the
// turn between the two portals. A portal sends one batch per full charge and
// only while it has power; a traveller that arrived cannot travel again until
// it has left the exit portal's range. Portal switches re-tune the nearest
// portal of their team and disappear.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ClassLists.h"
#include "FeatureLists.h"
#include "HostLink.h"
#include "NameRows.h"
#include "OdfLookup.h"
#include "PowerAnimation.h"
#include "PowerRule.h"
#include "RulesEngine.h"
#include "SavedParts.h"
#include "TimeBase.h"
#include "Vectors.h"

namespace {

using namespace layout;

constexpr float kFarthest = 1000000.0f;
constexpr float kDefaultExitRange = 10.0f;
constexpr float kReleaseMargin = 5.0f;
constexpr float kEffectLifespan = 0.1f;
constexpr float kOriginRadiusSquared = 0.1f;
constexpr float kRestingSpeedSquared = 0.1f;
constexpr float kRestingExitSpeed = 20.0f;
constexpr float kPi = 3.14159265358979f;
constexpr int kRandomTeamDraw = 15;
constexpr int kNameSeconds = 1;     // the unit name comes up every second...
constexpr int kChannelSeconds = 3;  // ...and the channel every third

// Team filter bits, relative to the portal's team.
constexpr int kOwnTeamBit = 1;
constexpr int kAlliedTeamBit = 2;
constexpr int kOtherTeamBit = 4;
// Class filter bits.
constexpr int kVehicleBit = 1;
constexpr int kPersonBit = 2;

bool TeamFilterAdmits(int filter, int portalTeam, int team) {
  if (team == portalTeam) return (filter & kOwnTeamBit) != 0;
  if (IsTeamAllied(portalTeam, team)) return (filter & kAlliedTeamBit) != 0;
  return (filter & kOtherTeamBit) != 0;
}

bool ClassFilterAdmits(int filter, Handle h) {
  char classText[kInfoTextSize] = {};
  GetObjInfo(h, InfoClass, classText);
  return (filter & (ClassIs(classText, "CLASS_PERSON") ? kPersonBit : kVehicleBit)) != 0;
}

// The frame a portal is entered or left by: its tap 0 when it has one.
Matrix PortalFrame(Handle portal) {
  const Handle tap = GetTap(portal, 0);
  Matrix m;
  GetPosition(IsAround(tap) ? tap : portal, m);
  return m;
}

float LengthSquared(const Vector& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
Vector Scaled(const Vector& v, float k) { return Vector{v.x * k, v.y * k, v.z * k}; }
Vector Sum(const Vector& a, const Vector& b) { return Vector{a.x + b.x, a.y + b.y, a.z + b.z}; }

void ClampAxisHeights(Matrix& m) {
  m.right.y = std::clamp(m.right.y, -1.0f, 1.0f);
  m.up.y = std::clamp(m.up.y, -1.0f, 1.0f);
  m.front.y = std::clamp(m.front.y, -1.0f, 1.0f);
}

float Heading(const Vector& v) { return portable_atan2(v.z, v.x); }

// The three frames of a trip: where the traveller leaves (D), the portal it
// entered (En) and the traveller itself (Om), axis heights within -1..1.
struct Trip {
  Matrix exit, entry, traveller;

  // The traveller's axis a turned by the turn from En to D: its angle from
  // the vertical and its heading both change by the difference between the
  // two portals' ones, and the heading turns half round, so that what entered
  // facing the entry portal leaves facing away from the exit.
  float TurnedHeading(const Vector Matrix::*a) const {
    return Heading(traveller.*a) - kPi + Heading(exit.*a) - Heading(entry.*a);
  }
  Vector TurnedAxis(const Vector Matrix::*a) const {
    const float theta = portable_acos((exit.*a).y) - portable_acos((entry.*a).y) + portable_acos((traveller.*a).y);
    const float phi = TurnedHeading(a);
    return Vector{portable_sin(theta) * portable_cos(phi), portable_cos(theta),
                  portable_sin(theta) * portable_sin(phi)};
  }

  // The new orientation at the exit's position. Axes that come out without
  // length (parallel or vanishing) leave the traveller with the exit's
  // orientation instead of an undefined one.
  Matrix Orientation() const {
    Matrix m = exit;
    const Vector front = NormalizeVector(TurnedAxis(&Matrix::front));
    const Vector up = TurnedAxis(&Matrix::up);
    const Vector right = NormalizeVector(CrossProduct(up, front));
    if (LengthSquared(front) == 0.0f || LengthSquared(right) == 0.0f) return m;
    m.front = front;
    m.right = right;
    m.up = CrossProduct(front, right);
    return m;
  }

  // The velocity turned the same way; the speed is kept.
  Vector TurnedVelocity(const Vector& v) const {
    const float speed = std::sqrt(LengthSquared(v));
    float theta = 0.0f;
    if (speed > 0.0f) theta = portable_acos(std::clamp(v.y / speed, -1.0f, 1.0f));
    theta += portable_acos(exit.front.y) - portable_acos(entry.front.y);
    const float phi = portable_atan2(v.z, v.x) - kPi + TurnedHeading(&Matrix::front) - Heading(traveller.front);
    return Vector{-speed * portable_sin(theta) * portable_cos(phi), speed * portable_cos(theta),
                  -speed * portable_sin(theta) * portable_sin(phi)};
  }
};

// What the host said this frame about the portals' or travellers' list
// entries: positions and whether the object is around, read once and kept
// until something the routine does could change them (a build, a removal, a
// traveller sent, the list's own upkeep).
class KnownEntries {
 public:
  const Vector& Position(int t, int n, Handle h) {
    if (positionSeen_[t][n] != now_) {
      GetPosition(h, position_[t][n]);
      positionSeen_[t][n] = now_;
    }
    return position_[t][n];
  }
  bool Around(int t, int n, Handle h) {
    if (aroundSeen_[t][n] != now_) {
      around_[t][n] = IsAround(h);
      aroundSeen_[t][n] = now_;
    }
    return around_[t][n];
  }
  // Starts a frame: what was seen before it is stale. The first frame is 1,
  // so the zero-filled marks of a fresh start say "never seen".
  void ForgetAll() {
    if (++now_ != 0) return;
    std::memset(positionSeen_, 0, sizeof positionSeen_);
    std::memset(aroundSeen_, 0, sizeof aroundSeen_);
    now_ = 1;
  }

 private:
  // All zero, so that the routine's two static instances (see
  // UpdateTeleporters) start in the loader's zero pages, not in a start-up
  // pass that would touch every page of them.
  unsigned now_ = 0;
  unsigned positionSeen_[kEngineTeams][kListEntries] = {};
  unsigned aroundSeen_[kEngineTeams][kListEntries] = {};
  Vector position_[kEngineTeams][kListEntries] = {};
  bool around_[kEngineTeams][kListEntries] = {};
};

// range > DistanceBetween(a, b). No distance is shorter than its distance
// along one axis, so most pairs, far apart along some axis, are settled
// without the square root (from 1 apart up, where no square rounds away).
bool WithinRange(float range, const Vector& a, const Vector& b) {
  const float clear = std::max(range, 1.0f);
  if (std::fabs(b.x - a.x) >= clear || std::fabs(b.z - a.z) >= clear || std::fabs(b.y - a.y) >= clear) return false;
  return range > DistanceBetween(a, b);
}

// What the destination portal's own entry says about leaving it.
struct ExitSettings {
  int velocity = 0;
  float range = kDefaultExitRange;
  bool forwardOnly = false;
  NameText effect = {};
};

class Teleporters {
 public:
  Teleporters(RulesEngine& e, KnownEntries& knownPortals, KnownEntries& knownTravellers)
      : e_(e),
        knownPortals_(knownPortals),
        knownTravellers_(knownTravellers),
        portals_(PortalList(e)),
        switches_(PortalSwitchList(e)),
        travellers_(e, kTeleportableList, TeleportableFields()) {}

  // The traveller list is kept up before each team's portals run, as long as
  // something since its last upkeep could have changed it: a portal that
  // left its list (its taps may have changed team), an object built or
  // removed. Otherwise the upkeep would find nothing to do.
  void Update() {
    if (portals_.Empty() && switches_.Empty() && travellers_.Empty()) return;
    for (int t = 0; t < kEngineTeams; ++t) {
      const int portalsBefore = portals_.Count(t);
      portals_.UpkeepTeam(t);
      if (portals_.Count(t) != portalsBefore) WorldChanged();
      if (travellersMayHaveChanged_) {
        travellers_.Upkeep();
        travellersMayHaveChanged_ = false;
        ForgetTravellers();
      }
      RunSwitches(t);
      for (int n = 0; n < portals_.Count(t); ++n) {
        if (PortalAround(t, n)) RunPortal(t, n);
      }
      Release(t);
    }
  }

 private:
  // ---- switches ----

  void RunSwitches(int t) {
    int n = 0;
    while (n < switches_.Count(t)) {
      const Handle portalSwitch = switches_.Entry(t, n);
      if (!IsAround(portalSwitch)) {
        switches_.RemoveAt(t, n);
        continue;
      }
      const int nearest = NearestPortal(t, portalSwitch);
      if (nearest >= 0) e_.Int(kPortalChannel, t, nearest) = e_.Int(kPortalSwitchChannel, t, n);
      RemoveObject(portalSwitch);
      WorldChanged();
      ++n;
    }
  }

  int NearestPortal(int t, Handle from) {
    int nearest = -1;
    float best = kFarthest;
    Vector at;
    GetPosition(from, at);
    for (int n = 0; n < portals_.Count(t); ++n) {
      const float d = DistanceBetween(at, PortalPosition(t, n));
      if (d < best) {
        best = d;
        nearest = n;
      }
    }
    return nearest;
  }

  // ---- one portal ----

  void RunPortal(int t, int n) {
    const Handle portal = portals_.Entry(t, n);
    const PowerNeeds needs{e_.Bool(kPortalRequiresQX1Power, t, n), e_.Bool(kPortalRequiresQX2Power, t, n),
                           e_.Bool(kPortalRequiresLungPower, t, n)};
    TakeLungReferenceOnce(portal, needs, e_.Int(kPortalLungTapCount, t, n));
    const bool powered = HasPower(portal, t, needs, e_.Int(kPortalLungTapCount, t, n));
    e_.Bool(kPortalPowered, t, n) = powered;
    if (e_.Bool(kPortalShowChannel, t, n)) ShowChannel(t, n);
    if (e_.Bool(kPortalAnimated, t, n)) ShowPowerByAnimation(portal, powered, e_.Bool(kPortalLoopPlaying, t, n));
    if (!e_.Bool(kPortalCanEnter, t, n)) return;
    const bool charged = GetCurAmmo(portal) == GetMaxAmmo(portal);
    Handle& destination = e_.Hnd(kPortalDestination, t, n);
    destination = e_.Bool(kPortalRandomDestination, t, n) ? RandomDestination(t, n) : NearestDestination(t, n);
    if (!IsAround(destination)) return;
    const ExitSettings exit = ExitSettingsOf(destination);
    e_.Hnd(kPortalDestinationTap, t, n) = GetTap(destination, 1);
    e_.portalExitMatrix[t][n] = KeptMatrix(PortalFrame(destination));
    SendTravellers(t, n, charged && powered, exit);
  }

  // An allied player sees the portal's unit name for two seconds and its
  // channel for one, every three seconds.
  void ShowChannel(int t, int n) {
    const long long nameEvery = PeriodFrames(kNameSeconds, e_.tickRate);
    const long long channelEvery = PeriodFrames(kChannelSeconds, e_.tickRate);
    if (nameEvery <= 0) return;  // no frame rate, no seconds to count
    const Handle portal = portals_.Entry(t, n);
    const bool allied = IsTeamAllied(GetLocalPlayerTeamNumber(), t);
    bool& showingName = e_.Bool(kPortalShowingName, t, n);
    const long long update = e_.updateCount();
    if (update % nameEvery == 0 && !showingName) {
      if (allied) {
        NameText name;
        ReadNameRow(e_.portalUnitName[t][n], name);
        SetObjectiveName(portal, name);
      }
      showingName = true;
    }
    if (update % channelEvery == 0 && showingName) {
      if (allied) {
        char text[kNameSize];
        std::snprintf(text, sizeof text, "Channel %d", e_.Int(kPortalChannel, t, n));
        SetObjectiveName(portal, text);
      }
      showingName = false;
    }
  }

  // ---- destinations ----

  bool CanReceive(int t, int n, int u, int m, bool sameChannel) {
    if (u == t && m == n) return false;
    if (!PortalAround(u, m)) return false;
    if (sameChannel && e_.Int(kPortalChannel, u, m) != e_.Int(kPortalChannel, t, n)) return false;
    return e_.Bool(kPortalPowered, u, m) && e_.Bool(kPortalCanExit, u, m);
  }

  // The nearest receiving portal on the channel: of the portal's own team
  // when the filter admits it and one exists, else of any admitted team.
  Handle NearestDestination(int t, int n) {
    const int filter = e_.Int(kPortalDestinationTeamFilter, t, n);
    Handle best = 0;
    float bestDistance = kFarthest;
    auto search = [&](int u) {
      for (int m = 0; m < portals_.Count(u); ++m) {
        if (!CanReceive(t, n, u, m, true)) continue;
        const float d = DistanceBetween(PortalPosition(u, m), PortalPosition(t, n));
        if (d < bestDistance) {
          bestDistance = d;
          best = portals_.Entry(u, m);
        }
      }
    };
    if (TeamFilterAdmits(filter, t, t)) {
      search(t);
      if (best) return best;
    }
    for (int u = 0; u < kEngineTeams; ++u) {
      if (u != t && TeamFilterAdmits(filter, t, u)) search(u);
    }
    return best;
  }

  static int Draw(int range) {
    const float drawn = GetRandomFloat(static_cast<float>(range));
    if (!(drawn > 0.0f)) return 0;
    return static_cast<int>(std::min(drawn, static_cast<float>(range)));
  }

  // One draw of a team, then of one of its portals, for each admitted team;
  // the last draw that finds a receiving portal wins.
  Handle RandomDestination(int t, int n) {
    const int filter = e_.Int(kPortalDestinationTeamFilter, t, n);
    const bool sameChannel = e_.Bool(kPortalRandomUsesChannels, t, n);
    Handle chosen = 0;
    for (int u = 0; u < kEngineTeams; ++u) {
      if (!TeamFilterAdmits(filter, t, u)) continue;
      const int v = std::min(Draw(kRandomTeamDraw), kEngineTeams - 1);
      const int count = portals_.Count(v);
      if (!TeamFilterAdmits(filter, t, v) || count == 0) continue;
      const int m = std::min(Draw(count), count - 1);
      if (CanReceive(t, n, v, m, sameChannel)) chosen = portals_.Entry(v, m);
    }
    return chosen;
  }

  ExitSettings ExitSettingsOf(Handle destination) {
    ExitSettings s;
    for (int u = 0; u < kEngineTeams; ++u) {
      for (int m = 0; m < portals_.Count(u); ++m) {
        if (portals_.Entry(u, m) != destination) continue;
        s.velocity = e_.Int(kPortalExitVelocity, u, m);
        s.range = e_.Float(kPortalTargetRange, u, m);
        s.forwardOnly = e_.Bool(kPortalExitForwardOnly, u, m);
        ReadNameRow(e_.portalEffectOut[u][m], s.effect);
        return s;
      }
    }
    return s;
  }

  // ---- sending ----

  bool Admits(int t, int n, int u, int m) {
    const Handle traveller = travellers_.Entry(u, m);
    return WithinRange(e_.Float(kPortalTargetRange, t, n), knownTravellers_.Position(u, m, traveller),
                       PortalPosition(t, n)) &&
           TeamFilterAdmits(e_.Int(kPortalTeleportTeamFilter, t, n), t, u) &&
           ClassFilterAdmits(e_.Int(kPortalTeleportFilter, t, n), traveller) && !e_.Bool(kTeleportInTransit, u, m) &&
           CarrierOf(traveller) == 0;
  }

  // Everything that qualifies in this frame goes; the charge is spent by the
  // first and the rest travel on it all the same.
  // Travellers are taken in list order, teams first. Until the first one is
  // sent, only those within the portal's reach along x are looked at (the
  // others cannot be in range); a send moves a traveller and may build, so
  // from there every entry after it is looked at as the lists then stand.
  void SendTravellers(int t, int n, bool ready, const ExitSettings& exit) {
    if (!ready || LengthSquared(e_.portalExitMatrix[t][n].posit) <= kOriginRadiusSquared) return;
    if (!NearAlongX(t, n)) {
      SendFrom(t, n, 0, 0, exit);
      return;
    }
    for (const Entry& near : near_) {
      if (!Admits(t, n, near.u, near.m)) continue;
      Send(t, n, near.u, near.m, exit);
      SendFrom(t, n, near.u, near.m + 1, exit);
      return;
    }
  }

  void SendFrom(int t, int n, int firstTeam, int firstEntry, const ExitSettings& exit) {
    for (int u = firstTeam; u < kEngineTeams; ++u) {
      for (int m = u == firstTeam ? firstEntry : 0; m < travellers_.Count(u); ++m) {
        if (Admits(t, n, u, m)) Send(t, n, u, m, exit);
      }
    }
  }

  // ---- travellers by their x ----

  struct Entry {
    int u = 0, m = 0;
    bool operator<(const Entry& other) const { return u != other.u ? u < other.u : m < other.m; }
  };
  struct AlongX {
    float x = 0.0f;
    Entry entry;
  };

  // Fills near_ with the travellers the portal may reach, in list order:
  // those less than its reach from it along x (the test WithinRange makes
  // first) and those whose x is not a number. False when the portal's own
  // place or reach is not a number, and every traveller is to be looked at.
  bool NearAlongX(int t, int n) {
    const float px = PortalPosition(t, n).x;
    const float clear = std::max(e_.Float(kPortalTargetRange, t, n), 1.0f);
    if (!std::isfinite(px) || !std::isfinite(clear)) return false;
    if (!byXKnown_) SortTravellersByX();
    // Over x in increasing order, px - x < clear turns true and then stays
    // true, and x - px < clear is true and then turns false.
    const auto first =
        std::partition_point(byX_.begin(), byX_.end(), [&](const AlongX& a) { return !(px - a.x < clear); });
    const auto last = std::partition_point(first, byX_.end(), [&](const AlongX& a) { return a.x - px < clear; });
    near_ = notNumbers_;
    for (auto it = first; it != last; ++it) near_.push_back(it->entry);
    std::sort(near_.begin(), near_.end());
    return true;
  }

  void SortTravellersByX() {
    byX_.clear();
    notNumbers_.clear();
    for (int u = 0; u < kEngineTeams; ++u) {
      for (int m = 0; m < travellers_.Count(u); ++m) {
        const float x = knownTravellers_.Position(u, m, travellers_.Entry(u, m)).x;
        if (std::isnan(x)) {
          notNumbers_.push_back(Entry{u, m});
        } else {
          byX_.push_back(AlongX{x, Entry{u, m}});
        }
      }
    }
    std::sort(byX_.begin(), byX_.end(), [](const AlongX& a, const AlongX& b) { return a.x < b.x; });
    byXKnown_ = true;
  }

  void Send(int t, int n, int u, int m, const ExitSettings& exit) {
    const Handle portal = portals_.Entry(t, n);
    const Handle traveller = travellers_.Entry(u, m);
    const Handle destination = e_.Hnd(kPortalDestination, t, n);
    e_.Float(kTeleportExitRange, u, m) = exit.range;
    e_.Hnd(kTeleportExitPortal, u, m) = destination;
    Trip trip{e_.portalExitMatrix[t][n], PortalFrame(portal), {}};
    GetPosition(traveller, trip.traveller);
    ClampAxisHeights(trip.exit);
    ClampAxisHeights(trip.entry);
    ClampAxisHeights(trip.traveller);
    const Matrix arrival = trip.Orientation();
    const Vector velocity = ExitVelocity(trip, GetVelocity(traveller), exit);
    SetCurAmmo(portal, 0);
    NameText effect;
    ReadNameRow(e_.portalEffectIn[t][n], effect);
    ShowEffect(t, effect, trip.entry);
    ReadNameRow(e_.portalEffectVehicle[t][n], effect);
    ShowEffect(t, effect, trip.traveller);
    ShowEffect(t, exit.effect, trip.exit);
    SetPosition(traveller, arrival);
    ForgetTravellers();  // it may stand in the lists more than once, or be a portal too
    knownPortals_.ForgetAll();
    SetVelocity(traveller, velocity);
    e_.Bool(kTeleportInTransit, u, m) = true;
    SendOnFromExit(traveller, t, n);
  }

  static Vector ExitVelocity(const Trip& trip, const Vector& entering, const ExitSettings& exit) {
    Vector v = trip.TurnedVelocity(entering);
    if (exit.velocity != 0) {
      const float boost = static_cast<float>(exit.velocity);
      v = exit.forwardOnly ? Sum(v, Scaled(trip.exit.front, boost)) : Scaled(v, boost);
    }
    if (LengthSquared(v) < kRestingSpeedSquared) v = Scaled(trip.exit.front, kRestingExitSpeed);
    return v;
  }

  void ShowEffect(int t, const char* odf, const Matrix& where) {
    if (!odf[0]) return;
    if (!DoesODFExist(odf)) {
      char* line = ConsoleMessageBuffer();
      std::snprintf(line, kMessageSize, "Teleport Effect '%s' does not exist. Fix ODFs!", odf);
      PrintConsoleMessage(line);
      return;
    }
    const Handle made = BuildObject(odf, t, where);
    WorldChanged();
    SetLifespan(made, kEffectLifespan);
    SetNoScrapFlagByHandle(made);
  }

  // A unit of a team with a player is sent clear of the exit and left without
  // orders there; a player drives on by itself.
  void SendOnFromExit(Handle traveller, int t, int n) {
    if (GetPlayerHandle(GetTeamNum(traveller)) == 0 || IsPlayer(traveller)) return;
    const Handle tap = e_.Hnd(kPortalDestinationTap, t, n);
    Goto(traveller, IsAround(tap) ? tap : e_.Hnd(kPortalDestination, t, n), 0);
    SetCommand(traveller, 0, 0, 0, nullptr, 0);
  }

  // ---- release ----

  // A traveller is free to travel again once it is clear of the portal it
  // came out of, or once that portal is gone.
  void Release(int t) {
    for (int m = 0; m < travellers_.Count(t); ++m) {
      Handle& exitPortal = e_.Hnd(kTeleportExitPortal, t, m);
      if (!IsAround(exitPortal)) {
        ReleaseAt(t, m);
        continue;
      }
      Vector exitAt;
      GetPosition(exitPortal, exitAt);
      const bool clear = DistanceBetween(knownTravellers_.Position(t, m, travellers_.Entry(t, m)), exitAt) >
                         e_.Float(kTeleportExitRange, t, m) + kReleaseMargin;
      if (clear) ReleaseAt(t, m);
    }
  }

  void ReleaseAt(int t, int m) {
    e_.Hnd(kTeleportExitPortal, t, m) = 0;
    e_.Float(kTeleportExitRange, t, m) = 0.0f;
    e_.Bool(kTeleportInTransit, t, m) = false;
  }

  // ---- what is known this frame ----

  const Vector& PortalPosition(int t, int n) { return knownPortals_.Position(t, n, portals_.Entry(t, n)); }
  bool PortalAround(int t, int n) { return knownPortals_.Around(t, n, portals_.Entry(t, n)); }

  // A build or removal: plug-in code runs, objects come and go, lists move.
  void WorldChanged() {
    travellersMayHaveChanged_ = true;
    knownPortals_.ForgetAll();
    ForgetTravellers();
  }

  void ForgetTravellers() {
    knownTravellers_.ForgetAll();
    byXKnown_ = false;
  }

  RulesEngine& e_;
  KnownEntries& knownPortals_;
  KnownEntries& knownTravellers_;
  TeamList portals_;
  TeamList switches_;
  TeamList travellers_;
  bool travellersMayHaveChanged_ = true;
  bool byXKnown_ = false;
  std::vector<AlongX> byX_;
  std::vector<Entry> notNumbers_;
  std::vector<Entry> near_;
};

}  // namespace

// What the routine learns lasts one frame: it starts each frame knowing
// nothing, so nothing of it outlives a frame, a save or a load. It is kept
// here, not on the stack, for its size.
void RulesEngine::UpdateTeleporters() {
  static constinit KnownEntries knownPortals, knownTravellers;
  knownPortals.ForgetAll();
  knownTravellers.ForgetAll();
  Teleporters(*this, knownPortals, knownTravellers).Update();
}
