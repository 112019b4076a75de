#pragma once
// Pixel layout and virtual pixel access shared by every picture and every texture view. The array is
// row-major from the top row, each pixel a packed CColour8. This class never allocates or frees the
// array; derived classes own it or point it at memory of their own (a locked texture).
#include <cstdint>

#include "core/Colour.h"
#include "core/Point.h"
#include "core/Rect.h"

class CBaseImage {
 public:
  CBaseImage() = default;
  CBaseImage(const CBaseImage&) = delete;
  CBaseImage& operator=(const CBaseImage&) = delete;
  virtual ~CBaseImage();

  // Outside the picture: opaque black.
  virtual CColour8 GetPixel(const CPoint& point) const;
  // Outside the picture: transparent black.
  virtual CColour8 GetPixel(unsigned int x, unsigned int y) const;
  // Outside the array: opaque black.
  virtual CColour8 GetPixel(unsigned int index) const;
  // Writes outside the picture are dropped.
  virtual void SetPixel(unsigned int x, unsigned int y, const CColour8& colour);
  virtual void SetPixel(unsigned int index, const CColour8& colour);
  virtual void SetPixel(const CPoint& point, const CColour8& colour);
  // Null for a row outside the picture.
  virtual CColour8* GetPixelRow(unsigned int row);
  virtual const CColour8* GetPixelRow(unsigned int row) const;

  unsigned short GetWidth() const { return m_width; }
  unsigned short GetHeight() const { return m_height; }
  const CColour8* GetData() const { return m_pixels; }
  CColour8* GetData() { return m_pixels; }

 protected:
  bool Inside(unsigned int x, unsigned int y) const { return m_pixels && x < m_width && y < m_height; }
  uint32_t PixelCount() const { return uint32_t{m_width} * m_height; }

  CColour8* m_pixels = nullptr;
  uint16_t m_width = 0;
  uint16_t m_height = 0;
};
