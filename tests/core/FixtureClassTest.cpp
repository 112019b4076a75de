/*
 * Pins down how fixture class numbers and matrix mapping numbers turn into text and back. Tables
 * of spellings go through the parsers, then the names the library returns are parsed again and
 * must give the number they came from. Text that matches nothing gives 18 for a class and 9 for a
 * mapping, one past the last real number.
 */
#include "core/FixtureClass.h"

#include <gtest/gtest.h>

TEST(FixtureClass, StringToFixtureClassAliasesAndFallback) {
  struct Case {
    const char* text;
    TFixtureClass expected;
  } cases[] = {
      {"COLOR", 2},          {"colour", 2},         {"Colour Changer", 2}, {"YokeSpot", 1},
      {"yokespot", 1},       {"YOKE SPOT", 1},      {"yoke spot", 1},      {"Conventional", 7},
      {"laser", 17},         {"switch channel", 16}, {"Unknown", 18},      {"", 18},
      {"Yoke  spot", 18},    {"colors", 18},        {"Colour ", 18},       {"Yoke-spot", 18},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringToFixtureClass(c.text), c.expected) << '"' << c.text << '"';
  }
  for (TFixtureClass c = 0; c < 18; ++c) EXPECT_EQ(StringToFixtureClass(FixtureClassToString(c)), c);
}

TEST(FixtureClass, NamesAndSelectability) {
  EXPECT_EQ(FixtureClassToString(0), "Scanner");
  EXPECT_EQ(FixtureClassToString(6), "Dimmer Channel");
  EXPECT_EQ(FixtureClassToString(17), "Laser");
  EXPECT_EQ(FixtureClassToString(18), "Unknown");
  EXPECT_EQ(FixtureClassToString(25), "Unknown");
  EXPECT_EQ(FixtureClassToString(0xFFFFFFFFu), "Unknown");

  unsigned selectable = 0;
  for (TFixtureClass c = 0; c < 18; ++c) {
    // Four of the 18 classes are excluded, which gives the 14 expected below; the loop recounts
    // them so that the count and the predicate can't drift apart.
    const bool expected = c != 6 && c != 7 && c != 10 && c != 16;
    EXPECT_EQ(FixtureClassIsSelectable(c), expected) << c;
    selectable += FixtureClassIsSelectable(c) ? 1 : 0;
  }
  EXPECT_EQ(FixtureClassSelectableCount(), 14u);
  EXPECT_EQ(selectable, FixtureClassSelectableCount());
  // Numbers past the table count as selectable, yet the count above leaves them out.
  EXPECT_TRUE(FixtureClassIsSelectable(18));
  EXPECT_TRUE(FixtureClassIsSelectable(25));

  for (TFixtureClass c = 0; c < 40; ++c) EXPECT_EQ(IsScenery(c), c == 7) << c;
}

TEST(FixtureClass, MatrixMappingNames) {
  struct Case {
    const char* text;
    TMatrixMapping expected;
  } cases[] = {
      {"CWBL", 8}, {"hlvt", 0}, {"HrVt", 1}, {"cctl", 6}, {"Unknown", 9}, {"", 9}, {"cwb", 9},
      {"cwbl ", 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringToMatrixMapping(c.text), c.expected) << '"' << c.text << '"';
  }
  for (TMatrixMapping m = 0; m < 9; ++m) EXPECT_EQ(StringToMatrixMapping(MatrixMappingToString(m)), m);
  EXPECT_EQ(MatrixMappingToString(4), "vthl");
  EXPECT_EQ(MatrixMappingToString(9), "Unknown");
  // Unlike the class names, a mapping past the fallback gives empty text.
  EXPECT_EQ(MatrixMappingToString(10), "");
}
