// Placing rows and columns of controls in a rectangle.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "ui/Area.h"
#include "ui/ToolkitServices.h"

namespace {

constexpr int c_widest_row_of_areas = 2559;
constexpr int c_widest_row_of_rects = 2047;
constexpr int c_widest_grid = 2047;
constexpr int c_lowest_row = 5;
constexpr size_t c_grid_side = 8;

// Clamps before narrowing, so a coordinate beyond the int range stops at its end instead of
// changing sign.
int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The rectangles of n entries in a row (or column) filling the rectangle; none when the rectangle
// is wider than the limit or not higher than 5. Gaps longer than the rectangle leave every entry 0
// long rather than wrapping around.
std::optional<std::vector<CRect>> Arrange(size_t n, const CRect& rect, unsigned int spacing,
                                          TOrientation orientation, int widest) {
  // Width and height are tested the same way for rows and columns. Refusing n == 0 also protects
  // the division by count and the access to entry n - 1 below.
  if (rect.GetWidth() > widest || rect.GetHeight() <= c_lowest_row || n == 0) return std::nullopt;
  const bool across = orientation != ORIENTATION_VERTICAL;
  if (!across && n == 1) return std::vector<CRect>{rect};
  const int64_t start = across ? rect.GetLeft() : rect.GetTop();
  const int64_t length = across ? rect.GetWidth() : rect.GetHeight();
  // Held in 64 bits, since a large spacing times the number of gaps could overflow an int.
  const int64_t gap = spacing;
  const int64_t count = static_cast<int64_t>(n);
  const int64_t gaps = gap * (count - 1);
  const int64_t share = gaps >= length ? 0 : (length - gaps) / count;
  std::vector<int64_t> from(n, start), size(n, share);
  // The last entry is pinned to the far edge, and the ones between share what is left, taking up
  // the rounding. Length 101 with three entries and gap 5 gives a share of 30: the last starts at
  // 71, the middle one at 35 with size 31, and both gaps stay 5.
  from[n - 1] = start + length - share;
  for (int64_t i = 1; i + 1 < count; ++i) {
    from[i] = from[i - 1] + size[i - 1] + gap;
    const int64_t rest = from[n - 1] - from[i - 1] - size[i - 1] - (count - i) * gap;
    size[i] = rest <= 0 ? 0 : rest / (count - i - 1);
  }
  std::vector<CRect> rects(n);
  for (size_t i = 0; i < n; ++i) {
    if (across) {
      rects[i].Init(ToInt(from[i]), rect.GetTop(), ToInt(size[i]), rect.GetHeight());
    } else {
      rects[i].Init(rect.GetLeft(), ToInt(from[i]), rect.GetWidth(), ToInt(size[i]));
    }
  }
  return rects;
}

}  // namespace

void CArea2::ArrangeControls(const std::vector<CArea2*>& areas, const CRect& rect, unsigned int spacing,
                             TOrientation orientation) {
  const auto rects = Arrange(areas.size(), rect, spacing, orientation, c_widest_row_of_areas);
  if (!rects) return;
  for (size_t i = 0; i < areas.size(); ++i) {
    // A null entry still takes its share, which leaves an empty place in the row.
    if (areas[i]) areas[i]->SetRect((*rects)[i]);
  }
}

void CArea2::ArrangeControls(std::vector<CRect*>& rects, const CRect& rect, unsigned int spacing,
                             TOrientation orientation) {
  const auto placed = Arrange(rects.size(), rect, spacing, orientation, c_widest_row_of_rects);
  if (!placed) return;
  for (size_t i = 0; i < rects.size(); ++i) {
    if (rects[i]) *rects[i] = (*placed)[i];
  }
}

void CArea2::ArrangeControlsGrid(const std::vector<CArea2*>& areas, const CRect& rect, unsigned int spacing) {
  const auto rows = Arrange(c_grid_side, rect, spacing, ORIENTATION_VERTICAL, c_widest_grid);
  if (!rows) return;
  // Rows are an eighth of the height however few areas there are, and areas past the 64th are not
  // moved. Ten areas fill the first row and put two in the second, where they divide the full
  // width between them. A row of height 5 or less is refused by Arrange, so its areas stay where
  // they were.
  for (size_t row = 0; row < c_grid_side && row * c_grid_side < areas.size(); ++row) {
    const auto first = areas.begin() + static_cast<std::ptrdiff_t>(row * c_grid_side);
    const auto last = areas.begin() + static_cast<std::ptrdiff_t>(std::min(areas.size(), (row + 1) * c_grid_side));
    ArrangeControls(std::vector<CArea2*>(first, last), (*rows)[row], spacing, ORIENTATION_HORIZONTAL);
  }
}

CRect CArea2::CalculateSize(unsigned int width, unsigned int height) {
  const unsigned int factor = toolkit::GetRetina() ? 2 : 1;
  CRect rect;
  // Widened before doubling, so a large size is capped by ToInt instead of wrapping around.
  rect.Init(0, 0, ToInt(int64_t{width} * factor), ToInt(int64_t{height} * factor));
  return rect;
}
