// The edit field: key editing with its checks, the selection, the held keys, and drawing.
//
// Every report may delete the field (its owner removing it): each handler finishes its own state
// first, and where more follows a report a deletion watch tells whether the field still exists.
#include "ui/AreaEditField.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <regex>

#include "core/TextHelpers.h"
#include "ui/GlyphManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"
#include "ui/Utf8.h"


namespace {

// Both times are in the unit of the period that OnTimer is given.
constexpr float c_caret_blink = 0.25f;
constexpr float c_backspace_clears = 1.0f;

void RemoveLastCharacter(std::string& text) {
  // Cuts at the byte where the last character starts, so a character of several bytes goes as a
  // whole and the text stays valid UTF-8.
  if (!text.empty()) text.resize(utf8::Offset(text, utf8::Length(text) - 1));
}

// The shared key rule, except that Backspace takes a whole character.
void ApplyKey(int key, std::string& text, bool& handled) {
  if (key == SDLK_BACKSPACE) {
    RemoveLastCharacter(text);
    handled = true;
    return;
  }
  ApplyKeyToString(key, text, handled);
}

// The start of the character that holds the byte at that position (the size at or past the end).
std::size_t CharacterStart(const std::string& text, std::size_t position) {
  if (position >= text.size()) return text.size();
  // Counts the characters up to and including that byte, then takes the start of the last one. In
  // "aé", where é fills bytes 1 and 2, position 2 counts two characters and gives byte 1.
  return utf8::Offset(text, utf8::Length(text.substr(0, position + 1)) - 1);
}

bool IsShift(int key) { return key == SDLK_LSHIFT || key == SDLK_RSHIFT; }

unsigned int TextWidth(const CArea2& area, const std::string& text) {
  unsigned int width = 0, height = 0;
  area.GetTextSize(text, width, height);
  return width;
}

}  // namespace

CAreaEditField::CAreaEditField(CArea2* parent, bool numbers_only, bool show_label)
    : CArea2(parent, false, 200, toolkit::GetRetina() ? 80 : 40),
      m_label(new CAreaLabel(this, false, false)),
      m_numbers_only(numbers_only) {
  SetClassName("CAreaEditField");
  m_label->SetAlignment(ALIGNMENT_RIGHT);
  if (show_label) AddArea(m_label, false);
  SetFontSize(toolkit::GetRetina() ? 36 : 12);
}

CAreaEditField::~CAreaEditField() {
  // A label that was never shown is not a child, so the area does not delete it.
  if (IndexOf(m_label) < 0) delete m_label;
}

// Reports the change, unlike SetValue. Setting an equal text returns early, which also ends the
// recursion when a change handler sets the same text again.
void CAreaEditField::SetText(const std::string& text, bool translate) {
  const std::string value = translate ? toolkit::Translate(text, false) : text;
  if (value == m_text) return;
  m_text = value;
  // The selection runs from m_selection, a byte offset, to the end of the text. An offset equal to
  // the size means that nothing is selected, so each replacement of the text has to move it along.
  m_selection = static_cast<unsigned int>(m_text.size());
  Invalidate();
  m_on_change.Call(this);
}

// The same as SetText but without the report, for an owner that changes the field itself and needs
// no call back.
void CAreaEditField::SetValue(const std::string& text, bool translate) {
  const std::string value = translate ? toolkit::Translate(text, false) : text;
  if (value == m_text) return;
  m_text = value;
  m_selection = static_cast<unsigned int>(m_text.size());
  Invalidate();
}

void CAreaEditField::SetLabel(const std::string& text, bool translate) { m_label->SetLabel(text, translate, false); }

void CAreaEditField::SetLabelWidth(unsigned int width) {
  m_label_width = width;
  // A fixed width replaces the share of a quarter for good; nothing here turns the share on again.
  m_quarter_label = false;
  OnResize();
  Invalidate();
}

void CAreaEditField::Deselect() {
  if (m_selection == m_text.size()) return;
  m_selection = static_cast<unsigned int>(m_text.size());
  Invalidate();
}

void CAreaEditField::SetSelection(unsigned int start) {
  // Moved back to the start of its character, so that cutting the text at the selection cannot
  // split one. A start at or past the end is ignored and does not deselect.
  const auto at = static_cast<unsigned int>(CharacterStart(m_text, start));
  if (start >= m_text.size() || at == m_selection) return;
  m_selection = at;
  Invalidate();
}

void CAreaEditField::SetPasswordMode(bool password) {
  m_password = password;
  Invalidate();
}

void CAreaEditField::SetAlignment(TAlignment alignment) {
  if (alignment == m_alignment) return;
  m_alignment = alignment;
  Invalidate();
}

