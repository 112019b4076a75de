#include "dialogs/DialogLayout.h"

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
  return first ? right : right + c_gap;
}

}  // namespace dialoglayout
