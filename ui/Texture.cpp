/*
 * Gives pixel access to two kinds of surface: CTexture owns an SDL texture whose pixels are
 * reachable between Lock and Unlock, and CTextureAdapter is a window onto the pixels of another
 * image, which it does not own. Views made from a view share its base pointer and its record of
 * written rows, and their clip can only shrink. Single pixels are reached through At or Map, which
 * return null outside the permitted area, so stray writes are dropped and stray reads give a fixed
 * colour.
 */
#include "ui/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Log.h"
#include "core/SdlFile.h"
#include "ui/ToolkitServices.h"

namespace {
// Reads outside the picture give opaque black by index in both classes and by point in CTexture;
// the other overloads give transparent black.
const CColour8 c_opaque_black(0, 0, 0, 255);
const CColour8 c_transparent_black(0u);
}  // namespace

CTexture::CTexture(SDL_Renderer* renderer, const CBaseImage& image) {
  if (!Create(renderer, image.GetWidth(), image.GetHeight())) return;
  CopyRows(image, 0, image.GetHeight());
}

CTexture::CTexture(SDL_Renderer* renderer, unsigned int width, unsigned int height) {
  Create(renderer, width, height);
}

CTexture::~CTexture() {
  if (m_texture) SDL_DestroyTexture(m_texture);
}

bool CTexture::Create(SDL_Renderer* renderer, unsigned int width, unsigned int height) {
  if (m_texture) SDL_DestroyTexture(m_texture);
  m_texture = nullptr;
  m_locked = false;
  m_pixels = nullptr;
  // Limited before the cast, since 65536 would wrap to 0 in 16 bits. The size stays set even when
  // no texture can be made.
  m_width = static_cast<uint16_t>(std::min(width, 65535u));
  m_height = static_cast<uint16_t>(std::min(height, 65535u));
  m_stride = m_width;
  if (!renderer || m_width == 0 || m_height == 0) return false;
  // Streaming access is what SDL_LockTexture needs. CopyRows copies CColour8 values unconverted,
  // so this format has to match their byte order.
  m_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
  if (!m_texture) {
    core::Log("Texture", std::string("SDL_CreateTexture failed: ") + SDL_GetError(), 1);
    return false;
  }
  // Shown over the cleared window by its alpha: a pixel that a transparent brush left (text
  // blended onto it keeps its colour at zero coverage) shows nothing rather than its colour.
  SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
  return true;
}

bool CTexture::Resize(unsigned int width, unsigned int height, SDL_Renderer* renderer) {
  int current_width = 0, current_height = 0;
  if (m_texture && SDL_QueryTexture(m_texture, nullptr, nullptr, &current_width, &current_height) == 0 &&
      static_cast<unsigned int>(current_width) == width && static_cast<unsigned int>(current_height) == height) {
    return false;
  }
  if (Create(renderer, width, height)) {
    // The window counts the textures resizing makes.
    toolkit::OnTextureResized();
    return true;
  }
  // Creation failed and the old texture is gone; the result is still true unless the renderer was
  // null or the size empty.
  return renderer && width != 0 && height != 0;
}

void CTexture::Load(const std::filesystem::path& path, SDL_Renderer* renderer) {
  std::string reason;
  SDL_RWops* source = sdlfile::OpenRegular(path, reason);
  if (!source) return;
  SDL_Surface* surface = IMG_Load_RW(source, 1);
  if (!surface) {
    std::printf("IMG_Load error: %s\n", SDL_GetError());
    return;
  }
  // The old texture is given up only after the file has decoded, so a file that cannot be read
  // keeps the previous picture.
  if (m_locked) Unlock();
  if (m_texture) SDL_DestroyTexture(m_texture);
  // A texture made from a surface has static access, so Lock and CopyRows return false on it.
  m_texture = renderer ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
  m_pixels = nullptr;
  m_width = static_cast<uint16_t>(std::clamp(surface->w, 0, 65535));
  m_height = static_cast<uint16_t>(std::clamp(surface->h, 0, 65535));
  m_stride = m_width;
  SDL_FreeSurface(surface);
}