void CAreaEditField::SetFocus(bool focus) {
  CArea2* parent = GetParent();
  if (!parent) return;
  if (focus) {
    parent->SetFocus(this);
  } else if (HasFocus()) {
    parent->ReleaseFocus();
    // Without the focus the key releases may go elsewhere, so the held state is dropped at once.
    ReleaseHeldKeys();
  }
}

void CAreaEditField::SetForceCursor(bool force) {
  if (HasFocus() == force) return;
  SetFocus(force);
  Invalidate();
}

void CAreaEditField::SetBoundaries(int64_t minimum, int64_t maximum) {
  m_range_minimum = minimum;
  m_range_maximum = maximum;
  m_range_enabled = true;
}

bool CAreaEditField::IsNumerical(const std::string& text) {
  // The lookahead asks for a digit directly after the sign or after a leading point. So "-5",
  // ".5", "5." and "1e5" match, while "", "-", "." and "1e" do not.
  static const std::regex number("[+-]?(?=[.]?[0-9])[0-9]*(?:[.][0-9]*)?(?:[Ee][+-]?[0-9]+)?",
                                 std::regex::ECMAScript);
  return std::regex_match(text, number);
}

std::string CAreaEditField::HandleRange(const std::string& text) const {
  if (!m_range_enabled) return text;
  // Decimal always: a leading 0 is no octal prefix, so "08" is 8 and "010" is 10.
  errno = 0;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, hence the reset before the
  // call.
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // No number at the start, or one beyond 64 bits, cannot lie in the range.
  if (end == text.c_str() || errno == ERANGE) return m_text;
  // Refusing means handing back the current text, so the caller can store the result either way.
  // With the range 10 to 99, typing 5 into an empty field leaves it empty.
  if (value < m_range_minimum || value > m_range_maximum) return m_text;
  // Writing the number back normalises the text: with the range 0 to 100, "007" becomes "7" and
  // "12.5" becomes "12", as reading stops at the point.
  return std::to_string(value);
}

void CAreaEditField::HandleDigitLimit(std::string& text) const {
  // A negative limit means none. The limit counts characters, not bytes, and cuts from the end:
  // with 3, "12345" becomes "123".
  if (m_digit_limit < 0) return;
  while (utf8::Length(text) > static_cast<std::size_t>(m_digit_limit)) RemoveLastCharacter(text);
}

void CAreaEditField::SetColourPen(const CColour8& colour) {
  CArea2::SetColourPen(colour);
  m_frame.Fill(GetColourPen(), true);
}

void CAreaEditField::ReleaseHeldKeys() {
  m_backspace_held = false;
  m_shift_held = false;
}

void CAreaEditField::OnKeyDown(int key, bool& handled) {
  // A key refused here leaves handled as it came, so that others can still act on it, as on
  // combinations with Ctrl.
  if (m_read_only || !HasFocus() || toolkit::GetCtrl() || !GetEnabled()) return;
  std::string work = m_text;
  // Tried on a copy first: handled then tells whether the key edits text at all, before m_text is
  // touched.
  ApplyKey(key, work, handled);
  // Compared with the edited copy, so plain typing takes this branch too: in "12" with nothing
  // selected the offset is 2, and typing 3 makes the copy 3 long. The prefix is then the whole
  // text, and the character passes the checks below. Backspace with nothing selected shortens the
  // copy below the offset and goes to the other branch.
  if (handled && m_selection < work.size()) {
    // The key replaces the selection: a character follows the text before it, Backspace deletes it.
    work = m_text.substr(0, m_selection);
    if (key == SDLK_BACKSPACE) {
      // Deleting skips the number and range checks, so a field may be emptied or fall below its
      // minimum while it is being edited.
      m_text = work;
    } else {
      ApplyKey(key, work, handled);
      // A character that fails the check leaves m_text whole, with the selected part still in it;
      // only the selection is dropped below.
      if (!m_numbers_only || IsNumerical(work)) {
        HandleDigitLimit(work);
        m_text = HandleRange(work);
      }
    }
    m_selection = static_cast<unsigned int>(m_text.size());
  } else {
    m_text = work;
    if (handled) m_selection = static_cast<unsigned int>(m_text.size());
  }
  if (handled) Invalidate();
  // Every key that got this far is reported, whether or not the text changed.
  bool deleted = false;
  {
    CDeletionWatch watch(this, deleted);
    m_on_change.Call(this);
  }
  // The flag is a local variable, so it can be read even when the field is gone.
  if (deleted) return;
  HandleSpecialKeys(key, handled);
}

