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
  virtual void SetInvertPan(bool invert) { m_invert_pan = invert; }
  virtual void SetInvertTilt(bool invert) { m_invert_tilt = invert; }
  virtual void SetSwapPanTilt(bool swap) { m_swap_pan_tilt = swap; }
  virtual void SetVirtualDimmer(bool virtualDimmer) { m_virtual_dimmer = virtualDimmer; }

  const CDmxAddress& GetAddress() const { return m_address; }
  bool GetInvertPan() const { return m_invert_pan; }
  bool GetInvertTilt() const { return m_invert_tilt; }
  bool GetSwapPanTilt() const { return m_swap_pan_tilt; }

 protected:
  CDmxAddress m_address{0, 1};
  bool m_invert_pan = false;
  bool m_invert_tilt = false;
  bool m_swap_pan_tilt = false;
  bool m_virtual_dimmer = false;
  std::string m_label;
};

class CBaseFixtureManager {
 public:
  static constexpr std::uint32_t c_max_fixtures = 512;
  static constexpr std::uint32_t c_filter_contains_all_universes = 0xFFFFFFFFu;

  // Bit u of the filter stands for universe u, taken modulo 32.
  bool GetFilterUniverse(unsigned int universe) const {
    return ((m_filter_universe >> (universe % 32)) & 1u) != 0;
  }

 protected:
  std::uint32_t m_filter_universe = c_filter_contains_all_universes;
};
