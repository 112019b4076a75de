/*
 * Converts a DMX address between its stored fields and its text form.
 */
#include "core/DmxAddress.h"

#include "core/Lexical.h"

void CDmxAddress::Load(const std::string& text) {
  constexpr int c_max_fields = 5;
  std::size_t start = 0;
  for (int field = 0; field < c_max_fields; ++field) {
    std::size_t end = text.find_first_of(".:", start);
    const std::string field_text = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Runs for fields after the second too, so an unreadable third field throws although its value
    // is not stored.
    const uint32_t value = lexical::ToUInt32(field_text);
    // The cast keeps 8 bits, so "0" wraps to universe 255 and "257" gives 0.
    if (field == 0) m_universe = static_cast<uint8_t>(value - 1);
    if (field == 1) m_channel = static_cast<uint16_t>(value);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

std::string CDmxAddress::GetString() const {
  return std::to_string(static_cast<unsigned>(m_universe) + 1) + ":" + std::to_string(m_channel);
}
