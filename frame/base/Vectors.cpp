/*
 * Vector helpers: BuildMatrixFacing normalises the facing, crosses world up with it for the right
 * and front with right for up; RotateDirectionAboutVertical turns a direction's horizontal angle,
 * keeping its height.
 */
#include "Vectors.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this share of the horizontal plane a facing counts as vertical.
constexpr float kVerticalFacing = 0.02f;

}  // namespace

Vector NormalizeVector(const Vector& v) {
  float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  float scale = length > 0.0f ? 1.0f / length : 0.0f;
  // A length so short that its reciprocal overflows gives a zero vector rather than infinite
  // components.
  if (!std::isfinite(scale)) return Vector{};
  return Vector{v.x * scale, v.y * scale, v.z * scale};
}

Vector CrossProduct(const Vector& a, const Vector& b) {
  return Vector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Matrix BuildMatrixFacing(const Vector& position, const Vector& facing) {
  Matrix m;
  m.front = NormalizeVector(facing);
  // Near vertical, up x front nearly vanishes, so a fixed right is used; facing (0, 1, 0) gives 0
  // < 0.02.
  if (m.front.x * m.front.x + m.front.z * m.front.z < kVerticalFacing) {
    m.right = Vector{1.0f, 0.0f, 0.0f};
  } else {
    m.right = NormalizeVector(CrossProduct(Vector{0.0f, 1.0f, 0.0f}, m.front));
  }
  m.up = CrossProduct(m.front, m.right);
  m.rightw = m.upw = m.frontw = 0.0f;
  m.posit = position;
  m.positw = 1.0f;
  return m;
}

Vector RotateDirectionAboutVertical(float a, float b, float c, float angle) {
  float e = std::sqrt(std::max(0.0f, 1.0f - b * b));
  float t = portable_atan2(a, c) + angle;
  return Vector{portable_sin(t) * e, b, portable_cos(t) * e};
}
