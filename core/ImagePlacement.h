#pragma once
// Internal helper of the picture operations: visits every source pixel that lands inside the target
// when the source's top-left is placed at a point.
#include <algorithm>
#include <cstdint>

#include "core/Colour.h"
#include "core/Point.h"

namespace image_detail {

struct NoFallback {
  void operator()(unsigned int, unsigned int, unsigned int, unsigned int) const {}
};

// targetRow(y) and sourceRow(y) give a row pointer or null; op(target, source) handles one pixel.
// Where either row is missing, fallback(target x, target y, source x, source y) is called for each
// pixel of it instead, so a picture that cannot give a whole row is still reached pixel by pixel.
template <typename TargetRow, typename SourceRow, typename Op, typename Fallback = NoFallback>
void ForEachPlaced(int targetWidth, int targetHeight, const CPoint& at, int sourceWidth, int sourceHeight,
                   TargetRow targetRow, SourceRow sourceRow, Op op, Fallback fallback = {}) {
  const int64_t ax = at.GetX();
  const int64_t ay = at.GetY();
  const int64_t i0 = std::max<int64_t>(0, -ay);
  const int64_t i1 = std::min<int64_t>(sourceHeight, targetHeight - ay);
  const int64_t j0 = std::max<int64_t>(0, -ax);
  const int64_t j1 = std::min<int64_t>(sourceWidth, targetWidth - ax);
  for (int64_t i = i0; i < i1; ++i) {
    CColour8* t = targetRow(static_cast<unsigned int>(ay + i));
    const CColour8* s = sourceRow(static_cast<unsigned int>(i));
    if (!t || !s) {
      for (int64_t j = j0; j < j1; ++j)
        fallback(static_cast<unsigned int>(ax + j), static_cast<unsigned int>(ay + i), static_cast<unsigned int>(j),
                 static_cast<unsigned int>(i));
      continue;
    }
    for (int64_t j = j0; j < j1; ++j) op(t[ax + j], s[j]);
  }
}

// The text blend: a text pixel tints an opaque background by its own opacity and keeps the
// background's alpha; onto a clear pixel it is copied.
inline void BlendTextPixel(CColour8& t, const CColour8& s) {
  const unsigned sa = s.GetAlpha();
  const unsigned ta = t.GetAlpha();
  if (sa < ta) {
    t = t.InterpolateKeepAlpha(s, static_cast<float>(sa) / 255.0f);
  } else if (ta == 0 || sa == 255) {
    t = s;
  } else {
    t = t.Interpolate(s, static_cast<float>(sa) / static_cast<float>(sa + ta));
  }
}

}  // namespace image_detail
