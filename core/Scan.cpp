#include "core/Scan.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace scan {
namespace {

locale_t CLocale() {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c_locale;
}

}  // namespace

void SkipSpace(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
}

bool Literal(std::string_view text, std::size_t& pos, std::string_view literal) {
  if (pos > text.size() || text.substr(pos, literal.size()) != literal) return false;
  pos += literal.size();
  return true;
}

bool Unsigned(std::string_view text, std::size_t& pos, uint32_t& out) {
  if (pos >= text.size()) return false;
  // strtoul is the conversion scanf itself uses; it needs a terminated copy.
  std::string copy(text.substr(pos));
  char* end = nullptr;
  errno = 0;
  unsigned long long value = strtoull_l(copy.c_str(), &end, 10, CLocale());
  if (end == copy.c_str()) return false;
  out = static_cast<uint32_t>(value);
  pos += static_cast<std::size_t>(end - copy.c_str());
  return true;
}

bool Int(std::string_view text, std::size_t& pos, int32_t& out, int base) {
  if (pos >= text.size()) return false;
  std::string copy(text.substr(pos));
  char* end = nullptr;
  errno = 0;
  long long value = strtoll_l(copy.c_str(), &end, base, CLocale());
  if (end == copy.c_str()) return false;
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

}  // namespace scan
