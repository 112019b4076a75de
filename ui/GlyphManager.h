#pragma once
// CGlyphManager: the icon pages, one per sub-folder of the shared resources folder "glyphs", and
// the pictures widgets are made of, built from the page "display" and cached: frames in four
// states cut nine-slice fashion from corner and side pieces, filled frames, the caption frame, the
// edges of a grid, the striped graph backdrop. The pieces are white masks that widgets recolour.
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/OrlamoImage.h"
#include "ui/GlyphPage.h"

// A cached frame with the state it was built for.
struct CGlyphFrame {
  CGlyphFrame(const COrlamoImage& image, bool on, bool down) : image(image), on(on), down(down) {}
  COrlamoImage image;
  bool on;
  bool down;
};

// Frames built so far (every CreateFrame counts).
extern unsigned int g_glyph_debug;

class CGlyphManager {
 public:
  static constexpr size_t c_frame_cache_size = 150;
  static constexpr const char* c_page_display = "display";

  // The program's one glyph manager (the frame's glyph manager static).
  static CGlyphManager& Instance();
  CGlyphManager() = default;
  CGlyphManager(const CGlyphManager&) = delete;
  CGlyphManager& operator=(const CGlyphManager&) = delete;

  // Loads a page for every sub-folder of the shared resources' "glyphs", or of the given folder;
  // files directly in it belong to no page. Then the load report.
  void Load();
  void Load(const std::filesystem::path& folder);
  // Pages by folder name (ignoring case) or position; a glyph of a page; null when missing.
  CGlyphPage* GetItem(const std::string& page) const { return m_pages.GetItem(page); }
  CGlyphPage* GetItem(unsigned int index) const { return m_pages.GetItem(index); }
  CGlyph* GetItem(const std::string& page, const std::string& glyph) const;
  const std::filesystem::path& GetPath() const { return m_path; }
  // The number of files of the page; 0 without it.
  unsigned int GetCount(const std::string& page) const;

  // A new picture of the glyph at twice the size; empty when the glyph is missing. A missing page
  // is logged, once a request.
  COrlamoImage Get(const std::string& page, const std::string& glyph, unsigned int size) const;
  // The glyph at the size into the target; left as it was when missing (a missing page logged).
  void Get(COrlamoImage& target, const std::string& page, const std::string& glyph, unsigned int size) const;
  // The page's buffered glyph; false without the page.
  bool GenerateBuffered(COrlamoImage& target, const std::string& page, const std::string& glyph, unsigned int width,
                        unsigned int height, const CColour8& colour, unsigned int glyph_size);

  // Widget pictures; each replaces the target. Frames come through a cache of the 150 most
  // recently used, filled frames and backdrops through caches without bound.
  void GetFrame(COrlamoImage& target, unsigned int width, unsigned int height, bool on, bool down);
  void GetFrameFill(COrlamoImage& target, unsigned int width, unsigned int height, bool down);
  void GetFrameCaption(COrlamoImage& target, unsigned int width, unsigned int height) const;
  // The top (with the caption's separator line), left and bottom edges of a grid; no right edge.
  void GetFrameGrid(COrlamoImage& top, COrlamoImage& left, COrlamoImage& bottom, unsigned int width,
                    unsigned int height, unsigned int caption_height) const;
  // Stripes of the target's size: opaque black rows alternating with clear ones.
  void GetZebra(COrlamoImage& target);
  // An off, up frame as four edge pictures: top and bottom with both corners, left and right the
  // side between the corners.
  void GetFrame(COrlamoImage& top, COrlamoImage& left, COrlamoImage& bottom, COrlamoImage& right, unsigned int width,
                unsigned int height) const;

  // The builders behind the caches.
  void CreateFrame(COrlamoImage& target, unsigned int width, unsigned int height, bool on, bool down) const;
  void CreateFrameFill(COrlamoImage& target, unsigned int width, unsigned int height, bool down) const;
  void CreateFrameCaption(COrlamoImage& target, unsigned int width, unsigned int height) const;

  // Empties the caches and every page's buffered glyphs.
  void FlushBuffer();
  // Drops every page.
  void Clear() { m_pages.Clear(); }
  void PrintLog() const { m_pages.PrintLog("GlyphManager"); }
  void Printdebug() const;
  // How many frames the frame cache holds.
  size_t GetCountFrameCache() const { return m_frames.size(); }

 private:
  const CGlyphPage* FindPage(const std::string& page) const;

  CGlyphPageList m_pages;
  std::list<CGlyphFrame> m_frames;  // most recently used first
  std::vector<CGlyphFrame> m_fills;
  std::vector<COrlamoImage> m_zebras;
  std::filesystem::path m_path;
};
