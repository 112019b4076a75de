#pragma once
// CKeyboard: a touch keyboard drawn inside a dialog, with a letter layout and a layout of numbers
// and symbols on one grid of keys (ui/KeyboardKeys.h). A key edits nothing itself: it pushes an
// ordinary key-down event into SDL's queue, exactly as a physical keyboard would, and the window
// delivers it to the focused widget when it next drains the queue; the release pushes the key-up
// of the same key. Two one-shot shift keys give the next character in upper case; caps lock is
// taken from the physical keyboard when the keyboard is made. It keeps no typed text.
#include "core/OrlamoImage.h"
#include "ui/Area.h"

class CKeyboard : public CArea2 {
 public:
  // The codes of the two layout keys.
  static constexpr int c_left_num_abc = 9999;
  static constexpr int c_right_num_abc = 8888;

  // As wide as the skin picture "keyboard" (0 without it), 215 high, letters showing.
  explicit CKeyboard(CArea2* parent);

  // The rectangle of a key code of either layout; false (rectangle untouched) for any other code.
  bool KeyToRect(int key, CRect& rect) const;
  // The key of the current layout under the point; false between and outside the keys.
  bool MouseToKey(const CPoint& point, int& key) const;
  // Redraws the keys with that key highlighted (0 for none) and the active shift keys.
  void UpdateKeys(int key);
  // Stores the flag only; the pictures stay as they are.
  void SetNumericLayout(bool numeric) { m_numeric_layout = numeric; }
  bool GetNumericLayout() const { return m_numeric_layout; }

  // Mirror a physical keyboard on this one: its shift and caps keys and the key being pressed.
  void OnKeyDownListen(int key, int unused);
  void OnKeyUpListen(int key);

  // The left edge and top of a key of the first to fourth row, and the width of the wide keys
  // (Backspace, Enter, the shift keys, space); outputs untouched for other keys.
  void LineA(int& left, int& top, int& width, int key) const { Line(0, left, top, width, key); }
  void LineB(int& left, int& top, int& width, int key) const { Line(1, left, top, width, key); }
  void LineC(int& left, int& top, int& width, int key) const { Line(2, left, top, width, key); }
  void LineD(int& left, int& top, int& width, int key) const { Line(3, left, top, width, key); }

  bool GetCaps() const { return m_caps; }
  bool GetLeftShift() const { return m_left_shift; }
  bool GetRightShift() const { return m_right_shift; }

 protected:
  void OnMouseDown(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnMouseUp(const CPoint& point, bool& handled) override;
  void OnPaint(CTexture& view) override;

 private:
  void Line(unsigned int row, int& left, int& top, int& width, int key) const;
  // Pushes the key-up of the pressed key (none for a shift key); nothing is pressed then.
  void ReleasePressed();
  // Pushes a key event of that type into SDL's queue.
  static void Push(uint32_t type, int key, uint16_t modifiers);

  COrlamoImage m_layout_image;
  COrlamoImage m_key_image;
  bool m_caps;
  bool m_left_shift;
  bool m_right_shift;
  bool m_numeric_layout = false;
  CColour8 m_key_colour;
  CColour8 m_highlight_colour;
  // The key of the press that waits for its release, 0 for none.
  int m_pressed = 0;
};
