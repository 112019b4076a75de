#pragma once
// The program-wide services, reached by everyone through CApp's calls: version, edition, clock,
// platform folders, logger, translation and the machine's IP addresses. The calls answer from the
// living contexts (app/Context.h); an application makes one of its own for its lifetime.
#include <cstdint>
#include <memory>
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
class CContext;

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
  // Deletes the platform, the logger, the clock and the context, in this order.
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
  static TOperatingSystem GetOperatingSystem();
  static void DetermineOperatingSystem();
  static std::string OperatingSystemToString();
  static std::string OperatingSystemToString(TOperatingSystem os);
  static TOperatingSystem StringToOperatingSystem(const std::string& text);
  static TApplication GetApplication();
  static std::string ApplicationToString();
  static std::string ApplicationToString(TApplication application);
  static TApplication StringToApplication(const std::string& text);
  static void DetermineApplication(const std::string& executable_path);
  // The file name of a path up to its last '.', or the whole file name without a '.'.
  static std::string StemOf(const std::string& executable_path);
  static std::string GetStem();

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
  static CLogger* GetLogger();

  static std::string Translate(const std::string& text, bool flag = false);
  static CLanguageManager* GetLanguageManager();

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
  static uint32_t GetMonitorWidth();
  static uint32_t GetMonitorHeight();

  // Another program runs on the same data folder: this one must start nothing and change nothing.
  static bool IsRefused();

  static bool IsSandbox();
  static bool GetRetina();
  static bool GetDebug();
  static bool IsUpdateAvailable();

  // The rates the frame runs at: the program's unless a context gives others.
  static uint32_t GetHertzEngine();
  static uint32_t GetHertzUi();
  static float GetFramesPerSecond();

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

  static CPlatform* GetPlatform();

 protected:
  // The context this application gives its state through.
  CContext& Context() { return *m_context; }

 private:
  std::unique_ptr<CContext> m_context;
  std::unique_ptr<CPlatform> m_platform;
  std::unique_ptr<CInstanceLock> m_instance_lock;
  std::unique_ptr<CLogger> m_logger;
};

// The program's rates of the application frame.
inline constexpr uint32_t g_hertz_engine = 40;
inline constexpr uint32_t g_hertz_ui = 20;
inline constexpr uint32_t g_ms_engine = 1000 / g_hertz_engine;
inline constexpr uint32_t g_ms_ui = 1000 / g_hertz_ui;
inline constexpr double g_delta_time_engine = 1.0 / g_hertz_engine;
inline constexpr float g_delta_time_ui = 1.0f / static_cast<float>(g_hertz_ui);
