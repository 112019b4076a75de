#pragma once
// A network address with port plus a universe, written with the universe as a letter
// ("192.168.1.20:B" is universe 1).
#include <cstdint>
#include <string>

#include "core/IpAddress.h"

class CConnection {
 public:
  CConnection() = default;
  explicit CConnection(const CIpAddress& address) : m_address(address) {}
  explicit CConnection(const std::string& text) { Parse(text); }

  const CIpAddress& GetIp() const { return m_address; }
  void SetIp(const CIpAddress& address) { m_address = address; }
  uint16_t GetUniverse() const { return m_universe; }
  void SetUniverse(uint16_t universe) { m_universe = universe; }

  // "-" for 0.0.0.0 and 255.255.255.255; the port is not written.
  std::string GetString() const;
  // "address[:letter]"; letters A..I give universes 0..8, any other letter 8. The universe is set
  // even when the address part fails; returns whether the address read.
  bool Parse(const std::string& text);

  // The port plays no part in equality.
  bool operator==(const CConnection& other) const;
  bool operator!=(const CConnection& other) const { return !(*this == other); }
  // By address, then port, then universe.
  bool operator<(const CConnection& other) const;

 private:
  CIpAddress m_address;
  uint16_t m_universe = 0;
};
