/*
 * Builds the pictures widgets are drawn with and hands out icons from the loaded pages. A request
 * for a plain or filled frame first searches a cache by size and state; on a miss the builder
 * fetches corner and side pieces from the "display" page, NineSlice assembles them, and the result
 * is copied into the cache. Caption, grid and four-strip frames are built anew at every call.
 * Pages must be loaded before pictures are requested, and cached pictures do not follow a change
 * of pages until FlushBuffer is called.
 */
#include "ui/GlyphManager.h"

#include "ui/ToolkitServices.h"

#include <algorithm>
#include <cstdint>


unsigned int g_glyph_debug = 0;

namespace {

// Where a frame's pieces come from and how opaque its inside is. Doubled pieces are fetched with
// the new-picture Get, which asks the page for twice the size.
struct CPieces {
  unsigned char alpha;
  const char* corner;
  const char* side;
  bool doubled;
};

constexpr CPieces c_off_up{0, "corner_off_up", "side_off_up", true};
constexpr CPieces c_off_down{0, "corner_off_down", "side_off_down", true};
constexpr CPieces c_on_up{165, "corner_on_up", "side_on_up", true};
constexpr CPieces c_on_down{255, "corner_on_down", "side_on_down", false};
constexpr CPieces c_fill_up{153, "corner_fill_up", "side_fill_up", true};
constexpr CPieces c_fill_down{255, "corner_fill_down", "side_fill_down", true};
constexpr unsigned char c_caption_alpha = 153;
constexpr const char* c_caption_corner = "corner caption";
constexpr unsigned int c_piece_size = 32;

// Differences of sizes are taken in 64 bits and clamped to an int; a picture smaller than its
// piece gives a negative position.
int Coordinate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The picture keeps its size; every pixel becomes black with that alpha.
void Blank(COrlamoImage& picture, unsigned int width, unsigned int height, unsigned char alpha) {
  picture.Resize(width, height, true);
  picture.Fill(CColour8(0, 0, 0, alpha), false);
}

// Nine-slice: the corner piece in each corner, turned a quarter clockwise from one to the next,
// and the side piece, one pixel wide, repeated between them, turned the same way. Pieces replace
// the pixels under them, alpha included, so a frame narrower than two corners shows four
// overlapping corners and no edges.
void NineSlice(COrlamoImage& target, unsigned int width, unsigned int height, unsigned char alpha,
               COrlamoImage corner, COrlamoImage side, bool corner_first) {
  Blank(target, width, height, alpha);
  // With corners 16 wide, a frame 200 wide has xr 184 and its top edge fills x 16 to 183; one 20
  // wide has xr 4, so the edge loop never runs.
  const int xr = Coordinate(int64_t{target.GetWidth()} - corner.GetWidth());
  const int yb = Coordinate(int64_t{target.GetHeight()} - corner.GetHeight());
  const CPoint corners[] = {CPoint(0, 0), CPoint(xr, 0), CPoint(xr, yb), CPoint(0, yb)};
  if (corner_first) {
    for (int i = 0; i < 4; ++i) {
      if (i > 0) corner.Rotate(90);
      target.Draw(corners[i], corner, false);
    }
  } else {
    // Turning before drawing starts at the top right and ends at the top left after four turns,
    // back in the original orientation. The top left corner then covers the others where they
    // overlap, instead of being covered.
    for (int i = 1; i <= 4; ++i) {
      corner.Rotate(90);
      target.Draw(corners[i % 4], corner, false);
    }
  }
  // The side piece starts as the top edge, and each quarter turn makes it the right, bottom and
  // left edge; the loops depend on that order.
  for (int x = corner.GetWidth(); x < xr; ++x) target.Draw(x, 0, side, false);
  side.Rotate(90);
  for (int y = corner.GetHeight(); y < yb; ++y) target.Draw(xr, y, side, false);
  side.Rotate(90);
  for (int x = corner.GetWidth(); x < xr; ++x) target.Draw(x, yb, side, false);
  side.Rotate(90);
  for (int y = corner.GetHeight(); y < yb; ++y) target.Draw(0, y, side, false);
}

}  // namespace

CGlyphManager& CGlyphManager::Instance() {
  static CGlyphManager instance;
  return instance;
}

void CGlyphManager::Load() { Load(std::filesystem::path(toolkit::GetPathResourcesShared()) / "glyphs"); }

void CGlyphManager::Load(const std::filesystem::path& folder) {
  m_path = folder;
  toolkit::Log("GlyphManager", "Loading from \"" + folder.string() + "\"", 1);
  // Pages already loaded stay, and a sub-folder with the name of one is skipped, so reading a
  // folder afresh needs Clear first.
  m_pages.LoadSubFolders(folder, "GlyphManager");
  PrintLog();
}

