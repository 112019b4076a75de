#pragma once
// The name tables of attributes and parts, and the name comparison of every reverse look-up of
// the fixture vocabulary.
#include <span>
#include <string_view>

#include "core/Attribute.h"

namespace vocabulary {

struct TAttributeRow {
  std::string_view name;
  std::string_view shortName;
  std::string_view function;
  TPart part;
};

struct TPartRow {
  std::string_view name;
  TAttribute first;
};

// Indexed by value: attributes 0..60, parts 0..23.
std::span<const TAttributeRow> Attributes();
std::span<const TPartRow> Parts();

// Same length and equal after ASCII upper-casing; nothing else is normalised.
bool SameName(std::string_view a, std::string_view b);

}  // namespace vocabulary
