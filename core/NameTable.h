#pragma once
// Look-ups in the name tables of enumerations: a value's name, and a name's value found by
// comparing texts whole and ignoring ASCII case (EqualsIgnoringCase).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace nametable {

// The name of `value`; empty past the table.
std::string NameOf(std::span<const std::string_view> names, std::uint32_t value);

// The first of the first `tried` names that equals `text`, else `fallback`.
std::uint32_t ValueOf(std::span<const std::string_view> names, std::size_t tried,
                      std::string_view text, std::uint32_t fallback);

}  // namespace nametable
