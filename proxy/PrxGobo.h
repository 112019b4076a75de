#pragma once
// One gobo of the interface's own catalogue; its picture is read on first use.
#include <cstdint>
#include <filesystem>
#include <string>

#include "personality/BaseGobo.h"

class CPrxGoboLibrary;

class CPrxGobo : public CBaseGobo {
 public:
  CPrxGobo(CPrxGoboLibrary* library, const std::filesystem::path& path) : CBaseGobo(path), m_library(library) {}

  // The library prefix followed by the label, upper-cased; empty without a library.
  std::string GetTag() const;
  CPrxGoboLibrary* GetLibrary() const { return m_library; }
  int32_t GetIndex() const;

 private:
  CPrxGoboLibrary* m_library;
};
