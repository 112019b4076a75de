#include "app/App.h"

#include "app/LanguageManager.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "app/InstanceLock.h"
#include "app/Logger.h"
#include "app/PlatformLinux.h"
#include "core/Date.h"
#include "core/Log.h"

TOperatingSystem CApp::i_operating_system = OS_NONE;
TApplication CApp::i_application = APP_UNKNOWN;
CVersion CApp::i_version;
CPlatform* CApp::i_platform = nullptr;
CLogger* CApp::i_logger = nullptr;
CLanguageManager* CApp::i_language_man = nullptr;
std::vector<CIpAddress> CApp::i_list_ip_address;
bool CApp::i_update_available = false;
CVersion CApp::i_update_version;
std::string CApp::i_update_url;
uint32_t CApp::i_monitor_width = 0;
uint32_t CApp::i_monitor_height = 0;
bool CApp::i_retina = false;
bool CApp::i_sandbox = false;
bool CApp::i_debug = false;
std::string CApp::i_stem;
CInstanceLock* CApp::i_instance_lock = nullptr;
CClock* CApp::i_clock = nullptr;
std::mutex CApp::i_clock_mutex;

uint32_t g_hertz_engine = 40;
uint32_t g_hertz_ui = 20;
uint32_t g_ms_engine = 1000 / g_hertz_engine;
uint32_t g_ms_ui = 1000 / g_hertz_ui;
double g_delta_time_engine = 1.0 / g_hertz_engine;
float g_delta_time_ui = 1.0f / static_cast<float>(g_hertz_ui);

CApp::CApp(const CVersion& version, int argc, char** argv) {
  const std::string executable = (argc > 0 && argv && argv[0]) ? argv[0] : "";
  i_stem = StemOf(executable);
  i_operating_system = OS_LINUX;
  i_version = version;
  DetermineApplication(executable);
  auto* clock = new CClock();
  clock->FetchLocalTime();
  SetClock(clock);
  // The folder of the executable itself, however it was started, holds the resources.
  i_platform = new CPlatformLinux(CPlatformLinux::ProgramFile(executable), i_application);
  i_instance_lock = new CInstanceLock(GetPathApplicationData());
  i_logger = new CLogger(2);
  core::SetLogSink(&CApp::Log);
  if (IsRefused()) {
    const std::string text = "Another instance is already running on " + GetPathApplicationData() + "; this one quits";
    Log("App", text, 0);
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  // Skins (selected by the stem) and glyph pages are loaded here once their managers exist.
}

CApp::~CApp() {
  delete i_platform;
  i_platform = nullptr;
  core::SetLogSink(nullptr);
  CLogger* logger = i_logger;
  i_logger = nullptr;
  delete logger;
  SetClock(nullptr);
  // Released last: everything this program writes is written by now.
  delete i_instance_lock;
  i_instance_lock = nullptr;
  // The language manager is deleted here once it exists.
}

CVersion CApp::GetVersion() { return i_version; }

bool CApp::IsRefused() { return i_instance_lock && i_instance_lock->IsRefused(); }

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

// Before the language manager exists (and after it is gone) texts come back unchanged.
std::string CApp::Translate(const std::string& text, bool upper) {
  const CLanguageManager* languages = i_language_man;
  return languages ? languages->Translate(text, upper) : text;
}

void CApp::Log(const std::string& source, const std::string& text, TLogLevel level) {
  if (CLogger* logger = i_logger) logger->Add(source, text, level);
}

bool CApp::HasClock() {
  std::lock_guard<std::mutex> guard(i_clock_mutex);
  return i_clock != nullptr;
}

void CApp::FetchLocalTime() {
  std::lock_guard<std::mutex> guard(i_clock_mutex);
  if (i_clock) i_clock->FetchLocalTime();
}

bool CApp::GetClock(CClock& out) {
  std::lock_guard<std::mutex> guard(i_clock_mutex);
  if (!i_clock) return false;
  out = *i_clock;
  return true;
}

bool CApp::GetClockDate(CDate& out) {
  std::lock_guard<std::mutex> guard(i_clock_mutex);
  if (!i_clock) return false;
  out = i_clock->GetDate();
  return true;
}

bool CApp::GetClockTime(CTime& out) {
  std::lock_guard<std::mutex> guard(i_clock_mutex);
  if (!i_clock) return false;
  out = i_clock->GetTime();
  return true;
}

void CApp::SetClock(CClock* clock) {
  CClock* old = nullptr;
  {
    std::lock_guard<std::mutex> guard(i_clock_mutex);
    old = i_clock;
    i_clock = clock;
  }
  delete old;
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

uint32_t CApp::GetCountIpAddress() { return static_cast<uint32_t>(i_list_ip_address.size()); }

std::vector<CIpAddress> CApp::GetIpAddressList() { return i_list_ip_address; }

void CApp::UpdateIpAddress() {
  if (i_platform) i_platform->RetrieveIpAddress(i_list_ip_address);
}

bool CApp::IpAddressChanged() {
  if (!i_platform) return false;
  std::vector<CIpAddress> fresh;
  i_platform->RetrieveIpAddress(fresh);
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    if (i >= i_list_ip_address.size() || !(fresh[i] == i_list_ip_address[i])) return true;
  }
  return false;
}

CIpAddress CApp::GetItemIpAddress(uint32_t index) {
  return index < i_list_ip_address.size() ? i_list_ip_address[index] : CIpAddress();
}

bool CApp::IsLocalIpAddress(const CIpAddress& address) {
  for (const auto& entry : i_list_ip_address) {
    if (CIpAddress::EqualsIgnoringPort(entry, address)) return true;
  }
  return false;
}

void CApp::PrintLogInfo() {
  Log("App", "Binary path: " + GetPathBinary(), 1);
  Log("App", "Application Data path: " + GetPathApplicationData(), 1);
  Log("App", "Common Data path: " + GetPathCommonData(), 1);
  Log("App", "Resources Specific path: " + GetPathResourcesSpecific(), 1);
  Log("App", "Resources Shared path: " + GetPathResourcesShared(), 1);
  PrintLogIpAddresses();
}

void CApp::PrintLogIpAddresses() {
  const auto count = static_cast<unsigned>(i_list_ip_address.size());
  Log("App", std::to_string(count) + (count <= 1 ? " IP address found:" : " IP addresses found:"), 1);
  for (const auto& address : i_list_ip_address) Log("App", "- " + address.GetStringWithoutPort(), 1);
}
