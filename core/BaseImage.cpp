/*
 * Gives bounds-checked access to a row-major pixel array by point, by x and y, by running index or
 * by whole row. A picture without an array behaves as if each position were outside it. Which
 * black a read outside returns depends on the overload, so swapping one overload for another can
 * change the result at the edges.
 */
#include "core/BaseImage.h"

#include "core/ImageColours.h"

namespace {
using imagecolours::c_opaque_black;
const CColour8 c_transparent_black(0u);
}  // namespace

CBaseImage::~CBaseImage() = default;

CColour8 CBaseImage::GetPixel(const CPoint& point) const {
  // Negative values are refused before the cast, which would turn them into large unsigned
  // numbers.
  if (point.GetX() < 0 || point.GetY() < 0) return c_opaque_black;
  unsigned int x = static_cast<unsigned int>(point.GetX());
  unsigned int y = static_cast<unsigned int>(point.GetY());
  return Inside(x, y) ? m_pixels[y * m_width + x] : c_opaque_black;
}

CColour8 CBaseImage::GetPixel(unsigned int x, unsigned int y) const {
  return Inside(x, y) ? m_pixels[y * m_width + x] : c_transparent_black;
}

CColour8 CBaseImage::GetPixel(unsigned int index) const {
  // The index runs across row ends: in a picture 10 wide, index 12 is x 2 of row 1.
  return (m_pixels && index < PixelCount()) ? m_pixels[index] : c_opaque_black;
}

void CBaseImage::SetPixel(unsigned int x, unsigned int y, const CColour8& colour) {
  if (Inside(x, y)) m_pixels[y * m_width + x] = colour;
}

void CBaseImage::SetPixel(unsigned int index, const CColour8& colour) {
  if (m_pixels && index < PixelCount()) m_pixels[index] = colour;
}

void CBaseImage::SetPixel(const CPoint& point, const CColour8& colour) {
  if (point.GetX() < 0 || point.GetY() < 0) return;
  unsigned int x = static_cast<unsigned int>(point.GetX());
  unsigned int y = static_cast<unsigned int>(point.GetY());
  if (Inside(x, y)) m_pixels[y * m_width + x] = colour;
}

CColour8* CBaseImage::GetPixelRow(unsigned int row) {
  // The pointer is good for m_width pixels; the next row follows directly in this array, but an
  // override may lay its rows out differently.
  return (m_pixels && row < m_height) ? m_pixels + size_t{row} * m_width : nullptr;
}

const CColour8* CBaseImage::GetPixelRow(unsigned int row) const {
  return (m_pixels && row < m_height) ? m_pixels + size_t{row} * m_width : nullptr;
}
