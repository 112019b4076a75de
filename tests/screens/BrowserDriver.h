#pragma once
// The library browser over the screen harness, driven by clicks, keys and the frame's cut, copy and
// paste events, and read back both as the browser shows it and as the engine holds it.
//
//   screens_test::BrowserDriver browser;
//   ASSERT_TRUE(browser.Start({extra_user_manufacturer}));   // "Mine" and the extras on the user side
//   browser.AddManufacturer("Zeta");                          // button, rename dialog, typed label
//   EXPECT_EQ(browser.UserRows(), browser.EngineUserLabels());
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "screens/AreaManager.h"
#include "tests/screens/ScreenTest.h"
#include "tests/support/FixtureLibrary.h"
#include "tests/support/ScreenHarness.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaGrid.h"

namespace screens_test {

class BrowserDriver {
 public:
  using B = CAreaManager;

  // The fixture library's factory side, its user manufacturer "Mine" and the extras.
  bool Start(const std::vector<support::FixtureManufacturer>& extra = {}) {
    for (const support::FixtureManufacturer* manufacturer : support::FixtureManufacturers(true))
      if (manufacturer->label != "Mine")
        std::filesystem::remove(m_screens.Pump().CommonData() / "Personalities" / "User" /
                                support::FixtureFileName(*manufacturer));
    for (const support::FixtureManufacturer& manufacturer : extra)
      m_screens.Pump().Lay("Personalities", support::FixtureFileName(manufacturer), support::FixtureFile(manufacturer),
                           manufacturer.user);
    if (!m_screens.Start()) return false;
    return m_screens.Settle();
  }
  // Quits as the program does (the screens go, the engine saves what is modified and ends) and
  // starts again on the same folders, back in the browser.
  bool Restart() { return m_screens.Restart() && m_screens.Settle(); }

  support::ScreenHarness& Screens() { return m_screens; }
  CAreaManager& Browser() { return *static_cast<CAreaManager*>(m_screens.Main().GetScreen(VIEW_MANAGER)); }
  CAreaGrid& Grid(B::TGrid grid) { return *Browser().GetGrid(grid); }
  CPrxPersManager& Manager() { return *m_screens.Proxy().GetPersonalityManager(); }
  CPersManager& Engine() { return *m_screens.Pump().Engine().GetPersonalityManager(); }

  void Settle() {
    m_screens.Settle();
    m_screens.Settle();
  }
  std::string Cell(B::TGrid grid, unsigned int row) {
    std::string text = support::ScreenHarness::CellText(Grid(grid), 0, row);
    // A modified manufacturer or model is starred.
    if (!text.empty() && text.front() == '*') text.erase(0, 1);
    return text;
  }
  std::vector<std::string> Rows(B::TGrid grid) {
    std::vector<std::string> rows;
    for (unsigned int r = 0; r < support::ScreenHarness::Rows(Grid(grid)); ++r) rows.push_back(Cell(grid, r));
    return rows;
  }
  std::vector<std::string> UserRows() { return Rows(B::GRID_USER_MANUFACTURERS); }
  int RowOf(B::TGrid grid, const std::string& label) {
    const std::vector<std::string> rows = Rows(grid);
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (rows[r] == label) return static_cast<int>(r);
    return -1;
  }
  // The model rows the browser shows for each user manufacturer, each row clicked in turn.
  std::vector<std::vector<std::string>> ModelRowsOfEach() {
    std::vector<std::vector<std::string>> models;
    for (unsigned int r = 0; r < support::ScreenHarness::Rows(Grid(B::GRID_USER_MANUFACTURERS)); ++r) {
      ClickRow(B::GRID_USER_MANUFACTURERS, r);
      models.push_back(Rows(B::GRID_USER_MODELS));
    }
    return models;
  }
  std::vector<std::string> EngineUserLabels() {
    std::vector<std::string> labels;
    for (unsigned int i = 0; i < Engine().GetCountUser(); ++i) labels.push_back(Engine().GetItemUser(i)->GetLabel());
    return labels;
  }
  // The engine's models of each user manufacturer; each is loaded first through its row.
  std::vector<std::vector<std::string>> EngineModelLabelsOfEach() {
    ModelRowsOfEach();
    std::vector<std::vector<std::string>> models;
    for (unsigned int i = 0; i < Engine().GetCountUser(); ++i) {
      const CPersManufacturer& manufacturer = *Engine().GetItemUser(i);
      std::vector<std::string> labels;
      for (unsigned int m = 0; m < manufacturer.GetCount(); ++m) labels.push_back(manufacturer.GetItem(m)->GetLabel());
      models.push_back(labels);
    }
    return models;
  }

  CPoint RowPoint(B::TGrid grid, unsigned int row) { return GridRowPoint(Grid(grid), row); }
  // A click on a row, with Ctrl or Shift held as the frame's poller tracks them.
  void ClickRow(B::TGrid grid, unsigned int row, bool ctrl = false, bool shift = false) {
    m_screens.Modifiers(ctrl, shift);
    m_screens.Click(RowPoint(grid, row));
    m_screens.Modifiers(false, false);
    Settle();
  }
  void Press(B::TButton button) {
    m_screens.Click(*Browser().GetButton(button));
    Settle();
  }
  void Key(int key) {
    m_screens.Key(key);
    Settle();
  }
  // The open popup's caption, upper-cased as drawn; empty when none is open.
  std::string Caption() {
    CArea2* popup = m_screens.Popup();
    for (unsigned int i = 0; popup && i < popup->GetCountArea(); ++i)
      if (auto* bar = dynamic_cast<CAreaCaptionBar*>(popup->GetItemArea(i))) {
        std::string label = bar->GetLabel();
        for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return label;
      }
    return "";
  }
  // In the open rename dialog: the field cleared with its button, the label typed, Enter.
  void TypeLabel(const std::string& label) {
    CArea2* popup = m_screens.Popup();
    ASSERT_NE(popup, nullptr);
    CAreaButtonSoft* clear = nullptr;
    for (unsigned int i = 0; i < popup->GetCountArea(); ++i)
      if (auto* button = dynamic_cast<CAreaButtonSoft*>(popup->GetItemArea(i)); button && button->GetLabel() == "X")
        clear = button;
    ASSERT_NE(clear, nullptr);
    m_screens.Click(*clear);
    for (char c : label) m_screens.Key(static_cast<unsigned char>(c));
    Key(SDLK_RETURN);
  }
  // The add button, then the label in the rename dialog that opens for the new manufacturer.
  void AddManufacturer(const std::string& label) {
    Press(B::BUTTON_ADD_MANUFACTURER);
    ASSERT_EQ(Caption(), "RENAME MANUFACTURER");
    TypeLabel(label);
  }
  // Cut (4), copy (5) or paste (6) as the frame posts them; a copy waits until its mirrors are
  // complete, a few frames at most.
  void UserEvent(int code) {
    EXPECT_TRUE(m_screens.UserEvent(code)) << code;
    for (int round = 0; round < 10 && Browser().IsCopyWaiting(); ++round) m_screens.Settle();
    EXPECT_FALSE(Browser().IsCopyWaiting());
    Settle();
  }
  // What the toolbar's undo calls.
  void Undo() {
    m_screens.Proxy().Undo();
    Settle();
  }

 private:
  support::ScreenHarness m_screens;
};

}  // namespace screens_test
