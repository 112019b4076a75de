/*
 * Loads the gobo libraries below a root folder and resolves tags to gobos. Each Load drops the old
 * catalogue first, so library and gobo pointers do not survive it, then looks up three standard
 * gobos for quick access.
 */
#include "proxy/PrxGoboManager.h"

#include "app/App.h"
#include "core/AsciiCase.h"

CPrxGoboManager::CPrxGoboManager(CProxy* proxy) : m_proxy(proxy) { Load(); }

CPrxGoboManager::CPrxGoboManager(CProxy* proxy, const std::filesystem::path& root) : m_proxy(proxy) { Load(root); }

CPrxGoboManager::~CPrxGoboManager() { Clear(); }

void CPrxGoboManager::Clear() {
  // These point into the libraries and must not outlive them; they stay null if the next load
  // finds no match.
  m_open = m_closed = m_unknown = nullptr;
  while (!m_libraries.empty()) m_libraries.pop_back();
}

void CPrxGoboManager::Load() { Load(GetRootPath()); }

void CPrxGoboManager::Load(const std::filesystem::path& root) {
  Clear();
  std::vector<std::filesystem::path> entries = ListLibraries(root);
  if (entries.size() > c_max_library) entries.resize(c_max_library);
  // Each library reads its folder inside its constructor, before it is in the list, so its
  // GetIndex gives -1 during that time.
  for (const auto& entry : entries) m_libraries.push_back(std::make_unique<CPrxGoboLibrary>(this, entry));
  if (const CPrxGoboLibrary* standard = GetItemPrefix("GB_")) {
    m_closed = standard->GetItem(std::string("CLOSED"));
    m_open = standard->GetItem(std::string("OPEN"));
    m_unknown = standard->GetItem(std::string("UNKNOWN"));
  }
  CApp::Log("PrxGoboManager", std::to_string(GetCount()) + " libraries loaded", 1);
}

CPrxGoboLibrary* CPrxGoboManager::GetItem(uint32_t index) const {
  return index < m_libraries.size() ? m_libraries[index].get() : nullptr;
}

CPrxGoboLibrary* CPrxGoboManager::GetItem(const std::string& label) const {
  for (const auto& library : m_libraries) {
    if (EqualsIgnoringCase(library->GetLabel(), label)) return library.get();
  }
  return nullptr;
}

// If two libraries share a prefix, the first one in the list wins, and StringToGobo never looks
// into the second.
CPrxGoboLibrary* CPrxGoboManager::GetItemPrefix(const std::string& prefix) const {
  for (const auto& library : m_libraries) {
    if (EqualsIgnoringCase(library->GetPrefix(), prefix)) return library.get();
  }
  return nullptr;
}

CPrxGobo* CPrxGoboManager::StringToGobo(const std::string& tag) const {
  std::string prefix;
  std::string label;
  // The gobo OPEN in the library with prefix GB_ has the tag GB_OPEN, so the split must give GB_
  // and OPEN for both lookups to match. Neither lookup depends on ASCII case.
  SplitTag(tag, prefix, label);
  const CPrxGoboLibrary* library = GetItemPrefix(prefix);
  return library ? library->GetItem(label) : nullptr;
}

std::string CPrxGoboManager::GoboToString(const CPrxGobo* gobo) { return gobo ? gobo->GetTag() : std::string(); }

int32_t CPrxGoboManager::IndexOf(const CPrxGoboLibrary* library) const {
  for (std::size_t i = 0; i < m_libraries.size(); ++i) {
    if (m_libraries[i].get() == library) return static_cast<int32_t>(i);
  }
  return -1;
}
