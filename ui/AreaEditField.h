#pragma once
// CAreaEditField: the one-line text field: a caption label on the left and a framed edit box that
// shows the text, a blinking caret and a selection. It edits by key codes, from the physical or
// the on-screen keyboard. The caret always sits at the end of the text and the selection is always
// a tail of it, which typing replaces. Texts are UTF-8 and are edited, selected, limited and shown
// by whole characters. A field can be limited to numbers, to a number of characters and to an
// integer range; a password field shows one "*" a character and its text is never logged.
#include <cstdint>
#include <limits>
#include <string>

#include "ui/Area.h"
#include "ui/AreaLabel.h"
#include "ui/Callback.h"

class CAreaEditField : public CArea2 {
 public:
  // The user event that selects everything (Ctrl+A).
  static constexpr int c_user_event_select_all = 10;

  // 200 x 40 (doubled on retina); the label is shown only with show label.
  CAreaEditField(CArea2* parent, bool numbers_only, bool show_label);
  ~CAreaEditField() override;

  // SetText reports the change; SetValue does not. Both select nothing.
  void SetText(const std::string& text, bool translate);
  void SetValue(const std::string& text, bool translate);
  const std::string& GetText() const { return m_text; }

  virtual void SetLabel(const std::string& text, bool translate);
  const std::string& GetLabel() const { return m_label->GetLabel(); }
  // Gives the label that width and the box the rest (instead of a quarter and three quarters).
  void SetLabelWidth(unsigned int width);

  // The selection is the text from its start (a byte position on a character's start) to the end.
  void SelectAll() { m_selection = 0; }
  void Deselect();
  void SetSelection(unsigned int start);
  unsigned int GetSelection() const { return m_selection; }

  void SetReadOnly(bool read_only) { m_read_only = read_only; }
  void SetPasswordMode(bool password);
  void SetAlignment(TAlignment alignment);

  // Asks the parent for the focus, or gives it up.
  void SetFocus(bool focus);
  void SetForceCursor(bool force);
  bool GetForceCursor() const { return HasFocus(); }

  void SetBoundaries(int64_t minimum, int64_t maximum);
  void EnabledRange(bool enabled) { m_range_enabled = enabled; }
  // The most characters an edit may leave; -1 for no limit.
  void SetDigitLimit(int limit) { m_digit_limit = limit; }
  // A sign, digits with at most one decimal point (at least one digit), an exponent; not empty.
  static bool IsNumerical(const std::string& text);
  // The text as a decimal integer written back, when it lies in the range; else the current text.
  std::string HandleRange(const std::string& text) const;
  void HandleDigitLimit(std::string& text) const;

  // An empty function switches the report off. Every report may delete the field.
  void SetOnClick(CCallback::TFunction function) { m_on_click.Set(std::move(function)); }
  void SetOnChange(CCallback::TFunction function) { m_on_change.Set(std::move(function)); }
  void SetOnEnter(CCallback::TFunction function) { m_on_enter.Set(std::move(function)); }
  void SetOnTab(CCallback::TFunction function) { m_on_tab.Set(std::move(function)); }

  // Held keys, Enter and Tab, and moving the selection; the Enter and Tab reports come last.
  void HandleSpecialKeys(int key, bool& handled);
  void OnEnter(bool& handled);
  void OnTab(bool& handled);

  void SetColourPen(const CColour8& colour) override;

 protected:
  void OnMouseDown(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnMouseDblClick(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnTimer(float period) override;
  void OnResize() override;
  void OnPaint(CTexture& view) override;
  void OnUserEvent(int code, bool& handled) override;
  void OnVisible() override;

 private:
  // Leaves the selection, then reports.
  void EndWith(const CCallback& function, bool& handled);
  // A held key whose release the field may never hear is let go.
  void ReleaseHeldKeys();

  COrlamoImage m_frame;
  bool m_read_only = false;
  bool m_caret_shown = false;
  std::string m_text;
  unsigned int m_selection = 0;
  TAlignment m_alignment = ALIGNMENT_LEFT;
  int m_text_inset = 10;
  unsigned int m_label_width = 0;
  bool m_password = false;
  bool m_quarter_label = true;
  CRect m_edit_rect;
  CAreaLabel* m_label;
  CCallback m_on_click;
  CCallback m_on_change;
  CCallback m_on_enter;
  CCallback m_on_tab;
  float m_caret_time = 0.0f;
  bool m_backspace_held = false;
  float m_backspace_time = 0.0f;
  bool m_shift_held = false;
  bool m_numbers_only;
  int64_t m_range_minimum = std::numeric_limits<int64_t>::min();
  int64_t m_range_maximum = std::numeric_limits<int64_t>::max();
  bool m_range_enabled = false;
  int m_digit_limit = -1;
};
