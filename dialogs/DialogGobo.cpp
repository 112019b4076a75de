#include "dialogs/DialogGobo.h"

#include <algorithm>

#include "app/App.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogParts.h"
#include "proxy/ProxyPersonality.h"
#include "proxy/PrxGoboManager.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaGrid.h"

namespace {

// Rows of pictures decoded ahead and kept past the view on either side: a wheel notch's worth.
constexpr unsigned int c_near_rows = 2;
// Pictures decoded in one frame of a glide; a frame is 40 ms.
constexpr std::chrono::microseconds c_frame_budget{16000};
// Of that, what decoding ahead in the tick may take, leaving the rest for the rows coming into view.
constexpr std::chrono::microseconds c_ahead_budget{8000};

}  // namespace

CDialogGobo::CDialogGobo(CArea2* parent, CProxyPersonality* personality)
    : CDialogPicker(parent, "CDialogGobo", c_width, c_height),
      m_gobos(personality ? personality->GetGoboManager() : nullptr),
      m_selection_library(std::make_unique<CSelection<const CPrxGoboLibrary>>()),
      m_selection_gobo(std::make_unique<CSelection<const CPrxGobo>>()),
      m_pictures(0, c_frame_budget) {
  // Before the children, which copy the colours.
  SetColourBrush(dialoglayout::c_colour_brush_light);
  m_ok = NewButton("Ok");
  m_cancel = NewButton("Cancel");
  m_grid_library = NewGrid(false, true, false);
  m_grid_gobo = NewGrid(true, false, true);
  m_grid_gobo->SetColumns(c_columns);
  m_grid_gobo->SetOnRectChanged([this](CArea2* grid) { OnChange(grid); });
  m_caption = dialogparts::NewCaption(this, "Select Gobo");
  AddArea(m_caption);
  AddArea(m_ok);
  AddArea(m_cancel);
  AddArea(m_grid_library);
  AddArea(m_grid_gobo);
  AddSubject(m_selection_library.get());
  AddSubject(m_selection_gobo.get());
  UpdateControls();
  if (m_gobos) m_selection_library->Set(m_gobos->GetItem(0), false);
}

CDialogGobo::~CDialogGobo() {
  RemoveSubject(m_selection_library.get());
  RemoveSubject(m_selection_gobo.get());
}

void CDialogGobo::SetGobo(const CPrxGobo* gobo) {
  m_selection_library->Clear(false);
  if (!gobo || !gobo->GetLibrary()) return;
  const CPrxGoboLibrary* library = gobo->GetLibrary();
  m_selection_library->Set(library, false);
  m_selection_gobo->Set(gobo, false);
  ScrollToChoice();
}

void CDialogGobo::ScrollToChoice() {
  if (const CPrxGoboLibrary* library = GetLibrary())
    m_grid_library->Goto(static_cast<unsigned int>(std::max(library->GetIndex(), 0)), false);
  if (const CPrxGobo* gobo = GetGobo())
    m_grid_gobo->Goto(static_cast<unsigned int>(std::max(gobo->GetIndex(), 0)) / c_columns, false);
}

// A hidden grid takes its size only when shown, which resets its scroll: the preselection set
// before the dialog opened is scrolled to again.
void CDialogGobo::OnVisible() {
  if (GetVisible()) ScrollToChoice();
}

const CPrxGobo* CDialogGobo::GetGobo() const { return m_selection_gobo->GetItem(0); }

std::string CDialogGobo::Get() const { return CPrxGoboManager::GoboToString(GetGobo()); }

void CDialogGobo::Set(const std::string& tag) { SetGobo(m_gobos ? m_gobos->StringToGobo(tag) : nullptr); }

void CDialogGobo::UpdateControls() {
  m_grid_library->SetRows(m_gobos ? m_gobos->GetCount() : 0);
  const CPrxGoboLibrary* library = GetLibrary();
  m_grid_gobo->SetRows(library ? library->GetCount() / c_columns + 1 : 0);
  m_grid_library->Invalidate();
  m_grid_gobo->Invalidate();
}

void CDialogGobo::UpdateObserverSelectionLibrary() {
  m_selection_gobo->Clear(false);
  m_pictures.Clear();
  UpdateControls();
}

void CDialogGobo::UpdateObserverSelectionGobo() { UpdateControls(); }

void CDialogGobo::UpdateObserver(CSubject* subject, unsigned int) {
  if (subject == m_selection_library.get()) {
    UpdateObserverSelectionLibrary();
  } else if (subject == m_selection_gobo.get()) {
    UpdateObserverSelectionGobo();
  }
}

void CDialogGobo::OnGetCaption(CArea2* grid, unsigned int column, std::string& text) {
  if (column != 0) return;
  if (grid == m_grid_library) {
    text = CApp::Translate("Library", true);
  } else if (grid == m_grid_gobo) {
    text = CApp::Translate("Gobo", true);
  }
}

