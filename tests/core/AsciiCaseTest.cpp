#include "core/AsciiCase.h"

#include <gtest/gtest.h>

#include <string>

TEST(AsciiCase, EqualityFoldsAsciiLettersOnly) {
  struct Case {
    std::string a;
    std::string b;
    bool equal;
  } cases[] = {
      {"Gobo", "gOBO", true},
      {"", "", true},
      {"gobo", "gob", false},
      {"gob", "gobo", false},
      {"@", "`", false},  // a bit-mask fold (c & ~0x20) would take these for one letter
      {"[", "{", false},
      {"Colour 1", "COLOUR 1", true},
      {"\xC3\xA4", "\xC3\x84", false},  // UTF-8 letters keep their case
      {"\xC3\xA4rger", "\xC3\xA4RGER", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal);
    EXPECT_EQ(EqualsIgnoringCase(c.b, c.a), c.equal);
    EXPECT_EQ(CompareIgnoringCase(c.a, c.b) == 0, c.equal);
  }
}

TEST(AsciiCase, OrderIsSignedBytesAfterUpperCasingShorterFirst) {
  struct Case {
    std::string a;
    std::string b;
  } less[] = {
      {"abc", "ABD"},
      {"AB", "abc"},
      {"", "a"},
      {"Z", "_"},                // '_' sorts after the upper-cased letters, before the lower-case ones
      {"\xC3\x85svenska", "a"},  // a UTF-8 lead byte is negative as a signed byte
  };
  for (const Case& c : less) {
    SCOPED_TRACE(c.a + " < " + c.b);
    EXPECT_LT(CompareIgnoringCase(c.a, c.b), 0);
    EXPECT_GT(CompareIgnoringCase(c.b, c.a), 0);
  }
}

TEST(AsciiCase, CaseChangesLeaveOtherBytes) {
  EXPECT_EQ(ToUpperAscii("gr\xC3\xB6\xC3\x9F" "e 1-z"), "GR\xC3\xB6\xC3\x9F" "E 1-Z");
  EXPECT_EQ(ToLowerAscii("GIF \xC3\x84@Z"), "gif \xC3\x84@z");
}
