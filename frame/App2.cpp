// Start-up and shutdown of the program, the window and its renderer, and the main loop.
#include "frame/App2.h"

#include <SDL_image.h>
#include <SDL_net.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/AudioOutManager.h"
#include "app/Context.h"
#include "app/LanguageManager.h"
#include "app/Logger.h"
#include "app/Platform.h"
#include "app/Schedular.h"
#include "app/UpdateCheck.h"
#include "core/Reason.h"
#include "frame/App2Toolkit.h"
#include "frame/Engine.h"
#include "frame/Options.h"
#include "personality/PersManager.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#ifdef BRAKFELD_BENCH
#include <ctime>

// Set by the library browser once its factory manufacturers' grid holds rows.
extern bool g_bench_factory_rows;
#endif
#include "ui/Area.h"
#include "ui/CursorManager.h"
#include "ui/FontManager.h"
#include "ui/GlyphManager.h"
#include "ui/SkinManager.h"
#include "ui/Texture.h"

std::atomic<bool> CApp2::i_hang_up{false};

namespace {

void OnHangUp(int) { CApp2::i_hang_up = true; }

// Widens the band of rows to cover the other one too (a band of no rows covers nothing).
void JoinBands(unsigned int& first, unsigned int& count, unsigned int other_first, unsigned int other_count) {
  if (other_count == 0) return;
  if (count == 0) {
    first = other_first;
    count = other_count;
    return;
  }
  const unsigned int end = std::max(first + count, other_first + other_count);
  first = std::min(first, other_first);
  count = end - first;
}
}  // namespace

CApp2::CApp2(const CVersion& version, int argc, char** argv, const std::string& device, TApp2Parts parts)
    : CApp(version, argc, argv), m_toolkit(std::make_unique<CAppToolkit>()), m_parts(std::move(parts)) {
  // The static calls answer from this application from here to the end of its shutdown.
  Context().app_object.Give(this);
  // A hang-up that reached an earlier application of this process is not this one's.
  i_hang_up = false;
  if (IsRefused()) {
    m_quit = true;
    m_exit_status = c_exit_refused;
    return;
  }
  const char* building = "the skins";
  try {
    Start(argc, argv, device, building);
  } catch (const std::bad_alloc&) {
    EndShortOfMemory(building);
  }
}

