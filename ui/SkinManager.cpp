/*
 * Answers picture requests from a list of pages: PageFor picks one page by name, and the Get
 * overloads ask that page for the size. Load has to run first, for without pages a request fails.
 */
#include "ui/SkinManager.h"

#include "ui/ToolkitServices.h"


CSkinManager& CSkinManager::Instance() {
  static CSkinManager instance;
  return instance;
}

void CSkinManager::Load() { Load(std::filesystem::path(toolkit::GetPathResourcesSpecific()) / "skin"); }

void CSkinManager::Load(const std::filesystem::path& folder) {
  toolkit::Log("SkinManager", "Loading from \"" + folder.string() + "\"", 1);
  // The common page goes in first, because PageFor falls back on position 0.
  m_pages.Load(folder);
  m_pages.LoadSubFolders(folder, "SkinManager");
  PrintLog();
}

const CGlyphPage* CSkinManager::PageFor(const std::string& name) const {
  const CGlyphPage* skin = m_pages.GetItem(m_skin);
  // The fallback is per picture, so a skin may hold just the pictures it changes.
  if (skin && skin->GetItem(name)) return skin;
  return m_pages.GetItem(0u);
}

bool CSkinManager::Get(COrlamoImage& target, const std::string& name, unsigned int size) const {
  const CGlyphPage* page = PageFor(name);
  return page && page->Get(target, name, size);
}

bool CSkinManager::Get(const COrlamoImage** frame, const std::string& name, unsigned int size) const {
  const CGlyphPage* page = PageFor(name);
  return page && page->Get(frame, name, size);
}

COrlamoImage CSkinManager::Get(const std::string& name, unsigned int size) const {
  COrlamoImage picture;
  Get(picture, name, size);
  return picture;
}
