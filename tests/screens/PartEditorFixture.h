#pragma once
// The range editors over the real engine and main screen: parts of any kind made in an empty user
// model, with the ranges, time and label a test asks for, and opened as the model editor opens a
// part's editor (the part selected, the editor's view pushed).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/Attribute.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxSelectionPersRange.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "screens/AreaDiagram.h"
#include "screens/DiagramChannel.h"
#include "screens/AreaDiagramMode.h"
#include "screens/AreaDiagramSub.h"
#include "tests/screens/DiagramBudgetClock.h"
#include "screens/AreaMain.h"
#include "screens/AreaPartBase.h"
#include "tests/support/ScreenHarness.h"
#include "tests/support/SelectionHelpers.h"
#include "ui/AreaButtonSoft.h"

namespace parts_test {

struct RangeSpec {
  TRangeType type;
  unsigned offset = 0;
  unsigned char min = 0;
  unsigned char max = 255;
};

class PartEditorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screens.Start());
    CPrxPersManufacturer* mine = screens.Proxy().GetPersonalityManager()->GetItemUser("Mine");
    ASSERT_NE(mine, nullptr);
    mine->Load();
    ASSERT_TRUE(screens.Settle());
    model = mine->GetItem("Custom Strobe");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetCountWheel(), 0u);
  }

  // A new model-level part of that kind holding the ranges, settled.
  CPrxPersWheel* MakePart(TPart kind, const std::vector<RangeSpec>& ranges = {}, float time = 0.0f,
                          const std::string& label = "") {
    const unsigned before = model->GetCountWheel();
    model->AddWheel(kind, false);
    EXPECT_TRUE(screens.Settle());
    if (model->GetCountWheel() != before + 1) return nullptr;
    CPrxPersWheel* part = model->GetItemWheel(before);
    if (!ranges.empty()) {
      std::vector<TRangeType> types;
      for (const RangeSpec& range : ranges) types.push_back(range.type);
      part->Add(types);
      EXPECT_TRUE(screens.Settle());
      for (unsigned i = 0; i < ranges.size() && i < part->GetCountRange(); ++i) {
        part->GetItemRange(i)->SetOffset(ranges[i].offset);
        part->GetItemRange(i)->SetMinMax(ranges[i].min, ranges[i].max);
      }
    }
    part->SetTime(time);
    if (!label.empty()) part->SetLabel(label);
    EXPECT_TRUE(screens.Settle());
    return part;
  }

  // The part selected and the editor of that view shown, as the model editor does it.
  template <typename Screen>
  Screen& Open(CPrxPersWheel* part, TView view) {
    while (!screens.Main().GetViews().empty()) screens.Main().PopView();
    screens.Proxy().GetSelectionRange()->Clear(true);
    support::ChooseModel(screens.Proxy(), model);
    screens.Proxy().GetSelectionWheel()->Set(part, false);
    screens.Main().AddView(view);
    return *dynamic_cast<Screen*>(screens.Main().GetScreen(view));
  }

  // Selects the ranges of rows first..last and lays the grid's rectangle over those rows of the
  // columns given, as a drag in the ranges grid does.
  void SelectRows(CAreaPartBase& screen, int first, int last, int left = 1, int width = 1) {
    std::vector<CPrxPersRange*> ranges;
    for (int row = first; row <= last; ++row)
      if (CPrxPersRange* range = screen.GetPart()->GetItemRange(static_cast<unsigned>(row))) ranges.push_back(range);
    screens.Proxy().GetSelectionRange()->Set(ranges);
    CRect rect;
    rect.Init(left, first, width, last - first + 1);
    screen.GetRangesGrid()->SetSelectionRect(rect);
  }

  // A dialog confirmed by key closes at the next tick; then the edits it sent are answered.
  void Confirm() {
    screens.Tick();
    ASSERT_TRUE(screens.Settle());
  }

  void Click(CAreaPartBase& screen, CAreaPartBase::TButton button) {
    ASSERT_NE(screen.GetButton(button), nullptr);
    screens.Click(*screen.GetButton(button));
  }

  static std::vector<unsigned> Offsets(const CPrxPersWheel& part) {
    std::vector<unsigned> offsets;
    for (unsigned i = 0; i < part.GetCountRange(); ++i) offsets.push_back(part.GetItemRange(i)->GetOffset());
    return offsets;
  }
  static std::vector<TRangeType> TypesOf(const CPrxPersWheel& part) {
    std::vector<TRangeType> types;
    for (unsigned i = 0; i < part.GetCountRange(); ++i) types.push_back(part.GetItemRange(i)->GetType());
    return types;
  }
  std::vector<std::string> Column(CAreaPartBase& screen, unsigned column) {
    std::vector<std::string> texts;
    for (unsigned row = 0; row < support::ScreenHarness::Rows(*screen.GetRangesGrid()); ++row)
      texts.push_back(support::ScreenHarness::CellText(*screen.GetRangesGrid(), column, row));
    return texts;
  }

  // The offsets of every channel column the diagram shows, row by row.
  static std::vector<unsigned> DiagramOffsets(const CAreaDiagram& diagram) {
    std::vector<unsigned> offsets;
    auto add = [&](const std::vector<CDiagramChannel>& columns) {
      for (const CDiagramChannel& column : columns) offsets.push_back(column.GetOffset());
    };
    for (unsigned i = 0; i < diagram.GetCountRow(); ++i) {
      add(diagram.GetRow(i)->GetColumnsLeading());
      for (const CAreaDiagramSub* block : diagram.GetRow(i)->GetSubs()) add(block->GetColumns());
      add(diagram.GetRow(i)->GetColumnsTrailing());
    }
    return offsets;
  }

  // An edit of the shown part reaches its mirror; then within two frames the ranges grid and the
  // diagram show it.
  void ExpectShownWithinTwoFrames(CAreaPartBase& screen, const std::function<bool()>& answered,
                                  const std::string& cell, unsigned column, unsigned row, unsigned offset) {
    ASSERT_TRUE(screens.Pump().Until(answered));
    // Frames are counted, not timed: on a slow machine the building budget would spread the
    // diagram over more of them.
    const BudgetClockStopped stopped;
    // What the screen shows, in words, so that a failure names the part that lags.
    auto shown = [&] {
      const std::vector<unsigned> offsets = DiagramOffsets(*screen.GetDiagram());
      const bool diagram = std::find(offsets.begin(), offsets.end(), offset) != offsets.end();
      return "cell " + support::ScreenHarness::CellText(*screen.GetRangesGrid(), column, row) + ", diagram " +
             (diagram ? "shows " : "lacks ") + std::to_string(offset) + ", grid " +
             (screen.GetRangesGrid()->GetInvalidated() ? "unpainted" : "painted");
    };
    const std::string wanted = "cell " + cell + ", diagram shows " + std::to_string(offset) + ", grid painted";
    for (int frame = 0; frame < 2 && shown() != wanted; ++frame) screens.Frame();
    EXPECT_EQ(shown(), wanted);
  }

  // Where a cell of a grid scrolled to its top lies in the window; empty when it is not shown.
  static CRect CellInWindow(CAreaGrid& grid, unsigned column, int row) {
    const CPoint origin = support::ScreenHarness::Origin(grid);
    int left = -1, top = -1, right = -1, bottom = -1;
    for (int y = 0; y < static_cast<int>(grid.GetHeight()); ++y)
      for (int x = 0; x < static_cast<int>(grid.GetWidth()); ++x) {
        unsigned at_column = 0;
        int at_row = -1;
        grid.PointToCell(CPoint(x, y), at_column, at_row);
        if (at_column != column || at_row != row) continue;
        if (left < 0 || x < left) left = x;
        if (top < 0) top = y;
        right = std::max(right, x);
        bottom = y;
      }
    CRect rect;
    if (left >= 0) rect.Init(origin.GetX() + left, origin.GetY() + top, right - left + 1, bottom - top + 1);
    return rect;
  }

  // The pixels an area shows in the last painted picture, row by row.
  std::vector<CColour8> PixelsOf(const CArea2& area) {
    const CPoint origin = support::ScreenHarness::Origin(area);
    std::vector<CColour8> pixels;
    for (int y = 0; y < static_cast<int>(area.GetHeight()); ++y)
      for (int x = 0; x < static_cast<int>(area.GetWidth()); ++x)
        pixels.push_back(screens.Pixel(origin.GetX() + x, origin.GetY() + y));
    return pixels;
  }

  // Toolbar undo until the model holds no part: the shown part's mirror is released under the
  // open editor, which then shows no part; every button but Close (pressed and held), key and
  // shortcut does nothing, while Close stays lit and Escape leaves the editor.
  void UndoThePartAndExpectAnInertEditor(CAreaPartBase& screen, TView view) {
    SelectRows(screen, 0, 1);
    screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
    CAreaButtonSoft& close = *screen.GetButton(CAreaPartBase::BUTTON_CLOSE);
    screens.PaintAll();
    const std::vector<CColour8> lit = PixelsOf(close);
    while (model->GetCountWheel() != 0 && screens.Proxy().CanUndo()) {
      screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_UNDO));
      ASSERT_TRUE(screens.Settle());
    }
    ASSERT_EQ(model->GetCountWheel(), 0u);
    EXPECT_EQ(screen.GetPart(), nullptr);
    EXPECT_TRUE(screen.GetAvailable().empty());
    EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetRangesGrid()), 0u);
    EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetAvailableGrid()), 0u);
    EXPECT_TRUE(close.GetEnabled());
    screens.PaintAll();
    EXPECT_TRUE(PixelsOf(close) == lit) << "Close is drawn as with a part";
    const std::size_t undos = screens.Proxy().GetCountUndo();
    for (unsigned b = 0; b < CAreaPartBase::BUTTON_COUNT; ++b) {
      CAreaButtonSoft* button = screen.GetButton(static_cast<CAreaPartBase::TButton>(b));
      if (!button || button == &close) continue;
      EXPECT_FALSE(button->GetEnabled()) << b;
      screens.Click(*button);
      screens.Hold(*button, 0.6f);
      screens.Release(*button);
      screen.OnLongClick(button);
    }
    for (int key : {SDLK_RETURN, SDLK_f, SDLK_DELETE, SDLK_INSERT, SDLK_F2, SDLK_TAB}) screens.Key(key);
    for (int event : {4, 5, 6}) screens.UserEvent(event);
    screen.OnDblClick(screen.GetRangesGrid(), 1, 0);
    screen.OnDblClick(screen.GetAvailableGrid(), 0, 0);
    ASSERT_TRUE(screens.Settle());
    EXPECT_EQ(screens.PopupClass(), "");
    EXPECT_EQ(screens.Main().GetView(), view);
    EXPECT_EQ(screens.Proxy().GetCountUndo(), undos);
    const std::size_t depth = screens.Main().GetViews().size();
    EXPECT_TRUE(screens.Key(SDLK_ESCAPE));
    EXPECT_EQ(screens.Main().GetViews().size(), depth - 1) << "Escape leaves the editor";
    EXPECT_NE(screens.Main().GetView(), view);
    EXPECT_FALSE(screen.GetVisible());
  }

  support::ScreenHarness screens;
  CPrxPersModel* model = nullptr;
};

}  // namespace parts_test
