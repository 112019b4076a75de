#include "core/NameTable.h"

#include <algorithm>

namespace nametable {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

std::string NameOf(std::span<const std::string_view> names, std::uint32_t value) {
  return value < names.size() ? std::string(names[value]) : std::string();
}

std::uint32_t ValueOf(std::span<const std::string_view> names, std::size_t tried,
                      std::string_view text, std::uint32_t fallback) {
  tried = std::min(tried, names.size());
  for (std::size_t i = 0; i < tried; ++i) {
    if (SameName(text, names[i])) return static_cast<std::uint32_t>(i);
  }
  return fallback;
}

}  // namespace nametable
