#pragma once
// The trace-name tables of recipients and commands, sorted by number.
#include "core/CmdCommand.h"

#include <span>
#include <string_view>

namespace cmdnames {

struct TEntry {
  std::uint32_t number;
  std::string_view name;
};

std::span<const TEntry> Recepients();
std::span<const TEntry> Commands();

}  // namespace cmdnames
