/*
 * Checks the application object's name tables, its reading of the executable's path, its start-up
 * and shutdown, the reports it logs and its address lookups, and then the Linux platform's address
 * query. Much of this is reached through static calls on CApp, which work on state shared by the
 * process, so tests set up a CApp or a CContext of their own first. The start-up tests point HOME
 * at a temporary folder before the application is built, and check reports by saving the log and
 * reading its file back.
 */
#include "app/App.h"
#include "app/Context.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Logger.h"
#include "app/PlatformLinux.h"
#include "core/Log.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/TempDir.h"

// Sizes are listed apart from the names because they cannot be worked out from them: full screen
// has no numbers in its name and still gives 640 by 480.
TEST(AppNames, ScreenSizeTable) {
  struct Case {
    TScreenSize size;
    const char* name;
    uint32_t width;
    uint32_t height;
  };
  // The two bytes \xC3\x97 are the UTF-8 multiplication sign. The literal is split after them
  // because a hex escape would otherwise take in the digits that follow. The last two rows lie
  // outside the named sizes and must give the fallback name and size.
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
    // Running up to SCREEN_COUNT covers a size added to the enum later as well: one left without a
    // name would read back as SCREEN_COUNT and fail.
    auto size = static_cast<TScreenSize>(s);
    EXPECT_EQ(CApp::StringToScreenSize(CApp::ScreenSizeToString(size)), size);
  }
}

TEST(AppNames, ReverseLookupsIgnoreCaseAndFallBack) {
  // Letter case is ignored but the whole text has to match, so the trailing space two lines down
  // is enough to miss.
  EXPECT_EQ(CApp::StringToScreenSize("xga (1024X768)"), SCREEN_XGA);
  EXPECT_EQ(CApp::StringToScreenSize(""), SCREEN_COUNT);
  EXPECT_EQ(CApp::StringToScreenSize("XGA (1024x768) "), SCREEN_COUNT);
  // The fallback text is not a name of its own and reads back as the count, like any text that is
  // not found.
  EXPECT_EQ(CApp::StringToScreenSize("Unknown"), SCREEN_COUNT);

  // Two values share the name "Windows"; reading it back gives OS_WINDOWS, so the ALT value does
  // not survive a round trip.
  EXPECT_EQ(CApp::OperatingSystemToString(OS_WINDOWS_ALT), "Windows");
  EXPECT_EQ(CApp::OperatingSystemToString(OS_LINUX), "Linux");
  EXPECT_EQ(CApp::OperatingSystemToString(OS_NONE), "Unknown");
  EXPECT_EQ(CApp::OperatingSystemToString(static_cast<TOperatingSystem>(40)), "Unknown");
  EXPECT_EQ(CApp::StringToOperatingSystem("WINDOWS"), OS_WINDOWS);
  EXPECT_EQ(CApp::StringToOperatingSystem("macos"), OS_MACOS);
  // The beginning of a name is not accepted in its place.
  EXPECT_EQ(CApp::StringToOperatingSystem("Linu"), OS_NONE);

  EXPECT_EQ(CApp::ApplicationToString(APP_BRAKFELD), "Brakfeld");
  EXPECT_EQ(CApp::ApplicationToString(APP_UNKNOWN), "Unknown");
  // A value outside the enum gives an empty text here, whereas APP_UNKNOWN has a name.
  EXPECT_EQ(CApp::ApplicationToString(static_cast<TApplication>(22)), "");
  EXPECT_EQ(CApp::StringToApplication("BRAKFELD"), APP_BRAKFELD);
  EXPECT_EQ(CApp::StringToApplication("other"), APP_UNKNOWN);
}

TEST(App, StemAndEditionFromTheExecutableName) {
  struct Case {
    const char* path;
    const char* stem;
  };
  // The folder goes first and then the last extension alone, so "night.skin.bin" keeps
  // "night.skin" and dots in a folder's name do not count.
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
    CContext context;
    // Starting from unknown keeps a value left by an earlier case from passing the check. Every
    // path has to give the same application, even the empty one.
    context.application.Give(APP_UNKNOWN);
    CApp::DetermineApplication(c.path);
    EXPECT_EQ(CApp::GetApplication(), APP_BRAKFELD);
  }
}

namespace {

namespace fs = std::filesystem;

// Compares only the end of each line, so that whatever the logger writes before the text does not
// matter.
bool Contains(const std::vector<std::string>& lines, const std::string& tail) {
  for (const auto& line : lines) {
    // The length is tested first because the subtraction is unsigned and would wrap round for a
    // line shorter than the tail.
    if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0) return true;
  }
  return false;
}

