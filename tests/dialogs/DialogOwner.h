#pragma once
// The plain owner the dialogs are opened on: it records every OnClose, and counts the quit
// requests (SDL quit events) the code under test pushes. English texts are translated as the
// program does with no language selected: unchanged, upper-cased where asked.
#include <SDL.h>

#include <filesystem>

#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/Context.h"
#include "app/LanguageManager.h"
#include "tests/support/PaintHarness.h"
#include "tests/support/TempDir.h"
#include "ui/Area.h"

namespace dialogs_test {

class COwner : public CArea2 {
 public:
  COwner(unsigned int width, unsigned int height) : CArea2(nullptr, width, height) {}

  std::vector<std::pair<CArea2*, TModalResult>> closed;

 protected:
  void OnClose(CArea2* popup, TModalResult result) override { closed.emplace_back(popup, result); }
};

// A window whose root is a recording owner, with SDL's event queue running and emptied.
class DialogWindow {
 public:
  explicit DialogWindow(unsigned int width = 1024, unsigned int height = 768) : m_window(width, height) {
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    m_owner = m_window.SetRoot(new COwner(width, height));
    // The copy is made whatever version the test program has set (or not yet set), so that a
    // test run alone reads the shipped languages too.
    m_languages.CopyLanguagesToUserDirectory();
    m_languages.Load();
    m_context.language_man.Give(&m_languages);
  }
  ~DialogWindow() {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  support::PaintHarness& Window() { return m_window; }
  COwner& Owner() { return *m_owner; }

  // Opens the dialog on the owner as the screens do.
  template <typename T>
  T* Open(T* dialog) {
    m_owner->AddPopup(dialog, false);
    return dialog;
  }

  // Takes the quit requests waiting in SDL's queue and returns how many there were.
  static int TakeQuits() {
    SDL_Event events[16];
    int count = 0, taken = 0;
    while ((taken = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_QUIT, SDL_QUIT)) > 0) count += taken;
    return count;
  }

  bool KeyDown(int key) { return m_window.KeyDown(key); }
  bool KeyUp(int key) {
    bool handled = false;
    m_owner->KeyUp(key, handled);
    return handled;
  }

 private:
  support::TempDir m_common{"common"};
  CLanguageManager m_languages{false, std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources", m_common.Path()};
  CContext m_context;
  support::PaintHarness m_window;
  COwner* m_owner;
};

// "left,top widthxheight", as the window's dump shows an area.
inline std::string Geometry(const CArea2& area) {
  return std::to_string(area.GetLeft()) + "," + std::to_string(area.GetTop()) + " " + std::to_string(area.GetWidth()) +
         "x" + std::to_string(area.GetHeight());
}

// A child of the area by class, for reading a dialog's widgets.
template <typename T>
T* Child(const CArea2& area, unsigned int nth = 0) {
  for (unsigned int i = 0; i < area.GetCountArea(); ++i) {
    if (auto* child = dynamic_cast<T*>(area.GetItemArea(i)); child && nth-- == 0) return child;
  }
  return nullptr;
}

}  // namespace dialogs_test