// SDL does not promise the old pixels in locked memory, so what is to be shown has to be written
// anew.
bool CTexture::Lock() {
  if (!m_texture || m_locked) return false;
  void* memory = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(m_texture, nullptr, &memory, &pitch) != 0 || pitch < 0 || pitch % 4 != 0) return false;
  m_pixels = static_cast<CColour8*>(memory);
  // Pitch counts bytes, stride pixels: a pitch of 1024 gives 256, though the picture may be only
  // 250 wide.
  m_stride = static_cast<unsigned int>(pitch) / 4;
  m_locked = true;
  return true;
}

void CTexture::Unlock() {
  if (!m_locked) return;
  SDL_UnlockTexture(m_texture);
  m_locked = false;
  m_pixels = nullptr;
  m_stride = m_width;
}

bool CTexture::CopyRows(const CBaseImage& image, unsigned int first, unsigned int count) {
  // Takes its own lock, so it refuses while Lock is in force. Checking first against the height
  // keeps the subtraction below from wrapping: with 100 rows, first 90 and count 20, 10 rows are
  // copied.
  if (!m_texture || m_locked || image.GetWidth() != m_width || first >= m_height) return false;
  count = std::min(count, m_height - first);
  if (count == 0) return false;
  const SDL_Rect band{0, static_cast<int>(first), m_width, static_cast<int>(count)};
  void* memory = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(m_texture, &band, &memory, &pitch) != 0) return false;
  auto* out = static_cast<unsigned char*>(memory);
  for (unsigned int row = 0; row < count; ++row) {
    const CColour8* in = image.GetPixelRow(first + row);
    unsigned char* line = out + static_cast<size_t>(row) * static_cast<size_t>(pitch);
    if (in) {
      std::memcpy(line, in, size_t{m_width} * sizeof(CColour8));
    } else {
      // A row the image cannot supply is cleared, since locked memory may hold anything.
      std::memset(line, 0, size_t{m_width} * sizeof(CColour8));
    }
  }
  SDL_UnlockTexture(m_texture);
  return true;
}

CColour8* CTexture::At(int64_t x, int64_t y) const {
  if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
  return m_pixels + y * m_stride + x;
}

CColour8 CTexture::GetPixel(const CPoint& point) const {
  const CColour8* p = At(point.GetX(), point.GetY());
  return p ? *p : c_opaque_black;
}

CColour8 CTexture::GetPixel(unsigned int x, unsigned int y) const {
  const CColour8* p = At(x, y);
  return p ? *p : c_transparent_black;
}

CColour8 CTexture::GetPixel(unsigned int index) const {
  // Tested before the modulo, which must not divide by 0. At a width of 100, index 250 is column
  // 50 of row 2.
  if (m_width == 0) return c_opaque_black;
  const CColour8* p = At(index % m_width, index / m_width);
  return p ? *p : c_opaque_black;
}

void CTexture::SetPixel(unsigned int x, unsigned int y, const CColour8& colour) {
  if (CColour8* p = At(x, y)) *p = colour;
}

void CTexture::SetPixel(unsigned int index, const CColour8& colour) {
  if (m_width == 0) return;
  if (CColour8* p = At(index % m_width, index / m_width)) *p = colour;
}

void CTexture::SetPixel(const CPoint& point, const CColour8& colour) {
  if (CColour8* p = At(point.GetX(), point.GetY())) *p = colour;
}

CColour8* CTexture::GetPixelRow(unsigned int row) { return At(0, row); }

const CColour8* CTexture::GetPixelRow(unsigned int row) const { return At(0, row); }

