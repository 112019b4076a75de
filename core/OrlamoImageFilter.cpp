// Whole-picture filters and rotations of COrlamoImage.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ImageColours.h"
#include "core/OrlamoImage.h"

namespace {

using imagecolours::c_opaque_black;
using imagecolours::c_clear;

// Truncation to an integer; values beyond the int range (or not a number) give 0.
int TruncToInt(float v) {
  // The test is negated so that NaN also ends here; casting such values to int would be undefined.
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
  return static_cast<int>(v);
}

struct Rotation {
  float c, s, cx, cy;
};

// The centre uses integer halves, so a width of 5 turns about column 2.
Rotation MakeRotation(double theta, unsigned int width, unsigned int height) {
  return Rotation{static_cast<float>(std::cos(theta)), static_cast<float>(std::sin(theta)),
                  static_cast<float>(width / 2), static_cast<float>(height / 2)};
}

// The source pixel that lands on (x, y) when the picture is turned about its centre.
CColour8 SampleRotated(const COrlamoImage& source, const Rotation& r, unsigned int x, unsigned int y) {
  // Works backwards from target to source, so each target pixel gets one sample and the result has
  // no holes. The turned offset is truncated towards zero before the centre is added back.
  float dx = static_cast<float>(x) - r.cx;
  float dy = static_cast<float>(y) - r.cy;
  int sx = TruncToInt(static_cast<float>(TruncToInt(r.c * dx - r.s * dy)) + r.cx);
  int sy = TruncToInt(static_cast<float>(TruncToInt(r.s * dx + r.c * dy)) + r.cy);
  // A negative coordinate becomes a huge unsigned one here and so lies outside the source.
  return source.GetPixel(static_cast<unsigned int>(sx), static_cast<unsigned int>(sy));
}

}  // namespace

// With f = 0.5 the product 127.5 is cut to 127. Values beyond 1 wrap: 1.5 gives 382, whose low
// eight bits are 126.
void COrlamoImage::FillAlpha(float f) {
  float product = std::trunc(f * 255.0f);
  // The range test keeps the cast defined; NaN and huge products fail it and give alpha 0.
  long long value = (product > -9.2e18f && product < 9.2e18f) ? static_cast<long long>(product) : 0;
  auto alpha = static_cast<unsigned char>(static_cast<unsigned long long>(value) & 0xFF);
  for (uint32_t i = 0; i < PixelCount(); ++i) m_pixels[i].SetAlpha(alpha);
}

void COrlamoImage::CreateGraphZebra() {
  for (unsigned int y = 0; y < m_height; ++y)
    std::fill_n(m_pixels + size_t{y} * m_width, m_width, y % 2 == 0 ? c_opaque_black : c_clear);
}

void COrlamoImage::Dim(float f) {
  // NaN is tested separately because it fails both this comparison and the one for f <= 0 below.
  if (f >= 1.0f || std::isnan(f)) return;
  for (uint32_t i = 0; i < PixelCount(); ++i) m_pixels[i] = f <= 0.0f ? c_opaque_black : m_pixels[i].Dim(f);
}

void COrlamoImage::DimAlpha(float f) {
  if (f >= 1.0f || std::isnan(f)) return;
  for (uint32_t i = 0; i < PixelCount(); ++i) {
    if (f <= 0.0f) {
      m_pixels[i].SetAlpha(0);
    } else {
      m_pixels[i].DimAlpha(f);
    }
  }
}

void COrlamoImage::DimAlpha(float f, const CRect& rect) {
  if (f >= 1.0f) return;
  int left = std::max(rect.GetLeft(), 0);
  int top = std::max(rect.GetTop(), 0);
  // Right and bottom are exclusive. Comparing as long long keeps a negative edge negative, so a
  // rectangle outside the picture gives an empty loop. Columns -5 to 10 on a picture 8 wide become
  // 0 to 7.
  int right = std::min<long long>(rect.GetRight(), m_width);
  int bottom = std::min<long long>(rect.GetBottom(), m_height);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      CColour8 colour = GetPixel(unsigned(x), unsigned(y));
      colour.DimAlpha(f);
      SetPixel(unsigned(x), unsigned(y), colour);
    }
  }
}

void COrlamoImage::ShrinkToProportion(float ratio) {
  if (m_width == 0) return;
  float current = static_cast<float>(m_height) / static_cast<float>(m_width);
  unsigned int width = m_width;
  unsigned int height = m_height;
  if (ratio > current) {
    width = static_cast<unsigned int>(TruncToInt(current / ratio * static_cast<float>(m_width)));
  } else if (ratio < current) {
    height = static_cast<unsigned int>(TruncToInt(ratio / current * static_cast<float>(m_height)));
  } else {
    return;
  }
  Resize(width, height, true);
}

void COrlamoImage::Rotate(unsigned int degrees) {
  degrees %= 360;
  if (degrees == 0) return;
  const unsigned int width = m_width;
  const unsigned int height = m_height;
  // The result is built apart because the loops still read this picture. The sides are swapped,
  // which suits 90 and 270 degrees; the other branches resize it.
  COrlamoImage work(height, width);
  if (degrees == 90) {
    // Runs over the target: the source's top left pixel lands in the top right corner.
    for (unsigned int y = 0; y < width; ++y)
      for (unsigned int x = 0; x < height; ++x) work.SetPixel(x, y, GetPixel(y, height - 1 - x));
  } else if (degrees == 180) {
    work.Resize(width, height, false);
    for (unsigned int y = 0; y < height; ++y)
      for (unsigned int x = 0; x < width; ++x) work.SetPixel(x, y, GetPixel(width - 1 - x, height - 1 - y));
  } else if (degrees == 270) {
    // Runs over the source instead: its top left pixel lands in the bottom left corner.
    for (unsigned int y = 0; y < height; ++y)
      for (unsigned int x = 0; x < width; ++x) work.SetPixel(y, width - 1 - x, GetPixel(x, y));
  } else {
    // Other angles give a square with the longer side, but only the old width by height area is
    // sampled; the rest stays opaque black.
    unsigned int m = std::max(width, height);
    work.Resize(m, m, false);
    // SampleRotated maps target to source, so a clockwise turn needs the opposite angle: 90
    // degrees passes 270 in radians.
    Rotation r = MakeRotation((360 - degrees) * 0.017453292519943295, width, height);
    for (unsigned int y = 0; y < height; ++y)
      for (unsigned int x = 0; x < width; ++x) work.SetPixel(x, y, SampleRotated(*this, r, x, y));
  }
  *this = work;
}

