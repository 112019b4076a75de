#include "ui/GlyphManager.h"

#include <filesystem>

#include "app/App.h"
#include "ui/ResourceFolders.h"

CGlyphManager& CGlyphManager::Instance() {
  static CGlyphManager instance;
  return instance;
}

void CGlyphManager::Load() {
  m_names = ui_detail::SubFolders(std::filesystem::path(CApp::GetPathResourcesShared()) / "glyphs");
}
