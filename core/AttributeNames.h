#pragma once
// The name tables of attributes and parts.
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

}  // namespace vocabulary
