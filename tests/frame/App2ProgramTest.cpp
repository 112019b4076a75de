// The frame with the program's own parts: the main screen as its root and the clipboard of its
// proxy root, from start-up to shutdown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "clipboard/PrxClipboard.h"
#include "core/CmdMacro.h"
#include "frame/Engine.h"
#include "frame/ProgramParts.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersManager.h"
#include "screens/AreaMain.h"
#include "tests/frame/App2Support.h"
#include "tests/support/TempDir.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"

using namespace app2_test;
namespace fs = std::filesystem;

namespace {

// The colour of the shipped skin's backgrounds, which the main screen paints around its screens.
const CColour8 c_skin_background(40, 44, 52, 255);

TEST(App2Test, StartsWithItsReportAndTheDefaultWindowAndShutsDownCleanly) {
  std::string logs;
  {
    auto app = StartApp(true, ProgramParts());
    ASSERT_NE(app->i_window, nullptr);
    ASSERT_NE(app->i_renderer, nullptr);
    int width = 0, height = 0;
    SDL_GetWindowSize(app->i_window, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_STREQ(SDL_GetWindowTitle(app->i_window), "Brakfeld");
    auto* root = dynamic_cast<CAreaMain*>(app->GetRootArea());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetWidth(), 1024u);
    EXPECT_EQ(root->GetHeight(), 768u);
    EXPECT_EQ(root->GetProxy(), CApp2::GetProxy());
    EXPECT_EQ(app->i_idevice, DEVICE_DESKTOP);
    EXPECT_FALSE(CApp2::IsResizable());
    PushQuit();
    app->Loop();
    EXPECT_TRUE(app->GetQuit());
    // The default screen paints its background over the whole window in the first frame.
    EXPECT_EQ(app->GetPresentCount(), 1u);
  }
  // Nothing of the application is reachable once it is gone, and SDL was shut down with it.
  EXPECT_EQ(CApp2::Running(), nullptr);
  EXPECT_EQ(CApp2::GetEngine(), nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  logs = ReadLogs();
  for (const char* line : {"[App] Platform: ", "[App] Number of logical CPU cores: ", "[App] Display #0 (",
                           "[App] Binary path: ", "IP address", "[App] debug counter = 0"}) {
    EXPECT_NE(logs.find(line), std::string::npos) << line << "\n" << logs;
  }
}

TEST(App2Test, TheProxyRootHearsTheEngineAndCountsWhatItHeardAtShutdown) {
  {
    auto app = StartApp(true, ProgramParts());
    app->PrepareLoop();
    EXPECT_NE(CApp2::GetProxy()->GetClipboard(), nullptr);
    // The options mirror takes the engine's defaults once their answers have arrived.
    ASSERT_TRUE(FramesUntil(*app, [] { return CApp2::GetProxy()->GetOptions()->GetCheckUpdates(); }));
  }
  EXPECT_EQ(CApp2::GetProxy(), nullptr);
  const std::string logs = ReadLogs();
  std::smatch match;
  ASSERT_TRUE(std::regex_search(logs, match, std::regex(R"(\[Proxy\] Proxy received (\d+) macros)"))) << logs;
  EXPECT_GT(std::stoul(match[1].str()), 0u);
}

TEST(App2Test, TheScreenSizeOptionSizesTheWindow) {
  struct Case {
    const char* option;
    int width, height;
  };
  const Case cases[] = {{"SXGA (1280x1024)", 1280, 1024}, {"WSVGA (1024x600)", 1024, 600}};
  for (const auto& c : cases) {
    NewHome();
    fs::create_directories(ApplicationData());
    std::ofstream(ApplicationData() / "options.xml")
        << "<?xml version=\"1.0\"?>\n<orlamo application=\"Brakfeld\" version=\"1.4.34\"><options><screen_size>"
        << c.option << "</screen_size></options></orlamo>\n";
    auto app = StartApp(false, ProgramParts());
    app->PrepareLoop();
    int width = 0, height = 0;
    EXPECT_TRUE(FramesUntil(*app, [&] {
      SDL_GetWindowSize(app->i_window, &width, &height);
      return width == c.width && height == c.height;
    })) << c.option << ": " << width << "x" << height;
    EXPECT_EQ(app->GetRootArea()->GetWidth(), static_cast<unsigned>(c.width));
    EXPECT_EQ(app->GetRootArea()->GetHeight(), static_cast<unsigned>(c.height));
    EXPECT_EQ(app->i_render_cache.GetWidth(), c.width);
    EXPECT_EQ(app->i_render_cache.GetHeight(), c.height);
    // Once the options mirror has the size too, the main screen paints the background of that size
    // over the whole window.
    EXPECT_TRUE(FramesUntil(*app, [&] { return WindowPixel(*app, c.width - 1, c.height - 1) == c_skin_background.GetUnsigned(); }))
        << c.option << ": " << WindowPixel(*app, c.width - 1, c.height - 1);
  }
}

// A new size chosen while the program runs rebuilds the window once: a second rebuild moments
// later would take away the window the user had just been shown.
TEST(App2Test, ANewScreenSizeRebuildsTheWindowOnce) {
  auto app = StartApp(true, ProgramParts());
  app->PrepareLoop();
  CPrxOptions* options = CApp2::GetProxy()->GetOptions();
  ASSERT_TRUE(FramesUntil(*app, [&] { return options->GetCheckUpdates(); }));
  std::vector<Uint32> windows{SDL_GetWindowID(app->i_window)};
  options->SetScreenSize(SCREEN_SXGA);
  ASSERT_TRUE(FramesUntil(*app, [&] {
    if (SDL_GetWindowID(app->i_window) != windows.back()) windows.push_back(SDL_GetWindowID(app->i_window));
    return options->GetScreenSize() == SCREEN_SXGA;
  }));
  for (int i = 0; i < 30; ++i) {
    app->Frame();
    if (SDL_GetWindowID(app->i_window) != windows.back()) windows.push_back(SDL_GetWindowID(app->i_window));
  }
  EXPECT_EQ(windows.size(), 2u);
  int width = 0, height = 0;
  SDL_GetWindowSize(app->i_window, &width, &height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 1024);
}

TEST(App2Test, ARestartRebuildsEverythingEvenAtTheSameSize) {
  auto app = StartApp(true, ProgramParts());
  app->PrepareLoop();
  app->Frame();
  std::vector<std::string> log;
  auto* old_root = new CRecorder(nullptr, Rect(0, 0, 1024, 768), &log);
  app->SetRootArea(old_root);
  CApp2::DragStart(old_root);
  const uint64_t presents = app->GetPresentCount();
  CApp2::RestartScreenResolution();
  app->Frame();
  EXPECT_FALSE(app->i_restart_screen_resolution);
  EXPECT_NE(dynamic_cast<CAreaMain*>(app->GetRootArea()), nullptr);
  EXPECT_EQ(CApp2::GetDragFromArea(), nullptr);
  EXPECT_EQ(app->GetPresentCount(), presents + 1);
  int width = 0, height = 0;
  SDL_GetWindowSize(app->i_window, &width, &height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  EXPECT_EQ(WindowPixel(*app, 1023, 767), c_skin_background.GetUnsigned());
}

// A data folder that cannot be made (a file where it belongs): the window says so and where this
// session keeps its files, in the language chosen (the path and the system's reason as they came),
// and the edits go there, where the next start finds them.
TEST(App2Test, ADataFolderThatCannotBeMadeIsToldOnScreenAndTheEditsGoWhereItSays) {
  NewHome();
  support::TempDir temporary("tmp");
  // The system's temporary folder is the test's own until the end, however the test ends.
  struct CTemporaryFolder {
    explicit CTemporaryFolder(const fs::path& path) : had(std::getenv("TMPDIR") != nullptr) {
      if (had) old = std::getenv("TMPDIR");
      setenv("TMPDIR", path.c_str(), 1);
    }
    ~CTemporaryFolder() { had ? setenv("TMPDIR", old.c_str(), 1) : unsetenv("TMPDIR"); }
    bool had;
    std::string old;
  } scoped(temporary.Path());
  const fs::path root = fs::path(std::getenv("HOME")) / "Orlamo Handelwerks";
  std::ofstream(root) << "not a folder";
  const fs::path fallback = temporary.Path() / ("Orlamo Handelwerks-" + std::to_string(::getuid()));
  const std::vector<std::string> told = {"DATA FOLDER", "Could not write \"" + root.string() + "\": Not a directory",
                                         "This session keeps its files in \"" + fallback.string() + "\""};
  const std::vector<std::string> told_german = {
      "DATENORDNER", "Nicht beschreibbar \"" + root.string() + "\": Not a directory",
      "Diese Sitzung legt ihre Dateien in \"" + fallback.string() + "\" ab"};
  // The texts of the message over the main screen: its caption and its lines.
  const auto shown = [](CApp2& app) {
    std::vector<std::string> texts;
    const CArea2* popup = app.GetRootArea() ? app.GetRootArea()->GetPopup() : nullptr;
    for (unsigned int i = 0; popup && i < popup->GetCountArea(); ++i) {
      const CArea2* child = popup->GetItemArea(i);
      if (const auto* bar = dynamic_cast<const CAreaCaptionBar*>(child)) texts.push_back(bar->GetLabel());
      if (const auto* label = dynamic_cast<const CAreaLabel*>(child))
        if (!label->GetLabel().empty()) texts.push_back(label->GetLabel());
    }
    return texts;
  };
  {
    auto app = StartApp(false, ProgramParts());
    app->PrepareLoop();
    EXPECT_EQ(shown(*app), told);
    // Composed again in the language chosen while it is open.
    CApp2::GetProxy()->GetOptions()->SetLanguage("Deutsch");
    EXPECT_TRUE(FramesUntil(*app, [&] { return shown(*app) == told_german; })) << testing::PrintToString(shown(*app));
    ASSERT_TRUE(CarryOut(*app, {AddManufacturer("Mine")}));
    PushQuit();
    app->Loop();
    EXPECT_EQ(app->GetExitStatus(), 0);
  }
  EXPECT_TRUE(fs::is_regular_file(fallback / "Common" / "Personalities" / "User" / "Mine.xml"));
  {
    auto app = StartApp(false, ProgramParts());
    app->PrepareLoop();
    // In the language the session before chose.
    EXPECT_EQ(shown(*app), told_german);
    const CPrxPersManager* library = CApp2::GetProxy()->GetPersonalityManager();
    EXPECT_TRUE(FramesUntil(*app, [&] { return library->GetItemUser("Mine") != nullptr; }));
  }
}

}  // namespace
