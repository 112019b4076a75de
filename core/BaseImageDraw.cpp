// Drawing operations of CBaseImage. Row operations fetch each row once through GetPixelRow; the
// others go through the virtual GetPixel and SetPixel, and so does a row operation on a row that
// the picture cannot give whole (a texture view cut at its parent's edge).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/BaseImage.h"
#include "core/ImageColours.h"
#include "core/ImagePlacement.h"
#include "core/OrlamoImage.h"

using image_detail::BlendTextPixel;
using image_detail::ForEachPlaced;

namespace {

using imagecolours::c_opaque_black;
using imagecolours::c_clear;

// A signed coordinate as the unsigned index that the x, y pixel access expects; anything outside
// 0..UINT_MAX maps to a value no picture reaches.
unsigned int Coord(int64_t v) { return (v < 0 || v > INT32_MAX) ? UINT32_MAX : static_cast<unsigned int>(v); }

// Floors rather than truncates, so -0.5 gives -1 and not 0. Converting a double outside the int
// range is undefined, hence the test, which NaN fails too. Both cases give INT32_MIN, which Coord
// turns into an index that no picture reaches.
int FloorToInt(double v) {
  if (!(v > -2147483648.0 && v < 2147483648.0)) return INT32_MIN;
  return static_cast<int>(std::floor(v));
}

// Target pixel (x, y) of the rows top..bottom and columns left..right (ends exclusive, inside the
// target) takes the source's pixel (x + dx, y + dy), opaque black where the source has none.
void CopyWindow(CBaseImage& target, const CBaseImage& source, int64_t dx, int64_t dy, int64_t left, int64_t top,
                int64_t right, int64_t bottom) {
  for (int64_t y = top; y < bottom; ++y) {
    CColour8* row = target.GetPixelRow(static_cast<unsigned int>(y));
    const int64_t sy = y + dy;
    const bool sourceHasRow = sy >= 0 && sy < source.GetHeight();
    // Source and target are checked for whole rows separately. A null sourceRow while sourceHasRow
    // is true means that the row exists but must be read pixel by pixel.
    const CColour8* sourceRow = sourceHasRow ? source.GetPixelRow(static_cast<unsigned int>(sy)) : nullptr;
    for (int64_t x = left; x < right; ++x) {
      const int64_t sx = x + dx;
      CColour8 pixel = c_opaque_black;
      // The range test on sx comes before the indexing, as sourceRow[sx] itself has no bounds
      // check.
      if (sourceHasRow && sx >= 0 && sx < source.GetWidth())
        pixel = sourceRow ? sourceRow[sx] : source.GetPixel(Coord(sx), Coord(sy));
      if (row) {
        row[x] = pixel;
      } else {
        target.SetPixel(Coord(x), Coord(y), pixel);
      }
    }
  }
}

}  // namespace

// Shared path of the placed drawing operations. op receives the target pixel by reference and
// changes it in place, and the source pixel as its second argument; the row getters and the
// per-pixel callback let the same op serve pictures and texture views.
template <typename Op>
static void PlaceRows(CBaseImage& target, const CPoint& at, const CBaseImage& source, Op op) {
  ForEachPlaced(
      target.GetWidth(), target.GetHeight(), at, source.GetWidth(), source.GetHeight(),
      [&target](unsigned int row) { return target.GetPixelRow(row); },
      [&source](unsigned int row) { return source.GetPixelRow(row); }, op,
      [&target, &source, &op](unsigned int tx, unsigned int ty, unsigned int sx, unsigned int sy) {
        // GetPixel returns a copy, so the result of op has to be written back through SetPixel.
        CColour8 pixel = target.GetPixel(tx, ty);
        op(pixel, source.GetPixel(sx, sy));
        target.SetPixel(tx, ty, pixel);
      });
}

void CBaseImage::BlendText(const CPoint& at, const CBaseImage& source) { PlaceRows(*this, at, source, BlendTextPixel); }

void CBaseImage::Blend(const CBaseImage& source) { BlendText(CPoint(0, 0), source); }

