/*
 * Checks a division helper against a table of IEEE results for zero and NaN divisors, in double
 * and once in float.
 */
#include "core/Quotient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(IeeeQuotient, ZeroDivisorsGiveWhatIeeeDivisionGives) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double x, divisor, expected;
  } cases[] = {
      {3.0, 2.0, 1.5},  {1.0, 0.0, inf},    {-1.0, 0.0, -inf}, {1.0, -0.0, -inf},
      {-1.0, -0.0, inf}, {inf, 0.0, inf},   {0.0, 0.0, nan},   {-0.0, 0.0, nan},
      {nan, 0.0, nan},   {1.0, nan, nan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " / " << c.divisor);
    const double got = IeeeQuotient(c.x, c.divisor);
    // NaN compares unequal even to itself, so EXPECT_EQ would fail on a correct NaN result.
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(got)) << got;
    else
      EXPECT_EQ(got, c.expected);
  }
  EXPECT_EQ(IeeeQuotient(1.0f, -0.0f), -std::numeric_limits<float>::infinity());
}
