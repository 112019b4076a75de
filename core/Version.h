#pragma once
// A program or library version: major.minor.build, compared number by number.
#include <cstdint>
#include <string>

class CVersion {
 public:
  CVersion() = default;
  CVersion(uint32_t major, uint32_t minor, uint32_t build) : m_major(major), m_minor(minor), m_build(build) {}
  // Fields split at the first two dots, each read like "%u"; what does not read stays 0.
  explicit CVersion(const std::string& text);

  uint32_t GetMajor() const { return m_major; }
  uint32_t GetMinor() const { return m_minor; }
  uint32_t GetBuild() const { return m_build; }

  // "%u.%u.%u".
  std::string GetString() const;

  bool operator==(const CVersion& other) const = default;
  bool operator>(const CVersion& other) const;
  bool operator>=(const CVersion& other) const;
  bool operator<=(const CVersion& other) const;

 private:
  uint32_t m_major = 0;
  uint32_t m_minor = 0;
  uint32_t m_build = 0;
};
