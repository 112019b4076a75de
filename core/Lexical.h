#pragma once
// Whole-field number conversion with the rules the stored texts were written for: the whole text
// must be the number (no blanks, no trailing characters), a leading sign is allowed, a negative
// text given to an unsigned type wraps around ("-1" -> 4294967295), and anything else, overflow
// included, throws CBadLexicalCast.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class CBadLexicalCast : public std::runtime_error {
 public:
  explicit CBadLexicalCast(std::string_view text);
};

namespace lexical {

int32_t ToInt32(std::string_view text);
uint32_t ToUInt32(std::string_view text);
int64_t ToInt64(std::string_view text);
uint64_t ToUInt64(std::string_view text);
double ToDouble(std::string_view text);
float ToFloat(std::string_view text);
// "0" or "1" only.
bool ToBool(std::string_view text);

template <typename T>
T To(std::string_view text);
template <> inline int32_t To<int32_t>(std::string_view t) { return ToInt32(t); }
template <> inline uint32_t To<uint32_t>(std::string_view t) { return ToUInt32(t); }
template <> inline int64_t To<int64_t>(std::string_view t) { return ToInt64(t); }
template <> inline uint64_t To<uint64_t>(std::string_view t) { return ToUInt64(t); }
template <> inline double To<double>(std::string_view t) { return ToDouble(t); }
template <> inline float To<float>(std::string_view t) { return ToFloat(t); }
template <> inline bool To<bool>(std::string_view t) { return ToBool(t); }

// The value of a hexadecimal digit of either case; -1 for any other character.
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Never-throwing forms: false leaves `out` untouched.
template <typename T>
bool TryTo(std::string_view text, T& out) {
  try {
    out = To<T>(text);
    return true;
  } catch (const CBadLexicalCast&) {
    return false;
  }
}

}  // namespace lexical
