#include "dialogs/TextDialog.h"

#include <algorithm>

#include "dialogs/DialogLayout.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"

namespace textdialog {

namespace {

int Right(const CArea2& area) { return area.GetLeft() + static_cast<int>(area.GetWidth()); }
int Width(const CArea2& area) { return static_cast<int>(area.GetWidth()); }
int Height(const CArea2& area) { return static_cast<int>(area.GetHeight()); }

}  // namespace

bool HasAnyOf(const std::string& text, const std::string& characters) {
  return text.find_first_of(characters) != std::string::npos;
}

void LayOut(const CArea2& dialog, CAreaCaptionBar& caption, CAreaEditField& field, CAreaButtonSoft& clear,
            CAreaButtonSoft& ok, CAreaButtonSoft& cancel) {
  const int content = dialoglayout::PlaceCaption(dialog, caption);
  const auto button_height = static_cast<unsigned int>(std::max((Height(dialog) - 16) / 5, 0));
  cancel.SetHeight(button_height);
  ok.SetWidth(cancel.GetWidth());
  ok.SetHeight(button_height);
  dialoglayout::PlaceButtons(dialog, {&cancel, &ok}, dialoglayout::c_gap);
  field.SetTopLeft(CPoint(content, cancel.GetTop() / 2 - Height(field) / 2));
  const int side = Height(field);
  CRect rect;
  rect.Init(Width(dialog) - side - dialoglayout::c_gap, field.GetTop(), side, side);
  clear.SetRect(rect);
  field.SetWidth(static_cast<unsigned int>(std::max(clear.GetLeft() - field.GetLeft() - dialoglayout::c_gap, 0)));
}

void PlaceLine(CArea2& line, const CArea2& caption, const CArea2& ok, const CArea2& cancel) {
  const int left = Right(caption) + dialoglayout::c_gap;
  CRect rect;
  rect.Init(left, cancel.GetTop() + Height(cancel) / 2 - Height(line) / 2,
            std::max(ok.GetLeft() - left - dialoglayout::c_gap, 0), Height(line));
  line.SetRect(rect);
}

}  // namespace textdialog
