#pragma once
// CCostumCursor: a two-colour mouse cursor bitmap in the layout SDL_CreateCursor takes: one bit a
// pixel, rows of width / 8 bytes, the leftmost pixel in a byte's highest bit. Data and mask set
// give black, mask alone white, neither transparent. The hot spot is the top-left pixel.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "core/OrlamoImage.h"

class CCostumCursor {
 public:
  // The picture scaled (bilinear) to at most width x height, the width cut to a multiple of 8. A
  // pixel with any alpha shows: black when red + green + blue is at most 380, else white.
  CCostumCursor(const COrlamoImage& picture, unsigned long width, unsigned long height);

  // A new SDL cursor of the bitmap, owned by the caller; null for an empty bitmap or when SDL
  // refuses.
  SDL_Cursor* Create() const;
  // Both bit arrays anew, zeroed.
  void Alloc();
  // Sets the bits from the picture's pixels at the bitmap's own size, without scaling.
  void Convert(const COrlamoImage& picture);
  // Unless transparent, makes the pixel visible, and black when asked.
  void SetData(bool transparent, bool black, unsigned int x, unsigned int y);

  unsigned int GetWidth() const { return m_width; }
  unsigned int GetHeight() const { return m_height; }
  bool IsVisible(unsigned int x, unsigned int y) const { return Bit(m_mask, x, y); }
  bool IsBlack(unsigned int x, unsigned int y) const { return Bit(m_data, x, y); }

 private:
  bool Bit(const std::vector<uint8_t>& bits, unsigned int x, unsigned int y) const;
  size_t ByteOf(unsigned int x, unsigned int y) const { return size_t{y} * (m_width / 8) + x / 8; }
  bool Inside(unsigned int x, unsigned int y) const { return x < m_width && y < m_height; }

  std::vector<uint8_t> m_data;
  std::vector<uint8_t> m_mask;
  unsigned int m_width = 0;
  unsigned int m_height = 0;
};
