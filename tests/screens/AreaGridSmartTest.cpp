#include "screens/AreaGridSmart.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/PaintHarness.h"
#include "tests/support/TestWindow.h"

namespace {

struct CItem {
  int id;
};

using CGrid = CAreaGridSmart<CItem>;

bool g_shift = false;
bool g_ctrl = false;

// Logs every call the grid makes as text and copies the item list of every request.
class COwner {
 public:
  explicit COwner(unsigned int count) { SetCount(count); }

  void Attach(CGrid& grid) {
    grid.SetOnGetCount([this](CArea2*) { return OnGetCount(); });
    grid.SetOnGetItem([this](CArea2*, unsigned int row) { return OnGetItem(row); });
    grid.SetOnDoSelection([this](CArea2* sender, TSelectionAction action) { OnDoSelection(sender, action); });
  }
  void SetCount(unsigned int count) {
    m_items.clear();
    for (unsigned int i = 0; i < count; ++i) m_items.push_back(std::make_unique<CItem>(CItem{static_cast<int>(i)}));
  }
  unsigned int GetCount() const { return static_cast<unsigned int>(m_items.size()); }
  // What was asked since the last take.
  std::string Take() {
    std::string text;
    text.swap(m_log);
    return text;
  }

  // Run at the end of every selection request, with the grid that sent it.
  std::function<void(CGrid&)> after_selection;
  std::vector<CItem*> last;

 private:
  void Log(const std::string& text) { m_log += (m_log.empty() ? "" : " ") + text; }

  unsigned int OnGetCount() {
    Log("count");
    return GetCount();
  }
  CItem* OnGetItem(unsigned int row) {
    Log("item" + std::to_string(row));
    return row < m_items.size() ? m_items[row].get() : nullptr;
  }
  void OnDoSelection(CArea2* grid, TSelectionAction action) {
    auto& smart = *static_cast<CGrid*>(grid);
    last = smart.GetItems();
    static const char* const names[] = {"clear", "add", "set", "toggle"};
    std::string list;
    for (const CItem* item : last) list += (list.empty() ? "" : ",") + (item ? std::to_string(item->id) : "-");
    Log(std::string(names[action]) + "[" + list + "]");
    if (after_selection) after_selection(smart);
  }

  std::vector<std::unique_ptr<CItem>> m_items;
  std::string m_log;
};

class AreaGridSmartTest : public testing::Test {
 protected:
  AreaGridSmartTest() {
    hooks.shift = [] { return g_shift; };
    hooks.ctrl = [] { return g_ctrl; };
    grid->SetTopLeft(CPoint(100, 50));
    grid->SetWidthAndHeight(400, 640);
    grid->SetRows(owner.GetCount());
    owner.Attach(*grid);
  }
  ~AreaGridSmartTest() override {
    g_shift = g_ctrl = false;
  }

  // A window point inside the row (-1: the caption strip), in the first column.
  CPoint RowPoint(int row) const {
    for (int y = 0; y < static_cast<int>(grid->GetHeight()); ++y) {
      unsigned int column = 0;
      int at = 0;
      PointToCellOf(CPoint(20, y), column, at);
      if (at == row) return grid->GetTopLeft() + CPoint(20, y + 8);
    }
    ADD_FAILURE() << "no row " << row << " in view";
    return CPoint(0, 0);
  }
  void PointToCellOf(const CPoint& point, unsigned int& column, int& row) const { grid->PointToCell(point, column, row); }

