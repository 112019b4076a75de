/*
 * Builds the catalogue in one pass over the root folder, one library for each entry, and then
 * resolves tags and labels by scanning the libraries in that order, so the first match wins. The
 * manager owns the libraries and they own their gobos; every pointer handed out lasts until the
 * next Load or the destructor. Three gobos of the standard library are looked up once after
 * loading and kept as shortcuts.
 */
#include "personality/GoboManager.h"

#include "app/App.h"
#include "core/AsciiCase.h"

CGoboManager::~CGoboManager() { Clear(); }

void CGoboManager::Clear() {
  // These point into gobos the libraries own, so they are reset before the libraries go.
  m_open = m_closed = m_unknown = nullptr;
  while (!m_libraries.empty()) m_libraries.pop_back();
}

void CGoboManager::Load() { Load(GetRootPath()); }

void CGoboManager::Load(const std::filesystem::path& root) {
  CApp::Log("GoboManager", "Loading gobos from \"" + root.string() + "\"", 1);
  Clear();
  std::vector<std::filesystem::path> entries = ListLibraries(root);
  if (entries.size() > c_max_library) {
    CApp::Log("GoboManager",
              "The maximum number of gobo libaries is " + std::to_string(c_max_library) +
                  ".\nTherefor one or more libaries are not loaded from \"" + root.string() + "\".",
              1);
    // Libraries beyond the limit are dropped from the end of the listing, before any of them is
    // read.
    entries.resize(c_max_library);
  }
  for (const auto& entry : entries) {
    auto library = std::make_unique<CGoboLibrary>(this);
    library->SetPath(entry);
    library->Load();
    // Added whether or not its text could be read, so a library without gobos still takes an index
    // and counts in the log. Until this line its GetIndex gives -1.
    m_libraries.push_back(std::move(library));
  }
  // Without a standard library the three stay null, as Clear left them. The label look-up ignores
  // case, so the mixed spelling here does not matter.
  if (CGoboLibrary* standard = GetStandard()) {
    m_closed = standard->GetItem(std::string("closed"));
    m_open = standard->GetItem(std::string("OPEN"));
    m_unknown = standard->GetItem(std::string("UNKNOWN"));
  }
  CApp::Log("GoboManager",
            std::to_string(GetCount()) + " libraries loaded (" + std::to_string(GetCountGobos()) + " gobos)", 1);
}

CGoboLibrary* CGoboManager::GetItem(uint32_t index) const {
  return index < m_libraries.size() ? m_libraries[index].get() : nullptr;
}

CGoboLibrary* CGoboManager::GetItem(const std::string& label) const {
  for (const auto& library : m_libraries) {
    if (EqualsIgnoringCase(library->GetLabel(), label)) return library.get();
  }
  return nullptr;
}

CGoboLibrary* CGoboManager::GetItem(const CGobo* gobo) const {
  for (const auto& library : m_libraries) {
    if (library->IndexOf(gobo) >= 0) return library.get();
  }
  return nullptr;
}

CGoboLibrary* CGoboManager::GetItemPrefix(const std::string& prefix) const {
  for (const auto& library : m_libraries) {
    if (EqualsIgnoringCase(library->GetPrefix(), prefix)) return library.get();
  }
  return nullptr;
}

// Only the first library bearing the prefix is searched: when the label is not in it, the result
// is null even if a later library shares the prefix and has that label.
CGobo* CGoboManager::GetItemGobo(const std::string& tag) const {
  std::string prefix;
  std::string label;
  SplitTag(tag, prefix, label);
  const CGoboLibrary* library = GetItemPrefix(prefix);
  return library ? library->GetItem(label) : nullptr;
}

CGoboLibrary* CGoboManager::GetStandard() const {
  for (const auto& library : m_libraries) {
    // An exact comparison, unlike the look-up by label: "standard" would not match here.
    if (library->GetLabel() == "Standard") return library.get();
  }
  return nullptr;
}

CGobo* CGoboManager::GetItemDefault() const {
  const CGoboLibrary* standard = GetStandard();
  return standard ? standard->GetItem(std::string("OPEN")) : nullptr;
}

uint32_t CGoboManager::GetCountGobos() const {
  uint32_t count = 0;
  for (const auto& library : m_libraries) count += library->GetCount();
  return count;
}

// Compares addresses, so null or a library of another manager gives -1.
int32_t CGoboManager::IndexOf(const CGoboLibrary* library) const {
  for (std::size_t i = 0; i < m_libraries.size(); ++i) {
    if (m_libraries[i].get() == library) return static_cast<int32_t>(i);
  }
  return -1;
}
