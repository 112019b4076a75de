#include "core/UtilsApplicationImpl.h"

#include <algorithm>
#include <cctype>

#include "core/Log.h"

namespace {

bool IsLinkLocal(const std::string& text) {
  static const std::string prefix = "169.254";
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  });
}

}  // namespace

void CUtilsApplicationImpl::AddNewIP(const std::string& text) {
  if (text == "127.0.0.1" || text == "0.0.0.0" || IsLinkLocal(text)) return;
  CIpAddress address;
  if (!address.Parse(text)) return;
  if (std::find(m_addresses.begin(), m_addresses.end(), address) != m_addresses.end()) return;
  m_addresses.push_back(address);
  core::Log("CUtilsApplicationImpl", "Found local IP: " + text, m_quiet ? 3 : 0);
}

bool CUtilsApplicationImpl::IsLocalIpAddress(const CIpAddress& address) const {
  return std::any_of(m_addresses.begin(), m_addresses.end(),
                     [&](const CIpAddress& cached) { return CIpAddress::EqualsIgnoringPort(cached, address); });
}

CIpAddress CUtilsApplicationImpl::GetCashedIpAddress(unsigned int index) const {
  return index < m_addresses.size() ? m_addresses[index] : CIpAddress();
}
