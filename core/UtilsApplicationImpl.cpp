/*
 * Collects local addresses one by one in arrival order, so that callers can list them by index or
 * ask whether a given address belongs to this machine.
 */
#include "core/UtilsApplicationImpl.h"

#include <algorithm>

#include "core/Log.h"

void CUtilsApplicationImpl::AddNewIP(const std::string& text) {
  if (text == "127.0.0.1" || text == "0.0.0.0" || text.starts_with("169.254")) return;
  CIpAddress address;
  if (!address.Parse(text)) return;
  // Stops a repeated address from being stored and logged again.
  if (std::find(m_addresses.begin(), m_addresses.end(), address) != m_addresses.end()) return;
  m_addresses.push_back(address);
  core::Log("CUtilsApplicationImpl", "Found local IP: " + text, m_quiet ? 3 : 0);
}

// Ports are ignored, so a peer's address matches whatever port it carries.
bool CUtilsApplicationImpl::IsLocalIpAddress(const CIpAddress& address) const {
  return std::any_of(m_addresses.begin(), m_addresses.end(),
                     [&](const CIpAddress& cached) { return CIpAddress::EqualsIgnoringPort(cached, address); });
}

CIpAddress CUtilsApplicationImpl::GetCashedIpAddress(unsigned int index) const {
  return index < m_addresses.size() ? m_addresses[index] : CIpAddress();
}
