#include "core/TextCase.h"

namespace {

// The capital of a code point; the code point itself when it has none (or none of one character).
char32_t Capital(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 32;  // à to þ, not the division sign
  if (c == 0xFF) return 0x178;                     // ÿ
  if (c == 0x131) return U'I';                     // dotless i
  if (c == 0x17F) return U'S';                     // long s
  if (c >= 0x100 && c <= 0x137) return c & ~1u;    // pairs, the capital first
  if (c >= 0x139 && c <= 0x148) return (c & 1u) ? c : c - 1;
  if (c >= 0x14A && c <= 0x177) return c & ~1u;
  if (c >= 0x179 && c <= 0x17E) return (c & 1u) ? c : c - 1;
  if (c == 0x3C2) return 0x3A3;                    // final sigma
  if (c >= 0x3B1 && c <= 0x3CB) return c - 32;     // Greek
  if (c == 0x3AC) return 0x386;                    // accented Greek vowels
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  if (c >= 0x430 && c <= 0x44F) return c - 32;     // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

void Append(std::string& out, char32_t c) {
  const auto byte = [](char32_t value) { return static_cast<char>(value); };
  if (c < 0x80) {
    out += byte(c);
  } else if (c < 0x800) {
    out += byte(0xC0 | (c >> 6));
    out += byte(0x80 | (c & 0x3F));
  } else {
    out += byte(0xE0 | (c >> 12));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string ToUpperText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Only one- and two-byte characters have capitals here; longer ones are copied as they are.
    if (lead < 0x80) {
      out += static_cast<char>(Capital(lead));
      ++at;
      continue;
    }
    const bool pair = (lead & 0xE0) == 0xC0 && at + 1 < text.size() &&
                      (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80;
    if (!pair) {
      out += text[at++];
      continue;
    }
    const char32_t c = (static_cast<char32_t>(lead & 0x1F) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3F);
    if (c == 0xDF) {
      out += "SS";
    } else if (c < 0x80) {
      out.append(text.substr(at, 2));  // an overlong form is not a character: left alone
    } else {
      Append(out, Capital(c));
    }
    at += 2;
  }
  return out;
}
