#pragma once
// The interface thread's own read-only catalogue of gobo libraries. Gobos are not mirrored: the
// engine reads the same folders into its own catalogue and the two agree only on gobo tags.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "personality/BaseGobo.h"
#include "proxy/PrxGobo.h"
#include "proxy/PrxGoboLibrary.h"

class CProxy;

class CPrxGoboManager : public CBaseGoboManager {
 public:
  // Reads the shared resources' "glyphs/gobo" at once.
  explicit CPrxGoboManager(CProxy* proxy);
  // Reads the libraries directly in `root` at once.
  CPrxGoboManager(CProxy* proxy, const std::filesystem::path& root);
  ~CPrxGoboManager() override;

  void Load();
  void Load(const std::filesystem::path& root);

  uint32_t GetCount() const { return static_cast<uint32_t>(m_libraries.size()); }
  CPrxGoboLibrary* GetItem(uint32_t index) const;
  // First library whose label equals the text ignoring ASCII case.
  CPrxGoboLibrary* GetItem(const std::string& label) const;
  CPrxGoboLibrary* GetItemPrefix(const std::string& prefix) const;
  // Resolves a gobo tag; null when its prefix or label matches nothing.
  CPrxGobo* StringToGobo(const std::string& tag) const;
  // The gobo's tag; empty for null.
  static std::string GoboToString(const CPrxGobo* gobo);
  int32_t IndexOf(const CPrxGoboLibrary* library) const;
  // Found in the library with the prefix "GB_" when it exists.
  CPrxGobo* GetGoboOpen() const { return m_open; }
  CPrxGobo* GetGoboClosed() const { return m_closed; }
  CPrxGobo* GetGoboUnknown() const { return m_unknown; }
  CProxy* GetProxy() const { return m_proxy; }

 private:
  void Clear();

  std::vector<std::unique_ptr<CPrxGoboLibrary>> m_libraries;
  CProxy* m_proxy;
  CPrxGobo* m_open = nullptr;
  CPrxGobo* m_closed = nullptr;
  CPrxGobo* m_unknown = nullptr;
};
