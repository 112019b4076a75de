#pragma once
// The harness of the screen and dialog tests: the real engine and proxy root on a temporary home
// (EnginePump) holding the fixture library (FixtureLibrary.h), generated pictures
// (GeneratedPictures.h), the recording sound output (SoundRecorder.h), and the real main screen as
// the root of a headless window (PaintHarness.h), with input at points or on areas.
//
//   support::ScreenHarness screens;               // before Start: lay more files through Pump()
//   ASSERT_TRUE(screens.Start());                  // engine, proxy root, main screen at 1024 x 768
//   screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_OPTIONS));
//   ASSERT_TRUE(screens.Settle());                 // a screen changes only on the mirrors' answer
//   EXPECT_EQ(screens.Main().GetView(), VIEW_OPTIONS);
//   screens.Key(SDLK_s, true);                     // Ctrl+S, down and up
//   EXPECT_EQ(screens.PopupClass(), "CDialogPower");
//
// Input waits as in the frame while an undo or a redo is on its way, and reaches the tree in a
// frame of the next Settle once the answers are in.
// Time is the frame's nominal period: Tick(n) gives n timer ticks of 0.04 s. A screen that asks for
// the window to be rebuilt (Restarts()) is rebuilt by the test with Rebuild, as the frame does.
// Header-only: for the screens' and dialogs' test programs, which link the screens and the frame.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "proxy/ProxyBuilder.h"
#include "screens/AreaMain.h"
#include "tests/support/EnginePump.h"
#include "tests/support/FixtureLibrary.h"
#include "tests/support/GeneratedPictures.h"
#include "tests/support/PaintHarness.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/TestWindow.h"
#include "ui/AreaEditField.h"
#include "ui/AreaGrid.h"
#include "ui/AreaLabel.h"

