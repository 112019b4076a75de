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

// "%u,%u" over a terminated text: how many of the two numbers read (0, 1 or 2); only those are set.
// Bare digits, the form nearly every file holds, are read in one pass; anything else (blanks, signs,
// ten digits or more) takes the general reading, so both give the same answer for every text.
int UnsignedPair(const char* text, uint32_t& first, uint32_t& second);
// The one-pass reading alone: false, with nothing set, when the text needs the general reading.
bool QuickUnsignedPair(const char* text, int& count, uint32_t& first, uint32_t& second);
// The general reading alone.
int UnsignedPair(std::string_view text, uint32_t& first, uint32_t& second);
// One to nine bare digits at the start of a terminated text, not followed by another digit: a value
// every integer reading gives alike. False, with `out` untouched, for any other text.
bool QuickUnsigned(const char* text, uint32_t& out);

// A blank in a scanf format: skips any run of white space (none at all included).
void SkipSpace(std::string_view text, std::size_t& pos);
// A literal in a scanf format: true (and `pos` moved past it) when the text continues with it.
bool Literal(std::string_view text, std::size_t& pos, std::string_view literal);

}  // namespace scan
