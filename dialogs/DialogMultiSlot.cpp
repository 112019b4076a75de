#include "dialogs/DialogMultiSlot.h"

#include <SDL_keycode.h>

#include <algorithm>

#include "dialogs/DialogKeys.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"
#include "ui/AreaUpDownTriple.h"

CDialogMultiSlot::CDialogMultiSlot(CArea2* parent) : CArea2(parent, false, 650, 300) {
  SetClassName("CDialogMultiSlot");
  SetColourBrush(CColour8(64, 64, 64, 255));
  m_count = dialogparts::NewUpDown(this, 1, 256, 8, this, &CDialogMultiSlot::WrapperUpDown);
  m_minimum = dialogparts::NewUpDown(this, 0, 255, 0, this, &CDialogMultiSlot::WrapperUpDown);
  m_maximum = dialogparts::NewUpDown(this, 0, 255, 31, this, &CDialogMultiSlot::WrapperUpDown);
  m_unlaid = m_minimum->GetRectRelative();
  m_label_count = dialogparts::NewTitle(this, "Number of Slots");
  m_label_minimum = dialogparts::NewTitle(this, "Min. value 1st Slot");
  m_label_maximum = dialogparts::NewTitle(this, "Max. value 1st Slot");
  m_ok = dialogparts::NewButton(this, "Ok", true, this, &CDialogMultiSlot::WrapperChange);
  m_cancel = dialogparts::NewButton(this, "Cancel", true, this, &CDialogMultiSlot::WrapperChange);
  m_caption = dialogparts::NewCaption(this, "Add Mulitple Slots");
  AddArea(m_caption);
  AddArea(m_count);
  AddArea(m_minimum);
  AddArea(m_label_minimum);
  AddArea(m_label_count);
  AddArea(m_maximum);
  AddArea(m_label_maximum);
  AddArea(m_ok);
  AddArea(m_cancel);
  SetFocus(m_count);
  UpdateControls();
}

unsigned int CDialogMultiSlot::GetCount() const { return m_count->GetValue(); }
unsigned int CDialogMultiSlot::GetMin() const { return m_minimum->GetValue(); }
unsigned int CDialogMultiSlot::GetMax() const { return m_maximum->GetValue(); }
int32_t CDialogMultiSlot::GetDistance() const {
  return static_cast<int32_t>(GetMax()) - static_cast<int32_t>(GetMin());
}
void CDialogMultiSlot::UpdateControls() { dialogparts::Recolour(*this, {m_count, m_minimum, m_maximum}); }

void CDialogMultiSlot::OnChange(CArea2* sender) {
  if (sender == m_ok) {
    SetModalResult(MODAL_RESULT_OK);
  } else if (sender == m_cancel) {
    SetModalResult(MODAL_RESULT_CANCEL);
  }
}

void CDialogMultiSlot::WrapperChange(void* owner, CArea2* sender) {
  static_cast<CDialogMultiSlot*>(owner)->OnChange(sender);
}
void CDialogMultiSlot::WrapperUpDown(void* owner, CArea2*) { static_cast<CDialogMultiSlot*>(owner)->UpdateControls(); }

void CDialogMultiSlot::Focus(CArea2* up_down) {
  SetFocus(up_down);
  m_typed.Restart();
  UpdateControls();
}

void CDialogMultiSlot::OnKeyDown(int key, bool& handled) {
  m_typed.Key();
  if (dialogkeys::PressButtonForKey(key, true, nullptr, m_cancel)) {
    handled = true;
    return;
  }
  CAreaUpDownTriple* focused = HasFocus(m_count) ? m_count : HasFocus(m_minimum) ? m_minimum : m_maximum;
  if (!HasFocus(focused)) return;
  // Tab and Right go round count, minimum, maximum; Left goes back as far as the count.
  CAreaUpDownTriple* next = focused == m_count ? m_minimum : focused == m_minimum ? m_maximum : m_count;
  CAreaUpDownTriple* previous = focused == m_maximum ? m_minimum : focused == m_minimum ? m_count : nullptr;
  if (focused == m_maximum && key == SDLK_RETURN) {
    m_ok->ClickDown();
    UpdateControls();
  } else if (key == SDLK_TAB || key == SDLK_RIGHT) {
    Focus(next);
  } else if (key == SDLK_LEFT && previous) {
    Focus(previous);
  } else if (key == SDLK_UP) {
    focused->Increment();
  } else if (key == SDLK_DOWN) {
    focused->Decrement();
  } else if (key >= SDLK_0 && key <= SDLK_9) {
    m_typed.Type(*focused, static_cast<unsigned int>(key - SDLK_0), focused == m_maximum);
  } else {
    return;
  }
  handled = true;
}

void CDialogMultiSlot::OnKeyUp(int key, bool& handled) {
  m_typed.Key();
  // Enter confirms on the maximum; elsewhere it moves on.
  if (key == SDLK_RETURN && !HasFocus(m_maximum)) {
    Focus(HasFocus(m_minimum) ? m_maximum : m_minimum);
  } else if (!dialogkeys::PressButtonForKey(key, false, m_ok, m_cancel)) {
    return;
  }
  handled = true;
}

void CDialogMultiSlot::OnTimer(float period) { m_typed.Tick(period); }

void CDialogMultiSlot::OnResize() {
  if (!m_caption) return;
  dialoglayout::PlaceCaption(*this, *m_caption);
  dialoglayout::PlaceButtons(*this, {m_cancel, m_ok}, 0);
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  const int caption_width = static_cast<int>(m_caption->GetWidth());
  const int up_down_height = std::max(height - 2 * static_cast<int>(m_ok->GetHeight()) - 12, 0);
  const int up_down_width = std::max((width - 8 - caption_width) / 3, 0);
  CRect rect;
  rect.Init(static_cast<int>((width - caption_width) * 0.2 + caption_width - m_unlaid.GetWidth() / 2),
            height / 2 - m_unlaid.GetHeight() / 2, up_down_width, up_down_height);
  for (auto [up_down, label] : {std::pair{m_count, m_label_count}, std::pair{m_minimum, m_label_minimum},
                                std::pair{m_maximum, m_label_maximum}}) {
    up_down->SetRect(rect);
    CRect title;
    title.Init(rect.GetLeft(), 4, up_down_width, static_cast<int>(label->GetHeight()));
    label->SetRect(title);
    rect.SetLeft(rect.GetRight() + 4);
  }
}
