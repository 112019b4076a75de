// The library browser driven as a user drives it, over the real engine: the rows it shows are the
// engine's manufacturers and models, whatever was pasted, added or renamed, and one undo takes an
// action away exactly.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "clipboard/PrxClipboard.h"
#include "core/Files.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersMode.h"
#include "personality/PersModel.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersMode.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxSelectionPersRange.h"
#include "proxy/PrxSelectionPersSub.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "screens/AreaManager.h"
#include "screens/AreaModel.h"
#include "screens/AreaPart.h"
#include "tests/screens/BrowserDriver.h"
#include "tests/screens/SeriesMessage.h"
#include "tests/support/SelectionHelpers.h"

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
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 1, false, true);
  ASSERT_EQ(browser.Screens().Proxy().GetSelectionUserManufacturer()->GetCount(), 2u);
  browser.UserEvent(5);
  ASSERT_EQ(browser.Screens().Proxy().GetClipboard()->GetCount(), 2u);
  // The copy loaded both: the engine's digest now covers their models.
  const CDigest before = browser.Engine().GetDigest();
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

// What the screens show of one user model: its row in the browser (label, channels), and in the
// model editor its modes and its own parts.
struct ShownModel {
  std::string label;
  std::string channels;
  std::vector<std::string> modes;
  unsigned int parts = 0;
  bool operator==(const ShownModel&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ShownModel& model) {
  out << model.label << " (" << model.channels << ", " << model.parts << " parts:";
  for (const std::string& mode : model.modes) out << " " << mode;
  return out << ")";
}
using ShownLibrary = std::map<std::string, std::vector<ShownModel>>;

class BrowserRestartTest : public BrowserIdentityTest {
 protected:
  support::ScreenHarness& Screens() { return browser.Screens(); }
  CProxyBuilder& Proxy() { return Screens().Proxy(); }
  void BackToTheBrowser() {
    while (!Screens().Main().GetViews().empty()) Screens().Main().PopView();
    browser.Settle();
  }
  // Opens a model in the editor, as a double click on its row does, with nothing selected in it.
  CAreaModel& Edit(CPrxPersModel* model) {
    support::ChooseModel(Proxy(), model);
    Proxy().GetSelectionWheel()->Clear(false);
    Proxy().GetSelectionSub()->Clear(false);
    Proxy().GetSelectionMode()->Clear(false);
    Screens().Main().AddView(VIEW_MODEL);
    browser.Settle();
    return *dynamic_cast<CAreaModel*>(Screens().Main().GetScreen(VIEW_MODEL));
  }
  // Every user manufacturer by label (a start lists them in label order), each model as the
  // browser's row and the model editor show it.
  ShownLibrary Shown() {
    ShownLibrary shown;
    const std::vector<std::string> rows = browser.UserRows();
    for (unsigned int r = 0; r < rows.size(); ++r) {
      browser.ClickRow(B::GRID_USER_MANUFACTURERS, r);
      std::vector<ShownModel>& models = shown[rows[r]];
      CPrxPersManufacturer* manufacturer = Proxy().GetSelectionUserManufacturer()->GetItem(0);
      if (!manufacturer) {
        ADD_FAILURE() << rows[r] << " is not selected by its row";
        continue;
      }
      const unsigned int count = support::ScreenHarness::Rows(browser.Grid(B::GRID_USER_MODELS));
      for (unsigned int m = 0; m < count; ++m) {
        ShownModel model{browser.Cell(B::GRID_USER_MODELS, m),
                         support::ScreenHarness::CellText(browser.Grid(B::GRID_USER_MODELS), 1, m), {}, 0};
        CAreaModel& editor = Edit(manufacturer->GetItem(m));
        for (unsigned int row = 0; row < editor.GetGridMode()->GetRows(); ++row)
          model.modes.push_back(support::ScreenHarness::CellText(*editor.GetGridMode(), 0, row));
        model.parts = editor.GetGridParts()->GetRows();
        models.push_back(model);
        BackToTheBrowser();
        browser.ClickRow(B::GRID_USER_MANUFACTURERS, r);
      }
    }
    return shown;
  }
};

// The sequences that once sent edits to the wrong objects, one after the other through the screens,
// saved: the next start shows the library the screens showed before quitting.
TEST_F(BrowserRestartTest, AfterTheSequencesASavedLibraryStartsAsTheScreensShowedIt) {
  ASSERT_TRUE(browser.Start({Other()}));
  // Both user manufacturers copied and pasted.
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 1, false, true);
  browser.UserEvent(5);
  browser.UserEvent(6);
  ASSERT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Other", "Mine - Copy", "Other - Copy"}));

