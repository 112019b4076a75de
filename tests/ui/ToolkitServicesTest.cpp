// The toolkit's services: which installed scope answers, the quiet answers without one, and the
// widgets and managers that reach the platform through them.
#include "ui/ToolkitServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/PaintHarness.h"
#include "tests/support/TestToolkit.h"
#include "ui/AreaGrid.h"
#include "ui/GlyphManager.h"
#include "ui/SkinManager.h"

namespace {

using Strings = std::vector<std::string>;

TEST(ToolkitServicesTest, WithoutServicesTheToolkitAnswersQuietly) {
  // Nothing a case installed outlives it.
  const CToolkitServices& installed = toolkit::Installed();
  EXPECT_EQ(installed.display, nullptr);
  EXPECT_EQ(installed.sounds, nullptr);
  EXPECT_EQ(installed.log, nullptr);
  EXPECT_EQ(installed.translator, nullptr);
  EXPECT_EQ(installed.platform, nullptr);
  EXPECT_FALSE(toolkit::GetRetina());
  EXPECT_EQ(toolkit::GetMonitorWidth(), 0u);
  EXPECT_EQ(toolkit::GetMonitorHeight(), 0u);
  EXPECT_EQ(toolkit::Translate("Cancel", true), "Cancel");  // upper case only for a translation
  EXPECT_FALSE(toolkit::IsMacOs());
  EXPECT_EQ(toolkit::GetPathResourcesShared(), "");
  EXPECT_EQ(toolkit::GetPathResourcesSpecific(), "");
  toolkit::Play("positive");
  toolkit::Log("Test", "dropped");
}

TEST(ToolkitServicesTest, EachServiceComesFromTheLatestLivingScopeThatGivesIt) {
  auto outer = std::make_unique<support::TestToolkit>();
  outer->translate = [](const std::string& text, bool upper) { return upper ? "OUTER " + text : "outer " + text; };
  outer->monitor_width = 800;
  {
    // The harness gives only a display: sounds, log and translation stay the outer ones.
    support::PaintHarness window(20, 20);
    EXPECT_EQ(toolkit::GetMonitorWidth(), support::PaintHarness::c_monitor_width);
    toolkit::Play("keystroke");
    toolkit::Log("Test", "heard");
    EXPECT_EQ(toolkit::Translate("ok", true), "OUTER ok");
    EXPECT_EQ(outer->Played(), Strings{"keystroke"});
    EXPECT_EQ(outer->LogText(), "[Test] heard\n");

    support::TestToolkit inner;
    inner.retina = true;
    toolkit::Play("positive");
    EXPECT_TRUE(toolkit::GetRetina());
    EXPECT_EQ(toolkit::Translate("ok"), "ok");
    EXPECT_EQ(inner.Played(), Strings{"positive"});
    EXPECT_EQ(outer->Played(), Strings{"keystroke"});
  }
  EXPECT_EQ(toolkit::GetMonitorWidth(), 800u);

  // Scopes may end out of order: the one still living answers, never one that ended.
  auto later = std::make_unique<support::TestToolkit>();
  later->monitor_width = 1024;
  outer.reset();
  EXPECT_EQ(toolkit::GetMonitorWidth(), 1024u);
  toolkit::Play("negative");
  EXPECT_EQ(later->Played(), Strings{"negative"});
  later.reset();
  EXPECT_EQ(toolkit::Installed().display, nullptr);
  EXPECT_EQ(toolkit::GetMonitorWidth(), 0u);
}

// The resource managers find their folders through the platform: fonts and glyphs in the shared
// resources, the skin in the edition's own.
TEST(ToolkitServicesTest, ManagersLoadFromThePlatformsResourceFolders) {
  support::TestToolkit toolkit;
  toolkit.resources_shared = "/shared";
  toolkit.resources_specific = "/specific";
  CGlyphManager glyphs;
  glyphs.Load();
  EXPECT_EQ(glyphs.GetPath(), std::filesystem::path("/shared") / "glyphs");
  CSkinManager skins;
  skins.Load();
  EXPECT_NE(toolkit.LogText().find("Loading from \"/specific/skin\""), std::string::npos) << toolkit.LogText();
}

// Without a scroll bar the grid's wheel follows the system's habit: macOS turns it round.
TEST(ToolkitServicesTest, TheGridsWheelTurnsRoundOnMacOs) {
  support::PaintHarness window(400, 300);
  support::TestToolkit toolkit;
  struct Case {
    bool mac;
    int steps;
    bool down;
  };
  for (const Case& c : {Case{false, -1, false}, Case{false, 1, true}, Case{true, 1, false}, Case{true, -1, true}}) {
    SCOPED_TRACE(testing::Message() << "mac " << c.mac << ", steps " << c.steps);
    toolkit.mac = c.mac;
    CAreaGrid* grid = window.Add<CAreaGrid>(window.Root(), false, false);
    grid->SetRect(CRect(0, 0, 400, 250));
    grid->SetRows(40);
    const int row = static_cast<int>(grid->GetRowHeight());
    grid->SetScroll(10 * row);
    bool handled = false;
    window.Root().MouseWheel(0, CPoint(50, 100), c.steps, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(grid->GetScrollTarget(), c.down ? 11 * row : 9 * row);
    window.Root().RemoveArea(grid);
  }
}

}  // namespace
