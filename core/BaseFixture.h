#pragma once
// The framework's base records of a patched fixture and of the fixture manager for the editions
// that play shows.
#include <cstdint>
#include <string>

#include "core/DmxAddress.h"

class CBaseFixture {
 public:
  static constexpr std::uint32_t c_max_subs = 192;

  CBaseFixture() = default;
  virtual ~CBaseFixture() = default;

  virtual void SetLabel(const std::string& label) { m_label = label; }
  virtual void SetAddress(const CDmxAddress& address) { m_address = address; }
  virtual void SetInvertPan(bool invert) { m_invertPan = invert; }
  virtual void SetInvertTilt(bool invert) { m_invertTilt = invert; }
  virtual void SetSwapPanTilt(bool swap) { m_swapPanTilt = swap; }
  virtual void SetVirtualDimmer(bool virtualDimmer) { m_virtualDimmer = virtualDimmer; }

  const CDmxAddress& GetAddress() const { return m_address; }
  bool GetInvertPan() const { return m_invertPan; }
  bool GetInvertTilt() const { return m_invertTilt; }
  bool GetSwapPanTilt() const { return m_swapPanTilt; }

 protected:
  CDmxAddress m_address{0, 1};
  bool m_invertPan = false;
  bool m_invertTilt = false;
  bool m_swapPanTilt = false;
  bool m_virtualDimmer = false;
  std::string m_label;
};

class CBaseFixtureManager {
 public:
  static constexpr std::uint32_t c_max_fixtures = 512;
  static constexpr std::uint32_t c_filter_contains_all_universes = 0xFFFFFFFFu;

  // Bit u of the filter stands for universe u, taken modulo 32.
  bool GetFilterUniverse(unsigned int universe) const {
    return ((m_filterUniverse >> (universe % 32)) & 1u) != 0;
  }

 protected:
  std::uint32_t m_filterUniverse = c_filter_contains_all_universes;
};
