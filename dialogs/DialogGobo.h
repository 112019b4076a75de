#pragma once
// CDialogGobo: picks one gobo from the interface's gobo libraries: the libraries on the left, the
// pictures of the selected one three to a row on the right. It keeps its own library and gobo
// selections (at most one entry each), closes with 1 (OK, Return, a double click on a cell) or 2
// (Cancel, Escape), and changes no data; the owner reads GetGobo. Pictures are decoded as their
// rows come into view and ahead of them, and only those in and near view are kept (CGoboPictures);
// one that cannot be shown draws an empty cell.
#include <memory>
#include <string>
#include <vector>

#include "personality/GoboPictures.h"
#include "dialogs/DialogPicker.h"
#include "proxy/Selection.h"

class CProxyPersonality;
class CPrxGobo;
class CPrxGoboLibrary;
class CPrxGoboManager;

class CDialogGobo : public CDialogPicker {
 public:
  static constexpr unsigned int c_width = 900;
  static constexpr unsigned int c_height = 600;
  static constexpr unsigned int c_columns = 3;
  static constexpr unsigned int c_library_width = 150;

  // Selects the first library. Without a personality there are no libraries.
  CDialogGobo(CArea2* parent, CProxyPersonality* personality);
  ~CDialogGobo() override;

  // Preselects the gobo and its library and scrolls both lists to them; null selects nothing.
  void SetGobo(const CPrxGobo* gobo);
  // The chosen gobo; null when none is.
  const CPrxGobo* GetGobo() const;
  // The chosen gobo's tag; empty without one.
  std::string Get() const;
  // Preselects the gobo the tag names (none when it names none).
  void Set(const std::string& tag);
  void UpdateControls();
  void UpdateObserverSelectionLibrary();
  void UpdateObserverSelectionGobo();
  const CPrxGoboLibrary* GetLibrary() const { return m_selection_library->GetItem(0); }
  CAreaGrid* GetGridLibrary() const { return m_grid_library; }
  CAreaGrid* GetGridGobo() const { return m_grid_gobo; }
  const CGoboPictures& GetPictures() const { return m_pictures; }

  void UpdateObserver(CSubject* subject, unsigned int code) override;

 protected:
  void OnResize() override;
  void OnVisible() override;
  void OnTimer(float period) override;
  // The grid's reports.
  void OnGetCaption(CArea2* grid, unsigned int column, std::string& text) override;
  void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                 bool& highlight, std::vector<COrlamoImage>& icons) override;
  void OnSelect(CArea2* grid, unsigned int column, unsigned int row) override;
  void OnDblClick(CArea2* grid, unsigned int column, unsigned int row) override;
  // The gobo grid's moved selection rectangle chooses its gobo; OK and Cancel close.
  void OnChange(CArea2* sender) override;

 private:
  // Scrolls the lists to the selected library and the chosen gobo.
  void ScrollToChoice();
  // The gobo of the gobo grid's selection rectangle becomes the only chosen one (none past the end).
  void ChooseSelectedCell();
  // The gobos of the rows the view rests on (where a glide ends), then of the rows either side of
  // those, nearest first, then of the rows in view now.
  std::vector<CBaseGobo*> WantedGobos() const;

  CAreaGrid* m_grid_library;
  CAreaGrid* m_grid_gobo;
  CPrxGoboManager* m_gobos;
  std::unique_ptr<CSelection<const CPrxGoboLibrary>> m_selection_library;
  std::unique_ptr<CSelection<const CPrxGobo>> m_selection_gobo;
  CGoboPictures m_pictures;
};
