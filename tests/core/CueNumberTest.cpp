/*
 * Checks how cue numbers, a major and a minor part, are read from text and ordered.
 */
#include "core/CueNumber.h"

#include <gtest/gtest.h>

// A missing part is 0, a second dot ends the number, and 65537 wraps to 1 in 16 bits.
TEST(CueNumber, FromText) {
  struct Case {
    const char* text;
    unsigned major, minor;
  } cases[] = {{"5.2", 5, 2}, {"5", 5, 0},  {"5.2.1", 5, 2}, {".7", 0, 7},
               {"", 0, 0},    {"x.3", 0, 3}, {"65537.1", 1, 1}, {" 4 . 9", 4, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CCueNumber(c.text), CCueNumber(static_cast<uint16_t>(c.major), static_cast<uint16_t>(c.minor)));
  }
  CCueNumber one_based(9, 9);
  one_based.ParseOneBased("5");
  // One is taken from both parts, so a missing minor of 0 wraps to 65535.
  EXPECT_EQ(one_based, CCueNumber(4, 65535));
  one_based.ParseOneBased("3.2");
  EXPECT_EQ(one_based, CCueNumber(2, 1));
}

TEST(CueNumber, Order) {
  const CCueNumber c51(5, 1), c52(5, 2), c60(6, 0);
  EXPECT_TRUE(c52 > c51);
  EXPECT_TRUE(c60 > c52);
  EXPECT_FALSE(c51 > c52);
  EXPECT_TRUE(c52 <= c60);
  EXPECT_TRUE(c52 >= c52);
  EXPECT_TRUE(c52 <= c52);
  EXPECT_FALSE(c60 <= c52);
  EXPECT_TRUE(c51 != c52);
}
