#pragma once
// CDialogChangeLog: the change log of one user model in a grid (date and time, user, notes), in
// the model's order, with a single Close button. It follows the model's list of entries while it is
// open and forgets the model when the model is released; the owner reads nothing back.
#include <string>
#include <vector>

#include "dialogs/DialogPicker.h"

class CPrxPersModel;

class CDialogChangeLog : public CDialogPicker {
 public:
  static constexpr unsigned int c_width = 700;
  static constexpr unsigned int c_height = 600;
  static constexpr unsigned int c_width_date = 120;
  static constexpr unsigned int c_width_user = 150;

  CDialogChangeLog(CArea2* parent, CPrxPersModel* model);
  ~CDialogChangeLog() override;

  void UpdateObserver(CSubject* subject, unsigned int code) override;
  void UpdateObserverModel(unsigned int code);
  // The grid's rows from the model's entries (none without a model).
  void UpdateControls();

 protected:
  // The grid's reports.
  void OnGetCaption(CArea2* grid, unsigned int column, std::string& text) override;
  // The texts only: the grid's own colours.
  void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                 bool& highlight, std::vector<COrlamoImage>& icons) override;
  // Close gives 1.
  void OnChange(CArea2* sender) override;
  void OnResize() override;

 private:
  CAreaGrid* m_grid;
  CPrxPersModel* m_model;
};
