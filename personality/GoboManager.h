#pragma once
// The engine's read-only catalogue of gobo libraries, read once at start-up from "glyphs/gobo".
// It is no engine part: it receives no commands; gobos leave it only as their tags.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "personality/BaseGobo.h"
#include "personality/Gobo.h"
#include "personality/GoboLibrary.h"

class CEnginePart;

class CGoboManager : public CBaseGoboManager {
 public:
  explicit CGoboManager(CEnginePart* engine) : m_engine(engine) {}
  ~CGoboManager() override;

  // Reads every library below the shared resources' "glyphs/gobo".
  void Load();
  // Reads every library directly in `root`, replacing what was held.
  void Load(const std::filesystem::path& root);

  uint32_t GetCount() const { return static_cast<uint32_t>(m_libraries.size()); }
  CGoboLibrary* GetItem(uint32_t index) const;
  // First library whose label equals the text ignoring ASCII case.
  CGoboLibrary* GetItem(const std::string& label) const;
  CGoboLibrary* GetItem(const CGobo* gobo) const;
  CGoboLibrary* GetItemPrefix(const std::string& prefix) const;
  // Resolves a gobo tag; null when its prefix or label matches nothing.
  CGobo* GetItemGobo(const std::string& tag) const;
  // "OPEN" of the library labelled exactly "Standard".
  CGobo* GetItemDefault() const;
  CGobo* GetGoboOpen() const { return m_open; }
  CGobo* GetGoboClosed() const { return m_closed; }
  CGobo* GetGoboUnknown() const { return m_unknown; }
  uint32_t GetCountGobos() const;
  int32_t IndexOf(const CGoboLibrary* library) const;
  CEnginePart* GetEngine() const { return m_engine; }

 private:
  void Clear();
  CGoboLibrary* GetStandard() const;

  std::vector<std::unique_ptr<CGoboLibrary>> m_libraries;
  CGobo* m_open = nullptr;
  CGobo* m_closed = nullptr;
  CGobo* m_unknown = nullptr;
  CEnginePart* m_engine;
};
