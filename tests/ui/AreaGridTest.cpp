// The grid: counts, widths, hit testing, selection, scrolling and its glide, pulling to refresh,
// painting through the cell function, a subclass that takes over cells and pointer, callbacks
// that delete the grid, and the memory a long list costs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/PaintHarness.h"
#include "ui/AreaTextCache.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/ShippedGlyphs.h"
#include "ui/AreaGrid.h"
#include "ui/AreaScrollbar.h"

namespace {

const CColour8 c_black(0, 0, 0, 255);
const CColour8 c_pen(0, 200, 0, 255);
const CColour8 c_font(255, 0, 0, 255);

CRect R(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, width, height);
  return rect;
}

// The grid's owner: cells from a table, every report recorded.
struct Owner {
  std::map<std::pair<unsigned int, unsigned int>, std::string> texts;
  std::vector<unsigned int> highlighted_rows;
  std::vector<std::string> log;
  unsigned int highest_row_asked = 0;
  unsigned int cells_asked = 0;
  CRect selection_at_click;

  void Register(CAreaGrid& grid) {
    grid.SetOnGetCell([this](CArea2*, unsigned int column, unsigned int row) {
      ++cells_asked;
      highest_row_asked = std::max(highest_row_asked, row);
      CGridCell cell;
      const auto it = texts.find({column, row});
      if (it != texts.end()) cell.text = it->second;
      for (unsigned int r : highlighted_rows) cell.highlight = cell.highlight || r == row;
      return cell;
    });
    grid.SetOnClick([this](CArea2* area, unsigned int column, unsigned int row) {
      log.push_back("click " + std::to_string(column) + " " + std::to_string(row));
      selection_at_click = static_cast<CAreaGrid*>(area)->GetSelectionRect();
    });
    grid.SetOnLongClick([this](CArea2*, unsigned int column, unsigned int row) {
      log.push_back("long " + std::to_string(column) + " " + std::to_string(static_cast<int>(row)));
    });
    grid.SetOnDblClick([this](CArea2*, unsigned int column, unsigned int row) {
      log.push_back("double " + std::to_string(column) + " " + std::to_string(row));
    });
    grid.SetOnRectChanged([this](CArea2*) { log.push_back("rect"); });
    grid.SetOnRefresh([this](CArea2*) { log.push_back("refresh"); });
    grid.SetOnMouseUp([this](CArea2*) { log.push_back("up"); });
    grid.SetOnGetCaption(
        [](CArea2*, unsigned int column, std::string& caption) { caption = "Head" + std::to_string(column); });
  }
};

std::string Joined(const std::vector<std::string>& log) {
  std::string text;
  for (const std::string& line : log) text += (text.empty() ? "" : ", ") + line;
  return text;
}

class AreaGridTest : public ::testing::Test {
 protected:
  AreaGridTest() {
    support::LoadShippedGlyphs();
    window.Root().SetColourBrush(c_black);
    window.Root().SetColourPen(c_pen);
    window.Root().SetColourFont(c_font);
    grid = window.Add<CAreaGrid>(window.Root(), true, false);
    // A viewport of 225 = 269 - 35 - 9 pixels: five rows of 45.
    grid->SetRect(R(0, 0, 400, 269));
    owner.Register(*grid);
  }

  // The window point of a content point (rows start 3 + 3 pixels in, under the caption bar).
  static CPoint Content(int x, int y) { return CPoint(x + 6, y + 38); }

  support::PaintHarness window{420, 300};
  CAreaGrid* grid = nullptr;
  Owner owner;
};

TEST_F(AreaGridTest, CountsAreClampedAndTheBarFollowsTheRows) {
  struct Case {
    unsigned int columns, expected_columns, rows, expected_rows;
  } cases[] = {{0, 1, 0, 0}, {40, 32, 5000, 2048}, {3, 3, 20, 20}, {32, 32, 2048, 2048}, {1, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " columns, " << c.rows << " rows");
    grid->SetColumns(c.columns);
    grid->SetRows(c.rows);
    EXPECT_EQ(grid->GetColumns(), c.expected_columns);
    EXPECT_EQ(grid->GetRows(), c.expected_rows);
    EXPECT_EQ(grid->GetScrollbar()->IncrementPossible(), c.expected_rows > 5);
  }
}

