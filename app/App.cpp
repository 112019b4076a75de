/*
 * Starts the program-wide services in a fixed order and answers the static calls of CApp from
 * them. The constructor gives each service to its own context; a static call then looks the value
 * up in the latest living context that gives it, so callers need no CApp object. A call that finds
 * no service does nothing or answers with a fallback. Start-up uses these same calls, which fixes
 * the order: the platform asks for the edition, and the instance lock for the platform's data
 * folder. The destructor withdraws pointers before it deletes what they point to.
 */
#include "app/App.h"

#include "app/LanguageManager.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "app/Context.h"
#include "app/InstanceLock.h"
#include "app/Logger.h"
#include "app/PlatformLinux.h"
#include "core/Date.h"
#include "core/Log.h"

namespace {
using Ctx = CContext;
}  // namespace

CApp::CApp(const CVersion& version, int argc, char** argv) : m_context(std::make_unique<CContext>()) {
  // A missing argument list counts as an empty path, which leads to an empty stem.
  const std::string executable = (argc > 0 && argv && argv[0]) ? argv[0] : "";
  m_context->stem.Give(StemOf(executable));
  m_context->operating_system.Give(OS_LINUX);
  m_context->version.Give(version);
  m_context->ip_addresses.Give({});
  m_context->update_available.Give(false);
  // Given here first, so that the lookup writes this application's edition and no earlier context's.
  m_context->application.Give(APP_UNKNOWN);
  DetermineApplication(executable);
  auto* clock = new CClock();
  clock->FetchLocalTime();
  m_context->clock.Give(std::shared_ptr<CClock>(clock));
  // The folder of the executable itself, however it was started, holds the resources.
  m_platform = std::make_unique<CPlatformLinux>(CPlatformLinux::ProgramFile(executable), GetApplication());
  // Must precede the instance lock: GetPathApplicationData finds the platform through the context
  // and would otherwise answer with an empty folder or an older context's.
  m_context->platform.Give(m_platform.get());
  m_instance_lock = std::make_unique<CInstanceLock>(GetPathApplicationData());
  m_context->instance_lock.Give(m_instance_lock.get());
  m_logger = std::make_unique<CLogger>(2);
  m_context->logger.Give(m_logger.get());
  // Comes after the logger is given, because CApp::Log drops messages while no logger can be
  // found.
  core::SetLogSink(&CApp::Log);
  // Said on screen too, once the window is up (CApp2).
  if (!m_platform->GetDataFolderProblem().empty())
    Log("App", m_platform->GetDataFolderProblem() + "; " + m_platform->GetDataFolderOutcome(), 0);
  if (IsRefused()) {
    const std::string text = "Another instance is already running on " + GetPathApplicationData() + "; this one quits";
    Log("App", text, 0);
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  // Skins (selected by the stem) and glyph pages are loaded here once their managers exist.
}

CApp::~CApp() {
  // Withdrawn before the deletion, so that a later lookup finds an older context's platform or
  // none, but not the deleted one. The logger and the instance lock follow the same pattern.
  m_context->platform.Withdraw();
  m_platform.reset();
  core::SetLogSink(nullptr);
  m_context->logger.Withdraw();
  m_logger.reset();
  m_context->clock.Withdraw();
  // Released last: everything this program writes is written by now.
  m_context->instance_lock.Withdraw();
  m_instance_lock.reset();
  m_context.reset();
}

CVersion CApp::GetVersion() { return Ctx::Read(&Ctx::version); }
// Without a fallback Read would answer with value 0, which is OS_WINDOWS; hence the explicit
// OS_NONE. GetApplication names APP_UNKNOWN for the same reason, as 0 is no edition row.
TOperatingSystem CApp::GetOperatingSystem() { return Ctx::Read(&Ctx::operating_system, OS_NONE); }
void CApp::DetermineOperatingSystem() { Ctx::Write(&Ctx::operating_system, OS_LINUX); }
TApplication CApp::GetApplication() { return Ctx::Read(&Ctx::application, APP_UNKNOWN); }
std::string CApp::GetStem() { return Ctx::Read(&Ctx::stem); }
CLogger* CApp::GetLogger() { return Ctx::Read(&Ctx::logger); }
CLanguageManager* CApp::GetLanguageManager() { return Ctx::Read(&Ctx::language_man); }
CPlatform* CApp::GetPlatform() { return Ctx::Read(&Ctx::platform); }
uint32_t CApp::GetMonitorWidth() { return Ctx::Read(&Ctx::monitor_width); }
uint32_t CApp::GetMonitorHeight() { return Ctx::Read(&Ctx::monitor_height); }
bool CApp::IsSandbox() { return Ctx::Read(&Ctx::sandbox); }
bool CApp::GetRetina() { return Ctx::Read(&Ctx::retina); }
bool CApp::GetDebug() { return Ctx::Read(&Ctx::debug); }
bool CApp::IsUpdateAvailable() { return Ctx::Read(&Ctx::update_available); }
uint32_t CApp::GetHertzEngine() { return Ctx::Read(&Ctx::hertz_engine, g_hertz_engine); }
uint32_t CApp::GetHertzUi() { return Ctx::Read(&Ctx::hertz_ui, g_hertz_ui); }
float CApp::GetFramesPerSecond() { return Ctx::Read(&Ctx::frames_per_second, CContext::c_frames_per_second); }

// Having no lock object counts as not refused, so code that runs with only a small context of its
// own is not held back.
bool CApp::IsRefused() {
  const CInstanceLock* lock = Ctx::Read(&Ctx::instance_lock);
  return lock && lock->IsRefused();
}

// Only the last dot cuts: "/opt/Brakfeld.1.x" gives "Brakfeld.1". A name whose only dot comes
// first, such as ".x", gives an empty stem, and so does a path ending in a slash.
std::string CApp::StemOf(const std::string& executable_path) {
  const std::string name = std::filesystem::path(executable_path).filename().string();
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void CApp::DetermineApplication(const std::string& executable_path) {
  // The executable's name never changes the edition: the lookup's answer is overwritten.
  TApplication application = StringToApplication(StemOf(executable_path));
  application = APP_BRAKFELD;
  Ctx::Write(&Ctx::application, application);
}

// GetPlatform copies the pointer under the context lock and releases it, so the platform itself is
// called unlocked. Whoever gave the platform must keep it alive until such calls have returned.
std::string CApp::GetPathBinary() {
  const CPlatform* platform = GetPlatform();
  return platform ? platform->GetPathBinary() : std::string();
}
std::string CApp::GetPathApplicationData() {
  const CPlatform* platform = GetPlatform();
  return platform ? platform->GetPathApplicationData() : std::string();
}
std::string CApp::GetPathCommonData() {
  const CPlatform* platform = GetPlatform();
  return platform ? platform->GetPathCommonData() : std::string();
}
std::string CApp::GetPathResourcesSpecific() {
  const CPlatform* platform = GetPlatform();
  return platform ? platform->GetPathResourcesSpecific() : std::string();
}
std::string CApp::GetPathResourcesShared() {
  const CPlatform* platform = GetPlatform();
  return platform ? platform->GetPathResourcesShared() : std::string();
}

// Before the language manager exists (and after it is gone) texts come back unchanged.
std::string CApp::Translate(const std::string& text, bool upper) {
  const CLanguageManager* languages = GetLanguageManager();
  return languages ? languages->Translate(text, upper) : text;
}

// Looks the logger up anew for each message, so a logger given by a newer context takes over at
// once and gives way again when that context ends.
void CApp::Log(const std::string& source, const std::string& text, TLogLevel level) {
  if (CLogger* logger = GetLogger()) logger->Add(source, text, level);
}

// False both when no context gives a clock and when the given pointer is null, as after SetClock
// with null.
bool CApp::HasClock() { return Ctx::Read(&Ctx::clock) != nullptr; }

void CApp::FetchLocalTime() {
  // The callback runs while the context lock is held. That lock is not recursive, so nothing
  // called in here may use CApp's context lookups, logging included.
  Ctx::Use(&Ctx::clock, [](std::shared_ptr<CClock>& clock) {
    if (clock) clock->FetchLocalTime();
  });
}

// The copy is made under the lock, so a pacer refreshing the clock cannot change it halfway.
// `found` stays false in two cases: the callback is not called because no context gives a clock,
// or it is called with a null one.
bool CApp::GetClock(CClock& out) {
  bool found = false;
  Ctx::Use(&Ctx::clock, [&](std::shared_ptr<CClock>& clock) {
    if (clock) out = *clock;
    found = clock != nullptr;
  });
  return found;
}

bool CApp::GetClockDate(CDate& out) {
  bool found = false;
  Ctx::Use(&Ctx::clock, [&](std::shared_ptr<CClock>& clock) {
    if (clock) out = clock->GetDate();
    found = clock != nullptr;
  });
  return found;
}

bool CApp::GetClockTime(CTime& out) {
  bool found = false;
  Ctx::Use(&Ctx::clock, [&](std::shared_ptr<CClock>& clock) {
    if (clock) out = clock->GetTime();
    found = clock != nullptr;
  });
  return found;
}

void CApp::SetClock(CClock* clock) {
  std::shared_ptr<CClock> old;
  // Without a living context the clock has nowhere to go.
  if (!Ctx::Change(&Ctx::clock, [&](std::shared_ptr<CClock>& target) {
        // Moving the old clock out first delays its deletion until `old` leaves scope, after the
        // lock is released. A null `clock` leaves the value given but empty, so an older context's
        // clock does not show through.
        old = std::move(target);
        target.reset(clock);
      }))
    delete clock;
}

// Both sides must fit: on a 1366x768 monitor the 1366x768 size passes, while 1280x1024 fails by
// its height. Until a context gives the monitor's size both limits read as 0 and no size fits.
bool CApp::DoesScreenSizeFitMonitor(TScreenSize size) {
  return ScreenSizeToWidth(size) <= GetMonitorWidth() && ScreenSizeToHeigth(size) <= GetMonitorHeight();
}

void CApp::DetermineMonitorSize(uint32_t& width, uint32_t& height) {
  SDL_DisplayMode mode {};
  // SDL sorts a display's modes from largest to smallest, so mode 0 of display 0 is the first
  // display's largest. On failure both outputs keep what the caller put in them.
  if (SDL_GetDisplayMode(0, 0, &mode) != 0) return;
  width = static_cast<uint32_t>(mode.w);
  height = static_cast<uint32_t>(mode.h);
}

void CApp::OpenBrowser(const std::string& url) {
  if (CPlatform* platform = GetPlatform()) platform->OpenUrl(url);
}

std::vector<uint8_t> CApp::GetMacAddress() {
  CPlatform* platform = GetPlatform();
  return platform ? platform->GetMacAddress() : std::vector<uint8_t>();
}

void CApp::PrintLogSdlInfo() {
  Log("App", std::string("Platform: ") + SDL_GetPlatform(), 1);
  Log("App", "Number of logical CPU cores: " + std::to_string(SDL_GetCPUCount()), 1);
  // SDL answers with a negative number on failure, which simply skips the loop; the mode count
  // below behaves alike.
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

uint32_t CApp::GetCountIpAddress() { return static_cast<uint32_t>(GetIpAddressList().size()); }

std::vector<CIpAddress> CApp::GetIpAddressList() { return Ctx::Read(&Ctx::ip_addresses); }

void CApp::UpdateIpAddress() {
  CPlatform* platform = GetPlatform();
  if (!platform) return;
  // The addresses are gathered in a local list without holding the lock and stored in one step, so
  // readers get either the old list or the new one whole. Without a platform the old list stays.
  std::vector<CIpAddress> fresh;
  platform->RetrieveIpAddress(fresh);
  Ctx::Write(&Ctx::ip_addresses, std::move(fresh));
}

// Compares by position and stores nothing: the first place where the fresh list has an entry that
// the known list lacks or holds differently answers true. Known A, B against fresh B, A is thus a
// change.
bool CApp::IpAddressChanged() {
  CPlatform* platform = GetPlatform();
  if (!platform) return false;
  std::vector<CIpAddress> fresh;
  platform->RetrieveIpAddress(fresh);
  const std::vector<CIpAddress> known = GetIpAddressList();
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    if (i >= known.size() || !(fresh[i] == known[i])) return true;
  }
  return false;
}

CIpAddress CApp::GetItemIpAddress(uint32_t index) {
  // Size check and access use one copy, so an update from another thread cannot shorten the list
  // in between. An index past its end gives a default address.
  const std::vector<CIpAddress> known = GetIpAddressList();
  return index < known.size() ? known[index] : CIpAddress();
}

// Checks against the list stored by the last UpdateIpAddress, not the machine's present state;
// before the first update nothing is local.
bool CApp::IsLocalIpAddress(const CIpAddress& address) {
  for (const auto& entry : GetIpAddressList()) {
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
  const std::vector<CIpAddress> known = GetIpAddressList();
  const auto count = static_cast<unsigned>(known.size());
  // Zero takes the singular too: "0 IP address found:", then "1 IP address found:" and "2 IP
  // addresses found:".
  Log("App", std::to_string(count) + (count <= 1 ? " IP address found:" : " IP addresses found:"), 1);
  for (const auto& address : known) Log("App", "- " + address.GetStringWithoutPort(), 1);
}
