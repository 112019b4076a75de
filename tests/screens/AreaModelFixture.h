#pragma once
// The model editor over the real engine and proxy root: the fixture library plus a user
// manufacturer "Editor" whose models give the editor's cases, the editor opened as the library
// browser opens it (the user-model selection set, view 2 pushed), and input on its rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/LanguageManager.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersMode.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxSelectionPersSub.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "screens/AreaModel.h"
#include "tests/support/ScreenHarness.h"
#include "tests/support/SelectionHelpers.h"
#include "tests/support/TempDir.h"
#include "ui/AreaButtonSoft.h"

namespace modeleditor_test {

inline std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// "Pump": model-level parts of the kinds that open each part editor, two Gobos (one short of the
// limit), a model-level sub and three modes, the first with a part and two subs of its own.
// "Modes": a Lamp part that switches and 15 modes, one short of the most. "Subs": 500 model-level subs, a mode with 11 more (511
// with them) and a mode without any.
inline std::string EditorLibrary() {
  std::string modes;
  for (int i = 1; i <= 15; ++i) modes += "<mode label=\"M" + std::to_string(i) + "\"/>";
  return R"(<?xml version="1.0"?>
<personalities><manufacturer label="Editor" revision="1">
  <model label="Pump"><part type="Custom" label="Pump"/><part type="Custom"/><part type="Gobo"/><part type="Gobo"/><part type="Colour Fix"/><part type="Macro"/><part type="Dimmer"><range function="Control" offset="0">0,255</range></part><sub><part type="Focus"/></sub>
    <mode label="Basic"><part type="Shutter"><range function="On" offset="3">0,255</range></part><sub><part type="Zoom"/><part type="Iris"/></sub><sub/></mode><mode label="Second"/><mode label="Third"/></model>
  <model label="Modes"><part type="Lamp" time="-1"/>)" +
         modes + R"(</model>
  <model label="Subs">)" +
         Repeat("<sub/>", 500) + R"(<mode label="Full">)" + Repeat("<sub/>", 11) +
         R"(</mode><mode label="Empty"/></model>
</manufacturer></personalities>
)";
}

class AreaModelFixture : public testing::Test {
 protected:
  // English texts as the program translates them with no language selected: unchanged,
  // upper-cased where asked.
  void SetUp() override {
    screens.Pump().Lay("Personalities", "Editor.xml", EditorLibrary(), true);
    ASSERT_TRUE(screens.Start());
    // Made once the services stand, so that it copies and reads the shipped languages.
    m_languages = std::make_unique<CLanguageManager>(false, std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources",
                                                     m_common.Path());
    m_context.language_man.Give(m_languages.get());
    Editor().Load();
    ASSERT_TRUE(screens.Settle());
    ASSERT_EQ(Editor().GetCount(), 3u);
  }

  CLanguageManager& Languages() { return *m_languages; }
  CProxyBuilder& Proxy() { return screens.Proxy(); }
  CPrxPersManufacturer& Editor() { return *Proxy().GetPersonalityManager()->GetItemFirstUser("Editor"); }
  CPrxPersModel& Model(const std::string& label) { return *Editor().GetItemFirst(label); }
  CAreaModel& Screen() { return *dynamic_cast<CAreaModel*>(screens.Main().GetScreen(VIEW_MODEL)); }
  CAreaButtonSoft& Button(CAreaModel::TButton button) { return *Screen().GetButton(button); }
  CAreaGrid& Modes() { return *Screen().GetGridMode(); }
  CAreaGrid& Subs() { return *Screen().GetGridSub(); }
  CAreaGrid& Parts() { return *Screen().GetGridParts(); }
  CPrxSelectionPersMode& SelectedModes() { return *Proxy().GetSelectionMode(); }
  CPrxSelectionPersSub& SelectedSubs() { return *Proxy().GetSelectionSub(); }
  CPrxSelectionPersWheel& SelectedParts() { return *Proxy().GetSelectionWheel(); }

  // As the library browser opens the editor: the model alone selected, then view 2; then the frames
  // after the first, in which the editor comes to observe every sub and part.
  void Open(CPrxPersModel* model) {
    support::ChooseModel(Proxy(), model);
    screens.Main().AddView(VIEW_MODEL);
    ASSERT_TRUE(screens.Settle());
    for (int tick = 0; tick < 100 && Screen().GetTimerWanted(); ++tick) screens.Tick();
    ASSERT_FALSE(Screen().GetTimerWanted());
  }
  // Every selection emptied, then the mode and the sub (when given) selected, the mode first as
  // the user chooses them.
  void Select(CPrxPersMode* mode, CPrxPersSub* sub = nullptr) {
    SelectedParts().Clear(false);
    SelectedModes().Set(mode, false);
    SelectedSubs().Set(sub, false);
  }
  // The window point of a row of a grid scrolled to its top (the origin when the row is not shown).
  CPoint RowPoint(CAreaGrid& grid, unsigned int row) {
    const CPoint origin = support::ScreenHarness::Origin(grid);
    for (int y = 0; y < static_cast<int>(grid.GetHeight()); ++y) {
      unsigned int column = 0;
      int at = -1;
      grid.PointToCell(CPoint(20, y), column, at);
      if (at == static_cast<int>(row)) return CPoint(origin.GetX() + 20, origin.GetY() + y + 8);
    }
    return origin;
  }
  void ClickRow(CAreaGrid& grid, unsigned int row) { screens.Click(RowPoint(grid, row)); }
  // The texts of column 0 of every row, joined by "|".
  static std::string Column(CAreaGrid& grid, unsigned int column = 0) {
    std::string texts;
    for (unsigned int row = 0; row < grid.GetRows(); ++row)
      texts += (row ? "|" : "") + support::ScreenHarness::CellText(grid, column, row);
    return texts;
  }
  // The rows that are highlighted, as a text of row numbers.
  static std::string Lit(CAreaGrid& grid) {
    std::string rows;
    for (unsigned int row = 0; row < grid.GetRows(); ++row) {
      bool highlight = false;
      support::ScreenHarness::CellText(grid, 0, row, &highlight);
      if (highlight) rows += (rows.empty() ? "" : ",") + std::to_string(row);
    }
    return rows;
  }
  // The enabled state of every button, in button order, as a text of 0 and 1.
  std::string Enabled() {
    std::string states;
    for (unsigned int k = 0; k < CAreaModel::BUTTON_COUNT; ++k)
      states += Button(static_cast<CAreaModel::TButton>(k)).GetEnabled() ? '1' : '0';
    return states;
  }

  support::TempDir m_common{"common"};
  std::unique_ptr<CLanguageManager> m_languages;
  // Gives the manager for the test's lifetime; it ends before the manager.
  CContext m_context;
  support::ScreenHarness screens;
};

}  // namespace modeleditor_test