// Start-up of the services against a home folder of the test's own.
class AppStartUp : public testing::Test {
 protected:
  // Runs before the test body, so the new HOME is in place when the body builds its CApp. HOME
  // must already be set, since its value is kept in a string.
  void SetUp() override {
    m_old_home = std::getenv("HOME");
    setenv("HOME", m_home.Path().c_str(), 1);
  }
  // The body's own CApp is gone by now, so its shutdown still ran with the temporary home.
  void TearDown() override {
    setenv("HOME", m_old_home.c_str(), 1);
  }

  // The lines the logger has written so far.
  static std::vector<std::string> LogLines() {
    // Works only while a CApp is alive, since there is no logger after shutdown. Saving comes
    // first so that the file holds the latest lines when it is read.
    CLogger* logger = CApp::GetLogger();
    logger->Save();
    return support::ReadLines(logger->GetFolder() / logger->GetFilename());
  }

  support::TempDir m_home{"apphome"};
  std::string m_old_home;
};

}  // namespace

TEST_F(AppStartUp, CreatesTheDataFoldersAndLogsTheReport) {
  // The name it was started as picks the skin; the folders come from the executable itself.
  std::string executable = "/opt/tools/night.brakfeld";
  // Made canonical, so that links or dots in the build path do not make the comparison fail.
  const std::string binary = fs::canonical(BRAKFELD_BINARY_DIR).string();
  char* argv[] = {executable.data(), nullptr};
  // Declared outside the block because the file is read again after the application has ended.
  fs::path log_file;
  {
    // The block ends the application's life before the test does, so that shutdown can be checked
    // too.
    CApp app(CVersion(1, 4, 34), 1, argv);
    const fs::path root = m_home.Path() / "Orlamo Handelwerks";
    // The folder lists are compared whole, so an unexpected extra file or folder fails as well as
    // a missing one.
    EXPECT_EQ(support::FileNames(m_home.Path()), std::vector<std::string>{"Orlamo Handelwerks"});
    EXPECT_EQ(support::FileNames(root), (std::vector<std::string>{"Brakfeld", "Common"}));
    EXPECT_EQ(support::FileNames(root / "Brakfeld"), (std::vector<std::string>{"Logs", "instance.lock"}));
    EXPECT_EQ(CApp::GetPathApplicationData(), (root / "Brakfeld").string());
    EXPECT_EQ(CApp::GetPathCommonData(), (root / "Common").string());
    EXPECT_EQ(CApp::GetPathBinary(), binary);
    EXPECT_EQ(CApp::GetStem(), "night");
    EXPECT_EQ(CApp::GetApplication(), APP_BRAKFELD);
    EXPECT_EQ(CApp::GetOperatingSystem(), OS_LINUX);
    EXPECT_TRUE(CApp::GetVersion() == CVersion(1, 4, 34));
    EXPECT_TRUE(CApp::HasClock());

    CApp::PrintLogSdlInfo();
    app.PrintLogInfo();
    // Level 1 has to reach the file, and by way of the core's own log call; the level 3 line after
    // it must be held back.
    core::Log("Core", "through the core sink", 1);
    CApp::Log("Test", "too detailed", 3);
    const auto lines = LogLines();
    // Stops the test here if nothing was logged, as front() needs at least one line.
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(Contains({lines.front()}, "[Logger] Open"));
    for (const std::string& tail : std::vector<std::string>
         {"[App] Platform: Linux", "[App] Binary path: " + binary,
          "[App] Application Data path: " + (root / "Brakfeld").string(),
          "[App] Common Data path: " + (root / "Common").string(), "[App] Resources Specific path: " + binary,
          "[App] Resources Shared path: " + binary, "[App] 0 IP address found:", "[Core] through the core sink"}) {
      EXPECT_TRUE(Contains(lines, tail)) << tail;
    }
    EXPECT_FALSE(Contains(lines, "too detailed"));
    // Noted while the logger still exists; after the block there is none to ask.
    log_file = CApp::GetLogger()->GetFolder() / CApp::GetLogger()->GetFilename();
  }
  // Shutdown wrote "Close" and took the logger and the core sink away.
  EXPECT_TRUE(Contains({support::ReadLines(log_file).back()}, "[Logger] Close"));
  EXPECT_EQ(CApp::GetLogger(), nullptr);
  EXPECT_EQ(CApp::GetPlatform(), nullptr);
  EXPECT_FALSE(CApp::HasClock());
  // Logging and translating must still be harmless without an application: the line goes nowhere
  // and the text comes back as it was given.
  CApp::Log("Test", "dropped", 1);
  EXPECT_EQ(CApp::Translate("Save", true), "Save");
}

