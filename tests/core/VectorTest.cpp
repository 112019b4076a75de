/*
 * Checks CVector's products, lengths, angles and rotations on small vectors with results known by
 * hand. Exact comparison is used where the floats come out exact, and ExpectNear where roots or
 * trigonometry leave rounding errors.
 */
#include "core/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

void ExpectNear(const CVector& v, float x, float y, float z) {
  EXPECT_NEAR(v.GetX(), x, 1e-5f);
  EXPECT_NEAR(v.GetY(), y, 1e-5f);
  EXPECT_NEAR(v.GetZ(), z, 1e-5f);
}

}  // namespace

TEST(Vector, Products) {
  const CVector a(1, 2, 3), b(4, 5, 6);
  EXPECT_FLOAT_EQ(a.Dot(b), 32.0f);
  EXPECT_EQ(a.Cross(b), CVector(-3, 6, -3));
  EXPECT_EQ(CVector::UNIT_X.Cross(CVector::UNIT_Y), CVector::UNIT_Z);
  ExpectNear(CVector(2, 0, 0).UnitCross(CVector(0, 3, 0)), 0, 0, 1);
  // Parallel vectors have a zero cross product, and no unit vector is made of it.
  EXPECT_EQ(a.UnitCross(a), CVector::ZERO);
  EXPECT_EQ(a + b - b, a);
  EXPECT_EQ(-a * 2.0f, CVector(-2, -4, -6));
  EXPECT_EQ(b / 2.0f, CVector(2, 2.5f, 3));
  CVector c = a;
  c += b;
  c -= a;
  c *= 0.5f;
  EXPECT_EQ(c, CVector(2, 2.5f, 3));
  // A point maps to the middle of its cell, half a unit up on both axes.
  EXPECT_EQ(CVector(CPoint(3, -2)), CVector(3.5f, -1.5f, 0));
}

TEST(Vector, LengthsAndAngles) {
  EXPECT_FLOAT_EQ(CVector(3, 4, 0).Length(), 5.0f);
  EXPECT_FLOAT_EQ(CVector(3, 4, 0).SquaredLength(), 25.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN length is reported as 0.
  EXPECT_EQ(CVector(nan, 1, 1).Length(), 0.0f);
  EXPECT_NE(CVector(nan, 0, 0), CVector(nan, 0, 0));
  CVector v(0, 3, 4);
  ExpectNear(v.Normalize(), 0, 0.6f, 0.8f);
  ExpectNear(v, 0, 0.6f, 0.8f);
  CVector zero;
  EXPECT_EQ(zero.Normalize(), CVector::ZERO);
  EXPECT_FLOAT_EQ(CVector(1, 1, 0).Atan(), std::numbers::pi_v<float> / 4);
  EXPECT_FLOAT_EQ(CVector::UNIT_X.AngleDegrees(CVector::UNIT_Y), 90.0f);
  EXPECT_FLOAT_EQ(CVector::UNIT_X.AngleRadials(CVector(-2, 0, 0)), std::numbers::pi_v<float>);
  // An angle to the zero vector has no meaning and is given as 0.
  EXPECT_EQ(CVector::UNIT_X.AngleRadials(CVector::ZERO), 0.0f);
}

TEST(Vector, Rotations) {
  CVector v = CVector::UNIT_X;
  // Rotate changes v itself, so the second turn starts from the Y axis.
  ExpectNear(v.Rotate(90, 0, 0, 1), 0, 1, 0);
  ExpectNear(v.Rotate(90, 1, 0, 0), 0, 0, 1);
  CVector w(1, 0, 5);
  ExpectNear(w.Rotate2D(90), 0, 1, 5);
  ExpectNear(w.Rotate2D(-180), 0, -1, 5);
}
