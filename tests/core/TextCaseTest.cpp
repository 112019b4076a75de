#include "core/TextCase.h"

#include <gtest/gtest.h>

TEST(TextCase, LettersBeyondAsciiTakeTheirCapitals) {
  const struct {
    const char* text;
    const char* upper;
  } cases[] = {
      {"bildschirmgröße", "BILDSCHIRMGRÖSSE"},  // ß has no capital in most fonts: "SS"
      {"äöü ÄÖÜ àçéñøþ", "ÄÖÜ ÄÖÜ ÀÇÉÑØÞ"},
      {"1 ÷ 2 µs", "1 ÷ 2 µS"},                 // the division and micro signs stay
      {"ÿ łódź ğış", "Ÿ ŁÓDŹ ĞIŞ"},
      {"σοφός привет ёж", "ΣΟΦΌΣ ПРИВЕТ ЁЖ"},
      {"€ 日本 😀 a", "€ 日本 😀 A"},              // three and four bytes are copied
      {"a\xC3", "A\xC3"},                       // a cut sequence stays as it is
      {"\xC1\xA1z", "\xC1\xA1Z"},               // an overlong "a" is not a letter
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUpperText(c.text), c.upper) << c.text;
}