void CApp2::Start(int argc, char** argv, const std::string& device, const char*& building) {
  // The services cannot reach the toolkit, so the skins and glyph pages load here.
  CSkinManager::Instance().Load();
  CSkinManager::Instance().SetSkin(GetStem());
  CGlyphManager::Instance().Load();

  // SDL's hint list has no lock, and the sound device's thread reads it as it starts: our hints are
  // set before SDL starts any thread (not with the renderer, which a restart makes again).
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "opengles2", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) std::printf("ERROR SDL_Init\n");
  // SDL turns SIGTERM into a quit request; a closed terminal (SIGHUP) must end the program as
  // gently, with the options and the edits written.
  struct sigaction hang_up {};
  hang_up.sa_handler = &OnHangUp;
  sigemptyset(&hang_up.sa_mask);
  m_hang_up_installed = sigaction(SIGHUP, &hang_up, &m_previous_hang_up) == 0;
  if (SDLNet_Init() != 0) std::printf("ERROR SDLNet_Init\n");
  UpdateIpAddress();
  PrintLogInfo();
  m_pacer = std::make_unique<CSchedular2>(GetFramesPerSecond());
  GetDisplayMode();
  DetermineDevice(device);
  Log("CApp", iDeviceToString(i_idevice) + " device detected.", 3);

  building = "the services";
  m_language_man = std::make_unique<CLanguageManager>(IsSandbox());
  Context().language_man.Give(m_language_man.get());
  m_audio_man = std::make_unique<CAudioOutManager>(true);
  // The samples are made for the device, which the making of the window closes again.
  m_audio_man->Load();
  Context().audio_man.Give(m_audio_man.get());
  building = "the engine";
  i_engine = new CEngine(argc, argv);
  building = "the window";
  m_language_man->SetManagers(i_engine->GetOptions());
  CFontManager::Instance().Load();
  uint32_t monitor_width = 0, monitor_height = 0;
  DetermineMonitorSize(monitor_width, monitor_height);
  Context().monitor_width.Give(monitor_width);
  Context().monitor_height.Give(monitor_height);

  // The buttons' skin names, the texture count and the main screen's restarts come through these.
  m_window_hooks = std::make_unique<CAppWindow>(*this);

  int width = 0, height = 0, flags = 0;
  GetResolution(width, height, flags);
  SetResizable(flags);
  if (!VideoShowsWindows()) {
    // Without a display SDL falls back to a driver that draws into memory alone: the program would
    // run on with a window nobody can see.
    const std::string driver = SDL_GetCurrentVideoDriver();
    std::printf("ERROR no display to show the window on\n");
    Log("App", "No display to show the window on (SDL could open none and chose its \"" + driver + "\" video driver)",
        0);
    EndWithoutRenderer();
    return;
  }
  if (!CreateSDLWindow(width, height, flags)) {
    EndWithoutRenderer();
    return;
  }

  building = "the mirrors";
  i_proxy = new CProxyBuilder(i_engine, m_parts.clipboard);
  // "-count" and "-export" have the engine read every manufacturer; the browser needs only those it
  // shows whole.
  if (CPrxPersManager* personalities = i_proxy->GetPersonalityManager())
    personalities->SetModelsOnDemand(GetReadWholeAtStart());
  i_engine->SetProxy(i_proxy);
  building = "the screens";
  MakeRoot(width, height);
  // Where this session's files go, when not where they always are.
  const CPlatform* platform = GetPlatform();
  if (platform && !platform->GetDataFolderProblem().empty() && m_parts.show_message && m_root)
    m_parts.show_message(m_root, "Data folder", platform->GetDataFolderProblem(), platform->GetDataFolderOutcome());
  SDL_SetEventFilter(&CApp2::YourEventFilter, this);
  building = "the update check";
  CheckForUpdate();
}

void CApp2::EndShortOfMemory(const char* building) {
  // Before anything that takes memory: the line on standard error is written from fixed texts.
  std::fprintf(stderr, "Memory ran out while the start built %s (%s); the program ends\n", building,
               reasons::Key(TReason::NotEnoughMemory));
  m_quit = true;
  m_exit_status = c_exit_short_of_memory;
  // What was half built goes before the memory is asked for anything else.
  SetRootArea(nullptr);
  try {
    Log("App", std::string("Memory ran out while the start built ") + building + " (" +
                   reasons::Key(TReason::NotEnoughMemory) + "); the program ends",
        0);
  } catch (const std::bad_alloc&) {
  }
}

CApp2::~CApp2() {
  Log("App", "debug counter = " + std::to_string(i_debug_counter), 1);
  SDL_SetEventFilter(nullptr, nullptr);
  // The engine thread switches the sound output on and off: it ends before anything it reaches goes.
  if (i_engine) i_engine->Join();
  Context().audio_man.Withdraw();
  m_audio_man.reset();
  SetRootArea(nullptr);
  m_texture.reset();
  DestroySDLWindow();
  CCursorManager::Instance().Release();
  SDLNet_Quit();
  SDL_Quit();
  m_pacer.reset();
  delete i_engine;
  i_engine = nullptr;
  // Nothing refers to the proxy root once the engine and the screens are gone.
  delete i_proxy;
  i_proxy = nullptr;
  Context().language_man.Withdraw();
  m_language_man.reset();
  m_window_hooks.reset();
  if (m_hang_up_installed) sigaction(SIGHUP, &m_previous_hang_up, nullptr);
  Context().app_object.Withdraw();
}

