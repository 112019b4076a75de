/*
 * Sets up three number controls through CDialogUpDowns and lays them out in a row: control 0 holds
 * the count, 1 the minimum and 2 the maximum. The getters read the controls directly, so they give
 * the present values at any moment.
 */
#include "dialogs/DialogMultiSlot.h"

#include <algorithm>

#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"
#include "ui/AreaUpDownTriple.h"

CDialogMultiSlot::CDialogMultiSlot(CArea2* parent)
    : CDialogUpDowns(parent, {"CDialogMultiSlot", 650, "Add Mulitple Slots", true},
                     {{1, 256, 8, "Number of Slots"}, {0, 255, 0, "Min. value 1st Slot"},
                      {0, 255, 31, "Max. value 1st Slot"}}),
      m_unlaid(UpDown(1)->GetRectRelative()) {
  AddInDrawingOrder({UpDown(0), UpDown(1), Title(1), Title(0), UpDown(2), Title(2)});
}

unsigned int CDialogMultiSlot::GetCount() const { return UpDown(0)->GetValue(); }
unsigned int CDialogMultiSlot::GetMin() const { return UpDown(1)->GetValue(); }
unsigned int CDialogMultiSlot::GetMax() const { return UpDown(2)->GetValue(); }
int32_t CDialogMultiSlot::GetDistance() const {
  // Both sides become signed before the subtraction, so 10 less 20 gives -10 and does not wrap
  // round.
  return static_cast<int32_t>(GetMax()) - static_cast<int32_t>(GetMin());
}

// Three controls of a third of the width each, 4 apart, the row starting at a fifth of it.
void CDialogMultiSlot::OnResize() {
  PlaceCaptionAndButtons();
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  const int caption_width = static_cast<int>(m_caption->GetWidth());
  const int up_down_height = std::max(height - 2 * static_cast<int>(m_ok->GetHeight()) - 12, 0);
  // The 8 is the two gaps of 4: a dialog 650 wide with a caption of 40 gives (650 - 8 - 40) / 3 =
  // 200.
  const int up_down_width = std::max((width - 8 - caption_width) / 3, 0);
  CRect rect;
  // The size from before the first layout is used because SetRect below changes the control's own,
  // which would shift the row at the next resize.
  rect.Init(static_cast<int>((width - caption_width) * 0.2 + caption_width - m_unlaid.GetWidth() / 2),
            height / 2 - m_unlaid.GetHeight() / 2, up_down_width, up_down_height);
  for (size_t i = 0; i < 3; ++i) {
    UpDown(i)->SetRect(rect);
    CRect title;
    title.Init(rect.GetLeft(), 4, up_down_width, static_cast<int>(Title(i)->GetHeight()));
    Title(i)->SetRect(title);
    rect.SetLeft(rect.GetRight() + 4);
  }
}
