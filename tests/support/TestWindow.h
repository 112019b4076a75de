#pragma once
// The area tree's window for one test, installed from construction to destruction over whatever
// was installed before: the modifier keys the test gives and what the areas tell the window.
//
//   support::TestWindow window;
//   window.shift = [] { return true; };            // a Shift key is held
//   window.on_destroyed = [&](CArea2* area) { deleted.push_back(area); };
//   window.on_restart = [&] { ++restarts; };       // the main screen asked for a rebuild
//
// No input is kept unless `holds_input` says so; skin names stay as they are unless `append_device`
// is given; texture resizes and restarts are only heard through the functions the test gives.
//
// Header-only: for any test program that links the toolkit (ui).
#include <functional>
#include <string>

#include "ui/ToolkitServices.h"

namespace support {

class TestWindow final : public IToolkitWindow {
 public:
  TestWindow() = default;
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  std::function<bool()> shift;
  std::function<bool()> ctrl;
  std::function<bool()> holds_input;
  std::function<void(CArea2*)> on_drag_start;
  std::function<void(CArea2*)> on_destroyed;
  std::function<void(const CRect& destination, const CRect* source, SDL_Texture* texture)> on_paint_rect;
  std::function<void()> on_texture_resized;
  std::function<std::string(const std::string& name)> append_device;
  std::function<void()> on_restart;

  void OnDragStart(CArea2* area) override {
    if (on_drag_start) on_drag_start(area);
  }
  void OnAreaDestroyed(CArea2* area) override {
    if (on_destroyed) on_destroyed(area);
  }
  void OnPaintRect(const CRect& destination, const CRect* source, SDL_Texture* texture) override {
    if (on_paint_rect) on_paint_rect(destination, source, texture);
  }
  bool GetShift() const override { return shift && shift(); }
  bool GetCtrl() const override { return ctrl && ctrl(); }
  bool HoldsInput() const override { return holds_input && holds_input(); }
  void OnTextureResized() override {
    if (on_texture_resized) on_texture_resized();
  }
  std::string AppendDeviceForButton(const std::string& name) const override {
    return append_device ? append_device(name) : name;
  }
  void RestartScreenResolution() override {
    if (on_restart) on_restart();
  }

 private:
  CToolkitScope m_scope{CToolkitServices{nullptr, nullptr, nullptr, nullptr, nullptr, this}};
};

}  // namespace support