void CDialogGobo::OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text,
                            CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons) {
  if (!m_gobos) return;
  if (grid == m_grid_library) {
    if (const CPrxGoboLibrary* library = m_gobos->GetItem(row)) {
      text = library->GetLabel();
      highlight = m_selection_library->IsSelected(library);
    }
    colour = highlight ? GetColourBrush() : GetColourPen();
  } else if (grid == m_grid_gobo) {
    const CPrxGoboLibrary* library = GetLibrary();
    const uint64_t index = uint64_t{row} * c_columns + column;
    if (library && column < c_columns && index < library->GetCount()) {
      CPrxGobo* gobo = library->GetItem(static_cast<uint32_t>(index));
      text = gobo->GetLabel();
      // Empty when the picture could not be read, or while gliding when the frame could not pay
      // for it yet: the cell then shows the label alone.
      const bool resting = m_grid_gobo->GetScroll() == m_grid_gobo->GetScrollTarget();
      COrlamoImage picture = m_pictures.Get(gobo, resting);
      if (picture.GetWidth() > 0 && picture.GetHeight() > 0) icons.push_back(std::move(picture));
    }
    colour = GetColourPen();
  }
}

void CDialogGobo::OnSelect(CArea2* grid, unsigned int, unsigned int row) {
  if (grid != m_grid_library || !m_gobos) return;
  m_selection_library->Set(m_gobos->GetItem(row), false);
}

void CDialogGobo::ChooseSelectedCell() {
  const CPrxGoboLibrary* library = GetLibrary();
  if (!library) return;
  const CRect rect = m_grid_gobo->GetSelectionRect();
  const CPrxGobo* gobo = nullptr;
  if (rect.GetTop() >= 0 && rect.GetLeft() >= 0 && static_cast<unsigned int>(rect.GetLeft()) < c_columns) {
    const uint64_t index = uint64_t(rect.GetTop()) * c_columns + uint64_t(rect.GetLeft());
    if (index < library->GetCount()) gobo = library->GetItem(static_cast<uint32_t>(index));
  }
  m_selection_gobo->Set(gobo, false);
}

void CDialogGobo::OnDblClick(CArea2* grid, unsigned int, unsigned int) {
  if (grid != m_grid_gobo || !GetLibrary()) return;
  ChooseSelectedCell();
  SetModalResult(MODAL_RESULT_OK);
}

void CDialogGobo::OnChange(CArea2* sender) {
  if (sender && sender == m_grid_gobo) {
    ChooseSelectedCell();
  } else {
    CDialogPicker::OnChange(sender);
  }
}

// Each frame: release what left the neighbourhood of the view, decode what comes next, and paint
// again the cells the last frame had to leave without a picture.
void CDialogGobo::OnTimer(float) {
  const bool missed = m_pictures.Missed();
  m_pictures.BeginFrame();
  // The view the glide ends on with its near rows, the view shown now, and the one the grid's
  // next step shows before the next tick.
  m_pictures.SetCapacity((3 * (m_grid_gobo->GetVisibleRows() + 2) + 2 * c_near_rows) * c_columns);
  m_pictures.Want(WantedGobos());
  const bool decoded = m_pictures.DecodeAhead(missed ? c_frame_budget : c_ahead_budget);
  if (missed && decoded) m_grid_gobo->Invalidate();
}

std::vector<CBaseGobo*> CDialogGobo::WantedGobos() const {
  std::vector<CBaseGobo*> wanted;
  const CPrxGoboLibrary* library = GetLibrary();
  const unsigned int height = m_grid_gobo->GetRowHeight();
  if (!library || height == 0 || library->GetCount() == 0) return wanted;
  const int64_t rows = (int64_t{library->GetCount()} + c_columns - 1) / c_columns;
  // A partly cut row at either end counts.
  const int64_t in_view = int64_t{m_grid_gobo->GetVisibleRows()} + 2;
  const auto add_row = [&](int64_t row) {
    if (row < 0 || row >= rows) return;
    for (unsigned int column = 0; column < c_columns; ++column) {
      const uint64_t index = uint64_t(row) * c_columns + column;
      if (index >= library->GetCount()) break;
      CBaseGobo* gobo = library->GetItem(static_cast<uint32_t>(index));
      if (std::find(wanted.begin(), wanted.end(), gobo) == wanted.end()) wanted.push_back(gobo);
    }
  };
  const int64_t first = std::max(m_grid_gobo->GetScroll(), 0) / height;
  const int64_t target = std::max(m_grid_gobo->GetScrollTarget(), 0) / height;
  for (int64_t row = target; row < target + in_view; ++row) add_row(row);
  for (int64_t step = 1; step <= c_near_rows; ++step) {
    add_row(target + in_view - 1 + step);
    add_row(target - step);
  }
  // Last: a glide leaves the view it shows now, so that view is kept but not decoded ahead.
  for (int64_t row = first; row < first + in_view; ++row) add_row(row);
  return wanted;
}

void CDialogGobo::OnResize() {
  const int left = dialoglayout::PlaceCaption(*this, *m_caption);
  const int ok_left = dialoglayout::StackButtons(*this, *m_ok, *m_cancel);
  m_grid_library->SetTopLeft(CPoint(left, 0));
  m_grid_library->SetWidthAndHeight(c_library_width, GetHeight());
  const int gobo_left = m_grid_library->GetLeft() + static_cast<int>(c_library_width) + dialoglayout::c_gap;
  m_grid_gobo->SetTopLeft(CPoint(gobo_left, 0));
  m_grid_gobo->SetWidthAndHeight(static_cast<unsigned int>(std::max(ok_left - dialoglayout::c_gap - gobo_left, 0)),
                                 GetHeight());
}