void CBaseImage::Blend(const CPoint& at, const CBaseImage& source) {
  PlaceRows(*this, at, source, [](CColour8& t, const CColour8& s) {
    const unsigned sa = s.GetAlpha();
    const unsigned ta = t.GetAlpha();
    // The clear target is tested first, which also keeps sa + ta above 0 in the division below. A
    // half-clear source of 128 over an opaque 255 moves the target by 128 / 383, about a third;
    // over a target of 128 it moves it by half.
    if (ta == 0 || sa == 255) {
      t = s;
    } else if (sa != 0) {
      t = t.Interpolate(s, static_cast<float>(sa) / static_cast<float>(sa + ta));
    }
  });
}

void CBaseImage::Blend(const CColour8& colour) {
  // At full alpha the result is the colour itself, so no pixel needs to be read.
  if (colour.GetAlpha() == 255) {
    Fill(colour, false);
    return;
  }
  // Normalize works on a copy because the argument is const. The factor f comes from the original
  // colour, not from the normalised one.
  CColour8 normalised = colour;
  normalised.Normalize();
  const float f = colour.GetFloatAlpha();
  for (unsigned int y = 0; y < m_height; ++y) {
    CColour8* row = GetPixelRow(y);
    if (!row) {
      for (unsigned int x = 0; x < m_width; ++x) SetPixel(x, y, GetPixel(x, y).Interpolate(normalised, f));
      continue;
    }
    for (unsigned int x = 0; x < m_width; ++x) row[x] = row[x].Interpolate(normalised, f);
  }
}

void CBaseImage::Mix(const CPoint& at, const CBaseImage& source) {
  PlaceRows(*this, at, source, [](CColour8& t, const CColour8& s) { t |= s; });
}

void CBaseImage::Fill(const CColour8& colour, bool keepAlpha) {
  for (unsigned int y = 0; y < m_height; ++y) {
    CColour8* row = GetPixelRow(y);
    for (unsigned int x = 0; x < m_width; ++x) {
      if (!row) {
        // The old pixel is read just when its alpha must survive; otherwise the new colour
        // replaces it without a read.
        CColour8 pixel = keepAlpha ? GetPixel(x, y) : colour;
        if (keepAlpha) pixel.SetKeepingAlpha(colour);
        SetPixel(x, y, pixel);
      } else if (keepAlpha) {
        row[x].SetKeepingAlpha(colour);
      } else {
        row[x] = colour;
      }
    }
  }
}

void CBaseImage::Draw(const CBaseImage& source) { Draw(CPoint(0, 0), source, false); }

void CBaseImage::Draw(int x, int y, const CBaseImage& source, bool keepAlpha) {
  Draw(CPoint(x, y), source, keepAlpha);
}

void CBaseImage::Draw(const CPoint& at, const CBaseImage& source, bool keepAlpha) {
  if (keepAlpha) {
    PlaceRows(*this, at, source, [](CColour8& t, const CColour8& s) { t.SetKeepingAlpha(s); });
  } else {
    PlaceRows(*this, at, source, [](CColour8& t, const CColour8& s) { t = s; });
  }
}

void CBaseImage::Draw(const CPoint& at, const CBaseImage& source, const CRect& rect) {
  // The sums use 64 bits because left plus width can exceed the int range for a rectangle far to
  // the right. A rectangle that is empty or wholly outside leaves left >= right or top >= bottom,
  // and CopyWindow then does nothing.
  const int64_t left = std::max<int64_t>(rect.GetLeft(), 0);
  const int64_t top = std::max<int64_t>(rect.GetTop(), 0);
  const int64_t right = std::min<int64_t>(int64_t{rect.GetLeft()} + rect.GetWidth(), m_width);
  const int64_t bottom = std::min<int64_t>(int64_t{rect.GetTop()} + rect.GetHeight(), m_height);
  // The offsets are negated because CopyWindow adds them to target positions: with the source
  // placed at x 10, target column 12 shows source column 2.
  CopyWindow(*this, source, -int64_t{at.GetX()}, -int64_t{at.GetY()}, left, top, right, bottom);
}

// The target's size sets the size of the window. Positions are added in 64 bits and passed through
// Coord, so a window that starts left of or above the picture reads transparent black there.
void CBaseImage::Crop(CBaseImage& target, const CPoint& at) const {
  for (unsigned int i = 0; i < target.GetHeight(); ++i)
    for (unsigned int j = 0; j < target.GetWidth(); ++j)
      target.SetPixel(j, i, GetPixel(Coord(int64_t{at.GetX()} + j), Coord(int64_t{at.GetY()} + i)));
}

