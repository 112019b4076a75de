#pragma once
// An IPv4 address with a port. The bytes are kept in network order: byte 0 is the first number of
// the dotted form.
#include <array>
#include <cstdint>
#include <string>

class CIpAddress {
 public:
  static const CIpAddress c_local_host;
  static const CIpAddress c_mask_class_a;
  static const CIpAddress c_mask_class_b;
  static const CIpAddress c_mask_class_c;
  // Matched against the whole text.
  static constexpr const char* c_regex_pattern =
      R"(\b(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.)"
      R"((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\b)";
  static constexpr const char* c_regex_pattern_with_port =
      R"(\b(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.)"
      R"((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\:)"
      R"(([0-9][0-9]?[0-9]?[0-9]?[0-9]?)\b)";

  constexpr CIpAddress() = default;
  constexpr CIpAddress(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint16_t port = 0)
      : m_bytes{b0, b1, b2, b3}, m_port(port) {}

  // The four bytes as one number, byte 0 most significant.
  uint32_t GetIp() const;
  void SetIp(uint32_t ip);
  uint16_t GetPort() const { return m_port; }
  void SetPort(uint16_t port) { m_port = port; }
  // Byte 0..3 in dotted order; 0 beyond.
  uint8_t GetByte(unsigned index) const { return index < 4 ? m_bytes[index] : 0; }
  void SetByte(unsigned index, uint8_t value) {
    if (index < 4) m_bytes[index] = value;
  }

  bool operator==(const CIpAddress& other) const = default;
  static bool EqualsIgnoringPort(const CIpAddress& a, const CIpAddress& b) { return a.m_bytes == b.m_bytes; }

  // Whole text is an address, with or without ":port".
  static bool Validate(const std::string& text);
  // Fills the address from a text that Validate accepts; otherwise leaves it and returns false.
  bool Parse(const std::string& text);

  // "%u.%u.%u.%u:%u" of the four bytes and the port.
  std::string GetString() const;
  // "%u.%u.%u.%u" of the four bytes.
  std::string GetStringWithoutPort() const;

  // Class B mask for first bytes 128..191, class C for every other.
  static CIpAddress CreateMask(const CIpAddress& address);
  static CIpAddress GetMaskedBroadcast(const CIpAddress& address, const CIpAddress& mask);

 private:
  std::array<uint8_t, 4> m_bytes{};
  uint16_t m_port = 0;
};

inline constexpr CIpAddress CIpAddress::c_local_host{127, 0, 0, 1};
inline constexpr CIpAddress CIpAddress::c_mask_class_a{255, 0, 0, 0};
inline constexpr CIpAddress CIpAddress::c_mask_class_b{255, 255, 0, 0};
inline constexpr CIpAddress CIpAddress::c_mask_class_c{255, 255, 255, 0};