// Unlike Rotate, this samples the whole square. The turn is about the old picture's centre, which
// keeps its coordinates in the square.
void COrlamoImage::RotateFluent(double turns) {
  unsigned int m = std::min<unsigned int>(std::max(m_width, m_height), c_image_max_size);
  COrlamoImage work(m, m);
  // At most one full turn is folded away: -0.25 becomes 0.75 and 1.25 becomes 0.25. Larger values
  // still work, as sine and cosine are periodic.
  if (turns < 0.0) turns += 1.0;
  if (turns > 1.0) turns -= 1.0;
  Rotation r = MakeRotation((1.0 - turns) * 2.0 * 3.141592653589793, m_width, m_height);
  for (unsigned int y = 0; y < m; ++y)
    for (unsigned int x = 0; x < m; ++x) work.SetPixel(x, y, SampleRotated(*this, r, x, y));
  // Must follow the sampling, because it discards the pixels that were read. Resize is virtual, so
  // the size is checked again before the raw copy, which needs equal dimensions.
  Resize(m, m, true);
  if (m_pixels && m_width == m && m_height == m)
    std::memcpy(m_pixels, work.m_pixels, size_t{m} * m * sizeof(CColour8));
}

void COrlamoImage::FlipHorizontal() {
  // Here bottom is one past the lower row. With three rows, 0 and 2 are swapped and the middle one
  // stays. Writing top + 1 on the left avoids an unsigned wrap for an empty picture.
  for (unsigned int top = 0, bottom = m_height; top + 1 < bottom; ++top, --bottom) {
    for (unsigned int x = 0; x < m_width; ++x) {
      CColour8 upper = GetPixel(x, top);
      SetPixel(x, top, GetPixel(x, bottom - 1));
      SetPixel(x, bottom - 1, upper);
    }
  }
}

void COrlamoImage::Saturate(float f) {
  // The negated test also turns NaN away.
  if (!(f > 0.0f && f <= 1.0f)) return;
  for (uint32_t i = 0; i < PixelCount(); ++i) m_pixels[i].Saturate(f);
}

void COrlamoImage::ApplyMask(const COrlamoImage& mask) {
  for (unsigned int y = 0; y < m_height; ++y) {
    for (unsigned int x = 0; x < m_width; ++x) {
      CColour8& pixel = m_pixels[size_t{y} * m_width + x];
      // Both pictures are aligned at the top left corner, and each index uses its own picture's
      // width.
      if (x < mask.m_width && y < mask.m_height) {
        pixel.Mask(mask.m_pixels[size_t{y} * mask.m_width + x]);
      } else {
        pixel = c_opaque_black;
      }
    }
  }
}

void COrlamoImage::Filter(const CColour8& colour) {
  if (colour == CColour8(255, 255, 255, 255)) return;
  for (uint32_t i = 0; i < PixelCount(); ++i) m_pixels[i].Filter(colour);
}

void COrlamoImage::Normalize() {
  for (uint32_t i = 0; i < PixelCount(); ++i) m_pixels[i].Normalize();
}

void COrlamoImage::Invert(const CColour8& first, const CColour8& second) {
  InvertRect(first, second, CRect(m_width, m_height));
}

// On a picture holding just these two colours this swaps them, and a second call restores it. A
// third colour becomes the first one and cannot be recovered.
void COrlamoImage::InvertRect(const CColour8& first, const CColour8& second, const CRect& rect) {
  int left = std::max(rect.GetLeft(), 0);
  int top = std::max(rect.GetTop(), 0);
  int right = std::min<long long>(rect.GetRight(), m_width);
  int bottom = std::min<long long>(rect.GetBottom(), m_height);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x)
      SetPixel(unsigned(x), unsigned(y), GetPixel(unsigned(x), unsigned(y)) == first ? second : first);
  }
}

// Writes to a new picture and leaves this one as it is. The match is exact, so a near black such
// as red 1 still gives the first colour.
COrlamoImage COrlamoImage::GetBitmapped(CColour8 first, CColour8 second) const {
  COrlamoImage result(m_width, m_height);
  for (unsigned int y = 0; y < m_height; ++y)
    for (unsigned int x = 0; x < m_width; ++x) result.SetPixel(x, y, GetPixel(x, y) == c_opaque_black ? second : first);
  return result;
}

// At or beyond either end the result is a full copy, size included, and NaN counts as the lower
// end. In between, this picture keeps its own size, so it must be sized beforehand.
void COrlamoImage::Interpolate(const COrlamoImage& first, const COrlamoImage& second, float f) {
  if (!(f > 0.0f)) {
    *this = first;
    return;
  }
  if (f >= 1.0f) {
    *this = second;
    return;
  }
  // Each position depends only on the same position in the inputs, so this picture may itself be
  // one of them.
  for (unsigned int y = 0; y < m_height; ++y)
    for (unsigned int x = 0; x < m_width; ++x)
      SetPixel(x, y, first.GetPixel(x, y).Interpolate(second.GetPixel(x, y), f));
}
