#include "dialogs/DialogParts.h"

#include <SDL_keycode.h>

#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"
#include "ui/AreaUpDownTriple.h"

namespace dialog_parts {

namespace {

const CColour8 c_focused(255, 255, 255, 255);
const CColour8 c_unfocused(127, 127, 127, 255);

}  // namespace

CAreaButtonSoft* NewButton(CArea2* dialog, const char* label, bool translate, void* owner,
                           COwnerFunction::TFunction click) {
  auto* button = new CAreaButtonSoft(dialog, false);
  button->SetLabel(label, translate);
  button->SetOnClick(owner, click);
  return button;
}

CAreaCaptionBar* NewCaption(CArea2* dialog, const char* caption) {
  auto* bar = new CAreaCaptionBar(dialog, false);
  bar->SetLabel(caption, true, true);
  return bar;
}

bool KeyOnButtons(int key, bool down, CAreaButton& ok, CAreaButton& cancel) {
  CAreaButton* button = key == SDLK_RETURN ? &ok : key == SDLK_ESCAPE ? &cancel : nullptr;
  if (!button) return false;
  if (down) {
    button->ClickDown();
  } else {
    button->ClickUp();
  }
  return true;
}

CAreaUpDownTriple* NewUpDown(CArea2* dialog, unsigned int minimum, unsigned int maximum, unsigned int value,
                             void* owner, COwnerFunction::TFunction change) {
  auto* up_down = new CAreaUpDownTriple(dialog);
  up_down->SetMin(minimum);
  up_down->SetMax(maximum);
  up_down->SetValue(value);
  up_down->SetOnChange(owner, change);
  return up_down;
}

CAreaLabel* NewTitle(CArea2* dialog, const char* title) {
  auto* label = new CAreaLabel(dialog, true, false);
  label->SetLabel(title, true, true);
  label->SetColourFont(CColour8(255, 255, 255, 255));
  label->SetAlignment(ALIGNMENT_CENTRE);
  return label;
}

void Recolour(const CArea2& dialog, std::initializer_list<CArea2*> up_downs) {
  for (CArea2* up_down : up_downs) up_down->SetColourPen(dialog.HasFocus(up_down) ? c_focused : c_unfocused);
}

void PlaceCornerButtons(const CArea2& dialog, CAreaCaptionBar& caption, CAreaButtonSoft& ok, CAreaButtonSoft& cancel) {
  const int width = static_cast<int>(dialog.GetWidth());
  const int height = static_cast<int>(dialog.GetHeight());
  caption.SetTopLeft(CPoint(0, 0));
  caption.SetHeight(dialog.GetHeight());
  const int button_height = static_cast<int>(cancel.GetHeight());
  CRect rect;
  rect.Init(width - 100, height - button_height, 100, button_height);
  cancel.SetRect(rect);
  rect.Init(cancel.GetLeft() - 4 - 100, cancel.GetTop(), 100, button_height);
  ok.SetRect(rect);
}

}  // namespace dialog_parts
