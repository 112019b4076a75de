#pragma once
// The toolkit's services over the application's: CApp's display flags, monitor size, folders, log
// and translation, and the program's sound output. Installed for the toolkit while it lives; each
// answer reads the application's current state.
#include <cstdint>
#include <string>

#include "ui/ToolkitServices.h"

class CAppToolkit final : public IToolkitDisplay,
                          public IToolkitSounds,
                          public IToolkitLog,
                          public IToolkitTranslator,
                          public IToolkitPlatform {
 public:
  CAppToolkit() = default;
  CAppToolkit(const CAppToolkit&) = delete;
  CAppToolkit& operator=(const CAppToolkit&) = delete;

  bool GetRetina() const override;
  uint32_t GetMonitorWidth() const override;
  uint32_t GetMonitorHeight() const override;
  void Play(const std::string& name) override;
  void Log(const std::string& source, const std::string& text, int level) override;
  std::string Translate(const std::string& text, bool upper) const override;
  bool IsMacOs() const override;
  std::string GetPathResourcesShared() const override;
  std::string GetPathResourcesSpecific() const override;

 private:
  CToolkitScope m_scope{CToolkitServices{this, this, this, this, this}};
};

class CApp2;

// The window's side of the area tree: drags, deleted areas, direct copies, the modifier keys, the
// input kept, the texture count, the button skins' device suffix and restarts go to the
// application's window. Installed while the application has its window hooks.
class CAppWindow final : public IToolkitWindow {
 public:
  explicit CAppWindow(CApp2& app) : m_app(app) {}
  CAppWindow(const CAppWindow&) = delete;
  CAppWindow& operator=(const CAppWindow&) = delete;

  void OnDragStart(CArea2* area) override;
  void OnAreaDestroyed(CArea2* area) override;
  void OnPaintRect(const CRect& destination, const CRect* source, SDL_Texture* texture) override;
  bool GetShift() const override;
  bool GetCtrl() const override;
  bool HoldsInput() const override;
  void OnTextureResized() override;
  std::string AppendDeviceForButton(const std::string& name) const override;
  void RestartScreenResolution() override;

 private:
  CApp2& m_app;
  CToolkitScope m_scope{CToolkitServices{nullptr, nullptr, nullptr, nullptr, nullptr, this}};
};
