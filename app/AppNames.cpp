// Name tables of CApp: operating systems, edition rows and screen sizes.
#include <array>

#include "app/App.h"
#include "core/AsciiCase.h"

namespace {

// Indexed by the TOperatingSystem value, 0 to 6. "Windows" stands at 0 and 6, so OS_WINDOWS_ALT is
// written as "Windows" but read back as OS_WINDOWS, the first match.
constexpr std::array<const char*, 7> c_os_names = {"Windows", "macOS", "Linux", "iOS", "Android", "Embedded", "Windows"};

struct TScreenRow {
  const char* name;
  uint32_t width;
  uint32_t height;
};

// Indexed by TScreenSize, so rows must keep the enumerators' order. The names are also the keys of
// StringToScreenSize: changing one makes texts written with the old name unreadable. A new
// enumerator needs its row here, or the array ends in a null name.
constexpr std::array<TScreenRow, SCREEN_COUNT> c_screen_sizes = {{
    {"VGA (640x480)", 640, 480},
    {"WVGA (800x480)", 800, 480},
    {"SVGA (800x600)", 800, 600},
    {"UMPC (1024x550)", 1024, 550},
    {"WSVGA (1024x600)", 1024, 600},
    {"XGA (1024x768)", 1024, 768},
    {"XGA+ (1152\u00D7864)", 1152, 864},
    {"HD (1280\u00D7720)", 1280, 720},
    {"WXGA (1280x800)", 1280, 800},
    {"SXGA (1280x1024)", 1280, 1024},
    {"WXGA TV (1366x768)", 1366, 768},
    {"HD+ (1600\u00D7900)", 1600, 900},
    {"UXGA (1600\u00D71200)", 1600, 1200},
    {"WSXGA+ (1680\u00D71050)", 1680, 1050},
    {"Full HD (1920\u00D71080)", 1920, 1080},
    {"UXGA (1920\u00D71200)", 1920, 1200},
    {"Quad HD (2560x1440)", 2560, 1395},
    {"FULL-SCREEN", 640, 480},
}};

}  // namespace

std::string CApp::OperatingSystemToString() { return OperatingSystemToString(GetOperatingSystem()); }

std::string CApp::OperatingSystemToString(TOperatingSystem os) {
  // OS_NONE is 7, just past the table, and so becomes "Unknown".
  return os < c_os_names.size() ? c_os_names[os] : "Unknown";
}

TOperatingSystem CApp::StringToOperatingSystem(const std::string& text) {
  for (uint32_t os = 0; os < c_os_names.size(); ++os) {
    if (EqualsIgnoringCase(text, c_os_names[os])) return static_cast<TOperatingSystem>(os);
  }
  return OS_NONE;
}

std::string CApp::ApplicationToString() { return ApplicationToString(GetApplication()); }

// Only this program's row and the "Unknown" row carry names here; the framework's other editions are not part of it.
std::string CApp::ApplicationToString(TApplication application) {
  switch (application) {
    case APP_BRAKFELD: return "Brakfeld";
    case APP_UNKNOWN: return "Unknown";
    // Other edition values, such as 7, give an empty text, not "Unknown".
    default: return "";
  }
}

// Ignores case, so "BRAKFELD" matches; an empty or other text gives APP_UNKNOWN.
TApplication CApp::StringToApplication(const std::string& text) {
  if (EqualsIgnoringCase(text, ApplicationToString(APP_BRAKFELD))) return APP_BRAKFELD;
  return APP_UNKNOWN;
}

std::string CApp::ScreenSizeToString(TScreenSize size) {
  return size < c_screen_sizes.size() ? c_screen_sizes[size].name : "Unknown";
}

// The whole name must match, apart from case: "xga (1024X768)" gives SCREEN_XGA, but "XGA" alone
// gives SCREEN_COUNT. Callers must check for that value, which is no valid size.
TScreenSize CApp::StringToScreenSize(const std::string& text) {
  for (uint32_t size = 0; size < c_screen_sizes.size(); ++size) {
    if (EqualsIgnoringCase(text, c_screen_sizes[size].name)) return static_cast<TScreenSize>(size);
  }
  return SCREEN_COUNT;
}

// Size 0 and everything from 17 on fall back to 640; size 1 keeps the fallback height 480.
uint32_t CApp::ScreenSizeToWidth(TScreenSize size) {
  return (size >= SCREEN_WVGA && size <= SCREEN_QUAD_HD) ? c_screen_sizes[size].width : 640;
}

uint32_t CApp::ScreenSizeToHeigth(TScreenSize size) {
  // The bounds also keep SCREEN_COUNT from reading past the table. Size 5 gives 768; size 17, full
  // screen, gives 480.
  return (size >= SCREEN_SVGA && size <= SCREEN_QUAD_HD) ? c_screen_sizes[size].height : 480;
}
