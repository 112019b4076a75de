#pragma once
// The application object: start-up and shutdown of the whole program, the window with its
// renderer and texture, the main loop and the input routing into the root area.
#include <SDL.h>
#include <signal.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/OrlamoImage.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "frame/HeldInput.h"
#include "proxy/ClipboardLink.h"
#include "ui/PointerType.h"

class CAppToolkit;
class CAppWindow;
class CArea2;
class CAudioOutManager;
class CEngine;
class CLanguageManager;
class CProxyBuilder;
class CSchedular2;
class CTexture;

// The kind of device; this program always runs as DEVICE_DESKTOP.
enum TiDevice : uint32_t {
  DEVICE_IPHONE3 = 0,
  DEVICE_IPHONE4 = 1,
  DEVICE_IPHONE5 = 2,
  DEVICE_IPHONE6 = 3,
  DEVICE_IPHONE6PLUS = 4,
  DEVICE_IPAD = 6,
  DEVICE_IPAD_RETINA = 7,
  DEVICE_DESKTOP = 8,
  DEVICE_UNKNOWN = 9,
};

struct TScreenResolution {
  int32_t width = 800;
  int32_t height = 600;
};

// What the window shows and the clipboard the proxy root creates. The frame runs the engine, the
// window and the loop; the program's screens and clipboard come from its main.
struct TApp2Parts {
  // Makes the root area at the window's size on the proxy root: at start and at every restart.
  // Without it the window shows nothing.
  std::function<CArea2*(unsigned width, unsigned height, CProxyBuilder* proxy)> make_root;
  CClipboardLink clipboard;
  // Shows a message over the root area: a caption (an English key of the language files) and two
  // lines (reasons, core/Reason.h). Once, at start, when the data folders could not be made or written.
  std::function<void(CArea2* root, const std::string& caption, const std::string& line1, const std::string& line2)>
      show_message;
};

// The window, input, drag and engine state belong to the application object; the static calls
// answer from the running one (the latest living, given through its context) and answer as before
// start-up when none runs.
class CApp2 : public CApp {
 public:
  // Exit statuses of the program besides 0.
  // No renderer, or no display to show the window on.
  static constexpr int c_exit_no_renderer = 1;
  static constexpr int c_exit_refused = 2;
  // The library refused the edits at quit; they were kept in the recovery folder (or lost).
  static constexpr int c_exit_unsaved = 3;
  // The start had not the memory to build what it needs (the screens); nothing was edited, and what
  // the engine wrote by then (an export, the options) is whole.
  static constexpr int c_exit_short_of_memory = 4;

  // Starts everything; a refused instance (CApp::IsRefused) starts nothing and quits at once.
  CApp2(const CVersion& version, int argc, char** argv, const std::string& device, TApp2Parts parts = {});
  ~CApp2() override;

  // The SDL lines of the start-up report, then CApp's.
  void PrintLogInfo() override;

  // Runs frames until a quit is accepted.
  void Loop();
  // What the loop does before its first frame: the picture and the window texture.
  void PrepareLoop();
  // One frame of the loop; false once the quit flag is set.
  bool Frame();
  // The same, a frame that runs out of memory ending there (logged, what it refuses told).
  bool FrameCaught();
  // Hands the input kept for this frame, then every pending event, to the root area. A quit is heard
  // before the input queued ahead of it, and ends the polling of its frame.
  void PollEvents();
  // Whether the user's input is kept from the root area: a step (an edit, an undo, a redo, a paste
  // being built) or an earlier input's work is on its way (CProxy::HoldsInput), or input kept while
  // one was waits to be handed over.
  bool HoldsInput() const;
  // Once the proxy has held the input longer than this, the pointer shows that the program is busy.
  static constexpr uint64_t c_wait_pointer_ms = 150;
  // The input events kept.
  std::size_t GetCountHeld() const { return m_input.GetCount(); }

  // The running application object; null before start-up and after shutdown.
  static CApp2* Running();

  void GetResolution(int& width, int& height, int& flags) const;
  void GetDisplayMode();
  void DetermineDevice(const std::string& device);
  // Makes the window and its renderer, ending those it had first, with no sound device open; false
  // (logged) when no renderer at all could be made.
  bool CreateSDLWindow(int width, int height, int flags);
  void DestroySDLWindow();
  static void RestartScreenResolution();
  static void RestartScreenResolution(unsigned int width, unsigned int height);
  void ResizeScreen(int width, int height, COrlamoImage& image);

