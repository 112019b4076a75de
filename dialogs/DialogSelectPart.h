#pragma once
// CDialogSelectPart: picks the kind of part to add to the first selected sub, else mode, else user
// model. It lists only the kinds the container may still take (by the engine's own per-kind
// limits), narrows the list to the names that begin with what is typed, and closes with 1 (OK, a
// double click, Return) or 2 (Cancel, Escape); the owner reads GetPart. OK is enabled only while the
// chosen kind may still be added, so a stale earlier pick cannot come back. It changes no data.
#include <string>
#include <vector>

#include "core/Attribute.h"
#include "dialogs/DialogPicker.h"

class CProxyBuilder;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersSub;
class CPrxSelectionPersMode;
class CPrxSelectionPersModel;
class CPrxSelectionPersSub;

class CDialogSelectPart : public CDialogPicker {
 public:
  static constexpr unsigned int c_width = 500;
  static constexpr unsigned int c_height = 300;
  static constexpr unsigned int c_icon_size = 32;
  // The chosen part at first, and the preselection that stands for none.
  static constexpr TPart c_none = part::Parked;

  CDialogSelectPart(CArea2* parent, CProxyBuilder* builder);
  ~CDialogSelectPart() override;

  // Makes the kind both the preselection and the chosen part when it differs from the preselection.
  void SetSelected(TPart kind);
  TPart GetPart() const { return m_chosen; }
  // Observes these (while visible) and rebuilds the lists when any of them changed.
  void Set(CPrxPersModel* model, CPrxPersMode* mode, CPrxPersSub* sub);

  // The kinds the container may still take, in ascending order.
  void CreateList();
  // The allowed kinds whose names begin with the search text (ignoring ASCII case); then the rows.
  void FilterList();
  void UpdateControls();
  bool IsPartSelected(TPart kind) const;
  // " [filter]" (translated) before anything is typed, else " [<typed>...]".
  std::string GetSearchString() const;
  const std::vector<TPart>& GetAllowed() const { return m_allowed; }
  const std::vector<TPart>& GetShown() const { return m_shown; }

  void UpdateObserver(CSubject* subject, unsigned int code) override;

 protected:
  // The grid's reports.
  void OnGetCaption(CArea2* grid, unsigned int column, std::string& text) override;
  void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                 bool& highlight, std::vector<COrlamoImage>& icons) override;
  void OnSelect(CArea2* grid, unsigned int column, unsigned int row) override;
  void OnKeyDown(int key, bool& handled) override;
  void OnResize() override;
  void OnVisible() override;

 private:
  // Observes or forgets one of the watched objects, as Set does for each.
  void Replace(CSubject* old_subject, CSubject* new_subject);
  void Watch(CSubject* subject);
  void Unwatch(CSubject* subject);
  // The chosen part's position among the shown ones; -1 when it is not shown.
  int ShownIndexOfChosen() const;
  // Makes the shown part at that position the chosen one and scrolls to it.
  void Choose(size_t index);

  CAreaGrid* m_grid;
  std::vector<TPart> m_allowed;
  std::vector<TPart> m_shown;
  CPrxSelectionPersModel* m_selection_model = nullptr;
  CPrxSelectionPersMode* m_selection_mode = nullptr;
  CPrxSelectionPersSub* m_selection_sub = nullptr;
  CPrxPersModel* m_model = nullptr;
  CPrxPersMode* m_mode = nullptr;
  CPrxPersSub* m_sub = nullptr;
  std::string m_search;
  TPart m_chosen = c_none;
  TPart m_preselected = c_none;
};