COrlamoImage CBaseImage::Crop(const CRect& rect) const {
  // A negative side becomes 0; cast directly, it would turn into a huge unsigned size.
  COrlamoImage result(static_cast<unsigned int>(std::max(rect.GetWidth(), 0)),
                      static_cast<unsigned int>(std::max(rect.GetHeight(), 0)));
  Crop(result, rect.GetTopLeft());
  return result;
}

void CBaseImage::DrawFromImage(const CPoint& at, const CBaseImage& source) {
  // Here the point is added, the reverse of Draw: with x 10, target column 2 shows source column
  // 12.
  CopyWindow(*this, source, at.GetX(), at.GetY(), 0, 0, m_width, m_height);
}

void CBaseImage::DrawLine(int x1, int y1, int x2, int y2, const CColour8& colour) {
  // The start point is drawn on its own, so a line whose ends coincide still sets one pixel, and
  // the loop below begins one step further on.
  SetPixel(Coord(x1), Coord(y1), colour);
  const int64_t dx = int64_t{x2} - x1;
  const int64_t dy = int64_t{y2} - y1;
  // An exact diagonal counts as a trace along y.
  const bool alongX = std::llabs(dx) > std::llabs(dy);
  // When y is the longer axis and dy is 0, dx is 0 as well; returning here avoids dividing by zero
  // for the slope.
  if (!alongX && dy == 0) return;
  // Trace along the longer axis; steps outside the picture on that axis would be dropped anyway.
  const int64_t from = alongX ? x1 : y1;
  const int64_t to = alongX ? x2 : y2;
  const int64_t step = to > from ? 1 : -1;
  const int64_t limit = alongX ? m_width : m_height;
  // The line is written as other = along * m + c. From (0, 0) to (4, 2), m is 0.5 and c is 0, and
  // x 1, 2, 3, 4 land on y 1, 1, 2, 2.
  const float m = alongX ? static_cast<float>(dy) / static_cast<float>(dx) : static_cast<float>(dx) / static_cast<float>(dy);
  const float c = alongX ? static_cast<float>(y1) - static_cast<float>(x1) * m
                         : static_cast<float>(x1) - static_cast<float>(y1) * m;
  int64_t first = from + step;
  int64_t last = to;
  // The clamps follow the direction of travel. They bound the loop by the picture's size even for
  // far-off end points, and a line wholly beyond the edge leaves an empty range. Because each
  // position is computed from a itself, skipping steps does not shift the rest of the line.
  if (step > 0) {
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, limit - 1);
  } else {
    first = std::min<int64_t>(first, limit - 1);
    last = std::max<int64_t>(last, 0);
  }
  for (int64_t a = first; step > 0 ? a <= last : a >= last; a += step) {
    const float along = static_cast<float>(a) * m + c;
    // Adding 0.5 before the floor rounds to the nearest pixel, with halves going up. A result
    // outside the picture is dropped by SetPixel, so the shorter axis needs no clamp.
    const int other = FloorToInt(static_cast<double>(along) + 0.5);
    if (alongX) {
      SetPixel(Coord(a), Coord(other), colour);
    } else {
      SetPixel(Coord(other), Coord(a), colour);
    }
  }
}

void CBaseImage::DrawLine(const CPoint& from, const CPoint& to, const CColour8& colour) {
  DrawLine(from.GetX(), from.GetY(), to.GetX(), to.GetY(), colour);
}

void CBaseImage::FillRect(const CColour8& colour, const CRect& rect) {
  if (rect.GetWidth() <= 0 || rect.GetHeight() <= 0) return;
  const int64_t top = std::max<int64_t>(rect.GetTop(), 0);
  const int64_t bottom = std::min<int64_t>(int64_t{rect.GetTop()} + rect.GetHeight(), m_height);
  const int right = rect.GetRight();
  // DrawLine also paints its end point, so the row stops at right - 1. Just the rows are clipped
  // here; DrawLine clips the columns.
  for (int64_t row = top; row < bottom; ++row)
    DrawLine(rect.GetLeft(), static_cast<int>(row), right - 1, static_cast<int>(row), colour);
}

