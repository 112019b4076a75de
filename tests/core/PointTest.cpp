/*
 * Pins the point's arithmetic, distance and text form, including a division by zero that leaves
 * the point unchanged.
 */
#include "core/Point.h"

#include <gtest/gtest.h>

TEST(Point, ArithmeticAndComparison) {
  CPoint a(3, -4);
  CPoint b(10, 20);
  EXPECT_EQ(a + b, CPoint(13, 16));
  EXPECT_EQ(b - a, CPoint(7, 24));
  CPoint c = a;
  EXPECT_EQ(&(c += b), &c);
  EXPECT_EQ(c, CPoint(13, 16));
  c -= b;
  EXPECT_EQ(c, a);
  EXPECT_NE(a, b);
  EXPECT_EQ(CPoint(-7, 7) / 2, CPoint(-3, 3));  // truncation towards zero
  EXPECT_EQ(CPoint(5, 6) / 0, CPoint(5, 6));
}

TEST(Point, ChebyshevDistance) {
  EXPECT_EQ(CPoint(0, 0).Distance(CPoint(3, -7)), 7u);
  EXPECT_EQ(CPoint(-10, 2).Distance(CPoint(10, 3)), 20u);
  EXPECT_EQ(CPoint(5, 5).Distance(CPoint(5, 5)), 0u);
  // The gap from -2147483648 to 2147483647 is 4294967295, too wide for a signed 32-bit difference,
  // so the distance must be unsigned.
  EXPECT_EQ(CPoint(INT32_MIN, 0).Distance(CPoint(INT32_MAX, 0)), 4294967295u);
}

TEST(Point, ToStringPrintsUnsigned) {
  EXPECT_EQ(CPoint(-1, 2).ToString(), "4294967295:2");
  EXPECT_EQ(CPoint(12, 0).ToString(), "12:0");
}
