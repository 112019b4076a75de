#include "dialogs/TextDialog.h"

#include <algorithm>

#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"

namespace text_dialog {

namespace {

constexpr int c_gap = 4;

int Right(const CArea2& area) { return area.GetLeft() + static_cast<int>(area.GetWidth()); }
int Width(const CArea2& area) { return static_cast<int>(area.GetWidth()); }
int Height(const CArea2& area) { return static_cast<int>(area.GetHeight()); }

}  // namespace

bool HasAnyOf(const std::string& text, const std::string& characters) {
  return text.find_first_of(characters) != std::string::npos;
}

void LayOut(const CArea2& dialog, CAreaCaptionBar& caption, CAreaEditField& field, CAreaButtonSoft& clear,
            CAreaButtonSoft& ok, CAreaButtonSoft& cancel) {
  const int width = Width(dialog);
  const int height = Height(dialog);
  caption.SetTopLeft(CPoint(0, 0));
  caption.SetHeight(dialog.GetHeight());
  const int button_height = std::max((height - 16) / 5, 0);
  CRect rect;
  rect.Init(width - Width(cancel) - c_gap, height - button_height - c_gap, Width(cancel), button_height);
  cancel.SetRect(rect);
  rect.Init(cancel.GetLeft() - Width(cancel) - c_gap, cancel.GetTop(), Width(cancel), button_height);
  ok.SetRect(rect);
  field.SetTopLeft(CPoint(Right(caption) + c_gap, cancel.GetTop() / 2 - Height(field) / 2));
  const int side = Height(field);
  rect.Init(width - side - c_gap, field.GetTop(), side, side);
  clear.SetRect(rect);
  field.SetWidth(static_cast<unsigned int>(std::max(clear.GetLeft() - field.GetLeft() - c_gap, 0)));
}

void PlaceLine(CArea2& line, const CArea2& caption, const CArea2& ok, const CArea2& cancel) {
  const int left = Right(caption) + c_gap;
  CRect rect;
  rect.Init(left, cancel.GetTop() + Height(cancel) / 2 - Height(line) / 2, std::max(ok.GetLeft() - left - c_gap, 0),
            Height(line));
  line.SetRect(rect);
}

}  // namespace text_dialog
