/*
 * Lists the matrix mappings in a grid and keeps the chosen one in m_chosen. The grid asks for its
 * cells through OnGetCell, which compares each row with m_chosen, so a changed choice needs only a
 * repaint through UpdateControls. Single and double clicks meet in the four-argument OnSelect, and
 * only the double click closes the dialog.
 */
#include "dialogs/DialogMatrixMapping.h"

#include <algorithm>

#include "dialogs/DialogLayout.h"
#include "dialogs/DialogParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaGrid.h"
#include "ui/GlyphManager.h"

namespace {

// The right-hand column holds six slots; OK and Cancel take the last two.
constexpr size_t c_button_slots = 6;
constexpr const char* c_glyph_page = "mapping";

}  // namespace

CDialogMatrixMapping::CDialogMatrixMapping(CArea2* parent)
    : CDialogPicker(parent, "CDialogMatrixMapping", c_width, c_height) {
  // Before the children, which copy the colours.
  SetColourBrush(dialoglayout::c_colour_brush_light);
  m_caption = dialogparts::NewCaption(this, "Select Matrix Mapping");
  AddArea(m_caption);
  m_grid = NewGrid(false, true, true);
  m_grid->SetRows(c_rows);
  AddArea(m_grid);
  m_cancel = NewButton("Cancel");
  AddArea(m_cancel);
  m_ok = NewButton("Ok");
  AddArea(m_ok);
  m_grid->Invalidate();
}

CDialogMatrixMapping::~CDialogMatrixMapping() = default;

void CDialogMatrixMapping::Set(TMatrixMapping mapping) {
  // Setting the same mapping again costs no repaint.
  if (mapping == m_chosen) return;
  m_chosen = mapping;
  UpdateControls();
}

void CDialogMatrixMapping::UpdateControls() { m_grid->Invalidate(); }

void CDialogMatrixMapping::OnGetCaption(CArea2*, unsigned int column, std::string& text) {
  if (column == 0) text = "MAPPING";
}

void CDialogMatrixMapping::OnGetCell(CArea2*, unsigned int column, unsigned int row, std::string& text,
                                     CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons) {
  if (column == 0 && row < c_rows) {
    text = MatrixMappingToString(row);
    // The row number is the mapping's value. Until a choice is made m_chosen is 9, one past the
    // last row, so no row is highlighted.
    highlight = row == m_chosen;
    // The mapping's name doubles as the name of its picture on the glyph page.
    icons.push_back(CGlyphManager::Instance().Get(c_glyph_page, text, c_icon_size));
  }
  colour = highlight ? GetColourBrush() : GetColourPen();
}

void CDialogMatrixMapping::OnSelect(CArea2*, unsigned int, unsigned int row, bool double_click) {
  if (row < c_rows && row != m_chosen) {
    m_chosen = row;
    UpdateControls();
  }
  // Runs after the choice is stored, so the owner reads the double-clicked row.
  if (double_click) SetModalResult(MODAL_RESULT_OK);
}

void CDialogMatrixMapping::OnSelect(CArea2* grid, unsigned int column, unsigned int row) {
  OnSelect(grid, column, row, false);
}

void CDialogMatrixMapping::OnDblClick(CArea2* grid, unsigned int column, unsigned int row) {
  OnSelect(grid, column, row, true);
}

void CDialogMatrixMapping::OnResize() {
  const int left = dialoglayout::PlaceCaption(*this, *m_caption);
  const int ok_left = dialoglayout::PlaceButtonColumn(*this, *m_ok, *m_cancel, c_button_slots);
  m_grid->SetTopLeft(CPoint(left, 0));
  // Clamped before the cast, because a negative width would become a huge unsigned one in a narrow
  // dialog. With OK at 400 and the content at 30, the grid is 366 wide.
  m_grid->SetWidthAndHeight(static_cast<unsigned int>(std::max(ok_left - dialoglayout::c_gap - left, 0)), GetHeight());
}