TEST_F(AreaGridTest, CellRectanglesAndTheWidthLeftForColumns) {
  grid->SetColumns(3);
  // Auto width: (400 - 35 - 6) / 3 = 119; the last column takes (400 - 35 - 5) mod 3 more.
  EXPECT_EQ(grid->GetCellRect(0, 7), R(0, 0, 119, 44));
  EXPECT_EQ(grid->GetCellRect(2, 0), R(238, 0, 119, 44));
  EXPECT_EQ(grid->GetCellRect(9, 0), R(238, 0, 119, 44));  // past the last: the last
  grid->SetColumns(2);
  EXPECT_EQ(grid->GetCellRect(1, 0), R(179, 0, 179, 44));

  grid->SetAutoWidth(false);
  grid->SetCustomWidth(0, 120);
  EXPECT_EQ(grid->GetCustomWidth(1), 50u);
  EXPECT_EQ(grid->GetCellRect(0, 0), R(0, 0, 120, 44));
  // The last column of a framed grid fills it: 400 - 35 - 2 - 120.
  EXPECT_EQ(grid->GetCellRect(1, 0), R(120, 0, 243, 44));

  struct Case {
    std::vector<unsigned int> widths;
    unsigned int from, to, expected;
  } cases[] = {
      {{120}, 1, 1, 245},            // 400 - 35 - 120
      {{120, 50}, 1, 2, 122},        // (400 - 35 - 120) / 2
      {{200, 300}, 2, 2, 0},         // the others take more than the grid
      {{}, 0, 1, 182},
      {{100}, 3, 1, 0},              // an empty span
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
    CAreaGrid* other = window.Add<CAreaGrid>(window.Root(), true, false);
    other->SetRect(R(0, 0, 400, 269));
    for (unsigned int i = 0; i < c.widths.size(); ++i) other->SetCustomWidth(i, c.widths[i]);
    EXPECT_EQ(other->GetColumnWidthLeft(c.from, c.to), c.expected);
    window.Root().RemoveArea(other);
  }
}

TEST_F(AreaGridTest, PointsFallIntoCellsWithRowsPastTheCountReported) {
  grid->SetColumns(3);
  grid->SetRows(20);
  struct Case {
    int scroll, x, y;  // grid point
    unsigned int column;
    int row;
  } cases[] = {
      {0, 3, 37, 0, 0},
      {0, 3 + 119, 127, 0, 1},    // a column's right edge is its own; y + offset = 90 is row 1
      {0, 3 + 120, 128, 1, 2},
      {45, 3, 82, 0, 1},          // 45 + 45 = 90
      {45, 3, 83, 0, 2},
      {0, 3 + 390, 50, 3, 0},     // right of the last column: past the count
      {0, 3, 36, 0, -1},          // the caption bar
      {0, 3, 37 + 45 * 25 + 10, 0, 25},  // below the last row
      {-100, 3, 40, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " at " << c.scroll);
    grid->SetScroll(c.scroll);
    unsigned int column = 99;
    int row = 99;
    grid->PointToCell(CPoint(c.x, c.y), column, row);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(row, c.row);
  }
}

TEST_F(AreaGridTest, GotoCentresTheRowAndTheTimerGlidesThere) {
  grid->SetRows(20);
  EXPECT_EQ(grid->GetVisibleRows(), 5u);
  grid->GotoEnd();
  EXPECT_EQ(grid->GetScroll(), 675);
  EXPECT_EQ(grid->GetScrollbar()->GetScroll(), 15u);
  grid->GotoHome();
  EXPECT_EQ(grid->GetScroll(), 0);

  struct Case {
    unsigned int row;
    int target;
  } cases[] = {{10, 360}, {19, 675}, {1, 0}, {2, 0}, {3, 45}, {5000, 675}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    grid->Goto(c.row, false);
    EXPECT_EQ(grid->GetScrollTarget(), c.target);
    window.Tick(12);
    EXPECT_EQ(grid->GetScroll(), c.target);
  }

  // From 0 to 90: 67, 84, 88, 89, 90, then at rest.
  grid->GotoHome();
  grid->CalculateScrollSnap(90);
  std::vector<int> offsets;
  for (int i = 0; i < 6; ++i) {
    window.Tick();
    offsets.push_back(grid->GetScroll());
  }
  EXPECT_EQ(offsets, (std::vector<int>{67, 84, 88, 89, 90, 90}));
  EXPECT_EQ(grid->GetScrollbar()->GetScroll(), 2u);

  // Snapping: to the nearest boundary, half a row above one goes down, clamped to the content.
  struct Snap {
    int offset, target;
  } snaps[] = {{22, 0}, {23, 45}, {67, 45}, {68, 90}, {-300, 0}, {5000, 675}};
  for (const Snap& s : snaps) {
    SCOPED_TRACE(s.offset);
    grid->CalculateScrollSnap(s.offset);
    EXPECT_EQ(grid->GetScrollTarget(), s.target);
  }
}

