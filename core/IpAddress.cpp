/*
 * Converts an IPv4 address between its four bytes, a single 32-bit number and dotted text, and
 * derives netmasks and broadcast addresses. Parse has Validate check the shape first, so its field
 * loop reads the numbers without testing for errors. Both regular expressions are compiled on
 * first use and shared by later calls.
 */
#include "core/IpAddress.h"

#include <charconv>
#include <regex>

namespace {

const std::regex& Pattern() {
  static const std::regex pattern(CIpAddress::c_regex_pattern);
  return pattern;
}

const std::regex& PatternWithPort() {
  static const std::regex pattern(CIpAddress::c_regex_pattern_with_port);
  return pattern;
}

}  // namespace

uint32_t CIpAddress::GetIp() const {
  return (static_cast<uint32_t>(m_bytes[0]) << 24) | (static_cast<uint32_t>(m_bytes[1]) << 16) |
         (static_cast<uint32_t>(m_bytes[2]) << 8) | static_cast<uint32_t>(m_bytes[3]);
}

void CIpAddress::SetIp(uint32_t ip) {
  m_bytes = {static_cast<uint8_t>(ip >> 24), static_cast<uint8_t>(ip >> 16), static_cast<uint8_t>(ip >> 8),
             static_cast<uint8_t>(ip)};
}

bool CIpAddress::Validate(const std::string& text) {
  return std::regex_match(text, Pattern()) || std::regex_match(text, PatternWithPort());
}

bool CIpAddress::Parse(const std::string& text) {
  if (!Validate(text)) return false;
  *this = CIpAddress();
  std::size_t start = 0;
  for (int field = 0; field < 5; ++field) {
    std::size_t end = text.find_first_of(".:", start);
    if (end == std::string::npos) end = text.size();
    uint32_t value = 0;
    std::from_chars(text.data() + start, text.data() + end, value);
    if (field < 4)
      m_bytes[static_cast<std::size_t>(field)] = static_cast<uint8_t>(value);
    else
      m_port = static_cast<uint16_t>(value);
    // Without a port the text ends at the fourth number, and m_port keeps the 0 from the reset
    // above.
    if (end == text.size()) break;
    start = end + 1;
  }
  return true;
}

std::string CIpAddress::GetStringWithoutPort() const {
  return std::to_string(m_bytes[0]) + "." + std::to_string(m_bytes[1]) + "." + std::to_string(m_bytes[2]) + "." +
         std::to_string(m_bytes[3]);
}

std::string CIpAddress::GetString() const { return GetStringWithoutPort() + ":" + std::to_string(m_port); }

CIpAddress CIpAddress::CreateMask(const CIpAddress& address) {
  return address.m_bytes[0] >= 128 && address.m_bytes[0] <= 191 ? c_mask_class_b : c_mask_class_c;
}

CIpAddress CIpAddress::GetMaskedBroadcast(const CIpAddress& address, const CIpAddress& mask) {
  CIpAddress result = address;
  result.m_bytes[3] = 255;
  if (mask.m_bytes[2] == 0) {
    result.m_bytes[2] = 255;
    if (mask.m_bytes[1] == 0) result.m_bytes[1] = 255;
  }
  return result;
}