  support::TestWindow hooks;
  support::PaintHarness window{800, 800};
  COwner owner{5};
  CGrid* grid = window.Add<CGrid>(window.Root(), true, true);
};

std::string RectText(const CRect& rect) {
  return std::to_string(rect.GetLeft()) + "," + std::to_string(rect.GetTop()) + " " + std::to_string(rect.GetWidth()) +
         "x" + std::to_string(rect.GetHeight());
}

// One gesture sequence over a list of five items (rows 0 to 4): each step, what the owner was
// asked, and where the band's rectangle is afterwards (unchecked when empty).
TEST_F(AreaGridSmartTest, GesturesBecomeSelectionRequests) {
  enum Kind { PRESS, MOVE, RELEASE, LIST, ENABLE };
  struct Step {
    Kind kind;
    int row;  // the row pointed at; the list's new length for LIST; 0 or 1 for ENABLE
    bool shift, ctrl;
    const char* asked;
    const char* rect;
  };
  const Step steps[] = {
      {PRESS, 2, false, false, "count item2 set[2]", "0,2 1x1"},
      {MOVE, 4, false, false, "count item2 item3 item4 set[2,3,4]", "0,2 1x3"},
      {MOVE, 2, false, false, "count item2 set[2]", "0,2 1x1"},
      {MOVE, -1, false, false, "count item0 item1 item2 set[0,1,2]", "0,0 1x3"},
      {RELEASE, -1, false, false, "", ""},
      {MOVE, 4, false, false, "", "0,0 1x3"},
      // Below the last row: the rows past the list are never asked for and count as empty; the
      // grid empties a rectangle that starts past its rows.
      {PRESS, 6, false, false, "count clear[]", "0,6 0x0"},
      {MOVE, 3, false, false, "count item3 item4 set[3,4,-,-]", "0,3 1x4"},
      {RELEASE, 3, false, false, "", ""},
      // From the caption strip a band reaches no row downwards, and the anchor becomes -1.
      {PRESS, -1, false, false, "count clear[]", ""},
      {MOVE, 3, false, false, "count set[]", ""},
      {RELEASE, 3, false, false, "", ""},
      {PRESS, 3, true, false, "count item3 item0 item1 item2 item3 set[0,1,2,3]", ""},
      {RELEASE, 3, true, false, "", ""},
      {MOVE, 4, false, false, "", ""},
      {PRESS, 1, false, true, "count item1 toggle[1]", ""},
      {PRESS, 6, false, true, "count clear[]", ""},
      {RELEASE, 6, false, false, "", ""},
      {MOVE, 4, false, false, "", ""},
      // The anchor at row 7 on a list that then shrinks to five items starts the range at row 4.
      {LIST, 10, false, false, "", ""},
      {PRESS, 7, false, false, "count item7 set[7]", "0,7 1x1"},
      {RELEASE, 7, false, false, "", ""},
      {LIST, 5, false, false, "", ""},
      {PRESS, 1, true, false, "count item1 item1 item2 item3 item4 set[1,2,3,4]", "0,1 1x4"},
      {RELEASE, 1, false, false, "", ""},
      {ENABLE, 0, false, false, "", ""},
      {PRESS, 2, false, false, "", ""},
      {MOVE, 3, false, false, "", ""},
      {RELEASE, 3, false, false, "", ""},
      {ENABLE, 1, false, false, "", ""},
  };
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "step " << index++ << " row " << step.row);
    g_shift = step.shift;
    g_ctrl = step.ctrl;
    switch (step.kind) {
      case PRESS:
        EXPECT_TRUE(window.Press(RowPoint(step.row)));
        break;
      case MOVE:
        window.Move(RowPoint(step.row));
        break;
      case RELEASE:
        EXPECT_FALSE(window.Release(RowPoint(step.row)));
        break;
      case LIST:
        owner.SetCount(static_cast<unsigned int>(step.row));
        grid->SetRows(owner.GetCount());
        break;
      case ENABLE:
        grid->SetEnabled(step.row != 0);
        break;
    }
    EXPECT_EQ(owner.Take(), step.asked);
    if (*step.rect) {
      EXPECT_EQ(RectText(grid->GetSelectionRect()), step.rect);
    }
  }
}

TEST_F(AreaGridSmartTest, WithoutOwnerFunctionsAPressSelectsNothingAndStillHandlesIt) {
  auto* bare = window.Add<CGrid>(window.Root(), true, false);
  bare->SetTopLeft(CPoint(550, 50));
  bare->SetRows(5);
  EXPECT_TRUE(window.Press(CPoint(600, 150)));
  window.Move(CPoint(600, 250));
  EXPECT_FALSE(window.Release(CPoint(600, 250)));
  EXPECT_TRUE(owner.Take().empty());
}

