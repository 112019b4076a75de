#pragma once
// CGlyphPage: a folder of icons, one glyph per label, one picture file per drawn size of it. A
// file's label is its name up to the last '.', cut before the last '-' (play-32.png is a frame of
// "play"). A name matches a label ignoring case (ASCII), also with its spaces read as '_'.
// CGlyphPageList: the pages of a resource folder, found by their folder names ignoring case.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/OrlamoImage.h"
#include "ui/Glyph.h"

// A glyph scaled to a size and tinted, kept for the next request.
struct CBufferedGlyph {
  COrlamoImage image;
  std::string name;
  CColour8 colour;
};

char UnderscoreToSpace(char c);
char SpaceToUnderscore(char c);

class CGlyphPage {
 public:
  // An empty page for the folder.
  explicit CGlyphPage(const std::filesystem::path& folder);
  CGlyphPage(const CGlyphPage&) = delete;
  CGlyphPage& operator=(const CGlyphPage&) = delete;

  // Lists the folder's files (sorted by name) and adds each; pictures are read on first use.
  void Load();
  // Adds one file as the next entry: a frame of the glyph of its label, made when there is none.
  void LoadFile(const std::filesystem::path& file);

  // The glyph of the file at that position (a glyph of n files stands n times), or null.
  CGlyph* GetItem(unsigned int index) const;
  // The first glyph whose label matches the name, or null.
  CGlyph* GetItem(const std::string& name) const;
  bool Contains(const std::string& name) const { return GetItem(name) != nullptr; }
  // False when no glyph matches (the target is then left alone); else the glyph's copying Get.
  bool Get(COrlamoImage& target, const std::string& name, unsigned int size) const;
  // False when no glyph matches; else the glyph's frame for the size, possibly null.
  bool Get(const COrlamoImage** frame, const std::string& name, unsigned int size) const;

  // The folder's name.
  std::string GetLabel() const;
  const std::filesystem::path& GetPath() const { return m_path; }
  // The number of entries, that is of files.
  unsigned int GetCount() const { return static_cast<unsigned int>(m_list.size()); }

  // The glyph's frame for glyph_size scaled (bilinear) to width x height and, unless the colour is
  // transparent black, tinted keeping each pixel's alpha; kept by name, size and colour.
  bool GenerateBuffered(COrlamoImage& target, const std::string& name, unsigned int width, unsigned int height,
                        const CColour8& colour, unsigned int glyph_size);
  void FlushBuffer() { m_buffered.clear(); }

 private:
  std::vector<CGlyph*> m_list;
  std::vector<std::unique_ptr<CGlyph>> m_owned;  // each glyph of the list once
  std::vector<CBufferedGlyph> m_buffered;
  std::filesystem::path m_path;
};

class CGlyphPageList {
 public:
  // The first page whose folder name matches ignoring case (no '_' rule), or null.
  CGlyphPage* GetItem(const std::string& name) const;
  CGlyphPage* GetItem(unsigned int index) const;
  unsigned int GetCount() const { return static_cast<unsigned int>(m_pages.size()); }
  // Adds the page and lists its files.
  void Load(const std::filesystem::path& folder);
  // Loads a page for every sub-folder, sorted by name; a folder named like a page already listed
  // is left out (logged under the source), so one name is always one folder.
  void LoadSubFolders(const std::filesystem::path& folder, const std::string& source);
  // The load report: the number of pages, then a line a page.
  void PrintLog(const std::string& source) const;
  void Clear() { m_pages.clear(); }

 private:
  std::vector<std::unique_ptr<CGlyphPage>> m_pages;
};
