/*
 * Shows a model's change entries as rows of date, user and notes. The grid holds no copy of them:
 * UpdateControls sets only the row count, and OnGetCell fetches each entry from the model when
 * asked. The model is observed, so a changed list resets the count and a released model clears the
 * pointer that each access tests first.
 */
#include "dialogs/DialogChangeLog.h"

#include <algorithm>

#include "app/App.h"
#include "app/Notify.h"
#include "core/Date.h"
#include "dialogs/DialogLayout.h"
#include "proxy/PrxPersChange.h"
#include "proxy/PrxPersModel.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaGrid.h"

namespace {


// "YYYY-MM-DD HH:MM"; the time alone for an entry without a calendar date.
std::string DateAndTime(const CPrxPersChange& change) {
  const std::string time = change.GetTime().GetLabel24(true, false, false);
  const auto date = change.GetDate();
  return date ? CDate(*date).Save() + " " + time : time;
}

}  // namespace

CDialogChangeLog::CDialogChangeLog(CArea2* parent, CPrxPersModel* model)
    : CDialogPicker(parent, "CDialogChangeLog", c_width, c_height), m_model(model) {
  // Before the children, which copy the colours.
  SetColourBrush(dialoglayout::c_colour_brush_light);
  // The caption, grid and button must exist before UpdateControls and OnResize run, as both use
  // them unchecked.
  m_caption = new CAreaCaptionBar(this, false);
  m_caption->SetKeepWhole(true);
  m_caption->SetLabel("Change Log", true, true);
  AddArea(m_caption);
  m_grid = NewGrid(false, false, false);
  m_grid->SetColumns(3);
  m_grid->SetAutoWidth(false);
  AddArea(m_grid);
  // Close stands where Cancel would, so that Escape presses it.
  m_cancel = NewButton("Close", true);
  AddArea(m_cancel);
  if (m_model) {
    AddSubject(m_model);
    m_model->MirrorWhole();
  }
  UpdateControls();
}

CDialogChangeLog::~CDialogChangeLog() = default;

void CDialogChangeLog::UpdateObserver(CSubject* subject, unsigned int code) {
  if (m_model && subject == m_model) UpdateObserverModel(code);
}

// Besides "everything", the model's own code for a changed list of entries keeps the rows in step.
void CDialogChangeLog::UpdateObserverModel(unsigned int code) {
  if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST_CHANGE) {
    UpdateControls();
  } else if (code == NOTIFY_RELEASE) {
    // Cleared before the repaint is asked for, so that OnGetCell finds no model and leaves the
    // text alone instead of reading a released one.
    m_model = nullptr;
    m_grid->Invalidate();
  }
}

void CDialogChangeLog::UpdateControls() { m_grid->SetRows(m_model ? m_model->GetCountChange() : 0); }

void CDialogChangeLog::OnGetCaption(CArea2*, unsigned int column, std::string& text) {
  static const char* const c_captions[] = {"Date", "User", "Notes"};
  if (column < std::size(c_captions)) text = CApp::Translate(c_captions[column], true);
}

void CDialogChangeLog::OnGetCell(CArea2*, unsigned int column, unsigned int row, std::string& text, CColour8&,
                                 bool&, std::vector<COrlamoImage>&) {
  // A null model or entry leaves the cell's text as the caller passed it.
  const CPrxPersChange* change = m_model ? m_model->GetItemChange(row) : nullptr;
  if (!change) return;
  switch (column) {
    case 0: text = DateAndTime(*change); break;
    case 1: {
      const std::string user = change->GetUserName();
      text = user.empty() ? "[" + CApp::Translate("Anonymous", false) + "]" : user;
      break;
    }
    case 2: text = change->GetNotes(); break;
    default: break;
  }
}

void CDialogChangeLog::OnChange(CArea2* sender) {
  // Replaces the base handler, which would end the dialog with the cancel result for this button.
  if (sender && sender == m_cancel) SetModalResult(MODAL_RESULT_OK);
}

void CDialogChangeLog::OnResize() {
  // The order matters: the caption gives the grid's left edge, and the placed button's top gives
  // its height.
  const int left = dialoglayout::PlaceCaption(*this, *m_caption);
  dialoglayout::PlaceButtons(*this, {m_cancel}, 0);
  m_grid->SetTopLeft(CPoint(left, 0));
  // Subtracted as signed and held at zero: a width of 20 with a left edge of 30 gives 0, where -10
  // made unsigned would be huge.
  m_grid->SetWidthAndHeight(static_cast<unsigned int>(std::max(static_cast<int>(GetWidth()) - left, 0)),
                            static_cast<unsigned int>(std::max(m_cancel->GetTop() - dialoglayout::c_gap, 0)));
  m_grid->SetCustomWidth(0, c_width_date);
  m_grid->SetCustomWidth(1, c_width_user);
  // Set last, since the width left for the notes depends on the two fixed columns before it.
  m_grid->SetCustomWidth(2, m_grid->GetColumnWidthLeft(2, 2));
}