// Owners answer a request by rebuilding the rows, or by removing the grid altogether.
TEST_F(AreaGridSmartTest, OwnerMayRebuildRowsOrDeleteTheGridDuringARequest) {
  owner.after_selection = [&](CGrid& sender) {
    owner.SetCount(3);
    sender.SetRows(0);
    sender.SetRows(owner.GetCount());
  };
  window.Press(RowPoint(4));
  EXPECT_EQ(owner.Take(), "count item4 set[4]");
  EXPECT_EQ(owner.last.size(), 1u);
  window.Move(RowPoint(1));
  EXPECT_EQ(owner.Take(), "count item1 item2 set[1,2,-,-]");
  window.Release(RowPoint(1));

  for (int row : {2, 8}) {  // a request to set, and one to clear
    SCOPED_TRACE(row);
    auto* doomed = window.Add<CGrid>(window.Root(), true, true);
    doomed->SetTopLeft(grid->GetTopLeft());
    doomed->SetWidthAndHeight(grid->GetWidth(), grid->GetHeight());
    doomed->SetRows(owner.GetCount());
    owner.Attach(*doomed);
    owner.after_selection = [&](CGrid& sender) { window.Root().RemoveArea(&sender); };
    EXPECT_TRUE(window.Press(RowPoint(row)));
    EXPECT_EQ(window.Root().IndexOf(doomed), -1);
    window.Move(RowPoint(0));
    window.Release(RowPoint(0));
    owner.after_selection = nullptr;
    owner.Take();
  }
}

TEST_F(AreaGridSmartTest, GridRemovedByItsRectangleFunctionDuringABandStopsThere) {
  struct CRemover {
    CArea2* root;
    int calls = 0;
  } remover{&window.Root()};
  window.Press(RowPoint(1));
  owner.Take();
  grid->SetOnRectChanged([&remover](CArea2* sender) {
    ++remover.calls;
    remover.root->RemoveArea(sender);
  });
  window.Move(RowPoint(3));
  EXPECT_EQ(remover.calls, 1);
  EXPECT_EQ(window.Root().GetCountArea(), 0u);
  // The items were collected, but the request was never sent: the grid was gone.
  EXPECT_EQ(owner.Take(), "count item1 item2 item3");
}

// Cells: the fraction's bar lies along the bottom edge in the colour the function leaves.
TEST(AreaGridSmartCells, FractionDrawsABarOnTheCellsBottomEdge) {
  support::PaintHarness window(800, 600);
  auto* grid = window.Add<CGrid>(window.Root(), true, true);
  grid->SetRows(3);
  const CColour8 red(255, 0, 0, 255);
  struct CSource {
    float fraction;
    int plain_calls = 0;
  } source{0.0f};
  grid->SetOnGetCell([&source](CArea2*, unsigned int, unsigned int) {
    ++source.plain_calls;
    return CGridCell{};
  });
  grid->SetOnGetCellFraction([&source](CArea2*, unsigned int, unsigned int) {
    CGridCellFraction answer;
    answer.cell.colour = CColour8(255, 0, 0, 255);
    answer.fraction = source.fraction;
    return answer;
  });
  struct Case {
    float fraction;
    int bar;  // width of the bar in pixels
  };
  for (const Case& c : {Case{0.5f, 100}, Case{0.0f, 0}, Case{-1.0f, 0}, Case{0.999f, 199}, Case{1.5f, 200}}) {
    SCOPED_TRACE(c.fraction);
    source.fraction = c.fraction;
    COrlamoImage cell(200, 40);
    cell.Fill(CColour8(0, 0, 0, 255));
    grid->CreateCell(0, 1, cell);
    unsigned int red_pixels = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x) red_pixels += cell.GetPixel(CPoint(x, y)) == red;
    EXPECT_EQ(red_pixels, static_cast<unsigned int>(c.bar * 5));
    if (c.bar > 0) {
      EXPECT_EQ(cell.GetPixel(CPoint(0, 35)), red);
      EXPECT_EQ(cell.GetPixel(CPoint(c.bar - 1, 39)), red);
    }
  }
  EXPECT_EQ(source.plain_calls, 0);
}

TEST(AreaGridSmartCells, WithoutFractionCellsAreThoseOfThePlainGrid) {
  support::PaintHarness window(800, 600);
  auto* plain = window.Add<CAreaGrid>(window.Root(), true, true);
  auto* smart = window.Add<CGrid>(window.Root(), true, true);
  const auto cell_function = [](CArea2*, unsigned int, unsigned int row) {
    CGridCell cell;
    cell.text = "row " + std::to_string(row);
    cell.highlight = row == 1;
    return cell;
  };
  for (CAreaGrid* grid : {plain, static_cast<CAreaGrid*>(smart)}) {
    grid->SetRows(3);
    grid->SetOnGetCell(cell_function);
  }
  for (unsigned int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    COrlamoImage expected(200, 40), actual(200, 40);
    plain->CreateCell(0, row, expected);
    smart->CreateCell(0, row, actual);
    EXPECT_TRUE(expected == actual);
  }
}

}  // namespace
