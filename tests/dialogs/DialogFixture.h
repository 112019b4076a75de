#pragma once
// A dialog opened on the recording owner of a 1004 x 698 window (DialogOwner.h) and driven by key
// codes, pointer presses and the frame's timer ticks as the window delivers them.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <string>
#include <utility>

#include "tests/dialogs/DialogOwner.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"
#include "ui/AreaLabel.h"

namespace dialogs_test {

// The window point of an area's centre.
inline CPoint Centre(const CArea2& area) {
  CPoint at(static_cast<int>(area.GetWidth()) / 2, static_cast<int>(area.GetHeight()) / 2);
  for (const CArea2* a = &area; a; a = a->GetParent()) at = at + a->GetTopLeft();
  return at;
}

// The dialog's button with that label.
inline CAreaButtonSoft& Button(const CArea2& dialog, const std::string& label) {
  for (unsigned int i = 0; CAreaButtonSoft* button = Child<CAreaButtonSoft>(dialog, i); ++i)
    if (button->GetLabel() == label) return *button;
  ADD_FAILURE() << "no button " << label;
  return *Child<CAreaButtonSoft>(dialog);
}

class DialogTest : public testing::Test {
 protected:
  // Built with the owner as parent (then the other arguments) and opened on it.
  template <typename T, typename... Args>
  T* Open(Args&&... args) {
    return m_dialogs.Open(new T(&m_dialogs.Owner(), std::forward<Args>(args)...));
  }

  bool Down(int key) { return m_dialogs.KeyDown(key); }
  bool Up(int key) { return m_dialogs.KeyUp(key); }
  void Key(int key) {
    Down(key);
    Up(key);
  }
  // Each character as its key code; '\b' is Backspace.
  void Type(const std::string& keys) {
    for (char c : keys) Key(static_cast<unsigned char>(c));
  }
  void Click(const CArea2& area) {
    m_dialogs.Window().Press(Centre(area));
    m_dialogs.Window().Release(Centre(area));
  }
  void Tick(unsigned int times = 1) { m_dialogs.Window().Tick(times); }
  // After the next tick: the result the dialog closed with, or 0 while it stays open.
  TModalResult Closed() {
    const auto& closed = m_dialogs.Owner().closed;
    const std::size_t before = closed.size();
    Tick();
    return closed.size() > before ? closed.back().second : MODAL_RESULT_OPEN;
  }
  CArea2* LastClosed() { return m_dialogs.Owner().closed.back().first; }

  DialogWindow m_dialogs{1004, 698};
};

}  // namespace dialogs_test
