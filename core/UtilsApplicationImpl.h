#pragma once
// A cache of the machine's local IP addresses, kept by the framework for editions that need one.
#include <string>
#include <vector>

#include "core/IpAddress.h"

class CUtilsApplicationImpl {
 public:
  CUtilsApplicationImpl() = default;
  virtual ~CUtilsApplicationImpl() = default;

  virtual void ExploreInShell(const std::string& /*path*/) {}
  virtual void OpenInShell(const std::string& /*path*/) {}

  // Caches an address text unless it is loopback, 0.0.0.0, link-local or already cached.
  // A text that is not an address adds nothing.
  void AddNewIP(const std::string& text);
  bool IsLocalIpAddress(const CIpAddress& address) const;
  unsigned int GetCashedIpAddressCount() const { return static_cast<unsigned int>(m_addresses.size()); }
  // 0.0.0.0 port 0 for an index beyond the cache.
  CIpAddress GetCashedIpAddress(unsigned int index) const;

 private:
  std::vector<CIpAddress> m_addresses;
  bool m_quiet = false;
};