CApp2* CApp2::Running() {
  // Only the frame's application object gives itself; a plain CApp never does.
  return dynamic_cast<CApp2*>(CContext::Read(&CContext::app_object));
}

CEngine* CApp2::GetEngine() {
  const CApp2* app = Running();
  return app ? app->i_engine : nullptr;
}

CProxyBuilder* CApp2::GetProxy() {
  const CApp2* app = Running();
  return app ? app->i_proxy : nullptr;
}

bool CApp2::IsResizable() {
  const CApp2* app = Running();
  return app && app->i_resizable;
}

TScreenResolution CApp2::GetWindowSize() {
  const CApp2* app = Running();
  return app ? app->i_screen_resolution : TScreenResolution{};
}

void CApp2::PrintLogInfo() {
  PrintLogSdlInfo();
  CApp::PrintLogInfo();
}

void CApp2::GetResolution(int& width, int& height, int&) const {
  TScreenSize size = i_engine ? static_cast<TScreenSize>(i_engine->GetScreenSize()) : SCREEN_FULL_SCREEN;
  if (size != SCREEN_WSVGA && size != SCREEN_XGA && size != SCREEN_SXGA) size = SCREEN_XGA;
  width = static_cast<int>(ScreenSizeToWidth(size));
  height = static_cast<int>(ScreenSizeToHeigth(size));
}

void CApp2::GetDisplayMode() {
  if (SDL_GetCurrentDisplayMode(0, &i_display_mode) != 0) i_display_mode = SDL_DisplayMode{};
}

void CApp2::DetermineDevice(const std::string&) {
  CContext::Write(&CContext::retina, false);
  i_idevice = DEVICE_DESKTOP;
}

bool CApp2::CreateSDLWindow(int width, int height, int flags) {
  // SDL's sound thread reads SDL's unlocked hint list as it starts, and ending or making a window and
  // a renderer changes that list: the device is closed (its thread ended) until the next sound.
  if (m_audio_man) m_audio_man->CloseDevice();
  DestroySDLWindow();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  i_window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                              static_cast<Uint32>(flags));
  i_renderer = i_window ? i_create_renderer(i_window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!i_renderer) {
    Log("App",
        std::string("Failed to create a hardware renderer: '") + SDL_GetError() +
            "' falling back to software renderer...",
        1);
    i_renderer = i_window ? i_create_renderer(i_window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!i_renderer) {
      Log("App", std::string("Failed to create any type of renderer: '") + SDL_GetError() + "' exiting now...", 1);
      return false;
    }
  }
  // Titled only now: an OpenGL renderer makes the window anew (it was made without OpenGL), and a
  // tool that finds the program by its title must find the window that stays.
  SDL_SetWindowTitle(i_window, ApplicationToTitle(GetApplication()).c_str());
  const std::string icon = (std::filesystem::path(GetPathBinary()) / "icon" / "icon_transparent_032.png").string();
  if (SDL_Surface* surface = IMG_Load(icon.c_str())) {
    SDL_SetWindowIcon(i_window, surface);
    SDL_FreeSurface(surface);
  }
  return true;
}

void CApp2::DestroySDLWindow() {
  if (i_renderer) SDL_DestroyRenderer(i_renderer);
  if (i_window) SDL_DestroyWindow(i_window);
  i_renderer = nullptr;
  i_window = nullptr;
}

void CApp2::RestartScreenResolution() {
  if (CApp2* app = Running()) app->i_restart_screen_resolution = true;
}

