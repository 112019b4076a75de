#pragma once
// What the toolkit needs of the program, behind interfaces the toolkit owns: the display's density
// and size, the sounds it plays, the log, translation, the platform's resource folders and the
// window the area tree lives in. The program installs its implementation once at start-up, a test
// its own (tests/support/TestToolkit.h, TestWindow.h). A service nobody installed answers quietly:
// normal density, monitor 0 x 0, silence, nothing logged, texts as they stand, not macOS, empty
// folders, no window, no modifier key held, no input kept, skin names as they stand. The living scopes are the one process-wide current set
// of services: the toolkit runs on one thread.
#include <cstdint>
#include <string>

class CArea2;
class CRect;
struct SDL_Texture;

class IToolkitDisplay {
 public:
  virtual ~IToolkitDisplay() = default;
  // A high-density display: the widgets double their sizes.
  virtual bool GetRetina() const = 0;
  // Positions are limited to the monitor.
  virtual uint32_t GetMonitorWidth() const = 0;
  virtual uint32_t GetMonitorHeight() const = 0;
};

class IToolkitSounds {
 public:
  virtual ~IToolkitSounds() = default;
  virtual void Play(const std::string& name) = 0;
};

class IToolkitLog {
 public:
  virtual ~IToolkitLog() = default;
  // Smaller levels are more important.
  virtual void Log(const std::string& source, const std::string& text, int level) = 0;
};

class IToolkitTranslator {
 public:
  virtual ~IToolkitTranslator() = default;
  // The text in the selected language; `upper` asks for the translation in capitals.
  virtual std::string Translate(const std::string& text, bool upper) const = 0;
};

class IToolkitPlatform {
 public:
  virtual ~IToolkitPlatform() = default;
  // The system whose wheel turns the other way round.
  virtual bool IsMacOs() const = 0;
  virtual std::string GetPathResourcesShared() const = 0;
  virtual std::string GetPathResourcesSpecific() const = 0;
};

// The window the area tree lives in: what it hears of the areas, and the modifier keys it tracks.
class IToolkitWindow {
 public:
  virtual ~IToolkitWindow() = default;
  virtual void OnDragStart(CArea2* area) = 0;
  // The area's last call, from its destructor.
  virtual void OnAreaDestroyed(CArea2* area) = 0;
  // Copies a texture straight to the window (the whole texture without a source rectangle).
  virtual void OnPaintRect(const CRect& destination, const CRect* source, SDL_Texture* texture) = 0;
  virtual bool GetShift() const = 0;
  virtual bool GetCtrl() const = 0;
  // The window keeps the user's input from the tree for now (until what it waits for has come): what
  // a held button or key goes on doing by itself waits with it.
  virtual bool HoldsInput() const = 0;
  // A texture's resize made a new SDL texture (the window counts them for its shutdown report).
  virtual void OnTextureResized() = 0;
  // The button skin's name for the window's kind of device (a suffix per pixel density).
  virtual std::string AppendDeviceForButton(const std::string& name) const = 0;
  // Rebuilds window, renderer and root area at the configured size on the next pass of the loop.
  virtual void RestartScreenResolution() = 0;
};

// A set of services; a null member leaves that service to the scopes installed before.
struct CToolkitServices {
  IToolkitDisplay* display = nullptr;
  IToolkitSounds* sounds = nullptr;
  IToolkitLog* log = nullptr;
  IToolkitTranslator* translator = nullptr;
  IToolkitPlatform* platform = nullptr;
  IToolkitWindow* window = nullptr;
};

// Installs services for its lifetime. Each service comes from the latest living scope that gives
// it, so scopes may end in any order without leaving a pointer to one that ended.
class CToolkitScope {
 public:
  explicit CToolkitScope(const CToolkitServices& services);
  ~CToolkitScope();
  CToolkitScope(const CToolkitScope&) = delete;
  CToolkitScope& operator=(const CToolkitScope&) = delete;

  const CToolkitServices& GetServices() const { return m_services; }

 private:
  CToolkitServices m_services;
};

// The toolkit's calls on the installed services (the quiet answers when none is installed).
namespace toolkit {

const CToolkitServices& Installed();
bool GetRetina();
uint32_t GetMonitorWidth();
uint32_t GetMonitorHeight();
void Play(const std::string& name);
void Log(const std::string& source, const std::string& text, int level = 1);
std::string Translate(const std::string& text, bool upper = false);
bool IsMacOs();
std::string GetPathResourcesShared();
std::string GetPathResourcesSpecific();
void OnDragStart(CArea2* area);
void OnAreaDestroyed(CArea2* area);
bool HasWindow();
void OnPaintRect(const CRect& destination, const CRect* source, SDL_Texture* texture);
bool GetShift();
bool GetCtrl();
bool HoldsInput();
void OnTextureResized();
std::string AppendDeviceForButton(const std::string& name);
void RestartScreenResolution();

}  // namespace toolkit
