/*
 * Reads and writes its two values directly in the up/down controls that the base class makes from
 * the list given to the constructor, so no second copy can differ from what is shown. Index 0 is
 * the minimum and index 1 the maximum throughout, and OnResize places each control with its title.
 */
#include "dialogs/DialogRange.h"

#include <algorithm>

#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"
#include "ui/AreaUpDownTriple.h"

CDialogRange::CDialogRange(CArea2* parent)
    : CDialogUpDowns(parent, {"CDialogRange", 550, "Set Range", false},
                     {{0, 255, 0, "Minimum value"}, {0, 255, 255, "Maximum value"}}) {
  AddInDrawingOrder({UpDown(0), Title(0), UpDown(1), Title(1)});
}

void CDialogRange::Set(unsigned int minimum, unsigned int maximum) {
  UpDown(0)->SetValue(minimum);
  UpdateControls();
  UpDown(1)->SetValue(maximum);
  UpdateControls();
}

unsigned int CDialogRange::GetMin() const { return UpDown(0)->GetValue(); }
unsigned int CDialogRange::GetMax() const { return UpDown(1)->GetValue(); }
void CDialogRange::SetLabel(const std::string& text, bool translate) { m_caption->SetLabel(text, translate, true); }

// The two controls centred on 30 % and 70 % of the width plus the caption's.
void CDialogRange::OnResize() {
  PlaceCaptionAndButtons();
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  const int caption_width = static_cast<int>(m_caption->GetWidth());
  // A height of 300 with buttons 50 high leaves 300 - 100 - 16 = 184, centred from 150 - 92 = 58
  // downwards.
  const int up_down_height = std::max(height - 2 * static_cast<int>(m_cancel->GetHeight()) - 16, 0);
  const int top = height / 2 - up_down_height / 2;
  const int title_top = static_cast<int>(Title(0)->GetHeight()) + 4;
  for (size_t i = 0; i < 2; ++i) {
    CAreaUpDownTriple* up_down = UpDown(i);
    const int up_down_width = static_cast<int>(up_down->GetWidth());
    CRect rect;
    // With a width of 550, a caption 50 wide and controls 100 wide, the centres lie at 180 and 420
    // and the left edges at 130 and 370.
    rect.Init(static_cast<int>((width + caption_width) * (i == 0 ? 0.3 : 0.7) - up_down_width / 2), top,
              up_down_width, up_down_height);
    up_down->SetRect(rect);
    rect.Init(up_down->GetLeft(), title_top, up_down_width, static_cast<int>(Title(i)->GetHeight()));
    Title(i)->SetRect(rect);
  }
}
