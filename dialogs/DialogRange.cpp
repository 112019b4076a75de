#include "dialogs/DialogRange.h"

#include <SDL_keycode.h>

#include <algorithm>

#include "dialogs/DialogKeys.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"
#include "ui/AreaUpDownTriple.h"

CDialogRange::CDialogRange(CArea2* parent) : CArea2(parent, false, 550, 300) {
  SetClassName("CDialogRange");
  SetColourBrush(CColour8(64, 64, 64, 255));
  m_minimum = dialogparts::NewUpDown(this, 0, 255, 0, this, &CDialogRange::WrapperUpDown);
  m_maximum = dialogparts::NewUpDown(this, 0, 255, 255, this, &CDialogRange::WrapperUpDown);
  m_label_minimum = dialogparts::NewTitle(this, "Minimum value");
  m_label_maximum = dialogparts::NewTitle(this, "Maximum value");
  m_ok = dialogparts::NewButton(this, "Ok", true, this, &CDialogRange::WrapperChange);
  m_cancel = dialogparts::NewButton(this, "Cancel", true, this, &CDialogRange::WrapperChange);
  m_caption = dialogparts::NewCaption(this, "Set Range");
  AddArea(m_caption);
  AddArea(m_minimum);
  AddArea(m_label_minimum);
  AddArea(m_maximum);
  AddArea(m_label_maximum);
  AddArea(m_ok);
  AddArea(m_cancel);
  SetFocus(m_minimum);
  UpdateControls();
}

void CDialogRange::Set(unsigned int minimum, unsigned int maximum) {
  m_minimum->SetValue(minimum);
  UpdateControls();
  m_maximum->SetValue(maximum);
  UpdateControls();
}

unsigned int CDialogRange::GetMin() const { return m_minimum->GetValue(); }
unsigned int CDialogRange::GetMax() const { return m_maximum->GetValue(); }
void CDialogRange::SetLabel(const std::string& text) { m_caption->SetLabel(text, true, true); }
void CDialogRange::UpdateControls() { dialogparts::Recolour(*this, {m_minimum, m_maximum}); }

void CDialogRange::OnChange(CArea2* sender) {
  if (sender == m_ok) {
    SetModalResult(MODAL_RESULT_OK);
  } else if (sender == m_cancel) {
    SetModalResult(MODAL_RESULT_CANCEL);
  }
}

void CDialogRange::WrapperChange(void* owner, CArea2* sender) { static_cast<CDialogRange*>(owner)->OnChange(sender); }
void CDialogRange::WrapperUpDown(void* owner, CArea2*) { static_cast<CDialogRange*>(owner)->UpdateControls(); }

void CDialogRange::Focus(CArea2* up_down) {
  SetFocus(up_down);
  m_typed.Restart();
  UpdateControls();
}

void CDialogRange::OnKeyDown(int key, bool& handled) {
  m_typed.Key();
  if (dialogkeys::PressButtonForKey(key, true, nullptr, m_cancel)) {
    handled = true;
    return;
  }
  const bool on_minimum = HasFocus(m_minimum);
  if (!on_minimum && !HasFocus(m_maximum)) return;
  CAreaUpDownTriple& focused = on_minimum ? *m_minimum : *m_maximum;
  if (!on_minimum && key == SDLK_RETURN) {
    m_ok->ClickDown();
    UpdateControls();
  } else if (key == SDLK_TAB || key == (on_minimum ? SDLK_RIGHT : SDLK_LEFT)) {
    Focus(on_minimum ? m_maximum : m_minimum);
  } else if (key == SDLK_UP) {
    focused.Increment();
  } else if (key == SDLK_DOWN) {
    focused.Decrement();
  } else if (key >= SDLK_0 && key <= SDLK_9) {
    m_typed.Type(focused, static_cast<unsigned int>(key - SDLK_0), !on_minimum);
  } else {
    return;
  }
  handled = true;
}

void CDialogRange::OnKeyUp(int key, bool& handled) {
  m_typed.Key();
  // Enter confirms on the maximum; elsewhere it moves on.
  if (key == SDLK_RETURN && !HasFocus(m_maximum)) {
    Focus(m_maximum);
  } else if (!dialogkeys::PressButtonForKey(key, false, m_ok, m_cancel)) {
    return;
  }
  handled = true;
}

void CDialogRange::OnTimer(float period) { m_typed.Tick(period); }

void CDialogRange::OnResize() {
  if (!m_caption) return;
  dialoglayout::PlaceCaption(*this, *m_caption);
  dialoglayout::PlaceButtons(*this, {m_cancel, m_ok}, 0);
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  const int caption_width = static_cast<int>(m_caption->GetWidth());
  const int up_down_height = std::max(height - 2 * static_cast<int>(m_cancel->GetHeight()) - 16, 0);
  const int half = static_cast<int>(m_minimum->GetWidth()) / 2;
  const int top = height / 2 - up_down_height / 2;
  CRect rect;
  rect.Init(static_cast<int>((width + caption_width) * 0.3 - half), top, static_cast<int>(m_minimum->GetWidth()),
            up_down_height);
  m_minimum->SetRect(rect);
  rect.Init(static_cast<int>((width + caption_width) * 0.7 - half), top, static_cast<int>(m_maximum->GetWidth()),
            up_down_height);
  m_maximum->SetRect(rect);
  for (auto [label, up_down] : {std::pair{m_label_minimum, m_minimum}, std::pair{m_label_maximum, m_maximum}}) {
    rect.Init(up_down->GetLeft(), static_cast<int>(m_label_minimum->GetHeight()) + 4,
              static_cast<int>(up_down->GetWidth()), static_cast<int>(label->GetHeight()));
    label->SetRect(rect);
  }
}
