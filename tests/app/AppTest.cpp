#include "app/App.h"

#include <gtest/gtest.h>

TEST(AppNames, ScreenSizeTable) {
  struct Case {
    TScreenSize size;
    const char* name;
    uint32_t width;
    uint32_t height;
  };
  const Case cases[] = {
      {SCREEN_VGA, "VGA (640x480)", 640, 480},
      {SCREEN_WVGA, "WVGA (800x480)", 800, 480},
      {SCREEN_SVGA, "SVGA (800x600)", 800, 600},
      {SCREEN_XGA, "XGA (1024x768)", 1024, 768},
      {SCREEN_XGA_PLUS, "XGA+ (1152\xC3\x97" "864)", 1152, 864},
      {SCREEN_FULL_HD, "Full HD (1920\xC3\x97" "1080)", 1920, 1080},
      {SCREEN_QUAD_HD, "Quad HD (2560x1440)", 2560, 1395},
      {SCREEN_FULL_SCREEN, "FULL-SCREEN", 640, 480},
      {SCREEN_COUNT, "Unknown", 640, 480},
      {static_cast<TScreenSize>(99), "Unknown", 640, 480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CApp::ScreenSizeToString(c.size), c.name);
    EXPECT_EQ(CApp::ScreenSizeToWidth(c.size), c.width);
    EXPECT_EQ(CApp::ScreenSizeToHeigth(c.size), c.height);
  }
  // Every named size reads back from its own name.
  for (uint32_t s = 0; s < SCREEN_COUNT; ++s) {
    auto size = static_cast<TScreenSize>(s);
    EXPECT_EQ(CApp::StringToScreenSize(CApp::ScreenSizeToString(size)), size);
  }
}

TEST(AppNames, ReverseLookupsIgnoreCaseAndFallBack) {
  EXPECT_EQ(CApp::StringToScreenSize("xga (1024X768)"), SCREEN_XGA);
  EXPECT_EQ(CApp::StringToScreenSize(""), SCREEN_COUNT);
  EXPECT_EQ(CApp::StringToScreenSize("XGA (1024x768) "), SCREEN_COUNT);
  EXPECT_EQ(CApp::StringToScreenSize("Unknown"), SCREEN_COUNT);

  EXPECT_EQ(CApp::OperatingSystemToString(OS_WINDOWS_ALT), "Windows");
  EXPECT_EQ(CApp::OperatingSystemToString(OS_LINUX), "Linux");
  EXPECT_EQ(CApp::OperatingSystemToString(OS_NONE), "Unknown");
  EXPECT_EQ(CApp::OperatingSystemToString(static_cast<TOperatingSystem>(40)), "Unknown");
  EXPECT_EQ(CApp::StringToOperatingSystem("WINDOWS"), OS_WINDOWS);
  EXPECT_EQ(CApp::StringToOperatingSystem("macos"), OS_MACOS);
  EXPECT_EQ(CApp::StringToOperatingSystem("Linu"), OS_NONE);

  EXPECT_EQ(CApp::ApplicationToString(APP_BRAKFELD), "Brakfeld");
  EXPECT_EQ(CApp::ApplicationToString(APP_UNKNOWN), "Unknown");
  EXPECT_EQ(CApp::ApplicationToString(static_cast<TApplication>(22)), "");
  EXPECT_EQ(CApp::StringToApplication("BRAKFELD"), APP_BRAKFELD);
  EXPECT_EQ(CApp::StringToApplication("other"), APP_UNKNOWN);
}

TEST(App, StemAndEditionFromTheExecutableName) {
  struct Case {
    const char* path;
    const char* stem;
  };
  const Case cases[] = {
      {"/opt/x/brakfeld", "brakfeld"},
      {"./night.skin.bin", "night.skin"},
      {"build/daylight.exe", "daylight"},
      {"plain", "plain"},
      {"/dir.with.dots/tool", "tool"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CApp::StemOf(c.path), c.stem);
    CApp::i_application = APP_UNKNOWN;
    CApp::DetermineApplication(c.path);
    EXPECT_EQ(CApp::i_application, APP_BRAKFELD);
  }
}