TEST_F(AppStartUp, DisplayLinesAndMonitorSizeFromSdl) {
  std::string executable = "brakfeld";
  char* argv[] = {executable.data(), nullptr};
  CApp app(CVersion(1, 4, 34), 1, argv);
  // Odd starting values, so that an untouched result can be told from a measured one.
  uint32_t width = 7, height = 9;
  CApp::DetermineMonitorSize(width, height);  // SDL not started: unchanged
  EXPECT_EQ(width, 7u);
  EXPECT_EQ(height, 9u);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  CApp::DetermineMonitorSize(width, height);
  // Has to run before SDL_Quit, while the display can still be listed.
  CApp::PrintLogSdlInfo();
  SDL_Quit();
  EXPECT_EQ(width, 1024u);  // the dummy driver's one mode
  EXPECT_EQ(height, 768u);
  const auto lines = LogLines();
  EXPECT_TRUE(Contains(lines, "[App] Display #0 (1024x768) offers mode #0 (1024x768)."));
  EXPECT_TRUE(Contains(lines, "[App] Number of logical CPU cores: " + std::to_string(SDL_GetCPUCount())));
}

TEST_F(AppStartUp, AddressReportUsesSingularUpToOneAddress) {
  std::string executable = "brakfeld";
  char* argv[] = {executable.data(), nullptr};
  CApp app(CVersion(1, 4, 34), 1, argv);
  struct Case {
    std::vector<CIpAddress> list;
    std::vector<std::string> expected;
  };
  // The port given in the second case must not appear in the printed address.
  const Case cases[] = {
      {{}, {"[App] 0 IP address found:"}},
      {{CIpAddress(192, 168, 1, 20, 80)}, {"[App] 1 IP address found:", "[App] - 192.168.1.20"}},
      {{CIpAddress(10, 0, 0, 1), CIpAddress(127, 0, 1, 1)},
       {"[App] 2 IP addresses found:", "[App] - 10.0.0.1", "[App] - 127.0.1.1"}},
  };
  for (const auto& c : cases) {
    CContext::Write(&CContext::ip_addresses, c.list);
    // The log grows from case to case, so the count taken here marks where this case's lines
    // begin: the three cases add 1, 2 and 3 lines.
    const std::size_t before = LogLines().size();
    CApp::PrintLogIpAddresses();
    const auto lines = LogLines();
    // An assertion rather than an expectation, because the loop below indexes up to this length.
    ASSERT_EQ(lines.size(), before + c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_TRUE(Contains({lines[before + i]}, c.expected[i]));
  }
}

TEST_F(AppStartUp, AddressListLookups) {
  CContext context;
  context.ip_addresses.Give({CIpAddress(192, 168, 1, 20, 80), CIpAddress(10, 0, 0, 1)});
  EXPECT_EQ(CApp::GetCountIpAddress(), 2u);
  EXPECT_TRUE(CApp::GetItemIpAddress(1) == CIpAddress(10, 0, 0, 1));
  // An index just past the end gives a default address instead of failing.
  EXPECT_TRUE(CApp::GetItemIpAddress(2) == CIpAddress());
  EXPECT_TRUE(CApp::IsLocalIpAddress(CIpAddress(192, 168, 1, 20, 9999)));  // port ignored
  EXPECT_FALSE(CApp::IsLocalIpAddress(CIpAddress(192, 168, 1, 21, 80)));
  context.ip_addresses.Give({});
  // With an empty list even the default address must not count as local.
  EXPECT_FALSE(CApp::IsLocalIpAddress(CIpAddress()));
  EXPECT_TRUE(CApp::GetItemIpAddress(0) == CIpAddress());
}

TEST(Platform, AddressesFromTheMachineLeaveOutOnlyTheLoopbackHost) {
  support::TempDir home("home");
  CPlatformLinux platform("brakfeld", APP_BRAKFELD);
  // Starts with an address that should not survive, to show that the call replaces the list rather
  // than adding to it.
  std::vector<CIpAddress> list = {CIpAddress(1, 2, 3, 4)};
  platform.RetrieveIpAddress(list);
  // What the machine reports varies, so only the limit and the excluded address are checked; an
  // empty list passes too.
  EXPECT_LE(list.size(), 16u);
  for (const auto& address : list) EXPECT_FALSE(address == CIpAddress::c_local_host);
  EXPECT_FALSE(std::find(list.begin(), list.end(), CIpAddress(1, 2, 3, 4)) != list.end());  // the old list is replaced
}
