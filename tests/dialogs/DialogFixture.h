#pragma once
// A dialog opened as a popup on an owner area of a headless window, driven by key codes, pointer
// presses and the frame's timer ticks as the window delivers them; the owner records each close.
// An empty language manager is in place, so that captions are upper-cased as in the program.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/LanguageManager.h"
#include "tests/support/PaintHarness.h"
#include "tests/support/TempDir.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"
#include "ui/AreaLabel.h"

namespace dialog_test {

class COwner : public CArea2 {
 public:
  COwner(CArea2* parent, unsigned int width, unsigned int height) : CArea2(parent, width, height) {}
  std::vector<std::pair<CArea2*, TModalResult>> m_closed;

 protected:
  void OnClose(CArea2* popup, TModalResult result) override { m_closed.emplace_back(popup, result); }
};

// The window point of an area's centre.
inline CPoint Centre(const CArea2& area) {
  CPoint at(static_cast<int>(area.GetWidth()) / 2, static_cast<int>(area.GetHeight()) / 2);
  for (const CArea2* a = &area; a; a = a->GetParent()) at = at + a->GetTopLeft();
  return at;
}

// The first direct child of that class (and, for buttons, that label).
template <typename T>
T* Child(const CArea2& dialog, const std::string& label = "") {
  for (unsigned int i = 0; i < dialog.GetCountArea(); ++i) {
    auto* child = dynamic_cast<T*>(dialog.GetItemArea(i));
    if constexpr (std::is_base_of_v<CAreaButton, T>) {
      if (child && child->GetLabel() != label) continue;
    }
    if (child) return child;
  }
  ADD_FAILURE() << "no such child " << label;
  return nullptr;
}

class DialogTest : public testing::Test {
 protected:
  static constexpr unsigned int c_owner_width = 1004;
  static constexpr unsigned int c_owner_height = 698;

  DialogTest() {
    CApp::i_language_man = &m_languages;
    m_owner = m_window.Add<COwner>(m_window.Root(), c_owner_width, c_owner_height);
  }
  ~DialogTest() override { CApp::i_language_man = nullptr; }

  // Built with the owner as parent (then the other arguments) and opened on it.
  template <typename T, typename... Args>
  T* Open(Args&&... args) {
    T* dialog = new T(m_owner, std::forward<Args>(args)...);
    m_owner->AddPopup(dialog, false);
    return dialog;
  }

  bool Down(int key) { return m_window.KeyDown(key); }
  bool Up(int key) {
    bool handled = false;
    m_window.Root().KeyUp(key, handled);
    return handled;
  }
  void Key(int key) {
    Down(key);
    Up(key);
  }
  // Each character as its key code; '\b' is Backspace.
  void Type(const std::string& keys) {
    for (char c : keys) Key(static_cast<unsigned char>(c));
  }
  void Click(const CArea2& area) {
    m_window.Press(Centre(area));
    m_window.Release(Centre(area));
  }
  void Tick(unsigned int times = 1) { m_window.Tick(times); }
  // After the next tick: the result the dialog closed with, or 0 while it stays open.
  TModalResult Closed() {
    const std::size_t before = m_owner->m_closed.size();
    Tick();
    return m_owner->m_closed.size() > before ? m_owner->m_closed.back().second : MODAL_RESULT_OPEN;
  }

  support::TempDir m_common{"languages"};
  CLanguageManager m_languages{true, std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources", m_common.Path()};
  support::PaintHarness m_window;
  COwner* m_owner = nullptr;
};

}  // namespace dialog_test