void CBaseImage::Rectangle(const CColour8& colour, const CRect& rect) {
  if (rect.GetWidth() <= 0 || rect.GetHeight() <= 0) return;
  const CPoint topLeft = rect.GetTopLeft();
  const CPoint topRight = rect.GetTopRight();
  const CPoint bottomRight = rect.GetBottomRight();
  const CPoint bottomLeft = rect.GetBottomLeft();
  // Each side starts at the corner where the previous one ended, and as DrawLine includes both
  // ends, the corners are painted twice.
  DrawLine(topLeft, topRight, colour);
  DrawLine(topRight, bottomRight, colour);
  DrawLine(bottomRight, bottomLeft, colour);
  DrawLine(bottomLeft, topLeft, colour);
}

void CBaseImage::GrayOutRect(const CRect& rect, const CColour8& colour, bool lines) {
  const int64_t rectTop = rect.GetTop();
  const int64_t top = std::max<int64_t>(rectTop, 0);
  const int64_t bottom = std::min<int64_t>(rectTop + rect.GetHeight(), m_height);
  const int64_t rectLeft = rect.GetLeft();
  const int64_t right = std::min<int64_t>(rectLeft + rect.GetWidth(), m_width);
  for (int64_t row = top; row < bottom; ++row) {
    if (lines) {
      // The spacing counts from the rectangle's own top, even if that is cut off: with top at -2
      // the first visible line is on row 2.
      if ((row - rectTop) % 4 == 0)
        DrawLine(rect.GetLeft(), static_cast<int>(row), rect.GetRight() - 1, static_cast<int>(row), colour);
      continue;
    }
    // Odd picture rows start one column later, which makes the checkerboard: with left at 10, row
    // 0 takes 10, 12, 14 and row 1 takes 11, 13, 15. Unlike the line pattern, this depends on the
    // row of the picture, not on the rectangle's top.
    int64_t x = rectLeft + (row % 2);
    // The shift is even, so the pattern keeps its phase: -3 moves by 4 to 1, and -4 moves by 4 to
    // 0.
    if (x < 0) x += ((-x + 1) / 2) * 2;  // first checkerboard column inside the picture
    for (; x < right; x += 2) SetPixel(CPoint(static_cast<int>(x), static_cast<int>(row)), colour);
  }
}

int CBaseImage::CalculateStretchNormalX(const CBaseImage& source, int i, int& remainder) const {
  return CalculateStretchNormalX(source, CRect(m_width, m_height), i, remainder);
}

int CBaseImage::CalculateStretchNormalY(const CBaseImage& source, int i, int& remainder) const {
  return CalculateStretchNormalY(source, CRect(m_width, m_height), i, remainder);
}

namespace {

// Nearest mapping by integer division. From 4 source pixels to 10 target pixels, index 7 gives 28
// / 10, so source 2 with remainder 8. For i from 0 to targetSize - 1 the result stays below
// sourceSize. An empty target gives 0 for both instead of dividing by zero.
int NormalMap(int64_t i, int64_t sourceSize, int64_t targetSize, int& remainder) {
  if (targetSize <= 0) {
    remainder = 0;
    return 0;
  }
  const int64_t product = i * sourceSize;
  remainder = static_cast<int>(product % targetSize);
  return static_cast<int>(product / targetSize);
}

// Maps the first pixel to the first and the last to the last: from 3 source pixels to 5 target
// pixels, index 1 gives 0.5 and index 4 gives 2. Equal sizes return i unchanged, and the second
// test keeps targetSize - 1 from being a zero divisor.
float AntiMap(int64_t i, int64_t sourceSize, int64_t targetSize) {
  if (sourceSize == targetSize) return static_cast<float>(i);
  if (targetSize <= 1) return 0.0f;
  return static_cast<float>(i * (sourceSize - 1)) / static_cast<float>(targetSize - 1);
}

}  // namespace

int CBaseImage::CalculateStretchNormalX(const CBaseImage& source, const CRect& rect, int i, int& remainder) const {
  return NormalMap(i, source.GetWidth(), rect.GetWidth(), remainder);
}

int CBaseImage::CalculateStretchNormalY(const CBaseImage& source, const CRect& rect, int i, int& remainder) const {
  return NormalMap(i, source.GetHeight(), rect.GetHeight(), remainder);
}

