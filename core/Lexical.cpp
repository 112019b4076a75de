#include "core/Lexical.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

CBadLexicalCast::CBadLexicalCast(std::string_view text)
    : std::runtime_error("bad lexical cast: \"" + std::string(text) + "\"") {}

namespace lexical {
namespace {

// Digits with an optional sign: returns the magnitude and whether it was negative.
uint64_t ParseMagnitude(std::string_view text, bool& negative) {
  negative = false;
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) throw CBadLexicalCast(text);
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // For an unsigned type from_chars takes no sign, so the second one in "+-5" fails here, as do
  // values past 64 bits.
  if (ec != std::errc() || end != digits.data() + digits.size()) throw CBadLexicalCast(text);
  return value;
}

template <typename T>
T ToSigned(std::string_view text) {
  bool negative = false;
  uint64_t magnitude = ParseMagnitude(text, negative);
  using Limits = std::numeric_limits<T>;
  if (negative) {
    if (magnitude > static_cast<uint64_t>(Limits::max()) + 1) throw CBadLexicalCast(text);
    // Negating magnitude - 1 keeps the minimum in range: for -2147483648, 2147483647 becomes
    // -2147483647, then one less. Zero is split off because magnitude - 1 would wrap.
    return magnitude == 0 ? 0 : static_cast<T>(-static_cast<T>(magnitude - 1) - 1);
  }
  if (magnitude > static_cast<uint64_t>(Limits::max())) throw CBadLexicalCast(text);
  return static_cast<T>(magnitude);
}

template <typename T>
T ToUnsigned(std::string_view text) {
  bool negative = false;
  uint64_t magnitude = ParseMagnitude(text, negative);
  // The limit applies before the sign: for 32 bits "-4294967295" gives 1, while "-4294967296"
  // throws.
  if (magnitude > std::numeric_limits<T>::max()) throw CBadLexicalCast(text);
  T value = static_cast<T>(magnitude);
  return negative ? static_cast<T>(0 - value) : value;
}

}  // namespace

int32_t ToInt32(std::string_view text) { return ToSigned<int32_t>(text); }
int64_t ToInt64(std::string_view text) { return ToSigned<int64_t>(text); }
uint32_t ToUInt32(std::string_view text) { return ToUnsigned<uint32_t>(text); }
uint64_t ToUInt64(std::string_view text) { return ToUnsigned<uint64_t>(text); }

double ToDouble(std::string_view text) {
  // from_chars reads the C-locale form whatever the process locale is; it takes no '+' sign.
  std::string_view body = text;
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  // Rejects a second sign; from_chars itself would accept the minus left over from "+-1".
  if (body.empty() || body.front() == '+' || (body.front() == '-' && text.front() == '+'))
    throw CBadLexicalCast(text);
  double value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (ec != std::errc() || end != body.data() + body.size()) throw CBadLexicalCast(text);
  return value;
}

float ToFloat(std::string_view text) {
  double value = ToDouble(text);
  // Infinity read from "inf" passes through, while a finite 1e39 throws because float cannot hold
  // it.
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) throw CBadLexicalCast(text);
  return static_cast<float>(value);
}

bool ToBool(std::string_view text) {
  if (text == "1") return true;
  if (text == "0") return false;
  throw CBadLexicalCast(text);
}

}  // namespace lexical
