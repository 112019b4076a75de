#include "screens/AreaDiagram.h"

#include <algorithm>
#include <vector>

#include "app/Notify.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/SubjectList.h"
#include "proxy/UtilitiesPrxPersonality.h"
#include "screens/AreaDiagramHelpers.h"
#include "screens/AreaDiagramMode.h"

CAreaDiagram::CAreaDiagram(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false),
      m_selection(builder->GetSelectionUserModel()),
      m_proxy(builder),
      m_list_mode(std::make_unique<CSubjectList<CPrxPersMode>>()) {
  SetClassName("CAreaDiagram");
}

CAreaDiagram::~CAreaDiagram() {
  m_list_mode->Clear(this);
  RemoveSubject(m_selection);
  if (m_model) RemoveSubject(m_model);
}

CAreaDiagramMode* CAreaDiagram::GetRow(unsigned int index) const {
  return static_cast<CAreaDiagramMode*>(GetItemArea(index));
}

bool CAreaDiagram::GetBuilding() const {
  if (GetCountArea() < m_rows) return true;
  for (unsigned int i = 0; i < GetCountArea(); ++i)
    if (GetRow(i)->GetBlocksPending()) return true;
  return false;
}

void CAreaDiagram::SetModel(CPrxPersModel* model) {
  if (model == m_model) return;
  if (m_model) RemoveSubject(m_model);
  m_model = model;
  if (m_model && GetVisible() && !IsSubject(m_model)) AddSubject(m_model);
  RebuildListMode();
  UpdateControls();
}

void CAreaDiagram::RebuildListMode() {
  m_list_mode->Clear(this);
  if (m_model && GetVisible()) SubjectListBuildMode(this, m_list_mode.get(), m_model);
}

void CAreaDiagram::UpdateControls() {
  m_rows = m_model ? std::max(m_model->GetCountMode(), 1u) : 0u;
  bool changed = false;
  while (GetCountArea() > m_rows) {
    RemoveArea(GetItemArea(GetCountArea() - 1));
    changed = true;
  }
  // A few rows at once, more while the frame's budget lasts, the rest at the next ticks.
  for (unsigned int made = 0; GetCountArea() < m_rows && (made < c_rows_at_once || diagram::BudgetLeft()); ++made) {
    AddRow();
    changed = true;
  }
  if (GetCountArea() < m_rows) SetTimerWanted(true);
  if (changed) Resize(false);
}

void CAreaDiagram::AddRow() {
  auto* row = new CAreaDiagramMode(this, m_proxy, GetCountArea());
  AddArea(row, false);
  // Within the budget: what the row observes is worked out now, not at its first tick.
  row->Flush(false);
}

std::vector<CRect> CAreaDiagram::RowRects() const {
  std::vector<CRect> rects(m_rows);
  std::vector<CRect*> places;
  for (CRect& rect : rects) places.push_back(&rect);
  ArrangeControls(places, GetRectRelative(), 1, ORIENTATION_VERTICAL);
  return rects;
}

void CAreaDiagram::Timer(float period) {
  diagram::OpenBudget();
  // A diagram inside another's ticks leaves the flag to the outer one.
  const bool outer = !diagram::BudgetInTicks();
  diagram::BudgetInTicks() = true;
  CArea2::Timer(period);
  if (outer) diagram::BudgetInTicks() = false;
}

void CAreaDiagram::OnTimer(float) {
  const unsigned int first = GetCountArea();
  while (GetCountArea() < m_rows && (GetCountArea() == first || diagram::BudgetLeft())) AddRow();
  // Only the new rows are placed: the rows made before keep their place and their picture.
  const std::vector<CRect> rects = RowRects();
  for (unsigned int i = first; i < GetCountArea() && i < rects.size(); ++i) GetItemArea(i)->SetRect(rects[i]);
  SetTimerWanted(GetCountArea() < m_rows);
}

void CAreaDiagram::UpdateObserver(CSubject* subject, unsigned int code) {
  if (!subject) return;
  if (m_model && subject == static_cast<CSubject*>(m_model)) UpdateObserverModel(code);
  if (subject == static_cast<CSubject*>(m_selection)) UpdateObserverSelectionModel(code);
  if (CPrxPersMode* mode = diagram::FindIn(*m_list_mode, subject)) UpdateObserverMode(mode, code);
}

void CAreaDiagram::UpdateObserverMode(CPrxPersMode* mode, unsigned int code) {
  if (code == NOTIFY_RELEASE) {
    m_list_mode->Erase(mode);
    RemoveSubject(mode);
    return;
  }
  if (code != NOTIFY_LIST_SUB && code != NOTIFY_LIST_WHEEL) return;
  for (unsigned int i = 0; i < GetCountRow(); ++i) {
    CAreaDiagramMode* row = GetRow(i);
    // A row hears its own mode itself.
    if (row->GetVisible() && row->GetModel() == m_model && row->GetMode() != mode) row->UpdateObserverMode(mode, code);
  }
}

void CAreaDiagram::UpdateObserverSelectionModel(unsigned int) { SetModel(m_selection->GetItem(0)); }

void CAreaDiagram::UpdateObserverModel(unsigned int code) {
  if (code == NOTIFY_RELEASE) {
    RemoveSubject(m_model);
    m_model = nullptr;
    RebuildListMode();
    UpdateControls();
  } else if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST_MODE) {
    RebuildListMode();
    UpdateControls();
  }
}

// Rows still to be made keep their share of the height, so a row never moves while the rest are made.
void CAreaDiagram::OnResize() {
  const std::vector<CRect> rects = RowRects();
  for (unsigned int i = 0; i < GetCountArea() && i < rects.size(); ++i) GetItemArea(i)->SetRect(rects[i]);
}

void CAreaDiagram::OnVisible() {
  if (GetVisible()) {
    if (!IsSubject(m_selection)) AddSubject(m_selection);
    SetModel(m_selection->GetItem(0));
    // A model taken while hidden is observed from now on.
    if (m_model && !IsSubject(m_model)) AddSubject(m_model);
    if (m_list_mode->empty()) RebuildListMode();
    return;
  }
  RemoveSubject(m_selection);
  SetModel(nullptr);
}
