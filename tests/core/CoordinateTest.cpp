/*
 * Checks where a coordinate is held to the range -1 to 1 and where it may leave it, and how it is
 * compared and printed.
 */
#include "core/Coordinate.h"

#include <gtest/gtest.h>

#include <sstream>

// The constructor, SetY, + and - clamp; +=, *= and * do not, so 0.8 + 0.5 gives 1 or 1.3 depending
// on the operator.
TEST(Coordinate, ClampedAndUnclampedArithmetic) {
  const CCoordinate clamped(2.0f, -3.0f);
  EXPECT_EQ(clamped, CCoordinate(1.0f, -1.0f));
  const CCoordinate a(0.8f, 0.0f), b(0.5f, 0.0f);
  EXPECT_FLOAT_EQ((a + b).GetX(), 1.0f);
  EXPECT_FLOAT_EQ((CCoordinate(-0.8f, 0.0f) - b).GetX(), -1.0f);
  CCoordinate sum = a;
  sum += b;
  EXPECT_FLOAT_EQ(sum.GetX(), 1.3f);
  sum *= 2.0f;
  EXPECT_FLOAT_EQ(sum.GetX(), 2.6f);
  sum /= 4.0f;
  EXPECT_FLOAT_EQ(sum.GetX(), 0.65f);
  EXPECT_FLOAT_EQ((a * 3.0f).GetX(), 2.4f);
  CCoordinate wide = a * 3.0f;
  wide.Restrict();
  EXPECT_FLOAT_EQ(wide.GetX(), 1.0f);
  CCoordinate set;
  set.SetY(-7.0f);
  EXPECT_FLOAT_EQ(set.GetY(), -1.0f);
}

TEST(Coordinate, IsNear) {
  const CCoordinate p(0.5f, 0.5f);
  EXPECT_TRUE(p.IsNear(CCoordinate(0.75f, 0.25f), 0.25f));  // the bounds count
  EXPECT_FALSE(p.IsNear(CCoordinate(0.875f, 0.5f), 0.25f));
  // A negative tolerance works like zero: only the same point is near.
  EXPECT_TRUE(p.IsNear(p, -1.0f));
  EXPECT_FALSE(p.IsNear(CCoordinate(0.5f, 0.51f), -1.0f));
}

TEST(Coordinate, Print) {
  std::ostringstream stream;
  stream << CCoordinate(0.5f, -0.25f);
  EXPECT_EQ(stream.str(), "0.5000 -0.2500");
  std::string text = "old";
  text << CCoordinate(1.0f, 0.0f);
  EXPECT_EQ(text, "1.0000 0.0000");
}