  // Added manufacturers named, one given a model, the last add undone, the first renamed.
  browser.AddManufacturer("Zeta");
  browser.Press(B::BUTTON_ADD_MODEL);
  browser.Key(SDLK_ESCAPE);
  browser.AddManufacturer("Beta");
  browser.AddManufacturer("Gamma");
  browser.UserEvent(8);
  browser.UserEvent(8);
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, static_cast<unsigned int>(browser.RowOf(B::GRID_USER_MANUFACTURERS, "Zeta")));
  browser.Key(SDLK_F2);
  browser.TypeLabel("Omega");
  ASSERT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Other", "Mine - Copy", "Other - Copy", "Omega", "Beta"}));

  // Two modes of a model copied and pasted in its editor.
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
  CPrxPersModel* wash = browser.Manager().GetItemUser("Mine")->GetItem("Custom Wash");
  ASSERT_NE(wash, nullptr);
  Edit(wash);
  ASSERT_EQ(wash->GetCountMode(), 3u);
  Proxy().GetSelectionMode()->Set(std::vector<CPrxPersMode*>{wash->GetItemMode(0), wash->GetItemMode(1)});
  browser.UserEvent(5);
  browser.UserEvent(6);
  ASSERT_EQ(wash->GetCountMode(), 5u);

  // Both ranges of a dimmer (a Control and a Control LSB) copied and pasted into it: refused.
  CPrxPersWheel* dimmer = wash->GetItemMode(1)->GetItemWheel(0);
  ASSERT_NE(dimmer, nullptr);
  ASSERT_EQ(dimmer->GetCountRange(), 2u);
  support::ChoosePart(Proxy(), dimmer);
  Screens().Main().AddView(VIEW_PART);
  browser.Settle();
  Proxy().GetSelectionRange()->Set(std::vector<CPrxPersRange*>{dimmer->GetItemRange(0), dimmer->GetItemRange(1)});
  browser.UserEvent(5);
  browser.UserEvent(6);
  EXPECT_NE(screens_test::TakeSeriesMessage(Screens()), "");
  EXPECT_EQ(dimmer->GetCountRange(), 2u);
  BackToTheBrowser();

  // Two removals asked one after the other; each row is looked for where the screen shows it once
  // the removal before is done, as the user's click waits for it.
  for (const char* label : {"Mine - Copy", "Beta"}) {
    browser.Settle();
    const int row = browser.RowOf(B::GRID_USER_MANUFACTURERS, label);
    ASSERT_GE(row, 0) << label;
    Screens().Click(browser.RowPoint(B::GRID_USER_MANUFACTURERS, static_cast<unsigned int>(row)));
    Screens().Key(SDLK_DELETE);
    Screens().Key(SDLK_RETURN);
    Screens().Tick();
  }
  browser.Settle();
  ASSERT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Other", "Other - Copy", "Omega"}));
  ASSERT_EQ(browser.UserRows(), browser.EngineUserLabels());

  // Ctrl+S, then quit and start again.
  browser.UserEvent(13);
  const ShownLibrary before = Shown();
  ASSERT_EQ(before.size(), 4u);
  EXPECT_EQ(before.at("Mine").size(), 3u);
  EXPECT_EQ(before.at("Omega").size(), 1u);
  ASSERT_TRUE(browser.Restart());
  const ShownLibrary after = Shown();
  EXPECT_EQ(after, before);
  EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine", "Omega", "Other", "Other - Copy"})) << "in label order";
}

