/*
 * Splits a version text into three numbers, writes them back with dots and orders versions by
 * major, then minor, then build.
 */
#include "core/Version.h"

#include <tuple>

#include "core/Scan.h"

namespace {

void ReadField(const std::string& field, uint32_t& out) {
  // The result can be ignored because the members already start at 0.
  if (!field.empty()) scan::Unsigned(field, out);
}

}  // namespace

CVersion::CVersion(const std::string& text) {
  const std::size_t first = text.find('.');
  // Read before the dot check, so that "7" still gives 7.0.0.
  ReadField(text.substr(0, first), m_major);
  if (first == std::string::npos) return;
  const std::size_t second = text.find('.', first + 1);
  if (second == std::string::npos) {
    ReadField(text.substr(first + 1), m_minor);
    return;
  }
  ReadField(text.substr(first + 1, second - first - 1), m_minor);
  ReadField(text.substr(second + 1), m_build);
}

std::string CVersion::GetString() const {
  return std::to_string(m_major) + "." + std::to_string(m_minor) + "." + std::to_string(m_build);
}

bool CVersion::operator>(const CVersion& other) const {
  // Compares numbers, not text: 1.10.0 is greater than 1.9.5 because 10 > 9.
  return std::tie(m_major, m_minor, m_build) > std::tie(other.m_major, other.m_minor, other.m_build);
}

bool CVersion::operator>=(const CVersion& other) const {
  return std::tie(m_major, m_minor, m_build) >= std::tie(other.m_major, other.m_minor, other.m_build);
}

bool CVersion::operator<=(const CVersion& other) const {
  return std::tie(m_major, m_minor, m_build) <= std::tie(other.m_major, other.m_minor, other.m_build);
}
