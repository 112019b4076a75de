#include "ui/SkinManager.h"

#include <algorithm>
#include <filesystem>

#include "app/App.h"
#include "ui/ResourceFolders.h"

CSkinManager& CSkinManager::Instance() {
  static CSkinManager instance;
  return instance;
}

void CSkinManager::Load() {
  m_names = ui_detail::SubFolders(std::filesystem::path(CApp::GetPathResourcesSpecific()) / "skin");
}

bool CSkinManager::SetSkin(const std::string& name) {
  if (std::find(m_names.begin(), m_names.end(), name) == m_names.end()) return false;
  m_current = name;
  return true;
}
