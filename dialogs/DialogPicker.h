#pragma once
// The dialogs built around lists (CDialogBase with grids): each grid asks the dialog for its column
// captions and cells and reports clicks and double clicks to it, through the functions below,
// which a dialog overrides for the reports it asked for.
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/OrlamoImage.h"
#include "dialogs/DialogBase.h"

class CAreaGrid;

class CDialogPicker : public CDialogBase {
 public:
  ~CDialogPicker() override;

  virtual void OnGetCaption(CArea2* grid, unsigned int column, std::string& text);
  virtual void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                         bool& highlight, std::vector<COrlamoImage>& icons);
  virtual void OnSelect(CArea2* grid, unsigned int column, unsigned int row);
  // As OK does while OK is enabled: the click before it has chosen the row.
  virtual void OnDblClick(CArea2* grid, unsigned int column, unsigned int row);

 protected:
  using CDialogBase::CDialogBase;

  // A grid, not yet added, that asks this dialog for captions and cells, and reports clicks and
  // double clicks where asked.
  CAreaGrid* NewGrid(bool frame_selected_cells, bool clicks, bool double_clicks);
};
