#pragma once
// Reading numbers out of text the way the C "%u", "%i" and "%f" conversions do: leading blanks are
// skipped, an optional sign is taken, the longest number prefix is read, and `pos` moves past it.
// On failure `pos` and `out` are left untouched. Only the C locale's decimal point is accepted.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace scan {

// "%u": a leading '-' gives the two's complement; the low 32 bits of the number are kept.
bool Unsigned(std::string_view text, std::size_t& pos, uint32_t& out);
// "%i" (base 0: decimal, "0x" hexadecimal or leading-zero octal) or "%d" (base 10), with an optional sign.
bool Int(std::string_view text, std::size_t& pos, int32_t& out, int base = 0);
// "%f": decimal or hexadecimal floating text, "inf" and "nan" included.
bool Float(std::string_view text, std::size_t& pos, float& out);

// Convenience forms that read from the start of the text.
bool Unsigned(std::string_view text, uint32_t& out);
bool Int(std::string_view text, int32_t& out);

// Forms over terminated texts: `end`, when given, receives the first character not read.
// A null text reads nothing.
bool Unsigned(const char* text, uint32_t& out, const char** end);
bool Int(const char* text, int32_t& out, const char** end, int base);

namespace detail {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the general reading would skip or take before a number's digits.
inline bool StartsGeneralNumber(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '+' || c == '-'; }

// Up to nine digits cannot pass 32 bits, so no check is needed; false when a tenth follows.
inline bool ShortDigits(const char*& p, uint32_t& out) {
  uint32_t value = static_cast<uint32_t>(*p++ - '0');
  for (int count = 1;; ++p, ++count) {
    const uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
    if (digit > 9) break;
    if (count == 9) return false;
    value = value * 10 + digit;
  }
  out = value;
  return true;
}

// Inlined into the reading of every range; the general reading stays out of its way.
[[gnu::always_inline]] inline bool QuickPair(const char* p, int& count, uint32_t& first, uint32_t& second) {
  if (!IsDigit(*p)) {
    // No blank, sign or digit: the general reading fails at once too.
    if (StartsGeneralNumber(*p)) return false;
    count = 0;
    return true;
  }
  uint32_t a = 0;
  if (!ShortDigits(p, a)) return false;
  if (*p != ',' || !IsDigit(p[1])) {
    if (*p == ',' && StartsGeneralNumber(p[1])) return false;
    first = a;
    count = 1;
    return true;
  }
  ++p;
  uint32_t b = 0;
  if (!ShortDigits(p, b)) return false;
  first = a;
  second = b;
  count = 2;
  return true;
}

// The general reading of a terminated text, kept out of line.
int GeneralPair(const char* text, uint32_t& first, uint32_t& second);

}  // namespace detail

// "%u,%u" over a terminated text: how many of the two numbers read (0, 1 or 2); only those are set.
// Bare digits, the form nearly every file holds, are read in one pass; anything else (blanks, signs,
// ten digits or more) takes the general reading, so both give the same answer for every text.
// Inline, as is the single number below: every range of every file is read through them.
inline int UnsignedPair(const char* text, uint32_t& first, uint32_t& second) {
  if (!text) return 0;
  int count = 0;
  if (detail::QuickPair(text, count, first, second)) return count;
  return detail::GeneralPair(text, first, second);
}
// The one-pass reading alone: false, with nothing set, when the text needs the general reading.
inline bool QuickUnsignedPair(const char* text, int& count, uint32_t& first, uint32_t& second) {
  return text && detail::QuickPair(text, count, first, second);
}
// The general reading alone.
int UnsignedPair(std::string_view text, uint32_t& first, uint32_t& second);
// One to nine bare digits at the start of a terminated text, not followed by another digit: a value
// every integer reading gives alike. False, with `out` untouched, for any other text.
inline bool QuickUnsigned(const char* text, uint32_t& out) {
  return text && detail::IsDigit(*text) && detail::ShortDigits(text, out);
}

// A blank in a scanf format: skips any run of white space (none at all included).
void SkipSpace(std::string_view text, std::size_t& pos);
// A literal in a scanf format: true (and `pos` moved past it) when the text continues with it.
bool Literal(std::string_view text, std::size_t& pos, std::string_view literal);

}  // namespace scan
