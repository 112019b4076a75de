#pragma once
// CDialogMatrixMapping: picks the order in which a pixel matrix numbers its cells, one row per
// mapping with its picture. It closes with 1 (OK, Return, a double click) or 2 (Cancel, Escape);
// the owner reads Get, which stays "Unknown" (9) until Set or a click chose a row. It changes no data.
#include <string>
#include <vector>

#include "core/FixtureClass.h"
#include "dialogs/DialogPicker.h"

class CDialogMatrixMapping : public CDialogPicker {
 public:
  static constexpr unsigned int c_width = 500;
  static constexpr unsigned int c_height = 300;
  static constexpr unsigned int c_icon_size = 32;
  // One row per mapping, hlvt (0) to cwbl (8).
  static constexpr unsigned int c_rows = matrixmapping::Unknown;

  explicit CDialogMatrixMapping(CArea2* parent);
  ~CDialogMatrixMapping() override;

  void Set(TMatrixMapping mapping);
  TMatrixMapping Get() const { return m_chosen; }
  void UpdateControls();

  // A click on a mapping's row chooses it; a double click then closes with OK, also below the list.
  void OnSelect(CArea2* grid, unsigned int column, unsigned int row, bool double_click);

 protected:
  // The grid's reports.
  void OnGetCaption(CArea2* grid, unsigned int column, std::string& text) override;
  void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                 bool& highlight, std::vector<COrlamoImage>& icons) override;
  void OnSelect(CArea2* grid, unsigned int column, unsigned int row) override;
  void OnDblClick(CArea2* grid, unsigned int column, unsigned int row) override;
  void OnResize() override;

 private:
  CAreaGrid* m_grid;
  TMatrixMapping m_chosen = matrixmapping::Unknown;
};