float CBaseImage::CalculateStretchAntiX(const CBaseImage& source, int i) const {
  return AntiMap(i, source.GetWidth(), m_width);
}

float CBaseImage::CalculateStretchAntiY(const CBaseImage& source, int i) const {
  return AntiMap(i, source.GetHeight(), m_height);
}

float CBaseImage::CalculateStretchAntiX(const CBaseImage& source, const CRect& rect, int i) const {
  return AntiMap(i, source.GetWidth(), rect.GetWidth());
}

float CBaseImage::CalculateStretchAntiY(const CBaseImage& source, const CRect& rect, int i) const {
  return AntiMap(i, source.GetHeight(), rect.GetHeight());
}

CColour8 CBaseImage::GetPixelAntiAlias(float x, float y) const {
  // Floor and ceil pick the neighbours on both sides: x 1.25 uses columns 1 and 2 with a weight of
  // 0.25 for column 2. At a whole number both are the same column, so a sample on the last column
  // does not reach past the edge.
  const int x0 = FloorToInt(std::floor(x));
  const int x1 = FloorToInt(std::ceil(x));
  const int y0 = FloorToInt(std::floor(y));
  const int y1 = FloorToInt(std::ceil(y));
  const CColour8 p00 = GetPixel(Coord(x0), Coord(y0));
  const CColour8 p10 = GetPixel(Coord(x1), Coord(y0));
  const CColour8 p01 = GetPixel(Coord(x0), Coord(y1));
  const CColour8 p11 = GetPixel(Coord(x1), Coord(y1));
  const float fx = x - static_cast<float>(x0);
  // Blends along x in the upper and the lower row first, then between the two results along y.
  // Neighbours outside the picture take part as transparent black, so positions beyond the edge
  // fade out.
  const CColour8 top = p00.Interpolate(p10, fx);
  const CColour8 bottom = p01.Interpolate(p11, fx);
  return top.Interpolate(bottom, y - static_cast<float>(y0));
}

void CBaseImage::StretchDraw(const CBaseImage& source, bool antiAlias) {
  // Equal sizes need no scaling in either mode, so the pixels are copied through Draw, which can
  // work on whole rows.
  if (source.GetWidth() == m_width && source.GetHeight() == m_height) {
    Draw(CPoint(0, 0), source, false);
    return;
  }
  // The nearest maps demand an output for the remainder; its value is not used here.
  int remainder = 0;
  for (unsigned int i = 0; i < m_height; ++i) {
    for (unsigned int j = 0; j < m_width; ++j) {
      CColour8 colour;
      if (antiAlias) {
        colour = source.GetPixelAntiAlias(CalculateStretchAntiX(source, int(j)), CalculateStretchAntiY(source, int(i)));
      } else {
        const int sx = CalculateStretchNormalX(source, int(j), remainder);
        const int sy = CalculateStretchNormalY(source, int(i), remainder);
        colour = source.GetPixel(Coord(sx), Coord(sy));
      }
      SetPixel(j, i, colour);
    }
  }
}

void CBaseImage::StretchDraw(const CBaseImage& source, const CRect& rect) {
  const int64_t left = rect.GetLeft();
  const int64_t top = rect.GetTop();
  // Just the visible part of the rectangle is visited, and the 64-bit sums keep far-off rectangles
  // from overflowing. An empty rectangle leaves no pixels to visit.
  const int64_t x0 = std::max<int64_t>(left, 0);
  const int64_t y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(left + rect.GetWidth(), m_width);
  const int64_t y1 = std::min<int64_t>(top + rect.GetHeight(), m_height);
  for (int64_t y = y0; y < y1; ++y) {
    for (int64_t x = x0; x < x1; ++x) {
      // A side of equal size maps one for one.
      const float sx = AntiMap(x - left, source.GetWidth(), rect.GetWidth());
      // The position counts from the rectangle's own edge, not from the clipped one, so a partly
      // hidden rectangle shows the matching part of the scaled source: with top at -5, picture row
      // 0 samples as row 5 of the rectangle.
      const float sy = AntiMap(y - top, source.GetHeight(), rect.GetHeight());
      SetPixel(Coord(x), Coord(y), source.GetPixelAntiAlias(sx, sy));
    }
  }
}
