#pragma once
// One gobo library folder as the interface reads it: silently, its gobos sorted by file name.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "personality/BaseGobo.h"
#include "proxy/PrxGobo.h"

class CPrxGoboManager;

class CPrxGoboLibrary : public CBaseGoboLibrary {
 public:
  // Stores the folder and reads it.
  CPrxGoboLibrary(CPrxGoboManager* manager, const std::filesystem::path& folder);
  ~CPrxGoboLibrary() override;

  void Load();

  uint32_t GetCount() const { return static_cast<uint32_t>(m_gobos.size()); }
  CPrxGobo* GetItem(uint32_t index) const;
  // First gobo whose label equals the text ignoring ASCII case.
  CPrxGobo* GetItem(const std::string& label) const;
  int32_t IndexOf(const CPrxGobo* gobo) const;
  // First gobo whose tag the text is, ignoring ASCII case.
  int32_t IndexOf(const std::string& tag) const;
  int32_t GetIndex() const;
  CPrxGoboManager* GetManager() const { return m_manager; }

 private:
  void Clear();

  std::vector<std::unique_ptr<CPrxGobo>> m_gobos;
  CPrxGoboManager* m_manager;
};
