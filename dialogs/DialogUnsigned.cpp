/*
 * Runs a dialog in which the up/down control holds the only copy of the number. Key presses go
 * first to the OK and Cancel buttons, then to the arrows and digits; a typed digit is appended to
 * the stored value, and m_digits tells when to start afresh. Both buttons report to
 * OnButtonChange, which sets the modal result. Limits belong before the value, because SetValue
 * cuts to the maximum of the moment.
 */
#include "dialogs/DialogUnsigned.h"

#include <SDL_keycode.h>

#include <algorithm>

#include "dialogs/DialogKeys.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaUpDownDual.h"

namespace {

// Typed digits beyond this many start a new number.
constexpr unsigned int c_digits_per_number = 3;

}  // namespace

CDialogUnsigned::CDialogUnsigned(CArea2* parent) : CArea2(parent, false, 400, 250) {
  SetClassName("CDialogUnsigned");
  SetColourBrush(dialoglayout::c_colour_brush);
  m_up_down = new CAreaUpDownDual(this);
  m_up_down->SetMin(1);
  m_up_down->SetMax(32);
  m_ok = dialogparts::NewButton(this, "Ok", true, [this](CArea2* sender) { OnButtonChange(sender); });
  m_cancel = dialogparts::NewButton(this, "Cancel", true, [this](CArea2* sender) { OnButtonChange(sender); });
  m_caption = dialogparts::NewCaption(this, "Set Value");
  AddArea(m_caption);
  AddArea(m_up_down);
  AddArea(m_ok);
  AddArea(m_cancel);
}

void CDialogUnsigned::SetLabel(const std::string& text, bool translate) { m_caption->SetLabel(text, translate, true); }
void CDialogUnsigned::SetMin(unsigned int minimum) { m_up_down->SetMin(minimum); }
void CDialogUnsigned::SetMax(unsigned int maximum) { m_up_down->SetMax(maximum); }
// Only the upper limit is applied here, so a typed 0 stays stored as the base for the next digit.
// With a maximum of 32, typing 4 then 5 makes 45 and stores 32.
void CDialogUnsigned::SetValue(unsigned int value) { m_up_down->SetValue(std::min(value, m_up_down->GetMax())); }
unsigned int CDialogUnsigned::GetValue() const { return m_up_down->GetValue(); }
void CDialogUnsigned::SetLoop(bool loop) { m_up_down->SetLoop(loop); }

void CDialogUnsigned::OnButtonChange(CArea2* sender) {
  if (sender == m_ok) {
    SetModalResult(MODAL_RESULT_OK);
  } else if (sender == m_cancel) {
    SetModalResult(MODAL_RESULT_CANCEL);
  }
}

void CDialogUnsigned::OnKeyDown(int key, bool& handled) {
  if (dialogkeys::PressButtonForKey(key, true, m_ok, m_cancel)) {
    handled = true;
    return;
  }
  if (key == SDLK_UP) {
    m_up_down->Increment();
  } else if (key == SDLK_DOWN) {
    m_up_down->Decrement();
  } else if (key >= SDLK_0 && key <= SDLK_9) {
    const auto digit = static_cast<unsigned int>(key - SDLK_0);
    // The stored value, not the one raised to the minimum: 0 then 5 gives 5.
    SetValue(m_digits == 0 ? digit : m_up_down->GetValueForced() * 10 + digit);
    // Runs 1, 2, 0: after the third digit the count is back at 0, so the fourth replaces the
    // number.
    m_digits = (m_digits + 1) % c_digits_per_number;
  } else {
    return;
  }
  handled = true;
}

void CDialogUnsigned::OnKeyUp(int key, bool& handled) {
  if (dialogkeys::PressButtonForKey(key, false, m_ok, m_cancel)) handled = true;
}

void CDialogUnsigned::OnResize() {
  // The constructor creates the caption last of the four children, so once it is set the other
  // pointers used below are set too.
  if (!m_caption) return;
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  m_caption->SetTopLeft(CPoint(0, 0));
  m_caption->SetHeight(GetHeight());
  // At 250 high this gives 46, so Cancel starts at 203 and OK, 4 above it, at 153; below 16 the
  // height stays 0.
  const int button_height = std::max((height - 16) / 5, 0);
  CRect rect;
  rect.Init(width - 100 - 1, height - button_height - 1, 100, button_height);
  m_cancel->SetRect(rect);
  rect.Init(m_cancel->GetLeft(), m_cancel->GetTop() - button_height - 4, 100, button_height);
  m_ok->SetRect(rect);
  const int left = m_caption->GetLeft() + static_cast<int>(m_caption->GetWidth()) + 4;
  rect.Init(left, 1, std::max(m_ok->GetLeft() - left - 4, 0), std::max(height - 2, 0));
  m_up_down->SetRect(rect);
}