TEST_F(AreaGridTest, TheWheelMovesTheTargetByARowOnlyWhereThereIsMoreToSee) {
  grid->SetRows(4);  // fits in the viewport
  EXPECT_TRUE(window.Press(CPoint(50, 100)));
  window.Release(CPoint(50, 100));
  for (int delta : {1, -1, 0}) {
    bool handled = false;
    window.Root().MouseWheel(0, CPoint(50, 100), delta, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(grid->GetScrollTarget(), 0);
  }
  grid->SetRows(20);
  bool handled = false;
  window.Root().MouseWheel(0, CPoint(50, 100), -1, handled);
  EXPECT_EQ(grid->GetScrollTarget(), 45);
  window.Tick(10);
  EXPECT_EQ(grid->GetScroll(), 45);
  handled = false;
  window.Root().MouseWheel(0, CPoint(50, 100), 1, handled);
  EXPECT_EQ(grid->GetScrollTarget(), 0);
}

TEST_F(AreaGridTest, APulledListAsksForARefreshPastTwoHundredPixels) {
  grid->SetRows(20);
  grid->SetDragable(true);
  struct Case {
    int pull;
    int offset;
    bool refresh;
  } cases[] = {{201, -201, true}, {200, -200, false}, {800, -500, false /* see below */}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pull);
    owner.log.clear();
    window.Press(CPoint(50, 60));
    window.Move(CPoint(50, 60 + c.pull));
    EXPECT_EQ(grid->GetScroll(), c.offset);
    // The bar keeps reporting the first row, and the timer waits for the release.
    EXPECT_EQ(grid->GetScrollbar()->GetScroll(), 0u);
    window.Tick();
    EXPECT_EQ(grid->GetScroll(), c.offset);
    window.Release(CPoint(50, 60 + c.pull));
    const bool refreshed = std::find(owner.log.begin(), owner.log.end(), "refresh") != owner.log.end();
    EXPECT_EQ(refreshed, c.offset < -200);
    EXPECT_EQ(owner.log.back(), "up");
    window.Tick(12);
    EXPECT_EQ(grid->GetScroll(), 0);
  }
  // Without the flag the content does not follow the pointer.
  grid->SetDragable(false);
  window.Press(CPoint(50, 60));
  window.Move(CPoint(50, 400));
  EXPECT_EQ(grid->GetScroll(), 0);
  window.Release(CPoint(50, 400));
}

TEST_F(AreaGridTest, TheRefreshIndicatorFadesInWithThePull) {
  grid->SetRows(20);
  grid->SetDragable(true);
  struct Case {
    int pull;
    float dim;
  } cases[] = {{100, 0.5f}, {300, 1.0f}, {0, 1.0f}, {1, 0.005f}};
  for (const Case& c : cases) {
    grid->SetScroll(-c.pull);
    EXPECT_FLOAT_EQ(grid->CalculateIndicatorDim(), c.dim) << c.pull;
  }
  // Painted while dragging: at -100 the indicator's brightest pixel is about half that at -300.
  const auto brightest = [&](int pull) {
    window.Press(CPoint(50, 60));
    window.Move(CPoint(50, 60 + pull));
    window.PaintAll();
    window.Release(CPoint(50, 60 + pull));
    int most = 0;
    const int left = 6 + 400 / 2 - 35;
    for (int y = 38 + 14; y < 38 + 14 + 30; ++y)
      for (int x = left; x < left + 30; ++x) most = std::max<int>(most, window.Pixel(x, y).GetGreen());
    window.Tick(12);
    return most;
  };
  const int full = brightest(300);
  const int half = brightest(100);
  EXPECT_GT(full, 150);
  // Half the alpha over the opaque brush blends in a third of the colour: 127 / (127 + 255).
  EXPECT_NEAR(half, full * 127.0 / 382.0, 4.0);
}

