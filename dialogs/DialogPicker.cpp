/*
 * Connects grids to virtual functions of the dialog that owns them. Every grid made by NewGrid
 * reports to the same functions, so an override tells them apart by the grid argument. The default
 * answers leave captions and cells as they were passed in.
 */
#include "dialogs/DialogPicker.h"

#include "ui/AreaButtonSoft.h"
#include "ui/AreaGrid.h"

CDialogPicker::~CDialogPicker() = default;

CAreaGrid* CDialogPicker::NewGrid(bool frame_selected_cells, bool clicks, bool double_clicks) {
  auto* grid = new CAreaGrid(this, true, frame_selected_cells);
  grid->SetOnGetCaption([this](CArea2* g, unsigned int column, std::string& text) { OnGetCaption(g, column, text); });
  grid->SetOnGetCell(CAreaGrid::CellOf<&CDialogPicker::OnGetCell>(this));
  if (clicks) grid->SetOnClick([this](CArea2* g, unsigned int column, unsigned int row) { OnSelect(g, column, row); });
  if (double_clicks) {
    grid->SetOnDblClick([this](CArea2* g, unsigned int column, unsigned int row) { OnDblClick(g, column, row); });
  }
  return grid;
}

void CDialogPicker::OnGetCaption(CArea2*, unsigned int, std::string&) {}
void CDialogPicker::OnGetCell(CArea2*, unsigned int, unsigned int, std::string&, CColour8&, bool&,
                              std::vector<COrlamoImage>&) {}
void CDialogPicker::OnSelect(CArea2*, unsigned int, unsigned int) {}
void CDialogPicker::OnDblClick(CArea2*, unsigned int, unsigned int) {
  // A dialog may have no OK button, and a double click must not get past a disabled one.
  if (m_ok && m_ok->GetEnabled()) SetModalResult(MODAL_RESULT_OK);
}