void CApp2::RestartScreenResolution(unsigned int width, unsigned int height) {
  CApp2* app = Running();
  if (!app) return;
  app->i_resize_screen_resolution = true;
  app->i_screen_resolution = TScreenResolution{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

void CApp2::ResizeScreen(int width, int height, COrlamoImage& image) {
  if (!i_resizable) return;
  image.Resize(static_cast<unsigned>(std::max(width, 0)), static_cast<unsigned>(std::max(height, 0)), false);
  if (m_root) {
    m_root->SetWidthAndHeight(image.GetWidth(), image.GetHeight());
    m_root->UpdatePopupAreas();
  }
  if (i_window) SDL_GetWindowDisplayMode(i_window, &i_display_mode);
  i_screen_resolution = TScreenResolution{width, height};
}

CAudioOutManager* CApp2::GetAdioOutManager() { return CContext::Read(&CContext::audio_man); }

CVersion CApp2::GetUpdateVersion() { return CContext::Read(&CContext::update_version); }

std::string CApp2::GetUpdateUrl() { return CContext::Read(&CContext::update_url); }

void CApp2::Play(const std::string& name, bool flag) {
  if (CAudioOutManager* audio = GetAdioOutManager()) audio->Play(name, flag);
}

CPoint CApp2::GetMonitorSize() {
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return CPoint(0, 0);
  return CPoint(mode.w, mode.h);
}

void CApp2::SetWindowTitle(const std::string& title) {
  if (i_window) SDL_SetWindowTitle(i_window, title.c_str());
}

void CApp2::PaintRect(const CPoint& at, SDL_Texture* texture) {
  int width = 0, height = 0;
  if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0) return;
  const SDL_Rect destination{at.GetX(), at.GetY(), width, height};
  SDL_RenderCopy(i_renderer, texture, nullptr, &destination);
}

void CApp2::PaintRect(const CRect& destination, const CRect& source, SDL_Texture* texture) {
  if (!texture) return;
  const SDL_Rect to = destination.AsSDL_Rect();
  const SDL_Rect from = source.AsSDL_Rect();
  SDL_RenderCopy(i_renderer, texture, &from, &to);
}

void CApp2::OnAreaPaintRect(const CRect& destination, const CRect* source, SDL_Texture* texture) {
  if (source) {
    PaintRect(destination, *source, texture);
  } else {
    PaintRect(destination.GetTopLeft(), texture);
  }
}

std::string CApp2::ApplicationToTitle(TApplication application) { return ApplicationToString(application); }

void CApp2::OpenUrl(const std::string& url) {
  if (CPlatform* platform = GetPlatform()) platform->OpenUrl(url);
}

void CApp2::OpenFolder() { OpenFolder(std::string()); }

void CApp2::OpenFolder(const std::string& path) {
  if (CPlatform* platform = GetPlatform()) platform->OpenFolder(path);
}

void CApp2::OpenFolderCommon(const std::string& path) {
  if (CPlatform* platform = GetPlatform()) platform->OpenFolderCommon(path);
}

void CApp2::OpenFolderResources(const std::string& path) {
  if (CPlatform* platform = GetPlatform()) platform->OpenFolderResources(path);
}

void CApp2::CheckForUpdate() {
  CUpdateCheck check(ApplicationToString());
  if (check.CheckForNewVersion(GetVersion()) == 2) CContext::Write(&CContext::update_available, true);
  CContext::Write(&CContext::update_version, check.GetVersion());
  CContext::Write(&CContext::update_url, check.GetUrl());
}

int CApp2::YourEventFilter(void* application, SDL_Event* event) {
  return application && event ? static_cast<CApp2*>(application)->EventFilter(*event) : 1;
}

int CApp2::EventFilter(SDL_Event& event) {
  // A user event posted while an event is handed over (a shortcut's, a button's) follows that event
  // rather than whatever SDL has queued meanwhile: kept out of SDL's queue.
  if (event.type == SDL_USEREVENT && SDL_ThreadID() == m_thread_id && m_posted) {
    m_posted->push_back(event);
    return 0;
  }
  if (!m_suspended) {
    if (event.type == SDL_APP_WILLENTERBACKGROUND) Suspend();
  } else if (event.type == SDL_APP_WILLENTERFOREGROUND || event.type == SDL_APP_DIDENTERFOREGROUND) {
    Continue();
  } else if (event.type == SDL_APP_LOWMEMORY) {
    std::printf("Low memory\n");
  }
  return 1;
}

void CApp2::Suspend() {
  std::printf("Suspend()\n");
  m_suspended = true;
  if (i_engine) i_engine->Suspend();
}

void CApp2::Continue() {
  std::printf("Continue()\n");
  m_suspended = false;
  if (i_engine) i_engine->Continue();
}

void CApp2::SetRootArea(CArea2* root) {
  CArea2* old = m_root;
  m_root = nullptr;
  delete old;
  m_root = root;
}

bool CApp2::VideoShowsWindows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  // No driver at all: making the window fails, and says so.
  if (!driver) return true;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  // Asked for by name (the tests' headless runs): drawing into memory is what was wanted.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && *asked;
}

