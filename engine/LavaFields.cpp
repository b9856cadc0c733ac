#include "LavaFields.h"

#include <algorithm>
#include <cmath>

#include "FeatureLists.h"
#include "TimeBase.h"

namespace {

using namespace layout;

// An edge closer to upright than this is taken as upright, with a slope
// steep enough that every point beside it lies below its line.
constexpr float kUprightWidth = 0.000001f;
constexpr float kUprightSlope = 6909542.0f;
constexpr float kFadePerDamage = 0.01f;
constexpr float kFadeRate = 5.0f;

// Whether the edge from a to b is crossed by the ray from (x, z) towards +z.
bool EdgeCrossed(const std::pair<float, float>& a, const std::pair<float, float>& b, float x, float z) {
  const auto [ax, az] = a;
  const auto [bx, bz] = b;
  const float lo = bx > ax ? ax : bx;
  const float hi = bx > ax ? bx : ax;
  if (!(lo < x && x <= hi)) return false;
  if (!(az > z || bz >= z)) return false;
  const float dx = bx - ax;
  const float slope = std::fabs(dx) < kUprightWidth ? kUprightSlope : (bz - az) / dx;
  return z <= (az - slope * ax) + slope * x;
}

}  // namespace

bool IsInsidePolygon(const LavaOutline& outline, const Vector& at) {
  bool inside = false;
  const size_t count = outline.size();
  for (size_t i = 0; i < count; ++i) {
    const size_t j = i + 1 == count ? 0 : i + 1;
    if (EdgeCrossed(outline[i], outline[j], at.x, at.z)) inside = !inside;
  }
  return inside;
}

namespace {

class Lava {
 public:
  explicit Lava(RulesEngine& e) : e_(e), fields_(std::clamp(e.Int(kLavaFieldCount), 0, kLavaFields)) {}

  // Hurts every object with health once for each field it stands in, the
  // more the nearer it is to the ground.
  void Burn() {
    GlobalList damageable = DamageableList(e_);
    for (int n = 0; n < damageable.Count();) {
      const Handle h = damageable.Entry(n);
      if (!IsAround(h)) {
        damageable.RemoveAt(n);
        continue;
      }
      Vector pos;
      GetPosition(h, pos);
      for (int k = 0; k < fields_; ++k) {
        if (IsInsidePolygon(e_.lavaOutlines[k], pos)) Scorch(h, pos);
      }
      ++n;
    }
  }

  // Scrap lying in a field melts away.
  void MeltScrap() {
    GlobalList scrap = ScrapList(e_);
    if (scrap.Count() == 0 || !e_.Bool(kLavaRemovesScrap)) return;
    for (int n = 0; n < scrap.Count();) {
      const Handle h = scrap.Entry(n);
      if (IsAround(h) && !InAnyField(h)) {
        ++n;
        continue;
      }
      // The entry goes before the object, so that nothing that hears of the
      // removal finds it still listed.
      scrap.RemoveAt(n);
      if (IsAround(h)) RemoveObject(h);
    }
  }

 private:
  void Scorch(Handle h, const Vector& pos) {
    float height = pos.y - TerrainFindFloor(pos.x, pos.z);
    if (!(static_cast<float>(e_.Int(kLavaHeight)) > height)) return;
    // Without a tick rate there is no damage per frame to deal.
    if (e_.tickRate <= 0) return;
    height = std::max(height - 1.0f, 1.0f);
    const float damage = static_cast<float>(PerFrame(e_.Int(kLavaDamage), e_.tickRate)) / height;
    DamageF(h, damage);
    if (IsPlayer(h) && GetTeamNum(h) == GetLocalPlayerTeamNumber() && !IsNetworkOn()) {
      SetColorFade(damage * kFadePerDamage, kFadeRate, e_.LavaFadeColor);
    }
  }

  bool InAnyField(Handle h) const {
    Vector pos;
    GetPosition(h, pos);
    for (int k = 0; k < fields_; ++k) {
      if (IsInsidePolygon(e_.lavaOutlines[k], pos)) return true;
    }
    return false;
  }

  RulesEngine& e_;
  const int fields_;
};

}  // namespace

void RulesEngine::UpdateLava() {
  Lava lava(*this);
  lava.Burn();
  lava.MeltScrap();
}