// Takes the data pointer and stride once, so a texture has to be locked beforehand and stay locked
// while the view or its sub-views are used.
CTextureAdapter::CTextureAdapter(const CBaseImage& image) : m_written(std::make_shared<CWritten>()) {
  // The view writes the picture it is given: that is its purpose.
  auto& target = const_cast<CBaseImage&>(image);
  m_base = target.GetData();
  m_base_width = image.GetWidth();
  m_base_height = image.GetHeight();
  m_stride = m_base_width;
  if (const auto* texture = dynamic_cast<const CTexture*>(&image)) m_stride = texture->GetStride();
  if (!m_base) m_base_width = m_base_height = 0;
  m_width = static_cast<uint16_t>(m_base_width);
  m_height = static_cast<uint16_t>(m_base_height);
  m_pixels = m_base;
  m_clip_right = m_base_width;
  m_clip_bottom = m_base_height;
}

// The rectangle is in base coordinates, not relative to the parent.
CTextureAdapter::CTextureAdapter(const CRect& rect, const CTextureAdapter& parent)
    : m_base(parent.m_base),
      m_base_width(parent.m_base_width),
      m_base_height(parent.m_base_height),
      m_left(rect.GetLeft()),
      m_top(rect.GetTop()),
      m_written(parent.m_written) {
  m_stride = parent.m_stride;
  m_pixels = m_base;
  m_width = static_cast<uint16_t>(std::clamp(rect.GetWidth(), 0, 65535));
  m_height = static_cast<uint16_t>(std::clamp(rect.GetHeight(), 0, 65535));
  // A parent clipped to columns 100 to 299 and a child at 250, 100 wide, leave 250 to 299: the
  // child's columns 50 to 99 are cut off.
  m_clip_left = std::max(parent.m_clip_left, m_left);
  m_clip_top = std::max(parent.m_clip_top, m_top);
  m_clip_right = std::min(parent.m_clip_right, m_left + m_width);
  m_clip_bottom = std::min(parent.m_clip_bottom, m_top + m_height);
}

CTextureAdapter& CTextureAdapter::operator=(const CBaseImage& image) {
  const unsigned int rows = std::min<unsigned int>(m_height, image.GetHeight());
  const unsigned int columns = std::min<unsigned int>(m_width, image.GetWidth());
  for (unsigned int y = 0; y < rows; ++y) {
    const CColour8* in = image.GetPixelRow(y);
    CColour8* out = in ? GetPixelRow(y) : nullptr;
    if (out) {
      std::memmove(out, in, size_t{columns} * sizeof(CColour8));
    } else {
      // Serves rows the clip cuts in part; SetPixel drops the columns outside it.
      for (unsigned int x = 0; x < columns; ++x) SetPixel(x, y, image.GetPixel(x, y));
    }
  }
  return *this;
}

void CTextureAdapter::CopySubImage(CBaseImage& target, CRect rect) const {
  const int64_t left = rect.GetLeft(), top = rect.GetTop();
  if (left < 0 || top < 0 || left >= m_width || top >= m_height) return;
  const int64_t rows = std::min({int64_t{rect.GetHeight()}, m_height - top, int64_t{target.GetHeight()}});
  // The smallest limit wins: 50 columns from column 80 of a 100-wide view into a 64-wide target
  // copy 20.
  const int64_t columns = std::min({int64_t{rect.GetWidth()}, m_width - left, int64_t{target.GetWidth()}});
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t c = 0; c < columns; ++c) {
      target.SetPixel(static_cast<unsigned int>(c), static_cast<unsigned int>(r),
                      GetPixel(static_cast<unsigned int>(left + c), static_cast<unsigned int>(top + r)));
    }
  }
}

CRect CTextureAdapter::GetRectangle() const {
  CRect rect;
  rect.Init(static_cast<int>(m_left), static_cast<int>(m_top), static_cast<int>(m_base_width),
            static_cast<int>(m_base_height));
  return rect;
}

