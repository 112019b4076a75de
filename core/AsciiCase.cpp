/*
 * Folds and compares text byte by byte through UpperAscii and LowerAscii; the comparisons take
 * views and build no folded copies.
 */
#include "core/AsciiCase.h"

std::string ToUpperAscii(std::string text) {
  for (char& c : text) c = UpperAscii(c);
  return text;
}

std::string ToLowerAscii(std::string text) {
  for (char& c : text) c = LowerAscii(c);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    // Plain char is unsigned on some platforms, so the cast fixes the order: byte 0xC3 counts as
    // -61 and sorts before 'A', 65.
    const auto x = static_cast<signed char>(UpperAscii(a[i]));
    const auto y = static_cast<signed char>(UpperAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}