void CAreaEditField::HandleSpecialKeys(int key, bool& handled) {
  const auto end = static_cast<unsigned int>(m_text.size());
  if (key == SDLK_BACKSPACE) {
    // Key repeat sends further presses while the key is held. Only the first one starts the clock,
    // or the hold would never last long enough to clear the field.
    if (!m_backspace_held) m_backspace_time = 0.0f;
    m_backspace_held = true;
  } else if (IsShift(key)) {
    m_shift_held = true;
  } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    // This may end in a report that deletes the field, so nothing may follow it here or in
    // OnKeyDown; the same goes for Tab.
    OnEnter(handled);
  } else if (key == SDLK_TAB) {
    OnTab(handled);
  } else if (m_shift_held) {
    // Left, Right and Home show at the next repaint.
    if (key == SDLK_LEFT && m_selection > 0) {
      // Stepping to the character that holds the byte before the offset extends the selection by
      // one whole character: in "aé" it goes from 3 to 1.
      m_selection = static_cast<unsigned int>(CharacterStart(m_text, m_selection - 1));
    } else if (key == SDLK_RIGHT && m_selection < end) {
      // Gives up one character from the front of the selection: the characters before it are
      // counted, and the offset of the next one is taken. In "aé" it goes from 1 to 3, which is no
      // selection.
      m_selection = static_cast<unsigned int>(utf8::Offset(m_text, utf8::Length(m_text.substr(0, m_selection)) + 1));
    } else if (key == SDLK_HOME) {
      m_selection = 0;
    } else if (key == SDLK_END) {
      Deselect();
    }
  } else if (key == SDLK_END || key == SDLK_RIGHT) {
    Deselect();
  }
}

void CAreaEditField::EndWith(const CCallback& function, bool& handled) {
  Invalidate();
  m_selection = static_cast<unsigned int>(m_text.size());
  // Without a function the key stays unhandled, so that Enter or Tab can serve someone else. The
  // repaint and the deselecting come first, because the call may delete the field.
  if (!function.IsSet()) return;
  handled = true;
  function.Call(this);
}

void CAreaEditField::OnEnter(bool& handled) { EndWith(m_on_enter, handled); }

void CAreaEditField::OnTab(bool& handled) { EndWith(m_on_tab, handled); }

void CAreaEditField::OnKeyUp(int key, bool& handled) {
  if (m_read_only) return;
  std::string nothing;
  // Run on a throwaway string only to mark as handled the releases of those keys whose presses
  // edit the text.
  ApplyKey(key, nothing, handled);
  if (key == SDLK_BACKSPACE) {
    m_backspace_held = false;
    handled = true;
  } else if (IsShift(key)) {
    m_shift_held = false;
  }
}

void CAreaEditField::OnTimer(float period) {
  // A release that went elsewhere must not leave Backspace emptying the field later.
  if (!HasFocus()) ReleaseHeldKeys();
  if (HasFocus()) {
    if (!GetEnabled()) return;
    // Time is tested before it is added: with a period of 0.1 the caret changes on every fourth
    // call.
    if (m_caret_time > c_caret_blink) {
      m_caret_shown = !m_caret_shown;
      Invalidate();
      m_caret_time = 0.0f;
    } else {
      m_caret_time += period;
    }
  }
  // Once the limit is reached this test fails, so one hold clears the field once, until a new
  // press sets the time back to 0.
  if (m_backspace_held && GetEnabled() && m_backspace_time < c_backspace_clears && !toolkit::HoldsInput()) {
    m_backspace_time += period;
    // SetText reports the change and the owner may then delete the field, so this has to stay the
    // last thing the timer does.
    if (m_backspace_time >= c_backspace_clears) SetText("", false);
  }
}

void CAreaEditField::OnVisible() {
  if (!GetVisible()) ReleaseHeldKeys();
}

void CAreaEditField::OnMouseDown(const CPoint&, TMouseButton button, bool& handled) {
  if (button == MOUSE_BUTTON_LEFT) {
    SetFocus(true);
    Deselect();
    Invalidate();
    handled = true;
  }
  // Reported for every button, though only the left one takes the focus, and last, since the owner
  // may delete the field.
  m_on_click.Call(this);
}

void CAreaEditField::OnMouseDblClick(const CPoint& point, TMouseButton button, bool& handled) {
  CRect hit;
  // Only the text itself and 12 pixels beyond its measured width react; a double click in the
  // empty rest of the field selects nothing.
  hit.Init(m_edit_rect.GetLeft() + m_text_inset, m_edit_rect.GetTop(), static_cast<int>(TextWidth(*this, m_text)) + 12,
           m_edit_rect.GetHeight());
  if (button != MOUSE_BUTTON_LEFT || !hit.Contains(point)) return;
  if (!m_text.empty()) m_selection = 0;
  Invalidate();
  handled = true;
}

