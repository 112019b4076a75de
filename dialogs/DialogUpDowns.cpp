/*
 * Moves the keyboard focus along a row of up/down controls and sends arrows and digits to the one
 * that has it. A derived dialog constructs the widgets first and must then call AddInDrawingOrder,
 * which adds them, focuses the first and colours the row. Key presses change numbers and move the
 * focus, key releases handle Enter and finish button presses, and OnTimer feeds the pause that
 * ends a typed number.
 */
#include "dialogs/DialogUpDowns.h"

#include <SDL_keycode.h>

#include "dialogs/DialogKeys.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"
#include "ui/AreaUpDownTriple.h"

CDialogUpDowns::CDialogUpDowns(CArea2* parent, const TStyle& style, std::initializer_list<TUpDown> up_downs)
    : CDialogBase(parent, style.class_name, style.width, 300), m_right_goes_round(style.right_goes_round) {
  SetColourBrush(dialoglayout::c_colour_brush_light);
  for (const TUpDown& u : up_downs) {
    m_up_downs.push_back(
        dialogparts::NewUpDown(this, u.minimum, u.maximum, u.value, [this](CArea2*) { UpdateControls(); }));
  }
  for (const TUpDown& u : up_downs) m_titles.push_back(dialogparts::NewTitle(this, u.title));
  m_ok = NewButton("Ok");
  m_cancel = NewButton("Cancel");
  m_caption = dialogparts::NewCaption(this, style.caption);
}

void CDialogUpDowns::AddInDrawingOrder(std::initializer_list<CArea2*> up_downs_and_titles) {
  AddArea(m_caption);
  for (CArea2* area : up_downs_and_titles) AddArea(area);
  AddArea(m_ok);
  AddArea(m_cancel);
  SetFocus(m_up_downs.front());
  UpdateControls();
}

void CDialogUpDowns::UpdateControls() { dialogparts::Recolour(*this, m_up_downs); }

int CDialogUpDowns::Focused() const {
  for (size_t i = 0; i < m_up_downs.size(); ++i)
    if (HasFocus(m_up_downs[i])) return static_cast<int>(i);
  return -1;
}

void CDialogUpDowns::Focus(CArea2* up_down) {
  SetFocus(up_down);
  // Without this, a digit following a half-typed number would extend the value of the newly
  // focused control: 12 there and a typed 5 would give 125.
  m_typed.Restart();
  UpdateControls();
}

void CDialogUpDowns::OnKeyDown(int key, bool& handled) {
  m_typed.Key();
  // OK is left out here, since Return presses it only from the last control, further down.
  if (dialogkeys::PressButtonForKey(key, true, nullptr, m_cancel)) {
    handled = true;
    return;
  }
  const int at = Focused();
  if (at < 0) return;
  const auto index = static_cast<size_t>(at);
  const bool on_last = index + 1 == m_up_downs.size();
  CAreaUpDownTriple& focused = *m_up_downs[index];
  CAreaUpDownTriple* next = on_last ? m_up_downs.front() : m_up_downs[index + 1];
  const bool goes_on = key == SDLK_TAB || (key == SDLK_RIGHT && (!on_last || m_right_goes_round));
  if (on_last && key == SDLK_RETURN) {
    m_ok->ClickDown();
    UpdateControls();
  } else if (goes_on) {
    Focus(next);
  } else if (key == SDLK_LEFT && index > 0) {
    Focus(m_up_downs[index - 1]);
  } else if (key == SDLK_UP) {
    focused.Increment();
  } else if (key == SDLK_DOWN) {
    focused.Decrement();
  } else if (key >= SDLK_0 && key <= SDLK_9) {
    m_typed.Type(focused, static_cast<unsigned int>(key - SDLK_0), on_last);
  } else {
    return;
  }
  handled = true;
}

// Enter moves the focus on release, not on press, so that one stroke does one thing: had the press
// moved it to the last control, the release would go on to OK.
void CDialogUpDowns::OnKeyUp(int key, bool& handled) {
  m_typed.Key();
  // Enter confirms on the last control; elsewhere it moves on, from no control to the second.
  if (key == SDLK_RETURN && !HasFocus(m_up_downs.back())) {
    const int at = Focused();
    // The last control is excluded above, so the next index stays in range; with no focus, 1
    // relies on the row having at least two controls.
    Focus(m_up_downs[at >= 0 ? static_cast<size_t>(at) + 1 : 1]);
  } else if (!dialogkeys::PressButtonForKey(key, false, m_ok, m_cancel)) {
    return;
  }
  handled = true;
}

void CDialogUpDowns::OnTimer(float period) { m_typed.Tick(period); }

void CDialogUpDowns::PlaceCaptionAndButtons() {
  dialoglayout::PlaceCaption(*this, *m_caption);
  dialoglayout::PlaceButtons(*this, {m_cancel, m_ok}, 0);
}
