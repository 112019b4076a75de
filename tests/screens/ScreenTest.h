#pragma once
// What the screen tests share beside the harness: the program's language manager over the shipped
// language files, and reading a screen's widgets and grids.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Context.h"
#include "app/LanguageManager.h"
#include "tests/support/ScreenHarness.h"
#include "tests/support/TempDir.h"
#include "ui/Area.h"
#include "ui/AreaGrid.h"

namespace screens_test {

// Installed as CApp's for as long as it lives. A test declares it before its ScreenHarness, so that
// it outlives the engine, which reads it too. With no language selected, texts are translated as
// they stand, upper-cased where asked. The copy is made whatever version a test program has set.
struct InstalledLanguages {
  InstalledLanguages() {
    EXPECT_TRUE(languages.CopyLanguagesToUserDirectory());
    languages.Load();
    context.language_man.Give(&languages);
  }
  InstalledLanguages(const InstalledLanguages&) = delete;
  InstalledLanguages& operator=(const InstalledLanguages&) = delete;

  support::TempDir common{"languages"};
  CLanguageManager languages{false, std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources", common.Path()};
  CContext context;
};

// The first child of that class, null when there is none.
template <typename T>
T* Child(const CArea2& area) {
  for (unsigned int i = 0; i < area.GetCountArea(); ++i)
    if (auto* child = dynamic_cast<T*>(area.GetItemArea(i))) return child;
  return nullptr;
}

// The texts of a grid's column 0 as its owner supplies them, a '*' after each highlighted one.
inline std::vector<std::string> GridRows(CAreaGrid& grid) {
  std::vector<std::string> rows;
  for (unsigned int row = 0; row < grid.GetRows(); ++row) {
    bool lit = false;
    const std::string text = support::ScreenHarness::CellText(grid, 0, row, &lit);
    rows.push_back(text + (lit ? "*" : ""));
  }
  return rows;
}

// The window point in the middle of a grid's row, found through the grid's own hit test; a failure
// when the row is not in view.
inline CPoint GridRowPoint(const CAreaGrid& grid, unsigned int row) {
  const int x = static_cast<int>(grid.GetWidth()) / 3;
  for (int y = 0; y < static_cast<int>(grid.GetHeight()); ++y) {
    unsigned int column = 0;
    int at = -1;
    grid.PointToCell(CPoint(x, y), column, at);
    if (at == static_cast<int>(row)) {
      const CPoint origin = support::ScreenHarness::Origin(grid);
      return CPoint(origin.GetX() + x, origin.GetY() + y + static_cast<int>(grid.GetRowHeight()) / 2);
    }
  }
  ADD_FAILURE() << "row " << row << " is not in view";
  return CPoint();
}

// The icons a grid's owner supplies for a cell.
inline std::vector<COrlamoImage> CellIcons(CAreaGrid& grid, unsigned int column, unsigned int row) {
  std::string text;
  CColour8 colour;
  bool lit = false;
  std::vector<COrlamoImage> icons;
  grid.GetCellInfo(column, row, text, colour, lit, icons);
  return icons;
}

}  // namespace screens_test