TEST_F(AreaGridTest, PressesSelectAndReportInOrder) {
  grid->SetColumns(3);
  grid->SetRows(3);
  struct Case {
    CPoint at;
    bool shift;
    CRect selection;
    std::string log;
  } cases[] = {
      {Content(10, 50), false, R(0, 1, 1, 1), "click 0 1, rect, long 0 1"},
      {Content(10, 50), false, R(0, 1, 1, 1), "click 0 1, long 0 1"},  // unchanged: no rect report
      {Content(250, 100), true, R(0, 1, 3, 2), "click 2 2, rect, long 2 2"},
      {CPoint(130, 20), false, R(1, -1, 1, 1), "rect, long 1 -1"},  // the caption bar: no click
      {Content(10, 140), false, R(0, 3, 1, 1), "click 0 3, rect, long 0 3"},  // one past the end: kept
      {Content(10, 190), false, R(0, 4, 0, 0), "click 0 4, rect"},  // further: emptied, no long click
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    CAreaGrid* area = grid;
    support::TestWindow hooks;
    hooks.shift = [&] { return c.shift; };
    const CRect before = area->GetSelectionRect();
    owner.log.clear();
    window.Press(c.at);
    window.Release(c.at);
    EXPECT_EQ(area->GetSelectionRect(), c.selection);
    EXPECT_EQ(Joined(owner.log), c.log + ", up");
    if (c.log.starts_with("click")) {
      EXPECT_EQ(owner.selection_at_click, before);
    }
  }

  // A double click on a row reports it; on the caption bar it selects the whole column.
  owner.log.clear();
  bool handled = false;
  window.Root().MouseDblClick(0, Content(130, 100), MOUSE_BUTTON_LEFT, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(Joined(owner.log), "double 1 2");
  owner.log.clear();
  handled = false;
  window.Root().MouseDblClick(0, CPoint(250, 20), MOUSE_BUTTON_LEFT, handled);
  EXPECT_EQ(grid->GetSelectionRect(), R(2, 0, 1, 3));
  EXPECT_EQ(Joined(owner.log), "rect");
  grid->SetRows(0);
  window.Root().MouseDblClick(0, CPoint(250, 20), MOUSE_BUTTON_LEFT, handled);
  EXPECT_EQ(grid->GetSelectionRect(), R(2, -1, 1, 2));

  // A disabled grid takes the press and does nothing.
  grid->SetRows(6);
  grid->SetEnabled(false);
  owner.log.clear();
  EXPECT_TRUE(window.Press(Content(10, 10)));
  window.Release(Content(10, 10));
  EXPECT_EQ(Joined(owner.log), "up");
}

TEST_F(AreaGridTest, DraggingStretchesTheSelectionBetweenThePressAndThePointer) {
  grid->SetColumns(3);
  grid->SetRows(10);
  window.Press(Content(130, 100));  // column 1, row 2
  struct Case {
    CPoint to;
    CRect selection;
  } cases[] = {
      {Content(250, 190), R(1, 2, 2, 3)},
      {Content(10, 10), R(0, 0, 2, 3)},
      {CPoint(10, 10), R(0, 0, 2, 3)},  // above the rows: up to row 0
      {Content(130, 100), R(1, 2, 1, 1)},
  };
  for (const Case& c : cases) {
    window.Move(c.to);
    EXPECT_EQ(grid->GetSelectionRect(), c.selection);
  }
  window.Release(Content(130, 100));
  // Selections reaching past the row count are kept as given, up to a top past it.
  grid->SetSelectionRect(R(0, 8, 1, 5));
  EXPECT_EQ(grid->GetSelectionRect(), R(0, 8, 1, 5));
  grid->SetSelectionRect(R(0, 10, 1, 1));
  EXPECT_EQ(grid->GetSelectionRect(), R(0, 10, 1, 1));
  grid->SetSelectionRect(R(0, 11, 1, 1));
  EXPECT_EQ(grid->GetSelectionRect(), R(0, 11, 0, 0));
}

// Pixels of the cell (window coordinates) whose red channel shows text in the font colour.
unsigned int TextPixels(const support::PaintHarness& window, const CRect& cell) {
  unsigned int count = 0;
  for (int y = cell.GetTop(); y < cell.GetTop() + cell.GetHeight(); ++y)
    for (int x = cell.GetLeft(); x < cell.GetLeft() + cell.GetWidth(); ++x) {
      count += window.Pixel(x, y).GetRed() > 128;
    }
  return count;
}

TEST_F(AreaGridTest, CellsAndCaptionsArePaintedFromTheOwnersFunctions) {
  grid->SetColumns(3);
  grid->SetRows(3);
  owner.texts = {{{0, 0}, "Alpha"}, {{2, 0}, "Gamma"}, {{1, 1}, "Beta"}, {{0, 2}, "Delta"}};
  owner.highlighted_rows = {2};
  window.PaintAll();
  const auto cell = [](unsigned int column, unsigned int row) {
    return R(6 + 119 * static_cast<int>(column), 38 + 45 * static_cast<int>(row), 119, 44);
  };
  for (unsigned int row = 0; row < 2; ++row) {
    for (unsigned int column = 0; column < 3; ++column) {
      SCOPED_TRACE(testing::Message() << column << "," << row);
      EXPECT_EQ(TextPixels(window, cell(column, row)) > 20, owner.texts.count({column, row}) == 1);
    }
  }
  // The highlighted row is filled with the pen dimmed to 0.6, its text in the brush colour.
  EXPECT_EQ(window.Pixel(6 + 110, 38 + 90 + 20), c_pen.Dim(0.6f));
  EXPECT_EQ(window.Pixel(6 + 119 + 60, 38 + 90 + 20), c_pen.Dim(0.6f));
  EXPECT_EQ(TextPixels(window, cell(0, 2)), 0u);
  EXPECT_GT(window.Count(c_black, cell(0, 2)), 10u);
  // Below the rows nothing was asked for or drawn.
  EXPECT_EQ(owner.highest_row_asked, 2u);
  EXPECT_EQ(TextPixels(window, R(6, 38 + 135, 357, 90)), 0u);
  // Every caption in its column's part of the caption bar.
  for (int column = 0; column < 3; ++column) {
    EXPECT_GT(TextPixels(window, R(119 * column + 5, 3, 110, 30)), 20u) << column;
  }
  // A row the owner redraws is repainted; one past the count is ignored.
  owner.texts[{1, 0}] = "New";
  grid->InvalidateRow(0);
  EXPECT_TRUE(window.Frame());
  EXPECT_GT(TextPixels(window, cell(1, 0)), 20u);
  owner.cells_asked = 0;
  grid->InvalidateRow(3);
  EXPECT_FALSE(window.Frame());
  std::string text;
  CColour8 colour;
  bool highlight = false;
  std::vector<COrlamoImage> icons;
  grid->GetCellInfo(0, 3, text, colour, highlight, icons);
  grid->GetCellInfo(3, 0, text, colour, highlight, icons);
  EXPECT_EQ(owner.cells_asked, 0u);
}

// A list cut shorter than its offset (as a screen's list is when another mode or part is chosen)
// moves to its new last page, at once and for good, and paints the rows that remain.
TEST_F(AreaGridTest, AListCutShorterThanItsOffsetShowsTheRowsThatRemain) {
  for (unsigned int row = 0; row < 20; ++row) owner.texts[{0, row}] = "Row " + std::to_string(row);
  struct Case {
    unsigned int goto_row, rows;
    bool enabled;
    int scroll;
    unsigned int first;
  } cases[] = {
      {19, 3, true, 0, 0},     // fewer rows than the view holds
      {19, 0, true, 0, 0},     // none
      {19, 8, true, 135, 3},   // the last page of the rows that remain
      {10, 10, true, 225, 5},  // from the middle
      {4, 10, true, 90, 2},    // the offset is still within the rows: kept
      {19, 8, false, 135, 3},  // a disabled grid too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.goto_row << ", " << c.rows << " rows");
    grid->SetEnabled(true);
    grid->SetRows(20);
    grid->Goto(c.goto_row, true);
    ASSERT_GE(grid->GetScroll(), c.scroll);
    grid->SetEnabled(c.enabled);
    grid->SetRows(c.rows);
    EXPECT_EQ(grid->GetScroll(), c.scroll);
    EXPECT_EQ(grid->GetScrollTarget(), c.scroll);
    EXPECT_EQ(grid->GetScrollbar()->GetScroll(), c.first);
    window.Tick(12);
    EXPECT_EQ(grid->GetScroll(), c.scroll);
    window.PaintAll();
    const unsigned int shown = std::min(c.rows - c.first, grid->GetVisibleRows());
    for (unsigned int row = 0; row < shown; ++row) {
      EXPECT_GT(TextPixels(window, R(6, 38 + 45 * static_cast<int>(row), 357, 44)), 20u) << "row " << row;
    }
  }
  // A glide under way ends on the new last page, not on the old target.
  grid->SetEnabled(true);
  grid->SetRows(20);
  grid->GotoHome();
  grid->Goto(19, false);
  window.Tick();
  grid->SetRows(3);
  window.Tick(12);
  EXPECT_EQ(grid->GetScroll(), 0);
  // A pull past the top is the user's, and is left to its release.
  grid->SetRows(20);
  grid->SetScroll(-100);
  grid->SetRows(3);
  EXPECT_EQ(grid->GetScroll(), -100);
}

// An owner that fills a cell's parts one by one (as the screens do) through CellOf: a colour it
// leaves alone is the grid's font colour, one it gives is drawn; a row it does not fill stays empty.
TEST_F(AreaGridTest, ACellFilledPartByPartKeepsTheFontColourUnlessItGivesOne) {
  struct Filler {
    CColour8 blue{0, 0, 255, 255};
    void Fill(CArea2*, unsigned int, unsigned int row, std::string& text, CColour8& colour, bool& highlight,
              std::vector<COrlamoImage>&) {
      if (row == 3) return;
      text = "Cell";
      if (row == 1) colour = blue;
      highlight = row == 2;
    }
  } filler;
  grid->SetRows(4);
  grid->SetOnGetCell(CAreaGrid::CellOf<&Filler::Fill>(&filler));
  struct Case {
    unsigned int row;
    bool colour_given, highlight;
  } const cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, false, false}};
  const CColour8 caller(9, 9, 9, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    std::string text = "old";
    CColour8 colour = caller;
    bool highlight = !c.highlight;
    std::vector<COrlamoImage> icons(1);
    grid->GetCellInfo(0, c.row, text, colour, highlight, icons);
    EXPECT_EQ(text, c.row == 3 ? "" : "Cell");
    EXPECT_EQ(colour, c.colour_given ? filler.blue : caller);
    EXPECT_EQ(highlight, c.highlight);
    EXPECT_TRUE(icons.empty());
  }
  window.PaintAll();
  const auto blue_pixels = [&](const CRect& cell) {
    unsigned int count = 0;
    for (int y = cell.GetTop(); y < cell.GetTop() + cell.GetHeight(); ++y)
      for (int x = cell.GetLeft(); x < cell.GetLeft() + cell.GetWidth(); ++x)
        count += window.Pixel(x, y).GetBlue() > 128;
    return count;
  };
  const CRect row0 = R(6, 38, 357, 44), row1 = R(6, 38 + 45, 357, 44);
  EXPECT_GT(TextPixels(window, row0), 20u) << "the font colour";
  EXPECT_EQ(blue_pixels(row0), 0u);
  EXPECT_EQ(TextPixels(window, row1), 0u);
  EXPECT_GT(blue_pixels(row1), 20u) << "the colour given";
}

