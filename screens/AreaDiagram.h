#pragma once
// CAreaDiagram: the channel diagram, the DMX channel layout of the first selected user model, one
// row for each of its modes. The model editor and the part editors each embed one:
//
//   m_diagram = new CAreaDiagram(this, builder);   // in the screen's constructor
//   AddArea(m_diagram, false);
//   m_diagram->SetRect(rect);                      // in the screen's OnResize
//
// Nothing else: it follows the user-model selection and the mirrors by itself while it is visible,
// and lets go of everything while it is hidden. SetModel shows a model directly instead.
#include <memory>
#include <vector>

#include "ui/Area.h"

class CAreaDiagramMode;
class CProxyBuilder;
class CPrxPersModel;
class CPrxPersMode;
class CPrxSelectionPersModel;
template <typename T>
class CSubjectList;

class CAreaDiagram : public CArea2 {
 public:
  // Rows a refresh makes whatever the frame's budget says; a model of many modes spreads over frames.
  static constexpr unsigned int c_rows_at_once = 4;

  CAreaDiagram(CArea2* parent, CProxyBuilder* builder);
  ~CAreaDiagram() override;

  // Refreshes when it changes the model shown.
  void SetModel(CPrxPersModel* model);
  // Makes or removes rows: one a mode, one for a model without modes, none without a model.
  void UpdateControls();

  CPrxPersModel* GetModel() const { return m_model; }
  // The rows made so far; GetCountRowShown is how many the model asks for.
  unsigned int GetCountRow() const { return GetCountArea(); }
  unsigned int GetCountRowShown() const { return m_rows; }
  CAreaDiagramMode* GetRow(unsigned int index) const;
  // Whether rows or blocks are still to be made; the rows observe what they show only afterwards.
  bool GetBuilding() const;

  void UpdateObserver(CSubject* subject, unsigned int code) override;
  void UpdateObserverSelectionModel(unsigned int code);
  void UpdateObserverModel(unsigned int code);
  // Another mode's subs or parts changed: every other row may change its column width.
  void UpdateObserverMode(CPrxPersMode* mode, unsigned int code);
  // Opens the frame's building budget before the rows tick.
  void Timer(float period) override;

 protected:
  void OnResize() override;
  void OnTimer(float period) override;
  void OnVisible() override;

 private:
  void AddRow();
  // Observes every mode of the model shown while visible, once for all rows.
  void RebuildListMode();
  // The places of all rows the model asks for.
  std::vector<CRect> RowRects() const;

  CPrxSelectionPersModel* m_selection;
  CProxyBuilder* m_proxy;
  CPrxPersModel* m_model = nullptr;
  unsigned int m_rows = 0;
  std::unique_ptr<CSubjectList<CPrxPersMode>> m_list_mode;
};
