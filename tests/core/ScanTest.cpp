#include "core/Scan.h"

#include <gtest/gtest.h>

#include <clocale>

#include "core/Printf.h"

TEST(Scan, NumbersLikeScanfConversions) {
  struct UCase {
    const char* text;
    bool ok;
    uint32_t value;
    std::size_t end;
  } unsigned_cases[] = {
      {"12,3", true, 12, 2}, {"  7x", true, 7, 3}, {"-1", true, 4294967295u, 2}, {"+5", true, 5, 2},
      {"x1", false, 0, 0},   {"", false, 0, 0},    {"- 1", false, 0, 0},         {"4294967297", true, 1, 10},
      // Past 64 bits the number reads as the largest whatever its sign; at 64 bits a '-' still negates.
      {"99999999999999999999", true, 4294967295u, 20}, {"-99999999999999999999", true, 4294967295u, 21},
      {"-18446744073709551615", true, 1, 21}, {" \v\f-4x", true, 4294967292u, 5}, {"-", false, 0, 0},
  };
  for (const UCase& c : unsigned_cases) {
    SCOPED_TRACE(c.text);
    std::size_t pos = 0;
    uint32_t out = 0;
    EXPECT_EQ(scan::Unsigned(c.text, pos, out), c.ok);
    EXPECT_EQ(out, c.value);
    EXPECT_EQ(pos, c.end);
  }
  struct ICase {
    const char* text;
    int32_t value;
  } int_cases[] = {{"3", 3}, {"-1", -1}, {"0x10", 16}, {"010", 8}, {" -0x1f", -31}};
  for (const ICase& c : int_cases) {
    int32_t out = 0;
    EXPECT_TRUE(scan::Int(c.text, out)) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
  std::size_t pos = 1;
  EXPECT_TRUE(scan::Literal("xChannel 3", pos, "Channel"));
  EXPECT_EQ(pos, 8u);
  EXPECT_FALSE(scan::Literal("xChannel 3", pos, "Index"));
  EXPECT_EQ(pos, 8u);
}

TEST(Scan, DecimalPointIgnoresProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "scripts/install-deps makes this locale";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  std::size_t pos = 0;
  float value = 0;
  EXPECT_TRUE(scan::Float("0.25 1", pos, value));
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_EQ(pos, 4u);
  EXPECT_EQ(strfmt::Printf("%0.2f|%s", 1.5, "x"), "1.50|x");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Printf, GrowsToFit) {
  EXPECT_EQ(strfmt::Printf("%s-%u", std::string(5000, 'a').c_str(), 7u), std::string(5000, 'a') + "-7");
  EXPECT_EQ(strfmt::Printf("%0.2f", 1.005), "1.00");
}
