#pragma once
// A headless window for tests of the toolkit, its screens and dialogs: a visible root area of the
// window's size over a window-sized picture, painted the way the frame paints (through a
// CTextureAdapter, only when something waits), with pixel probes, the frame's timer period and
// input delivered at window points through the root.
//
//   support::PaintHarness window(200, 100);                  // monitor 1920 x 1080, shipped fonts
//   auto* box = window.Add<CArea2>(window.Root(), 50u, 20u);  // built with its parent, then added
//   box->SetTopLeft(CPoint(10, 10));
//   box->SetColourBrush(c_red);
//   window.Fill(c_sentinel);             // whatever the next frame leaves alone keeps the sentinel
//   EXPECT_TRUE(window.Frame());         // false: nothing waited, nothing painted
//   EXPECT_EQ(window.Pixel(10, 10), c_red);
//   EXPECT_EQ(window.Count(c_sentinel), 200u * 100u - 50u * 20u);
//   window.Press(CPoint(15, 15));        // MouseDown with finger 0 at a window point
//   window.Tick();                       // the root's Timer(0.04): closes finished popups
//   EXPECT_EQ(window.Dump(), expected);  // the tree as text, one area a line, to see a layout change
//
// Sounds, log and translation: the toolkit's test services (tests/support/TestToolkit.h), or in the
// programs linking the frame the program's own (tests/support/ProgramToolkit.cpp).
// Header-only: for test programs that link the toolkit (ui); the fonts are found through
// BRAKFELD_SOURCE_DIR, which every test program defines.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "core/OrlamoImage.h"
#include "ui/Area.h"
#include "ui/FontManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

namespace support {

class PaintHarness {
 public:
  // The nominal frame period the frame hands to Timer.
  static constexpr float c_period = 0.04f;
  // The display it installs for the toolkit: normal density on this monitor, since SetTopLeft limits
  // positions to the monitor. A test needing another installs a support::TestToolkit after it.
  static constexpr unsigned int c_monitor_width = 1920;
  static constexpr unsigned int c_monitor_height = 1080;

  explicit PaintHarness(unsigned int width = 1024, unsigned int height = 768) : m_picture(width, height) {
    CFontManager::Instance().Load(FontFolder());
    SetRoot(new CArea2(nullptr, width, height));
  }
  ~PaintHarness() {
    delete m_root;
  }
  PaintHarness(const PaintHarness&) = delete;
  PaintHarness& operator=(const PaintHarness&) = delete;

