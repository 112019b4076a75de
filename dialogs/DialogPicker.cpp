#include "dialogs/DialogPicker.h"

#include "ui/AreaButtonSoft.h"
#include "ui/AreaGrid.h"

CDialogPicker::~CDialogPicker() = default;

CAreaGrid* CDialogPicker::NewGrid(bool frame_selected_cells, bool clicks, bool double_clicks) {
  auto* grid = new CAreaGrid(this, true, frame_selected_cells);
  grid->SetOnGetCaption(this, WrapperGetCaption);
  grid->SetOnGetCell(this, WrapperGetCell);
  if (clicks) grid->SetOnClick(this, WrapperSelect);
  if (double_clicks) grid->SetOnDblClick(this, WrapperDblClick);
  return grid;
}

void CDialogPicker::OnGetCaption(CArea2*, unsigned int, std::string&) {}
void CDialogPicker::OnGetCell(CArea2*, unsigned int, unsigned int, std::string&, CColour8&, bool&,
                              std::vector<COrlamoImage>&) {}
void CDialogPicker::OnSelect(CArea2*, unsigned int, unsigned int) {}
void CDialogPicker::OnDblClick(CArea2*, unsigned int, unsigned int) {
  if (m_ok && m_ok->GetEnabled()) SetModalResult(MODAL_RESULT_OK);
}

void CDialogPicker::WrapperGetCaption(void* owner, CArea2* grid, unsigned int column, std::string& text) {
  static_cast<CDialogPicker*>(owner)->OnGetCaption(grid, column, text);
}

void CDialogPicker::WrapperGetCell(void* owner, CArea2* grid, unsigned int column, unsigned int row, std::string& text,
                                   CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons) {
  static_cast<CDialogPicker*>(owner)->OnGetCell(grid, column, row, text, colour, highlight, icons);
}

void CDialogPicker::WrapperSelect(void* owner, CArea2* grid, unsigned int column, unsigned int row) {
  static_cast<CDialogPicker*>(owner)->OnSelect(grid, column, row);
}

void CDialogPicker::WrapperDblClick(void* owner, CArea2* grid, unsigned int column, unsigned int row) {
  static_cast<CDialogPicker*>(owner)->OnDblClick(grid, column, row);
}