void CApp2::EndWithoutRenderer() {
  Log("App", "No renderer: the modified personalities and the options are saved before the program ends", 1);
  m_quit = true;
  m_exit_status = c_exit_no_renderer;
}

void CApp2::CreateWindowTexture() {
  m_texture.reset();
  m_pending_count = 0;
  if (!i_renderer) return;
  // Its pixels need not be uploaded now: the pending present copies every row first.
  m_texture = std::make_unique<CTexture>(i_renderer, i_render_cache.GetWidth(), i_render_cache.GetHeight());
  m_present_pending = true;
}

void CApp2::Restart() {
  m_texture.reset();  // textures belong to the renderer about to go
  int width = 0, height = 0, flags = 0;
  GetResolution(width, height, flags);
  if (!CreateSDLWindow(width, height, flags)) {
    EndWithoutRenderer();
    return;
  }
  MakeRoot(width, height);
  i_render_cache.Resize(static_cast<unsigned>(width), static_cast<unsigned>(height), false);
  CreateWindowTexture();
}

void CApp2::MakeRoot(int width, int height) {
  SetRootArea(nullptr);
  if (!m_parts.make_root) return;
  SetRootArea(m_parts.make_root(static_cast<unsigned>(width), static_cast<unsigned>(height), i_proxy));
  if (m_root) m_root->Resize(false);
}

void CApp2::Paint() {
  const bool waiting = m_root->GetInvalidatedRecursive();
  if (!waiting && !m_present_pending && m_pending_count == 0) return;
  // The picture lives in our own copy; the texture only receives the rows that changed.
  CTextureAdapter view(i_render_cache);
  if (waiting) m_root->PaintRecursive(view, CPoint(0, 0), false);
  unsigned int first = 0, count = 0;
  if (!view.GetWrittenRows(first, count)) count = 0;
  JoinBands(first, count, m_pending_first, m_pending_count);
  if (m_present_pending) {
    first = 0;
    count = i_render_cache.GetHeight();
  }
  if (count == 0 || !m_texture) return;
  if (!m_texture->CopyRows(i_render_cache, first, count)) {
    // SDL refused the lock: the rows stay in the picture and go up with the next frame.
    m_pending_first = first;
    m_pending_count = count;
    return;
  }
  m_pending_count = 0;
  m_present_pending = false;
  SDL_RenderClear(i_renderer);
  SDL_RenderCopy(i_renderer, m_texture->GetHandle(), nullptr, nullptr);
  SDL_RenderPresent(i_renderer);
  ++m_presents;
  m_last_present = SDL_GetPerformanceCounter();
#ifdef BRAKFELD_BENCH
  // Started by the start-up benchmark (BENCH_T0_NS, CLOCK_MONOTONIC at the spawn): the time to the
  // first present that shows factory manufacturers, then an immediate end.
  if (const char* t0 = std::getenv("BENCH_T0_NS"); t0 && g_bench_factory_rows) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec - std::atoll(t0);
    std::printf("factory rows presented %.1f ms\n", static_cast<double>(ns) / 1e6);
    std::fflush(stdout);
    std::_Exit(0);
  }