CGlyph* CGlyphManager::GetItem(const std::string& page, const std::string& glyph) const {
  const CGlyphPage* found = GetItem(page);
  return found ? found->GetItem(glyph) : nullptr;
}

unsigned int CGlyphManager::GetCount(const std::string& page) const {
  const CGlyphPage* found = GetItem(page);
  return found ? found->GetCount() : 0;
}

const CGlyphPage* CGlyphManager::FindPage(const std::string& page) const {
  // The Get calls come through here and log a missing page; GetItem, GetCount and GenerateBuffered
  // report it by null, 0 or false alone.
  const CGlyphPage* found = GetItem(page);
  if (!found) toolkit::Log("CGlyphManager", "Could not find \"" + page + "\" page", 1);
  return found;
}

COrlamoImage CGlyphManager::Get(const std::string& page, const std::string& glyph, unsigned int size) const {
  COrlamoImage picture;
  // Size 32 asks the page for 64; the doubling is done in 64 bits and capped so that a huge size
  // cannot wrap to a small one.
  Get(picture, page, glyph, static_cast<unsigned int>(std::min<uint64_t>(uint64_t{size} * 2, UINT32_MAX)));
  return picture;
}

void CGlyphManager::Get(COrlamoImage& target, const std::string& page, const std::string& glyph,
                        unsigned int size) const {
  if (const CGlyphPage* found = FindPage(page)) found->Get(target, glyph, size);
}

bool CGlyphManager::GenerateBuffered(COrlamoImage& target, const std::string& page, const std::string& glyph,
                                     unsigned int width, unsigned int height, const CColour8& colour,
                                     unsigned int glyph_size) {
  CGlyphPage* found = GetItem(page);
  return found && found->GenerateBuffered(target, glyph, width, height, colour, glyph_size);
}

void CGlyphManager::GetFrame(COrlamoImage& target, unsigned int width, unsigned int height, bool on, bool down) {
  for (auto it = m_frames.begin(); it != m_frames.end(); ++it) {
    if (it->image.GetWidth() != width || it->image.GetHeight() != height || it->on != on || it->down != down) continue;
    target = it->image;
    // Splice relinks the entry at the front without copying its picture, which keeps the list in
    // order of use; returning at once means the loop never continues from the moved entry.
    m_frames.splice(m_frames.begin(), m_frames, it);
    return;
  }
  CreateFrame(target, width, height, on, down);
  m_frames.emplace_front(target, on, down);
  // The new entry is already in front, so the 151st pushes out the one at the back, the least
  // recently used.
  if (m_frames.size() > c_frame_cache_size) m_frames.pop_back();
}

void CGlyphManager::GetFrameFill(COrlamoImage& target, unsigned int width, unsigned int height, bool down) {
  for (const CGlyphFrame& fill : m_fills) {
    if (fill.image.GetWidth() == width && fill.image.GetHeight() == height && fill.down == down) {
      target = fill.image;
      return;
    }
  }
  CreateFrameFill(target, width, height, down);
  m_fills.emplace_back(target, false, down);
}

void CGlyphManager::GetZebra(COrlamoImage& target) {
  for (const COrlamoImage& zebra : m_zebras) {
    if (zebra.GetWidth() == target.GetWidth() && zebra.GetHeight() == target.GetHeight()) {
      target = zebra;
      return;
    }
  }
  target.CreateGraphZebra();
  m_zebras.push_back(target);
}


void CGlyphManager::CreateFrame(COrlamoImage& target, unsigned int width, unsigned int height, bool on,
                                bool down) const {
  const CPieces& pieces = on ? (down ? c_on_down : c_on_up) : (down ? c_off_down : c_off_up);
  COrlamoImage corner, side;
  if (pieces.doubled) {
    corner = Get(c_page_display, pieces.corner, c_piece_size);
    side = Get(c_page_display, pieces.side, c_piece_size);
  } else {
    // This Get takes the size as it is, so a frame both on and down is cut from pieces requested
    // at 32, the other states from pieces requested at 64.
    Get(corner, c_page_display, pieces.corner, c_piece_size);
    Get(side, c_page_display, pieces.side, c_piece_size);
  }
  NineSlice(target, width, height, pieces.alpha, corner, side, true);
  ++g_glyph_debug;
}

void CGlyphManager::CreateFrameFill(COrlamoImage& target, unsigned int width, unsigned int height, bool down) const {
  const CPieces& pieces = down ? c_fill_down : c_fill_up;
  NineSlice(target, width, height, pieces.alpha, Get(c_page_display, pieces.corner, c_piece_size),
            Get(c_page_display, pieces.side, c_piece_size), false);
}