namespace support {

class ScreenHarness {
 public:
  ScreenHarness() {
    // Posted user events and quit requests wait in SDL's queue for the test to read.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    m_hooks.shift = [this] { return m_shift; };
    m_hooks.ctrl = [this] { return m_ctrl; };
    m_hooks.on_restart = [this] { ++m_restarts; };
    m_hooks.holds_input = [this] { return m_pump.HoldsInput(); };
    for (const FixtureManufacturer& manufacturer : FixtureLibrary())
      m_pump.Lay("Personalities", FixtureFileName(manufacturer), FixtureFile(manufacturer), manufacturer.user);
  }
  ~ScreenHarness() {
    // The screens let go of the mirrors before the proxy root goes, as in the frame.
    m_window.reset();
    m_pump.Stop();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  ScreenHarness(const ScreenHarness&) = delete;
  ScreenHarness& operator=(const ScreenHarness&) = delete;

  // Starts engine and proxy root, waits until they are quiet, reads the generated gobos and builds
  // the main screen at the window size.
  bool Start(unsigned int width = 1024, unsigned int height = 768) {
    if (!m_pump.Start() || !m_pump.Settle()) return false;
    m_pictures.LoadGobos(*m_pump.Proxy().GetGoboManager());
    Rebuild(width, height);
    return true;
  }
  // Starts as the program does with the command-line switches given: the main screen is built
  // before the engine's first answers reach it.
  bool StartWithSwitches(const std::vector<std::string>& switches) {
    if (!m_pump.Start(switches)) return false;
    m_pictures.LoadGobos(*m_pump.Proxy().GetGoboManager());
    Rebuild(1024, 768);
    return Settle();
  }
  // Deletes the main screen and builds a new one at that size, as the frame does after a change of
  // the screen size.
  void Rebuild(unsigned int width, unsigned int height) {
    m_window.reset();
    m_window = std::make_unique<PaintHarness>(width, height);
    m_main = m_window->SetRoot(new CAreaMain(nullptr, width, height, &m_pump.Proxy()));
  }
  // Quits as the frame does (the screens let go first, the engine saves what is modified and ends)
  // and starts again on the same home and folders.
  bool Restart(unsigned int width = 1024, unsigned int height = 768) {
    m_window.reset();
    m_main = nullptr;
    m_pump.Stop();
    return Start(width, height);
  }
  // Frames until the engine and the mirrors are quiet; then one timer tick, which closes finished
  // popups.
  bool Settle() {
    const bool settled = m_pump.Settle();
    Tick();
    return settled;
  }

  EnginePump& Pump() { return m_pump; }
  CProxyBuilder& Proxy() { return m_pump.Proxy(); }
  CAreaMain& Main() { return *m_main; }
  PaintHarness& Window() { return *m_window; }
  const GeneratedPictures& Pictures() const { return m_pictures; }
  SoundRecorder& Sounds() { return m_sounds; }
  // How often a screen asked for the window to be rebuilt.
  unsigned int Restarts() const { return m_restarts; }

  // Time.
  void Tick(unsigned int times = 1) { m_window->Tick(times); }
  void TickSeconds(float seconds) { Tick(static_cast<unsigned int>(seconds / PaintHarness::c_period + 0.5f)); }

  // Where an area lies in the window, and its centre.
  static CPoint Origin(const CArea2& area) {
    CPoint point = area.GetTopLeft();
    for (const CArea2* parent = area.GetParent(); parent; parent = parent->GetParent())
      point = CPoint(point.GetX() + parent->GetLeft(), point.GetY() + parent->GetTop());
    return point;
  }
  static CPoint Centre(const CArea2& area) {
    const CPoint origin = Origin(area);
    return CPoint(origin.GetX() + static_cast<int>(area.GetWidth()) / 2, origin.GetY() + static_cast<int>(area.GetHeight()) / 2);
  }

  // Input as the frame hands it over: at once, or kept with the Ctrl and Shift of now while an undo
  // or a redo is on its way, for the frame after its answers (EnginePump::Input). Whether the tree
  // handled it; false while it is kept.
  bool Input(std::function<bool()> input) {
    auto handled = std::make_shared<bool>(false);
    m_pump.Input([this, handled, input = std::move(input), ctrl = m_ctrl, shift = m_shift] {
      const bool was_ctrl = m_ctrl, was_shift = m_shift;
      Modifiers(ctrl, shift);
      m_window->Root().DeliverInput([&] { *handled = input(); });
      Modifiers(was_ctrl, was_shift);
    });
    return *handled;
  }

  // Pointer input at a window point or on the centre of an area, as the frame delivers it: a click
  // is a press, a release and the click; a double click is a click followed by a press, a release
  // and the double click. Hold presses and ticks for the time, without the release.
  bool Press(const CPoint& point) {
    return Input([this, point] { return m_window->Press(point); });
  }
  bool Release(const CPoint& point) {
    return Input([this, point] { return m_window->Release(point); });
  }
  bool Click(const CPoint& point) {
    return Input([this, point] {
      m_window->Press(point);
      m_window->Release(point);
      return m_window->Click(point);
    });
  }
  bool DoubleClick(const CPoint& point) {
    Click(point);
    return Input([this, point] {
      m_window->Press(point);
      m_window->Release(point);
      return m_window->DoubleClick(point);
    });
  }
  void Hold(const CPoint& point, float seconds) {
    Press(point);
    TickSeconds(seconds);
  }
  bool Press(const CArea2& area) { return Press(Centre(area)); }
  bool Release(const CArea2& area) { return Release(Centre(area)); }
  bool Click(const CArea2& area) { return Click(Centre(area)); }
  bool DoubleClick(const CArea2& area) { return DoubleClick(Centre(area)); }
  void Hold(const CArea2& area, float seconds) { Hold(Centre(area), seconds); }

  // Keys by SDL code, with Ctrl and Shift held as the frame's poller tracks them. Key gives the
  // down and the up and returns whether the down was handled.
  bool KeyDown(int key, bool ctrl = false, bool shift = false) {
    Modifiers(ctrl, shift);
    const bool handled = Input([this, key] { return m_window->KeyDown(key); });
    Modifiers(false, false);
    return handled;
  }
  bool KeyUp(int key, bool ctrl = false, bool shift = false) {
    Modifiers(ctrl, shift);
    const bool handled = Input([this, key] { return m_window->KeyUp(key); });
    Modifiers(false, false);
    return handled;
  }
  bool Key(int key, bool ctrl = false, bool shift = false) {
    const bool handled = KeyDown(key, ctrl, shift);
    KeyUp(key, ctrl, shift);
    return handled;
  }
  // Takes the codes of the user events posted since the last call, in order, out of the queue.
  static std::vector<int> Posted() {
    std::vector<int> codes;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT) == 1) codes.push_back(event.user.code);
    return codes;
  }
  // Whether the application was asked to quit (a quit request waits in the queue).
  static bool QuitRequested() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
  }
  // A user event as the main loop hands it to the root.
  bool UserEvent(int code) {
    return Input([this, code] { return m_window->UserEvent(code); });
  }

  // A grid as its owner fills it: the number of rows, a cell's text and highlight, a caption.
  static unsigned int Rows(const CAreaGrid& grid) { return grid.GetRows(); }
  static std::string CellText(CAreaGrid& grid, unsigned int column, unsigned int row, bool* highlight = nullptr) {
    std::string text;
    CColour8 colour;
    bool lit = false;
    std::vector<COrlamoImage> icons;
    grid.GetCellInfo(column, row, text, colour, lit, icons);
    if (highlight) *highlight = lit;
    return text;
  }
  static std::string Caption(CAreaGrid& grid, unsigned int column) { return grid.GetCaption(column); }

  // The open popup nearest the root (null when none), and its class name (empty when none).
  CArea2* Popup() const { return FindPopup(m_main); }
  std::string PopupClass() const {
    const CArea2* popup = Popup();
    return popup ? popup->GetMyClassName() : std::string();
  }
  // Every label text of the open popup, joined by "|" (empty when none is open).
  std::string PopupTexts() const {
    std::string texts;
    const CArea2* popup = Popup();
    for (unsigned int i = 0; popup && i < popup->GetCountArea(); ++i)
      if (const auto* label = dynamic_cast<const CAreaLabel*>(popup->GetItemArea(i))) texts += label->GetLabel() + "|";
    return texts;
  }

  // Painting and probing.
  bool Frame() { return m_window->Frame(); }
  void PaintAll() { m_window->PaintAll(); }
  CColour8 Pixel(int x, int y) const { return m_window->Pixel(x, y); }
  CColour8 Pixel(const CPoint& point) const { return Pixel(point.GetX(), point.GetY()); }

  // Holds Ctrl and Shift (or lets go of them) for the input that follows, as the frame tracks them.
  void Modifiers(bool ctrl, bool shift) {
    m_ctrl = ctrl;
    m_shift = shift;
  }

 private:
  static CArea2* FindPopup(CArea2* area) {
    if (!area) return nullptr;
    if (area->GetPopup()) return area->GetPopup();
    for (unsigned int i = 0; i < area->GetCountArea(); ++i)
      if (CArea2* popup = FindPopup(area->GetItemArea(i))) return popup;
    return nullptr;
  }

  unsigned int m_restarts = 0;
  bool m_ctrl = false;
  bool m_shift = false;
  // The window the tree lives in: the modifier keys Modifiers() sets, the input the pump keeps, and
  // the rebuilds asked of it.
  TestWindow m_hooks;
  SoundRecorder m_sounds;
  EnginePump m_pump;
  const GeneratedPictures& m_pictures = GeneratedPictures::Shared();
  std::unique_ptr<PaintHarness> m_window;
  CAreaMain* m_main = nullptr;
};

}  // namespace support
