/*
 * Maps between values and names in a table the caller supplies, where an entry's position is its
 * value.
 */
#include "core/NameTable.h"

#include <algorithm>

#include "core/AsciiCase.h"

namespace nametable {

std::string NameOf(std::span<const std::string_view> names, std::uint32_t value) {
  return value < names.size() ? std::string(names[value]) : std::string();
}

std::uint32_t ValueOf(std::span<const std::string_view> names, std::size_t tried,
                      std::string_view text, std::uint32_t fallback) {
  // Keeps the loop inside the table when the caller asks for more entries than it has.
  tried = std::min(tried, names.size());
  for (std::size_t i = 0; i < tried; ++i) {
    if (EqualsIgnoringCase(text, names[i])) return static_cast<std::uint32_t>(i);
  }
  return fallback;
}

}  // namespace nametable