  static CEngine* GetEngine();
  static CProxyBuilder* GetProxy();
  static CAudioOutManager* GetAdioOutManager();
  static void Play(const std::string& name, bool flag);
  static bool GetCtrl();
  static bool GetShift();
  static bool GetAlt();
  static bool IsResizable();
  void SetResizable(int flags) { i_resizable = (flags & SDL_WINDOW_RESIZABLE) != 0; }
  static CPoint GetMonitorSize();
  static TScreenResolution GetWindowSize();
  void SetWindowTitle(const std::string& title);
  void PaintRect(const CPoint& at, SDL_Texture* texture);
  void PaintRect(const CRect& destination, const CRect& source, SDL_Texture* texture);
  // Dims behind popups in other editions; nothing in this one.
  static void DimBackground() {}
  static std::string ApplicationToTitle(TApplication application);
  static CVersion GetUpdateVersion();
  static std::string GetUpdateUrl();
  static void OpenUrl(const std::string& url);
  static void OpenFolder();
  static void OpenFolder(const std::string& path);
  static void OpenFolderCommon(const std::string& path);
  static void OpenFolderResources(const std::string& path);
  static bool GetDebug() { return false; }
  static void CheckForUpdate();

  // Device kinds and the file-name suffixes of pictures that exist in several resolutions.
  static std::string iDeviceToString(TiDevice device);
  static TiDevice StringToiDevice(const std::string& text);
  static std::string AppendDevice(const std::string& name);
  static std::string AppendDeviceForButton(const std::string& name);
  static std::string AppendDeviceAndPng(const std::string& name);

  // Application state changes, and the user events an event handed over posts; keeps every other event.
  static int YourEventFilter(void* application, SDL_Event* event);
  int EventFilter(SDL_Event& event);
  void Suspend();
  void Continue();
  bool IsSuspended() const { return m_suspended; }

  // Input conversions and tests.
  static int ConvertCasing(int key, bool shift, bool caps, bool num);
  static void ConvertNumpad(int& key, bool ignored, bool& isCharacter);
  void ParseShortcuts(int key, int modifiers, bool& handled) const;
  CPoint ConvertTouchToMousePoint(float x, float y) const;
  static bool IsDoubleClick(const CPoint& point);
  static bool IsDoubleTap(const CPoint& point);
  static void DragStart(CArea2* area);
  static bool GetDragIsActive();
  static CArea2* GetDragFromArea();

  CArea2* GetRootArea() const { return m_root; }
  // Replaces (and deletes) the root area.
  void SetRootArea(CArea2* root);
  bool GetQuit() const { return m_quit; }
  // What the program returns to the system once the loop has ended.
  int GetExitStatus() const { return m_exit_status; }
  CPoint GetMousePosition() const { return m_mouse; }
  // Frames that reached the screen, for the idle and repaint checks.
  uint64_t GetPresentCount() const { return m_presents; }
  // SDL's performance counter at the last present.
  uint64_t GetLastPresentCounter() const { return m_last_present; }
  // The window's streaming texture; null without a renderer.
  CTexture* GetWindowTexture() const { return m_texture.get(); }

  SDL_Window* i_window = nullptr;
  SDL_Renderer* i_renderer = nullptr;
  COrlamoImage i_render_cache;
  SDL_DisplayMode i_display_mode{};
  TScreenResolution i_screen_resolution;
  bool i_resizable = false;
  bool i_resize_screen_resolution = false;
  bool i_restart_screen_resolution = false;
  CEngine* i_engine = nullptr;
  CProxyBuilder* i_proxy = nullptr;
  TiDevice i_idevice = DEVICE_UNKNOWN;
  bool i_ctrl = false;
  bool i_shift = false;
  bool i_alt = false;
  int64_t i_previous_double_click_ticks = -1;
  int64_t i_maximum_double_click_ticks = 400;
  CPoint i_previous_double_click_point;
  int64_t i_previous_double_tap_ticks = -1;
  int64_t i_maximum_double_tap_ticks = 5000;
  CPoint i_previous_double_tap_point;
  CArea2* i_drag_from_area = nullptr;
  CPoint i_drag_origin;
  bool i_drag_is_active = false;
  uint32_t i_debug_counter = 0;
  // Milliseconds since SDL started; a test gives its application a clock of its own.
  std::function<uint64_t()> i_get_ticks = &SDL_GetTicks64;
  // SDL_CreateRenderer; a test gives its application one that fails.
  SDL_Renderer* (*i_create_renderer)(SDL_Window* window, int index, Uint32 flags) = &SDL_CreateRenderer;
  // Set by SIGHUP (the terminal went away); the next frame quits as for SIGTERM. Process-wide: a
  // signal handler may only touch a lock-free atomic.
  static std::atomic<bool> i_hang_up;

