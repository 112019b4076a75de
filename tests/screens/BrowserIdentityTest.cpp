// The library browser driven as a user drives it, over the real engine: the rows it shows are the
// engine's manufacturers and models, whatever was pasted, added or renamed, and one undo takes an
// action away exactly.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clipboard/PrxClipboard.h"
#include "core/Files.h"
#include "frame/App2.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "proxy/PrxPersManager.h"
#include "screens/AreaManager.h"
#include "tests/screens/BrowserDriver.h"

namespace fs = std::filesystem;

namespace {

using B = CAreaManager;
using support::FixtureManufacturer;
using support::FixtureModel;

FixtureManufacturer Other() {
  return FixtureManufacturer{"Other", true, {FixtureModel{"Model 0", {{"Basic", ""}}, ""}, FixtureModel{"Model 1", {{"Basic", ""}}, ""}}};
}

class BrowserIdentityTest : public testing::Test {
 protected:
  screens_test::BrowserDriver browser;
};

// Copy both user manufacturers, paste: each copy holds its own models, the paste is one step, and
// its undo leaves both originals as they were.
TEST_F(BrowserIdentityTest, ManufacturersCopiedTogetherPasteAsCopiesWithTheirOwnModelsAndOneUndoTakesThemAway) {
  ASSERT_TRUE(browser.Start({Other()}));
  ASSERT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Other"}));
  // Loaded first: the engine's digest covers the models it has read.
  browser.ModelRowsOfEach();
  const CDigest before = browser.Engine().GetDigest();
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 1, false, true);
  ASSERT_EQ(browser.Screens().Proxy().GetSelectionUserManufacturer()->GetCount(), 2u);
  browser.UserEvent(5);
  ASSERT_EQ(g_clipboard->GetCount(), 2u);
  const std::size_t undos = browser.Screens().Proxy().GetCountUndo();
  browser.UserEvent(6);

  EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Other", "Mine - Copy", "Other - Copy"}));
  EXPECT_EQ(browser.UserRows(), browser.EngineUserLabels());
  EXPECT_EQ(browser.ModelRowsOfEach(), browser.EngineModelLabelsOfEach());
  EXPECT_EQ(browser.ModelRowsOfEach(),
            (std::vector<std::vector<std::string>>{{"Custom Spot", "Custom Strobe", "Custom Wash"},
                                                   {"Model 0", "Model 1"},
                                                   {"Custom Spot", "Custom Strobe", "Custom Wash"},
                                                   {"Model 0", "Model 1"}}));
  EXPECT_EQ(browser.Screens().Proxy().GetCountUndo(), undos + 1) << "one paste, one step";

  browser.Undo();
  EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Other"}));
  EXPECT_EQ(browser.UserRows(), browser.EngineUserLabels());
  EXPECT_EQ(browser.ModelRowsOfEach(), (std::vector<std::vector<std::string>>{
                                           {"Custom Spot", "Custom Strobe", "Custom Wash"}, {"Model 0", "Model 1"}}));
  EXPECT_EQ(browser.ModelRowsOfEach(), browser.EngineModelLabelsOfEach());
  EXPECT_EQ(browser.Engine().GetDigest(), before);
}

// Manufacturers added and named through the browser stay on the rows that show them: a rename of
// the row shown as "Zeta" renames Zeta, the save writes its file, and undoing the adds takes away
// the manufacturers that were added last.
TEST_F(BrowserIdentityTest, AddedManufacturersStayOnTheirRowsAndARenameAndSaveReachTheOneShown) {
  ASSERT_TRUE(browser.Start({Other()}));
  browser.AddManufacturer("Zeta");
  ASSERT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Other", "Zeta"}));
  browser.Press(B::BUTTON_ADD_MODEL);
  ASSERT_EQ(browser.Caption(), "RENAME MODEL");
  browser.Key(SDLK_ESCAPE);
  browser.AddManufacturer("Beta");
  browser.AddManufacturer("Gamma");

  EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Other", "Zeta", "Beta", "Gamma"}));
  EXPECT_EQ(browser.UserRows(), browser.EngineUserLabels());
  const std::vector<std::vector<std::string>> models = browser.ModelRowsOfEach();
  EXPECT_EQ(models, browser.EngineModelLabelsOfEach());
  ASSERT_EQ(models.size(), 5u);
  EXPECT_EQ(models[2].size(), 1u) << "Zeta's model";

  const int zeta = browser.RowOf(B::GRID_USER_MANUFACTURERS, "Zeta");
  ASSERT_GE(zeta, 0);
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, static_cast<unsigned int>(zeta));
  browser.Key(SDLK_F2);
  ASSERT_EQ(browser.Caption(), "RENAME MANUFACTURER");
  browser.TypeLabel("Omega");
  EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Other", "Omega", "Beta", "Gamma"}));
  EXPECT_EQ(browser.UserRows(), browser.EngineUserLabels());
  browser.Press(B::BUTTON_SAVE);
  ASSERT_EQ(browser.Caption(), "SAVE");
  browser.Key(SDLK_RETURN);
  browser.Settle();
  const fs::path user = browser.Screens().Pump().CommonData() / "Personalities" / "User";
  EXPECT_FALSE(fs::exists(user / "Zeta.xml"));
  std::string omega;
  ASSERT_TRUE(files::ReadAll(user / "Omega.xml", omega));
  EXPECT_NE(omega.find("<model"), std::string::npos) << "the model went with its manufacturer";

  // Omega's rename, Gamma's name and Gamma's add; then Beta's name and add.
  for (int undo = 0; undo < 3; ++undo) browser.Undo();
  EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Other", "Zeta", "Beta"}));
  EXPECT_EQ(browser.UserRows(), browser.EngineUserLabels());
  for (int undo = 0; undo < 2; ++undo) browser.Undo();
  EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Other", "Zeta"}));
  EXPECT_EQ(browser.UserRows(), browser.EngineUserLabels());
  EXPECT_EQ(browser.ModelRowsOfEach(), browser.EngineModelLabelsOfEach());
  EXPECT_EQ(browser.ModelRowsOfEach()[2].size(), 1u) << "Zeta keeps its model";
}

// A copied factory manufacturer and an added one, each undone from the browser's side: the two
// that came go, the user's own stay.
TEST_F(BrowserIdentityTest, UndoingACopyAndAnAddTakesAwayThoseTwo) {
  ASSERT_TRUE(browser.Start({Other()}));
  browser.ClickRow(B::GRID_FACTORY_MANUFACTURERS, 0);
  const std::string factory = browser.Cell(B::GRID_FACTORY_MANUFACTURERS, 0);
  browser.Press(B::BUTTON_COPY_MANUFACTURER);
  browser.AddManufacturer("Aardvark");
  EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Other", factory, "Aardvark"}));
  EXPECT_EQ(browser.UserRows(), browser.EngineUserLabels());
  // The name, the add, the copy.
  for (int undo = 0; undo < 3; ++undo) browser.Undo();
  EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Other"}));
  EXPECT_EQ(browser.UserRows(), browser.EngineUserLabels());
  EXPECT_EQ(browser.ModelRowsOfEach(), (std::vector<std::vector<std::string>>{
                                           {"Custom Spot", "Custom Strobe", "Custom Wash"}, {"Model 0", "Model 1"}}));
}

}  // namespace
