/*
 * Checks that text is read into three unsigned numbers, with missing or unreadable parts counted
 * as 0, and that versions compare number by number.
 */
#include "core/Version.h"

#include <gtest/gtest.h>

TEST(Version, FromText) {
  struct Case {
    const char* text;
    // In the "-1" row the sign wraps round to 4294967295, the largest uint32_t.
    uint32_t major, minor, build;
  } cases[] = {
      {"1.4.34", 1, 4, 34}, {"2.0", 2, 0, 0},       {"3", 3, 0, 0},          {"", 0, 0, 0},
      {"1.4.34.7", 1, 4, 34}, {"a.b.c", 0, 0, 0},   {"1..3", 1, 0, 3},       {"-1", 4294967295u, 0, 0},
      {" 7.x8.9z", 7, 0, 9}, {".5", 0, 5, 0},       {"1.2.", 1, 2, 0},       {"+8.\t9.1e2", 8, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CVersion(c.text), CVersion(c.major, c.minor, c.build));
  }
  EXPECT_EQ(CVersion(1, 4, 34).GetString(), "1.4.34");
}

TEST(Version, OrdersNumberByNumber) {
  EXPECT_TRUE(CVersion(1, 4, 34) > CVersion(1, 4, 9));
  EXPECT_FALSE(CVersion(1, 4, 9) > CVersion(1, 4, 34));
  // As text "10" would sort before "9"; as numbers 10 wins, and build 99 is not consulted.
  EXPECT_TRUE(CVersion(1, 10, 0) >= CVersion(1, 9, 99));
  EXPECT_TRUE(CVersion(2, 0, 0) <= CVersion(2, 0, 0));
  EXPECT_TRUE(CVersion(2, 0, 0) >= CVersion(2, 0, 0));
  EXPECT_FALSE(CVersion(2, 0, 0) > CVersion(2, 0, 0));
  EXPECT_TRUE(CVersion(4294967295u, 0, 0) > CVersion(1, 99, 99));  // compared as unsigned
  EXPECT_TRUE(CVersion(1, 0, 0) != CVersion(1, 0, 1));
}
