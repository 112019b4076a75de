/*
 * Converts a connection to and from text and defines its equality and order, leaving the address
 * part to CIpAddress.
 */
#include "core/Connection.h"

#include <tuple>

std::string CConnection::GetString() const {
  const uint32_t ip = m_address.GetIp();
  if (ip == 0 || ip == 0xFFFFFFFFu) return "-";
  return m_address.GetStringWithoutPort() + ":" + static_cast<char>('A' + m_universe);
}

bool CConnection::Parse(const std::string& text) {
  const std::size_t colon = text.find(':');
  // Without a colon, or with nothing after it, the universe keeps its earlier value; ":C" gives
  // 'C' - 'A' = 2.
  if (colon != std::string::npos && colon + 1 < text.size()) {
    const char letter = text[colon + 1];
    m_universe = letter >= 'A' && letter <= 'I' ? static_cast<uint16_t>(letter - 'A') : 8;
  }
  // With no colon, npos as the length takes the whole text.
  return m_address.Parse(text.substr(0, colon));
}

bool CConnection::operator==(const CConnection& other) const {
  return CIpAddress::EqualsIgnoringPort(m_address, other.m_address) && m_universe == other.m_universe;
}

bool CConnection::operator<(const CConnection& other) const {
  return std::make_tuple(m_address.GetIp(), m_address.GetPort(), m_universe) <
         std::make_tuple(other.m_address.GetIp(), other.m_address.GetPort(), other.m_universe);
}
