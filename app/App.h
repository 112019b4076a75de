#pragma once
// The program-wide services, reached by everyone through CApp's statics: version, edition, clock,
// platform folders, logger, translation and the machine's IP addresses.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/IpAddress.h"
#include "core/Version.h"

class CClock;
class CDate;
class CTime;
class CPlatform;
class CLogger;
class CLanguageManager;
class CInstanceLock;

// Smaller means more important; the logger keeps entries whose level is at most its own.
using TLogLevel = int32_t;

enum TOperatingSystem : uint32_t {
  OS_WINDOWS = 0,
  OS_MACOS = 1,
  OS_LINUX = 2,
  OS_IOS = 3,
  OS_ANDROID = 4,
  OS_EMBEDDED = 5,
  OS_WINDOWS_ALT = 6,
  OS_NONE = 7,
};

// The framework's edition rows; this program is row 6.
enum TApplication : uint32_t {
  APP_BRAKFELD = 6,
  APP_UNKNOWN = 21,
  APP_COUNT = 22,
};

enum TScreenSize : uint32_t {
  SCREEN_VGA = 0,
  SCREEN_WVGA,
  SCREEN_SVGA,
  SCREEN_UMPC,
  SCREEN_WSVGA,
  SCREEN_XGA,
  SCREEN_XGA_PLUS,
  SCREEN_HD,
  SCREEN_WXGA,
  SCREEN_SXGA,
  SCREEN_WXGA_TV,
  SCREEN_HD_PLUS,
  SCREEN_UXGA,
  SCREEN_WSXGA_PLUS,
  SCREEN_FULL_HD,
  SCREEN_WUXGA,
  SCREEN_QUAD_HD,
  SCREEN_FULL_SCREEN,
  SCREEN_COUNT,  // 18: also the "no match" answer of StringToScreenSize
};

class CApp {
 public:
  // Start-up of the services: stem, edition, clock, platform (folders), the data folder's lock,
  // logger. When another program holds the data folder, this one says so (log, standard error)
  // and is refused.
  CApp(const CVersion& version, int argc, char** argv);
  // Deletes the platform, the logger, the clock and the language manager, in this order.
  virtual ~CApp();
  CApp(const CApp&) = delete;
  CApp& operator=(const CApp&) = delete;

  // The folder lines and the address lines of the start-up report.
  virtual void PrintLogInfo();
  static void PrintLogIpAddresses();
  // The SDL lines of the start-up report: platform, CPU cores, displays and their modes.
  static void PrintLogSdlInfo();

  // Version, system and edition.
  static CVersion GetVersion();
  static TOperatingSystem GetOperatingSystem() { return i_operating_system; }
  static void DetermineOperatingSystem() { i_operating_system = OS_LINUX; }
  static std::string OperatingSystemToString();
  static std::string OperatingSystemToString(TOperatingSystem os);
  static TOperatingSystem StringToOperatingSystem(const std::string& text);
  static TApplication GetApplication() { return i_application; }
  static std::string ApplicationToString();
  static std::string ApplicationToString(TApplication application);
  static TApplication StringToApplication(const std::string& text);
  static void DetermineApplication(const std::string& executable_path);
  // The file name of a path up to its last '.', or the whole file name without a '.'.
  static std::string StemOf(const std::string& executable_path);
  static std::string GetStem() { return i_stem; }

  // Folders: copies of the platform's texts, empty without a platform.
  static std::string GetPathBinary();
  static std::string GetPathApplicationData();
  static std::string GetPathCommonData();
  static std::string GetPathResourcesSpecific();
  static std::string GetPathResourcesShared();
  static std::string GetMyDocumentsSubFolder() { return "Orlamo Handelwerks"; }
  static std::string GetWebsite() { return "https://www.orlamo-handelwerks.example"; }

  // Logging: any thread; dropped while no logger exists. Installed as the core log sink.
  static void Log(const std::string& source, const std::string& text, TLogLevel level = 1);
  static CLogger* GetLogger() { return i_logger; }

  static std::string Translate(const std::string& text, bool flag = false);
  static CLanguageManager* GetLanguageManager() { return i_language_man; }

  // The program clock. Both frame pacers refresh it from their threads, so every access is locked.
  static bool HasClock();
  // Refreshes the clock from the local time; nothing happens without a clock.
  static void FetchLocalTime();
  // Copies of the clock's reading; false (and `out` untouched) without a clock.
  static bool GetClock(CClock& out);
  static bool GetClockDate(CDate& out);
  static bool GetClockTime(CTime& out);
  // Replaces the clock (ownership passes to CApp); null removes it.
  static void SetClock(CClock* clock);

  // Screen sizes of the options.
  static std::string ScreenSizeToString(TScreenSize size);
  static TScreenSize StringToScreenSize(const std::string& text);
  static uint32_t ScreenSizeToWidth(TScreenSize size);
  static uint32_t ScreenSizeToHeigth(TScreenSize size);
  static bool DoesScreenSizeFitMonitor(TScreenSize size);
  static void DetermineMonitorSize(uint32_t& width, uint32_t& height);

  // Another program runs on the same data folder: this one must start nothing and change nothing.
  static bool IsRefused();

  static bool IsSandbox() { return i_sandbox; }
  static bool GetRetina() { return i_retina; }
  static bool GetDebug() { return i_debug; }
  static bool IsUpdateAvailable() { return i_update_available; }

  // Pushes an SDL user event with that code; the main loop hands it to the root area.
  static void PostUserEvent(int code);
  // Asks the program to quit (the window-close request); the main loop then asks the root area
  // whether it may close.
  static void ExitApplication();

  // Opens an http:// or https:// link in the desktop's browser; nothing happens without a platform.
  static void OpenBrowser(const std::string& url);
  static std::vector<uint8_t> GetMacAddress();

  // The machine's IPv4 addresses, filled once at start-up.
  static uint32_t GetCountIpAddress();
  static void UpdateIpAddress();
  static bool IpAddressChanged();
  static std::vector<CIpAddress> GetIpAddressList();
  static CIpAddress GetItemIpAddress(uint32_t index);
  static bool IsLocalIpAddress(const CIpAddress& address);

  static CPlatform* GetPlatform() { return i_platform; }

  static TOperatingSystem i_operating_system;
  static TApplication i_application;
  static CVersion i_version;
  static CPlatform* i_platform;
  static CLogger* i_logger;
  static CLanguageManager* i_language_man;
  static std::vector<CIpAddress> i_list_ip_address;
  static bool i_update_available;
  static CVersion i_update_version;
  static std::string i_update_url;
  static uint32_t i_monitor_width;
  static uint32_t i_monitor_height;
  static bool i_retina;
  static bool i_sandbox;
  static bool i_debug;

 private:
  static std::string i_stem;
  static CInstanceLock* i_instance_lock;
  // Use the locked accessors above; two threads refresh and read it.
  static CClock* i_clock;
  static std::mutex i_clock_mutex;
};

// Rates of the application frame.
extern uint32_t g_hertz_engine;
extern uint32_t g_hertz_ui;
extern uint32_t g_ms_engine;
extern uint32_t g_ms_ui;
extern double g_delta_time_engine;
extern float g_delta_time_ui;
