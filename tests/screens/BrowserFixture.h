#pragma once
// The library browser over the real engine and proxy root, as its tests drive it: the fixture
// library with a few manufacturers of the test's own, the browser's grids, buttons and popups, and
// the selections and mirrors behind them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/UploadThread.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "proxy/PrxSelectionPersModel.h"
#include "screens/AreaManager.h"
#include "tests/support/FixtureLibrary.h"
#include "tests/support/ScreenHarness.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaGrid.h"
#include "ui/AreaLabel.h"

namespace browser_test {

namespace fs = std::filesystem;
using support::FixtureManufacturer;
using support::FixtureModel;
using support::ScreenHarness;
using B = CAreaManager;

inline constexpr char c_sub[] = R"(<sub><part type="Dimmer"><range function="Control" offset="5">0,255</range></part></sub>)";

// A manufacturer of the test's own, laid beside the fixture library.
inline FixtureManufacturer Manufacturer(const std::string& label, bool user, unsigned int models, const std::string& parts = "") {
  FixtureManufacturer manufacturer{label, user, {}};
  for (unsigned int m = 0; m < models; ++m)
    manufacturer.models.push_back(FixtureModel{"Model " + std::to_string(m), {{"Basic", ""}}, parts});
  return manufacturer;
}

inline std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

class BrowserTest : public testing::Test {
 protected:
  void TearDown() override {
    unsetenv("BRAKFELD_UPLOAD_URL");
    CUploadThread::SetMaxSendSpeed(0);
  }

  // Two more factory manufacturers for the search and one of ten models for paging.
  bool Start(const std::vector<FixtureManufacturer>& extra = {Manufacturer("Rondo", false, 1),
                                                                  Manufacturer("Quartz", false, 1),
                                                                  Manufacturer("Tenfold", false, 10)}) {
    // The library's user side as these tests count it: "Mine" and what a test adds.
    for (const FixtureManufacturer* manufacturer : support::FixtureManufacturers(true))
      if (manufacturer->label != "Mine")
        fs::remove(screens.Pump().CommonData() / "Personalities" / "User" / support::FixtureFileName(*manufacturer));
    for (const FixtureManufacturer& manufacturer : extra)
      screens.Pump().Lay("Personalities", support::FixtureFileName(manufacturer), support::FixtureFile(manufacturer),
                         manufacturer.user);
    if (!screens.Start()) return false;
    return screens.Settle();
  }

  CAreaManager& Browser() { return *static_cast<CAreaManager*>(screens.Main().GetScreen(VIEW_MANAGER)); }
  CAreaGrid& Grid(B::TGrid grid) { return *Browser().GetGrid(grid); }
  CAreaButtonSoft& Button(B::TButton button) { return *Browser().GetButton(button); }
  CPrxPersManager& Manager() { return *screens.Proxy().GetPersonalityManager(); }
  CPrxSelectionPersManufacturer& FactorySelection() { return *screens.Proxy().GetSelectionFactoryManufacturer(); }
  CPrxSelectionPersManufacturer& UserSelection() { return *screens.Proxy().GetSelectionUserManufacturer(); }
  CPrxSelectionPersModel& FactoryModels() { return *screens.Proxy().GetSelectionFactoryModel(); }
  CPrxSelectionPersModel& UserModels() { return *screens.Proxy().GetSelectionUserModel(); }
  CPrxPersManufacturer* Factory(const std::string& label) { return Manager().GetItemFactory(label); }
  CPrxPersManufacturer* User(const std::string& label) { return Manager().GetItemUser(label); }

  unsigned int Rows(B::TGrid grid) { return ScreenHarness::Rows(Grid(grid)); }
  std::string Cell(B::TGrid grid, unsigned int column, unsigned int row) {
    return ScreenHarness::CellText(Grid(grid), column, row);
  }
  std::vector<std::string> Column(B::TGrid grid, unsigned int column = 0) {
    std::vector<std::string> texts;
    for (unsigned int r = 0; r < Rows(grid); ++r) texts.push_back(Cell(grid, column, r));
    return texts;
  }
  // The window point of a row's first cell.
  CPoint RowPoint(B::TGrid grid, unsigned int row) {
    CAreaGrid& g = Grid(grid);
    const CPoint origin = ScreenHarness::Origin(g);
    for (int y = 0; y < static_cast<int>(g.GetHeight()); ++y) {
      unsigned int column = 0;
      int at = 0;
      g.PointToCell(CPoint(20, y), column, at);
      if (at == static_cast<int>(row)) return CPoint(origin.GetX() + 20, origin.GetY() + y + 5);
    }
    ADD_FAILURE() << "row " << row << " not in view";
    return origin;
  }
  void ClickRow(B::TGrid grid, unsigned int row) {
    screens.Click(RowPoint(grid, row));
    screens.Settle();
  }
  // The enabled states of the fourteen buttons, "1" or "0" each, in button order.
  std::string Enabled() {
    std::string states;
    for (unsigned int k = 0; k < B::BUTTON_COUNT; ++k) states += Button(static_cast<B::TButton>(k)).GetEnabled() ? '1' : '0';
    return states;
  }
  void Press(B::TButton button) {
    screens.Click(Button(button));
    screens.Settle();
  }
  void Key(int key) {
    screens.Key(key);
    screens.Settle();
  }
  std::string Caption() {
    CArea2* popup = screens.Popup();
    if (!popup) return "";
    for (unsigned int i = 0; i < popup->GetCountArea(); ++i)
      if (auto* bar = dynamic_cast<CAreaCaptionBar*>(popup->GetItemArea(i))) return Upper(bar->GetLabel());
    return "";
  }
  // Every label text of the open popup, joined by "|".
  std::string PopupTexts() const { return screens.PopupTexts(); }
  void SelectUser(const std::string& label) {
    UserSelection().Set(User(label), false);
    screens.Settle();
  }
  std::vector<std::string> UserLabels() {
    std::vector<std::string> labels;
    for (unsigned int i = 0; i < Manager().GetCountUser(); ++i) labels.push_back(Manager().GetItemUser(i)->GetLabel());
    return labels;
  }
  std::vector<std::string> ModelLabels(CPrxPersManufacturer* manufacturer) {
    std::vector<std::string> labels;
    for (unsigned int i = 0; manufacturer && i < manufacturer->GetCount(); ++i)
      labels.push_back(manufacturer->GetItem(i)->GetLabel());
    return labels;
  }
  void Undo() {
    screens.Proxy().Undo();
    screens.Settle();
  }
  // A copy or cut waits until its mirrors hold everything; a few frames at most.
  void UserEvent(int code) {
    EXPECT_TRUE(screens.UserEvent(code)) << code;
    for (int round = 0; round < 10 && Browser().IsCopyWaiting(); ++round) screens.Settle();
    EXPECT_FALSE(Browser().IsCopyWaiting());
    screens.Settle();
  }

  ScreenHarness screens;
};

}  // namespace browser_test