CColour8* CTextureAdapter::Map(int64_t x, int64_t y) const {
  if (!m_base || x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
  const int64_t bx = m_left + x;
  const int64_t by = m_top + y;
  // The view's own bounds are not enough, since part of the view may lie outside its parent or the
  // base picture.
  if (bx < m_clip_left || by < m_clip_top || bx >= m_clip_right || by >= m_clip_bottom) return nullptr;
  return m_base + by * m_stride + bx;
}

const CColour8* CTextureAdapter::Row(unsigned int row) const {
  // Only a row the clip leaves whole: a caller may use the view's full width from its start.
  if (m_clip_left > m_left || m_clip_right < m_left + m_width || m_width == 0) return nullptr;
  return Map(0, row);
}

void CTextureAdapter::Mark(int64_t row) const {
  // Rows are recorded in base coordinates, so that all views sharing the record agree: row 5 of a
  // view at top 40 counts as 45.
  const int64_t base_row = m_top + row;
  m_written->first = std::min(m_written->first, base_row);
  m_written->last = std::max(m_written->last, base_row);
}

CColour8 CTextureAdapter::GetPixel(const CPoint& point) const {
  const CColour8* p = Map(point.GetX(), point.GetY());
  return p ? *p : c_transparent_black;
}

CColour8 CTextureAdapter::GetPixel(unsigned int x, unsigned int y) const {
  const CColour8* p = Map(x, y);
  return p ? *p : c_transparent_black;
}

CColour8 CTextureAdapter::GetPixel(unsigned int index) const {
  if (index >= PixelCount()) return c_opaque_black;
  const CColour8* p = Map(index % m_width, index / m_width);
  return p ? *p : c_opaque_black;
}

void CTextureAdapter::SetPixel(unsigned int x, unsigned int y, const CColour8& colour) {
  if (CColour8* p = Map(x, y)) {
    *p = colour;
    Mark(y);
  }
}

void CTextureAdapter::SetPixel(unsigned int index, const CColour8& colour) {
  if (index >= PixelCount()) return;
  SetPixel(index % m_width, index / m_width, colour);
}

void CTextureAdapter::SetPixel(const CPoint& point, const CColour8& colour) {
  if (point.GetX() < 0 || point.GetY() < 0) return;
  SetPixel(static_cast<unsigned int>(point.GetX()), static_cast<unsigned int>(point.GetY()), colour);
}

CColour8* CTextureAdapter::GetPixelRow(unsigned int row) {
  auto* p = const_cast<CColour8*>(Row(row));
  if (p) {
    // Recorded as written at once, since later writes through the pointer cannot be seen here.
    Mark(row);
    return p;
  }
  // A row of the view that no pixel of the parent shows: nothing drawn there can be seen.
  const int64_t base_row = m_top + row;
  const bool hidden = m_base && row < m_height &&
                      (base_row < m_clip_top || base_row >= m_clip_bottom || m_clip_left >= m_clip_right);
  // Null means a partly clipped row or one outside the view; operator= then goes pixel by pixel.
  if (!hidden) return nullptr;
  // Each view has one spare row: the next hidden row asked for clears it, so the pointer is good
  // for one row at a time.
  m_hidden_row.assign(m_width, c_transparent_black);
  return m_hidden_row.data();
}

const CColour8* CTextureAdapter::GetPixelRow(unsigned int row) const { return Row(row); }

bool CTextureAdapter::GetWrittenRows(unsigned int& first, unsigned int& count) const {
  if (m_written->last < m_written->first) return false;
  first = static_cast<unsigned int>(m_written->first);
  // One range covers everything: writes to rows 10 and 90 give a count of 81, untouched rows
  // included.
  count = static_cast<unsigned int>(m_written->last - m_written->first + 1);
  return true;
}

// Assigns through the shared pointer, so parent and sub-views start afresh together; a new record
// would separate them.
void CTextureAdapter::ResetWrittenRows() { *m_written = CWritten{}; }