void CGlyphManager::CreateFrameCaption(COrlamoImage& target, unsigned int width, unsigned int height) const {
  Blank(target, width, height, c_caption_alpha);
  // Just the two top corners are drawn, with no side piece, so the rest stays flat at the
  // caption's alpha.
  COrlamoImage corner = Get(c_page_display, c_caption_corner, c_piece_size);
  const int right = Coordinate(int64_t{target.GetWidth()} - corner.GetWidth());
  target.Draw(0, 0, corner, false);
  corner.Rotate(90);
  target.Draw(right, 0, corner, false);
}

void CGlyphManager::GetFrameCaption(COrlamoImage& target, unsigned int width, unsigned int height) const {
  CreateFrameCaption(target, width, height);
}

void CGlyphManager::GetFrameGrid(COrlamoImage& top, COrlamoImage& left, COrlamoImage& bottom, unsigned int width,
                                 unsigned int height, unsigned int caption_height) const {
  COrlamoImage corner = Get(c_page_display, c_off_up.corner, c_piece_size);
  COrlamoImage side = Get(c_page_display, c_off_up.side, c_piece_size);
  // Two rows more than the caption: a caption of 20 gives rows 0 to 21, and the separator line
  // drawn at the end lies on the last, row 21.
  top.Resize(width, static_cast<unsigned int>(std::min<uint64_t>(uint64_t{caption_height} + 2, UINT32_MAX)), false);
  const int w = top.GetWidth();
  top.FillAlpha(0.0f);
  top.Draw(0, 0, corner, false);
  for (int x = corner.GetWidth(); x < w; ++x) top.Draw(x, 0, side, false);

  bottom.Resize(width, corner.GetHeight(), false);
  corner.Rotate(270);
  bottom.Draw(0, 0, corner, false);
  // The turns add up on the same piece: half a turn makes the top side the bottom one, and the
  // quarter added further down makes it the left one.
  side.Rotate(180);
  for (int x = corner.GetWidth(); x < w; ++x) bottom.Draw(x, 0, side, false);

  // The left edge runs between the two pictures; a grid lower than them has none.
  side.Rotate(90);
  // A grid 200 high with a caption of 20 and corners 16 high leaves 200 - 22 - 16 = 162 rows.
  const int64_t between = int64_t{height} - top.GetHeight() - bottom.GetHeight();
  left.Resize(side.GetWidth(), static_cast<unsigned int>(std::max<int64_t>(between, 0)), false);
  for (int y = 0; y < left.GetHeight(); ++y) left.Draw(0, y, side, false);
  for (int y = corner.GetHeight(); y < top.GetHeight(); ++y) top.Draw(0, y, side, false);

  const int line = Coordinate(int64_t{caption_height} + 1);
  top.DrawLine(3, line, w, line, CColour8(208, 208, 208, 153));
}

void CGlyphManager::GetFrame(COrlamoImage& top, COrlamoImage& left, COrlamoImage& bottom, COrlamoImage& right,
                             unsigned int width, unsigned int height) const {
  COrlamoImage corner = Get(c_page_display, c_off_up.corner, c_piece_size);
  COrlamoImage side = Get(c_page_display, c_off_up.side, c_piece_size);
  // The same pieces a whole frame is cut from, in four strips.
  COrlamoImage whole;
  // NineSlice turns its own copies, so corner keeps its original width and height for the cuts
  // below.
  NineSlice(whole, width, height, c_off_up.alpha, corner, side, true);
  const int w = whole.GetWidth(), h = whole.GetHeight(), kw = corner.GetWidth(), kh = corner.GetHeight();
  // A frame 60 high with corners 16 high has 28 rows between them; one lower than two corners gets
  // 0 rather than a negative height.
  const int middle = std::max(h - 2 * kh, 0);
  const auto strip = [&whole](int x, int y, int strip_width, int strip_height) {
    CRect rect;
    rect.Init(x, y, strip_width, strip_height);
    return whole.Crop(rect);
  };
  top = strip(0, 0, w, kh);
  bottom = strip(0, h - kh, w, kh);
  left = strip(0, kh, kw, middle);
  right = strip(w - kw, kh, kw, middle);
}

void CGlyphManager::FlushBuffer() {
  m_frames.clear();
  m_fills.clear();
  m_zebras.clear();
  // The pages drop their scaled and tinted copies, but frames already read from disk stay with
  // their glyphs and are not read again.
  for (unsigned int i = 0; i < m_pages.GetCount(); ++i) m_pages.GetItem(i)->FlushBuffer();
}

void CGlyphManager::Printdebug() const { toolkit::Log("GlyphManager", "Debug: " + std::to_string(g_glyph_debug), 1); }
