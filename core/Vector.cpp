/*
 * Implements the longer vector operations on top of the small inline ones in the header. Lengths
 * that are zero or not a number are caught before they are divided by or passed on. The rotations
 * and Normalize change the vector itself and also return a copy of the result.
 */
#include "core/Vector.h"

#include <cmath>
#include <numbers>

#include "core/Quotient.h"

namespace {

float ToRadians(float degrees) { return degrees / 360.0f * 2.0f * std::numbers::pi_v<float>; }

}  // namespace

// Pixel (3, 4) becomes (3.5, 4.5, 0).
CVector::CVector(const CPoint& point)
    : m_x(static_cast<float>(point.GetX()) + 0.5f), m_y(static_cast<float>(point.GetY()) + 0.5f) {}

// Replaces all three components, so an earlier z is lost and becomes 0.
CVector& CVector::operator=(const CPoint& point) { return *this = CVector(point); }

CVector& CVector::operator+=(const CVector& o) { return *this = *this + o; }
CVector& CVector::operator-=(const CVector& o) { return *this = *this - o; }
CVector& CVector::operator*=(float f) { return *this = *this * f; }

CVector CVector::Cross(const CVector& o) const {
  return {m_y * o.m_z - m_z * o.m_y, m_z * o.m_x - m_x * o.m_z, m_x * o.m_y - m_y * o.m_x};
}

CVector CVector::UnitCross(const CVector& o) const {
  const CVector cross = Cross(o);
  const float length = cross.Length();
  // Parallel vectors have a zero cross product, which would otherwise be divided by zero.
  return length > 0.0f ? cross / length : ZERO;
}

float CVector::Length() const {
  const float length = std::sqrt(SquaredLength());
  return std::isnan(length) ? 0.0f : length;
}

CVector CVector::Normalize() {
  const float length = Length();
  if (length > 0.0f) *this = *this / length;
  return *this;
}

float CVector::Atan() const { return std::atan(IeeeQuotient(m_x, m_y)); }

float CVector::AngleRadials(const CVector& o) const {
  const float q = IeeeQuotient(Dot(o), Length() * o.Length());
  // A quotient that is not a number fails both comparisons, so it yields 0 instead of reaching
  // acos.
  return q >= -1.0f && q <= 1.0f ? std::acos(q) : 0.0f;
}

float CVector::AngleDegrees(const CVector& o) const {
  return AngleRadials(o) * 360.0f / (2.0f * std::numbers::pi_v<float>);
}

CVector CVector::Rotate(float degrees, float ax, float ay, float az) {
  const float a = ToRadians(degrees);
  const float c = std::cos(a), s = std::sin(a), t = 1.0f - c;
  // The old components are kept because each row of the rotation matrix needs all three after m_x
  // and m_y have been overwritten. Turning (1, 0, 0) by 90 degrees about the z axis gives (0, 1,
  // 0), up to rounding.
  const float x = m_x, y = m_y, z = m_z;
  m_x = (t * ax * ax + c) * x + (t * ax * ay - s * az) * y + (t * ax * az + s * ay) * z;
  m_y = (t * ax * ay + s * az) * x + (t * ay * ay + c) * y + (t * ay * az - s * ax) * z;
  m_z = (t * ax * az - s * ay) * x + (t * ay * az + s * ax) * y + (t * az * az + c) * z;
  return *this;
}

CVector CVector::Rotate2D(float degrees) {
  const float a = ToRadians(degrees);
  const float c = std::cos(a), s = std::sin(a);
  // Just x needs saving: m_y is still the old value when the last line reads it.
  const float x = m_x;
  m_x = x * c - m_y * s;
  m_y = x * s + m_y * c;
  return *this;
}

void CVector::Orthonormalize(CVector&, CVector&, CVector&) {}
void CVector::Orthonormalize(CVector*) {}
void CVector::GenerateOrthonormalBasis(CVector&, CVector&, CVector&, bool) {}