  // The shipped fonts ("arial", "helvetica-normal").
  static std::filesystem::path FontFolder() { return std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources" / "fonts"; }

  CArea2& Root() { return *m_root; }
  // Replaces the root (deleting the old one), takes it over and shows it, as the frame's root.
  template <typename T>
  T* SetRoot(T* root) {
    delete m_root;
    m_root = root;
    m_root->SetVisible(true);
    m_root->Resize(false);
    return root;
  }
  // Builds an area with the parent as its parent (then the constructor's other arguments) and adds
  // it to the parent, shown with it.
  template <typename T, typename... Args>
  T* Add(CArea2& parent, Args&&... args) {
    T* area = new T(&parent, std::forward<Args>(args)...);
    parent.AddArea(area);
    return area;
  }

  // Whether anything visible waits to be painted (what makes the frame paint).
  bool Waiting() const { return m_root->GetInvalidatedRecursive(); }
  // One frame as the window paints it: nothing unless something waits. True when it painted.
  bool Frame() {
    m_written_count = 0;
    if (!Waiting()) return false;
    Paint(false);
    return true;
  }
  // Paints every visible area, as after a new window.
  void PaintAll() { Paint(true); }
  // Fills the picture, so that the pixels the next frame does not write keep that colour.
  void Fill(const CColour8& sentinel) { m_picture.Fill(sentinel); }

  CColour8 Pixel(int x, int y) const { return m_picture.GetPixel(CPoint(x, y)); }
  // The number of pixels of that colour, in the rectangle or in the whole picture.
  unsigned int Count(const CColour8& colour, const CRect& rect) const {
    unsigned int count = 0;
    for (int y = rect.GetTop(); y < rect.GetTop() + rect.GetHeight(); ++y)
      for (int x = rect.GetLeft(); x < rect.GetLeft() + rect.GetWidth(); ++x) count += Pixel(x, y) == colour;
    return count;
  }
  unsigned int Count(const CColour8& colour) const { return Count(colour, CRect(m_picture.GetWidth(), m_picture.GetHeight())); }
  const COrlamoImage& Picture() const { return m_picture; }
  // The band of rows the last paint wrote, as the frame uploads it; false when it wrote none.
  bool WrittenRows(unsigned int& first, unsigned int& count) const {
    first = m_written_first;
    count = m_written_count;
    return count != 0;
  }

  // The tree as text, one line an area, children indented under their parent and a popup after
  // them: "<class> <left>,<top> <width>x<height>", then " hidden" for a hidden area; "popup " leads
  // a popup's line, and an area without class name shows as CArea2.
  std::string Dump() const {
    std::string text;
    DumpArea(*m_root, 0, "", text);
    return text;
  }

  // The frame's timer tick on the root, `times` times.
  void Tick(unsigned int times = 1) {
    for (unsigned int i = 0; i < times; ++i) m_root->Timer(c_period);
  }

  // Input at window points, delivered to the root with a fresh handled flag; each returns the flag.
  bool Press(const CPoint& point, long finger = 0, TMouseButton button = MOUSE_BUTTON_LEFT) {
    bool handled = false;
    m_root->MouseDown(finger, point, button, handled);
    return handled;
  }
  void Move(const CPoint& point, long finger = 0) { m_root->MouseMove(finger, point); }
  bool Release(const CPoint& point, long finger = 0) {
    bool handled = false;
    m_root->MouseUp(finger, point, handled);
    return handled;
  }
  bool Click(const CPoint& point, long finger = 0, TMouseButton button = MOUSE_BUTTON_LEFT) {
    bool handled = false;
    m_root->MouseClick(finger, point, button, handled);
    return handled;
  }
  bool DoubleClick(const CPoint& point, long finger = 0, TMouseButton button = MOUSE_BUTTON_LEFT) {
    bool handled = false;
    m_root->MouseDblClick(finger, point, button, handled);
    return handled;
  }
  bool KeyDown(int key) {
    bool handled = false;
    m_root->KeyDown(key, handled);
    return handled;
  }
  bool KeyUp(int key) {
    bool handled = false;
    m_root->KeyUp(key, handled);
    return handled;
  }
  bool UserEvent(int code) {
    bool handled = false;
    m_root->UserEvent(code, handled);
    return handled;
  }

 private:
  static void DumpArea(const CArea2& area, unsigned int depth, const std::string& lead, std::string& text) {
    const std::string& name = area.GetMyClassName();
    text += std::string(2 * depth, ' ') + lead + (name.empty() ? "CArea2" : name) + " " +
            std::to_string(area.GetLeft()) + "," + std::to_string(area.GetTop()) + " " +
            std::to_string(area.GetWidth()) + "x" + std::to_string(area.GetHeight()) +
            (area.GetVisible() ? "" : " hidden") + "\n";
    for (unsigned int i = 0; i < area.GetCountArea(); ++i) DumpArea(*area.GetItemArea(i), depth + 1, "", text);
    if (area.GetPopup()) DumpArea(*area.GetPopup(), depth + 1, "popup ", text);
  }

  void Paint(bool force) {
    CTextureAdapter window(m_picture);
    CRect whole(m_picture.GetWidth(), m_picture.GetHeight());
    CTextureAdapter view(whole, window);
    m_root->PaintRecursive(view, CPoint(0, 0), force);
    if (!window.GetWrittenRows(m_written_first, m_written_count)) m_written_count = 0;
  }

  COrlamoImage m_picture;
  CArea2* m_root = nullptr;
  unsigned int m_written_first = 0;
  unsigned int m_written_count = 0;
  // Only the display: sounds, log and translation stay with what was installed before.
  struct Display final : IToolkitDisplay {
    bool GetRetina() const override { return false; }
    uint32_t GetMonitorWidth() const override { return c_monitor_width; }
    uint32_t GetMonitorHeight() const override { return c_monitor_height; }
  } m_display;
  CToolkitScope m_scope{CToolkitServices{&m_display, nullptr, nullptr, nullptr, nullptr}};
};

}  // namespace support
