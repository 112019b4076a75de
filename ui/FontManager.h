#pragma once
// The fonts: starts SDL2_ttf and lists the font files of the shared resources folder "fonts".
// Still missing: opening the fonts and rendering text.
#include <filesystem>
#include <vector>

class CFontManager {
 public:
  static CFontManager& Instance();
  ~CFontManager();
  CFontManager(const CFontManager&) = delete;
  CFontManager& operator=(const CFontManager&) = delete;

  // Lists the font files again (".ttf" and ".otf").
  void Load();
  const std::vector<std::filesystem::path>& GetFiles() const { return m_files; }
  bool IsStarted() const { return m_started; }

 private:
  CFontManager();
  std::vector<std::filesystem::path> m_files;
  bool m_started = false;
};