void CAreaEditField::OnUserEvent(int code, bool& handled) {
  if (code != c_user_event_select_all || !HasFocus()) return;
  m_selection = 0;
  Invalidate();
  handled = true;
}

void CAreaEditField::OnResize() {
  CRect rect(static_cast<int>(GetWidth()), static_cast<int>(GetHeight()));
  rect.Shrink(1);
  m_label->SetRect(rect);
  // The edit part is kept at the right and the label gets what is left of it: in a field 200 wide,
  // a rect of 198 gives an edit part of 148 starting at 52, and a label 52 wide.
  rect.SetWidth(m_quarter_label ? static_cast<int>(rect.GetWidth() * 0.75)
                                : rect.GetWidth() - static_cast<int>(m_label_width));
  rect.SetLeft(static_cast<int>(GetWidth()) - rect.GetWidth());
  m_edit_rect = rect;
  m_label->SetWidth(static_cast<unsigned int>(std::max(rect.GetLeft(), 0)));
  CGlyphManager::Instance().GetFrame(m_frame, static_cast<unsigned int>(rect.GetWidth()),
                                     static_cast<unsigned int>(rect.GetHeight()), false, false);
  m_frame.Fill(GetColourPen(), true);
}

void CAreaEditField::OnPaint(CTexture& view) {
  view.Blend(m_edit_rect.GetTopLeft(), m_frame);
  CRect inner = m_edit_rect;
  inner.Shrink(6);
  const bool selection = m_selection < m_text.size();
  // Characters before the selection, which keep their place when the text is masked.
  const std::size_t before = utf8::Length(m_text.substr(0, m_selection));
  // One star for each character, not for each byte, so the count taken above also fits the masked
  // text.
  std::string shown = m_password ? std::string(utf8::Length(m_text), '*') : m_text;
  // The caret is part of the text that is fitted and drawn; with a selection a space takes the
  // place of the bar.
  if (HasFocus() && m_caret_shown && GetEnabled() && !m_read_only) shown += selection ? " " : "|";

  if (!shown.empty() && inner.GetWidth() > 0 && inner.GetHeight() > 0) {
    const int inner_width = inner.GetWidth();
    const int inner_height = inner.GetHeight();
    const int anchor_x = m_alignment == ALIGNMENT_LEFT     ? m_text_inset
                         : m_alignment == ALIGNMENT_CENTRE ? inner_width / 2
                                                           : inner_width - m_text_inset;
    // The room leaves the inset free at both sides, and is held at 0 because a negative one would
    // turn into a huge unsigned width.
    ShrinkTextByReplacingWithDots(static_cast<unsigned int>(std::max(inner_width - 2 * m_text_inset, 0)),
                                  GetFontSize(), shown);
    std::string unselected = shown;
    std::string selected;
    if (selection) {
      // Turns the character count back into a byte offset in the text as shown, which may be
      // masked or shortened and so differ from m_text.
      const std::size_t split = utf8::Offset(shown, before);
      unselected = shown.substr(0, split);
      selected = shown.substr(split);
    }
    COrlamoImage text_image(static_cast<unsigned int>(inner_width), static_cast<unsigned int>(inner_height));
    text_image.Fill(GetColourBrush(), false);
    // The whole text is drawn first in the normal colours; the selected part is then laid over it
    // with font and brush colour swapped.
    RenderTextToImage(text_image, shown, GetColourFont(), CPoint(anchor_x, inner_height / 2), m_alignment,
                      ALIGNMENT_CENTRE);
    view.Draw(inner.GetTopLeft(), text_image);
    if (!selected.empty()) {
      // The selection shows as inverted text after the unselected part.
      unsigned int w2 = 0, h = 0;
      GetTextSize(selected, w2, h);
      if (w2 > 0 && h > 0) {
        COrlamoImage selection_image(w2, h);
        selection_image.Fill(GetColourFont(), false);
        // The picture is exactly as wide as the selected text, so the anchor moves with the
        // alignment to make the text fill it: 0, the middle or the right edge.
        const int x = m_alignment == ALIGNMENT_LEFT ? 0 : m_alignment == ALIGNMENT_CENTRE ? static_cast<int>(w2) / 2
                                                                                            : static_cast<int>(w2);
        RenderTextToImage(selection_image, selected, GetColourBrush(), CPoint(x, 0), m_alignment, ALIGNMENT_TOP);
        view.Draw(CPoint(inner.GetLeft() + static_cast<int>(TextWidth(*this, unselected)) + m_text_inset,
                         inner.GetTop() + inner_height / 2 - static_cast<int>(h) / 2),
                  selection_image);
      }
    }
  }
  // Done last, so that the frame, the text and the selection are all grayed.
  if (!GetEnabled()) GrayOut(view);
}
