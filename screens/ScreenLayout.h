#pragma once
// The screens' layout arithmetic: a rectangle from its left, top, width and height.
#include "core/Rect.h"

namespace screenlayout {

inline CRect RectOf(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, width, height);
  return rect;
}

}  // namespace screenlayout
