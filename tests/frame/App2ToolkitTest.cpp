// The program's toolkit services: what the widgets reach answers from the application's state.
#include "frame/App2Toolkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Context.h"
#include "app/LanguageManager.h"
#include "tests/support/AppServices.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/TempDir.h"

namespace {

// State is set on the application's side and read back through the free toolkit functions, first
// while a CAppToolkit lives and then after its scope has closed.
TEST(App2ToolkitTest, TheToolkitReachesTheApplicationsCurrentState) {
  support::AppServices app;  // platform folders and the logger, on a home of its own
  support::SoundRecorder sounds;
  support::LogCapture log;
  support::TempDir common("common");
  CLanguageManager languages(false, std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources", common.Path());
  ASSERT_TRUE(languages.CopyLanguagesToUserDirectory());
  languages.Load();
  languages.SetSelected("Deutsch");
  {
    // The inner block bounds the toolkit's lifetime, while the recorder, log and languages outlive
    // it, so they can still be used after it ends.
    CAppToolkit services;
    CContext display;
    display.retina.Give(true);
    display.monitor_width.Give(1280u);
    display.monitor_height.Give(720u);
    display.language_man.Give(&languages);
    EXPECT_TRUE(toolkit::GetRetina());
    EXPECT_EQ(toolkit::GetMonitorWidth(), 1280u);
    EXPECT_EQ(toolkit::GetMonitorHeight(), 720u);
    EXPECT_EQ(toolkit::Translate("Cancel", false), "Abbrechen");
    // The flag asks for capitals: the same key gives "Abbrechen" with false and "ABBRECHEN" with
    // true.
    EXPECT_EQ(toolkit::Translate("Cancel", true), "ABBRECHEN");
    EXPECT_FALSE(toolkit::IsMacOs());
    // Two empty paths would compare equal, so the shared path must hold something before the
    // comparison below means anything.
    ASSERT_FALSE(CApp::GetPathResourcesShared().empty());
    EXPECT_EQ(toolkit::GetPathResourcesShared(), CApp::GetPathResourcesShared());
    EXPECT_EQ(toolkit::GetPathResourcesSpecific(), CApp::GetPathResourcesSpecific());
    toolkit::Play("positive");
    toolkit::Log("Toolkit", "reached the logger", 1);
    EXPECT_EQ(sounds.Played(), std::vector<std::string>{"positive"});
    EXPECT_EQ(log.Count("reached the logger"), 1u);
  }
  // Gone with the object: the toolkit no longer reaches the application.
  toolkit::Play("negative");
  // The whole list is compared, so "negative" arriving as a second entry would fail here.
  EXPECT_EQ(sounds.Played(), std::vector<std::string>{"positive"});
  EXPECT_EQ(toolkit::Installed().sounds, nullptr);
}

}  // namespace