TEST_F(AreaGridTest, SelectedCellsAreFramedWhenAsked) {
  CAreaGrid* framed = window.Add<CAreaGrid>(window.Root(), true, true);
  framed->SetRect(R(0, 0, 400, 269));
  framed->SetColumns(2);
  framed->SetRows(3);
  owner.Register(*framed);
  framed->SetSelectionRect(R(1, 0, 1, 2));
  window.PaintAll();
  // The frame runs one pixel inside each selected cell: (179 + 1, 1) in the row picture.
  const int left = 6 + 179 + 1;
  EXPECT_EQ(window.Pixel(left, 38 + 1 + 20), c_pen);
  EXPECT_EQ(window.Pixel(left, 38 + 45 + 1 + 20), c_pen);
  EXPECT_EQ(window.Pixel(left + 50, 38 + 45 + 1), c_pen);
  EXPECT_NE(window.Pixel(left, 38 + 90 + 1 + 20), c_pen);  // row 2 is not selected
  EXPECT_NE(window.Pixel(6 + 1, 38 + 1 + 20), c_pen);       // nor column 0
}

// As the screens' multi-select grid will: cells from its own supply drawn over the base cell, and
// the pointer handled itself through the open members.
class SmartGrid : public CAreaGrid {
 public:
  using CAreaGrid::CAreaGrid;
  // Never fewer than two columns.
  void SetColumns(unsigned int columns) override { CAreaGrid::SetColumns(std::max(columns, 2u)); }
  void PaintCaption(CTexture& view) override {
    CAreaGrid::PaintCaption(view);
    view.FillRect(CColour8(0, 0, 255, 255), R(3, 3, 4, 4));
  }
  bool HasOnGetCellCallBack() const override { return true; }
  void GetCellInfo(unsigned int column, unsigned int row, std::string& text, CColour8&, bool& highlight,
                   std::vector<COrlamoImage>&) override {
    text = "S" + std::to_string(column) + std::to_string(row);
    highlight = row == 1;
  }
  void CreateCell(unsigned int column, unsigned int row, CBaseImage& cell) override {
    CAreaGrid::CreateCell(column, row, cell);
    cell.FillRect(CColour8(0, 0, 255, 255), R(cell.GetWidth() - 10, 0, 10, 10));
  }
  std::string Seen() const {
    return std::to_string(m_pressed) + " " + std::to_string(m_press_row) + " " + std::to_string(m_press_column) +
           " " + std::to_string(m_dragable);
  }

