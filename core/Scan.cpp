/*
 * Reads numbers out of text at a position the caller holds, moving that position and setting the
 * result only when a number was read. The forms with a position do the reading; the others start
 * at zero, or wrap a terminated text and turn the final position back into a pointer. Unsigned
 * parses by hand, while Int and Float hand a terminated copy to the C library under one shared C
 * locale.
 */
#include "core/Scan.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace scan {
namespace {

// Created on first use and kept for the whole run, so that "1.5" reads alike even if the program's
// own locale writes a decimal comma.
locale_t CLocale() {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c_locale;
}

}  // namespace

void SkipSpace(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
}

bool Literal(std::string_view text, std::size_t& pos, std::string_view literal) {
  // substr throws for a start beyond the end, so the position is checked first; a position exactly
  // at the end matches only an empty literal.
  if (pos > text.size() || text.substr(pos, literal.size()) != literal) return false;
  pos += literal.size();
  return true;
}

bool Unsigned(std::string_view text, std::size_t& pos, uint32_t& out) {
  // strtoull's decimal rule written out, so no terminated copy of the rest of the text is needed:
  // C-locale blanks, a sign, digits; a number past 64 bits reads as the largest, unnegated.
  std::size_t at = pos;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
  unsigned long long value = 0;
  bool overflow = false;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const unsigned digit = static_cast<unsigned>(text[at] - '0');
    // Checked without a division: every range value of a file passes here.
    unsigned long long next = 0;
    // After an overflow the loop goes on, so the position still ends behind the last digit of the
    // number.
    if (__builtin_mul_overflow(value, 10ull, &next) || __builtin_add_overflow(next, digit, &next))
      overflow = true;
    else
      value = next;
  }
  // Overflow is tested before the sign: "-1" and a number past 64 bits both give 4294967295, while
  // "4294967297" keeps its low 32 bits and gives 1.
  if (overflow)
    value = ULLONG_MAX;
  else if (negative)
    value = 0ull - value;
  out = static_cast<uint32_t>(value);
  pos = at;
  return true;
}

bool Int(std::string_view text, std::size_t& pos, int32_t& out, int base) {
  if (pos >= text.size()) return false;
  // The view need not be terminated, which strtoll_l requires; each call copies all the remaining
  // text.
  std::string copy(text.substr(pos));
  char* end = nullptr;
  errno = 0;
  long long value = strtoll_l(copy.c_str(), &end, base, CLocale());
  if (end == copy.c_str()) return false;
  // Going through unsigned keeps the low 32 bits: "0xFFFFFFFF" in base 0 gives -1.
  out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
  pos += static_cast<std::size_t>(end - copy.c_str());
  return true;
}

bool Float(std::string_view text, std::size_t& pos, float& out) {
  if (pos >= text.size()) return false;
  std::string copy(text.substr(pos));
  char* end = nullptr;
  float value = strtof_l(copy.c_str(), &end, CLocale());
  if (end == copy.c_str()) return false;
  out = value;
  pos += static_cast<std::size_t>(end - copy.c_str());
  return true;
}

bool Unsigned(std::string_view text, uint32_t& out) {
  std::size_t pos = 0;
  return Unsigned(text, pos, out);
}

bool Int(std::string_view text, int32_t& out) {
  std::size_t pos = 0;
  return Int(text, pos, out);
}

bool Unsigned(const char* text, uint32_t& out, const char** end) {
  if (!text) return false;
  std::string_view view(text);
  std::size_t pos = 0;
  if (!Unsigned(view, pos, out)) return false;
  if (end) *end = text + pos;
  return true;
}

bool Int(const char* text, int32_t& out, const char** end, int base) {
  if (!text) return false;
  std::string_view view(text);
  std::size_t pos = 0;
  if (!Int(view, pos, out, base)) return false;
  if (end) *end = text + pos;
  return true;
}

int detail::GeneralPair(const char* text, uint32_t& first, uint32_t& second) {
  return UnsignedPair(std::string_view(text), first, second);
}

int UnsignedPair(std::string_view text, uint32_t& first, uint32_t& second) {
  std::size_t pos = 0;
  if (!Unsigned(text, pos, first)) return 0;
  // No blank may stand before the comma: "5, 7" gives 2, but "5 ,7" and "5,x" give 1 and leave the
  // second number untouched.
  return Literal(text, pos, ",") && Unsigned(text, pos, second) ? 2 : 1;
}

}  // namespace scan
