/*
 * Checks CMoney, whose amount counts ten-thousandths, through conversion, text and arithmetic.
 */
#include "core/Money.h"

#include <gtest/gtest.h>

// A double is brought to whole thousandths first, so 1.2346 becomes 12350, and the short text then
// rounds 1.235 to 1.24. Huge values stop at 2147483647 thousandths.
TEST(Money, FromDoubleAndText) {
  struct Case {
    double value;
    int64_t amount;
    const char* text;
    const char* accurate;
  } cases[] = {
      {3.14159, 31420, "3.14", "3.142"}, {2.5, 25000, "2.50", "2.50"},  {0.0, 0, "0.00", "0.00"},
      {1.2346, 12350, "1.24", "1.235"},  {0.005, 50, "0.01", "0.005"},  {-1.0, -9990, "-1.00", "-0.999"},
      {-0.0051, -40, "0.00", "-0.004"}, {1e12, 21474836470, "2147483.65", "2147483.647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const CMoney money(c.value);
    EXPECT_EQ(money.GetAmount(), c.amount);
    EXPECT_EQ(static_cast<std::string>(money), c.text);
    EXPECT_EQ(money.GetStringAccurate(), c.accurate);
  }
  EXPECT_DOUBLE_EQ(static_cast<double>(CMoney(3.14159)), 3.142);
}

TEST(Money, Arithmetic) {
  CMoney a(1.5), b(0.25);
  EXPECT_EQ((a + b).GetAmount(), 17500);
  a += b;
  EXPECT_EQ(a.GetAmount(), 17500);
  a *= 0.33;
  EXPECT_EQ(a.GetAmount(), 5775);
  a /= 2;
  // 5775 / 2 = 2887.5 loses its fraction.
  EXPECT_EQ(a.GetAmount(), 2887);
  a.SetAmount(-7);
  a /= 2;
  EXPECT_EQ(a.GetAmount(), -3);  // toward zero
  // Division by zero leaves the amount as it was.
  a /= 0;
  EXPECT_EQ(a.GetAmount(), -3);
}
