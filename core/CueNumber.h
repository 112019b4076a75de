#pragma once
// A cue number "major.minor".
#include <cstdint>
#include <string>

class CCueNumber {
 public:
  CCueNumber() = default;
  CCueNumber(uint16_t major, uint16_t minor) : m_major(major), m_minor(minor) {}
  // "major[.minor[.ignored]]", each part read like "%u"; what does not read is 0.
  explicit CCueNumber(const std::string& text) { Parse(text); }

  uint16_t GetMajor() const { return m_major; }
  uint16_t GetMinor() const { return m_minor; }

  // Reads a one-based text into the zero-based value (16-bit wrap: "5" gives 4.65535).
  void ParseOneBased(const std::string& text);

  bool operator==(const CCueNumber& other) const = default;
  bool operator>=(const CCueNumber& other) const;
  bool operator>(const CCueNumber& other) const;
  bool operator<=(const CCueNumber& other) const;

 private:
  void Parse(const std::string& text);

  uint16_t m_major = 0;
  uint16_t m_minor = 0;
};