#endif
}

bool CApp2::Frame() {
  if (m_quit) return false;
  if (i_hang_up.exchange(false)) ExitApplication();
  m_pacer->Pre();
  // A new screen size is followed once, when the main screen hears of it from the options mirror:
  // following the engine's option here as well would rebuild the window a second time a few frames
  // later, replacing the window the user (or a photograph) had just been shown.
  if (i_restart_screen_resolution) {
    i_restart_screen_resolution = false;
    Restart();
    if (m_quit) return false;
  }
  const float delta = m_pacer->GetDelta();
  const auto start = std::chrono::steady_clock::now();
  if (i_engine) i_engine->OnClockUi(delta);
  if (CLogger* logger = GetLogger()) logger->OnClock(delta);
  if (m_audio_man) m_audio_man->OnClock(delta);
  PollEvents();
  // A step the input sent shows in this frame when its answers come within the drain's share of it,
  // and so does the input kept behind it.
  if (i_engine && i_engine->DeliverStep()) m_input.Release();
  ShowWaitPointer();
  if (i_resize_screen_resolution) {
    if (i_resizable) ResizeScreen(i_screen_resolution.width, i_screen_resolution.height, i_render_cache);
    i_resize_screen_resolution = false;
    if (m_texture) {
      const bool changed =
          m_texture->GetWidth() != i_render_cache.GetWidth() || m_texture->GetHeight() != i_render_cache.GetHeight();
      m_texture->Resize(i_render_cache.GetWidth(), i_render_cache.GetHeight(), i_renderer);
      if (changed) m_present_pending = true;
    }
  }
  if (m_root && !m_suspended) {
    m_root->Timer(delta);
    Paint();
  }
  // What is left of the drain's share of the frame, once its input and paint are done.
  if (i_engine) i_engine->WarmUp(start + i_engine->GetDrainBudget());
  m_pacer->Post();
  return !m_quit;
}

bool CApp2::FrameCaught() {
  try {
    return Frame();
  } catch (const std::bad_alloc&) {
    // What the frame had begun (an input's step, an answer taken, a paint) stays as far as it came;
    // the steps it refuses say so, and the next frame goes on.
    try {
      CApp::Log("CApp2", "Memory ran out in a frame", 0);
      if (i_proxy) i_proxy->RefuseTaking();
    } catch (const std::bad_alloc&) {
    }
    return !m_quit;
  }
}

void CApp2::Loop() {
  if (m_quit) return;
  PrepareLoop();
  while (FrameCaught()) {
  }
  m_texture.reset();
  // What still waited for memory goes to the engine before it saves; the engine saves as it ends.
  // Edits it could not take, or could only keep aside, make the exit status say so.
  if (i_engine) {
    bool lost = false;
    try {
      lost = i_proxy && !i_proxy->HandOverAtQuit();
    } catch (const std::bad_alloc&) {
      lost = true;
      try {
        Log("CApp2", std::string("Memory ran out as the quit handed the last edits over: ") +
                         reasons::Key(TReason::NotEnoughMemory), 0);
      } catch (const std::bad_alloc&) {
      }
    }
    i_engine->Join();
    if ((lost || i_engine->GetSaveFailed()) && m_exit_status == 0) m_exit_status = c_exit_unsaved;
  }
}

void CApp2::PrepareLoop() {
  int width = 0, height = 0, flags = 0;
  GetResolution(width, height, flags);
  if (i_window) {
    int window_width = 0, window_height = 0;
    SDL_GetWindowSize(i_window, &window_width, &window_height);
    // A size read after the window was made (the options arrived) rebuilds everything at once.
    if (window_width != width || window_height != height) i_restart_screen_resolution = true;
  }
  i_render_cache.Resize(static_cast<unsigned>(width), static_cast<unsigned>(height), false);
  CreateWindowTexture();
}