 protected:
  void OnMouseDown(const CPoint& point, TMouseButton, bool& handled) override {
    handled = true;
    int row = 0;
    unsigned int column = 0;
    PointToCell(point, column, row);
    m_pressed = true;
    m_press_row = row;
    m_press_column = column;
    SetSelectionRect(R(static_cast<int>(column), row, 1, 1));
  }
  void OnMouseMove(const CPoint& point) override {
    if (!m_pressed || !m_dragable) return;
    int row = 0;
    unsigned int column = 0;
    PointToCell(point, column, row);
    SetSelectionRect(R(static_cast<int>(m_press_column), m_press_row, 1, row - m_press_row + 1));
  }
  void OnMouseUp(const CPoint&, bool& handled) override {
    handled = true;
    m_pressed = false;
  }
};

TEST_F(AreaGridTest, ASubclassOverridesTheFiveSlotsAndHandlesThePointerThroughTheOpenMembers) {
  window.Root().RemoveArea(grid);
  SmartGrid* smart = window.Add<SmartGrid>(window.Root(), true, false);
  smart->SetRect(R(0, 0, 400, 269));
  owner.Register(*smart);  // its captions; its cells come from its own supply
  CAreaGrid* base = smart;
  base->SetColumns(1);
  EXPECT_EQ(smart->GetColumns(), 2u);
  smart->SetRows(3);
  window.PaintAll();
  EXPECT_EQ(window.Pixel(4, 4), CColour8(0, 0, 255, 255));  // its mark over the caption bar
  EXPECT_GT(TextPixels(window, R(5, 3, 170, 30)), 20u);      // over the base's caption
  // Its own texts, the base's highlight, and its mark over every cell in the top right corner.
  EXPECT_GT(TextPixels(window, R(6, 38, 179, 44)), 20u);
  EXPECT_EQ(window.Pixel(6 + 90, 38 + 45 + 30), smart->GetColourSelected());
  for (int column = 0; column < 2; ++column)
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(window.Pixel(6 + 179 * column + 175, 38 + 45 * row + 2), CColour8(0, 0, 255, 255));
    }

  window.Press(Content(200, 10));
  EXPECT_EQ(smart->Seen(), "1 0 1 0");
  window.Move(Content(200, 100));  // not dragable: the selection stays
  EXPECT_EQ(smart->GetSelectionRect(), R(1, 0, 1, 1));
  window.Release(Content(200, 100));
  smart->SetDragable(true);
  window.Press(Content(200, 10));
  window.Move(Content(200, 100));
  EXPECT_EQ(smart->GetSelectionRect(), R(1, 0, 1, 3));
  EXPECT_EQ(smart->Seen(), "1 0 1 1");
  window.Release(Content(200, 100));
  EXPECT_EQ(smart->Seen(), "0 0 1 1");
}

