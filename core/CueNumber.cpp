/*
 * Reads a dotted cue number into two 16-bit parts and orders such numbers by major part, then
 * minor.
 */
#include "core/CueNumber.h"

#include <tuple>

#include "core/Scan.h"

void CCueNumber::Parse(const std::string& text) {
  m_major = 0;
  m_minor = 0;
  uint32_t value = 0;
  const std::size_t dot = text.find('.');
  // Without a dot, substr(0, npos) takes the whole text. The cast keeps the low 16 bits, so 65537
  // becomes 1.
  if (scan::Unsigned(text.substr(0, dot), value)) m_major = static_cast<uint16_t>(value);
  if (dot == std::string::npos) return;
  const std::size_t next = text.find('.', dot + 1);
  // Stops before a second dot: "3.25.7" gives 25.
  const std::string minor = text.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
  if (scan::Unsigned(minor, value)) m_minor = static_cast<uint16_t>(value);
}

void CCueNumber::ParseOneBased(const std::string& text) {
  Parse(text);
  m_major = static_cast<uint16_t>(m_major - 1);
  m_minor = static_cast<uint16_t>(m_minor - 1);
}

bool CCueNumber::operator>=(const CCueNumber& other) const {
  // The minor part compares as a whole number, not as a decimal fraction, so 1.10 is above 1.9.
  return std::tie(m_major, m_minor) >= std::tie(other.m_major, other.m_minor);
}

bool CCueNumber::operator>(const CCueNumber& other) const {
  return std::tie(m_major, m_minor) > std::tie(other.m_major, other.m_minor);
}

bool CCueNumber::operator<=(const CCueNumber& other) const {
  return std::tie(m_major, m_minor) <= std::tie(other.m_major, other.m_minor);
}
