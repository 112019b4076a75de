/*
 * Makes the widgets that dialogs have in common, with their usual settings, and colours number
 * controls by focus. The caller must still add each widget to its dialog. Recolour sets the pens
 * once, so it has to be called again whenever the focus moves.
 */
#include "dialogs/DialogParts.h"

#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"
#include "ui/AreaUpDownTriple.h"

namespace dialogparts {

namespace {

const CColour8 c_focused(255, 255, 255, 255);
const CColour8 c_unfocused(127, 127, 127, 255);

}  // namespace

CAreaButtonSoft* NewButton(CArea2* dialog, const char* label, bool translate, CCallback::TFunction click) {
  auto* button = new CAreaButtonSoft(dialog, false);
  button->SetLabel(label, translate);
  button->SetOnClick(std::move(click));
  return button;
}

CAreaCaptionBar* NewCaption(CArea2* dialog, const char* caption) {
  auto* bar = new CAreaCaptionBar(dialog, false);
  bar->SetKeepWhole(true);
  bar->SetLabel(caption, true, true);
  return bar;
}

CAreaUpDownTriple* NewUpDown(CArea2* dialog, unsigned int minimum, unsigned int maximum, unsigned int value,
                             CCallback::TFunction change) {
  auto* up_down = new CAreaUpDownTriple(dialog);
  // The limits go in before the value, so that it meets its own range and not the control's
  // initial one. The callback comes last, so setting the starting value cannot call into a dialog
  // still being built.
  up_down->SetMin(minimum);
  up_down->SetMax(maximum);
  up_down->SetValue(value);
  up_down->SetOnChange(std::move(change));
  return up_down;
}

CAreaLabel* NewTitle(CArea2* dialog, const char* title) {
  auto* label = new CAreaLabel(dialog, true, false);
  label->SetLabel(title, true, true);
  label->SetColourFont(CColour8(255, 255, 255, 255));
  label->SetAlignment(ALIGNMENT_CENTRE);
  return label;
}

void Recolour(const CArea2& dialog, const std::vector<CAreaUpDownTriple*>& up_downs) {
  for (CAreaUpDownTriple* up_down : up_downs) up_down->SetColourPen(dialog.HasFocus(up_down) ? c_focused : c_unfocused);
}

}  // namespace dialogparts
