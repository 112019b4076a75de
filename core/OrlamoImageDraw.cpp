// Drawing operations of COrlamoImage that work on its own pixel array.
#include <algorithm>
#include <cstdint>
#include <deque>

#include "core/ImagePlacement.h"
#include "core/OrlamoImage.h"

using image_detail::BlendTextPixel;
using image_detail::ForEachPlaced;

namespace {

// Turns a signed position into a pixel coordinate. Anything negative or beyond INT32_MAX becomes
// UINT32_MAX, which lies outside every picture because a side is at most 5120. The 64-bit
// parameter lets callers add offsets without int overflow.
unsigned int DrawCoord(int64_t v) { return (v < 0 || v > INT32_MAX) ? UINT32_MAX : static_cast<unsigned int>(v); }

// Row access on the own arrays, without the virtual pixel access.
template <typename Op>
void PlaceArray(CColour8* target, int targetWidth, int targetHeight, const CPoint& at, const COrlamoImage& source,
                Op op) {
  // The row lambdas below yield null instead of doing arithmetic on a null array. Widening the row
  // to size_t keeps the offset product out of int.
  const CColour8* sourcePixels = source.GetData();
  const int sourceWidth = source.GetWidth();
  ForEachPlaced(
      targetWidth, targetHeight, at, sourceWidth, source.GetHeight(),
      [=](unsigned int row) { return target ? target + size_t{row} * targetWidth : nullptr; },
      [=](unsigned int row) { return sourcePixels ? sourcePixels + size_t{row} * sourceWidth : nullptr; }, op);
}

}  // namespace

void COrlamoImage::BlendText(const CPoint& at, const COrlamoImage& source) {
  PlaceArray(m_pixels, m_width, m_height, at, source, BlendTextPixel);
}

void COrlamoImage::Fill(const CColour8& colour, bool keepAlpha) {
  for (uint32_t i = 0; i < PixelCount(); ++i) {
    if (keepAlpha) {
      m_pixels[i].SetKeepingAlpha(colour);
    } else {
      m_pixels[i] = colour;
    }
  }
}

void COrlamoImage::DrawHtp(const CPoint& at, const COrlamoImage& source) {
  // Ties go to the source, so a fully opaque source pixel replaces whatever it covers. The whole
  // pixel is copied, alpha included.
  PlaceArray(m_pixels, m_width, m_height, at, source, [](CColour8& t, const CColour8& s) {
    if (s.GetAlpha() >= t.GetAlpha()) t = s;
  });
}

void COrlamoImage::DrawHtpGrayscale(const CPoint& at, const COrlamoImage& source) {
  PlaceArray(m_pixels, m_width, m_height, at, source, [](CColour8& t, const CColour8& s) {
    if (s.GetGrayScale() >= t.GetGrayScale()) t = s;
  });
}

void COrlamoImage::DrawAdditive(const CPoint& at, const COrlamoImage& source) {
  PlaceArray(m_pixels, m_width, m_height, at, source, [](CColour8& t, const CColour8& s) { t |= s; });
}

void COrlamoImage::DrawCentered(const COrlamoImage& source) {
  // Each half is rounded down before the subtraction: a source 5 wide in a picture 10 wide starts
  // at column 5 - 2 = 3.
  Draw(CPoint(m_width / 2 - source.m_width / 2, m_height / 2 - source.m_height / 2), source, false);
}

void COrlamoImage::Tile(const COrlamoImage& source) {
  // A side of 0 would never advance the loops below.
  if (source.m_width == 0 || source.m_height == 0) return;
  for (unsigned int y = 0; y < m_height; y += source.m_height)
    for (unsigned int x = 0; x < m_width; x += source.m_width) Draw(CPoint(int(x), int(y)), source, false);
}

void COrlamoImage::AlphaMap(int x, int y, const COrlamoImage& mask) {
  for (unsigned int i = 0; i < mask.m_height; ++i) {
    for (unsigned int j = 0; j < mask.m_width; ++j) {
      // The sum is formed in 64 bits, so an offset near the int limits cannot wrap back into the
      // picture; Inside then skips the positions that fall off it.
      const unsigned int tx = DrawCoord(int64_t{x} + j);
      const unsigned int ty = DrawCoord(int64_t{y} + i);
      if (!Inside(tx, ty)) continue;
      CColour8 pixel = GetPixel(tx, ty);
      pixel.SetFloatAlpha(mask.GetPixel(j, i).GetGrayScale());
      SetPixel(tx, ty, pixel);
    }
  }
}

