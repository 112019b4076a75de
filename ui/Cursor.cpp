/*
 * Turns a colour picture into the two bit arrays SDL builds a cursor from. The constructor fixes
 * the size, scales the picture, has Alloc zero the arrays and Convert fill them through SetData;
 * Create can then be called repeatedly. A pixel SetData skips stays transparent.
 */
#include "ui/Cursor.h"

#include <algorithm>

namespace {

constexpr unsigned int c_darkest_white = 381;  // a red + green + blue sum from here on shows white

}  // namespace

CCostumCursor::CCostumCursor(const COrlamoImage& picture, unsigned long width, unsigned long height) {
  m_height = static_cast<unsigned int>(std::min<unsigned long>(height, picture.GetHeight()));
  // Rows must be whole bytes: 30 becomes 24, and anything below 8 becomes 0, which leaves the
  // arrays empty and makes Create return null.
  m_width = static_cast<unsigned int>(std::min<unsigned long>(width, picture.GetWidth())) / 8 * 8;
  COrlamoImage scaled(m_width, m_height);
  scaled.StretchDraw(picture, true);
  Alloc();
  Convert(scaled);
}

SDL_Cursor* CCostumCursor::Create() const {
  if (m_data.empty() || m_mask.empty()) return nullptr;
  return SDL_CreateCursor(m_data.data(), m_mask.data(), static_cast<int>(m_width), static_cast<int>(m_height), 0, 0);
}

void CCostumCursor::Alloc() {
  const size_t bytes = size_t{m_width} / 8 * m_height;
  m_data.assign(bytes, 0);
  m_mask.assign(bytes, 0);
}

void CCostumCursor::Convert(const COrlamoImage& picture) {
  for (unsigned int y = 0; y < m_height; ++y) {
    for (unsigned int x = 0; x < m_width; ++x) {
      const CColour8 pixel = picture.GetPixel(x, y);
      const unsigned int sum = pixel.GetRed() + pixel.GetGreen() + pixel.GetBlue();
      SetData(pixel.GetAlpha() == 0, sum < c_darkest_white, x, y);
    }
  }
}

void CCostumCursor::SetData(bool transparent, bool black, unsigned int x, unsigned int y) {
  const size_t at = ByteOf(x, y);
  if (transparent || !Inside(x, y) || at >= m_mask.size() || at >= m_data.size()) return;
  // At width 32, pixel (10, 3) lies in byte 3 * 4 + 1 = 13, under bit 0x80 >> 2 = 0x20.
  const uint8_t bit = static_cast<uint8_t>(0x80u >> (x % 8));
  m_mask[at] |= bit;
  if (black) m_data[at] |= bit;
}

bool CCostumCursor::Bit(const std::vector<uint8_t>& bits, unsigned int x, unsigned int y) const {
  return Inside(x, y) && ByteOf(x, y) < bits.size() && (bits[ByteOf(x, y)] & (0x80u >> (x % 8))) != 0;
}
