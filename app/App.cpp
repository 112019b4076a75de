#include "app/App.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "app/PlatformLinux.h"
#include "core/Log.h"

TOperatingSystem CApp::i_operating_system = OS_NONE;
TApplication CApp::i_application = APP_UNKNOWN;
CPlatform* CApp::i_platform = nullptr;
CLogger* CApp::i_logger = nullptr;
CLanguageManager* CApp::i_language_man = nullptr;
bool CApp::i_update_available = false;
std::string CApp::i_update_url;
uint32_t CApp::i_monitor_width = 0;
uint32_t CApp::i_monitor_height = 0;
bool CApp::i_retina = false;
bool CApp::i_sandbox = false;
bool CApp::i_debug = false;
std::string CApp::i_stem;
CClock* CApp::i_clock = nullptr;
std::mutex CApp::i_clock_mutex;

uint32_t g_hertz_engine = 40;
uint32_t g_hertz_ui = 20;
uint32_t g_ms_engine = 1000 / g_hertz_engine;
uint32_t g_ms_ui = 1000 / g_hertz_ui;
double g_delta_time_engine = 1.0 / g_hertz_engine;
float g_delta_time_ui = 1.0f / static_cast<float>(g_hertz_ui);

std::string CApp::StemOf(const std::string& executable_path) {
  const std::string name = std::filesystem::path(executable_path).filename().string();
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void CApp::DetermineApplication(const std::string& executable_path) {
  // The executable's name never changes the edition: the lookup's answer is overwritten.
  i_application = StringToApplication(StemOf(executable_path));
  i_application = APP_BRAKFELD;
}

std::string CApp::GetPathBinary() { return i_platform ? i_platform->GetPathBinary() : std::string(); }
std::string CApp::GetPathApplicationData() {
  return i_platform ? i_platform->GetPathApplicationData() : std::string();
}
std::string CApp::GetPathCommonData() { return i_platform ? i_platform->GetPathCommonData() : std::string(); }
std::string CApp::GetPathResourcesSpecific() {
  return i_platform ? i_platform->GetPathResourcesSpecific() : std::string();
}
std::string CApp::GetPathResourcesShared() {
  return i_platform ? i_platform->GetPathResourcesShared() : std::string();
}

// The language manager is wired in when it lands; without one the text comes back unchanged.
std::string CApp::Translate(const std::string& text, bool) { return text; }

// The logger is wired in when it lands; without one every message is dropped.
void CApp::Log(const std::string&, const std::string&, TLogLevel) {}

bool CApp::HasClock() {
  std::lock_guard<std::mutex> guard(i_clock_mutex);
  return i_clock != nullptr;
}

bool CApp::DoesScreenSizeFitMonitor(TScreenSize size) {
  return ScreenSizeToWidth(size) <= i_monitor_width && ScreenSizeToHeigth(size) <= i_monitor_height;
}

void CApp::DetermineMonitorSize(uint32_t& width, uint32_t& height) {
  SDL_DisplayMode mode {};
  if (SDL_GetDisplayMode(0, 0, &mode) != 0) return;
  width = static_cast<uint32_t>(mode.w);
  height = static_cast<uint32_t>(mode.h);
}

void CApp::OpenBrowser(const std::string& url) {
  if (i_platform) i_platform->OpenUrl(url);
}

std::vector<uint8_t> CApp::GetMacAddress() {
  return i_platform ? i_platform->GetMacAddress() : std::vector<uint8_t>();
}

void CApp::PrintLogSdlInfo() {
  Log("App", std::string("Platform: ") + SDL_GetPlatform(), 1);
  Log("App", "Number of logical CPU cores: " + std::to_string(SDL_GetCPUCount()), 1);
  const int displays = SDL_GetNumVideoDisplays();
  for (int d = 0; d < displays; ++d) {
    SDL_Rect bounds {};
    SDL_GetDisplayBounds(d, &bounds);
    const int modes = SDL_GetNumDisplayModes(d);
    for (int m = 0; m < modes; ++m) {
      SDL_DisplayMode mode {};
      if (SDL_GetDisplayMode(d, m, &mode) != 0) continue;
      char line[160];
      std::snprintf(line, sizeof line, "Display #%d (%dx%d) offers mode #%d (%dx%d).", d, bounds.w, bounds.h, m,
                    mode.w, mode.h);
      Log("App", line, 1);
    }
  }
}
