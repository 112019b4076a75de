/*
 * Pins the strict text-to-number conversions: the whole field must be a number, and a failure
 * arrives as CBadLexicalCast, or as false from TryTo.
 */
#include "core/Lexical.h"

#include <gtest/gtest.h>

#include <cmath>

// A minus sign is accepted and wraps modulo 2^32, so "-1" gives 4294967295, yet one past the
// maximum throws instead of wrapping.
TEST(Lexical, UnsignedWholeField) {
  struct Case {
    const char* text;
    bool ok;
    uint32_t value;
  } cases[] = {
      {"0", true, 0},          {"42", true, 42},          {"+7", true, 7},
      {"-1", true, 4294967295u}, {"4294967295", true, 4294967295u}, {"4294967296", false, 0},
      {"", false, 0},          {" 1", false, 0},          {"1 ", false, 0},
      {"12abc", false, 0},     {"-", false, 0},           {"0x10", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.ok) {
      EXPECT_EQ(lexical::ToUInt32(c.text), c.value);
    } else {
      EXPECT_THROW(lexical::ToUInt32(c.text), CBadLexicalCast);
    }
  }
}

TEST(Lexical, SignedLimits) {
  EXPECT_EQ(lexical::ToInt32("-2147483648"), INT32_MIN);
  EXPECT_EQ(lexical::ToInt32("2147483647"), INT32_MAX);
  EXPECT_THROW(lexical::ToInt32("2147483648"), CBadLexicalCast);
  EXPECT_THROW(lexical::ToInt32("-2147483649"), CBadLexicalCast);
  EXPECT_EQ(lexical::ToInt32("-0"), 0);
  // The magnitude is one more than INT64_MAX, so it cannot be parsed as a positive number and
  // negated afterwards.
  EXPECT_EQ(lexical::ToInt64("-9223372036854775808"), INT64_MIN);
}

TEST(Lexical, FloatsIgnoreLocaleAndRejectJunk) {
  EXPECT_DOUBLE_EQ(lexical::ToDouble("0.25"), 0.25);
  EXPECT_DOUBLE_EQ(lexical::ToDouble("+1e2"), 100.0);
  EXPECT_DOUBLE_EQ(lexical::ToDouble("-.5"), -0.5);
  EXPECT_FLOAT_EQ(lexical::ToFloat("12.5"), 12.5f);
  for (const char* bad : {"", "12abc", " 1", "1,5", "+-1", "--1", "."}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(lexical::ToDouble(bad), CBadLexicalCast);
  }
  // 1e300 fits a double but lies far above the largest float, about 3.4e38, and must throw rather
  // than become infinity.
  EXPECT_THROW(lexical::ToFloat("1e300"), CBadLexicalCast);
}

TEST(Lexical, BoolAndTryTo) {
  EXPECT_TRUE(lexical::ToBool("1"));
  EXPECT_FALSE(lexical::ToBool("0"));
  EXPECT_THROW(lexical::ToBool("true"), CBadLexicalCast);
  // A failed TryTo must leave the caller's value alone, so a default can be set beforehand.
  int32_t kept = 5;
  EXPECT_FALSE(lexical::TryTo("x", kept));
  EXPECT_EQ(kept, 5);
  EXPECT_TRUE(lexical::TryTo("-3", kept));
  EXPECT_EQ(kept, -3);
}
