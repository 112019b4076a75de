#pragma once
// What the editor screens share in building and laying out their controls: the size a screen has
// until the main screen lays it out, the gap between controls, the width of the right-hand column
// of buttons, a rectangle from its sides, the pens of a grid's frame, and a glyph as a grid cell's
// icon.
#include <string>
#include <vector>

#include "core/OrlamoImage.h"
#include "core/Rect.h"

namespace screenparts {

constexpr unsigned int c_width = 700;
constexpr unsigned int c_height = 400;
constexpr int c_gap = 4;
constexpr int c_column_width = 100;
// The size grid cells ask their glyphs at.
constexpr unsigned int c_icon_size = 32;

inline CRect RectOf(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, width, height);
  return rect;
}
// The same, at least one pixel wide and high.
inline CRect NonEmptyRectOf(int left, int top, int width, int height) {
  return RectOf(left, top, width > 1 ? width : 1, height > 1 ? height : 1);
}
// Whether the column of pixels at x = `column` crosses the rectangle.
inline bool HasColumn(const CRect& rect, int column) {
  return column >= rect.GetLeft() && column < rect.GetLeft() + rect.GetWidth();
}

// The pen of a grid's frame while it has the focus and while it has not.
inline const CColour8 c_pen_focused(255, 255, 255, 255);
inline const CColour8 c_pen_unfocused(208, 208, 208, 255);

// Appends the glyph of that page and name at the icon size; a missing or unreadable picture
// appends nothing.
void AddGlyphIcon(const std::string& page, const std::string& name, std::vector<COrlamoImage>& icons);

}  // namespace screenparts
