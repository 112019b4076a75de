/*
 * Edits a switching time as text. SetTime writes a time into the field, key releases and the
 * Switch and X buttons alter that text, and OK turns it back into m_time for GetTime. A negative
 * time appears as a word instead of a number. After changing the text, both OnChange and OnKeyUp
 * call UpdateControls, so OK's enabled state follows the field.
 */
#include "dialogs/DialogDurationSwitch.h"

#include <SDL_keycode.h>

#include "core/Printf.h"
#include "core/Scan.h"
#include "dialogs/DialogKeys.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogParts.h"
#include "dialogs/TextDialog.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"

namespace {

// Both the text shown and the marker the handlers compare against to recognise switching.
const char c_switch[] = "switch";

bool IsDigit(int key) { return key >= SDLK_0 && key <= SDLK_9; }
bool IsPoint(int key) { return key == SDLK_PERIOD || key == SDLK_KP_PERIOD; }

}  // namespace

CDialogDurationSwitch::CDialogDurationSwitch(CArea2* parent) : CArea2(parent, false, 600, 250) {
  SetClassName("CDialogDurationSwitch");
  SetColourBrush(dialoglayout::c_colour_brush);
  m_cancel = dialogparts::NewButton(this, "Cancel", true, [this](CArea2* sender) { OnChange(sender); });
  m_ok = dialogparts::NewButton(this, "Ok", true, [this](CArea2* sender) { OnChange(sender); });
  m_clear = dialogparts::NewButton(this, "X", false, [this](CArea2* sender) { OnChange(sender); });
  m_switch = dialogparts::NewButton(this, "Switch", true, [this](CArea2* sender) { OnChange(sender); });
  m_field = new CAreaEditField(this, false, true);
  m_field->SetLabel("Seconds", false);
  // The dialog edits the text itself; a field focused by a click must not take the keys.
  m_field->SetReadOnly(true);
  m_caption = dialogparts::NewCaption(this, "ENTER TIME");
  AddArea(m_caption);
  AddArea(m_cancel);
  AddArea(m_ok);
  AddArea(m_switch);
  AddArea(m_field);
  AddArea(m_clear);
  UpdateControls();
  ShowKeyboard(true);
}

CDialogDurationSwitch::~CDialogDurationSwitch() { ShowKeyboard(false); }

void CDialogDurationSwitch::SetTime(const CTime& time) {
  m_time = time;
  const double seconds = time.CastToDouble();
  const bool switched = seconds < 0.0;
  // Two decimals are all that survive: 1.234 shows as "1.23", and OK reads that text back, not the
  // time given here.
  m_field->SetText(switched ? c_switch : strfmt::Printf("%0.2f", seconds), false);
  m_switch->SetOn(switched);
  UpdateControls();
}

void CDialogDurationSwitch::UpdateControls() { m_ok->SetEnabled(!m_field->GetText().empty()); }

void CDialogDurationSwitch::OnChange(CArea2* sender) {
  const std::string text = m_field->GetText();
  if (sender == m_cancel) {
    SetModalResult(MODAL_RESULT_CANCEL);
  } else if (sender == m_ok) {
    const bool switched = text == c_switch;
    float seconds = 0.0f;
    std::size_t position = 0;
    if (!switched) scan::Float(text, position, seconds);
    // Stored before the modal result is set, so the owner finds the new time when the dialog
    // closes.
    m_time = CTime(switched ? -1.0 : static_cast<double>(seconds));
    m_switch->SetOn(switched);
    SetModalResult(MODAL_RESULT_OK);
  } else if (sender == m_switch) {
    // The number is not remembered: "2.50" toggles to "switch", and the next press gives "3.00".
    const bool switched = text != c_switch;
    m_field->SetText(switched ? c_switch : "3.00", false);
    m_switch->SetOn(switched);
  } else if (sender == m_clear) {
    m_field->SetText("", false);
  }
  UpdateControls();
}

// The text changes on release; a press only claims the keys the release will use.
void CDialogDurationSwitch::OnKeyDown(int key, bool& handled) {
  if (dialogkeys::PressButtonForKey(key, true, m_ok, m_cancel) || key == SDLK_BACKSPACE || IsPoint(key) ||
      IsDigit(key))
    handled = true;
}

void CDialogDurationSwitch::OnKeyUp(int key, bool& handled) {
  // With "3.00" just shown, 5 gives "5", a point then gives "5.", a second point changes nothing,
  // and Backspace returns to "5".
  std::string text = m_fresh ? std::string() : m_field->GetText();
  // A number typed onto "switch" starts afresh, or the text would read as 0 s.
  if (text == c_switch && (IsPoint(key) || IsDigit(key))) text.clear();
  if (key == SDLK_BACKSPACE) {
    // The first Backspace shortens the shown value rather than replacing it.
    if (m_fresh) text = m_field->GetText();
    // The word goes as a whole, since a part of it would be neither a number nor the marker.
    if (text == c_switch) {
      text.clear();
    } else if (!text.empty()) {
      text.pop_back();
    }
  } else if (IsPoint(key)) {
    if (text.empty()) {
      text = "0.";
    } else if (text.find('.') == std::string::npos) {
      text += '.';
    }
  } else if (IsDigit(key)) {
    // SDL's key codes for these digits equal their ASCII characters, so the key itself is
    // appended.
    text += static_cast<char>(key);
  } else if (!dialogkeys::PressButtonForKey(key, false, m_ok, m_cancel)) {
    // Any other key (Shift, an arrow, a letter) leaves the text alone.
    return;
  }
  handled = true;
  m_field->SetText(text, false);
  // The button shows whether the text stands for switching.
  m_switch->SetOn(text == c_switch);
  UpdateControls();
  // Ignored keys have returned above, so pressing Shift first still lets the next digit replace
  // the shown value.
  m_fresh = false;
}

void CDialogDurationSwitch::OnResize() {
  // The constructor makes the caption last, so once it exists the other widgets do too.
  if (!m_caption) return;
  textdialog::LayOut(*this, *m_caption, *m_field, *m_clear, *m_ok, *m_cancel);
  // Switch takes OK's row and size at the field's left edge, so it is placed after the shared
  // layout has run.
  CRect rect;
  rect.Init(m_field->GetLeft(), m_ok->GetTop(), static_cast<int>(m_ok->GetWidth()),
            static_cast<int>(m_ok->GetHeight()));
  m_switch->SetRect(rect);
}
