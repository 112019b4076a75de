#include "ui/FontManager.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "app/App.h"
#include "core/Files.h"

CFontManager& CFontManager::Instance() {
  static CFontManager instance;
  return instance;
}

CFontManager::CFontManager() {
  m_started = TTF_Init() == 0;
  if (!m_started) CApp::Log("Font", std::string("TTF_Init failed: ") + TTF_GetError(), 1);
}

CFontManager::~CFontManager() {
  if (m_started) TTF_Quit();
}

void CFontManager::Load() {
  const std::filesystem::path folder = std::filesystem::path(CApp::GetPathResourcesShared()) / "fonts";
  m_files.clear();
  tvar::GetFilenames(folder, "ttf", m_files, true);
  tvar::GetFilenames(folder, "otf", m_files, true);
  std::sort(m_files.begin(), m_files.end());
}