 private:
  friend class CAppWindow;
  // Hands one input event that came at `ticks` to the root area; the user events it posts follow it.
  void Dispatch(const SDL_Event& event, uint64_t ticks);
  void HandleInput(const SDL_Event& event, uint64_t ticks);
  // Whether input waits for a step or an earlier input's work on its way (CProxy::HoldsInput), or
  // for a quit asked behind it.
  bool InputWaits();
  bool ProxyHoldsInput() const;
  // Once a frame: the wait pointer while the proxy has held the input for c_wait_pointer_ms, the
  // pointer from before once it lets go.
  void ShowWaitPointer();
  // Whether a quit waits in SDL's queue, where SDL's pump puts a signal's. Unless `now`, looked for
  // at most every c_quit_look_ms: the look goes through the whole queue.
  bool QuitWaits(bool now);
  static constexpr uint64_t c_quit_look_ms = 10;
  // The root may refuse the quit; else the program ends after this frame, and the input kept goes.
  void OnQuit();
  void HandleKey(const SDL_KeyboardEvent& event, bool down);
  // Letters beyond ASCII that came without a key of their own (dead keys, compose, input tools)
  // are delivered as their code points, down and up; one that its key already typed is skipped.
  void HandleText(const char* text);
  void HandleMouseUp(const CPoint& point, int button, uint64_t ticks);
  void HandleFingerUp(long finger, float x, float y, uint64_t ticks);
  // The release-time tests of this application's clicks and taps, released at `ticks`.
  bool DoubleClicked(const CPoint& point, uint64_t ticks);
  bool DoubleTapped(const CPoint& point, uint64_t ticks);
  void BeginDrag(CArea2* area);
  void DragMove();
  void EndDrag();
  void OnAreaDestroyed(CArea2* area);
  void OnAreaPaintRect(const CRect& destination, const CRect* source, SDL_Texture* texture);
  // Rebuilds window, renderer, root area, picture and texture at the configured size.
  void Restart();
  void CreateWindowTexture();
  void Paint();
  // No renderer could be made: the loop ends and the normal shutdown saves every edit.
  void EndWithoutRenderer();
  // Whether SDL's video driver shows the window to anyone: not one that draws into memory alone
  // ("offscreen", "dummy"), which SDL falls back to without a display, unless it was asked for.
  static bool VideoShowsWindows();
  // Everything the start builds after the instance check: the services, the engine, the window,
  // the proxy root and the screens; `building` names the part under way.
  void Start(int argc, char** argv, const std::string& device, const char*& building);
  // Memory ran out while the start built `building`: said in the log and on standard error, and the
  // loop ends at once; the shutdown stops the engine as at any quit.
  void EndShortOfMemory(const char* building);
  // Replaces the root area with a new one of the parts at this size.
  void MakeRoot(int width, int height);

  // The toolkit's services, from the first line of start-up to the last of shutdown.
  std::unique_ptr<CAppToolkit> m_toolkit;
  // The area tree's window hooks, from the window's set-up to the end of shutdown.
  std::unique_ptr<CAppWindow> m_window_hooks;
  // Given to the context from start-up to shutdown.
  std::unique_ptr<CLanguageManager> m_language_man;
  std::unique_ptr<CAudioOutManager> m_audio_man;
  TApp2Parts m_parts;
  std::unique_ptr<CSchedular2> m_pacer;
  CArea2* m_root = nullptr;
  CPoint m_mouse;
  bool m_quit = false;
  // The input, kept while a step is on its way.
  CHeldInput m_input{[this] { return InputWaits(); }};
  // The ticks since which the proxy holds the input (none while it does not), and the pointer the
  // wait pointer stands in for while it shows.
  std::optional<uint64_t> m_held_since;
  std::optional<TPointerType> m_pointer_before_wait;
  // While an event is handed over: the user events it posts (on this thread), to follow it.
  std::vector<SDL_Event>* m_posted = nullptr;
  // SDL's milliseconds when a quit was last looked for, and whether one was seen that waits still.
  uint64_t m_quit_looked = 0;
  bool m_quit_seen = false;
  SDL_threadID m_thread_id = SDL_ThreadID();
  // The character the last key press typed, so that its text event does not type it again.
  int m_last_key_typed = 0;
  int m_exit_status = 0;
  std::atomic<bool> m_suspended{false};
  bool m_hang_up_installed = false;
  struct sigaction m_previous_hang_up {};
  std::unique_ptr<CTexture> m_texture;
  // The texture was made anew and must reach the screen whatever gets painted.
  bool m_present_pending = false;
  // Rows of the picture painted but not yet in the texture (SDL refused the lock); 0 rows: none.
  unsigned int m_pending_first = 0;
  unsigned int m_pending_count = 0;
  uint64_t m_presents = 0;
  uint64_t m_last_present = 0;
};
