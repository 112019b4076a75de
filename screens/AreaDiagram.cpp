#include "screens/AreaDiagram.h"

#include <algorithm>
#include <vector>

#include "app/Notify.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/ProxyBuilder.h"
#include "screens/AreaDiagramMode.h"

CAreaDiagram::CAreaDiagram(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false), m_selection(builder->GetSelectionUserModel()), m_proxy(builder) {
  SetClassName("CAreaDiagram");
}

CAreaDiagram::~CAreaDiagram() {
  RemoveSubject(m_selection);
  if (m_model) RemoveSubject(m_model);
}

CAreaDiagramMode* CAreaDiagram::GetRow(unsigned int index) const {
  return static_cast<CAreaDiagramMode*>(GetItemArea(index));
}

void CAreaDiagram::SetModel(CPrxPersModel* model) {
  if (model == m_model) return;
  if (m_model) RemoveSubject(m_model);
  m_model = model;
  if (m_model && GetVisible() && !IsSubject(m_model)) AddSubject(m_model);
  UpdateControls();
}

void CAreaDiagram::UpdateControls() {
  const unsigned int rows = m_model ? std::max(m_model->GetCountMode(), 1u) : 0u;
  bool changed = false;
  while (GetCountArea() > rows) {
    RemoveArea(GetItemArea(GetCountArea() - 1));
    changed = true;
  }
  while (GetCountArea() < rows) {
    AddArea(new CAreaDiagramMode(this, m_proxy, GetCountArea()), false);
    changed = true;
  }
  if (changed) Resize(false);
}

void CAreaDiagram::UpdateObserver(CSubject* subject, unsigned int code) {
  if (!subject) return;
  if (m_model && subject == static_cast<CSubject*>(m_model)) UpdateObserverModel(code);
  if (subject == static_cast<CSubject*>(m_selection)) UpdateObserverSelectionModel(code);
}

void CAreaDiagram::UpdateObserverSelectionModel(unsigned int) { SetModel(m_selection->GetItem(0)); }

void CAreaDiagram::UpdateObserverModel(unsigned int code) {
  if (code == NOTIFY_RELEASE) {
    RemoveSubject(m_model);
    m_model = nullptr;
    UpdateControls();
  } else if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST_MODE) {
    UpdateControls();
  }
}

void CAreaDiagram::OnResize() {
  std::vector<CArea2*> rows;
  for (unsigned int i = 0; i < GetCountArea(); ++i) rows.push_back(GetItemArea(i));
  ArrangeControls(rows, GetRectRelative(), 1, ORIENTATION_VERTICAL);
}

void CAreaDiagram::OnVisible() {
  if (GetVisible()) {
    if (!IsSubject(m_selection)) AddSubject(m_selection);
    SetModel(m_selection->GetItem(0));
    // A model taken while hidden is observed from now on.
    if (m_model && !IsSubject(m_model)) AddSubject(m_model);
    return;
  }
  RemoveSubject(m_selection);
  SetModel(nullptr);
}
