#pragma once
// Reading and clicking the picture lists of the picker dialogs: a cell as the dialog supplies it,
// the highlighted rows, and the window point of a cell scrolled into view.
#include <string>
#include <vector>

#include "core/OrlamoImage.h"
#include "core/Point.h"
#include "tests/support/PaintHarness.h"
#include "ui/AreaGrid.h"

namespace dialogs_test {

struct CellInfo {
  std::string text;
  CColour8 colour;
  bool highlight = false;
  std::vector<COrlamoImage> icons;
};

inline CellInfo Cell(CAreaGrid& grid, unsigned int column, unsigned int row) {
  CellInfo cell;
  grid.GetCellInfo(column, row, cell.text, cell.colour, cell.highlight, cell.icons);
  return cell;
}

// The texts of column 0's rows, joined by ",".
inline std::string RowTexts(CAreaGrid& grid) {
  std::string texts;
  for (unsigned int row = 0; row < grid.GetRows(); ++row) texts += (row ? "," : "") + Cell(grid, 0, row).text;
  return texts;
}

// The highlighted rows of column 0 by number, joined by ",".
inline std::string HighlightedRows(CAreaGrid& grid) {
  std::string rows;
  for (unsigned int row = 0; row < grid.GetRows(); ++row)
    if (Cell(grid, 0, row).highlight) rows += (rows.empty() ? "" : ",") + std::to_string(row);
  return rows;
}

// The window point in the middle of the cell, after scrolling it into view at once; (-1, -1) when
// no point of the grid shows it.
inline CPoint CellPoint(CAreaGrid& grid, unsigned int column, unsigned int row) {
  grid.Goto(row, true);
  int first_x = -1, last_x = -1, first_y = -1, last_y = -1;
  for (int y = 0; y < static_cast<int>(grid.GetHeight()); ++y) {
    for (int x = 0; x < static_cast<int>(grid.GetWidth()) - 40; x += 2) {
      unsigned int c = 0;
      int r = -1;
      grid.PointToCell(CPoint(x, y), c, r);
      if (c != column || r != static_cast<int>(row)) continue;
      if (first_y < 0) first_y = y;
      last_y = y;
      if (first_x < 0 || x < first_x) first_x = x;
      if (x > last_x) last_x = x;
    }
  }
  if (first_y < 0) return CPoint(-1, -1);
  CPoint at((first_x + last_x) / 2, (first_y + last_y) / 2);
  for (const CArea2* a = &grid; a; a = a->GetParent()) at = at + a->GetTopLeft();
  return at;
}

inline void ClickCell(support::PaintHarness& window, CAreaGrid& grid, unsigned int column, unsigned int row) {
  const CPoint at = CellPoint(grid, column, row);
  window.Press(at);
  window.Release(at);
}

// A click, then the double click the window sends after it.
inline void DoubleClickCell(support::PaintHarness& window, CAreaGrid& grid, unsigned int column, unsigned int row) {
  const CPoint at = CellPoint(grid, column, row);
  window.Press(at);
  window.Release(at);
  bool handled = false;
  window.Root().MouseDblClick(0, at, MOUSE_BUTTON_LEFT, handled);
}

}  // namespace dialogs_test
