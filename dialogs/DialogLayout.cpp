/*
 * Positions the widgets shared by the dialogs from the dialog's current size and the widgets' own
 * sizes. The returned edges let a caller fit its content between caption and buttons, so these run
 * before the content is sized.
 */
#include "dialogs/DialogLayout.h"

#include <algorithm>
#include <vector>

namespace dialoglayout {

int PlaceCaption(const CArea2& dialog, CArea2& caption) {
  caption.SetTopLeft(CPoint(0, 0));
  caption.SetHeight(dialog.GetHeight());
  return caption.GetLeft() + static_cast<int>(caption.GetWidth()) + c_gap;
}

int PlaceButtons(const CArea2& dialog, std::initializer_list<CArea2*> right_to_left, int margin) {
  int right = static_cast<int>(dialog.GetWidth()) - margin;
  int top = 0;
  bool first = true;
  for (CArea2* button : right_to_left) {
    if (!button) continue;
    if (first) top = static_cast<int>(dialog.GetHeight()) - margin - static_cast<int>(button->GetHeight());
    const int left = right - static_cast<int>(button->GetWidth());
    button->SetTopLeft(CPoint(left, top));
    right = left - c_gap;
    first = false;
  }
  // The loop leaves right one gap past the last button. In a 600-wide dialog with margin 0, two
  // 100-wide buttons land at 500 and 396; right is then 392, and 396 is returned.
  return first ? right : right + c_gap;
}

int PlaceButtonColumn(const CArea2& dialog, CArea2& ok, CArea2& cancel, size_t slots) {
  constexpr int c_column_width = 100;
  // At least two slots, or the unsigned size() - 2 below would wrap. With six, OK gets index 4 and
  // Cancel 5.
  std::vector<CArea2*> column(std::max<size_t>(slots, 2), nullptr);
  column[column.size() - 2] = &ok;
  column[column.size() - 1] = &cancel;
  CRect strip(c_column_width, static_cast<int>(dialog.GetHeight()));
  strip.SetLeft(static_cast<int>(dialog.GetWidth()) - c_column_width);
  CArea2::ArrangeControls(column, strip, c_gap, ORIENTATION_VERTICAL);
  return ok.GetLeft();
}

int StackButtons(const CArea2& dialog, CArea2& ok, CArea2& cancel) {
  const int left = static_cast<int>(dialog.GetWidth()) - static_cast<int>(cancel.GetWidth());
  const int top = static_cast<int>(dialog.GetHeight()) - static_cast<int>(cancel.GetHeight());
  cancel.SetTopLeft(CPoint(left, top));
  ok.SetTopLeft(CPoint(left, top - static_cast<int>(ok.GetHeight()) - c_gap));
  return left;
}

}  // namespace dialoglayout
