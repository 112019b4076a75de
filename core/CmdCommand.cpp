/*
 * Translates recipient and command numbers to trace names and back, both vocabularies sharing one
 * pair of table lookups.
 */
#include "core/CmdCommand.h"

#include <algorithm>

#include "core/CmdCommandNames.h"

namespace {

std::string NameOf(std::span<const cmdnames::TEntry> table, std::uint32_t number) {
  // The binary search needs the table sorted by ascending number. For an unnamed number such as
  // command 60 it stops at the next higher entry or the end, hence the equality check.
  auto it = std::lower_bound(table.begin(), table.end(), number,
                             [](const cmdnames::TEntry& e, std::uint32_t n) { return e.number < n; });
  if (it != table.end() && it->number == number) return std::string(it->name);
  return "Unknown";
}

std::optional<std::uint32_t> NumberOf(std::span<const cmdnames::TEntry> table,
                                      std::string_view name) {
  // Scans in turn because the order is by number, not name; of duplicate names, the first wins.
  for (const cmdnames::TEntry& e : table) {
    if (e.name == name) return e.number;
  }
  return std::nullopt;
}

}  // namespace

std::string CmdRecepientToString(TCmdRecepient recepient) {
  return NameOf(cmdnames::Recepients(), recepient);
}

std::string CmdCommandToString(TCmdCommand command) {
  return NameOf(cmdnames::Commands(), command);
}

std::optional<TCmdRecepient> StringToCmdRecepient(std::string_view name) {
  return NumberOf(cmdnames::Recepients(), name);
}

std::optional<TCmdCommand> StringToCmdCommand(std::string_view name) {
  return NumberOf(cmdnames::Commands(), name);
}