// Typed in the frame of an undo or a redo, before the engine's answers: "Alpha" removed, then
// brought back by Ctrl+Z (or taken again by Ctrl+Y after an undo) while Beta is chosen with its
// models in focus, and in the same frame Ctrl+V pastes Beta's copied model or Insert adds one, the
// engine busy meanwhile: the key waits for the answers. The paste and the add reach Beta, and the
// next start shows what the browser showed.
TEST_F(BrowserIdentityTest, WhatIsTypedInTheFrameOfAnUndoOrRedoReachesTheManufacturerChosen) {
  struct Case {
    const char* what;
    int history;  // the frame's undo (8) or redo (9)
    bool insert;  // Insert instead of Ctrl+V
    std::vector<std::string> rows;
    std::vector<std::string> beta;
  };
  const Case cases[] = {
      {"Ctrl+Z, Ctrl+V", 8, false, {"Alpha", "Beta", "Mine"}, {"BetaModel", "BetaModel - Copy"}},
      {"Ctrl+Y, Ctrl+V", 9, false, {"Beta", "Mine"}, {"BetaModel", "BetaModel - Copy"}},
      {"Ctrl+Z, Insert", 8, true, {"Alpha", "Beta", "Mine"}, {"BetaModel", "Model01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screens_test::BrowserDriver browser;
    const FixtureManufacturer alpha{"Alpha", true, {FixtureModel{"AlphaModel", {{"Basic", ""}}, ""}}};
    const FixtureManufacturer beta{"Beta", true, {FixtureModel{"BetaModel", {{"Basic", ""}}, ""}}};
    ASSERT_TRUE(browser.Start({alpha, beta}));
    ASSERT_EQ(browser.UserRows(), (std::vector<std::string>{"Alpha", "Beta", "Mine"}));
    browser.ClickRow(B::GRID_USER_MANUFACTURERS, 1);
    browser.ClickRow(B::GRID_USER_MODELS, 0);
    browser.UserEvent(5);
    browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
    browser.Screens().Key(SDLK_DELETE);
    browser.Key(SDLK_RETURN);
    ASSERT_EQ(browser.UserRows(), (std::vector<std::string>{"Beta", "Mine"}));
    if (c.history == 9) {
      browser.UserEvent(8);
      ASSERT_EQ(browser.UserRows(), (std::vector<std::string>{"Alpha", "Beta", "Mine"}));
    }
    browser.ClickRow(B::GRID_USER_MANUFACTURERS, static_cast<unsigned int>(browser.RowOf(B::GRID_USER_MANUFACTURERS, "Beta")));
    browser.ClickRow(B::GRID_USER_MODELS, 0);

    // Both before the next frame, the second kept until the step's answers are in.
    support::EnginePump& pump = browser.Screens().Pump();
    pump.HoldEngine();
    EXPECT_TRUE(browser.Screens().UserEvent(c.history));
    if (c.insert) {
      EXPECT_FALSE(browser.Screens().Key(SDLK_INSERT));
    } else {
      EXPECT_FALSE(browser.Screens().UserEvent(6));
    }
    int kept = 0;
    ASSERT_TRUE(pump.FramesWhileHeld(75, [&] { kept += pump.InputKept() > 0 ? 1 : 0; }));
    EXPECT_EQ(kept, 75);
    browser.Settle();
    if (c.insert) browser.Key(SDLK_ESCAPE);  // the new model keeps the label it was given

    EXPECT_EQ(browser.UserRows(), c.rows);
    EXPECT_EQ(browser.UserRows(), browser.EngineUserLabels());
    const int beta_row = browser.RowOf(B::GRID_USER_MANUFACTURERS, "Beta");
    ASSERT_GE(beta_row, 0);
    const std::vector<std::vector<std::string>> shown = browser.ModelRowsOfEach();
    EXPECT_EQ(shown, browser.EngineModelLabelsOfEach());
    EXPECT_EQ(shown[static_cast<std::size_t>(beta_row)], c.beta);
    if (c.history == 8) {
      EXPECT_EQ(shown[0], std::vector<std::string>{"AlphaModel"});
    }
    ASSERT_TRUE(browser.Restart());
    EXPECT_EQ(browser.UserRows(), c.rows);
    EXPECT_EQ(browser.ModelRowsOfEach(), shown);
  }
}

// In the model editor: the mode before the one chosen is brought back by Ctrl+Z and, in the same
// frame, with the engine busy, Delete removes the chosen mode's part or Insert adds a sub to it:
// both reach that mode once the answers are in, and the next start shows what the screens showed.
class EditorFrameTest : public BrowserRestartTest {
 protected:
  void Run(bool parts) {
    ASSERT_TRUE(browser.Start());
    browser.ClickRow(B::GRID_USER_MANUFACTURERS, static_cast<unsigned int>(browser.RowOf(B::GRID_USER_MANUFACTURERS, "Mine")));
    CPrxPersModel* wash = browser.Manager().GetItemUser("Mine")->GetItem("Custom Wash");
    ASSERT_NE(wash, nullptr);
    CAreaModel& editor = Edit(wash);
    ASSERT_EQ(wash->GetCountMode(), 3u);
    Proxy().GetSelectionMode()->Set(wash->GetItemMode(0), false);
    Screens().Key(SDLK_DELETE);
    browser.Settle();
    ASSERT_EQ(wash->GetCountMode(), 2u);
    CPrxPersMode* full = wash->GetItemMode(0);
    ASSERT_EQ(full->GetLabel(), "Full");
    ASSERT_EQ(full->GetCountWheel(), 1u);
    Proxy().GetSelectionMode()->Set(full, false);
    if (parts) {
      Proxy().GetSelectionWheel()->Set(full->GetItemWheel(0), false);
      Screens().Key(SDLK_TAB);
    }
    Screens().Key(SDLK_TAB);
    ASSERT_EQ(editor.GetFocus(), parts ? static_cast<CArea2*>(editor.GetGridParts()) : editor.GetGridSub());

    Screens().Pump().HoldEngine();
    EXPECT_TRUE(Screens().UserEvent(8));
    EXPECT_FALSE(Screens().Key(parts ? SDLK_DELETE : SDLK_INSERT)) << "kept until the undo's answers are in";
    ASSERT_TRUE(Screens().Pump().FramesWhileHeld(75));
    browser.Settle();

    const CPersModel& engine = *browser.Engine().GetItemUser("Mine")->GetItem("Custom Wash");
    ASSERT_EQ(engine.GetCount(), 3u);
    const CPersMode& basic = *engine.GetItem(0u);
    const CPersMode& engine_full = *engine.GetItem(1u);
    ASSERT_EQ(basic.GetLabel(), "Basic");
    ASSERT_EQ(engine_full.GetLabel(), "Full");
    EXPECT_EQ(basic.GetCountWheel(), 1u) << "Basic keeps its dimmer";
    EXPECT_EQ(basic.GetCountSub(), 0u);
    EXPECT_EQ(engine_full.GetCountWheel(), parts ? 0u : 1u);
    EXPECT_EQ(engine_full.GetCountSub(), parts ? 0u : 1u);
    BackToTheBrowser();
    const ShownLibrary before = Shown();
    ASSERT_TRUE(browser.Restart());
    EXPECT_EQ(Shown(), before);
  }
};

TEST_F(EditorFrameTest, APartRemovedInTheFrameOfAnUndoIsTheChosenModes) { Run(true); }

TEST_F(EditorFrameTest, ASubAddedInTheFrameOfAnUndoGoesToTheChosenMode) { Run(false); }

}  // namespace
