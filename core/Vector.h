#pragma once
// A three-dimensional float vector. Angles taken by the rotations are in degrees.
#include "core/Point.h"

class CVector {
 public:
  static const CVector ZERO;
  static const CVector UNIT_X;
  static const CVector UNIT_Y;
  static const CVector UNIT_Z;

  constexpr CVector() = default;
  constexpr CVector(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}
  // The centre of the pixel.
  explicit CVector(const CPoint& point);
  CVector& operator=(const CPoint& point);

  float GetX() const { return m_x; }
  float GetY() const { return m_y; }
  float GetZ() const { return m_z; }
  void SetX(float x) { m_x = x; }
  void SetY(float y) { m_y = y; }
  void SetZ(float z) { m_z = z; }

  CVector operator+(const CVector& o) const { return {m_x + o.m_x, m_y + o.m_y, m_z + o.m_z}; }
  CVector operator-(const CVector& o) const { return {m_x - o.m_x, m_y - o.m_y, m_z - o.m_z}; }
  CVector& operator+=(const CVector& o);
  CVector& operator-=(const CVector& o);
  CVector operator*(float f) const { return {m_x * f, m_y * f, m_z * f}; }
  CVector& operator*=(float f);
  CVector operator/(float f) const { return {m_x / f, m_y / f, m_z / f}; }
  CVector operator-() const { return {-m_x, -m_y, -m_z}; }
  // Exact; a component that is not a number never compares equal.
  bool operator==(const CVector& o) const { return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z; }
  bool operator!=(const CVector& o) const { return !(*this == o); }

  float Dot(const CVector& o) const { return m_x * o.m_x + m_y * o.m_y + m_z * o.m_z; }
  CVector Cross(const CVector& o) const;
  // The cross product scaled to length 1; the zero vector when the product has no length.
  CVector UnitCross(const CVector& o) const;
  float SquaredLength() const { return Dot(*this); }
  // 0 when a component is not a number.
  float Length() const;
  // Scales to length 1 in place and returns the result; a zero-length vector stays as it is.
  CVector Normalize();
  // The arc tangent of x / y.
  float Atan() const;
  // 0 when either vector has no length.
  float AngleRadials(const CVector& o) const;
  float AngleDegrees(const CVector& o) const;
  // In place about an axis of length 1; returns the result.
  CVector Rotate(float degrees, float ax, float ay, float az);
  // In place about the z axis; returns the result.
  CVector Rotate2D(float degrees);

  // Have no effect; other editions call them.
  static void Orthonormalize(CVector& u, CVector& v, CVector& w);
  static void Orthonormalize(CVector* vectors);
  static void GenerateOrthonormalBasis(CVector& u, CVector& v, CVector& w, bool unit_length_w);

 private:
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_z = 0.0f;
};

inline constexpr CVector CVector::ZERO{0.0f, 0.0f, 0.0f};
inline constexpr CVector CVector::UNIT_X{1.0f, 0.0f, 0.0f};
inline constexpr CVector CVector::UNIT_Y{0.0f, 1.0f, 0.0f};
inline constexpr CVector CVector::UNIT_Z{0.0f, 0.0f, 1.0f};
