#pragma once
// CSkinManager: the pictures that give the program its look (button faces, the keyboard, cursor
// shapes), from the edition's resources folder "skin". Its pictures form the common page; each
// sub-folder is a skin. A request is answered from the selected skin, else from the common page.
#include <filesystem>
#include <string>

#include "core/OrlamoImage.h"
#include "ui/GlyphPage.h"

class CSkinManager {
 public:
  // The program's one skin manager (the frame's skin manager static).
  static CSkinManager& Instance();
  CSkinManager() = default;
  CSkinManager(const CSkinManager&) = delete;
  CSkinManager& operator=(const CSkinManager&) = delete;

  // Loads the common page and a page for every skin of the edition's "skin" folder, or of the
  // given folder, then the load report.
  void Load();
  void Load(const std::filesystem::path& folder);
  // Drops every page.
  void Clear() { m_pages.Clear(); }
  // Selects the skin to look in first, by folder name ignoring case; it need not exist.
  void SetSkin(const std::string& name) { m_skin = name; }
  const std::string& GetSkin() const { return m_skin; }
  // The page of that name ("skin" for the common page) or position, or null.
  CGlyphPage* GetItem(const std::string& name) const { return m_pages.GetItem(name); }
  CGlyphPage* GetItem(unsigned int index) const { return m_pages.GetItem(index); }

  // The picture nearest in width to the size, copied into the target; false (target unchanged)
  // when neither the selected skin nor the common page has it.
  bool Get(COrlamoImage& target, const std::string& name, unsigned int size) const;
  // The same as a frame owned by the page, valid until the program ends.
  bool Get(const COrlamoImage** frame, const std::string& name, unsigned int size) const;
  // A new picture; empty when missing.
  COrlamoImage Get(const std::string& name, unsigned int size) const;

  void PrintLog() const { m_pages.PrintLog("SkinManager"); }
  static char UnderscoreToSpace(char c) { return ::UnderscoreToSpace(c); }
  static char SpaceToUnderscore(char c) { return ::SpaceToUnderscore(c); }

 private:
  // The selected skin when it has the picture, else the common page; null without pages.
  const CGlyphPage* PageFor(const std::string& name) const;

  CGlyphPageList m_pages;  // the common page first
  std::string m_skin = "orlamo";
};