// Callbacks that delete the grid or rebuild its rows, each from one pointer path; run under
// AddressSanitizer, these show no member is touched after the grid is gone.
TEST_F(AreaGridTest, OwnerFunctionsMayDeleteTheGridOrRebuildItsRows) {
  struct Case {
    const char* name;
    void (*install)(CAreaGrid&);
    void (*drive)(support::PaintHarness&);
    bool deletes;
  };
  static support::PaintHarness* s_window = nullptr;
  s_window = &window;
  const auto remove = +[](CArea2* area) { s_window->Root().RemoveArea(area); };
  const auto remove_cell = +[](CArea2* area, unsigned int, unsigned int) { s_window->Root().RemoveArea(area); };
  const auto rebuild = +[](CArea2* area, unsigned int, unsigned int) { static_cast<CAreaGrid*>(area)->SetRows(0); };
  const auto press = +[](support::PaintHarness& w) {
    w.Press(CPoint(50, 100));
    w.Release(CPoint(50, 100));
  };
  const auto pull = +[](support::PaintHarness& w) {
    w.Press(CPoint(50, 60));
    w.Move(CPoint(50, 400));
    w.Release(CPoint(50, 400));
  };
  const auto dbl = +[](support::PaintHarness& w) {
    bool handled = false;
    w.Root().MouseDblClick(0, CPoint(50, 100), MOUSE_BUTTON_LEFT, handled);
    w.Root().MouseDblClick(0, CPoint(50, 20), MOUSE_BUTTON_LEFT, handled);
  };
  static void (*s_remove)(CArea2*) = remove;
  static void (*s_remove_cell)(CArea2*, unsigned int, unsigned int) = remove_cell;
  static void (*s_rebuild)(CArea2*, unsigned int, unsigned int) = rebuild;
  const Case cases[] = {
      {"click deletes", [](CAreaGrid& g) { g.SetOnClick(s_remove_cell); }, press, true},
      {"click rebuilds", [](CAreaGrid& g) { g.SetOnClick(s_rebuild); }, press, false},
      {"long click deletes", [](CAreaGrid& g) { g.SetOnLongClick(s_remove_cell); }, press, true},
      {"selection change deletes", [](CAreaGrid& g) { g.SetOnRectChanged(s_remove); }, press, true},
      {"selection change deletes while dragging", [](CAreaGrid& g) { g.SetOnRectChanged(s_remove); }, pull, true},
      {"refresh deletes", [](CAreaGrid& g) { g.SetOnRefresh(s_remove); }, pull, true},
      {"release deletes", [](CAreaGrid& g) { g.SetOnMouseUp(s_remove); }, press, true},
      {"double click deletes", [](CAreaGrid& g) { g.SetOnDblClick(s_remove_cell); }, dbl, true},
      {"double click rebuilds", [](CAreaGrid& g) { g.SetOnDblClick(s_rebuild); }, dbl, false},
      {"caption selection deletes",
       [](CAreaGrid& g) {
         g.SetOnDblClick(nullptr);
         g.SetOnRectChanged(s_remove);
         g.SetSelectionRect(R(0, 0, 1, 1));
       },
       [](support::PaintHarness& w) {
         bool handled = false;
         w.Root().MouseDblClick(0, CPoint(50, 20), MOUSE_BUTTON_LEFT, handled);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.Root().ClearAreas();
    Owner fresh;
    CAreaGrid* g = window.Add<CAreaGrid>(window.Root(), true, false);
    g->SetRect(R(0, 0, 400, 269));
    g->SetRows(20);
    g->SetDragable(true);
    fresh.Register(*g);
    c.install(*g);
    c.drive(window);
    window.Tick(3);
    window.PaintAll();
    EXPECT_EQ(window.Root().GetCountArea(), c.deletes ? 0u : 1u);
    if (!c.deletes) {
      EXPECT_EQ(g->GetRows(), 0u);
    }
  }
  grid = nullptr;
}

// No rows, a viewport of no height, a row height of 0 and a bar with nothing to show: every
// division by such a span is guarded (the sanitizer build traps a float division by zero too).
TEST_F(AreaGridTest, DegenerateSizesDivideByNothing) {
  struct Case {
    CRect rect;
    unsigned int rows, row_height;
  } cases[] = {{R(0, 0, 400, 269), 0, 45}, {R(0, 0, 400, 44), 20, 45}, {R(0, 0, 0, 0), 20, 45},
               {R(0, 0, 400, 269), 20, 0}, {R(0, 0, 30, 269), 3, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.GetWidth() << "x" << c.rect.GetHeight() << ", " << c.rows);
    grid->SetRowHeight(c.row_height);
    grid->SetRect(c.rect);
    grid->SetRows(c.rows);
    grid->SetColumns(3);
    grid->Goto(c.rows, false);
    grid->GotoEnd();
    grid->CalculateScrollSnap(1000);
    window.Tick(3);
    bool handled = false;
    window.Root().MouseWheel(0, CPoint(5, 40), -1, handled);
    window.Press(CPoint(5, 40));
    window.Move(CPoint(5, 80));
    window.Release(CPoint(5, 80));
    window.Press(CPoint(395, 100));  // the bar, when there is room for it
    window.Move(CPoint(395, 200));
    window.Release(CPoint(395, 200));
    window.PaintAll();
    EXPECT_GE(grid->GetScroll(), 0);
    EXPECT_LE(grid->GetScrollbar()->GetScroll(), c.rows);
  }
}

// Resident memory in bytes, from the kernel's own count.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

TEST_F(AreaGridTest, ALongListCostsNoMoreMemoryThanAShortOne) {
  grid->SetRect(R(0, 0, 1000, 700));
  grid->SetColumns(3);
  grid->SetRows(20);
  window.PaintAll();
  const long before = ResidentBytes();
  grid->SetRows(2000);
  window.PaintAll();
  grid->GotoEnd();
  window.PaintAll();
  EXPECT_EQ(grid->GetRows(), 2000u);
  EXPECT_LT(ResidentBytes() - before, 1L << 20);
  // Its pictures: about the viewport, whatever the row count.
  const size_t bytes = grid->GetImageBytes();
  EXPECT_LT(bytes, size_t{8} << 20);
  grid->SetRows(20);
  window.PaintAll();
  EXPECT_EQ(grid->GetImageBytes(), bytes);
}

// A user file's model label of a hundred thousand letters is painted, cut to its cell, as cheaply as
// a short one: the window never freezes on it. What a frame measures and draws of it is a few
// texts about as long as the cell is wide, never the label itself.
TEST_F(AreaGridTest, AHugeLabelIsPaintedInACellAsCheaplyAsAShortOne) {
  grid->SetColumns(3);
  grid->SetRows(3);
  owner.texts = {{{1, 1}, std::string(100000, 'M')}};
  const std::size_t label = owner.texts.begin()->second.size();
  unsigned long long shaped = text_cache::GetBytesShaped();
  window.PaintAll();
  EXPECT_LT(text_cache::GetBytesShaped() - shaped, label / 100) << "the first paint";
  const CRect cell = R(6 + 119, 38 + 45, 119, 44);
  EXPECT_GT(TextPixels(window, cell), 20u);
  EXPECT_EQ(TextPixels(window, R(6 + 238, 38 + 45, 119, 44)), 0u) << "the text stays in its cell";
  for (int i = 0; i < 3; ++i) {
    grid->InvalidateRow(1);
    shaped = text_cache::GetBytesShaped();
    EXPECT_TRUE(window.Frame());
    EXPECT_LT(text_cache::GetBytesShaped() - shaped, label / 100) << "repaint " << i;
  }
}

}  // namespace
