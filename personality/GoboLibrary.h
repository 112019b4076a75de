#pragma once
// One gobo library folder as the engine reads it: its gobos stand in listing order, bmp files
// first, then gif, then jpg.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "personality/BaseGobo.h"
#include "personality/Gobo.h"

class CGoboManager;

class CGoboLibrary : public CBaseGoboLibrary {
 public:
  explicit CGoboLibrary(CGoboManager* manager) : m_manager(manager) {}
  ~CGoboLibrary() override;

  // Reads "library.txt" and lists the pictures; no picture is read.
  void Load();
  // The catalogue is read-only.
  void Save() {}

  uint32_t GetCount() const { return static_cast<uint32_t>(m_gobos.size()); }
  CGobo* GetItem(uint32_t index) const;
  // First gobo whose label equals the text ignoring ASCII case.
  CGobo* GetItem(const std::string& label) const;
  int32_t IndexOf(const CGobo* gobo) const;
  int32_t IndexOf(const std::string& label) const;
  int32_t GetIndex() const;
  CGoboManager* GetManager() const { return m_manager; }

 private:
  void Clear();

  std::vector<std::unique_ptr<CGobo>> m_gobos;
  CGoboManager* m_manager;
};
