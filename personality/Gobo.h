#pragma once
// One gobo of the engine's catalogue.
#include <cstdint>
#include <filesystem>
#include <string>

#include "personality/BaseGobo.h"

class CGoboLibrary;

class CGobo : public CBaseGobo {
 public:
  CGobo(CGoboLibrary* library, const std::filesystem::path& path) : CBaseGobo(path), m_library(library) {}

  // The library prefix followed by the label, upper-cased; empty without a library.
  std::string GetTag() const;
  CGoboLibrary* GetLibrary() const { return m_library; }
  int32_t GetIndex() const;

 private:
  CGoboLibrary* m_library;
};