// Mirrors one point of the arc, given as an offset from the centre. On an axis (x is 0) or on the
// diagonal (x equals y) there are four mirror images, otherwise eight. Offsets with x greater than
// y, other than 0, draw nothing, so callers must stay in the octant where x is at most y.
void COrlamoImage::DrawCircleSymm(int cx, int cy, int x, int y, const CColour8& colour) {
  auto set = [&](int64_t px, int64_t py) { SetPixel(DrawCoord(px), DrawCoord(py), colour); };
  const int64_t X = cx, Y = cy;
  if (x == 0) {
    set(X, Y + y);
    set(X, Y - y);
    set(X + y, Y);
    set(X - y, Y);
  } else if (x == y) {
    set(X + x, Y + y);
    set(X - x, Y + y);
    set(X + x, Y - y);
    set(X - x, Y - y);
  } else if (x < y) {
    set(X + x, Y + y);
    set(X - x, Y + y);
    set(X + x, Y - y);
    set(X - x, Y - y);
    set(X + y, Y + x);
    set(X - y, Y + x);
    set(X + y, Y - x);
    set(X - y, Y - x);
  }
}

// Midpoint circle: walks one octant with integers only and lets DrawCircleSymm mirror each step.
// The sign of p decides whether y stays or drops by one. For r = 3, p starts at -7 / 4 = -1 and
// the offsets drawn are (0, 3), (1, 3) and (2, 2).
void COrlamoImage::DrawCircle(int cx, int cy, int r, const CColour8& colour) {
  int64_t p = (5 - 4 * int64_t{r}) / 4;
  DrawCircleSymm(cx, cy, 0, r, colour);
  if (r <= 0) return;
  int64_t x = 0;
  int64_t y = r;
  while (true) {
    ++x;
    if (p < 0) {
      p += 2 * x + 1;
    } else {
      --y;
      p += 2 * (x - y) + 1;
    }
    // The walk can cross the diagonal without landing on it: for r = 1 the first step gives (1,
    // 0), so only the four axis points are drawn.
    if (x > y) return;
    DrawCircleSymm(cx, cy, static_cast<int>(x), static_cast<int>(y), colour);
    if (x == y) return;
  }
}

void COrlamoImage::FloodFill(int x, int y, const CColour8& colour) {
  const CColour8 target = GetPixel(DrawCoord(x), DrawCoord(y));
  // Without this return the painted pixels would still match the target and be queued again
  // forever.
  if (target == colour) return;
  std::deque<CPoint> queue{CPoint(x, y)};
  while (!queue.empty()) {
    const CPoint point = queue.front();
    queue.pop_front();
    // A pixel can be queued by several neighbours before it is painted; later copies are dropped
    // here.
    if (!(GetPixel(point) == target)) continue;
    SetPixel(point, colour);
    const int px = point.GetX();
    const int py = point.GetY();
    const CPoint neighbours[4] = {CPoint(px - 1, py), CPoint(px + 1, py), CPoint(px, py - 1), CPoint(px, py + 1)};
    // Tested before GetPixel, so a start inside the picture never leads to a position outside it.
    const bool allowed[4] = {px > 0, px < m_width - 1, py > 0, py < m_height - 1};
    for (int k = 0; k < 4; ++k)
      if (allowed[k] && GetPixel(neighbours[k]) == target) queue.push_back(neighbours[k]);
  }
}

// Reads only the given image, not this picture. An inner pixel divides by 2 + 8 = 10, a corner
// pixel of a larger picture by 2 + 3 = 5. A centre of red 100 among eight neighbours of red 0
// gives 200 / 10 = 20.
CColour8 COrlamoImage::CalculateRectAvarage(const COrlamoImage& image, unsigned int x, unsigned int y) const {
  const CColour8 centre = image.GetPixel(x, y);
  unsigned int r = 2u * centre.GetRed();
  unsigned int g = 2u * centre.GetGreen();
  unsigned int b = 2u * centre.GetBlue();
  unsigned int count = 2;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      const int64_t nx = int64_t{x} + dx;
      const int64_t ny = int64_t{y} + dy;
      if (nx < 0 || ny < 0 || nx >= image.m_width || ny >= image.m_height) continue;
      const CColour8 c = image.GetPixel(static_cast<unsigned int>(nx), static_cast<unsigned int>(ny));
      r += c.GetRed();
      g += c.GetGreen();
      b += c.GetBlue();
      ++count;
    }
  }
  return CColour8(int(r / count), int(g / count), int(b / count), 255);
}

// Averages are taken from the source while this picture is written, so the two should be different
// objects; otherwise pixels already smoothed would enter later averages.
void COrlamoImage::DrawSmooth(const CPoint& at, const COrlamoImage& source) {
  for (unsigned int j = 0; j < source.m_height; ++j) {
    for (unsigned int i = 0; i < source.m_width; ++i) {
      const int64_t tx = int64_t{at.GetX()} + i;
      const int64_t ty = int64_t{at.GetY()} + j;
      if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height) continue;
      SetPixel(CPoint(static_cast<int>(tx), static_cast<int>(ty)), CalculateRectAvarage(source, i, j));
    }
  }
}
